// tests/scripts/maubinh.script run headless against the hall program after the sign-in: a Mau
// Binh game with three bots from Ready through the arranging and the settlement's stages to the
// next game's deal; the hall's log holds both deals and the result between them.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(MauBinhScript, AGameFromReadyThroughTheSettlementToTheNextDeal) {
    script_run::HallScript hall({"--bots", "3", "--seed", "7"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("maubinh");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"arranging", "question", "finished", "stage", "totals", "next"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-maubinh-game-" +
                                                std::string(name) + ".png");
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    size_t at = 0;
    for (const char* seen : {"-> 260 (deal) 39=", "<- 56 (arranged) 0=<hidden> 54=00", "-> 265 (result)",
                             "<- 40 ", "-> 260 (deal) 39="}) {
        at = log.find(seen, at);
        ASSERT_NE(at, std::string::npos) << seen << "\n" << log;
        ++at;
    }
}

}  // namespace
