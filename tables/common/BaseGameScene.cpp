// The table base: taking the overlay over, the poll, leaving, and the stand-in's look.
#include "tables/common/BaseGameScene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/StandInScreen.h"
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
#include "shell/Config.h"
#include "shell/UserInfo.h"
#include "tables/common/IconHuInGame.h"

namespace {

constexpr int kLayersZ = 998;
constexpr unsigned int kSeatTaken = 256;
constexpr unsigned int kSeatLeft = 257;
constexpr unsigned int kBalanceChange = 275;
constexpr unsigned int kKeepAlive = 32;
constexpr unsigned int kLeaveTable = 42;
constexpr uint8_t kJackpotChange = 10;
constexpr uint8_t kReasonOutOfMoney = 2;
constexpr uint8_t kReasonIdle = 3;
constexpr uint8_t kReasonSignedInElsewhere = 4;
constexpr int kKickedIdle = 145;
constexpr int kSignedInElsewhere = 144;
constexpr size_t kMaxTablePassword = 10;

const engine::Color4 kFelt(18, 70, 48, 255);
const engine::Color4 kRail(10, 38, 26, 255);
constexpr float kRailHeight = 70;
constexpr float kSeatTop = 330;
constexpr float kSeatStep = 30;

// The overlay's and the floating mini games' messages, which reach the overlay at a table too.
bool forOverlay(unsigned int type) {
    switch (type) {
        case 29:
        case 80:
        case 96:
        case 111:
        case 159:
        case 161:
        case 214:
        case 277:
        case 279:
        case 532:
            return true;
        default:
            return (type >= 189 && type <= 211 && type % 2 == 1) || (type >= 282 && type <= 286);
    }
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

engine::Label* addLabel(engine::Node* parent, const engine::Vec2& at, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// The hub, made the running scene at once, on the room list of the game or on the main screen.
void backToLobby() {
    UserInfo* user = UserInfo::getInstance();
    BaseScene* hub = BaseScene::getInstance();
    if (user->getGameId() == BaseGameScene::kMiniGameId)
        hub->replaceScene(kSceneMain, 0, "");
    else
        hub->jumpScene(kSceneRoom, user->getGameId(), 1);
    engine::Stage::instance().replaceScene(hub);
}

// The notice of a removal that sends the player to the login screen when its button is pressed.
void toLoginAfter(int code) {
    TopLayer::getInstance()->notificationInClient(
        code,
        [] {
            TopLayer::getInstance()->dialogHidden(-1);
            WHelper::getInstance()->closeKeyboard();
            BaseScene* hub = BaseScene::getInstance();
            hub->replaceScene(kSceneLogin, 0, "");
            engine::Stage::instance().replaceScene(hub);
        },
        nullptr);
}

}  // namespace

BaseGameScene::BaseGameScene(Look look) : m_look(look) {
    TopLayer* top = TopLayer::getInstance();
    top->setTypeSetting(1);
    top->getBoxSetting()->setFuncOnChangePassClickedInGame([this] { showDialogChangeInfoTable(""); });
    top->setFuncReloadBalance([this] { reloadBalanceByMiniGame(); });
    top->getBoxChat()->clearEmo();
    top->getBoxChat()->clearChat();
}

BaseGameScene::~BaseGameScene() {
    engine::Log::print("~BaseGameScene\n");
    // A table is left for a hub, built before the table goes. Without one the program is ending
    // and the services the hand-back would reach are gone or going: nothing is started again.
    if (!BaseScene::existing())
        return;
    MpClientManager* manager = MpClientManager::getInstance();
    manager->connect(configuration::Config::getHostIp(), configuration::Config::getHostPort(), false);
    TopLayer* top = TopLayer::getInstance();
    top->getBoxChat()->clearEmo();
    top->getBoxChat()->clearChat();
    top->setTypeSetting(0);
    top->setFuncGetPositionByName([](const std::string&) { return engine::Vec2(0, 0); });
    top->setCheckIsHost(nullptr);
    top->setIsBaseScene(false);
    // The overlay's callbacks must not reach this table once it is gone.
    top->getBoxSetting()->setFuncOnChangePassClickedInGame([] {});
    auto* refresh = new MpLoadTableRequestMessage();
    refresh->setTokenId(UserInfo::getInstance()->getTokenId());
    refresh->setRoomID(static_cast<uint32_t>(UserInfo::getInstance()->getRoomId()));
    manager->sendMessage(refresh, false);
    top->getBoxChat()->setVisible(false, false);
}

bool BaseGameScene::init() {
    if (!WScene::init())
        return false;
    initScene();
    layOut();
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
    schedule(
        "updateExcuteMsg", [this](float dt) { updateExcuteMsg(dt); }, 0);
    schedule(
        "keepAlive", [this](float) { sendKeepAlive(); }, kKeepAliveSeconds);
    registerKeyback();
}

void BaseGameScene::layOut() {
    const engine::Size& size = getVisibleSize();
    addChild(engine::LayerColor::create(kFelt, size.width, size.height), -2);
    engine::LayerColor* rail = engine::LayerColor::create(kRail, size.width, kRailHeight);
    rail->setPosition(0, size.height - kRailHeight);
    addChild(rail, -1);
    m_title = addLabel(this, engine::Vec2(size.width / 2, size.height - kRailHeight / 2), 0.6f);
    WXmlReader::getInstance()->setTextOf(m_title, TextFormat::fill("txt_game_%d_name", m_look.gameId));
    WXmlReader::getInstance()->setTextOf(addLabel(this, engine::Vec2(size.width / 2, kSeatTop + 40), 0.45f),
                                         "txt_table_players");
    m_note = addLabel(this, engine::Vec2(size.width / 2, 120), 0.45f);
    m_leave = StandInScreen::addKeyButton(this, "txt_table_leave", engine::Vec2(110, 50),
                                          [this] { progressQuitTable(); });
    if (m_look.topUp)
        m_topUp = StandInScreen::addKeyButton(this, "txt_table_top_up", engine::Vec2(size.width - 110, 50),
                                              [] { topUpClicked(); });
    if (m_look.jackpot) {
        m_jackpot = IconHuInGame::create();
        m_jackpot->setPosition(size.width - 60, size.height - kRailHeight / 2);
        addChild(m_jackpot);
    }
}

void BaseGameScene::setPlayers(std::vector<StructTaLaPlayer> players) {
    if (players.size() > kMaxSeats) {
        engine::Log::print("BaseGameScene: %zu players, the first %zu shown\n", players.size(), kMaxSeats);
        players.resize(kMaxSeats);
    }
    m_players = std::move(players);
    UserInfo::getInstance()->setLstPlayer(m_players);
    showSeats();
}

void BaseGameScene::setNote(const std::string& note) {
    m_note->setString(note);
}

void BaseGameScene::showSeats() {
    for (engine::Label* label : m_seatLabels)
        label->removeFromParent();
    m_seatLabels.clear();
    const std::string host = text("txt_table_host");
    float y = kSeatTop;
    for (const StructTaLaPlayer& player : m_players) {
        const std::string name = player.fullName.empty() ? player.userName : player.fullName;
        std::string line = name + "  " + WSupport::convertMoneyAndAddDot(player.balance);
        if (player.roomMaster == 1)
            line += "  " + host;
        engine::Label* label = addLabel(this, engine::Vec2(getVisibleSize().width / 2, y), 0.45f);
        label->setString(line);
        if (player.userName == UserInfo::getInstance()->getUserName())
            label->setColor(engine::Color3(255, 210, 0));
        m_seatLabels.push_back(label);
        y -= kSeatStep;
    }
}

void BaseGameScene::updateExcuteMsg(float) {
    if (m_leaving)
        return;
    std::unique_ptr<Message> message = MpManager::getInstance()->takeMessenger();
    if (!message)
        return;
    const unsigned int type = message->getType();
    if (forOverlay(type)) {
        TopLayer::getInstance()->executePacket(message.get());
    } else if (type == kSeatLeft) {
        executeKickBecauseNotReadyNotify(*message);
        uint8_t reason = 0;
        if (!BaseScene::isOwnKick(*message, reason))
            executePacket(std::move(message));
    } else if (type == kBalanceChange) {
        executeBalanceChangeNotify(*message);
    } else {
        executePacket(std::move(message));
    }
}

void BaseGameScene::executePacket(std::unique_ptr<Message> message) {
    const unsigned int type = message->getType();
    if (type == kSeatTaken) {
        const auto push = mp::views::readAs<MpJoinTableNotifyMessage>(*message);
        StructTaLaPlayer player;
        push.getUsername(player.userName);
        push.getFullname(player.fullName);
        push.getBalance(player.balance);
        push.getPosition(player.position);
        uint8_t host = 0;
        message->getUInt8(105, host);
        player.roomMaster = host;
        std::vector<StructTaLaPlayer> players = m_players;
        players.erase(
            std::remove_if(players.begin(), players.end(),
                           [&](const StructTaLaPlayer& p) { return p.userName == player.userName; }),
            players.end());
        players.push_back(player);
        setPlayers(std::move(players));
    } else if (type == kSeatLeft) {
        std::string name;
        mp::views::readAs<MpLeaveTableNotifyMessage>(*message).getUsername(name);
        std::vector<StructTaLaPlayer> players = m_players;
        players.erase(std::remove_if(players.begin(), players.end(),
                                     [&](const StructTaLaPlayer& p) { return p.userName == name; }),
                      players.end());
        setPlayers(std::move(players));
    }
}

void BaseGameScene::executeKickBecauseNotReadyNotify(const Message& message) {
    uint8_t reason = 0;
    if (!BaseScene::isOwnKick(message, reason))
        return;
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    WHelper::getInstance()->closeKeyboard();
    if (reason == kReasonIdle) {
        toLoginAfter(kKickedIdle);
    } else if (reason == kReasonSignedInElsewhere) {
        BaseScene::dropSignedInElsewhere();
        toLoginAfter(kSignedInElsewhere);
    } else {
        if (reason == kReasonOutOfMoney)
            UserInfo::getInstance()->setIsKickByOutMoney(true);
        m_leaving = true;
        backToLobby();
    }
    top->getBoxChat()->clearChat();
    top->hideBoxPlayerInfo();
}

void BaseGameScene::executeBalanceChangeNotify(const Message& message) {
    const auto push = mp::views::readAs<MpBalanceChangeNotifyMessage>(message);
    UserInfo* user = UserInfo::getInstance();
    std::string name;
    push.getUsername(name);
    if (name != user->getUserName())
        return;
    uint8_t type = 0;
    push.getType(type);
    if (type == kJackpotChange) {
        std::string description;
        push.getDescription(description);
        TopLayer::getInstance()->noHuInGame(
            static_cast<unsigned>(std::strtoul(description.c_str(), nullptr, 10)));
        return;
    }
    uint32_t points = 0;
    if (push.getVipExp(points))
        user->setVipExp(static_cast<int>(points));
    uint32_t level = 0;
    if (push.getVipLevel(level) && static_cast<int>(level) > user->getVipLevel()) {
        user->setVipLevel(static_cast<int>(level));
        TopLayer::getInstance()->showBoxVip(1, static_cast<int>(level));
    }
}

void BaseGameScene::showDialogChangeInfoTable(std::string current) {
    TopLayer* top = TopLayer::getInstance();
    top->hideBoxSetting();
    top->showEditTextDialog(
        text("txt_title_setting_table"), text("txt_login_password_hint"),
        [] {
            TopLayer* overlay = TopLayer::getInstance();
            const std::string password = overlay->getBoxDialog()->getText();
            if (password.size() > kMaxTablePassword) {
                ToastLayer::getInstance()->push_back(text("txt_login_password_table_error"));
                return;
            }
            auto* change = new MpChangeTableInfoRequestMessage();
            change->setTokenId(UserInfo::getInstance()->getTokenId());
            change->setPassword(password);
            MpClientManager::getInstance()->sendMessage(change, false);
            overlay->dialogHidden(-1);
            overlay->showBoxSetting();
        },
        [] {
            TopLayer::getInstance()->dialogHidden(-1);
            TopLayer::getInstance()->showBoxSetting();
        });
    top->getBoxDialog()->setText(current);
}

void BaseGameScene::onKeyBack() {
    if (TopLayer::getInstance()->onKeyBack())
        return;
    progressQuitTable();
}

void BaseGameScene::progressQuitTable() {
    if (m_leaving)
        return;
    m_leaving = true;
    auto* leave = new Message(kLeaveTable);
    leave->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(leave, false);
    TopLayer::getInstance()->dialogHidden(-1);
    WHelper::getInstance()->closeKeyboard();
    backToLobby();
}

void BaseGameScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free, int) {
    for (StructTaLaPlayer& player : m_players) {
        if (player.userName == userName)
            player.balance = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
    }
    showSeats();
}

void BaseGameScene::reloadBalanceByMiniGame() {
    UserInfo* user = UserInfo::getInstance();
    updateChangeBalance(user->getUserName(), user->getBalanceGold(), user->getBalanceFree(),
                        user->getVipLevel());
}

bool BaseGameScene::isHost() const {
    const std::string& own = UserInfo::getInstance()->getUserName();
    return std::any_of(m_players.begin(), m_players.end(),
                       [&](const StructTaLaPlayer& p) { return p.userName == own && p.roomMaster == 1; });
}

engine::Vec2 BaseGameScene::getPositionByUserName(const std::string& userName) const {
    for (size_t i = 0; i < m_players.size() && i < m_seatLabels.size(); ++i) {
        if (m_players[i].userName == userName)
            return m_seatLabels[i]->getPosition();
    }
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
