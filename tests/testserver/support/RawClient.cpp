// The raw TCP client over the operating system's socket calls.
#include "RawClient.h"

#include "tests/support/SocketBytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace testing_net {
namespace {

constexpr int kWaitMs = 5000;

}  // namespace

RawClient::RawClient(uint16_t port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A failed connection closes the socket and sets it back to -1, which is what connected()
    // tests and what keeps the destructor from closing it again.
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawClient::~RawClient() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawClient::send(const std::string& bytes) {
    return socket_bytes::sendAll(m_fd, bytes);
}

// The end of the stream and a socket error count as readable too, so the recv that follows has to
// tell them from data.
bool RawClient::waitReadable() {
    pollfd entry{m_fd, POLLIN, 0};
    return ::poll(&entry, 1, kWaitMs) == 1;
}

std::string RawClient::read(size_t count) {
    std::string out;
    char chunk[65536];
    while (out.size() < count && waitReadable()) {
        // Asks for no more than is still missing, so later bytes stay in the socket for the next
        // read. For 70000 bytes the first call asks for 65536.
        size_t want = count - out.size() < sizeof(chunk) ? count - out.size() : sizeof(chunk);
        ssize_t n = ::recv(m_fd, chunk, want, 0);
        if (n <= 0)
            break;
        out.append(chunk, static_cast<size_t>(n));
    }
    return out;
}

std::string RawClient::readAvailable() {
    return socket_bytes::readAvailable(m_fd);
}

int RawClient::waitForEnd() {
    if (!waitReadable())
        return -1;
    char byte;
    // If data came instead of the end, this takes one byte that a later read will not see.
    ssize_t n = ::recv(m_fd, &byte, 1, 0);
    if (n == 0)
        return 0;
    return n < 0 ? errno : -1;
}

}  // namespace testing_net
