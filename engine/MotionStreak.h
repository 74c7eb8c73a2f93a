// A fading trail behind a moving node: the points it passed, each fading out over the fade time.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class MotionStreak : public Node {
public:
    // `fade` seconds until a point is gone; a new point needs `minSegment` points of travel.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3& color,
                                const std::string& picture);

    float getFade() const { return m_fade; }
    float getMinSegment() const { return m_minSegment; }
    float getStroke() const { return m_stroke; }
    void setStroke(float stroke) { m_stroke = stroke; }
    const std::string& getPicture() const { return m_picture; }

    // Each move may add a point of the trail.
    void setPosition(const Vec2& position) override;
    // Forgets every point.
    void reset() { m_points.clear(); }
    size_t getPointCount() const { return m_points.size(); }
    const Vec2& getPoint(size_t i) const { return m_points[i].position; }

    void onEnter() override;
    void update(float dt) override;

    MotionStreak() = default;

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    struct Point {
        Vec2 position;
        float age = 0;
    };

    float m_fade = 1;
    float m_minSegment = 0;
    float m_stroke = 1;
    std::string m_picture;
    std::vector<Point> m_points;
};

}  // namespace engine
