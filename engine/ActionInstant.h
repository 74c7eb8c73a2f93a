// Actions that act at once: show, hide, place, remove self, call a function.
// Each acts once per start, at its first step (or where a sequence reaches it).
#pragma once

#include <functional>

#include "engine/Action.h"

namespace engine {

class InstantAction : public Action {
public:
    void start(Node* target) override;
    void update(float t) override;

protected:
    InstantAction() : Action(0) {}
    virtual void act() = 0;

private:
    bool m_acted = false;
};

class Show : public InstantAction {
public:
    static Show* create();

protected:
    void act() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();

protected:
    void act() override;
};

class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    explicit Place(const Vec2& position) : m_position(position) {}

protected:
    void act() override;

private:
    Vec2 m_position;
};

// Removes the node from its parent with cleanup (released at the frame's end).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();

protected:
    void act() override;
};

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    void act() override;

private:
    std::function<void()> m_fn;
};

}  // namespace engine
