// The notice strip.
#include "overlay/NotificationLayer.h"

#include <algorithm>
#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingRect.h"
#include "engine/Stage.h"
#include "overlay/SharedLayer.h"

namespace {
// Scrolls text notices from right to left through a clipped strip, several at a time if needed.
// push_back takes a label from the pool, places it beyond the right edge or behind the previous
// notice, and starts its move; eraseMessage returns it to the pool when the move ends or clear
// cuts it short. The layer shows while a notice is running and hides after the last.
NotificationLayer* g_instance = nullptr;

// Half the width a label takes on screen.
float halfWidth(const engine::Label* label) {
    // The content size ignores the node's scale, so a width of 100 at scale 0.5 gives 25.
    return label->getContentSize().width * label->getScaleX() / 2;
}
}  // namespace

NotificationLayer* NotificationLayer::getInstance() {
    return shared_layer::instance<NotificationLayer>(
        g_instance, "NotificationLayer", [](NotificationLayer* layer) { layer->setVisible(false); });
}

bool NotificationLayer::init() {
    m_size = engine::Stage::instance().getVisibleSize();
    m_stripSize = engine::Size(m_size.width, kHeight);
    m_strip = engine::LayerColor::create(engine::Color4(0, 0, 0, 150), m_size.width, kHeight);
    // Centred on the layer's origin.
    m_strip->setPosition(-m_size.width / 2, -kHeight / 2);
    addChild(m_strip);
    // The notices scroll inside the strip only.
    m_clip =
        engine::ClippingRect::create(engine::Rect(-m_size.width / 2, -kHeight / 2, m_size.width, kHeight));
    addChild(m_clip);
    return true;
}

const engine::Size& NotificationLayer::getContentSize() const {
    return m_stripSize;
}

engine::Label* NotificationLayer::getLabel() {
    if (m_pool.empty()) {
        engine::Label* label = engine::Label::createWithBMFont("font.fnt", "0");
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const float height = label->getContentSize().height;
        // Scales the glyphs to a height of 20, so a font height of 40 gives 0.5. It is measured
        // while the label still holds "0".
        label->setScale(height > 0 ? 20 / height : 1.0f);
        label->setVisible(false);
        label->setString("");
        m_clip->addChild(label);
        m_pool.push_back(label);
    }
    engine::Label* label = m_pool.back();
    m_pool.pop_back();
    return label;
}

void NotificationLayer::push_back(const std::string& text, const engine::Color3& colour) {
    engine::Label* label = getLabel();
    label->setString(text);
    label->setColor(colour);
    const float right = m_size.width / 2;
    // Positions are label centres: this puts the left edge exactly on the strip's right border.
    float x = right + halfWidth(label);
    if (!m_running.empty()) {
        const engine::Label* last = m_running.back().get();
        // The last notice has not fully entered yet: queue up behind it.
        if (last->getPositionX() + halfWidth(last) > right)
            x = last->getPositionX() + halfWidth(last) + halfWidth(label) + kGap;
    }
    label->setPosition(x, 0);
    label->setVisible(true);
    // Ends with the label's right edge on the left border. With a strip 800 wide and a label 100
    // wide, x is 450 and the distance 900.
    const float distance = x - (-right - halfWidth(label));
    label->runAction(
        engine::Sequence::create({engine::MoveBy::create(distance / kSpeed, engine::Vec2(-distance, 0)),
                                  engine::CallFunc::create([this, label] { eraseMessage(label); })}));
    m_running.emplace_back(label);
    setVisible(true);
}

void NotificationLayer::clear() {
    while (!m_running.empty()) {
        engine::Label* label = m_running.back().get();
        // Without this the pending callback would later return the same label to the pool a second
        // time.
        label->stopAllActions();
        eraseMessage(label);
    }
}

void NotificationLayer::eraseMessage(engine::Label* label) {
    // Held while it goes back to the pool: the list may have held the last reference but one.
    engine::RefPtr<engine::Label> keep(label);
    auto it = std::find(m_running.begin(), m_running.end(), label);
    if (it != m_running.end())
        m_running.erase(it);
    label->setString("");
    label->setVisible(false);
    m_pool.push_back(label);
    setVisible(!m_running.empty());
}
