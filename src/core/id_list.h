// Named nodes (TIDNode, class id 1) and lists searched by name (TIDList).
#pragma once

#include <string>
#include <string_view>

#include "core/qem_list.h"

class TGameIDList;

// A node with a name. Stream body: ID as a short text (length byte, characters).
class TIDNode : public TQemNode {
  public:
    static constexpr uint8_t kClassID = 1;

    // A node for the stream constructor: empty ID, Kind 0 (RecreateNode sets Kind).
    TIDNode() = default;
    // ID := Name upper-cased (only a to z change); Kind := 1.
    explicit TIDNode(std::string_view Name);

    // ID := the short text read, as read.
    void Load(platform::Stream& Stream) override;
    // Kind, then ID as a short text.
    void Save(platform::Stream& Stream) override;

    const std::string& GetName() const { return ID; }

    // Called by TGameIDList::AdoptThings for every node of the list; a thing sets its owner
    // list here. Nothing by default.
    virtual void AdoptedBy(TGameIDList* List) { (void)List; }

    std::string ID;
};

// A list whose nodes are all TIDNodes.
class TIDList : public TQemList {
  public:
    // The first node from the head whose ID equals Name upper-cased, or nil. Raises
    // platform::InvalidCastException when a node walked is not a TIDNode.
    TIDNode* Find(std::string_view Name) const;
};

// Upper-cases the letters a to z; every other byte stays.
std::string UpperCaseAscii(std::string_view S);
