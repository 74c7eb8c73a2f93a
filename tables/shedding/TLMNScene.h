// The Tien len table.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

// Runs the shared shedding table on the values of kTlmnVariant and names its typed join reply as
// JoinReply.
class TLMNScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTLMNResponseMessage::Reader;

    static TLMNScene* scene() { return engine::makeNode<TLMNScene>(); }
    TLMNScene() : SheddingScene(kTlmnVariant) {}
};
