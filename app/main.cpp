// The desktop program: runs the client's frame loop until the window closes or a signal arrives.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>

#include "engine/Log.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    long maxFrames = -1;  // --frames N: run N frames and stop (headless runs in tests)
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) maxFrames = std::strtol(argv[++i], nullptr, 10);
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    const auto frame = std::chrono::microseconds(25000);  // 40 frames a second
    long frames = 0;
    while (!g_stop && (maxFrames < 0 || frames < maxFrames)) {
        std::this_thread::sleep_for(frame);
        ++frames;
    }
    engine::Log::print("Tablora stopped after %ld frames\n", frames);
    return 0;
}
