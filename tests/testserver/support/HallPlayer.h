// One player of the game hall in a test: the polled protocol client on the lobby or game port,
// requests built as the client builds them, and bounded waits for a reply of a given type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mplib/MpClient.h"
#include "mplib/MpMessage.h"

namespace testing_hall {

class HallPlayer {
public:
    // Connects to 127.0.0.1 on the port; false when the connection did not come up.
    bool connect(uint16_t port);
    bool send(const mp::protocol::MpMessage& message) { return m_client.sendMessage(&message); }
    // Polls until a message of the type arrives (others are kept in skipped()), within a bound.
    std::unique_ptr<mp::protocol::MpMessage> await(unsigned type);
    const std::vector<unsigned>& skipped() const { return m_skipped; }
    // Sits down at the table with the client's join request (type 1) and waits for the join reply
    // of the type, within the bound of await().
    std::unique_ptr<mp::protocol::MpMessage> sit(const std::string& token, uint32_t tableId,
                                                 unsigned joinReply);
    // One poll of the client (it waits up to 16 ms): a message, or none.
    std::unique_ptr<mp::protocol::MpMessage> poll();

    // The sign-in request in the client's layout, with the password's digest and the signature.
    static std::unique_ptr<mp::protocol::MpMessage> signIn(const std::string& name,
                                                           const std::string& password,
                                                           const std::string& key);
    // A request of the type carrying the token first.
    static std::unique_ptr<mp::protocol::MpMessage> request(unsigned type, const std::string& token);

private:
    mp::protocol::MpClient m_client;
    std::vector<unsigned> m_skipped;
};

}  // namespace testing_hall
