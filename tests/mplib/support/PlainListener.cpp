// The plain loopback listener over the operating system's socket calls.
#include "PlainListener.h"

#include "tests/support/SocketBytes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace testing_net {

// Listens on loopback and serves one raw-byte peer at a time: accept replaces the current peer
// with the next queued one, and writing and reading act on that peer through shared socket
// helpers. A descriptor of -1 means closed, which lets the closing methods run in any order and
// more than once.
PlainListener::PlainListener(int receiveBuffer) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    // Accepted sockets inherit the size from the listener, so it is set here and not on the peer.
    if (receiveBuffer > 0) {
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Puts m_listener back to -1, so a later accept returns false at once instead of waiting;
        // m_port stays 0.
        closeListener();
        return;
    }
    m_port = ntohs(address.sin_port);
}

PlainListener::~PlainListener() {
    closePeer();
    closeListener();
}

bool PlainListener::accept() {
    // The old peer is closed first, even if no new one then arrives.
    closePeer();
    if (m_listener < 0)
        return false;
    pollfd entry{m_listener, POLLIN, 0};
    if (::poll(&entry, 1, 5000) != 1)
        return false;
    m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_peer >= 0;
}

bool PlainListener::write(const std::string& bytes) {
    return socket_bytes::sendAll(m_peer, bytes);
}

std::string PlainListener::readAvailable() {
    return socket_bytes::readAvailable(m_peer);
}

void PlainListener::closePeer(bool reset) {
    if (m_peer < 0)
        return;
    if (reset) {
        linger option{1, 0};
        ::setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    }
    ::close(m_peer);
    m_peer = -1;
}

void PlainListener::closeListener() {
    if (m_listener < 0)
        return;
    ::close(m_listener);
    m_listener = -1;
}

}  // namespace testing_net
