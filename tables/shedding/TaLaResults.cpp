// Ta La (both tables): the result of a game and its effects. (Still to come: does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::_taLaResultNotify(const Message&) {}
