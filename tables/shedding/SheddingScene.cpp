// The table template: state, queue and dispatch, the back key, the chat badge and the seats.
#include "tables/shedding/SheddingScene.h"

#include <algorithm>

#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "lobby/BoxChat.h"
#include "mplib/CheckedIndex.h"
#include "mplib/MpTypes.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/TaLaPlay.h"

namespace {

constexpr uint8_t kResultCallU = 10;
constexpr uint8_t kAllTables = kBitSam | kBitTlmn | kBitTlmn123 | kBitTala | kBitTala8;

using S = SheddingScene;

// Every type the core of a shedding table handles but its own sit answer, and which tables
// handle it; the play of the family has the rows of its own handlers.
constexpr S::Route kRoutes[] = {
    {MpJoinTableNotifyMessage::kWireType, S::on<&S::excuteJoinTableNotify>, "excuteJoinTableNotify",
     kAllTables},
    {MpLeaveTableNotifyMessage::kWireType, S::on<&S::excuteLeaveTableNotify>, "excuteLeaveTableNotify",
     kAllTables},
    {MpNewhostNotifyMessage::kWireType, S::on<&S::excuteNewHostNotify>, "excuteNewHostNotify", kAllTables},
    {MpReadyNotifyMessage::kWireType, S::on<&S::excuteReadyNotify>, "excuteReadyNotify", kAllTables},
    {MpChangeTableInfoNotifyMessage::kWireType, S::on<&S::excuteChangeTableInfo>, "excuteChangeTableInfo",
     kAllTables},
    {mp::types::kJackpotBalanceNotify, S::on<&S::executeGetHuBalanceNotify>, "executeGetHuBalanceNotify",
     kBitSam | kBitTlmn},
};

constexpr S::Route kOwnSitAnswer{0, S::on<&S::executeSitAndPlay>, "executeSitAndPlay", kAllTables};

}  // namespace

SheddingScene::SheddingScene(const SheddingVariant& variant)
    : m_variant(variant), m_matchCountdown(this, kMatchTimer) {
    m_state.ownState = variant.startOwnState;
    if (variant.family == SheddingFamily::TaLa)
        m_play = std::make_unique<TaLaPlay>(*this);
    else
        m_play = std::make_unique<SamTienLenPlay>(*this);
    // The meld engines keep the sort mode of the last hand: each Ta La table starts afresh.
    if (variant.rules == CardRules::TaLa) {
        TalaAlgorithm::create()->reset();
    } else if (variant.rules == CardRules::TaLaEight) {
        TaLa8CardAlgorithm::getInstance()->reset();
    }
}

// The queued messages go with the queue; the base takes the chat box's callback back.
SheddingScene::~SheddingScene() = default;

bool SheddingScene::init() {
    if (!QueuedTableScene::init())
        return false;
    scheduleUpdate();
    registerTouch(true);
    registerKeyback();
    return true;
}

void SheddingScene::enterTable(std::vector<StructTaLaPlayer> players, int roomState) {
    m_state.roomState = static_cast<RoomState>(roomState);
    m_allPlayers = std::move(players);
    UserInfo::getInstance()->setLstPlayer(m_allPlayers);
    // In seat order; the seat layout puts the own player first when he is seated.
    m_order.players = m_allPlayers;
    std::stable_sort(
        m_order.players.begin(), m_order.players.end(),
        [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) { return a.position < b.position; });
    // The join request's waiting indicator ends with the table on screen.
    TopLayer::getInstance()->dialogHidden(-1);
}

void SheddingScene::executePacket(std::unique_ptr<Message> message) {
    // The declaration window runs on the server from the deal on: its seconds count from the
    // moment its start arrived, not from the end of the deal that held it in the queue.
    // So does the eight-card table's call to declare a U.
    std::vector<StructCard> cards;
    uint8_t resultType = 0;
    if (m_variant.samDeclaration && message->getType() == MpSamStartGameNotifyMessage::kWireType &&
        !MpSamStartGameNotifyMessage::Reader(*message).getLstCard(cards))
        m_state.declareArrival = m_state.clock;
    if (m_variant.chooserBox && message->getType() == MpResultGameNotifyMessage::kWireType &&
        message->getUInt8(kResultTypeTag, resultType) && resultType == kResultCallU)
        m_state.declareArrival = m_state.clock;
    QueuedTableScene::executePacket(std::move(message));
}

const SheddingScene::Route* SheddingScene::routeOf(unsigned int type) const {
    if (m_variant.ownJoinReply != 0 && type == m_variant.ownJoinReply)
        return &kOwnSitAnswer;
    for (const Route& route : kRoutes) {
        if (route.type == type && (route.tables & m_variant.bit))
            return &route;
    }
    for (const Route& route : m_play->routes()) {
        if (route.type == type && (route.tables & m_variant.bit))
            return &route;
    }
    return nullptr;
}

void SheddingScene::executeNotWaitPacket(const Message& message) {
    _routed(message.getType(), message);
}

void SheddingScene::_routed(unsigned int type, const Message& message) {
    if (const Route* route = routeOf(type))
        route->handler(*this, message);
}

void SheddingScene::update(float dt) {
    m_state.clock += dt;
    _frameInviteOpacity();
    _frameReadyCaption();
    _frameActionButtons();
    _frameSeats();
    _frameLonePlayer();
    _frameHostReady();
    _frameSortButton();
    _frameDrawPile();
    _frameParkPool();
    _frameCards(dt);
    _frameQueue();
}

void SheddingScene::onExit() {
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

void SheddingScene::onKeyBack() {
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

bool SheddingScene::isPlaying() {
    return m_state.roomState == RoomState::Running && m_state.ownState != m_variant.notPlaying;
}

SamTienLenPlay& SheddingScene::samTienLenPlay() {
    return static_cast<SamTienLenPlay&>(*m_play);
}

TaLaPlay& SheddingScene::taLaPlay() {
    return static_cast<TaLaPlay&>(*m_play);
}

SheddingPlay::SheddingPlay(SheddingScene& table)
    : m_table(table),
      m_variant(table.m_variant),
      m_state(table.m_state),
      m_screen(table.m_screen),
      m_texts(table.m_texts),
      m_seats(table.m_seats),
      m_allPlayers(table.m_allPlayers),
      m_sortedPlayers(table.m_order.players),
      m_inGame(table.m_inGame),
      m_ownHand(table.m_ownHand),
      m_cardPool(table.m_cardPool),
      m_tablePile(table.m_tablePile) {}

float SheddingScene::_windowSecondsLeft(float seconds) {
    float left = seconds;
    if (m_state.declareArrival >= 0)
        left -= static_cast<float>(m_state.clock - m_state.declareArrival);
    m_state.declareArrival = -1;
    return std::max(left, 0.0f);
}

void SheddingPlay::stopAndHide(WSprite* sign) {
    if (sign)
        sign->setVisible(false);
}

SamTienLenPlay::SamTienLenPlay(SheddingScene& table) : SheddingPlay(table) {}

TaLaPlay::TaLaPlay(SheddingScene& table) : SheddingPlay(table) {}

SheddingSeat* SheddingScene::seatAt(int seat) {
    return m_seats.at(seat, std::min(m_variant.seats, m_state.seatCount));
}

const SheddingSeat* SheddingScene::seatAt(int seat) const {
    return const_cast<SheddingScene*>(this)->seatAt(seat);
}

SheddingAvatar* SheddingScene::ownAvatar() const {
    // Seat 0 is always in the arrays; it is a seat once the layout counts one.
    return m_state.seatCount > 0 ? m_seats[0].avatar : nullptr;
}

bool SheddingScene::ownSeatIsHost() const {
    SheddingAvatar* own = ownAvatar();
    return own && own->getRoomMaster();
}

bool SheddingScene::_isHost() {
    if (m_variant.seatFlags && (!m_state.seated || m_state.tournament))
        return false;
    return !isPlaying() && ownSeatIsHost();
}

void SheddingScene::newMessageEffect(const std::string& userName) {
    if (!m_variant.chatBadge)
        return;
    m_chrome.newMessage(userName,
                        std::any_of(m_allPlayers.begin(), m_allPlayers.end(),
                                    [&](const StructTaLaPlayer& p) { return p.userName == userName; }));
}

void SheddingScene::_sendBinGo(uint8_t level) {
    sendRequest<MpCallBingoRequestMessage>([&](auto& message) { message.setLevelBingo(level); });
}
