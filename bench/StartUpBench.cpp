// What the client a person runs costs: painting a frame of the main screen off-screen (the goal is
// under 5 ms), and the peak memory of the headless program signed in on the main screen against
// the game hall program (the goal is under 50 MB) and seated at a Sam table, read from the
// program's own high-water mark while it runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "testserver/support/HallProcess.h"

extern char** environ;

namespace {

// The hub on the main screen with its game buttons and balances, as the sign-in leaves it.
void BM_PaintMainScreenOffScreen(benchmark::State& state) {
    engine::TestRig rig(TABLORA_RESOURCES_DIR);
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setBalanceFree(1000000);
    UserInfo::getInstance()->setBalanceGold(20000);
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    hub->replaceScene(kSceneMain, 0, "");
    static_cast<MainScene*>(hub->getCurrentScene())->setListGame({12, 16, 15, 11, 1, 14, 55});
    rig.frame();
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());  // the pictures and letters are made once, outside the timing
    for (auto _ : state)
        snapshot.paint(rig.draws());
    state.counters["items"] = static_cast<double>(rig.draws().size());
}
BENCHMARK(BM_PaintMainScreenOffScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The peak resident memory of a running process in kilobytes (VmHWM), or -1 when it cannot be read.
long peakOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Runs the program to its end; its exit status and its own peak resident memory in kilobytes.
// The peak is the child's high-water mark read while it runs: the kernel's count at the end
// (ru_maxrss) would also hold the pages of this benchmark that the spawned child shared before
// its exec.
bool runMeasured(const std::vector<std::string>& args, int& status, long& maxRssKb) {
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int raw = 0;
    maxRssKb = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &raw, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0)
            return false;
        maxRssKb = std::max(maxRssKb, peakOf(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return maxRssKb > 0;
}

// The steps that sign the demo account in; the hall keeps its password in the file named.
std::string signInSteps(const std::string& passwordFile) {
    return "wait until screen kSceneLogin 20\n"
           "type text \"User name\" \"demo_player\"\n"
           "type text \"Password\" file " +
           passwordFile +
           "\n"
           "tap key txt_login_login\n"
           "wait until screen kSceneMain 30\n";
}

// Runs the headless program over the script against the hall program and reports its peak.
void measurePeak(benchmark::State& state, const std::string& steps) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    engine::Files::writeAll(keyFile, "8899aabbccddeeff0011223344556677\n", 0600);
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile);
    if (!hall.started()) {
        state.SkipWithError("the game hall did not start");
        return;
    }
    const std::string script = folder.path() + "measured.script";
    engine::Files::writeAll(script, signInSteps(folder.path() + "hall.demo-password") + steps);
    ::setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.path() + "config").c_str(), 1);
    double peakMb = 0;
    for (auto _ : state) {
        int status = -1;
        long maxRssKb = 0;
        if (!runMeasured({TABLORA_PROGRAM, "--headless", "--script", script, "--host", "127.0.0.1", "--port",
                          std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile},
                         status, maxRssKb) ||
            status != 0) {
            state.SkipWithError("the program did not finish its script");
            break;
        }
        peakMb = static_cast<double>(maxRssKb) / 1024.0;
    }
    state.counters["peak_rss_MB"] = peakMb;
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

// The program starts, shows the splash, signs in as the demo account and stays two seconds on
// the main screen.
void BM_HeadlessProgramPeakMemoryOnTheMainScreen(benchmark::State& state) {
    measurePeak(state, "wait 2\n");
}
BENCHMARK(BM_HeadlessProgramPeakMemoryOnTheMainScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same road on to a Sam table with the hall's bots: the game's rooms, the first bet room, the
// table, and five seconds there.
void BM_HeadlessProgramPeakMemoryAtASamTable(benchmark::State& state) {
    measurePeak(state,
                "wait until picture ico_game_0_12.png 10\n"
                "wait 1\n"
                "tap picture ico_game_0_12.png\n"
                "wait until screen kSceneRoom 10\n"
                "wait until text \"100\" 10\n"
                "wait 1\n"
                "tap text \"100\"\n"
                "wait until screen 2 10\n"
                "wait 5\n");
}
BENCHMARK(BM_HeadlessProgramPeakMemoryAtASamTable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
