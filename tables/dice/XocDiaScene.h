// The Xoc Dia table.
#pragma once

#include "tables/common/TableStandIn.h"

class XocDiaScene : public TableStandIn<XocDiaScene, MpJoinTableXocDiaResponseMessage> {
public:
    XocDiaScene() : TableStandIn({13, true, false}) {}
};
