// The lobby's balance panels.
#include "lobby/BalancePanels.h"

#include <string>

#include "kit/WButtonSprite.h"
#include "kit/WSupport.h"

namespace {
// Lays out a coin panel and a chip panel side by side around the middle of a bar, and writes
// balances into a label for each. The labels get their place in setMoney, not in build, so build
// has to run first and setMoney has to follow for each kind.
const engine::Vec2 kCentre(0.5f, 0.5f);
constexpr float kLabelScale = 0.425f;

WSprite* panel(engine::Node* bar, const char* icon, const char* plus, int tab,
               const std::function<void(int)>& topUp) {
    WSprite* sprite = WSprite::create("img_balancebg_mainscene.png");
    sprite->setAnchorPoint(kCentre);
    const engine::Size box = sprite->getContentSize();
    WSprite* currency = WSprite::create(icon);
    currency->setAnchorPoint(kCentre);
    // The left edge of the icon stays 7 inside the panel: an icon 40 wide is centred at 27.
    currency->setPosition(currency->getContentSize().width / 2 + 7, box.height / 2);
    sprite->addChild(currency);
    WButtonSprite* add = WButtonSprite::create(plus, "");
    add->setAnchorPoint(kCentre);
    add->setEffect(2, 1.0f);
    add->setPosition(box.width - add->getContentSize().width / 2, box.height / 2);
    // The function and the tab are captured by value, because the tap comes long after this call
    // has returned. An empty function makes the tap do nothing.
    add->setOnTouchFunc([topUp, tab] {
        if (topUp)
            topUp(tab);
    });
    sprite->addChild(add);
    bar->addChild(sprite);
    return sprite;
}

engine::Label* label(engine::Node* bar) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "0");
    label->setScale(kLabelScale);
    // The label is a child of the bar, not of the panel, so setMoney places it in the bar's
    // coordinates.
    bar->addChild(label, 1);
    return label;
}
}  // namespace

void BalancePanels::build(engine::Node* bar, float width, std::function<void(int tab)> topUp) {
    coinPanel = panel(bar, "img_task_1.png", "btn_add_balance_xu.png", 3, topUp);
    const float panelWidth = coinPanel->getContentSize().width;
    coinPanel->setPosition(width / 2 - panelWidth / 2 + 42, 35);
    chipPanel = panel(bar, "img_task_2.png", "btn_add_balance_chip.png", 0, topUp);
    // The coin panel ends at the middle plus 42 and this one starts at the middle plus 45, a gap
    // of 3. The coin panel's width serves for both because they share one background picture.
    chipPanel->setPosition(width / 2 + panelWidth / 2 + 45, coinPanel->getPositionY());
    coinLabel = label(bar);
    chipLabel = label(bar);
    chipLabel->setColor(engine::Color3(255, 255, 0));
}

void BalancePanels::setMoney(int kind, unsigned int value) const {
    engine::Label* shown = kind == 1 ? coinLabel : chipLabel;
    const WSprite* panel = kind == 1 ? coinPanel : chipPanel;
    shown->setAnchorPoint(kCentre);
    shown->setString(WSupport::convertMoneyAndAddText(value));
    if (kind == 1)
        shown->setPosition(panel->getPositionX() - 100 + panel->getContentSize().width / 2,
                           panel->getPositionY());
    else
        shown->setPosition(panel->getPosition());
}
