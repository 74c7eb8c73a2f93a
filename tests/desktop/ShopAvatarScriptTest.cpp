// The shop's script against the hall program: the home screen's picture, the account box's shop
// button, avatar 9 bought for coins, and back to the home screen, which shows it.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

TEST(Script, ThePlayerBuysAnAvatarInTheShopAndTheHomeScreenShowsIt) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("shop-avatar");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"grid", "box", "bought"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-shop-" + std::string(name) +
                                                ".png");
    // The dump of the home screen at the end: its picture is the avatar bought.
    const size_t home = run.output.rfind("MainScene tag=1");
    ASSERT_NE(home, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("picture=\"img_avatar_9.png\"", home), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("<- 26"), std::string::npos) << log;
}

}  // namespace
