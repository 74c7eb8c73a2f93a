// tests/scripts/xito.script run headless against the hall program after the sign-in: a Xi To table
// with two bots, Ready, the pick by a tap, a call or check on each round and the showdown with the
// categories; the hall's log holds the ready, the one pick, the calls and the result.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

size_t countIn(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(XiToScript, ThePlayerReadiesPicksByATapAndCallsToTheShowdown) {
    script_run::HallScript hall({"--bots", "2", "--seed", "5", "--bot-think-ms", "400"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("xito");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps, {}, 90000);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"pick", "turn", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-xito-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("XiToScene tag=2"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_EQ(countIn(log, "<- 40 "), 1u) << log;
    // One pick, shown to everybody, and the four rounds' calls.
    EXPECT_EQ(countIn(log, "<- 54 "), 1u) << log;
    EXPECT_GE(countIn(log, "-> 270"), 3u) << log;
    EXPECT_EQ(countIn(log, "<- 51 "), 4u) << log;
    EXPECT_GE(countIn(log, "-> 265"), 1u) << log;
    EXPECT_EQ(countIn(log, "refused"), 0u) << log;
}

}  // namespace
