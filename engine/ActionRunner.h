// Runs the actions of every node, once a frame, in the order they were started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class ActionRunner {
public:
    ActionRunner() = default;
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    // The action takes its first step in the frame after the current one.
    void add(Action* action, Node* target);
    // Removal is safe from inside any action, including the one removed.
    void remove(Action* action, const Node* target);
    void removeByTag(int tag, const Node* target);
    void removeAll(const Node* target);
    Action* findByTag(int tag, const Node* target) const;
    size_t count() const { return m_live; }

    // Marks the start of a frame: actions added from now on wait for the next one.
    void beginFrame(uint64_t frame) { m_frame = frame; }
    // Steps every action of a running, unpaused node that was added before this frame began.
    void tick(double dt);
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        uint64_t frame = 0;
        bool dead = false;
    };

    void kill(Entry& entry);
    void compact();

    std::vector<Entry> m_entries;
    uint64_t m_frame = 0;
    size_t m_live = 0;
    bool m_ticking = false;
};

}  // namespace engine
