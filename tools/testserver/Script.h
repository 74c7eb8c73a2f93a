// The pieces of a test server script: what the client sent (recorded), what a step expects of it,
// and what the server writes back, well-formed or misbehaving, and when.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/BerWriter.h"

namespace testserver {

// The server's two listening ports: the lobby server the client is configured with, and a game
// server that a lobby reply names.
enum class Listener { Lobby, Game };

// One parameter the client sent; an absent paramData reads as an empty value.
struct ReceivedParam {
    int32_t tag = 0;
    std::string value;
};

// One message the client sent, decoded, with the exact bytes it came in.
struct Received {
    int connection = 0;  // connections are numbered from 0 in order of acceptance, both ports alike
    Listener listener = Listener::Lobby;
    uint32_t type = 0;
    std::vector<ReceivedParam> params;
    std::string bytes;

    bool has(int32_t tag) const;
    // The first parameter with the tag; empty when there is none.
    std::string value(int32_t tag) const;
    // The same value without a copy; null when there is none.
    const std::string* find(int32_t tag) const;
    std::string describe() const;
};

// What a script step waits for: a message of one type, optionally with tags present, first
// values equal to given bytes, and arriving on one of the ports.
class Expect {
public:
    explicit Expect(uint32_t type) : m_type(type) {}

    Expect& has(int32_t tag);
    Expect& value(int32_t tag, std::string bytes);
    Expect& on(Listener listener);

    bool matches(const Received& message) const;
    std::string describe() const;

private:
    struct TagCheck {
        int32_t tag;
        bool checkValue;
        std::string value;
    };

    uint32_t m_type;
    std::vector<TagCheck> m_tags;
    bool m_anyListener = true;
    Listener m_listener = Listener::Lobby;
};

// How a write ends the connection, if it does.
enum class Ending {
    None,     // an ordinary write
    Orderly,  // the server closes: the client reads an end of stream
    Reset,    // the server aborts: the client sees a connection reset
};

// One write on the connection, or its end, with the gate that holds it back until it is open.
struct Write {
    std::string bytes;
    Ending ending = Ending::None;
    int polls = 0;        // held until this many client polls were noted since it became next
    std::string trigger;  // held until TestServer::trigger(trigger), when not empty
    // May be dropped, oldest first, for a connection that reads too slowly (chat lines), rather
    // than the connection being closed.
    bool droppable = false;
};

// How the pieces of a split message follow each other.
enum class Pace {
    Together,    // one write after the other at once
    OnePerPoll,  // each further piece waits for one more noted client poll
};

// What the server sends as one answer or push: one or more writes, in order.
class Output {
public:
    // The packet in DER, or in the given BER form, in one write.
    static Output message(const Packet& packet, const BerForm& form = BerForm());
    // Bytes as they are, in one write.
    static Output raw(std::string bytes);
    // The packet's DER cut before each of the given offsets, one write per piece.
    static Output split(const Packet& packet, const std::vector<size_t>& cuts, Pace pace = Pace::OnePerPoll);
    // Several messages back to back in one write.
    static Output batch(const std::vector<Packet>& packets);
    // Bytes that are no message, then the packet, in one write.
    static Output garbageThen(const std::string& garbage, const Packet& packet);
    // The end of the connection.
    static Output close(Ending ending = Ending::Orderly);

    // The first write waits for this many noted client polls, or for a trigger of this name.
    Output& afterPolls(int polls);
    Output& onTrigger(std::string name);
    // Every write may be dropped for a reader that is too far behind (Write::droppable).
    Output& droppable();

    const std::vector<Write>& writes() const { return m_writes; }
    // The writes moved out, leaving none.
    std::vector<Write> takeWrites() { return std::move(m_writes); }

private:
    std::vector<Write> m_writes;
};

}  // namespace testserver
