// The overlay's share of a table's jackpot icon and top-up button.
#include "engine/Log.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "shell/UserInfo.h"

namespace {
constexpr int kBoxHuZ = 18;
constexpr unsigned int kLoadExchangeRates = 158;
}  // namespace

void TopLayer::showHelpHuInGame() {
    if (!m_boxHuInGame) {
        m_boxHuInGame = BoxHuInGame::create();
        m_boxHuInGame->setVisible(false);
        // The popup's own button leads back to hideBoxHu, which empties the slot so that the next
        // call builds a new popup.
        m_boxHuInGame->setFuncClose([this] { hideBoxHu(); });
        addChild(m_boxHuInGame, kBoxHuZ);
    }
    // The help is filled in for the current game before the popup is placed and shown, so a reused
    // popup doesn't appear with the previous game's text.
    m_boxHuInGame->showHelp(static_cast<unsigned char>(UserInfo::getInstance()->getGameId()));
    m_boxHuInGame->setPosition(centre());
    m_boxHuInGame->setVisible(true);
    visibleBlackLayer(true);
}

// The popup is made anew by the next call that needs it.
void TopLayer::hideBoxHu() {
    if (!m_boxHuInGame)
        return;
    // The removal may free the popup, so the pointer is cleared at once.
    m_boxHuInGame->removeFromParent();
    m_boxHuInGame = nullptr;
    // The backdrop is shared, so it stays while another box still needs it.
    if (!anyBoxKeepsBackdrop())
        visibleBlackLayer(false);
}

void TopLayer::noHuInGame(unsigned int amount) {
    engine::Log::print("TopLayer::noHuInGame %u\n", amount);
}

void TopLayer::progressLoadRateChipToCoin(unsigned char kind) {
    showProcess();
    auto* message = new mp::protocol::MpMessage(kLoadExchangeRates);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addUInt8(54, kind);
    MpClientManager::getInstance()->sendMessage(message, false);
}
