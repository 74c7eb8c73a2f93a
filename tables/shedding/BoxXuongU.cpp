// The U chooser of the eight-card Ta La table.
#include "tables/shedding/BoxXuongU.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "overlay/BoxParts.h"

namespace {

constexpr const char* kChoice = "button_choose_xuong1.png";
constexpr const char* kChosenChoice = "button_choose_xuong2.png";
constexpr float kRise = 30;
constexpr const char* kTick = "uChooserTick";

}  // namespace

// Rounds to the nearest whole opacity, so 127.5 becomes 128, and passes it to the direct children
// only; deeper descendants keep theirs. The value must lie within 0 to 255, since the cast to
// eight bits would wrap a larger one.
void fadeSprite(engine::Node* node, float opacity) {
    const auto value = static_cast<uint8_t>(std::lround(opacity));
    node->setOpacity(value);
    for (engine::Node* child : node->getChildren())
        child->setOpacity(value);
}

BoxXuongU* BoxXuongU::createBoxXuongU() {
    BoxXuongU* box = engine::makeNode<BoxXuongU>();
    if (box)
        box->initBoxXuongU();
    return box;
}

// Builds the parts around the box's own origin. The dim layer is added first so that it lies under
// the others.
void BoxXuongU::initBoxXuongU() {
    m_dim = engine::LayerColor::create(engine::Color4(0, 0, 0, kDimOpacity), kDimWidth, kDimHeight);
    m_dim->setPosition(-kDimWidth / 2, -kDimHeight / 2);
    addChild(m_dim);
    m_confirm = box_parts::centred(WButtonSprite::create("button_xuong_u.png", ""));
    m_confirm->setPosition(0, -kDimHeight / 2 + 3 + m_confirm->getContentSize().height / 2);
    // The callback receives the choice as a level, its index plus kFirstLevel, and runs while the
    // box is still open.
    m_confirm->setOnTouchFunc([this] {
        if (m_funcXuongU)
            m_funcXuongU(m_chosen + kFirstLevel);
        closeBox();
    });
    addChild(m_confirm);
    for (int i = 0; i < kChoices; ++i) {
        WSprite* choice = box_parts::centred(WSprite::create(kChoice));
        const engine::Size size = choice->getContentSize();
        // Three columns centred on x 0: with a width of 100 they stand at -110, 0 and 110. Index 4
        // falls in the middle column of the second row.
        const float x = -(2 * size.width + 20) / 2 + static_cast<float>(i % 3) * (size.width + 10);
        const float y = kDimHeight / 2 - size.height / 2 - 5 - static_cast<float>(i / 3) * size.height;
        choice->setPosition(x, y);
        choice->registerTouch();
        choice->setOnTouchFunc([this, i] { chooseXuong(i); });
        // The tag is the index plus one; getChoiceButton finds the choice again by it.
        addChild(choice, 0, i + 1);
        // The label is a sibling of its choice, not a child, because fade and showBox change only
        // the direct children of the box.
        WSprite* label =
            box_parts::centred(WSprite::create(TextFormat::fill("sprite_choose_xuong%d.png", i + 1)));
        label->setPosition(x, y);
        addChild(label);
    }
    m_seconds = engine::Label::createWithBMFont("font.fnt", "");
    if (m_seconds) {
        m_seconds->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_seconds->setScale(0.6f);
        m_seconds->setColor(engine::Color3(255, 220, 60));
        // Beside the confirm button, clear of the choices.
        m_seconds->setPosition(kDimWidth / 2 - 55, m_confirm->getPositionY());
        addChild(m_seconds);
    }
    m_listener = engine::TouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(m_listener.get(), this);
}

// Null when no child carries the tag or it is not a WSprite, so callers check the result.
WSprite* BoxXuongU::getChoiceButton(int index) const {
    return dynamic_cast<WSprite*>(getChildByTag(index + 1));
}

void BoxXuongU::setBasePosition(const engine::Vec2& position) {
    m_basePosition = position;
    setPosition(position);
}

// Puts every choice back to the plain picture before marking one, which keeps at most one marked.
// The index is stored unchecked and is what confirm later reports.
void BoxXuongU::chooseXuong(int index) {
    for (int i = 0; i < kChoices; ++i) {
        if (WSprite* choice = getChoiceButton(i))
            choice->setFrame(kChoice, true);
    }
    if (WSprite* chosen = getChoiceButton(index))
        chosen->setFrame(kChosenChoice, true);
    m_chosen = index;
}

// `visible` must be 1 or 0. Each child first jumps to the opposite end, then goes to its target;
// the dim layer's full value is kDimOpacity, not 255.
void BoxXuongU::fade(int visible, float duration) {
    for (engine::Node* child : getChildren()) {
        const float full = child == m_dim ? kDimOpacity : 255;
        child->setOpacity(static_cast<uint8_t>(full * static_cast<float>(std::abs(visible - 1))));
        child->stopAllActions();
        const auto target = static_cast<uint8_t>(full * static_cast<float>(visible));
        if (duration > 0) {
            child->runAction(engine::Sequence::create(
                {engine::FadeTo::create(duration, target),
                 engine::CallFunc::create([child, visible] { child->setVisible(visible == 1); })}));
        } else {
            child->setOpacity(target);
            child->setVisible(visible == 1);
        }
    }
}

// Clears any running countdown, so startCountdown has to come after this call.
void BoxXuongU::showBox() {
    stopAllActions();
    m_shownFor = 0;
    m_secondsLeft = 0;
    m_counting = false;
    if (m_seconds)
        m_seconds->setString("");
    schedule(
        kTick, [this](float dt) { _tick(dt); }, 0);
    // After a closeBox the children are hidden; the callback at the end of this fade makes them
    // visible again.
    fade(1, 0.2f);
    // Starts kRise below the base and glides up by the same amount: a base y of 200 goes from 170
    // to 200.
    setPosition(m_basePosition.x, m_basePosition.y - kRise);
    runAction(engine::MoveBy::create(0.4, engine::Vec2(0, kRise)));
    setVisible(true);
    for (engine::Node* child : getChildren()) {
        child->setOpacity(0);
        child->runAction(engine::FadeTo::create(0.4, child == m_dim ? kDimOpacity : 255));
    }
    chooseXuong(0);
}

void BoxXuongU::startCountdown(float seconds) {
    m_secondsLeft = seconds;
    m_counting = true;
    if (m_seconds)
        m_seconds->setString(std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0f)))));
}

void BoxXuongU::_tick(float dt) {
    // Runs even without a countdown, because onTouchBegan uses it to tell whether the box is still
    // coming in.
    m_shownFor += dt;
    if (!m_counting)
        return;
    m_secondsLeft -= dt;
    // Running out closes the box without calling the confirm callback.
    if (m_secondsLeft <= 0) {
        closeBox();
        return;
    }
    if (m_seconds)
        m_seconds->setString(std::to_string(static_cast<int>(std::ceil(m_secondsLeft))));
}

void BoxXuongU::closeBox() {
    stopAllActions();
    unschedule(kTick);
    m_counting = false;
    fade(0, 0);
    setVisible(false);
}

// Takes a point in the parent's space and measures from the base position, not the current one,
// which is still moving during the glide. Edges count as hits; -1 means no choice was hit.
int BoxXuongU::_choiceAtFinalPlace(const engine::Vec2& point) const {
    const engine::Vec2 local = point - m_basePosition;
    for (int i = 0; i < kChoices; ++i) {
        const WSprite* choice = getChoiceButton(i);
        if (!choice)
            continue;
        const engine::Size size = choice->getContentSize();
        const engine::Vec2 at = choice->getPosition();
        if (std::abs(local.x - at.x) <= size.width / 2 && std::abs(local.y - at.y) <= size.height / 2)
            return i;
    }
    return -1;
}

bool BoxXuongU::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A hidden box declines the touch, leaving it to whatever lies beneath.
    if (!isVisible())
        return false;
    // While the box still glides and fades in, its buttons take no touch: a tap chooses the
    // choice it was aimed at, where that choice comes to stand, and never confirms.
    if (m_shownFor < kShowSeconds && getParent()) {
        const int aimed = _choiceAtFinalPlace(getParent()->convertToNodeSpace(touch->getLocation()));
        if (aimed >= 0)
            chooseXuong(aimed);
    }
    return true;
}
