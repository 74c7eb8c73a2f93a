// The second Tien len table.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

// Runs the shared shedding table on the values of kTlmn123Variant and names its typed join reply
// as JoinReply.
class TLMN123Scene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTLMN1234ResponseMessage::Reader;

    static TLMN123Scene* scene() { return engine::makeNode<TLMN123Scene>(); }
    TLMN123Scene() : SheddingScene(kTlmn123Variant) {}
};
