// The platform host of tests: it records every call, answers from a script (every method exists
// and answers an empty text unless told otherwise), and fires native callbacks from a thread of
// its own, as the real platform does.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/PlatformHost.h"

namespace platform {

class ScriptedHost : public engine::PlatformHost {
public:
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        engine::PlatformArgs args;
    };

    // Installs a fresh scripted host as the platform host and returns it (owned by the slot
    // until the next install or reset; the test rig resets it).
    static ScriptedHost& install();

    // What the method answers from now on (whatever its signature).
    void answer(const std::string& method, const std::string& text);
    // The method is missing from now on.
    void makeMissing(const std::string& method);

    std::optional<std::string> callStatic(const std::string& classPath, const std::string& method,
                                          const std::string& signature,
                                          const engine::PlatformArgs& args) override;

    std::vector<Call> calls() const;
    // The calls of one method, in order.
    std::vector<Call> callsOf(const std::string& method) const;
    void clearCalls();

    // Fires the native callback on a new thread and waits for that thread to end; answers
    // whether the program had a handler. Work the handler posts runs at the next frame.
    bool fireFromThread(const std::string& name, const engine::PlatformArgs& args);

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::map<std::string, std::string> m_answers;
    std::map<std::string, bool> m_missing;
};

}  // namespace platform
