// The Xoc Dia script against the hall program: the player reaches a Xoc Dia table by the hall's
// invitation, bets on a door through the bet box and waits for the result, which the hall's log
// confirms.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(Script, ThePlayerBetsOnADoorAtAXocDiaTableAndSeesTheResult) {
    script_run::HallScript hall({"--seed", "7", "--bots", "2", "--dice-shake-seconds", "3",
                                 "--dice-bet-seconds", "16", "--dice-open-seconds", "3", "--dice-pause-ms",
                                 "1000"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("xocdia");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"betting", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-xocdia-" + std::string(name) +
                                                ".png");
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("<- 51"), std::string::npos) << log;
    EXPECT_NE(log.find("bowl opened"), std::string::npos) << log;
    // The dump at the end: the table after its result, the own seat's change shown.
    const size_t table = run.output.rfind("XocDiaScene");
    ASSERT_NE(table, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("text=\"Next game\"", table), std::string::npos) << run.output;
}

}  // namespace
