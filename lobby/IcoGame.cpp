// The game icon and its cross-fade between picture sets.
#include "lobby/IcoGame.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"

namespace {
// The new picture grows in from this scale while it fades in.
constexpr float kFadeStartScale = 1.2f;
}  // namespace

IcoGame* IcoGame::create(int gameId) {
    auto* icon = new IcoGame();
    icon->m_type = gameId;
    if (!icon->init()) {
        icon->release();
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

bool IcoGame::init() {
    return WSprite::init() && WButtonSprite::init("", "");
}

std::string IcoGame::pictureOf(int mode, int gameId) {
    return TextFormat::fill("ico_game_%d_%d.png", mode, gameId);
}

void IcoGame::setMode(int mode, bool animate) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    const std::string name = pictureOf(mode, m_type);
    if (!animate) {
        setFrame(name, "", true);
        return;
    }
    enableTouch(false);
    WSprite* fresh = WSprite::create(name);
    fresh->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    fresh->setOpacity(0);
    fresh->setScale(kFadeStartScale);
    addChild(fresh);
    fresh->runAction(engine::FadeIn::create(kFadeSeconds));
    engine::Action* fadeOut = engine::FadeOut::create(kFadeSeconds);
    fadeOut->setTag(kFadeTag);
    runAction(fadeOut);
    fresh->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kFadeSeconds, 1.0f),
         engine::CallFunc::create([this, fresh, name] { _finishFade(fresh, name); })}));
}

// Runs from the temporary sprite's own action: its removal is deferred by the engine's release
// pool, so the sprite outlives this call.
void IcoGame::_finishFade(WSprite* fresh, const std::string& name) {
    setFrame(name, "", true);
    stopActionByTag(kFadeTag);
    setOpacity(255);
    enableTouch(true);
    fresh->removeFromParent();
}
