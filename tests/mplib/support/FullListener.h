// Loopback ports that cannot be connected to: one that drops every new connect's handshake (a
// listener whose backlog of one is held full by a connection of its own that it never accepts,
// so the kernel drops the SYNs of any further connect, as an address that never answers does),
// and one where nothing listens. Loopback only. Header only.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_net {

// A port of 127.0.0.1 that was just free and has nothing listening on it: a connect is refused.
inline unsigned short closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    unsigned short port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

class FullListener {
public:
    FullListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        // The filler: its handshake completes and it waits in the accept queue, which is full then.
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_filler < 0)
            return;
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        pollfd entry{m_filler, POLLOUT, 0};
        if (::poll(&entry, 1, 5000) != 1)
            return;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(m_filler, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~FullListener() {
        for (int fd : {m_filler, m_listener}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // 0 when the port could not be set up.
    unsigned short port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    unsigned short m_port = 0;
};

}  // namespace testing_net
