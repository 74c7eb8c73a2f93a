// The Xi To table.
#pragma once

#include "tables/common/TableStandIn.h"

class XiToScene : public TableStandIn<XiToScene, MpJoinTableXiToResponseMessage> {
public:
    XiToScene() : TableStandIn(games::kXiTo) {}
};
