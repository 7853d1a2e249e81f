/*
 * Names image nodes case-insensitively by lower-casing at construction and at lookup, and tears a
 * node down surface first, then image.
 */
#include "media/image_node.h"

TImageNode::TImageNode(const std::string& NodeName) : Name(LowerName(NodeName)) {}

TImageNode::~TImageNode() {
    if (Surface) {
        // When an image exists, the surface's ownership is handed to it to free; otherwise the
        // surface is just destroyed.
        if (Image)
            Image->FreeImageData(std::move(Surface));
        else
            Surface.reset();
    }
    Image.reset();
}

std::string TImageNode::LowerName(const std::string& Name) {
    std::string lower = Name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

TImageNode* TImageList::Find(const std::string& Name) const {
    const std::string lower = TImageNode::LowerName(Name);
    for (TQemNode* node = Head; node != nullptr; node = node->Next) {
        auto* image = static_cast<TImageNode*>(node);
        if (image->Name == lower) return image;
    }
    return nullptr;
}
