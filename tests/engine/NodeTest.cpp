// The node: child order, look-ups, removal, visual state, space conversions and the draw visit.
#include <gtest/gtest.h>

#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "support/Probe.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;

namespace {
// Joins the direct children's names in their stored order, without separators, so the tests give
// one-letter names.
std::string childNames(const Node* parent) {
    std::string names;
    for (const Node* child : parent->getChildren())
        names += child->getName();
    return names;
}
}  // namespace

TEST(Node, ChildrenAreStablySortedByZThenArrival) {
    TestRig rig;
    Node* parent = Node::create();
    struct Add {
        const char* name;
        int z;
    };
    // Sorted by z this gives b and e at -1, then a, c and f at 0, then d at 2; equal z keeps the
    // order of arrival.
    static const Add kAdds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    for (const auto& add : kAdds)
        parent->addChild(Probe::create(add.name, nullptr), add.z);
    EXPECT_EQ(childNames(parent), "beacfd");
    // A new z places the node after the siblings that already hold it.
    parent->getChildByName("a")->setZOrder(0);
    // a already had z 0, yet setting it again is not a no-op: a moves behind c and f.
    EXPECT_EQ(childNames(parent), "becfad");
    parent->getChildByName("d")->setZOrder(-1);
    // d joins b and e at -1 and lands after both.
    EXPECT_EQ(childNames(parent), "bedcfa");
}

TEST(Node, TagsAndNamesFindTheFirstMatch) {
    TestRig rig;
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    parent->addChild(Node::create(), 0, "named");
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_NE(parent->getChildByName("named"), nullptr);
    // Removes just the first match, so the second child with tag 7 can now be found.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second);
    parent->removeChildByName("named");
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST(Node, RemovalDetachesAtOnceAndReleasesAtFrameEnd) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    Probe* screen = Probe::create("screen", &journal);
    rig.scene()->addChild(screen);
    // Lets the screen enter and run a frame, then the journal is emptied so that it holds nothing
    // but what the removal writes.
    rig.frame();
    journal.clear();
    // Must be weak: a strong reference would keep the node alive past the frame's end and the last
    // check would fail.
    Weak<Probe> weak = screen;
    screen->removeFromParent();
    // Detached and exited at once, so a rebuilt screen can take its place in the same call...
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_FALSE(screen->isRunning());
    // Exactly one entry, so the exit is reported once.
    EXPECT_EQ(journal, Journal({"screen exit"}));
    // ...but alive until the frame's end.
    ASSERT_TRUE(weak);
    rig.frame();
    EXPECT_FALSE(weak);
}

TEST(Node, MovedWithoutCleanupKeepsItsTimersActionsAndListeners) {
    struct Case {
        const char* name;
        Cleanup cleanup;
        // Ticks expected over the four frames in the next scene: one a frame if the timer survived
        // the move, none if cleanup removed it.
        int ticksAfterMove;
        bool listening;
    };
    static const Case kCases[] = {{"without cleanup", Cleanup::No, 4, true},
                                  {"with cleanup", Cleanup::Yes, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TestRig rig;
        Node* overlay = Node::create();
        rig.scene()->addChild(overlay);
        int ticks = 0;
        int acted = 0;
        // An interval of 0 fires once a frame, so two frames give two ticks.
        overlay->schedule(
            "tick", [&](float) { ++ticks; }, 0);
        // An instant action repeated forever also runs once a frame, not endlessly within one, so
        // both counters can share the same expected numbers.
        overlay->runAction(RepeatForever::create(CallFunc::create([&] { ++acted; })));
        // Held here because cleanup drops the listener, and the test asks about it afterwards.
        RefPtr<KeyListener> listener = KeyListener::create();
        rig.stage().input().addListener(listener.get(), overlay);
        rig.frames(2);
        ASSERT_EQ(ticks, 2);
        ASSERT_EQ(acted, 2);

        // Without this the overlay would be released at the end of the next frame, before it can
        // join the new scene.
        RefPtr<Node> keep = overlay;
        overlay->removeFromParent(c.cleanup);
        rig.frames(3);  // off every scene: paused either way
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(acted, 2);
        Scene* next = Scene::create();
        next->addChild(overlay);
        rig.stage().replaceSceneNow(next);
        rig.frames(4);
        // Without cleanup 2 + 4 = 6: the three frames spent off any scene are not made up for,
        // which would give 9.
        EXPECT_EQ(ticks, 2 + c.ticksAfterMove);
        EXPECT_EQ(acted, 2 + c.ticksAfterMove);
        EXPECT_EQ(listener->isRegistered(), c.listening);
    }
}

TEST(Node, OpacityIsAnExactByteThatChildrenDoNotInherit) {
    TestRig rig;
    Probe* parent = Probe::create("parent", nullptr);
    Probe* child = Probe::create("child", nullptr);
    parent->addChild(child);
    rig.scene()->addChild(parent);
    // One below full, so that even a small rounding loss on the way to the draw item would show.
    parent->setOpacity(254);
    parent->setColor(Color3(10, 20, 30));
    // The draw list is filled by a frame, so the values must be set before it.
    rig.frame();
    EXPECT_EQ(parent->getOpacity(), 254);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(rig.draws().find(parent)->opacity, 254);
    // An inherited opacity would give 254 here, and an inherited colour would not be white.
    EXPECT_EQ(rig.draws().find(child)->opacity, 255);
    EXPECT_EQ(rig.draws().find(child)->color, Color3::white());
}

TEST(Node, VisibleWithAncestorsAndHiddenSubtreesDrawNothing) {
    TestRig rig;
    Probe* outer = Probe::create("outer", nullptr);
    Probe* inner = Probe::create("inner", nullptr);
    outer->addChild(inner);
    rig.scene()->addChild(outer);
    EXPECT_TRUE(inner->isVisibleWithAncestors());
    outer->setVisible(false);
    // Hiding the parent leaves the child's own flag alone; just the check that climbs the
    // ancestors sees the difference.
    EXPECT_TRUE(inner->isVisible());
    EXPECT_FALSE(inner->isVisibleWithAncestors());
    rig.frame();
    EXPECT_EQ(rig.draws().count("probe"), 0u);
    outer->setVisible(true);
    rig.frame();
    // Both probes return although only the outer one was shown again.
    EXPECT_EQ(rig.draws().count("probe"), 2u);
}

TEST(Node, DrawOrderPutsNegativeZBehindTheParent) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    Probe* parent = Probe::create("P", &journal);
    // Added in an order that differs from the z order, so the result cannot come from arrival
    // alone.
    parent->addChild(Probe::create("front", &journal), 1);
    parent->addChild(Probe::create("back", &journal), -1);
    parent->addChild(Probe::create("level", &journal), 0);
    rig.scene()->addChild(parent);
    rig.frame();
    std::string order;
    // The items are listed in the order drawn, back to front: z -1 comes before the parent, 0 and
    // 1 after it.
    for (const DrawItem& item : rig.draws())
        order += item.node->getName() + " ";
    EXPECT_EQ(order, "back P level front ");
}

TEST(Node, SpaceConversions) {
    TestRig rig;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(10, 10);
    parent->addChild(node);
    rig.scene()->addChild(parent);

    // One point written three ways. The anchored form is the local one minus the anchor's place in
    // the node, (20, 10): the top-right corner (40, 20) becomes (20, 10). In the world it is (160,
    // 90), as the parent doubles (30, 20) and adds (100, 50).
    struct Case {
        const char* name;
        Vec2 world;
        Vec2 local;
        Vec2 anchored;
    };
    // The node's bottom-left sits at parent (-10, 0), that is world (80, 50).
    static const Case kCases[] = {
        {"bottom-left", {80, 50}, {0, 0}, {-20, -10}},
        {"anchor", {120, 70}, {20, 10}, {0, 0}},
        {"top-right", {160, 90}, {40, 20}, {20, 10}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Vec2 local = node->convertToNodeSpace(c.world);
        Vec2 anchored = node->convertToNodeSpaceAnchored(c.world);
        EXPECT_NEAR(local.x, c.local.x, 1e-4);
        EXPECT_NEAR(local.y, c.local.y, 1e-4);
        EXPECT_NEAR(anchored.x, c.anchored.x, 1e-4);
        EXPECT_NEAR(anchored.y, c.anchored.y, 1e-4);
        // The way back must give the same world point, so each pair of conversions is checked as
        // inverses.
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        Vec2 fromAnchored = node->convertToWorldSpaceAnchored(c.anchored);
        EXPECT_NEAR(fromAnchored.x, c.world.x, 1e-4);
        EXPECT_NEAR(fromAnchored.y, c.world.y, 1e-4);
    }
    // In the parent's units, so the parent's scale of 2 does not enlarge it.
    EXPECT_EQ(node->getBoundingBox(), Rect(-10, 0, 40, 20));
}

TEST(Node, RotationsKeepTheirValuesAndShapeTheBox) {
    TestRig rig;
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setRotation3D(Vec3(0, 180, 0));
    EXPECT_EQ(node->getRotation3D(), Vec3(0, 180, 0));
    // Half a turn about the vertical axis mirrors the node: the same box, drawn flipped.
    Rect mirrored = node->getBoundingBox();
    // The turn is about the node's left edge, so x from 0 to 40 becomes -40 to 0.
    EXPECT_NEAR(mirrored.minX(), -40, 1e-4);
    EXPECT_NEAR(mirrored.size.width, 40, 1e-4);
    // Cleared first, or the flip would combine with the next rotation.
    node->setRotation3D(Vec3());
    node->setRotation(90);
    Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 40, 1e-4);
    // The corner (40, 0) goes to (0, -40) and (0, 20) to (20, 0), so the box is 20 wide and 40
    // high.
    EXPECT_NEAR(turned.minY(), -40, 1e-4);  // clockwise: the right edge swings down
}

TEST(Node, UniformScaleOverrideKeepsItsMeaning) {
    // A subclass may give setScale its own meaning; the x and y setters stay plain.
    class Remembering : public Node {
    public:
        void setScale(float s) override {
            base = s;
            // The qualified name calls the base version; a plain setScale here would call itself
            // without end.
            Node::setScale(s * 2);
        }
        float base = 0;
    };
    TestRig rig;
    auto* node = makeNode<Remembering>();
    node->setScale(0.5f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    node->setScaleX(3);
    // Still 0.5: setScaleX does not pass through the overridden setScale, which would have stored
    // 3.
    EXPECT_EQ(node->base, 0.5f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
}
