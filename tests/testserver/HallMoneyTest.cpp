// The game hall's money without sockets: the link reward, the top-up page and scratch cards, the
// exchange, the residents' goods, claimed reward cards and transfers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;

}  // namespace

TEST(Hall, TheLinkRewardIsPaidOnceAndTheShareLinkShowsTheLinks) {
    Fixture f;
    const std::string lan = f.player(0, "lan_pham");
    const std::string minh = f.player(1, "minh_tran");
    const auto share = [&](int connection, const std::string& token) {
        return f.ask(connection, 173, {{0, token}});
    };
    const auto link = [&](const std::string& name) { return f.ask(1, 175, {{0, minh}, {15, name}}); };
    Packet first = share(0, lan);
    EXPECT_EQ(first.type(), 174);
    EXPECT_EQ(Fixture::value(first, 54), std::string(1, '\0'));
    EXPECT_EQ(Fixture::value(first, 104), "https://pages.tablora.invalid/invite/lan_pham");
    EXPECT_EQ(Fixture::value(first, 21), std::string(1, '\0'));

    const struct {
        const char* what;
        const char* name;
        uint32_t code;
    } kRefusals[] = {
        {"an unknown account", "nobody_here", testserver::profile::kNoSuchAccount},
        {"the own account", "MINH_TRAN", testserver::profile::kLinkRefused},
    };
    for (const auto& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        const Packet reply = link(refusal.name);
        EXPECT_EQ(reply.type(), 176);
        EXPECT_EQ(Fixture::number(reply, 1), refusal.code);
        EXPECT_FALSE(Fixture::has(reply, 97));
    }
    const Packet paid = link("Lan_Pham");
    EXPECT_EQ(Fixture::number(paid, 1), 0u);
    EXPECT_EQ(Fixture::number(paid, 97), testserver::profile::kLinkReward);
    EXPECT_EQ(Fixture::number(paid, 18), Accounts::kStartFree + testserver::profile::kLinkReward);

    // Once only, also after a restart; the balance and the link were kept.
    f.start();
    Packet signedIn = f.signIn(2, "minh_tran", "secret1");
    EXPECT_EQ(Fixture::number(signedIn, 18), Accounts::kStartFree + testserver::profile::kLinkReward);
    const std::string token = Fixture::value(signedIn, 0);
    EXPECT_EQ(Fixture::number(f.ask(2, 175, {{0, token}, {15, "lan_pham"}}), 1),
              testserver::profile::kLinkRefused);
    EXPECT_EQ(Fixture::value(share(2, token), 54), std::string(1, '\1'));
    const std::string lanAgain = Fixture::value(f.signIn(0, "lan_pham", "secret1"), 0);
    EXPECT_EQ(Fixture::value(share(0, lanAgain), 21),
              std::string(1, char(testserver::profile::kProgressPerLink)));
}

TEST(Hall, TheTopUpPageNamesItsKindAndTheCarrier) {
    Fixture f;
    const std::string token = f.player(0, "lan_pham");
    const Packet page = f.ask(0, 182, {{0, token}, {54, "\x02"}, {89, "Viettel Mobile"}});
    EXPECT_EQ(page.type(), 183);
    EXPECT_EQ(Fixture::number(page, 1), 0u);
    EXPECT_EQ(Fixture::value(page, 79), std::string("Scratch cards\0SMS\0Bank card\0", 28));
    EXPECT_EQ(Fixture::value(page, 104), "https://pages.tablora.invalid/top-up/2?telco=Viettel%20Mobile");
    EXPECT_EQ(Fixture::number(f.ask(0, 182, {{0, token}}), 1), Hall::kContentInvalid);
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
    const auto topUp = [&](const std::string& serial) {
        return f.send(1, 89, {{0, token}, {78, card.number}, {77, serial}, {89, card.telco}});
    };
    const auto onlyPush = [&](std::vector<Delivery> out) {
        EXPECT_EQ(out.size(), 1u);
        return out.size() == 1 && out[0].connection == 1 ? Fixture::decode(out[0]) : Packet(-1);
    };
    for (const std::string& serial : {card.serial, std::string("00000000000")}) {
        SCOPED_TRACE(serial);
        std::vector<Delivery> out = topUp(serial);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(Fixture::decode(out[0]).type(), 90);
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1999);
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1);
        const Packet push = onlyPush(f.hall->tick());
        EXPECT_EQ(push.type(), 275);
        EXPECT_EQ(Fixture::value(push, 4), "lan_pham");
        if (serial == card.serial) {
            EXPECT_EQ(Fixture::value(push, 54), std::string(1, '\0'));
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

TEST(Hall, AnExchangeTakesGoldAndAddsCoins) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    using testserver::topup::kExchangeOffers;
    const Packet offers = f.ask(1, 158, {{0, token}, {54, "\x01"}});
    std::string rows;
    for (const auto& offer : kExchangeOffers)
        rows += std::string(offer.id) + '\0' + be32(offer.price) + be32(offer.value);
    EXPECT_EQ(Fixture::value(offers, 79), rows);
    EXPECT_EQ(kExchangeOffers[0].price, 1000u);
    EXPECT_EQ(kExchangeOffers[0].value, 100000u);
    struct Case {
        const char* offer;
        uint32_t code, coins, gold;
    };
    const Case kCases[] = {
        {"X100K", 0, Accounts::kStartFree + 100000, Accounts::kStartGold - 1000},
        {"X1200K", 0, Accounts::kStartFree + 1300000, Accounts::kStartGold - 11000},
        {"X1200K", testserver::topup::kBalanceTooLow, 0, 0},  // 9,000 gold left
        {"X550K", 0, Accounts::kStartFree + 1850000, Accounts::kStartGold - 16000},
        {"NONE", testserver::topup::kNoSuchOffer, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.offer);
        const Packet reply = f.ask(1, 160, {{0, token}, {34, c.offer}});
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        if (c.code == 0) {
            EXPECT_EQ(Fixture::number(reply, 18), c.coins);
            EXPECT_EQ(Fixture::number(reply, 80), c.gold);
        }
    }
    f.start();
    const Packet again = f.signIn(1, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::number(again, 18), Accounts::kStartFree + 1850000);
    EXPECT_EQ(Fixture::number(again, 80), Accounts::kStartGold - 16000);
}

TEST(Hall, AResidentsGoodsAreAFixedList) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const Packet avatars = f.ask(1, 102, {{0, token}, {54, std::string(1, '\0')}, {4, "resident01"}});
    const Packet items = f.ask(1, 102, {{0, token}, {54, "\x04"}, {4, "resident01"}});
    ASSERT_EQ(Fixture::number(avatars, 1), 0u);
    const std::string rows = Fixture::value(avatars, 85);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.substr(4), be32(0) + be32(0) + "\x01");
    EXPECT_EQ(Fixture::value(items, 85), be32(201) + be32(7) + be32(0) + std::string(1, '\0'));
    EXPECT_NE(Fixture::number(f.ask(1, 102, {{0, token}, {54, "\x04"}, {4, "nobody_at_all"}}), 1), 0u);
}

TEST(Hall, AClaimedRewardCardsNumberAndSerialAreNotLogged) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const Packet claimed = f.ask(1, 128, {{0, token}, {54, std::string(1, '\0')}, {34, "CARD20"}});
    ASSERT_EQ(Fixture::number(claimed, 1), 0u);
    const std::string number = Fixture::value(claimed, 78);
    const std::string serial = Fixture::value(claimed, 77);
    ASSERT_FALSE(number.empty());
    ASSERT_FALSE(serial.empty());
    bool logged = false;
    for (const std::string& line : f.log) {
        logged = logged || line.find("129") != std::string::npos;
        EXPECT_EQ(line.find(number), std::string::npos) << line;
        EXPECT_EQ(line.find(serial), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);
}

TEST(Hall, TransfersKeepToTheirLimitsAndTheReceiverGetsTheAmountLessTheFee) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    f.player(2, "minh_tran");
    const auto transfer = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        return f.send(
            1, 249,
            {{15, receiver}, {18, be32(amount)}, {64, ""}, {5, testserver::md5Hex(password)}, {0, token}});
    };
    const auto code = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        std::vector<Delivery> out = transfer(receiver, amount, password);
        return out.empty() ? 999u : Fixture::number(Fixture::decode(out[0]), 1);
    };
    using namespace testserver::topup;
    EXPECT_EQ(code("nobody_here", 10000, "secret1"), kNoSuchReceiver);
    EXPECT_EQ(code("LAN_PHAM", 10000, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", 9999, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", Accounts::kStartGold + 1, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", 10000, "wrong1"), kWrongPassword);
    const std::vector<Delivery> out = transfer("Minh_Tran", Accounts::kStartGold, "secret1");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Fixture::number(Fixture::decode(out[0]), 1), 0u);
    const Packet own = Fixture::decode(out[1]);
    const Packet other = Fixture::decode(out[2]);
    EXPECT_EQ(out[1].connection, 1);
    EXPECT_EQ(out[2].connection, 2);
    EXPECT_EQ(Fixture::number(own, 80), 0u);
    EXPECT_EQ(Fixture::number(other, 80),
              Accounts::kStartGold + afterFee(Accounts::kStartGold, kDefaultTransferFee));
    EXPECT_EQ(afterFee(10000, 2), 9800u);
    EXPECT_EQ(afterFee(10000, 0), 10000u);
    EXPECT_EQ(afterFee(10001, 1), 9900u);  // the share is rounded down, as the client shows it
    EXPECT_EQ(afterFee(4294967295u, 100), 0u);
    // A resident (an agent) receives: the sender pays and alone is told; the roster stays.
    const std::string minh = Fixture::value(f.signIn(2, "minh_tran", "secret1"), 0);
    const auto residentGold = [&] {
        return Fixture::number(f.ask(2, 28, {{0, minh}, {4, "resident01"}, {27, std::string(1, '\0')}}), 80);
    };
    const uint32_t before = residentGold();
    const std::vector<Delivery> toResident = f.send(
        2, 249,
        {{15, "resident01"}, {18, be32(10000)}, {64, ""}, {5, testserver::md5Hex("secret1")}, {0, minh}});
    ASSERT_EQ(toResident.size(), 2u);
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[0]), 1), 0u);
    EXPECT_EQ(toResident[1].connection, 2);
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[1]), 80),
              Accounts::kStartGold + afterFee(Accounts::kStartGold, kDefaultTransferFee) - 10000);
    EXPECT_EQ(residentGold(), before);
    // The balances are in the database.
    f.start();
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "secret1"), 80), 0u);
}
