// Event dispatch. Every dispatch works on retained copies of the listeners it calls, and a node
// stays alive until its listener's callback returns, so handlers may remove anything.
#include "engine/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/Action.h"
#include "engine/EditBox.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Stage.h"

namespace engine {
namespace {
// Keeps listeners under their nodes and turns touches, keys, wheel steps, typed text and
// accelerometer readings into calls on them. For most events each() takes a front-to-back list
// from activeListeners() and calls the live listeners of the right kind. touchBegan() also records
// in m_touches who takes part, and follow() sends later events of that id to the same listeners
// without a new search. A modal node, when shown, limits scrolling and typing to its own subtree.
template <class T>
T* autoreleased() {
    return makeAction<T>();
}
}  // namespace

Vec2 Touch::getLocationInView() const {
    return Stage::instance().designToView(m_location);
}

TouchListener* TouchListener::create() {
    return autoreleased<TouchListener>();
}
MultiTouchListener* MultiTouchListener::create() {
    return autoreleased<MultiTouchListener>();
}
KeyListener* KeyListener::create() {
    return autoreleased<KeyListener>();
}
AccelerationListener* AccelerationListener::create() {
    return autoreleased<AccelerationListener>();
}
ScrollListener* ScrollListener::create() {
    return autoreleased<ScrollListener>();
}

// --- Registry ---

void Input::addListener(EventListener* listener, Node* node) {
    assert(listener && node && "addListener() needs a listener and its node.");
    // m_node doubles as the mark of being attached, so a listener belongs to one node at a time
    // and has to be removed before it can move to another.
    assert(!listener->m_node && "The listener is already attached to a node.");
    listener->m_node = node;
    // The registry retains the listener but holds the node as a bare pointer, so a node's
    // listeners must be removed before it is destroyed.
    m_byNode[node].emplace_back(listener);
    // This count lets collect() pass over nodes without listeners with no map lookup; it has to
    // match the list's size.
    ++node->m_listenerCount;
}

void Input::removeListener(EventListener* listener) {
    if (!listener || !listener->m_node)
        return;
    Node* node = listener->m_node;
    auto it = m_byNode.find(node);
    if (it == m_byNode.end())
        return;
    // The list may hold the last reference; without this one the lines after the erase could touch
    // a destroyed listener.
    RefPtr<EventListener> keep(listener);
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    listener->m_node = nullptr;
    --node->m_listenerCount;
    if (list.empty())
        m_byNode.erase(it);
}

void Input::removeListenersOf(const Node* node) {
    auto it = m_byNode.find(node);
    if (it == m_byNode.end())
        return;
    // The list leaves the map first, so listeners are released at the end of the function, when
    // the registry is consistent again.
    std::vector<RefPtr<EventListener>> list = std::move(it->second);
    m_byNode.erase(it);
    for (auto& listener : list) {
        --listener->m_node->m_listenerCount;
        listener->m_node = nullptr;
    }
}

size_t Input::listenerCount() const {
    size_t n = 0;
    for (const auto& entry : m_byNode)
        n += entry.second.size();
    return n;
}

void Input::clear() {
    // The keys are copied because removeListenersOf() erases entries, which would invalidate an
    // iterator over the map.
    std::vector<const Node*> nodes;
    for (const auto& entry : m_byNode)
        nodes.push_back(entry.first);
    for (const Node* node : nodes)
        removeListenersOf(node);
    m_touches.clear();
    m_accelerometer = false;
    m_modalShown = nullptr;
    m_modalTyped = nullptr;
}

bool Input::live(const EventListener& listener) {
    // Asked just before a callback, since an earlier handler of the same event may have removed or
    // disabled this listener or taken its node out of the running scene.
    return listener.m_node && listener.m_enabled && listener.m_node->isRunning();
}

// --- Order ---

void Input::collect(Node* node, const Vec2* touchPoint, std::vector<Node*>& order) const {
    // Lists nodes back to front: children with negative z, the node itself, then the rest.
    // Children with z -1, 0 and 2 give -1, node, 0, 2. The first loop stops at the first z of 0 or
    // more, so the children must already be sorted by z.
    const auto& children = node->getChildren();
    // Without a touch point the whole tree is walked. A node that holds a touch back from its
    // children is still listed itself.
    bool reach = !touchPoint || node->passesTouchesToChildren(*touchPoint);
    size_t i = 0;
    if (reach) {
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
            collect(children[i], touchPoint, order);
    }
    if (node->m_listenerCount)
        order.push_back(node);
    if (reach) {
        for (; i < children.size(); ++i)
            collect(children[i], touchPoint, order);
    }
}

std::vector<RefPtr<EventListener>> Input::activeListeners(const Vec2* touchPoint) const {
    std::vector<RefPtr<EventListener>> result;
    Scene* scene = Stage::instance().getRunningScene();
    if (!scene || m_byNode.empty())
        return result;
    std::vector<Node*> order;
    collect(scene, touchPoint, order);
    // Walking backwards puts the front node first, while listeners of one node keep the order in
    // which they were added.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto found = m_byNode.find(*it);
        if (found == m_byNode.end())
            continue;
        result.insert(result.end(), found->second.begin(), found->second.end());
    }
    return result;
}

void Input::each(EventListener::Kind kind, Event& event, const Vec2* touchPoint,
                 const std::function<bool(EventListener&)>& call) {
    // The list is a snapshot: a listener added by a handler waits for the next event, and one
    // removed is skipped by live().
    for (auto& listener : activeListeners(touchPoint)) {
        if (listener->m_kind != kind || !live(*listener))
            continue;
        RefPtr<Node> keepNode(listener->m_node);
        event.m_currentTarget = listener->m_node;
        if (!call(*listener))
            break;
    }
}

// --- Touches ---

void Input::touchBegan(int id, const Vec2& location) {
    Touch touch;
    touch.m_id = id;
    touch.m_location = touch.m_previous = touch.m_start = location;
    TouchState state;
    Event event(Event::Type::Touch);
    bool swallowed = false;
    each(EventListener::Kind::OneByOne, event, &location, [&](EventListener& listener) {
        auto& one = static_cast<TouchListener&>(listener);
        // Returning true claims the touch. A listener that declines, or has no onTouchBegan, hears
        // nothing more of this touch.
        if (!one.onTouchBegan || !one.onTouchBegan(&touch, &event))
            return true;
        state.claimers.emplace_back(&one);
        // A swallowing claimer ends the search. If A claims without swallowing and B behind it
        // claims and swallows, both follow the touch, C behind them is not asked, and the
        // all-at-once listeners are left out.
        swallowed = one.isSwallowTouches();
        return !swallowed;
    });
    if (!swallowed) {
        std::vector<Touch*> touches{&touch};
        each(EventListener::Kind::AllAtOnce, event, &location, [&](EventListener& listener) {
            auto& all = static_cast<MultiTouchListener&>(listener);
            // Recorded even without an onTouchesBegan, so that its move and end handlers still get
            // called.
            state.multi.emplace_back(&all);
            if (all.onTouchesBegan)
                all.onTouchesBegan(touches, &event);
            return true;
        });
    }
    state.touch = touch;
    // Stored after the handlers have run, so claimersOf() does not show this touch during them. A
    // state left under the same id is replaced.
    m_touches[id] = std::move(state);
}

std::vector<TouchListener*> Input::claimersOf(int id) const {
    std::vector<TouchListener*> claimers;
    auto it = m_touches.find(id);
    if (it != m_touches.end()) {
        for (const auto& one : it->second.claimers)
            claimers.push_back(one.get());
    }
    return claimers;
}

void Input::follow(int id, const Vec2& location, Phase phase) {
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    // The state leaves the table before the handlers run when the touch ends, so a handler that
    // starts a new touch with the same id does not disturb this one.
    TouchState state;
    // For a move this points into the table, so the new location stays there as the starting point
    // of the next move.
    TouchState* current = &it->second;
    if (phase != Phase::Moved) {
        state = std::move(it->second);
        m_touches.erase(it);
        current = &state;
    }
    Touch& touch = current->touch;
    // The old location has to be saved before it is overwritten: a move from (10, 10) to (15, 10)
    // reports (10, 10) as previous.
    touch.m_previous = touch.m_location;
    touch.m_location = location;
    // Copied because a handler may change the table, for example through clear(), and leave
    // `current` dangling.
    std::vector<RefPtr<TouchListener>> claimers = current->claimers;
    std::vector<RefPtr<MultiTouchListener>> multi = current->multi;
    Touch copy = touch;  // handlers get a touch that outlives changes to the table
    Event event(Event::Type::Touch);
    // Sets the event's target and returns a reference to its node; the caller must hold that
    // reference until the handler returns.
    auto prepare = [&](EventListener& listener) {
        event.m_currentTarget = listener.m_node;
        return RefPtr<Node>(listener.m_node);
    };
    for (auto& one : claimers) {
        auto& fn = phase == Phase::Moved   ? one->onTouchMoved
                   : phase == Phase::Ended ? one->onTouchEnded
                                           : one->onTouchCancelled;
        // A skipped listener stays in the touch's state: one disabled during a move gets the next
        // event if it is enabled again by then.
        if (!live(*one) || !fn)
            continue;
        RefPtr<Node> keepNode = prepare(*one);
        fn(&copy, &event);
    }
    std::vector<Touch*> touches{&copy};
    for (auto& all : multi) {
        auto& fn = phase == Phase::Moved   ? all->onTouchesMoved
                   : phase == Phase::Ended ? all->onTouchesEnded
                                           : all->onTouchesCancelled;
        if (!live(*all) || !fn)
            continue;
        RefPtr<Node> keepNode = prepare(*all);
        fn(touches, &event);
    }
}

void Input::touchMoved(int id, const Vec2& location) {
    follow(id, location, Phase::Moved);
}
void Input::touchEnded(int id, const Vec2& location) {
    follow(id, location, Phase::Ended);
}
void Input::touchCancelled(int id, const Vec2& location) {
    follow(id, location, Phase::Cancelled);
}

// --- Keys and the accelerometer ---

void Input::keyPressed(int code) {
    Event event(Event::Type::Key);
    each(EventListener::Kind::Key, event, nullptr, [&](EventListener& listener) {
        auto& key = static_cast<KeyListener&>(listener);
        if (key.onKeyPressed)
            key.onKeyPressed(code, &event);
        // Keys are not swallowed: each live key listener hears them, front to back.
        return true;
    });
}

void Input::keyReleased(int code) {
    Event event(Event::Type::Key);
    each(EventListener::Kind::Key, event, nullptr, [&](EventListener& listener) {
        auto& key = static_cast<KeyListener&>(listener);
        if (key.onKeyReleased)
            key.onKeyReleased(code, &event);
        return true;
    });
}

// --- The wheel and typed text ---

namespace {
// Climbs the parents from `node`; the holder counts as inside itself, and a null node gives false.
bool inside(const Node* node, const Node* holder) {
    for (; node; node = node->getParent()) {
        if (node == holder)
            return true;
    }
    return false;
}
}  // namespace

void Input::setModal(ModalQuery shown, ModalTyping typed) {
    m_modalShown = std::move(shown);
    m_modalTyped = std::move(typed);
}

Node* Input::modalNode() const {
    return m_modalShown ? m_modalShown() : nullptr;
}

void Input::scroll(const Vec2& location, const Vec2& notches) {
    // Asked once and retained, so a handler that closes the modal node does not open the rest of
    // the scene to this same wheel step.
    RefPtr<Node> modal(modalNode());
    Event event(Event::Type::Scroll);
    each(EventListener::Kind::Scroll, event, &location, [&](EventListener& listener) {
        // Skipping returns true to keep the search going, since a listener inside the modal node
        // may come later.
        if (modal && !inside(listener.m_node, modal.get()))
            return true;
        auto& wheel = static_cast<ScrollListener&>(listener);
        // The first handler that returns true takes the wheel step; a listener without a handler
        // lets it pass.
        return !(wheel.onScroll && wheel.onScroll(location, notches, &event));
    });
}

void Input::typeText(const std::string& text) {
    RefPtr<Node> modal(modalNode());
    // The modal's own typing handler is asked first; if it returns false, the text can still go to
    // a focused box inside the modal node.
    if (modal && m_modalTyped && m_modalTyped(text))
        return;
    EditBox* box = EditBox::focused();
    if (!box || (modal && !inside(box, modal.get())))
        return;
    // insertText() calls the delegate, which may remove the box from the scene while it is still
    // working.
    RefPtr<Node> keep(box);
    box->insertText(text);
}

void Input::acceleration(const Acceleration& reading) {
    // Readings are dropped while the accelerometer is off, which is also the state clear() leaves.
    if (!m_accelerometer)
        return;
    Event event(Event::Type::Acceleration);
    each(EventListener::Kind::Acceleration, event, nullptr, [&](EventListener& listener) {
        auto& accel = static_cast<AccelerationListener&>(listener);
        if (accel.onAcceleration)
            accel.onAcceleration(reading, &event);
        return true;
    });
}

}  // namespace engine
