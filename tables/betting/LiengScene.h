// The Lieng table: the betting template with its own record.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"

class LiengScene : public BettingScene {
public:
    using JoinReply = MpJoinTableLiengResponseMessage::Reader;

    static LiengScene* scene() { return engine::makeNode<LiengScene>(); }

    LiengScene() : BettingScene(kLiengVariant) {}
};
