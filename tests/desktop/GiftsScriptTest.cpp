// The gifts screen's script against the hall program: the home screen's daily-tasks button, the card
// box with a pick and its prize, the daily task list and a task's reward, the gift code, and back.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(Script, ThePlayerDrawsACardTakesATasksRewardAndEntersAGiftCode) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("gifts");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name :
         {"menu", "dealing", "ready", "prize", "dealt-again", "tasks", "task-reward", "code", "code-taken"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-gifts-" + std::string(name) +
                                                ".png");
    // The first card of the day is the hall's first prize, on the gifts screen.
    const size_t prize = run.output.find("LuckyScene tag=9");
    ASSERT_NE(prize, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"+2000\"", prize), std::string::npos) << run.output;
    EXPECT_NE(run.output.rfind("MainScene tag=1"), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 154", "<- 156", "<- 162", "<- 164", "<- 140"})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
}

}  // namespace
