// The home screen against the game hall program: what it asks for as it shows and every five
// seconds after, what it shows of the sign-in, and where each of its bar buttons leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/Accounts.h"

namespace {

constexpr const char* kKey = "home-road-key";

class HomeHall : public hub_road::HallRoad {
public:
    // The full log level: the jackpot request is a quiet one.
    HomeHall() : HallRoad(kKey, {"--log-level", "full"}) {}

    void signIn() {
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
    }
    // How often the hall's log shows a request of the type coming in.
    static int received(const std::string& log, int type) { return hub_road::requestsIn(log, type); }
};

}  // namespace

TEST_F(HomeHall, TheHomeScreenAsksForItsDataAndShowsTheSignIn) {
    signIn();
    UserInfo* user = UserInfo::getInstance();
    ASSERT_TRUE(quietUntil([&] { return !user->getFanpageLink().empty(); }, 400));
    // The hall's own fan page, on its page port.
    EXPECT_EQ(user->getFanpageLink(), "http://127.0.0.1:" + std::to_string(hall->pagePort()) + "/fanpage");
    EXPECT_EQ(user->getEventStatus(), 1);
    // A fresh account has the day's three card turns left.
    EXPECT_EQ(user->getGiftCounter(), 3u);
    EXPECT_EQ(user->getXoSoState(), 1);

    auto* main = shown<MainScene>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getLevelLabel()->getString(), "Level: " + std::to_string(user->getLevel()));
    EXPECT_EQ(main->getAvatar()->getName(), user->getFullName());
    EXPECT_EQ(main->getCoinLabel()->getString(), WSupport::convertMoneyAndAddText(user->getBalanceFree()));
    EXPECT_EQ(main->getChipLabel()->getString(), WSupport::convertMoneyAndAddText(user->getBalanceGold()));
    EXPECT_NE(main->getEventButton()->getChildByTag(MainScene::kBadgeTag), nullptr);
    engine::Node* giftCount = main->getGiftButton()->getChildByTag(MainScene::kBadgeLabelTag);
    ASSERT_NE(giftCount, nullptr);
    EXPECT_TRUE(giftCount->isVisible());
    EXPECT_EQ(static_cast<engine::Label*>(giftCount)->getString(), "3");
    EXPECT_EQ(main->getMailBadgeCount(), user->getUnreadMessCounter() > 0
                                             ? std::to_string(user->getUnreadMessCounter())
                                             : std::string());

    quietSeconds(5.2);
    // Another screen and back: the unread count is not asked for again.
    hub->replaceScene(kSceneFriend, 0, "");
    quietFrames(4);
    hub->replaceScene(kSceneMain, 0, "");
    quietFrames(10);
    const std::string log = hallLog();
    EXPECT_EQ(received(log, 10), 2) << log;
    EXPECT_EQ(received(log, 224), 2);
    EXPECT_EQ(received(log, 215), 3);  // at once, 5 s later, and for the screen built again
    EXPECT_EQ(received(log, 227), 2);
    EXPECT_EQ(received(log, 125), 1);
}

TEST_F(HomeHall, EachBarButtonLeadsToItsScreenAndExitAndBackAskToLogOut) {
    signIn();
    const struct {
        const char* picture;
        int screen;
    } cases[] = {
        {"btn_main_leader.png", kSceneTop},         {"btn_main_mail.png", kSceneMail},
        {"btn_main_cuahang1.png", kSceneReward},    {"btn_main_friend.png", kSceneFriend},
        {"btn_add_balance_xu.png", kSceneShorecha}, {"btn_add_balance_chip.png", kSceneShorecha},
        {"btn_main_event_0.png", kSceneEvent},      {"btn_main_gift.png", kSceneLucky},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        hub->replaceScene(kSceneMain, 0, "");
        quietFrames(10);
        TopLayer::getInstance()->dialogHidden(-1);
        // The shop button shows its animation's frames: it is taken as the screen holds it.
        engine::Node* button = std::string(c.picture) == "btn_main_cuahang1.png"
                                   ? shown<MainScene>()->getShopButton()
                                   : rig.findByPicture(c.picture);
        ASSERT_TRUE(rig.tap(button));
        EXPECT_TRUE(quietUntil([&] { return screen() == c.screen; }, 40)) << screen();
    }
    hub->replaceScene(kSceneMain, 0, "");
    quietFrames(10);
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(rig.tap(shown<MainScene>()->getAvatar()->getAvatar()));
    EXPECT_TRUE(quietUntil([&] { return screen() == kScenePlayerInfo; }, 40));

    hub->replaceScene(kSceneMain, 0, "");
    quietFrames(10);
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(rig.tap(shown<MainScene>()->getSettingsButton()));
    EXPECT_TRUE(TopLayer::getInstance()->getBoxSetting()->isVisible());
    TopLayer::getInstance()->hideBoxSetting();
    quietFrames(20);

    ASSERT_TRUE(rig.tap(shown<MainScene>()->getExitButton()));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 9);
    TopLayer::getInstance()->dialogHidden(-1);
    quietFrames(2);
    rig.keyUp(engine::kKeyBack);
    quietFrames(2);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 9);
    EXPECT_EQ(screen(), kSceneMain);
    TopLayer::getInstance()->dialogHidden(-1);

    // With the Tai Xiu chooser open the back key only closes it.
    shown<MainScene>()->selectGaming(true);
    quietSeconds(2);
    ASSERT_EQ(shown<MainScene>()->getChooserState(), 1);
    rig.keyUp(engine::kKeyBack);
    quietSeconds(2);
    EXPECT_EQ(shown<MainScene>()->getChooserState(), 0);
    EXPECT_NE(TopLayer::getInstance()->getErrorCode(), 9);
}
