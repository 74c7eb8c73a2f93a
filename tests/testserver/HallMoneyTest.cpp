// The game hall's money without sockets: the link reward, the exchange, the residents' goods,
// claimed reward cards, transfers, and the stored balances after each step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testing_hall::StoredAccount;
using testing_hall::storedAccount;
using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::HallSettings;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;

}  // namespace
// The refusals come before the paid link and the restart after it, so one run shows that a failed
// attempt does not use up the reward and that a second claim fails against what was stored.
TEST(Hall, TheLinkRewardIsPaidOnceAndTheShareLinkShowsTheLinks) {
    Fixture f;
    const std::string lan = f.player(0, "lan_pham");
    const std::string minh = f.player(1, "minh_tran");
    // The token is a parameter because it changes after the restart; parameter 54 of the reply
    // tells whether this player has already linked to someone, and 21 holds the progress earned
    // from others' links.
    const auto share = [&](int connection, const std::string& token) {
        return f.ask(connection, 173, {{0, token}});
    };
    const auto link = [&](const std::string& name) { return f.ask(1, 175, {{0, minh}, {15, name}}); };
    Packet first = share(0, lan);
    EXPECT_EQ(first.type(), 174);
    EXPECT_EQ(Fixture::value(first, 54), std::string(1, '\0'));
    EXPECT_EQ(Fixture::value(first, 104), "https://pages.tablora.invalid/invite/lan_pham");
    EXPECT_EQ(Fixture::value(first, 21), std::string(1, '\0'));

    // Both refusals must leave parameter 97 out, not send it as zero. The second row is minh's own
    // name in capitals, so the check for the own account has to ignore letter case.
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
    // The start balance plus exactly one reward: neither refused attempt has credited anything.
    EXPECT_EQ(Fixture::number(paid, 18), Accounts::kStartFree + testserver::profile::kLinkReward);

    // Once only, also after a restart; the balance and the link were kept.
    f.start();
    // Minh comes back on connection 2, so the refusal below rests on the account and not on the
    // connection that was paid.
    Packet signedIn = f.signIn(2, "minh_tran", "secret1");
    EXPECT_EQ(Fixture::number(signedIn, 18), Accounts::kStartFree + testserver::profile::kLinkReward);
    const std::string token = Fixture::value(signedIn, 0);
    EXPECT_EQ(Fixture::number(f.ask(2, 175, {{0, token}, {15, "lan_pham"}}), 1),
              testserver::profile::kLinkRefused);
    EXPECT_EQ(Fixture::value(share(2, token), 54), std::string(1, '\1'));
    // Lan, who was linked to, gains progress in parameter 21. It is read after the restart, so it
    // has to be stored as well.
    const std::string lanAgain = Fixture::value(f.signIn(0, "lan_pham", "secret1"), 0);
    EXPECT_EQ(Fixture::value(share(0, lanAgain), 21),
              std::string(1, char(testserver::profile::kProgressPerLink)));
}

// The exchanges run in one session against falling gold, and the last sign-in after a restart
// compares the sums with what was stored.
TEST(Hall, AnExchangeTakesGoldAndAddsCoins) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    using testserver::topup::kExchangeOffers;
    const Packet offers = f.ask(1, 158, {{0, token}, {54, "\x01"}});
    std::string rows;
    // A row is the offer's id, a zero byte that ends it, then price and value in four bytes each,
    // in the order of the table.
    for (const auto& offer : kExchangeOffers)
        rows += std::string(offer.id) + '\0' + be32(offer.price) + be32(offer.value);
    EXPECT_EQ(Fixture::value(offers, 79), rows);
    // The expected rows come from the same table as the offers, so they would follow a changed
    // price unnoticed; these two fixed numbers would not.
    EXPECT_EQ(kExchangeOffers[0].price, 1000u);
    EXPECT_EQ(kExchangeOffers[0].value, 100000u);
    // Coins and gold are the balances after the step, counted from the start and not per exchange;
    // a refused row leaves them at 0, as they are not compared.
    struct Case {
        const char* offer;
        uint32_t code, coins, gold;
    };
    // With 20,000 gold at the start, 1,000 and then 10,000 leave 9,000, so the second X1200K
    // fails. X550K costs 5,000, which makes 16,000 spent and 100,000 + 1,200,000 + 550,000 =
    // 1,850,000 coins.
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
        // A refusal that took gold all the same would show in the next accepted row, or for the
        // last row in the balances after the restart.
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

// Parameter 54 picks the list, 0 for avatars and 4 for items. The zero is built as a one-character
// string because the literal "\0" would arrive empty.
TEST(Hall, AResidentsGoodsAreAFixedList) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const Packet avatars = f.ask(1, 102, {{0, token}, {54, std::string(1, '\0')}, {4, "resident01"}});
    const Packet items = f.ask(1, 102, {{0, token}, {54, "\x04"}, {4, "resident01"}});
    ASSERT_EQ(Fixture::number(avatars, 1), 0u);
    const std::string rows = Fixture::value(avatars, 85);
    // One avatar row: an id of four bytes, two more numbers of four bytes and a flag byte, 4 + 4 +
    // 4 + 1 = 13. The id is skipped below, so the test does not depend on which avatar it is.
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
    // An empty text is found at position 0 of every line, so the search below would mean nothing
    // without these two checks.
    ASSERT_FALSE(number.empty());
    ASSERT_FALSE(serial.empty());
    // Some line has to mention 129, or the search for number and serial would also pass on an
    // empty log.
    bool logged = false;
    for (const std::string& line : f.log) {
        logged = logged || line.find("129") != std::string::npos;
        EXPECT_EQ(line.find(number), std::string::npos) << line;
        EXPECT_EQ(line.find(serial), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);
}

// The refusals come first and must cost nothing, since the accepted transfer then sends the whole
// starting gold.
TEST(Hall, TransfersKeepToTheirLimitsAndTheReceiverGetsTheAmountLessTheFee) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    f.player(2, "minh_tran");
    // This uses send and not ask because an accepted transfer yields several deliveries, some of
    // them to another connection.
    const auto transfer = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        return f.send(
            1, 249,
            {{15, receiver}, {18, be32(amount)}, {64, ""}, {5, testserver::md5Hex(password)}, {0, token}});
    };
    const auto code = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        std::vector<Delivery> out = transfer(receiver, amount, password);
        // 999 stands for no answer at all, so that out[0] is not read from an empty list.
        return out.empty() ? 999u : Fixture::number(Fixture::decode(out[0]), 1);
    };
    using namespace testserver::topup;
    EXPECT_EQ(code("nobody_here", 10000, "secret1"), kNoSuchReceiver);
    EXPECT_EQ(code("LAN_PHAM", 10000, "secret1"), kTransferRefused);
    // One below 10,000, an amount that is accepted further down; the next line tries one more than
    // the sender owns.
    EXPECT_EQ(code("minh_tran", 9999, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", Accounts::kStartGold + 1, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", 10000, "wrong1"), kWrongPassword);
    const std::vector<Delivery> out = transfer("Minh_Tran", Accounts::kStartGold, "secret1");
    // The order is fixed: the reply, the sender's new balance, the receiver's new balance. The
    // count is asserted because the lines below index all three.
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
    // The largest amount times 100 does not fit in 32 bits, and the result must still be exactly
    // 0.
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
    // Two deliveries and not three: the reply and minh's own balance, with none for the resident.
    ASSERT_EQ(toResident.size(), 2u);
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[0]), 1), 0u);
    EXPECT_EQ(toResident[1].connection, 2);
    // The sender loses the full 10,000; the fee lowers what a receiver gets and is not added to
    // the sender's cost.
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[1]), 80),
              Accounts::kStartGold + afterFee(Accounts::kStartGold, kDefaultTransferFee) - 10000);
    EXPECT_EQ(residentGold(), before);
    // The balances are in the database.
    f.start();
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "secret1"), 80), 0u);
}

TEST(Hall, MoneyMovesWithinTheBalancesAndTheStoredAccountsFollowEachStep) {
    Fixture f;
    // The settings are put in place before the start below. With no top-up delay the card's result
    // is stored by the time its step is checked.
    f.tune = [](HallSettings& s) {
        s.transferFee = 1;
        s.transferLimit = 30000;
        s.topUpDelay = std::chrono::milliseconds(0);
    };
    f.start();
    // Indexed by connection, so entry 0 stays empty. The steps read it when they run, which lets a
    // later sign-in replace a token.
    std::string tokens[3];
    tokens[1] = f.player(1, "lan_pham");
    tokens[2] = f.player(2, "minh_tran");
    const std::string pin = "Lan_pin_2026";
    using testserver::md5Hex;
    const auto transfer = [&](int from, const std::string& to, uint32_t amount, const std::string& secret) {
        // The step runs long after this call has returned, so the arguments are captured by value
        // and the tokens by reference.
        return [&, from, to, amount, secret] {
            return f.send(
                from, 249,
                {{15, to}, {18, be32(amount)}, {64, "thanks"}, {5, md5Hex(secret)}, {0, tokens[from]}});
        };
    };
    const auto lan = [&](uint32_t type, std::vector<testserver::ReceivedParam> params) {
        return [&, type, params] {
            // The captured list is const inside the lambda, so a copy takes the token that is
            // current at the time of the call.
            std::vector<testserver::ReceivedParam> all = params;
            all.push_back({0, tokens[1]});
            return f.send(1, type, all);
        };
    };
    // Lan's coins at the most a balance holds, as only a new start can put them.
    const auto atTheTop = [&] {
        // The hall is closed before its folder is opened directly, and the inner block closes the
        // accounts again before the hall restarts, so the two do not hold the folder at once.
        f.hall.reset();
        {
            Accounts accounts(f.folder.path() + "hall");
            EXPECT_TRUE(
                accounts.update("lan_pham", [](testserver::Account& a) { a.freeBalance = UINT32_MAX; }));
            EXPECT_TRUE(accounts.finishStart());
        }
        f.start();
        tokens[1] = Fixture::value(f.signIn(1, "lan_pham", "secret1"), 0);
        return lan(156, {})();
    };
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    constexpr int64_t kCoins = Accounts::kStartFree;
    constexpr uint32_t kRefused = testserver::topup::kTransferRefused;
    // Balances are the stored ones after each step, and a refused step repeats the row above. At 1
    // % a transfer of 10,000 takes minh from 20,000 to 29,900; sending 10,001 back leaves 19,899
    // and gives lan 9,900. The limit of 30,000 pays 29,700, so 29,799 becomes 59,499.
    const struct {
        const char* what;
        std::function<std::vector<Delivery>()> act;
        uint32_t code;
        int64_t lanCoins, lanGold, minhGold;
    } kSteps[] = {
        {"a test card", lan(89, {{78, card.number}, {77, card.serial}, {89, card.telco}}), 0, kCoins, 70000,
         20000},
        {"10,000 to another", transfer(1, "minh_tran", 10000, "secret1"), 0, kCoins, 60000, 29900},
        {"10,001 at 1 % pays 9,900", transfer(2, "lan_pham", 10001, "secret1"), 0, kCoins, 69900, 19899},
        {"over the limit", transfer(1, "minh_tran", 30001, "secret1"), kRefused, kCoins, 69900, 19899},
        {"over the gold", transfer(2, "lan_pham", 19900, "secret1"), kRefused, kCoins, 69900, 19899},
        {"to oneself in other letter case", transfer(1, "LAN_PHAM", 10000, "secret1"), kRefused, kCoins,
         69900, 19899},
        {"to a resident", transfer(1, "resident01", 10000, "secret1"), 0, kCoins, 59900, 19899},
        {"the PIN before it is set", transfer(1, "minh_tran", 10000, pin), testserver::topup::kWrongPassword,
         kCoins, 59900, 19899},
        {"the PIN set up", lan(245, {{5, pin}}), 0, kCoins, 59900, 19899},
        {"the PIN once set", transfer(1, "minh_tran", 10000, pin), 0, kCoins, 49900, 29799},
        {"the limit itself", transfer(1, "minh_tran", 30000, "secret1"), 0, kCoins, 19900, 59499},
        {"an exchange", lan(160, {{34, "X1200K"}}), 0, kCoins + 1200000, 9900, 59499},
        {"an exchange above the gold", lan(160, {{34, "X1200K"}}), testserver::topup::kBalanceTooLow,
         kCoins + 1200000, 9900, 59499},
        {"a card's coins at the top", atTheTop, 0, UINT32_MAX, 9900, 59499},
    };
    // The last step needs a prize in coins: with the balance at UINT32_MAX, adding them must
    // neither wrap round nor change it.
    ASSERT_EQ(testserver::HallRewards::cardPrizes().front().kind, testserver::HallRewards::CardKind::Coins);
    // Each step starts from the balances the one before it left, so the rows cannot be reordered
    // or run alone.
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.what);
        const std::vector<Delivery> out = step.act();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(Fixture::number(Fixture::decode(out[0]), 1), step.code);
        // Read from the stored account and not from the reply, so a balance that was announced but
        // not saved fails here.
        const StoredAccount lanRow = storedAccount(f, "lan_pham");
        EXPECT_EQ(lanRow.coins, step.lanCoins);
        EXPECT_EQ(lanRow.gold, step.lanGold);
        EXPECT_EQ(storedAccount(f, "minh_tran").gold, step.minhGold);
    }
}
