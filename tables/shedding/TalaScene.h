// The Ta La table.
#pragma once

#include "tables/common/TableStandIn.h"

class TalaScene : public TableStandIn<TalaScene, MpJoinTableTalaResponseMessage> {
public:
    TalaScene() : TableStandIn({15, true, true}) {}
};
