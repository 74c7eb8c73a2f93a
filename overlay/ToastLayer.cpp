// The toast layer.
#include "overlay/ToastLayer.h"

#include <algorithm>
#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "overlay/BoxDialog.h"
#include "overlay/SharedLayer.h"
#include "overlay/TopLayer.h"

namespace {
// Shows queued texts one at a time in a dark box: push_back only appends, and the repeating update
// sizes and places the box, then starts the front text when none is running. A text leaves the
// queue when its fade ends, and a later tick takes the one after it. The fade runs on the box
// alone; update copies the box's opacity to the label.
ToastLayer* g_instance = nullptr;
}  // namespace

ToastLayer* ToastLayer::getInstance() {
    return shared_layer::instance<ToastLayer>(g_instance, "ToastLayer", [](ToastLayer* layer) {
        layer->schedule(
            "update", [layer](float dt) { layer->update(dt); }, kTickSeconds);
    });
}

bool ToastLayer::init() {
    m_size = engine::Stage::instance().getVisibleSize();
    const float width = 2 * m_size.width / 3;
    m_box = engine::LayerColor::create(engine::Color4(0, 0, 0, 0), width, 40);
    m_box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_box->setPosition(m_size.width / 2, kBoxY);
    addChild(m_box);

    // The "0" is there to measure the font: its height gives the scale that makes it 20 points
    // high, or 1 when the font reports no height.
    m_label = engine::Label::createWithBMFont("font.fnt", "0");
    const float height = m_label->getContentSize().height;
    m_label->setScale(height > 0 ? 20 / height : 1.0f);
    m_label->setString("");
    m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_label->setPosition(width / 2, 20);
    m_label->setMaxLineWidth(0.8f * width);
    m_label->setLineHeight(50);
    m_label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    m_box->addChild(m_label);
    return true;
}

void ToastLayer::push_back(const std::string& text) {
    // The shown text is still in the queue, so repeating it while it stands last is dropped; A, B,
    // A keeps all three.
    if (!m_queue.empty() && m_queue.back() == text)
        return;
    m_queue.push_back(text);
}

float ToastLayer::boxY(float height, float frameBottom, float frameTop, float screenHeight) {
    const float half = height / 2;
    if (kBoxY - half >= frameTop || kBoxY + half <= frameBottom)
        return kBoxY;
    // For a box 40 high, a frame from 80 to 300 gives 80 - 6 - 20 = 54, which fits; a frame from
    // 40 to 300 gives 14, less than the half height of 20, so the box goes above, to 300 + 6 + 20
    // = 326.
    const float below = std::min(kBoxY, frameBottom - kClearance - half);
    if (below >= half)
        return below;
    const float above = std::max(kBoxY, frameTop + kClearance + half);
    if (above + half <= screenHeight)
        return above;
    // With too little room on either side the box rests on the bottom edge.
    return half;
}

double ToastLayer::stayFor(size_t queued) {
    // One text stays 1.8 s, three stay 1.4 s each, and from five on the stay is held at 1 s.
    return std::max(1.0, 2.0 - static_cast<double>(queued) / 5);
}

void ToastLayer::update(float) {
    const float widest = 2 * m_size.width / 3;
    const engine::Size text = m_label->getContentSize();
    m_box->setContentSize(engine::Size(std::min(text.width, widest), text.height / 2 + 15));
    const engine::Size box = m_box->getContentSize();
    m_label->setPosition(box.width / 2, box.height / 2);
    // A toast that comes while a question is asked stays off its buttons.
    float y = kBoxY;
    const TopLayer* top = TopLayer::existing();
    if (const BoxDialog* dialog = top ? top->shownDialog() : nullptr) {
        const engine::Rect frame = dialog->getWorldFrame();
        const float bottom = convertToNodeSpace(frame.origin).y;
        const float high = convertToNodeSpace(engine::Vec2(0, frame.origin.y + frame.size.height)).y;
        y = boxY(box.height, bottom, high, m_size.height);
    }
    m_box->setPosition(m_size.width / 2, y);
    m_label->setOpacity(m_box->getOpacity());
    if (m_running)
        return;
    setVisible(!m_queue.empty());
    if (m_queue.empty())
        return;
    m_running = true;
    m_label->setString(m_queue.front());
    m_box->setOpacity(200);
    m_label->setOpacity(255);
    // The stay is fixed at this moment, so texts queued later do not shorten the toast already on
    // show.
    m_box->runAction(
        engine::Sequence::create({engine::DelayTime::create(stayFor(m_queue.size())),
                                  engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this] {
                                      m_queue.pop_front();
                                      m_running = false;
                                  })}));
}
