// Dealing and the card rows. (Still to come: does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::excuteStartNotify(const Message&) {}
