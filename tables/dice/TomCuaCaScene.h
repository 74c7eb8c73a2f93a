// The Tom Cua Ca table.
#pragma once

#include "tables/common/TableStandIn.h"

class TomCuaCaScene : public TableStandIn<TomCuaCaScene, MpJoinTableBauCuaResponseMessage> {
public:
    TomCuaCaScene() : TableStandIn(games::kTomCuaCa) {}
};
