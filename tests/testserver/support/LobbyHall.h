// The game hall's lobby services on loopback for the lobby tests: a hall with its calendar in the
// test's hands and its log kept, signed-in players on connections of their own, refusals checked
// by their reply, and the client's own readers of the ranking and friend lists.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "mplib/Records.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Residents.h"

namespace lobby_hall {

using testserver::Packet;

inline const char kKey[] = "lobby-test-key";
// 1 January 2025, 10:00 in the hall's time zone (UTC+7).
constexpr int64_t kStart = 1735700400;
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kSeason = 30 * kDay;

std::string be(uint64_t value, int width);
std::string str(const std::string& text);

constexpr auto tags = &testing_hall::WirePeer::tags;
uint32_t number(const Packet& packet, int64_t tag);
std::string value(const Packet& packet, int64_t tag);

// The ranking rows of answer 17, 19 or 21, through the client's view of its type.
std::vector<StructTopInfo> topRows(const Packet& packet);
// The categories of answer 23, through the client's view; false when they do not read.
bool topHeaders(const Packet& packet, std::vector<StructTop_Header>& headers);
// The players of answer 109 or 116.
std::vector<StructFriend> friendRows(const Packet& packet);

const testserver::Resident& resident(const std::string& name);

// A hall on loopback with its calendar in the test's hands and its log kept.
struct Lobby {
    Lobby();

    std::string path(const std::string& file) const;
    bool logged(const std::string& part);

    std::atomic<int64_t> now{kStart};
    std::mutex logMutex;
    std::vector<std::string> log;
    testing_hall::ServedHall served;
};

// One signed-in player on a connection of its own.
struct Client {
    testing_hall::WirePeer peer;
    std::string token;

    Client(Lobby& lobby, const std::string& name, const std::string& password, bool registering);
    Packet request(uint32_t type) const;
    Packet ask(const Packet& request);
};

// A request that must be refused in its reply, with the code and the text.
struct Refusal {
    const char* what;
    Packet request;
    uint32_t code;
    std::string text;
};

void expectRefused(Client& from, const std::vector<Refusal>& refusals);

Client demo(Lobby& lobby);

// The demo account's own numbers: a new account's.
constexpr uint32_t kDemoFree = testserver::Accounts::kStartFree;
constexpr uint32_t kDemoGold = testserver::Accounts::kStartGold;

}  // namespace lobby_hall
