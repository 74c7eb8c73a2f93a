// The Tai Xiu table. Its join reply lists no players: the table shows how many play and the bet.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/common/TableStandIn.h"

class TaiXiuScene : public TableStandInLook {
public:
    using JoinReply = MpJoinTableSicboResponseMessage::Reader;

    static TaiXiuScene* scene();
    // Called once, right after scene() and before the table becomes the running scene.
    void executeJoinTable(const JoinReply& reply);

    TaiXiuScene() : TableStandInLook(games::kTaiXiu) {}
};
