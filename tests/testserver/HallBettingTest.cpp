// The hall's betting tables without sockets, on a clock the test moves: Lieng, Poker and Xi To
// dealt from fixed decks, the betting rounds, the pots, refusals, time-outs and the money.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tools/testserver/games/BettingGame.h"
#include "tools/testserver/games/BettingHands.h"
#include "tools/testserver/games/Deck.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::BettingGame;
using testserver::games::Card;
using testserver::games::Cards;
using testserver::games::HandValue;
using namespace std::chrono_literals;

namespace {

testserver::games::GameSettings settings(int bots) {
    testserver::games::GameSettings games;
    games.botsPerNewTable = bots;
    games.botThink = 1000ms;
    games.turnSeconds = 20;
    games.showSeconds = 10;
    games.seed = 11;
    return games;
}

std::string be32(uint32_t value) {
    return testserver::bigEndian(value, 4);
}

std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

struct Result {
    std::string name;
    uint32_t balance;
    int32_t change;
};

std::vector<Result> results(const Packet& result) {
    std::vector<Result> out;
    const std::string bytes = GameDesk::value(result, 49);
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\0', at);
        Result r;
        r.name = bytes.substr(at, end - at);
        auto word = [&](size_t from) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(bytes[from + i]);
            return v;
        };
        r.balance = word(end + 1);
        r.change = static_cast<int32_t>(word(end + 5));
        out.push_back(r);
        at = end + 9;
    }
    return out;
}

std::vector<std::string> refusals(GameDesk& desk) {
    std::vector<std::string> out;
    for (const std::string& line : desk.takeLog()) {
        if (line.find("refused") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

void bet(GameDesk& desk, const DeskPlayer& player, uint8_t action, uint32_t amount = 0) {
    desk.send(player, 51, {{54, byte(action)}, {18, be32(amount)}});
}

// The cards of a push's tag 46, or of a seat's join record, as "n/s" words.
std::string words(const Cards& list) {
    std::string out;
    for (const Card& card : list)
        out += (out.empty() ? "" : " ") + std::to_string(card.number) + "/" + std::to_string(card.suit);
    return out;
}

Cards cardsOf(const Packet& packet, int64_t tag = 46) {
    Cards out;
    testserver::games::readCards(GameDesk::value(packet, tag), out);
    return out;
}

// Two players at a table of the game, seat 0 the first dealer.
struct TwoAt {
    GameDesk desk{settings(0)};
    DeskPlayer ann, bob;
    uint32_t table;

    TwoAt(uint32_t tableId, const std::string& deal) : table(tableId) {
        desk.hall().fixNextDeal(table, cards(deal));
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        desk.sit(ann, table);
        desk.sit(bob, table);
        desk.send(ann, 40);
        desk.send(bob, 40);
    }
};

constexpr uint32_t kLieng = 9201001;
constexpr uint32_t kPoker = 11201001;
constexpr uint32_t kXiTo = 17201001;

}  // namespace

TEST(HallBetting, LiengDealsOwnCardsOnlyAndOpensTheRoundAfterTheDealer) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    const auto annHeard = game.desk.take(game.ann);
    const auto deals = GameDesk::ofType(annHeard, 260);
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(words(cardsOf(deals[0])), "1/1 1/2 1/3");
    EXPECT_EQ(GameDesk::value(deals[0], 39), std::string("ann_player\0\0bob_player\0\0", 24));
    EXPECT_EQ(GameDesk::number(deals[0], 32), kLieng);
    const auto opens = GameDesk::ofType(annHeard, 269);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_FALSE(GameDesk::has(opens[0], 4));
    EXPECT_EQ(GameDesk::value(opens[0], 52), "bob_player");
    const auto bobDeal = GameDesk::ofType(game.desk.take(game.bob), 260);
    ASSERT_EQ(bobDeal.size(), 1u);
    EXPECT_EQ(words(cardsOf(bobDeal[0])), "2/1 7/2 9/3");
}

TEST(HallBetting, LiengRaiseAndCallGoToTheShowdownAndTheAccountsFollowTheResult) {
    // Ann's three aces beat bob's eight points.
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    bet(game.desk, game.bob, BettingGame::kRaise, 300);
    bet(game.desk, game.ann, BettingGame::kCall);
    const auto heard = game.desk.take(game.ann);
    const auto bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(GameDesk::value(bets[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::number(bets[0], 18), 300u);
    EXPECT_EQ(GameDesk::value(bets[0], 52), "ann_player");
    EXPECT_EQ(GameDesk::number(bets[1], 18), 300u);
    EXPECT_FALSE(GameDesk::has(bets[1], 52));
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    const auto lines = results(result[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "ann_player");
    EXPECT_EQ(lines[0].change, 400);
    EXPECT_EQ(lines[1].change, -400);
    for (const Result& line : lines)
        EXPECT_EQ(game.desk.freeBalance(line.name), line.balance);
    // Both hands still in are shown.
    EXPECT_NE(GameDesk::value(result[0], 39).find("bob_player"), std::string::npos);
    EXPECT_EQ(GameDesk::value(result[0], 39).size(), 11 + 11 + 2 * 2 + 18u);
    EXPECT_TRUE(refusals(game.desk).empty());
}

TEST(HallBetting, AFoldLeavesTheHandToTheOtherAtOnceWithoutShowingCards) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    bet(game.desk, game.bob, BettingGame::kFold);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    const auto lines = results(result[0]);
    EXPECT_EQ(lines[0].change, 100);
    EXPECT_EQ(lines[1].change, -100);
    EXPECT_EQ(GameDesk::value(result[0], 39), std::string("ann_player\0\4\0bob_player\0\0\0", 26));
}

TEST(HallBetting, ChecksAndAnAllInSettleWithinWhatEachHas) {
    // Equal hands (eight points each, the same cards): the pot splits.
    TwoAt game(kLieng, "2/1 7/2 9/3 2/2 7/3 9/4");
    game.desk.take(game.ann);
    bet(game.desk, game.bob, BettingGame::kCall);  // nothing owed: a check
    bet(game.desk, game.ann, BettingGame::kAllIn, 5);
    bet(game.desk, game.bob, BettingGame::kCall);
    const auto heard = game.desk.take(game.bob);
    const auto bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 4u);
    EXPECT_EQ(GameDesk::number(bets[1], 18), 0u);
    EXPECT_EQ(GameDesk::number(bets[2], 54), BettingGame::kAllIn);
    EXPECT_EQ(GameDesk::number(bets[2], 18), testserver::Accounts::kStartFree - 100);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    for (const Result& line : results(result[0])) {
        EXPECT_EQ(line.change, 0);
        EXPECT_EQ(game.desk.freeBalance(line.name), testserver::Accounts::kStartFree);
    }
}

namespace {

// Plays the running hand to its result: whoever the newest 269 names acts as `act` says (his
// name and how often he has acted); the clock moves when nobody is named. Ann hears it all.
std::vector<Packet> playHand(GameDesk& desk, const std::map<std::string, DeskPlayer*>& players,
                             const std::function<void(const DeskPlayer&, int)>& act) {
    std::vector<Packet> heard;
    std::map<std::string, int> acted;
    for (int step = 0; step < 60; ++step) {
        for (Packet& packet : desk.take(*players.at("ann_player")))
            heard.push_back(std::move(packet));
        if (!GameDesk::ofType(heard, 265).empty())
            return heard;
        std::string next;
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->type() == 269) {
                next = GameDesk::has(*it, 52) ? GameDesk::value(*it, 52) : std::string();
                break;
            }
        }
        if (next.empty() || players.count(next) == 0) {
            desk.advance(1s);
            continue;
        }
        act(*players.at(next), acted[next]++);
    }
    return heard;
}

}  // namespace

// Three stacks of different sizes all in: the best hand, the shortest stack, takes the main pot
// of three times its stack; the second best takes the side pot of the middle stack over the
// shortest, twice; the biggest stack gets back what nobody matched.
TEST(HallBetting, AllInsOfThreeStacksShareAMainPotAndASidePot) {
    GameDesk desk{settings(0)};
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player"),
               carol = desk.player("carol_player");
    const std::map<std::string, DeskPlayer*> players{
        {ann.name, &ann}, {bob.name, &bob}, {carol.name, &carol}};
    // The first hand makes the stacks differ: Ann's three aces take Carol's raise and Bob's ante.
    desk.hall().fixNextDeal(kLieng, cards("1/1 1/2 1/3 2/1 7/2 9/3 3/1 4/2 9/4"));
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.sit(*p, kLieng);
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.send(*p, 40);
    const auto first = playHand(desk, players, [&](const DeskPlayer& p, int times) {
        if (p.name == "bob_player")
            bet(desk, p, BettingGame::kFold);
        else if (p.name == "carol_player" && times == 0)
            bet(desk, p, BettingGame::kRaise, 1000);
        else
            bet(desk, p, BettingGame::kCall);
    });
    ASSERT_EQ(GameDesk::ofType(first, 265).size(), 1u);
    const int64_t start = testserver::Accounts::kStartFree;
    const int64_t a = desk.freeBalance("ann_player"), b = desk.freeBalance("bob_player"),
                  c = desk.freeBalance("carol_player");
    ASSERT_EQ(a, start + 1200);
    ASSERT_EQ(b, start - 100);
    ASSERT_EQ(c, start - 1100);

    // The second hand: Carol's three aces, Bob's run, Ann's eight points; everyone all in.
    desk.hall().fixNextDeal(kLieng, cards("2/2 7/3 9/4 2/1 3/2 4/3 1/1 1/2 1/3"));
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.send(*p, 40);
    const auto second =
        playHand(desk, players, [&](const DeskPlayer& p, int) { bet(desk, p, BettingGame::kAllIn); });
    const auto result = GameDesk::ofType(second, 265);
    ASSERT_EQ(result.size(), 1u);
    std::map<std::string, Result> lines;
    for (const Result& line : results(result[0]))
        lines[line.name] = line;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines["carol_player"].balance, 3 * c);
    EXPECT_EQ(lines["bob_player"].balance, 2 * (b - c));
    EXPECT_EQ(lines["ann_player"].balance, a - b);
    EXPECT_EQ(lines["carol_player"].change, 2 * c);
    EXPECT_EQ(lines["bob_player"].change, b - 2 * c);
    EXPECT_EQ(lines["ann_player"].change, -b);
    for (const auto& [name, line] : lines)
        EXPECT_EQ(desk.freeBalance(name), line.balance);
    EXPECT_EQ(GameDesk::ofType(second, 269).size() >= 3, true);
    EXPECT_TRUE(refusals(desk).empty());
}

TEST(HallBetting, RefusedMovesAreLoggedAndHeardOfByNoOne) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    game.desk.take(game.bob);
    // Out of turn; a raise below the stake; a raise beyond his money; an action of no kind; a
    // card shown at Lieng.
    bet(game.desk, game.ann, BettingGame::kCall);
    bet(game.desk, game.bob, BettingGame::kRaise, 50);
    bet(game.desk, game.bob, BettingGame::kRaise, testserver::Accounts::kStartFree);
    bet(game.desk, game.bob, 9);
    game.desk.send(game.bob, 54, {{50, byte(2)}, {51, byte(1)}});
    EXPECT_EQ(refusals(game.desk).size(), 5u);
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    EXPECT_TRUE(game.desk.take(game.bob).empty());
}

TEST(HallBetting, ATurnTimesOutToAFoldOrACheckOnTheClock) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    game.desk.advance(19s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 269).empty());
    game.desk.advance(1s);  // bob owes nothing: a check
    auto bets = GameDesk::ofType(game.desk.take(game.ann), 269);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(GameDesk::value(bets[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::number(bets[0], 54), BettingGame::kCall);
    bet(game.desk, game.ann, BettingGame::kRaise, 100);
    game.desk.take(game.ann);
    game.desk.advance(20s);  // bob owes the raise: a fold
    const auto heard = game.desk.take(game.ann);
    bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(GameDesk::number(bets[0], 54), BettingGame::kFold);
    ASSERT_EQ(GameDesk::ofType(heard, 265).size(), 1u);
    EXPECT_EQ(game.desk.freeBalance("bob_player"), testserver::Accounts::kStartFree - 100);
}

TEST(HallBetting, AReadyWithoutTheStakeIsRefused) {
    GameDesk desk(settings(1));
    DeskPlayer ann = desk.player("ann_player");
    // Level 3 plays for gold; room 6's stake is above the gold a new account has.
    desk.sit(ann, 9306001);
    const auto joined = GameDesk::ofType(desk.take(ann), 50);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NE(GameDesk::number(joined[0], 1), 0u);
}

namespace {

struct PotCase {
    const char* what;
    std::vector<uint64_t> putIn;
    std::vector<bool> contending;
    std::vector<int> categories;
    std::vector<uint64_t> won;
};

}  // namespace

TEST(HallBetting, PotsShareBySidePotsAndSplitEqualHands) {
    const PotCase cases[] = {
        {"the best hand takes all", {100, 100, 100}, {true, true, true}, {3, 5, 1}, {0, 300, 0}},
        {"a short all-in wins the main pot only",
         {50, 200, 200},
         {true, true, true},
         {9, 5, 1},
         {150, 300, 0}},
        {"the side pot goes to the best of the rest",
         {50, 200, 120},
         {true, true, true},
         {9, 1, 5},
         {150, 80, 140}},
        {"equal hands split, the odd chip first after the dealer",
         {50, 50, 1},
         {true, true, false},
         {4, 4, 0},
         {50, 51, 0}},
        {"a folder's money goes to the winner", {300, 100, 100}, {false, true, true}, {0, 2, 3}, {0, 0, 500}},
        {"an uncalled bet comes back", {100, 400, 0}, {true, true, false}, {7, 2, 0}, {200, 300, 0}},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HandValue> values;
        for (int category : c.categories)
            values.push_back(HandValue{category, {}});
        const auto won = BettingGame::sharePots(c.putIn, c.contending, values, 1);
        EXPECT_EQ(won, c.won);
        EXPECT_EQ(std::accumulate(won.begin(), won.end(), uint64_t{0}),
                  std::accumulate(c.putIn.begin(), c.putIn.end(), uint64_t{0}));
    }
}

TEST(HallBetting, LiengHandsRankByTheirMark) {
    struct Case {
        const char* hand;
        int mark;
    } cases[] = {
        {"1/1 1/2 1/3", 12},    {"1/1 2/2 3/3", 11},    {"12/1 13/2 1/3", 11}, {"13/1 1/2 2/3", 3},
        {"11/1 12/2 13/3", 11}, {"11/1 11/2 12/3", 10}, {"10/1 10/2 5/3", 5},  {"9/1 9/2 2/3", 0},
        {"1/1 10/2 11/3", 1},   {"7/1 8/2 4/3", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testserver::games::liengValue(cards(c.hand)).category, c.mark) << c.hand;
    // Equal marks: the higher cards, and ace-two-three the lowest run.
    using testserver::games::liengValue;
    EXPECT_LT(liengValue(cards("1/1 2/2 3/3")), liengValue(cards("2/1 3/2 4/3")));
    EXPECT_LT(liengValue(cards("11/1 12/2 13/3")), liengValue(cards("12/1 13/2 1/3")));
    EXPECT_LT(liengValue(cards("2/1 2/2 2/3")), liengValue(cards("1/1 1/2 1/4")));
    EXPECT_EQ(liengValue(cards("2/1 7/2 9/3")), liengValue(cards("2/2 7/3 9/4")));
}

TEST(HallBetting, LiengWithBotsPlaysToAResultThatSumsToNothing) {
    GameDesk desk(settings(3));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 9201002);
    desk.take(ann);
    desk.send(ann, 40);
    const auto heard = desk.untilResult(ann);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    int64_t sum = 0;
    for (const Result& line : results(result[0]))
        sum += line.change;
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(desk.freeBalance("ann_player"), results(result[0])[0].balance);
    EXPECT_TRUE(refusals(desk).empty());
}

namespace {

// A seated player of a betting join reply (the Poker form carries one more byte).
struct BettingRecord {
    std::string name;
    bool ready = false;
    uint8_t playState = 0;
    uint8_t regency = 0;
    uint32_t bet = 0;
    Cards cards;
};

std::vector<BettingRecord> bettingPlayers(const std::string& bytes, bool poker) {
    std::vector<BettingRecord> out;
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    for (size_t at = 0; at < bytes.size();) {
        BettingRecord r;
        at = bytes.find('\0', at) + 1;  // full name
        const size_t end = bytes.find('\0', at);
        r.name = bytes.substr(at, end - at);
        at = bytes.find('\0', end + 1) + 1;  // the social id
        at += 1 + 2 + 4 + 1 + 1;             // avatar, level, balance, seat, host
        r.ready = bytes[at++] != 0;
        r.playState = static_cast<uint8_t>(bytes[at++]);
        if (poker)
            r.regency = static_cast<uint8_t>(bytes[at++]);
        r.bet = word(at);
        at += 4;
        const size_t count = static_cast<uint8_t>(bytes[at++]);
        at += 8;
        // Placeholders are no cards of a deck: the bytes as they come.
        for (size_t c = 0; c < count; ++c, at += 3)
            r.cards.push_back(Card{static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                   static_cast<uint8_t>(bytes[at + 2])});
        out.push_back(r);
    }
    return out;
}

// Whether any of the packets carries one of the cards.
bool shows(const std::vector<Packet>& packets, const Cards& hidden) {
    for (const Packet& packet : packets) {
        for (const auto& param : packet.params()) {
            for (const Card& card : hidden) {
                const std::string bytes = testserver::games::packCards({card});
                for (size_t at = param.value.find(bytes.substr(0, 2)); at != std::string::npos;
                     at = param.value.find(bytes.substr(0, 2), at + 1)) {
                    if (at % 3 == 0 || param.tag == 46)
                        return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

TEST(HallBetting, PokerPostsTheBlindsDealsTheBoardAndShowsTheHandsAtTheShowdown) {
    // Ann: a pair of aces; bob: kings; the board gives neither more.
    TwoAt game(kPoker, "1/1 1/2 13/1 13/2 2/3 5/4 9/3 10/4 7/1");
    auto heard = game.desk.take(game.ann);
    const auto deal = GameDesk::ofType(heard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(words(cardsOf(deal[0])), "1/1 1/2");
    // Two players: the dealer posts the small blind.
    EXPECT_EQ(GameDesk::value(deal[0], 39), std::string("ann_player\0\4bob_player\0\3", 24));
    auto bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 3u);
    EXPECT_EQ(GameDesk::number(bets[0], 54), BettingGame::kNone);
    EXPECT_EQ(GameDesk::number(bets[0], 18), 50u);
    EXPECT_EQ(GameDesk::number(bets[1], 18), 100u);
    EXPECT_EQ(GameDesk::value(bets[2], 52), "ann_player");  // the small blind acts first
    bet(game.desk, game.ann, BettingGame::kCall);
    bet(game.desk, game.bob, BettingGame::kCall);
    std::vector<std::string> board;
    for (int street = 0; street < 3; ++street) {
        bet(game.desk, game.bob, BettingGame::kCall);
        bet(game.desk, game.ann, BettingGame::kCall);
    }
    heard = game.desk.take(game.bob);
    for (const Packet& turned : GameDesk::ofType(heard, 271))
        board.push_back(words(cardsOf(turned)));
    EXPECT_EQ(board, (std::vector<std::string>{"2/3 5/4 9/3", "10/4", "7/1"}));
    const auto shown = GameDesk::ofType(heard, 264);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(words(cardsOf(shown[1])), "13/1 13/2");
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(results(result[0])[0].change, 100);
    EXPECT_TRUE(refusals(game.desk).empty());

    // The next game: the dealer moves on to bob.
    game.desk.hall().fixNextDeal(kPoker, cards("1/1 1/2 13/1 13/2 2/3 5/4 9/3 10/4 7/1"));
    game.desk.send(game.ann, 40);
    game.desk.send(game.bob, 40);
    const auto next = GameDesk::ofType(game.desk.take(game.ann), 260);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(GameDesk::value(next[0], 39), std::string("ann_player\0\3bob_player\0\4", 24));
}

TEST(HallBetting, PokerWatchersAndRejoinersSeeNoHiddenCard) {
    TwoAt game(kPoker, "1/1 1/2 13/1 13/2 2/3 5/4 9/3 10/4 7/1");
    bet(game.desk, game.ann, BettingGame::kRaise, 200);
    bet(game.desk, game.bob, BettingGame::kCall);
    DeskPlayer cat = game.desk.player("cat_player");
    game.desk.sit(cat, kPoker);
    const auto watched = GameDesk::ofType(game.desk.take(cat), 75);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(GameDesk::value(watched[0], 37), byte(3));
    EXPECT_EQ(GameDesk::value(watched[0], 4), "bob_player");
    EXPECT_EQ(words(cardsOf(watched[0])), "2/3 5/4 9/3");
    for (const BettingRecord& record : bettingPlayers(GameDesk::value(watched[0], 39), true)) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(words(record.cards), "0/0 0/0");
        EXPECT_EQ(record.bet, 300u);  // her small blind and call, then the raise
        EXPECT_TRUE(record.ready);
    }

    // Ann drops out; her sign-in names the table and her join reply holds the running hand.
    game.desk.drop(game.ann);
    const Packet signedIn = game.desk.signInAgain(game.ann);
    EXPECT_EQ(GameDesk::number(signedIn, 32), kPoker);
    game.desk.sit(game.ann, kPoker);
    const auto back = GameDesk::ofType(game.desk.take(game.ann), 75);
    ASSERT_EQ(back.size(), 1u);
    const auto records = bettingPlayers(GameDesk::value(back[0], 39), true);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(words(records[0].cards), "1/1 1/2");
    EXPECT_EQ(records[0].regency, 4);
    EXPECT_EQ(records[0].playState, BettingGame::kRaise);
    EXPECT_EQ(words(records[1].cards), "0/0 0/0");
    EXPECT_EQ(records[1].regency, 3);

    // The watcher hears the rest of the hand to the showdown, and no hidden card before it.
    for (int street = 0; street < 3; ++street) {
        bet(game.desk, game.bob, BettingGame::kCall);
        bet(game.desk, game.ann, BettingGame::kCall);
    }
    std::vector<Packet> toCat = game.desk.take(cat);
    const auto showdown =
        std::find_if(toCat.begin(), toCat.end(), [](const Packet& p) { return p.type() == 264; });
    ASSERT_NE(showdown, toCat.end());
    EXPECT_FALSE(shows(std::vector<Packet>(toCat.begin(), showdown), cards("1/1 1/2 13/1 13/2")));
}

TEST(HallBetting, XiToShowsACardOrTimesOutToTheSecondThenDealsFaceUpWithARoundAfterEach) {
    TwoAt game(kXiTo, "1/1 4/2 13/1 6/2 2/3 2/4 9/3 9/4 7/1 7/2");
    auto heard = game.desk.take(game.ann);
    const auto deal = GameDesk::ofType(heard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(words(cardsOf(deal[0])), "1/1 4/2");
    EXPECT_EQ(GameDesk::number(deal[0], 47), 10u);
    // A card she does not hold is refused; then she shows her four.
    game.desk.send(game.ann, 54, {{50, byte(13)}, {51, byte(1)}});
    EXPECT_EQ(refusals(game.desk).size(), 1u);
    game.desk.send(game.ann, 54, {{50, byte(4)}, {51, byte(2)}});
    auto shown = GameDesk::ofType(game.desk.take(game.bob), 270);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(GameDesk::value(shown[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::number(shown[0], 50), 4u);
    game.desk.take(game.ann);
    game.desk.advance(9s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 270).empty());
    game.desk.advance(1s);  // bob's time to show runs out: his second card
    heard = game.desk.take(game.ann);
    shown = GameDesk::ofType(heard, 270);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(GameDesk::number(shown[0], 50), 6u);
    ASSERT_EQ(GameDesk::ofType(heard, 269).size(), 1u);  // the round opens
    for (int street = 0; street < 4; ++street) {
        bet(game.desk, game.bob, BettingGame::kCall);
        bet(game.desk, game.ann, BettingGame::kCall);
    }
    heard = game.desk.take(game.bob);
    const auto dealt = GameDesk::ofType(heard, 271);
    ASSERT_EQ(dealt.size(), 3u);
    EXPECT_EQ(GameDesk::value(dealt[0], 39), std::string("ann_player\0bob_player\0", 22));
    EXPECT_EQ(words(cardsOf(dealt[0])), "2/3 2/4");
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    // Both have two pairs, nines and sevens; ann's ace kicker wins. The hole card comes first.
    EXPECT_EQ(results(result[0])[0].change, 100);
    const std::string hands = GameDesk::value(result[0], 39);
    EXPECT_EQ(hands.substr(0, 13), std::string("ann_player\0\5\5", 13));
    Cards annHand;
    testserver::games::readCards(hands.substr(13, 15), annHand);
    EXPECT_EQ(words(annHand), "1/1 4/2 2/3 9/3 7/1");
}

TEST(HallBetting, XiToWatchersSeeOnlyTheShownCards) {
    TwoAt game(kXiTo, "1/1 4/2 13/1 6/2 2/3 2/4 9/3 9/4 7/1 7/2");
    game.desk.send(game.ann, 54, {{50, byte(4)}, {51, byte(2)}});
    DeskPlayer cat = game.desk.player("cat_player");
    game.desk.sit(cat, kXiTo);
    const auto watched = GameDesk::ofType(game.desk.take(cat), 53);
    ASSERT_EQ(watched.size(), 1u);
    const auto records = bettingPlayers(GameDesk::value(watched[0], 39), false);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(words(records[0].cards), "0/0 4/2");
    EXPECT_EQ(words(records[1].cards), "0/0 0/0");
    EXPECT_EQ(records[0].bet, 100u);
    EXPECT_TRUE(GameDesk::has(watched[0], 53));  // the jackpot
}

TEST(HallBetting, EveryGamePlaysWithBotsToAResultThatTheAccountsFollow) {
    for (const uint32_t table : {9201003u, kPoker, kXiTo}) {
        SCOPED_TRACE(table);
        GameDesk desk(settings(3));
        DeskPlayer ann = desk.player("ann_player");
        desk.sit(ann, table);
        desk.take(ann);
        desk.send(ann, 40);
        const auto result = GameDesk::ofType(desk.untilResult(ann), 265);
        ASSERT_EQ(result.size(), 1u);
        int64_t sum = 0;
        for (const Result& line : results(result[0]))
            sum += line.change;
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(desk.freeBalance("ann_player"), results(result[0])[0].balance);
        EXPECT_TRUE(refusals(desk).empty());
    }
}

TEST(HallBetting, ADroppedPlayerRejoinsEachGameMidHandWithHisCardsAndNoOneElses) {
    struct Case {
        uint32_t table;
        int64_t joinReply;
        const char* deal;
        const char* mine;
        const char* bobs;  // as ann sees them
        const char* toAct;
    } cases[] = {
        {kLieng, 50, "1/1 1/2 1/3 2/1 7/2 9/3", "1/1 1/2 1/3", "", "bob_player"},
        {kPoker, 75, "1/1 1/2 13/1 13/2 2/3 5/4 9/3 10/4 7/1", "1/1 1/2", "0/0 0/0", "ann_player"},
        {kXiTo, 53, "1/1 4/2 13/1 6/2 2/3 2/4 9/3 9/4 7/1 7/2", "1/1 4/2", "0/0 13/1", "bob_player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TwoAt game(c.table, c.deal);
        if (c.table == kXiTo) {
            game.desk.send(game.ann, 54, {{50, byte(4)}, {51, byte(2)}});
            game.desk.send(game.bob, 54, {{50, byte(13)}, {51, byte(1)}});
        }
        game.desk.drop(game.ann);
        EXPECT_EQ(GameDesk::number(game.desk.signInAgain(game.ann), 32), c.table);
        game.desk.sit(game.ann, c.table);
        const auto back = GameDesk::ofType(game.desk.take(game.ann), c.joinReply);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(GameDesk::value(back[0], 37), byte(3));
        EXPECT_EQ(GameDesk::value(back[0], 4), c.toAct);
        const auto records = bettingPlayers(GameDesk::value(back[0], 39), c.table == kPoker);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(words(records[0].cards), c.mine);
        EXPECT_EQ(words(records[1].cards), c.bobs);
        EXPECT_EQ(records[0].playState, BettingGame::kNone);
        EXPECT_EQ(records[1].bet, 100u);  // the ante, or the big blind
        EXPECT_TRUE(records[0].ready);
    }
}
