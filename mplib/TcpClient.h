// A TCP client socket: non-blocking IPv4 connect with short TCP keep-alives, a readiness wait, and
// send and receive calls that report the way the polled protocol client expects.
#pragma once

#include <string>

#include "mplib/Socket.h"

namespace mp {
namespace network {

class TcpClient : public Socket {
public:
    // The TCP keep-alive of every client socket: the first probe after this many idle seconds,
    // then one every interval; a peer that answers none of `kKeepAliveProbes` is dead. Data left
    // unacknowledged for `kUnacknowledgedMs` ends the connection as well. A host that has gone
    // away (its cable pulled, its machine down) is so found within 5 s, idle or not.
    static constexpr int kKeepAliveIdleSeconds = 2;
    static constexpr int kKeepAliveIntervalSeconds = 1;
    static constexpr int kKeepAliveProbes = 2;
    static constexpr unsigned int kUnacknowledgedMs = 4500;

    TcpClient() = default;
    ~TcpClient() override;

    // Starts a non-blocking connect to a dotted IPv4 address: 0 connected at once, -2 in progress
    // or failed, -1 when no socket could be created.
    int connect(const std::string& host, unsigned short port);
    // Waits for writability while connecting, readability while connected: 0 ready, -2 nothing
    // within the time (or interrupted), -1 error. Completes a connect in progress.
    int waitForEvent(unsigned int milliseconds);
    bool isConnected() const { return m_mode == kConnected; }
    // True once the last connect has failed for good: refused, unreachable, no socket, or an
    // address text that is none; false while it is in progress, connected, or after a close.
    bool hasFailed() const { return m_failed; }
    // 0 after a call that succeeded, the error number after one that failed, -1 after a call
    // refused because the client was not connected.
    int getLastError() const { return m_lastError; }

    // One send call; the byte count, or -1. A peer that has gone away gives -1, never a signal.
    int send(const char* data, int length) override;
    // One receive call; the byte count, 0 for no data, or -1 after an error, which also closes the
    // socket. The peer's orderly close also gives 0, but closes the socket, so the mode tells it.
    int recv(char* buffer, int capacity) override;
    void close() override;

private:
    static constexpr int kClosed = -1;
    static constexpr int kConnected = 0;
    static constexpr int kConnecting = 1;

    // True in connected mode with an open socket and sane arguments; else sets the last error.
    bool canTransfer(const char* bytes, int length);
    // Turns the keep-alive on with the short intervals above (best effort: a refused option
    // leaves the system's own).
    void setKeepAlive();

    int m_mode = kClosed;
    bool m_failed = false;
    int m_lastError = 0;
};

}  // namespace network
}  // namespace mp
