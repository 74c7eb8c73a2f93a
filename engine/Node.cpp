// The scene-tree node.
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionRunner.h"
#include "engine/Input.h"
#include "engine/Stage.h"

namespace engine {
namespace {
// Children of equal z keep their arrival order: a new child goes after its equals.
bool drawsBefore(const Node* a, const Node* b) {
    // Keeps a tree of nodes in drawing order and runs their lifecycle, transforms, timers and
    // actions. The add overloads end in addChild() with z and tag, which links and sorts the child
    // and enters it if the parent is running; the removals meet in detachChild(), which undoes
    // that. Geometry setters only call markDirty(), and nodeToParentTransform() and worldUnder()
    // rebuild their cached matrices when next asked. Timers, actions and listeners live in the
    // stage's services; the node keeps a flag and two counts that tell it whether to ask them.
    return a->getZOrder() < b->getZOrder();
}

float cosDegrees(float degrees) {
    if (degrees == 0)
        return 1;
    return static_cast<float>(std::cos(degrees * M_PI / 180.0));
}
}  // namespace

Node::Node() = default;

// A child may outlive this node if someone else holds a reference, so its parent pointer is
// cleared before the parent's own reference is released.
Node::~Node() {
    for (Node* child : m_children) {
        if (child->m_running)
            child->onExit();
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // existing() can give null, so a node can also be destroyed when there is no stage to
    // unregister from.
    if (Stage* stage = Stage::existing()) {
        if (m_hasTimers)
            stage->scheduler().unscheduleAll(this);
        if (m_actionCount)
            stage->actions().removeAll(this);
        if (m_listenerCount)
            stage->input().removeListenersOf(this);
    }
}

Node* Node::create() {
    return makeNode<Node>();
}

bool Node::init() {
    return true;
}

// --- Tree ---

void Node::addChild(Node* child) {
    addChild(child, child->getZOrder(), child->getTag());
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child->getTag());
}

// The name is set after the add, so under a running parent the child's onEnter() runs before the
// name is in place.
void Node::addChild(Node* child, int z, const std::string& name) {
    addChild(child, z, child->getTag());
    child->setName(name);
}

void Node::addChild(Node* child, int z, int tag) {
    assert(child && "addChild() needs a node.");
    assert(child != this && "A node cannot be its own child.");
    assert(child->m_parent == nullptr && "The node already has a parent; remove it from there first.");
    child->retain();
    child->m_parent = this;
    child->m_tag = tag;
    // The z must be set before insertChild(), which sorts by it. onEnter() comes last so that its
    // hooks find the child already linked to its parent.
    child->m_z = z;
    insertChild(child);
    if (m_running)
        child->onEnter();
}

void Node::insertChild(Node* child) {
    // upper_bound() needs the list already sorted and gives the first child with a greater z:
    // adding z 0 to children at -1, 0, 0, 5 puts the new one just before the 5.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child, drawsBefore);
    m_children.insert(at, child);
}

void Node::detachChild(Node* child, Cleanup cleanup) {
    // Exit and cleanup run while the child is still linked, so its hooks can still reach the
    // parent.
    if (child->m_running)
        child->onExit();
    if (cleanup == Cleanup::Yes)
        child->cleanup();
    // The exit hooks may have changed the children; look the child up again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // A hook that removed the child itself has already given up the parent's reference; going on
    // would give it up twice.
    if (it == m_children.end())
        return;
    m_children.erase(it);
    child->m_parent = nullptr;
    // The parent's reference goes to the frame-end pool: the node outlives the current call.
    child->autorelease();
}

void Node::removeChild(Node* child, Cleanup cleanup) {
    // Null and other nodes' children are ignored, which lets the removals by tag or name pass on a
    // failed look-up unchecked.
    if (child == nullptr || child->m_parent != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeAllChildren(Cleanup cleanup) {
    // Detaching edits m_children, so the loop walks a copy. The parent check skips children that
    // an earlier child's exit hook has already removed or moved elsewhere.
    std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this)
            detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, Cleanup cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, Cleanup cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeFromParent(Cleanup cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

void Node::setZOrder(int z) {
    m_z = z;
    if (!m_parent)
        return;
    // The node is taken out before it is inserted again, because its new z may no longer fit its
    // old place and the search needs a sorted list. Setting the same z still moves it: with A and
    // B both at 0, setting A to 0 puts it behind B.
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent->insertChild(this);
}

// --- Visual state ---

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchor = anchor;
    markDirty();
}

// The size feeds the transform because the anchor is a fraction of it: the same anchor means
// another point once the size changes.
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markDirty();
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    markDirty();
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
    markDirty();
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
    markDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    m_rotationX = degrees.x;
    m_rotationY = degrees.y;
    m_rotation = degrees.z;
    markDirty();
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible)
            return false;
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
}

void Node::setColor(const Color3& color) {
    m_color = color;
}

// --- Space conversions ---

AffineTransform Node::nodeToParentTransform() const {
    if (m_transformDirty) {
        // A turn about the vertical (or horizontal) axis seen head-on narrows the node by the
        // cosine of the angle; half a turn mirrors it.
        float sx = m_scaleX * cosDegrees(m_rotationY);
        float sy = m_scaleY * cosDegrees(m_rotationX);
        Vec2 anchorPoint(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
        // Read from the bottom up: a point is shifted so that the anchor is the origin, then
        // scaled, rotated and moved to the position. With size 100 by 50 and anchor (0.5, 0.5),
        // local point (50, 25) becomes (0, 0), which scale and rotation leave alone, and so lands
        // exactly on m_position.
        m_transform = AffineTransform::translation(m_position.x, m_position.y)
                          .after(AffineTransform::rotation(m_rotation))
                          .after(AffineTransform::scaling(sx, sy))
                          .after(AffineTransform::translation(-anchorPoint.x, -anchorPoint.y));
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform is applied after those below it, so the walk goes upwards from the
    // node. It does not use the matrix kept by visit(), so it also holds for moves made since the
    // last draw.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}

// With size 100 by 50 and anchor (0.5, 0.5), local point (60, 25) comes back as (10, 0).
Vec2 Node::convertToNodeSpaceAnchored(const Vec2& world) const {
    return convertToNodeSpace(world) -
           Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertToWorldSpaceAnchored(const Vec2& local) const {
    return convertToWorldSpace(local +
                               Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height));
}

Rect Node::getBoundingBox() const {
    // The node's own size, not the virtual getContentSize(): a scroll view answers that with its
    // container's size, but its box in the parent is the view rectangle.
    return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- Lifecycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by a hook is entered at once by addChild(); the check
    // on m_running below then keeps a child from being entered twice.
    m_running = true;
    // Hooks may add or remove children; walk a retained copy.
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
    }
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit hook is not entered under a node that
    // is leaving.
    m_running = false;
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this && child->m_running)
            child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (m_listenerCount)
        Stage::instance().input().removeListenersOf(this);
    for (Node* child : m_children)
        child->cleanup();
}

void Node::update(float) {}

// --- Timers ---

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node, so the timer must not outlive it; the
    // destructor unschedules whatever is left. The call to update() is virtual and reaches the
    // subclass.
    Stage::instance().scheduler().scheduleUpdate(this, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (m_hasTimers)
        Stage::instance().scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, Scheduler::Callback fn, double interval, unsigned times,
                    double delay) {
    Stage::instance().scheduler().schedule(this, key, std::move(fn), interval, times, delay);
}

// A delay of 2 is passed on as interval 2, one firing and no extra delay.
void Node::scheduleOnce(const std::string& key, Scheduler::Callback fn, double delay) {
    // Without a delay the single firing comes after one interval; put the wait there.
    Stage::instance().scheduler().schedule(this, key, std::move(fn), delay, 1, 0);
}

void Node::unschedule(const std::string& key) {
    if (m_hasTimers)
        Stage::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    if (m_hasTimers)
        Stage::instance().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_hasTimers && Stage::instance().scheduler().isScheduled(this, key);
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    assert(action && "runAction() needs an action.");
    Stage::instance().actions().add(action, this);
    return action;
}

void Node::stopAction(Action* action) {
    // With a count of zero there is nothing to stop, so the stage is not asked for at all; the
    // other action calls do the same.
    if (m_actionCount)
        Stage::instance().actions().remove(action, this);
}

void Node::stopActionByTag(int tag) {
    if (m_actionCount)
        Stage::instance().actions().removeByTag(tag, this);
}

void Node::stopAllActions() {
    if (m_actionCount)
        Stage::instance().actions().removeAll(this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionCount ? Stage::instance().actions().findByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return m_actionCount;
}

// --- Drawing ---

void Node::visit(DrawList& list, const AffineTransform& parentWorld) {
    // Returning here leaves out the whole subtree, so a visible child of a hidden node is not
    // drawn either.
    if (!m_visible)
        return;
    const AffineTransform& world = worldUnder(parentWorld);
    size_t i = 0;
    // Children are sorted by z, so the negative ones come first and one index serves both loops.
    // With z values -2, -1, 0 and 3, two children are visited, then this node draws, then the last
    // two follow.
    for (; i < m_children.size() && m_children[i]->m_z < 0; ++i)
        m_children[i]->visit(list, world);
    draw(list, world);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(list, world);
}

const AffineTransform& Node::worldUnder(const AffineTransform& parentWorld) {
    // m_worldValid is kept apart from m_transformDirty because a space conversion between two
    // visits clears the latter; with one flag, the move would go unnoticed here. Comparing the
    // parent's matrix catches moves further up, since ancestors do not mark their descendants
    // dirty.
    if (!m_worldValid || !(parentWorld == m_worldParent)) {
        m_worldParent = parentWorld;
        m_world = parentWorld.after(nodeToParentTransform());
        m_worldValid = true;
    }
    return m_world;
}

void Node::draw(DrawList&, const AffineTransform&) {}

bool Node::passesTouchesToChildren(const Vec2&) const {
    return true;
}

}  // namespace engine
