// The Xi To table.
#pragma once

#include "tables/common/TableStandIn.h"

class XiToScene : public TableStandIn<XiToScene, MpJoinTableXiToResponseMessage> {
public:
    XiToScene() : TableStandIn({17, true, true}) {}
};
