// The eight-card Ta La table.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

// Runs the shared shedding table with the eight-card variant, and names the reader of its join
// reply.
class Tala8CardScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTaLa8CardResponseMessage::Reader;

    static Tala8CardScene* scene() { return engine::makeNode<Tala8CardScene>(); }
    Tala8CardScene() : SheddingScene(kTala8Variant) {}
};
