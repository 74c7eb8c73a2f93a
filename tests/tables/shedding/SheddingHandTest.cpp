// The own hand under synthetic touches and the sort button: taps raise and lower cards, drags
// move them within the hand, and the hand is put in rule order (by number at Sam and Tien len,
// melds first with their deck marks at Ta La). Also the own-hand row the touches lay out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/SheddingTables.h"
#include "tables/common/TLMNAlgorithm.h"

using namespace shedding_test;

namespace {

// Seat 0's invite button, the anchor of the own hand.
const engine::Vec2 kOwnInvite(405, 62);

// A Tien len hand out of order: 3 to 2 in Tien len order is 3 ... K, A, 2.
const std::vector<StructCard> kThirteen = {
    {9, 1}, {3, 4},  {13, 2}, {1, 3}, {5, 1}, {2, 2},  {10, 4},
    {7, 3}, {12, 1}, {4, 2},  {6, 4}, {8, 2}, {11, 3},
};

class SheddingHandTest : public SheddingTables {
public:
    // A table in a running game with the cards in the own hand, face up, laid out and at rest.
    SheddingScene* playing(Table t, const std::vector<StructCard>& cards = kThirteen, int ownState = 1) {
        SheddingScene* table = open(t);
        seat(table, table->variant().seats);
        table->state().seated = true;
        table->state().roomState = static_cast<RoomState>(RoomState::Running);
        table->state().ownState = static_cast<OwnState>(static_cast<OwnState>(1));
        table->seatAt(0)->invite->setPosition(kOwnInvite);
        // Dealt as the deal deals them: face up, on their way to the own row.
        for (const StructCard& card : cards)
            table->_addUserExecute(0, card.number, card.suit, false);
        table->_sortCardOtherUser(0, false);
        table->state().ownState = static_cast<OwnState>(ownState);
        rig.frame();
        return table;
    }
    static std::vector<int> raised(SheddingScene* table) {
        std::vector<int> at;
        for (size_t i = 0; i < table->ownHand().size(); ++i) {
            if (table->ownHand()[i]->isRaised())
                at.push_back(static_cast<int>(i));
        }
        return at;
    }
    static std::vector<StructCard> cardsOf(SheddingScene* table) {
        std::vector<StructCard> cards;
        for (CardItem* card : table->ownHand())
            cards.emplace_back(card->getCardNumber(), card->getCardType(), card->getCardEat() ? 1 : 0);
        return cards;
    }
    // Where a touch picks the card: its left edge, which the next card does not cover.
    static engine::Vec2 on(CardItem* card) {
        return engine::Vec2(card->getBoundingBox().minX() + 4, card->getPositionY());
    }
};

}  // namespace

TEST_F(SheddingHandTest, TheOwnRowSpreadsAroundTheInviteButtonAndSqueezesALongHand) {
    const float width = 800;
    struct Case {
        size_t cards;
        float spacing;
    };
    // At scale 0.25 a card is 65 wide: 62 apart while the row fits 0.7 x W, else squeezed.
    for (const Case& c : {Case{13, 0.7f * width / 13}, Case{3, 62}, Case{9, 62}}) {
        for (Table t : kTables) {
            SCOPED_TRACE(std::string(kNames[t]) + " " + std::to_string(c.cards));
            SheddingScene* table = playing(t, {kThirteen.begin(), kThirteen.begin() + c.cards});
            const std::vector<CardItem*>& hand = table->ownHand();
            EXPECT_FLOAT_EQ(hand.front()->getScale(), 0.25f);
            EXPECT_NEAR(hand.back()->getPositionX() - hand.front()->getPositionX(),
                        c.spacing * static_cast<float>(c.cards - 1), 0.01);
            EXPECT_NEAR((hand.back()->getPositionX() + hand.front()->getPositionX()) / 2, kOwnInvite.x, 0.01);
            for (size_t i = 0; i < hand.size(); ++i)
                EXPECT_EQ(hand[i]->getZOrder(), 400 + static_cast<int>(i));
        }
    }
}

TEST_F(SheddingHandTest, TheTaLaOwnRowKeepsRaisedCardsRaisedOnlyInTurnModeThree) {
    for (Table t : {kTala, kTala8}) {
        for (int mode : {1, 2, 3, 4, 6}) {
            SCOPED_TRACE(std::string(kNames[t]) + " turn mode " + std::to_string(mode));
            SheddingScene* table = playing(t, {kThirteen.begin(), kThirteen.begin() + 9}, mode);
            CardItem* card = table->ownHand()[2];
            card->setRaised(true);
            card->setPositionPrivate(card->getPositionPrivate() + engine::Vec2(0, 40));
            table->_sortCardOtherUser(0, false);
            EXPECT_EQ(card->isRaised(), mode == 3);
            EXPECT_FLOAT_EQ(card->getPositionY(), kOwnInvite.y + (mode == 3 ? 60 : 20));
        }
    }
}

TEST_F(SheddingHandTest, ATapRaisesACardByFortyAndASecondTapLowersIt) {
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = playing(t);
        CardItem* card = table->ownHand()[4];
        const engine::Vec2 rest = card->getPosition();
        rig.tap(on(card));
        EXPECT_TRUE(card->isRaised());
        EXPECT_FLOAT_EQ(card->getPositionY(), rest.y + 40);
        EXPECT_FLOAT_EQ(card->getPositionPrivate().y, rest.y + 40);
        rig.frames(3);
        rig.tap(on(card));
        EXPECT_FALSE(card->isRaised());
        EXPECT_FLOAT_EQ(card->getPositionY(), rest.y);
        EXPECT_TRUE(card->getCardMove());
    }
}

TEST_F(SheddingHandTest, HowManyCardsStayRaisedByTableAndTurnMode) {
    struct Case {
        Table table;
        int ownState;
        std::vector<int> raised;  // after taps on cards 2 and 6
    };
    const Case cases[] = {
        {kSam, 1, {2, 6}},  {kTlmn, 2, {2, 6}}, {kTlmn123, 1, {2, 6}}, {kTala, 1, {6}},     {kTala, 2, {6}},
        {kTala, 3, {2, 6}}, {kTala, 4, {2, 6}}, {kTala8, 1, {6}},      {kTala8, 3, {2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " own state " + std::to_string(c.ownState));
        SheddingScene* table = playing(c.table, {kThirteen.begin(), kThirteen.begin() + 9}, c.ownState);
        rig.tap(on(table->ownHand()[2]));
        rig.frames(20);
        rig.tap(on(table->ownHand()[6]));
        EXPECT_EQ(raised(table), c.raised);
        // A lowered card is back on the row.
        EXPECT_FLOAT_EQ(table->ownHand()[3]->getPositionPrivate().y,
                        table->ownHand()[0]->getPositionPrivate().y);
    }
}

TEST_F(SheddingHandTest, TouchesAreRefusedOutsideTheOwnGameAndWhileOwnCardsMove) {
    struct Case {
        const char* name;
        Table table;
        int roomState;
        int ownState;
        bool moving;  // one own card far from its target
        bool hidden;  // one own card still hidden, as during the deal
    };
    const Case cases[] = {
        {"not in the game", kSam, 3, 3, false, false},
        {"Sam declaration window", kSam, 3, 4, false, false},
        {"Sam dealt", kSam, 3, 5, false, false},
        {"Tien len not in the game", kTlmn, 3, 3, false, false},
        {"Ta La not in the game", kTala, 3, 5, false, false},
        {"between games", kTlmn123, 0, 1, false, false},
        {"a card still gliding", kTlmn, 3, 1, true, false},
        {"a card still hidden", kTala8, 3, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheddingScene* table = playing(c.table, {kThirteen.begin(), kThirteen.begin() + 9}, 1);
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().ownState = static_cast<OwnState>(c.ownState);
        CardItem* last = table->ownHand().back();
        if (c.moving)
            last->setPositionPrivate(last->getPosition() + engine::Vec2(0, -11));
        last->setVisible(!c.hidden);
        CardItem* card = table->ownHand()[1];
        const engine::Vec2 rest = card->getPosition();
        rig.touchDown(on(card));
        rig.touchMove(on(card) + engine::Vec2(100, 0));
        rig.touchUp(on(card));
        EXPECT_EQ(table->ownHand()[1], card);
        EXPECT_EQ(card->getPosition(), rest);
        EXPECT_FALSE(card->isRaised());
    }
}

TEST_F(SheddingHandTest, AMoveOfFortyStaysATapAndFortyOneDrags) {
    struct Case {
        Table table;
        int ownState;
        float dx;
        size_t raisedCard;  // raised before the touch
        bool raisedStays;
    };
    // Sam and Tien len finish the pass over the hand after the dragged card's new place, so a
    // raised card behind it is lowered too (in own states 1 and 2); at Ta La the new layout
    // lowers every card outside turn mode 3.
    const Case cases[] = {
        {kSam, 1, 40, 10, true},     {kSam, 1, 41, 10, false},  {kTlmn, 2, 41, 10, false},
        {kTlmn123, 0, 41, 10, true}, {kTala, 1, 40, 1, false},  {kTala, 1, 41, 1, false},
        {kTala, 3, 41, 1, true},     {kTala8, 4, 41, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " own state " + std::to_string(c.ownState) + " by " +
                     std::to_string(c.dx) + " raised " + std::to_string(c.raisedCard));
        SheddingScene* table = playing(c.table, kThirteen, c.ownState);
        std::vector<CardItem*> before = table->ownHand();
        CardItem* raisedCard = before[c.raisedCard];
        rig.tap(on(raisedCard));
        rig.frames(20);
        ASSERT_TRUE(raisedCard->isRaised());
        CardItem* card = before[3];
        const engine::Vec2 start = on(card);
        const float x = card->getPositionX();
        rig.touchDown(start);
        rig.touchMove(start + engine::Vec2(c.dx, 0));
        if (c.dx <= 40) {
            EXPECT_FLOAT_EQ(card->getPositionX(), x);
            rig.touchMove(start);
            rig.touchUp(start);
            // A tap: the card goes up (at Ta La in turn mode 1 it takes the place of the other).
            EXPECT_TRUE(card->isRaised());
            EXPECT_EQ(table->ownHand(), before);
        } else {
            // The card follows the finger's x.
            EXPECT_FLOAT_EQ(card->getPositionX(), start.x + c.dx);
            EXPECT_TRUE(table->state().dragging);
            // Within 35 of the next card: it goes right behind it.
            EXPECT_EQ(table->ownHand()[4], card);
            EXPECT_EQ(table->ownHand()[3], before[4]);
            rig.touchUp(start + engine::Vec2(c.dx, 0));
            EXPECT_FALSE(card->isRaised());
        }
        EXPECT_EQ(raisedCard->isRaised(), c.raisedStays);
        EXPECT_TRUE(card->getCardMove());
    }
}

TEST_F(SheddingHandTest, BeyondTheEdgesADraggedCardGoesToTheEndOrTheFront) {
    for (Table t : {kSam, kTlmn, kTala}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = playing(t);
        CardItem* first = table->ownHand().front();
        const float lastX = table->ownHand().back()->getPositionX();
        const float firstX = first->getPositionX();
        rig.touchDown(on(first));
        rig.touchMove(engine::Vec2(0.9f * 800, first->getPositionY()));
        EXPECT_EQ(table->ownHand().back(), first);
        EXPECT_FLOAT_EQ(first->getPositionX(), 0.85f * 800);
        EXPECT_FALSE(table->state().dragging);
        rig.touchUp(engine::Vec2(0.9f * 800, first->getPositionY()));
        rig.frames(60);
        EXPECT_NEAR(first->getPositionX(), lastX, 0.5);
        CardItem* last = table->ownHand().back();
        rig.touchDown(on(last));
        rig.touchMove(engine::Vec2(0.1f * 800, last->getPositionY()));
        EXPECT_EQ(table->ownHand().front(), last);
        EXPECT_FLOAT_EQ(last->getPositionX(), 0.15f * 800);
        rig.touchUp(engine::Vec2(0.1f * 800, last->getPositionY()));
        rig.frames(60);
        EXPECT_NEAR(last->getPositionX(), firstX, 0.5);
    }
}

TEST_F(SheddingHandTest, TheSamAndTienLenSortPutsTheHandInNumberOrder) {
    std::vector<StructCard> sorted = kThirteen;
    TLMNAlgorithm::create()->sortCardByNumber(sorted);
    struct Case {
        Table table;
        std::vector<StructCard> hand;
        const char* sound;
    };
    for (const Case& c :
         {Case{kTlmn, sorted, "snd_dealcard1.mp3"}, Case{kTlmn123, kThirteen, "snd_dealcard1.mp3"},
          Case{kSam, kThirteen, "snd_click.mp3"}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* table = playing(c.table, c.hand);
        std::vector<engine::Vec2> targets;
        for (CardItem* card : table->ownHand())
            targets.push_back(card->getPositionPrivate());
        if (c.hand == kThirteen) {
            rig.tap(on(table->ownHand()[5]));
            rig.frames(20);
        }
        rig.audio().clear();
        table->_actionExecuteSort();
        EXPECT_EQ(playsOf(c.sound), 1u);
        EXPECT_TRUE(raised(table).empty());
        if (c.table == kSam)
            continue;  // Sam's own order of numbers is its engine's
        EXPECT_EQ(cardsOf(table), sorted);
        if (c.hand == sorted) {
            // Nothing changes: the same cards in the same places.
            for (size_t i = 0; i < targets.size(); ++i)
                EXPECT_EQ(table->ownHand()[i]->getPositionPrivate(), targets[i]) << i;
        }
    }
}

TEST_F(SheddingHandTest, TheSortDoesNothingWhileCardsMoveOrForAWatcher) {
    struct Case {
        Table table;
        bool seated;
        bool moving;
        int ownState;
    };
    for (const Case& c : {Case{kTlmn, false, false, 1}, Case{kSam, true, true, 1}, Case{kTala, true, true, 1},
                          Case{kTala, false, false, 1}, Case{kTala8, true, false, 6}}) {
        SCOPED_TRACE(std::string(kNames[c.table]) + (c.seated ? "" : " watching") +
                     (c.moving ? " moving" : ""));
        SheddingScene* table = playing(c.table, kThirteen, c.ownState);
        table->state().seated = c.seated;
        if (c.moving)
            table->ownHand()[0]->setPositionPrivate(engine::Vec2(0, 0));
        rig.audio().clear();
        table->_actionExecuteSort();
        EXPECT_TRUE(rig.audio().calls().empty());
        EXPECT_EQ(cardsOf(table), kThirteen);
    }
}

TEST_F(SheddingHandTest, TheTaLaSortTwiceRestoresTheLeftoverOrderWithTheMeldsFirst) {
    // The three sevens make a meld; the rest are leftovers.
    const std::vector<StructCard> hand = {{7, 4}, {2, 4}, {7, 1}, {13, 3}, {9, 2}, {7, 2}, {5, 1}, {10, 3}};
    for (Table t : {kTala, kTala8}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = playing(t, hand, 1);
        rig.audio().clear();
        // As at the end of the deal.
        table->_placementCardUser(0, true);
        table->_sortCardOtherUser(0, true);
        const std::vector<StructCard> dealt = cardsOf(table);
        auto meldFirst = [&] {
            for (size_t i = 0; i < table->ownHand().size(); ++i) {
                CardItem* card = table->ownHand()[i];
                EXPECT_EQ(card->getCardNumber() == 7, i < 3) << i;
                EXPECT_EQ(card->getCardDeck(), i < 3) << i;
                EXPECT_TRUE(card->getCardMain()) << i;
            }
        };
        meldFirst();
        rig.frames(60);
        table->_actionExecuteSort();
        EXPECT_FALSE(cardsOf(table) == dealt);
        meldFirst();
        rig.frames(60);
        table->_actionExecuteSort();
        EXPECT_EQ(cardsOf(table), dealt);
        meldFirst();
        EXPECT_EQ(playsOf("snd_click.mp3"), 2u);
    }
}

TEST_F(SheddingHandTest, TaLaPlacementOfTheOtherSeatsLaidDownCardsAndTheMeldsOnly) {
    SheddingScene* table = playing(kTala, {{7, 4}, {2, 4}, {7, 1}, {13, 3}, {7, 2}}, 2);
    // Seat 1's hand: face-down placeholders, an eaten card and a card shown.
    SheddingSeat* right = table->seatAt(1);
    std::vector<CardItem*>& pool = table->cardPool();
    auto take = [&](int number, int suit, bool eaten) {
        CardItem* card = pool.back();
        pool.pop_back();
        card->setCardNumber(number);
        card->setCardType(suit);
        card->setCardMain(true);
        card->setCardEat(eaten);
        return card;
    };
    right->hand = {take(0, 0, false), take(5, 1, true), take(0, 0, false), take(8, 3, false)};
    CardItem* placeholder = right->hand[0];
    table->_placementCardUser(1, true);
    EXPECT_EQ(right->hand[0]->getCardNumber(), 8);
    EXPECT_EQ(right->hand[1]->getCardNumber(), 5);
    EXPECT_EQ(right->hand[2], placeholder);
    // Laid-down cards of two melds, mixed up, come meld by meld without deck marks.
    right->laidDown = {take(3, 2, false), take(9, 4, false), take(4, 2, false),
                       take(9, 1, false), take(5, 2, false), take(9, 3, false)};
    for (CardItem* card : right->laidDown)
        card->setCardDeck(true);
    table->_placementCardUser(1, true);
    std::vector<int> numbers;
    for (CardItem* card : right->laidDown) {
        numbers.push_back(card->getCardNumber());
        EXPECT_FALSE(card->getCardDeck());
    }
    EXPECT_TRUE((numbers == std::vector<int>{3, 4, 5, 9, 9, 9}) ||
                (numbers == std::vector<int>{9, 9, 9, 3, 4, 5}));
    // Without full: the melds come first only while one of their cards is not marked as own yet.
    table->_placementCardUser(0, false);
    const std::vector<StructCard> melded = cardsOf(table);
    EXPECT_EQ(melded[0].number, 7);
    EXPECT_EQ(melded[2].number, 7);
    std::swap(table->ownHand()[0], table->ownHand()[4]);
    const std::vector<StructCard> moved = cardsOf(table);
    table->_placementCardUser(0, false);
    EXPECT_EQ(cardsOf(table), moved);
}

TEST_F(SheddingHandTest, ACardThatLeavesTheHandDuringATouchIsNotDraggedBackIntoIt) {
    for (Table t : {kTlmn, kTala}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = playing(t);
        CardItem* card = table->ownHand()[2];
        rig.touchDown(on(card));
        // Played while the finger is down: the card goes back to the pool.
        table->ownHand().erase(table->ownHand().begin() + 2);
        table->cardPool().push_back(card);
        for (float x : {0.9f * 800, 0.1f * 800, 400.0f})
            rig.touchMove(engine::Vec2(x, card->getPositionY()));
        rig.touchUp(engine::Vec2(400, card->getPositionY()));
        EXPECT_EQ(table->ownHand().size(), 12u);
        EXPECT_EQ(std::count(table->ownHand().begin(), table->ownHand().end(), card), 0);
    }
}
