// The base of every action: something that changes a node over a duration, driven by the stage.
//
// The runner calls start(target) at the action's first step (in the frame after runAction), then
// step(dt) once a frame. A finite action turns elapsed time into a fraction t and calls update(t);
// t is exactly 1 at the duration, and every action writes its exact end value there. Composite
// actions drive their parts through start/update/stop directly.
#pragma once

#include <utility>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // The node it acts on while started, else null.
    Node* getTarget() const { return m_target; }
    double getDuration() const { return m_duration; }
    double getElapsed() const { return m_elapsed; }

    virtual void start(Node* target);
    virtual void step(double dt);
    // t runs from 0 to 1; eased actions may pass values a little outside that range.
    virtual void update(float t);
    virtual bool isDone() const;
    // Leaves the current values as they are.
    virtual void stop();
    // Repeat-forever actions have no end; they cannot be parts of finite compositions.
    virtual bool isFinite() const { return true; }

protected:
    explicit Action(double duration);

    // Linear interpolation that gives `to` exactly at t == 1.
    static float lerp(float from, float to, float t);

    Node* m_target = nullptr;
    double m_duration = 0;
    double m_elapsed = 0;

private:
    int m_tag = kNoTag;
};

// Makes an action with new and autoreleases it (for create() factories).
template <class T, class... Args>
T* makeAction(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

}  // namespace engine
