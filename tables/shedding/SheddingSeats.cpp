// Seats, players and table settings: the seat layout, the players' records on their seats, the
// stake change and the jackpot amount. (Still to come: each does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::excuteChangeTableInfo(const Message&) {}
void SheddingScene::executeGetHuBalanceNotify(const Message&) {}
void SheddingScene::_sendChangeBetsMoneyMessage(unsigned) {}
void SheddingScene::_sendChangeTableInfoMessage(unsigned) {}
