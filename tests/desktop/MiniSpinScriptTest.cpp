// The card spins' script against the hall program: Poker from the home screen and Ba Cay at a
// Sam table, each spun once and closed, with their snapshots checked by the program.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(MiniSpinScript, PokerFromTheHomeScreenAndBaCayAtASamTableSpinAndClose) {
    script_run::HallScript hall({"--seed", "5", "--bot-think-ms", "300", "--turn-seconds", "5"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("mini-spin");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"ring", "poker-reveal", "poker-result", "top", "bacay-reveal", "bacay-result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-mini-" + std::string(name) +
                                                ".png");
    // The Poker window closed on the home screen; the Ba Cay one over the Sam table.
    EXPECT_NE(run.output.find("PokerMini"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SamScene"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 198", "<- 194", "<- 208", "<- 204", "<- 202"})
        EXPECT_NE(log.find(request), std::string::npos) << request;
}

}  // namespace
