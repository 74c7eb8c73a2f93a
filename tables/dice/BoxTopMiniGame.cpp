// The mini-game top list, recording what it is told.
#include "tables/dice/BoxTopMiniGame.h"

// Writes each call to the top list into its journal as text, so showTop with list "a", currency 1
// and game 2 leaves showTop(a,1,2).
BoxTopMiniGame* BoxTopMiniGame::create() {
    return engine::makeNode<BoxTopMiniGame>();
}

void BoxTopMiniGame::showTop(const std::string& list, unsigned char currency, unsigned char gameId) {
    note("showTop(" + list + "," + std::to_string(currency) + "," + std::to_string(gameId) + ")");
}

void BoxTopMiniGame::showTopTaiXiu(const std::string& list, unsigned char currency) {
    note("showTopTaiXiu(" + list + "," + std::to_string(currency) + ")");
}
