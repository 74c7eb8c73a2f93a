// The eight-card Ta La table.
#pragma once

#include "tables/common/TableStandIn.h"

class Tala8CardScene : public TableStandIn<Tala8CardScene, MpJoinTableTaLa8CardResponseMessage> {
public:
    Tala8CardScene() : TableStandIn({22, true, true}) {}
};
