// Actions made of actions: one after another (Sequence), all at once (Spawn), n times (Repeat)
// and without end (RepeatForever). Finite parts only, except RepeatForever's own part.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    explicit Sequence(const std::vector<Action*>& actions);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> m_parts;
    std::vector<double> m_ends;  // when each part ends, from the sequence's start
    size_t m_current = 0;
    bool m_currentStarted = false;
};

class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    explicit Spawn(const std::vector<Action*>& actions);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> m_parts;
    std::vector<bool> m_finished;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    Repeat(Action* action, unsigned times);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Action> m_part;
    unsigned m_times;
    unsigned m_done = 0;
    bool m_partStarted = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* action);
    void start(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    bool isFinite() const override { return false; }
    void stop() override;

private:
    RefPtr<Action> m_part;
    double m_partElapsed = 0;
};

}  // namespace engine
