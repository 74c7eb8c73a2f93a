// tests/scripts/poker.script run headless against the hall program after the sign-in: a Poker
// table with two bots that call every turn, Ready, a call before the flop and checks after the
// flop, the turn and the river through the call button, and the showdown with its categories; the
// hall's log holds the ready, the four own calls and the shown hands.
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

TEST(PokerScript, ThePlayerReadiesCallsToTheShowdownAndSeesTheCategories) {
    script_run::HallScript hall(
        {"--bots", "2", "--seed", "5", "--bot-think-ms", "400", "--betting-bots-call"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("poker");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"deal", "flop", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-poker-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("PokerScene tag=2"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_EQ(countIn(log, "<- 40 "), 1u) << log;
    EXPECT_EQ(countIn(log, "<- 51 "), 4u) << log;
    // The three hands shown at the showdown, then the result.
    EXPECT_GE(countIn(log, "-> 264"), 3u) << log;
    EXPECT_GE(countIn(log, "-> 265"), 1u) << log;
}

}  // namespace
