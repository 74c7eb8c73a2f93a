// The Ta La table.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class TalaScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTalaResponseMessage::Reader;

    static TalaScene* scene() { return engine::makeNode<TalaScene>(); }
    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        uint8_t roomState = 0;
        reply.getStateRoom(roomState);
        enterTable(std::move(players), roomState);
    }

    TalaScene() : SheddingScene(kTalaVariant) {}
};
