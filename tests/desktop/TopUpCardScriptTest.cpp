// The top-up screen's telco card, SMS and card-payment script against the hall program, its top-up
// delay 0: the test card credited, a turned SMS row and the card payment the desktop cannot make,
// with the snapshots the script takes checked for their layout and the hall's log showing the
// requests the taps made, the card's number and serial masked.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(TopUpCardScript, ThePlayerTopsUpATestCardAndSeesTheSmsAndCardPaymentPages) {
    script_run::HallScript hall({"--top-up-delay-ms", "0"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("topup-card");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name :
         {"card", "card-list", "card-typed", "card-credited", "sms", "sms-turned", "visa", "visa-toast"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-topup-" + std::string(name) +
                                                ".png");
    EXPECT_EQ(run.output.find("111122223333"), std::string::npos);
    EXPECT_EQ(run.output.find("10000000001"), std::string::npos);
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 138 ", "<- 89 ", "<- 148 ", "<- 91 "})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
    EXPECT_NE(log.find("78=<hidden> 77=<hidden>"), std::string::npos) << log;
    EXPECT_EQ(log.find("111122223333"), std::string::npos);
    EXPECT_EQ(log.find("10000000001"), std::string::npos);
}

}  // namespace
