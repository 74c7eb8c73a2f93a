// A picture shown in part: a radial sweep (a turn ring) or a bar, by a percentage from 0 to 100.
// Progress actions drive the percentage.
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    // Radial, clockwise, at 0 percent; its content size is the sprite's.
    static ProgressTimer* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Radial: the sweep runs anticlockwise.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    // Radial: the centre of the sweep; bar: where the bar grows from (content-size units).
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Bar: how much each axis grows with the percentage ((1, 0) grows in x only).
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    // Kept within 0 to 100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return m_percentage; }

    ProgressTimer() = default;

    std::string getShownPicture() const override {
        return m_sprite ? m_sprite->getFrameName() : std::string();
    }

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    float m_percentage = 0;
};

}  // namespace engine
