// The Poker table.
#pragma once

#include "tables/common/TableStandIn.h"

class PokerScene : public TableStandIn<PokerScene, MpJoinTablePokerResponseMessage> {
public:
    PokerScene() : TableStandIn(games::kPoker) {}
};
