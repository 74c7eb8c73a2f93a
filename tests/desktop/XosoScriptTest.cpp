// The lottery screen played as a person plays it against the hall program
// (tests/scripts/xoso.script): opened from the home strip, a bet on two tabs, a slot raised and a
// day paged back, with the hall's calendar set to a morning of its day so that bets are taken.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

// The offset that puts the hall's calendar at ten in the morning of its day (UTC+7), before the
// day's bets close at 18:00.
long morningOffset() {
    const long now = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const long secondOfDay = (now + 7 * 3600) % 86400;
    return 10 * 3600 - secondOfDay;
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(XosoScript, ThePlayerBetsOnTwoTabsRaisesASlotAndPagesBackADay) {
    script_run::HallScript hall({"--seed", "7", "--bot-think-ms", "100", "--turn-seconds", "5",
                                 "--calendar-offset-seconds", std::to_string(morningOffset())});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("xoso");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"result", "slots", "day-back"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-xoso-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("BaseScene tag=1 pos=(0, 0) visible\n  XosoScene tag=11"), std::string::npos)
        << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_EQ(count(log, "<- 514"), 2) << log;
    EXPECT_GE(count(log, "<- 254"), 3) << log;
}

}  // namespace
