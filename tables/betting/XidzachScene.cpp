// The Xi Dzach table's screen, its dispatch and its life between games: entering, the seats and
// their records, arrivals, departures, the host, readiness with its countdown and the table stake.
#include "tables/betting/XidzachScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpViews.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/XidzachAlgorithm.h"
#include "tables/common/JoinNotify.h"
#include "tables/common/MessageFields.h"

namespace {

using message_fields::u32Of;

constexpr const char* kClick = "snd_click.mp3";
constexpr const char* kButtonClick = "snd_button_clicked.mp3";
// The countdown length for a host who joins, and for everyone at the table after a change of host.
// It takes effect at the next _restartAutoReady.
constexpr uint8_t kCountdownFrom = 15;
constexpr double kSecond = 1.0;
constexpr int kSeatZ = 8;
constexpr int kCardZ = 10;
constexpr int kButtonZ = 100;
constexpr int kButtonEffect = 6;
// Content sizes don't include this scale, so the button positions multiply it in. Captions are
// children of the buttons and shrink with them: 0.5 times 0.8 gives 0.4 on screen.
constexpr float kButtonScale = 0.8f;
constexpr float kCaptionScale = 0.5f;
constexpr int kTableNumberTag = 32;

// The felt: the level-one felt at level 1 only, else the chips' or the coins' felt; the chat
// button only opens and closes the chat.
constexpr TableChromeLook kXidzachChrome{"img_table_bg_1.png",
                                         "img_table_bg_1.png",
                                         "img_table_bg_3.png",
                                         "img_table_bg_2.png",
                                         false,
                                         990,
                                         false,
                                         50,
                                         0};

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void sound(const char* name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

}  // namespace

XidzachScene* XidzachScene::scene() {
    return engine::makeNode<XidzachScene>();
}

XidzachScene::~XidzachScene() {
    // Every seat lets go of its record before the records go.
    for (XidzachSeat& seat : m_seats) {
        // The avatars are made in _makeSeats, so a scene destroyed before initScene ran has none
        // to detach.
        if (seat.avatar)
            seat.avatar->setStructTaLaPlayer(nullptr);
    }
}

bool XidzachScene::init() {
    // If the base fails, nothing is registered and the failure goes to the caller.
    if (!BaseGameScene::init())
        return false;
    registerTouch(true);
    registerKeyback();
    return true;
}

void XidzachScene::initScene() {
    BaseGameScene::initScene();
    UserInfo::getInstance()->setGameId(kGameId);
    m_chrome.buildTop(*this, kXidzachChrome, kGameId);
    m_chrome.buildTopRight();
    playEffect("snd_join_table2.mp3");
    _makeSeats();
    const engine::Size& size = getVisibleSize();
    // The pool starts with hidden, face-down cards at the centre, where each deal begins. Being
    // invisible is what marks them as unused for _freeCard. The results also measure the first
    // card of the pool, so it must not be empty.
    for (int i = 0; i < kPoolStart; ++i) {
        MauBinhCard* card = MauBinhCard::createCard();
        card->setScale(kPoolScale);
        card->downCard();
        card->setVisible(false);
        card->setPosition(size.width / 2, size.height / 2);
        addChild(card, kCardZ);
        m_pool.push_back(card);
    }
    _makeButtons();
    m_chrome.buildCountdown();
    // The stake box has to exist before executeJoinTable runs, since that writes the stake into it
    // without a test.
    _makeBetBox();
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return isHost(); });
    top->getBoxChat()->setFuncNewMessageCallback([this](const std::string& name) { newMessageEffect(name); });
}

void XidzachScene::_makeSeats() {
    // Seat 0, the own one, is at the bottom centre, and the numbers run counter-clockwise: 1 and 2
    // up the right side, 3 at the top, 4 and 5 down the left side. With a height of 480, h is 120,
    // so the lower side seats stand at 156 and the upper ones at about 320.
    const engine::Size& size = getVisibleSize();
    const float h = size.height * 0.25f;
    const engine::Vec2 places[kSeats] = {{size.width / 2, 85},  {720, h * 1.3f}, {720, h * 2.67f},
                                         {size.width / 2, 407}, {90, h * 2.67f}, {90, h * 1.3f}};
    for (int i = 0; i < kSeats; ++i) {
        MauBinhAvatar* avatar = MauBinhAvatar::create();
        avatar->initXidzachAvatar();
        avatar->setPosition(places[i]);
        avatar->setStructTaLaPlayer(nullptr);
        if (i == 0)
            avatar->setMain(true);
        // Above the top seat's frame the board would stand past the screen's top edge.
        avatar->setMarkBelow(i == 3);
        avatar->setOnTouch([this] {
            sound(kButtonClick);
            processLoadInvite();
        });
        // The record is looked up when the seat is touched, not stored here, because players come
        // and go while the handler stays. An empty seat does nothing on this touch.
        avatar->setOnTouchAvatar([this, avatar] {
            if (const StructTaLaPlayer* player = avatar->getInfo()) {
                sound(kButtonClick);
                processLoadPlayerInfo(0, player->userName, true);
            }
        });
        avatar->setName("seat_" + std::to_string(i));
        addChild(avatar, kSeatZ);
        m_seats[static_cast<size_t>(i)].avatar = avatar;
    }
}

void XidzachScene::_makeButtons() {
    const float width = getVisibleSize().width;
    // Builds a centred button with an empty caption and hands the label back through the pointer,
    // so that _setLeft and _setRight can change the text later. The button starts hidden; the game
    // states show it.
    auto make = [this](const char* picture, bool flipped, engine::Label** caption) {
        WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
        button->setEffect(kButtonEffect, 1);
        button->setFlippedX(flipped);
        button->setScale(kButtonScale);
        const engine::Size size = button->getContentSize();
        engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setScale(kCaptionScale);
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
        button->setVisible(false);
        addChild(button, kButtonZ);
        *caption = label;
        return button;
    };
    m_left = make("btn_game_bottom1.png", false, &m_leftCaption);
    const engine::Size left = m_left->getContentSize();
    // The button is anchored at its middle, so half its scaled size puts it flush into the corner.
    // A picture 200 by 60 would sit at 80, 24.
    m_left->setPosition(left.width * kButtonScale / 2, left.height * kButtonScale / 2);
    m_right = make("btn_game_bottom.png", true, &m_rightCaption);
    const engine::Size right = m_right->getContentSize();
    m_right->setPosition(width - right.width * kButtonScale / 2, right.height * kButtonScale / 2);
}

void XidzachScene::_setLeft(const char* key, std::function<void()> action) {
    // Gives the button a new meaning by replacing text and action together, so the caption can't
    // promise something other than what a press does. Visibility is left to the caller.
    m_leftKey = key;
    WXmlReader::getInstance()->setTextOf(m_leftCaption, key);
    m_left->setOnTouchFunc(std::move(action));
}

void XidzachScene::_setRight(const char* key, std::function<void()> action) {
    // Works like _setLeft. In state 1 the host's action is set here while the button remains
    // hidden.
    m_rightKey = key;
    WXmlReader::getInstance()->setTextOf(m_rightCaption, key);
    m_right->setOnTouchFunc(std::move(action));
}

void XidzachScene::_makeBetBox() {
    // The scene does not add the box to itself, so it won't go away with the scene's children;
    // onExit removes it.
    m_betBox = BoxBets::createOnTopLayer(1);
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { sendChangeTableInfoMessage(stake); });
}

void XidzachScene::onExit() {
    // The removal comes before the base's exit, and the pointer is tested because the scene can
    // leave before initScene made the box.
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

void XidzachScene::onKeyBack() {
    // An open stake box takes the back key first. Only when it reports nothing to close does the
    // key reach the base scene.
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

void XidzachScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    using Handler = void (XidzachScene::*)(const Message&);
    // Each row ties a message type to its handler, so a new notice needs a method and a row. Types
    // not listed are ignored. The message is owned by executePacket and ends with it, so a handler
    // must copy what it wants to keep.
    struct Route {
        unsigned int type;
        Handler handler;
    };
    static constexpr Route kRoutes[] = {
        {256, &XidzachScene::excuteJoinTableNotify}, {257, &XidzachScene::excuteLeaveTableNotify},
        {258, &XidzachScene::excuteNewHostNotify},   {259, &XidzachScene::excuteReadyNotify},
        {260, &XidzachScene::excuteStartGameNotify}, {262, &XidzachScene::executeGetCardNotify},
        {264, &XidzachScene::excuteDownCardNotify},  {265, &XidzachScene::excuteResultGame},
        {266, &XidzachScene::excuteChangeTableInfo},
    };
    for (const Route& route : kRoutes) {
        if (route.type == message->getType()) {
            (this->*route.handler)(*message);
            return;
        }
    }
}

int XidzachScene::checkListCard(const std::vector<StructCard>& cards) {
    return XidzachAlgorithm::checkListCard(cards);
}

// ---- what the overlay and the base ask ----

bool XidzachScene::isPlaying() {
    const StructTaLaPlayer* self = own();
    // Sitting at the table is not enough: the own record must be marked as in the game, and the
    // table must be dealing (3) or in its turns (4). Someone who joined during a game gets false.
    return self && self->state != 0 && (m_state.gameState == 3 || m_state.gameState == 4);
}

bool XidzachScene::isHost() const {
    const StructTaLaPlayer* self = own();
    // This answers no during the deal and the turns, even for the host. Code that needs the host's
    // role within a game, such as the turn buttons, uses _ownHost instead.
    return self && m_state.gameState != 3 && m_state.gameState != 4 && self->roomMaster != 0;
}

bool XidzachScene::_ownHost() const {
    const StructTaLaPlayer* self = own();
    return self && self->roomMaster != 0;
}

engine::Vec2 XidzachScene::getPositionByUserName(const std::string& userName) const {
    const MauBinhAvatar* avatar = getAvatarByName(userName);
    // A name without a seat gives a fixed place, so callers need no test for a missing player.
    return avatar ? avatar->getPosition() : engine::Vec2(kAwayX, kAwayY);
}

MauBinhAvatar* XidzachScene::getAvatarByName(const std::string& userName) const {
    for (const XidzachSeat& seat : m_seats) {
        // The avatar itself may be absent, since the overlay can ask for a name before the seats
        // are made.
        const StructTaLaPlayer* player = seat.avatar ? seat.avatar->getInfo() : nullptr;
        if (player && player->userName == userName)
            return seat.avatar;
    }
    return nullptr;
}

StructTaLaPlayer XidzachScene::getInfoByUserName(std::string userName) {
    const StructTaLaPlayer* player = playerNamed(userName);
    // An unknown name gives an empty record rather than an error. The result is a copy, so changes
    // to it don't reach the table.
    return player ? *player : StructTaLaPlayer();
}

void XidzachScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                       int vipLevel) {
    if (StructTaLaPlayer* player = playerNamed(userName)) {
        // The record holds the balance in the table's own kind of money: gold for type 1, free
        // otherwise.
        player->balance = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
        // The record's level is unsigned, so a negative level becomes 0 instead of wrapping to a
        // huge number.
        player->vipLevel = static_cast<uint32_t>(std::max(vipLevel, 0));
        if (MauBinhAvatar* avatar = getAvatarByName(userName))
            avatar->refresh();
    }
    // For the own player both balances are stored, whichever kind this table plays for.
    if (userName != UserInfo::getInstance()->getUserName())
        return;
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

// ---- seats and players ----

int XidzachScene::screenSeatOf(int serverSeat, int ownServerSeat) {
    // Turns the table so that the own seat becomes 0. With the own seat at 4, server seat 5
    // becomes 1, and server seat 1 gives -3 + 6 = 3. A server seat of 7 with the own at 0 stays 7,
    // is out of range and gives -1.
    int seat = serverSeat - ownServerSeat;
    if (seat < 0)
        seat += kSeats;
    return seat >= 0 && seat < kSeats ? seat : -1;
}

XidzachSeat* XidzachScene::seatAt(int screenSeat) {
    if (screenSeat < 0 || screenSeat >= kSeats) {
        engine::Log::print("XidzachScene: no seat %d at this table\n", screenSeat);
        return nullptr;
    }
    return &m_seats[static_cast<size_t>(screenSeat)];
}

StructTaLaPlayer* XidzachScene::playerNamed(const std::string& userName) {
    // The records are held by unique_ptr, so the returned pointer stays valid when further players
    // are added. It ends when that player is erased in excuteLeaveTableNotify.
    for (const auto& player : m_players) {
        if (player->userName == userName)
            return player.get();
    }
    return nullptr;
}

const StructTaLaPlayer* XidzachScene::own() const {
    // The own player is found by the account name on each call. Null means there is no own record
    // at the table, and callers have to test for it.
    const std::string& name = UserInfo::getInstance()->getUserName();
    for (const auto& player : m_players) {
        if (player->userName == name)
            return player.get();
    }
    return nullptr;
}

int XidzachScene::_seatOfPlayer(const StructTaLaPlayer& player) const {
    for (int s = 0; s < kSeats; ++s) {
        // The comparison is by address, so the argument must be the record held in m_players. A
        // copy with the same name would give -1.
        if (m_seats[static_cast<size_t>(s)].avatar->getInfo() == &player)
            return s;
    }
    return -1;
}

void XidzachScene::resortListPlayer(std::vector<StructTaLaPlayer>& players) {
    const std::string& name = UserInfo::getInstance()->getUserName();
    // The own seat has to be known before any other can be turned, hence two loops. If the own
    // name is not in the list, the earlier own seat stays in use.
    for (const StructTaLaPlayer& p : players) {
        if (p.userName == name)
            m_state.ownServerSeat = p.position;
    }
    for (StructTaLaPlayer& p : players) {
        // The server seat is overwritten by the screen seat, so a list may go through here only
        // once; a second pass would turn it again.
        const int seat = screenSeatOf(p.position, m_state.ownServerSeat);
        // A seat beyond the table's six keeps a value no seat has; addUser leaves it out.
        p.position = seat < 0 ? MauBinhAvatar::kNoSeat : static_cast<uint8_t>(seat);
    }
}

void XidzachScene::addUser(const StructTaLaPlayer& record) {
    // The position must already be a screen seat. Both callers convert it first, through
    // resortListPlayer or screenSeatOf.
    const int s = record.position;
    if (s < 0 || s >= kSeats) {
        engine::Log::print("XidzachScene: %s has no seat at this table (seat byte %d)\n",
                           record.userName.c_str(), s);
        return;
    }
    XidzachSeat& seat = m_seats[static_cast<size_t>(s)];
    // A taken seat or a name already at the table is refused silently, so a repeated arrival makes
    // no second record. excuteJoinTableNotify relies on this when it compares the number of
    // players.
    if (seat.avatar->getInfo() || playerNamed(record.userName))
        return;
    auto player = std::make_unique<StructTaLaPlayer>(record);
    // Holding cards is what counts as being in the game here, whatever state the incoming record
    // carried.
    player->state = player->cards.empty() ? 0 : 1;
    if (player->cards.size() > static_cast<size_t>(kMaxCards)) {
        engine::Log::print("XidzachScene: %s's record holds %zu cards; the table shows %d\n",
                           record.userName.c_str(), player->cards.size(), kMaxCards);
        player->cards.resize(static_cast<size_t>(kMaxCards));
    }
    // The raw pointer is taken before the move empties the owner. It stays good because the record
    // itself does not move.
    StructTaLaPlayer* held = player.get();
    m_players.push_back(std::move(player));
    const size_t count = held->cards.size();
    for (size_t k = 0; k < count; ++k) {
        StructCard& card = held->cards[k];
        MauBinhCard* sprite = _freeCard();
        sprite->downCard();
        // This must happen before the next round of the loop, or _freeCard would return the same
        // card again.
        sprite->setVisible(true);
        sprite->setZOrder(kCardZ + seat.avatar->countCard());
        // Own cards are face up regardless of their flag, and the flag is set to match. Another
        // player's card shows its face only if it arrived with flag 1.
        if (card.flag == 1 || s == 0) {
            card.flag = 1;
            sprite->setCardNumber(card.number);
            sprite->setCardType(card.suit);
            sprite->upCard();
            if (s == 1 || s == 2)
                sprite->setZOrder(kCardZ + 1 + static_cast<int>(count - k));
        }
        sprite->setTag(s);
        sprite->setScale(kCardScale);
        sprite->setFade(0);
        seat.avatar->pushCard(sprite);
        // The count is read after the push, because _cardTarget numbers the cards from 1. The card
        // starts 5 below its place, and rises by 5 while it fades in.
        const engine::Vec2 target = _cardTarget(s, seat.avatar->countCard(), sprite);
        sprite->setPosition(target - engine::Vec2(0, 5));
        sprite->fadeTo(0.5f, 255);
        sprite->runAction(engine::MoveBy::create(0.5, engine::Vec2(0, 5)));
    }
    // From here on the seat counts as taken, and lookups by name or by record find it.
    seat.avatar->setStructTaLaPlayer(held);
}

engine::Vec2 XidzachScene::_cardTarget(int screenSeat, int count, const MauBinhCard* card) const {
    const MauBinhAvatar* avatar = m_seats[static_cast<size_t>(screenSeat)].avatar;
    const engine::Vec2 at = avatar->getPosition();
    const float seatHalf = avatar->getContentSize().width / 2;
    // Each card stands half a card's width further out than the one before, so neighbours overlap
    // by half. With a seat at 90, a half frame of 40 and cards 60 wide after scaling, the first
    // centre is 90 + 40 + 10 + 30 = 170 and the second 200. Seats 1 and 2 run the other way, since
    // they are at the right edge.
    const float step = count * card->getContentSize().width * kCardScale / 2;
    const float x =
        screenSeat == 1 || screenSeat == 2 ? at.x - seatHalf - 10 - step : at.x + seatHalf + 10 + step;
    return engine::Vec2(x, at.y);
}

MauBinhCard* XidzachScene::_freeCard() {
    // An invisible card is free, so the caller must show the card before it asks for another.
    for (MauBinhCard* card : m_pool) {
        if (!card->isVisible())
            return card;
    }
    // When all cards are in use the pool grows by one, and the new card stays in it for later
    // games.
    const engine::Size& size = getVisibleSize();
    MauBinhCard* card = MauBinhCard::createCard();
    card->setScale(kPoolScale);
    card->downCard();
    card->setVisible(false);
    card->setPosition(size.width / 2, size.height / 2);
    addChild(card, kCardZ);
    m_pool.push_back(card);
    return card;
}

void XidzachScene::_clearSeatCards(int screenSeat) {
    MauBinhAvatar* avatar = m_seats[static_cast<size_t>(screenSeat)].avatar;
    const engine::Size& size = getVisibleSize();
    for (MauBinhCard* card : avatar->getCards()) {
        // A card can still be flying or turning when its seat is cleared. Its actions go first, or
        // they would keep moving the card after it has returned to the pool, and the rotation is
        // reset because a flip may have stopped halfway.
        card->stopAllActions();
        card->setRotation3D(engine::Vec3(0, 0, 0));
        card->setFade(255);
        card->downCard();
        // This line gives the card back to the pool; the other resets bring it to the look of a
        // new one.
        card->setVisible(false);
        card->setScale(kPoolScale);
        card->setIndex(-1);
        card->setPosition(size.width / 2, size.height / 2);
    }
    // The seat drops its cards only after the loop has gone through them. The record's list is
    // emptied as well, so sprites and hand stay in step, and it is reached through the seat, which
    // must still hold its player.
    avatar->clearCard();
    if (StructTaLaPlayer* player = avatar->getInfo())
        player->cards.clear();
}

void XidzachScene::refreshInfoPlayer() {
    for (int s = 0; s < kSeats; ++s) {
        MauBinhAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
        StructTaLaPlayer* player = avatar->getInfo();
        if (!player)
            continue;
        // Seat 0 feeds the account's balance, so a record must have its new balance before this
        // method is called, or the old amount is written back.
        if (s == 0) {
            UserInfo* user = UserInfo::getInstance();
            if (configuration::Config::getTypeMoneyForGameLevel(-1) == 0)
                user->setBalanceFree(player->balance);
            else
                user->setBalanceGold(player->balance);
            TopLayer::getInstance()->reloadBalanceMiniGames();
        }
        avatar->setStructTaLaPlayer(player);
    }
}

// ---- entering ----

void XidzachScene::executeJoinTable(const JoinReply& reply) {
    const Message& message = reply.message();
    std::vector<StructTaLaPlayer> players;
    reply.getLstPlayer(players);
    uint8_t roomState = 0;
    uint32_t stake = 0, origin = 0, seconds = 0;
    std::string current;
    reply.getStateRoom(roomState);
    reply.getBalance(stake);
    reply.getOriginBalance(origin);
    reply.getCurrentPlayer(current);
    reply.getTime(seconds);
    m_chrome.setTableNumber(u32Of(message, kTableNumberTag));
    resortListPlayer(players);
    // The room state counts from 0 and the table's states from 1, so room state 2 becomes 3, the
    // deal.
    m_state.gameState = roomState + 1;
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    for (StructTaLaPlayer& player : players) {
        // Readiness has a meaning only between games. The test uses the state as received, so
        // players of a table showing results also start unready.
        if (m_state.gameState != 1)
            player.ready = 0;
        addUser(player);
    }
    // A table showing results is entered as one between games, because the action that leads from
    // state 2 back to 1 starts only with a final result received here.
    if (m_state.gameState == 2)
        m_state.gameState = 1;
    // The players are added first, since this call decides the ready button from their records.
    // While m_state.restoring is set it keeps their cards, and the flag is dropped afterwards so
    // that the next deal clears the seats.
    setStateGame(m_state.gameState);
    if (m_state.gameState == 4)
        downCardNotifi(current, seconds);
    TopLayer::getInstance()->dialogHidden(-1);
    m_state.restoring = false;
    const StructTaLaPlayer* self = own();
    // No own cards during a game means the player has to wait for the next one, and the message
    // says so.
    if ((m_state.gameState == 3 || m_state.gameState == 4) && self && self->cards.empty())
        ToastLayer::getInstance()->push_back(text("txt_gaming_playing"));
    if (self && !self->cards.empty()) {
        std::vector<StructTaLaPlayer> copies;
        for (const auto& player : m_players)
            copies.push_back(*player);
        UserInfo::getInstance()->setLstPlayer(copies);
    }
    if (m_state.gameState == 1) {
        if (_ownHost())
            m_state.countdownFrom = kCountdownFrom;
        // One who is ready already (a rejoin between games) is not readied again.
        if (m_players.size() > 1 && self && self->ready == 0)
            _restartAutoReady();
    }
}

// ---- arrivals, departures, the host ----

void XidzachScene::excuteJoinTableNotify(const Message& message) {
    StructTaLaPlayer player = join_notify::arrival(message);
    // An arrival starts without the host's role, readiness or cards, whatever the notice carried.
    player.roomMaster = 0;
    player.ready = 0;
    player.state = 0;
    player.cards.clear();
    const int seat = screenSeatOf(player.position, m_state.ownServerSeat);
    player.position = seat < 0 ? MauBinhAvatar::kNoSeat : static_cast<uint8_t>(seat);
    // The number is taken before addUser because that may refuse the player. The countdown starts
    // only when the table really grows from one to two; a third arrival or a refused one leaves a
    // running countdown alone.
    const size_t before = m_players.size();
    addUser(player);
    playEffect("snd_join_table2.mp3");
    const StructTaLaPlayer* self = own();
    if (self && self->ready == 0 && m_state.gameState == 1 && m_players.size() >= 2) {
        _setLeft("txt_three_tree_ready", [this] { sendReadyRequest(); });
        m_left->setVisible(true);
    }
    if (before == 1 && m_players.size() == 2)
        _restartAutoReady();
}

void XidzachScene::excuteLeaveTableNotify(const Message& message) {
    std::string user;
    mp::views::readAs<MpLeaveTableNotifyMessage>(message).getUsername(user);
    const auto listed =
        std::find_if(m_players.begin(), m_players.end(), [&](const auto& p) { return p->userName == user; });
    // A name without a record changes nothing, so a repeated notice does no harm.
    if (listed == m_players.end())
        return;
    const int s = _seatOfPlayer(**listed);
    if (s >= 0) {
        XidzachSeat& seat = m_seats[static_cast<size_t>(s)];
        seat.avatar->stopCount();
        // The cards go back while the seat still holds its player, and the seat lets go of the
        // record before it is erased below. In another order the seat would keep a pointer to a
        // destroyed record.
        _clearSeatCards(s);
        seat.avatar->showMark(0);
        seat.avatar->setStructTaLaPlayer(nullptr);
        if (s == 0)
            seat.avatar->setMain(true);
        if (seat.versus)
            seat.versus->setVisible(false);
    }
    m_players.erase(listed);
    // The last player left is made unready before the refresh, so the seat shows it and the next
    // arrival brings the ready button back.
    if (m_players.size() == 1)
        m_players.front()->ready = 0;
    refreshInfoPlayer();
    // With nobody to play against, the countdown would send a ready request for no game, so it
    // stops, and the ready button goes if the table is between games.
    if (m_players.size() == 1) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
        if (m_state.gameState == 1)
            m_left->setVisible(false);
    }
}

void XidzachScene::excuteNewHostNotify(const Message& message) {
    std::string host;
    mp::views::readAs<MpNewhostNotifyMessage>(message).getUsername(host);
    bool wasHost = false;
    for (const auto& player : m_players) {
        if (player->roomMaster == 0)
            continue;
        // The old role is noted before it is cleared, so a notice that names the present host
        // again shows no message. All other holders of the role lose it, which leaves one host at
        // most.
        wasHost = wasHost || player->userName == host;
        player->roomMaster = 0;
        if (MauBinhAvatar* avatar = getAvatarByName(player->userName))
            avatar->refresh();
    }
    if (StructTaLaPlayer* named = playerNamed(host)) {
        named->roomMaster = 1;
        if (MauBinhAvatar* avatar = getAvatarByName(host))
            avatar->refresh();
        if (!wasHost && !host.empty())
            ToastLayer::getInstance()->push_back(
                TextFormat::fill(text("txt_maubinh_new_host"), named->fullName));
    }
    setStateGame(m_state.gameState);
    m_state.countdownFrom = kCountdownFrom;
}

// ---- readiness ----

void XidzachScene::excuteReadyNotify(const Message& message) {
    std::string user;
    // A notice without a name refuses the own request. sendReadyRequest has already hidden the
    // button, so it is shown again together with the reason.
    if (!mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(user) || user.empty()) {
        _setLeft("txt_three_tree_ready", [this] { sendReadyRequest(); });
        m_left->setVisible(true);
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        return;
    }
    if (StructTaLaPlayer* player = playerNamed(user)) {
        player->ready = 1;
        MauBinhAvatar* avatar = getAvatarByName(user);
        if (avatar)
            avatar->refresh();
        // Only the own readiness ends the countdown; when others get ready, just their seats
        // change.
        if (avatar == m_seats[0].avatar && m_state.gameState == 1) {
            m_left->setVisible(false);
            m_chrome.countdown->setVisible(false);
            _stopAutoReady();
        }
    }
    playEffect("snd_ready.mp3");
}

void XidzachScene::sendReadyRequest() {
    sound(kClick);
    sendRequest<MpReadyRequestMessage>();
    // The button goes at once so a second press can't repeat the request. The record turns ready
    // only when excuteReadyNotify confirms it.
    m_left->setVisible(false);
}

void XidzachScene::_restartAutoReady() {
    // The old timer is removed first, so a restart gives one tick per second rather than two. The
    // full number shows at once: from 15, the request goes out at the fifteenth tick.
    unschedule(kAutoReadyTimer);
    m_state.countdown = m_state.countdownFrom;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    m_chrome.countdown->setVisible(true);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
}

void XidzachScene::_stopAutoReady() {
    // This ends the ticking only. Callers that also want the number gone hide the countdown
    // themselves.
    unschedule(kAutoReadyTimer);
}

void XidzachScene::autoReadyCountDown(float) {
    // The test keeps the number from going below 0. A countdown that starts at 0 sends its request
    // on the first tick.
    if (m_state.countdown > 0)
        --m_state.countdown;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        // The timer is stopped before the request goes out, so a slow answer can't lead to another
        // request a second later.
        _stopAutoReady();
        sendReadyRequest();
    }
}

// ---- the table stake ----

void XidzachScene::btnBetsClicked() {
    sound(kClick);
    m_betBox->showBox(1, 0);
    m_betBox->refreshDisplayBetForHost();
    m_betBox->setVisible(true);
}

void XidzachScene::sendChangeTableInfoMessage(unsigned amount) {
    sound(kClick);
    // This only asks for the stake. The box and the table's display change when
    // excuteChangeTableInfo receives the answer.
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(amount); });
}

void XidzachScene::excuteChangeTableInfo(const Message& message) {
    uint32_t stake = 0;
    mp::views::readAs<MpChangeTableInfoNotifyMessage>(message).getBetsMoney(stake);
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    // A new stake cancels every player's readiness. The flags fall before setStateGame runs,
    // because in state 1 it offers the ready button only to an own record that is not ready.
    for (const auto& player : m_players)
        player->ready = 0;
    refreshInfoPlayer();
    setStateGame(m_state.gameState);
    if (m_players.size() >= 2)
        _restartAutoReady();
    ToastLayer::getInstance()->push_back(
        TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}
