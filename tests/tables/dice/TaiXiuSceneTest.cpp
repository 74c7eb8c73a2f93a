// The Tai Xiu table on the rig, its messages coming through the table's poll: the join while
// betting and between periods, bets on areas with the coin row, the others' chips, the cancel,
// the roll's timeline on the manual clock, the history, the countdown's odd times, the messages
// it skips and the chat badge.
#include "tables/dice/TaiXiuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/HistoryItem.h"
#include "tables/dice/support/TaiXiuWire.h"

namespace {

using taixiu::Roll;
namespace wire = taixiu_wire;

// SetUp signs this name in, and the table tells its own bets, result records and chat lines from
// those of others by it.
constexpr const char* kOwn = "lan_pham";

// The fixture drives the table without a server: `open` hands it a join reply directly, `deliver`
// feeds later messages through the queue, and the rig's clock moves only when a test advances it.
// What the table asks of the hall is read back from the client's queue.
class TaiXiuSceneTest : public ::testing::Test {
protected:
    // The balances are the starting point of the sums below: 20,000 gold and 3,000,000 Xu are kept
    // apart, so a test may open a gold table and then a Xu one.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName(kOwn);
        user->setTokenId("token-1");
        user->setGameId(50);
        user->setBalanceGold(20000);
        user->setBalanceFree(3000000);
    }

    // The table as the hub opens it, at room level 1 (gold) or 5 (Xu), after its join reply.
    TaiXiuScene* open(const wire::Join& join, int roomLevel = 1) {
        UserInfo::getInstance()->setRoomLevel(roomLevel);
        TaiXiuScene* scene = TaiXiuScene::scene();
        const wire::Message reply = wire::join(join);
        // The reply is handled before the scene goes on the stage, so the first frame already
        // draws the joined state.
        scene->executeJoinTable(TaiXiuScene::JoinReply(*reply));
        rig.stage().replaceScene(scene);
        rig.frame();
        return scene;
    }
    // A message through the poll: the frame that takes it.
    void deliver(wire::Message message) {
        // release() gives the message up to the manager's queue, so it is no longer owned here.
        // One frame is enough for the table to take it, but flights, slides and the roll need
        // rig.advance afterwards.
        MpManager::getInstance()->push_back(message.release());
        rig.frame();
    }
    // Counts from the last audio().clear(), or from the start of the test if there was none.
    size_t plays(const std::string& file) const {
        return static_cast<size_t>(
            std::count_if(rig.audio().calls().begin(), rig.audio().calls().end(),
                          [&](const engine::AudioCall& c) { return c.what == "play" && c.file == file; }));
    }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    // Toasts wait in line, so a message may be on the label already or still be queued behind an
    // earlier one. Both count.
    static bool toasted(const std::string& line) {
        ToastLayer* toast = ToastLayer::getInstance();
        const auto& queue = toast->getQueue();
        return toast->getLabel()->getString() == line ||
               std::find(queue.begin(), queue.end(), line) != queue.end();
    }
    // The requests queued for the hall, oldest first.
    static std::vector<const mp::protocol::MpMessage*> sent() {
        std::vector<const mp::protocol::MpMessage*> out;
        // The client's queue yields its newest message first. Inserting at the front turns that
        // round, so back() is the latest request.
        for (const auto& m : MpClientManager::getInstance()->getQueuedMessages())
            out.insert(out.begin(), m.get());
        return out;
    }
    static size_t sentOf(unsigned int type) {
        const auto all = sent();
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [&](auto* m) { return m->getType() == type; }));
    }
    static std::vector<int> looks(TaiXiuScene* table, int type) {
        std::vector<int> out;
        for (BtnBetTaiXiu* area : table->areas()[static_cast<size_t>(type - 1)])
            out.push_back(area->look());
        return out;
    }
    // Look 2 is lit, 1 is chosen by the player and 0 is plain. The names are "type:index", where a
    // pair shows its two faces, as in "6:13". They come out by type and then by position, so tests
    // can compare them as an ordered list.
    static std::vector<std::string> litNames(TaiXiuScene* table) {
        std::vector<std::string> out;
        for (const auto& list : table->areas())
            for (BtnBetTaiXiu* area : list)
                if (area->look() == 2)
                    out.push_back(std::to_string(area->getType()) + ":" + std::to_string(area->getIndex()));
        return out;
    }

    // As a member the rig is built before SetUp runs and outlives the test body.
    engine::TestRig rig;
};

TEST_F(TaiXiuSceneTest, ABetFromTheAreaThroughTheCoinRowToItsChip) {
    TaiXiuScene* table = open({});
    deliver(wire::start(30));
    EXPECT_TRUE(table->isPlaying());
    EXPECT_TRUE(toasted(text("txt_taixiu_let_bets")));
    EXPECT_EQ(table->countdownLabel()->getString(), "30");
    BtnBetTaiXiu* big = table->area(kSicboSmallBig, 1);
    ASSERT_TRUE(rig.tap(big));
    EXPECT_TRUE(table->coinRowOpen());
    EXPECT_TRUE(table->dimLayer()->isVisible());
    EXPECT_EQ(plays("sound_showbtnbet_taixiu.mp3"), 1u);
    // The coin row slides in, and its coins can be tapped once it stands.
    rig.advance(0.8);
    // Coin 7 (5,000 gold) is more than the balance.
    UserInfo::getInstance()->setBalanceGold(3000);
    // The refusal happens at the table: no request of type 51 is queued, and the row stays open so
    // another coin can be picked.
    ASSERT_TRUE(rig.tap(table->coins()[6]));
    EXPECT_TRUE(toasted(text("txt_taixiu_balance_not_enought")));
    EXPECT_EQ(sentOf(51), 0u);
    EXPECT_TRUE(table->coinRowOpen());
    ASSERT_TRUE(rig.tap(table->coins()[4]));
    ASSERT_EQ(sentOf(51), 1u);
    // Field 54 carries the area's type, 34 its index and 18 the amount. Index 4 in the row is coin
    // 5, worth 1,000 gold.
    const mp::protocol::MpMessage* bet = sent().back();
    EXPECT_EQ(bet->getInt(54), kSicboSmallBig);
    EXPECT_EQ(bet->getInt(34), 1);
    EXPECT_EQ(bet->getInt(18), 1000);
    // The coins stop taking touches as soon as the bet goes out, so a second tap during the slide
    // cannot send another bet.
    for (WButtonSprite* coin : table->coins())
        EXPECT_FALSE(coin->isTouchEnabled());
    rig.advance(0.5);
    EXPECT_FALSE(table->dimLayer()->isVisible());
    EXPECT_EQ(table->dimLayer()->getPositionX(), TaiXiuScene::kDimParkedX);

    // The hall confirms: the chip flies from the balance to the area, which shows it is chosen.
    deliver(wire::ownBet(kOwn, kSicboSmallBig, 1, 1000));
    // The hall's confirmation takes the stake from the balance: 3,000 less 1,000 leaves 2,000.
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 2000u);
    EXPECT_EQ(table->balanceLabel()->getString(), "2.000");
    EXPECT_EQ(table->ownTotalLabel()->getString(), "1.000");
    EXPECT_TRUE(table->cancelButton()->isVisible());
    ASSERT_EQ(table->chipsOnTable().size(), 1u);
    WSprite* chip = table->chipsOnTable()[0];
    EXPECT_EQ(chip->getimageNameNow(), "btn_bet_rub_5.png");
    rig.advance(0.9);
    // The stack position is given in the space of the area's parent, while the chip lies in the
    // table's. The point has to pass through world space before the two can be compared.
    EXPECT_EQ(chip->getPosition(),
              table->convertToNodeSpace(
                  table->area(1, 1)->getParent()->convertToWorldSpace(table->area(1, 1)->stackPosition())));
    EXPECT_EQ(big->look(), 1);
    // The player's own chip marks the area as chosen but does not raise the stack that others'
    // chips build.
    EXPECT_EQ(big->getNextIndex(), 0);
    // A pair bet finds its area by the pair's number.
    deliver(wire::ownBet(kOwn, kSicboPair, 35, 10));
    // The hall names pairs by their faces, so 35 has to be turned into position 10: 12 to 16 take
    // 0 to 4, 23 to 26 take 5 to 8, 34 is 9 and 35 follows.
    EXPECT_EQ(table->area(kSicboPair, 10)->look(), 1);
    EXPECT_EQ(table->ownTotal(), 1010u);
}

TEST_F(TaiXiuSceneTest, OthersChipsArriveAsCodesWithOneSoundAndStacksStopBelowTheirLimit) {
    TaiXiuScene* table = open({}, 5);
    deliver(wire::start(30));
    // 30 chips on small and 45 on any triple are more than either stack holds, which brings both
    // to their top. The two bad codes stand before a good one to show that the rest of the list is
    // still read.
    std::vector<uint32_t> codes(30, 1000);
    codes.insert(codes.end(), 45, 4000);
    codes.push_back(9000);  // no such type
    codes.push_back(6021);  // no such pair
    codes.push_back(6056);
    rig.clearLog();
    deliver(wire::othersBets(codes, 17, 1234567));
    EXPECT_EQ(plays("sound_sicbo_bets.mp3"), 1u);
    EXPECT_EQ(table->playerLabel()->getString(), "17");
    // The short form cuts and does not round: 1,234,567 would otherwise end in .57K.
    EXPECT_EQ(table->tableTotalLabel()->getString(), "1234.56K");
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->getNextIndex(), 24);
    EXPECT_EQ(table->area(kSicboAnyTriple, 0)->getNextIndex(), 39);
    EXPECT_EQ(table->area(kSicboPair, 14)->getNextIndex(), 1);
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->look(), 0);
    // Chips above the full height still land, on the top place: 30 + 45 + 1 = 76, with the two bad
    // codes left out.
    EXPECT_EQ(table->chipsOnTable().size(), 76u);
    EXPECT_NE(rig.logText().find("a bet code 9000 names no area"), std::string::npos);
    EXPECT_NE(rig.logText().find("a bet code 6021 names no area"), std::string::npos);
    // The own choice of a full area keeps it one below its limit; an empty list makes no sound.
    deliver(wire::othersBets({}, 17, 1234567));
    EXPECT_EQ(plays("sound_sicbo_bets.mp3"), 1u);
    // The next period takes the chips back into the pool, last first, and the next chips reuse them.
    deliver(wire::start(30));
    EXPECT_TRUE(table->chipsOnTable().empty());
    ASSERT_EQ(table->chipPool().size(), 76u);
    // The front of the pool is the chip returned first. The next chip must be a different one, as
    // the pool hands out from its other end.
    WSprite* firstBack = table->chipPool().front();
    deliver(wire::othersBets({7003}, 18, 5000));
    EXPECT_EQ(table->chipPool().size(), 75u);
    EXPECT_NE(table->chipsOnTable()[0], firstBack);
    EXPECT_TRUE(table->chipsOnTable()[0]->isVisible());
    // A new period also sets the stack heights back to 0, or its first chips would land at the old
    // top.
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->getNextIndex(), 0);
}

TEST_F(TaiXiuSceneTest, TheCancelGivesTheBetsBackWithTheDottedTotalAndTheCurrency) {
    struct Case {
        int level;
        const char* currency;
        uint8_t coin;
        uint32_t amount;
    };
    for (const Case& c : {Case{1, "Gold", 4, 500}, Case{5, "Xu", 7, 1000000}}) {
        SCOPED_TRACE(c.currency);
        TaiXiuScene* table = open({}, c.level);
        deliver(wire::start(30));
        deliver(wire::ownBet(kOwn, kSicboTotal, 6, c.amount));
        deliver(wire::ownBet(kOwn, kSicboFace, 2, c.amount));
        EXPECT_EQ(table->area(kSicboTotal, 6)->look(), 1);
        // The answer is built from the balance alone, so the sum in the toast has to come from the
        // table's own total before that is cleared: twice 500 reads "1.000", twice 1,000,000 reads
        // "2.000.000".
        const uint32_t before = table->isGoldRoom() ? 20000 : 3000000;
        deliver(wire::cancelAnswer(before));
        EXPECT_EQ(table->balanceLabel()->getString(), WSupport::convertMoneyAndAddDot(before));
        EXPECT_EQ(table->area(kSicboTotal, 6)->look(), 0);
        EXPECT_FALSE(table->cancelButton()->isVisible());
        EXPECT_EQ(table->ownTotalLabel()->getString(), "0");
        EXPECT_EQ(table->ownTotal(), 0u);
        EXPECT_TRUE(toasted(TextFormat::fill(text("txt_taixiu_cancel_bet_success"),
                                             WSupport::convertMoneyAndAddDot(2 * c.amount), c.currency)));
        // The chips stay until the next period.
        EXPECT_EQ(table->chipsOnTable().size(), 2u);
    }
}

TEST_F(TaiXiuSceneTest, TheRollOnTheManualClockFromTheResultToTheLitAreasAndTheChange) {
    TaiXiuScene* table = open({});
    deliver(wire::start(30));
    // This tap leaves the coin row open on purpose, so that the result has to close it.
    ASSERT_TRUE(rig.tap(table->area(kSicboSmallBig, 0)));
    deliver(wire::ownBet(kOwn, kSicboSmallBig, 0, 1000));
    // Clearing the calls here makes the sound counts below start with the roll.
    rig.audio().clear();
    // (1, 1, 3): the own record first.
    deliver(wire::result({0, 0, 2}, {{kOwn, 20500, 500}, {"ann", 100, -50}}));
    EXPECT_FALSE(table->isPlaying());
    EXPECT_FALSE(table->countdownLabel()->isVisible());
    // The account takes the new balance as soon as the result arrives, while the label waits for
    // the dice to show and is checked near the end of the timeline.
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 20500u);
    EXPECT_TRUE(table->dimLayer()->isVisible());
    EXPECT_TRUE(table->bowl()->isVisible());
    EXPECT_FALSE(table->coinRowOpen());
    EXPECT_FALSE(table->cancelButton()->isVisible());
    // Touches are swallowed while the dim layer shows: the exit asks nothing.
    rig.tap(table->exitButton()->getPosition());
    rig.tap(table->area(kSicboTotal, 2)->convertToWorldSpaceAnchored(engine::Vec2()));
    EXPECT_EQ(sentOf(134), 0u);
    EXPECT_FALSE(table->coinRowOpen());
    const auto rollsAt = [&] { return plays("sound_sicbo_roll.mp3"); };
    // The checks fall at about 0.45, 0.55, 1.15 and 1.75 s after the result: none, then one, two
    // and three roll sounds. Steps on both sides of the first sound pin its time to about half a
    // second.
    rig.advance(0.45);
    EXPECT_EQ(rollsAt(), 0u);
    rig.advance(0.1);
    EXPECT_EQ(rollsAt(), 1u);
    rig.advance(0.6);
    EXPECT_EQ(rollsAt(), 2u);
    rig.advance(0.6);
    EXPECT_EQ(rollsAt(), 3u);
    // The bowl lifts at 2.5 s and the dim layer goes 0.3 s later; the result shows at 2.9 s.
    rig.advance(2.5 - 1.75 + 0.35);
    // The clock stands at about 2.85 s, in the narrow gap where the dim layer has gone but the
    // roll has not yet joined the history.
    EXPECT_FALSE(table->dimLayer()->isVisible());
    EXPECT_FALSE(table->bowl()->isVisible());
    EXPECT_TRUE(table->history().size() == 0);
    rig.advance(0.1);
    ASSERT_EQ(table->history().size(), 1u);
    EXPECT_EQ(table->history().rolls()[0], (Roll{1, 1, 3}));
    // (1, 1, 3) sums to 5: small, the double of ones, total 5 at index 1, the pair 13, and the
    // faces 1 and 3.
    EXPECT_EQ(litNames(table), (std::vector<std::string>{"1:0", "2:0", "5:1", "6:13", "7:0", "7:2"}));
    EXPECT_EQ(table->resultDice()[2]->getimageNameNow(), "img_sicbo_mat3.png");
    EXPECT_TRUE(table->resultDice()[0]->isVisible());
    EXPECT_EQ(table->changeLabel()->getString(), "+500");
    EXPECT_EQ(table->wonLabel()->getString(), "500");
    EXPECT_EQ(table->balanceLabel()->getString(), "20.500");
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
    rig.advance(3.1);
    EXPECT_FALSE(table->changeLabel()->isVisible());
    // With the dim layer gone the same exit button now gets the touch, and the leave request, type
    // 134, goes out.
    ASSERT_TRUE(rig.tap(table->exitButton()));
    EXPECT_EQ(sentOf(134), 1u);
}

TEST_F(TaiXiuSceneTest, TheChangesSignAndSound) {
    struct Case {
        int32_t change;
        const char* label;
        const char* font;
        const char* sound;
    };
    // A change of 0 counts as a win in sign, font and sound. The won label shows gains only, so a
    // loss of 2,500 leaves it at 0.
    for (const Case& c : {Case{0, "+0", "font_score_1.fnt", "snd_win.mp3"},
                          Case{-2500, "-2.500", "font_score_2.fnt", "snd_lose.mp3"}}) {
        TaiXiuScene* table = open({});
        deliver(wire::start(30));
        deliver(wire::result({5, 5, 5}, {{kOwn, 17500, c.change}}));
        rig.advance(3.0);
        EXPECT_EQ(table->changeLabel()->getString(), c.label);
        EXPECT_EQ(table->changeLabel()->getFontName(), c.font);
        EXPECT_EQ(plays(c.sound), 1u);
        EXPECT_EQ(table->wonLabel()->getString(), "0");
        // Wire faces of 5 are sixes. Their sum of 18 has no total area, so the triple, any triple
        // and the face are all that light.
        EXPECT_EQ(litNames(table), (std::vector<std::string>{"3:5", "4:0", "7:5"}));
        rig.audio().clear();
    }
}

TEST_F(TaiXiuSceneTest, AStartBeforeTheResultShowsLeavesTheRollToTheHistoryOnly) {
    TaiXiuScene* table = open({});
    deliver(wire::start(30));
    deliver(wire::result({1, 4, 5}, {{kOwn, 21000, 1000}}));
    // At 2 s the dice are still under the bowl, so the next start arrives before the 2.9 s at
    // which the result would show.
    rig.advance(2.0);
    deliver(wire::start(30));
    deliver(wire::ownBet(kOwn, kSicboFace, 0, 100));
    // The new bet is taken from the balance the result brought: 21,000 less 100.
    EXPECT_EQ(table->balanceLabel()->getString(), "20.900");
    // This passes the moment of the old roll's display. If that step still wrote its labels, the
    // balance would jump back to 21.000.
    rig.advance(1.5);
    // The bowl and the dim layer went; the roll joined the history; nothing lit, no label, and
    // the balance label keeps the new period's bet.
    EXPECT_FALSE(table->bowl()->isVisible());
    EXPECT_FALSE(table->dimLayer()->isVisible());
    ASSERT_EQ(table->history().size(), 1u);
    EXPECT_EQ(table->history().rolls()[0], (Roll{2, 5, 6}));
    EXPECT_TRUE(litNames(table).empty());
    EXPECT_FALSE(table->changeLabel()->isVisible());
    EXPECT_FALSE(table->resultDice()[0]->isVisible());
    EXPECT_EQ(table->balanceLabel()->getString(), "20.900");
    EXPECT_EQ(table->rollNumber(), 2u);
}

TEST_F(TaiXiuSceneTest, TheCountdownKeepsItsSecondsWhole) {
    TaiXiuScene* table = open({});
    // 300 counts down from 300, not from 44.
    deliver(wire::start(300));
    // 300 does not fit in eight bits, where 300 - 256 would leave 44, so the counter needs a wider
    // type.
    EXPECT_EQ(table->countdownLabel()->getString(), "300");
    // The extra hundredth carries the clock past the full second, so the check does not fall right
    // on the tick.
    rig.advance(1.01);
    EXPECT_EQ(table->countdown(), 299);
    rig.advance(293.0);
    EXPECT_EQ(table->countdown(), 6);
    // 6 is the last second in yellow. From 5 on the label is orange and the warning sound plays.
    EXPECT_EQ(table->countdownLabel()->getColor(), engine::Color3(255, 255, 0));
    rig.audio().clear();
    rig.advance(1.0);
    EXPECT_EQ(table->countdownLabel()->getString(), "5");
    EXPECT_EQ(table->countdownLabel()->getColor(), engine::Color3(255, 140, 0));
    EXPECT_EQ(plays("sound_time_countdown.mp3"), 1u);
    rig.advance(5.0);
    EXPECT_EQ(table->countdown(), 0);
    EXPECT_FALSE(table->countdownLabel()->isVisible());
    // The colour goes back to yellow at the end, so the next period does not begin in orange.
    EXPECT_EQ(table->countdownLabel()->getColor(), engine::Color3(255, 255, 0));
    // More time after the end must not take the counter below 0, where an unsigned value would
    // wrap.
    rig.advance(3.0);
    EXPECT_EQ(table->countdown(), 0);
    // A betting time of 0 starts nothing.
    deliver(wire::start(0));
    EXPECT_FALSE(table->countdownLabel()->isVisible());
    rig.advance(2.0);
    EXPECT_EQ(table->countdown(), 0);
    // Betting is open even without a countdown. What ends it is the result message, not the clock.
    EXPECT_TRUE(table->isPlaying());
}

TEST_F(TaiXiuSceneTest, TheJoinWhileBettingRestoresTheCountdownTheOwnBetsAndTheirChips) {
    wire::Join join;
    // State 2 is a join in the middle of betting. With 5 seconds left the table starts in the
    // warning range, so colour and sound come at once and not on a later tick.
    join.state = 2;
    join.time = 5;
    join.total = 77000;
    join.players = 9;
    join.ownBets = {{1001, 500}, {4000, 100}, {6023, 60}, {9001, 10}};
    TaiXiuScene* table = open(join);
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(table->countdownLabel()->getString(), "5");
    EXPECT_TRUE(table->countdownLabel()->isVisible());
    EXPECT_EQ(table->countdownLabel()->getColor(), engine::Color3(255, 140, 0));
    EXPECT_EQ(plays("sound_time_countdown.mp3"), 1u);
    // The own total is 500 + 100 + 60 + 10 = 670. The bet with the unknown code counts in the
    // money though it gets no chip.
    EXPECT_EQ(table->ownTotalLabel()->getString(), "670");
    EXPECT_TRUE(table->cancelButton()->isVisible());
    EXPECT_EQ(table->playerLabel()->getString(), "9");
    EXPECT_EQ(table->tableTotalLabel()->getString(), "77K");
    // Three chips on their areas (the code of type 9 skipped), none raising its stack.
    ASSERT_EQ(table->chipsOnTable().size(), 3u);
    // 500 gold is coin 4 and gets its picture. 60 is the value of no coin, so the third chip falls
    // back to picture 0.
    EXPECT_EQ(table->chipsOnTable()[0]->getimageNameNow(), "btn_bet_rub_4.png");
    EXPECT_EQ(table->chipsOnTable()[2]->getimageNameNow(), "btn_bet_rub_0.png");
    EXPECT_EQ(table->area(kSicboSmallBig, 1)->look(), 1);
    EXPECT_EQ(table->area(kSicboAnyTriple, 0)->look(), 1);
    EXPECT_EQ(table->area(kSicboPair, 5)->look(), 1);
    for (const auto& list : table->areas())
        for (BtnBetTaiXiu* area : list)
            EXPECT_EQ(area->getNextIndex(), 0);
    EXPECT_EQ(table->chipsOnTable()[1]->getPosition(),
              table->convertToNodeSpace(
                  table->area(4, 0)->getParent()->convertToWorldSpace(engine::Vec2(355 + 15, 280 + 15))));
    rig.advance(5.05);
    EXPECT_FALSE(table->countdownLabel()->isVisible());
}

TEST_F(TaiXiuSceneTest, TheJoinBetweenPeriodsLightsTheLastRollAndShowsTheHistoryNewestFirst) {
    wire::Join join;
    // The faces are as sent, so this is (2, 2, 2): the triple and the face at index 1, any triple,
    // and total 6 at index 2.
    join.lastRoll = {1, 1, 1};
    for (int roll = 0; roll < 15; ++roll)
        join.history.push_back({static_cast<uint8_t>(roll % 6), 0, static_cast<uint8_t>(roll % 3)});
    // One short group near the start and one with a face of 6 at the very end must both be
    // skipped. The second would otherwise be the newest row, and the count would be 17.
    join.history.insert(join.history.begin() + 2, {1, 2});
    join.history.push_back({6, 1, 1});
    TaiXiuScene* table = open(join);
    EXPECT_FALSE(table->isPlaying());
    EXPECT_EQ(litNames(table), (std::vector<std::string>{"3:1", "4:0", "5:2", "7:1"}));
    EXPECT_FALSE(table->changeLabel()->isVisible());
    EXPECT_EQ(table->wonLabel()->getString(), "0");
    ASSERT_EQ(table->history().size(), 15u);
    ASSERT_TRUE(rig.tap(table->historyButton()));
    EXPECT_TRUE(table->historyPanel()->isVisible());
    EXPECT_EQ(table->historyView()->getCellCount(), 15);
    // Newest first, faces plus one.
    auto* top = dynamic_cast<HistoryItem*>(table->historyView()->cellAtIndex(0)->getChildren().at(0));
    // Row 0 comes from the last good group, number 14: 14 % 6 = 2, 0 and 14 % 3 = 2 give the faces
    // 3, 1, 3, whose sum of 7 carries the small caption.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getDice()[0]->getimageNameNow(), "img_sicbo_mat3.png");
    EXPECT_EQ(top->getDice()[2]->getimageNameNow(), "img_sicbo_mat3.png");
    EXPECT_EQ(top->getCaption()->getString(), text("txt_taixiu_xiu"));
    // A live roll keeps 15 rows once there are ten or more.
    deliver(wire::start(30));
    EXPECT_FALSE(table->historyPanel()->isVisible() && table->coinRowOpen());
    deliver(wire::result({5, 5, 4}, {{kOwn, 20000, 0}}));
    rig.advance(3.0);
    EXPECT_EQ(table->history().size(), 15u);
    EXPECT_EQ(table->history().rolls()[0], (Roll{6, 6, 5}));
}

TEST_F(TaiXiuSceneTest, TheEleventhLiveRollPushesTheOldestRowOutAndReusedRowsAreEmptied) {
    TaiXiuScene* table = open({});
    for (int roll = 0; roll < 11; ++roll) {
        deliver(wire::start(30));
        deliver(wire::result({static_cast<uint8_t>(roll % 6), 1, 2}, {{kOwn, 20000, 0}}));
        // Three seconds take each roll past its display at 2.9 s before the next period starts.
        rig.advance(3.0);
    }
    ASSERT_EQ(table->history().size(), 10u);
    // The first roll, (1, 2, 3), was pushed out, which leaves the second, (2, 2, 3), as the
    // oldest.
    EXPECT_EQ(table->history().rolls().back(), (Roll{2, 2, 3}));
    ASSERT_TRUE(rig.tap(table->historyButton()));
    rig.frame();
    // Reloading makes the view reuse its cells. A cell that kept its old row would hold two
    // children, one drawn over the other.
    table->historyView()->reloadData();
    for (ssize_t idx : table->historyView()->getShownIndexes())
        EXPECT_EQ(table->historyView()->cellAtIndex(idx)->getChildrenCount(), 1u) << idx;
}

TEST_F(TaiXiuSceneTest, AFaceOutsideTheDiceLightsNothingAndAddsNoRow) {
    TaiXiuScene* table = open({});
    deliver(wire::start(30));
    rig.clearLog();
    // One bad face spoils the whole roll: the 2 and the 1 light nothing either, and no dice are
    // shown.
    deliver(wire::result({2, 6, 1}, {{kOwn, 19000, -1000}}));
    rig.advance(3.0);
    EXPECT_TRUE(litNames(table).empty());
    EXPECT_EQ(table->history().size(), 0u);
    EXPECT_FALSE(table->resultDice()[0]->isVisible());
    EXPECT_NE(rig.logText().find("a face 6 outside 0 to 5"), std::string::npos);
    // The record still counts.
    EXPECT_EQ(table->changeLabel()->getString(), "-1.000");
    // A result without records shows nothing of the roll.
    deliver(wire::start(30));
    deliver(wire::result({1, 2, 3}, {}));
    // Without records the message is dropped as a whole, so the betting period goes on and no bowl
    // appears.
    EXPECT_TRUE(table->isPlaying());
    EXPECT_FALSE(table->bowl()->isVisible());
}

TEST_F(TaiXiuSceneTest, TheChatBadgeCountsOthersLinesWhileTheChatIsHidden) {
    TaiXiuScene* table = open({});
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    // Lines are counted only while the chat is hidden, so it has to be closed before the first
    // one.
    chat->setVisible(false);
    table->newMessageEffect(kOwn);
    EXPECT_FALSE(table->chatBadge()->isVisible());
    EXPECT_EQ(table->unreadCount(), 0u);
    for (int line = 1; line <= 99; ++line)
        table->newMessageEffect("ann");
    // 99 is the highest number the label spells out. From the hundredth line on it reads "99+".
    EXPECT_EQ(table->chatCountLabel()->getString(), "99");
    table->newMessageEffect("ann");
    EXPECT_EQ(table->chatCountLabel()->getString(), "99+");
    EXPECT_TRUE(table->chatBadge()->isVisible());
    // 99 lines and one more give 100 sounds, so the player's own line at the start was silent.
    EXPECT_EQ(plays("sound_new_message.mp3"), 100u);
    ASSERT_TRUE(rig.tap(table->chatButton()));
    EXPECT_FALSE(table->chatBadge()->isVisible());
    EXPECT_EQ(table->unreadCount(), 0u);
    EXPECT_EQ(table->chatCountLabel()->getString(), "0");
    EXPECT_TRUE(chat->isVisible());
    // The tap opened the chat, and a line that arrives in view leaves the count and the badge
    // alone.
    table->newMessageEffect("ann");
    EXPECT_EQ(table->unreadCount(), 0u);
    EXPECT_FALSE(table->chatBadge()->isVisible());
}

TEST_F(TaiXiuSceneTest, TheExitAndTheBackKeyCloseTheCoinRowAndTheHistoryFirst) {
    TaiXiuScene* table = open({});
    deliver(wire::start(30));
    // Areas take no taps outside the betting.
    deliver(wire::result({1, 2, 3}, {{kOwn, 20000, 0}}));
    // The wait lets the roll finish and the dim layer go. Otherwise the layer would swallow the
    // tap, and the check would say nothing about the area itself.
    rig.advance(3.0);
    ASSERT_TRUE(rig.tap(table->area(kSicboTotal, 3)));
    EXPECT_FALSE(table->coinRowOpen());
    deliver(wire::start(30));
    ASSERT_TRUE(rig.tap(table->area(kSicboTotal, 3)));
    ASSERT_TRUE(table->coinRowOpen());
    rig.advance(0.6);
    ASSERT_TRUE(rig.tap(table->closeButton()));
    EXPECT_FALSE(table->coinRowOpen());
    // The row counts as closed at once, but the dim layer stays during the slide and swallows
    // touches. The next tap on an area has to wait for it.
    rig.advance(0.7);
    EXPECT_FALSE(table->dimLayer()->isVisible());
    ASSERT_TRUE(rig.tap(table->area(kSicboTotal, 3)));
    rig.advance(0.6);
    // Key 6 is the back key. With the coin row open it closes the row and leaves the table as it
    // is.
    rig.keyDown(6);
    rig.keyUp(6);
    EXPECT_FALSE(table->coinRowOpen());
    rig.advance(0.7);
    ASSERT_TRUE(rig.tap(table->historyButton()));
    EXPECT_TRUE(table->historyPanel()->isVisible());
    // The first tap on the exit is used up by closing the history, and no leave request is queued.
    // The second finds nothing open and sends it.
    ASSERT_TRUE(rig.tap(table->exitButton()));
    EXPECT_FALSE(table->historyPanel()->isVisible());
    EXPECT_EQ(sentOf(134), 0u);
    ASSERT_TRUE(rig.tap(table->exitButton()));
    EXPECT_EQ(sentOf(134), 1u);
}

}  // namespace
