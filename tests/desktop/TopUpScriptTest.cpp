// The top-up and reward screen's script against the hall program: the exchange from the coin
// panel and a transfer to a resident, with the snapshots the script takes checked for their layout
// and the hall's log showing the requests the taps made.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(TopUpScript, ThePlayerExchangesGoldForCoinsAndTransfersGoldToAResident) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    std::string steps = script_run::scriptSteps("topup-exchange");
    ASSERT_FALSE(steps.empty());
    ASSERT_NE(steps.find("@PASSWORD@"), std::string::npos);
    for (size_t at = steps.find("@PASSWORD@"); at != std::string::npos; at = steps.find("@PASSWORD@", at))
        steps.replace(at, 10, hall.passwordFile);
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"exchange", "confirm", "exchanged", "transfer", "transferred", "after"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-topup-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("RewardScene tag=14"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 158 ", "<- 160 ", "<- 247 ", "<- 249 "})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
}

}  // namespace
