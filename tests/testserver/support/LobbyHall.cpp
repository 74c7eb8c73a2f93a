// The game hall's lobby services on loopback for the lobby tests.
#include "testserver/support/LobbyHall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "mplib/MpMessage.h"
#include "mplib/views/FriendReplies.h"
#include "mplib/views/RankingReplies.h"
#include "tools/testserver/HallLobby.h"

using testing_hall::WirePeer;
using testserver::HallLobby;

namespace lobby_hall {

namespace {

// The answer as the client receives it, for the client's own readers.
std::unique_ptr<mp::protocol::MpMessage> asReceived(const Packet& packet) {
    // The parameters go in as raw bytes and in packet order, so numbers and lists are decoded by
    // the client's own readers and not by the test.
    auto message = std::make_unique<mp::protocol::MpMessage>(static_cast<unsigned>(packet.type()));
    for (const auto& param : packet.params())
        message->addString(static_cast<unsigned>(param.tag), param.value);
    return message;
}

}  // namespace

std::string be(uint64_t value, int width) {
    return testserver::bigEndian(value, width);
}

// The zero is added as a char: a "\0" literal would count as an empty string and add nothing. "ab"
// comes back as three bytes.
std::string str(const std::string& text) {
    return text + '\0';
}

uint32_t number(const Packet& packet, int64_t tag) {
    return WirePeer::number(packet, tag);
}

std::string value(const Packet& packet, int64_t tag) {
    return WirePeer::value(packet, tag);
}

std::vector<StructTopInfo> topRows(const Packet& packet) {
    std::vector<StructTopInfo> rows;
    auto message = asReceived(packet);
    // Types 17 and 19 have views of their own; any other type, a refusal included, is read as a
    // game ranking. Check the packet's type first where that matters.
    if (packet.type() == 17)
        mp::views::readAs<MpLoadTopBalanceResponseMessage>(*message).getLstTop(rows);
    else if (packet.type() == 19)
        mp::views::readAs<MpLoadTopLevelResponseMessage>(*message).getLstTop(rows);
    else
        mp::views::readAs<MpLoadTopGameResponseMessage>(*message).getLstTop(rows);
    return rows;
}

bool topHeaders(const Packet& packet, std::vector<StructTop_Header>& headers) {
    auto received = asReceived(packet);
    return mp::views::readAs<MpLoadTopHeaderResponseMessage>(*received).getLstTop(headers);
}

std::vector<StructFriend> friendRows(const Packet& packet) {
    std::vector<StructFriend> rows;
    auto message = asReceived(packet);
    // Only 116 is read as a search answer; every other type goes through the friend list's view.
    if (packet.type() == 116)
        mp::views::readAs<MpFindFriendResponseMessage>(*message).getLstFriend(rows);
    else
        mp::views::readAs<MpLoadFriendResponseMessage>(*message).getLstFriend(rows);
    return rows;
}

// The roster is built on the first call and kept, so the returned reference stays valid between
// calls. An unknown name marks the test as failed but still returns the first resident, so the
// caller has something to refer to; the roster must therefore not be empty.
const testserver::Resident& resident(const std::string& name) {
    static const std::vector<testserver::Resident> roster = testserver::Residents::roster();
    for (const testserver::Resident& r : roster) {
        if (r.name == name)
            return r;
    }
    ADD_FAILURE() << "no resident " << name;
    return roster.front();
}

// The served hall calls this lambda from its own constructor, and the hall keeps callbacks that
// point into this object. The clock, the mutex and the log must therefore stay declared before
// `served`: they exist before the hall starts and outlive it.
Lobby::Lobby()
    : served{kKey, [this](testserver::HallSettings& settings) {
                 // The time is read anew at each call, so a test moves the calendar by storing
                 // into `now`: kStart + kDay makes it 10:00 on 2 January.
                 settings.wallClock = [this] {
                     return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
                 };
                 // The served hall sets the level to Off before it calls this lambda, so the value
                 // set here is the one that holds.
                 settings.logLevel = testserver::LogLevel::Requests;
                 settings.log = [this](const std::string& line) {
                     std::lock_guard<std::mutex> lock(logMutex);
                     log.push_back(line);
                 };
             }} {}

// The folder's path is joined without a separator, as in ServedHall::start, so both name the same
// "data" folder.
std::string Lobby::path(const std::string& file) const {
    return served.folder.path() + "data/" + file;
}

// Looks for the part inside each line kept since this object was made, lines from before a restart
// included. It does not wait for a line still to come.
bool Lobby::logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(logMutex);
    return std::any_of(log.begin(), log.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

Client::Client(Lobby& lobby, const std::string& name, const std::string& password, bool registering)
    : peer(lobby.served.server.port()) {
    // The peer is connected by now, being the earlier member. The key must be the one the hall was
    // started with.
    token = registering ? peer.registerAndSignIn(name, password, kKey) : peer.signIn(name, password, kKey);
}

Packet Client::request(uint32_t type) const {
    return Packet(type).text(0, token);
}

Packet Client::ask(const Packet& request) {
    peer.send(request);
    return peer.nextOfType(HallLobby::replyOf(static_cast<uint32_t>(request.type())));
}

// The requests go out in order on one connection. A refusal must carry tags 1 and 2 and nothing
// else, so a reply with extra data fails too. The checks are not fatal, so one wrong reply does
// not hide the others.
void expectRefused(Client& from, const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const Packet reply = from.ask(refusal.request);
        EXPECT_EQ(reply.type(), HallLobby::replyOf(static_cast<uint32_t>(refusal.request.type())));
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 2}));
        EXPECT_EQ(number(reply, 1), refusal.code);
        EXPECT_EQ(value(reply, 2), refusal.text);
    }
}

Client demo(Lobby& lobby) {
    return Client(lobby, testserver::Accounts::kDemoName, lobby.served.demoPassword, false);
}

}  // namespace lobby_hall
