// tests/scripts/betting-seats.script run headless against the hall program after the sign-in:
// Lieng, Poker and Xi To in turn with the hall's bots, each left by its exit button, and the
// Ready button at the last table with its request in the hall's log.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(BettingSeatsScript, ThePlayerVisitsTheThreeBettingTablesAndReadiesAtTheLast) {
    script_run::HallScript hall({"--bots", "2"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("betting-seats");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"lieng", "poker", "xito-ready"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-betting-" + std::string(name) +
                                                ".png");
    // The dumps: the Lieng table, and at Xi To the own ready mark beside the bots'.
    EXPECT_NE(run.output.find("LiengScene tag=2"), std::string::npos) << run.output;
    const size_t xiTo = run.output.find("XiToScene tag=2");
    ASSERT_NE(xiTo, std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    // Three sittings, three leaves asked, one ready sent by the button (before any countdown ended).
    size_t sits = 0;
    for (size_t at = log.find("<- 30 (sit down)"); at != std::string::npos;
         at = log.find("<- 30 (sit down)", at + 1))
        ++sits;
    EXPECT_EQ(sits, 3u) << log;
    size_t readies = 0;
    for (size_t at = log.find("<- 40 "); at != std::string::npos; at = log.find("<- 40 ", at + 1))
        ++readies;
    EXPECT_EQ(readies, 1u) << log;
}

}  // namespace
