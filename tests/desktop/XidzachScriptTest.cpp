// tests/scripts/xidzach.script run headless against the hall program after the sign-in: a Xi Dzach
// table with the hall's bots (the first one hosting), Ready, a card drawn and the hand stood on
// through the buttons, the host bot's settlement and the result, with the requests in the hall's
// log.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

size_t countOf(const std::string& log, const std::string& line) {
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++n;
    return n;
}

TEST(XidzachScript, ThePlayerDrawsStandsAndTheHostBotSettles) {
    // The shuffle of seed 6 deals the own player 7 and 5 and draws him a 5.
    script_run::HallScript hall(
        {"--bots", "2", "--seed", "6", "--bot-think-ms", "500", "--xi-dzach-bot-hosts"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("xidzach");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"turn", "stand", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-xidzach-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("XidzachScene tag=2"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_EQ(countOf(log, "<- 40 "), 1u) << log;
    EXPECT_EQ(countOf(log, "<- 44 "), 1u) << log;
    EXPECT_EQ(countOf(log, "<- 41 "), 1u) << log;
    EXPECT_EQ(countOf(log, "-> 265 (result) 48=01"), 1u) << log;
}

}  // namespace
