// The desktop program: runs the client's frame loop until the window closes or a signal arrives.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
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

    engine::Random::seedFromEntropy();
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
