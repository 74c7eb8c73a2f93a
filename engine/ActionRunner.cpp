// The action runner. Removed entries are only marked while a tick walks the list and are swept
// at its end, so actions can stop themselves and each other from their own callbacks.
#include "engine/ActionRunner.h"

#include <algorithm>
#include <cassert>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

void ActionRunner::add(Action* action, Node* target) {
    assert(!action->getTarget() && "The action is already running; make another one for this node.");
    m_entries.push_back(Entry{RefPtr<Action>(action), target, m_frame, false});
    ++target->m_actionCount;
    ++m_live;
}

void ActionRunner::kill(Entry& entry) {
    entry.dead = true;
    --entry.target->m_actionCount;
    --m_live;
    RefPtr<Action> action = entry.action;
    if (action->getTarget())
        action->stop();
}

void ActionRunner::remove(Action* action, const Node* target) {
    for (auto& entry : m_entries) {
        if (!entry.dead && entry.target == target && entry.action == action) {
            kill(entry);
            break;
        }
    }
    compact();
}

void ActionRunner::removeByTag(int tag, const Node* target) {
    for (auto& entry : m_entries) {
        if (!entry.dead && entry.target == target && entry.action->getTag() == tag) {
            kill(entry);
            break;
        }
    }
    compact();
}

void ActionRunner::removeAll(const Node* target) {
    for (auto& entry : m_entries) {
        if (!entry.dead && entry.target == target)
            kill(entry);
    }
    compact();
}

Action* ActionRunner::findByTag(int tag, const Node* target) const {
    for (const auto& entry : m_entries) {
        if (!entry.dead && entry.target == target && entry.action->getTag() == tag)
            return entry.action.get();
    }
    return nullptr;
}

void ActionRunner::tick(double dt) {
    const uint64_t frame = m_frame;
    m_ticking = true;
    // Actions added during the walk are appended past `count` and wait for the next frame.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead || m_entries[i].frame >= frame)
            continue;
        Node* target = m_entries[i].target;
        if (!target->isTicking())
            continue;
        // Neither the node nor the action dies inside the action's own step.
        RefPtr<Node> keepTarget(target);
        RefPtr<Action> action = m_entries[i].action;
        if (!action->getTarget())
            action->start(target);
        action->step(dt);
        if (!m_entries[i].dead && action->isDone())
            kill(m_entries[i]);
    }
    m_ticking = false;
    compact();
}

void ActionRunner::compact() {
    if (m_ticking)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.dead; }),
                    m_entries.end());
}

void ActionRunner::clear() {
    for (auto& entry : m_entries) {
        if (!entry.dead)
            kill(entry);
    }
    m_entries.clear();
}

}  // namespace engine
