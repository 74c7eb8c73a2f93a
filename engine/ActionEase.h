// Easing: an action whose time runs along a curve. Every curve starts at 0 and ends at 1
// exactly; some leave [0, 1] on the way (back, elastic), which moves overshoot past the ends.
#pragma once

#include "engine/Action.h"

namespace engine {

enum class Easing {
    In,     // t^rate
    Out,    // t^(1/rate)
    InOut,  // rate, mirrored halves
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,  // parameter: the period (0.3 when 0)
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
};

// The curve at t (0..1). `parameter` is the rate of In/Out/InOut and the period of the elastic
// curves; the others ignore it.
float ease(Easing curve, float t, float parameter = 0);

class Ease : public Action {
public:
    static Ease* create(Action* action, Easing curve, float parameter = 0);
    Ease(Action* action, Easing curve, float parameter);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Action> m_inner;
    Easing m_curve;
    float m_parameter;
};

}  // namespace engine
