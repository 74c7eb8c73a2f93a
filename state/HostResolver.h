// The host-name resolver: a worker thread turns queued host names into IPv4 address texts, one a
// second, keeps every answer, and hands each asker its own answer on the main thread.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace configuration {

class HostResolver {
public:
    // The answer: a dotted IPv4 address, or an empty text for "no address" (the name could not
    // be resolved, or it has no usable IPv4 address). Never "0.0.0.0": on this system a connect
    // to it reaches whatever listens on the machine itself.
    using Callback = std::function<void(const std::string& address)>;
    // Runs a task on the main thread later (the engine's post).
    using Poster = std::function<void(std::function<void()>)>;
    // Looks a name up: true and the address text (possibly empty) on success, false and the
    // system's error text on failure. Runs on the worker.
    using Lookup = std::function<bool(const std::string& host, std::string& address, std::string& error)>;

    // Starts the worker. By default lookups go to the system resolver.
    explicit HostResolver(Poster poster, Lookup lookup = systemLookup);
    // Stops and joins the worker; answers still on their way are dropped.
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Main thread. A stored answer calls back at once, on the calling thread. Otherwise the host
    // is queued (once) and `callback` gets the answer on the main thread when it comes. An
    // asker (any address that names it, usually `this`) waits for one answer at a time: asking
    // again replaces its earlier wait.
    void getIpByHost(const std::string& host, const void* asker, Callback callback);
    // The asker has gone away: whatever it still waited for is dropped.
    void forget(const void* asker);

    // True and the stored address when the host has been resolved (the first answer stored).
    bool _isStorageIp(const std::string& host, std::string& address);
    // True while the host waits in the queue.
    bool _isProcessIp(const std::string& host);

    static bool systemLookup(const std::string& host, std::string& address, std::string& error);

private:
    struct Waiting {
        std::string host;
        Callback callback;
    };
    // What posted answers need; they hold it weakly, so answers after destruction are dropped.
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> pending;
        std::vector<std::pair<std::string, std::string>> resolved;
        std::map<const void*, Waiting> waiting;
    };

    void run();
    void resolveOne(const std::string& host);
    static void deliver(const std::weak_ptr<Shared>& weak, const std::string& host,
                        const std::string& address);

    Poster m_poster;
    Lookup m_lookup;
    std::shared_ptr<Shared> m_shared;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

}  // namespace configuration
