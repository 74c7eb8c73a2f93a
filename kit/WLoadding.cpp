// The step loader.
#include "kit/WLoadding.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WSupport.h"

namespace {
// The worker waits on the pacer "for ever": only a go-ahead or a quit request ends its wait.
constexpr double kWaitForever = 1e9;
}  // namespace

WLoadding* WLoadding::getInstances() {
    return new WLoadding();
}

WLoadding::~WLoadding() {
    _stopWorker();
    if (engine::Stage* stage = engine::Stage::existing())
        stage->scheduler().unscheduleAll(this);
}

void WLoadding::push_back(std::function<void()> fn) {
    m_steps.emplace_back(engine::CallFunc::create(std::move(fn)));
}

void WLoadding::push_back(const std::string& first, const std::string& second) {
    push_back([first, second] {
        if (!second.empty()) {
            engine::Log::print("WLoadding: sprite sheets are not supported: %s\n", second.c_str());
            return;
        }
        WSupport::checkTextureCache(first.c_str(), true);
    });
}

void WLoadding::step() {
    m_goAhead = true;
    m_wake = true;
    engine::Pacer::wakeAll();
}

void WLoadding::start() {
    if (m_running)
        return;
    if (m_steps.empty()) {
        _report(kFinished, 100);
        return;
    }
    _stopWorker();  // the worker of an earlier run has ended; this joins it
    m_running = true;
    m_total = static_cast<unsigned>(m_steps.size());
    m_done = 0;
    m_granted = 0;
    m_shown = 0;
    m_goAhead = false;
    m_quit = false;
    engine::Stage& stage = engine::Stage::instance();
    stage.scheduler().scheduleUpdate(this, [this](float) { _update(); });
    // The worker gets all it reads from the main thread's side now: the stage to post to, the
    // weak handle its tasks hold, the count and the mode.
    m_worker = std::thread([this, stage = &stage, self = engine::Weak<WLoadding>(this), steps = m_total,
                            stepMode = m_stepMode] { _work(*stage, self, steps, stepMode); });
}

void WLoadding::_stopWorker() {
    if (!m_worker.joinable())
        return;
    m_quit = true;
    m_wake = true;
    engine::Pacer::wakeAll();
    m_worker.join();
}

void WLoadding::_work(engine::Stage& stage, const engine::Weak<WLoadding>& self, size_t steps,
                      bool stepMode) {
    for (size_t i = 0; i < steps; ++i) {
        if (stepMode) {
            for (;;) {
                // Cleared before the checks, so a go-ahead given after them ends the wait at once.
                m_wake = false;
                if (m_goAhead.exchange(false) || m_quit)
                    break;
                engine::Pacer::wait(kWaitForever, m_wake);
            }
        }
        if (m_quit)
            return;
        // A task that runs after the loader is gone finds the weak handle empty and does nothing.
        stage.post([self] {
            if (WLoadding* loader = self.get())
                loader->_runFirstStep();
        });
    }
}

void WLoadding::_runFirstStep() {
    if (m_steps.empty())
        return;
    engine::RefPtr<engine::CallFunc> first = m_steps.front();
    m_steps.pop_front();
    first->start(nullptr);
    first->update(1.0f);
    ++m_done;
}

void WLoadding::_update() {
    // The callback may let go of the loader (its owner goes): it lives to the end of this frame's
    // update.
    engine::RefPtr<WLoadding> keep(this);
    if (m_total == 0) {
        _finish();
        return;
    }
    const float target = static_cast<float>(m_done) * 100 / static_cast<float>(m_total);
    m_shown += (target - m_shown) / 5;
    _report(kProgress, m_shown);
    if (m_stepMode && std::fabs(target - m_shown) < kCaughtUp)
        _grant();
    if (m_done >= m_total && m_shown > 99)
        _finish();
}

void WLoadding::_grant() {
    // One go-ahead per step: the next only once the step it let go has run.
    if (m_granted != m_done || m_granted >= m_total)
        return;
    ++m_granted;
    step();
}

void WLoadding::_finish() {
    m_running = false;
    engine::Stage::instance().scheduler().unscheduleAll(this);
    _report(kFinished, 100);
}

void WLoadding::_report(int kind, float percent) {
    if (std::function<void(int, float)> fn = callback)
        fn(kind, percent);
}
