// The polled protocol client: sends one encoded message per call and, each time it is polled,
// reads what has arrived and splits at most one message off its receive buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mplib/MpMessage.h"
#include "mplib/TcpClient.h"

namespace mp {
namespace protocol {

class MpClient {
public:
    static constexpr int kBufferSize = 20480;
    static constexpr int kReadLimit = 20240;

    MpClient();
    ~MpClient();

    MpClient(const MpClient&) = delete;
    MpClient& operator=(const MpClient&) = delete;

    static MpClient* create();
    // Destroys the client and sets the pointer to null.
    static void destroy(MpClient*& client);

    // Closes the connection and starts a new one: 1 when no socket could be made, else 0.
    // Complete messages still held from the previous connection are delivered first.
    int connect(const std::string& host, unsigned short port);
    // 0 usable, 1 error (no socket was made, or it failed while polled).
    int getState() const { return m_state; }
    // Waits up to 160 ms on the connection (completing a connect in progress); true when connected.
    bool isReady();
    // True once the last connect has failed for good (refused, unreachable, no socket made): no
    // wait will ever make it ready. Never blocks.
    bool connectFailed() const { return m_connection->hasFailed(); }
    // Closes the connection (a connect in progress too); what the receive buffer holds stays.
    void close() { m_connection->close(); }
    // Encodes and sends the message. True when the whole encoding went out or waits in the
    // unsent tail, which leaves before anything else, on the next poll or send.
    bool sendMessage(const MpMessage* message);
    // The poll: hands out a message already whole in the buffer at once; otherwise waits up to
    // 16 ms, reads below the read limit, skips any invalid bytes at the
    // front and splits off at most one message, which the caller owns. Null when none is
    // complete. The state becomes 1 when the connection has failed or the server has closed it.
    MpMessage* getMessage();

    void setTimeout(uint32_t milliseconds) { m_timeout = milliseconds; }
    void setKeepalive(uint32_t milliseconds) { m_keepalive = milliseconds; }

private:
    void flushUnsent();
    void dropIncompleteTail();
    void dropOverlongMessage();
    // Skips invalid bytes at the front and splits off the first whole message, if there is one.
    MpMessage* takeBuffered();

    std::string m_host;
    uint16_t m_port = 0;
    // Stored for callers that set them; nothing reads them.
    [[maybe_unused]] uint32_t m_timeout = 30000;
    [[maybe_unused]] uint32_t m_keepalive = 15000;
    std::unique_ptr<network::TcpClient> m_connection;
    int m_state = 1;
    std::unique_ptr<char[]> m_buffer;
    int m_readLimit = kReadLimit;
    int m_filled = 0;
    // Bytes of sent messages that the socket has not taken yet, oldest first.
    std::string m_unsent;
};

}  // namespace protocol
}  // namespace mp
