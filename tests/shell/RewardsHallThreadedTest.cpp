// The rankings, events, lucky-screen, shop, item and reward traffic against the game hall program:
// tasks, the wheel, the card, gift codes, the shop and inventory, VIP reward claims with their
// history kept over a restart, and the agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "lobby/EventScene.h"
#include "lobby/TopScene.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallRewards.h"

using hub_road::calledText;
using hub_road::tagsOf;
using testserver::HallRewards;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

constexpr const char* kKey = "rewards-road-key";

// Signs in before each test, so a test starts at the main screen with no box up. The tests then
// call the callbacks the screens hold and wait for the answer in the screen's record, a box, a
// toast or a balance.
class RewardsHall : public hub_road::HallRoad {
public:
    RewardsHall() : HallRoad(kKey, {}) {}

    void SetUp() override {
        HallRoad::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is asked for
        // here; otherwise the sign-in would run without a working hall.
        ASSERT_FALSE(HasFatalFailure());
        signIn();
    }
    // Begins at the login screen whatever is shown, since the restart test calls it a second time
    // with another screen up. It is done only when the main screen shows and the box is gone.
    void signIn() {
        hub->replaceScene(kSceneLogin, 0, "");
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
    }
    // Shows the screen, with what opening it asked for answered and forgotten.
    template <class Screen>
    Screen* open(SceneType type, const std::string& flag = "") {
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, flag);
        quietFrames(30);
        auto* screen = shown<Screen>();
        EXPECT_NE(screen, nullptr);
        // The answers to what the first page asked for may come one after another: until the
        // record stands still.
        for (size_t seen = 0, i = 0; screen && i < 40; ++i) {
            // The first round always waits: seen starts at 0, so a record that is still empty
            // would look settled. With sizes 2, 3, 3 the rounds at i = 0 and 1 wait and the one at
            // i = 2 stops. The bound of 40 ends the loop if the record keeps growing.
            if (i > 0 && screen->calls().size() == seen)
                break;
            seen = screen->calls().size();
            quietFrames(10);
        }
        TopLayer::getInstance()->dialogHidden(-1);
        if (screen)
            screen->clearCalls();
        return screen;
    }
    // Compares the whole record, so one extra or missing call fails it. The record is cleared
    // whether or not the text matched, so the next wait starts from an empty one.
    template <class Screen>
    bool awaitCalls(Screen* screen, const std::string& calls) {
        const bool seen = quietUntil([&] { return calledText(screen) == calls; }, 800);
        EXPECT_TRUE(seen) << calledText(screen);
        screen->clearCalls();
        return seen;
    }
    void expectMessage(const std::string& shown) {
        EXPECT_TRUE(quietUntil([&] { return message() == shown; }, 800)) << message();
        TopLayer::getInstance()->dialogHidden(-1);
    }
    bool toasted(const std::string& toast) {
        return quietUntil(
            [&] {
                const auto& queue = ToastLayer::getInstance()->getQueue();
                return std::find(queue.begin(), queue.end(), toast) != queue.end();
            },
            800);
    }
};

}  // namespace

TEST_F(RewardsHall, TheLuckyScreenPaysTasksTheWheelTheCardAndGiftCodesOnce) {
    UserInfo* user = UserInfo::getInstance();
    const uint32_t coins = testserver::Accounts::kStartFree;
    const uint32_t chips = testserver::Accounts::kStartGold;
    auto* lucky = open<LuckyScene>(kSceneLucky);
    lucky->getFuncLoadTask()();
    awaitCalls(lucky, "updateListTask(3);");

    // The daily visit is done by signing in; the first win is not.
    lucky->getFuncGetReward()("1");
    awaitCalls(lucky, "completeTask(1);");
    EXPECT_TRUE(toasted(text("txt_complete_task_reward") + " 5.000 coins"));
    EXPECT_EQ(user->getBalanceFree(), coins + 5000);
    lucky->getFuncGetReward()("1");
    expectMessage("You have had that task's reward today.");
    lucky->getFuncGetReward()("2");
    expectMessage("That task is not done yet.");

    // One free turn a day, then paid ones; the first turn stops on the first prize.
    lucky->getFuncStartRoll()(0);
    ASSERT_TRUE(quietUntil(
        [&] { return user->getBalanceFree() == coins + 5000 + HallRewards::wheel()[0].coins; }, 800));
    EXPECT_FALSE(box()->isVisible());
    lucky->getFuncStartRoll()(0);
    expectMessage("You have no free turn left today.");
    // The record was last cleared after the task reward, so this also shows that the winning free
    // turn left no call in it. A refusal has to reach the screen as stopRule, beside the box.
    EXPECT_EQ(calledText(lucky), "stopRule();");
    lucky->clearCalls();
    // The price is taken in coins and this prize is paid in chips, so each balance shows one half
    // of the turn. The coins are read again because the task and the free turn have raised them.
    const uint32_t beforePaid = user->getBalanceFree();
    lucky->getFuncStartRoll()(1);
    ASSERT_TRUE(
        quietUntil([&] { return user->getBalanceGold() == chips + HallRewards::wheel()[1].chips; }, 800));
    EXPECT_EQ(user->getBalanceFree(), beforePaid - HallRewards::kRollPrice);

    // Three card turns a day, the sign-in's gift counter: the prize table's first three, one of each
    // kind, then a refusal.
    EXPECT_EQ(user->getGiftCounter(), HallRewards::kCardTurnsADay);
    for (const char* result :
         {"setResultOpenCard(1,2000);", "setResultOpenCard(2,5);", "setResultOpenCard(3,1);"}) {
        lucky->getFuncStartOpenCard()();
        awaitCalls(lucky, result);
    }
    lucky->getFuncStartOpenCard()();
    expectMessage("You have turned today's cards already.");
    // Each turn above cleared the record when its result came, so stopRule from the fourth one is
    // the only call left in it.
    EXPECT_EQ(calledText(lucky), "stopRule();");
    lucky->clearCalls();

    // A gift code pays once, whatever the letter case. (The cards' replies carry no balance: the
    // lucky box adds their prizes itself, so the balances shown were the hall's already.)
    const uint32_t chipsBefore = user->getBalanceGold();
    // Given first in small letters and then in capitals, so the refusal shows that both spellings
    // count as one code.
    lucky->getFuncGiftCode()("tablora");
    EXPECT_TRUE(toasted(text("txt_gift_code")));
    EXPECT_EQ(user->getBalanceGold(), chipsBefore + HallRewards::giftCodes()[2].chips);
    lucky->getFuncGiftCode()("TABLORA");
    expectMessage("You have used that gift code already.");
    lucky->getFuncGiftCode()("welcome");
    EXPECT_TRUE(toasted(text("txt_gift_code")));
    lucky->getFuncGiftCode()("WELCOME");
    expectMessage("You have used that gift code already.");
    lucky->getFuncGiftCode()("NOPE");
    expectMessage("There is no such gift code.");
}

TEST_F(RewardsHall, TheRankingsAndTheEventsComeFromTheHall) {
    // Opening the rankings asks for the categories, which ask for the first one.
    hub->replaceScene(kSceneTop, 0, "");
    // The open helper is not used here: it would wait out the traffic of the opening, which is
    // what this part checks.
    auto* top = shown<TopScene>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(quietUntil([&] { return !top->get_listTopBalanceGem().empty(); }, 800)) << message();
    top->getFuncLoadTopBalance()(1);
    ASSERT_TRUE(quietUntil([&] { return !top->get_listTopBalanceNormal().empty(); }, 800)) << message();

    auto* event = open<EventScene>(kSceneEvent);
    event->getFuncLoadTopHeader()();
    // Only the start of the record is compared, as the arguments are the hall's own data. With
    // position 0 given, rfind can match nowhere but at the start.
    ASSERT_TRUE(quietUntil([&] { return calledText(event).rfind("showInfo(", 0) == 0; }, 800))
        << calledText(event);
    EXPECT_NE(calledText(event).find("setListTopHeader("), std::string::npos);
    event->clearCalls();
    event->getFuncLoadBlackMarket()(true);
    ASSERT_TRUE(quietUntil([&] { return calledText(event).rfind("showExchangePackage(", 0) == 0; }, 800));
    event->clearCalls();
    UserInfo* user = UserInfo::getInstance();
    const uint32_t coins = user->getBalanceFree();
    event->getFuncCheckPoint()();
    // Code 69 is the notice that comes with an accepted check-in. The coins need only have grown,
    // so the test does not depend on the amount the hall pays.
    ASSERT_TRUE(quietUntil([&] { return TopLayer::getInstance()->getErrorCode() == 69; }, 800));
    EXPECT_GT(user->getBalanceFree(), coins);
}

TEST_F(RewardsHall, ItemsRewardsAndTheirHistoryOutliveARestart) {
    UserInfo* user = UserInfo::getInstance();
    auto* shop = open<ShopScene>(kSceneShop, "pemrol");
    // The first number of the detail is the price: the 50 shown here is the 50 missing from the
    // gold after the purchase.
    shop->getFuncItemClicked()(201);
    awaitCalls(shop, "showItemDetail(50,7,true);");
    shop->getFuncBuyItem()(201);
    awaitCalls(shop, "buyItemSuccess();");
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold - 50);
    shop->getFuncBuyItem()(201);
    expectMessage("You have that item already.");

    auto* profile = open<PlayerInfoScene>(kScenePlayerInfo, testserver::Accounts::kDemoName);
    // The first argument picks the part of the inventory: 4 leads to the asset node, 0 to the
    // avatar box.
    profile->getFuncLoadInventory()(4, testserver::Accounts::kDemoName);
    awaitCalls(profile, "showAssetNode();");
    profile->getFuncLoadInventory()(0, testserver::Accounts::kDemoName);
    awaitCalls(profile, "showBoxChooseAvatar(8);");
    profile->getFuncUseItem()(5);
    awaitCalls(profile, "changeAvatarSuccess();");

    auto* reward = open<RewardScene>(kSceneReward);
    reward->getFuncLoadListReward()(0);
    awaitCalls(reward, "showCardsReward(3);");
    reward->getFuncTakeReward()(0, StructTakeReward{"CARD50", "", "", "", "", ""});
    expectMessage(text("txt_box_reward_reward_card_success"));
    EXPECT_EQ(calledText(reward), "rewardItemSuccess();");
    reward->clearCalls();
    reward->getFuncTakeReward()(
        1, StructTakeReward{"CUP", "Demo Player", "1 Hang Bac", "0912345678", "123456789", "demo@mail.vn"});
    expectMessage(text("txt_box_reward_reward_item_success"));
    reward->clearCalls();
    reward->getFuncLoadAgents()();
    awaitCalls(reward, "showListAgents(" + std::string(HallRewards::agents()) + ");");

    MpClientManager::getInstance()->disconnect(false);
    hallLog();
    startHall();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    // The shop item, the card and the cup cost 50 + 500 + 800 = 1350 together. The balance is read
    // after a new sign-in, so it is the amount the hall kept over the restart.
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold - 50 - 500 - 800);
    // The earlier scenes have been replaced, so the pointers are taken anew. One card claim and
    // one item claim make the 2 in the history.
    reward = open<RewardScene>(kSceneReward);
    reward->getFuncLoadHisstoryReward()();
    awaitCalls(reward, "showHistoryReward(2);");
    profile = open<PlayerInfoScene>(kScenePlayerInfo, testserver::Accounts::kDemoName);
    profile->getFuncLoadInventory()(4, testserver::Accounts::kDemoName);
    awaitCalls(profile, "showAssetNode();");
    EXPECT_EQ(profile->getInfo().avatarId, 5);
}
