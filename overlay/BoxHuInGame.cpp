// The jackpot popup, recording what it is told.
#include "overlay/BoxHuInGame.h"

BoxHuInGame* BoxHuInGame::create() {
    return engine::makeNode<BoxHuInGame>();
}

void BoxHuInGame::showHelp(unsigned char game) {
    note("showHelp(" + std::to_string(game) + ")");
}

void BoxHuInGame::showArchievement(const std::string& list) {
    note("showArchievement(" + list + ")");
}
