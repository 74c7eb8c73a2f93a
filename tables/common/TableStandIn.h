// A table scene that, until its game is drawn in full, lays out only the players of its join
// reply on the table base.
#pragma once

#include <vector>

#include "engine/Node.h"
#include "mplib/views/JoinReplies.h"
#include "overlay/TopLayer.h"
#include "tables/common/BaseGameScene.h"

template <class Table, class JoinView>
class TableStandIn : public BaseGameScene {
public:
    using JoinReply = typename JoinView::Reader;

    static Table* scene() { return engine::makeNode<Table>(); }

    // Called once, right after scene() and before the table becomes the running scene.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        setPlayers(std::move(players));
        // The join request's waiting indicator ends with the table laid out.
        TopLayer::getInstance()->dialogHidden(-1);
    }

protected:
    explicit TableStandIn(Look look) : BaseGameScene(look) {}
};
