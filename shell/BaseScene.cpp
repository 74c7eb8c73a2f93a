// The hub's life, its overlay wiring, the back key and the small operations that belong to no
// single area of the lobby traffic.
#include "shell/BaseScene.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/Stage.h"
#include "kit/WClock.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxSetting.h"
#include "overlay/BoxVip.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/LoginScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"

BaseScene* BaseScene::s_instance = nullptr;

namespace {
// The time zone server times are shown in from the hub on.
constexpr int kServerTimeZone = 7;
// A table password holds 1 to 10 characters.
constexpr size_t kMaxTablePassword = 10;
// The join request of a bet room and its tags.
constexpr unsigned int kJoinBetTableRequest = 186;
constexpr unsigned int kRoomIdTag = 12;
constexpr unsigned int kTokenTag = 0;

// The overlay and its boxes outlive every hub: the callbacks the hub hands them reach the hub
// that exists when they run, and do nothing at a table, where there is none.
template <class F>
auto onHub(F f) {
    return [f](auto&&... args) {
        if (BaseScene* hub = BaseScene::existing())
            f(hub, std::forward<decltype(args)>(args)...);
    };
}
}  // namespace

BaseScene* BaseScene::getInstance() {
    if (s_instance)
        return s_instance;
    auto* hub = new BaseScene();
    s_instance = hub;
    hub->initScene();
    hub->schedule(
        "updateExecuteMsg", [hub](float dt) { hub->updateExecuteMsg(dt); }, kPollSeconds);
    hub->registerKeyback();
    hub->autorelease();
    return hub;
}

BaseScene::BaseScene() {
    wireOverlay();
    UserInfo::getInstance()->setIsInTournament(false);
    engine::Log::print("getTimeZone: %d\n", WClock::getTimeZone());
    WClock::setTimeZoneCurrent(kServerTimeZone);
}

BaseScene::~BaseScene() {
    if (s_instance == this)
        s_instance = nullptr;
    // The player-info box outlives the hub; its send-mail action must not reach a dead one. The
    // box is held, not looked up: the overlay may already be gone when the last hub goes.
    if (m_playerInfoBox)
        m_playerInfoBox->setFuncSendMail([](std::string, std::string) {});
}

void BaseScene::wireOverlay() {
    TopLayer* overlay = TopLayer::getInstance();
    BoxSetting* setting = overlay->getBoxSetting();
    setting->setfuncSendMail(
        onHub([](BaseScene* hub) { hub->replaceScenes(kSceneMail, 0, kOperatorAccount, kOperatorAccount); }));
    setting->setType(0);
    m_playerInfoBox = overlay->getBoxPlayerInfo();
    m_playerInfoBox->setFuncSendMail(onHub([](BaseScene* hub, std::string receiver, std::string second) {
        hub->sendMail(std::move(receiver), std::move(second));
    }));
    overlay->getBoxVip()->setfuncTopUp(onHub([](BaseScene* hub) {
        TopLayer::getInstance()->getBoxVip()->hide();
        hub->replaceScene(kSceneChac, hub->m_roomGameId, "0");
    }));
    overlay->setFuncChangePass(
        onHub([](BaseScene* hub, std::string oldPassword, std::string newPassword, std::string repeated) {
            hub->progressChangePass(std::move(oldPassword), std::move(newPassword), std::move(repeated));
        }));
    overlay->setFunLoadInfo(onHub([](BaseScene* hub, std::string userName) {
        hub->progressGoToInfoSceneForBoxInfo(std::move(userName));
    }));
    overlay->setFuncUnLockTable(onHub([](BaseScene* hub, int tableId, std::string password) {
        hub->progressUnlockTable(tableId, std::move(password));
    }));
    overlay->setFuncReloadBalance(onHub([](BaseScene* hub) { hub->reloadBalanceForMiniGame(); }));
    overlay->setIsBaseScene(true);
    // The lobby's fourth entry, captioned with the notice title, shows the operator's notice page.
    setting->setFuncOnChangePassClickedInGame([] {
        if (configuration::Config::getNoticePage().empty())
            TopLayer::getInstance()->pageNotConfigured("notification_page");
        else
            WHelper::getInstance()->showWebviewNotification("");
    });
    // The lost-connection notice's OK: the lobby's login screen, on this hub or on a new one.
    auto backToLogin = [] {
        BaseScene* hub = BaseScene::getInstance();
        if (engine::Stage::instance().getRunningScene() != hub)
            engine::Stage::instance().replaceScene(hub);
        hub->replaceScene(kSceneLogin, 0, "");
    };
    MpClientManager::setBackToLogin(backToLogin);
    overlay->setBackToLogin(backToLogin);
}

void BaseScene::initScene() {
    setTag(kLobbyTag);
    TopLayer::getInstance()->resetClient();
    TopLayer::getInstance()->resetServer();
    attachLayers();
    replaceScene(kSceneLogin, 0, "");
    addCurtain();
}

void BaseScene::attachLayers() {
    NotificationLayer* notice = NotificationLayer::getInstance();
    const engine::Size& size = getVisibleSize();
    engine::Node* layers[] = {TopLayer::getInstance(), notice, ToastLayer::getInstance()};
    for (engine::Node* layer : layers) {
        // Moved, not cleaned up: the layers keep their timers and actions from scene to scene.
        layer->retain();
        layer->removeFromParent(engine::Cleanup::No);
        // At the top edge: 70 lower the strip ran over the top bar's balances.
        if (layer == notice)
            layer->setPosition(size.width / 2, size.height - notice->getContentSize().height / 2);
        addChild(layer, kOverlayZ);
        layer->release();
    }
}

void BaseScene::addCurtain() {
    m_curtain = engine::LayerColor::create(engine::Color4(0, 0, 0, 0));
    addChild(m_curtain, kCurtainZ);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(false);
    engine::LayerColor* curtain = m_curtain;
    listener->onTouchBegan = [curtain](engine::Touch*, engine::Event*) {
        return curtain->getNumberOfRunningActions() > 0 || curtain->getOpacity() > 1;
    };
    engine::Stage::instance().input().addListener(listener, curtain);
}

void BaseScene::onKeyBack() {
    if (!m_currentScene || m_curtain->getNumberOfRunningActions() > 0)
        return;
    if (TopLayer::getInstance()->onKeyBack())
        return;
    static_cast<WScene*>(m_currentScene)->onKeyBack();
}

void BaseScene::progressJoinRoom(int roomId) {
    TopLayer::getInstance()->showProcess();
    UserInfo* user = UserInfo::getInstance();
    MpClientManager::getInstance()->connect(user->getGameIp(), user->getGamePort(), false);
    auto* message = new Message(kJoinBetTableRequest);
    message->addUInt32(kRoomIdTag, static_cast<uint32_t>(roomId));
    message->addString(kTokenTag, user->getTokenId());
    MpClientManager::getInstance()->sendMessage(message, true);
}

void BaseScene::progressUnlockTable(int tableId, std::string password) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpJoinTableRequestMessage>(
        true,
        [&](auto& m) {
            m.setTableID(static_cast<uint32_t>(tableId));
            m.setPasswords(password);
        },
        Via::Current);
}

void BaseScene::sendMail(std::string receiver, std::string second) {
    replaceScenes(kSceneMail, 0, std::move(receiver), std::move(second));
}

void BaseScene::progressGoToInfoSceneForBoxInfo(std::string userName) {
    replaceScene(kScenePlayerInfo, 0, std::move(userName));
    TopLayer::getInstance()->hideBoxPlayerInfo();
}

std::vector<std::string> BaseScene::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}

void BaseScene::connectLobby() {
    MpClientManager::getInstance()->connect(configuration::Config::getHostIp(),
                                            configuration::Config::getHostPort(), false);
}

void BaseScene::sendRequest(Message* message, bool awaitReply) {
    connectLobby();
    MpClientManager::getInstance()->sendMessage(message, awaitReply);
}

// --- Actions handed to the overlay's boxes ---

void BaseScene::tablePasswordOk(int tableId) {
    const std::string password = TopLayer::getInstance()->getBoxDialog()->getText();
    if (!password.empty() && password.size() <= kMaxTablePassword) {
        progressUnlockTable(tableId, password);
        return;
    }
    ToastLayer::getInstance()->push_back(
        WXmlReader::getInstance()->getNodeTextByTagName("txt_login_password_table_error"));
}

void BaseScene::hideDialogAction() {
    TopLayer::getInstance()->dialogHidden(-1);
}

void BaseScene::registrationDone() {
    if (!m_currentScene || m_currentScene->getTag() != kSceneLogin)
        return;
    auto* login = static_cast<LoginScene*>(m_currentScene);
    login->registerSuccess();
    login->autoLoginAfterRegister();
}

void BaseScene::kickedNoticeOk() {
    replaceScene(kSceneLogin, 0, "");
}

void BaseScene::joinTableTopUp(int tab) {
    replaceScene(kSceneShorecha, tab, "");
}

void BaseScene::acceptTableInvitation(const std::string& gameIp, const std::string& gamePort, int roomValue,
                                      int gameId, int roomLevel, int tableId) {
    freeInvitations();
    UserInfo* user = UserInfo::getInstance();
    user->setGameIp(gameIp);
    user->setGamePort(gamePort);
    user->setRoomId(roomValue - 1);
    user->setGameId(gameId);
    user->setRoomLevel(roomLevel);
    progressJoinTable(tableId, false, 1);
}

void BaseScene::acceptTournamentInvitation(const std::string& gameIp, const std::string& gamePort,
                                           int tableId) {
    freeInvitations();
    UserInfo::getInstance()->setGameIp(gameIp);
    UserInfo::getInstance()->setGamePort(gamePort);
    progressJoinTableMatchInvite(tableId);
}

void BaseScene::refuseInvitations() {
    freeInvitations();
    m_invitationsRefused = true;
    UserInfo::getInstance()->setShowInvite(false);
}

void BaseScene::freeInvitations() {
    m_pendingInvitations.clear();
    m_inviterNames.clear();
}
