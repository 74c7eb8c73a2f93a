// The Tai Xiu turn detail, recording what it is told.
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"

BoxHistoryTaiXiuMini* BoxHistoryTaiXiuMini::create() {
    return engine::makeNode<BoxHistoryTaiXiuMini>();
}

void BoxHistoryTaiXiuMini::showHistory(unsigned int turnId, const std::string& dice, unsigned char currency,
                                       const std::string& sideOneBets, const std::string& sideTwoBets) {
    note("showHistory(" + std::to_string(turnId) + "," + dice + "," + std::to_string(currency) + "," +
         sideOneBets + "," + sideTwoBets + ")");
}
