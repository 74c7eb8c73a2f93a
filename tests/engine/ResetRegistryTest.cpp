// The reset registry: steps run newest first, once, one per name, steps that make services have
// those reset too, and the rig runs them when it goes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ResetRegistry.h"
#include "engine/TestRig.h"

using engine::ResetRegistry;

namespace {
struct Counter {
    int value = 0;
};
Counter* g_counter = nullptr;
Counter* counter() {
    return engine::makeOnce(g_counter, "test counter", [] { return new Counter(); });
}
}  // namespace

TEST(ResetRegistry, RunsEachNamedStepOnceNewestFirst) {
    ResetRegistry::runAll();
    std::string ran;
    ResetRegistry::add("first", [&] { ran += "first "; });
    ResetRegistry::add("second", [&] {
        ran += "second ";
        // A step that makes another service: that one is reset in the same run.
        ResetRegistry::add("made meanwhile", [&] { ran += "made-meanwhile "; });
    });
    ResetRegistry::add("first", [&] { ran += "again "; });  // already waiting: ignored
    EXPECT_EQ(ResetRegistry::names(), (std::vector<std::string>{"first", "second"}));
    ResetRegistry::runAll();
    EXPECT_EQ(ran, "second made-meanwhile first ");
    EXPECT_TRUE(ResetRegistry::names().empty());
    ResetRegistry::runAll();
    EXPECT_EQ(ran, "second made-meanwhile first ");
}

TEST(ResetRegistry, TheRigResetsWhatATestMadeAndTheNextGetsAFreshOne) {
    {
        engine::TestRig rig;
        counter()->value = 7;
        EXPECT_EQ(counter()->value, 7);
    }
    EXPECT_EQ(g_counter, nullptr);
    engine::TestRig rig;
    EXPECT_EQ(counter()->value, 0);
}
