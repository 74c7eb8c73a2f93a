// A deal as the window paints it: a Tien len table of four with the cards on their way, and the
// own hand face up in number order once the deal is over; a Ta La table of four once dealt.
#include <gtest/gtest.h>

#include "desktop/Snapshot.h"
#include "desktop/support/SnapshotTable.h"
#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/TalaScene.h"

namespace {

// The table of four seated players, the demo player at the bottom, and the deal begun.
template <class Table>
SheddingScene* dealAt(engine::TestRig& rig, std::vector<StructCard> own, uint8_t starter) {
    SheddingScene* table = snapshot_table::openTable<Table>(rig, 4, snapshot_table::fourPlayers());
    MpTLMNStartGameNotifyMessage start;
    start.setLstCard(own);
    start.setLstPlayer({{"demo_player", starter == 0}, {"ann", starter == 1}, {"binh", 0}, {"chi", 0}});
    start.addUInt32(32, 12);
    table->excuteStartNotify(start);
    return table;
}

void expectFaceUpInRowOrder(SheddingScene* table) {
    const std::vector<CardItem*>& hand = table->ownHand();
    for (size_t i = 0; i < hand.size(); ++i) {
        EXPECT_TRUE(hand[i]->isVisible());
        EXPECT_FALSE(hand[i]->isFaceDown());
        if (i > 0) {
            EXPECT_GT(hand[i]->getPositionX(), hand[i - 1]->getPositionX()) << i;
        }
    }
}

}  // namespace

TEST(DealSnapshot, TheTienLenDealFliesAndEndsWithTheOwnHandInNumberOrder) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = dealAt<TLMNScene>(rig, snapshot_table::kTienLenHand, 0);
    rig.advance(0.7);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/deal-tlmn-flying.png");
    EXPECT_TRUE(table->state().dealing);
    rig.advance(2.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/deal-tlmn-dealt.png");
    EXPECT_FALSE(table->state().dealing);
    ASSERT_EQ(table->ownHand().size(), 13u);
    expectFaceUpInRowOrder(table);
    // The threes lead, the twos close the hand.
    EXPECT_EQ(table->ownHand().front()->getCardNumber(), 3);
    EXPECT_EQ(table->ownHand().back()->getCardNumber(), 2);
}

TEST(DealSnapshot, TheTaLaDealOfFour) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = dealAt<TalaScene>(
        rig, {{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}, {10, 1}}, 0);
    rig.advance(1.2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/deal-tala-flying.png");
    rig.advance(2.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/deal-tala-dealt.png");
    EXPECT_FALSE(table->state().dealing);
    ASSERT_EQ(table->ownHand().size(), 10u);
    expectFaceUpInRowOrder(table);
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(table->seatAt(s)->hand.size(), 9u) << s;
}
