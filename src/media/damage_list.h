// The damaged rectangles of a drawing surface: what changed since it was last shown.
#pragma once

#include "core/qem_list.h"
#include "platform/geometry.h"

// One damaged rectangle.
class TDamageNode : public TQemNode {
  public:
    TDamageNode() = default;
    explicit TDamageNode(const TRect& R) : Rect(R) {}
    TRect Rect;
};

// The damaged rectangles of one surface, in the order added.
class TDamageList : public TQemList {
  public:
    // Adds R by the merge rule: from the head, the first rectangle that holds R (equal
    // included) drops R; else the first rectangle that R holds is replaced by R; else R is
    // appended. Rectangles without area meet nothing and are appended.
    void AddDamage(const TRect& R);
    TDamageNode* First() const { return static_cast<TDamageNode*>(Head); }
    static TDamageNode* NextOf(const TDamageNode* Node) {
        return static_cast<TDamageNode*>(Node->Next);
    }
};
