// The Tai Xiu table against the hall served in the test, entered from the home screen's chooser:
// a betting period with own bets on several types and a refused coin, the others' chips, a cancel,
// the roll on the manual clock and the balance equal to the hall's account; the join while betting
// and between periods; and from the scripted server the odd messages the table skips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/IcoGame.h"
#include "lobby/MainScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/TaiXiuScene.h"

namespace {

using table_road::kWait;

constexpr uint32_t kGoldTable = 50000001;
constexpr uint32_t kFreeTable = 50000000;
constexpr int kBetSeconds = 10;

class TaiXiuRoad : public table_road::TableRoad {
protected:
    // The hall with short periods and `pause` between them.
    void openTaiXiuHall(std::chrono::milliseconds pause = std::chrono::milliseconds(4000)) {
        openHall(0, [pause](testserver::HallSettings& s) {
            s.games.dice.taiXiuBetSeconds = kBetSeconds;
            s.games.dice.resultPause = pause;
        });
    }
    // The home screen's Tai Xiu chooser, then its gold or Xu table.
    TaiXiuScene* choose(bool gold) {
        IcoGame* icon = nullptr;
        EXPECT_TRUE(runUntil([&] { return (icon = iconOf(14)) != nullptr; }));
        if (!icon)
            return nullptr;
        EXPECT_TRUE(rig.tap(icon));
        // The level buttons slide in from the edges.
        run(1.5);
        EXPECT_TRUE(rig.tap(rig.findByPicture(gold ? "ico_level_taixiu1.png" : "ico_level_taixiu0.png")));
        EXPECT_TRUE(runUntil([&] { return tableAs<TaiXiuScene>() != nullptr; })) << message();
        return tableAs<TaiXiuScene>();
    }
    IcoGame* iconOf(int gameId) {
        BaseScene* lobby = BaseScene::existing();
        auto* main = lobby ? dynamic_cast<MainScene*>(lobby->getCurrentScene()) : nullptr;
        for (IcoGame* icon : main ? main->getListIcon() : std::vector<IcoGame*>{}) {
            if (icon->getType() == gameId)
                return icon;
        }
        return nullptr;
    }
    // An area chosen and a coin tapped once the row stands.
    void bet(TaiXiuScene* table, int type, int position, int coin) {
        ASSERT_TRUE(rig.tap(table->area(type, position)));
        run(0.7);
        ASSERT_TRUE(rig.tap(table->coins()[static_cast<size_t>(coin - 1)]));
        run(0.6);
    }
    testserver::Account demo() { return served->hall->accountNamed(testserver::Accounts::kDemoName); }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    static bool toasted(const std::string& line) {
        ToastLayer* toast = ToastLayer::getInstance();
        const auto& queue = toast->getQueue();
        return toast->getLabel()->getString() == line ||
               std::find(queue.begin(), queue.end(), line) != queue.end();
    }
    size_t plays(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }
};

TEST_F(TaiXiuRoad, AGoldPeriodWithBetsARefusedCoinACancelAndTheRollSettledAsTheHallsAccount) {
    openTaiXiuHall();
    TaiXiuScene* table = choose(true);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isGoldRoom());
    ASSERT_TRUE(runUntil([&] { return table->isPlaying() && table->countdown() > 6; }, 40 * 20)) << message();
    // Two bets of 10,000 and 5,000 gold on small and on the pair 1-3.
    size_t seen = hallSeen();
    bet(table, kSicboSmallBig, 0, 8);
    ASSERT_TRUE(runUntil([&] { return table->ownTotal() == 10000; })) << message();
    EXPECT_EQ(awaitOn(51, seen).value(18), testserver::bigEndian(10000, 4));
    bet(table, kSicboPair, 1, 7);
    ASSERT_TRUE(runUntil([&] { return table->ownTotal() == 15000; })) << message();
    EXPECT_EQ(table->balanceLabel()->getString(), "5.000");
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->look(), 1);
    EXPECT_EQ(table->area(kSicboPair, 1)->look(), 1);
    // A coin of 10,000 is more than the 5,000 left: a toast, nothing sent, the row still open.
    seen = hallSeen();
    ASSERT_TRUE(rig.tap(table->area(kSicboFace, 3)));
    run(0.7);
    ASSERT_TRUE(rig.tap(table->coins()[7]));
    EXPECT_TRUE(toasted(text("txt_taixiu_balance_not_enought")));
    EXPECT_TRUE(table->coinRowOpen());
    ASSERT_TRUE(rig.tap(table->closeButton()));
    run(0.8);
    EXPECT_EQ(countOn(51, seen), 0u);
    // The virtual bettors' chips land with their sound.
    EXPECT_GT(table->chipsOnTable().size(), 2u);
    EXPECT_GT(plays("sound_sicbo_bets.mp3"), 0u);
    EXPECT_NE(table->tableTotalLabel()->getString(), "0");

    // The cancel gives all back.
    ASSERT_TRUE(rig.tap(table->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return table->ownTotal() == 0; })) << message();
    EXPECT_EQ(table->balanceLabel()->getString(), "20.000");
    EXPECT_TRUE(toasted(TextFormat::fill(text("txt_taixiu_cancel_bet_success"), "15.000", "Gold")));
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->look(), 0);

    // One more bet of 1,000 on big, the dice fixed at (6, 5, 6): the big area wins 1 to 1.
    bet(table, kSicboSmallBig, 1, 5);
    ASSERT_TRUE(runUntil([&] { return table->ownTotal() == 1000; })) << message();
    served->hall->fixNextDice(kGoldTable, {5, 4, 5});
    ASSERT_TRUE(runUntil([&] { return !table->isPlaying(); }, 40 * 15)) << message();
    EXPECT_TRUE(table->dimLayer()->isVisible());
    rig.audio().clear();
    run(3.0);
    EXPECT_EQ(plays("sound_sicbo_roll.mp3"), 3u);
    EXPECT_FALSE(table->dimLayer()->isVisible());
    EXPECT_EQ(table->changeLabel()->getString(), "+1.000");
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
    EXPECT_EQ(table->area(kSicboSmallBig, 1)->look(), 2);
    EXPECT_EQ(table->area(kSicboTotal, 17 - 4)->look(), 2);
    EXPECT_EQ(table->area(kSicboDouble, 5)->look(), 2);
    EXPECT_EQ(table->history().rolls().front(), (taixiu::Roll{6, 5, 6}));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
    EXPECT_EQ(demo().goldBalance, testserver::Accounts::kStartGold + 1000);
    EXPECT_EQ(table->balanceLabel()->getString(), "21.000");
}

TEST_F(TaiXiuRoad, TheXuTableJoinedWhileBettingAndBetweenPeriods) {
    openTaiXiuHall(std::chrono::milliseconds(12000));
    TaiXiuScene* table = choose(false);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isGoldRoom());
    // A second player keeps the table and its history while the demo player is away.
    std::unique_ptr<table_road::Guest> ann = guest("ann_tran");
    ASSERT_TRUE(ann->signedIn());
    ann->send(30, [](testserver::Packet& p) { p.u32(32, kFreeTable).u8(54, 1); });
    int64_t replied = 0;
    for (int skipped = 0; skipped < 40 && replied != 178 && replied != -1; ++skipped)
        replied = ann->nextOfType(178).type();
    EXPECT_EQ(replied, 178) << message();
    ASSERT_TRUE(runUntil([&] { return table->isPlaying() && table->countdown() > 6; }, 40 * 20)) << message();
    bet(table, kSicboTotal, 6, 3);
    bet(table, kSicboFace, 2, 2);
    ASSERT_TRUE(runUntil([&] { return table->ownTotal() == 15000; })) << message();
    // The player comes back through a new sign-in in the same period: his bets, the countdown and
    // the cancel button are restored.
    table = signInAgain<TaiXiuScene>(kFreeTable);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isPlaying());
    EXPECT_EQ(table->ownTotal(), 15000u);
    EXPECT_TRUE(table->cancelButton()->isVisible());
    EXPECT_EQ(table->area(kSicboTotal, 6)->look(), 1);
    EXPECT_EQ(table->area(kSicboFace, 2)->look(), 1);
    EXPECT_EQ(table->chipsOnTable().size(), 2u);
    EXPECT_TRUE(table->countdownLabel()->isVisible());
    // The roll; then between periods a new sign-in shows the last roll lit and no win.
    served->hall->fixNextDice(kFreeTable, {0, 1, 2});
    ASSERT_TRUE(runUntil([&] { return !table->isPlaying(); }, 40 * 15)) << message();
    run(3.5);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), demo().freeBalance);
    const size_t rolls = table->history().size();
    // Between periods the sign-in goes to the home screen; the chooser seats him again.
    MpClientManager::getInstance()->disconnect(false);
    run(1.0);
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    quietFrame();
    hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
    ASSERT_TRUE(runUntil([&] { return screen() == kSceneMain; })) << message();
    table = choose(false);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isPlaying());
    ASSERT_EQ(table->history().size(), rolls);
    EXPECT_EQ(table->history().rolls().front(), (taixiu::Roll{1, 2, 3}));
    EXPECT_EQ(table->area(kSicboTotal, 2)->look(), 2);
    EXPECT_EQ(table->area(kSicboPair, 5)->look(), 2);
    EXPECT_FALSE(table->changeLabel()->isVisible());
    EXPECT_EQ(table->wonLabel()->getString(), "0");
}

}  // namespace

// The scripted server's pushes: what the hall never sends but a server may.
class TaiXiuScripted : public TaiXiuRoad {
protected:
    void push(const testserver::Packet& packet) {
        ASSERT_TRUE(server.push(testserver::Output::message(packet), testserver::Listener::Game));
        quietFrames(3);
    }
    static testserver::Packet start(uint32_t seconds) { return testserver::Packet(260).u32(47, seconds); }
    static testserver::Packet result(const std::string& dice, int32_t change) {
        std::string record = std::string(testserver::Accounts::kDemoName) + '\0' +
                             testserver::bigEndian(20000 + change, 4) +
                             testserver::bigEndian(static_cast<uint32_t>(change), 4);
        return testserver::Packet(265).bytes(117, dice).bytes(49, record);
    }
};

TEST_F(TaiXiuScripted, AStartTwoSecondsAfterAResultOddTimesAFaceOfSixAndABetCodeOfTypeNine) {
    const testserver::Packet reply =
        testserver::Packet(178).u32(1, 0).u8(37, 1).u32(47, 0).u64(71, 0).u32(53, 10).u32(92, 3);
    TaiXiuScene* table = scriptedTable<TaiXiuScene>(kGoldTable, reply);
    ASSERT_NE(table, nullptr);
    // A betting time of 300 counts down from 300.
    push(start(300));
    ASSERT_TRUE(table->isPlaying());
    EXPECT_EQ(table->countdownLabel()->getString(), "300");
    quietSeconds(2.0);
    EXPECT_EQ(table->countdown(), 298);
    // Others' codes with one of type 9: the rest land, that one is skipped with a log line.
    std::string codes;
    for (uint32_t code : {1000u, 9001u, 6056u}) {
        for (int shift = 0; shift < 32; shift += 8)
            codes += static_cast<char>((code >> shift) & 0xFF);
    }
    push(testserver::Packet(269).bytes(18, codes).u32(92, 4).u64(71, 30000));
    EXPECT_EQ(table->chipsOnTable().size(), 2u);
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->getNextIndex(), 1);
    EXPECT_EQ(table->area(kSicboPair, 14)->getNextIndex(), 1);
    EXPECT_NE(rig.logText().find("a bet code 9001 names no area"), std::string::npos);

    // A result, then a start 2 s later: the roll joins the history only.
    push(result(std::string("\x01\x02\x03", 3), 500));
    quietSeconds(2.0);
    push(start(0));
    EXPECT_FALSE(table->countdownLabel()->isVisible());
    quietSeconds(1.5);
    ASSERT_EQ(table->history().size(), 1u);
    EXPECT_EQ(table->history().rolls().front(), (taixiu::Roll{2, 3, 4}));
    EXPECT_FALSE(table->changeLabel()->isVisible());
    EXPECT_FALSE(table->dimLayer()->isVisible());
    for (const auto& list : table->areas())
        for (BtnBetTaiXiu* area : list)
            EXPECT_NE(area->look(), 2);
    // A betting time of 0 runs no countdown.
    quietSeconds(2.0);
    EXPECT_EQ(table->countdown(), 0);

    // A face of 6 lights nothing and adds no row; its record still shows.
    push(result(std::string("\x00\x06\x02", 3), -100));
    quietSeconds(3.0);
    EXPECT_EQ(table->history().size(), 1u);
    EXPECT_EQ(table->changeLabel()->getString(), "-100");
    EXPECT_NE(rig.logText().find("a face 6 outside 0 to 5"), std::string::npos);
}
