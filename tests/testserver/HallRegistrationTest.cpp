// The game hall's registration without sockets: new accounts and forgotten passwords, the stored
// file and its rights, the naming rules, and the limits per connection and in all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testing_hall::storedBytes;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallSettings;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;
constexpr const char* kKey = testing_hall::kHallKey;

}  // namespace
TEST(Hall, RegistrationForgottenPasswordsAndTheStoredFile) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    struct Case {
        const char* what;
        std::string name;
        std::string key;
        uint32_t code;
    };
    const Case cases[] = {
        {"a new name", "new_player", kKey, 0},
        {"the same name in capitals", "NEW_player", kKey, Hall::kRegisterFailed},
        {"a name of 5 bytes", "short", kKey, Hall::kRegisterFailed},
        {"a name of 31 bytes", std::string(31, 'n'), kKey, Hall::kRegisterFailed},
        {"a name with a zero byte", std::string("bad\0name", 8), kKey, Hall::kRegisterFailed},
        {"a bad signature", "other_player", "wrong", Hall::kBadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet reply = f.registerAccount(c.name, "pass_1", c.key);
        EXPECT_EQ(reply.type(), 5);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
    }
    Packet badDigest = f.ask(
        0, 4, {{4, "digest_player"}, {5, "plain password"}, {10, Hall::signature("digest_player", kKey)}});
    EXPECT_EQ(Fixture::number(badDigest, 1), Hall::kRegisterFailed);

    EXPECT_EQ(Fixture::number(f.signIn(0, "new_player", "pass_1"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 6, {{4, "new_player"}}), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 6, {{4, "never_made"}}), 1), Hall::kUnknownUser);

    // The database holds neither passwords nor the digests the client sends, and only its owner
    // reads it.
    const std::string path = f.folder.path() + "hall/" + testserver::HallStore::kFileName;
    const std::string bytes = storedBytes(path);
    EXPECT_NE(bytes.find("new_player"), std::string::npos);
    for (const std::string& secret :
         {demo, testserver::md5Hex(demo), std::string("pass_1"), testserver::md5Hex("pass_1")})
        EXPECT_EQ(bytes.find(secret), std::string::npos);
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    // A restart keeps the accounts and shows no new demo password.
    f.start();
    EXPECT_TRUE(f.hall->takeDemoPassword().empty());
    EXPECT_EQ(Fixture::number(f.signIn(0, "new_player", "pass_1"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.signIn(0, Accounts::kDemoName, demo), 1), 0u);
}

TEST(Hall, NoNameCanPoseAsAnotherPlayer) {
    Fixture f;
    const std::string victim = f.player(1, "real_victim");
    ASSERT_EQ(Fixture::number(f.ask(1, 8, {{0, victim}, {15, "Real Victim"}}), 1), 0u);
    const std::string poser = f.player(2, "the_poser");
    // User names by the register screen's rule, and full names that another account, a
    // resident, a bot or the operator shows.
    const std::string rule =
        "A user name has 6 to 30 letters, digits or underscores and begins with a letter.";
    const struct {
        bool fullName;  // else a registration
        const char* name;
        std::string text;  // empty: accepted
    } cases[] = {
        {false, "with blank", rule},
        {false, "trailing_", ""},
        {false, "trailing ", rule},
        {false, "9lives_x", rule},
        {false, "dash-name", rule},
        {false, "bot_12", "That name is reserved."},
        {false, "REAL_victim", "That user name is taken."},
        {true, "Real Victim", "Another player has that name."},
        {true, "  real   VICTIM ", "Another player has that name."},
        {true, "Real_Victim", "Another player has that name."},
        {true, "resident01", "Another player has that name."},
        {true, "Bot 3", "That name is reserved."},
        {true, "admin", "That name is reserved."},
        {true, "The_Poser", ""},
        {true, "A Fresh Name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Packet reply =
            c.fullName ? f.ask(2, 8, {{0, poser}, {15, c.name}}) : f.registerAccount(c.name, "secret1");
        const uint32_t refused = c.fullName ? Hall::kContentInvalid : Hall::kRegisterFailed;
        EXPECT_EQ(Fixture::number(reply, 1), c.text.empty() ? 0u : refused);
        EXPECT_EQ(Fixture::value(reply, 2), c.text);
    }
    // A transfer finds its receiver by user name alone: the poser's full name is not his.
    EXPECT_EQ(Fixture::number(f.ask(1, 8, {{0, victim}, {15, "Gold Taker"}}), 1), 0u);
    const auto transfer = [&](const std::string& receiver) {
        return Fixture::number(f.ask(2, 249,
                                     {{15, receiver},
                                      {18, be32(10000)},
                                      {64, ""},
                                      {5, testserver::md5Hex("secret1")},
                                      {0, poser}}),
                               1);
    };
    EXPECT_EQ(transfer("Gold Taker"), testserver::topup::kNoSuchReceiver);
}

TEST(Hall, RegistrationsAreLimitedPerConnectionAndInAll) {
    Fixture f;
    f.registrationsInAll = 7;
    f.start();
    const uint32_t perConnection = HallSettings().registrationsPerConnection;
    int made = 0;
    const auto code = [&](int connection, std::string* text = nullptr) {
        const Packet reply =
            f.registerAccount("maker_" + std::to_string(made++), "secret1", kKey, connection);
        if (text)
            *text = Fixture::value(reply, 2);
        return Fixture::number(reply, 1);
    };
    for (uint32_t i = 0; i < perConnection; ++i)
        EXPECT_EQ(code(1), 0u);
    std::string text;
    EXPECT_EQ(code(1, &text), Hall::kTooManyTries);
    EXPECT_EQ(text, "Too many new accounts from this connection: wait a minute and try again.");
    // Another connection may go on until the hall's minute is full.
    for (uint32_t i = perConnection; i < f.registrationsInAll; ++i)
        EXPECT_EQ(code(2), 0u);
    EXPECT_EQ(code(3, &text), Hall::kTooManyTries);
    EXPECT_EQ(text, "The hall is making too many new accounts just now: wait a minute and try again.");
    // A refused registration made no account; a minute later the first connection may again.
    EXPECT_NE(Fixture::number(f.signIn(4, "maker_5", "secret1"), 1), 0u);
    f.now += std::chrono::minutes(1);
    EXPECT_EQ(code(1), 0u);
}
