/*
 * Holds the shared library pointer and a load and release pair that keeps an image node and its
 * surface together in two caller-owned variables. Loading happens only when needed, and either
 * both variables are set or both are nil.
 */
#include "engine/image_access.h"

#include "core/exceptions.h"
#include "core/util.h"
#include "media/xb7_library.h"

TXB7Library* ImageLibrary = nullptr;

TXB7Library& GameLibrary() {
    if (!ImageLibrary) throw AdvException(LoadStr(kNilPointer));
    return *ImageLibrary;
}

TXB7ImageData* LoadImageData(const std::string& Name, TImageNode*& Node, TXB7ImageData*& Data) {
    // When a surface is already held or the name is empty, the current Data is returned and the
    // library is not touched.
    if (!Data && !Name.empty()) {
        TXB7Library& library = GameLibrary();
        Node = library.GetImage(Name);
        try {
            Data = library.GetImageData(Node);
            if (!Data) throw XB7Exception("LoadImageData: no drawing surface for \"" + Name + "\"");
        } catch (...) {
            library.ReleaseImage(Node);
            Node = nullptr;
            Data = nullptr;
            throw;
        }
    }
    return Data;
}

void ReleaseImageData(TImageNode*& Node, TXB7ImageData*& Data) {
    if (!Node) return;
    // Even without a library, both variables are still cleared.
    if (ImageLibrary) ImageLibrary->ReleaseImage(Node);
    Node = nullptr;
    Data = nullptr;
}
