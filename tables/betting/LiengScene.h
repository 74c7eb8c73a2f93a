// The Lieng table: the betting template with its own record, and its reading of the result: every
// hand still in turned up, highest card nearest the seat, and marked.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"

class LiengScene : public BettingScene {
public:
    using JoinReply = MpJoinTableLiengResponseMessage::Reader;

    static LiengScene* scene() { return engine::makeNode<LiengScene>(); }

    LiengScene() : BettingScene(kLiengVariant) {}

protected:
    void revealHands(const std::vector<StructTaLaPlayer>& hands) override;
};
