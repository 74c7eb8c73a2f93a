// The floating Tai Xiu's own rules without the hall: which side three dice make, and sums and
// payouts kept in 64 bits, each bet's record showing what its account could take.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/games/MiniTaiXiu.h"

using testserver::games::MiniGameSettings;
using testserver::games::MiniTaiXiu;

namespace {

TEST(MiniTaiXiu, ThreeDiceMakeTaiAboveTen) {
    struct Case {
        MiniTaiXiu::Dice dice;
        uint8_t side;
    };
    const Case cases[] = {{{4, 3, 3}, MiniTaiXiu::kXiu},
                          {{4, 4, 3}, MiniTaiXiu::kTai},
                          {{1, 1, 1}, MiniTaiXiu::kXiu},
                          {{6, 6, 6}, MiniTaiXiu::kTai}};
    for (const Case& c : cases)
        EXPECT_EQ(MiniTaiXiu::sideOf(c.dice), c.side) << MiniTaiXiu::diceText(c.dice);
}

TEST(MiniTaiXiu, SumsAndPayoutsNeverWrapAndRecordsShowWhatWasPaid) {
    MiniGameSettings settings;
    settings.taiXiuBots = 0;
    MiniTaiXiu game(settings, 7);
    const auto start = std::chrono::steady_clock::time_point(std::chrono::seconds(100));
    std::vector<uint64_t> asked;
    // The first account takes all it wins, the second can take only a little of it.
    const MiniTaiXiu::Payer pay = [&asked](const std::string& account, uint8_t, uint64_t amount) {
        asked.push_back(amount);
        return account == "full" ? amount : uint64_t{1000};
    };
    ASSERT_EQ(game.advance(start, 0, pay).size(), 1u);  // the first game starts
    const uint32_t big = 4000000000u;
    for (const char* account : {"full", "held"}) {
        ASSERT_EQ(game.canBet(1, account, MiniTaiXiu::kTai), MiniTaiXiu::BetCheck::Ok);
        game.bet(1, account, account, MiniTaiXiu::kTai, big, 0);
    }
    EXPECT_EQ(game.canBet(1, "full", MiniTaiXiu::kXiu), MiniTaiXiu::BetCheck::OtherSide);
    EXPECT_EQ(game.totals(1)[MiniTaiXiu::kTai], 2ull * big);
    EXPECT_EQ(game.ownBet(1, "held")->second, big);
    game.fixNext(1, {6, 6, 6});

    const auto events = game.advance(start + std::chrono::hours(1), 0, pay);
    EXPECT_EQ(asked, (std::vector<uint64_t>{2ull * big, 2ull * big}));
    const MiniTaiXiu::Event* rolled = nullptr;
    for (const auto& event : events)
        rolled = event.kind == MiniTaiXiu::Event::Rolled && !rolled ? &event : rolled;
    ASSERT_NE(rolled, nullptr);
    ASSERT_EQ(rolled->outcomes.size(), 2u);
    EXPECT_EQ(rolled->outcomes[0].paid, 2ull * big);
    EXPECT_EQ(rolled->outcomes[1].paid, 1000u);
    const MiniTaiXiu::Game* played = game.finished(1, rolled->number);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(MiniTaiXiu::betRecords(*played, MiniTaiXiu::kTai),
              "full,4000000000,8000000000,25200;held,4000000000,1000,25200;");
    // An hour runs the games that fell due in it, one after another.
    EXPECT_GT(game.number(), 50u);
}

}  // namespace
