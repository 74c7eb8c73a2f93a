// The card rows and the card helpers as tables of cases: the own hand squeezed to its limit, the
// other seats' rows of both families by seat and seat count, the scale table, raised cards in the
// own hand, and playing, revealing, finding and taking cards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/DealTables.h"

using namespace shedding_test;

namespace {

// Deals cards into open tables and checks where they end up: position, scale, colour, draw order
// and list. The two helpers fill seats through the scene's own _addUserExecute, so the lists under
// test are built the way the scene builds them. The tests then change state such as the laid-down
// flag or own state, have _sortCardOtherUser lay the row again, and read the cards back. State has
// to be set before that call for the new layout to show it. Most layout checks run over a local
// case table, with a SCOPED_TRACE naming the failing row.
class SheddingRowsTest : public DealTables {
public:
    // Face-down cards for a seat's list, laid out at once.
    static void give(SheddingScene* scene, int seat, int count) {
        for (int i = 0; i < count; ++i) {
            // The family picks the overload: Ta La takes an extra uint8_t argument before the
            // final flag. The explicit uint8_t{0} keeps the call on that overload. Number 0 and
            // suit 0 make the card a placeholder, which a later play or reveal gives its real
            // value.
            if (scene->family() == SheddingFamily::TaLa)
                scene->_addUserExecute(seat, 0, 0, uint8_t{0}, false);
            else
                scene->_addUserExecute(seat, 0, 0, false);
        }
    }
    // Seat 0 gets real numbers and suits, because a card of the own hand is played by matching its
    // value; a value not held there leaves the hand as it was.
    static void giveOwn(SheddingScene* scene, const std::vector<StructCard>& cards) {
        for (const StructCard& c : cards) {
            if (scene->family() == SheddingFamily::TaLa)
                scene->_addUserExecute(0, c.number, c.suit, uint8_t{0}, false);
            else
                scene->_addUserExecute(0, c.number, c.suit, false);
        }
    }
};

}  // namespace

TEST_F(SheddingRowsTest, AnOwnHandWiderThanItsLimitIsSqueezedAroundSeat0sInviteButton) {
    struct Case {
        Table table;
        size_t cards;
        bool squeezed;
    };
    // The limit is 0.7 of the visible width. Thirteen or ten cards exceed it and are squeezed,
    // while nine at Ta La 8 still fit at their natural distance.
    for (const Case& c : {Case{kTlmn, 13, true}, Case{kSam, 10, true}, Case{kTala8, 9, false}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* scene = table(c.table);
        giveOwn(scene, firstOf(c.cards));
        const std::vector<CardItem*>& hand = scene->ownHand();
        ASSERT_EQ(hand.size(), c.cards);
        const float W = scene->getVisibleSize().width;
        // Natural distance between neighbours: the card's width at the own hand's scale of 0.25,
        // less 3 so that they overlap slightly.
        const float w = hand.front()->getContentSize().width * 0.25f - 3;
        EXPECT_FLOAT_EQ(hand.front()->getScaleX(), 0.25f);
        const float span = hand.back()->getPosition().x - hand.front()->getPosition().x;
        const float n = static_cast<float>(c.cards);
        // A squeezed row of n cards has a step of 0.7 * W / n, and n cards have n - 1 steps
        // between first and last. With a width of 800 and 13 cards, the step is 560 / 13, about
        // 43.1, and the span about 516.9.
        EXPECT_NEAR(span, c.squeezed ? 0.7f * W * (n - 1) / n : (n - 1) * w, 1e-3);
        const engine::Vec2 button = scene->seatAt(0)->invite->getPosition();
        // The midpoint of the two end cards is the middle of the row for odd and even counts
        // alike, so the check needs no middle card.
        EXPECT_NEAR((hand.back()->getPosition().x + hand.front()->getPosition().x) / 2, button.x, 1e-3);
        EXPECT_EQ(hand.front()->getZOrder(), 400);
        EXPECT_EQ(hand.back()->getZOrder(), 400 + static_cast<int>(c.cards) - 1);
    }
}

TEST_F(SheddingRowsTest, SeatRowsOfBothFamiliesBySeatAndSeatCount) {
    // Sam and tien len keep a seat's cards in one list and play to a shared pile. Ta La splits a
    // seat into hand and discards. The pile belongs to no seat and goes with seat -1 in the cases.
    enum List { kCards, kPile, kHand, kDiscards };
    struct Case {
        Table table;
        int seats;
        int seat;
        List list;
        bool laid;
        // From the seat's invite button (the pile, and the own discards once laid down: from
        // (button 0 x, H/2)).
        engine::Vec2 offset;
        // Side seats stack their cards along y, the others along x; the test expects no movement
        // on the other axis.
        bool vertical;
        int z0;
        // Draw order from one card to the next. With z0 300 and a step of -1, three cards get 300,
        // 299 and 298, so the first lies in front.
        int zStep;
        // Two separate flags because another seat's newest discard keeps its normal colour while
        // the older ones turn grey; in the own discards the last one is grey too.
        bool greyBeforeLast;
        bool greyLast;
    };
    const Case cases[] = {
        {kTlmn, 4, -1, kPile, false, {0, 0}, false, 400, 1, false, false},
        {kTlmn, 4, 1, kCards, false, {-75, 30}, true, 300, -1, false, false},
        {kTlmn, 4, 2, kCards, false, {0, -85}, false, 100, 1, false, false},
        {kTlmn, 4, 3, kCards, false, {70, 30}, true, 100, -1, false, false},
        {kTlmn123, 2, 1, kCards, false, {0, -85}, false, 100, 1, false, false},
        {kTala, 4, 0, kDiscards, false, {0, 60}, false, 200, 1, true, true},
        {kTala, 4, 0, kDiscards, true, {-100, 0}, false, 200, 1, true, true},
        {kTala, 4, 1, kHand, false, {-75, 30}, true, 300, -1, false, false},
        {kTala, 4, 1, kDiscards, false, {-110, 30}, true, 100, -1, true, false},
        {kTala, 4, 1, kDiscards, true, {-165, 30}, true, 100, -1, true, false},
        {kTala, 4, 2, kHand, false, {0, -91}, false, 100, 1, false, false},
        {kTala, 4, 2, kDiscards, false, {0, -110}, false, 300, 1, true, false},
        {kTala, 4, 2, kDiscards, true, {0, -117}, false, 300, 1, true, false},
        {kTala, 4, 3, kHand, false, {70, 30}, true, 100, -1, false, false},
        {kTala, 4, 3, kDiscards, false, {105, 30}, true, 300, -1, true, false},
        {kTala, 4, 3, kDiscards, true, {160, 30}, true, 300, -1, true, false},
        {kTala, 2, 1, kHand, false, {0, -91}, false, 100, 1, false, false},
        {kTala, 2, 1, kDiscards, false, {0, -110}, false, 300, 1, true, false},
        {kTala, 2, 1, kDiscards, true, {0, -117}, false, 300, 1, true, false},
        {kTala8, 4, 2, kHand, false, {0, -91}, false, 100, 1, false, false},
        {kTala8, 4, 2, kDiscards, false, {0, -100}, false, 300, 1, true, false},
        {kTala8, 4, 2, kDiscards, true, {0, -117}, false, 300, 1, true, false},
        {kTala8, 2, 1, kDiscards, true, {0, -117}, false, 300, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " n " + std::to_string(c.seats) + " seat " +
                     std::to_string(c.seat) + " list " + std::to_string(c.list) + (c.laid ? " laid" : ""));
        std::vector<StructTaLaPlayer> players = fourPlayers();
        players.resize(static_cast<size_t>(c.seats));
        SheddingScene* scene = table(c.table, c.seats, true, players);
        // The pile has no seat to play from, so seat 1 supplies its three cards.
        const int from = c.list == kPile ? 1 : c.seat;
        give(scene, from, 3);
        if (c.list == kPile || c.list == kDiscards) {
            // Seat 0 already holds three placeholders from give(), but its plays are matched by
            // value, so it also needs the real cards that the loop below plays.
            if (c.seat == 0)
                giveOwn(scene, firstOf(3));
            // Each played card settles before the next (a Ta La hand plays only settled cards).
            for (const StructCard& card : firstOf(3)) {
                scene->_addUserDropCard(from, card.number, card.suit);
                scene->_sortCardOtherUser(from, false);
            }
        }
        // The flag is set only after the plays, so the sort that follows must move the discards to
        // their laid-down place. For the pile, seat 0 stands in, since seat -1 has no seat object.
        scene->seatAt(c.seat < 0 ? 0 : c.seat)->laidDownFlag = c.laid;
        scene->_sortCardOtherUser(c.seat, false);
        SheddingSeat* seat = scene->seatAt(c.list == kPile ? 0 : c.seat);
        const std::vector<CardItem*>& list = c.list == kPile    ? scene->tablePile()
                                             : c.list == kCards ? seat->cards
                                             : c.list == kHand  ? seat->hand
                                                                : seat->discards;
        ASSERT_EQ(list.size(), 3u);
        // Three cards make the second one the centre of the row, so its position alone gives the
        // row's offset, whatever the distance between cards.
        engine::Vec2 centre = seat->invite->getPosition() + c.offset;
        // These two rows take only x from the button; their height is the middle of the screen.
        // The own laid-down discards therefore stand 100 left of the button at half height.
        if (c.list == kPile || (c.seat == 0 && c.laid))
            centre.y = scene->getVisibleSize().height / 2;
        EXPECT_NEAR(list[1]->getPositionPrivate().x, centre.x, 1e-3);
        EXPECT_NEAR(list[1]->getPositionPrivate().y, centre.y, 1e-3);
        // The target and the actual position agree at once: this sort leaves no card gliding.
        EXPECT_EQ(list[1]->getPosition(), list[1]->getPositionPrivate());
        const engine::Vec2 step = list[2]->getPositionPrivate() - list[1]->getPositionPrivate();
        EXPECT_NEAR(c.vertical ? step.x : step.y, 0, 1e-3);
        EXPECT_GT(c.vertical ? step.y : step.x, 0);
        EXPECT_EQ(list[0]->getZOrder(), c.z0);
        EXPECT_EQ(list[1]->getZOrder(), c.z0 + c.zStep);
        const engine::Color3 grey(190, 190, 190);
        EXPECT_EQ(list[0]->getColor() == grey, c.greyBeforeLast);
        EXPECT_EQ(list[2]->getColor() == grey, c.greyLast);
        if (c.list != kPile && c.seat != 0) {
            EXPECT_FALSE(list[1]->getCardMain());
        }
    }
}

TEST_F(SheddingRowsTest, ScaleBySeatSeatCountAndSeatedFlag) {
    constexpr float kSame = 0.5f;  // a scale the table leaves unchanged
    struct Case {
        Table table;
        int seats;
        bool seated;
        float scale[6];  // seats -1 to 4
    };
    // The first column is the pile. An unseated watcher sees seat 0 smaller, 0.18 at four seats
    // and 0.16 at two, except at Ta La 8, where it stays at 0.25. Ta La with two seats has no pile
    // scale, so 0.5 survives there.
    const Case cases[] = {
        {kSam, 5, true, {0.18f, 0.25f, 0.13f, 0.13f, 0.13f, 0.13f}},
        {kSam, 2, true, {0.18f, 0.25f, 0.13f, kSame, kSame, kSame}},
        {kTlmn, 4, true, {0.18f, 0.25f, 0.18f, 0.15f, 0.18f, kSame}},
        {kTlmn123, 4, false, {0.18f, 0.18f, 0.18f, 0.15f, 0.18f, kSame}},
        {kTlmn, 2, true, {0.18f, 0.25f, 0.16f, kSame, kSame, kSame}},
        {kTlmn, 2, false, {0.18f, 0.16f, 0.16f, kSame, kSame, kSame}},
        {kTala, 4, false, {0.18f, 0.18f, 0.18f, 0.15f, 0.18f, kSame}},
        {kTala, 2, true, {kSame, 0.25f, 0.16f, kSame, kSame, kSame}},
        {kTala8, 4, false, {0.18f, 0.25f, 0.18f, 0.15f, 0.18f, kSame}},
        {kTala8, 2, false, {kSame, 0.25f, 0.16f, kSame, kSame, kSame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " n " + std::to_string(c.seats) +
                     (c.seated ? " seated" : ""));
        SheddingScene* scene = open(c.table);
        scene->state().seatCount = c.seats;
        scene->state().seated = c.seated;
        CardItem* card = scene->cardPool().front();
        for (int seat = -1; seat <= 4; ++seat) {
            // Reset before each call; otherwise the scale left by the previous seat could hide
            // that a seat has no entry.
            card->setScale(kSame);
            scene->_scaleItem(card, seat);
            EXPECT_FLOAT_EQ(card->getScaleX(), c.scale[seat + 1]) << "seat " << seat;
        }
    }
}

TEST_F(SheddingRowsTest, RaisedOwnCardsStayRaisedAtSamAndTienLenAndAtTaLaOnlyInTurnMode3) {
    struct Case {
        Table table;
        int ownState;
        bool staysRaised;
    };
    const Case cases[] = {{kSam, 5, true},   {kTlmn, 1, true},   {kTala, 3, true},
                          {kTala, 1, false}, {kTala8, 4, false}, {kTala8, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " own state " + std::to_string(c.ownState));
        SheddingScene* scene = table(c.table);
        giveOwn(scene, firstOf(3));
        scene->state().ownState = static_cast<OwnState>(c.ownState);
        CardItem* raised = scene->ownHand()[1];
        const float rowY = scene->ownHand()[0]->getPositionPrivate().y;
        EXPECT_FLOAT_EQ(rowY, c.table == kSam || c.table == kTlmn ? 62 + 40 : 62 + 20);
        // A raised card is recorded twice, in its height and in its flag. The test sets both, and
        // the sort must keep both or drop both.
        raised->setPositionPrivate(raised->getPositionPrivate() + engine::Vec2(0, 40));
        raised->setRaised(true);
        scene->_sortCardOtherUser(0, false);
        // At tien len the row is at 102, so a raised card stays at 142. At Ta La the row is at 82:
        // in state 3 the card stays at 122, in state 1 it falls back to 82.
        EXPECT_FLOAT_EQ(raised->getPositionPrivate().y, c.staysRaised ? rowY + 40 : rowY);
        EXPECT_EQ(raised->isRaised(), c.staysRaised);
        EXPECT_FLOAT_EQ(scene->ownHand()[0]->getPositionPrivate().y, rowY);
    }
}

TEST_F(SheddingRowsTest, PlayingRevealingAndFindingCards) {
    // Tien len: the own card to the pile; another seat's placeholder played face up; a card not
    // in the hand changes nothing; a placeholder revealed.
    SheddingScene* scene = table(kTlmn);
    giveOwn(scene, firstOf(3));
    give(scene, 2, 3);
    scene->_addUserDropCard(0, 3, 1);
    EXPECT_EQ(scene->ownHand().size(), 2u);
    ASSERT_EQ(scene->tablePile().size(), 1u);
    EXPECT_EQ(scene->tablePile()[0]->getCardNumber(), 3);
    scene->_addUserDropCard(0, 8, 4);
    EXPECT_EQ(scene->ownHand().size(), 2u);
    // The pointer is taken before the play to show that the same card object moves from the seat
    // to the pile and takes on the played value there.
    CardItem* last = scene->seatAt(2)->cards.back();
    scene->_addUserDropCard(2, 12, 2);
    EXPECT_EQ(scene->tablePile().back(), last);
    EXPECT_FALSE(last->isFaceDown());
    EXPECT_EQ(last->getCardNumber(), 12);
    scene->_addUserUpCard(2, 1, 4);
    EXPECT_EQ(scene->seatAt(2)->cards.front()->getCardNumber(), 1);
    EXPECT_FALSE(scene->seatAt(2)->cards.front()->isFaceDown());
    EXPECT_EQ(scene->_getCardItem(2, 1, 4), scene->seatAt(2)->cards.front());
    // Looking up 0, 0 finds the first card still unrevealed. The front card has just become 1 of
    // suit 4, so that is now index 1.
    EXPECT_EQ(scene->_getCardItem(2, 0, 0), scene->seatAt(2)->cards[1]);
    EXPECT_EQ(scene->_getCardItem(0, 7, 3), scene->ownHand()[0]);
    EXPECT_EQ(scene->_getCardItem(0, 3, 1), nullptr);
    scene->_addUserUpCard(0, 5, 5);  // the own hand holds no placeholder
    EXPECT_EQ(scene->_getListCardByName("binh"), scene->seatAt(2)->cards);
    EXPECT_EQ(scene->_getListCardByName("lan_pham"), scene->ownHand());
    EXPECT_TRUE(scene->_getListCardByName("nobody").empty());
    EXPECT_TRUE(scene->checkCardPool());

    // Sam: the own card shrinks to 0.15 on its way to the pile.
    scene = table(kSam);
    giveOwn(scene, firstOf(2));
    scene->_addUserDropCard(0, 7, 3);
    ASSERT_EQ(scene->tablePile().size(), 1u);
    // The shrink is animated, so the scale is read only after a quarter of a second.
    rig.advance(0.25);
    EXPECT_FLOAT_EQ(scene->tablePile()[0]->getScaleX(), 0.15f);

    // Ta La: the last card of a hand that has settled goes to the discards face up.
    scene = table(kTala);
    give(scene, 3, 3);
    CardItem* moving = scene->seatAt(3)->hand.back();
    // A target 200 away from its actual position marks the last card as still gliding, so the play
    // must pass it over and take index 1, the last settled one.
    moving->setPositionPrivate(moving->getPosition() + engine::Vec2(0, 200));
    CardItem* settled = scene->seatAt(3)->hand[1];
    scene->_addUserDropCard(3, 9, 2);
    ASSERT_EQ(scene->seatAt(3)->discards.size(), 1u);
    EXPECT_EQ(scene->seatAt(3)->discards[0], settled);
    EXPECT_FALSE(settled->isFaceDown());
    EXPECT_EQ(settled->getOpacity(), 255);
    EXPECT_EQ(scene->seatAt(3)->hand.size(), 2u);
    EXPECT_TRUE(scene->checkCardPool());

    // Every card of the hand still gliding: the last one goes to the discards all the same.
    for (CardItem* card : scene->seatAt(3)->hand)
        card->setPositionPrivate(card->getPosition() + engine::Vec2(0, 200));
    CardItem* gliding = scene->seatAt(3)->hand.back();
    scene->_addUserDropCard(3, 4, 1);
    ASSERT_EQ(scene->seatAt(3)->discards.size(), 2u);
    EXPECT_EQ(scene->seatAt(3)->discards[1], gliding);
    EXPECT_EQ(gliding->getCardNumber(), 4);
    EXPECT_EQ(scene->seatAt(3)->hand.size(), 1u);
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_F(SheddingRowsTest, NoCardIsTakenFromAnEmptyPoolOrForASeatOutsideTheLayout) {
    for (Table t : {kTlmn, kTala}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* scene = table(t, 2, true, {player("lan_pham", 0), player("ann", 1)});
        // The count is read from the pool, as its size differs by table; the rest of the test
        // needs it to drain the pool exactly.
        const size_t all = scene->cardPool().size();
        EXPECT_EQ(scene->_addUserExecute(3, 0, 0, false), nullptr);
        EXPECT_EQ(scene->_addUserExecute(-1, 0, 0, false), nullptr);
        EXPECT_EQ(scene->cardPool().size(), all);
        give(scene, 1, static_cast<int>(all));
        EXPECT_TRUE(scene->cardPool().empty());
        EXPECT_EQ(scene->_addUserExecute(1, 0, 0, uint8_t{0}, false), nullptr);
        // A seat fills either cards or hand depending on the family, so the sum works for both and
        // shows that the refused request added nothing.
        EXPECT_EQ(scene->seatAt(1)->cards.size() + scene->seatAt(1)->hand.size(), all);
        EXPECT_TRUE(scene->checkCardPool());
    }
}
