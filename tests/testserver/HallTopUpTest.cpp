// The game hall's top-up without sockets: the top-up page and scratch cards, the older screen's
// PIN and its stored hash, and store receipts credited once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/HallFixture.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testing_hall::StoredAccount;
using testing_hall::storedAccount;
using testing_hall::storedBytes;
using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;

}  // namespace
TEST(Hall, TheTopUpPageNamesItsKindAndTheCarrier) {
    Fixture f;
    const std::string token = f.player(0, "lan_pham");
    // The space in the carrier's name must arrive percent-escaped in the page's address, which is
    // why the name has two words.
    const Packet page = f.ask(0, 182, {{0, token}, {54, "\x02"}, {89, "Viettel Mobile"}});
    EXPECT_EQ(page.type(), 183);
    EXPECT_EQ(Fixture::number(page, 1), 0u);
    // The names are separated and ended by zero bytes, so the length is given: 13 + 1, 3 + 1 and 9
    // + 1 make 28. Without it the string would stop after "Scratch cards".
    EXPECT_EQ(Fixture::value(page, 79), std::string("Scratch cards\0SMS\0Bank card\0", 28));
    EXPECT_EQ(Fixture::value(page, 104), "https://pages.tablora.invalid/top-up/2?telco=Viettel%20Mobile");
    // Without field 54 the request names no kind of top-up and is refused, although the session is
    // valid.
    EXPECT_EQ(Fixture::number(f.ask(0, 182, {{0, token}}), 1), Hall::kContentInvalid);
    // A refusal still comes as the request's own answer type, one above the request, so the client
    // can match it.
    for (uint32_t type : {173u, 175u, 182u}) {
        SCOPED_TRACE(type);
        const Packet refused = f.ask(0, type, {{0, "no-session"}, {54, "\x01"}});
        EXPECT_EQ(refused.type(), type + 1);
        EXPECT_EQ(Fixture::number(refused, 1), Hall::kNotSignedIn);
    }
}

TEST(Hall, AScratchCardsPushComesAfterTheTopUpDelayOnTheHallsClock) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    // Only the serial varies between the two passes; number and carrier stay those of a known test
    // card, so the serial alone decides the outcome.
    const auto topUp = [&](const std::string& serial) {
        return f.send(1, 89, {{0, token}, {78, card.number}, {77, serial}, {89, card.telco}});
    };
    // When there is not exactly one delivery to connection 1, this returns a packet of type -1, so
    // the checks that follow fail instead of reading past an empty list.
    const auto onlyPush = [&](std::vector<Delivery> out) {
        EXPECT_EQ(out.size(), 1u);
        return out.size() == 1 && out[0].connection == 1 ? Fixture::decode(out[0]) : Packet(-1);
    };
    for (const std::string& serial : {card.serial, std::string("00000000000")}) {
        SCOPED_TRACE(serial);
        std::vector<Delivery> out = topUp(serial);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(Fixture::decode(out[0]).type(), 90);
        // The push is due exactly 2000 ms after the request: a tick at 0 ms and one at 1999 ms
        // give nothing, and the last millisecond releases it.
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1999);
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1);
        const Packet push = onlyPush(f.hall->tick());
        EXPECT_EQ(push.type(), 275);
        EXPECT_EQ(Fixture::value(push, 4), "lan_pham");
        if (serial == card.serial) {
            // A one-byte string holding zero has to be built this way, since the literal "\0"
            // would convert to an empty string.
            EXPECT_EQ(Fixture::value(push, 54), std::string(1, '\0'));
            // The card adds to the gold only; the free coins stay at their starting amount.
            EXPECT_EQ(Fixture::number(push, 80), Accounts::kStartGold + card.gold);
            EXPECT_EQ(Fixture::number(push, 18), Accounts::kStartFree);
        } else {
            // A refused card changes no balance, and its push carries none.
            EXPECT_EQ(Fixture::value(push, 54), "\x01");
            EXPECT_FALSE(Fixture::has(push, 80));
            EXPECT_FALSE(Fixture::has(push, 18));
        }
    }
    for (const std::string& line : f.log)
        EXPECT_EQ(line.find(card.number), std::string::npos) << line;
}

TEST(Hall, TheOlderTopUpScreenSetsUpAPinOnceAndOnlyItsHashIsKept) {
    // The bounds are 6 and 32 characters from letters, digits and underscore: "Ab1_x" has 5 and
    // fails, "Ab1_xy" has 6 and passes, and the two long entries have 32 and 33. The accented
    // letter is refused as well.
    const struct {
        const char* pin;
        bool valid;
    } kRules[] = {
        {"Ab1_x", false},
        {"Ab1_xy", true},
        {"A1234567890123456789012345678901", true},
        {"A12345678901234567890123456789012", false},
        {"Lan 2026", false},
        {"Lan.2026", false},
        {"L\xc3\xa1n_2026", false},
        {"", false},
    };
    for (const auto& rule : kRules)
        EXPECT_EQ(testserver::topup::isPin(rule.pin), rule.valid) << rule.pin;

    Fixture f;
    std::string token = f.player(1, "lan_pham");
    // The token is captured by reference because the sign-in after the restart replaces it, and
    // the same lambda must then ask with the new one.
    const auto info = [&] { return f.ask(1, 237, {{0, token}}); };
    const Packet before = info();
    EXPECT_EQ(before.type(), 238);
    EXPECT_EQ(Fixture::number(before, 1), 0u);
    EXPECT_EQ(Fixture::number(before, 80), Accounts::kStartFree);
    // Field 5 tells whether a PIN is set: a zero byte before the set-up, a one afterwards.
    EXPECT_EQ(Fixture::value(before, 5), std::string(1, '\0'));

    const std::string pin = "Lan_2026";
    // The order matters. The three malformed PINs must leave the account without one, or the valid
    // entry would be refused; the last entry is well formed and fails only because a PIN now
    // exists.
    const struct {
        const char* what;
        std::string pin;
        uint32_t code;
    } kSetUps[] = {
        {"5 characters", "Lan_2", testserver::topup::kPinRefused},
        {"33 characters", "L" + std::string(32, '7'), testserver::topup::kPinRefused},
        {"a space", "Lan 2026", testserver::topup::kPinRefused},
        {"a valid PIN", pin, 0},
        {"a second set-up", "Other_2026", testserver::topup::kPinRefused},
    };
    for (const auto& setUp : kSetUps) {
        SCOPED_TRACE(setUp.what);
        const Packet reply = f.ask(1, 245, {{0, token}, {5, setUp.pin}});
        EXPECT_EQ(reply.type(), 246);
        EXPECT_EQ(Fixture::number(reply, 1), setUp.code);
        // Field 2 comes with a refusal only.
        EXPECT_EQ(Fixture::has(reply, 2), setUp.code != 0);
    }
    EXPECT_EQ(Fixture::value(info(), 5), "\x01");

    // The database holds a slow hash of the PIN's digest, as transfers send it, and nothing else of it.
    const StoredAccount row = storedAccount(f, "lan_pham");
    // Finding the prefix at position 0 means that the stored text starts with it.
    EXPECT_EQ(row.pin.rfind("$argon2id$", 0), 0u) << row.pin;
    // The stored hash is put into an otherwise blank account to show that it alone, with the
    // digest of the PIN, decides the match.
    testserver::Account kept;
    kept.pinHash = row.pin;
    EXPECT_TRUE(Accounts::matchesPin(kept, testserver::md5Hex(pin)));
    EXPECT_FALSE(Accounts::matchesPin(kept, testserver::md5Hex("Other_2026")));
    // The database file is searched as raw bytes, so a copy of the PIN or its digest in any column
    // would be found.
    const std::string bytes = storedBytes(f.folder.path() + "hall/" + testserver::HallStore::kFileName);
    EXPECT_EQ(bytes.find(pin), std::string::npos);
    EXPECT_EQ(bytes.find(testserver::md5Hex(pin)), std::string::npos);

    // A new start keeps it.
    f.start();
    token = Fixture::value(f.signIn(1, "lan_pham", "secret1"), 0);
    EXPECT_EQ(Fixture::value(info(), 5), "\x01");
    EXPECT_EQ(Fixture::number(f.ask(1, 245, {{0, token}, {5, pin}}), 1), testserver::topup::kPinRefused);

    // No PIN, tried or kept, nor its digest reaches the log.
    bool logged = false;
    // The search for secrets would also pass on an empty log; the flag proves that the set-up
    // requests were logged at all.
    for (const std::string& line : f.log) {
        logged = logged || line.find("245 (PIN set-up)") != std::string::npos;
        for (const auto& setUp : kSetUps) {
            EXPECT_EQ(line.find(setUp.pin), std::string::npos) << line;
            EXPECT_EQ(line.find(testserver::md5Hex(setUp.pin)), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(logged);
}

TEST(Hall, ATestReceiptCreditsItsPackageOnceAlsoAfterARestart) {
    Fixture f;
    // The owner is signed in on connection 1, while receipts arrive on connection 9. The credit
    // must reach the owner's connection, not the sender's.
    f.player(1, "lan_pham");
    using testserver::topup::kCardPackages;
    ASSERT_STREQ(kCardPackages[0].code, "CARD_1");
    // A store's receipt comes on a connection of its own, without a sign-in.
    const auto receipt = [&](const std::string& id, const std::string& product, const std::string& user) {
        return f.send(9, 144,
                      {{9, "a"}, {113, id}, {4, user}, {115, product}, {106, "org.tablora"}, {6, "device"}});
    };
    const std::vector<Delivery> credited = receipt("TEST-1001", "CARD_1", "lan_pham");
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].connection, 1);
    const Packet push = Fixture::decode(credited[0]);
    EXPECT_EQ(push.type(), 275);
    EXPECT_EQ(Fixture::value(push, 4), "lan_pham");
    EXPECT_EQ(Fixture::value(push, 54), std::string(1, '\0'));
    EXPECT_EQ(Fixture::number(push, 80), Accounts::kStartGold + kCardPackages[0].gold);
    EXPECT_EQ(Fixture::number(push, 18), Accounts::kStartFree);

    // The balance after the one valid receipt. Each dropped receipt below must leave it as it is.
    const int64_t gold = Accounts::kStartGold + kCardPackages[0].gold;
    // Each entry differs from an acceptable receipt in one respect, so the named reason is the one
    // that drops it.
    const struct {
        const char* what;
        const char* id;
        const char* product;
        const char* user;
    } kDropped[] = {
        {"the same id again", "TEST-1001", "CARD_1", "lan_pham"},
        {"a real store's id", "GPA.3312-4455-6677-88990", "CARD_1", "lan_pham"},
        {"a prefix without digits", "TEST-", "CARD_1", "lan_pham"},
        {"an unknown product", "TEST-1002", "CARD_9", "lan_pham"},
        {"an unknown user", "TEST-1003", "CARD_1", "nobody_at_all"},
    };
    for (const auto& drop : kDropped) {
        SCOPED_TRACE(drop.what);
        // Emptying the log first makes its last line belong to this receipt.
        f.log.clear();
        EXPECT_TRUE(receipt(drop.id, drop.product, drop.user).empty());
        EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold);
        ASSERT_FALSE(f.log.empty());
        EXPECT_NE(f.log.back().find("dropped"), std::string::npos) << f.log.back();
    }
    // A new start knows the used ids; a new one credits an owner who is not signed in (no push).
    f.start();
    EXPECT_TRUE(receipt("TEST-1001", "CARD_1", "lan_pham").empty());
    EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold);
    // TEST-1002 was dropped above for its unknown product and is accepted now, so a dropped
    // receipt does not use up its id. The user name is found whatever its case.
    EXPECT_TRUE(receipt("TEST-1002", "CARD_5", "LAN_PHAM").empty());
    EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold + kCardPackages[1].gold);
    EXPECT_NE(f.log.back().find("credited"), std::string::npos) << f.log.back();
}
