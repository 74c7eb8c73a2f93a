// A countdown in whole seconds on the engine clock: it shows the seconds left on a label (and a
// node that frames it), steps once a second on its owner's scheduler, calls back at each step and
// at the end. A start from 0 shows nothing and runs nothing, and a step never wraps below 0.
#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"

class Countdown {
public:
    using Format = std::function<std::string(int seconds)>;

    // `owner` runs the timer named `timer` (so that the owner's own tests can ask for it).
    Countdown(engine::Node* owner, std::string timer);

    // Where the seconds show: `number` as `format` writes them (plain digits without one), and
    // `frame`, shown while the countdown runs and hidden when it ends (either may be null).
    void setDisplay(engine::Label* number, engine::Node* frame, Format format = nullptr);
    // A step runs only while this answers true (the clock stands still otherwise).
    void setStepsWhile(std::function<bool()> steps) { m_steps = std::move(steps); }
    void setOnTick(std::function<void(int left)> tick) { m_onTick = std::move(tick); }
    void setOnEnd(std::function<void()> end) { m_onEnd = std::move(end); }

    // Starts again from `seconds`: shown, and a step every second. From 0 or below the frame
    // hides and nothing runs.
    void start(int seconds);
    // Stops without calling back; what shows stays.
    void stop();
    bool running() const;
    int left() const { return m_left; }
    // Puts the seconds left as they stand (a clock restored or moved on): shown at the next step.
    void setLeft(int seconds) { m_left = seconds > 0 ? seconds : 0; }
    // One step: what the timer runs each second (a table may forward its own timer's name here).
    void tick();

private:
    void show();

    engine::Node* m_owner;
    std::string m_timer;
    engine::Label* m_number = nullptr;
    engine::Node* m_frame = nullptr;
    Format m_format;
    std::function<bool()> m_steps;
    std::function<void(int)> m_onTick;
    std::function<void()> m_onEnd;
    int m_left = 0;
};
