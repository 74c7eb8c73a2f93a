// The jackpot effects and the mini-game guide, until they are drawn: each call writes one log
// line, so that the mini-game windows' wiring can be followed. And the close of the two popups
// made on demand: each folds away and is removed, and the next answer that needs it makes it
// anew.
#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "tables/dice/BoxTopMiniGame.h"

namespace {

// Folds the popup up, then away, then removes it; `gone` runs just before the removal. The
// removal waits for the action, so a close that the popup's own button runs never frees the
// popup under it.
void foldAway(engine::Node* popup, std::function<void()> gone) {
    popup->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2, 1.0f, 0.01f), engine::DelayTime::create(0.1),
                                  engine::ScaleTo::create(0.2, 0.0f, 0.0f),
                                  engine::CallFunc::create(std::move(gone)), engine::RemoveSelf::create()}));
}

}  // namespace

void TopLayer::showGuide(MiniGameId id) {
    engine::Log::print("TopLayer::showGuide(%d)\n", static_cast<int>(id));
}

void TopLayer::noHuMiniGame(unsigned int amount, unsigned char currency) {
    engine::Log::print("TopLayer::noHuMiniGame(%u,%d)\n", amount, static_cast<int>(currency));
}

void TopLayer::noHuInGame(unsigned int amount) {
    engine::Log::print("TopLayer::noHuInGame(%u)\n", amount);
}

void TopLayer::hideTopMiniGame() {
    if (BoxTopMiniGame* popup = m_boxTopMiniGame)
        foldAway(popup, [this, popup] {
            if (m_boxTopMiniGame == popup)
                m_boxTopMiniGame = nullptr;
        });
}

void TopLayer::hideBoxHu() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    if (BoxHuInGame* popup = m_boxHuInGame)
        foldAway(popup, [this, popup] {
            if (m_boxHuInGame == popup)
                m_boxHuInGame = nullptr;
        });
}
