// The reward screen's script against the hall program: a card claimed, an item's box, the agents
// and the transfer page they lead to, and the history, with the snapshots the script takes checked
// for their layout and the hall's log showing the requests the taps made.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(RewardsScript, ThePlayerClaimsACardOpensAnItemsBoxAndVisitsTheAgentsAndTheHistory) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("rewards");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"cards", "confirm", "claimed", "items", "box", "agents", "transfer", "history"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-rewards-" + std::string(name) +
                                                ".png");
    // The history's row of the claim: the card's name and its price.
    EXPECT_NE(run.output.find("\"Viettel 20.000\""), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 126 ", "<- 128 ", "<- 247 ", "<- 535 ", "<- 251 "})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
    // Only the card was claimed: the box was closed unclaimed.
    EXPECT_EQ(log.find("54=01 34="), std::string::npos) << log;
}

}  // namespace
