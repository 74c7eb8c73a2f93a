// The table base: taking the overlay over, the poll, leaving.
#include "tables/common/BaseGameScene.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpRoutes.h"
#include "mplib/MpTypes.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxSetting.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"
#include "tables/common/IconHuInGame.h"

namespace {

constexpr unsigned int kKeepAlive = 32;
constexpr unsigned int kLeaveGame = 94;
constexpr unsigned int kAskLeave = 134;
constexpr unsigned int kLeaveTable = 42;
constexpr unsigned int kJackpotPoll = 212;
constexpr const char* kJackpotTimer = "progressGetHuBalance";
// The start of a game: every game's start push has this one type.
constexpr unsigned int kStartGame = MpSamStartGameNotifyMessage::kWireType;
constexpr uint8_t kJackpotChange = 10;
constexpr uint8_t kReasonOutOfMoney = 2;
constexpr uint8_t kReasonIdle = 3;
constexpr uint8_t kReasonSignedInElsewhere = 4;
constexpr int kCannotConnect = 1;
constexpr int kPenaltyNotice = 34;
constexpr int kKickedIdle = 145;
constexpr int kSignedInElsewhere = 144;
constexpr int kLeaveRefusedToast = 43;
constexpr int kLeavePenalty = 44;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void sendTokenOnly(unsigned int type) {
    auto* message = new mp::protocol::MpMessage(type);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(message, false);
}

// The hub, made the running scene at once, on a lobby screen. The hub's screens talk to the lobby
// server, and a connect there discards the queue: what is still queued for the game server (the
// leave request, a last move) goes out first.
void toHub(SceneType type) {
    MpClientManager::getInstance()->flushQueue();
    UserInfo* user = UserInfo::getInstance();
    BaseScene* hub = BaseScene::getInstance();
    if (type == kSceneRoom)
        hub->jumpScene(kSceneRoom, user->getGameId(), 1);
    else
        hub->replaceScene(type, 0, "");
    engine::Stage::instance().replaceScene(hub);
}

// The room list of the game, or the main screen for a mini-game table.
void backToLobby() {
    toHub(UserInfo::getInstance()->getGameId() == BaseGameScene::kMiniGameId ? kSceneMain : kSceneRoom);
}

// The notice of a removal that sends the player to the login screen when its button is pressed.
void toLoginAfter(int code) {
    TopLayer::getInstance()->notificationInClient(
        code,
        [] {
            TopLayer::getInstance()->dialogHidden(-1);
            WHelper::getInstance()->closeKeyboard();
            toHub(kSceneLogin);
        },
        nullptr);
}

// A jackpot amount as the server writes it: decimal digits only, within 32 bits.
bool parseAmount(const std::string& digits, unsigned int& amount) {
    if (digits.empty())
        return false;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX)
            return false;
    }
    amount = static_cast<unsigned int>(value);
    return true;
}

}  // namespace

BaseGameScene::BaseGameScene() {
    // The hall takes the player off the lobby's lists while he sits at a table.
    sendTokenOnly(kLeaveGame);
    TopLayer* top = TopLayer::getInstance();
    top->setTypeSetting(1);
    top->getBoxSetting()->setFuncOnChangePassClickedInGame([this] { showDialogChangeInfoTable(""); });
    top->setFuncReloadBalance([this] { reloadBalanceByMiniGame(); });
    top->getBoxChat()->clearEmo();
    top->getBoxChat()->clearChat();
    // The chat box speaks for the table.
    top->getBoxChat()->setIsChatInGame(true);
    top->getBoxChat()->resetChatBackground(false);
}

BaseGameScene::~BaseGameScene() {
    engine::Log::print("~BaseGameScene\n");
    // A table is left for a hub, built before the table goes. Without one the program is ending
    // and the services the hand-back would reach are gone or going: nothing is started again.
    if (!BaseScene::existing())
        return;
    MpClientManager* manager = MpClientManager::getInstance();
    // What was queued for the game server since the hub was built goes out before the connect.
    manager->flushQueue();
    manager->connect(configuration::Config::getHostIp(), configuration::Config::getHostPort(), false);
    TopLayer* top = TopLayer::getInstance();
    top->getBoxChat()->clearEmo();
    top->getBoxChat()->clearChat();
    top->setTypeSetting(0);
    // The seat lookup belongs to this table: a chat notice after it finds none and shows no bubble.
    top->setFuncGetPositionByName(nullptr);
    top->setCheckIsHost(nullptr);
    top->setIsBaseScene(false);
    // The overlay's callbacks must not reach this table once it is gone.
    top->getBoxSetting()->setFuncOnChangePassClickedInGame([] {});
    sendRequest<MpLoadTableRequestMessage>([](auto& refresh) {
        refresh.setRoomID(static_cast<uint32_t>(UserInfo::getInstance()->getRoomId()));
    });
    top->getBoxChat()->setVisible(false, false);
    top->getBoxChat()->setFuncNewMessageCallback(nullptr);
}

bool BaseGameScene::init() {
    if (!WScene::init())
        return false;
    initScene();
    return true;
}

void BaseGameScene::initScene() {
    setTag(kTableTag);
    TopLayer* top = TopLayer::getInstance();
    top->resetClient();
    top->resetServer();
    top->setFuncChangePass([](std::string, std::string, std::string) {});
    top->setFunLoadInfo([](std::string) {});
    top->setCheckIsHost([this] { return isHost(); });
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    NotificationLayer* notice = NotificationLayer::getInstance();
    const engine::Size& size = getVisibleSize();
    engine::Node* layers[] = {top, notice, ToastLayer::getInstance()};
    for (engine::Node* layer : layers) {
        // Moved, not cleaned up: the layers keep their timers and actions from scene to scene.
        layer->retain();
        layer->removeFromParent(engine::Cleanup::No);
        if (layer == notice)
            layer->setPosition(size.width / 2, size.height - notice->getContentSize().height / 2);
        addChild(layer, kLayersZ);
        layer->release();
    }
    createLayerThrowItem();
    top->getBoxChat()->refreshQuickChat();
    top->getBoxChat()->setFuncNewMessageCallback([this](const std::string& name) { newMessageEffect(name); });
    schedule(
        "updateExcuteMsg", [this](float dt) { updateExcuteMsg(dt); }, 0);
    // The first keep-alive goes one period after this, not at once.
    schedule(
        "keepAlive", [this](float) { sendKeepAlive(); }, kKeepAliveSeconds);
    registerKeyback();
}

void BaseGameScene::updateExcuteMsg(float) {
    if (m_leaving)
        return;
    std::unique_ptr<Message> message = MpManager::getInstance()->takeMessenger();
    if (message)
        dispatch(std::move(message));
}

void BaseGameScene::dispatch(std::unique_ptr<Message> message) {
    // The base's own handlers. The message is freed when the handler returns, unless the
    // handler hands it on to the table's executePacket, which then owns it.
    using Owned = std::unique_ptr<Message>;
    using Handler = void (*)(BaseGameScene&, Owned&);
    using namespace mp::types;
    static const mp::Route<Handler> kRoutes[] = {
        {MpAskLeaveTableResponseMessage::kWireType,
         [](BaseGameScene& t, Owned& m) { t.executeAskQuitGameResponse(*m); }},
        {MpThrowItemRequestMessage::kWireType, [](BaseGameScene& t, Owned& m) { t.executeThrowItem(*m); }},
        {MpLeaveTableNotifyMessage::kWireType,
         [](BaseGameScene& t, Owned& m) { t.executeKickBecauseNotReadyNotify(m); }},
        {MpBalanceChangeNotifyMessage::kWireType,
         [](BaseGameScene& t, Owned& m) { t.executeBalanceChangeNotify(*m); }},
        {kTournamentInviteNotify,
         [](BaseGameScene& t, Owned& m) { t.executeInviteToTournamentNotify(m.get()); }},
        {kTournamentJoinReply, [](BaseGameScene& t, Owned& m) { t.executeJoinTableTournament(*m); }},
        {kJackpotBalanceNotify, [](BaseGameScene& t, Owned& m) { t.executeGetHuBalanceNotify(*m); }},
        {kStartGame,
         [](BaseGameScene& t, Owned& m) {
             // A new deal: the last result goes.
             if (t.resultBoard)
                 t.resultBoard->setVisible(false);
             t.executePacket(std::move(m));
         }},
        {MpResultGameNotifyMessage::kWireType,
         [](BaseGameScene& t, Owned& m) {
             if (UserInfo::getInstance()->getGameId() == games::kSam) {
                 std::vector<StructTaLaPlayer> players;
                 std::vector<StructPlayerResult> money;
                 const auto result = mp::views::readAs<MpResultGameNotifyMessage>(*m);
                 result.getLstPlayer(players);
                 result.getLstPlayerResult(money);
                 t.showBoxResult(std::move(players), std::move(money));
             }
             t.executePacket(std::move(m));
         }},
    };
    const unsigned int type = message->getType();
    // The overlay's and the floating mini games' messages reach the overlay at a table too.
    if (TopLayer::takesAtTable(type)) {
        TopLayer::getInstance()->executePacket(message.get());
        return;
    }
    if (const auto* route = mp::findRoute(kRoutes, type)) {
        route->handler(*this, message);
        return;
    }
    executePacket(std::move(message));
}

void BaseGameScene::executePacket(std::unique_ptr<Message>) {}

void BaseGameScene::executeKickBecauseNotReadyNotify(std::unique_ptr<Message>& message) {
    const auto push = mp::views::readAs<MpLeaveTableNotifyMessage>(*message);
    std::string name;
    uint8_t reason = 0;
    push.getUsername(name);
    push.getReason(reason);
    if (!rememberedName.empty() && name == rememberedName)
        closeLayerThrowItem();
    if (name != UserInfo::getInstance()->getUserName()) {
        executePacket(std::move(message));
        return;
    }
    executeOwnRemoval(reason);
}

void BaseGameScene::executeOwnRemoval(uint8_t reason) {
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    WHelper::getInstance()->closeKeyboard();
    // What the player is told, and where he lands at once (none: a notice whose button leads to
    // the login screen).
    struct Removal {
        uint8_t reason;
        const char* toast;
        bool landsAtOnce;
        SceneType lands;
    };
    static const Removal kRemovals[] = {
        {1, "txt_kick_not_ready", true, kSceneRoom},
        {2, nullptr, true, kSceneRoom},
        {5, "txt_kick_by_host", true, kSceneRoom},
        {6, "txt_kick_by_not_play_in_long_time", true, kSceneMain},
        {7, "txt_kick_by_end_tournament", true, kSceneMatch},
    };
    const Removal* removal = nullptr;
    for (const Removal& r : kRemovals) {
        if (r.reason == reason)
            removal = &r;
    }
    if (removal) {
        if (removal->toast)
            ToastLayer::getInstance()->push_back(text(removal->toast));
        if (reason == kReasonOutOfMoney)
            UserInfo::getInstance()->setIsKickByOutMoney(true);
        m_leaving = true;
        toHub(removal->lands);
    } else if (reason == kReasonIdle) {
        toLoginAfter(kKickedIdle);
    } else if (reason == kReasonSignedInElsewhere) {
        BaseScene::dropSignedInElsewhere();
        toLoginAfter(kSignedInElsewhere);
    } else {
        toLoginAfter(kCannotConnect);
    }
    top->getBoxChat()->clearChat();
    top->hideBoxPlayerInfo();
}

void BaseGameScene::executeBalanceChangeNotify(const Message& message) {
    const auto push = mp::views::readAs<MpBalanceChangeNotifyMessage>(message);
    UserInfo* user = UserInfo::getInstance();
    std::string name;
    std::string description;
    uint8_t type = 0;
    push.getUsername(name);
    push.getDescription(description);
    push.getType(type);
    const bool own = name == user->getUserName();
    // A tag the push leaves out keeps the value the table shows: the own player's from UserInfo,
    // another player's from his seat.
    uint32_t free = 0;
    uint32_t gold = 0;
    uint32_t vipLevel = 0;
    if (own) {
        free = user->getBalanceFree();
        gold = user->getBalanceGold();
        vipLevel = static_cast<uint32_t>(user->getVipLevel());
    } else {
        const StructTaLaPlayer seated = getInfoByUserName(name);
        free = gold = seated.balance;
        vipLevel = seated.vipLevel;
    }
    const bool hasFree = push.getBalance(free);
    const bool hasGold = push.getGoldBalance(gold);
    const bool hasVipLevel = push.getVipLevel(vipLevel);
    TopLayer* top = TopLayer::getInstance();
    ToastLayer* toast = ToastLayer::getInstance();
    if (type == kJackpotChange && own) {
        updateChangeBalance(name, gold, free, static_cast<int>(vipLevel));
        unsigned int amount = 0;
        if (parseAmount(description, amount))
            top->noHuInGame(amount);
        else
            engine::Log::print("BaseGameScene: jackpot amount \"%s\" is not a number\n", description.c_str());
        return;
    }
    if (!description.empty() && own) {
        toast->push_back(description);
        updateChangeBalance(name, gold, free, user->getVipLevel());
        top->reloadBalanceMiniGames();
        return;
    }
    if (own) {
        if (hasFree)
            toast->push_back(text("txt_rechac_coin_notify") + WSupport::convertMoneyAndAddDot(free));
        if (hasGold)
            toast->push_back(text("txt_rechac_gem_notify") + WSupport::convertMoneyAndAddDot(gold));
        uint32_t points = 0;
        if (push.getVipExp(points))
            user->setVipExp(static_cast<int>(points));
        if (hasVipLevel && static_cast<int>(vipLevel) > user->getVipLevel()) {
            user->setVipLevel(static_cast<int>(vipLevel));
            top->showBoxVip(1, static_cast<int>(vipLevel));
        }
    }
    updateChangeBalance(name, gold, free, static_cast<int>(vipLevel));
}

void BaseGameScene::showJackpot(IconHuInGame* icon, unsigned int amount) {
    m_jackpotIcon = icon;
    icon->reloadBalance(amount);
    schedule(
        kJackpotTimer, [this](float dt) { progressGetHuBalance(dt); }, kJackpotPollSeconds);
}

void BaseGameScene::progressGetHuBalance(float) {
    sendTokenOnly(kJackpotPoll);
}

void BaseGameScene::executeGetHuBalanceNotify(const Message& message) {
    uint32_t amount = 0;
    message.getUInt32(kJackpotTag, amount);
    if (m_jackpotIcon)
        m_jackpotIcon->reloadBalance(amount);
}

void BaseGameScene::onKeyBack() {
    if (overlayKeyBack())
        return;
    btnBackClick();
}

bool BaseGameScene::overlayKeyBack() {
    return TopLayer::getInstance()->onKeyBack();
}

void BaseGameScene::btnBackClick() {
    playEffect("snd_click.mp3");
    processAskQuitGame();
}

void BaseGameScene::processAskQuitGame() {
    TopLayer::getInstance()->showProcess();
    sendTokenOnly(kAskLeave);
}

void BaseGameScene::executeAskQuitGameResponse(const Message& message) {
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    const auto answer = mp::views::readAs<MpAskLeaveTableResponseMessage>(message);
    const int code = static_cast<int>(answer.getErrorCode());
    if (code == 0) {
        top->dialogHidden(-1);
        WHelper::getInstance()->closeKeyboard();
        uint8_t tournament = 0;
        message.getUInt8(105, tournament);
        m_leaving = true;
        if (tournament == 1)
            toHub(kSceneMatch);
        else
            backToLobby();
    } else if (code == kLeaveRefusedToast) {
        ToastLayer::getInstance()->push_back(text("txt_three_tree_out_when_gaming"));
    } else if (code == kLeavePenalty) {
        uint32_t penalty = 0;
        answer.getPenaltyBalance(penalty);
        top->notificationInClient(
            kPenaltyNotice, WSupport::convertMoneyAndAddDot(penalty),
            [penalty] {
                // The penalty is paid in the room's money kind.
                UserInfo* user = UserInfo::getInstance();
                const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
                const int64_t balance = gold ? user->getBalanceGold() : user->getBalanceFree();
                const auto left = static_cast<unsigned>(std::max<int64_t>(0, balance - penalty));
                if (gold)
                    user->setBalanceGold(left);
                else
                    user->setBalanceFree(left);
                // The notice may outlive the table that showed it: the running table leaves.
                if (auto* table = dynamic_cast<BaseGameScene*>(engine::Stage::instance().getRunningScene()))
                    table->progressQuitTable();
                TopLayer::getInstance()->reloadBalanceMiniGames();
            },
            [] {});
    } else {
        top->notificationFromServer(code, answer.getErrorDesciption(), nullptr, nullptr, nullptr);
    }
}

void BaseGameScene::progressQuitTable() {
    if (m_leaving)
        return;
    m_leaving = true;
    sendTokenOnly(kLeaveTable);
    TopLayer::getInstance()->dialogHidden(-1);
    WHelper::getInstance()->closeKeyboard();
    backToLobby();
}

std::string BaseGameScene::itos(int value) {
    return TextFormat::fill("%02d", value);
}

bool BaseGameScene::isPlaying() {
    return false;
}

StructTaLaPlayer BaseGameScene::getInfoByUserName(std::string) {
    return {};
}

void BaseGameScene::updateChangeBalance(std::string, unsigned int, unsigned int, int) {}

void BaseGameScene::reloadBalanceByMiniGame() {
    UserInfo* user = UserInfo::getInstance();
    updateChangeBalance(user->getUserName(), user->getBalanceGold(), user->getBalanceFree(),
                        user->getVipLevel());
}

bool BaseGameScene::isHost() const {
    return false;
}

engine::Vec2 BaseGameScene::getPositionByUserName(const std::string&) const {
    return engine::Vec2(0, 0);
}

void BaseGameScene::topUpClicked() {
    TopLayer* top = TopLayer::getInstance();
    if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1) {
        BoxRechacIngame* box = top->getBoxRechacInGame();
        box->showNodeRechargeGold();
        box->setPosition(0, 0);
        box->setVisible(true);
    } else {
        top->progressLoadRateChipToCoin(0);
    }
}

void BaseGameScene::sendKeepAlive() {
    auto* ping = new Message(kKeepAlive);
    ping->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(ping, false);
}

void BaseGameScene::newMessageEffect(const std::string&) {}
