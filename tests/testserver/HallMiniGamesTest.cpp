// The hall's floating card spins without sockets: every level of both games in both currencies
// paid into the accounts file, the jackpot, a balance below the stake, the funds; and the join
// replies that keep the mini games open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tools/testserver/games/MiniSpins.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::MiniSpins;
using testserver::games::SpinGame;

namespace {

// Builds the string by count and character so that 0 still gives a field of one byte: byte(0) has
// length 1, where a C string would end at the zero and come out empty.
std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// One hall and one signed-in player. The desk is declared first because the player is made from
// it. Each test builds its own, so balances and funds start afresh.
struct SpinDesk {
    GameDesk desk{testserver::games::GameSettings()};
    DeskPlayer ann = desk.player("ann_player");

    // The one reply of the request.
    Packet ask(uint32_t type, uint8_t currency, uint8_t level) {
        // Replies still queued from earlier steps are taken off first, so the count below sees
        // what this request alone brought.
        desk.take(ann);
        desk.send(ann, type, {{54, byte(currency)}, {18, byte(level)}});
        // A reply's type is the request's plus one: spin 194 is answered by 195. If none came, the
        // expectation fails and an empty packet lets the test run on to its other checks.
        const auto replies = GameDesk::ofType(desk.take(ann), type + 1);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Packet(0) : replies[0];
    }
    uint32_t balance(uint8_t currency) {
        return currency == 1 ? desk.goldBalance("ann_player") : desk.freeBalance("ann_player");
    }
};

// A hand to deal and the level the hall must give it. Cards are written as rank/suit, so 11/1 11/2
// is a pair of elevens.
struct LevelCase {
    SpinGame game;
    const char* hand;
    uint8_t level;
};

// Jackpot hands are left out because they pay the fund and not a multiple of the stake; the
// jackpot test covers them.
const LevelCase kLevels[] = {
    {SpinGame::Poker, "2/1 5/2 7/3 9/4 13/1", 0},
    {SpinGame::Poker, "11/1 11/2 7/3 9/4 13/1", 1},
    {SpinGame::Poker, "10/1 10/2 7/3 7/4 13/1", 2},
    {SpinGame::Poker, "4/1 4/2 4/3 9/4 13/1", 3},
    {SpinGame::Poker, "1/1 2/2 3/3 4/4 5/1", 4},
    {SpinGame::Poker, "2/3 5/3 7/3 9/3 13/3", 5},
    {SpinGame::Poker, "6/1 6/2 6/3 9/4 9/1", 6},
    {SpinGame::Poker, "8/1 8/2 8/3 8/4 13/1", 7},
    {SpinGame::Poker, "5/2 6/2 7/2 8/2 9/2", 8},
    {SpinGame::BaCay, "2/1 3/2 9/3", 1},
    {SpinGame::BaCay, "2/4 5/4 9/4", 2},
    {SpinGame::BaCay, "4/1 5/2 9/3", 3},
    {SpinGame::BaCay, "6/3 7/3 8/3", 4},
    {SpinGame::BaCay, "1/2 4/1 5/3", 5},
    {SpinGame::BaCay, "9/1 9/2 9/4", 6},
};

TEST(HallMiniGames, EveryLevelOfBothGamesPaysIntoTheAccountsFileInBothCurrencies) {
    SpinDesk spins;
    for (uint8_t currency : {0, 1}) {
        for (const LevelCase& c : kLevels) {
            const bool poker = c.game == SpinGame::Poker;
            spins.desk.hall().fixNextSpin(c.game, cards(c.hand));
            // Read after the previous spin and before this one. All the spins share one account,
            // so each result is measured from where the last one left the balance.
            const uint32_t before = spins.balance(currency);
            // Both currencies use the lowest stake, level 0. In the request 54 is the currency and
            // 18 the stake level; in the reply 54 tells whether the spin won and 18 is the balance
            // after it.
            const Packet result = spins.ask(poker ? 194 : 202, currency, 0);
            const uint32_t stake = MiniSpins::stake(currency, 0);
            const uint32_t win = stake * MiniSpins::multiple(c.game, c.level);
            SCOPED_TRACE(std::string(c.hand) + " currency " + std::to_string(currency));
            EXPECT_EQ(GameDesk::number(result, 1), 0u);
            EXPECT_EQ(GameDesk::number(result, 117), c.level);
            EXPECT_EQ(GameDesk::number(result, 97), win);
            // Some levels may pay nothing, so the win flag is expected from the amount and not
            // from the level.
            EXPECT_EQ(GameDesk::number(result, 54), win > 0 ? 1u : 0u);
            EXPECT_EQ(GameDesk::number(result, 18), before - stake + win);
            // The balance told to the player must equal the one the desk reads back; checking the
            // reply alone would miss a win that was announced but not stored.
            EXPECT_EQ(GameDesk::number(result, 18), spins.balance(currency));
        }
    }
    spins.desk.hall().fixNextSpin(SpinGame::BaCay, cards("12/1 3/2 13/4"));
    // Cards come back in the order they were dealt, not sorted: rank and suit are parted by a bar,
    // cards by a semicolon.
    EXPECT_EQ(GameDesk::value(spins.ask(202, 1, 0), 46), "12|1;3|2;13|4");
}

TEST(HallMiniGames, AJackpotPaysTheFundThatEveryStakeGrewAndStartsItAgain) {
    struct Case {
        SpinGame game;
        uint32_t join, fund, spin;
        const char* jackpot;
    };
    const Case cases[] = {{SpinGame::Poker, 198, 192, 194, "10/4 11/4 12/4 13/4 1/4"},
                          {SpinGame::BaCay, 204, 200, 202, "1/1 1/3 1/4"}};
    for (const Case& c : cases) {
        SpinDesk spins;
        // A join reply carries the fund in field 18. Join, fund and spin requests below name
        // different stake levels on purpose: one fund serves all levels of a currency.
        const uint32_t seed = GameDesk::number(spins.ask(c.join, 1, 1), 18);
        // An untouched fund holds kSeedStakes times the stake of the highest level, whichever
        // level was asked for.
        EXPECT_EQ(seed, MiniSpins::kSeedStakes * MiniSpins::stake(1, 2));
        spins.ask(c.spin, 1, 1);
        const uint32_t grown = GameDesk::number(spins.ask(c.fund, 1, 0), 18);
        // Gold level 1 stakes 1,000, and kFundShare percent of that goes to the fund. The product
        // is taken before the division so that whole numbers lose nothing early.
        EXPECT_EQ(grown, seed + 1000 * MiniSpins::kFundShare / 100);
        // The Xu fund is a fund of its own.
        EXPECT_EQ(GameDesk::number(spins.ask(c.fund, 0, 0), 18), MiniSpins::kSeedStakes * 20000);

        spins.desk.hall().fixNextSpin(c.game, cards(c.jackpot));
        // Taken after the first spin, so whatever that one won or lost does not enter the sums
        // below.
        const uint32_t before = spins.balance(1);
        const Packet won = spins.ask(c.spin, 1, 0);
        EXPECT_EQ(GameDesk::number(won, 117), MiniSpins::jackpotLevel(c.game));
        // The jackpot spin's own share joins the fund before the fund is paid out. Its stake is
        // 100 gold, so the win is the grown fund plus exactly kFundShare.
        EXPECT_EQ(GameDesk::number(won, 97), grown + 100 * MiniSpins::kFundShare / 100);
        EXPECT_EQ(GameDesk::number(won, 18), before - 100 + GameDesk::number(won, 97));
        EXPECT_EQ(spins.balance(1), GameDesk::number(won, 18));
        // The fund falls back to its seed and not to zero, and keeps nothing of the winning spin's
        // stake.
        EXPECT_EQ(GameDesk::number(spins.ask(c.fund, 1, 2), 18), seed);
    }
}

TEST(HallMiniGames, ASpinAboveTheBalanceIsRefusedWith26AndTakesNothing) {
    SpinDesk spins;
    // 20,000 gold: four spins at 5,000 that lose leave nothing for a fifth.
    for (int i = 0; i < 4; ++i) {
        spins.desk.hall().fixNextSpin(SpinGame::Poker, cards("2/1 5/2 7/3 9/4 13/1"));
        EXPECT_EQ(GameDesk::number(spins.ask(194, 1, 2), 1), 0u);
    }
    EXPECT_EQ(spins.balance(1), 0u);
    for (uint32_t type : {194u, 202u}) {
        // Even the lowest stake, 100 gold, is more than the empty balance, and both games must
        // refuse it.
        const Packet refused = spins.ask(type, 1, 0);
        EXPECT_EQ(GameDesk::number(refused, 1), 26u);
        // A refusal has no level field, so a client cannot take it for a losing spin.
        EXPECT_FALSE(GameDesk::has(refused, 117));
    }
    EXPECT_EQ(spins.balance(1), 0u);
    // Level 3 lies past the stakes used here, 0 to 2. The balance is empty as well, yet the answer
    // is about the level, so that check comes before the one on the balance.
    EXPECT_EQ(GameDesk::number(spins.ask(194, 1, 3), 1), testserver::Hall::kContentInvalid);
}

// Splits at each bar and keeps empty parts: "a||b" gives three, and an empty record gives one
// empty part. A missing value therefore stays in its place instead of shifting the later ones.
std::vector<std::string> fields(const std::string& record) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t bar = record.find('|'); bar != std::string::npos; bar = record.find('|', from)) {
        out.push_back(record.substr(from, bar - from));
        from = bar + 1;
    }
    out.push_back(record.substr(from));
    return out;
}

TEST(HallMiniGames, TopListsHoldTheTenLatestBigWinsOfEachGameAndCurrencyNewestLast) {
    struct Case {
        SpinGame game;
        uint32_t spin, top;
        const char* big;
        uint8_t bigLevel;
        const char* small;
    };
    const Case cases[] = {{SpinGame::Poker, 194, 208, "6/1 6/2 6/3 9/4 9/1", 6, "2/3 5/3 7/3 9/3 13/3"},
                          {SpinGame::BaCay, 202, 210, "6/3 7/3 8/3", 4, "2/4 5/4 9/4"}};
    for (const Case& c : cases) {
        SpinDesk spins;
        EXPECT_EQ(GameDesk::value(spins.ask(c.top, 1, 0), 64), "");
        // Twelve big wins at rising levels of stake, a small win between them; the Xu list keeps
        // one of its own.
        for (int i = 0; i < 12; ++i) {
            spins.desk.hall().fixNextSpin(c.game, cards(c.big));
            // Stakes go round the levels 0, 1, 2, so neighbouring records differ and a list that
            // is shifted or reversed fails the check on stakes.
            spins.ask(c.spin, 0, static_cast<uint8_t>(i % 3));
            spins.desk.hall().fixNextSpin(c.game, cards(c.small));
            spins.ask(c.spin, 0, 0);
        }
        // The gold win comes after all the Xu wins and before either list is read. In a shared
        // list it would stand last among the Xu records and push one of them out.
        spins.desk.hall().fixNextSpin(c.game, cards(c.big));
        spins.ask(c.spin, 1, 0);

        const Packet xu = spins.ask(c.top, 0, 0);
        EXPECT_EQ(GameDesk::number(xu, 54), 0u);
        std::vector<std::string> records;
        const std::string list = GameDesk::value(xu, 64);
        // Records are parted by an exclamation mark. The last one has none after it, so the end of
        // the list stands in; the next start is then past the size and the loop ends. For "a!b"
        // the starts are 0 and 2, then 4 stops it.
        for (size_t from = 0, bang = 0; from <= list.size(); from = bang + 1) {
            bang = std::min(list.find('!', from), list.size());
            records.push_back(list.substr(from, bang - from));
        }
        ASSERT_EQ(records.size(), MiniSpins::kTopWins);
        for (size_t r = 0; r < records.size(); ++r) {
            const auto record = fields(records[r]);
            ASSERT_EQ(record.size(), 5u);
            EXPECT_EQ(record[1], "ann_player");
            // The two oldest are gone: the list starts with the third win.
            const uint32_t stake = MiniSpins::stake(0, static_cast<uint8_t>((r + 2) % 3));
            EXPECT_EQ(record[2], std::to_string(stake));
            EXPECT_EQ(record[3], std::to_string(stake * MiniSpins::multiple(c.game, c.bigLevel)));
            EXPECT_EQ(record[4], std::to_string(c.bigLevel));
        }
        // The whole list is split as if it were one record. Two records would give nine parts, so
        // five parts also prove that gold holds a single win.
        const auto gold = fields(GameDesk::value(spins.ask(c.top, 1, 0), 64));
        ASSERT_EQ(gold.size(), 5u);
        EXPECT_EQ(gold[2], "100");
    }
}

TEST(HallMiniGames, JoinRepliesKeepTheMiniGamesOpenUnlessTheSettingIsOff) {
    for (bool keep : {true, false}) {
        testserver::games::GameSettings settings;
        settings.keepMiniGamesOpen = keep;
        GameDesk desk{settings};
        const auto ann = desk.player("ann_player");
        const auto bob = desk.player("bob_player");
        // Clears what signing in may have queued, so each join below can be matched to exactly one
        // reply.
        desk.take(ann);
        desk.take(bob);
        desk.sit(ann, 12201001);  // Sam
        desk.send(bob, 30,
                  {{32, testserver::bigEndian(testserver::Hall::kMiniGameTables[0], 4)}, {54, byte(1)}});
        const auto sam = GameDesk::ofType(desk.take(ann), 76);
        // The same request, type 30, is answered by 178 for a mini game table and by 76 for a card
        // table, so both kinds of reply are checked for field 2166.
        const auto taiXiu = GameDesk::ofType(desk.take(bob), 178);
        ASSERT_EQ(sam.size(), 1u);
        ASSERT_EQ(taiXiu.size(), 1u);
        EXPECT_EQ(GameDesk::number(sam[0], 1), 0u);
        EXPECT_EQ(GameDesk::number(taiXiu[0], 1), 0u);
        EXPECT_EQ(GameDesk::has(sam[0], 2166), keep);
        EXPECT_EQ(GameDesk::has(taiXiu[0], 2166), keep);
        // With the setting off the field is absent, not zero, so its value is read only when it
        // should be there.
        if (keep) {
            EXPECT_EQ(GameDesk::number(sam[0], 2166), 1u);
        }
        // A refusal carries it as well, after the status.
        desk.send(bob, 30, {{32, testserver::bigEndian(12201099, 4)}});
        const auto refused = GameDesk::ofType(desk.take(bob), 76);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(GameDesk::number(refused[0], 1), testserver::Hall::kNoTable);
        EXPECT_EQ(GameDesk::has(refused[0], 2166), keep);
    }
}

}  // namespace
