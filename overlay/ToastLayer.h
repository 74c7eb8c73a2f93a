// The toasts: short texts shown one after another in a box near the bottom of the screen, each
// for a moment (less the more are waiting) and then fading. The program's general feedback
// channel. One process-wide layer; the scenes take it as a child and hand it on, and its update
// keeps running.
#pragma once

#include <deque>
#include <string>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"

class ToastLayer : public engine::Node {
public:
    static constexpr double kTickSeconds = 0.1;
    static constexpr double kFadeSeconds = 0.7;
    // The centre of the box above the bottom of the screen.
    static constexpr float kBoxY = 75;

    // The layer; the first call makes it, initialises it and starts its update. The test rig's
    // reset takes it down.
    static ToastLayer* getInstance();

    // Queues a text, unless it equals the last one queued.
    void push_back(const std::string& text);

    // Between the box and the message box it keeps clear of.
    static constexpr float kClearance = 6;

    // The centre height of a box `height` high: at kBoxY unless that reaches into the message
    // box shown from `frameBottom` to `frameTop`; then just below its lowest button, or, where
    // the room there is too small, just above it; on a screen `screenHeight` high.
    static float boxY(float height, float frameBottom, float frameTop, float screenHeight);

    // How long a toast stays before it fades, with `queued` texts waiting (the shown one included).
    static double stayFor(size_t queued);

    engine::LayerColor* getBox() const { return m_box; }
    engine::Label* getLabel() const { return m_label; }
    const std::deque<std::string>& getQueue() const { return m_queue; }

    void update(float dt) override;
    bool init() override;
    ToastLayer() = default;

private:
    engine::LayerColor* m_box = nullptr;
    engine::Size m_size;
    std::deque<std::string> m_queue;
    engine::Label* m_label = nullptr;
    bool m_running = false;
};
