// The Sam table.
#pragma once

#include <string>

#include "mplib/views/JoinReplies.h"
#include "tables/shedding/SheddingScene.h"

class SamScene : public SheddingScene {
public:
    using JoinReply = MpJoinTableSamResponseMessage::Reader;

    static SamScene* scene() { return engine::makeNode<SamScene>(); }
    // The seated player's record for the shared result board; an empty one for a name not seated.
    StructTaLaPlayer getInfoByUserName(std::string userName) override {
        for (const StructTaLaPlayer& player : sortedPlayers()) {
            if (player.userName == userName)
                return player;
        }
        return StructTaLaPlayer();
    }

    SamScene() : SheddingScene(kSamVariant) {}
};
