// The raw hall peer: a receive buffer that the hall's BER reader splits into messages.
#include "WirePeer.h"

#include "tools/testserver/BerReader.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/Md5.h"

namespace testing_hall {

using testserver::Packet;

bool WirePeer::send(const Packet& packet) {
    return m_client.send(testserver::writeBer(packet));
}

// Tries the buffer before the socket, so messages left over from an earlier read come out first
// and without waiting. Only an incomplete message makes it read on.
Packet WirePeer::next() {
    for (;;) {
        Packet packet(-1);
        size_t used = 0;
        const testserver::ReadStatus status = testserver::readBer(m_buffer, packet, used);
        if (status == testserver::ReadStatus::Complete) {
            // Only the bytes of this message go; what follows is the start of the next one.
            m_buffer.erase(0, used);
            return packet;
        }
        // Bytes that do not read stay in the buffer, so a later call meets them again.
        if (status == testserver::ReadStatus::Invalid)
            return Packet(-1);
        // One byte with the raw client's bounded wait, then whatever else has arrived.
        const std::string more = m_client.read(1);
        // A message that has come only in part is kept, and a later call can complete it.
        if (more.empty())
            return Packet(-1);
        m_buffer += more + m_client.readAvailable();
    }
}

// Reads the socket once, then splits the buffer. An unfinished tail stays for the next call of
// arrived or next.
std::vector<Packet> WirePeer::arrived() {
    m_buffer += m_client.readAvailable();
    std::vector<Packet> packets;
    for (;;) {
        Packet packet(-1);
        size_t used = 0;
        if (testserver::readBer(m_buffer, packet, used) != testserver::ReadStatus::Complete)
            return packets;
        m_buffer.erase(0, used);
        packets.push_back(std::move(packet));
    }
}

// Reads skip + 1 messages at most: with skip 0 only the very next one counts. Messages passed over
// are dropped, and a type of -1 ends the search at once.
Packet WirePeer::nextOfType(int64_t type, int skip) {
    for (int i = 0; i <= skip; ++i) {
        Packet packet = next();
        if (packet.type() == type || packet.type() == -1)
            return packet;
    }
    return Packet(-1);
}

std::string WirePeer::signIn(const std::string& name, const std::string& password, const std::string& key) {
    send(signInRequest(name, password, key));
    const Packet reply = nextOfType(1);
    // Tag 1 is the result, 0 for accepted, and tag 0 the token. Without a reply both are absent,
    // which gives 0 and an empty text, so the token is empty then too.
    return number(reply, 1) == 0 ? value(reply, 0) : std::string();
}

std::string WirePeer::registerAndSignIn(const std::string& name, const std::string& password,
                                        const std::string& key) {
    send(registration(name, password, key));
    if (number(nextOfType(5), 1) != 0)
        return std::string();
    return signIn(name, password, key);
}

namespace {

// Registration (4) and sign-in (0) carry the same three texts and differ only in type. The
// signature covers the name and the key, not the password.
Packet withPassword(int64_t type, const std::string& name, const std::string& password,
                    const std::string& key) {
    return Packet(type)
        .text(4, name)
        .text(5, testserver::md5Hex(password))
        .text(10, testserver::Hall::signature(name, key));
}

}  // namespace

Packet WirePeer::registration(const std::string& name, const std::string& password, const std::string& key) {
    return withPassword(4, name, password, key);
}

Packet WirePeer::signInRequest(const std::string& name, const std::string& password, const std::string& key) {
    return withPassword(0, name, password, key);
}

// The first parameter with the tag wins; an absent tag looks the same as an empty one.
std::string WirePeer::value(const Packet& packet, int64_t tag) {
    for (const auto& param : packet.params()) {
        if (param.tag == tag)
            return param.value;
    }
    return std::string();
}

// Reads the value as big-endian bytes: 01 2C gives 1 * 256 + 44 = 300. No bytes give 0, and of
// more than four only the last four count.
uint32_t WirePeer::number(const Packet& packet, int64_t tag) {
    uint32_t out = 0;
    for (unsigned char c : value(packet, tag))
        out = out << 8 | c;
    return out;
}

std::vector<int64_t> WirePeer::tags(const Packet& packet) {
    std::vector<int64_t> out;
    for (const auto& param : packet.params())
        out.push_back(param.tag);
    return out;
}

}  // namespace testing_hall
