// The desktop program: runs the client's frame loop until the window closes or a signal arrives.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlatformHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "platform/DesktopHost.h"
#include "shell/Config.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Command-line options that set a deployment value; they win over the file and the environment.
struct DeploymentOption {
    const char* flag;
    const char* key;
};
constexpr DeploymentOption kDeploymentOptions[] = {
    {"--host", "host"},
    {"--port", "port"},
    {"--hotline", "hotline"},
    {"--signing-key-file", "signing_key_file"},
};

// Reads the options; returns false (after a message) on one it does not know.
bool readOptions(int argc, char** argv, long& maxFrames) {
    configuration::Config::loadDeployment();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            maxFrames = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        bool known = false;
        for (const auto& option : kDeploymentOptions) {
            if (std::strcmp(argv[i], option.flag) == 0 && i + 1 < argc) {
                configuration::Config::setDeploymentValue(option.key, argv[++i]);
                known = true;
                break;
            }
        }
        if (!known) {
            std::fprintf(stderr,
                         "usage: tablora [--frames N] [--host NAME] [--port N] [--hotline TEXT] "
                         "[--signing-key-file PATH]\n");
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything asks for the writable folder: the program's name names it.
    engine::Files::instance().setProgramName("tablora");
    long maxFrames = -1;  // --frames N: run N frames and stop (headless runs in tests)
    if (!readOptions(argc, argv, maxFrames))
        return 2;
    // The player's choices and saved accounts survive restarts in the writable folder.
    engine::Settings::instance().useFile(engine::Files::instance().writableFolder() + "settings.txt");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    engine::Random::seedFromEntropy();
    engine::PlatformHost::install(std::make_unique<platform::DesktopHost>());
    engine::Stage& stage = engine::Stage::instance();
    stage.runWithScene(engine::Scene::create());

    // The loop sleeps to the next frame's start on the real monotonic clock; a frame that took
    // very long (a stop in a debugger) counts as a few frames at most.
    const double interval = stage.getFrameInterval();
    const double longestStep = 4 * interval;
    double last = engine::Clock::monotonic();
    double next = last + interval;
    long frames = 0;
    while (!g_stop && !stage.isEnded() && (maxFrames < 0 || frames < maxFrames)) {
        double wait = next - engine::Clock::monotonic();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        double now = engine::Clock::monotonic();
        double dt = now - last;
        last = now;
        next = std::max(next + interval, now);
        if (stage.isLoopPaused())
            continue;
        stage.step(dt < longestStep ? dt : longestStep);
        ++frames;
    }
    engine::Stage::destroyInstance();
    engine::Log::print("Tablora stopped after %ld frames\n", frames);
    return 0;
}
