// The Xoc Dia table.
#pragma once

#include "tables/common/TableStandIn.h"

class XocDiaScene : public TableStandIn<XocDiaScene, MpJoinTableXocDiaResponseMessage> {
public:
    XocDiaScene() : TableStandIn(games::kXocDia) {}
};
