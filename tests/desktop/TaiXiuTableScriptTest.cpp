// The Tai Xiu table played as a person plays it against the hall program
// (tests/scripts/taixiu-table.script): the chooser's gold table, two bets, the roll and its result.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(TaiXiuTableScript, ThePlayerBetsOnTwoAreasAndSeesTheRoll) {
    script_run::HallScript hall({"--seed", "3", "--tai-xiu-bet-seconds", "8", "--dice-pause-ms", "6000"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("taixiu-table");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"betting", "rolling", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-taixiu-" + std::string(name) +
                                                ".png");
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("<- 51"), std::string::npos) << log;
    EXPECT_NE(log.find("tai xiu rolled"), std::string::npos) << log;
}

}  // namespace
