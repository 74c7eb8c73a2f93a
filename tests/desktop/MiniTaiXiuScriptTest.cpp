// The floating Tai Xiu's script against the hall program: from the home screen and at a Sam table,
// a chip on Tai, the result and the close, with its snapshots checked by the program.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(MiniTaiXiuScript, ATaiBetFromTheHomeScreenAndAtASamTableComesToItsResult) {
    script_run::HallScript hall({"--seed", "5", "--bot-think-ms", "300", "--turn-seconds", "5",
                                 "--mini-tai-xiu-bet-seconds", "8", "--mini-tai-xiu-pause-seconds", "5"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("mini-taixiu");
    ASSERT_FALSE(steps.empty());
    // Two games, each waited for from wherever the hall's clock stands: more than a minute.
    const script_run::ScriptRun run = hall.runSignedIn(steps, {}, 100000);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"sam-panel", "sam-result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-mini-taixiu-" +
                                                std::string(name) + ".png");
    // The window closed on the home screen, and again over the Sam table.
    EXPECT_NE(run.output.find("TaiXiuMini"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SamScene"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* line : {"<- 196", "<- 190", "-> 282", "-> 286"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // Two bets of 1,000 on Tai, each answered.
    size_t bets = 0;
    for (size_t at = log.find("<- 190"); at != std::string::npos; at = log.find("<- 190", at + 1))
        ++bets;
    EXPECT_EQ(bets, 2u);
}

}  // namespace
