// The Ba Cay table.
#pragma once

#include "tables/common/TableStandIn.h"

class ThreeTreeScene : public TableStandIn<ThreeTreeScene, MpJoinTableBaCayResponseMessage> {
public:
    ThreeTreeScene() : TableStandIn(games::kBaCay) {}
};
