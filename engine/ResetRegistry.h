// The reset registry: every service the program makes on first use (a getInstance() singleton, a
// static setter's hook) registers here how to put itself back, and the test rig runs the steps,
// newest first, so that each test starts from a fresh program. The program itself never runs
// them: its services stay to the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ResetRegistry {
public:
    // Registers `step` under `name`, unless a step of that name waits already (a service made,
    // destroyed and made again within one test keeps its first place). Any thread.
    static void add(const std::string& name, std::function<void()> step);
    // Runs every registered step, newest first, and forgets it; a step that makes another
    // service has that one's step run too. Main thread.
    static void runAll();
    // The names of the steps waiting, oldest first.
    static std::vector<std::string> names();
};

// The usual shape of a resettable singleton: makes the instance with `make` when `slot` is
// empty and registers a step that deletes it, so the next call makes a fresh one. For instances
// made and used on the main thread.
template <class T, class Make>
T* makeOnce(T*& slot, const char* name, Make make) {
    if (!slot) {
        slot = make();
        ResetRegistry::add(name, [&slot] {
            T* old = slot;
            slot = nullptr;
            delete old;
        });
    }
    return slot;
}

}  // namespace engine
