// The Xoc Dia table with door selling.
#pragma once

#include "tables/common/TableStandIn.h"

class Xocdia2Scene : public TableStandIn<Xocdia2Scene, MpJoinTableXocDia2ResponseMessage> {
public:
    Xocdia2Scene() : TableStandIn(games::kXocDiaDoors) {}
};
