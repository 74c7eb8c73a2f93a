// The deal end to end against the game hall served in the test, with its bots and a deck the test
// gives: at each of the five tables the demo player readies, the hall deals, and the table deals
// behind its gate on the frames of the manual clock; the card pool stays whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "state/UserInfo.h"
#include "support/DealRoad.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"

using namespace table_road;
using testserver::games::Card;
using testserver::games::Cards;

// Plays real deals from the test's hall and measures them in frames of the manual clock. Each test
// gives dealtAt a fixed deck, counts steps until the gate opens or a watched card appears, then
// compares hands with the deck and checks the card pool. A frame is 1/40 s, so an expected count
// is the due time times 40, rounded up. The last test carries one table through result, departure,
// ready and next deal, and its order matters because each stage starts from what the one before
// left.
class TienLenDealRoad : public SheddingDealRoad, public ::testing::WithParamInterface<int> {};

TEST_P(TienLenDealRoad, ServesNothingFor1Point6SecondsThenTheOwnHandIsInNumberOrder) {
    {
        const int game = GetParam();
        const Cards deck = tienLenDeck();
        SheddingScene* at = dealtAt(game, 3, deck);
        ASSERT_NE(at, nullptr) << message();
        // 1.6 s at 40 frames a second is exactly 64 frames.
        EXPECT_EQ(framesToDealEnd(at), 64);
        const size_t block = ownBlock(at);
        // The deck is dealt in runs of thirteen, so block 2, for example, owns cards 26 to 38. The
        // block is asked for because the hall decides which run the demo player gets.
        std::vector<StructCard> own = asStruct(deck.begin() + static_cast<long>(13 * block),
                                               deck.begin() + static_cast<long>(13 * block + 13));
        TLMNAlgorithm::create()->sortCardByNumber(own);
        EXPECT_EQ(cardsOf(at->ownHand()), own);
        for (int s = 1; s < 4; ++s)
            EXPECT_EQ(at->seatAt(s)->cards.size(), 13u) << s;
        EXPECT_TRUE(at->checkCardPool());
        // The player leaves the running game: the table goes with every sprite still in its list.
        engine::RefPtr<SheddingScene> left(at);
        // The reference taken above keeps the scene alive once the hall road has dropped it, so
        // its pool can still be checked after table() has become null.
        at->progressQuitTable();
        EXPECT_TRUE(runUntil([&] { return table() == nullptr; })) << message();
        EXPECT_TRUE(left->checkCardPool());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TienLenDealRoad, ::testing::Values(16, 20));

TEST_F(SheddingDealRoad, SamEndsTheDealAt1Point3AndTheStartWithoutCardsOpensTheDeclarationWindow) {
    const Cards deck = strided(5, 10, 5);
    SheddingScene* at = dealtAt(12, 4, deck);
    ASSERT_NE(at, nullptr) << message();
    // 1.3 s times 40 is 52 frames.
    EXPECT_EQ(framesToDealEnd(at), 52);
    const size_t block = ownBlock(at);
    std::vector<StructCard> own = asStruct(deck.begin() + static_cast<long>(10 * block),
                                           deck.begin() + static_cast<long>(10 * block + 10));
    SamAlgorithm::create()->sortCardByNumber(own);
    EXPECT_EQ(cardsOf(at->ownHand()), own);
    // The declaration state comes with a later message, so frames are run until it arrives. The
    // hand is compared again afterwards to show that this second start dealt nothing anew.
    EXPECT_TRUE(runUntil([&] { return at->state().ownState == static_cast<OwnState>(4); })) << message();
    EXPECT_EQ(at->state().roomState, RoomState::Running);
    EXPECT_EQ(cardsOf(at->ownHand()), own);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(at->seatAt(s)->cards.size(), 10u) << s;
    EXPECT_TRUE(at->checkCardPool());
}

TEST_F(SheddingDealRoad, TaLaReleasesTheStartersTenthCardAt2Point16AndEndsAt2Point34) {
    const Cards deck = strided(4, 9, 4);
    SheddingScene* at = dealtAt(15, 3, deck);
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->state().startingPlayer, UserInfo::getInstance()->getUserName());
    ASSERT_EQ(at->ownHand().size(), 10u);
    CardItem* tenth = at->ownHand()[9];
    int frames = 0;
    // The card stays at opacity 0 until its release. The kWait bound turns a card that is never
    // released into a failed count instead of an endless loop.
    while (tenth->getOpacity() == 0 && frames < kWait) {
        step();
        ++frames;
    }
    // Frame 86 stands at 2.15 s, still too early, and frame 87 at 2.175 s.
    EXPECT_EQ(frames, 87);  // the first frame at or after 2.16 s
    EXPECT_EQ(tenth->getPosition(), engine::Vec2(400, 240));
    // The frames already run count towards the total: 87 to the release and 7 more to the end.
    // Frame 93 is at 2.325 s, frame 94 at 2.35 s.
    EXPECT_EQ(frames + framesToDealEnd(at), 94);  // 2.34 s
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(at->seatAt(s)->hand.size(), 9u) << s;
    EXPECT_TRUE(at->checkCardPool());
}

TEST_F(SheddingDealRoad, TaLaOfTwoReleasesTheSecondPlayersNinthCardAt1Point36) {
    const Cards deck = strided(4, 9, 4);
    SheddingScene* at = dealtAt(15, 1, deck);
    ASSERT_NE(at, nullptr) << message();
    const std::vector<CardItem*>& other = at->seatAt(otherSeat(at))->hand;
    ASSERT_EQ(other.size(), 9u);
    CardItem* ninth = other[8];
    int frames = 0;
    // This card lies face down, so its opacity is read from its back and not from the card itself.
    while (ninth->getBack()->getOpacity() == 0 && frames < kWait) {
        step();
        ++frames;
    }
    // Frame 54 is at 1.35 s and frame 55 at 1.375 s.
    EXPECT_EQ(frames, 55);  // the first frame at or after 1.36 s
    EXPECT_TRUE(at->checkCardPool());
}

TEST_F(SheddingDealRoad, TaLa8ShowsTheOwnCardsFaceUp) {
    const Cards deck = strided(4, 8, 4);
    SheddingScene* at = dealtAt(22, 3, deck);
    ASSERT_NE(at, nullptr) << message();
    framesToDealEnd(at);
    // The hand is eight cards, or nine for the player who starts, so the size is only bounded from
    // below.
    ASSERT_GE(at->ownHand().size(), 8u);
    for (CardItem* card : at->ownHand()) {
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->isFaceDown());
    }
    EXPECT_TRUE(at->checkCardPool());
}

TEST_F(SheddingDealRoad, ThePoolStaysWholeThroughAResultADepartureAReadyAndTheNextDeal) {
    std::unique_ptr<Guest> second;
    // One-second turns and a 50 ms bot delay let a whole game reach its result within the wait
    // below.
    auto quick = [](testserver::HallSettings& s) {
        s.games.turnSeconds = 1;
        s.games.botThink = std::chrono::milliseconds(50);
    };
    SheddingScene* at = dealtAt(16, 2, tienLenDeck(), quick, [&] {
        second = guest("guest_one");
        // The guest needs the demo player's table number, so this callback has to run after that
        // player has sat down.
        second->sit(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
        second->ready();
    });
    ASSERT_NE(at, nullptr) << message();
    framesToDealEnd(at);
    EXPECT_EQ(at->checkCardPool(), true) << "after the deal";
    // The game runs to its result on time-outs and the bots' plays.
    ASSERT_TRUE(runUntil([&] { return at->state().afterResult; }, 12000)) << message();
    EXPECT_TRUE(at->checkCardPool()) << "after the result";
    second->leave();
    // With the guest gone, the demo player and the two bots remain.
    EXPECT_TRUE(runUntil([&] { return at->allPlayers().size() == 3; })) << message();
    EXPECT_TRUE(at->checkCardPool()) << "after the departure";
    at->processReady();
    // Checked without a frame in between: processReady itself must return the old hand to the
    // pool.
    EXPECT_TRUE(at->ownHand().empty());
    EXPECT_TRUE(at->checkCardPool()) << "after the ready";
    // The number is read before waiting, so a larger one proves a new deal and not the finished
    // one.
    const unsigned deals = at->dealNumber();
    EXPECT_TRUE(runUntil([&] { return at->dealNumber() > deals; })) << message();
    EXPECT_EQ(at->ownHand().size(), 13u);
    EXPECT_TRUE(at->checkCardPool()) << "after the next deal";
}
