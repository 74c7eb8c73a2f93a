// A view onto a larger container that touches drag, with offset clamping or bounce, a 0.3 s
// animated offset, deceleration after a fling and pinch zoom.
//
// Offsets: the container's origin is its bottom-left; the content offset is the container's
// position in the view, so an offset of y = 0 shows the bottom of the content and the minimum
// offset y (view height - content height) shows its top. Content shorter or narrower than the
// view keeps its top-left corner at the view's top-left. Changing the content size keeps the
// content's top edge where it was. Children added to the view go into the container.
//
// The touch handlers, the offset setter, relocation and the deceleration step are virtual, so a
// subclass may replace the drag behaviour and still use the rest.
#pragma once

#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Node {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static constexpr double kOffsetAnimationSeconds = 0.3;
    // Each deceleration step keeps this share of the speed.
    static constexpr float kDecelerationRate = 0.95f;
    // Speeds at or below this many points a frame end the deceleration.
    static constexpr float kStopSpeed = 1.0f;
    // A drag starts once a touch moved this many inches.
    static constexpr float kDragThresholdInches = 0.04375f;
    // How far beyond the ends a bouncing view may be dragged, as a share of the view size.
    static constexpr float kBounceShare = 0.5f;

    // A view of that size over `container`, or over a new empty container.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // --- Geometry ---
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container.get(); }
    void setContainer(Node* container);
    // The content size is the container's (unscaled); the top edge stays in place.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The container's position.
    Vec2 getContentOffset() const;
    // Animated: glides there in kOffsetAnimationSeconds. Not animated: clamped into the offset
    // range unless the view bounces, placed, and the delegate told.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    bool isAnimatingOffset() const { return m_animating; }
    // Moves the container back into the offset range on the scrolling axes.
    virtual void relocateContainer(bool animated);
    // How far the container may go: the offset range, widened by kBounceShare of the view size
    // when the view bounces.
    void bounceBounds(Vec2& low, Vec2& high) const;
    // Whether any part of the node's bounding box shows in the view.
    bool isNodeVisible(const Node* node) const;

    // --- Behaviour ---
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // --- Zoom ---
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }

    // --- Touch state ---
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    const std::vector<int>& getTouchIds() const { return m_touches; }
    bool hasTouch(const Touch* touch) const;
    // The speed kept for the fling, in points a frame.
    const Vec2& getScrollDistance() const { return m_scrollDistance; }
    bool isDecelerating() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // One step of the fling, run every frame after a drag ends while moving.
    virtual void deaccelerateScrolling(float dt);
    // The mouse wheel at a design point: inside the view it moves the content by about one row a
    // notch (a horizontal view takes the vertical wheel too) and is taken, even at an end.
    virtual bool onScroll(const Vec2& location, const Vec2& notches);

    void addChild(Node* child, int z, int tag) override;
    void visit(DrawList& list, const AffineTransform& parentWorld) override;
    bool passesTouchesToChildren(const Vec2& world) const override;

    ScrollView() = default;

protected:
    // Called after every offset change, before the delegate hears of it.
    virtual void onScrolled() {}
    // How far one notch of the wheel moves the content.
    virtual float wheelStep() const { return kWheelStep; }
    static constexpr float kWheelStep = 40;
    // Node-space point of a touch.
    Vec2 touchPoint(const Touch* touch) const;
    // The rectangle of the view in its own space.
    Rect viewRect() const { return Rect(Vec2(), m_viewSize); }
    void startDeceleration();
    void stopDeceleration();
    // Refreshes what depends on the offset (a table's cells) and tells the delegate; a subclass
    // that places the container itself calls this afterwards.
    void notifyScrolled();
    Vec2 clampOffset(const Vec2& offset) const;

    // Touch bookkeeping that subclasses' handlers share.
    std::vector<int> m_touches;
    // The last node-space point of each touch in m_touches.
    std::vector<Vec2> m_touchPoints;
    Vec2 m_touchPoint;
    float m_touchLength = 0;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_scrollDistance;

private:
    void forgetTouch(const Touch* touch);
    void stepOffsetAnimation(float dt);

    RefPtr<Node> m_container;
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_touchEnabled = true;
    RefPtr<TouchListener> m_listener;
    RefPtr<ScrollListener> m_wheel;
    ScrollViewDelegate* m_delegate = nullptr;
    float m_minScale = 1;
    float m_maxScale = 1;

    bool m_animating = false;
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    float m_animationSeconds = 0;
    float m_animationElapsed = 0;
};

}  // namespace engine
