// Actions that run over a duration: move, jump, scale, rotate, fade, tint, blink, progress, frame
// animation and delay. Each reads its start value at its first step and writes its exact end
// value at its duration.
#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"

namespace engine {

// What progress actions drive (the progress timer widget).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

// What frame animations drive (the sprite).
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    virtual void showFrame(const std::string& frameName) = 0;
    virtual std::string shownFrame() const = 0;
};

class DelayTime : public Action {
public:
    static DelayTime* create(double duration);
    explicit DelayTime(double duration) : Action(duration) {}
};

// Moves to a point (MoveTo) or by an offset from where the node is at the start (MoveBy), through
// the node's virtual position setter.
class MoveTo : public Action {
public:
    static MoveTo* create(double duration, const Vec2& position);
    MoveTo(double duration, const Vec2& position, bool relative = false);
    void start(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_given;
    bool m_relative;
    Vec2 m_from;
    Vec2 m_to;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(double duration, const Vec2& offset);
    MoveBy(double duration, const Vec2& offset) : MoveTo(duration, offset, true) {}
};

// Jumps `jumps` times of `height` points on the way to a point (JumpTo) or by an offset (JumpBy).
class JumpTo : public Action {
public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    JumpTo(double duration, const Vec2& position, float height, int jumps, bool relative = false);
    void start(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_given;
    float m_height;
    int m_jumps;
    bool m_relative;
    Vec2 m_from;
    Vec2 m_to;
};

class JumpBy : public JumpTo {
public:
    static JumpBy* create(double duration, const Vec2& offset, float height, int jumps);
    JumpBy(double duration, const Vec2& offset, float height, int jumps)
        : JumpTo(duration, offset, height, jumps, true) {}
};

// Scales to (ScaleTo) or by a factor of the start scale (ScaleBy), writing x and y through the
// non-virtual setters so an override of the uniform setScale is left alone.
class ScaleTo : public Action {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    ScaleTo(double duration, float scaleX, float scaleY, bool relative = false);
    void start(Node* target) override;
    void update(float t) override;

private:
    float m_givenX;
    float m_givenY;
    bool m_relative;
    float m_fromX = 1;
    float m_fromY = 1;
    float m_toX = 1;
    float m_toY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float factor);
    static ScaleBy* create(double duration, float factorX, float factorY);
    ScaleBy(double duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY, true) {}
};

// Turns in 2D (an angle) or in 3D (x, y about the vertical axis, z). RotateTo takes the shorter
// way round for each axis and ends on the given angle exactly; RotateBy adds to the start.
class RotateTo : public Action {
public:
    static RotateTo* create(double duration, float degrees);
    static RotateTo* create(double duration, const Vec3& degrees);
    RotateTo(double duration, const Vec3& degrees, bool threeD, bool relative = false);
    void start(Node* target) override;
    void update(float t) override;

private:
    Vec3 m_given;
    bool m_threeD;
    bool m_relative;
    Vec3 m_from;
    Vec3 m_delta;
    Vec3 m_to;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(double duration, float degrees);
    static RotateBy* create(double duration, const Vec3& degrees);
    RotateBy(double duration, const Vec3& degrees, bool threeD) : RotateTo(duration, degrees, threeD, true) {}
};

// Fades the node's own opacity (never its children's) to a byte; FadeIn ends at 255, FadeOut at 0.
class FadeTo : public Action {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    FadeTo(double duration, uint8_t opacity) : Action(duration), m_to(opacity) {}
    void start(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_from = 255;
    uint8_t m_to;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class TintTo : public Action {
public:
    static TintTo* create(double duration, const Color3& color);
    TintTo(double duration, const Color3& color) : Action(duration), m_to(color) {}
    void start(Node* target) override;
    void update(float t) override;

private:
    Color3 m_from;
    Color3 m_to;
};

// Hides and shows the node `times` times; it ends (or stops) with the visibility it began with.
class Blink : public Action {
public:
    static Blink* create(double duration, int times);
    Blink(double duration, int times) : Action(duration), m_times(times < 1 ? 1 : times) {}
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int m_times;
    bool m_wasVisible = true;
};

// Drives a ProgressTarget's percentage from where it is (ProgressTo) or from a given value.
class ProgressFromTo : public Action {
public:
    static ProgressFromTo* create(double duration, float fromPercent, float toPercent);
    ProgressFromTo(double duration, float fromPercent, float toPercent, bool fromCurrent = false);
    void start(Node* target) override;
    void update(float t) override;

private:
    float m_from;
    float m_to;
    bool m_fromCurrent;
    ProgressTarget* m_progress = nullptr;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(double duration, float toPercent);
    ProgressTo(double duration, float toPercent) : ProgressFromTo(duration, 0, toPercent, true) {}
};

// A frame animation: frame names shown one after another, each for `delayPerFrame` seconds,
// `loops` times over; optionally the frame shown before comes back at the end.
struct Animation {
    std::vector<std::string> frames;
    double delayPerFrame = 0.1;
    int loops = 1;
    bool restoreOriginalFrame = false;
};

class Animate : public Action {
public:
    static Animate* create(const Animation& animation);
    explicit Animate(const Animation& animation);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animation m_animation;
    FrameTarget* m_frames = nullptr;
    std::string m_original;
    int m_shown = -1;
};

}  // namespace engine
