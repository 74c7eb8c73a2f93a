// The lottery end to end: the hub with the real connection manager and resolver, against the
// game hall served in the test (its calendar moved by the test to reach the draw) or the scripted
// loopback server. The player opens the screen from the home strip, pages, types and bets as a
// person does: through the screen's boxes and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "shell/support/LotteryRoad.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Events.h"
#include "tools/testserver/HallLottery.h"
#include "tools/testserver/TestServer.h"

using hub_road::tagsOf;
using lottery_road::kDay;
using lottery_road::kNow;
using lottery_road::LotteryHall;
using lottery_road::LotteryRoad;
using testing_bytes::be32;
using testserver::HallLottery;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

constexpr const char* kDemo = testserver::Accounts::kDemoName;

size_t countOf(const std::vector<Received>& received, uint32_t type) {
    return static_cast<size_t>(std::count_if(received.begin(), received.end(),
                                             [type](const Received& r) { return r.type == type; }));
}

// The prizes of the hall's day as the result panel shows them.
std::vector<std::string> prizesOf(uint32_t day) {
    std::vector<std::string> prizes;
    const std::string text = HallLottery::result(day);
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        prizes.push_back(text.substr(start, end - start));
    return prizes;
}

std::string shownPrizes(XosoScene* xoso) {
    std::string all;
    for (int i = 0; i < XosoScene::kPrizes; ++i)
        all += xoso->getPrizeLabel(i)->getString() + ";";
    return all;
}

std::string twoDigits(int number) {
    return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
}

class LotteryScreen : public LotteryHall {
protected:
    // The lottery opened from the home strip, where it stands third.
    XosoScene* openFromTheStrip() {
        auto* main = shown<MainScene>();
        if (!main || main->getListIcon().size() < 3 ||
            main->getListIcon()[2]->getType() != MainScene::kLotteryId)
            return nullptr;
        quietSeconds(1.5);
        if (!rig.tap(main->getListIcon()[2]) || !quietUntil([this] { return screen() == kSceneXoso; }, 40))
            return nullptr;
        return shown<XosoScene>();
    }
    // Quiet frames until the panel shows the day's date with both day buttons back.
    bool untilDate(XosoScene* xoso, const std::string& date) {
        return quietUntil(
            [xoso, date] {
                return xoso->getDateLabel()->getString() == date && xoso->getDayButton(0)->isVisible() &&
                       xoso->getDayButton(1)->isVisible();
            },
            800);
    }
    bool untilIdle() {
        return quietUntil([this] { return !box()->isVisible(); }, 800);
    }
    // Types the numbers and the stake into the boxes as a player does, and presses the bet button.
    void bet(XosoScene* xoso, const std::vector<int>& numbers, const std::string& stake) {
        for (size_t i = 0; i < numbers.size(); ++i)
            xoso->getNumberBox(static_cast<int>(i))->insertText(twoDigits(numbers[i]) + "\n");
        xoso->getMoneyBox()->insertText(stake + "\n");
        ASSERT_TRUE(rig.tap(xoso->getBetButton()));
    }
    std::vector<Received> received() const { return served->server.received(); }
};

}  // namespace

TEST_F(LotteryScreen, ABetOnEachTabIsPlacedWithTheHallAndTheDrawPaysTheWinnersBalance) {
    const uint32_t today = testserver::Events::dayOf(kNow);
    ASSERT_EQ(user->getXoSoState(), 1);
    XosoScene* xoso = openFromTheStrip();
    ASSERT_NE(xoso, nullptr);

    // Today is not drawn before 18:30: the day before is asked for and shown, with its date.
    ASSERT_TRUE(untilDate(xoso, "31/12/2023"));
    EXPECT_EQ(xoso->getDayShown(), XosoScene::midnightOf(kNow) - kDay);
    std::string yesterday;
    for (const std::string& prize : prizesOf(today - 1))
        yesterday += prize + ";";
    EXPECT_EQ(shownPrizes(xoso), yesterday);
    EXPECT_EQ(countOf(received(), 254), 2u);

    // A day back is asked for; forward again, the day seen is shown without a request; past the
    // last drawn day the hall has none, and the screen comes back to the day before with its
    // day buttons.
    ASSERT_TRUE(rig.tap(xoso->getDayButton(0)));
    EXPECT_FALSE(xoso->getDayButton(1)->isVisible());
    EXPECT_TRUE(xoso->getSpinner(0)->isVisible());
    ASSERT_TRUE(untilDate(xoso, "30/12/2023"));
    EXPECT_FALSE(xoso->getSpinner(0)->isVisible());
    EXPECT_EQ(countOf(received(), 254), 3u);
    ASSERT_TRUE(rig.tap(xoso->getDayButton(1)));
    EXPECT_EQ(xoso->getDateLabel()->getString(), "31/12/2023");
    EXPECT_EQ(shownPrizes(xoso), yesterday);
    EXPECT_EQ(countOf(received(), 254), 3u);
    ASSERT_TRUE(rig.tap(xoso->getDayButton(1)));
    ASSERT_TRUE(quietUntil([&] { return countOf(received(), 254) == 5; }, 800));
    ASSERT_TRUE(untilDate(xoso, "31/12/2023"));

    // A bet on each tab: the numbers its kind takes, as a player types them. Tabs 0 and 1 bet on
    // the ending of today's first prize, so the draw pays them.
    const int winner = HallLottery::endings(today)[0];
    const int others[] = {(winner + 1) % 100, (winner + 2) % 100, (winner + 3) % 100};
    ASSERT_TRUE(untilIdle());
    uint32_t gold = user->getBalanceGold();
    ASSERT_EQ(gold, hallGold(kDemo));
    for (int tab = 0; tab < XosoScene::kTabs; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(rig.tap(xoso->getTabButton(tab)));
        ASSERT_TRUE(untilIdle());
        std::vector<int> numbers = {winner};
        for (int i = 1; i < XosoScene::getCountByTab(tab); ++i)
            numbers.push_back(others[i - 1]);
        const size_t before = received().size();
        bet(xoso, numbers, "2000");
        ASSERT_TRUE(untilIdle());
        EXPECT_FALSE(box()->isVisible()) << message();
        const std::vector<Received> now = received();
        const auto sent = std::find_if(now.begin() + static_cast<long>(before), now.end(),
                                       [](const Received& r) { return r.type == 514; });
        ASSERT_NE(sent, now.end());
        std::vector<int32_t> tags = {0, 158};
        for (int i = 1; i < XosoScene::getCountByTab(tab); ++i)
            tags.push_back(158 + i);
        tags.insert(tags.end(), {54, 18});
        EXPECT_EQ(tagsOf(*sent), tags);
        EXPECT_EQ(sent->value(18), be32(2000));
        gold -= 2000;
        EXPECT_EQ(user->getBalanceGold(), gold);
        EXPECT_EQ(hallGold(kDemo), gold);
        EXPECT_EQ(xoso->getBalanceLabel()->getString(), WSupport::convertMoneyAndAddText(gold));
        // The first slot holds it, and the stars burst over it.
        const XosoScene::Slot& slot = xoso->getSlots(tab)[0];
        EXPECT_EQ(slot.bet.count, XosoScene::getCountByTab(tab));
        std::string shown = twoDigits(numbers[0]);
        for (size_t i = 1; i < numbers.size(); ++i)
            shown += "x" + twoDigits(numbers[i]);
        EXPECT_EQ(static_cast<engine::Label*>(slot.picture->getChildByTag(1))->getString(), shown);
        EXPECT_NE(xoso->getList(tab)->getContainer()->getChildByName("xoso_stars"), nullptr);
        for (int i = 0; i < XosoScene::getCountByTab(tab); ++i)
            EXPECT_EQ(xoso->getNumberBox(i)->getText(), "");
    }
    // Each tab's placed bets were asked for once, however often it was chosen.
    ASSERT_TRUE(rig.tap(xoso->getTabButton(0)));
    ASSERT_TRUE(rig.tap(xoso->getTabButton(4)));
    quietSeconds(0.5);
    EXPECT_EQ(countOf(received(), 512), 5u);

    // The hall's calendar reaches the draw: the winning bets are paid, the push refreshes the
    // balance label, and today's result can be paged to.
    const uint32_t beforeDraw = hallGold(kDemo);
    moveHallTo(kNow + 12 * 3600);
    ASSERT_TRUE(quietUntil([&] { return user->getBalanceGold() > gold; }, 800));
    EXPECT_GT(hallGold(kDemo), beforeDraw);
    EXPECT_EQ(user->getBalanceGold(), hallGold(kDemo));
    EXPECT_EQ(xoso->getBalanceLabel()->getString(), WSupport::convertMoneyAndAddText(hallGold(kDemo)));
    ASSERT_TRUE(untilIdle());
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(rig.tap(xoso->getDayButton(1)));
    ASSERT_TRUE(untilDate(xoso, "01/01/2024"));
    std::string todays;
    for (const std::string& prize : prizesOf(today))
        todays += prize + ";";
    EXPECT_EQ(shownPrizes(xoso), todays);
}

TEST_F(LotteryScreen, TheHallsRefusalsShowAndLeaveTheNumbersAndThePendingBet) {
    XosoScene* xoso = openFromTheStrip();
    ASSERT_NE(xoso, nullptr);
    ASSERT_TRUE(untilDate(xoso, "31/12/2023"));
    ASSERT_TRUE(untilIdle());
    const uint32_t gold = hallGold(kDemo);

    // More gold than the hall keeps: the hall refuses the stake with 108.
    user->setBalanceGold(gold + 1000000);
    bet(xoso, {12}, std::to_string(gold + 5000));
    EXPECT_TRUE(untilMessage(text("ERR_XOSO_MONEY_INVALID"))) << message();
    EXPECT_EQ(xoso->getNumberBox(0)->getText(), "12");
    EXPECT_EQ(xoso->getPendingBet().number1, 12);
    EXPECT_EQ(xoso->getSlots(0)[0].bet.count, 0);
    TopLayer::getInstance()->dialogHidden(-1);

    // After the closing time, 111; nothing was taken.
    user->setBalanceGold(gold);
    moveHallTo(kNow + 11 * 3600 + 15 * 60);
    bet(xoso, {12}, "1000");
    EXPECT_TRUE(untilMessage(text("ERR_XOSO_CLOSED"))) << message();
    EXPECT_EQ(xoso->getNumberBox(0)->getText(), "12");
    EXPECT_EQ(xoso->getPendingBet().stake, 1000u);
    EXPECT_EQ(hallGold(kDemo), gold);
    EXPECT_EQ(user->getBalanceGold(), gold);
}

TEST_F(LotteryRoad, ABetSendsTheNumbersItsKindHoldsAndOutOfServiceIsShown) {
    // The scripted server's answer to a bet: taken, until the test switches the lottery off.
    lottery_road::Shared<uint32_t> code(0);
    server.respond(514, [&code](const Received&) {
        return std::vector<Output>{Output::message(Packet(515).u32(1, code.get()).text(85, "kept"))};
    });
    server.respond(512, {Output::message(Packet(513).u32(1, 0).text(85, ""))});
    server.respond(254, {Output::message(Packet(255).u32(1, 106).text(2, "later"))});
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
        shown<XosoScene>()->getFuncBet()(
            {0x141, 42, 43, 44, k.kind, 70000, XosoScene::getCountByTab(k.kind)});
        const Received bet = awaitType(514, before);
        EXPECT_EQ(tagsOf(bet), k.tags);
        EXPECT_EQ(bet.value(0), "bet-token");
        EXPECT_EQ(bet.value(158), "\x41");  // the low byte
        EXPECT_EQ(bet.value(54), std::string(1, static_cast<char>(k.kind)));
        EXPECT_EQ(bet.value(18), be32(70000));
        ASSERT_TRUE(quietUntil([this] { return !box()->isVisible(); }, 800));
    }

    // The lottery switched off: the server's 109 is shown with the client's text of it. (The
    // answers above are all in first: the list's answer may have closed the waiting box before
    // the last bet's.)
    quietSeconds(1);
    code.set(109);
    auto* xoso = shown<XosoScene>();
    UserInfo::getInstance()->setBalanceGold(50000);
    xoso->getNumberBox(0)->insertText("33\n");
    xoso->getMoneyBox()->insertText("3000\n");
    ASSERT_TRUE(rig.tap(xoso->getBetButton()));
    EXPECT_TRUE(untilMessage(text("ERR_XOSO_OUT_OF_SERVICE"))) << message();
    EXPECT_EQ(xoso->getNumberBox(0)->getText(), "33");
    EXPECT_EQ(xoso->getPendingBet().number1, 33);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 50000u);
}
