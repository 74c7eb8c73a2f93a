// The Tien len table.
#pragma once

#include "tables/common/TableStandIn.h"

class TLMNScene : public TableStandIn<TLMNScene, MpJoinTableTLMNResponseMessage> {
public:
    TLMNScene() : TableStandIn({16, true, true}) {}
};
