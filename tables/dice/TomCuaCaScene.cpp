// The Tom Cua Ca table: entry, the dispatch of its messages, the join restore, the seats in
// arrival order and the overlay's look-ups.
#include "tables/dice/TomCuaCaScene.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Log.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

// Keeps the player's view of the dice table in step with the hall: it restores a running game from
// the join reply, passes messages to their handlers and tracks who sits where. m_records owns the
// players' records by seat, and the avatars in m_seats point at them without owning them, so a
// record is never freed before its avatar lets go. Look-ups by name go through seatOf.
// executeJoinTable needs the seats, the dice and the bet box that initScene builds.
TomCuaCaScene::TomCuaCaScene() = default;

// The members are destroyed after this body and the base class part last, so without the loop an
// avatar still held as a child would point at a freed record.
TomCuaCaScene::~TomCuaCaScene() {
    // The seats hold no record beyond the table.
    for (MauBinhAvatar* seat : m_seats) {
        if (seat)
            seat->setStructTaLaPlayer(nullptr);
    }
}

TomCuaCaScene* TomCuaCaScene::scene() {
    return engine::makeNode<TomCuaCaScene>();
}

bool TomCuaCaScene::init() {
    if (!BaseGameScene::init())
        return false;
    registerTouch(true);
    registerKeyback();
    return true;
}

// The handlers only borrow the message: it is freed when this returns, so a handler must copy
// whatever it defers. A type without a case is dropped silently.
void TomCuaCaScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    const Message& m = *message;
    switch (m.getType()) {
        case MpShakeRequestMessage::kWireType:
            excuteShaked(m);
            break;
        case MpJoinTableNotifyMessage::kWireType:
            excuteJoinTableNotify(m);
            break;
        case MpLeaveTableNotifyMessage::kWireType:
            excuteLeaveTableNotify(m);
            break;
        case MpNewhostNotifyMessage::kWireType:
            excuteNewHostNotify(m);
            break;
        case MpReadyNotifyMessage::kWireType:
            excuteReadyNotify(m);
            break;
        case MpBauCuaStartNotifyMessage::kWireType:
            excuteStartGameNotify(m);
            break;
        case MpResultGameNotifyMessage::kWireType:
            excuteResultGame(m);
            break;
        case MpChangeTableInfoNotifyMessage::kWireType:
            excuteChangeTableInfo(m);
            break;
        case MpBetMoneyNotifyMessage::kWireType:
            excuteBetNotify(m);
            break;
        case MpChangeStateNotifyMessage::kWireType:
            excuteChangeState(m);
            break;
        default:
            break;
    }
}

// The bet box is created on the top layer, not as a child of this scene, so it has to be removed
// by hand.
void TomCuaCaScene::onExit() {
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

void TomCuaCaScene::onKeyBack() {
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

// ---- the join restore ----

void TomCuaCaScene::executeJoinTable(const JoinReply& reply) {
    uint32_t match = 0;
    reply.getMatchNumber(match);
    m_chrome.setTableNumber(match);
    std::vector<int> dice;
    reply.getResultInt(dice);
    for (size_t i = 0; i < dice.size() && i < kDice; ++i)
        _setDishDie(static_cast<int>(i), dice[i]);
    std::vector<StructTaLaPlayer> players;
    reply.getLstPlayer(players);
    const std::string& own = UserInfo::getInstance()->getUserName();
    // The own record moves to the front so that addPlayer, filling from seat 0, gives it the main
    // seat; the others keep the reply's order. A, B, me, C are seated as me, A, B, C.
    std::stable_partition(players.begin(), players.end(),
                          [&](const StructTaLaPlayer& p) { return sameName(p.userName, own); });
    uint8_t roomState = 0;
    reply.getStateRoom(roomState);
    // Room states count from 0 and TomCuaCaState from 1: 2 becomes Shaking (3), 3 becomes Betting
    // (4). Room state 1 would give Settled (2) and is taken as Waiting (1) instead.
    int state = roomState + 1;
    if (state == 2)
        state = 1;
    uint32_t origin = 0;
    uint32_t stake = 0;
    reply.getOriginBalance(origin);
    reply.getBalance(stake);
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    for (StructTaLaPlayer& player : players) {
        // A ready flag is kept only while waiting; otherwise it is cleared in this local list
        // before addPlayer copies the record.
        if (state != 1)
            player.ready = 0;
        addPlayer(player);
    }
    uint32_t factor = 1;
    if (reply.getMaxBalance(factor))
        m_maxFactor = factor;
    // The product is taken in 64 bits and held at the 32-bit limit: a factor of 100 on a stake of
    // 50,000,000 gives 5,000,000,000, stored as 4,294,967,295 instead of wrapping.
    m_doorCap = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{m_maxFactor} * m_betBox->getBetsByHost(), UINT32_MAX));
    if (state == 4) {
        std::vector<int> totals;
        reply.getListBet(totals);
        for (size_t d = 0; d < totals.size() && d < kDoors; ++d) {
            _setDoorTotal(static_cast<int>(d), static_cast<uint32_t>(totals[d]));
            _showDoorParts(static_cast<int>(d), true);
        }
    }
    setStateGame(state);
    TopLayer::getInstance()->dialogHidden(-1);
    StructTaLaPlayer* mine = ownRecord();
    if (state > 2 && mine)
        ToastLayer::getInstance()->push_back(
            WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_playing"));
    if (state == 4 && mine && !ownIsHost() && mine->state != 0)
        UserInfo::getInstance()->setLstPlayer(playerList());
    if (state == 1 && seatedCount() > 1)
        startAutoReady();
}

// ---- seats ----

bool TomCuaCaScene::sameName(const std::string& a, const std::string& b) {
    // Lengths are compared first, since std::equal reads b as far as a runs. The casts are needed
    // because std::tolower is undefined for a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string TomCuaCaScene::picture(const char* pattern, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// Seats 0 to 3 stand in two columns at x 74 and 724, seats 4 and 5 between them at 320 and 480.
// Rows rise by 145 from 140: seat 3 gets (724, 285), while seat 5 would stand at 430 and is held
// at 415.
engine::Vec2 TomCuaCaScene::seatPoint(int m) {
    const float x = m < 4 ? 74.0f + 650.0f * (m % 2) : 320.0f + 160.0f * (m % 2);
    // The top pair stands low enough for its whole frame (and the name on it) to show.
    return engine::Vec2(x, std::min(145.0f * (m / 2) + 140.0f, kTopSeatY));
}

// The table stores its own copy, and the returned pointer is valid until that seat is freed. The
// position in the given record is overwritten with the seat index.
StructTaLaPlayer* TomCuaCaScene::addPlayer(const StructTaLaPlayer& player) {
    if (seatOf(player.userName) >= 0)
        return nullptr;
    for (int s = 0; s < kSeats; ++s) {
        auto& slot = m_records[static_cast<size_t>(s)];
        if (slot)
            continue;
        slot = std::make_unique<StructTaLaPlayer>(player);
        slot->position = static_cast<uint8_t>(s);
        m_seats[static_cast<size_t>(s)]->setStructTaLaPlayer(slot.get());
        return slot.get();
    }
    engine::Log::print("TomCuaCaScene: no seat left for %s\n", player.userName.c_str());
    return nullptr;
}

// The avatar lets go of the record before it is freed. Later seats do not move up: when seat 1 of
// 0, 1 and 2 leaves, the next player added takes seat 1.
void TomCuaCaScene::removePlayer(const std::string& userName) {
    const int s = seatOf(userName);
    if (s < 0)
        return;
    m_seats[static_cast<size_t>(s)]->setStructTaLaPlayer(nullptr);
    m_records[static_cast<size_t>(s)].reset();
}

// An empty name matches nobody, not even a record whose own name is empty.
int TomCuaCaScene::seatOf(const std::string& userName) const {
    if (userName.empty())
        return -1;
    for (int s = 0; s < kSeats; ++s) {
        const auto& slot = m_records[static_cast<size_t>(s)];
        if (slot && sameName(slot->userName, userName))
            return s;
    }
    return -1;
}

StructTaLaPlayer* TomCuaCaScene::recordAt(int seat) const {
    if (seat < 0 || seat >= kSeats)
        return nullptr;
    return m_records[static_cast<size_t>(seat)].get();
}

std::vector<StructTaLaPlayer> TomCuaCaScene::playerList() const {
    std::vector<StructTaLaPlayer> list;
    for (const auto& slot : m_records) {
        if (slot)
            list.push_back(*slot);
    }
    return list;
}

size_t TomCuaCaScene::seatedCount() const {
    return static_cast<size_t>(
        std::count_if(m_records.begin(), m_records.end(), [](const auto& slot) { return slot != nullptr; }));
}

void TomCuaCaScene::refreshSeats() {
    for (int s = 0; s < kSeats; ++s)
        m_seats[static_cast<size_t>(s)]->setStructTaLaPlayer(recordAt(s));
}

void TomCuaCaScene::copyOwnBalance() {
    const StructTaLaPlayer* mine = ownRecord();
    if (!mine)
        return;
    UserInfo* user = UserInfo::getInstance();
    if (configuration::Config::getTypeMoneyForGameLevel(-1) != 0)
        user->setBalanceGold(mine->balance);
    else
        user->setBalanceFree(mine->balance);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

StructTaLaPlayer* TomCuaCaScene::ownRecord() const {
    const int s = seatOf(UserInfo::getInstance()->getUserName());
    return s >= 0 ? recordAt(s) : nullptr;
}

bool TomCuaCaScene::ownIsHost() const {
    const StructTaLaPlayer* mine = ownRecord();
    return mine && mine->roomMaster != 0;
}

bool TomCuaCaScene::isPlaying() {
    const StructTaLaPlayer* mine = ownRecord();
    return mine && mine->state != 0 && m_state != TomCuaCaState::Waiting && m_state != TomCuaCaState::Settled;
}

// Stricter than ownIsHost: during shaking, betting and opening this is false even for the host.
// executeJoinTable asks ownIsHost because it needs the answer while betting.
bool TomCuaCaScene::isHost() const {
    return ownIsHost() && (m_state == TomCuaCaState::Waiting || m_state == TomCuaCaState::Settled);
}

// A name without a seat gives a point far to the left of and below the seats.
engine::Vec2 TomCuaCaScene::getPositionByUserName(const std::string& userName) const {
    const int s = seatOf(userName);
    return s >= 0 ? m_seats[static_cast<size_t>(s)]->getPosition() : engine::Vec2(-400, -100);
}

StructTaLaPlayer TomCuaCaScene::getInfoByUserName(std::string userName) {
    const int s = seatOf(userName);
    return s >= 0 ? *recordAt(s) : StructTaLaPlayer();
}

uint32_t TomCuaCaScene::moneyOf(uint32_t gold, uint32_t free) {
    return configuration::Config::getTypeMoneyForGameLevel(-1) != 0 ? gold : free;
}

uint32_t TomCuaCaScene::ownBalance() {
    UserInfo* user = UserInfo::getInstance();
    return moneyOf(user->getBalanceGold(), user->getBalanceFree());
}

// The record holds one balance, picked by the room's money: with gold 500 and free 2000, a gold
// table stores 500. For the own player both balances go to UserInfo as well.
void TomCuaCaScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                        int vipLevel) {
    const int s = seatOf(userName);
    if (s < 0)
        return;
    StructTaLaPlayer* record = recordAt(s);
    record->balance = moneyOf(gold, free);
    record->vipLevel = static_cast<uint32_t>(vipLevel);
    m_seats[static_cast<size_t>(s)]->refresh();
    if (!sameName(userName, UserInfo::getInstance()->getUserName()))
        return;
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void TomCuaCaScene::newMessageEffect(const std::string& userName) {
    m_chrome.newMessage(userName, seatOf(userName) >= 0);
}
