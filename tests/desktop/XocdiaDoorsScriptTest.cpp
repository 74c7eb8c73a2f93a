// The door-selling Xoc Dia script against the hall program: the player bets on a door at a table a
// bot hosts, buys the share of it the host sells and waits for the result, which the hall's log
// confirms.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(Script, ThePlayerBuysTheDoorTheBotHostSellsAndSeesTheResult) {
    script_run::HallScript hall({"--seed", "7", "--bots", "1", "--no-xoc-dia-invite", "--dice-shake-seconds",
                                 "3", "--dice-bet-seconds", "14", "--dice-sell-seconds", "6",
                                 "--dice-buy-seconds", "8", "--dice-open-seconds", "3", "--dice-pause-ms",
                                 "1000"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("xocdia-doors");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"selling", "buying", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-xocdia-doors-" +
                                                std::string(name) + ".png");
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("bowl opened"), std::string::npos) << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    // The dump at the end: the table after its result.
    const size_t table = run.output.rfind("Xocdia2Scene");
    ASSERT_NE(table, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("text=\"Next game\"", table), std::string::npos) << run.output;
}

}  // namespace
