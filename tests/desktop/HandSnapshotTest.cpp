// The own hand as the window paints it after the player's taps: two cards raised out of a Tien
// len hand; a Ta La hand put melds first with their deck marks and one card raised.
#include <gtest/gtest.h>

#include "desktop/Snapshot.h"
#include "desktop/support/SnapshotTable.h"
#include "engine/TestRig.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/TalaScene.h"

namespace {

// A table of two in a running game with the cards in the own hand, laid out and at rest.
template <class Table>
SheddingScene* handAt(engine::TestRig& rig, const std::vector<StructCard>& cards) {
    SheddingScene* table =
        snapshot_table::openTable<Table>(rig, 2, {snapshot_table::seated("demo_player", "Demo Player", 0)});
    table->state().roomState = static_cast<RoomState>(RoomState::Running);
    table->state().ownState = static_cast<OwnState>(OwnState::Playing);
    for (const StructCard& card : cards)
        table->_addUserExecute(0, card.number, card.suit, false);
    table->_placementCardUser(0, true);
    table->_sortCardOtherUser(0, false);
    rig.frames(2);
    return table;
}

engine::Vec2 on(CardItem* card) {
    return engine::Vec2(card->getBoundingBox().minX() + 4, card->getPositionY());
}

}  // namespace

TEST(HandSnapshot, TwoTienLenCardsRaisedByTaps) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = handAt<TLMNScene>(rig, snapshot_table::kTienLenHand);
    rig.tap(on(table->ownHand()[3]));
    rig.tap(on(table->ownHand()[8]));
    rig.frames(2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/hand-tlmn-raised.png");
    EXPECT_TRUE(table->ownHand()[3]->isRaised());
    EXPECT_TRUE(table->ownHand()[8]->isRaised());
}

TEST(HandSnapshot, ATaLaHandMeldsFirstWithOneCardRaised) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = handAt<TalaScene>(
        rig, {{7, 3}, {3, 1}, {4, 1}, {12, 2}, {9, 2}, {9, 3}, {5, 1}, {9, 4}, {1, 3}, {10, 1}});
    rig.tap(on(table->ownHand()[7]));
    rig.frames(2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/hand-tala-raised.png");
    EXPECT_TRUE(table->ownHand()[7]->isRaised());
    EXPECT_TRUE(table->ownHand()[0]->getCardDeck());
}
