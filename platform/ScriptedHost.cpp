// The scripted platform host.
#include "platform/ScriptedHost.h"

#include <thread>

namespace platform {

// A test installs the host, scripts it with answer and makeMissing, lets the program call
// callStatic, then reads the record. One mutex guards script and record, so calls may come from
// several threads. The reference is taken before the move, which leaves the local pointer empty.
ScriptedHost& ScriptedHost::install() {
    auto host = std::make_unique<ScriptedHost>();
    ScriptedHost& ref = *host;
    engine::PlatformHost::install(std::move(host));
    return ref;
}

void ScriptedHost::answer(const std::string& method, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[method] = text;
    m_missing.erase(method);
}

// A scripted answer stays stored but is not reached, since callStatic looks here first; the next
// answer() for the method lifts the mark.
void ScriptedHost::makeMissing(const std::string& method) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_missing[method] = true;
}

std::optional<std::string> ScriptedHost::callStatic(const std::string& classPath, const std::string& method,
                                                    const std::string& signature,
                                                    const engine::PlatformArgs& args) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returning before the push keeps calls to a missing method out of the record.
    if (m_missing.count(method))
        return std::nullopt;
    m_calls.push_back(Call{classPath, method, signature, args});
    auto found = m_answers.find(method);
    return found == m_answers.end() ? std::string() : found->second;
}

std::vector<ScriptedHost::Call> ScriptedHost::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<ScriptedHost::Call> ScriptedHost::callsOf(const std::string& method) const {
    std::vector<Call> out;
    // Walks the copy made by calls(), which takes the lock itself; locking here too would
    // deadlock.
    for (const Call& call : calls()) {
        if (call.method == method)
            out.push_back(call);
    }
    return out;
}

void ScriptedHost::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

bool ScriptedHost::fireFromThread(const std::string& name, const engine::PlatformArgs& args) {
    bool handled = false;
    std::thread platformThread([&] { handled = fireNative(name, args); });
    // The join must come before handled is read, as the thread writes it by reference.
    platformThread.join();
    return handled;
}

}  // namespace platform
