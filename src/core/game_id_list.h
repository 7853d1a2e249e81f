// TGameIDList: the list kind of a room's hot spots and things and of the frame sets.
#pragma once

#include "core/id_list.h"

class TGameIDList : public TIDList {
  public:
    // Calls AdoptedBy(this) of every node (things set their owner to this list). Raises
    // platform::InvalidCastException when a node is not a TIDNode.
    void AdoptThings();
};
