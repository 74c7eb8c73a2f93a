// The mini-game windows' shared frame: its layout, the currency switch's animation, the toast,
// the balance and the drag.
#include "tables/dice/minigames/MiniGameWindow.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"

namespace {

// scheduleGetInfo, disableGetInfo and isGetInfoOn must all name the timer by this same key; with a
// different one the stop would miss the running request.
const char* const kInfoKey = "miniGameInfo";
const engine::Color3 kOrange(255, 165, 0);

void clicked() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

}  // namespace

engine::Label* MiniGameWindow::makeLabel(const char* font, const std::string& text, float scale) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    // The setters below use the label unchecked, so a null from a missing font must be replaced
    // here.
    if (!label) {
        label = engine::Label::create();
        label->setString(text);
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    return label;
}

std::string MiniGameWindow::textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::string MiniGameWindow::currencyPicture(unsigned char currency) {
    // Any value other than 1 gets the xu picture, matching how balance() and setBalance() choose.
    return currency == 1 ? "img_task_2.png" : "img_task_1.png";
}

// Has to run before showToast or flipCurrency, which use the parts built here without a null
// check.
void MiniGameWindow::initFrame(const FrameLook& look) {
    m_miniGameId = look.id;
    m_infoSeconds = look.infoSeconds;
    WButtonSprite::init(look.background, look.background);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = getContentSize();

    // The button and the balance icon both start on gold because m_currentGameType starts at 1;
    // flipCurrency later changes all three together.
    m_btnConvert = MiniGameWindow::centred(WButtonSprite::create(currencyPicture(1), ""));
    m_btnConvert->setEffect(2, 1.0f);
    m_btnConvert->setPosition(88, 233);
    m_btnConvert->setOnTouchFunc([this] { btnConvertClicked(); });
    addChild(m_btnConvert);
    WSprite* turning = MiniGameWindow::centred(WSprite::create("img_main_box_0_0.png"));
    // A child is placed in its parent's own coordinates, so half the button's size is its middle,
    // and the ring follows the button's jump and growth.
    const engine::Size button = m_btnConvert->getContentSize();
    turning->setPosition(button.width / 2, button.height / 2);
    turning->setScale(0.75f);
    turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5, -360)));
    m_btnConvert->addChild(turning);

    m_btnTop = MiniGameWindow::centred(WButtonSprite::create("btn_bottom_mini_1.png", ""));
    m_btnRules = MiniGameWindow::centred(WButtonSprite::create("btn_bottom_mini_3.png", ""));
    for (WButtonSprite* b : {m_btnTop, m_btnRules}) {
        b->setScale(0.7f);
        b->setEffect(2, 1.0f);
        addChild(b);
    }
    // The content size leaves out the node's own scale, so the 0.7 set above is multiplied in by
    // hand and must change with it. A picture 100 wide takes 70, which puts its centre 35 from the
    // window's middle, and the two buttons meet there.
    const float topWidth = m_btnTop->getContentSize().width * 0.7f;
    const float rulesWidth = m_btnRules->getContentSize().width * 0.7f;
    m_btnTop->setPosition(size.width / 2 - topWidth / 2, look.buttonsY);
    m_btnRules->setPosition(size.width / 2 + rulesWidth / 2, look.buttonsY);
    m_btnTop->setOnTouchFunc([this] {
        clicked();
        // The currency is read at the tap, not when the handler is set, so the list follows later
        // switches.
        if (m_funcLoadTop)
            m_funcLoadTop(m_miniGameId, m_currentGameType);
    });
    m_btnRules->setOnTouchFunc([this] {
        clicked();
        if (m_funcShowGuide)
            m_funcShowGuide(m_miniGameId);
    });

    m_btnClose = MiniGameWindow::centred(WButtonSprite::create("btn_close_minigame.png", ""));
    m_btnClose->setPosition(457, 233);
    m_btnClose->setOnTouchFunc([this] {
        clicked();
        closeTapped();
    });
    addChild(m_btnClose, 2);

    m_toastBox = MiniGameWindow::centred(WSprite::create("img_minigame_bgbet.png"));
    m_toastBox->setOpacity(200);
    m_toastBox->setPosition(size.width / 2, look.toastY);
    m_toastBox->setVisible(false);
    addChild(m_toastBox, 2);
    m_toastLabel = makeLabel("font.fnt", "", 0.45f);
    m_toastLabel->setColor(kOrange);
    m_toastLabel->setPosition(m_toastBox->getContentSize().width / 2,
                              m_toastBox->getContentSize().height / 2);
    m_toastBox->addChild(m_toastLabel);

    m_balanceLabel = makeLabel("font.fnt", "", look.balanceScale);
    // Anchored at its right end, the text grows to the left as the balance gains digits and keeps
    // clear of the button.
    m_balanceLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_balanceLabel->setPosition(size.width / 2 - topWidth / 2 - 27, look.buttonsY - 10);
    addChild(m_balanceLabel);
    m_currencyIcon = WSprite::create(currencyPicture(1));
    m_currencyIcon->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_currencyIcon->setScale(look.iconScale);
    addChild(m_currencyIcon);
    // Comes last because it places the icon from the label's width and so needs both.
    showBalance();
}

void MiniGameWindow::executeJoinGame(const mp::protocol::MpMessage&) {}

void MiniGameWindow::executePacket(const mp::protocol::MpMessage*) {}

void MiniGameWindow::btnConvertClicked() {}

void MiniGameWindow::progressGetGameInfo(float) {}

// The interval is the one initFrame stored; before that it is the default of 5 seconds.
void MiniGameWindow::scheduleGetInfo() {
    schedule(
        kInfoKey, [this](float dt) { progressGetGameInfo(dt); }, m_infoSeconds);
}

void MiniGameWindow::disableGetInfo() {
    unschedule(kInfoKey);
}

bool MiniGameWindow::isGetInfoOn() const {
    return isScheduled(kInfoKey);
}

void MiniGameWindow::closeTapped() {
    // The window is still used after this callback returns, so the callback must not destroy it on
    // the spot.
    if (m_funcClose)
        m_funcClose(m_miniGameId);
    disableGetInfo();
}

void MiniGameWindow::loadMoney() {
    // Calls a copy, so the callback may replace m_funcLoadMoney while it is running.
    if (std::function<void()> fn = m_funcLoadMoney)
        fn();
}

uint32_t MiniGameWindow::balance() const {
    UserInfo* user = UserInfo::getInstance();
    return m_currentGameType == 1 ? user->getBalanceGold() : user->getBalanceFree();
}

// Changes the shared UserInfo only; the label keeps the old figure until reloadBalanceDisplay
// runs.
void MiniGameWindow::setBalance(uint32_t value) {
    UserInfo* user = UserInfo::getInstance();
    if (m_currentGameType == 1)
        user->setBalanceGold(value);
    else
        user->setBalanceFree(value);
}

void MiniGameWindow::reloadBalanceDisplay() {
    showBalance();
}

void MiniGameWindow::showBalance() {
    if (!m_balanceLabel)
        return;
    m_balanceLabel->setString(WSupport::convertMoneyAndAddText(balance()));
    placeCurrencyIcon();
}

// The label's x is its right edge, so the icon's right edge goes 5 left of the text. With x 200,
// content width 100 and scale 0.5 that is 200 - 50 - 5 = 145. Must be repeated whenever the text
// changes.
void MiniGameWindow::placeCurrencyIcon() {
    const float width = m_balanceLabel->getContentSize().width * m_balanceLabel->getScaleX();
    m_currencyIcon->setPosition(m_balanceLabel->getPositionX() - width - 5, m_balanceLabel->getPositionY());
}

void MiniGameWindow::flipCurrency() {
    m_switchPending = false;
    // Flipped before anything else, since the picture and the balance below are both chosen by it.
    m_currentGameType = m_currentGameType == 1 ? 0 : 1;
    const std::string picture = currencyPicture(m_currentGameType);
    m_currencyIcon->setFrame(picture);
    reloadBalanceDisplay();
    // A flip may arrive during the previous turn. The moves and turns below are relative, so
    // without this reset to the position set in initFrame the button would drift or stay enlarged.
    m_btnConvert->stopAllActions();
    m_btnConvert->setScale(1.0f);
    m_btnConvert->setRotation3D(engine::Vec3(0, 0, 0));
    m_btnConvert->setPosition(88, 233);
    m_btnConvert->runAction(
        engine::Sequence::create({engine::RotateBy::create(kSwitchSeconds, engine::Vec3(0, 360, 0)),
                                  engine::CallFunc::create([this] { m_switchAllowed = true; })}));
    // Separate runAction calls play side by side: the picture changes at 0.15 s, just as the
    // button is largest and highest.
    m_btnConvert->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSwitchSeconds / 2),
         engine::CallFunc::create([this, picture] { m_btnConvert->setFrame(picture, "", true); })}));
    m_btnConvert->runAction(engine::Sequence::create({engine::ScaleTo::create(kSwitchSeconds / 2, 1.5f),
                                                      engine::ScaleTo::create(kSwitchSeconds / 2, 1.0f)}));
    m_btnConvert->runAction(
        engine::Sequence::create({engine::MoveBy::create(kSwitchSeconds / 2, engine::Vec2(0, 20)),
                                  engine::MoveBy::create(kSwitchSeconds / 2, engine::Vec2(0, -20))}));
}

void MiniGameWindow::showToast(const std::string& text) {
    // Drops the hide still pending from an earlier toast. With toasts at 0 s and 2 s, the first
    // hide would otherwise cut the second off at 3 s instead of 5 s.
    m_toastBox->stopAllActions();
    m_toastLabel->setString(text);
    m_toastBox->setVisible(true);
    m_toastBox->runAction(
        engine::Sequence::create({engine::DelayTime::create(kToastSeconds), engine::Hide::create()}));
}

void MiniGameWindow::sendRequest(mp::protocol::MpMessage* message) {
    MpClientManager::getInstance()->sendMessage(message, false);
}

void MiniGameWindow::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    WButtonSprite::onTouchMoved(touch, event);
    const engine::Vec2 to = getPosition() + touch->getDelta();
    // Each axis is clamped by itself, so a window held at one edge still slides along it. From x
    // 970 a motion of 20 gives 990, cut to 980; the excess is not remembered, so the window moves
    // back as soon as the finger does.
    setPosition(std::clamp(to.x, kMinX, kMaxX), std::clamp(to.y, kMinY, kMaxY));
}
