// Ta La (both tables): the buttons and the turns: draw, eat, discard, lay down and send. (Still to
// come: each does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::_taLaActionLeft() {}
void SheddingScene::_taLaActionRight() {}
void SheddingScene::excuteGetCardNotify(const Message&) {}
void SheddingScene::excuteEatCardNotify(const Message&) {}
void SheddingScene::_taLaPutCardNotify(const Message&) {}
void SheddingScene::_taLaDownCardNotify(const Message&) {}
void SheddingScene::excuteSendCardNotify(const Message&) {}
