// The node pool: taking for a seat, a pool run dry, giving one back, a seat's shown nodes back,
// and every node back with its first look.
#include "tables/common/NodePool.h"

#include <gtest/gtest.h>

#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"

namespace {

// Checks how nodes move between the pool's free and used lists, with the tag naming the seat a
// taken node serves. SetUp fills the pool with three hidden nodes that are also children of the
// scene. The take helper shows each node and starts an action on it, so that giving back has
// something to undo.
class NodePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            engine::Node* node = engine::Node::create();
            node->setVisible(false);
            rig.scene()->addChild(node);
            pool.add(node);
        }
    }
    engine::Node* take(int seat) {
        engine::Node* node = pool.take(seat, "Table", "effect sprite");
        // A dry pool answers null, which the helper hands on untouched.
        if (node) {
            node->setVisible(true);
            node->runAction(engine::MoveBy::create(5, engine::Vec2(10, 0)));
        }
        return node;
    }

    engine::TestRig rig;
    NodePool<engine::Node> pool;
};

TEST_F(NodePoolTest, ATakenNodeServesItsSeatAndADryPoolIsLoggedAndSkipped) {
    engine::Node* last = pool.free.back();
    // Started while the node is still free, so the count of 0 below shows that take itself stops
    // old actions.
    last->runAction(engine::MoveBy::create(5, engine::Vec2(10, 0)));
    EXPECT_EQ(pool.take(2, "Table", "effect sprite"), last);
    EXPECT_EQ(last->getTag(), 2);
    EXPECT_EQ(last->getNumberOfRunningActions(), 0u);
    take(1);
    take(1);
    // Leaves only the failed take's line to be counted.
    rig.clearLog();
    EXPECT_EQ(take(0), nullptr);
    ASSERT_EQ(rig.logLines().size(), 1u);
    EXPECT_EQ(rig.logLines()[0], "[Table] no free effect sprite for seat 0");
    EXPECT_EQ(pool.used.size(), 3u);
}

TEST_F(NodePoolTest, NodesComeBackOneBySeatOrAll) {
    engine::Node* a = take(0);
    engine::Node* b = take(1);
    engine::Node* c = take(1);
    pool.giveBack(a);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getTag(), NodePool<engine::Node>::kNoSeat);
    // Giving back twice changes nothing: a second entry in free would let one node serve two
    // seats.
    pool.giveBack(a);
    EXPECT_EQ(pool.free.size(), 1u);
    // A seat's nodes come back only while shown, their actions stopped.
    c->setVisible(false);
    // b and c both serve seat 1, but c is hidden and so stays in used.
    pool.giveBackSeat(1);
    EXPECT_EQ(pool.used, (std::vector<engine::Node*>{c}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getTag(), NodePool<engine::Node>::kNoSeat);
    int reset = 0;
    pool.giveBackAll([&](engine::Node* node) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        ++reset;
    });
    // Only c was still in use; a and b were already back, so the callback does not run for them.
    EXPECT_EQ(reset, 1);
    EXPECT_TRUE(pool.used.empty());
    EXPECT_EQ(pool.free.size(), 3u);
}

}  // namespace
