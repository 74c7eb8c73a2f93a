// The stand-in frame of the lobby screens.
#include "lobby/StandInScreen.h"

#include "engine/LayerColor.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"

namespace {
// Builds a plain screen that subclasses fill: backdrop and title bar lie at negative orders, so
// content added at the default order appears in front of them. The button helpers build on each
// other, from the bare caption to a button with given text to one whose text comes from a key. The
// Back button and the back key end in the same callback.
const engine::Color4 kBackdrop(24, 40, 64, 255);
const engine::Color4 kTitleBar(12, 22, 38, 255);
constexpr float kTitleBarHeight = 70;
constexpr float kCaptionScale = 0.4f;

const engine::Vec2 kCentre(0.5f, 0.5f);

engine::Label* caption(WButtonSprite* button) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(kCentre);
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
    // The label is made empty above because its text comes from the key.
    WXmlReader::getInstance()->setTextOf(title, m_titleKey);
    if (m_back == Back::Button)
        addBackButton(size);
    return true;
}

void StandInScreen::addBackButton(const engine::Size& size) {
    WButtonSprite* back = WButtonSprite::create(kBackPicture, "");
    back->setAnchorPoint(kCentre);
    // Leaves 20 units to the left edge and 6 to the top: a picture 60 wide has its middle at x =
    // 50.
    back->setPosition(back->getContentSize().width / 2 + 20,
                      size.height - back->getContentSize().height / 2 - 6);
    // m_funcBack is read at the press, so it may be set or replaced after init.
    back->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        call(m_funcBack);
    });
    addChild(back);
    // The caption under the button.
    engine::Label* label = caption(back);
    // Overrides the middle position that caption gave the label.
    label->setPosition(back->getContentSize().width / 2, -4);
    WXmlReader::getInstance()->setTextOf(label, "txt_btn_back");
}

void StandInScreen::onKeyBack() {
    call(m_funcBack);
}

WButtonSprite* StandInScreen::addTextButton(engine::Node* parent, const std::string& text,
                                            const engine::Vec2& position, Callback fn) {
    WButtonSprite* button = WButtonSprite::create(kButtonPicture, "");
    button->setAnchorPoint(kCentre);
    button->setPosition(position);
    // The button keeps its own copy of the callback, so it must be final when the button is made.
    // An empty one still leaves the click sound.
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
    // Relies on the caption being the last child that addTextButton gives the button. The cast is
    // unchecked, so a child added after the caption there would be taken for the label.
    auto* label = static_cast<engine::Label*>(button->getChildren().back());
    WXmlReader::getInstance()->setTextOf(label, key);
    return button;
}

// The amount is turned into dotted text first, so the key's format receives a string, not a
// number.
void StandInScreen::showAmount(engine::Label* label, const char* key, unsigned int amount) {
    label->setString(TextFormat::fill(WXmlReader::getInstance()->getNodeTextByTagName(key),
                                      WSupport::convertMoneyAndAddDot(amount)));
}

// Adds to the screen itself, unlike the button helpers, which take a parent.
engine::Label* StandInScreen::addLabel(const std::string& text, const engine::Vec2& position, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", text);
    label->setAnchorPoint(kCentre);
    label->setScale(scale);
    label->setPosition(position);
    addChild(label);
    return label;
}
