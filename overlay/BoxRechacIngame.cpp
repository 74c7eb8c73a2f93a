// The in-game top-up box, recording what it is told.
#include "overlay/BoxRechacIngame.h"

BoxRechacIngame* BoxRechacIngame::create() {
    return engine::makeNode<BoxRechacIngame>();
}

void BoxRechacIngame::showNodeRechargeGold() {
    note("showNodeRechargeGold");
}

void BoxRechacIngame::showNodeRechargeXu() {
    note("showNodeRechargeXu");
}

void BoxRechacIngame::setListExchangeRubToCoin(std::vector<StructXMoney> offers) {
    note("setListExchangeRubToCoin(" + std::to_string(offers.size()) + ")");
}

void BoxRechacIngame::showExchangeItems() {
    note("showExchangeItems");
}

void BoxRechacIngame::resetEdittext() {
    note("resetEdittext");
}
