// The easing curves and the action that applies one.
#include "engine/ActionEase.h"

#include <cassert>
#include <cmath>

namespace engine {
namespace {
// Maps linear progress onto a curve and hands the result to a wrapped action. ease() settles both
// ends itself and picks one formula per curve in between, leaning on the bounce, elastic and back
// helpers. The in-out variants are built by inOut from an "in" curve alone. Ease holds the inner
// action and drives it directly: start must come first so that the inner action has a target,
// update forwards the curved time, and stop ends the inner action before the outer one.
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kDefaultPeriod = 0.3f;

// Four parabolas share one coefficient, 2.75 squared, so each peaks at 1 where it meets the next.
// At t = 1/2.75 the first gives 1, and the second starts from 0.25 + 0.75 = 1.
float bounceOut(float t) {
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
    // The sine swings around 1 while the power shrinks it. At t = 1 with period 0.3 this gives
    // about 1.0005, so the exact end comes from ease().
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

float elasticIn(float t, float period) {
    // Shifting t to -1..0 makes the swing grow towards the end, the mirror of elasticOut.
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - period / 4) * 2 * kPi / period);
}

float backIn(float t, float s) {
    // Negative while t is below s / (s + 1): with s = 1.70158, t = 0.5 gives about -0.088, the
    // pull backwards before the move.
    return t * t * ((s + 1) * t - s);
}

// Runs an "in" curve over the first half and its mirror over the second.
template <class In>
float inOut(float t, In in) {
    // At 0.25 this is in(0.5) / 2 and at 0.75 it is 1 - in(0.5) / 2. The halves meet at 0.5
    // because the curve passed in reaches 1 at 1.
    if (t < 0.5f)
        return in(t * 2) / 2;
    return 1 - in((1 - t) * 2) / 2;
}
}  // namespace

float ease(Easing curve, float t, float parameter) {
    // Several formulas miss their ends slightly (ExponentialIn gives 2^-10 at 0), so both ends are
    // returned as constants.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const float rate = parameter;
    // Zero or a negative value selects the default period; the rate above has no such fallback.
    const float period = parameter > 0 ? parameter : kDefaultPeriod;
    auto power = [](float n) { return [n](float x) { return std::pow(x, n); }; };
    switch (curve) {
        case Easing::In:
            return std::pow(t, rate);
        case Easing::Out:
            // The inverse of In: with rate 2, 0.25 becomes 0.5 here and 0.0625 there.
            return std::pow(t, 1 / rate);
        case Easing::InOut:
            return inOut(t, power(rate));
        case Easing::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Easing::SineOut:
            return std::sin(t * kPi / 2);
        case Easing::SineInOut:
            return -(std::cos(kPi * t) - 1) / 2;
        case Easing::ExponentialIn:
            return std::pow(2.0f, 10 * (t - 1));
        case Easing::ExponentialOut:
            return 1 - std::pow(2.0f, -10 * t);
        case Easing::ExponentialInOut:
            return inOut(t, [](float x) { return std::pow(2.0f, 10 * (x - 1)); });
        case Easing::ElasticIn:
            return elasticIn(t, period);
        case Easing::ElasticOut:
            return elasticOut(t, period);
        case Easing::ElasticInOut:
            return inOut(t, [period](float x) { return elasticIn(x, period); });
        case Easing::BounceIn:
            return 1 - bounceOut(1 - t);
        case Easing::BounceOut:
            return bounceOut(t);
        case Easing::BounceInOut:
            return inOut(t, [](float x) { return 1 - bounceOut(1 - x); });
        case Easing::BackIn:
            return backIn(t, kBackOvershoot);
        case Easing::BackOut:
            return 1 - backIn(1 - t, kBackOvershoot);
        case Easing::BackInOut:
            // inOut halves the curve's depth, so the overshoot is enlarged to keep the dip near
            // 0.1, as in BackIn.
            return inOut(t, [](float x) { return backIn(x, kBackOvershoot * 1.525f); });
        case Easing::QuadraticIn:
            return t * t;
        case Easing::QuadraticOut:
            return 1 - (1 - t) * (1 - t);
        case Easing::QuadraticInOut:
            return inOut(t, power(2));
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut:
            return 1 - std::pow(1 - t, 3.0f);
        case Easing::CubicInOut:
            return inOut(t, power(3));
        case Easing::QuarticIn:
            return std::pow(t, 4.0f);
        case Easing::QuarticOut:
            return 1 - std::pow(1 - t, 4.0f);
        case Easing::QuarticInOut:
            return inOut(t, power(4));
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

Ease* Ease::create(Action* action, Easing curve, float parameter) {
    return makeAction<Ease>(action, curve, parameter);
}

// The duration is copied from the inner action, so the action pointer must not be null.
Ease::Ease(Action* action, Easing curve, float parameter)
    : Action(action->getDuration()), m_inner(action), m_curve(curve), m_parameter(parameter) {
    assert(action->isFinite() && "Easing takes a finite action.");
}

void Ease::start(Node* target) {
    Action::start(target);
    m_inner->start(target);
}

void Ease::update(float t) {
    // The value passed on can lie below 0 or above 1, so an inner action must cope with both.
    m_inner->update(ease(m_curve, t, m_parameter));
}

void Ease::stop() {
    // The inner action may have no target, for instance when this one was never started.
    if (m_inner->getTarget())
        m_inner->stop();
    Action::stop();
}

}  // namespace engine
