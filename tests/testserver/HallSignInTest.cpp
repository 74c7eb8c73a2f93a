// The game hall's sign-in without sockets: digests and signatures, the account checks, requests
// without a session, failed sign-ins slowed down, and what the sign-in reply carries.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallSettings;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;
constexpr const char* kKey = testing_hall::kHallKey;

}  // namespace
// A text of 55 bytes, one padding byte and the 8-byte length fill a 64-byte block exactly; 56
// bytes make 65 and run over. These two and the 80-character text reach the block borders that the
// short texts leave untested.
TEST(HallDigest, Md5AndSignatures) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},  // one block with the length
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},  // the length needs a second block
    };
    for (const Case& c : cases) {
        // Names the failing row by its length, 0, 3, 14, 80, 55 or 56, which differs from row to
        // row.
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(testserver::md5Hex(c.text), c.digest);
    }
    // Capitals are made small before hashing, bytes from 128 up are hashed as they are.
    EXPECT_EQ(Hall::signature("Demo_Player", "KeY"), testserver::md5Hex("demo_playerkey"));
    // The bytes C3 80 are one capital letter in UTF-8, whose small form would be C3 A0. The
    // expected text keeps C3 80, so only ASCII capitals may be made small.
    EXPECT_EQ(Hall::signature("\xC3\x80nh", "k"), testserver::md5Hex("\xC3\x80nhk"));
}

TEST(Hall, SignInChecksTheSignatureThenTheAccount) {
    Fixture f;
    ASSERT_TRUE(f.hall->ok()) << f.hall->error();
    const std::string demo = f.hall->takeDemoPassword();
    ASSERT_EQ(demo.size(), 12u);
    struct Case {
        const char* what;
        std::string name;
        std::string password;
        std::string key;
        uint32_t code;
    };
    // The successes stand before the failures, because all rows share one hall and connection 0,
    // where failed tries are counted. A wrong password and an unknown name give the same code, so
    // the reply does not tell which names exist. The last row has the right name and password,
    // which leaves the key as the one cause of refusal.
    const Case cases[] = {
        {"the demo account", Accounts::kDemoName, demo, kKey, 0},
        {"the name in other capitals", "Demo_Player", demo, kKey, 0},
        {"a wrong password", Accounts::kDemoName, demo + "x", kKey, Hall::kWrongPassword},
        {"an unknown name", "nobody_here", demo, kKey, Hall::kWrongPassword},
        {"a signature with another key", Accounts::kDemoName, demo, "other-key", Hall::kBadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet reply = f.signIn(0, c.name, c.password, c.key);
        ASSERT_EQ(reply.type(), 1);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        EXPECT_EQ(Fixture::has(reply, 0), c.code == 0);  // the token only on success
        EXPECT_EQ(Fixture::value(reply, 2).empty(), c.code == 0);
        if (c.code == 0) {
            // The stored spelling comes back, not the one sent: signing in as Demo_Player yields
            // kDemoName as well.
            EXPECT_EQ(Fixture::value(reply, 4), Accounts::kDemoName);
            EXPECT_EQ(Fixture::value(reply, 15), "Demo Player");
            EXPECT_EQ(Fixture::number(reply, 18), Accounts::kStartFree);
            EXPECT_EQ(Fixture::number(reply, 80), Accounts::kStartGold);
            // The length 2 is needed because the first byte is zero; without it the string would
            // end there and be empty.
            EXPECT_EQ(Fixture::value(reply, 21), std::string("\x00\x01", 2));
        }
    }
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, "bad-one"), 2), "Wrong user name or password.");
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, demo, "bad"), 2),
              "The request signature does not match this server's signing key.");
}

TEST(Hall, RequestsWithoutASessionAreRefused) {
    Fixture f;
    struct Case {
        uint32_t type;
        uint32_t reply;
    };
    // The reply type is written out in each row because it is not always the request type plus
    // one: 30 is answered by 46.
    const Case cases[] = {{10, 11},   {12, 13}, {14, 15}, {184, 185},
                          {186, 187}, {98, 99}, {30, 46}, {134, 135}};
    for (const std::string& token : {std::string(), std::string("not-a-token")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            Packet reply = f.ask(0, c.type, {{0, token}});
            EXPECT_EQ(reply.type(), c.reply);
            EXPECT_EQ(Fixture::number(reply, 1), Hall::kNotSignedIn);
            EXPECT_EQ(Fixture::value(reply, 2), "Sign in first.");
        }
    }
    // Requests without replies stay unanswered; the keep-alive's answer only says the hall is there.
    for (uint32_t type : {34u, 42u, 80u})
        EXPECT_TRUE(f.send(0, type, {{0, "not-a-token"}}).empty());
    const Packet answer = f.ask(0, 32, {{0, "not-a-token"}});
    EXPECT_EQ(answer.type(), 33);
    EXPECT_TRUE(answer.params().empty());
}

TEST(Hall, FailedSignInsAreSlowedDownForTheAccountAndTheConnection) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    const auto code = [&](int connection, const std::string& name, const std::string& password) {
        return Fixture::number(f.signIn(connection, name, password), 1);
    };
    // These failures on connection 1 count twice, for the demo account and for the connection. The
    // next checks tell the two counts apart: connection 2 with the right password meets the
    // account's, and connection 1 with an unknown name meets its own.
    for (int i = 0; i < Hall::kFreeTries; ++i)
        EXPECT_EQ(code(1, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    // The right password does not help now, nor another connection; the wait is told.
    Packet refused = f.signIn(2, Accounts::kDemoName, demo);
    EXPECT_EQ(Fixture::number(refused, 1), Hall::kTooManyTries);
    EXPECT_EQ(Fixture::value(refused, 2), "Too many failed sign-ins: wait 1 s and try again.");
    // The connection is slowed down for any name it tries.
    EXPECT_EQ(code(1, "nobody_here", "x"), Hall::kTooManyTries);

    // Each further failure doubles the wait.
    f.now += std::chrono::seconds(1);
    // The wait of 1 s ends at exactly this moment, so the password is looked at again. This
    // failure raises the wait to 2 s; the tries refused in between did not lengthen it.
    EXPECT_EQ(code(3, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    EXPECT_EQ(Fixture::value(f.signIn(3, Accounts::kDemoName, demo), 2),
              "Too many failed sign-ins: wait 2 s and try again.");
    f.now += std::chrono::seconds(2);

    // A success clears the account's count.
    EXPECT_EQ(code(4, Accounts::kDemoName, demo), 0u);
    // One failure after a success brings no wait. Had the old count gone on, the right password in
    // the next line would be refused, as the clock stands still here.
    EXPECT_EQ(code(4, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    EXPECT_EQ(code(4, Accounts::kDemoName, demo), 0u);
    // Unknown names count for the connection, and the count ends with it.
    for (int i = 0; i < Hall::kFreeTries; ++i)
        EXPECT_EQ(code(5, "nobody_here", "x"), Hall::kWrongPassword);
    // The account's count was cleared by the sign-in on connection 4, so this refusal comes from
    // connection 5's count alone. After connectionEnded the same number starts afresh, without the
    // clock moving.
    EXPECT_EQ(code(5, Accounts::kDemoName, demo), Hall::kTooManyTries);
    f.hall->connectionEnded(5);
    EXPECT_EQ(code(5, Accounts::kDemoName, demo), 0u);
}

TEST(Hall, TheSignInReplyCarriesTheSwitchesByTheSettingsAndTheStoredAvatar) {
    Fixture f;
    f.registerAccount("lan_pham", "secret1");
    struct Case {
        uint8_t reward, giftCode, purchase;
    };
    // Each switch is off alone in one row, so two switches carried in each other's field would
    // show up.
    const Case kCases[] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.reward) << int(c.giftCode) << int(c.purchase));
        // Captures the row by value, because the function stays in the fixture after the loop: the
        // two later starts use it again with the last row, all switches off.
        f.tune = [c](HallSettings& s) {
            s.rewardStatus = c.reward;
            s.giftCodeStatus = c.giftCode;
            s.purchaseStatus = c.purchase;
        };
        f.start();
        const Packet reply = f.signIn(0, "lan_pham", "secret1");
        EXPECT_EQ(Fixture::value(reply, 108), std::string(1, char(c.reward)));
        EXPECT_EQ(Fixture::value(reply, 111), std::string(1, char(c.giftCode)));
        EXPECT_EQ(Fixture::value(reply, 112), std::string(1, char(c.purchase)));
    }
    // The avatar taken into use is the one the next sign-in shows, also after a restart; the gift
    // counter is the card turns left today.
    f.calendar = std::chrono::system_clock::time_point(std::chrono::seconds(1767268800));
    f.start();
    const Packet first = f.signIn(0, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::value(first, 19), "\x01");
    EXPECT_EQ(Fixture::number(first, 86), testserver::HallRewards::kCardTurnsADay);
    // The avatar is sent as four bytes, be32(5), but the sign-in reply shows it as the single byte
    // 5.
    EXPECT_EQ(Fixture::number(f.ask(0, 104, {{0, Fixture::value(first, 0)}, {34, be32(5)}}), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 156, {{0, Fixture::value(first, 0)}}), 1), 0u);
    // The calendar stays where it was, so the restart falls on the same day and the card turned by
    // request 156 must still be counted.
    f.start();
    const Packet again = f.signIn(0, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::value(again, 19), "\x05");
    EXPECT_EQ(Fixture::number(again, 86), testserver::HallRewards::kCardTurnsADay - 1);
}

TEST(Hall, TheSignInReplyCarriesTheHotlineAndSocialSignInsAreTurnedDown) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    EXPECT_FALSE(Fixture::has(f.signIn(0, Accounts::kDemoName, demo), 183));
    f.hotline = "1900 1234";
    f.start();
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, demo), 183), "1900 1234");

    struct Case {
        uint32_t type;
        const char* text;
    };
    const Case kCases[] = {
        {2, "This hall does not offer sign-in with Facebook; sign in with a user name and password."},
        {537, "This hall does not offer sign-in with Google; sign in with a user name and password."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        Packet reply = f.ask(0, c.type, {{24, "access-token"}, {4, "1234567890"}, {10, "sig"}});
        EXPECT_EQ(reply.type(), 3);
        EXPECT_EQ(Fixture::number(reply, 1), Hall::kSocialNotOffered);
        EXPECT_EQ(Fixture::value(reply, 2), c.text);
        EXPECT_FALSE(Fixture::has(reply, 0));
    }
    // The player's access token must not reach the log, even when the request that carries it is
    // turned down.
    for (const std::string& line : f.log)
        EXPECT_EQ(line.find("access-token"), std::string::npos) << line;
}
