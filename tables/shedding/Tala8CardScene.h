// The eight-card Ta La table.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class Tala8CardScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTaLa8CardResponseMessage::Reader;

    static Tala8CardScene* scene() { return engine::makeNode<Tala8CardScene>(); }
    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        uint8_t roomState = 0;
        reply.getStateRoom(roomState);
        enterTable(std::move(players), roomState);
    }

    Tala8CardScene() : SheddingScene(kTala8Variant) {}
};
