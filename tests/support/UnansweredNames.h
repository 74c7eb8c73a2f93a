// For tests that build screens without any game server: the configuration's resolver is given a
// lookup that does not answer until the object goes, so no request connects anywhere (not to
// whatever may listen on this machine's default port) and the connection manager keeps its
// queue for the test to read, with no "cannot be reached" message. Make it after the test rig
// (its start resets the lookup) and before the configuration; let it go before the rig, whose
// reset joins the resolver. Header only.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "state/Config.h"

namespace testing_net {

class UnansweredNames {
public:
    UnansweredNames() {
        configuration::Config::setLookup(
            [state = m_state](const std::string&, std::string&, std::string& error) {
                std::unique_lock<std::mutex> lock(state->mutex);
                state->changed.wait(lock, [&] { return state->released; });
                error = "the test has ended";
                return false;
            });
    }
    ~UnansweredNames() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }
    UnansweredNames(const UnansweredNames&) = delete;
    UnansweredNames& operator=(const UnansweredNames&) = delete;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testing_net
