// The lottery end to end: the hub with the real connection manager and resolver, against the
// game hall served in the test or the scripted loopback server. The screen's own callbacks start
// each request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "shell/support/LotteryRoad.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"
#include "tools/testserver/Accounts.h"

using hub_road::tagsOf;
using lottery_road::kDay;
using lottery_road::kNow;
using lottery_road::LotteryHall;
using lottery_road::LotteryRoad;
using testing_bytes::be32;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

TEST_F(LotteryHall, TheLotteryShowsADaysResultKeepsTheBetsByKindAndTakesTheStakeInGold) {
    // The hall opens the lottery: the home strip shows it third, and its icon leads to its screen.
    EXPECT_EQ(user->getXoSoState(), 1);
    auto* main = shown<MainScene>();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->getListIcon().size(), 3u);
    EXPECT_EQ(main->getListIcon()[2]->getType(), MainScene::kLotteryId);
    quietSeconds(1.5);
    ASSERT_TRUE(rig.tap(main->getListIcon()[2]));
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneXoso; }, 40)) << screen();
    auto* xoso = shown<XosoScene>();
    ASSERT_NE(xoso, nullptr);

    // A day that is over has its result; today has none yet.
    xoso->getFuncGetResult()(static_cast<int>(kNow - kDay));
    ASSERT_TRUE(quietUntil([&] { return !xoso->calls().empty(); }, 800));
    const std::string shown = xoso->calls().back();
    ASSERT_EQ(shown.rfind("updateResult(", 0), 0u) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ';'), 27);
    EXPECT_FALSE(box()->isVisible());
    xoso->getFuncGetResult()(static_cast<int>(kNow));
    EXPECT_TRUE(untilCalled(xoso, "failLoadResult()"));

    const uint32_t gold = hallGold(testserver::Accounts::kDemoName);
    xoso->getFuncBet()({12, 34, 56, 78, 3, 1000});
    EXPECT_TRUE(box()->isEnableProcess());
    ASSERT_TRUE(untilCalled(xoso, "reloadMoney()"));
    EXPECT_EQ(xoso->calls()[xoso->calls().size() - 2], "succesBet()");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(hallGold(testserver::Accounts::kDemoName), gold - 1000);
    xoso->getFuncBet()({7, 8, 0, 0, 0, 2000});
    ASSERT_TRUE(quietUntil([&] { return hallGold(testserver::Accounts::kDemoName) == gold - 3000; }, 800));

    // Each kind lists its own bets, with the numbers the kind holds.
    const struct {
        int kind;
        const char* bets;
    } kKinds[] = {{3, "12,34,56,1000;"}, {0, "07,2000;"}, {1, ""}};
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.kind);
        xoso->getFuncLoadBetted()(k.kind);
        EXPECT_TRUE(untilCalled(xoso, std::string("updateResultLoadBetted(") + k.bets + ")"));
    }

    // Too little gold: the lottery's own code, shown with the client's text of it.
    xoso->clearCalls();
    xoso->getFuncBet()({1, 0, 0, 0, 1, gold});
    EXPECT_TRUE(untilMessage(text("ERR_XOSO_MONEY_INVALID"))) << message();
    EXPECT_TRUE(xoso->calls().empty());
    EXPECT_EQ(hallGold(testserver::Accounts::kDemoName), gold - 3000);
}

TEST_F(LotteryRoad, ABetSendsTheNumbersItsKindHolds) {
    server.respond(514, {Output::message(Packet(515).u32(1, 0).text(85, "kept"))});
    hub->replaceScene(kSceneXoso, 0, "");
    UserInfo::getInstance()->setTokenId("bet-token");
    const struct {
        int kind;
        std::vector<int32_t> tags;
    } kKinds[] = {
        {0, {0, 158, 54, 18}},
        {1, {0, 158, 54, 18}},
        {2, {0, 158, 159, 54, 18}},
        {3, {0, 158, 159, 160, 54, 18}},
        {4, {0, 158, 159, 160, 161, 54, 18}},
    };
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.kind);
        const size_t before = server.received().size();
        shown<XosoScene>()->getFuncBet()({0x141, 42, 43, 44, k.kind, 70000});
        const Received bet = awaitType(514, before);
        EXPECT_EQ(tagsOf(bet), k.tags);
        EXPECT_EQ(bet.value(0), "bet-token");
        EXPECT_EQ(bet.value(158), "\x41");  // the low byte
        EXPECT_EQ(bet.value(54), std::string(1, static_cast<char>(k.kind)));
        EXPECT_EQ(bet.value(18), be32(70000));
        EXPECT_TRUE(untilCalled(shown<XosoScene>(), "reloadMoney()"));
    }
}
