// The handlers and actions that the joining, deal, turn, result and seat-swap parts of the
// shedding tables fill in. Until then each message reaches its handler by name through the
// dispatch and is dropped here, and each button does nothing.
#include "tables/shedding/SheddingScene.h"

void SheddingScene::executeSitAndPlay(const Message&) {}
void SheddingScene::excuteJoinTableNotify(const Message&) {}
void SheddingScene::excuteLeaveTableNotify(const Message&) {}
void SheddingScene::excuteNewHostNotify(const Message&) {}
void SheddingScene::excuteReadyNotify(const Message&) {}
void SheddingScene::excuteStartNotify(const Message&) {}
void SheddingScene::excutePutCardNotify(const Message&) {}
void SheddingScene::excuteGetCardNotify(const Message&) {}
void SheddingScene::excuteEatCardNotify(const Message&) {}
void SheddingScene::excuteDownCardNotify(const Message&) {}
void SheddingScene::excuteResultNotify(const Message&) {}
void SheddingScene::excuteChangeTableInfo(const Message&) {}
void SheddingScene::excuteSendCardNotify(const Message&) {}
void SheddingScene::excuteSamNotify(const Message&) {}
void SheddingScene::excuteSamOneCardNotify(const Message&) {}
void SheddingScene::excuteSwapPosition(const Message&) {}
void SheddingScene::executeGetHuBalanceNotify(const Message&) {}
void SheddingScene::_actionExecuteLeft() {}
void SheddingScene::_actionExecuteRight() {}
void SheddingScene::_actionExecuteSort() {}
void SheddingScene::processReady() {}
void SheddingScene::processQuickUp() {}
void SheddingScene::progressSitAndPlay() {}
bool SheddingScene::ccTouchBegan(engine::Touch*, engine::Event*) {
    return false;
}
void SheddingScene::ccTouchMoved(engine::Touch*, engine::Event*) {}
void SheddingScene::ccTouchEnded(engine::Touch*, engine::Event*) {}
void SheddingScene::_sendChangeBetsMoneyMessage(unsigned) {}
void SheddingScene::_sendChangeTableInfoMessage(unsigned) {}
