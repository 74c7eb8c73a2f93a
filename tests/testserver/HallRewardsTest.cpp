// The hall's rewards and goods on their own: what a player did is kept in the database across a
// new start, balances go through the accounts store, fields that do not read are refused, and a
// damaged rewards file of the older form stops the start and is left as it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "mplib/support/Bytes.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallRewards.h"

using testserver::Accounts;
using testserver::HallRewards;
using testserver::Received;

namespace {

constexpr int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

using testing_bytes::be32;

Received request(uint32_t type, std::vector<testserver::ReceivedParam> params) {
    Received in;
    in.type = type;
    in.params = std::move(params);
    return in;
}

// The reply's error code, 0 when it went well.
uint32_t codeOf(const testserver::Packet& reply) {
    for (const auto& param : reply.params()) {
        if (param.tag == 1 && param.value.size() == 4)
            return static_cast<uint32_t>(static_cast<unsigned char>(param.value[0]) << 24 |
                                         static_cast<unsigned char>(param.value[1]) << 16 |
                                         static_cast<unsigned char>(param.value[2]) << 8 |
                                         static_cast<unsigned char>(param.value[3]));
    }
    return 0;
}

struct RewardsHall {
    explicit RewardsHall(const std::string& folder)
        : accounts(folder, "demo-pass-1", [this](const std::string& line) { log.push_back(line); }),
          rewards(accounts, [] { return kNoon; }) {
        accounts.finishStart();
    }
    uint32_t answer(uint32_t type, std::vector<testserver::ReceivedParam> params) {
        const auto reply =
            rewards.handle(request(type, std::move(params)), Accounts::keyOf(Accounts::kDemoName));
        EXPECT_TRUE(reply.has_value());
        EXPECT_EQ(reply->type(), HallRewards::replyOf(type));
        return reply ? codeOf(*reply) : 9999;
    }
    const testserver::Account& demo() const { return *accounts.find(Accounts::kDemoName); }

    std::vector<std::string> log;
    Accounts accounts;
    HallRewards rewards;
};

}  // namespace

TEST(HallRewards, WhatAPlayerDidOutlivesANewStart) {
    testsupport::TempFolder folder;
    {
        RewardsHall hall(folder.path());
        ASSERT_TRUE(hall.accounts.ok());
        EXPECT_EQ(hall.answer(140, {{101, "chips5"}}), 0u);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold + 5);
        EXPECT_EQ(hall.answer(26, {{34, be32(102)}}), 0u);
        EXPECT_EQ(hall.answer(156, {}), 0u);
        EXPECT_EQ(hall.answer(128, {{54, std::string(1, '\0')}, {34, "CARD50"}}), 0u);
        EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold + 5 - 200 - 500);
    }
    RewardsHall again(folder.path());
    EXPECT_EQ(again.answer(140, {{101, "CHIPS5"}}), HallRewards::kCodeUsed);
    EXPECT_EQ(again.answer(26, {{34, be32(102)}}), HallRewards::kAlreadyTaken);
    EXPECT_EQ(again.answer(156, {}), HallRewards::kAlreadyTaken);
    const auto history = again.rewards.handle(request(251, {}), Accounts::keyOf(Accounts::kDemoName));
    ASSERT_TRUE(history);
    std::string entries;
    for (const auto& param : history->params()) {
        if (param.tag == 85)
            entries = param.value;
    }
    EXPECT_EQ(entries, be32(1) + "Phone card 50.000" + '\0' + "Sent" + '\0' + be32(0) + be32(500));
    EXPECT_TRUE(again.log.empty());
}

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
        {"an unknown item", 24, {{34, be32(7)}}, HallRewards::kNoSuchThing},
        {"an item above the chips", 26, {{34, be32(103)}}, HallRewards::kTooLittle},
        {"a picture that is no avatar", 104, {{34, be32(9)}}, HallRewards::kItemNotUsable},
        {"an item claim without an address", 128, {{54, "\x01"}, {34, "CUP"}}, HallRewards::kBadField},
        {"a card claim of an item's code",
         128,
         {{54, std::string(1, '\0')}, {34, "CUP"}},
         HallRewards::kNoSuchThing},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hall.answer(c.type, c.params), c.code);
    }
    // Nothing was paid or taken.
    EXPECT_EQ(hall.demo().goldBalance, Accounts::kStartGold);
    EXPECT_EQ(hall.demo().freeBalance, Accounts::kStartFree);
}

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
    EXPECT_EQ(engine::Files::readFile(path), damaged);
}
