// The Sam table.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class SamScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableSamResponseMessage::Reader;

    static SamScene* scene() { return engine::makeNode<SamScene>(); }
    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        uint8_t roomState = 0;
        reply.getStateRoom(roomState);
        enterTable(std::move(players), roomState);
    }

    SamScene() : SheddingScene(kSamVariant) {}
};
