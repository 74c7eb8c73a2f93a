// The Ta La table.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

// Runs the shared shedding scene with kTalaVariant, and names the reader type of its join reply,
// JoinReply.
class TalaScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTalaResponseMessage::Reader;

    static TalaScene* scene() { return engine::makeNode<TalaScene>(); }
    TalaScene() : SheddingScene(kTalaVariant) {}
};
