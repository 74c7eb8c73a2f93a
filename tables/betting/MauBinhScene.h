// The Mau Binh table.
#pragma once

#include "tables/common/TableStandIn.h"

class MauBinhScene : public TableStandIn<MauBinhScene, MpJoinTableMauBinhResponseMessage> {
public:
    MauBinhScene() : TableStandIn(games::kMauBinh) {}
};
