// The desktop program: runs the client's frame loop until the window closes or a signal arrives.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    long maxFrames = -1;  // --frames N: run N frames and stop (headless runs in tests)
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            maxFrames = std::strtol(argv[++i], nullptr, 10);
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    engine::Stage& stage = engine::Stage::instance();
    stage.runWithScene(engine::Scene::create());

    using Clock = std::chrono::steady_clock;
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stage.getFrameInterval()));
    // A frame that took very long (a stop in a debugger) counts as a few frames at most.
    const double longestStep = 4 * stage.getFrameInterval();
    auto last = Clock::now();
    auto next = last + interval;
    long frames = 0;
    while (!g_stop && !stage.isEnded() && (maxFrames < 0 || frames < maxFrames)) {
        std::this_thread::sleep_until(next);
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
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
