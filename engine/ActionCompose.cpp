// The composite actions. Each drives its parts through start/update/stop with the fraction of
// its own time that falls to them; a part that is reached always gets its end (update(1)) and
// its stop, in order, even when one frame covers several parts. After each part the composite
// checks that it was not stopped by that part (a callback that stops its own node's actions).
#include "engine/ActionCompose.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Scheduler.h"

namespace engine {
namespace {
double totalDuration(const std::vector<Action*>& actions, bool sequential) {
    double total = 0;
    for (Action* a : actions) {
        assert(a && a->isFinite() && "Compositions take finite actions only.");
        total = sequential ? total + a->getDuration() : std::max(total, a->getDuration());
    }
    return total;
}

float clampUnit(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return makeAction<Sequence>(std::vector<Action*>(actions));
}

Sequence::Sequence(const std::vector<Action*>& actions) : Action(totalDuration(actions, true)) {
    double end = 0;
    for (Action* a : actions) {
        m_parts.emplace_back(a);
        end += a->getDuration();
        m_ends.push_back(end);
    }
}

void Sequence::start(Node* target) {
    Action::start(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float t) {
    t = clampUnit(t);
    const double now = t * m_duration;
    while (m_current < m_parts.size()) {
        Action* part = m_parts[m_current].get();
        if (!m_currentStarted) {
            part->start(m_target);
            m_currentStarted = true;
        }
        const double begin = m_current == 0 ? 0 : m_ends[m_current - 1];
        const double end = m_ends[m_current];
        if (t < 1 && now + kTimeEpsilon < end) {
            part->update(static_cast<float>((now - begin) / (end - begin)));
            return;
        }
        part->update(1);
        if (!m_target)
            return;  // the part stopped this sequence
        part->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

void Sequence::stop() {
    if (m_current < m_parts.size() && m_currentStarted)
        m_parts[m_current]->stop();
    m_currentStarted = false;
    Action::stop();
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return makeAction<Spawn>(std::vector<Action*>(actions));
}

Spawn::Spawn(const std::vector<Action*>& actions) : Action(totalDuration(actions, false)) {
    for (Action* a : actions)
        m_parts.emplace_back(a);
}

void Spawn::start(Node* target) {
    Action::start(target);
    m_finished.assign(m_parts.size(), false);
    for (auto& part : m_parts)
        part->start(target);
}

void Spawn::update(float t) {
    t = clampUnit(t);
    const double now = t * m_duration;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_finished[i])
            continue;
        Action* part = m_parts[i].get();
        const double d = part->getDuration();
        bool ends = t >= 1 || d <= 0 || now + kTimeEpsilon >= d;
        part->update(ends ? 1.0f : static_cast<float>(now / d));
        if (!m_target)
            return;  // the part stopped this spawn
        if (ends) {
            part->stop();
            m_finished[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i < m_finished.size() && !m_finished[i] && m_parts[i]->getTarget())
            m_parts[i]->stop();
    }
    Action::stop();
}

// --- Repeat ---

Repeat* Repeat::create(Action* action, unsigned times) {
    return makeAction<Repeat>(action, times);
}

Repeat::Repeat(Action* action, unsigned times)
    : Action(totalDuration({action}, true) * std::max(1u, times)),
      m_part(action),
      m_times(std::max(1u, times)) {}

void Repeat::start(Node* target) {
    Action::start(target);
    m_done = 0;
    m_partStarted = false;
}

void Repeat::update(float t) {
    t = clampUnit(t);
    const double d = m_part->getDuration();
    const double now = t * m_duration;
    while (m_done < m_times) {
        if (!m_partStarted) {
            m_part->start(m_target);
            m_partStarted = true;
        }
        const double end = d * (m_done + 1);
        if (t < 1 && d > 0 && now + kTimeEpsilon < end) {
            m_part->update(static_cast<float>((now - d * m_done) / d));
            return;
        }
        m_part->update(1);
        if (!m_target)
            return;  // the part stopped this repeat
        m_part->stop();
        ++m_done;
        m_partStarted = false;
    }
}

void Repeat::stop() {
    if (m_partStarted)
        m_part->stop();
    m_partStarted = false;
    Action::stop();
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(Action* action) {
    return makeAction<RepeatForever>(action);
}

RepeatForever::RepeatForever(Action* action) : Action(0), m_part(action) {
    assert(action && action->isFinite() && "RepeatForever takes a finite action.");
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    m_partElapsed = 0;
    m_part->start(target);
}

void RepeatForever::step(double dt) {
    const double d = m_part->getDuration();
    m_partElapsed += dt;
    // A part without duration runs once a frame; longer parts as often as the time covers.
    while (d <= 0 || m_partElapsed + kTimeEpsilon >= d) {
        m_part->update(1);
        if (!m_target)
            return;  // the part stopped this action
        m_part->stop();
        m_part->start(m_target);
        if (d <= 0)
            return;
        m_partElapsed = std::max(0.0, m_partElapsed - d);
    }
    m_part->update(static_cast<float>(m_partElapsed / d));
}

void RepeatForever::stop() {
    if (m_part->getTarget())
        m_part->stop();
    Action::stop();
}

}  // namespace engine
