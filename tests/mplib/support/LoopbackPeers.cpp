// The loopback server of the connection tests over the operating system's socket calls.
#include "LoopbackPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "mplib/MpMessage.h"

namespace testing_net {
namespace {
// Plays the server's side of a connection on the calling thread. Queued connections become peers
// numbered by their place in m_peers, and a peer's bytes collect in its pending text until whole
// messages can be cut off and their types kept. The waiting methods repeat these steps and sleep
// in poll in between, within one time limit per call. Peers are not removed from the list, so a
// number stays valid after a reset, when the descriptor is -1.
constexpr int kWaitMilliseconds = 5000;

// A timeout (0) and a failure (-1) both come out as false. An ended stream also counts as
// readable, so a true result does not promise bytes.
bool waitReadable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) == 1;
}

// Milliseconds left of a wait that began at `start`.
int leftOf(std::chrono::steady_clock::time_point start) {
    auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Never goes below 0, as a negative timeout would make poll wait without limit. After 1200 ms
    // the result is 3800.
    return spent.count() >= kWaitMilliseconds ? 0 : kWaitMilliseconds - static_cast<int>(spent.count());
}
}  // namespace

LoopbackPeers::LoopbackPeers() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 from the zeroed structure, which lets the kernel choose a free one;
    // getsockname then reports which, so it must come after bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // On failure m_port stays 0, which is what a caller can see. A socket already opened is
        // left to the destructor.
        return;
    }
    m_port = ntohs(address.sin_port);
}

LoopbackPeers::~LoopbackPeers() {
    for (auto& peer : m_peers) {
        if (peer->fd >= 0)
            ::close(peer->fd);
    }
    if (m_listener >= 0)
        ::close(m_listener);
}

int LoopbackPeers::acceptWaiting() {
    // The zero timeout asks without sleeping, so accept4 is reached when something is queued and
    // the loop ends once the queue is empty.
    while (m_listener >= 0 && waitReadable(m_listener, 0)) {
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        m_peers.push_back(std::move(peer));
    }
    return peers();
}

bool LoopbackPeers::waitForPeers(int count) {
    const auto start = std::chrono::steady_clock::now();
    while (acceptWaiting() < count) {
        int left = leftOf(start);
        // The last recount picks up a connection that arrived just as the time ran out.
        if (left == 0 || !waitReadable(m_listener, left))
            return acceptWaiting() >= count;
    }
    return true;
}

void LoopbackPeers::readFrom(Peer& peer) {
    char chunk[65536];
    for (;;) {
        // MSG_DONTWAIT returns at once when nothing has arrived. A closed peer, an ended stream
        // and an error end the loop in the same way, and what is already pending is still decoded
        // below.
        ssize_t n = peer.fd < 0 ? -1 : ::recv(peer.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n <= 0)
            break;
        peer.pending.append(chunk, static_cast<size_t>(n));
    }
    for (;;) {
        char* data = peer.pending.empty() ? nullptr : &peer.pending[0];
        int length = static_cast<int>(peer.pending.size());
        std::unique_ptr<mp::protocol::MpMessage> message(mp::protocol::MpMessage::create(data, length));
        // Keeps the first `length` bytes, relying on create to leave the undecoded rest at the
        // front of the buffer and its size in `length`. An incomplete message thus waits in
        // pending for the next call.
        peer.pending.resize(static_cast<size_t>(length));
        if (!message)
            break;
        peer.types.push_back(message->getType());
    }
}

std::vector<uint32_t> LoopbackPeers::types(int peer) {
    if (peer < 0 || peer >= peers())
        return {};
    readFrom(*m_peers[static_cast<size_t>(peer)]);
    return m_peers[static_cast<size_t>(peer)]->types;
}

bool LoopbackPeers::waitForTypes(int peer, size_t count) {
    if (peer < 0 || peer >= peers())
        return false;
    Peer& p = *m_peers[static_cast<size_t>(peer)];
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        readFrom(p);
        // Tested before the clock, so messages that had already arrived count even when the time
        // is up.
        if (p.types.size() >= count)
            return true;
        int left = leftOf(start);
        if (left == 0 || p.fd < 0 || !waitReadable(p.fd, left))
            return false;
    }
}

std::vector<uint32_t> LoopbackPeers::allTypes() {
    std::vector<uint32_t> all;
    for (int i = 0; i < peers(); ++i) {
        auto some = types(i);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

bool LoopbackPeers::write(int peer, const std::string& bytes) {
    if (peer < 0 || peer >= peers())
        return false;
    int fd = m_peers[static_cast<size_t>(peer)]->fd;
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a broken connection into an error result instead of a signal that
        // would end the test process. send may take part of the bytes, hence the loop over `done`.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void LoopbackPeers::halfClose(int peer) {
    // Shuts the sending direction alone: the descriptor stays open and the client's messages can
    // still be read.
    if (peer >= 0 && peer < peers())
        ::shutdown(m_peers[static_cast<size_t>(peer)]->fd, SHUT_WR);
}

void LoopbackPeers::reset(int peer) {
    if (peer < 0 || peer >= peers())
        return;
    Peer& p = *m_peers[static_cast<size_t>(peer)];
    if (p.fd < 0)
        return;
    // Reads what has arrived before the close discards it, so types() can still report it
    // afterwards.
    readFrom(p);
    // Lingering switched on with zero seconds makes close drop unsent data and send a reset
    // instead of an orderly end.
    linger option{1, 0};
    ::setsockopt(p.fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    ::close(p.fd);
    // Keeps the destructor from closing the descriptor again and makes later reads skip the
    // socket.
    p.fd = -1;
}

}  // namespace testing_net
