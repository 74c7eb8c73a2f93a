// The resolver's worker waits on the engine's pacer, so under test the test's clock drives it.
// One lock guards the queue, the answers and the waiting askers; no lookup, wait or callback
// runs while it is held.
#include "state/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <exception>

#include "engine/Log.h"
#include "engine/Pacer.h"

namespace configuration {

// Answers a request at once when the host is already stored; otherwise the host goes into a queue
// and the callback into a table keyed by asker. The worker takes one host per pass, looks it up,
// stores a success and posts a delivery. That delivery moves the matching callbacks out under the
// lock and runs them after it. The queue, answers and waits sit in a shared block, so a delivery
// that runs after destruction finds the block gone and returns.
HostResolver::HostResolver(Poster poster, Lookup lookup)
    : m_poster(std::move(poster)), m_lookup(std::move(lookup)), m_shared(std::make_shared<Shared>()) {
    m_worker = std::thread([this] { run(); });
}

HostResolver::~HostResolver() {
    // The flag goes up before the wake-up, so a worker woken from its pause sees it. The join
    // waits for a lookup in progress to return, because run() uses the members until its last
    // pass.
    m_stop = true;
    engine::Pacer::wakeAll();
    m_worker.join();
}

void HostResolver::getIpByHost(const std::string& host, const void* asker, Callback callback) {
    std::string address;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // The old wait goes even when the new answer is already stored; otherwise the earlier
        // host's answer could still reach this asker later.
        m_shared->waiting.erase(asker);
        bool stored = false;
        for (const auto& [name, answer] : m_shared->resolved) {
            if (name == host) {
                address = answer;
                stored = true;
                break;
            }
        }
        if (!stored) {
            if (callback)
                m_shared->waiting[asker] = Waiting{host, std::move(callback)};
            // A host whose lookup is running has already left the queue, so asking for it then
            // queues it again. A second answer may be stored, and the searches keep returning the
            // first.
            bool queued = false;
            for (const auto& name : m_shared->pending)
                queued = queued || name == host;
            if (!queued)
                m_shared->pending.push_back(host);
            return;
        }
    }
    // The lock has ended with the block above, so a callback may call back into the resolver
    // without deadlock.
    if (callback)
        callback(address);
}

void HostResolver::forget(const void* asker) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->waiting.erase(asker);
}

bool HostResolver::_isStorageIp(const std::string& host, std::string& address) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (const auto& [name, answer] : m_shared->resolved) {
        if (name == host) {
            address = answer;
            return true;
        }
    }
    return false;
}

bool HostResolver::_isProcessIp(const std::string& host) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (const auto& name : m_shared->pending) {
        if (name == host)
            return true;
    }
    return false;
}

void HostResolver::run() {
    while (!m_stop) {
        std::string host;
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            if (!m_shared->pending.empty()) {
                host = std::move(m_shared->pending.front());
                m_shared->pending.pop_front();
                have = true;
            }
        }
        double pause = 1.0;
        if (have) {
            try {
                resolveOne(host);
            } catch (const std::exception& e) {
                engine::Log::print("[resolver] %s\n", e.what());
                pause = 5.0;
            }
        }
        if (!engine::Pacer::wait(pause, m_stop))
            break;
    }
}

void HostResolver::resolveOne(const std::string& host) {
    std::string address, error;
    if (m_lookup(host, address, error)) {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->resolved.emplace_back(host, address);
    } else {
        // Not stored, so asking again tries again; the asker learns there is no address.
        engine::Log::print("getaddrinfo: %s\n", error.c_str());
        address.clear();
    }
    // The task carries copies and a weak pointer, not `this`, because it may run after the
    // resolver is gone.
    std::weak_ptr<Shared> weak = m_shared;
    m_poster([weak, host, address] { deliver(weak, host, address); });
}

void HostResolver::deliver(const std::weak_ptr<Shared>& weak, const std::string& host,
                           const std::string& address) {
    std::shared_ptr<Shared> shared = weak.lock();
    if (!shared)
        return;
    std::vector<Callback> callbacks;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Several askers can wait for one host, so the walk covers the whole table and doesn't
        // stop at the first match.
        for (auto it = shared->waiting.begin(); it != shared->waiting.end();) {
            if (it->second.host == host) {
                callbacks.push_back(std::move(it->second.callback));
                it = shared->waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& callback : callbacks)
        callback(address);
}

bool HostResolver::systemLookup(const std::string& host, std::string& address, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (rc != 0) {
        error = ::gai_strerror(rc);
        return false;
    }
    // A success with no usable IPv4 entry leaves this text empty: a list of IPv6 entries alone
    // returns true and "".
    address.clear();
    for (const addrinfo* entry = result; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        // The unspecified address is no place to connect to.
        if (inet->sin_addr.s_addr == htonl(INADDR_ANY))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &inet->sin_addr, text, sizeof text))
            address = text;
        // The first usable IPv4 entry ends the walk; later ones are ignored.
        break;
    }
    ::freeaddrinfo(result);
    return true;
}

}  // namespace configuration
