// The program's frame loop: 40 frames a second on the real monotonic clock, with or without a
// window. Each frame takes the window's input, steps the stage and paints the frame; then the
// loop sleeps to the next frame's start, so time spent inside the frame (the client's poll may
// wait up to 16 ms there) shortens the sleep instead of lengthening the frame. While the window
// is minimised the loop runs 4 frames a second and paints nothing: the client still polls its
// messages and sends its keep-alives, and its clocks keep the real time.
#pragma once

#include <csignal>

namespace engine {
class Stage;
}

namespace desktop {

class DesktopWindow;

class FrameLoop {
public:
    static constexpr double kMinimisedInterval = 0.25;

    // The window may be null (headless).
    FrameLoop(engine::Stage& stage, DesktopWindow* window) : m_stage(stage), m_window(window) {}

    // Runs until the stage ends, *stop becomes non-zero (a signal) or maxFrames frames have run
    // (negative: no limit); answers the frames stepped. Calls in a row keep one pace.
    long run(long maxFrames, const volatile std::sig_atomic_t* stop = nullptr);

private:
    engine::Stage& m_stage;
    DesktopWindow* m_window;
    // When the last frame started and when the next one is due, kept from one call to the next.
    bool m_paced = false;
    double m_last = 0;
    double m_next = 0;
};

}  // namespace desktop
