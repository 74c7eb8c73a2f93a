// The motion streak.
#include "engine/MotionStreak.h"

#include <algorithm>

namespace engine {

// Records where a moving node has been and ages those points until they expire. setPosition()
// appends points, update() ages and drops them once onEnter() has scheduled it, and draw() adds an
// item while two or more remain.
MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3& color,
                                   const std::string& picture) {
    MotionStreak* streak = makeNode<MotionStreak>();
    streak->m_fade = fade;
    streak->m_minSegment = minSegment;
    streak->m_stroke = stroke;
    streak->m_picture = picture;
    streak->setColor(color);
    return streak;
}

void MotionStreak::setPosition(const Vec2& position) {
    Node::setPosition(position);
    // The distance is taken from the last recorded point, not the last position, so slow movement
    // still adds up: with a minimum of 10, three straight steps of 4 record a point on the third,
    // at 12.
    if (m_points.empty() || m_points.back().position.distance(position) >= m_minSegment)
        m_points.push_back(Point{position, 0});
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (Point& p : m_points)
        p.age += dt;
    float fade = m_fade;
    m_points.erase(
        std::remove_if(m_points.begin(), m_points.end(), [fade](const Point& p) { return p.age >= fade; }),
        m_points.end());
}

void MotionStreak::draw(DrawList& list, const AffineTransform& world) {
    if (m_points.size() < 2)
        return;
    DrawItem& item = list.add("streak", *this, world);
    item.setPicture(m_picture);
}

}  // namespace engine
