// The Sam table.
#pragma once

#include "tables/common/TableStandIn.h"

class SamScene : public TableStandIn<SamScene, MpJoinTableSamResponseMessage> {
public:
    SamScene() : TableStandIn({12, true, true}) {}
};
