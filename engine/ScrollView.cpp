// The scroll view.
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ClippingRect.h"
#include "engine/Scheduler.h"
#include "engine/Stage.h"

namespace engine {
namespace {
// Shows a container node through a smaller window and scrolls by moving that container, whose
// position is the content offset. The offset is changed by touches, the wheel, a timed animation
// and a glide after a drag; the last two are timers under the keys below, and starting one way of
// moving generally ends another. The bounds come from minContainerOffset and maxContainerOffset,
// and each path reports through notifyScrolled. y grows upwards, so content taller than the view
// shows its top at the lowest offset.
const char* const kOffsetKey = "scrollview.offset";
const char* const kDecelerateKey = "scrollview.decelerate";
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = makeNode<ScrollView>();
    view->initWithViewSize(viewSize, container);
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // The container comes first because setViewSize moves it.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    // Listeners are made once; a repeated init only replaces the container and the view size.
    if (!m_listener) {
        m_listener = TouchListener::create();
        m_listener->setSwallowTouches(true);
        m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        Stage::instance().input().addListener(m_listener.get(), this);
        m_wheel = ScrollListener::create();
        m_wheel->onScroll = [this](const Vec2& at, const Vec2& notches, Event*) {
            return onScroll(at, notches);
        };
        Stage::instance().input().addListener(m_wheel.get(), this);
    }
    return true;
}

// --- Geometry ---

void ScrollView::setContainer(Node* container) {
    if (m_container)
        Node::removeChild(m_container.get());
    m_container = container;
    container->setAnchorPoint(Vec2());
    Node::addChild(container, 0, kNoTag);
    // A new container shows its top.
    container->setPosition(Vec2(0, m_viewSize.height - container->getContentSize().height));
}

void ScrollView::setViewSize(const Size& size) {
    // How far the content's top edge lies above the view's top. With view height 100, content 300
    // and offset -200 it is 0; growing the view to 150 then gives offset -150, and the top edges
    // still meet.
    float top = getContentOffset().y + getContentSize().height * getZoomScale() - m_viewSize.height;
    m_viewSize = size;
    // The base version is named because this class's own setContentSize resizes the container.
    Node::setContentSize(size);
    // The content's top edge keeps its distance from the view's top.
    m_container->setPosition(
        Vec2(getContentOffset().x, size.height + top - getContentSize().height * getZoomScale()));
}

void ScrollView::setContentSize(const Size& size) {
    // Until there is a container, the size goes to the node itself.
    if (!m_container) {
        Node::setContentSize(size);
        return;
    }
    // Content grows downwards, so its top stays put: going from 300 to 400 moves an offset of -200
    // to -300. A change of width alone moves nothing and reports nothing.
    float grown = (size.height - m_container->getContentSize().height) * getZoomScale();
    m_container->setContentSize(size);
    if (grown != 0) {
        m_container->setPosition(getContentOffset() - Vec2(0, grown));
        notifyScrolled();
    }
}

const Size& ScrollView::getContentSize() const {
    // Callers get the content's size, not the window's; that one is m_viewSize.
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

Vec2 ScrollView::minContainerOffset() const {
    Size content = getContentSize() * getZoomScale();
    // For view height 100 and content 300, y runs from -200 (top) to 0 (bottom). Content of height
    // 60 has 40 as both bounds, which pins it to the top. Narrower content is pinned to the left
    // at 0.
    return {std::min(0.0f, m_viewSize.width - content.width), m_viewSize.height - content.height};
}

Vec2 ScrollView::maxContainerOffset() const {
    Size content = getContentSize() * getZoomScale();
    return {0, std::max(0.0f, m_viewSize.height - content.height)};
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset();
    Vec2 hi = maxContainerOffset();
    // std::clamp needs its bounds in order, and the two methods above ensure it: x ends at 0 and
    // starts no higher, and the upper y is never below the lower.
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, float(kOffsetAnimationSeconds));
        return;
    }
    // Setting the offset directly ends a running animation, which would otherwise overwrite it on
    // the next frame.
    if (m_animating) {
        m_animating = false;
        unschedule(kOffsetKey);
    }
    // A view that bounces accepts offsets outside the bounds; coming back is left to
    // relocateContainer.
    m_container->setPosition(m_bounceable ? offset : clampOffset(offset));
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // A glide also moves the container every frame and would pull against the animation.
    stopDeceleration();
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    m_animating = true;
    // Starts from wherever the content is now, so an animation begun during another goes on
    // without a jump.
    m_animationFrom = getContentOffset();
    m_animationTo = offset;
    m_animationSeconds = seconds;
    m_animationElapsed = 0;
    schedule(
        kOffsetKey, [this](float dt) { stepOffsetAnimation(dt); }, 0);
}

void ScrollView::stepOffsetAnimation(float dt) {
    m_animationElapsed += dt;
    // The last step sets the target itself rather than an interpolated value, so no rounding is
    // left over. Before that, 0.125 s into 0.5 s gives t = 0.25.
    bool done = m_animationElapsed + float(kTimeEpsilon) >= m_animationSeconds;
    float t = done ? 1.0f : m_animationElapsed / m_animationSeconds;
    // Moves the container directly, since setContentOffset would cancel this very animation.
    m_container->setPosition(done ? m_animationTo : m_animationFrom + (m_animationTo - m_animationFrom) * t);
    if (done) {
        // Cleared before the notification, so that a delegate can start a new animation from it.
        m_animating = false;
        unschedule(kOffsetKey);
    }
    notifyScrolled();
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 old = getContentOffset();
    Vec2 clamped = clampOffset(old);
    // The axis that does not scroll keeps its value, even outside the bounds.
    if (m_direction == Direction::Vertical)
        clamped.x = old.x;
    if (m_direction == Direction::Horizontal)
        clamped.y = old.y;
    if (clamped != old)
        setContentOffset(clamped, animated);
}

void ScrollView::bounceBounds(Vec2& low, Vec2& high) const {
    low = minContainerOffset();
    high = maxContainerOffset();
    // A bouncing view may glide past its bounds by this share of the view's size.
    if (m_bounceable) {
        Vec2 margin(m_viewSize.width * kBounceShare, m_viewSize.height * kBounceShare);
        low -= margin;
        high += margin;
    }
}

bool ScrollView::isNodeVisible(const Node* node) const {
    float zoom = getZoomScale();
    Vec2 offset = getContentOffset();
    // The window in the container's coordinates: at offset y -200, zoom 2 and view height 100 it
    // covers 100 to 150. The test therefore suits nodes placed directly in the container.
    Rect visible(-offset.x / zoom, -offset.y / zoom, m_viewSize.width / zoom, m_viewSize.height / zoom);
    return visible.intersects(node->getBoundingBox());
}

void ScrollView::notifyScrolled() {
    onScrolled();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

// --- Zoom ---

void ScrollView::setZoomScale(float scale) {
    // The inner max keeps the bounds in order if the largest scale is set below the smallest.
    scale = std::clamp(scale, m_minScale, std::max(m_minScale, m_maxScale));
    if (scale == getZoomScale())
        return;
    // The container's anchor is zero, so it grows from its lower left corner, and the offset is
    // left as it is.
    m_container->setScale(scale);
    onScrolled();
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const {
    return m_container ? m_container->getScale() : 1.0f;
}

// --- Touches ---

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    // Forgetting the touches ends a gesture in progress: its later moves and its end no longer
    // pass hasTouch.
    if (!enabled) {
        m_touches.clear();
        m_touchPoints.clear();
        m_dragging = false;
        m_touchMoved = false;
    }
}

Vec2 ScrollView::touchPoint(const Touch* touch) const {
    // Measured in the view's space, which stays still while the container moves under the finger.
    return convertToNodeSpace(touch->getLocation());
}

bool ScrollView::hasTouch(const Touch* touch) const {
    return std::find(m_touches.begin(), m_touches.end(), touch->getId()) != m_touches.end();
}

void ScrollView::forgetTouch(const Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch->getId());
    if (it == m_touches.end())
        return;
    // The two vectors run in parallel. The point goes first, because erasing from m_touches
    // invalidates the iterator that gives its index.
    m_touchPoints.erase(m_touchPoints.begin() + (it - m_touches.begin()));
    m_touches.erase(it);
    // When one finger of a pinch lifts, m_dragging stays false, so the other does not begin to
    // drag.
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

bool ScrollView::onScroll(const Vec2& location, const Vec2& notches) {
    if (!isVisibleWithAncestors() || !m_touchEnabled || !viewRect().contains(convertToNodeSpace(location)))
        return false;
    // A drag under way keeps the content where the finger holds it.
    if (!m_touches.empty())
        return true;
    const float step = wheelStep();
    Vec2 offset = getContentOffset();
    // Away from the person shows what lies above (or, across, before).
    if (m_direction == Direction::Vertical || m_direction == Direction::Both)
        offset.y -= notches.y * step;
    // In a horizontal view an ordinary wheel scrolls too: with a step of 40, one notch up moves
    // the content 40 to the right, showing what lies before.
    if (m_direction == Direction::Horizontal)
        offset.x += (notches.y - notches.x) * step;
    else if (m_direction == Direction::Both)
        offset.x -= notches.x * step;
    // The wheel stops at the bounds even in a view that bounces.
    Vec2 clamped = clampOffset(offset);
    if (m_direction == Direction::Vertical)
        clamped.x = getContentOffset().x;
    if (m_direction == Direction::Horizontal)
        clamped.y = getContentOffset().y;
    stopDeceleration();
    if (clamped != getContentOffset())
        setContentOffset(clamped, false);
    // Answers true at the bounds too, although nothing moved.
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Two fingers at most: one drags, two zoom.
    if (!isVisibleWithAncestors() || !m_touchEnabled || m_touches.size() >= 2)
        return false;
    Vec2 point = touchPoint(touch);
    if (!viewRect().contains(point))
        return false;
    m_touches.push_back(touch->getId());
    m_touchPoints.push_back(point);
    if (m_touches.size() == 1) {
        m_touchPoint = point;
        m_touchMoved = false;
        // A glide still running sees this flag at its next step and stops, so a finger catches
        // moving content.
        m_dragging = true;
        m_scrollDistance = Vec2();
        m_touchLength = 0;
    } else {
        m_touchPoint = (m_touchPoints[0] + m_touchPoints[1]) / 2;
        m_touchLength = m_touchPoints[0].distance(m_touchPoints[1]);
        // The second finger turns the drag into a pinch.
        m_dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!hasTouch(touch) || !isVisibleWithAncestors())
        return;
    auto at = std::find(m_touches.begin(), m_touches.end(), touch->getId()) - m_touches.begin();
    Vec2 point = touchPoint(touch);
    m_touchPoints[size_t(at)] = point;
    if (m_touches.size() == 1 && m_dragging) {
        Vec2 delta = point - m_touchPoint;
        if (!m_touchMoved) {
            float measured = m_direction == Direction::Vertical     ? delta.y
                             : m_direction == Direction::Horizontal ? delta.x
                                                                    : delta.length();
            const Stage& stage = Stage::instance();
            // Turns view units into inches, so the threshold is the same distance on any screen.
            // 16 units at scales 1.5 and 2.5 make 32 pixels, or 0.2 inches at 160 dpi.
            float inches =
                std::fabs(measured * (stage.getViewScaleX() + stage.getViewScaleY()) / 2 / stage.getDpi());
            // m_touchPoint is not updated here, so small moves add up until they pass the
            // threshold.
            if (inches < kDragThresholdInches)
                return;
            delta = Vec2();  // the move that starts the drag moves nothing
        }
        m_touchPoint = point;
        m_touchMoved = true;
        if (m_direction == Direction::Vertical)
            delta.x = 0;
        if (m_direction == Direction::Horizontal)
            delta.y = 0;
        // The latest move is also the speed at which a glide will start.
        m_scrollDistance = delta;
        setContentOffset(getContentOffset() + delta);
    } else if (m_touches.size() == 2 && !m_dragging) {
        float length = m_touchPoints[0].distance(m_touchPoints[1]);
        // Zoom follows the ratio of finger distances: from 100 to 150 apart, zoom 1 becomes 1.5.
        // The check avoids dividing by zero when both fingers began at one point.
        if (m_touchLength > 0)
            setZoomScale(getZoomScale() * length / m_touchLength);
        m_touchLength = length;
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!hasTouch(touch))
        return;
    // Must come before forgetTouch, which clears m_touchMoved. That call also clears m_dragging,
    // without which the first step of the glide would stop it.
    if (m_touches.size() == 1 && m_touchMoved)
        startDeceleration();
    forgetTouch(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    // A cancelled touch starts no glide, even after a drag.
    forgetTouch(touch);
}

// --- Deceleration ---

void ScrollView::startDeceleration() {
    schedule(
        kDecelerateKey, [this](float dt) { deaccelerateScrolling(dt); }, 0);
}

void ScrollView::stopDeceleration() {
    unschedule(kDecelerateKey);
}

bool ScrollView::isDecelerating() const {
    return isScheduled(kDecelerateKey);
}

void ScrollView::deaccelerateScrolling(float) {
    if (m_dragging) {
        stopDeceleration();
        return;
    }
    setContentOffset(getContentOffset() + m_scrollDistance);
    // Shrinks once per call and ignores dt, so the glide's length is counted in frames.
    m_scrollDistance = m_scrollDistance * kDecelerationRate;
    Vec2 lo;
    Vec2 hi;
    bounceBounds(lo, hi);
    Vec2 at = getContentOffset();
    bool scrollsX = m_direction == Direction::Horizontal || m_direction == Direction::Both;
    bool scrollsY = m_direction == Direction::Vertical || m_direction == Direction::Both;
    // Only axes that scroll count. In a vertical view x usually rests at 0, which is its upper
    // bound without bouncing, and would end every glide at once.
    bool atBound =
        (scrollsX && (at.x <= lo.x || at.x >= hi.x)) || (scrollsY && (at.y <= lo.y || at.y >= hi.y));
    bool slow = std::fabs(m_scrollDistance.x) <= kStopSpeed && std::fabs(m_scrollDistance.y) <= kStopSpeed;
    if (slow || atBound) {
        stopDeceleration();
        // Brings content that glided into the margin back inside the bounds. When it is already
        // inside, this does nothing.
        relocateContainer(true);
    }
}

// --- Tree, drawing and touches of the children ---

void ScrollView::addChild(Node* child, int z, int tag) {
    // Children go into the container so that they scroll with it; only the container itself, or a
    // child added before there is one, is attached to the view.
    if (m_container && child != m_container.get()) {
        m_container->addChild(child, z, tag);
        return;
    }
    Node::addChild(child, z, tag);
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentWorld) {
    if (!m_clipping) {
        Node::visit(list, parentWorld);
        return;
    }
    // The callback names Node::visit explicitly; a virtual call would come back here and never
    // end.
    visitClipped(*this, viewRect(), list, parentWorld,
                 [](Node& node, DrawList& l, const AffineTransform& w) { node.Node::visit(l, w); });
}

bool ScrollView::passesTouchesToChildren(const Vec2& world) const {
    // With clipping on, children that are scrolled out of sight get no touches.
    return !m_clipping || viewRect().contains(convertToNodeSpace(world));
}

}  // namespace engine
