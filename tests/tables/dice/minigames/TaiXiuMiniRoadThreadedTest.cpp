// The floating Tai Xiu against the game hall, played with the mouse on the hall's clock: from the
// home screen the launcher's icon opens it, rounds are played in gold and in Xu with the hall's
// bots on both sides (chips, a typed bet, an all-in after its question), the dice, the new dot, the
// outcome and the balances the hall pushes, a played dot's details, and the close; at a Sam table
// entered through the hub a round runs while the table does; the hall's refusals; a join answered
// 78; and the scripted server's maintenance status.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/NodeQuery.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/TaiXiuMini.h"
#include "tables/shedding/SheddingScene.h"

namespace {

using table_road::TableRoad;
using testserver::Received;

constexpr uint8_t kTai = TaiXiuMini::kTai;
constexpr uint8_t kXiu = TaiXiuMini::kXiu;
constexpr int kBetSeconds = 10;

class TaiXiuMiniRoad : public TableRoad {
public:
    void SetUp() override {
        TableRoad::SetUp();
        top = TopLayer::getInstance();
        launcher = top->getMiniHomeIcon();
        if (scripted)
            return;
        openHall(3, [this](testserver::HallSettings& s) {
            s.minis.taiXiuBetSeconds = kBetSeconds;
            s.minis.taiXiuClosedSeconds = 3;
            s.minis.taiXiuResultSeconds = 8;
            if (adjust)
                adjust(s);
        });
    }
    testserver::Account demo() { return served->hall->accountNamed(testserver::Accounts::kDemoName); }
    uint32_t hallBalance(unsigned char currency) {
        const testserver::Account account = demo();
        return currency == 1 ? account.goldBalance : account.freeBalance;
    }
    static uint32_t ownBalance(unsigned char currency) {
        return currency == 1 ? UserInfo::getInstance()->getBalanceGold()
                             : UserInfo::getInstance()->getBalanceFree();
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    std::string toast() const {
        return window->getToastBox()->isVisible() ? window->getToastLabel()->getString() : "";
    }
    // The window, joined from the launcher's icon and slid in.
    void join(uint8_t expectedCurrency = 1) {
        ASSERT_TRUE(rig.tap(launcher));
        run(0.45);
        const size_t before = hallSeen();
        ASSERT_TRUE(rig.tap(launcher->getGameIcons()[0]));
        const Received request = awaitOn(196, before);
        EXPECT_EQ(request.value(54), std::string(1, static_cast<char>(expectedCurrency)));
        ASSERT_TRUE(runUntil([&] { return top->checkMiniGameIsVisible(MINI_TAI_XIU); }));
        run(0.85);
        window = miniGameTaiXiu;
        ASSERT_NE(window, nullptr);
    }
    // Steps until the hall starts a game: its 282 shows the betting time.
    void awaitStart() {
        ASSERT_TRUE(
            runUntil([&] { return window->isCountingDown() && window->getSeconds() == kBetSeconds; }, 1600));
    }
    // Opens the panel on the side with a tap and waits out its slide.
    void openPanel(uint8_t side) {
        ASSERT_TRUE(rig.tap(window->getSideBox(side)));
        run(0.25);
        ASSERT_TRUE(window->isPanelOpen());
    }
    // Taps agree; the hall's bet request and its answer.
    Received agree() {
        const size_t seen = hallSeen();
        EXPECT_TRUE(rig.tap(window->getAgreeButton()));
        const Received bet = awaitOn(190, seen);
        const size_t answers = window->getOwnBet(kTai) + window->getOwnBet(kXiu);
        runUntil(
            [&] { return window->getOwnBet(kTai) + window->getOwnBet(kXiu) != answers || !toast().empty(); });
        return bet;
    }
    static uint32_t amountOf(const Received& bet) {
        const std::string value = bet.value(53);
        uint32_t amount = 0;
        for (char c : value)
            amount = amount << 8 | static_cast<uint8_t>(c);
        return amount;
    }
    // Taps the currency button; the switch is done on the info answer, the chips rippled.
    void switchCurrency(uint8_t to) {
        const size_t seen = hallSeen();
        ASSERT_TRUE(rig.tap(window->getConvertButton()));
        const Received info = awaitOn(188, seen);
        EXPECT_EQ(info.value(54), std::string(1, static_cast<char>(to)));
        ASSERT_TRUE(runUntil([&] { return window->getCurrentGameType() == to; }));
        run(0.6);
        EXPECT_EQ(window->getChipLabels()[1]->getString(), TaiXiuMini::chipText(to, 1));
    }

    std::function<void(testserver::HallSettings&)> adjust;
    bool scripted = false;  // no hall: the scripted server answers
    TopLayer* top = nullptr;
    MiniHomeIcon* launcher = nullptr;
    TaiXiuMini* window = nullptr;
};

// The hall with the gold game switched off.
class TaiXiuMiniRoadGoldOff : public TaiXiuMiniRoad {
public:
    TaiXiuMiniRoadGoldOff() {
        adjust = [](testserver::HallSettings& s) { s.minis.taiXiu.gold = false; };
    }
};

}  // namespace

TEST_F(TaiXiuMiniRoad, FromTheHomeScreenRoundsInGoldAndXuWithTheHallsBotsBetsAndBalances) {
    ASSERT_EQ(screen(), kSceneMain);
    join();
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 290));
    EXPECT_EQ(launcher->getGameIcons()[0]->getimageNameNow(), "icon_mini_1_1.png");

    for (uint8_t currency : {1, 0}) {
        SCOPED_TRACE(currency == 1 ? "gold" : "xu");
        awaitStart();
        EXPECT_EQ(window->getCountdownLabel()->getString(), "00:10");
        const size_t infosFrom = hallSeen();
        run(1.0);
        EXPECT_EQ(window->getCountdownLabel()->getString(), "00:09");
        EXPECT_EQ(window->getCountdownLabel()->getColor(), engine::Color3(255, 255, 255));

        // Chips of 1,000, 1,000 and the second chip, cleared, then again and agreed.
        openPanel(kTai);
        for (int chip : {0, 0, 1})
            ASSERT_TRUE(rig.tap(window->getChips()[static_cast<size_t>(chip)]));
        const uint32_t chips = 2000 + TaiXiuMini::chipValue(currency, 1);
        EXPECT_EQ(window->getEntryLabel(kTai)->getString(), std::to_string(chips));
        if (currency == 1) {
            EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "7000");
        }
        ASSERT_TRUE(rig.tap(window->getChips().back()));
        EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "0");
        for (int chip : {0, 0, 1})
            ASSERT_TRUE(rig.tap(window->getChips()[static_cast<size_t>(chip)]));
        const uint32_t before = ownBalance(currency);
        Received bet = agree();
        EXPECT_EQ(bet.value(54), std::string(1, static_cast<char>(currency)));
        EXPECT_EQ(bet.value(94), std::string(1, '\0'));
        EXPECT_EQ(amountOf(bet), chips);
        EXPECT_EQ(ownBalance(currency), before - chips);
        EXPECT_EQ(ownBalance(currency), hallBalance(currency));

        // A typed bet.
        openPanel(kTai);
        rig.typeText(window->getAmountField(), "2000");
        bet = agree();
        EXPECT_EQ(amountOf(bet), 2000u);
        EXPECT_EQ(window->getOwnBet(kTai), chips + 2000);

        // The switch waits for the result.
        const size_t seen = hallSeen();
        ASSERT_TRUE(rig.tap(window->getConvertButton()));
        EXPECT_EQ(toast(), text("txt_minigame_wait_end_game"));
        run(0.2);
        EXPECT_EQ(countOn(188, seen), 0u);

        uint32_t allIn = 0;
        if (currency == 0) {
            // All in, after its question.
            openPanel(kTai);
            ASSERT_TRUE(rig.tap(window->getAllInButton()));
            ASSERT_NE(top->shownDialog(), nullptr);
            allIn = ownBalance(0);
            ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(1)));
            ASSERT_TRUE(runUntil([&] { return window->getOwnBet(kTai) == chips + 2000 + allIn; }));
            EXPECT_EQ(ownBalance(0), 0u);
            EXPECT_EQ(hallBalance(0), 0u);
        }
        // The info answers came every 2 s, with the bots on both sides.
        ASSERT_TRUE(runUntil([&] { return window->getSideTotal(kXiu)->getString() != "0"; }, 400));

        // Betting closes; then the dice the hall was told.
        served->hall->fixNextMiniDice(currency, {4, 4, 3});
        served->hall->fixNextMiniDice(currency == 1 ? 0 : 1, {1, 1, 1});
        ASSERT_TRUE(runUntil([&] { return !window->getSideBox(kTai)->isTouchEnabled(); }));
        EXPECT_EQ(toast(), text("txt_minigame_taixiu_cancua"));
        // Ten seconds of betting: an info request every 2 s.
        EXPECT_GE(countOn(188, infosFrom), 4u);
        const std::vector<uint32_t> numbers = window->getGameNumbers();
        const uint32_t game = window->getGameNumber();
        ASSERT_TRUE(runUntil([&] { return window->getDice()[0]->isVisible(); }, 200));
        EXPECT_FALSE(window->isGetInfoOn());
        run(2.6);
        // The own outcome comes a poll or two after the dice, and drops in 2.5 s after it.
        ASSERT_TRUE(runUntil([&] { return window->getWinLabel()->isVisible(); }, 40));
        // Only the window's own currency's dice: 4, 4, 3 make Tai.
        EXPECT_EQ(window->getDice()[0]->getimageNameNow(), "icon_sicbo_4.png");
        EXPECT_EQ(window->getDice()[2]->getimageNameNow(), "icon_sicbo_3.png");
        EXPECT_EQ(window->getDots().back()->getimageNameNow(), "icon_mini_taixiu_dot_0.png");
        EXPECT_EQ(window->getGameNumbers().back(), game);
        EXPECT_EQ(window->getGameNumbers().front(), numbers[1]);
        EXPECT_EQ(window->getWinLabel()->getString().substr(0, 1), "+");
        // The hall's 275 carries both balances: the window shows the hall's.
        ASSERT_TRUE(runUntil([&] { return ownBalance(currency) == hallBalance(currency); }));
        EXPECT_EQ(ownBalance(1), hallBalance(1));
        EXPECT_EQ(ownBalance(0), hallBalance(0));
        EXPECT_EQ(window->getBalanceLabel()->getString(),
                  WSupport::convertMoneyAndAddText(ownBalance(currency)));

        // The played dot's details: the hall's 532 opens the box with the own bets in it.
        const size_t detailSeen = hallSeen();
        ASSERT_TRUE(rig.tap(window->getDots().back()));
        const Received detail = awaitOn(531, detailSeen);
        EXPECT_EQ(detail.value(54), std::string(1, static_cast<char>(currency)));
        ASSERT_TRUE(runUntil(
            [&] { return top->getBoxHistoryTaiXiuMini() && top->getBoxHistoryTaiXiuMini()->isVisible(); }));
        run(0.6);
        BoxHistoryTaiXiuMini* box = top->getBoxHistoryTaiXiuMini();
        EXPECT_EQ(box->getGameNumberLabel()->getString(), "#" + std::to_string(game));
        EXPECT_GE(box->rows(0).size(), 2u);
        const auto own = std::find_if(
            box->rows(0).begin(), box->rows(0).end(),
            [](const BoxHistoryTaiXiuMini::RowPart& row) { return row.name->getString() == "Demo Player"; });
        ASSERT_NE(own, box->rows(0).end());
        EXPECT_NE(own->name->getColor(), engine::Color3(255, 255, 255));
        ASSERT_TRUE(rig.tap(box->getCloseButton()));
        run(0.4);
        EXPECT_FALSE(box->isVisible());

        // After the result the switch goes through, with the chip ripple.
        if (currency == 1)
            switchCurrency(0);
    }

    // The close: behind the others at once, out of sight after the slide, its icon closed.
    ASSERT_TRUE(rig.tap(window->getCloseButton()));
    EXPECT_EQ(window->getZOrder(), 11);
    EXPECT_FALSE(window->isGetInfoOn());
    run(0.8);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(launcher->getGameIcons()[0]->getimageNameNow(), "icon_mini_1_0.png");
}

TEST_F(TaiXiuMiniRoad, AtASamTableARoundRunsWhileTheTableDoesAndTheWindowCloses) {
    SheddingScene* table = sitAt<SheddingScene>(12);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(launcher->isVisible());
    join();
    awaitStart();
    openPanel(kXiu);
    ASSERT_TRUE(rig.tap(window->getChips()[0]));
    const Received bet = agree();
    EXPECT_EQ(bet.value(94), std::string(1, '\1'));
    EXPECT_EQ(window->getOwnBet(kXiu), 1000u);
    served->hall->fixNextMiniDice(1, {1, 2, 3});
    ASSERT_TRUE(runUntil([&] { return window->getDice()[0]->isVisible(); }, 800));
    run(2.6);
    EXPECT_EQ(window->getDots().back()->getimageNameNow(), "icon_mini_taixiu_dot_1.png");
    ASSERT_TRUE(runUntil([&] { return window->getWinLabel()->isVisible(); }, 40));
    EXPECT_EQ(window->getWinLabel()->getString(), "+1.000");
    ASSERT_TRUE(runUntil([&] { return ownBalance(1) == hallBalance(1); }));
    EXPECT_EQ(tableAs<SheddingScene>(), table);
    ASSERT_TRUE(rig.tap(window->getCloseButton()));
    run(0.8);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tableAs<SheddingScene>(), table);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
}

TEST_F(TaiXiuMiniRoad, TheHallsRefusalsBelowTheBalanceAndOnTheOtherSide) {
    join();
    awaitStart();
    openPanel(kTai);
    ASSERT_TRUE(rig.tap(window->getChips()[0]));
    agree();
    ASSERT_EQ(window->getOwnBet(kTai), 1000u);
    // Another side in the same game: 79.
    openPanel(kXiu);
    ASSERT_TRUE(rig.tap(window->getChips()[0]));
    agree();
    EXPECT_EQ(toast(), text("txt_minigame_taixiu_one_gate"));
    EXPECT_EQ(window->getOwnBet(kXiu), 0u);
    EXPECT_EQ(ownBalance(1), hallBalance(1));
    run(3.1);
    // The client is told of more than the hall keeps; the hall's 26.
    served->server.post(served->hall->pushBalanceChange(testserver::Accounts::kDemoName,
                                                        testserver::Packet(0).u32(80, 500000)));
    ASSERT_TRUE(runUntil([] { return UserInfo::getInstance()->getBalanceGold() == 500000; }));
    openPanel(kTai);
    rig.typeText(window->getAmountField(), "100000");
    agree();
    EXPECT_EQ(toast(), text("txt_minigame_balance_not_enought"));
    EXPECT_EQ(window->getOwnBet(kTai), 1000u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 500000u);
}

TEST_F(TaiXiuMiniRoadGoldOff, AJoinAnsweredSeventyEightJoinsInXuAndAGoldBetIsRefusedWithItsText) {
    join();
    // The gold join is answered 78: the window joins again in Xu, without a waiting box.
    ASSERT_TRUE(runUntil([&] { return countOn(196) == 2; }));
    EXPECT_EQ(window->getCurrentGameType(), 0);
    EXPECT_EQ(window->getConvertButton()->getimageNameNow(), "img_task_1.png");
    run(0.5);
    EXPECT_TRUE(window->isGetInfoOn());
    awaitStart();
    switchCurrency(1);
    openPanel(kTai);
    ASSERT_TRUE(rig.tap(window->getChips()[0]));
    agree();
    const std::string expected =
        text("txt_minigame_cantplay_taixiu") + "the Tai Xiu mini game is switched off in Gold";
    const ToastLayer* toasts = ToastLayer::getInstance();
    EXPECT_TRUE(runUntil([&] {
        return toasts->getLabel()->getString() == expected ||
               std::find(toasts->getQueue().begin(), toasts->getQueue().end(), expected) !=
                   toasts->getQueue().end();
    }));
    EXPECT_EQ(ownBalance(1), hallBalance(1));
    EXPECT_TRUE(window->hasNoOwnBet());
}

// The scripted server's answers: what the hall never sends.
class TaiXiuMiniScripted : public TaiXiuMiniRoad {
public:
    TaiXiuMiniScripted() { scripted = true; }
};

TEST_F(TaiXiuMiniScripted, TheMaintenanceStatusShowsItsToast) {
    const testserver::Packet reply =
        testserver::Packet(178).u32(1, 0).u8(2166, 1).u8(37, 1).u32(47, 0).u64(71, 0).u32(53, 10).u32(92, 3);
    ASSERT_NE(scriptedTable(50000001, reply), nullptr);
    server.respond(196, std::vector<testserver::Output>{testserver::Output::message(
                            testserver::Packet(197).u32(1, 0).u8(105, 0).u8(47, 30).u32(175, 5))});
    server.respond(190, std::vector<testserver::Output>{
                            testserver::Output::message(testserver::Packet(191).u32(1, 80))});
    ASSERT_TRUE(rig.tap(launcher));
    quietSeconds(0.45);
    ASSERT_TRUE(rig.tap(launcher->getGameIcons()[0]));
    ASSERT_TRUE(quietUntil([&] { return top->checkMiniGameIsVisible(MINI_TAI_XIU); }, 400));
    quietSeconds(0.9);
    window = miniGameTaiXiu;
    UserInfo::getInstance()->setBalanceGold(50000);
    ASSERT_TRUE(rig.tap(window->getSideBox(kTai)));
    quietSeconds(0.25);
    ASSERT_TRUE(rig.tap(window->getChips()[0]));
    ASSERT_TRUE(rig.tap(window->getAgreeButton()));
    awaitType(190);
    ASSERT_TRUE(quietUntil([&] { return !toast().empty(); }, 200));
    EXPECT_EQ(toast(), text("txt_minigame_server_maintain"));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 50000u);
}
