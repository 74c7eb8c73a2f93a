// The scene-tree node: children, visual state, lifecycle, timers, actions and space conversions.
//
// Children are kept stably sorted by z, then by the order they arrived. A parent holds one
// reference to each child. Removing a child detaches it at once (its exit hooks run) and hands the
// parent's reference to the frame-end pool, so a node is never destroyed inside its own callback.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;

// Whether a removed node also loses its actions, timers and touch/key listeners.
enum class Cleanup { No, Yes };

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    // A new, initialised, autoreleased node.
    static Node* create();
    // Subclasses set themselves up here; answering false makes their create() give null.
    virtual bool init();

    // --- Tree ---
    void addChild(Node* child);
    void addChild(Node* child, int z);
    // The one virtual add: containers (a scroll view) redirect children here. Sets the tag.
    virtual void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    virtual void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes);
    virtual void removeAllChildren(Cleanup cleanup = Cleanup::Yes);
    void removeChildByTag(int tag, Cleanup cleanup = Cleanup::Yes);
    void removeChildByName(const std::string& name, Cleanup cleanup = Cleanup::Yes);
    void removeFromParent(Cleanup cleanup = Cleanup::Yes);

    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    // The first child in drawing order with that tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // Changing z moves the node behind the siblings of the same z that arrived before it.
    void setZOrder(int z);
    int getZOrder() const { return m_z; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // --- Visual state ---
    // The position of the anchor point in the parent's space. Move actions use this setter.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // In content-size units: (0, 0) bottom-left, (1, 1) top-right.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return m_contentSize; }

    // Uniform scale. Scale actions write x and y through the non-virtual setters below, so an
    // override of this one keeps its own meaning.
    virtual void setScale(float scale);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (both are equal after setScale).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, positive clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Degrees about the x, y (vertical) and z axes; z is the 2D rotation. Kept as given: a
    // (0, 180, 0) rotation reads back as (0, 180, 0) and draws mirrored.
    void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return {m_rotationX, m_rotationY, m_rotation}; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // This node and every ancestor are visible.
    bool isVisibleWithAncestors() const;

    // An exact byte, never passed on to children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3& color);
    const Color3& getColor() const { return m_color; }

    // --- What the node shows (look-ups and tree dumps: NodeQuery) ---
    // The text the node shows, or empty: a label's text, an edit box's text or placeholder.
    virtual std::string getShownText() const { return std::string(); }
    // The picture or frame name the node shows, or empty.
    virtual std::string getShownPicture() const { return std::string(); }
    // The text-table key the node's text was filled from, or empty. Whoever fills a text from
    // the text table sets it after the text; a label forgets it when its text is set again.
    void setTextKey(const std::string& key) { m_textKey = key; }
    const std::string& getTextKey() const { return m_textKey; }

    // --- Space conversions ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    // Relative to the anchor point: the anchor is (0, 0).
    Vec2 convertToNodeSpaceAnchored(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToWorldSpaceAnchored(const Vec2& local) const;
    // The node's own content rectangle in the parent's space (a scroll view's is its view
    // rectangle, whatever the size of its container).
    Rect getBoundingBox() const;

    // --- Lifecycle ---
    // Entering a running tree (or being started on its own, for a node that belongs to no
    // scene) makes the node and its children running; overrides call the base first.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Drops this node's and its descendants' actions, timers and listeners.
    virtual void cleanup();
    // The per-frame callback, once scheduleUpdate() was called.
    virtual void update(float dt);

    // --- Timers (they run only while the node is running, and vanish with it) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(const std::string& key, Scheduler::Callback fn, double interval,
                  unsigned times = Scheduler::kForever, double delay = 0);
    void scheduleOnce(const std::string& key, Scheduler::Callback fn, double delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    // Pauses or resumes this node's timers and actions.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // Whether this node's timers and actions run now: running and not paused.
    bool isTicking() const { return m_running && !m_paused; }

    // --- Actions ---
    // Starts the action on this node; it takes its first step in the next frame.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    // Stops the first running action with that tag.
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Drawing and touches ---
    // Adds this subtree to the draw list in drawing order: children below z 0, this node's own
    // content (draw), then the other children. Invisible nodes add nothing.
    virtual void visit(DrawList& list, const AffineTransform& parentWorld);
    // Touch dispatch asks before it looks at the children's listeners; a clipping node answers
    // false for points outside its rectangle.
    virtual bool passesTouchesToChildren(const Vec2& world) const;

    Node();

protected:
    ~Node() override;
    // This node's own content; a plain node draws nothing.
    virtual void draw(DrawList& list, const AffineTransform& world);

private:
    friend class Scheduler;
    friend class ActionRunner;
    friend class Input;

    void insertChild(Node* child);
    void detachChild(Node* child, Cleanup cleanup);
    void noteScheduled() { m_hasTimers = true; }
    void markDirty() {
        m_transformDirty = true;
        m_worldValid = false;
    }
    // The world transform under that parent transform, kept from the last visit while neither
    // this node's own transform nor its parent's changed.
    const AffineTransform& worldUnder(const AffineTransform& parentWorld);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    int m_z = 0;
    int m_tag = kNoTag;
    std::string m_name;
    std::string m_textKey;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_rotationX = 0;
    float m_rotationY = 0;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3 m_color;

    bool m_running = false;
    bool m_paused = false;
    bool m_hasTimers = false;
    unsigned m_actionCount = 0;
    unsigned m_listenerCount = 0;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;
    bool m_worldValid = false;
    AffineTransform m_worldParent;
    AffineTransform m_world;
};

// Makes a T with new, runs init() and autoreleases it; gives null when init() fails. For the
// create() factories of node classes.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
