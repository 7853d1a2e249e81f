// TGameIDList: hands every node its owning list.
#include "core/game_id_list.h"

#include "platform/exception.h"

void TGameIDList::AdoptThings() {
    for (TQemNode* node = Head; node; node = node->Next) {
        auto* idNode = dynamic_cast<TIDNode*>(node);
        if (!idNode) throw platform::InvalidCastException();
        idNode->AdoptedBy(this);
    }
}
