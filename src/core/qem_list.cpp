// Self-streaming list nodes and the owning doubly linked list.
#include "core/qem_list.h"

#include "core/load_save.h"
#include "core/recreate.h"

void TQemNode::Load(platform::Stream& Stream) {
    (void)Stream;
}

void TQemNode::Save(platform::Stream& Stream) {
    // Only the id byte is written here, so it comes first in the stream, ahead of any fields a
    // derived class adds; RecreateNode reads it back before calling Load.
    WriteByte(Stream, Kind);
}

void TQemNode::WriteByte(platform::Stream& Stream, uint8_t Value) {
    ::WriteByte(Stream, Value);
}

void TQemNode::ReadShortText(platform::Stream& Stream, std::string& S) {
    ReadShortStr(Stream, S);
}

void TQemNode::WriteShortText(platform::Stream& Stream, const std::string& S) {
    WriteShortStr(Stream, S);
}

TQemList::~TQemList() {
    // Only nodes still linked are freed; nodes popped or unlinked earlier belong to whoever took
    // them.
    Clear();
}

void TQemList::Load(platform::Stream& Stream) {
    // Clearing first makes Load replace the list's contents instead of adding to them.
    Clear();
    uint16_t count = 0;
    ReadWord(Stream, count);
    // The lambda binds this list, so a derived list's Accepts override judges each node before
    // that node reads its body.
    const TNodeCheck accepts = [this](const TQemNode& Node) { return Accepts(Node); };
    // release hands the node to the list; if RecreateNode raises part way, the nodes appended so
    // far stay linked and are freed by the next Clear or the destructor.
    for (uint16_t i = 0; i < count; ++i) Append(RecreateNode(Stream, accepts).release());
}

void TQemList::Save(platform::Stream& Stream) {
    WriteWord(Stream, Count());
    for (TQemNode* node = Head; node; node = node->Next) node->Save(Stream);
}

std::unique_ptr<TQemList> TQemList::CreateFromStream(platform::Stream& Stream) {
    auto list = std::make_unique<TQemList>();
    list->Load(Stream);
    return list;
}

uint16_t TQemList::Count() const {
    uint16_t count = 0;
    for (TQemNode* node = Head; node; node = node->Next) ++count;
    return count;
}

TQemNode* TQemList::Nth(int16_t N) const {
    if (N <= 0) return nullptr;
    // The pre-decrement stops after N - 1 steps: N = 3 gives Head, then the second node, then the
    // third; running off the tail yields nil.
    TQemNode* node = Head;
    while (node && --N > 0) node = node->Next;
    return node;
}

void TQemList::Push(TQemNode* Node) {
    if (!Node) return;
    // Old links are overwritten, not undone: a node still linked elsewhere must be unlinked first,
    // or its neighbours keep pointing at it.
    Node->Prev = nullptr;
    Node->Next = Head;
    if (Head) {
        Head->Prev = Node;
    } else {
        Tail = Node;
    }
    Head = Node;
}

void TQemList::Append(TQemNode* Node) {
    if (!Node) return;
    Node->Next = nullptr;
    Node->Prev = Tail;
    if (Tail) {
        Tail->Next = Node;
    } else {
        Head = Node;
    }
    Tail = Node;
}

TQemNode* TQemList::PopFirst() {
    TQemNode* node = Head;
    // Unlink ignores nil, so an empty list simply yields nil.
    Unlink(node);
    return node;
}

TQemNode* TQemList::PopLast() {
    TQemNode* node = Tail;
    Unlink(node);
    return node;
}

void TQemList::Unlink(TQemNode* Node) {
    if (!Node) return;
    if (Node->Prev) Node->Prev->Next = Node->Next;
    if (Node->Next) Node->Next->Prev = Node->Prev;
    // Head and Tail are fixed after the neighbours are rejoined, while Node's links are still
    // intact to read.
    if (Node == Head) Head = Node->Next;
    if (Node == Tail) Tail = Node->Prev;
    // Cleared links let the node be pushed or appended anywhere afterwards.
    Node->Next = Node->Prev = nullptr;
}

void TQemList::InsertAfter(TQemNode* After, TQemNode* Node) {
    if (!Node) return;
    if (!After) {
        Push(Node);
    } else if (!After->Next) {
        Append(Node);
    } else {
        // Only the middle case is left here: After has a successor, so Head and Tail stay as they
        // are.
        Node->Prev = After;
        Node->Next = After->Next;
        After->Next->Prev = Node;
        After->Next = Node;
    }
}

uint16_t TQemList::IndexOf(const TQemNode* Node) const {
    // Counting from 1 keeps 0 free to mean absent.
    uint16_t index = 1;
    for (TQemNode* node = Head; node; node = node->Next, ++index) {
        if (node == Node) return index;
    }
    return 0;
}

bool TQemList::Contains(const TQemNode* Node) const {
    return Node && IndexOf(Node) != 0;
}

// PopFirst unlinks each node before it is deleted; the loop ends when PopFirst returns nil on the
// empty list.
void TQemList::Clear() {
    while (TQemNode* node = PopFirst()) delete node;
}
