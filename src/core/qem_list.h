// Self-streaming list nodes (TQemNode) and the owning doubly linked list (TQemList).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/stream.h"

// The base of every object that lives in a list or a saved game.
//
// Stream form of a node: the class-id byte (Kind), then the body that the class's Save writes
// (base class fields first). Load reads the body only, never the id byte: RecreateNode (see
// core/recreate.h) has consumed it already. A class that is saved has a class id; its ordinary
// constructors store that id in Kind.
//
// A node does not know its list and is in at most one list at a time. Destroying a node does not
// unlink it; its owner unlinks it first.
class TQemNode {
  public:
    TQemNode() = default;
    TQemNode(const TQemNode&) = delete;
    TQemNode& operator=(const TQemNode&) = delete;
    virtual ~TQemNode() = default;

    // Reads the node's fields (after the id byte); nothing here.
    virtual void Load(platform::Stream& Stream);
    // Writes the node's fields; here the class id (Kind) as one byte. Every override calls its
    // parent's Save first.
    virtual void Save(platform::Stream& Stream);

    // The stream constructor for a class T: a new T by its default constructor (which must
    // leave every saved field zero or empty), Kind := the given id, then Load(Stream).
    template <class T>
    static std::unique_ptr<T> CreateFromStream(uint8_t Kind, platform::Stream& Stream) {
        auto node = std::make_unique<T>();
        node->Kind = Kind;
        node->Load(Stream);
        return node;
    }

    static void WriteByte(platform::Stream& Stream, uint8_t Value);
    // Reads one unsigned length byte n, then n characters into S.
    static void ReadShortText(platform::Stream& Stream, std::string& S);
    // Writes S as a short string: cut to 255 characters (WriteShortStr).
    static void WriteShortText(platform::Stream& Stream, const std::string& S);

    TQemNode* Next = nullptr;  // the following node; nil at the tail or outside a list
    TQemNode* Prev = nullptr;  // the preceding node; nil at the head or outside a list
    uint8_t Kind = 0;          // the class id; 0 for a node made by plain construction
};

// A doubly linked list that owns its nodes. Push, Append and InsertAfter hand the node to the
// list; Clear and the destructor free every node; PopFirst, PopLast and Unlink hand a node back
// unfreed: the caller then owns it (link it into another list or wrap it in a std::unique_ptr).
// Counts and positions are 16-bit, as in the stream form: a 16-bit count, then each node
// (id byte and body), head first.
class TQemList {
  public:
    TQemList() = default;
    TQemList(const TQemList&) = delete;
    TQemList& operator=(const TQemList&) = delete;
    virtual ~TQemList();

    // Clear, then a 16-bit count C and C nodes re-created by RecreateNode. An entry whose id
    // nobody registered adds no node (and its body is not skipped); a node that Accepts refuses
    // raises platform::InvalidCastException.
    virtual void Load(platform::Stream& Stream);
    // Whether the list may hold a node of Node's class; any class here.
    virtual bool Accepts(const TQemNode& Node) const {
        (void)Node;
        return true;
    }
    // The count as an unsigned 16-bit number, then Save of every node from head to tail.
    virtual void Save(platform::Stream& Stream);

    // An empty list, then Load(Stream).
    static std::unique_ptr<TQemList> CreateFromStream(platform::Stream& Stream);

    // Number of nodes, counted by walking from Head.
    uint16_t Count() const;
    // The N-th node counting from 1; nil when N < 1 or N > Count.
    TQemNode* Nth(int16_t N) const;
    void Push(TQemNode* Node);    // at the head; nil is ignored
    void Append(TQemNode* Node);  // at the tail; nil is ignored
    TQemNode* PopFirst();         // the head, unlinked; nil when empty
    TQemNode* PopLast();          // the tail, unlinked; nil when empty
    void Unlink(TQemNode* Node);  // takes Node out without freeing it; nil does nothing
    // Node behind After; After nil: Push; After the tail: Append; Node nil: nothing.
    void InsertAfter(TQemNode* After, TQemNode* Node);
    TQemNode* Prev(TQemNode* Node) const { return Node ? Node->Prev : Tail; }  // nil: Tail
    TQemNode* Next(TQemNode* Node) const { return Node ? Node->Next : Head; }  // nil: Head
    // 1-based position of Node (by identity); 0 when absent.
    uint16_t IndexOf(const TQemNode* Node) const;
    bool Contains(const TQemNode* Node) const;
    bool IsEmpty() const { return Head == nullptr; }
    // Frees every node, head to tail.
    void Clear();

    TQemNode* Head = nullptr;
    TQemNode* Tail = nullptr;
};
