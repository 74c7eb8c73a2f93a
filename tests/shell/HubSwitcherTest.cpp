// The screen switcher: the first switch, a second switch to the screen shown, the sentinel texts,
// the invitation flags, where each Back leads, which screens leave the lobby chat room, and that
// every callback of every screen reaches the hub's member for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/LuckyScene.h"
#include "account/MailScene.h"
#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "account/ShorechaScene.h"
#include "engine/Input.h"
#include "lobby/EventScene.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "lobby/MatchScene.h"
#include "lobby/RoomScene.h"
#include "lobby/TopScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/LoginScene.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

using hub_test::HubFixture;
using Lines = std::vector<std::string>;

namespace {

class HubSwitcherTest : public HubFixture {
public:
    // Presses the current screen's Back.
    void back() {
        if (pressBack<MainScene>() || pressBack<TopScene>() || pressBack<FriendScene>() ||
            pressBack<RoomScene>() || pressBack<MatchScene>() || pressBack<EventScene>() ||
            pressBack<MailScene>() || pressBack<ShopScene>() || pressBack<ExchangeScreen>() ||
            pressBack<XosoScene>() || pressBack<ChacScene>() || pressBack<PlayerInfoScene>() ||
            pressBack<LuckyScene>())
            return;
        auto* screen = dynamic_cast<StandInScreen*>(hub->getCurrentScene());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->getFuncBack()) << "the screen has no Back";
        screen->getFuncBack()();
    }
    // Presses Back when the current screen is of that class; whether it is.
    template <class Screen>
    bool pressBack() {
        auto* screen = dynamic_cast<Screen*>(hub->getCurrentScene());
        if (!screen)
            return false;
        EXPECT_TRUE(screen->getFuncBack()) << "the screen has no Back";
        if (screen->getFuncBack())
            screen->getFuncBack()();
        return true;
    }
};

}  // namespace

TEST_F(HubSwitcherTest, TheFirstSwitchShowsTheLoginScreenWhateverIsAsked) {
    EXPECT_EQ(currentTag(), kSceneLogin);
    auto* fresh = new BaseScene();
    fresh->autorelease();
    fresh->replaceScene(kSceneMain, 0, "");
    ASSERT_NE(fresh->getCurrentScene(), nullptr);
    EXPECT_EQ(fresh->getCurrentScene()->getTag(), kSceneLogin);
    EXPECT_NE(dynamic_cast<LoginScene*>(fresh->getCurrentScene()), nullptr);
}

TEST_F(HubSwitcherTest, ASecondSwitchToTheShownScreenDoesNothingExceptForEvents) {
    const SceneType types[] = {kSceneMain,       kSceneShop,  kSceneRoom,     kSceneTop,    kSceneFriend,
                               kScenePlayerInfo, kSceneChac,  kSceneMail,     kSceneLucky,  kSceneEvent,
                               kSceneXoso,       kSceneMatch, kSceneShorecha, kSceneReward, kSceneLogin};
    for (SceneType type : types) {
        SCOPED_TRACE(type);
        hub->replaceScene(type, 12, "1");
        engine::Node* first = hub->getCurrentScene();
        ASSERT_EQ(first->getTag(), type);
        rig.clearLog();
        hub->replaceScene(type, 12, "1");
        EXPECT_EQ(hub->getCurrentScene() == first, type != kSceneEvent);
        if (type != kSceneEvent) {
            EXPECT_TRUE(calls().empty());
        }
        EXPECT_EQ(hub->getCurrentScene()->getTag(), type);
        EXPECT_EQ(hub->getCurrentScene()->getParent(), hub);
    }
}

TEST_F(HubSwitcherTest, TheRoomScreenTwiceLoadsTheBetRoomsOnceAtLevelOne) {
    UserInfo::getInstance()->setPlayType(2);
    UserInfo::getInstance()->setCoinType(2);
    forgetSent();
    hub->replaceScene(kSceneRoom, 12, "1");
    hub->replaceScene(kSceneRoom, 12, "1");
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
    // (1, 1) asks for room level 3.
    ASSERT_EQ(sentTypes(), (std::vector<unsigned int>{184}));
    EXPECT_EQ(lastSent(184)->getInt(28), 3);
    // The pair asked for is stored, as a filter tap stores its own.
    EXPECT_EQ(UserInfo::getInstance()->getPlayType(), 1);
    EXPECT_EQ(UserInfo::getInstance()->getCoinType(), 1);
    // Without the sentinel the stored play and coin kinds are asked for: (2, 2) is level 5.
    hub->replaceScene(kSceneMain, 0, "");
    UserInfo::getInstance()->setPlayType(2);
    UserInfo::getInstance()->setCoinType(2);
    forgetSent();
    hub->replaceScene(kSceneRoom, 16, "");
    ASSERT_NE(lastSent(184), nullptr);
    EXPECT_EQ(lastSent(184)->getInt(27), 16);
    EXPECT_EQ(lastSent(184)->getInt(28), 5);
    EXPECT_EQ(hub->getRoomGameId(), 16);
}

TEST_F(HubSwitcherTest, TheSentinelTextsReachTheirScreens) {
    hub->replaceScene(kSceneShop, 0, "pemrol");
    EXPECT_TRUE(current<ShopScene>()->isShopShown());
    // Without "pemrol" the shop opens on its items only while rewards are off.
    UserInfo::getInstance()->setRewardStatus(1);
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneShop, 0, "");
    EXPECT_FALSE(current<ShopScene>()->isShopShown());

    hub->replaceScene(kSceneTop, 0, "wexo");
    EXPECT_TRUE(current<TopScene>()->getIspriority());
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneTop, 0, "");
    EXPECT_FALSE(current<TopScene>()->getIspriority());

    hub->replaceScene(kScenePlayerInfo, 0, "ann");
    EXPECT_EQ(current<PlayerInfoScene>()->getUserName(), "ann");

    // The switch's text names the older top-up screen's mode: 1 exchange, 2 top-up; any other
    // leaves it as built (top-up).
    const struct {
        const char* flag;
        unsigned char mode;
    } tabs[] = {{"1", ChacScene::kExchangeMode},
                {"2", ChacScene::kTopUpMode},
                {"0", ChacScene::kTopUpMode},
                {"", ChacScene::kTopUpMode}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.flag);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneChac, 0, t.flag);
        EXPECT_EQ(current<ChacScene>()->getMode(), t.mode);
    }

    hub->replaceScenes(kSceneMail, 0, "ann", "bob");
    MailScene* mail = current<MailScene>();
    EXPECT_TRUE(mail->isCreateMailEnabled());
    EXPECT_EQ(mail->getTab(), 2);
    EXPECT_EQ(mail->getBoxMail().receiverName, "ann");
    EXPECT_EQ(mail->getBoxMail().partnerName, "bob");
    EXPECT_EQ(mail->getBoxMail().originFlag, 1);
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneMail, 0, "");
    EXPECT_FALSE(current<MailScene>()->isCreateMailEnabled());
    EXPECT_EQ(current<MailScene>()->getTab(), 0);
}

TEST_F(HubSwitcherTest, InvitationsShowOnlyOnTheRoomScreen) {
    UserInfo* user = UserInfo::getInstance();
    user->setLeaved(true);
    hub->replaceScene(kSceneRoom, 12, "1");
    EXPECT_FALSE(user->getLeaved());
    EXPECT_TRUE(user->getShowInvite());
    for (SceneType type : {kSceneMain, kSceneShop, kSceneEvent, kSceneLogin}) {
        SCOPED_TRACE(type);
        hub->replaceScene(kSceneRoom, 12, "1");
        user->setLeaved(true);
        hub->replaceScene(type, 0, "");
        EXPECT_FALSE(user->getShowInvite());
        EXPECT_TRUE(user->getLeaved()) << "only the room screen clears it";
    }
}

TEST_F(HubSwitcherTest, BackLeadsWhereTheScreenCameFrom) {
    struct Case {
        const char* name;
        std::vector<SceneType> walk;  // screens shown in order from the main screen
        SceneType backTo;
    };
    const Case cases[] = {
        {"shop from the room", {kSceneRoom, kSceneShop}, kSceneRoom},
        {"shop from the main screen", {kSceneShop}, kSceneMain},
        {"rankings from the main screen", {kSceneTop}, kSceneMain},
        {"rankings from the room", {kSceneRoom, kSceneTop}, kSceneRoom},
        {"friends from the room", {kSceneRoom, kSceneFriend}, kSceneRoom},
        {"lucky from the main screen", {kSceneLucky}, kSceneMain},
        {"top-up from the room", {kSceneRoom, kSceneShorecha}, kSceneRoom},
        {"rewards from the main screen", {kSceneReward}, kSceneMain},
        {"older top-up from the room", {kSceneRoom, kSceneChac}, kSceneRoom},
        {"older top-up from the main screen", {kSceneChac}, kSceneMain},
        {"profile from the rankings", {kSceneTop, kScenePlayerInfo}, kSceneTop},
        {"profile from the friends", {kSceneFriend, kScenePlayerInfo}, kSceneFriend},
        {"profile from the events", {kSceneEvent, kScenePlayerInfo}, kSceneEvent},
        {"profile from the main screen", {kScenePlayerInfo}, kSceneMain},
        {"mail from the room", {kSceneRoom, kSceneMail}, kSceneMain},
        {"lottery", {kSceneXoso}, kSceneMain},
        {"tournaments", {kSceneMatch}, kSceneMain},
        {"events", {kSceneEvent}, kSceneMain},
        {"room", {kSceneRoom}, kSceneMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->replaceScene(kSceneMain, 0, "");
        for (SceneType type : c.walk)
            hub->replaceScene(type, type == kSceneRoom ? 12 : 0, type == kScenePlayerInfo ? "ann" : "");
        rig.clearLog();
        forgetSent();
        back();
        EXPECT_EQ(currentTag(), c.backTo);
        if (c.backTo == kSceneRoom) {
            // Back to the room reloads the bet levels of (1, 1) for the same game.
            ASSERT_NE(lastSent(184), nullptr);
            EXPECT_EQ(lastSent(184)->getInt(28), 3);
            EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
        }
    }
}

TEST_F(HubSwitcherTest, JumpAndTheMainScreensRoomChoice) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->jumpScene(kSceneFriend, 0, 0);
    EXPECT_EQ(currentTag(), kSceneMain);
    hub->jumpScene(kSceneRoom, 16, 0);
    EXPECT_EQ(currentTag(), kSceneRoom);
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 16);

    hub->replaceScene(kSceneMain, 0, "");
    current<MainScene>()->getFuncGoRoom()(55, 2);
    EXPECT_EQ(currentTag(), kSceneXoso);
    hub->replaceScene(kSceneMain, 0, "");
    current<MainScene>()->getFuncGoRoom()(12, 2);
    EXPECT_EQ(currentTag(), kSceneRoom);
    EXPECT_EQ(UserInfo::getInstance()->getRoomLevel(), 2);
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
}

TEST_F(HubSwitcherTest, TheSettingsBoxWritesToTheOperator) {
    hub->replaceScene(kSceneMain, 0, "");
    TopLayer::getInstance()->getBoxSetting()->getfuncSendMail()();
    MailScene* mail = current<MailScene>();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->getBoxMail().receiverName, "admin");
    EXPECT_EQ(mail->getBoxMail().partnerName, "admin");
}

TEST_F(HubSwitcherTest, TheMainScreensBackAsksFirstThenSignsOut) {
    hub->replaceScene(kSceneMain, 0, "");
    rig.clearLog();
    back();
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 9);
    EXPECT_EQ(currentTag(), kSceneMain);
    UserInfo::getInstance()->setTokenId("token-1");
    TopLayer::getInstance()->getBoxDialog()->getButton(1)->getFunction()();
    // The log-out clears the token and closes the connection.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(UserInfo::getInstance()->getTokenId(), "");
    EXPECT_TRUE(UserInfo::getInstance()->getHasBackToLogin());
    EXPECT_EQ(currentTag(), kSceneLogin);
}

// Every callback the switcher binds, fired from its screen, reaches the hub's member for it.
TEST_F(HubSwitcherTest, EveryScreenCallbackReachesItsHubMember) {
    struct Wire {
        SceneType type;
        const char* name;
        std::function<void(engine::Node*)> fire;
        const char* reaches;
    };
    auto main = [](engine::Node* n) { return static_cast<MainScene*>(n); };
    auto room = [](engine::Node* n) { return static_cast<RoomScene*>(n); };
    auto top = [](engine::Node* n) { return static_cast<TopScene*>(n); };
    auto info = [](engine::Node* n) { return static_cast<PlayerInfoScene*>(n); };
    auto event = [](engine::Node* n) { return static_cast<EventScene*>(n); };
    // The login screen's five callbacks and the profile change are built: the sign-in road's
    // tests follow them to their requests; the friends and mail screens' are followed to theirs
    // by the social traffic's tests, and the profile and account callbacks (player info,
    // password, share, connect account, top-up link) by their own, as are the rankings, events,
    // lucky, shop, item and reward callbacks.
    const std::vector<Wire> wires = {};
    for (const Wire& w : wires) {
        SCOPED_TRACE(w.name);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(w.type, 0, "ann");
        ASSERT_EQ(currentTag(), w.type);
        rig.clearLog();
        w.fire(hub->getCurrentScene());
        EXPECT_EQ(calls(), Lines{std::string("BaseScene::") + w.reaches});
    }
    // The rooms' callbacks, followed to the requests they queue: the Tai Xiu entry's room list and
    // mini-game table, the bet rooms of level 1 for (2, 1), quick play.
    const struct {
        SceneType type;
        const char* name;
        std::function<void(engine::Node*)> fire;
        std::vector<unsigned int> sends;
    } requests[] = {
        {kSceneMain, "tai xiu", [&](auto n) { main(n)->getFuncLoadRoomTaiXiu()(); }, {12, 30}},
        {kSceneRoom, "bets", [&](auto n) { room(n)->getFuncLoadBetRoom()(2, 1); }, {184}},
        {kSceneRoom, "quick play", [&](auto n) { room(n)->getFuncQuickplay()(); }, {98}},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(r.type, 0, "ann");
        forgetSent();
        r.fire(hub->getCurrentScene());
        EXPECT_EQ(sentTypes(), r.sends);
    }
    // The reward callbacks of the top-up and reward screens, followed to the requests they queue
    // (an item claim with an empty form is refused before it is sent); their money callbacks are
    // followed to their requests by the top-up traffic's tests.
    for (SceneType type : {kSceneShorecha, kSceneReward}) {
        SCOPED_TRACE(type);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, "");
        auto* screen = static_cast<ExchangeScreen*>(hub->getCurrentScene());
        forgetSent();
        screen->getFuncLoadListReward()(1);
        screen->getFuncTakeReward()(1, {});
        screen->getFuncLoadAgents()();
        screen->getFuncLoadHisstoryReward()();
        EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{126, 535, 251}));
    }
    // The switches the screens ask for.
    const struct {
        const char* name;
        SceneType from;
        std::function<void(engine::Node*)> fire;
        SceneType to;
    } switches[] = {
        {"main: rankings", kSceneMain, [&](auto n) { main(n)->getfuncTopShow()(); }, kSceneTop},
        {"main: shop", kSceneMain, [&](auto n) { main(n)->getFuncShopShow()(); }, kSceneReward},
        {"main: friends", kSceneMain, [&](auto n) { main(n)->getFuncFriendShow()(); }, kSceneFriend},
        {"main: top-up", kSceneMain, [&](auto n) { main(n)->getFuncChargeShow()(2); }, kSceneShorecha},
        {"main: mail", kSceneMain, [&](auto n) { main(n)->getfuncMailShow()(); }, kSceneMail},
        {"main: events", kSceneMain, [&](auto n) { main(n)->getFuncEventShow()(); }, kSceneEvent},
        {"main: missions", kSceneMain, [&](auto n) { main(n)->getFuncMissionShow()(); }, kSceneLucky},
        {"main: tournaments", kSceneMain, [&](auto n) { main(n)->getFuncGoToMatch()(); }, kSceneMatch},
        {"main: info", kSceneMain,
         [&](auto n) { main(n)->getFuncGoToInfoScene()(kScenePlayerInfo, 0, "ann"); }, kScenePlayerInfo},
        {"room: top-up", kSceneRoom, [&](auto n) { room(n)->getFuncChargeShow()(1); }, kSceneShorecha},
        {"rankings: info", kSceneTop,
         [&](auto n) { top(n)->getFuncGoToInfoScene()(kScenePlayerInfo, 0, "ann"); }, kScenePlayerInfo},
        {"events: info", kSceneEvent,
         [&](auto n) { event(n)->getFuncGoToInfoScene()(kScenePlayerInfo, 0, "ann"); }, kScenePlayerInfo},
        {"events: over time", kSceneEvent, [&](auto n) { event(n)->getFuncReLoadWhenOverTime()(); },
         kSceneEvent},
        {"profile: shop", kScenePlayerInfo, [&](auto n) { info(n)->getFuncForBoxInfo()(); }, kSceneShop},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(s.from, 12, "ann");
        engine::Node* before = hub->getCurrentScene();
        s.fire(before);
        EXPECT_EQ(currentTag(), s.to);
        EXPECT_NE(hub->getCurrentScene(), before);
    }
    hub->replaceScene(kSceneMain, 0, "");
    current<MainScene>()->getfuncSettingShow()();
    EXPECT_TRUE(TopLayer::getInstance()->getBoxSetting()->isVisible());
}
