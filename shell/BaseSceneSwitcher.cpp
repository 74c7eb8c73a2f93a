// The hub's screen switcher: one lobby screen at a time as the hub's child, tagged with its
// SceneType, its callbacks wired to the hub's request builders and to further switches.
#include "account/ChacScene.h"
#include "account/LuckyScene.h"
#include "account/MailScene.h"
#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "account/ShorechaScene.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "lobby/EventScene.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "lobby/MatchScene.h"
#include "lobby/RoomScene.h"
#include "lobby/TopScene.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxSetting.h"
#include "overlay/NotificationLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

namespace {
// The sentinel texts the screens pass each other.
const char* const kReloadLevelOne = "1";
// Passed as the flag of kSceneShop, it makes createShop show the shop page whatever the reward
// status is. The player-info screen's shop callback sends it.
const char* const kOpenShop = "pemrol";
const char* const kPriorityBalance = "wexo";
// The lottery's game id: the main screen's room choice opens the lottery screen for it.
constexpr int kLotteryGameId = 55;
// The client notice that asks to confirm the log-out.
constexpr int kLogoutNotice = 9;
// The Tai Xiu rooms of the main screen.
constexpr int kTaiXiuGameId = 50;
constexpr int kTaiXiuLevel = 3;
}  // namespace

// The one flag is handed on as both flags, so a mail opened this way gets the same text as
// receiver name and partner name: replaceScene(kSceneMail, 0, "lan") drafts to "lan" with partner
// "lan". A caller whose two names differ has to call replaceScenes.
void BaseScene::replaceScene(SceneType type, int value, std::string flag) {
    replaceScenes(type, value, flag, flag);
}

// Any type but the room is ignored, and so is the last argument. The empty flag matters:
// createRoom then keeps the play type and coin type stored in UserInfo instead of setting its
// starting pair.
void BaseScene::jumpScene(SceneType type, int value, int) {
    if (type == kSceneRoom)
        replaceScene(kSceneRoom, value, "");
}

// Takes the old screen down first, then builds and wires the new one, and adds it to the hub last.
// The requests a builder sends therefore go out before its screen has a parent.
void BaseScene::replaceScenes(SceneType type, int value, std::string flag1, std::string flag2) {
    // A Facebook sign-in sets its handler again when it starts.
    WHelper::getInstance()->setFuncFacebook([](std::string, std::string, std::string, std::string) {});
    // With no screen up, the type, value and flags asked for are all dropped, and the invitation
    // state below is left untouched.
    if (!m_currentScene) {
        // The hub's first switch always shows the login screen.
        m_currentScene = createLogin();
        addChild(m_currentScene, kScreenZ);
        return;
    }
    // Asking for the screen already shown does nothing, even with another value: from the room
    // screen of game 50, a switch to the room of game 51 is ignored. The event screen is exempt
    // because its overtime callback reloads it by switching to itself.
    if (m_currentScene->getTag() == type && type != kSceneEvent)
        return;
    UserInfo* user = UserInfo::getInstance();
    // A player's refusal of invitations lasts until the next switch to the login screen, so it
    // does not carry over to whoever signs in next.
    if (type == kSceneLogin)
        m_invitationsRefused = false;
    if (type == kSceneRoom) {
        if (user->getLeaved())
            user->setLeaved(false);
        // Invitations show on the room screen alone, and there only while they are not refused; a
        // switch to any other screen turns them off.
        user->setShowInvite(!m_invitationsRefused);
    } else {
        user->setShowInvite(false);
    }
    // Detached at once (its exit hooks run now), released at the frame's end.
    m_currentScene->removeFromParent();
    // Cleared before the new screen is built, so that nothing called by a builder can reach the
    // detached screen through this pointer.
    m_currentScene = nullptr;
    engine::Node* screen = createScreen(type, value, flag1, flag2);
    if (!screen)
        return;
    // For the friends screen this stores the same pointer again, since createFriend has already
    // set it.
    m_currentScene = screen;
    addChild(m_currentScene, kScreenZ);
}

// Picks the builder and passes on just what that builder reads. The value is a game id for the
// room and a tab for the two exchange screens; the others ignore it, so the game id that many Back
// callbacks send with kSceneMain has no effect. The second flag reaches the mail screen alone.
engine::Node* BaseScene::createScreen(SceneType type, int value, const std::string& flag1,
                                      const std::string& flag2) {
    // A new SceneType needs its case here. Without one the result is null, and by then
    // replaceScenes has already removed the old screen, so the hub is left with none.
    switch (type) {
        case kSceneLogin: {
            // The server's notices are for a signed-in player: none scrolls over the login screen.
            NotificationLayer::getInstance()->clear();
            engine::Node* login = createLogin();
            progressLeaveChatRoom();
            return login;
        }
        case kSceneMain:
            return createMain();
        case kSceneShop:
            return createShop(flag1);
        case kSceneRoom:
            return createRoom(value, flag1);
        case kSceneTop:
            return createTop(flag1);
        case kSceneFriend:
            return createFriend();
        case kScenePlayerInfo:
            return createPlayerInfo(flag1);
        case kSceneChac:
            return createChac(flag1);
        case kSceneMail:
            return createMail(flag1, flag2);
        case kSceneLucky:
            return createLucky();
        case kSceneEvent:
            return createEvent();
        case kSceneXoso:
            return createXoso();
        case kSceneMatch:
            return createMatch();
        case kSceneShorecha:
            return createExchange<ShorechaScene>(value);
        case kSceneReward:
            return createExchange<RewardScene>(value);
    }
    return nullptr;
}

// With the main screen as the back screen, a screen that leaves the lobby chat room leaves it
// while it is wired, not when Back is pressed.
std::function<void()> BaseScene::backByBackScreen(bool leaveChatRoom) {
    // Gives the Back action for screens that can be opened from the main screen or from a room.
    // m_backScene is set by createMain and createRoom, so Back leads to whichever of the two was
    // built last. The room case leaves no chat room, because createRoom has done so already.
    if (m_backScene == kSceneMain) {
        if (leaveChatRoom)
            progressLeaveChatRoom();
        return [this] { replaceScene(kSceneMain, m_roomGameId, ""); };
    }
    // The game id is read when Back is pressed, not when it is wired. The reload flag makes the
    // rebuilt room start from four players and chips, so a filter the player had chosen before
    // going to the shop is not kept.
    if (m_backScene == kSceneRoom)
        return [this] { replaceScene(kSceneRoom, m_roomGameId, kReloadLevelOne); };
    // With neither screen recorded the result is an empty function. createChac tests for that to
    // keep its own Back; the other callers hand it on as it is.
    return nullptr;
}

// Shared by the hub's first switch and the kSceneLogin case of createScreen. Clearing the notices
// and leaving the chat room stay in that case, so neither happens at the first switch.
engine::Node* BaseScene::createLogin() {
    LoginScene* login = LoginScene::scene();
    login->setTag(kSceneLogin);
    login->setFuncLogin(
        [this](std::string user, std::string password) { progressLogin(std::move(user), password); });
    login->setFuncForgetPass([this](std::string user) { progressForgotPasswords(std::move(user)); });
    login->setFuncRegister([this](StructRegisterInfo info) { return progressRegister(std::move(info)); });
    login->setFuncLoginFacebook([this] { progressWithFacebook(); });
    login->setFuncLoginGoogle([this] { progressWithGoogle(); });
    return login;
}

// Makes the main screen the return point both for the screens that use backByBackScreen and for
// the player-info screen. The last room's game id is left as it was.
engine::Node* BaseScene::createMain() {
    m_backScene = kSceneMain;
    m_infoBackScene = kSceneMain;
    progressGetListGame();
    MainScene* main = MainScene::scene();
    main->setTag(kSceneMain);
    // The level goes into UserInfo before the switch, so it is in place when createRoom runs.
    // Choosing game 50 at level 3 stores 3 and opens the room for 50; choosing game 55 opens the
    // lottery and stores no level.
    main->setFuncGoRoom([this](int gameId, int level) {
        if (gameId == kLotteryGameId) {
            replaceScene(kSceneXoso, 0, "");
            return;
        }
        UserInfo::getInstance()->setRoomLevel(level);
        replaceScene(kSceneRoom, gameId, kReloadLevelOne);
    });
    main->setFuncLoadRoomTaiXiu([this] { progressGetListRoom(kTaiXiuGameId, kTaiXiuLevel, false); });
    main->setFuncBack([] {
        // The notice outlives the screen: its OK reaches the hub that exists when it is pressed.
        TopLayer::getInstance()->notificationInClient(
            kLogoutNotice,
            [] {
                // The hub is looked up when OK is pressed instead of being captured, and with no
                // hub the press does nothing. The switch to the login screen leaves the chat room
                // once more, so progressLeaveChatRoom has to bear two calls in a row.
                if (BaseScene* hub = BaseScene::existing()) {
                    hub->progressLogout();
                    hub->progressLeaveChatRoom();
                    hub->replaceScene(kSceneLogin, 0, "");
                }
            },
            nullptr);
    });
    main->setfuncSettingShow([] { TopLayer::getInstance()->showBoxSetting(); });
    main->setfuncTopShow([this] { replaceScene(kSceneTop, 0, ""); });
    // The setter names do not match the screens they lead to: the shop callback opens the reward
    // screen and the mission callback the lucky screen, while the lucky callback switches nothing
    // and sends the share request.
    main->setFuncShopShow([this] { replaceScene(kSceneReward, 0, ""); });
    main->setFuncFriendShow([this] { replaceScene(kSceneFriend, 0, ""); });
    main->setFuncChargeShow([this](int tab) { replaceScene(kSceneShorecha, tab, ""); });
    main->setFuncGoToInfoScene(
        [this](SceneType type, int value, std::string flag) { replaceScene(type, value, std::move(flag)); });
    main->setfuncMailShow([this] { replaceScene(kSceneMail, 0, ""); });
    main->setFuncLuckyShow([this] { progressLoadShare(); });
    main->setFuncEventShow([this] { replaceScene(kSceneEvent, 0, ""); });
    main->setFuncMissionShow([this] { replaceScene(kSceneLucky, 0, ""); });
    main->setFuncGoToMatch([this] { replaceScene(kSceneMatch, 0, ""); });
    main->refreshCounterUnreadMess();
    // Works once: the first main screen built while the mark is set asks the server for the unread
    // mail and clears the mark, so coming back to the main screen does not ask again.
    if (m_mailCheckPending) {
        progressGetUnreadMess();
        m_mailCheckPending = false;
    }
    // Runs each time the main screen is built. The mail, friends, lottery and match builders do
    // not leave the chat room, so on the way back from them this is called without a leave in
    // between.
    progressJoinChatRoom();
    return main;
}

engine::Node* BaseScene::createShop(const std::string& flag1) {
    ShopScene* shop = ShopScene::scene();
    shop->setTag(kSceneShop);
    shop->setFuncItemClicked([this](int id) { progressGetDetailItem(id); });
    shop->setFuncBuyItem([this](int id) { progressBuyItem(id); });
    shop->setFuncLoadListReward([this](unsigned char type) { progressLoadRewardVip(type); });
    shop->setFuncTakeReward(
        [this](unsigned char type, StructTakeReward form) { progressTakeRewardVip(type, std::move(form)); });
    shop->setFuncBack(backByBackScreen(true));
    // The shop page opens at once when the opener asked for it by the sentinel, or when the reward
    // status is 0. In other cases the screen stays on the page it starts with.
    if (flag1 == kOpenShop || UserInfo::getInstance()->getRewardStatus() == 0)
        shop->showShop();
    return shop;
}

engine::Node* BaseScene::createRoom(int value, const std::string& flag1) {
    // Remembered for the way back: screens opened from the room return to this game through
    // m_roomGameId. The id also goes into UserInfo before the screen is made and before the first
    // list is requested.
    m_roomGameId = value;
    m_backScene = kSceneRoom;
    UserInfo* user = UserInfo::getInstance();
    user->setGameId(value);
    RoomScene* room = RoomScene::scene();
    room->setTag(kSceneRoom);
    room->setFuncChargeShow([this](int tab) { replaceScene(kSceneShorecha, tab, ""); });
    room->setFuncBack([this] { replaceScene(kSceneMain, 1, ""); });
    room->setFuncLoadBetRoom([this](unsigned char p, unsigned char m) { progressLoadBetMoney(p, m); });
    room->setFuncJoinTable([this](int roomId) { progressJoinRoom(roomId); });
    room->setFuncQuickplay([this] { progressQuickplay(); });
    progressLeaveChatRoom();
    // The first list's pair is stored as a filter tap stores its own, so that the screen shows
    // and compares against the filter of the list it shows.
    if (flag1 == kReloadLevelOne) {
        user->setPlayType(RoomScene::kFourPlayers);
        user->setCoinType(RoomScene::kChip);
    }
    // Has to follow the two setters above. With the flag "1" it asks for the four-player chip
    // list; with an empty flag, as from jumpScene, it asks for the pair stored last.
    progressLoadBetMoney(user->getPlayType(), user->getCoinType());
    return room;
}

engine::Node* BaseScene::createTop(const std::string& flag1) {
    // A profile opened from the rankings returns to the rankings. m_backScene is not touched, so
    // Back from here still leads to the main screen or the room.
    m_infoBackScene = kSceneTop;
    TopScene* top = TopScene::scene();
    top->setTag(kSceneTop);
    if (flag1 == kPriorityBalance)
        top->setIspriority(true);
    top->setFuncLoadTopBalance([this](unsigned char type) { progressGetTopBalance(type); });
    top->setFuncLoadTopLevel([this](unsigned char type) { progressGetTopLevel(type); });
    top->setFuncLoadTopGame([this](int gameId, unsigned char type) { progressGetTopGame(gameId, type); });
    // Sent while wiring, before the player-info callbacks.
    progressGetTopHeader(0);
    top->setFuncGoToInfoScene(
        [this](SceneType type, int value, std::string flag) { replaceScene(type, value, std::move(flag)); });
    top->setFuncLoadPlayerInfo([this](unsigned char type, std::string user, unsigned char gameId) {
        progressLoadPlayerInfo(type, std::move(user), gameId);
    });
    top->setFuncBack(backByBackScreen(true));
    return top;
}

engine::Node* BaseScene::createFriend() {
    m_infoBackScene = kSceneFriend;
    FriendScene* friends = FriendScene::scene();
    friends->setTag(kSceneFriend);
    friends->setFuncProgressLoadFriend([this](int page) { progressFriendLoad(page); });
    friends->setFuncProgressAddUser([this](std::string user) { progressFriendAddUser(std::move(user)); });
    friends->setFuncProgressRemoveUser(
        [this](std::string user) { progressFriendRemoveUser(std::move(user)); });
    friends->setFuncProgressFindUser([this](std::string text) { progressFriendFindUser(std::move(text)); });
    friends->setFuncProgressAnswer(
        [this](std::string user, int answer) { progressFriendAnswer(std::move(user), answer); });
    friends->setFuncLoadPlayerInfo([this](unsigned char type, std::string user, unsigned char gameId) {
        progressLoadPlayerInfo(type, std::move(user), gameId);
    });
    // The player stays in the lobby chat room while the friends screen is open, whichever screen
    // Back leads to.
    friends->setFuncBack(backByBackScreen(false));
    // The friend list loads only for the friends screen shown, which this one is from here on.
    m_currentScene = friends;
    progressFriendLoad(0);
    return friends;
}

engine::Node* BaseScene::createPlayerInfo(const std::string& flag1) {
    PlayerInfoScene* info = PlayerInfoScene::scene(flag1);
    info->setTag(kScenePlayerInfo);
    info->setFuncChangePlayerInfo([this](std::vector<std::string> fields, bool fromProfile) {
        progressChangePlayerInfo(std::move(fields), fromProfile);
    });
    info->setFuncChangePass([this](std::string oldPassword, std::string newPassword, std::string repeated) {
        progressChangePass(std::move(oldPassword), std::move(newPassword), std::move(repeated));
    });
    info->setFuncLoadInventory(
        [this](unsigned char type, std::string player) { progressLoadInventory(type, std::move(player)); });
    info->setFuncUseItem([this](unsigned char id) { progressUseItemRequest(id); });
    info->setFuncItemClicked([this](uint32_t id) { progressGetDetailItem(static_cast<int>(id)); });
    info->setFunChangePassWord();
    // The shop takes its own Back from m_backScene, so Back there leads to the main screen or the
    // room and not to this profile.
    info->setFuncForBoxInfo([this] { replaceScene(kSceneShop, m_roomGameId, kOpenShop); });
    // Only a profile opened from the main screen leaves the chat room here, then falls through to
    // the shared Back wiring. A new screen that opens profiles must set m_infoBackScene and be
    // listed here, or its value gets no Back from this switch.
    switch (m_infoBackScene) {
        case kSceneMain:
            progressLeaveChatRoom();
            [[fallthrough]];
        case kSceneTop:
        case kSceneFriend:
        case kSceneEvent:
            // The target is copied now, so a later change of m_infoBackScene cannot redirect this
            // button, while the game id is read at the press.
            info->setFuncBack([this, back = m_infoBackScene] { replaceScene(back, m_roomGameId, ""); });
            break;
        default:
            break;
    }
    progressLoadPlayerInfo(0, flag1, 0);
    return info;
}

engine::Node* BaseScene::createChac(const std::string& flag1) {
    ChacScene* chac = ChacScene::scene();
    chac->setTag(kSceneChac);
    chac->setFuncLoadExchangeRate([this](unsigned char type) { progressLoadRateChipToCoin(type); });
    // The fallback for when no back screen is recorded; the next statement replaces it when
    // backByBackScreen gives an action.
    chac->setFuncBack([this] { replaceScene(kSceneMain, m_roomGameId, ""); });
    if (std::function<void()> back = backByBackScreen(true))
        chac->setFuncBack(std::move(back));
    chac->setFuncReChange([this](std::string telco, std::string number, std::string serial) {
        progressReChac(std::move(telco), std::move(number), std::move(serial));
    });
    chac->setFuncOpenLink([this](int type) { progressOpenLink(type); });
    chac->setFuncLoadEtemetInfo([this](unsigned char kind) { progressGetListEtemetInfo(kind); });
    chac->setFuncLoadVisaInfo([this](unsigned char kind) { progressGetListVisaInfo(kind); });
    chac->setFuncGetInfoTranferMoney([this] { progressGetInfoMoneyTranfer(); });
    chac->setFuncTranfer([this](StructTranferMoney form) { progressTranferMoney(std::move(form)); });
    // Here the flag is the tab number as text, so "2" selects tab 2. The tab changes after the
    // loaders are wired, so that they are in place should the tab call them.
    chac->changeTab(static_cast<unsigned char>(WSupport::convertStringToInt(flag1)));
    progressLoadReChacPromotion();
    return chac;
}

engine::Node* BaseScene::createMail(const std::string& flag1, const std::string& flag2) {
    MailScene* mail = MailScene::scene();
    mail->setTag(kSceneMail);
    mail->setFuncBack([this] { replaceScene(kSceneMain, m_roomGameId, ""); });
    mail->setFuncLoadMail([this](int tab, int page) { progressLoadMail(tab, page); });
    mail->setFuncDeleteMal([this](int id) { progressDeleteMail(id); });
    mail->setFuncReadMal([this](int id) { progressReadMail(id); });
    mail->setFuncSendMal([this](StructMail m) { progressSendMail(std::move(m)); });
    // An empty first flag means plain reading: the first tab, first page, no draft. Otherwise the
    // first flag is the receiver and the second the partner name of a new mail.
    if (flag1.empty()) {
        mail->chooseTab(0, 0);
        return mail;
    }
    mail->enableCreateMail(true);
    // These boxes belong to the overlay and not to the hub's screen, so the switch does not take
    // them down, and they would stay up over the draft.
    TopLayer* overlay = TopLayer::getInstance();
    overlay->hideBoxSetting();
    overlay->hideBoxPlayerInfo();
    overlay->visibleBlackLayer(false);
    mail->chooseTab(2, 0);
    StructMail draft;
    draft.receiverName = flag1;
    draft.partnerName = flag2;
    draft.originFlag = 1;
    mail->showBoxMail(draft);
    return mail;
}

engine::Node* BaseScene::createLucky() {
    LuckyScene* lucky = LuckyScene::scene();
    lucky->setTag(kSceneLucky);
    // Passes false because the chat room is left below for every back screen; true would leave it
    // twice when coming from the main screen.
    lucky->setFuncBack(backByBackScreen(false));
    lucky->setFuncStartRoll([this](int type) { progressLuckyRoll(type); });
    lucky->setFuncStartOpenCard([this] { progressOpenCard(); });
    lucky->setFuncLoadTask([this] { progressLoadTaskDaily(); });
    lucky->setFuncGetReward([this](std::string taskId) { progressGetRewardTaskDaily(std::move(taskId)); });
    lucky->setFuncGiftCode([this](std::string code) { progressGiftCode(std::move(code)); });
    lucky->setFuncLoadShare([this] { progressLoadShare(); });
    lucky->setFuncConnectAcount([this](std::string account) { progressConnectAcount(std::move(account)); });
    progressLuckyInfo();
    progressLeaveChatRoom();
    return lucky;
}

engine::Node* BaseScene::createEvent() {
    m_infoBackScene = kSceneEvent;
    EventScene* event = EventScene::scene();
    event->setTag(kSceneEvent);
    event->setFuncLoadTopGame([this](int gameId, unsigned char type) { progressGetTopGame(gameId, type); });
    // The events' categories are the ones of a non-zero type; type 0 asks for the rankings'.
    event->setFuncLoadTopHeader([this] { progressGetTopHeader(1); });
    event->setFuncGoToInfoScene(
        [this](SceneType type, int value, std::string flag) { replaceScene(type, value, std::move(flag)); });
    event->setFuncLoadPlayerInfo([this](unsigned char type, std::string user, unsigned char gameId) {
        progressLoadPlayerInfo(type, std::move(user), gameId);
    });
    event->setFuncBack([this] { replaceScene(kSceneMain, m_roomGameId, ""); });
    // Builds a fresh event screen in place of this one. It depends on the exception for
    // kSceneEvent in replaceScenes, without which the call would return at once.
    event->setFuncReLoadWhenOverTime([this] { replaceScene(kSceneEvent, m_roomGameId, ""); });
    event->setFuncLoadBlackMarket([this](bool showWait) { progressLoadBlackMarket(showWait); });
    event->setFuncCheckPoint([this] { progressCheckPoint(); });
    event->setFuncExchange([this](uint32_t amount) { progressExchangeCoinToChip(amount); });
    progressLeaveChatRoom();
    return event;
}

engine::Node* BaseScene::createXoso() {
    XosoScene* xoso = XosoScene::scene();
    xoso->setTag(kSceneXoso);
    // The day must not be negative: the cast would turn -1 into 4294967295 in the request.
    xoso->setFuncGetResult([this](int day) { progressGetResultXoso(static_cast<uint32_t>(day)); });
    xoso->setFuncLoadBetted([this](int kind) { progressLoadBettedXoso(static_cast<unsigned char>(kind)); });
    xoso->setFuncBet([this](StructXoso bet) { progressBetXoso(bet); });
    xoso->setFuncBack([this] { replaceScene(kSceneMain, m_roomGameId, ""); });
    return xoso;
}

engine::Node* BaseScene::createMatch() {
    MatchScene* match = MatchScene::scene();
    match->setTag(kSceneMatch);
    match->setFuncLoadTournamentDetail([this](uint32_t id) { progressLoadTournamentDetail(id); });
    match->setFuncRegisterTournament([this](uint32_t id) { progressRegisterTournament(id); });
    match->setFuncLoadTablesTournament([this](uint32_t id) { progressLoadTablesTournament(id); });
    match->setFuncBack([this] { replaceScene(kSceneMain, m_roomGameId, ""); });
    // The list is requested at once, while details, registration and tables wait for the screen to
    // ask with a tournament id.
    progressLoadListTournament();
    return match;
}

// One body for both exchange screens, so a type used here must have all the setters below. It must
// also derive from ExchangeScreen, since reloadBalanceForMiniGame casts to that class by the tag.
// Every type but RewardScene gets the kSceneShorecha tag, so a third screen would need a tag of
// its own.
template <class Screen>
engine::Node* BaseScene::createExchange(int value) {
    Screen* screen = Screen::scene();
    screen->setTag(std::is_same_v<Screen, RewardScene> ? kSceneReward : kSceneShorecha);
    screen->setFuncReChange([this](std::string telco, std::string number, std::string serial) {
        progressReChac(std::move(telco), std::move(number), std::move(serial));
    });
    screen->setFuncTranferMoney([this](StructTranferMoney form) { progressTranferMoney(std::move(form)); });
    screen->setFuncLoadExchangeRate([this](unsigned char type) { progressLoadRateChipToCoin(type); });
    screen->setFuncExchange([this](std::string offer) { progressExchangeChipToCoin(std::move(offer)); });
    screen->setFuncLoadListReward([this](unsigned char type) { progressLoadRewardVip(type); });
    screen->setFuncTakeReward(
        [this](unsigned char type, StructTakeReward form) { progressTakeRewardVip(type, std::move(form)); });
    screen->setFuncLoadRechargeRate([this] { progressLoadReChacPromotion(); });
    screen->setFuncLoadAgents([this] { progressLoadListAgents(); });
    screen->setFuncLoadHisstoryReward([this] { progressLoadListHistoryReward(); });
    screen->setFuncLoadVisaInfo([this](unsigned char kind) { progressGetListVisaInfo(kind); });
    screen->setFuncLoadEtemetInfo([this](unsigned char kind) { progressGetListEtemetInfo(kind); });
    screen->setFuncBack(backByBackScreen(true));
    // A purchase status of 0 overrides the tab the caller asked for: a switch with value 2 then
    // shows the closed-store tab instead of tab 2.
    if (UserInfo::getInstance()->getPurcharseStatus() == 0)
        screen->showTab(ExchangeScreen::kStoreClosedTab);
    else
        screen->showTab(static_cast<unsigned char>(value));
    // The reply carries the transfer fee, which executeGetInfoMoneyTranfer shows on the reward
    // screen when that one is current. The other screen sends no such request here.
    if constexpr (std::is_same_v<Screen, RewardScene>)
        progressGetInfoMoneyTranfer();
    return screen;
}

// Redraws the balances on the current screen from UserInfo, so new balances have to be stored
// before the call, as executeBalanceChangeNotify does.
void BaseScene::reloadBalanceForMiniGame() {
    if (!m_currentScene)
        return;
    UserInfo* user = UserInfo::getInstance();
    const int free = static_cast<int>(user->getBalanceFree());
    const int gold = static_cast<int>(user->getBalanceGold());
    // The tag alone decides the cast, so each builder must set the tag that belongs to its class;
    // a wrong one would make the static_cast undefined behaviour.
    switch (m_currentScene->getTag()) {
        case kSceneShorecha:
        case kSceneReward:
            // Slot 1 takes the free balance and slot 2 the gold, here as on the room screen.
            static_cast<ExchangeScreen*>(m_currentScene)->setMoney(1, free);
            static_cast<ExchangeScreen*>(m_currentScene)->setMoney(2, gold);
            break;
        case kSceneMain:
            static_cast<MainScene*>(m_currentScene)->reloadMoney();
            break;
        case kSceneRoom:
            static_cast<RoomScene*>(m_currentScene)->setMoney(1, free);
            static_cast<RoomScene*>(m_currentScene)->setMoney(2, gold);
            break;
        case kSceneTop:
            static_cast<TopScene*>(m_currentScene)->reloadMoney();
            break;
        case kSceneEvent:
            // Called here for its refresh: no exchange has taken place.
            static_cast<EventScene*>(m_currentScene)->exchangeSuccess(0);
            break;
        case kSceneChac:
            // Both pills: a top-up changes the gold, a transfer too.
            static_cast<ChacScene*>(m_currentScene)->exchangeSuccess(1);
            break;
        case kSceneXoso:
            static_cast<XosoScene*>(m_currentScene)->reloadMoney();
            break;
        case kSceneMatch:
            static_cast<MatchScene*>(m_currentScene)->reloadMoney();
            break;
        // The login, shop, friends, player-info, mail and lucky screens are left as they are.
        default:
            break;
    }
}
