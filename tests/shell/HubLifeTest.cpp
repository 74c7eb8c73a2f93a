// The hub's life: its set-up, a plain scene taking its place (as a table does) with the overlay
// layers moving along and ticking on, a new hub on the login screen afterwards, the back key and
// the curtain, and a walk with taps from the main screen to a room's bet table.
#include <gtest/gtest.h>

#include <string>

#include "engine/ActionInterval.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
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
    static std::vector<engine::Node*> overlayLayers() {
        return {TopLayer::getInstance(), NotificationLayer::getInstance(), ToastLayer::getInstance()};
    }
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
