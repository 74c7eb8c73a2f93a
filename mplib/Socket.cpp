// The socket descriptor's lifetime and status flags.
#include "mplib/Socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mp {
namespace network {

// The destructor runs Socket's own close: a derived class's state is already gone here.
Socket::~Socket() {
    Socket::close();
}

void Socket::close() {
    if (m_descriptor < 0)
        return;
    ::shutdown(m_descriptor, SHUT_RDWR);
    ::close(m_descriptor);
    m_descriptor = -1;
}

void Socket::setNonBlocking(int enable) {
    int flags = ::fcntl(m_descriptor, F_GETFL, 0);
    if (flags < 0)
        return;
    flags = enable ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    ::fcntl(m_descriptor, F_SETFL, flags);
}

}  // namespace network
}  // namespace mp
