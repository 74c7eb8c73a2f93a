// The main thread's timers: per-frame callbacks and interval timers keyed by (target, key), and the
// thread-safe queue of tasks posted to the main thread.
//
// Targets are any address: a node (use the Node overloads or Node's own schedule functions, whose
// timers run only while the node is running and vanish with it) or any other object (the
// connection manager, a loader), whose timers always run unless paused; such an object
// unschedules itself in its destructor with unscheduleAll(this).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

// Frame times are sums of 0.025 s steps; anything due within this margin is due now.
constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    // Times a timer fires: kForever or a count of at least one.
    static constexpr unsigned kForever = 0;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // An interval timer: after `delay` (or, without a delay, after one interval) it fires, then
    // every `interval` seconds, `times` times in all. Interval 0 fires every frame. Scheduling a
    // (target, key) that is already scheduled replaces it: the old timer ends, the new one starts
    // now and runs after the timers already scheduled. dt is the time since the last firing.
    void schedule(const void* target, const std::string& key, Callback fn, double interval,
                  unsigned times = kForever, double delay = 0);
    void schedule(Node* target, const std::string& key, Callback fn, double interval,
                  unsigned times = kForever, double delay = 0);
    // A per-frame callback; each target has at most one. Per-frame callbacks run before timers.
    void scheduleUpdate(const void* target, Callback fn);
    void scheduleUpdate(Node* target, Callback fn);

    // Safe from inside any callback, including the one being removed.
    void unschedule(const void* target, const std::string& key);
    void unscheduleUpdate(const void* target);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    bool hasUpdate(const void* target) const;

    // For targets that are not nodes; a node pauses with Node::pause().
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs the per-frame callbacks, then the interval timers, each in the order scheduled.
    // Callbacks scheduled during the tick first run in the next one.
    void tick(double dt);

    // Any thread: queues fn to run on the main thread at the start of the next frame.
    void post(std::function<void()> fn);
    // Main thread: runs the tasks queued before this call, in arrival order.
    void runPosted();
    size_t pendingPosted() const;
    // Waits (a bounded wait on a condition variable, for tests) until at least n tasks are
    // queued; answers whether they are.
    bool waitForPosted(size_t n, double timeoutSeconds) const;

    // Forgets every timer, callback and task (a fresh stage).
    void clear();

private:
    struct Entry;
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    void add(EntryList& list, const void* target, const Node* node, const std::string& key, Callback fn,
             double interval, unsigned times, double delay);
    void removeWhere(EntryList& list, const void* target, const std::string* key);
    bool runnable(const Entry& entry) const;
    void fire(Entry& entry, float dt);

    EntryList m_updates;
    EntryList m_timers;
    std::unordered_set<const void*> m_paused;
    EntryList m_snapshot;

    mutable std::mutex m_postMutex;
    mutable std::condition_variable m_postArrived;
    std::vector<std::function<void()>> m_posted;
};

}  // namespace engine
