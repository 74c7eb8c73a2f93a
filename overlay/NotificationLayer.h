// The notice strip: a dark band in which the server's notices scroll from right to left at 100
// points a second, each in its own colour, one 30 points behind the other. One process-wide
// layer, hidden while no notice runs; the scenes take it as a child and hand it on.
#pragma once

#include <vector>

#include "engine/ClippingRect.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class NotificationLayer : public engine::Node {
public:
    static constexpr float kSpeed = 100;
    static constexpr float kGap = 30;
    static constexpr float kHeight = 30;

    // The strip; the first call makes it, initialises it and hides it. The test rig's reset takes
    // it down.
    static NotificationLayer* getInstance();

    const engine::Size& getContentSize() const override;
    // Starts one scrolling notice.
    void push_back(const std::string& text, const engine::Color3& colour);
    // An idle label, made when the pool is empty.
    engine::Label* getLabel();
    // Ends one notice; its label goes back to the pool.
    void eraseMessage(engine::Label* label);
    // Ends every notice at once (the server's notices are for a signed-in player).
    void clear();

    // The labels on their way, oldest first.
    const std::vector<engine::RefPtr<engine::Label>>& getRunning() const { return m_running; }

    bool init() override;
    NotificationLayer() = default;

private:
    engine::LayerColor* m_strip = nullptr;
    engine::ClippingRect* m_clip = nullptr;
    engine::Size m_size;
    engine::Size m_stripSize;
    std::vector<engine::Label*> m_pool;
    std::vector<engine::RefPtr<engine::Label>> m_running;
};
