// The Lieng table.
#pragma once

#include "tables/common/TableStandIn.h"

class LiengScene : public TableStandIn<LiengScene, MpJoinTableLiengResponseMessage> {
public:
    LiengScene() : TableStandIn(games::kLieng) {}
};
