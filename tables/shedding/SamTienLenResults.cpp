// Sam and Tien len: the result of a game and its effects. (Still to come: does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::_samResultNotify(const Message&) {}
