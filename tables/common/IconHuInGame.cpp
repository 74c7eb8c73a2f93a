#include "tables/common/IconHuInGame.h"

#include "kit/WAudioControl.h"
#include "overlay/TopLayer.h"

IconHuInGame* IconHuInGame::create() {
    auto* icon = new IconHuInGame();
    if (!icon->WSprite::init() || !icon->init(kPicture, kPicture)) {
        icon->release();
        return nullptr;
    }
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setOnTouchFunc([icon] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        icon->loadHelp();
    });
    icon->autorelease();
    return icon;
}

void IconHuInGame::loadHelp() {
    TopLayer::getInstance()->showHelpHuInGame();
}
