// The Poker table: the betting template with its own record.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"

class PokerScene : public BettingScene {
public:
    using JoinReply = MpJoinTablePokerResponseMessage::Reader;

    static PokerScene* scene() { return engine::makeNode<PokerScene>(); }

    PokerScene() : BettingScene(kPokerVariant) {}
};
