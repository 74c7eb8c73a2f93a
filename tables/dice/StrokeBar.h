// A light running along the edges of a rectangle: one glowing streak from each corner chases the
// others clockwise, green for level 1, yellow from level 2, with star sparks riding on the heads
// at level 3. It moves a fixed step each frame, so its speed follows the frame rate.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/MotionStreak.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"

class StrokeBar : public engine::Node {
public:
    // The only corner count a light is made with.
    static constexpr int kCorners = 4;
    static constexpr float kStreakFade = 0.8f;
    static constexpr float kStreakSegment = 0.5f;
    static constexpr float kStreakStroke = 10;
    static constexpr int kSparkParticles = 50;
    static constexpr const char* kSparkPicture = "img_star.png";

    // A light of `corners` corners around a rectangle of `size` centred on the node, its heads
    // moving `step` a frame; null (with a log line) for another count than four corners.
    static StrokeBar* createTuGiacStrokeWithFileName(const std::string& picture, int corners,
                                                     const engine::Size& size, float step);
    bool initTuGiacStrokeWithFileName(const std::string& picture, int corners, const engine::Size& size,
                                      float step);

    // 1 green, 2 and above shown and yellow; 3 shows the sparks, any other level hides them;
    // below 1 the streaks stay as they are.
    void showLevel(int level);
    // One frame of the light: every head a step on along its edge, turning at the corners.
    void moveEffect();
    void update(float dt) override;

    // Corner i (0 top right, 1 bottom right, 2 bottom left, 3 top left) from the centre.
    engine::Vec2 corner(int i) const;
    const std::vector<engine::MotionStreak*>& streaks() const { return m_streaks; }
    engine::Vec2 head(size_t streak) const { return m_heads[streak].head; }
    // Null until the first frame.
    engine::ParticleSystem* spark(size_t j) const { return m_sparks[j]; }
    const engine::Size& size() const { return m_size; }
    float step() const { return m_step; }

    ~StrokeBar() override;
    StrokeBar() = default;

private:
    struct Head {
        engine::Vec2 movement;
        engine::Vec2 head;
    };
    // The movement a head at a corner takes; (0, 0) off the corners.
    engine::Vec2 _turn(const engine::Vec2& at) const;
    // The head moved by its movement, put on the corner it reaches or passes.
    engine::Vec2 _advance(const Head& head) const;

    std::vector<engine::MotionStreak*> m_streaks;
    std::vector<Head> m_heads;
    std::array<engine::ParticleSystem*, kCorners> m_sparks{};
    bool m_sparksShown = false;
    engine::Size m_size;
    float m_step = 0;
};
