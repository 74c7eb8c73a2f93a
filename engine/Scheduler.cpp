// Timers and posted tasks. Entries live in shared pointers so that a callback that removes its own
// timer (or destroys its target) keeps running on a live function object until it returns.
#include "engine/Scheduler.h"

#include <algorithm>
#include <chrono>

#include "engine/Node.h"

namespace engine {
// Runs callbacks from two lists, one called on every tick and one by elapsed time, and keeps a
// separate queue of tasks handed over from other threads. Each tick walks a copy of a list, so
// callbacks may add and remove entries freely; an entry taken out meanwhile is still in the copy,
// and its removed flag is what stops it. Only the posted queue is guarded by a mutex, so the timer
// calls belong to the main thread.
struct Scheduler::Entry {
    const void* target = nullptr;
    Node* node = nullptr;  // set when the target is a node: the timer runs only while it runs
    std::string key;
    Callback fn;
    double interval = 0;
    unsigned timesLeft = kForever;
    double delay = 0;
    double elapsed = 0;
    bool inDelay = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::add(EntryList& list, const void* target, const Node* node, const std::string& key,
                    Callback fn, double interval, unsigned times, double delay) {
    // Replacing flags the old entry as well as erasing it, so a tick in progress will not fire it
    // again.
    removeWhere(list, target, &key);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->node = const_cast<Node*>(node);
    entry->key = key;
    entry->fn = std::move(fn);
    entry->interval = std::max(0.0, interval);
    entry->timesLeft = times;
    entry->delay = std::max(0.0, delay);
    // With a delay, the first wait is the delay and later ones the interval: delay 2 and interval
    // 1 fire at 2, 3 and 4 seconds. Without one, the first wait is already the interval.
    entry->inDelay = delay > 0;
    list.push_back(std::move(entry));
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, double interval,
                         unsigned times, double delay) {
    add(m_timers, target, nullptr, key, std::move(fn), interval, times, delay);
}

void Scheduler::schedule(Node* target, const std::string& key, Callback fn, double interval, unsigned times,
                         double delay) {
    add(m_timers, target, target, key, std::move(fn), interval, times, delay);
    // The target is used here, so this overload needs a real node, not null.
    target->noteScheduled();
}

void Scheduler::scheduleUpdate(const void* target, Callback fn) {
    // The key is the same for all per-frame callbacks, which is how add() replaces a target's
    // earlier one.
    add(m_updates, target, nullptr, std::string(), std::move(fn), 0, kForever, 0);
}

void Scheduler::scheduleUpdate(Node* target, Callback fn) {
    add(m_updates, target, target, std::string(), std::move(fn), 0, kForever, 0);
    target->noteScheduled();
}

void Scheduler::removeWhere(EntryList& list, const void* target, const std::string* key) {
    auto matches = [&](const std::shared_ptr<Entry>& e) {
        return e->target == target && (key == nullptr || e->key == *key);
    };
    // Flagged before erasing: the tick's copy still holds these entries and would otherwise call
    // them.
    for (auto& e : list) {
        if (matches(e))
            e->removed = true;
    }
    list.erase(std::remove_if(list.begin(), list.end(), matches), list.end());
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    removeWhere(m_timers, target, &key);
}

void Scheduler::unscheduleUpdate(const void* target) {
    removeWhere(m_updates, target, nullptr);
}

void Scheduler::unscheduleAll(const void* target) {
    removeWhere(m_timers, target, nullptr);
    removeWhere(m_updates, target, nullptr);
    // The set holds bare addresses. Left in place, the mark would also pause a later object made
    // at the same address.
    m_paused.erase(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->target == target && e->key == key; });
}

bool Scheduler::hasUpdate(const void* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->target == target; });
}

void Scheduler::pauseTarget(const void* target) {
    m_paused.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    m_paused.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return m_paused.count(target) != 0;
}

bool Scheduler::runnable(const Entry& entry) const {
    if (entry.removed)
        return false;
    if (!m_paused.empty() && m_paused.count(entry.target))
        return false;
    return entry.node == nullptr || entry.node->isTicking();
}

void Scheduler::fire(Entry& entry, float dt) {
    // A node target stays alive until its callback has returned, even if the callback releases it.
    RefPtr<Node> guard(entry.node);
    entry.fn(dt);
}

void Scheduler::tick(double dt) {
    auto frameDt = static_cast<float>(dt);
    // A copy, because callbacks may change m_updates while the loop runs.
    m_snapshot = m_updates;
    for (auto& entry : m_snapshot) {
        if (runnable(*entry))
            fire(*entry, frameDt);
    }
    m_snapshot = m_timers;
    for (auto& entry : m_snapshot) {
        // A timer that may not run gathers no time either, so after a pause it goes on from where
        // it stopped.
        if (!runnable(*entry))
            continue;
        entry->elapsed += dt;
        // A long frame is caught up in several calls: with interval 0.1 and a dt of 0.25 the timer
        // fires twice and carries 0.05 over. The flag is read again each round, so a callback that
        // removes its own timer gets no further call.
        while (!entry->removed) {
            double due = entry->inDelay ? entry->delay : entry->interval;
            if (entry->elapsed + kTimeEpsilon < due)
                break;
            // Keeping the remainder stops the firings from drifting. The margin allows firing
            // slightly early, where the difference is below zero, hence the floor.
            entry->elapsed = std::max(0.0, entry->elapsed - due);
            entry->inDelay = false;
            bool last = entry->timesLeft == 1;
            // A count of 3 goes to 2, then 1, and the call made at 1 is the last. kForever is 0,
            // which matches neither test and so never runs out.
            if (entry->timesLeft > 1)
                --entry->timesLeft;
            // A finished timer is gone before its last call, so that call may schedule the key again.
            std::shared_ptr<Entry> keep = entry;
            if (last)
                unschedule(entry->target, entry->key);
            // The callback gets the wait that has just ended, not the frame time, except at
            // interval 0.
            fire(*keep, due > 0 ? static_cast<float>(due) : frameDt);
            // At interval 0 the timer is due again at once, so without this break the loop would
            // not end.
            if (last || due == 0)
                break;
        }
    }
    // Lets go of entries removed during the tick, along with whatever their callbacks captured.
    m_snapshot.clear();
}

void Scheduler::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_posted.push_back(std::move(fn));
    }
    // Notified after the lock is released, so a woken waiter can take it straight away.
    m_postArrived.notify_all();
}

void Scheduler::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        // The queue is emptied in one swap and the tasks run without the lock. A task may
        // therefore post another, which waits for the next call; under the lock that post would
        // deadlock.
        tasks.swap(m_posted);
    }
    for (auto& task : tasks)
        task();
}

size_t Scheduler::pendingPosted() const {
    std::lock_guard<std::mutex> lock(m_postMutex);
    return m_posted.size();
}

bool Scheduler::waitForPosted(size_t n, double timeoutSeconds) const {
    std::unique_lock<std::mutex> lock(m_postMutex);
    // The condition is tested before waiting, so enough queued tasks answer true at once; a
    // timeout answers whether it holds by then.
    return m_postArrived.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                  [&] { return m_posted.size() >= n; });
}

void Scheduler::clear() {
    for (auto* list : {&m_updates, &m_timers}) {
        // Needed when a callback calls clear(): the tick's copy outlives the lists.
        for (auto& e : *list)
            e->removed = true;
        list->clear();
    }
    m_paused.clear();
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.clear();
}

}  // namespace engine
