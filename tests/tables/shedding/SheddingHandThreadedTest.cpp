// The own hand end to end: at a Tien len table of the game hall served in the test the demo
// player is dealt a hand; no touch is taken while the cards fly, and then the hand is in number
// order and is tapped, dragged and sorted by synthetic touches.
#include <gtest/gtest.h>

#include <vector>

#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

using namespace table_road;

namespace {

class SheddingHandRoad : public TableRoad {
public:
    static std::vector<StructCard> cardsOf(SheddingScene* table) {
        std::vector<StructCard> cards;
        for (CardItem* card : table->ownHand())
            cards.emplace_back(card->getCardNumber(), card->getCardType());
        return cards;
    }
    // Where a touch picks the card: its left edge, which the next card does not cover.
    static engine::Vec2 on(CardItem* card) {
        return engine::Vec2(card->getBoundingBox().minX() + 4, card->getPositionY());
    }
};

}  // namespace

TEST_F(SheddingHandRoad, ADealtHandIsTappedDraggedAndSortedByTouches) {
    openHall(1);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* table = sitAt<SheddingScene>(16);
    ASSERT_NE(table, nullptr) << message();
    ASSERT_TRUE(rig.tap(table->screen().ready));
    ASSERT_TRUE(runUntil([&] { return table->state().dealing; })) << message();
    ASSERT_EQ(table->ownHand().size(), 13u);
    // While the cards fly no touch is taken.
    run(0.5);
    CardItem* flying = table->ownHand()[6];
    rig.tap(on(flying));
    EXPECT_FALSE(flying->isRaised());
    ASSERT_TRUE(runUntil([&] { return !table->state().dealing; })) << message();
    run(1);
    std::vector<StructCard> sorted = cardsOf(table);
    TLMNAlgorithm::create()->sortCardByNumber(sorted);
    EXPECT_EQ(cardsOf(table), sorted);

    // A tap raises a card by 40, a second lowers it again.
    CardItem* card = table->ownHand()[4];
    const float rest = card->getPositionY();
    rig.tap(on(card));
    EXPECT_TRUE(card->isRaised());
    EXPECT_FLOAT_EQ(card->getPositionY(), rest + 40);
    run(0.2);
    rig.tap(on(card));
    EXPECT_FALSE(card->isRaised());
    EXPECT_FLOAT_EQ(card->getPositionY(), rest);

    // The first card dragged beyond 0.85 of the width goes to the end of the hand.
    CardItem* first = table->ownHand().front();
    const float width = table->getVisibleSize().width;
    rig.touchDown(on(first));
    rig.touchMove(engine::Vec2(0.9f * width, first->getPositionY()));
    rig.touchUp(engine::Vec2(0.9f * width, first->getPositionY()));
    EXPECT_EQ(table->ownHand().back(), first);
    EXPECT_NE(cardsOf(table), sorted);
    run(1);

    // The sort puts it back in number order.
    table->_actionExecuteSort();
    EXPECT_EQ(cardsOf(table), sorted);
}
