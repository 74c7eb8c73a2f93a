// The actions that run over a duration.
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {
// The signed turn from `from` to `to` that is at most half a turn.
float shortestTurn(float from, float to) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough.
    // From 10 to 350 the remainder 340 becomes -20; exactly 180 stays as it is.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180)
        turn -= 360;
    if (turn < -180)
        turn += 360;
    return turn;
}

uint8_t toByte(float value) {
    // Clamping comes before the cast so that overshoot from an easing curve cannot wrap: 260 gives
    // 255 and -3 gives 0.
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, value))));
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // The end value is returned untouched. In between, results are rounded: 0 to 255 at 0.5 is
    // 127.5, which becomes 128.
    if (t == 1.0f)
        return to;
    return toByte(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
}
}  // namespace

DelayTime* DelayTime::create(double duration) {
    return makeAction<DelayTime>(duration);
}

// --- Move ---

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    return makeAction<MoveTo>(duration, position);
}
MoveBy* MoveBy::create(double duration, const Vec2& offset) {
    return makeAction<MoveBy>(duration, offset);
}

MoveTo::MoveTo(double duration, const Vec2& position, bool relative)
    : Action(duration), m_given(position), m_relative(relative) {}

void MoveTo::start(Node* target) {
    Action::start(target);
    m_from = target->getPosition();
    // m_given is never changed, so a restarted relative move adds its offset to wherever the node
    // is then. From (5, 5), an offset of (10, 0) ends at (15, 5).
    m_to = m_relative ? m_from + m_given : m_given;
}

void MoveTo::update(float t) {
    // The position is computed from the stored start, not from the current one, so a position set
    // by other code during the move is overwritten at the next step.
    m_target->setPosition(Vec2(lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t)));
}

// --- Jump ---

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    return makeAction<JumpTo>(duration, position, height, jumps);
}
JumpBy* JumpBy::create(double duration, const Vec2& offset, float height, int jumps) {
    return makeAction<JumpBy>(duration, offset, height, jumps);
}

// A count below 1 is raised to 1, so there is at least one arc.
JumpTo::JumpTo(double duration, const Vec2& position, float height, int jumps, bool relative)
    : Action(duration),
      m_given(position),
      m_height(height),
      m_jumps(std::max(1, jumps)),
      m_relative(relative) {}

void JumpTo::start(Node* target) {
    Action::start(target);
    m_from = target->getPosition();
    m_to = m_relative ? m_from + m_given : m_given;
}

void JumpTo::update(float t) {
    // The stored end point is written directly, so the landing does not depend on interpolation or
    // on the arc.
    if (t == 1.0f) {
        m_target->setPosition(m_to);
        return;
    }
    // Each jump is a parabola from the ground line up to `height` and back.
    float phase = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // 4 * phase * (1 - phase) peaks at 1 when phase is 0.5. With two jumps of height 40, t = 0.125
    // gives phase 0.25 and a lift of 30; t = 0.25 gives the full 40.
    float lift = m_height * 4 * phase * (1 - phase);
    m_target->setPosition(Vec2(lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t) + lift));
}

// --- Scale ---

ScaleTo* ScaleTo::create(double duration, float scale) {
    return makeAction<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return makeAction<ScaleTo>(duration, scaleX, scaleY);
}
ScaleBy* ScaleBy::create(double duration, float factor) {
    return makeAction<ScaleBy>(duration, factor, factor);
}
ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    return makeAction<ScaleBy>(duration, factorX, factorY);
}

ScaleTo::ScaleTo(double duration, float scaleX, float scaleY, bool relative)
    : Action(duration), m_givenX(scaleX), m_givenY(scaleY), m_relative(relative) {}

void ScaleTo::start(Node* target) {
    Action::start(target);
    m_fromX = target->getScaleX();
    m_fromY = target->getScaleY();
    // A relative scale multiplies: a start of 2 with factor 1.5 ends at 3, and a start of 0 stays
    // at 0.
    m_toX = m_relative ? m_fromX * m_givenX : m_givenX;
    m_toY = m_relative ? m_fromY * m_givenY : m_givenY;
}

void ScaleTo::update(float t) {
    m_target->setScaleX(lerp(m_fromX, m_toX, t));
    m_target->setScaleY(lerp(m_fromY, m_toY, t));
}

// --- Rotate ---

RotateTo* RotateTo::create(double duration, float degrees) {
    // The flat form carries its angle in z and passes false for threeD, so x and y are neither
    // computed nor written.
    return makeAction<RotateTo>(duration, Vec3(0, 0, degrees), false);
}
RotateTo* RotateTo::create(double duration, const Vec3& degrees) {
    return makeAction<RotateTo>(duration, degrees, true);
}
RotateBy* RotateBy::create(double duration, float degrees) {
    return makeAction<RotateBy>(duration, Vec3(0, 0, degrees), false);
}
RotateBy* RotateBy::create(double duration, const Vec3& degrees) {
    return makeAction<RotateBy>(duration, degrees, true);
}

RotateTo::RotateTo(double duration, const Vec3& degrees, bool threeD, bool relative)
    : Action(duration), m_given(degrees), m_threeD(threeD), m_relative(relative) {}

void RotateTo::start(Node* target) {
    Action::start(target);
    m_from = target->getRotation3D();
    // A relative turn keeps its full size, so 720 degrees really spins twice, while the absolute
    // branch reduces each axis to half a turn at most.
    if (m_relative) {
        m_delta = m_threeD ? m_given : Vec3(0, 0, m_given.z);
    } else {
        m_delta = Vec3(m_threeD ? shortestTurn(m_from.x, m_given.x) : 0,
                       m_threeD ? shortestTurn(m_from.y, m_given.y) : 0, shortestTurn(m_from.z, m_given.z));
    }
    m_to = m_from + m_delta;
    // Start plus delta can be whole turns away from the requested angle: from 350 to 10 the delta
    // is 20 and the sum 370. The given angle replaces it, so the node ends on 10.
    if (!m_relative) {
        m_to.z = m_given.z;
        if (m_threeD) {
            m_to.x = m_given.x;
            m_to.y = m_given.y;
        }
    }
}

void RotateTo::update(float t) {
    // Steps before the end follow m_delta, not m_to: interpolating from 350 towards 10 would go
    // the long way round.
    Vec3 now = t == 1.0f ? m_to : m_from + m_delta * t;
    if (m_threeD) {
        m_target->setRotation3D(now);
    } else {
        // Only the z angle goes through the 2D setter here.
        m_target->setRotation(now.z);
    }
}

// --- Fade and tint ---

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return makeAction<FadeTo>(duration, opacity);
}
FadeIn* FadeIn::create(double duration) {
    return makeAction<FadeIn>(duration);
}
FadeOut* FadeOut::create(double duration) {
    return makeAction<FadeOut>(duration);
}

void FadeTo::start(Node* target) {
    Action::start(target);
    // The fade begins at the opacity the node has now, so FadeIn on a half-opaque node does not
    // first drop to 0.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    m_target->setOpacity(lerpByte(m_from, m_to, t));
}

TintTo* TintTo::create(double duration, const Color3& color) {
    return makeAction<TintTo>(duration, color);
}

void TintTo::start(Node* target) {
    Action::start(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    // The channels are interpolated separately, and each is clamped to a byte by lerpByte.
    m_target->setColor(
        Color3(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)));
}

// --- Blink ---

Blink* Blink::create(double duration, int times) {
    return makeAction<Blink>(duration, times);
}

void Blink::start(Node* target) {
    Action::start(target);
    // Remembered for the end and for an early stop; a node that was hidden blinks into view and
    // ends hidden again.
    m_wasVisible = target->isVisible();
}

void Blink::update(float t) {
    // The test is >= because an easing curve can pass 1 before the end.
    if (t >= 1.0f) {
        m_target->setVisible(m_wasVisible);
        return;
    }
    // Each blink is hidden for its first half and shown for its second.
    float slice = 1.0f / static_cast<float>(m_times);
    float within = std::fmod(t, slice);
    // With two blinks a slice is 0.5: t = 0.6 is 0.1 into its slice and hidden, t = 0.8 is 0.3
    // into it and shown.
    m_target->setVisible(within > slice / 2);
}

void Blink::stop() {
    // Stopping halfway could leave the node hidden, so visibility is put back before the base
    // class stops.
    if (m_target)
        m_target->setVisible(m_wasVisible);
    Action::stop();
}

// --- Progress ---

ProgressFromTo* ProgressFromTo::create(double duration, float fromPercent, float toPercent) {
    return makeAction<ProgressFromTo>(duration, fromPercent, toPercent);
}
ProgressTo* ProgressTo::create(double duration, float toPercent) {
    return makeAction<ProgressTo>(duration, toPercent);
}

ProgressFromTo::ProgressFromTo(double duration, float fromPercent, float toPercent, bool fromCurrent)
    : Action(duration), m_from(fromPercent), m_to(toPercent), m_fromCurrent(fromCurrent) {}

void ProgressFromTo::start(Node* target) {
    Action::start(target);
    // A node that is not a ProgressTarget gives null. The action then still runs for its duration
    // but changes nothing.
    m_progress = dynamic_cast<ProgressTarget*>(target);
    // The start is read again at each start, replacing the 0 that ProgressTo passes to the
    // constructor.
    if (m_progress && m_fromCurrent)
        m_from = m_progress->getPercentage();
}

void ProgressFromTo::update(float t) {
    if (m_progress)
        m_progress->setPercentage(lerp(m_from, m_to, t));
}

// --- Frame animation ---

Animate* Animate::create(const Animation& animation) {
    return makeAction<Animate>(animation);
}

// The base is built before m_animation, so the loop minimum is applied to the argument here and to
// the stored copy in the body. Four frames of 0.1 s over two loops last 0.8 s; no frames give a
// duration of 0.
Animate::Animate(const Animation& animation)
    : Action(animation.delayPerFrame * static_cast<double>(animation.frames.size()) *
             static_cast<double>(std::max(1, animation.loops))),
      m_animation(animation) {
    m_animation.loops = std::max(1, m_animation.loops);
}

void Animate::start(Node* target) {
    Action::start(target);
    m_frames = dynamic_cast<FrameTarget*>(target);
    m_original = m_frames ? m_frames->shownFrame() : std::string();
    // -1 matches no frame index, so the first update shows its frame even after a restart.
    m_shown = -1;
}

void Animate::update(float t) {
    const auto count = static_cast<int>(m_animation.frames.size());
    if (!m_frames || count == 0)
        return;
    // Frame i of a loop shows from i / count of it; the last frame holds at the end.
    int step =
        std::min(count * m_animation.loops - 1,
                 static_cast<int>(std::floor(t * static_cast<float>(count * m_animation.loops) + 1e-4f)));
    // With 4 frames and 2 loops, t = 0.5 gives step 4 and so frame 0 of the second loop, while t =
    // 1 is capped at step 7, frame 3. The small addend keeps rounding just below a boundary from
    // showing the previous frame, and max handles a negative t from an easing curve.
    int index = std::max(0, step) % count;
    // Many updates fall within one frame, so showFrame is called only when the index changes.
    if (index == m_shown)
        return;
    m_shown = index;
    m_frames->showFrame(m_animation.frames[static_cast<size_t>(index)]);
}

void Animate::stop() {
    if (m_frames && m_animation.restoreOriginalFrame)
        m_frames->showFrame(m_original);
    // Once cleared, a second stop does not restore the frame again and a later update returns
    // early.
    m_frames = nullptr;
    Action::stop();
}

}  // namespace engine
