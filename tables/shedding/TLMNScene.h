// The Tien len table.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class TLMNScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableTLMNResponseMessage::Reader;

    static TLMNScene* scene() { return engine::makeNode<TLMNScene>(); }
    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        uint8_t roomState = 0;
        reply.getStateRoom(roomState);
        enterTable(std::move(players), roomState);
    }

    TLMNScene() : SheddingScene(kTlmnVariant) {}
};
