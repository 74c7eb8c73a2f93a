// The frame loop.
#include "desktop/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/DesktopWindow.h"
#include "engine/Clock.h"
#include "engine/Stage.h"

namespace desktop {

long FrameLoop::run(long maxFrames, const volatile std::sig_atomic_t* stop) {
    // The pacing goes on from the previous call: a caller that runs one frame at a time (the
    // script driver) gets the same 40 frames a second, and its stage time keeps the wall clock's
    // pace, as one long run.
    if (!m_paced) {
        m_last = engine::Clock::monotonic();
        m_next = m_last + m_stage.getFrameInterval();
        m_paced = true;
    }
    double& last = m_last;
    double& next = m_next;
    long frames = 0;
    while (!(stop && *stop) && !m_stage.isEnded() && (maxFrames < 0 || frames < maxFrames)) {
        const bool minimised = m_window && m_window->isMinimised();
        const double interval = minimised ? kMinimisedInterval : m_stage.getFrameInterval();
        // A frame that took very long (a stop in a debugger) counts as a few frames at most.
        const double longestStep = 4 * interval;
        double wait = next - engine::Clock::monotonic();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        double now = engine::Clock::monotonic();
        double dt = now - last;
        last = now;
        next = std::max(next + interval, now);
        // Events are read while the loop is paused too, so that a restore can resume it.
        if (m_window)
            m_window->handleEvents();
        if (m_stage.isLoopPaused() || m_stage.isEnded())
            continue;
        m_stage.step(dt < longestStep ? dt : longestStep);
        ++frames;
        if (m_window && !m_window->isMinimised())
            m_window->paint(m_stage.getDrawList());
    }
    return frames;
}

}  // namespace desktop
