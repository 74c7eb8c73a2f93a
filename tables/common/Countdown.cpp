// The countdown: start, one step a second, the end.
#include "tables/common/Countdown.h"

#include <utility>

// Counts seconds down through a named timer on the owner node, which must outlive its use here.
// start() shows the first value and schedules tick(), which lowers the count, redraws, reports and
// finally ends the run.
Countdown::Countdown(engine::Node* owner, std::string timer) : m_owner(owner), m_timer(std::move(timer)) {}

void Countdown::setDisplay(engine::Label* number, engine::Node* frame, Format format) {
    m_number = number;
    m_frame = frame;
    m_format = std::move(format);
}

void Countdown::start(int seconds) {
    // Drops the timer of an earlier start, also when the new start is from 0.
    m_owner->unschedule(m_timer);
    m_left = seconds > 0 ? seconds : 0;
    if (m_left == 0) {
        if (m_frame)
            m_frame->setVisible(false);
        return;
    }
    show();
    m_owner->schedule(
        m_timer, [this](float) { tick(); }, 1.0);
    if (m_frame)
        m_frame->setVisible(true);
}

void Countdown::stop() {
    m_owner->unschedule(m_timer);
}

bool Countdown::running() const {
    return m_owner->isScheduled(m_timer);
}

void Countdown::show() {
    if (m_number)
        m_number->setString(m_format ? m_format(m_left) : std::to_string(m_left));
}

void Countdown::tick() {
    if (m_steps && !m_steps())
        return;
    if (m_left > 0)
        --m_left;
    show();
    if (m_onTick)
        m_onTick(m_left);
    // Read again after the callback, which may have changed the seconds left.
    if (m_left > 0)
        return;
    if (m_frame)
        m_frame->setVisible(false);
    // Removed before the end callback, so a start() made there keeps its new timer.
    m_owner->unschedule(m_timer);
    if (m_onEnd)
        m_onEnd();
}
