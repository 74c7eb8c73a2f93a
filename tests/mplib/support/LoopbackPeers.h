// A loopback server for connection tests: listens on 127.0.0.1 with an ephemeral port, keeps
// every peer it accepts (numbered from 0), decodes what each peer sends into message types, and
// writes, half-closes or resets a peer on demand. Driven by the test's own thread: the kernel
// completes the handshake, so the test accepts after the client has connected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_net {

class LoopbackPeers {
public:
    LoopbackPeers();
    ~LoopbackPeers();
    LoopbackPeers(const LoopbackPeers&) = delete;
    LoopbackPeers& operator=(const LoopbackPeers&) = delete;

    unsigned short port() const { return m_port; }
    // Accepts every connection already waiting, without waiting for more; the number of peers.
    int acceptWaiting();
    // Waits up to five seconds until there are at least `count` peers.
    bool waitForPeers(int count);
    int peers() const { return static_cast<int>(m_peers.size()); }

    // The types of the messages the peer has sent so far, in order (reads what has arrived).
    std::vector<uint32_t> types(int peer);
    // Waits up to five seconds until the peer has sent at least `count` messages.
    bool waitForTypes(int peer, size_t count);
    // The types every peer has sent, peer after peer.
    std::vector<uint32_t> allTypes();

    // Writes every byte to the peer (blocking).
    bool write(int peer, const std::string& bytes);
    // Ends the peer's sending side: the client reads an end of stream and nothing more.
    void halfClose(int peer);
    // Aborts the peer: the client's next send or poll sees a connection reset.
    void reset(int peer);

private:
    struct Peer {
        int fd = -1;
        std::string pending;
        std::vector<uint32_t> types;
    };
    void readFrom(Peer& peer);

    int m_listener = -1;
    unsigned short m_port = 0;
    std::vector<std::unique_ptr<Peer>> m_peers;
};

}  // namespace testing_net
