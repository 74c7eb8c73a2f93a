// tests/scripts/bacay.script run headless against the hall program after the sign-in: a Ba Cay
// table with the hall's bots (a bot hosting), the own stake through the stake button, the chicken
// joined, Ready, the cards turned by touch and by the button, and the result, with the requests in
// the hall's log.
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

TEST(BaCayScript, ThePlayerStakesJoinsTheChickenTurnsHisCardsAndSeesTheResult) {
    script_run::HallScript hall({"--bots", "2", "--bot-think-ms", "500", "--ba-cay-bot-hosts"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("bacay");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"waiting", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-bacay-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("ThreeTreeScene tag=2"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_EQ(countOf(log, "<- 48 "), 1u) << log;
    EXPECT_EQ(countOf(log, "<- 516 "), 1u) << log;
    EXPECT_EQ(countOf(log, "<- 41 "), 1u) << log;
    EXPECT_GE(countOf(log, "-> 265 "), 1u) << log;
}

}  // namespace
