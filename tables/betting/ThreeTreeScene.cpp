// The Ba Cay table's screen, its dispatch and its life between games: entering, sitting down,
// arrivals, departures, the host, readiness and its countdown, the stakes and the chicken.
#include "tables/betting/ThreeTreeScene.h"

#include <algorithm>

#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/JoinNotify.h"
#include "tables/common/MessageFields.h"

namespace {

using message_fields::u32Of;
using message_fields::u8Of;

constexpr const char* kClick = "snd_click.mp3";
constexpr const char* kButtonClick = "snd_button_clicked.mp3";
// Seconds before continue is pressed for the player. It is copied to m_state.countdownFrom when
// the own player is host on entering or sitting down, and at any change of host.
constexpr uint8_t kCountdownFrom = 15;
constexpr double kSecond = 1.0;
constexpr int kSeatZ = 10;
constexpr int kScoreZ = 200;
constexpr int kPointsZ = 201;
constexpr int kButtonZ = 100;
constexpr int kButtonEffect = 6;
// Dims the stake button for the host, since btnBetsClicked does nothing for him.
constexpr uint8_t kHostOpacity = 100;
constexpr int kChickenMembersTag = 79;
constexpr int kTableNumberTag = 32;
// The same tag carries the host mark in an arrival notify, so its meaning depends on the message
// being read.
constexpr int kChickenStateTag = 105;
constexpr unsigned int kSitRequest = 30;
constexpr unsigned int kRunningRoomState = 3;
constexpr const char* kStakeEat = "btn_game_eat.png";
constexpr const char* kStakeBottom = "btn_game_bottom.png";

// Ba Cay's felt: the level-one felt at levels 1 and 5, else the chips' or the coins' felt.
constexpr TableChromeLook kThreeTreeChrome{"img_table_bg_1.png",
                                           "img_table_bg_1.png",
                                           "img_table_bg_3.png",
                                           "img_table_bg_2.png",
                                           true,
                                           990,
                                           true,
                                           50,
                                           0};

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void sound(const char* name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

}  // namespace

ThreeTreeScene* ThreeTreeScene::scene() {
    return engine::makeNode<ThreeTreeScene>();
}

ThreeTreeScene::~ThreeTreeScene() = default;

bool ThreeTreeScene::init() {
    if (!BaseGameScene::init())
        return false;
    registerTouch(true);
    registerKeyback();
    return true;
}

// Builds the parts that do not depend on the number of seats; the seats themselves wait for
// _setMaxCounter, when the join reply is handled. The overlay is shared by the whole program, so
// it reaches this table's seats and host through the callbacks set at the end.
void ThreeTreeScene::initScene() {
    BaseGameScene::initScene();
    UserInfo::getInstance()->setGameId(kGameId);
    m_chrome.buildTop(*this, kThreeTreeChrome, kGameId);
    m_chrome.buildTopRight();
    _makeCards();
    _makeButtons();
    m_chrome.buildCountdown();
    _makeBetBox();
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return isHost(); });
    top->getBoxChat()->setFuncNewMessageCallback([this](const std::string& name) { newMessageEffect(name); });
}

// All card sprites are made once and reused by each deal. Their number and suit here are
// placeholders, and _resetCard leaves them hidden and face down in the middle.
void ThreeTreeScene::_makeCards() {
    const engine::Size& size = getVisibleSize();
    for (int i = 0; i < kCards; ++i) {
        CardItem* card = CardItem::create();
        card->setCardNumber(1);
        card->setCardType(1);
        card->setCardMove(false);
        card->setScale(0.16f);
        card->setPosition(size.width / 2, size.height / 2);
        card->registerTouch();
        addChild(card, kButtonZ);
        m_cards.push_back(card);
        _resetCard(card);
    }
}

// Makes a hidden button with a centred caption. The caption is handed back only for the buttons
// whose text changes later, the stake and the chicken; flipped mirrors the picture for the
// right-hand side.
WButtonSprite* ThreeTreeScene::_addButton(const char* picture, bool flipped, const char* key,
                                          engine::Label** caption) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setEffect(kButtonEffect, 1);
    button->setFlippedX(flipped);
    addChild(button, kButtonZ);
    const engine::Size size = button->getContentSize();
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(0.45f);
    label->setPosition(size.width / 2, size.height / 2);
    WXmlReader::getInstance()->setTextOf(label, key);
    button->addChild(label);
    button->setVisible(false);
    if (caption)
        *caption = label;
    return button;
}

// The bottom left holds ready, turn-cards, continue and join in one place; the stake button
// stands at the bottom right with the chicken button on its left.
void ThreeTreeScene::_makeButtons() {
    const float width = getVisibleSize().width;
    auto atLeft = [](WButtonSprite* b) {
        // The buttons are placed by their centres, so half the size puts the lower left corner at
        // the screen's corner.
        b->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
    };
    m_screen.ready = _addButton("btn_game_bottom.png", false, "txt_three_tree_ready");
    atLeft(m_screen.ready);
    // Of the four buttons sharing this place only ready starts visible. The handlers switch
    // between them and have to hide one when they show another.
    m_screen.ready->setVisible(true);
    m_screen.ready->setOnTouchFunc([this] { sendReadyMessage(); });
    m_screen.turnCards = _addButton("btn_game_bottom.png", false, "txt_three_tree_up_card");
    atLeft(m_screen.turnCards);
    m_screen.turnCards->setOnTouchFunc([this] { btnTurnCardsClicked(); });
    // Reads the same as the ready button, but it first clears the last game's results and cards
    // and then sends the same request.
    m_screen.next = _addButton("btn_game_bottom.png", false, "txt_three_tree_ready");
    atLeft(m_screen.next);
    m_screen.next->setOnTouchFunc([this] { btnContinueClicked(); });
    m_screen.sit = _addButton("btn_game_bottom.png", false, "txt_join_to_play");
    atLeft(m_screen.sit);
    m_screen.sit->setOnTouchFunc([this] { progressSitAndPlay(); });
    m_screen.stake = _addButton(kStakeEat, true, "txt_box_bets_title_other_player", &m_screen.stakeCaption);
    m_screen.stake->setPosition(width - m_screen.stake->getContentSize().width / 2,
                                m_screen.stake->getContentSize().height / 2);
    m_screen.stake->setOnTouchFunc([this] { btnBetsClicked(); });
    m_screen.chicken = _addButton("btn_game_bottom.png", true, "txt_bacay_vaoga", &m_screen.chickenCaption);
    // One unit of space between the two. With a width of 960 and buttons 200 wide, the stake
    // stands at 860 and the chicken at 860 - 100 - 100 - 1 = 659.
    m_screen.chicken->setPosition(m_screen.stake->getPositionX() -
                                      m_screen.stake->getContentSize().width / 2 -
                                      m_screen.chicken->getContentSize().width / 2 - 1,
                                  m_screen.stake->getPositionY());
    m_screen.chicken->setOnTouchFunc([this] { progressJoinChicken(); });
}

// The box offers two changes, the player's own stake and the table's stake. Each goes out as its
// own request, and the table changes only when the notify comes back.
void ThreeTreeScene::_makeBetBox() {
    m_betBox = BoxBets::createOnTopLayer(1);
    m_betBox->setFunChangeBets([this](unsigned amount) { sendChangeBetsMoneyMessage(amount); });
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { sendChangeTableInfoMessage(stake); });
}

// The box hangs on the top layer and not on this scene, so it would stay on the screen unless it
// were removed here.
void ThreeTreeScene::onExit() {
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

void ThreeTreeScene::onKeyBack() {
    // An open bet box takes the back key first; the scene sees the key only if the box did not use
    // it.
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

// Takes ownership of the message and hands it by reference to the one handler for its type, so a
// handler must copy whatever it wants to keep. Types not in the table are dropped silently.
void ThreeTreeScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    using Handler = void (ThreeTreeScene::*)(const Message&);
    struct Route {
        unsigned int type;
        Handler handler;
    };
    // The join reply arriving here is treated as the answer to progressSitAndPlay; the entry to
    // the table is drawn by executeJoinTable.
    static constexpr Route kRoutes[] = {
        {kJoinReply, &ThreeTreeScene::executeSitAndPlay},
        {256, &ThreeTreeScene::excuteJoinTableNotify},
        {257, &ThreeTreeScene::excuteLeaveTableNotify},
        {258, &ThreeTreeScene::excuteNewHostNotify},
        {259, &ThreeTreeScene::excuteReadyNotify},
        {260, &ThreeTreeScene::excuteStartGame},
        {264, &ThreeTreeScene::excuteDownCardNotify},
        {265, &ThreeTreeScene::excuteResultNotify},
        {266, &ThreeTreeScene::excuteChangeTableInfo},
        {267, &ThreeTreeScene::excuteChangeBetsPlayer},
        {kChickenNotify, &ThreeTreeScene::excuteChickenNotify},
    };
    for (const Route& route : kRoutes) {
        if (route.type == message->getType()) {
            (this->*route.handler)(*message);
            return;
        }
    }
}

std::vector<std::string> ThreeTreeScene::split(const std::string& text, char delimiter) {
    return BaseScene::split(text, delimiter);
}

// ---- what the overlay and the base ask ----

engine::Vec2 ThreeTreeScene::getPositionByUserName(const std::string& userName) const {
    const ThreeTreeSeat* seat = seatOf(userName);
    // A user without a seat gets the away position, so callers have no null case to handle.
    if (!seat || !seat->avatar)
        return engine::Vec2(kAwayX, kAwayY);
    return seat->avatar->getPosition();
}

// Returns a copy, and an empty record for an unknown name, so changing it does not affect the
// table.
StructTaLaPlayer ThreeTreeScene::getInfoByUserName(std::string userName) {
    const StructTaLaPlayer* player = _player(userName);
    return player ? *player : StructTaLaPlayer();
}

void ThreeTreeScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                         int vipLevel) {
    // Gold or free, whichever this table plays for. The seat and the player's record take just
    // this one, while the own user's store takes both.
    const unsigned shown = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
    if (ThreeTreeSeat* seat = seatOf(userName); seat && seat->avatar)
        seat->avatar->setMoney(shown);
    // The record must follow the label, or the next loadPlayersInfo would draw the old balance
    // again.
    if (StructTaLaPlayer* player = _player(userName))
        player->balance = shown;
    if (userName != UserInfo::getInstance()->getUserName())
        return;
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

// The host counts as one only between games: while a game is on, this is false for him too.
bool ThreeTreeScene::isHost() const {
    const StructTaLaPlayer* own = _own();
    return m_state.seated && own && own->roomMaster == 1 && !m_state.playing;
}

void ThreeTreeScene::newMessageEffect(const std::string& userName) {
    m_chrome.newMessage(userName,
                        seatOf(userName) != nullptr ||
                            std::any_of(m_players.begin(), m_players.end(),
                                        [&](const StructTaLaPlayer& p) { return p.userName == userName; }));
}

void ThreeTreeScene::_setBalanceMoney(unsigned stake) {
    m_chrome.setStake(stake);
}

// ---- seats ----

ThreeTreeSeat* ThreeTreeScene::seatAt(int screenSeat) {
    return m_seats.at(screenSeat, m_state.seatCount);
}

const ThreeTreeSeat* ThreeTreeScene::seatAt(int screenSeat) const {
    return m_seats.at(screenSeat, m_state.seatCount);
}

ThreeTreeSeat* ThreeTreeScene::seatOf(const std::string& userName) {
    // Removing const is allowed because this overload is called on a table that is itself not
    // const.
    return const_cast<ThreeTreeSeat*>(static_cast<const ThreeTreeScene*>(this)->seatOf(userName));
}

// Null for a name without a seat. The pointer is into m_seats, which stays put while players come
// and go, but the name in it may change.
const ThreeTreeSeat* ThreeTreeScene::seatOf(const std::string& userName) const {
    const int s = screenSeatOfUser(userName);
    return s < 0 ? nullptr : &m_seats[static_cast<size_t>(s)];
}

int ThreeTreeScene::screenSeatOfUser(const std::string& userName) const {
    // A free seat keeps an empty name, so an empty search would otherwise match the first free
    // seat.
    if (userName.empty())
        return -1;
    for (int s = 0; s < m_state.seatCount && s < kMaxSeats; ++s) {
        if (m_seats[static_cast<size_t>(s)].userName == userName)
            return s;
    }
    return -1;
}

// Null for a watcher. The pointer is into m_players and no longer holds once that list is
// assigned, extended, shortened or sorted.
const StructTaLaPlayer* ThreeTreeScene::_own() const {
    const std::string& own = UserInfo::getInstance()->getUserName();
    for (const StructTaLaPlayer& player : m_players) {
        if (player.userName == own)
            return &player;
    }
    return nullptr;
}

// The same lifetime applies as for _own: look the player up again after any change to the list.
StructTaLaPlayer* ThreeTreeScene::_player(const std::string& userName) {
    for (StructTaLaPlayer& player : m_players) {
        if (player.userName == userName)
            return &player;
    }
    return nullptr;
}

// Sets the number of seats and builds the widgets of those not built yet. It must run before
// loadPlayersInfo and the other loops up to seatCount, which use the avatar, marks and labels
// without checking them.
void ThreeTreeScene::_setMaxCounter(int count, uint32_t stake) {
    const int n = std::clamp(count, 0, kMaxSeats);
    m_state.seatCount = n;
    m_state.stake = stake;
    const engine::Size& size = getVisibleSize();
    for (int i = 0; i < n; ++i) {
        ThreeTreeSeat& seat = m_seats[static_cast<size_t>(i)];
        // A seat that already has its widgets keeps them, so a second call adds no duplicates.
        if (seat.avatar)
            continue;
        const engine::Vec2 at = BettingScene::seatPosition(i, n, size);
        seat.invite = box_parts::centred(WButtonSprite::create("btn_game_adduser.png", ""));
        seat.invite->setPosition(at);
        seat.invite->setOnTouchFunc([this] {
            sound(kButtonClick);
            processLoadInvite();
        });
        addChild(seat.invite, kSeatZ);
        ThreeTreeAvatar* avatar = ThreeTreeAvatar::create();
        // Seat 0 is the bottom seat, where the own player sits once he is seated. Its stake stands
        // beside the frame.
        if (i == 0) {
            avatar->setMain(true);
            avatar->setStakeAside(true);
        }
        avatar->setPosition(at);
        avatar->setVisible(false);
        avatar->setChickenState(ThreeTreeAvatar::kChickenNone);
        avatar->registerTouch();
        // The index is captured and not the name, because the seat's player changes; the name is
        // read at the moment of the touch.
        avatar->setOnTouchFunc([this, i] {
            sound(kButtonClick);
            if (const ThreeTreeSeat* touched = seatAt(i))
                processLoadPlayerInfo(0, touched->userName, m_state.seated);
        });
        addChild(avatar, kSeatZ);
        seat.avatar = avatar;
        seat.readyMark = box_parts::centred(WSprite::create("img_ready_status.png"));
        seat.readyMark->setPosition(at);
        seat.readyMark->setVisible(false);
        seat.readyMark->setName("ready_mark_" + std::to_string(i));
        addChild(seat.readyMark, kSeatZ + 1);
        seat.score = engine::Label::createWithBMFont("font_score_1.fnt", "");
        seat.score->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        seat.score->setPosition(at);
        seat.score->setVisible(false);
        addChild(seat.score, kScoreZ);
        // Has no picture yet; _showPoints gives it one when a hand is turned.
        seat.points = box_parts::centred(WSprite::create());
        seat.points->setPosition(at);
        seat.points->setVisible(false);
        addChild(seat.points, kPointsZ);
    }
}

// Puts a player on the screen seat that follows from his table position and the reference seat, so
// m_state.referenceSeat must be up to date. With withReady false the ready mark is left as it was.
void ThreeTreeScene::_drawPlayer(const StructTaLaPlayer& player, bool withReady) {
    const int s = BettingScene::screenSeatOf(player.position, m_state.referenceSeat, m_state.seatCount);
    ThreeTreeSeat* seat = s < 0 ? nullptr : seatAt(s);
    if (!seat || !seat->avatar) {
        engine::Log::print("ThreeTreeScene: %s at seat %d has no place on the table\n",
                           player.userName.c_str(), static_cast<int>(player.position));
        return;
    }
    // An empty name marks a free seat, and the same name may be drawn again. A seat held by
    // somebody else keeps its holder, and the newcomer stays in m_players without a seat.
    if (!seat->userName.empty() && seat->userName != player.userName) {
        engine::Log::print("ThreeTreeScene: %s at seat %d, which %s holds, is not drawn\n",
                           player.userName.c_str(), static_cast<int>(player.position),
                           seat->userName.c_str());
        return;
    }
    seat->userName = player.userName;
    seat->avatar->setVisible(true);
    seat->avatar->setAvatarInfo(player);
    if (withReady)
        seat->readyMark->setVisible(player.ready == 1);
}

// Replaces the player list and redraws all the seats from it. Stakes and chickens are not drawn,
// so callers follow with _showStakes and, on entering or sitting down, _markChickens.
void ThreeTreeScene::loadPlayersInfo(const std::vector<StructTaLaPlayer>& players, bool withReady) {
    m_players = players;
    for (int s = 0; s < m_state.seatCount; ++s) {
        ThreeTreeSeat& seat = m_seats[static_cast<size_t>(s)];
        // The names must go before anyone is drawn, or _drawPlayer would find the seats still held
        // by the old players.
        seat.userName.clear();
        seat.avatar->setVisible(false);
        seat.readyMark->setVisible(false);
    }
    const StructTaLaPlayer* own = _own();
    m_state.seated = own != nullptr;
    // The own position becomes the reference, which puts the own player at screen seat 0; a
    // watcher sees the table from position 3. It is read before the sort, after which the pointer
    // would refer to another record.
    m_state.referenceSeat = own ? own->position : 3;
    // Sorting by table position also fixes the order in which distributionCard deals to the
    // players.
    std::stable_sort(
        m_players.begin(), m_players.end(),
        [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) { return a.position < b.position; });
    for (const StructTaLaPlayer& player : m_players) {
        _drawPlayer(player, withReady);
        if (player.roomMaster == 1)
            WXmlReader::getInstance()->setTextOf(m_screen.stakeCaption, "txt_three_tree_bets_moneys");
    }
}

// Seats are found by name, so this works only after loadPlayersInfo has filled them.
void ThreeTreeScene::_showStakes() {
    for (const StructTaLaPlayer& player : m_players) {
        if (ThreeTreeSeat* seat = seatOf(player.userName))
            seat->avatar->setBetsMoney(player.stake);
    }
}

// Reads a list of names separated by commas and only adds marks: a member missing from the list
// keeps whatever state he had. Names without a seat, and an empty list, change nothing.
void ThreeTreeScene::_markChickens(const std::string& members) {
    for (const std::string& member : split(members, ',')) {
        if (ThreeTreeSeat* seat = seatOf(member))
            seat->avatar->setChickenState(ThreeTreeAvatar::kChickenMember);
    }
}

void ThreeTreeScene::_setStakeFrame() {
    // The picture depends on whether the chicken button stands beside the stake button, so this
    // must run after that button's visibility is settled.
    m_screen.stake->setFrame(m_screen.chicken->isVisible() ? kStakeEat : kStakeBottom, true);
}

// ---- entering and sitting down ----

void ThreeTreeScene::executeJoinTable(const JoinReply& reply) {
    const Message& message = reply.message();
    reply.getStateRoom(m_state.roomState);
    std::vector<StructTaLaPlayer> players;
    reply.getLstPlayer(players);
    uint32_t stake = 0;
    uint32_t origin = 0;
    reply.getBalance(stake);
    reply.getOriginBalance(origin);
    std::string members;
    message.getString(kChickenMembersTag, members);
    // The seats have to exist before any player is drawn, so this comes ahead of both branches
    // below.
    _setMaxCounter(configuration::Config::getMaxCounterForGameIdAndLevel(-1, -1), stake);
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    m_chrome.setTableNumber(u32Of(message, kTableNumberTag));
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Worked out from the reply itself, because the join button is decided before loadPlayersInfo
    // sets the same flag.
    m_state.seated = std::any_of(players.begin(), players.end(),
                                 [&](const StructTaLaPlayer& p) { return p.userName == own; });
    // A watcher is offered a seat only while one is free.
    if (players.size() < static_cast<size_t>(kMaxSeats) && !m_state.seated)
        m_screen.sit->setVisible(true);
    m_screen.stake->setVisible(true);
    m_screen.chicken->setVisible(true);
    if (m_state.roomState == kRunningRoomState) {
        // This hides the two buttons shown just above and lays out the cards.
        _loadRunning(players);
    } else {
        loadPlayersInfo(players, true);
        _showStakes();
        // A watcher between games keeps only the join button.
        if (!m_state.seated) {
            m_screen.ready->setVisible(false);
            m_screen.stake->setVisible(false);
            m_screen.chicken->setVisible(false);
        } else {
            const StructTaLaPlayer* self = _own();
            if (self && self->roomMaster == 1)
                m_state.countdownFrom = kCountdownFrom;
            // Already ready, for instance after coming back to the table: there is no ready
            // button, and the chicken needs a second player.
            if (self && self->ready == 1) {
                m_screen.ready->setVisible(false);
                m_screen.stake->setVisible(true);
                m_screen.chicken->setVisible(m_players.size() > 1);
            }
            m_screen.stake->setOpacity(self && self->roomMaster == 1 ? kHostOpacity : 255);
            const ThreeTreeSeat* bottom = seatAt(0);
            // Seat 0 is the own seat here, so the countdown starts only if the own player is not
            // ready and somebody is there to play with.
            if (players.size() >= 2 && bottom && !bottom->readyMark->isVisible())
                _restartAutoReady();
        }
    }
    // Chickens are set by name and so come after the players have been drawn in either branch.
    _markChickens(members);
    _setStakeFrame();
    TopLayer::getInstance()->dialogHidden(-1);
}

// A running game at entry: the between-games buttons hide and the game is laid out as it stands.
void ThreeTreeScene::_loadRunning(const std::vector<StructTaLaPlayer>& players) {
    m_screen.ready->setVisible(false);
    m_screen.stake->setVisible(false);
    m_screen.chicken->setVisible(false);
    // Set before the cards are laid out, because drawCardsWhenResumeGame takes it back when the
    // own player is not in the game.
    m_state.playing = true;
    loadPlayersInfo(players, false);
    // Needs the seats and the reference seat from loadPlayersInfo. It may also show the turn
    // button, which is why the other buttons are hidden first.
    drawCardsWhenResumeGame();
    _showStakes();
}

// Only asks. The join button stays until executeSitAndPlay has a good answer.
void ThreeTreeScene::progressSitAndPlay() {
    sound(kButtonClick);
    auto* message = new Message(kSitRequest);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addUInt32(32, static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    message->addUInt32(54, 1);
    MpClientManager::getInstance()->sendMessage(message, true);
}

void ThreeTreeScene::executeSitAndPlay(const Message& message) {
    const auto answer = mp::views::readAs<MpResponseMessage>(message);
    // A refusal is shown to the user, and he stays a watcher with the table unchanged.
    if (const int code = answer.getErrorCode(); code != 0) {
        TopLayer::getInstance()->notificationFromServer(code, answer.getErrorDesciption(), nullptr, nullptr,
                                                        nullptr);
        _setStakeFrame();
        return;
    }
    const JoinReply reply(message);
    m_state.seated = true;
    m_screen.sit->setVisible(false);
    m_screen.chicken->setVisible(false);
    m_screen.ready->setVisible(true);
    m_screen.stake->setVisible(true);
    // Sitting down changes the reference seat, so players can move to other screen seats. Marks,
    // labels, points and chickens left from watching would then stand at the wrong player.
    for (int s = 0; s < m_state.seatCount; ++s) {
        ThreeTreeSeat& seat = m_seats[static_cast<size_t>(s)];
        seat.score->stopAllActions();
        seat.score->setVisible(false);
        seat.points->setVisible(false);
        seat.avatar->hideMark();
        seat.avatar->setChickenState(ThreeTreeAvatar::kChickenHidden);
    }
    _resetCards();
    std::vector<StructTaLaPlayer> players;
    reply.getLstPlayer(players);
    // Cleared first, so that a reply without a room state is not taken for a running game because
    // of the value kept from entering.
    m_state.roomState = 0;
    reply.getStateRoom(m_state.roomState);
    // A running game is laid out as on entry, and the ready button shown above is hidden again.
    if (m_state.roomState == kRunningRoomState) {
        _loadRunning(players);
    } else {
        m_screen.chicken->setVisible(players.size() > 1);
        loadPlayersInfo(players, true);
        _showStakes();
        const StructTaLaPlayer* self = _own();
        if (self && self->roomMaster == 1)
            m_state.countdownFrom = kCountdownFrom;
        if (self && self->ready == 1)
            m_screen.ready->setVisible(false);
        // The second player brings the game within reach, so the countdown to readiness starts.
        if (m_players.size() > 1)
            _restartAutoReady();
    }
    std::string members;
    message.getString(kChickenMembersTag, members);
    _markChickens(members);
    TopLayer::getInstance()->dialogHidden(-1);
    // Comes last, when the chicken button has its final visibility.
    _setStakeFrame();
}

// ---- arrivals, departures, the host ----

void ThreeTreeScene::excuteJoinTableNotify(const Message& message) {
    playEffect("snd_join_table2.mp3");
    StructTaLaPlayer player = join_notify::arrival(message);
    // In this message tag 105 is the host mark; in the chicken's messages it is the chicken state.
    player.roomMaster = u8Of(message, 105);
    player.ready = 0;
    // A player already listed is not added twice, since names are what identify seats and records.
    if (_player(player.userName))
        return;
    player.stake = m_betBox->getBetsByHost();
    // Added at the end, out of position order, until the next loadPlayersInfo sorts the list
    // again.
    m_players.push_back(player);
    // True once the list holds kMaxSeats players, when a watcher can no longer sit down.
    if (m_players.size() > static_cast<size_t>(kMaxSeats - 1))
        m_screen.sit->setVisible(false);
    _drawPlayer(player, false);
    if (ThreeTreeSeat* seat = seatOf(player.userName))
        seat->avatar->setBetsMoney(player.stake);
    // Just the second arrival starts the countdown. A later one does not restart it for those
    // already waiting.
    if (m_players.size() == 2 && m_state.seated) {
        m_screen.stake->setFrame(kStakeEat, true);
        m_screen.chicken->setVisible(true);
        _restartAutoReady();
    }
}

void ThreeTreeScene::excuteLeaveTableNotify(const Message& message) {
    playEffect("snd_leaveboard.mp3");
    std::string user;
    mp::views::readAs<MpLeaveTableNotifyMessage>(message).getUsername(user);
    const auto listed = std::find_if(m_players.begin(), m_players.end(),
                                     [&](const StructTaLaPlayer& p) { return p.userName == user; });
    if (listed == m_players.end())
        return;
    // The seat number is taken before the name is cleared below, as it can no longer be found
    // afterwards and the cards are tagged with it.
    const int s = screenSeatOfUser(user);
    m_players.erase(listed);
    if (ThreeTreeSeat* seat = s < 0 ? nullptr : seatAt(s)) {
        seat->userName.clear();
        seat->readyMark->setVisible(false);
        seat->score->stopAllActions();
        seat->score->setVisible(false);
        seat->points->setVisible(false);
        seat->avatar->setVisible(false);
        seat->avatar->hideMark();
        seat->avatar->setChickenState(ThreeTreeAvatar::kChickenNone);
        // Only the leaver's cards go back to the pool; the other hands stay on the table.
        for (CardItem* card : m_cards) {
            if (card->getTag() == s)
                _resetCard(card);
        }
    }
    // One player alone cannot play: readiness and the countdown are dropped, and the chicken
    // button goes with them. The continue button remains for when somebody joins.
    if (m_players.size() == 1) {
        StructTaLaPlayer& last = m_players[0];
        last.ready = 0;
        if (ThreeTreeSeat* seat = seatOf(last.userName))
            seat->readyMark->setVisible(false);
        m_screen.ready->setVisible(false);
        if (m_state.seated) {
            m_screen.next->setVisible(true);
            m_screen.chicken->setVisible(false);
            m_screen.stake->setVisible(true);
            m_screen.stake->setFrame(kStakeBottom, true);
            m_chrome.countdown->setVisible(false);
            _stopAutoReady();
        }
    }
    // The departure has freed a place, so a watcher may sit down.
    if (m_players.size() < static_cast<size_t>(kMaxSeats) && !m_state.seated)
        m_screen.sit->setVisible(true);
}

void ThreeTreeScene::excuteNewHostNotify(const Message& message) {
    std::string host;
    mp::views::readAs<MpNewhostNotifyMessage>(message).getUsername(host);
    const bool own = host == UserInfo::getInstance()->getUserName();
    for (StructTaLaPlayer& player : m_players) {
        if (player.userName != host) {
            player.roomMaster = 0;
            continue;
        }
        // The new host starts out not ready. The stake button returns to full opacity, in case the
        // own player was host before, and is dimmed just below if he is host now.
        player.roomMaster = 1;
        player.ready = 0;
        m_screen.stake->setOpacity(255);
        if (own) {
            // During a game the buttons stay hidden; afterResult brings them back.
            if (!m_state.playing) {
                m_screen.next->setVisible(true);
                m_screen.ready->setVisible(false);
                m_screen.stake->setVisible(true);
                m_screen.stake->setFrame(kStakeBottom, true);
            }
            m_screen.stake->setOpacity(kHostOpacity);
        }
    }
    // The players again with their host marks; the new host's mark arrives with its effect.
    const std::vector<StructTaLaPlayer> players = m_players;
    // Ready marks are redrawn only between games. The list is passed as a copy because
    // loadPlayersInfo assigns to m_players while it reads its argument.
    loadPlayersInfo(players, !m_state.playing);
    _showStakes();
    // The seat is looked up again after the redraw, which has filled the seats anew.
    if (ThreeTreeSeat* seat = seatOf(host))
        seat->avatar->runActionMasterIcon(true);
    m_state.countdownFrom = kCountdownFrom;
}

// ---- readiness ----

void ThreeTreeScene::excuteReadyNotify(const Message& message) {
    std::string user;
    // A notify without a name means the readiness was not accepted: the player gets the continue
    // button back and a notice.
    if (!mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(user) || user.empty()) {
        m_screen.next->setVisible(true);
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        return;
    }
    playEffect("snd_ready.mp3");
    StructTaLaPlayer* player = _player(user);
    if (!player)
        return;
    player->ready = 1;
    if (ThreeTreeSeat* seat = seatOf(user)) {
        seat->readyMark->setVisible(true);
        // A result label still waiting to rise stays down.
        seat->score->stopAllActions();
        seat->score->setVisible(false);
        seat->points->setVisible(false);
    }
    // The own player is ready, so the countdown must not press continue for him.
    if (user == UserInfo::getInstance()->getUserName()) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
    }
}

// Sends the readiness if a game can follow. Alone at the table, or while a game is still running,
// the player gets a notice instead and the ready button stays.
void ThreeTreeScene::sendReadyMessage() {
    sound(kClick);
    if (m_players.size() > 1) {
        m_screen.stake->setVisible(true);
        m_screen.chicken->setVisible(true);
    }
    if (m_players.size() == 1) {
        ToastLayer::getInstance()->push_back(text("txt_wait_player"));
    } else if (!m_state.playing) {
        sendRequest<MpReadyRequestMessage>();
        m_screen.ready->setVisible(false);
    } else {
        ToastLayer::getInstance()->push_back(text("txt_wait_game_end"));
    }
}

// Pressed by the player or by the countdown at zero. Alone at the table the button stays, because
// sendReadyMessage then sends nothing and he must be able to try again.
void ThreeTreeScene::btnContinueClicked() {
    if (m_players.size() > 1)
        m_screen.next->setVisible(false);
    _clearResults(true);
    _resetCards();
    sendReadyMessage();
}

// Takes down scores, points and marks from all seats. Only a winner's chicken changes: with
// resetWinner it is reset where it stands, otherwise it becomes a plain member's. Other chickens
// keep their state.
void ThreeTreeScene::_clearResults(bool resetWinner) {
    for (int s = 0; s < m_state.seatCount; ++s) {
        ThreeTreeSeat& seat = m_seats[static_cast<size_t>(s)];
        seat.score->stopAllActions();
        seat.score->setVisible(false);
        seat.points->stopAllActions();
        seat.points->setVisible(false);
        seat.avatar->hideMark();
        if (seat.avatar->getChickenState() != ThreeTreeAvatar::kChickenWinner)
            continue;
        if (resetWinner)
            seat.avatar->resetChickenState();
        else
            seat.avatar->setChickenState(ThreeTreeAvatar::kChickenMember);
    }
}

// Starts the countdown from the top. The old timer is removed first, so a restart does not leave
// the earlier one ticking. A watcher gets no countdown.
void ThreeTreeScene::_restartAutoReady() {
    if (!m_state.seated)
        return;
    unschedule(kAutoReadyTimer);
    m_state.countdown = m_state.countdownFrom;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    m_chrome.countdown->setVisible(true);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
}

// Stops the ticking only. The number stays on the screen until the caller hides it.
void ThreeTreeScene::_stopAutoReady() {
    unschedule(kAutoReadyTimer);
}

// Runs once a second. From 15 the number falls to 14 on the first tick and reaches zero on the
// fifteenth, when continue is pressed for the player.
void ThreeTreeScene::autoReadyCountDown(float) {
    if (!m_state.seated) {
        _stopAutoReady();
        return;
    }
    // The check keeps a countdown started at zero from going below it.
    if (m_state.countdown > 0)
        --m_state.countdown;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        // The timer stops before continue is pressed, so the press happens once and not on each
        // later tick.
        _stopAutoReady();
        btnContinueClicked();
    }
}

// ---- stakes ----

void ThreeTreeScene::btnBetsClicked() {
    sound(kClick);
    const StructTaLaPlayer* own = _own();
    // The host stakes nothing of his own and a watcher has no stake, so the box opens for neither.
    if (!m_state.seated || !own || own->roomMaster == 1)
        return;
    m_betBox->setBoxIdByGame(1);
    m_betBox->showBox(2, 0);
    m_betBox->setVisible(true);
}

void ThreeTreeScene::sendChangeBetsMoneyMessage(unsigned amount) {
    sendRequest<MpChangeBetsMoneyRequestMessage>([&](auto& request) { request.setBetsMoney(amount); });
}

void ThreeTreeScene::sendChangeTableInfoMessage(unsigned amount) {
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(amount); });
}

void ThreeTreeScene::excuteChangeBetsPlayer(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeBetsMoneyNotifyMessage>(message);
    std::string user;
    uint32_t stake = 0;
    notify.getUsername(user);
    notify.getBetsMoney(stake);
    StructTaLaPlayer* player = _player(user);
    if (!player)
        return;
    // Both the record and the label are set; _showStakes would otherwise bring the old stake back
    // at the next redraw.
    player->stake = stake;
    if (ThreeTreeSeat* seat = seatOf(user))
        seat->avatar->setBetsMoney(stake);
}

// A stake lies between one and five times the table's. At a table of 1000, 300 becomes 1000, 3000
// stays and 7000 becomes 5000. The product is taken in 64 bits, since five times 1000000000 does
// not fit in 32.
uint64_t ThreeTreeScene::clampStake(uint64_t stake, uint32_t tableStake) {
    const uint64_t low = tableStake;
    const uint64_t high = low * 5;
    return std::clamp(stake, low, high);
}

void ThreeTreeScene::excuteChangeTableInfo(const Message& message) {
    uint32_t stake = 0;
    mp::views::readAs<MpChangeTableInfoNotifyMessage>(message).getBetsMoney(stake);
    m_state.stake = stake;
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    for (StructTaLaPlayer& player : m_players) {
        // New stakes undo everyone's readiness, so the players have to confirm again.
        player.ready = 0;
        ThreeTreeSeat* seat = seatOf(player.userName);
        if (!seat)
            continue;
        // Starts from the stake now on the label, so a player's choice is kept as long as it fits
        // the new range.
        const uint64_t shown = clampStake(seat->avatar->getBetsMoney(), stake);
        // The record holds 32 bits, so a larger stake is capped: 5000000000 is stored as
        // 4294967295 while the label shows it in full.
        player.stake = static_cast<uint32_t>(std::min<uint64_t>(shown, UINT32_MAX));
        seat->avatar->setBetsMoney(shown);
        seat->readyMark->setVisible(false);
    }
    // Everyone seated gets continue in place of ready, and the countdown starts anew.
    if (m_players.size() > 1 && m_state.seated) {
        m_screen.stake->setFrame(kStakeEat, true);
        m_screen.chicken->setVisible(true);
        m_screen.next->setVisible(true);
        m_screen.ready->setVisible(false);
        _restartAutoReady();
    }
    if (m_state.seated)
        m_screen.stake->setVisible(true);
    ToastLayer::getInstance()->push_back(
        TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}

// ---- the chicken ----

void ThreeTreeScene::progressJoinChicken() {
    sound(kButtonClick);
    auto* message = new Message(kChickenRequest);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    // Asks for the opposite of the present state. The flag itself changes only when the notify
    // confirms it, so a refused request leaves the button as it was.
    message->addUInt8(kChickenStateTag, m_state.inChicken ? 0 : 1);
    MpClientManager::getInstance()->sendMessage(message, true);
}

void ThreeTreeScene::excuteChickenNotify(const Message& message) {
    TopLayer::getInstance()->dialogHidden(-1);
    const auto notify = mp::views::readAs<MpResponseMessage>(message);
    if (const int code = notify.getErrorCode(); code != 0) {
        TopLayer::getInstance()->notificationFromServer(code, notify.getErrorDesciption(), nullptr, nullptr,
                                                        nullptr);
        return;
    }
    std::string user;
    message.getString(4, user);
    const uint8_t state = u8Of(message, kChickenStateTag);
    // The chicken is drawn only for a player who is both listed and seated.
    if (ThreeTreeSeat* seat = _player(user) ? seatOf(user) : nullptr)
        seat->avatar->setChickenState(state);
    // Other players' moves change their seats but not the own button.
    if (user != UserInfo::getInstance()->getUserName())
        return;
    // Any state but zero counts as being in the pot. The caption follows the flag, as the next
    // press will send the opposite.
    m_state.inChicken = state != 0;
    WXmlReader::getInstance()->setTextOf(m_screen.chickenCaption,
                                         m_state.inChicken ? "txt_bacay_boga" : "txt_bacay_vaoga");
}
