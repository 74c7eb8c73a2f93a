// The TCP client socket over the operating system's calls.
#include "mplib/TcpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace mp {
namespace network {

TcpClient::~TcpClient() {
    close();
}

int TcpClient::connect(const std::string& host, unsigned short port) {
    close();
    m_lastError = 0;
    m_failed = false;
    m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_descriptor < 0) {
        m_lastError = errno;
        m_descriptor = -1;
        m_failed = true;
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // A text that is not a dotted address gives the all-ones address, which the connect refuses.
    address.sin_addr.s_addr = ::inet_addr(host.c_str());
    setNonBlocking(1);
    setKeepAlive();
    if (::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        m_mode = kConnected;
        return 0;
    }
    if (errno == EINPROGRESS) {
        std::fputs("EINPROGRESS in connect() - selecting\n", stderr);
        m_mode = kConnecting;
        return -2;
    }
    m_lastError = errno;
    m_failed = true;
    return -2;
}

void TcpClient::setKeepAlive() {
    const int on = 1;
    const int idle = kKeepAliveIdleSeconds;
    const int interval = kKeepAliveIntervalSeconds;
    const int probes = kKeepAliveProbes;
    const unsigned int unacknowledged = kUnacknowledgedMs;
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged, sizeof(unacknowledged));
}

int TcpClient::waitForEvent(unsigned int milliseconds) {
    short wanted = 0;
    if (m_descriptor < 0)
        return -1;
    if (m_mode == kConnecting) {
        wanted = POLLOUT;
    } else if (m_mode == kConnected) {
        wanted = POLLIN;
    } else {
        return -1;
    }
    // poll rather than select: an fd_set cannot hold a descriptor beyond FD_SETSIZE.
    pollfd entry{m_descriptor, wanted, 0};
    int timeout =
        milliseconds > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
    int count = ::poll(&entry, 1, timeout);
    if (count < 0) {
        m_lastError = errno;
        return errno == EINTR ? -2 : -1;
    }
    if (count == 0)
        return -2;
    int pending = 0;
    socklen_t size = sizeof(pending);
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &pending, &size) < 0) {
        m_lastError = errno;
        return -1;
    }
    if (pending != 0) {
        m_lastError = pending;
        // Reading the pending error clears it, and a failed connect then looks writable with no
        // error: closing here keeps it from ever passing for connected.
        if (m_mode == kConnecting) {
            close();
            m_failed = true;
        }
        return -1;
    }
    // Like select, a hang-up or error condition counts as the socket becoming ready.
    if ((entry.revents & (wanted | POLLHUP | POLLERR)) == 0)
        return -1;
    if (m_mode == kConnecting)
        m_mode = kConnected;
    return 0;
}

bool TcpClient::canTransfer(const char* bytes, int length) {
    if (m_mode != kConnected || m_descriptor < 0) {
        m_lastError = -1;
        return false;
    }
    if (!bytes || length < 0) {
        m_lastError = EINVAL;
        return false;
    }
    return true;
}

int TcpClient::send(const char* data, int length) {
    if (!canTransfer(data, length))
        return -1;
    // MSG_NOSIGNAL: a send to a peer that has closed reports EPIPE instead of killing the process.
    ssize_t sent = ::send(m_descriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    m_lastError = sent < 0 ? errno : 0;
    return static_cast<int>(sent);
}

int TcpClient::recv(char* buffer, int capacity) {
    if (!canTransfer(buffer, capacity))
        return -1;
    ssize_t received = ::recv(m_descriptor, buffer, static_cast<size_t>(capacity), 0);
    if (received >= 0) {
        m_lastError = 0;
        // Nothing read into room for something is the end of the stream, not a lack of data (that
        // is EAGAIN): the peer has closed, so this side closes too and the caller sees the mode.
        if (received == 0 && capacity > 0)
            close();
        return static_cast<int>(received);
    }
    m_lastError = errno;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == 0)
        return 0;
    close();
    return -1;
}

void TcpClient::close() {
    Socket::close();
    m_mode = kClosed;
    m_failed = false;
}

}  // namespace network
}  // namespace mp
