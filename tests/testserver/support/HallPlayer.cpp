// The test player's client side: connect, send, and poll for replies.
#include "HallPlayer.h"

#include "mplib/MpViews.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/Md5.h"

namespace testing_hall {

using mp::protocol::MpMessage;

// Wraps the polled client for tests: connect() brings the connection up, the static builders make
// requests, and await() polls until the wanted reply comes or its turns run out. Nothing is read
// between calls, so messages wait in the client until a test polls.
bool HallPlayer::connect(uint16_t port) {
    if (m_client.connect("127.0.0.1", port) != 0)
        return false;
    for (int i = 0; i < 60; ++i) {
        if (m_client.isReady())
            return true;
    }
    return false;
}

std::unique_ptr<MpMessage> HallPlayer::await(unsigned type) {
    // Each poll waits up to 16 ms: about ten seconds in all.
    for (int i = 0; i < 600 && m_client.getState() == 0; ++i) {
        // Each message is owned here and freed when it is not the wanted one; only its type goes
        // to the skipped list. Skipped messages use up turns too, so a busy connection shortens
        // the wait.
        std::unique_ptr<MpMessage> message(m_client.getMessage());
        if (!message)
            continue;
        if (message->getType() == type)
            return message;
        m_skipped.push_back(message->getType());
    }
    // Null means either that the turns ran out or that the client's state left 0.
    return nullptr;
}

std::unique_ptr<MpMessage> HallPlayer::sit(const std::string& token, uint32_t tableId, unsigned joinReply) {
    MpJoinTableRequestMessage join;
    join.setTokenId(token);
    join.setTableID(tableId);
    join.setType(1);
    // The outcome of the send is not looked at; a failed one shows as null from await().
    send(join);
    return await(joinReply);
}

// A message taken here is not noted in skipped().
std::unique_ptr<MpMessage> HallPlayer::poll() {
    return std::unique_ptr<MpMessage>(m_client.getMessage());
}

std::unique_ptr<MpMessage> HallPlayer::signIn(const std::string& name, const std::string& password,
                                              const std::string& key) {
    auto message = std::make_unique<MpMessage>(0);
    message->addString(4, name);
    message->addString(5, testserver::md5Hex(password));
    // Tags 6, 7 and 8 carry "test" and tag 9 carries "a". Tag 121 follows twice with 107 between,
    // so the order of the calls is part of the layout.
    for (unsigned tag : {6u, 7u, 8u, 9u})
        message->addString(tag, tag == 9 ? "a" : "test");
    message->addString(10, testserver::Hall::signature(name, key));
    message->addString(121, "security");
    message->addString(107, "7");
    message->addString(121, "quillmar");
    return message;
}

std::unique_ptr<MpMessage> HallPlayer::request(unsigned type, const std::string& token) {
    auto message = std::make_unique<MpMessage>(type);
    message->addString(0, token);
    return message;
}

}  // namespace testing_hall
