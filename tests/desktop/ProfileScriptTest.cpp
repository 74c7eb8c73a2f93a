// The profile's script against the hall program: the home screen's picture, a new phone the hall
// takes, the items tab, avatar 2 chosen in the account box, and the box's way to the shop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"
#include "tools/testserver/Accounts.h"

namespace {

// Whether a shown label of the dump, after `from`, reads the text.
bool shownLabel(const std::string& dump, size_t from, const std::string& text) {
    std::istringstream lines(dump.substr(from));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Label") != std::string::npos && line.find(" visible") != std::string::npos &&
            line.find("\"" + text + "\"") != std::string::npos)
            return true;
    }
    return false;
}

TEST(Script, ThePlayerEditsTheProfileChangesThePictureAndReachesTheShop) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    // The demo account comes with a stored phone, which the profile locks: without it the script
    // types a new one.
    ASSERT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    {
        testserver::Accounts accounts(hall.folder.path() + "hall");
        ASSERT_TRUE(accounts.ok()) << accounts.error();
        ASSERT_TRUE(accounts.update(testserver::Accounts::kDemoName,
                                    [](testserver::Account& a) { a.phone.clear(); }));
        ASSERT_TRUE(accounts.finishStart());
    }
    hall.hall = script_run::startHall(hall.folder);
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();

    const std::string steps = script_run::scriptSteps("profile");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"view", "edit", "updated", "items", "avatars", "avatar-changed", "shop"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-profile-" + std::string(name) +
                                                ".png");
    // After the update the phone's row shows the new number.
    const size_t updated = run.output.find("PlayerInfoScene tag=6");
    ASSERT_NE(updated, std::string::npos) << run.output;
    EXPECT_TRUE(shownLabel(run.output, updated, "0987654321")) << run.output;
    // Back home, the picture is avatar 2.
    const size_t home = run.output.rfind("MainScene tag=1");
    ASSERT_NE(home, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("picture=\"img_avatar_2.png\"", home), std::string::npos) << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    for (const char* request : {"<- 28", "<- 8 ", "<- 102", "<- 104"})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
}

}  // namespace
