// The table view with the kit's drag handling.
#include "kit/TableViewCustom.h"

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"

// Replaces the engine table's dragging and fling so that vertical movement stops at the content's
// ends and short tables stay put. A drag must first pass a threshold; after that each move shifts
// the container and leaves its step in m_scrollDistance. Releasing the touch starts the
// deceleration, which repeats that step ever smaller until it is slow or reaches a bound, then
// relocateContainer brings the content back within its limits. The row count is asked of the data
// source each time, so changed data counts at once.
TableViewCustom* TableViewCustom::create(engine::TableViewDataSource* source, const engine::Size& viewSize) {
    auto* table = new TableViewCustom();
    if (!table->init()) {
        table->release();
        return nullptr;
    }
    table->setDataSource(source);
    table->initWithViewSize(viewSize);
    table->autorelease();
    return table;
}

ssize_t TableViewCustom::_rows() {
    engine::TableViewDataSource* source = getDataSource();
    return source ? source->numberOfCellsInTableView(this) : 0;
}

float TableViewCustom::_clampY(float y) const {
    // For content shorter than the view both ends are the resting place at the top.
    return std::clamp(y, minContainerOffset().y, maxContainerOffset().y);
}

bool TableViewCustom::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return engine::TableView::onTouchBegan(touch, event);
}

void TableViewCustom::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !hasTouch(touch))
        return;
    if (m_touches.size() != 1 || !m_dragging) {
        engine::ScrollView::onTouchMoved(touch, event);  // the pinch zoom
        return;
    }
    const engine::Vec2 point = touchPoint(touch);
    m_touchPoints.front() = point;
    engine::Vec2 move = point - m_touchPoint;
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    const engine::Vec2 at = getContainer()->getPosition();
    // Judged by where the container already is, not by where this move would take it.
    const bool outX = at.x < low.x || at.x > high.x;
    const bool outY = at.y < low.y || at.y > high.y;
    float measured = 0;
    switch (getDirection()) {
        case Direction::Vertical:
            move.y *= outY ? kPullShare : 1;
            measured = move.y;
            break;
        case Direction::Horizontal:
            move.x *= outX ? kPullShare : 1;
            measured = move.x;
            break;
        default:
            move.x *= outX ? kPullShare : 1;
            move.y *= outY ? kPullShare : 1;
            measured = move.length();
            break;
    }
    if (!m_touchMoved) {
        const engine::Stage& stage = engine::Stage::instance();
        // Compares a physical length, so the threshold feels alike on different screens: 10 units
        // at a view scale of 2 and 160 dots per inch are 0.125 inches.
        const float inches =
            std::fabs(measured * (stage.getViewScaleX() + stage.getViewScaleY()) / 2 / stage.getDpi());
        // Returning before m_touchPoint is updated lets small moves add up, so a slow drag still
        // gets past the threshold.
        if (inches < kDragThresholdInches)
            return;
        // Without this the content would jump by the whole threshold distance when the drag
        // begins.
        move = engine::Vec2();  // the move that starts the drag moves nothing
    }
    m_touchPoint = point;
    m_touchMoved = true;
    if (getDirection() == Direction::Vertical)
        move.x = 0;
    if (getDirection() == Direction::Horizontal)
        move.y = 0;
    // Tested only after the touch is marked as moved: a short table does not scroll, but the
    // gesture still counts as a drag.
    if (_rows() <= kFixedRows)
        return;
    engine::Vec2 next = at + move;
    const float clamped = _clampY(next.y);
    // A drag held at an end leaves no speed for the fling.
    m_scrollDistance = clamped != next.y ? engine::Vec2() : move;
    next.y = clamped;
    setContentOffset(next, false);
}

void TableViewCustom::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!hasTouch(touch))
        return;
    // Must come before the cancel handling, which drops the touch this test relies on. A tap that
    // never became a drag starts no fling, nor does lifting one of two fingers.
    if (isVisible() && m_touches.size() == 1 && m_touchMoved)
        startDeceleration();
    // Forgotten even while hidden, so a view hidden during a drag does not keep a stale touch.
    // The table view's own end handling (the delegate's cell tap) does not run.
    engine::ScrollView::onTouchCancelled(touch, event);
}

// Corrects only the axes the table scrolls along, leaving the other as it is, and sets no offset
// when the content is already in place.
void TableViewCustom::relocateContainer(bool animated) {
    const engine::Vec2 old = getContentOffset();
    engine::Vec2 to = clampOffset(old);
    const Direction direction = getDirection();
    if (direction != Direction::Horizontal && direction != Direction::Both)
        to.x = old.x;
    if (direction != Direction::Vertical && direction != Direction::Both)
        to.y = old.y;
    if (to != old)
        setContentOffset(to, animated);
}

void TableViewCustom::deaccelerateScrolling(float) {
    // A new drag takes over from a running fling.
    if (m_dragging) {
        stopDeceleration();
        return;
    }
    engine::Vec2 next = getContainer()->getPosition() + m_scrollDistance;
    // Short tables skip this clamp, as they do not scroll by drag either.
    if (_rows() > kFixedRows)
        next.y = _clampY(next.y);
    engine::Vec2 low;
    engine::Vec2 high;
    bounceBounds(low, high);
    // Reduced after use, so the first step of the fling is as long as the last drag move.
    m_scrollDistance = m_scrollDistance * kDecelerationRate;
    setContentOffset(next, false);
    const bool slow =
        std::fabs(m_scrollDistance.x) <= kStopSpeed && std::fabs(m_scrollDistance.y) <= kStopSpeed;
    // Both axes count, whatever the direction.
    const engine::Vec2 at = getContentOffset();
    // Equality counts as reached, so content resting exactly on a bound ends the fling.
    const bool atBound = at.x <= low.x || at.x >= high.x || at.y <= low.y || at.y >= high.y;
    if (slow || atBound) {
        stopDeceleration();
        relocateContainer(true);
    }
}
