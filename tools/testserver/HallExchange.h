// What the hall's handlers answer through: the message being handled, and what goes out in
// return, each logged as it is added. Shared by the files that hold the hall's handlers.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/Hall.h"

namespace testserver {

inline constexpr char kNotSignedInText[] = "Sign in first.";
// The chat lines the hall passes on: at a table, and in the lobby chat room.
inline constexpr int64_t kTableChatLine = 80;
inline constexpr int64_t kRoomChatLine = 289;

// A reply that refuses: the code, and the text the client shows for some codes.
inline Packet failure(uint32_t type, uint32_t code, const std::string& text) {
    Packet reply(type);
    reply.u32(1, code);
    if (!text.empty())
        reply.text(2, text);
    return reply;
}

inline bool readU8(const Received& message, int32_t tag, uint8_t& out) {
    const std::string value = message.value(tag);
    if (value.empty())
        return false;
    out = static_cast<uint8_t>(value[0]);
    return true;
}

inline bool readU32(const Received& message, int32_t tag, uint32_t& out) {
    const std::string value = message.value(tag);
    if (value.size() < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i)
        out = out << 8 | static_cast<uint8_t>(value[static_cast<size_t>(i)]);
    return true;
}

// One message being handled: what came, and what goes out, each logged as it is added.
class Hall::Exchange {
public:
    Exchange(const Hall& hall, const Received& in) : m_hall(hall), m_in(in) {}

    const Received& in() const { return m_in; }
    // `quiet`: logged only at the full level.
    void reply(const Packet& packet, bool quiet = false) { send(m_in.connection, packet, quiet); }
    // A reply made and encoded before; it goes as it stands (no join reply is kept).
    void reply(const KeptReply& kept) { sendEncoded(m_in.connection, kept.packet, kept.bytes, false); }
    void send(int connection, const Packet& given, bool quiet = false) {
        const std::optional<Packet> marked = m_hall.withMiniGamesKept(given);
        const Packet& packet = marked ? *marked : given;
        sendEncoded(connection, packet, writeBer(packet), quiet);
    }
    // The packet with the bytes it is encoded to.
    void sendEncoded(int connection, const Packet& packet, std::string bytes, bool quiet) {
        const size_t size = bytes.size();
        if (size > kClientReadLimit) {
            // The client could never read it, and it would block every later message.
            m_hall.log("#" + std::to_string(connection) + " -> " + std::to_string(packet.type()) +
                       " not sent: " + std::to_string(size) + " bytes are more than the client reads");
            if (connection == m_in.connection)
                reply(Packet(static_cast<uint32_t>(packet.type()))
                          .u32(1, kContentInvalid)
                          .text(2, "The answer would be too long for the client."));
            return;
        }
        const LogLevel level = m_hall.m_settings.logLevel;
        if (level == LogLevel::Full || (level == LogLevel::Requests && !quiet))
            m_hall.logMessage(connection, false, bytes, [&] {
                return describe(connection, false, packet.type(), packet.params(), level);
            });
        Output output = Output::raw(std::move(bytes));
        // A reader too slow for the chat loses its oldest lines rather than its connection.
        if (packet.type() == kTableChatLine || packet.type() == kRoomChatLine)
            output.droppable();
        m_out.push_back(Delivery{connection, std::move(output)});
    }
    void close() { m_out.push_back(Delivery{m_in.connection, Output::close()}); }
    void add(std::vector<Delivery> more) {
        for (Delivery& delivery : more)
            m_out.push_back(std::move(delivery));
    }
    std::vector<Delivery> take() { return std::move(m_out); }

private:
    const Hall& m_hall;
    const Received& m_in;
    std::vector<Delivery> m_out;
};

}  // namespace testserver
