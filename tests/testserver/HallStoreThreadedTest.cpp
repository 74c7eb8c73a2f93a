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

    // What one round sends in one write, and whether a reply acknowledges one of its changes
    // (naming it in `what`).
    struct Round {
        bool signIn = true;  // as the demo player first
        // The requests of a round; called at its start.
        std::function<std::vector<Packet>(int round, const std::string& token)> requests;
        std::function<bool(const Packet& reply, std::string& what)> acknowledges;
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
            std::string bytes;
            for (const Packet& request : round.requests(r, token))
                bytes += testserver::writeBer(request);
            EXPECT_TRUE(peer.sendBytes(bytes));
            int acks = 0;
            while (acks < 1 + r % 4) {
                const Packet reply = peer.next();
                if (reply.type() == -1) {
                    ADD_FAILURE() << "the hall went quiet after " << acks << " acknowledgements";
                    break;
                }
                std::string what;
                if (round.acknowledges(reply, what)) {
                    acknowledged.push_back(what);
                    ++acks;
                }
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

uint32_t codeOf(const Packet& reply) {
    return WirePeer::number(reply, 1);
}

std::string digest(const std::string& password) {
    return testserver::md5Hex(password);
}

TEST(HallStoreCrashes, EveryAcknowledgedRegistrationOutlivesAKill) {
    Crashes crashes;
    std::vector<std::string> names;  // this round's, in the order they are answered
    size_t answered = 0;
    Crashes::Round round;
    round.signIn = false;
    round.requests = [&](int r, const std::string&) {
        names.clear();
        answered = 0;
        std::vector<Packet> requests;
        for (int i = 0; i < 5; ++i) {
            names.push_back("crash_r" + std::to_string(r) + "_" + std::to_string(i));
            requests.push_back(WirePeer::registration(names.back(), "secret1", kKey));
        }
        return requests;
    };
    round.acknowledges = [&](const Packet& reply, std::string& what) {
        if (reply.type() != 5 || answered >= names.size())
            return false;
        what = names[answered++];
        return codeOf(reply) == 0;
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
    std::vector<std::string> titles;
    size_t answered = 0;
    Crashes::Round round;
    round.requests = [&](int r, const std::string& token) {
        titles.clear();
        answered = 0;
        std::vector<Packet> requests;
        for (int i = 0; i < 60; ++i) {
            titles.push_back("round " + std::to_string(r) + " mail " + std::to_string(i));
            requests.push_back(
                Packet(83).text(0, token).text(66, titles.back()).text(4, "resident01").text(64, "text"));
        }
        return requests;
    };
    round.acknowledges = [&](const Packet& reply, std::string& what) {
        if (reply.type() != 84 || answered >= titles.size())
            return false;
        what = titles[answered++];
        return codeOf(reply) == 0;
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
    std::vector<std::string> asked;
    size_t answered = 0;
    Crashes::Round round;
    round.requests = [&](int r, const std::string& token) {
        asked.clear();
        answered = 0;
        std::vector<Packet> requests;
        for (int i = 1; i <= 4; ++i) {
            const int n = r * 4 + i;
            asked.push_back((n < 10 ? "resident0" : "resident") + std::to_string(n));
            // An answer has no reply: the friend list after it says it was worked through.
            requests.push_back(Packet(114).text(0, token).text(4, asked.back()).u8(54, 1));
            requests.push_back(Packet(108).text(0, token).u8(54, 0).u32(70, 0));
        }
        return requests;
    };
    round.acknowledges = [&](const Packet& reply, std::string& what) {
        if (reply.type() == testserver::Hall::kNotice && codeOf(reply) != 0)
            ADD_FAILURE() << "refused: " << WirePeer::value(reply, 64);
        if (reply.type() != 109 || answered >= asked.size())
            return false;
        what = asked[answered++];
        return codeOf(reply) == 0;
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
    round.requests = [&](int, const std::string& token) {
        std::vector<Packet> requests;
        for (int i = 0; i < 6; ++i)
            requests.push_back(Packet(249)
                                   .text(0, token)
                                   .text(15, "gold_taker")
                                   .u32(18, amount)
                                   .text(5, digest(crashes.demoPassword)));
        return requests;
    };
    round.acknowledges = [](const Packet& reply, std::string& what) {
        what = "transfer";
        return reply.type() == 250 && codeOf(reply) == 0;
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
    round.requests = [&](int, const std::string& token) {
        std::vector<Packet> requests;
        for (int i = 0; i < 40; ++i)
            requests.push_back(
                Packet(89).text(0, token).text(89, card.telco).text(78, card.number).text(77, card.serial));
        return requests;
    };
    round.acknowledges = [](const Packet& reply, std::string& what) {
        what = "top-up";
        return reply.type() == 90 && codeOf(reply) == 0;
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
