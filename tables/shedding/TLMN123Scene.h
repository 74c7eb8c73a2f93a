// The second Tien len table.
#pragma once

#include "tables/common/TableStandIn.h"

class TLMN123Scene : public TableStandIn<TLMN123Scene, MpJoinTableTLMN1234ResponseMessage> {
public:
    TLMN123Scene() : TableStandIn({20, true, true}) {}
};
