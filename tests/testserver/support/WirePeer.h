// A raw socket peer of the game hall: requests written and replies read with the hall's own BER
// writer and reader, so that a test can send what no client would (bursts, garbage, oversized
// texts) and see exactly what came back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RawClient.h"
#include "tools/testserver/BerWriter.h"

namespace testing_hall {

class WirePeer {
public:
    explicit WirePeer(uint16_t port) : m_client(port) {}

    bool connected() const { return m_client.connected(); }
    bool send(const testserver::Packet& packet);
    bool sendBytes(const std::string& bytes) { return m_client.send(bytes); }
    // The next message, or a packet of type -1 when none came within the raw client's waits.
    testserver::Packet next();
    // The next message of the type, skipping others (at most `skip` of them).
    testserver::Packet nextOfType(int64_t type, int skip = 100);
    // The whole messages that have arrived so far, without waiting.
    std::vector<testserver::Packet> arrived();

    // Signs in (the hall hashes the password) and returns the token; empty when refused.
    std::string signIn(const std::string& name, const std::string& password, const std::string& key);
    // Registers the account, then signs in; the token, empty when either was refused.
    std::string registerAndSignIn(const std::string& name, const std::string& password,
                                  const std::string& key);
    static testserver::Packet registration(const std::string& name, const std::string& password,
                                           const std::string& key);
    static testserver::Packet signInRequest(const std::string& name, const std::string& password,
                                            const std::string& key);

    static std::string value(const testserver::Packet& packet, int64_t tag);
    static uint32_t number(const testserver::Packet& packet, int64_t tag);
    // The tags of the packet, in order.
    static std::vector<int64_t> tags(const testserver::Packet& packet);

private:
    testing_net::RawClient m_client;
    std::string m_buffer;
};

}  // namespace testing_hall
