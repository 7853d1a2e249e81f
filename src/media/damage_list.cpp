/*
 * Keeps a surface's damage list from growing with rectangles that are already covered: each new
 * rectangle is checked against the stored ones before it is appended.
 */
#include "media/damage_list.h"

#include <memory>

namespace {

bool HasArea(const TRect& r) {
    return r.Right > r.Left && r.Bottom > r.Top;
}

// Whether Inner lies inside Outer (equal included); a rectangle without area lies nowhere.
bool Inside(const TRect& inner, const TRect& outer) {
    return HasArea(inner) && HasArea(outer) && inner.Left >= outer.Left && inner.Top >= outer.Top &&
           inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

}  // namespace

void TDamageList::AddDamage(const TRect& R) {
    for (TDamageNode* node = First(); node != nullptr; node = NextOf(node)) {
        if (Inside(R, node->Rect)) return;
        // Replacing in place keeps the node's position: stored 10,10-20,20 and new 0,0-30,30 leave
        // one node, 0,0-30,30.
        if (Inside(node->Rect, R)) {
            node->Rect = R;
            return;
        }
    }
    Append(std::make_unique<TDamageNode>(R).release());
}
