// The step loader: runs a list of loading steps one at a time on the main thread while a worker
// thread paces them, and reports an eased percentage every frame (kind 2) and the end (kind 1).
// In step mode each step waits until the shown percentage has caught up with the one before.
//
// The caller owns the loader (it is no singleton). Destroying it stops and joins the worker, and
// nothing it posted runs after that; an owner that goes clears `callback` first if the loader
// lives on.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "engine/ActionInstant.h"
#include "engine/Ref.h"

namespace engine {
class Stage;
}

class WLoadding : public engine::Ref {
public:
    enum Kind { kFinished = 1, kProgress = 2 };
    // Shown percentages this close to the target let the next step go ahead.
    static constexpr float kCaughtUp = 0.2f;

    // A new loader on every call, with one reference that the caller owns.
    static WLoadding* getInstances();

    // (kind, percent), on the main thread; set by the owner.
    std::function<void(int kind, float percent)> callback;

    void push_back(std::function<void()> fn);
    // A picture step: the picture `first` joins the frame cache. Sprite sheets (a `second`
    // description file) are not read by the engine: such a step logs a line and loads nothing.
    void push_back(const std::string& first, const std::string& second = std::string());
    void enableStep(bool enabled) { m_stepMode = enabled; }
    // Lets the worker start the next step now.
    void step();
    // Starts the run: at once finished with no steps, else the per-frame update and the worker.
    void start();

    bool isRunning() const { return m_running; }
    size_t remaining() const { return m_steps.size(); }
    float getShownPercent() const { return m_shown; }

private:
    WLoadding() = default;
    ~WLoadding() override;

    void _update();
    // Worker thread: one task posted per step, each after its go-ahead in step mode.
    void _work(engine::Stage& stage, const engine::Weak<WLoadding>& self, size_t steps, bool stepMode);
    void _runFirstStep();
    void _grant();
    void _finish();
    void _report(int kind, float percent);
    void _stopWorker();

    std::deque<engine::RefPtr<engine::CallFunc>> m_steps;
    unsigned m_total = 0;
    unsigned m_done = 0;
    // Go-aheads given in this run (main thread): never more than the steps run plus one.
    unsigned m_granted = 0;
    float m_shown = 0;
    bool m_running = false;
    bool m_stepMode = false;

    // Shared with the worker: the go-ahead, the quit request, and the flag its pacer wait ends on.
    std::atomic<bool> m_goAhead{false};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_wake{false};
    std::thread m_worker;
};
