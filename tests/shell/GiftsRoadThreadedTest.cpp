// The gifts screen through the hub, worked by taps against the game hall served in the test on
// the test's clock: the home screen's daily-tasks button, the card box's deals and picks with the
// hall's prizes and its refusal once the day's turns are used, the daily tasks and a task's reward,
// the gift code and its second use, the menu without the gift-code entry, and the share link with
// the platform's share and the one-time link reward. A refused task list from the scripted server
// ends the screen's wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/LuckyScene.h"
#include "engine/PlatformHost.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/support/HubRoad.h"
#include "shell/support/ServedTopUpRoad.h"
#include "state/UserInfo.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallRewards.h"
#include "tools/testserver/TestServer.h"

namespace {

using testserver::Accounts;

class GiftsRoad : public served_top_up::ServedTopUpRoad {
public:
    // The home screen's daily-tasks button: the gifts screen with the menu, its opening answered.
    LuckyScene* openGifts() {
        auto* main = shown<MainScene>();
        EXPECT_NE(main, nullptr);
        if (!main)
            return nullptr;
        const size_t before = seen();
        EXPECT_TRUE(rig.tap(main->getGiftButton()));
        EXPECT_TRUE(runUntil([&] {
            return screen() == kSceneLucky && !box()->isVisible() && countOf(154, before) == 1;
        })) << message();
        EXPECT_EQ(countOf(226, before), 1u);
        auto* lucky = shown<LuckyScene>();
        EXPECT_TRUE(lucky && runUntil([lucky] { return !lucky->calls().empty(); }));
        return lucky;
    }
    // Steps until the card box's cards take touches; the frames it took.
    int dealt(BoxLucky* cards) {
        int frames = 0;
        while (!cards->cardsReady() && frames < served_top_up::kWait) {
            step();
            ++frames;
        }
        return frames;
    }
    // Picks the card and steps until the hall's prize lies on it.
    void pick(BoxLucky* cards, int card) {
        const size_t before = seen();
        ASSERT_TRUE(rig.tap(cards->getFront(card)));
        ASSERT_TRUE(runUntil([&] { return cards->getPrizePicture()->getParent() == cards->getFront(card); }))
            << message();
        EXPECT_EQ(countOf(156, before), 1u);
    }
    // The task rows' status texts (the labels at the right end of each row), top to bottom.
    static std::vector<std::string> statuses(const LuckyScene* lucky) {
        std::vector<std::string> shown;
        for (engine::Node* row : lucky->getRows()) {
            std::string last;
            for (engine::Node* child : row->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                if (label && child->isVisible() && label->getAnchorPoint().x == 1)
                    last = label->getString();
            }
            shown.push_back(last);
        }
        return shown;
    }
    // The demo account as the hall stored it, the hall stopped first.
    testserver::Account stored() {
        served->hall.reset();
        Accounts accounts(served->folder.path() + "data");
        const testserver::Account* account = accounts.find(Accounts::kDemoName);
        EXPECT_NE(account, nullptr);
        return account ? *account : testserver::Account{};
    }
    void typeGiftCode(const std::string& code) {
        ASSERT_TRUE(runUntil([this] { return box()->isVisible() && box()->getEditField()->isVisible(); }));
        rig.typeText(box()->getEditField(), code);
        ASSERT_TRUE(rig.tap(box()->getButton(1)));
    }
};

class GiftsRoadWithoutGiftCodes : public GiftsRoad {
public:
    GiftsRoadWithoutGiftCodes() {
        hallAdjust = [](testserver::HallSettings& s) { s.giftCodeStatus = 0; };
    }
};

}  // namespace

TEST_F(GiftsRoad, TheCardsFlipToTheHallsPrizesUntilTheDaysTurnsAreUsed) {
    LuckyScene* lucky = openGifts();
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->calls(), (std::vector<std::string>{"setFreeTurn(3)"}));
    EXPECT_TRUE(lucky->getBadge()->isVisible());
    EXPECT_EQ(lucky->getBadgeLabel()->getString(), "3");
    BoxLucky* cards = lucky->getBoxLucky();
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kCardItem)));
    // The dialog slides in for 0.18 s and the cards take touches 0.5 s into the deal.
    EXPECT_NEAR(dealt(cards), (0.18 + BoxLucky::kDealSeconds) * 40, 2);

    const uint32_t coins = user->getBalanceFree();
    const uint32_t gold = user->getBalanceGold();
    const auto& prizes = testserver::HallRewards::cardPrizes();
    pick(cards, 0);
    EXPECT_EQ(cards->getPrizePicture()->getimageNameNow(), "img_lucky_item_1.png");
    EXPECT_EQ(cards->getPrizeLabel()->getString(), "+" + std::to_string(prizes[0].amount));
    EXPECT_EQ(user->getBalanceFree(), coins + prizes[0].amount);
    EXPECT_EQ(cards->getTurnsLabel()->getString(), "2");
    EXPECT_EQ(lucky->getBadgeLabel()->getString(), "2");
    // 3 s on, the cards are dealt again.
    run(BoxLucky::kRedealDelay - 0.5);
    EXPECT_FALSE(cards->cardsReady());
    EXPECT_NEAR(dealt(cards), (0.5 + BoxLucky::kDealSeconds) * 40, 2);
    pick(cards, 2);
    EXPECT_EQ(cards->getPrizePicture()->getimageNameNow(), "img_lucky_item_2.png");
    EXPECT_EQ(user->getBalanceGold(), gold + prizes[1].amount);
    run(BoxLucky::kRedealDelay + 0.5);
    ASSERT_TRUE(cards->cardsReady());
    // The third: an item; the result stays and the badge goes.
    pick(cards, 1);
    EXPECT_EQ(cards->getPrizePicture()->getimageNameNow(), "img_lucky_item_3.png");
    EXPECT_FALSE(lucky->getBadge()->isVisible());
    run(BoxLucky::kRedealDelay + 1);
    EXPECT_FALSE(cards->cardsReady());
    EXPECT_EQ(cards->getPrizePicture()->getParent(), cards->getFront(1));
    EXPECT_EQ(user->getBalanceFree(), coins + prizes[0].amount);
    EXPECT_EQ(user->getBalanceGold(), gold + prizes[1].amount);

    // A turn the hall did not give: the pick is refused and the box closes with the hall's text.
    ASSERT_TRUE(rig.tap(cards->getCloseButton()));
    run(0.5);
    EXPECT_FALSE(cards->isVisible());
    lucky->setFreeTurn(1);
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kCardItem)));
    dealt(cards);
    const size_t before = seen();
    ASSERT_TRUE(rig.tap(cards->getFront(0)));
    ASSERT_TRUE(runUntil([&] { return code() == testserver::HallRewards::kAlreadyTaken; })) << message();
    run(0.5);
    EXPECT_FALSE(cards->isVisible());
    EXPECT_EQ(countOf(156, before), 1u);
    EXPECT_EQ(lucky->calls().back(), "stopRule()");

    // The balances the client shows are the ones the hall stored.
    const uint32_t shownCoins = user->getBalanceFree();
    const uint32_t shownGold = user->getBalanceGold();
    const testserver::Account demo = stored();
    EXPECT_EQ(demo.freeBalance, shownCoins);
    EXPECT_EQ(demo.goldBalance, shownGold);
}

TEST_F(GiftsRoad, TheDailyTasksTheirRewardAndTheGiftCode) {
    LuckyScene* lucky = openGifts();
    ASSERT_NE(lucky, nullptr);
    size_t before = seen();
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kTaskItem)));
    EXPECT_TRUE(lucky->getSpinner()->isVisible());
    EXPECT_FALSE(lucky->getMenu()->isVisible());
    ASSERT_TRUE(runUntil([&] { return lucky->getRows().size() == 3; }));
    EXPECT_EQ(countOf(162, before), 1u);
    EXPECT_FALSE(lucky->getSpinner()->isVisible());
    run(1.5);
    const auto& rows = lucky->getRows();
    EXPECT_GT(rows[0]->getPositionY(), rows[2]->getPositionY());
    EXPECT_NE(rig.findByText("Daily visit"), nullptr);
    auto* get = dynamic_cast<WButtonSprite*>(rows[0]->getChildByTag(LuckyScene::kRewardButtonTag));
    ASSERT_NE(get, nullptr);
    const std::string doing = TextFormat::fill(text("txt_doing_task"), 0);
    EXPECT_EQ(statuses(lucky), (std::vector<std::string>{"", doing, doing}));

    const uint32_t coins = user->getBalanceFree();
    const uint32_t daily = testserver::HallRewards::tasks()[0].coins;
    before = seen();
    ASSERT_TRUE(rig.tap(get));
    ASSERT_TRUE(runUntil([&] { return lucky->calls().back() == "completeTask(1)"; })) << message();
    EXPECT_EQ(countOf(164, before), 1u);
    EXPECT_FALSE(get->isVisible());
    EXPECT_EQ(statuses(lucky)[0], text("txt_complete_task"));
    EXPECT_EQ(user->getBalanceFree(), coins + daily);
    EXPECT_EQ(lastToast(),
              text("txt_complete_task_reward") + TextFormat::fill(text("txt_complete_task_reward_coin"),
                                                                  WSupport::convertMoneyAndAddDot(daily)));

    // Back to the menu, and the list again: the hall lists the task as rewarded.
    lucky->onKeyBack();
    EXPECT_TRUE(lucky->getMenu()->isVisible());
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kTaskItem)));
    ASSERT_TRUE(runUntil([&] { return lucky->getRows().size() == 3 && !lucky->getSpinner()->isVisible(); }));
    EXPECT_EQ(lucky->getRows()[0]->getChildByTag(LuckyScene::kRewardButtonTag), nullptr);
    EXPECT_EQ(statuses(lucky)[0], text("txt_complete_task"));
    lucky->onKeyBack();

    // The gift code: the hall's reward once, its refusal the second time.
    const uint32_t beforeCode = user->getBalanceFree();
    before = seen();
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kGiftCodeItem)));
    typeGiftCode("WELCOME");
    ASSERT_TRUE(runUntil([&] { return user->getBalanceFree() != beforeCode; })) << message();
    EXPECT_EQ(countOf(140, before), 1u);
    EXPECT_EQ(user->getBalanceFree(), beforeCode + testserver::HallRewards::giftCodes()[0].coins);
    EXPECT_EQ(lastToast(), text("txt_gift_code"));
    ASSERT_TRUE(runUntil([this] { return !box()->isVisible(); }));
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kGiftCodeItem)));
    typeGiftCode("WELCOME");
    ASSERT_TRUE(runUntil([this] { return message() == "You have used that gift code already."; }))
        << message();
    EXPECT_EQ(user->getBalanceFree(), beforeCode + testserver::HallRewards::giftCodes()[0].coins);
    TopLayer::getInstance()->dialogHidden(-1);
    // Back on the menu leaves for the home screen.
    ASSERT_TRUE(rig.tap(lucky->getBackButton()));
    ASSERT_TRUE(runUntil([this] { return screen() == kSceneMain; }));
}

TEST_F(GiftsRoadWithoutGiftCodes, TheMenuHasThreeItems) {
    LuckyScene* lucky = openGifts();
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->getMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(lucky->getMenuItem(LuckyScene::kGiftCodeItem), nullptr);
}

TEST_F(GiftsRoad, TheShareLinkIsSharedWholeAndTheLinkRewardIsPaidOnce) {
    // A second account, to name as the one that brought the demo player.
    hub->replaceScene(kSceneLogin, 0, "");
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(hub->progressRegister({"brought_by1", "pass_11", "pass_11", ""}));
    ASSERT_TRUE(runUntil([this] { return message() == text("txt_register_success"); })) << message();
    TopLayer::getInstance()->dialogHidden(-1);
    hub->progressLogin(Accounts::kDemoName, served->demoPassword);
    ASSERT_TRUE(runUntil([this] { return screen() == kSceneMain && !box()->isVisible(); })) << message();
    platform::ScriptedHost& host = platform::ScriptedHost::install();

    size_t before = seen();
    shown<MainScene>()->getFuncLuckyShow()();
    ASSERT_TRUE(runUntil([&] { return screen() == kSceneLucky && !box()->isVisible(); })) << message();
    EXPECT_EQ(countOf(173, before), 1u);
    auto* lucky = shown<LuckyScene>();
    BoxShareGame* share = lucky->getBoxShare();
    const std::string link = std::string(testserver::profile::kPagesBase) + "invite/demo_player";
    ASSERT_TRUE(runUntil([&] { return share->isVisible(); }));
    EXPECT_EQ(share->getLink(), link);
    EXPECT_EQ(share->getPercentLabel()->getString(), "0%");
    EXPECT_TRUE(share->getEditBox()->isVisible());

    ASSERT_TRUE(rig.tap(share->getShareButton()));
    ASSERT_EQ(host.callsOf("shareFacebook").size(), 1u);
    EXPECT_EQ(engine::platformText(host.callsOf("shareFacebook")[0].args, 0), link);
    host.makeMissing("shareFacebook");
    ASSERT_TRUE(rig.tap(share->getShareButton()));
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));

    const uint32_t coins = user->getBalanceFree();
    before = seen();
    rig.typeText(share->getEditBox(), "brought_by1\n");
    ASSERT_TRUE(rig.tap(share->getOkButton()));
    ASSERT_TRUE(runUntil([&] { return share->getLinkedLabel()->isVisible(); })) << message();
    EXPECT_EQ(countOf(175, before), 1u);
    EXPECT_EQ(user->getBalanceFree(), coins + testserver::profile::kLinkReward);
    EXPECT_EQ(lastToast(), text("txt_reward_connect_acc"));
    EXPECT_FALSE(share->getOkButton()->isVisible());
    EXPECT_EQ(share->getPercentLabel()->getString(), "0%");
    // Once only: the hall refuses a second link and the box stays linked.
    lucky->getFuncConnectAcount()("brought_by1");
    ASSERT_TRUE(runUntil([this] { return code() == static_cast<int>(testserver::profile::kLinkRefused); }))
        << message();
    EXPECT_EQ(user->getBalanceFree(), coins + testserver::profile::kLinkReward);
    EXPECT_TRUE(share->getLinkedLabel()->isVisible());
}

namespace {

// The scripted server, for the refusal the hall never sends.
class TaskListRefused : public hub_road::HubRoad {
public:
    TaskListRefused() : HubRoad("task-list-refused-key") {}
};

}  // namespace

TEST_F(TaskListRefused, TheServersTextShowsTheWaitEndsAndBackWorksAgain) {
    UserInfo::getInstance()->setTokenId("token-7");
    server.respond(162, [](const testserver::Received&) {
        return std::vector<testserver::Output>{testserver::Output::message(
            testserver::Packet(163).u32(1, 250).text(2, "The tasks rest today."))};
    });
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneLucky, 0, "");
    quietFrames(20);
    TopLayer::getInstance()->dialogHidden(-1);
    auto* lucky = shown<LuckyScene>();
    ASSERT_NE(lucky, nullptr);
    ASSERT_TRUE(rig.tap(lucky->getMenuItem(LuckyScene::kTaskItem)));
    EXPECT_TRUE(lucky->getSpinner()->isVisible());
    // While it waits, Back does nothing.
    lucky->onKeyBack();
    EXPECT_EQ(screen(), kSceneLucky);
    ASSERT_TRUE(quietUntil([&] { return message() == "The tasks rest today."; }, 400)) << message();
    EXPECT_EQ(lucky->calls().back(), "endTaskWait()");
    EXPECT_FALSE(lucky->getSpinner()->isVisible());
    EXPECT_TRUE(lucky->getMenu()->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);
    lucky->onKeyBack();
    EXPECT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 100));
}
