// A game hall without sockets for the handler tests: a fresh data folder, the log kept in memory,
// the clock in the test's hands, requests sent as a connection sends them and replies decoded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"

namespace testing_hall {

inline constexpr char kHallKey[] = "hall-test-key";

// The bytes of the database and its write-ahead log, where a change stands until it is copied over.
std::string storedBytes(const std::string& path);

struct HallFixture {
    testsupport::TempFolder folder;
    std::vector<std::string> log;
    std::unique_ptr<testserver::Hall> hall;
    testserver::LogLevel level = testserver::LogLevel::Requests;
    std::chrono::steady_clock::time_point now{};
    std::string hotline;
    uint32_t registrationsInAll = testserver::HallSettings().registrationsInAll;
    std::function<void(testserver::HallSettings&)> tune;  // settings a test changes before the next start
    // The hall's calendar; the system clock while it is the epoch.
    std::chrono::system_clock::time_point calendar{};

    HallFixture() { start(); }
    void start();

    std::vector<testserver::Delivery> send(int connection, uint32_t type,
                                           std::vector<testserver::ReceivedParam> params);
    // The one reply to the sender; an empty packet of type -1 when there was not exactly one.
    testserver::Packet ask(int connection, uint32_t type, std::vector<testserver::ReceivedParam> params);
    static testserver::Packet decode(const testserver::Delivery& delivery);

    testserver::Packet signIn(int connection, const std::string& name, const std::string& password,
                              const std::string& key = kHallKey);
    testserver::Packet registerAccount(const std::string& name, const std::string& password,
                                       const std::string& key = kHallKey, int connection = 0);
    // Registers on the connection (each may register five accounts a minute) and signs in; the
    // token.
    std::string player(int connection, const std::string& name);

    static std::string value(const testserver::Packet& packet, int64_t tag);
    static bool has(const testserver::Packet& packet, int64_t tag);
    static uint32_t number(const testserver::Packet& packet, int64_t tag);
};

// An account's row as the database holds it: both balances and the PIN hash (-1 and empty when
// it cannot be read). Read beside the running hall, as the sqlite3 shell would.
struct StoredAccount {
    int64_t coins = -1;
    int64_t gold = -1;
    std::string pin;
};
StoredAccount storedAccount(const HallFixture& f, const std::string& key);

}  // namespace testing_hall
