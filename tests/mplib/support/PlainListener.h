// A plain loopback listener for network tests: listens on 127.0.0.1 with an ephemeral port,
// accepts one peer at a time and writes or reads raw bytes on it. Single-threaded: the kernel
// completes the handshake, so the test accepts after the client has connected.
#pragma once

#include <string>

namespace testing_net {

class PlainListener {
public:
    // receiveBuffer > 0 shrinks the accepted peers' receive buffer (set before listening).
    explicit PlainListener(int receiveBuffer = 0);
    ~PlainListener();

    PlainListener(const PlainListener&) = delete;
    PlainListener& operator=(const PlainListener&) = delete;

    unsigned short port() const { return m_port; }
    // Waits up to five seconds for the next peer; false when none came.
    bool accept();
    // Writes every byte to the peer (blocking).
    bool write(const std::string& bytes);
    // Whatever the peer has sent so far, without waiting.
    std::string readAvailable();
    // Closes the peer; with reset, the close sends a reset instead of an orderly end.
    void closePeer(bool reset = false);
    // Stops listening, so that a later connect to the port is refused.
    void closeListener();

private:
    int m_listener = -1;
    int m_peer = -1;
    unsigned short m_port = 0;
};

}  // namespace testing_net
