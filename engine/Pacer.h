// Where worker threads wait between their steps: a real, interruptible sleep in the program, and
// under test a wait on the manual clock that only Clock::advance() ends, so no test sleeps.
#pragma once

#include <atomic>

namespace engine {

class Pacer {
public:
    // Waits `seconds`, or until `stop` becomes true. Returns false when it ended because of
    // `stop`, true when the time has passed. Whoever sets `stop` calls wakeAll() so the waiter
    // sees it at once (a real wait also looks at `stop` every few milliseconds on its own).
    static bool wait(double seconds, const std::atomic<bool>& stop);
    static void wakeAll();

    // Manual: waits end when the manual clock has been advanced past their deadline. Follows
    // Clock::setManual. Every call ends the waits in progress as if their time had passed, since
    // their deadlines belong to the clock as it was.
    static void setManual(bool manual);
    static bool isManual();

    // How many threads sit in wait() now. A wait that the manual clock or a stop has already
    // ended does not count, even before its thread has woken.
    static int waiting();
    // For tests: blocks until at least `count` threads sit in wait(), or `timeoutSeconds` of
    // real time have passed (then false). Lets a test advance the clock only once a worker waits,
    // and so also only once a worker that the last advance released has done its step.
    static bool awaitWaiting(int count, double timeoutSeconds = 10.0);
};

}  // namespace engine
