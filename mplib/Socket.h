// A socket descriptor owned by one object: closing, non-blocking mode, and the send and receive
// calls every kind of socket provides.
#pragma once

namespace mp {
namespace network {

class Socket {
public:
    Socket() = default;
    virtual ~Socket();

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    virtual int send(const char* data, int length) = 0;
    virtual int recv(char* buffer, int capacity) = 0;
    // Shuts an open socket down in both directions and closes it; does nothing otherwise.
    virtual void close();

    // Sets (non-zero) or clears (zero) the non-blocking flag, keeping every other status flag.
    void setNonBlocking(int enable);

protected:
    int m_descriptor = -1;
};

}  // namespace network
}  // namespace mp
