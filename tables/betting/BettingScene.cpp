// The betting table's screen (what initScene builds), its dispatch and what it answers the
// overlay and the base.
#include "tables/betting/BettingScene.h"

#include <algorithm>

#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpViews.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

const engine::Color3 kYellow(255, 255, 0);
constexpr const char* kButtonClick = "snd_button_clicked.mp3";
constexpr int kButtonZ = 100;
constexpr int kCardZ = 100;
// Below kCardZ and kButtonZ, so cards and buttons are drawn over the pot plate where they overlap.
constexpr int kPotZ = 2;
constexpr int kActionEffect = 6;

}  // namespace

// m_variant is a reference, not a copy, so the record passed in must outlive the scene.
BettingScene::BettingScene(const BettingVariant& variant) : m_variant(variant) {}

BettingScene::~BettingScene() = default;

bool BettingScene::init() {
    // Touch and back-key registration wait for the base to succeed; when it fails, init returns
    // false with neither registered here.
    if (!BaseGameScene::init())
        return false;
    registerTouch(true);
    registerKeyback();
    return true;
}

void BettingScene::initScene() {
    BaseGameScene::initScene();
    UserInfo::getInstance()->setGameId(m_variant.gameId);
    // Money type 1 picks the second picture and any other type the first. updateChangeBalance
    // makes the same test to choose between the gold and the free balance, so the two must stay in
    // step.
    m_chip = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? "img_task_2.png" : "img_task_1.png";
    m_chrome.buildTop(*this, m_variant.chrome, m_variant.gameId);
    m_chrome.buildTopRight();
    const engine::Size& size = getVisibleSize();
    // The sprites are made once and kept in m_cards for reuse, each starting hidden, face down at
    // the centre with tag -1. The 18 come to three for each of the six seats.
    for (int i = 0; i < kCards; ++i) {
        CardItem* card = CardItem::create();
        card->setCardNumber(1);
        card->setCardType(1);
        card->setPosition(size.width / 2, size.height / 2);
        card->setVisible(false);
        card->setCardMove(false);
        card->setScale(0.16f);
        card->downCard();
        card->setTag(-1);
        addChild(card, kCardZ);
        m_cards.push_back(card);
    }
    _makeButtons();
    _makePot();
    m_chrome.buildCountdown();
    _makeSitButton();
    _makeBetBox();
    TopLayer* top = TopLayer::getInstance();
    // The overlay is a shared singleton that knows nothing of the seats, so it asks this table
    // through callbacks, which hold a bare this pointer.
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return isHost(); });
    top->getBoxChat()->setFuncNewMessageCallback([this](const std::string& name) { newMessageEffect(name); });
    // With an interval of 0 the pass runs each frame from here on, between games too, not just
    // while one is played.
    schedule(
        kFrameTimer, [this](float dt) { collectMoney(dt); }, 0);
}

// The caption is placed in the button's own coordinates, offset and dy moving it off the centre.
// With btn_game_bottom.png the offset changes sign with the mirroring: -10 plain, 10 flipped. The
// button comes back hidden and unplaced, so the caller positions it and shows it when due.
WButtonSprite* BettingScene::_addButton(const char* picture, bool flipped, const char* key, float offset,
                                        float dy) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setEffect(kActionEffect, 1);
    button->setFlippedX(flipped);
    addChild(button, kButtonZ);
    const engine::Size size = button->getContentSize();
    engine::Label* caption = engine::Label::createWithBMFont("font.fnt", "");
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setScale(0.45f);
    caption->setPosition(size.width / 2 + offset, size.height / 2 + dy);
    WXmlReader::getInstance()->setTextOf(caption, key);
    button->addChild(caption);
    button->setVisible(false);
    return button;
}

// The bottom corners: ready and continue on the left with raise and all-in; call, fold and the
// change-stake button on the right.
void BettingScene::_makeButtons() {
    const float width = getVisibleSize().width;
    // Positions are centres, so half the width and half the height put the button flush in the
    // corner.
    auto atLeft = [](WButtonSprite* b) {
        b->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
    };
    auto atRight = [width](WButtonSprite* b) {
        b->setPosition(width - b->getContentSize().width / 2, b->getContentSize().height / 2);
    };
    m_screen.ready = _addButton("btn_game_bottom1.png", false, "txt_three_tree_ready", -10);
    atLeft(m_screen.ready);
    m_screen.ready->setVisible(true);
    m_screen.ready->setOnTouchFunc([this] { sendReadyMessage(); });
    m_screen.raise = _addButton("btn_game_eat.png", true, "txt_lieng_increase_bet", 0);
    atLeft(m_screen.raise);
    m_screen.raise->setOnTouchFunc([this] { btnRaiseClicked(); });
    m_screen.allIn = _addButton("btn_game_bottom.png", false, "txt_lieng_increase_all_bet", -10);
    // Centre to centre: half of each width plus a gap of 1. With raise 200 wide and all-in 160,
    // raise is centred at 100 and all-in at 100 + 100 + 80 + 1 = 281, so its left edge is at 201.
    // Raise must already be placed; fold is set off from call the same way, leftwards.
    m_screen.allIn->setPosition(m_screen.raise->getPositionX() + m_screen.raise->getContentSize().width / 2 +
                                    m_screen.allIn->getContentSize().width / 2 + 1,
                                m_screen.raise->getPositionY());
    m_screen.allIn->setOnTouchFunc([this] { btnAllInClicked(); });
    m_screen.call = _addButton("btn_game_eat.png", false, "txt_lieng_follow", 0);
    atRight(m_screen.call);
    // Relies on _addButton adding the caption as the button's last child; a child added after it
    // would make this cast pick the wrong node. The label is kept because the call caption changes
    // with the turn.
    m_screen.callCaption = static_cast<engine::Label*>(m_screen.call->getChildren().back());
    m_screen.call->setOnTouchFunc([this] { btnCallClicked(); });
    m_screen.fold = _addButton("btn_game_bottom.png", true, "txt_lieng_ignore", 10);
    m_screen.fold->setPosition(m_screen.call->getPositionX() - m_screen.call->getContentSize().width / 2 -
                                   m_screen.fold->getContentSize().width / 2 - 1,
                               m_screen.call->getPositionY());
    m_screen.fold->setOnTouchFunc([this] { btnFoldClicked(); });
    m_screen.next = _addButton("btn_game_bottom.png", false, "txt_three_tree_ready", -10);
    // Continue lies exactly over ready, so just one of the two should be visible at a time.
    m_screen.next->setPosition(m_screen.ready->getPosition());
    m_screen.next->setOnTouchFunc([this] { btnContinueClicked(); });
    m_screen.changeStake = _addButton("btn_game_bottom.png", true, "txt_three_tree_setting_bets", 10);
    atRight(m_screen.changeStake);
    m_screen.changeStake->setOnTouchFunc([this] { btnChangeStakeClicked(); });
    // Named for the scripts: the seats' action labels read "Call" and "Fold" too.
    m_screen.call->setName("bet_call");
    m_screen.fold->setName("bet_fold");
    m_screen.raise->setName("bet_raise");
    m_screen.allIn->setName("bet_all_in");
}

void BettingScene::_makePot() {
    const engine::Size& size = getVisibleSize();
    // The label is a child of the plate, so moving or hiding the plate takes the amount with it,
    // and the label's position is measured within the plate.
    m_screen.potPlate = box_parts::centred(WSprite::create("img_charge_item_money_bg.png"));
    m_screen.potPlate->setPosition(size.width / 2, size.height / 2);
    m_screen.potPlate->setOpacity(160);
    addChild(m_screen.potPlate, kPotZ);
    const engine::Size plate = m_screen.potPlate->getContentSize();
    m_screen.potLabel = engine::Label::createWithBMFont("font.fnt", "0");
    m_screen.potLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_screen.potLabel->setScale(0.4f);
    m_screen.potLabel->setColor(kYellow);
    m_screen.potLabel->setPosition(plate.width / 2, plate.height / 2);
    m_screen.potPlate->addChild(m_screen.potLabel);
}

void BettingScene::_makeSitButton() {
    // Shares the bottom left corner with ready and continue, and stays hidden until the table
    // offers a seat.
    m_screen.sit = _addButton("btn_game_bottom.png", false, "txt_join_to_play", -10, 2);
    m_screen.sit->setPosition(m_screen.sit->getContentSize().width / 2,
                              m_screen.sit->getContentSize().height / 2 - 3);
    m_screen.sit->setOnTouchFunc([this] { progressSitAndPlay(); });
}

void BettingScene::_makeBetBox() {
    m_betBox = BoxBets::createOnTopLayer(2);
    // The one box serves two purposes: a raise during the game and a new stake for the table. Each
    // has its own callback and its own message.
    m_betBox->setFunChangeBets([this](unsigned amount) { sendIncreaseMessage(amount); });
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { sendChangeTableInfoMessage(stake); });
}

void BettingScene::onExit() {
    // The box was created on the top layer, not under this scene, so it would stay on screen after
    // the scene left. It is null if initScene never ran.
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

void BettingScene::onKeyBack() {
    if (m_variant.backKeySound)
        WAudioControl::getInstance()->playEffectSound(kButtonClick, false, nullptr);
    // An open bet box gets the key first and uses it up by closing; the base's own answer to the
    // key follows only when there was nothing to close.
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

BettingScene::Handler BettingScene::routeOf(unsigned int type) const {
    // Pointers to virtual methods still dispatch virtually, so a game that overrides
    // excuteStartGame or executeBetsNotify gets its own version through these shared rows.
    static constexpr Route kRoutes[] = {
        {256, &BettingScene::excuteJoinTableNotify},     {257, &BettingScene::excuteLeaveTableNotify},
        {258, &BettingScene::excuteNewHostNotify},       {259, &BettingScene::excuteReadyNotify},
        {260, &BettingScene::excuteStartGame},           {265, &BettingScene::excuteResultNotify},
        {266, &BettingScene::excuteChangeTableInfo},     {269, &BettingScene::executeBetsNotify},
        {287, &BettingScene::executeGetHuBalanceNotify},
    };
    // The variant's own types are tested before the shared rows, so they win if a number appears
    // in both.
    if (type == m_variant.joinReply)
        return &BettingScene::executeSitAndPlay;
    // A 0 in extraNotifies marks an unused slot. With {0, 0}, a message of type 0 matches here but
    // yields null instead of reaching executeGameNotify.
    if (type == m_variant.extraNotifies[0] || type == m_variant.extraNotifies[1])
        return type != 0 ? &BettingScene::executeGameNotify : nullptr;
    for (const Route& route : kRoutes) {
        if (route.type == type)
            return route.handler;
    }
    return nullptr;
}

// Null messages and types without a handler are dropped silently. The message is destroyed on
// return, so a handler must copy whatever it wants to keep.
void BettingScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    if (Handler handler = routeOf(message->getType()))
        (this->*handler)(*message);
}

engine::Vec2 BettingScene::getPositionByUserName(const std::string& userName) const {
    const BettingSeat* seat = seatOf(userName);
    // A listed player who has no avatar drawn gets the same off-screen point as an unknown name.
    if (!seat || !seat->avatar)
        return engine::Vec2(kAwayX, kAwayY);
    return seat->avatar->getPosition();
}

// Searches the player list, not the seats, so players listed but not drawn are found too. The
// result is a copy; an unknown name gives a default record rather than an error.
StructTaLaPlayer BettingScene::getInfoByUserName(std::string userName) {
    const StructTaLaPlayer* player = _player(userName);
    return player ? *player : StructTaLaPlayer();
}

void BettingScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                       int vipLevel) {
    // With gold 500 and free 9000, a table of money type 1 shows 500 and any other 9000.
    const unsigned shown = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
    // Seat and list are updated independently, since a listed player may have no seat drawn. In a
    // tournament both keep their amounts.
    if (BettingSeat* seat = seatOf(userName); seat && seat->avatar && !m_state.tournament)
        seat->avatar->setMoney(shown);
    if (StructTaLaPlayer* player = _player(userName); player && !m_state.tournament)
        player->balance = shown;
    // Only the own user's notice may reach UserInfo, or another player's balance would replace it.
    // Both balances are stored whatever the table's money type, in tournaments too.
    if (userName != UserInfo::getInstance()->getUserName())
        return;
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

bool BettingScene::isHost() const {
    const StructTaLaPlayer* own = _own();
    // Even the room master answers false while a game runs, in a tournament, or before being
    // seated; own is null when the user is not in the list.
    return m_state.seated && !m_state.tournament && own && own->roomMaster == 1 && !m_state.playing;
}

void BettingScene::newMessageEffect(const std::string& userName) {
    // The second argument tells whether the sender is at this table, either drawn on a seat or
    // merely listed.
    m_chrome.newMessage(userName,
                        seatOf(userName) != nullptr ||
                            std::any_of(m_players.begin(), m_players.end(),
                                        [&](const StructTaLaPlayer& p) { return p.userName == userName; }));
}

void BettingScene::_setBalanceMoney(unsigned stake) {
    // Changes just the label; m_state.stake is left to the caller.
    m_chrome.setStake(stake);
}
