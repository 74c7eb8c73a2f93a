// The Sam and Tien len results on the rig: the money labels, the result types of each table as
// tables of what shows and sounds, the Sam tournament winner, the TLMN123 marks and places, a
// result during the deal, the tournament clock, and what happens when a pool runs dry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "support/SamTienLenRig.h"
#include "tables/shedding/SamTienLenPlay.h"

using namespace shedding_test;

namespace {

// Drives the Sam and Tien len result code on a scripted table and checks what ends up on the
// screen. A test takes a table from the rig, feeds it a result message built by the helpers here
// or calls one of the play object's show methods directly, advances the rig's clock, and reads the
// outcome back through the snapshot helpers. The label and effect snapshots walk the used lists of
// the pools, where a sprite's or label's tag is its seat, so they show just what is out of the
// pool at that moment. How far the clock has run is therefore part of what a test asserts.
class SamTienLenResultsTest : public SamTienLenRig {
public:
    // A money entry holds the user name, the new balance and the signed change, in that order.
    // Leaving hands out gives a result that carries money but no cards to reveal.
    static std::unique_ptr<MpResultGameNotifyMessage> result(uint8_t type,
                                                             std::vector<StructPlayerResult> money,
                                                             std::vector<StructTaLaPlayer> hands = {}) {
        auto m = std::make_unique<MpResultGameNotifyMessage>();
        m->setResultType(type);
        m->setLstPlayerResult(money);
        // The message setter takes pointers, so they are collected from the local copy of the
        // hands. That vector must not grow once the first address is taken, as growth would move
        // its elements.
        std::vector<StructTaLaPlayer*> pointers;
        for (StructTaLaPlayer& p : hands)
            pointers.push_back(&p);
        m->setLstPlayer(pointers);
        return m;
    }
    // For the TLMN123 cases the state carries the player's finishing place, 1 to 3. The other
    // cases leave it at 0.
    static StructTaLaPlayer hand(const std::string& userName, std::vector<StructCard> cards,
                                 uint8_t state = 0) {
        StructTaLaPlayer p;
        p.userName = userName;
        p.state = state;
        // The count is read before the move on the next line, since a moved-from vector no longer
        // has a size to rely on.
        p.cardCount = static_cast<uint8_t>(cards.size());
        p.cards = std::move(cards);
        return p;
    }
    // Deals four suits of a number before going on to the next one. With the default start,
    // cards(4) is the four threes, cards(10) adds the four fours and two fives, and cards(13) ends
    // with the six of suit 1. None of these hands holds a two, so they cannot set off a mark for a
    // caught two by accident.
    static std::vector<StructCard> cards(size_t count, uint8_t from = 3) {
        std::vector<StructCard> out;
        for (size_t i = 0; i < count; ++i)
            out.emplace_back(static_cast<uint8_t>(from + i / 4), static_cast<uint8_t>(i % 4 + 1));
        return out;
    }
    // The pictures of the effect sprites in use, by seat.
    static std::map<int, std::vector<std::string>> effects(SheddingScene* t) {
        // A seat can hold several effects at once, so the pictures are kept as a list in the order
        // in which the sprites were taken from the pool.
        std::map<int, std::vector<std::string>> out;
        for (WSprite* sprite : t->screen().sprites.used)
            out[sprite->getTag()].push_back(sprite->getShownPicture());
        return out;
    }
    // Keyed by seat, so a later label at the same seat replaces an earlier one in the map. Tests
    // that care how many labels are out must count the used list instead.
    static std::map<int, std::string> labels(SheddingScene* t) {
        std::map<int, std::string> out;
        for (engine::Label* label : t->screen().labels.used)
            out[label->getTag()] = label->getString();
        return out;
    }
    // The rank sign shown at each seat ("" for none).
    static std::vector<std::string> ranks(SheddingScene* t, int seats) {
        std::vector<std::string> out;
        for (int s = 0; s < seats; ++s) {
            // The sign belongs to the seat and is hidden rather than removed, so its visibility
            // has to be asked first: a hidden sign may still hold an old picture.
            WSprite* sign = t->seatSlots()[static_cast<size_t>(s)].rankSign;
            out.push_back(sign->isVisible() ? sign->getShownPicture() : "");
        }
        return out;
    }
};

}  // namespace

TEST_F(SamTienLenResultsTest, TheMoneyLabelShowsTheSignedChangeInItsFont) {
    // A null text marks the change of 0, for which no label may be taken from the pool.
    struct Case {
        int change;
        const char* text;
        const char* font;
    };
    // The two integer limits guard the formatting: the size of INT_MIN does not fit in an int, so
    // negating the change to print its digits would overflow.
    for (const Case& c : {Case{1500, "+1.500", "font_score_1.fnt"}, Case{-1500, "-1.500", "font_score_2.fnt"},
                          Case{INT_MIN, "-2.147.483.648", "font_score_2.fnt"},
                          Case{INT_MAX, "+2.147.483.647", "font_score_1.fnt"}, Case{0, nullptr, nullptr}}) {
        SCOPED_TRACE(c.change);
        SheddingScene* t = table(kTlmn);
        t->samTienLenPlay()._showMoneyAdd(1, c.change, 42000, false);
        // The balance and the seat's money text are checked before the branch on the text because
        // they must be updated even when the change is 0 and no label appears.
        EXPECT_EQ(t->allPlayers()[1].balance, 42000u);
        EXPECT_EQ(t->seatAt(1)->avatar->getMoneyLabel()->getString(), "42.000");
        if (!c.text) {
            EXPECT_TRUE(t->screen().labels.used.empty());
            continue;
        }
        ASSERT_EQ(t->screen().labels.used.size(), 1u);
        engine::Label* label = t->screen().labels.used[0];
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getFontName(), c.font);
        // The tag ties the label to seat 1, which is what lets the labels helper sort by seat.
        EXPECT_EQ(label->getTag(), 1);
        // A result's label pops in and stays.
        rig.advance(1.0);
        EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
        EXPECT_EQ(label->getOpacity(), 255);
        // Eleven seconds in total have passed by now, so a label that faded out or returned to its
        // pool would be caught here.
        rig.advance(10.0);
        EXPECT_TRUE(label->isVisible());
    }
}

// Both conditions are needed for storing: a watcher's balance and a tournament table's chips must
// not overwrite the own account balance. The old value 5 differs from the sent 777, so a wrong
// write shows either way.
TEST_F(SamTienLenResultsTest, TheOwnBalanceIsStoredOnlyWhenSeatedOffTournaments) {
    struct Case {
        bool seated;
        bool tournament;
        bool stored;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SheddingScene* t = table(kSam);
        UserInfo::getInstance()->setBalanceFree(5);
        t->state().seated = c.seated;
        t->state().tournament = c.tournament;
        t->samTienLenPlay()._showMoneyAdd(0, 100, 777, true);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), c.stored ? 777u : 5u);
    }
    // Without a visible seat widget only the own balance is kept.
    SheddingScene* t = table(kSam);
    // Hiding the widget separates the two effects of the call: the balance is still written to the
    // user state, while the visible part, the label, is skipped.
    t->seatAt(0)->avatar->setVisible(false);
    t->samTienLenPlay()._showMoneyAdd(0, 100, 888, true);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 888u);
    EXPECT_TRUE(t->screen().labels.used.empty());
}

// Each row is one result type seen from the own seat. Types 6 and 9 leave the rank signs off but
// still sound, and type 2 puts a crown on the winner and drops the full hand mark. Type 3 shows
// and sounds nothing, yet the table must still return to waiting. The centre sign depends on who
// won as well as on the type: type 7 shows it when the own player loses and hides it when he wins.
TEST_F(SamTienLenResultsTest, SamResultTypesShowTheirSignsEffectsAndSounds) {
    // Own player wins or loses against ann (seat 1); bao (seat 2) keeps a full hand of ten.
    struct Case {
        uint8_t type;
        bool ownWins;
        std::vector<std::string> ranks;
        std::map<int, std::vector<std::string>> effects;
        std::vector<std::string> sounds;
        const char* centre;  // the centre sign's picture, or null when hidden
    };
    const std::string win = "img_result_9.png";
    const std::string lose = "img_result_10.png";
    const std::string full = "img_tlmn_3.png";
    const std::string crown = "img_tlmn_2.png";
    const Case cases[] = {
        {0, true, {win, lose, lose}, {{2, {full}}}, {"snd_win.mp3"}, nullptr},
        {0, false, {lose, win, lose}, {{2, {full}}}, {"snd_lose.mp3"}, nullptr},
        {2, true, {win, lose, lose}, {{0, {crown}}}, {"snd_win.mp3"}, nullptr},
        {6, false, {"", "", ""}, {{2, {full}}}, {"snd_lose.mp3"}, nullptr},
        {9, true, {"", "", ""}, {{2, {full}}}, {"snd_win.mp3"}, nullptr},
        {7, true, {win, lose, lose}, {{2, {full}}}, {"snd_win.mp3"}, nullptr},
        {7, false, {lose, win, lose}, {{2, {full}}}, {"snd_lose.mp3"}, "img_sam_win.png"},
        {8, false, {lose, win, lose}, {{2, {full}}}, {"snd_lose.mp3"}, "img_sam_lose.png"},
        {3, true, {"", "", ""}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.ownWins ? " won" : " lost"));
        SheddingScene* t = table(kSam, 3);
        // Ann gets four cards on her seat first, matching the four in her hand in the message, so
        // that the result has card items to turn over.
        seatCards(t, 1, 4);
        WSprite* centre = t->centreSign();
        // Ann's change mirrors the own one, so flipping ownWins swaps winner and loser. Bao loses
        // 1 in both cases and therefore stays a loser in every row.
        const int own = c.ownWins ? 3000 : -3000;
        t->executeNotWaitPacket(*result(c.type,
                                        {{"lan_pham", 10000, own}, {"ann", 10000, -own}, {"bao", 5000, -1}},
                                        {hand("ann", cards(4)), hand("bao", cards(10))}));
        rig.advance(3.0);
        EXPECT_EQ(ranks(t, 3), c.ranks);
        EXPECT_EQ(effects(t), c.effects);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(centre->isVisible() ? centre->getShownPicture() : "", c.centre ? c.centre : "");
        if (c.type != 3) {
            // One label for each of the three money entries; none of the changes is 0, which would
            // have left a seat without a label.
            EXPECT_EQ(labels(t).size(), 3u);
            // The revealed cards of the listed hands.
            ASSERT_EQ(t->seatAt(1)->cards.size(), 4u);
            EXPECT_FALSE(t->seatAt(1)->cards[3]->isFaceDown());
            // The last of cards(4) is i = 3, whose number is 3 + 3 / 4 = 3, so the item must have
            // taken the number from the message.
            EXPECT_EQ(t->seatAt(1)->cards[3]->getCardNumber(), 3);
        }
        EXPECT_TRUE(t->checkCardPool());
        // These checks run for type 3 too: clearing the turn, freeing the lead and offering the
        // ready button do not depend on what the result shows.
        EXPECT_EQ(t->state().roomState, RoomState::Waiting);
        EXPECT_EQ(t->state().currentSeat, -1);
        EXPECT_TRUE(t->state().afterResult);
        EXPECT_TRUE(t->state().freeLead);
        EXPECT_TRUE(t->screen().ready->isVisible());
        EXPECT_TRUE(t->screen().readyClock->isVisible());
    }
}

// The same hands go to both tables, so the differences come from the rules. At TLMN the first
// place wins and the rest lose; at TLMN123 type 0 shows the places. Type 2 marks just the crown at
// TLMN, while at TLMN123 the losers' caught cards are marked beside it. There bao's thirteen
// cards, which include four threes, give the four of a kind mark instead of the full hand mark.
TEST_F(SamTienLenResultsTest, TienLenResultTypesShowTheirSignsEffectsAndSounds) {
    struct Case {
        Table table;
        uint8_t type;
        std::vector<std::string> ranks;
        std::map<int, std::vector<std::string>> effects;
        std::vector<std::string> sounds;
    };
    const std::string win = "img_result_9.png";
    const std::string lose = "img_result_10.png";
    const Case cases[] = {
        // ann holds a two of suit 3 and bao a full hand.
        {kTlmn, 0, {win, lose, lose}, {{1, {"img_sam_thoi2.png"}}, {2, {"img_tlmn_3.png"}}}, {"snd_win.mp3"}},
        {kTlmn, 2, {win, lose, lose}, {{0, {"img_tlmn_2.png"}}}, {"snd_win.mp3"}},
        // The places of the hands' states; the marks of what each was caught holding.
        {kTlmn123,
         0,
         {"img_result_1.png", "img_result_2.png", "img_result_3.png"},
         {{1, {"img_sam_thoi2_2.png"}}, {2, {"img_tlmn_3.png"}}},
         {"snd_win.mp3"}},
        // Only the losers are marked, and a full hand is searched like any other.
        {kTlmn123,
         2,
         {"", "", ""},
         {{0, {"img_tlmn_2.png"}}, {1, {"img_sam_thoi2_2.png"}}, {2, {"img_sam_thoi4.png"}}},
         {"snd_win.mp3"}},
        {kTlmn, 5, {"", "", ""}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " type " + std::to_string(c.type));
        SheddingScene* t = table(c.table, 3);
        // The two is the one card here that earns a mark: the other numbers, 4, 5, 7 and 9, form
        // no pair.
        const std::vector<StructCard> annCards{{4, 1}, {5, 2}, {7, 3}, {9, 4}, {2, 3}};
        // The own player's empty hand with state 1 makes him the first; the states 2 and 3 of the
        // others become their places at TLMN123.
        t->executeNotWaitPacket(
            *result(c.type, {{"lan_pham", 10000, 3000}, {"ann", 10000, -2000}, {"bao", 5000, -1000}},
                    {hand("lan_pham", {}, 1), hand("ann", annCards, 2), hand("bao", cards(13), 3)}));
        rig.advance(3.0);
        EXPECT_EQ(ranks(t, 3), c.ranks);
        EXPECT_EQ(effects(t), c.effects);
        EXPECT_EQ(sounds(), c.sounds);
        // Type 5 is left out of the label check, but the state checks below still apply to it.
        if (c.type <= 2) {
            EXPECT_EQ(labels(t), (std::map<int, std::string>{{0, "+3.000"}, {1, "-2.000"}, {2, "-1.000"}}));
        }
        EXPECT_TRUE(t->state().afterResult);
        EXPECT_TRUE(t->screen().ready->isVisible());
    }
}

// A positive change is not enough to win: with 3000, 1000 and -4000 the 1000 still loses. A
// negative top change crowns nobody, as -500 shows, while a top of 0 wins and is shared by both
// players who have it.
TEST_F(SamTienLenResultsTest, ASamTournamentCrownsOnlyTheTopChange) {
    struct Case {
        std::vector<int> changes;
        std::vector<std::string> ranks;
    };
    const std::string win = "img_result_9.png";
    const std::string lose = "img_result_10.png";
    for (const Case& c :
         {Case{{3000, 1000, -4000}, {win, lose, lose}}, Case{{-1000, -2000, -500}, {lose, lose, lose}},
          Case{{0, -2000, 0}, {win, lose, win}}}) {
        SheddingScene* t = table(kSam, 3);
        t->state().tournament = true;
        // Hidden beforehand so the check at the end can tell whether the result brings the button
        // back, as it does off tournaments.
        t->screen().ready->setVisible(false);
        t->executeNotWaitPacket(
            *result(0, {{"lan_pham", 1, c.changes[0]}, {"ann", 1, c.changes[1]}, {"bao", 1, c.changes[2]}}));
        rig.advance(3.0);
        EXPECT_EQ(ranks(t, 3), c.ranks);
        // No ready button on a Sam tournament table.
        EXPECT_FALSE(t->screen().ready->isVisible());
    }
}

// Calls the marking step directly with a single hand, so the marks come from that hand's cards
// alone. A two gives one mark however many are held, and a three counts when it is alone and of
// suit 4.
TEST_F(SamTienLenResultsTest, Tlmn123MarksWhatEachLoserWasCaughtHolding) {
    struct Case {
        const char* what;
        std::vector<StructCard> cards;
        std::vector<std::string> marks;
    };
    // Six consecutive pairs hold four pairs and three pairs.
    const std::vector<StructCard> sixPairs{{3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}, {5, 2},
                                           {6, 1}, {6, 2}, {7, 1}, {7, 2}, {8, 1}, {8, 2}};
    const std::vector<StructCard> threePairs{{10, 1}, {10, 2}, {11, 1}, {11, 2}, {12, 1}, {12, 2}};
    const std::vector<StructCard> four{{4, 1}, {4, 2}, {4, 3}, {4, 4}};
    auto join = [](std::vector<StructCard> a, const std::vector<StructCard>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The six pairs expect one mark, for the four pairs, and no second one for three pairs. The
    // separate four of a kind and three pairs share no card, so both are marked, in that order.
    const Case cases[] = {
        {"a lone three of spades", {{3, 4}}, {"img_sam_thoi3bich.png"}},
        {"a lone three of hearts", {{3, 1}}, {}},
        {"four pairs with three pairs", sixPairs, {"img_sam_thoi4dt.png"}},
        {"four of a kind with three pairs",
         join(four, threePairs),
         {"img_sam_thoi4.png", "img_sam_thoi3dt.png"}},
        {"a black two", {{2, 4}, {4, 1}}, {"img_sam_thoi2_2.png"}},
        {"a red two", {{2, 1}, {2, 4}}, {"img_sam_thoi2_2.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheddingScene* t = table(kTlmn123, 3);
        t->samTienLenPlay()._showThoiAnything({hand("ann", c.cards)}, -1);
        std::vector<WSprite*> shown = t->screen().sprites.used;
        std::vector<std::string> marks;
        for (WSprite* sprite : shown)
            marks.push_back(sprite->getShownPicture());
        EXPECT_EQ(marks, c.marks);
        // The timing below needs two marks, and the four of a kind with three pairs is the one row
        // that has them.
        if (shown.size() < 2)
            continue;
        // One after another, 0.3 apart.
        rig.advance(1.1);
        // At 1.1 seconds the first mark has begun to show and the second has not; at 1.4 the
        // second has too. Its start thus lies between those two moments.
        EXPECT_GT(shown[0]->getOpacity(), 0);
        EXPECT_EQ(shown[1]->getOpacity(), 0);
        rig.advance(0.3);
        EXPECT_GT(shown[1]->getOpacity(), 0);
    }
}

// The four hands cover four situations: the own seat with a two, more twos than cards on the seat,
// one two among other cards, and a listed hand without a two. The effect appears once per seat
// even though ann is named with three twos.
TEST_F(SamTienLenResultsTest, TwosCaughtAtSamFanOutOnTheSeatsCardsAndNeverOnTheOwnSeat) {
    SheddingScene* t = table(kSam, 3);
    // Ann's seat has a single card item for her three twos, so the code must stop at the items it
    // has instead of indexing past them.
    seatCards(t, 1, 1);
    seatCards(t, 2, 3);
    // The server names more twos for ann than her seat still shows.
    t->samTienLenPlay()._showThoiHai({hand("lan_pham", {{2, 1}, {5, 2}}),
                                      hand("ann", {{2, 1}, {2, 3}, {2, 4}}),
                                      hand("bao", {{2, 2}, {7, 1}, {8, 1}}), hand("chi", cards(10))});
    EXPECT_EQ(effects(t), (std::map<int, std::vector<std::string>>{{1, {"img_sam_thoi2.png"}},
                                                                   {2, {"img_sam_thoi2.png"}}}));
    // The single item takes the first two of the list, suit 1, and is turned face up.
    CardItem* annCard = t->seatAt(1)->cards[0];
    EXPECT_FALSE(annCard->isFaceDown());
    EXPECT_EQ(annCard->getCardNumber(), 2);
    EXPECT_EQ(annCard->getCardType(), 1);
    CardItem* baoCard = t->seatAt(2)->cards[0];
    EXPECT_EQ(baoCard->getCardType(), 2);
    // Only bao's two is revealed; his second card must stay face down.
    EXPECT_TRUE(t->seatAt(2)->cards[1]->isFaceDown());
    // Read before the clock moves, so the 30 to the left measures the slide itself and not where
    // the seat stands.
    const engine::Vec2 before = annCard->getPosition();
    rig.advance(0.5);
    EXPECT_FLOAT_EQ(annCard->getPositionX() - before.x, -30);
}

// Type 1 ends the deal without counting as a finished game: the cards and rank signs go, yet
// afterResult stays false. The result is sent through executePacket, the queueing entry, because
// it must act at once while the pass ahead of it waits.
TEST_F(SamTienLenResultsTest, AResultOfTypeOneDuringTheDealTakesEveryCardOffAndTheQueueRunsAgain) {
    SheddingScene* t = table(kTlmn, 3);
    deal(t, cards(5));
    seatCards(t, 1, 13);
    t->state().dealing = true;
    t->seatAt(2)->rankSign->setVisible(true);
    // Queued behind the deal.
    t->executePacket(pass("ann", 1));
    // An entry for a name that is not at the table must not produce a label or disturb the entries
    // around it.
    t->executePacket(result(1, {{"lan_pham", 1000, 200}, {"ann", 2000, -200}, {"nobody", 1, -1}}));
    EXPECT_FALSE(t->state().dealing);
    EXPECT_FALSE(t->state().afterResult);
    EXPECT_TRUE(t->seatAt(1)->cards.empty());
    EXPECT_FALSE(t->seatAt(2)->rankSign->isVisible());
    EXPECT_EQ(labels(t), (std::map<int, std::string>{{0, "+200"}, {1, "-200"}}));
    EXPECT_TRUE(t->ownHand().empty());
    EXPECT_TRUE(t->checkCardPool());
    // The result does not drain the queue itself. The pass is still waiting here and runs on the
    // next frame, which then makes seat 1 the current one.
    EXPECT_EQ(t->queuedCount(), 1u);
    rig.frame();
    EXPECT_EQ(t->queuedCount(), 0u);
    EXPECT_EQ(t->state().currentSeat, 1);
}

// 300 is 256 + 44, so its low byte is 44 and the clock starts at 00:44 rather than 05:00. The
// value has to exceed 255 for the cut to be visible.
TEST_F(SamTienLenResultsTest, ATournamentResultRunsTheMatchClockFromTheLowByteOfTag107) {
    for (Table kind : {kSam, kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind, 2);
        t->state().tournament = true;
        auto message = result(0, {{"lan_pham", 1, 10}, {"ann", 1, -10}});
        message->addUInt32(107, 300);
        t->executeNotWaitPacket(*message);
        EXPECT_EQ(t->screen().readyNumber->getString(), "00:44");
        EXPECT_TRUE(t->screen().readyClock->isVisible());
        rig.advance(1.0);
        EXPECT_EQ(t->screen().readyNumber->getString(), "00:43");
    }
}

// With nine of ten labels taken, the first money entry gets the last one and the other two find
// the pool empty. Running out must cost just the labels: balances, sound and ready clock still
// follow.
TEST_F(SamTienLenResultsTest, AResultNeedingMoreLabelsThanThePoolHoldsSkipsTheRestWithALogLine) {
    SheddingScene* t = table(kTlmn, 4);
    // Nine of the ten labels are still floating from the plays.
    for (int i = 0; i < 9; ++i)
        t->samTienLenPlay()._showMoneyAdd(3, 10, 100, true);
    // Cleared after the setup so the search below sees lines from the result alone.
    rig.clearLog();
    t->executeNotWaitPacket(*result(0, {{"lan_pham", 5000, 300}, {"ann", 6000, -100}, {"bao", 7000, -200}}));
    EXPECT_EQ(labels(t).count(0), 1u);
    // The map above folds the nine labels of seat 3 into one entry, so the size of the pool's used
    // list is what proves that ten are out.
    EXPECT_EQ(t->screen().labels.used.size(), 10u);
    EXPECT_NE(rig.logText().find("no free money label"), std::string::npos);
    // The balances and the rest still run.
    EXPECT_EQ(t->allPlayers()[2].balance, 7000u);
    EXPECT_EQ(t->seatAt(2)->avatar->getMoneyLabel()->getString(), "7.000");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"snd_win.mp3"}));
    EXPECT_TRUE(t->screen().readyClock->isVisible());
}

// Twelve requests against ten sprites leave two over, for i = 10 and 11, and each must write its
// own log line. No time passes in between, so none of the first ten can return and make room.
TEST_F(SamTienLenResultsTest, MoreEffectsThanThePoolHoldsAreSkippedWithALogLine) {
    SheddingScene* t = table(kTlmn123, 4);
    rig.clearLog();
    for (int i = 0; i < 12; ++i)
        t->samTienLenPlay()._showEffect(i % 4, 99, false, i / 4);
    EXPECT_EQ(t->screen().sprites.used.size(), 10u);
    EXPECT_TRUE(t->screen().sprites.free.empty());
    size_t lines = 0;
    for (const std::string& line : rig.logLines())
        lines += line.find("no free effect sprite") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2u);
}

// The own sign starts at the centre of the screen and the top one at the left edge of its widget.
// Both are full size or growing at first, then shrink to 0.33 at their seats. At TLMN a place of 1
// gives the win sign and 4 the loss sign.
TEST_F(SamTienLenResultsTest, RankSignsPopAtTheCentreForTheOwnSeatAndBesideTheOthers) {
    SheddingScene* t = table(kTlmn, 4);
    const engine::Size size = t->getVisibleSize();
    t->samTienLenPlay()._showRank(0, 1, -1);
    t->samTienLenPlay()._showRank(2, 4, -1);
    WSprite* own = t->seatAt(0)->rankSign;
    WSprite* top = t->seatAt(2)->rankSign;
    SheddingAvatar* topSeat = t->seatAt(2)->avatar;
    // Taken before the clock runs: half a width left of the widget's position is its left edge,
    // from which the sign moves another 10 outwards.
    const engine::Vec2 start = topSeat->getPosition() - engine::Vec2(topSeat->getContentSize().width / 2, 0);
    EXPECT_EQ(own->getShownPicture(), "img_result_9.png");
    EXPECT_EQ(top->getShownPicture(), "img_result_10.png");
    EXPECT_FLOAT_EQ(own->getPositionX(), size.width / 2);
    EXPECT_FLOAT_EQ(own->getPositionY(), size.height / 2);
    EXPECT_FLOAT_EQ(top->getPositionX(), start.x);
    rig.advance(1.5);
    EXPECT_NEAR(own->getScale(), 1.0f, 1e-3);
    rig.advance(1.5);
    // The own sign has flown to the own seat; the top one has come out on the side of its widget
    // away from its money label (which goes outwards, the seat standing right of the middle),
    // level with the widget's middle.
    SheddingAvatar* ownSeat = t->seatAt(0)->avatar;
    EXPECT_NEAR(own->getScale(), 0.33f, 1e-3);
    EXPECT_NEAR(own->getPositionX(), ownSeat->getPositionX() + ownSeat->getContentSize().width / 2, 1e-2);
    EXPECT_NEAR(top->getPositionX(), start.x - 10, 1e-2);
    EXPECT_NEAR(top->getPositionY(), topSeat->getPositionY(), 1e-2);
    EXPECT_NEAR(top->getScale(), 0.33f, 1e-3);
    // A place of 0 shows nothing at TLMN123; the places come 0.1 apart.
    SheddingScene* places = table(kTlmn123, 4);
    places->samTienLenPlay()._showRank(1, 0, -1);
    EXPECT_FALSE(places->seatAt(1)->rankSign->isVisible());
    places->samTienLenPlay()._showRank(1, 2, -1);
    EXPECT_EQ(places->seatAt(1)->rankSign->getShownPicture(), "img_result_2.png");
    rig.advance(0.05);
    // Place 2 waits its turn, so at 0.05 seconds its sign is already visible and has its picture
    // but is still at scale 0.
    EXPECT_EQ(places->seatAt(1)->rankSign->getScale(), 0.0f);
}

// Each limit is checked from both sides: for 4.75 seconds the sprite is still out at 4.65 and gone
// at 4.85. Code 7 returns even without autoRemove, whereas code 100 without it stays.
TEST_F(SamTienLenResultsTest, EffectsGoBackToTheirPoolWhenTheirTimeIsUp) {
    struct Case {
        int seat;
        int code;
        bool autoRemove;
        double back;  // seconds until it is back in the pool, 0 when it stays
    };
    for (const Case& c : {Case{1, 7, false, 4.75}, Case{1, 99, true, 6.75}, Case{2, 100, false, 0}}) {
        SCOPED_TRACE(c.code);
        SheddingScene* t = table(kTlmn, 4);
        t->samTienLenPlay()._showEffect(c.seat, c.code, c.autoRemove);
        ASSERT_EQ(t->screen().sprites.used.size(), 1u);
        WSprite* sprite = t->screen().sprites.used[0];
        EXPECT_EQ(sprite->getTag(), c.seat);
        // Codes below 50 play at the middle of the screen; the others stand at their seat.
        if (c.code < 50) {
            EXPECT_FLOAT_EQ(sprite->getPositionX(), t->getVisibleSize().width / 2);
        } else {
            EXPECT_FLOAT_EQ(sprite->getPositionX(), t->seatAt(c.seat)->avatar->getPositionX());
        }
        // Eight seconds is longer than both return times in the table, so an effect that should
        // stay has had the chance to leave wrongly.
        rig.advance(c.back ? c.back - 0.1 : 8.0);
        EXPECT_EQ(t->screen().sprites.used.size(), 1u);
        if (!c.back)
            continue;
        rig.advance(0.2);
        EXPECT_TRUE(t->screen().sprites.used.empty());
        EXPECT_FALSE(sprite->isVisible());
        // The tag is reset so that a sprite waiting in the pool no longer names a seat.
        EXPECT_EQ(sprite->getTag(), -1);
    }
    // Outside the table's seats and without a picture nothing is taken from the pool.
    SheddingScene* t = table(kTlmn, 4);
    // Seat 4 is one past the last of four. Seat -1 is refused even with code 7, which would play
    // at the centre and not need a seat. Codes 102 and 3 have no picture, and the times are unused
    // here.
    for (const Case& c :
         {Case{4, 99, true, 0}, Case{-1, 7, true, 0}, Case{1, 102, true, 0}, Case{1, 3, true, 0}})
        t->samTienLenPlay()._showEffect(c.seat, c.code, c.autoRemove);
    EXPECT_TRUE(t->screen().sprites.used.empty());
}
