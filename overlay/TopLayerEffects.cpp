// The jackpot effects and the mini-game guide, until they are drawn: each call writes one log
// line, so that the mini-game windows' wiring can be followed. The popups' close removes the
// popup, and the next answer that needs it makes it anew.
#include "engine/Log.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "tables/dice/BoxTopMiniGame.h"

void TopLayer::showGuide(MiniGameId id) {
    engine::Log::print("TopLayer::showGuide(%d)\n", static_cast<int>(id));
}

void TopLayer::noHuMiniGame(unsigned int amount, unsigned char currency) {
    engine::Log::print("TopLayer::noHuMiniGame(%u,%d)\n", amount, static_cast<int>(currency));
}

void TopLayer::hideTopMiniGame() {
    if (!m_boxTopMiniGame)
        return;
    m_boxTopMiniGame->removeFromParent();
    m_boxTopMiniGame = nullptr;
}

void TopLayer::hideBoxHu() {
    if (!m_boxHuInGame)
        return;
    m_boxHuInGame->removeFromParent();
    m_boxHuInGame = nullptr;
}
