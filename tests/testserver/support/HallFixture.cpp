// The handler tests' hall: started over its folder with the test's settings, asked in the calling thread.
#include "HallFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

#include "engine/Files.h"
#include "tools/testserver/BerReader.h"
#include "tools/testserver/Md5.h"

using testserver::Delivery;
using testserver::Hall;
using testserver::HallSettings;
using testserver::Packet;
using testserver::Received;
using testserver::ReceivedParam;

namespace testing_hall {

// Holds a hall that a test can start again over the same folder, and asks it without sockets.
// start() builds the hall from the fixture's fields; send() hands it a request both as parameters
// and as encoded bytes, ask() narrows the outcome to a single decoded reply, and the sign-in
// helpers are built on ask(). The last function goes round the hall and reads an account straight
// from its database file.
std::string storedBytes(const std::string& path) {
    // A missing file counts as empty, so the text is also complete when there is no write-ahead
    // log beside the database.
    return engine::Files::readFile(path).value_or("") + engine::Files::readFile(path + "-wal").value_or("");
}

// Fields such as level, hotline and tune are read only here, so a change to them waits for the
// next start(), while `now` is read through the callback and works at once. The constructor has
// already made one start with the defaults.
void HallFixture::start() {
    HallSettings settings;
    settings.dataFolder = folder.path() + "hall";
    settings.signingKey = kHallKey;
    settings.gamePort = 4321;
    settings.log = [this](const std::string& line) { log.push_back(line); };
    settings.logLevel = level;
    settings.clock = [this] { return now; };
    settings.hotline = hotline;
    settings.registrationsInAll = registrationsInAll;
    // Whether the calendar is used is settled at start: set it before calling start(). Once the
    // callback is in place, later changes to the field are seen at once.
    if (calendar.time_since_epoch().count() != 0)
        settings.wallClock = [this] { return calendar; };
    if (tune)
        tune(settings);
    // The new hall is built before the assignment destroys the old one, so for a moment both exist
    // over one folder. Reset `hall` first if the old one must be gone.
    hall = std::make_unique<Hall>(settings);
}

std::vector<Delivery> HallFixture::send(int connection, uint32_t type, std::vector<ReceivedParam> params) {
    Received message;
    message.connection = connection;
    message.type = type;
    message.params = std::move(params);
    // The bytes as a client writes them, as the server hands every message over.
    Packet packet(type);
    // The parameters were moved into the message above, so they must be read from there; `params`
    // no longer holds them.
    for (const ReceivedParam& param : message.params)
        packet.bytes(param.tag, param.value);
    message.bytes = testserver::writeBer(packet);
    return hall->handle(message);
}

Packet HallFixture::ask(int connection, uint32_t type, std::vector<ReceivedParam> params) {
    std::vector<Delivery> out = send(connection, type, std::move(params));
    // A reply that comes together with a delivery to another connection also gives type -1,
    // although the request has been carried out. Use send() for requests that reach several
    // players.
    return out.size() == 1 && out[0].connection == connection ? decode(out[0]) : Packet(-1);
}

Packet HallFixture::decode(const Delivery& delivery) {
    Packet packet(-1);
    size_t used = 0;
    // at() throws when the delivery has no writes. An incomplete message only marks the test as
    // failed, and the packet is still returned.
    const std::string bytes = delivery.output.writes().at(0).bytes;
    EXPECT_EQ(testserver::readBer(bytes, packet, used), testserver::ReadStatus::Complete);
    return packet;
}

Packet HallFixture::signIn(int connection, const std::string& name, const std::string& password,
                           const std::string& key) {
    // Tag 121 goes twice, so the parameters must stay a list in this order; value() would find
    // only the first of the two.
    return ask(connection, 0,
               {{4, name},
                {5, testserver::md5Hex(password)},
                {6, "device"},
                {7, "tablora"},
                {8, "6.1"},
                {9, "a"},
                {10, Hall::signature(name, key)},
                {121, "security"},
                {121, "quillmar"}});
}

Packet HallFixture::registerAccount(const std::string& name, const std::string& password,
                                    const std::string& key, int connection) {
    return ask(connection, 4,
               {{4, name},
                {17, "mail@example.org"},
                {5, testserver::md5Hex(password)},
                {6, "device"},
                {10, Hall::signature(name, key)}});
}

std::string HallFixture::player(int connection, const std::string& name) {
    // The registration's reply is dropped, so its failure shows only in the sign-in, as an empty
    // token when no tag 0 comes back.
    registerAccount(name, "secret1", kHallKey, connection);
    return value(signIn(connection, name, "secret1"), 0);
}

// The first parameter of the tag counts. An absent tag and an empty value both give an empty
// string; has() tells them apart.
std::string HallFixture::value(const Packet& packet, int64_t tag) {
    for (const auto& param : packet.params()) {
        if (param.tag == tag)
            return param.value;
    }
    return std::string();
}

bool HallFixture::has(const Packet& packet, int64_t tag) {
    for (const auto& param : packet.params()) {
        if (param.tag == tag)
            return true;
    }
    return false;
}

// Bytes are joined high byte first: 00 C9 6E 69 gives 13201001. An absent tag gives 0, and of more
// than four bytes only the last four remain.
uint32_t HallFixture::number(const Packet& packet, int64_t tag) {
    uint32_t out = 0;
    for (unsigned char c : value(packet, tag))
        out = out << 8 | c;
    return out;
}

StoredAccount storedAccount(const HallFixture& f, const std::string& key) {
    StoredAccount out;
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    const std::string path = f.folder.path() + "hall/" + testserver::HallStore::kFileName;
    // Each step runs only if the one before it succeeded; otherwise the -1 balances and the empty
    // PIN stay as they are.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT free, gold, pin FROM accounts WHERE key = ?", -1, &row, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(row) == SQLITE_ROW) {
            out.coins = sqlite3_column_int64(row, 0);
            out.gold = sqlite3_column_int64(row, 1);
            out.pin = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        }
    }
    // The statement must be finalized before the close, or SQLite refuses to close the connection.
    // Both calls accept null, and a failed open can still leave a handle to close, so they run on
    // every path.
    sqlite3_finalize(row);
    sqlite3_close(db);
    return out;
}

}  // namespace testing_hall
