// The older top-up screen's script against the hall program, its top-up delay 0: from the VIP
// list, the test card credited, the PIN set up for the exchange mode and the transfer box, with
// the snapshots the script takes checked for their layout and the hall's log showing the
// requests, the card and the PIN masked.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(OlderTopUpScript, ThePlayerTopsUpSetsAPinAndOpensTheTransferBoxOnTheOlderScreen) {
    script_run::HallScript hall({"--top-up-delay-ms", "0"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("older-topup");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"card", "card-list", "card-typed", "credited", "pin", "exchange", "transfer"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-older-" + std::string(name) +
                                                ".png");
    EXPECT_EQ(run.output.find("Demo_2026"), std::string::npos);
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 237 ", "<- 138 ", "<- 89 ", "<- 245 ", "<- 247 "})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
    for (const char* secret : {"111122223333", "10000000001", "Demo_2026"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

}  // namespace
