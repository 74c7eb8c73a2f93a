// The reset registry.
#include "engine/ResetRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// Holds named undo steps in one list guarded by a mutex. Steps are appended by add and taken from
// the back by runAll, so a service is put back before the ones registered ahead of it.
struct Step {
    std::string name;
    std::function<void()> run;
};

std::mutex g_mutex;
std::vector<Step>& steps() {
    static std::vector<Step> registered;  // outlives every service that registers
    return registered;
}
}  // namespace

void ResetRegistry::add(const std::string& name, std::function<void()> step) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& all = steps();
    // The first step of a name wins: a second add under it is dropped and keeps the earlier place
    // in the order.
    if (std::any_of(all.begin(), all.end(), [&](const Step& s) { return s.name == name; }))
        return;
    all.push_back({name, std::move(step)});
}

void ResetRegistry::runAll() {
    for (;;) {
        Step newest;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (steps().empty())
                return;
            // Taken off the list before it runs, so its name is free and the step can register the
            // same service again.
            newest = std::move(steps().back());
            steps().pop_back();
        }
        // Without the lock: the step may make or reset other services.
        newest.run();
    }
}

std::vector<std::string> ResetRegistry::names() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    for (const Step& s : steps())
        out.push_back(s.name);
    return out;
}

}  // namespace engine
