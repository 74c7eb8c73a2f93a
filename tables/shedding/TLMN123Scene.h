// The second Tien len table.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class TLMN123Scene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTLMN1234ResponseMessage::Reader;

    static TLMN123Scene* scene() { return engine::makeNode<TLMN123Scene>(); }
    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        uint8_t roomState = 0;
        reply.getStateRoom(roomState);
        enterTable(std::move(players), roomState);
    }

    TLMN123Scene() : SheddingScene(kTlmn123Variant) {}
};
