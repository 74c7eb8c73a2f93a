// The hall's rewards and goods on their own: what a player did is kept in the database across a
// new start, balances go through the accounts store, fields that do not read are refused, and a
// damaged rewards file of the older form stops the start and is left as it is.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "mplib/support/Bytes.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Events.h"
#include "tools/testserver/HallRewards.h"

using testserver::Accounts;
using testserver::HallRewards;
using testserver::Received;

namespace {

// Noon is twelve hours from either UTC midnight, so a test can add an hour and stay in the same
// UTC day, while adding 24 * 3600 moves to the next.
constexpr int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

using testing_bytes::be32;

// Builds the received message directly, so the tests reach the rewards without sockets or wire
// encoding.
Received request(uint32_t type, std::vector<testserver::ReceivedParam> params) {
    Received in;
    in.type = type;
    in.params = std::move(params);
    return in;
}

// The reply's error code, 0 when it went well.
uint32_t codeOf(const testserver::Packet& reply) {
    for (const auto& param : reply.params()) {
        // The value is big-endian: 00 00 01 F4 gives 500. The casts to unsigned char matter where
        // char is signed, because F4 would otherwise widen to a negative number and set all the
        // higher bits.
        if (param.tag == 1 && param.value.size() == 4)
            return static_cast<uint32_t>(static_cast<unsigned char>(param.value[0]) << 24 |
                                         static_cast<unsigned char>(param.value[1]) << 16 |
                                         static_cast<unsigned char>(param.value[2]) << 8 |
                                         static_cast<unsigned char>(param.value[3]));
    }
    // A reply that carries no four-byte tag 1 counts as success as well.
    return 0;
}

// An accounts store and the rewards on one folder, with each helper asking as the demo player.
// Building a second one on the same folder stands for a restart of the hall.
struct RewardsHall {
    explicit RewardsHall(const std::string& folder)
        : accounts(folder, "demo-pass-1", [this](const std::string& line) { log.push_back(line); }),
          rewards(accounts, [this] { return now; }) {
        // Runs once the rewards are attached to the accounts. The result is not checked here, so a
        // test that cares about a failed start looks at accounts.ok() and accounts.error().
        accounts.finishStart();
    }
    // Sends one request and returns the code of its reply, checking on the way that the reply has
    // the type that belongs to the request.
    uint32_t answer(uint32_t type, std::vector<testserver::ReceivedParam> params) {
        const auto reply =
            rewards.handle(request(type, std::move(params)), Accounts::keyOf(Accounts::kDemoName));
        EXPECT_TRUE(reply.has_value());
        EXPECT_EQ(reply->type(), HallRewards::replyOf(type));
        return reply ? codeOf(*reply) : 9999;
    }
    // Looks the account up anew at each call, so a balance read after a request shows what that
    // request did. The demo account must exist, since the result of find is dereferenced
    // unchecked.
    const testserver::Account& demo() const { return *accounts.find(Accounts::kDemoName); }
    // The bytes of the answer's tag.
    std::string field(uint32_t type, std::vector<testserver::ReceivedParam> params, int64_t tag) {
        const auto reply =
            rewards.handle(request(type, std::move(params)), Accounts::keyOf(Accounts::kDemoName));
        // Without a reply the loop runs over an empty vector, so a missing reply and a missing tag
        // both give an empty string.
        for (const auto& param : reply ? reply->params() : std::vector<testserver::Param>{}) {
            if (param.tag == tag)
                return param.value;
        }
        return std::string();
    }

    // The rewards read this through their callback, so a test passes time simply by adding
    // seconds. Each new RewardsHall begins at kNoon again.
    int64_t now = kNoon;  // the calendar clock
    std::vector<std::string> log;
    // Members are built in the order of declaration: the log must exist before the accounts that
    // write to it, and the accounts before the rewards that are built on them.
    Accounts accounts;
    HallRewards rewards;
};

}  // namespace

// The inner block closes the first hall before the second opens the same folder, so everything
// checked afterwards comes from storage.
TEST(HallRewards, WhatAPlayerDidOutlivesANewStart) {
    testsupport::TempFolder folder;
    {
        RewardsHall hall(folder.path());
        ASSERT_TRUE(hall.accounts.ok());
        EXPECT_EQ(hall.answer(140, {{101, "chips5"}}), 0u);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold + 5);
        EXPECT_EQ(hall.answer(26, {{34, be32(202)}}), 0u);
        // This first card turn pays coins, so it does not enter the gold sum below: 5 gained, 200
        // for item 202 and 500 for the card, 695 less than the start in all.
        EXPECT_EQ(hall.answer(156, {}), 0u);
        // A one-byte zero needs this constructor, because the literal "\0" would convert to an
        // empty string.
        EXPECT_EQ(hall.answer(128, {{54, std::string(1, '\0')}, {34, "CARD50"}}), 0u);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold + 5 - 200 - 500);
    }
    RewardsHall again(folder.path());
    // The code was redeemed in small letters; capitals do not make it a new one.
    EXPECT_EQ(again.answer(140, {{101, "CHIPS5"}}), HallRewards::kCodeUsed);
    EXPECT_EQ(again.answer(26, {{34, be32(202)}}), HallRewards::kAlreadyTaken);
    EXPECT_EQ(again.field(154, {}, 86), be32(HallRewards::kCardTurnsADay - 1));
    const auto history = again.rewards.handle(request(251, {}), Accounts::keyOf(Accounts::kDemoName));
    ASSERT_TRUE(history);
    std::string entries;
    for (const auto& param : history->params()) {
        if (param.tag == 85)
            entries = param.value;
    }
    // Only the claim is listed, not the bought item or the card turn. The terminators are added as
    // char, since adding the literal "\0" would append nothing.
    EXPECT_EQ(entries, be32(500) + "CARD50" + '\0' + "MOBIPHONE 50.000" + '\0' + be32(0) + be32(kNoon));
    EXPECT_TRUE(again.log.empty());
}

// Two things are kept apart here: the turns left, which start afresh each day, and the place in
// the prize table, which goes on across days and restarts.
TEST(HallRewards, ThreeCardTurnsADayDrawTheTableInOrder) {
    testsupport::TempFolder folder;
    using Kind = HallRewards::CardKind;
    const auto& prizes = HallRewards::cardPrizes();
    ASSERT_GE(prizes.size(), 6u);
    // The first three are one of each kind that pays, so the first day shows them all.
    ASSERT_EQ(prizes[0].kind, Kind::Coins);
    ASSERT_EQ(prizes[1].kind, Kind::Gold);
    ASSERT_EQ(prizes[2].kind, Kind::Item);
    const auto turnsLeft = [](RewardsHall& hall) { return hall.field(154, {}, 86); };
    // Takes one turn and compares it with the given table entry. A failed ASSERT leaves only this
    // lambda, and the test itself goes on.
    const auto draw = [](RewardsHall& hall, size_t prize) {
        SCOPED_TRACE(prize);
        const auto& expected = HallRewards::cardPrizes()[prize];
        const auto reply =
            hall.rewards.handle(request(156, {}), Accounts::keyOf(Accounts::kDemoName)).value();
        ASSERT_EQ(reply.type(), 157);
        ASSERT_EQ(codeOf(reply), 0u);
        std::string kind, amount;
        for (const auto& param : reply.params()) {
            if (param.tag == 54)
                kind = param.value;
            if (param.tag == 18)
                amount = param.value;
        }
        EXPECT_EQ(kind, std::string(1, static_cast<char>(expected.kind)));
        EXPECT_EQ(amount, be32(expected.amount));
    };
    {
        RewardsHall hall(folder.path());
        EXPECT_EQ(turnsLeft(hall), be32(3));
        for (size_t i = 0; i < 3; ++i) {
            draw(hall, i);
            // The turns left go 2, 1, 0 as i goes 0, 1, 2.
            EXPECT_EQ(turnsLeft(hall), be32(static_cast<uint32_t>(2 - i)));
        }
        // Coins and gold are credited; the item is in the inventory with its days.
        EXPECT_EQ(hall.demo().freeBalance, Accounts::kStartFree + prizes[0].amount);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold + prizes[1].amount);
        // One row of 13 bytes: the item, its 7 days, a zero number and a zero byte for not in use.
        EXPECT_EQ(hall.field(102, {{54, "\x04"}}, 85),
                  be32(HallRewards::kCardItem) + be32(7) + be32(0) + std::string(1, '\0'));
        // The fourth turn of the day is refused, and the unchanged coins show that it paid
        // nothing.
        EXPECT_EQ(hall.answer(156, {}), HallRewards::kAlreadyTaken);
        EXPECT_EQ(hall.demo().freeBalance, Accounts::kStartFree + prizes[0].amount);
        // The next day three again, going on down the table.
        hall.now += 24 * 3600;
        EXPECT_EQ(turnsLeft(hall), be32(3));
        draw(hall, 3);
    }
    // Turns taken and the place in the table outlive a new start.
    RewardsHall again(folder.path());
    // The new hall's clock is back at kNoon, so it must be moved to the second day, where one of
    // three turns is already gone.
    again.now += 24 * 3600;
    EXPECT_EQ(turnsLeft(again), be32(2));
    draw(again, 4);
    EXPECT_TRUE(again.log.empty());
}

// Compares whole replies byte for byte, so a change in the order, width or terminator of a field
// fails here.
TEST(HallRewards, RewardOffersHistoryAndAgentsAreWrittenAsTheScreensReadThem) {
    testsupport::TempFolder folder;
    RewardsHall hall(folder.path());
    // Card offers: code, name, picture address, value in thousands, price.
    const auto text = [](const std::string& t) { return t + '\0'; };
    const std::string base = "https://pages.tablora.invalid/rewards/";
    EXPECT_EQ(hall.field(126, {{54, std::string(1, '\0')}}, 85),
              text("CARD20") + text("Viettel 20.000") + text(base + "CARD20.png") + be32(20) + be32(200) +
                  text("CARD50") + text("MOBIPHONE 50.000") + text(base + "CARD50.png") + be32(50) +
                  be32(500) + text("CARD100") + text("Vinaphone 100.000") + text(base + "CARD100.png") +
                  be32(100) + be32(1000));
    EXPECT_EQ(hall.field(126, {{54, "\x01"}}, 85).find("http://"), std::string::npos);

    // Two claims an hour apart: the gold paid, the code, the name and the time of each.
    EXPECT_EQ(hall.answer(128, {{54, std::string(1, '\0')}, {34, "CARD20"}}), 0u);
    hall.now += 3600;
    // A claim for goods carries the receiver's details, which a card claim does without; leaving
    // them out is refused as a bad field.
    EXPECT_EQ(hall.answer(128, {{54, "\x01"},
                                {34, "CUP"},
                                {15, "Lan Pham"},
                                {25, "12 Le Loi"},
                                {94, "1"},
                                {4, "0912345678"},
                                {17, "lan@mail.vn"}}),
              0u);
    // The older claim comes first, and each keeps the time at which it was made.
    const std::string history = be32(200) + text("CARD20") + text("Viettel 20.000") + be32(0) + be32(kNoon) +
                                be32(800) + text("CUP") + text("Tablora cup") + be32(0) + be32(kNoon + 3600);
    EXPECT_EQ(hall.field(251, {}, 85), history);
    // The first hall is still open, so its claims must already be in storage when they are made,
    // not only when it closes.
    RewardsHall again(folder.path());
    EXPECT_EQ(again.field(251, {}, 85), history);

    // Agents by ";", four fields each by ",", the page under the hall's pages.
    std::vector<std::vector<std::string>> agents;
    std::stringstream list(hall.field(535, {}, 79));
    for (std::string agent; std::getline(list, agent, ';');) {
        std::stringstream fields(agent);
        agents.emplace_back();
        for (std::string field; std::getline(fields, field, ',');)
            agents.back().push_back(field);
    }
    ASSERT_EQ(agents.size(), 3u);
    for (const auto& agent : agents) {
        ASSERT_EQ(agent.size(), 4u);
        // rfind from position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(agent[0].rfind("resident", 0), 0u);
        EXPECT_EQ(agent[3], "https://pages.tablora.invalid/agents/" + agent[0]);
    }
}

// Follows the goods from their listed details through buying and use to the two inventory lists
// after a restart.
TEST(HallRewards, TheShopSellsAvatarsForCoinsOrGoldAndItemsForGold) {
    testsupport::TempFolder folder;
    {
        RewardsHall hall(folder.path());
        struct Detail {
            uint32_t id, price, days;
            uint8_t gold;
        };
        // Each row gives id, price, days and currency, where 1 means gold and 0 coins. Avatar 1
        // costs nothing and has no days.
        for (const Detail& d : {Detail{1, 0, 0, 0}, Detail{9, 10000, 30, 0}, Detail{10, 100, 30, 1},
                                Detail{33, 10000, 30, 0}, Detail{201, 50, 7, 1}, Detail{202, 200, 30, 1}}) {
            SCOPED_TRACE(d.id);
            EXPECT_EQ(hall.field(24, {{34, be32(d.id)}}, 36), be32(d.price));
            EXPECT_EQ(hall.field(24, {{34, be32(d.id)}}, 35), be32(d.days));
            EXPECT_EQ(hall.field(24, {{34, be32(d.id)}}, 54), std::string(1, char(d.gold)));
        }
        // Avatar 33 is on offer above and 34 is not, which fixes where the avatars' ids end.
        EXPECT_EQ(hall.answer(24, {{34, be32(34)}}), HallRewards::kNoSuchThing);
        // Avatar 9 costs coins, avatar 10 gold; each bought avatar is in use at once.
        EXPECT_EQ(hall.answer(26, {{34, be32(9)}}), 0u);
        EXPECT_EQ(hall.demo().freeBalance, Accounts::kStartFree - 10000);
        EXPECT_EQ(hall.demo().numbers.avatar, 9u);
        EXPECT_EQ(hall.answer(26, {{34, be32(10)}}), 0u);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold - 100);
        EXPECT_EQ(hall.demo().numbers.avatar, 10u);
        // Owning an avatar is enough for the refusal: 9 is no longer in use, and 3 was never
        // bought but belongs to the player from the start.
        EXPECT_EQ(hall.answer(26, {{34, be32(9)}}), HallRewards::kAlreadyTaken);
        EXPECT_EQ(hall.answer(26, {{34, be32(3)}}), HallRewards::kAlreadyTaken);
        // Puts an avatar already owned back in use without buying it, so 9 and not 10 is marked
        // after the restart.
        EXPECT_EQ(hall.answer(104, {{34, be32(9)}}), 0u);
        EXPECT_EQ(hall.answer(104, {{34, be32(11)}}), HallRewards::kItemNotUsable);
        EXPECT_EQ(hall.answer(26, {{34, be32(201)}}), 0u);
    }
    RewardsHall again(folder.path());
    const auto row = [](uint32_t id, uint32_t days, bool inUse) {
        return be32(id) + be32(days) + be32(0) + std::string(1, inUse ? '\x01' : '\0');
    };
    std::string avatars;
    // Avatars 1 to 8 come with the account, and 9 and 10 were bought. This list gives 0 days even
    // for the bought ones; their 30 days stand in the other list, which leaves out the first
    // eight.
    for (uint32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        avatars += row(id, 0, id == 9);
    EXPECT_EQ(again.field(102, {{54, std::string(1, '\0')}}, 85), avatars);
    EXPECT_EQ(again.field(102, {{54, "\x04"}}, 85),
              row(9, 30, true) + row(10, 30, false) + row(201, 7, false));
}

TEST(HallRewards, AnOlderFilesItemsAndHistoryRead) {
    testsupport::TempFolder folder;
    {
        // The accounts are made and closed without any rewards, so the demo account already exists
        // when the older file is put beside them and read.
        Accounts made(folder.path(), "demo-pass-1");
        ASSERT_TRUE(made.ok());
        ASSERT_TRUE(made.finishStart());
    }
    // That file knew one card a day: its card day today is one of today's turns taken.
    ASSERT_TRUE(engine::Files::writeAll(folder.path() + HallRewards::kFileName,
                                        "demo_player.history=1|Phone card 50.000|Sent|500\n"
                                        "demo_player.items=102\n"
                                        "demo_player.cardday=" +
                                            std::to_string(testserver::Events::dayOf(kNoon)) + "\n",
                                        0600));
    RewardsHall hall(folder.path());
    ASSERT_TRUE(hall.accounts.ok()) << hall.accounts.error();
    EXPECT_EQ(hall.field(154, {}, 86), be32(HallRewards::kCardTurnsADay - 1));
    // The older entry's name and its 500 gold are kept; its code reads as empty and its time as 0.
    EXPECT_EQ(hall.field(251, {}, 85), be32(500) + '\0' + "Phone card 50.000" + '\0' + be32(0) + be32(0));
    // The older file's item 102 counts as today's 202, so buying that again is refused.
    EXPECT_EQ(hall.answer(26, {{34, be32(202)}}), HallRewards::kAlreadyTaken);
}

// One hall takes all the cases in turn, so a request that wrongly paid or charged in any of them
// would show in the balances at the end.
TEST(HallRewards, FieldsThatDoNotReadAndPricesAboveTheBalanceAreRefused) {
    testsupport::TempFolder folder;
    RewardsHall hall(folder.path());
    const struct {
        const char* what;
        uint32_t type;
        std::vector<testserver::ReceivedParam> params;
        uint32_t code;
    } kCases[] = {
        {"a task id of two bytes", 164, {{96, "\x00\x01"}}, HallRewards::kBadField},
        {"no such task", 164, {{96, be32(9)}}, HallRewards::kNoSuchThing},
        {"a win not yet won", 164, {{96, be32(2)}}, HallRewards::kNotYet},
        {"a wheel type beyond paid", 100, {{54, "\x02"}}, HallRewards::kBadField},
        {"an unknown item", 24, {{34, be32(150)}}, HallRewards::kNoSuchThing},
        {"an item above the gold", 26, {{34, be32(203)}}, HallRewards::kTooLittle},
        {"an avatar not owned", 104, {{34, be32(10)}}, HallRewards::kItemNotUsable},
        {"an item that is no avatar", 104, {{34, be32(201)}}, HallRewards::kItemNotUsable},
        {"an item claim without an address", 128, {{54, "\x01"}, {34, "CUP"}}, HallRewards::kBadField},
        {"a card claim of an item's code",
         128,
         {{54, std::string(1, '\0')}, {34, "CUP"}},
         HallRewards::kNoSuchThing},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The parameters are copied into the call, which leaves the constant table unchanged.
        EXPECT_EQ(hall.answer(c.type, c.params), c.code);
    }
    // Nothing was paid or taken.
    EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold);
    EXPECT_EQ(hall.demo().freeBalance, Accounts::kStartFree);
}

// Damage does not throw: the hall is still constructed, and the failed start shows in the
// accounts' state and error text.
TEST(HallRewards, ADamagedFileStopsTheStartAndIsLeftAsItIs) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + HallRewards::kFileName;
    const std::string damaged = "demo_player.codes=WELCOME\ndemo_player.rolls=many\n";
    {
        Accounts made(folder.path(), "demo-pass-1");
        ASSERT_TRUE(made.ok());
        ASSERT_TRUE(made.finishStart());
    }
    ASSERT_TRUE(engine::Files::writeAll(path, damaged, 0600));
    RewardsHall hall(folder.path());
    EXPECT_FALSE(hall.accounts.ok());
    EXPECT_NE(hall.accounts.error().find(path + " line 2"), std::string::npos) << hall.accounts.error();
    // The file must keep its exact bytes, including the good first line, so nothing in it is lost
    // by the failed start.
    EXPECT_EQ(engine::Files::readFile(path), damaged);
}
