// The chrome every card table draws alike: built in the table's order, then fed by its handlers.
#include "tables/common/TableChrome.h"

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "lobby/BoxChat.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/IconHuInGame.h"

namespace {

// Builds the widgets around a card table and then feeds them. attach stores the table and a copy
// of the look; buildFelt calls it first, and the other builders read both through members, so one
// of these two must run before any of them. The top bar is laid out as a chain, each widget placed
// from the size and position of the one before it. Handlers later write into the labels the
// builders made, and the setters that may be called early check those pointers for null. The
// unread count is shared by newMessage, which raises it, and chatClicked, which clears it.
const engine::Color3 kYellow(255, 255, 0);
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr int kSmallEffect = 2;
// This is 0.425, the scale of a stake that fits; stakeScale only ever goes below it.
constexpr float kStakeScale = 17.0f / 40.0f;
constexpr float kStakeWidth = 225;
constexpr int kJackpotZ = 990;

void click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

// The anchor is the centre here. Callers that need a fixed edge change the anchor afterwards, and
// the given point then becomes that edge.
engine::Label* addLabel(engine::Node* parent, const std::string& shown, float scale, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", shown);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    label->setColor(kYellow);
    parent->addChild(label);
    return label;
}

WButtonSprite* smallButton(const char* picture) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setEffect(kSmallEffect, 1);
    return button;
}

}  // namespace

const char* TableChrome::feltFor(const TableChromeLook& look, int roomLevel, int moneyKind) {
    // The level is tested before the money kind, so a level 1 room keeps its own felt for chips
    // and coins alike. Level 5 without levelFiveAsOne falls through to the money kind: kind 1
    // gives feltChips.
    if (roomLevel == 1 || (look.levelFiveAsOne && roomLevel == 5))
        return look.feltLevelOne;
    return moneyKind == 1 ? look.feltChips : look.feltCoins;
}

void TableChrome::buildTop(BaseGameScene& table, const TableChromeLook& look, int gameId) {
    buildFelt(table, look, gameId);
    buildBalance();
}

void TableChrome::attach(BaseGameScene& table, const TableChromeLook& look) {
    // Only a pointer is kept, and the exit button's callback uses it at touch time, so the table
    // has to outlive this object's buttons.
    m_table = &table;
    m_look = look;
}

void TableChrome::buildFelt(BaseGameScene& table, const TableChromeLook& look, int gameId) {
    attach(table, look);
    const engine::Size& size = table.getVisibleSize();
    const int moneyKind = configuration::Config::getTypeMoneyForGameLevel(-1);
    background = box_parts::centred(WSprite::create(look.backdrop));
    background->setPosition(size.width / 2, size.height / 2);
    // The frame is set before the felt's size is read below, so the centre picture is placed by
    // the size of the felt actually shown.
    background->setFrame(feltFor(look, UserInfo::getInstance()->getRoomLevel(), moneyKind));
    table.addChild(background);
    centre = box_parts::centred(WSprite::create(TextFormat::fill("img_bg_center_%d.png", gameId)));
    const engine::Size felt = background->getContentSize();
    // The centre picture is a child of the felt, so its position is in the felt's coordinates and
    // not the screen's.
    centre->setPosition(felt.width / 2, felt.height / 2);
    background->addChild(centre);
}

// Works from left to right: the exit button sits 3 units from the top left corner, the stake plate
// starts at its right edge, and the add-balance button follows 7 units after the plate. An exit
// button 60 wide is placed at x 33, and a plate 200 wide then at 33 + 30 + 100 = 163.
void TableChrome::buildBalance() {
    BaseGameScene& table = *m_table;
    const TableChromeLook& look = m_look;
    const engine::Size& size = table.getVisibleSize();
    const int moneyKind = configuration::Config::getTypeMoneyForGameLevel(-1);
    exit = smallButton("img_btn_exit.png");
    const engine::Size exitSize = exit->getContentSize();
    exit->setPosition(exitSize.width / 2 + 3, size.height - exitSize.height / 2 - 3);
    exit->setOnTouchFunc([this] {
        // The guard is read at the touch, so setExitAllowed may be called before or after the
        // button is built. With no guard set, leaving is allowed.
        if (m_exitAllowed && !m_exitAllowed())
            return;
        click();
        m_table->processAskQuitGame();
    });
    table.addChild(exit, look.z);
    stakePlate = box_parts::centred(
        WSprite::create(moneyKind == 1 ? "img_balance_chip_bg.png" : "img_balance_xu_bg.png"));
    const engine::Size plate = stakePlate->getContentSize();
    stakePlate->setPosition(exit->getPositionX() + exitSize.width / 2 + plate.width / 2,
                            exit->getPositionY() + 10);
    table.addChild(stakePlate, look.z);
    addMoney = smallButton("btn_add_balance.png");
    addMoney->setPosition(
        stakePlate->getPositionX() + plate.width / 2 + addMoney->getContentSize().width / 2 + 7,
        stakePlate->getPositionY() + 1);
    // Visibility is decided once, while building; nothing here looks at the status again.
    addMoney->setVisible(UserInfo::getInstance()->getRechacInGameStatus() != 0);
    addMoney->setOnTouchFunc([] {
        click();
        BaseGameScene::topUpClicked();
    });
    table.addChild(addMoney, look.z);
    stakeLabel = addLabel(stakePlate, "0", kStakeScale, engine::Vec2(plate.width - 8, plate.height / 2));
    // Anchored at its right edge, 8 units inside the plate, so a longer stake grows to the left.
    stakeLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    tableNumber = addLabel(stakePlate, "#123", 0.42f, engine::Vec2(3, -4));
    // Anchored at its top left, so the text hangs just under the plate's lower edge.
    tableNumber->setAnchorPoint(engine::Vec2(0, 1));
}

void TableChrome::buildTopRight() {
    const engine::Size& size = m_table->getVisibleSize();
    setting = smallButton("img_btn_setting.png");
    const engine::Size settingSize = setting->getContentSize();
    setting->setPosition(size.width - settingSize.width / 2 - 3, size.height - settingSize.height / 2 - 3);
    setting->setOnTouchFunc([] {
        click();
        TopLayer::getInstance()->showBoxSetting();
    });
    m_table->addChild(setting, m_look.z);
    chat = smallButton("img_btn_chat.png");
    // The chat button is placed leftwards from the settings button, with 4 units taken off the
    // distance. With both 60 wide on a screen 800 wide, settings sits at 767 and chat at 767 - 30
    // - 30 + 4 = 711.
    chat->setPosition(setting->getPositionX() - settingSize.width / 2 - chat->getContentSize().width / 2 + 4,
                      setting->getPositionY());
    chat->setOnTouchFunc([this] { chatClicked(); });
    m_table->addChild(chat, m_look.z);
    // Without the notice, chatBadge and chatCount stay null; newMessage and chatClicked test
    // chatBadge to leave the notice alone.
    if (!m_look.chatNotice)
        return;
    chatBadge = box_parts::centred(WSprite::create("notifi_mail.png"));
    chatBadge->setPosition(10, 10);
    chatBadge->setVisible(false);
    chat->addChild(chatBadge);
    const engine::Size badge = chatBadge->getContentSize();
    chatCount = addLabel(chatBadge, "0", 0.425f, engine::Vec2(badge.width / 2, badge.height / 2));
}

void TableChrome::buildCountdown() {
    const engine::Size& size = m_table->getVisibleSize();
    countdown = box_parts::centred(WSprite::create(kCountdownPicture));
    countdown->setPosition(size.width / 2, size.height / 2 - m_look.countdownDrop);
    countdown->setVisible(false);
    m_table->addChild(countdown, m_look.countdownZ);
    countdownNumber = addLabel(countdown, "5", 0.55f, engine::Vec2(198, 22));
    countdownNumber->setAnchorPoint(engine::Vec2(0, 0.5f));
}

void TableChrome::setStake(unsigned stake) {
    // A stake set before buildBalance is dropped, not remembered, so the caller has to set it
    // again once the label exists.
    if (!stakeLabel)
        return;
    stakeLabel->setString(WSupport::convertMoneyAndAddDot(stake));
    // The width has to be read after the new text is set, since the scale depends on it.
    stakeLabel->setScale(stakeScale(stakeLabel->getContentSize().width));
}

float TableChrome::stakeScale(float width) {
    // Both branches meet at width 225, so the size does not jump. A text 450 wide gets 225 / 450 *
    // 0.425 = 0.2125 and is drawn 95.625 wide, the same as one of 225.
    return width > kStakeWidth ? kStakeWidth / width * kStakeScale : kStakeScale;
}

std::string TableChrome::matchClock(int seconds) {
    // Minutes are not carried into hours: 3725 seconds read "62:05".
    return TextFormat::fill("%02d", seconds / 60) + ":" + TextFormat::fill("%02d", seconds % 60);
}

void TableChrome::setTableNumber(uint32_t number) {
    if (tableNumber)
        tableNumber->setString("#" + std::to_string(number));
}

void TableChrome::newMessage(const std::string& sender, bool fromTable) {
    if (!chatBadge || fromTable || sender == UserInfo::getInstance()->getUserName())
        return;
    if (TopLayer::getInstance()->getBoxChat()->isVisible()) {
        chatBadge->setVisible(false);
        return;
    }
    WAudioControl::getInstance()->playEffectSound("sound_new_message.mp3", false, nullptr);
    ++m_unread;
    // The count itself goes on past the limit; only the text stops. 99 still shows as a number,
    // 100 shows "99+".
    chatCount->setString(m_unread > kUnreadShown ? "99+" : WSupport::convertMoneyAndAddDot(m_unread));
    chatBadge->setVisible(true);
}

void TableChrome::chatClicked() {
    // The notice is cleared on every click, whether the click opens the panel or closes it.
    if (chatBadge) {
        chatBadge->setVisible(false);
        m_unread = 0;
        chatCount->setString("0");
    }
    click();
    BoxChat* box = TopLayer::getInstance()->getBoxChat();
    box->setVisible(!box->isVisible(), true);
}

void TableChrome::showMatchesLeft(uint32_t left, bool finalSign) {
    const engine::Size& size = m_table->getVisibleSize();
    matchesLeft = box_parts::centred(WSprite::create(kMatchesLeftPicture));
    const engine::Size sign = matchesLeft->getContentSize();
    const float x = size.width - sign.width - 40;
    // Starts half its height above the top edge, out of view; after one second the action brings
    // it down at the same x.
    matchesLeft->setPosition(x, size.height + sign.height / 2);
    m_table->addChild(matchesLeft);
    matchesLeft->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.0),
                                  engine::Ease::create(engine::MoveTo::create(0.3, engine::Vec2(x, 456)),
                                                       engine::Easing::ElasticInOut)}));
    matchesLeftNumber = engine::Label::createWithBMFont("font-bonus-score.fnt", std::to_string(left));
    matchesLeftNumber->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    matchesLeftNumber->setScale(1.2f);
    // The label is anchored at its centre, so half its scaled width is added to keep the left edge
    // at 130. A text 20 wide is placed at 12 + 130 = 142.
    matchesLeftNumber->setPosition(matchesLeftNumber->getContentSize().width * 0.5f * 1.2f + 130, 24);
    matchesLeft->addChild(matchesLeftNumber);
    if (left == 0 && finalSign) {
        matchesLeftNumber->setVisible(false);
        matchesLeft->setFrame(kFinalPicture);
    }
}

IconHuInGame* TableChrome::showJackpot(unsigned amount) {
    jackpot = box_parts::centred(IconHuInGame::create());
    jackpot->setPosition(m_table->getVisibleSize().width - jackpot->getContentSize().width - 130, 447);
    m_table->addChild(jackpot, kJackpotZ);
    // The icon is already placed and added when the table's own showJackpot receives it; the
    // returned pointer and the member are the same node.
    m_table->showJackpot(jackpot, amount);
    return jackpot;
}
