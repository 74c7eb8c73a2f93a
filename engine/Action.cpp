// The action base: time keeping shared by every action.
#include "engine/Action.h"

#include <algorithm>

#include "engine/Scheduler.h"

namespace engine {

// Sums the frame times and gives update() the elapsed fraction, exactly 1 from kTimeEpsilon before
// the end on.
Action::Action(double duration) : m_duration(std::max(0.0, duration)) {}

void Action::start(Node* target) {
    m_target = target;
    m_elapsed = 0;
}

void Action::step(double dt) {
    m_elapsed += dt;
    // Testing for no duration here also keeps the division below from dividing by zero; 0.5 of 2
    // gives 0.25.
    bool atEnd = m_duration <= 0 || m_elapsed + kTimeEpsilon >= m_duration;
    update(atEnd ? 1.0f : static_cast<float>(m_elapsed / m_duration));
}

void Action::update(float) {}

bool Action::isDone() const {
    return m_duration <= 0 || m_elapsed + kTimeEpsilon >= m_duration;
}

void Action::stop() {
    m_target = nullptr;
}

float Action::lerp(float from, float to, float t) {
    // Rounding in the sum below could miss the end value slightly.
    if (t == 1.0f)
        return to;
    return from + (to - from) * t;
}

}  // namespace engine
