// The stand-in frame of the lobby screens.
#include "lobby/StandInScreen.h"

#include "engine/LayerColor.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"

namespace {
const engine::Color4 kBackdrop(24, 40, 64, 255);
const engine::Color4 kTitleBar(12, 22, 38, 255);
constexpr float kTitleBarHeight = 70;
constexpr float kCaptionScale = 0.4f;

engine::Label* caption(WButtonSprite* button) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setScale(kCaptionScale);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label);
    return label;
}
}  // namespace

bool StandInScreen::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    addChild(engine::LayerColor::create(kBackdrop, size.width, size.height), -2);
    engine::LayerColor* bar = engine::LayerColor::create(kTitleBar, size.width, kTitleBarHeight);
    bar->setPosition(0, size.height - kTitleBarHeight);
    addChild(bar, -1);
    engine::Label* title =
        addLabel("", engine::Vec2(size.width / 2, size.height - kTitleBarHeight / 2), 0.6f);
    WXmlReader::getInstance()->setTextOf(title, m_titleKey);
    if (m_back == Back::Button) {
        WButtonSprite* back =
            addKeyButton(this, "txt_btn_back", engine::Vec2(0, 0), [this] { call(m_funcBack); });
        back->setPosition(back->getContentSize().width / 2 + 10, size.height - kTitleBarHeight / 2);
    }
    return true;
}

void StandInScreen::onKeyBack() {
    call(m_funcBack);
}

WButtonSprite* StandInScreen::addTextButton(engine::Node* parent, const std::string& text,
                                            const engine::Vec2& position, Callback fn) {
    WButtonSprite* button = WButtonSprite::create(kButtonPicture, "");
    button->setPosition(position);
    button->setOnTouchFunc([fn = std::move(fn)] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        if (fn)
            fn();
    });
    caption(button)->setString(text);
    parent->addChild(button);
    return button;
}

WButtonSprite* StandInScreen::addKeyButton(engine::Node* parent, const std::string& key,
                                           const engine::Vec2& position, Callback fn) {
    WButtonSprite* button = addTextButton(parent, "", position, std::move(fn));
    auto* label = static_cast<engine::Label*>(button->getChildren().back());
    WXmlReader::getInstance()->setTextOf(label, key);
    return button;
}

engine::Label* StandInScreen::addLabel(const std::string& text, const engine::Vec2& position, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", text);
    label->setScale(scale);
    label->setPosition(position);
    addChild(label);
    return label;
}
