// Touch, key and accelerometer events: the listeners nodes attach and their dispatch.
//
// Listeners are attached to a node and take its place in drawing order. A touch goes front to
// back across the running scene: one-by-one listeners first, each asked to claim it in turn; a
// claimer that swallows hides the touch from everything behind it (all-at-once listeners
// included). Moves, ends and cancels go only to the listeners that took the touch. Listeners of
// nodes outside the running scene get nothing, and a listener dies with its node (or with a
// cleanup). Listeners are not filtered by visibility: handlers decide that themselves.
// The mouse wheel goes front to back at the pointer, like a touch, to the first scroll listener
// that takes it. Typed text goes to the focused edit box. While a modal node shows (the overlay's
// message box), typed text goes to its handler first, and neither text nor the wheel reaches a
// node outside it.
// Main thread only; the back end (or the test rig) feeds events between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// The back button of the device and the escape key of a keyboard.
constexpr int kKeyBack = 6;

class Touch {
public:
    int getId() const { return m_id; }
    // Design (world) coordinates, y up.
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    // Window pixels, y down.
    Vec2 getLocationInView() const;

private:
    friend class Input;
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class Event {
public:
    enum class Type { Touch, Key, Acceleration, Scroll };
    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }
    // The node of the listener being called.
    Node* getCurrentTarget() const { return m_currentTarget; }

private:
    friend class Input;
    Type m_type;
    Node* m_currentTarget = nullptr;
};

class EventListener : public Ref {
public:
    Node* getNode() const { return m_node; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_node != nullptr; }

protected:
    enum class Kind { OneByOne, AllAtOnce, Key, Acceleration, Scroll };
    explicit EventListener(Kind kind) : m_kind(kind) {}

private:
    friend class Input;
    Kind m_kind;
    Node* m_node = nullptr;
    bool m_enabled = true;
};

// One touch at a time: a listener claims a touch by answering true from onTouchBegan.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Read when the listener claims a touch, so it can change at any time.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    TouchListener() : EventListener(Kind::OneByOne) {}

private:
    bool m_swallow = false;
};

// Every touch not swallowed in front of it, without claiming (pinch zoom).
class MultiTouchListener : public EventListener {
public:
    static MultiTouchListener* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    MultiTouchListener() : EventListener(Kind::AllAtOnce) {}
};

// Key presses and releases with numeric codes (kKeyBack for back / escape).
class KeyListener : public EventListener {
public:
    static KeyListener* create();

    std::function<void(int code, Event*)> onKeyPressed;
    std::function<void(int code, Event*)> onKeyReleased;

    KeyListener() : EventListener(Kind::Key) {}
};

// Accelerometer readings, delivered while the accelerometer is switched on.
class AccelerationListener : public EventListener {
public:
    static AccelerationListener* create();

    std::function<void(const Acceleration&, Event*)> onAcceleration;

    AccelerationListener() : EventListener(Kind::Acceleration) {}
};

// The mouse wheel at a point: answers true when it took the turn (nothing behind it gets it).
class ScrollListener : public EventListener {
public:
    static ScrollListener* create();

    // The point in design coordinates; the amount in wheel notches, x to the right, y away from
    // the person (the content moves down to show what lies above).
    std::function<bool(const Vec2& location, const Vec2& notches, Event*)> onScroll;

    ScrollListener() : EventListener(Kind::Scroll) {}
};

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Attaches the listener to the node (retaining it); a listener belongs to one node.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersOf(const Node* node);
    size_t listenerCount() const;

    // Touches in design coordinates.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    size_t activeTouchCount() const { return m_touches.size(); }
    // The listeners that claimed the touch, front to back; empty when it is not down.
    std::vector<TouchListener*> claimersOf(int id) const;

    void keyPressed(int code);
    void keyReleased(int code);

    // The wheel turned by `notches` with the pointer at `location` (design coordinates).
    void scroll(const Vec2& location, const Vec2& notches);

    // Typed text: characters, "\b" (delete one) and "\n" (the return key). With a modal node
    // showing, its handler sees the text first; what it leaves goes to the focused edit box when
    // that box lies inside the modal node. Without one, to the focused edit box.
    void typeText(const std::string& text);
    // The node that holds the input while it shows (null: none shows now), and the handler of
    // text typed meanwhile (true: taken). Either may be empty; the owner clears them when it goes.
    using ModalQuery = std::function<Node*()>;
    using ModalTyping = std::function<bool(const std::string& text)>;
    void setModal(ModalQuery shown, ModalTyping typed);
    // The modal node showing now, or null.
    Node* modalNode() const;

    void setAccelerometerEnabled(bool enabled) { m_accelerometer = enabled; }
    bool isAccelerometerEnabled() const { return m_accelerometer; }
    void acceleration(const Acceleration& reading);

    // Forgets every listener and touch (a fresh stage).
    void clear();

private:
    struct TouchState {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimers;
        std::vector<RefPtr<MultiTouchListener>> multi;
    };
    enum class Phase { Moved, Ended, Cancelled };

    // The listeners of the running scene, front to back; touch dispatch passes its point so that
    // clipping nodes can hide their children.
    std::vector<RefPtr<EventListener>> activeListeners(const Vec2* touchPoint) const;
    void collect(Node* node, const Vec2* touchPoint, std::vector<Node*>& order) const;
    void follow(int id, const Vec2& location, Phase phase);
    // Calls `call` for each live listener of the kind, front to back, until it answers false.
    void each(EventListener::Kind kind, Event& event, const Vec2* touchPoint,
              const std::function<bool(EventListener&)>& call);
    static bool live(const EventListener& listener);

    std::unordered_map<const Node*, std::vector<RefPtr<EventListener>>> m_byNode;
    std::map<int, TouchState> m_touches;
    bool m_accelerometer = false;
    ModalQuery m_modalShown;
    ModalTyping m_modalTyped;
};

}  // namespace engine
