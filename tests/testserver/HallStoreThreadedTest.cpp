// The hall program's database under crashes and damage: killed with SIGKILL twelve times while it
// stores registrations, mails, friend answers, transfers and top-ups sent in one write, it keeps
// every change it acknowledged and never half a transfer; a database that does not read stops
// the start with a message naming it and is left as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testing_hall::HallProcess;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::HallStore;
using testserver::Packet;

namespace {

const char kKey[] = "store-test-key";
constexpr int kRounds = 12;

uint32_t codeOf(const Packet& reply) {
    return WirePeer::number(reply, 1);
}

// A data folder that the program is started on again and again.
struct Crashes {
    testsupport::TempFolder folder;
    std::string data = folder.path() + "data";
    std::string keyFile = folder.path() + "signing.key";
    std::string demoPassword;

    Crashes() {
        EXPECT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
        EXPECT_TRUE(hall.started()) << hall.errors();
        demoPassword = hall.demoPassword();
        EXPECT_EQ(hall.stop(), 0);
    }

    // One change a round asks for: its name and the requests that make it.
    struct Change {
        std::string name;
        std::vector<Packet> requests;
    };
    // What the rounds send, each in one write; every change is acknowledged in order by one
    // reply of `replyType` with code 0.
    struct Round {
        bool signIn = true;  // as the demo player first
        int64_t replyType = 0;
        std::function<std::vector<Change>(int round, const std::string& token)> changes;
    };

    // Runs the rounds: each start is killed once `1 + round % 4` changes were acknowledged, with
    // the rest of its write still being worked through. Every acknowledged change is returned.
    std::vector<std::string> run(const Round& round) {
        std::vector<std::string> acknowledged;
        for (int r = 0; r < kRounds; ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
            EXPECT_TRUE(hall.started()) << hall.errors();
            if (!hall.started())
                break;
            WirePeer peer(hall.lobbyPort());
            std::string token;
            if (round.signIn) {
                token = peer.signIn(Accounts::kDemoName, demoPassword, kKey);
                EXPECT_FALSE(token.empty());
            }
            const std::vector<Change> changes = round.changes(r, token);
            std::string bytes;
            for (const Change& change : changes) {
                for (const Packet& request : change.requests)
                    bytes += testserver::writeBer(request);
            }
            EXPECT_TRUE(peer.sendBytes(bytes));
            for (size_t answered = 0; answered < static_cast<size_t>(1 + r % 4);) {
                const Packet reply = peer.next();
                if (reply.type() == -1 || answered == changes.size()) {
                    ADD_FAILURE() << "the hall went quiet after " << answered << " answers";
                    break;
                }
                if (reply.type() == testserver::Hall::kNotice && codeOf(reply) != 0)
                    ADD_FAILURE() << "refused: " << WirePeer::value(reply, 64);
                if (reply.type() != round.replyType)
                    continue;
                EXPECT_EQ(codeOf(reply), 0u) << WirePeer::value(reply, 2);
                acknowledged.push_back(changes[answered++].name);
            }
            EXPECT_TRUE(hall.crash());
        }
        // The hall starts again on what the crashes left.
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
        EXPECT_TRUE(hall.started()) << hall.errors();
        EXPECT_EQ(hall.stop(), 0);
        return acknowledged;
    }

    std::vector<HallStore::Row> rows(const char* sql, const HallStore::Row& values = {}) {
        HallStore store(data, {});
        EXPECT_TRUE(store.ok()) << store.error();
        std::vector<HallStore::Row> found;
        EXPECT_TRUE(store.query(sql, values, found));
        return found;
    }
};

std::string digest(const std::string& password) {
    return testserver::md5Hex(password);
}

TEST(HallStoreCrashes, EveryAcknowledgedRegistrationOutlivesAKill) {
    Crashes crashes;
    Crashes::Round round;
    round.signIn = false;
    round.replyType = 5;
    round.changes = [](int r, const std::string&) {
        std::vector<Crashes::Change> changes;
        for (int i = 0; i < 5; ++i) {
            const std::string name = "crash_r" + std::to_string(r) + "_" + std::to_string(i);
            changes.push_back({name, {WirePeer::registration(name, "secret1", kKey)}});
        }
        return changes;
    };
    const std::vector<std::string> acknowledged = crashes.run(round);
    ASSERT_EQ(acknowledged.size(), 30u);
    Accounts stored(crashes.data);
    ASSERT_TRUE(stored.ok()) << stored.error();
    for (const std::string& name : acknowledged) {
        ASSERT_NE(stored.find(name), nullptr) << name;
        EXPECT_TRUE(Accounts::matches(*stored.find(name), digest("secret1"))) << name;
    }
}

TEST(HallStoreCrashes, EveryAcknowledgedMailOutlivesAKill) {
    Crashes crashes;
    Crashes::Round round;
    round.replyType = 84;
    round.changes = [](int r, const std::string& token) {
        std::vector<Crashes::Change> changes;
        for (int i = 0; i < 60; ++i) {
            const std::string title = "round " + std::to_string(r) + " mail " + std::to_string(i);
            changes.push_back(
                {title, {Packet(83).text(0, token).text(66, title).text(4, "resident01").text(64, "text")}});
        }
        return changes;
    };
    const std::vector<std::string> acknowledged = crashes.run(round);
    ASSERT_EQ(acknowledged.size(), 30u);
    std::set<std::string> kept;
    for (const HallStore::Row& row : crashes.rows("SELECT title FROM mail WHERE sender = ?", {"demo_player"}))
        kept.insert(HallStore::text(row[0]));
    for (const std::string& title : acknowledged)
        EXPECT_TRUE(kept.count(title)) << title;
}

TEST(HallStoreCrashes, EveryAcknowledgedFriendAnswerOutlivesAKill) {
    Crashes crashes;
    {
        // Every resident has asked the demo player; a round answers four of them.
        HallStore store(crashes.data, {});
        for (int i = 1; i <= 48; ++i) {
            const std::string resident = (i < 10 ? "resident0" : "resident") + std::to_string(i);
            ASSERT_TRUE(store.exec("INSERT INTO friends (first, second, friends) VALUES (?, ?, 0)",
                                   {resident, std::string("demo_player")}));
        }
        ASSERT_TRUE(store.finishStart());
    }
    Crashes::Round round;
    // An answer has no reply: the friend list after it says it was worked through.
    round.replyType = 109;
    round.changes = [](int r, const std::string& token) {
        std::vector<Crashes::Change> changes;
        for (int i = 1; i <= 4; ++i) {
            const int n = r * 4 + i;
            const std::string resident = (n < 10 ? "resident0" : "resident") + std::to_string(n);
            changes.push_back({resident,
                               {Packet(114).text(0, token).text(4, resident).u8(54, 1),
                                Packet(108).text(0, token).u8(54, 0).u32(70, 0)}});
        }
        return changes;
    };
    const std::vector<std::string> acknowledged = crashes.run(round);
    ASSERT_EQ(acknowledged.size(), 30u);
    std::set<std::string> friends;
    for (const HallStore::Row& row : crashes.rows("SELECT first, second FROM friends WHERE friends = 1"))
        friends.insert(HallStore::text(row[0]) == "demo_player" ? HallStore::text(row[1])
                                                                : HallStore::text(row[0]));
    for (const std::string& resident : acknowledged)
        EXPECT_TRUE(friends.count(resident)) << resident;
}

// The balances of the demo player and another account after the crashes.
std::pair<int64_t, int64_t> goldOf(Crashes& crashes, const std::string& other) {
    Accounts stored(crashes.data);
    EXPECT_TRUE(stored.ok()) << stored.error();
    const testserver::Account* demo = stored.find(Accounts::kDemoName);
    const testserver::Account* second = other.empty() ? nullptr : stored.find(other);
    return {demo ? int64_t{demo->goldBalance} : -1, second ? int64_t{second->goldBalance} : -1};
}

TEST(HallStoreCrashes, TransfersOutliveAKillWholeOrNotAtAll) {
    Crashes crashes;
    {
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, crashes.data, crashes.keyFile);
        ASSERT_TRUE(hall.started()) << hall.errors();
        WirePeer peer(hall.lobbyPort());
        ASSERT_FALSE(peer.registerAndSignIn("gold_taker", "secret1", kKey).empty());
        EXPECT_EQ(hall.stop(), 0);
    }
    // Enough gold for every transfer the rounds send.
    const uint32_t amount = testserver::topup::kLeastTransfer;
    {
        HallStore store(crashes.data, {});
        ASSERT_TRUE(store.exec("UPDATE accounts SET gold = ? WHERE key = 'demo_player'", {int64_t{1000000}}));
        ASSERT_TRUE(store.finishStart());
    }
    Crashes::Round round;
    round.replyType = 250;
    round.changes = [&](int, const std::string& token) {
        const Packet transfer = Packet(249)
                                    .text(0, token)
                                    .text(15, "gold_taker")
                                    .u32(18, amount)
                                    .text(5, digest(crashes.demoPassword));
        return std::vector<Crashes::Change>(6, {"transfer", {transfer}});
    };
    const size_t acknowledged = crashes.run(round).size();
    ASSERT_EQ(acknowledged, 30u);
    const auto [demo, taker] = goldOf(crashes, "gold_taker");
    // Both sides moved by the same whole number of transfers, at least every acknowledged one.
    const int64_t sent = (1000000 - demo) / amount;
    EXPECT_EQ(demo, 1000000 - sent * amount);
    EXPECT_GE(sent, static_cast<int64_t>(acknowledged));
    EXPECT_EQ(taker, int64_t{Accounts::kStartGold} +
                         sent * testserver::topup::afterFee(amount, testserver::topup::kDefaultTransferFee));
}

TEST(HallStoreCrashes, EveryAcknowledgedTopUpOutlivesAKill) {
    Crashes crashes;
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    Crashes::Round round;
    round.replyType = 90;
    round.changes = [&](int, const std::string& token) {
        const Packet topUp =
            Packet(89).text(0, token).text(89, card.telco).text(78, card.number).text(77, card.serial);
        return std::vector<Crashes::Change>(40, {"top-up", {topUp}});
    };
    const size_t acknowledged = crashes.run(round).size();
    ASSERT_EQ(acknowledged, 30u);
    const int64_t gold = goldOf(crashes, "").first;
    const int64_t cards = (gold - Accounts::kStartGold) / card.gold;
    EXPECT_EQ(gold, Accounts::kStartGold + cards * card.gold);
    EXPECT_GE(cards, static_cast<int64_t>(acknowledged));
}

// A database that does not read stops the program with a message naming it, and is left as it is.
TEST(HallStoreProgram, AnUnreadableDatabaseStopsTheStartAndIsLeftAsItIs) {
    Crashes made;
    const std::string path = made.data + "/" + HallStore::kFileName;
    const std::string whole = engine::Files::readFile(path).value_or("");
    ASSERT_GT(whole.size(), 8192u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string garbage = whole;
    for (size_t i = 0; i < 200; ++i)
        garbage[i] = static_cast<char>(i * 37 + 11);
    std::string torn = whole;
    for (size_t i = 4096; i < torn.size(); ++i)
        torn[i] = static_cast<char>(i * 13);
    const Case cases[] = {
        {"cut to its first page", whole.substr(0, 4096)},
        {"cut to nothing", ""},
        {"garbage at its start", garbage},
        {"garbage after its first page", torn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine::Files::writeAll(path, c.bytes, 0600));
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, made.data, made.keyFile);
        EXPECT_FALSE(hall.started());
        EXPECT_EQ(hall.stop(), 1);
        EXPECT_NE(hall.errors().find("the database " + path), std::string::npos) << hall.errors();
        EXPECT_EQ(engine::Files::readFile(path).value_or("(gone)"), c.bytes);
    }
}

}  // namespace
