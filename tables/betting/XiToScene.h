// The Xi To table: the betting template with its own record.
#pragma once

#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"

class XiToScene : public BettingScene {
public:
    using JoinReply = MpJoinTableXiToResponseMessage::Reader;

    static XiToScene* scene() { return engine::makeNode<XiToScene>(); }

    XiToScene() : BettingScene(kXiToVariant) {}
};
