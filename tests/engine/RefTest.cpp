// Reference counting: the frame-end pool, retaining parents, strong and weak handles.
#include <gtest/gtest.h>

#include "engine/TestRig.h"
#include "support/Probe.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;

TEST(Ref, AutoreleasedObjectLivesUntilTheFrameEnds) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    Weak<Probe> loose = Probe::create("loose", &journal);
    Weak<Probe> kept = Probe::create("kept", &journal);
    rig.scene()->addChild(kept.get());
    EXPECT_TRUE(loose);
    rig.frame();
    EXPECT_FALSE(loose);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->referenceCount(), 1u);
}

TEST(Ref, RefPtrKeepsAndWeakForgets) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    RefPtr<Probe> strong = Probe::create("held", &journal);
    Weak<Probe> weak = strong.get();
    rig.frame();
    ASSERT_TRUE(weak);
    EXPECT_EQ(weak.get(), strong.get());
    strong.reset();
    EXPECT_FALSE(weak);
    EXPECT_EQ(journal, Journal({"held destroyed"}));
}

TEST(Ref, ObjectsPooledWhileDrainingAreReleasedInTheSameDrain) {
    Journal journal;
    Probe* parent = Probe::create("parent", &journal);
    Probe* child = Probe::create("child", &journal);
    parent->addChild(child);
    parent->retain();
    ReleasePool::drain();
    parent->removeChild(child);  // hands the parent's reference to the pool
    parent->release();
    EXPECT_EQ(ReleasePool::size(), 1u);
    ReleasePool::drain();
    EXPECT_EQ(journal, Journal({"parent destroyed", "child destroyed"}));
}
