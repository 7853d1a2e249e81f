// Named nodes and lists searched by name.
#include "core/id_list.h"

#include "platform/exception.h"

// Only ASCII a to z are changed, so bytes of 128 and up pass through whatever their encoding.
std::string UpperCaseAscii(std::string_view S) {
    std::string result(S);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

TIDNode::TIDNode(std::string_view Name) : ID(UpperCaseAscii(Name)) {
    Kind = kClassID;
}

// ID is kept as read, without upper-casing, while Find compares against an upper-cased key. Kind
// is not read here.
void TIDNode::Load(platform::Stream& Stream) {
    ReadShortText(Stream, ID);
}

void TIDNode::Save(platform::Stream& Stream) {
    // The base Save writes Kind first. Load reads only the ID because Kind is consumed and set by
    // whoever recreates the node.
    TQemNode::Save(Stream);
    WriteShortText(Stream, ID);
}

// This is a linear walk from Head. With duplicate names the first match wins, and every node
// passed must be a TIDNode.
TIDNode* TIDList::Find(std::string_view Name) const {
    std::string key = UpperCaseAscii(Name);
    for (TQemNode* node = Head; node; node = node->Next) {
        auto* idNode = dynamic_cast<TIDNode*>(node);
        if (!idNode) throw platform::InvalidCastException();
        if (idNode->ID == key) return idNode;
    }
    return nullptr;
}
