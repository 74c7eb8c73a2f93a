// Sam and Tien len: the buttons, the turns and the Sam declaration. (Still to come: each does
// nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::_samActionLeft() {}
void SheddingScene::_samActionRight() {}
void SheddingScene::processQuickUp() {}
void SheddingScene::_samPutCardNotify(const Message&) {}
void SheddingScene::_samDownCardNotify(const Message&) {}
void SheddingScene::excuteSamNotify(const Message&) {}
void SheddingScene::excuteSamOneCardNotify(const Message&) {}
