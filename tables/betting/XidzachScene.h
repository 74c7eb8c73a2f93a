// The Xi Dzach table.
#pragma once

#include "tables/common/TableStandIn.h"

class XidzachScene : public TableStandIn<XidzachScene, MpJoinTableXiZachResponseMessage> {
public:
    XidzachScene() : TableStandIn(games::kXiDzach) {}
};
