// The hub's life: its set-up, a plain scene taking its place (as a table does) with the overlay
// layers moving along and ticking on, a new hub on the login screen afterwards, the back key and
// the curtain, the back key and typed text on the login screen going to what is on top, and a walk
// with taps from the main screen to a room's bet table.
#include <gtest/gtest.h>

#include <string>

#include "engine/ActionInterval.h"
#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BoxAccsLogin.h"
#include "shell/LoginScene.h"
#include "shell/support/HubFixture.h"
#include "state/Config.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;

namespace {

class HubLifeTest : public HubFixture {
public:
    // A plain scene takes the overlay layers, as a table scene does, and replaces the hub.
    engine::Scene* replaceHubByPlainScene() {
        engine::Scene* plain = engine::Scene::create();
        for (engine::Node* layer : overlayLayers()) {
            layer->retain();
            layer->removeFromParent(engine::Cleanup::No);
            plain->addChild(layer, BaseScene::kOverlayZ);
            layer->release();
        }
        rig.stage().replaceScene(plain);
        rig.frames(2);
        return plain;
    }
    // The login screen over a platform that records its calls, with a hotline to ask about.
    LoginScene* showLogin() {
        host = &platform::ScriptedHost::install();
        rig.settings().setString("HOTLINE", "1900 1234");
        hub->replaceScene(kSceneLogin, 0, "");
        rig.frame();
        return current<LoginScene>();
    }
    static std::vector<engine::Node*> overlayLayers() {
        return {TopLayer::getInstance(), NotificationLayer::getInstance(), ToastLayer::getInstance()};
    }

    platform::ScriptedHost* host = nullptr;
};

}  // namespace

TEST_F(HubLifeTest, TheHubIsTheLobbyWithTheOverlayAboveItsScreen) {
    EXPECT_EQ(hub->getTag(), BaseScene::kLobbyTag);
    EXPECT_EQ(BaseScene::getInstance(), hub);
    for (engine::Node* layer : overlayLayers()) {
        EXPECT_EQ(layer->getParent(), hub);
        EXPECT_EQ(layer->getZOrder(), BaseScene::kOverlayZ);
    }
    EXPECT_EQ(hub->getCurtain()->getZOrder(), BaseScene::kCurtainZ);
    EXPECT_EQ(hub->getCurtain()->getOpacity(), 0);
    EXPECT_EQ(currentTag(), kSceneLogin);
    EXPECT_EQ(hub->getCurrentScene()->getZOrder(), BaseScene::kScreenZ);
    EXPECT_EQ(hub->getBackScene(), kSceneMain);
    EXPECT_EQ(hub->getInfoBackScene(), kSceneMain);
    EXPECT_TRUE(hub->isMailCheckPending());
    EXPECT_TRUE(TopLayer::getInstance()->getIsBaseScene());
}

TEST_F(HubLifeTest, AfterAPlainSceneTookItsPlaceANewHubStartsOnTheLoginScreen) {
    hub->replaceScene(kSceneMain, 0, "");
    engine::Scene* plain = replaceHubByPlainScene();
    EXPECT_EQ(BaseScene::existing(), nullptr) << "the hub is released once it no longer runs";
    // The layers moved along and tick on: a toast asked for now shows on the plain scene.
    ToastLayer::getInstance()->push_back("toast after the move");
    rig.frames(8);
    EXPECT_EQ(ToastLayer::getInstance()->getParent(), plain);
    EXPECT_NE(rig.findByText("toast after the move"), nullptr);
    EXPECT_TRUE(TopLayer::getInstance()->isTicking());

    BaseScene* next = BaseScene::getInstance();
    EXPECT_NE(next, nullptr);
    ASSERT_NE(next->getCurrentScene(), nullptr);
    EXPECT_EQ(next->getCurrentScene()->getTag(), kSceneLogin);
    for (engine::Node* layer : overlayLayers())
        EXPECT_EQ(layer->getParent(), next);
    rig.stage().replaceScene(next);
    rig.frame();
    EXPECT_TRUE(ToastLayer::getInstance()->isTicking());
}

TEST_F(HubLifeTest, TheNoticeStripRunsAtTheTopEdgeWhileSignedInAndEndsOnTheLoginScreen) {
    NotificationLayer* strip = NotificationLayer::getInstance();
    EXPECT_EQ(strip->getPosition(), engine::Vec2(400, 480 - 15));
    hub->replaceScene(kSceneMain, 0, "");
    strip->push_back("Tonight's tournament starts at 20:00.", engine::Color3(255, 255, 0));
    rig.frames(2);
    EXPECT_TRUE(strip->isVisible());
    hub->replaceScene(kSceneLogin, 0, "");
    EXPECT_TRUE(strip->getRunning().empty());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(HubLifeTest, TheBackKeyWaitsForTheCurtainThenGoesToTheOverlayThenTheScreen) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->getCurtain()->runAction(engine::FadeTo::create(1.0, 255));
    rig.frame();
    rig.keyDown(engine::kKeyBack);
    rig.keyUp(engine::kKeyBack);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), -1) << "ignored while the curtain runs";
    rig.advance(1.1);
    hub->getCurtain()->setOpacity(0);
    // The main screen's Back asks before signing out.
    rig.keyDown(engine::kKeyBack);
    rig.keyUp(engine::kKeyBack);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 9);
    // With the notice on screen the overlay takes the key (and answers as the notice says).
    rig.clearLog();
    rig.keyUp(engine::kKeyBack);
    EXPECT_NE(TopLayer::getInstance()->getErrorCode(), 9);
    EXPECT_EQ(currentTag(), kSceneMain);
}

// The login screen through the hub, the one road of the back key: each thing on top closes by its
// own road and the program runs on; only the bare screen asks, and Cancel keeps the program.
TEST_F(HubLifeTest, TheBackKeyOnTheLoginScreenClosesWhatIsOnTopAndTheBareScreenAsks) {
    LoginScene* login = showLogin();
    ASSERT_NE(login, nullptr);
    TopLayer* top = TopLayer::getInstance();
    const auto back = [&] {
        rig.keyDown(engine::kKeyBack);
        rig.keyUp(engine::kKeyBack);
    };

    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_register")));
    rig.advance(0.7);
    ASSERT_TRUE(login->isRegisterPanelShowing());
    back();
    rig.advance(1.0);
    EXPECT_FALSE(login->isRegisterPanelShowing());
    EXPECT_EQ(top->getErrorCode(), -1);

    login->getBoxAccs()->setPosition(0, 0);
    login->getBoxAccs()->setVisible(true);
    back();
    EXPECT_FALSE(login->getBoxAccs()->isVisible());
    EXPECT_EQ(top->getErrorCode(), -1);

    // The sign-in's spinner takes the key and stays.
    top->showProcess();
    back();
    EXPECT_TRUE(top->getBoxDialog()->isVisible());
    EXPECT_TRUE(top->getBoxDialog()->isEnableProcess());
    top->dialogHidden(-1);

    // A question of its own answers the key as the box's table says, once.
    ASSERT_TRUE(rig.tap(rig.findByPicture("img_hotlinebg.png")));
    EXPECT_EQ(top->getErrorCode(), 258);
    back();
    EXPECT_EQ(host->callsOf("callToHotline").size(), 1u);
    EXPECT_FALSE(top->getBoxDialog()->isVisible());

    back();
    EXPECT_EQ(top->getErrorCode(), 257);
    ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(2)));
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
    EXPECT_FALSE(rig.stage().isEnded());
    EXPECT_EQ(currentTag(), kSceneLogin);
}

// While the message box shows, typed text reaches it and nothing behind it: its edit field takes
// the text, Return presses its first button.
TEST_F(HubLifeTest, TypedTextGoesToTheMessageBoxAndNeverToTheFieldsBehindIt) {
    LoginScene* login = showLogin();
    ASSERT_NE(login, nullptr);
    engine::Input& input = rig.stage().input();
    TopLayer* top = TopLayer::getInstance();
    engine::EditBox* user = login->getUserNameField();
    user->setText("");
    user->openKeyboard();
    input.typeText("ab");
    EXPECT_EQ(user->getText(), "ab");

    // A message: nothing typed lands behind it, Return is its OK.
    ASSERT_TRUE(rig.tap(rig.findByPicture("img_hotlinebg.png")));
    ASSERT_TRUE(top->getBoxDialog()->isVisible());
    input.typeText("cd");
    input.typeText("\b");
    EXPECT_EQ(user->getText(), "ab");
    EXPECT_TRUE(host->callsOf("callToHotline").empty());
    input.typeText("\n");
    EXPECT_EQ(host->callsOf("callToHotline").size(), 1u);
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
    EXPECT_TRUE(host->callsOf("login").empty());

    // An input dialog: its own field takes the text, Return its OK with the text.
    std::vector<std::string> asked;
    top->forgetPassword([&asked](std::string text) { asked.push_back(text); }, nullptr);
    ASSERT_TRUE(top->getBoxDialog()->isEnableEditText());
    input.typeText("me@example.com");
    EXPECT_EQ(user->getText(), "ab");
    EXPECT_EQ(top->getBoxDialog()->getEditField()->getText(), "me@example.com");
    input.typeText("\n");
    EXPECT_EQ(asked, std::vector<std::string>{"me@example.com"});

    // The spinner takes everything; afterwards the focused field is typed into again.
    top->showProcess();
    input.typeText("x\n");
    EXPECT_TRUE(top->getBoxDialog()->isVisible());
    top->dialogHidden(-1);
    user->openKeyboard();
    input.typeText("e");
    EXPECT_EQ(user->getText(), "abe");
}

// The lobby's notice row opens the deployment's notice page; without one a toast names its setting.
TEST_F(HubLifeTest, TheLobbysNoticeRowOpensTheNoticePageOrNamesItsSetting) {
    host = &platform::ScriptedHost::install();
    hub->replaceScene(kSceneMain, 0, "");
    rig.frame();
    BoxSetting* settings = TopLayer::getInstance()->getBoxSetting();
    TopLayer::getInstance()->showBoxSetting();
    rig.advance(0.5);
    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntryFourth)));
    rig.advance(0.3);
    EXPECT_TRUE(host->callsOf("showWebviewNotification").empty());
    EXPECT_NE(rig.logText().find("(notification_page)"), std::string::npos);
    configuration::Config::setDeploymentValue("notification_page", "http://127.0.0.1:8080/notice");
    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntryFourth)));
    const auto calls = host->callsOf("showWebviewNotification");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(engine::platformText(calls[0].args, 0), "http://127.0.0.1:8080/notice");
}

TEST_F(HubLifeTest, APlayerWalksWithTapsFromTheMainScreenToABetRoom) {
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = current<MainScene>();
    UserInfo::getInstance()->setBalanceFree(1234567);
    UserInfo::getInstance()->setBalanceGold(8900);
    main->reloadMoney();
    main->setListGame({12, 16, 55});
    rig.frame();
    EXPECT_EQ(rig.settings().getString("LG"), "12,14,55,16,");
    EXPECT_EQ(main->getCoinLabel()->getString(), "1234.56K");
    EXPECT_EQ(main->getChipLabel()->getString(), "8900");
    // The strip on screen is the configuration's until the home screen is built again.
    IcoGame* sam = nullptr;
    for (IcoGame* icon : main->getListIcon())
        sam = icon->getType() == 12 ? icon : sam;
    ASSERT_NE(sam, nullptr);
    ASSERT_TRUE(rig.tap(sam));
    EXPECT_EQ(currentTag(), kSceneRoom);
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
    EXPECT_EQ(UserInfo::getInstance()->getRoomLevel(), 3);
    rig.frame();

    auto* room = current<RoomScene>();
    StructRoomBet small;
    small.roomId = 7;
    small.betAmount = 1000;
    StructRoomBet big;
    big.roomId = 8;
    big.betAmount = 50000;
    // The bet rooms' reply closes the waiting indicator of their request.
    TopLayer::getInstance()->dialogHidden(-1);
    room->loadTables({small, big});
    // The rooms take taps once they have faded in.
    rig.advance(1);
    rig.clearLog();
    ASSERT_TRUE(rig.tap(rig.findByText("50.000")));
    // The join request waits for its answer under the waiting indicator.
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
    TopLayer::getInstance()->dialogHidden(-1);
    rig.frame();
    forgetSent();
    ASSERT_TRUE(rig.tap(room->getQuickplayButton()));
    EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{98}));
    TopLayer::getInstance()->dialogHidden(-1);
    // The Back button, whose caption stands under it.
    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_btn_back")->getParent()));
    EXPECT_EQ(currentTag(), kSceneMain);
}
