// The Tom Cua Ca script against the hall program: the player sits at a table a bot hosts, bets
// on two doors with two multipliers and waits for the result, which the hall's log confirms.
#include <gtest/gtest.h>

#include <string>

#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"

namespace {

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(TomCuaCaScript, ThePlayerBetsOnTwoDoorsWithTwoMultipliersAndSeesTheResult) {
    script_run::HallScript hall({"--seed", "7", "--bots", "2", "--no-xoc-dia-invite", "--dice-shake-seconds",
                                 "3", "--dice-bet-seconds", "20", "--dice-show-seconds", "2",
                                 "--dice-pause-ms", "1000"});
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("tomcuaca");
    ASSERT_FALSE(steps.empty());
    const script_run::ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"waiting", "betting", "result"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-tomcuaca-" + std::string(name) +
                                                ".png");
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    // The two bets of the player and the bots' one each, none refused, and the settled game.
    EXPECT_GE(countOf(log, "<- 51"), 2u) << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_NE(log.find("bowl opened"), std::string::npos) << log;
    const size_t table = run.output.rfind("TomCuaCaScene");
    ASSERT_NE(table, std::string::npos) << run.output;
}

}  // namespace
