// tests/scripts/maubinh-arrange.script run headless against the hall program after the sign-in:
// a Mau Binh table with three bots and a fixed shuffle, Ready, two swaps by touches on the own
// cards while the bots' arranged marks show, finishing out of order after the question, the
// result and the next game's countdown; the hall's log holds the requests in that order.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(MauBinhArrangeScript, ThePlayerArrangesBySwapsAndFinishesAfterTheQuestion) {
    script_run::HallScript hall({"--bots", "3", "--seed", "7"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("maubinh-arrange");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"arranging", "question", "finished"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-maubinh-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("MauBinhScene tag=2"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    size_t at = 0;
    for (const char* seen :
         {"<- 40 ", "-> 272 (arranged push) 4=\"bot_", "<- 55 (swap cards) 0=<hidden> 58=00 59=0a",
          "<- 55 (swap cards) 0=<hidden> 58=01 59=0b", "<- 56 (arranged) 0=<hidden> 54=00",
          "-> 272 (arranged push) 4=\"demo_player\" 54=00", "-> 265 (result)"}) {
        at = log.find(seen, at);
        ASSERT_NE(at, std::string::npos) << seen << "\n" << log;
    }
}

}  // namespace
