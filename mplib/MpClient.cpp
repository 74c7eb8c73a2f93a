// The polled protocol client over the TCP client and the envelope.
#include "mplib/MpClient.h"

#include <algorithm>

#include "engine/Log.h"
#include "mplib/MpEnvelope.h"

namespace mp {
namespace protocol {

MpClient::MpClient()
    : m_connection(std::make_unique<network::TcpClient>()), m_buffer(std::make_unique<char[]>(kBufferSize)) {
    engine::Log::print("[%s] %s:%d\r\n", "mp::protocol::MpClient::MpClient()", m_host.c_str(), m_port);
}

MpClient::~MpClient() {
    m_connection->close();
}

MpClient* MpClient::create() {
    return new MpClient();
}

void MpClient::destroy(MpClient*& client) {
    delete client;
    client = nullptr;
}

int MpClient::connect(const std::string& host, unsigned short port) {
    m_connection->close();
    m_host = host;
    m_port = port;
    // Nothing of the old connection may reach the new one: neither unsent bytes nor the start of
    // a message whose rest will never come.
    m_unsent.clear();
    dropIncompleteTail();
    m_state = m_connection->connect(host, port) == -1 ? 1 : 0;
    return m_state;
}

void MpClient::dropIncompleteTail() {
    int offset = 0;
    while (offset < m_filled) {
        DecodeResult result;
        FreeMsg(
            protocol::getMessage(m_buffer.get() + offset, static_cast<size_t>(m_filled - offset), result));
        if (result.code == DecodeCode::RC_WMORE)
            break;
        offset += static_cast<int>(std::max<size_t>(result.consumed, 1));
    }
    m_filled = std::min(offset, m_filled);
}

bool MpClient::isReady() {
    m_connection->waitForEvent(160);
    return m_connection->isConnected();
}

void MpClient::flushUnsent() {
    if (m_unsent.empty() || !m_connection->isConnected())
        return;
    int sent = m_connection->send(m_unsent.data(), static_cast<int>(m_unsent.size()));
    if (sent > 0)
        m_unsent.erase(0, static_cast<size_t>(sent));
}

bool MpClient::sendMessage(const MpMessage* message) {
    if (!message)
        return false;
    char encoded[kBufferSize];
    int length = kBufferSize;
    if (!message->getRawData(encoded, length))
        return false;
    flushUnsent();
    if (!m_unsent.empty()) {
        // An earlier message is still going out: this one waits behind it, keeping the stream whole.
        if (!m_connection->isConnected())
            return false;
        m_unsent.append(encoded, static_cast<size_t>(length));
        return true;
    }
    int sent = m_connection->send(encoded, length);
    if (sent <= 0)
        return false;
    if (sent < length)
        m_unsent.assign(encoded + sent, static_cast<size_t>(length - sent));
    return true;
}

MpMessage* MpClient::getMessage() {
    m_state = 0;
    flushUnsent();
    // A message that is already whole in the buffer goes out at once: waiting on the socket for
    // more would only hold it back for the wait (one message a poll all the same).
    if (MpMessage* buffered = takeBuffered())
        return buffered;
    int ready = m_connection->waitForEvent(16);
    if (ready == -1) {
        m_state = 1;
        return nullptr;
    }
    if (ready == 0) {
        int capacity = m_readLimit - m_filled;
        int received = capacity > 0 ? m_connection->recv(m_buffer.get() + m_filled, capacity) : 0;
        if (received > 0)
            m_filled += received;
        m_buffer[m_filled] = 0;
        // The socket was readable, yet the read found the end of the stream: the server has
        // closed, and the connection with it. What it sent before still decodes below.
        if (received == 0 && capacity > 0 && !m_connection->isConnected())
            m_state = 1;
    }
    return takeBuffered();
}

MpMessage* MpClient::takeBuffered() {
    if (m_filled <= 0)
        return nullptr;
    // Junk at the front is skipped in this poll, not a byte a poll, so the message behind it is
    // not held back for seconds.
    char* data = m_buffer.get();
    MsgHeader* header = getMsgPastInvalid(data, m_filled);
    MpMessage* message = header ? new MpMessage(header) : nullptr;
    if (!message && m_filled >= m_readLimit)
        dropOverlongMessage();
    return message;
}

void MpClient::dropOverlongMessage() {
    // A message that does not fit below the read limit can never complete, and nothing behind it
    // would ever be delivered: give the connection up so that it is made again.
    engine::Log::print("[%s] incomplete message fills the %d-byte receive buffer, connection closed\n",
                       "mp::protocol::MpClient::getMessage()", m_readLimit);
    m_connection->close();
    m_filled = 0;
    m_unsent.clear();
    m_state = 1;
}

}  // namespace protocol
}  // namespace mp
