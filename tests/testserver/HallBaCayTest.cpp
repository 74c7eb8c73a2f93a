// The hall's Ba Cay tables without sockets, on a clock the test moves: the host banks, the
// players' own stakes, turning, the marks, the chicken, time-outs, bots and a rejoin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/games/BaCayGame.h"
#include "tools/testserver/games/Deck.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::BaCayGame;
using testserver::games::packCards;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kTable = 1201001;  // level 2, room 1: six seats, a stake of 100
constexpr uint32_t kStake = 100;

// The numbers the timed test counts with: a bot turns one second after the deal, a player has
// twenty. The seed is fixed so that whatever is drawn at random repeats from run to run.
testserver::games::GameSettings settings(int bots) {
    testserver::games::GameSettings games;
    games.botsPerNewTable = bots;
    games.botThink = 1000ms;
    games.turnSeconds = 20;
    games.seed = 5;
    return games;
}

std::string be32(uint32_t value) {
    return testserver::bigEndian(value, 4);
}

// Ann (the host, seat 0) and Bob at a Ba Cay table, the deal fixed; nobody ready yet.
struct Pair {
    // The desk is initialized with the settings first; the players are filled in by the
    // constructor body, since they can be made only at a desk that exists.
    GameDesk desk;
    DeskPlayer ann, bob;

    explicit Pair(const std::string& deal, int bots = 0) : desk(settings(bots)) {
        // The deal is fixed before anybody sits. Its cards go out by seat, three at a time: the
        // first three to Ann and the next three to Bob, which is why the order of the two sit
        // calls below matters as well.
        desk.hall().fixNextDeal(kTable, cards(deal));
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        desk.sit(ann, kTable);
        desk.sit(bob, kTable);
    }
    // The game starts once both have sent 40. Anything that must happen before the deal, such as a
    // stake or a chicken, has to come before this call.
    void ready() {
        desk.send(ann, 40);
        desk.send(bob, 40);
    }
    void stake(const DeskPlayer& who, uint32_t amount) { desk.send(who, 48, {{18, be32(amount)}}); }
};

}  // namespace

// Checks the ranking without a table. A card is written as rank/suit, and the result is one number
// that compares directly: 12 above 11 above the points from 10 down.
TEST(HallBaCay, MarksRankStraightFlushThenThreeAlikeThenPoints) {
    struct Case {
        const char* hand;
        int mark;
    };
    // Points are the sum of the ranks modulo 10, with 10 in place of 0: 12+13+1 = 26 gives 6, and
    // 10+11+9 = 30 gives 10. So 11, 12 and 13 count with their own rank. A run in mixed suits
    // earns nothing extra: 4+5+6 = 15 gives 5.
    const Case cases[] = {
        {"1/2 2/2 3/2", 12}, {"6/3 4/3 5/3", 12}, {"12/1 13/1 1/1", 6},  // the ace is low only
        {"4/3 5/3 6/1", 5},  {"7/1 7/2 7/3", 11}, {"13/1 13/2 13/3", 11}, {"10/1 11/2 9/3", 10},
        {"5/1 6/2 9/3", 10}, {"1/1 2/2 4/3", 7},  {"1/2 10/1 13/3", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaCayGame::mark(cards(c.hand)), c.mark) << c.hand;
}

// Plays one whole game between two: stake, deal, both turns, result. Bob's mark of 11 beats Ann's
// 7, so the stake he chose himself, 200 and not the table's 100, moves from the host to him.
TEST(HallBaCay, EachTurnsHisOwnHandAndTheStakeGoesByTheMarksAgainstTheHost) {
    // Ann 1+2+4 = 7 points; Bob three threes.
    Pair game("1/1 2/2 4/3 3/1 3/2 3/3");
    game.stake(game.bob, 2 * kStake);
    // take hands over what a player has received since the last take, and ofType picks one message
    // number from it. Ann's copy is read because the others at the table have to learn of Bob's
    // stake.
    const auto stakes = GameDesk::ofType(game.desk.take(game.ann), 267);
    ASSERT_EQ(stakes.size(), 1u);
    EXPECT_EQ(GameDesk::value(stakes[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::number(stakes[0], 18), 2 * kStake);
    game.ready();

    // The deal shows each his own three cards only.
    const auto annDeal = GameDesk::ofType(game.desk.take(game.ann), 260);
    const auto bobDeal = GameDesk::ofType(game.desk.take(game.bob), 260);
    ASSERT_EQ(annDeal.size(), 1u);
    ASSERT_EQ(bobDeal.size(), 1u);
    EXPECT_EQ(GameDesk::value(annDeal[0], 46), packCards(cards("1/1 2/2 4/3")));
    EXPECT_EQ(GameDesk::value(bobDeal[0], 46), packCards(cards("3/1 3/2 3/3")));
    EXPECT_EQ(GameDesk::number(annDeal[0], 32), kTable);

    game.desk.send(game.bob, 41);
    const auto turned = GameDesk::ofType(game.desk.take(game.ann), 264);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(GameDesk::value(turned[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::value(turned[0], 46), packCards(cards("3/1 3/2 3/3")));
    // A hand can be turned once. The second 41 must be refused and must not count as Ann's turn,
    // or the game would end before she acts.
    game.desk.send(game.bob, 41);
    EXPECT_TRUE(game.desk.refused("turned twice"));

    game.desk.send(game.ann, 41);
    // Ann's turn is the last one missing, so the result follows it at once, without moving the
    // clock.
    const auto result = GameDesk::ofType(game.desk.take(game.bob), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::changeOf(result[0], "bob_player"), 2 * kStake);
    // kStake is unsigned, so -2 * kStake would wrap to 4294967096. The cast to int64_t gives -200.
    EXPECT_EQ(GameDesk::changeOf(result[0], "ann_player"), -2 * int64_t{kStake});
    // Field 169 names the winner of the chicken; nobody joined one here, so it is empty.
    EXPECT_EQ(GameDesk::value(result[0], 169), "");
    // The balance announced in the result must be the one in the account, so the money has been
    // booked and not just reported.
    for (const testing_hall::MoneyLine& line : GameDesk::moneyLines(result[0]))
        EXPECT_EQ(game.desk.freeBalance(line.name), line.balance) << line.name;
}

TEST(HallBaCay, StakesOutsideOneToFiveTableStakesOrFromTheHostOrDuringAGameAreRefused) {
    Pair game("1/1 2/2 4/3 3/1 3/2 3/3");
    struct Case {
        bool host;
        uint32_t amount;
        bool taken;
    };
    // The range is 100 to 500, both ends included: 99, 600 and 0 fall outside. The host is refused
    // even with an amount inside it. The last two cases show that a stake can be set again before
    // the game starts.
    const Case cases[] = {{false, kStake - 1, false}, {false, 6 * kStake, false}, {false, 0, false},
                          {true, 2 * kStake, false},  {false, 5 * kStake, true},  {false, kStake, true}};
    for (const Case& c : cases) {
        game.stake(c.host ? game.ann : game.bob, c.amount);
        EXPECT_EQ(GameDesk::ofType(game.desk.take(game.ann), 267).size(), c.taken ? 1u : 0u) << c.amount;
        // The first accepted stake comes after four refusals, so this holds only because refused()
        // answers for what happened since it was last asked.
        EXPECT_EQ(game.desk.refused("stake of"), !c.taken) << c.amount;
    }
    game.ready();
    game.stake(game.bob, 2 * kStake);
    EXPECT_TRUE(game.desk.refused("stake of"));
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 267).empty());
}

// Bob stakes 500, then the host halves the table's stake to 50. The limit of five table stakes
// falls to 250, and Bob's stake must come down with it.
TEST(HallBaCay, TheHostsNewStakeClampsThePlayersOwn) {
    Pair game("1/1 2/2 4/3 3/1 3/2 3/3");
    game.stake(game.bob, 5 * kStake);
    game.desk.send(game.ann, 47, {{18, be32(kStake / 2)}});
    const auto changed = GameDesk::ofType(game.desk.take(game.bob), 266);
    ASSERT_EQ(changed.size(), 1u);
    game.ready();
    game.desk.send(game.ann, 41);
    game.desk.send(game.bob, 41);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    // 5 * 100 / 2 = 250, five times the new stake. A stake left as it was would pay 500.
    EXPECT_EQ(GameDesk::changeOf(result[0], "bob_player"), 5 * kStake / 2);
}

// Goes through joining and leaving the chicken before the game, a refusal during it, and the
// payment at the end, with three players so that the stakes against the host and the chicken can
// be told apart.
TEST(HallBaCay, TheChickenIsJoinedLeftRefusedDuringAGameAndWonByTheBestMember) {
    // Ann 7 points, Bob three alike, Cat 4 points.
    GameDesk desk(settings(0));
    desk.hall().fixNextDeal(kTable, cards("1/1 2/2 4/3 3/1 3/2 3/3 1/2 10/1 13/3"));
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player"),
               cat = desk.player("cat_player");
    for (const DeskPlayer* who : {&ann, &bob, &cat})
        desk.sit(*who, kTable);
    auto chicken = [&](const DeskPlayer& who, bool join) {
        // The flag is one byte with the value 0 or 1. It is built with a length because a zero
        // byte in a plain literal would end the string.
        desk.send(who, 516, {{105, std::string(1, static_cast<char>(join ? 1 : 0))}});
    };
    struct Step {
        const DeskPlayer* who;
        bool join;
        const char* error;  // empty: taken
    };
    // Leaving without having joined and joining twice are refused. Ann joins, leaves and joins
    // again, which makes her the last to join although she has the first seat; the member list
    // checked later depends on that.
    const Step steps[] = {{&bob, false, "You are not in the chicken."},
                          {&bob, true, ""},
                          {&bob, true, "You are in the chicken already."},
                          {&ann, true, ""},
                          {&cat, true, ""},
                          {&ann, false, ""},
                          {&ann, true, ""}};
    for (const Step& step : steps) {
        for (const DeskPlayer* who : {&ann, &bob, &cat})
            desk.take(*who);
        chicken(*step.who, step.join);
        const auto heard = GameDesk::ofType(desk.take(*step.who), 291);
        ASSERT_EQ(heard.size(), 1u);
        // The bystander is Cat, or Ann when Cat herself acts. A change in the chicken must reach
        // somebody who did not cause it.
        const auto others = GameDesk::ofType(desk.take(step.who == &cat ? ann : cat), 291);
        if (*step.error) {
            EXPECT_EQ(GameDesk::number(heard[0], 1), testserver::games::Table::kChickenRefused);
            EXPECT_EQ(GameDesk::value(heard[0], 2), step.error);
        } else {
            EXPECT_EQ(GameDesk::number(heard[0], 1), 0u);
            EXPECT_EQ(GameDesk::value(heard[0], 4), step.who->name);
            EXPECT_EQ(GameDesk::value(heard[0], 105), std::string(1, static_cast<char>(step.join ? 1 : 0)));
            EXPECT_EQ(others.size(), 1u);  // to all
        }
    }
    // The join reply names the members in seat order.
    DeskPlayer dan = desk.player("dan_player");
    desk.sit(dan, kTable);
    const auto reply = GameDesk::ofType(desk.take(dan), 46);
    ASSERT_EQ(reply.size(), 1u);
    // Ann comes first in spite of joining last, so the order is that of the seats and not of the
    // joins.
    EXPECT_EQ(GameDesk::value(reply[0], 79), "ann_player,bob_player,cat_player");
    desk.send(dan, 42);

    for (const DeskPlayer* who : {&ann, &bob, &cat})
        desk.send(*who, 40);
    chicken(cat, false);
    const auto during = GameDesk::ofType(desk.take(cat), 291);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(GameDesk::number(during[0], 1), testserver::games::Table::kChickenRefused);
    for (const DeskPlayer* who : {&ann, &bob, &cat})
        desk.send(*who, 41);
    const auto result = GameDesk::ofType(desk.take(ann), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 169), "bob_player");
    // Bob beats the host (+100) and takes the chicken (+200); Cat loses to the host and the chicken.
    EXPECT_EQ(GameDesk::changeOf(result[0], "bob_player"), 3 * kStake);
    EXPECT_EQ(GameDesk::changeOf(result[0], "cat_player"), -2 * int64_t{kStake});
    EXPECT_EQ(GameDesk::changeOf(result[0], "ann_player"), -int64_t{kStake});
    for (const testing_hall::MoneyLine& line : GameDesk::moneyLines(result[0]))
        EXPECT_EQ(desk.freeBalance(line.name), line.balance) << line.name;
}

// Nobody but the bots acts after the deal, so the clock alone finishes the game. The steps add up
// to 1.5, 18.5 and 20.5 seconds: after the bots' second, before the limit of twenty, and past it.
TEST(HallBaCay, TheTimeTurnsTheHandsOfThoseWhoWaitAndBotsTurnAfterThinking) {
    GameDesk desk(settings(2));
    desk.hall().fixNextDeal(kTable, cards("1/1 2/2 4/3 3/1 3/2 3/3 1/2 10/1 13/3"));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, kTable);
    desk.take(ann);
    desk.send(ann, 40);
    desk.advance(1500ms);
    EXPECT_EQ(GameDesk::ofType(desk.take(ann), 264).size(), 2u);  // the bots
    desk.advance(17s);
    EXPECT_TRUE(GameDesk::ofType(desk.take(ann), 265).empty());
    desk.advance(2s);
    // Taken once and filtered twice: Ann's forced turn and the result arrive together, and a
    // second take would find nothing.
    const auto heard = desk.take(ann);
    const auto turned = GameDesk::ofType(heard, 264);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(GameDesk::value(turned[0], 4), "ann_player");
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    int64_t sum = 0;
    for (const testing_hall::MoneyLine& line : GameDesk::moneyLines(result[0]))
        sum += line.change;
    EXPECT_EQ(sum, 0);
    // The first money line is Ann's, since she sat down first; the bots have the seats after her.
    EXPECT_EQ(desk.freeBalance("ann_player"), GameDesk::moneyLines(result[0])[0].balance);
}

// Ann has turned her hand and Bob has not when his connection drops. What the table shows then
// depends on who asks: Bob gets both hands back, a newcomer gets Ann's alone.
TEST(HallBaCay, ARejoinShowsTheOwnCardsAndTurnedHandsButNeverAnUnturnedOne) {
    Pair game("1/1 2/2 4/3 3/1 3/2 3/3");
    game.ready();
    game.desk.send(game.ann, 41);
    game.desk.drop(game.bob);
    // The sign-in reply names the table, which is how a returning player learns that his game is
    // still running.
    EXPECT_EQ(GameDesk::number(game.desk.signInAgain(game.bob), 32), kTable);
    game.desk.sit(game.bob, kTable);
    const auto back = GameDesk::ofType(game.desk.take(game.bob), 46);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(GameDesk::value(back[0], 37), std::string(1, '\3'));
    const std::string records = GameDesk::value(back[0], 39);
    EXPECT_NE(records.find(packCards(cards("1/1 2/2 4/3"))), std::string::npos);  // turned
    EXPECT_NE(records.find(packCards(cards("3/1 3/2 3/3"))), std::string::npos);  // his own

    // A newcomer sees Ann's turned hand, not Bob's.
    DeskPlayer cat = game.desk.player("cat_player");
    game.desk.sit(cat, kTable);
    const auto seen = GameDesk::ofType(game.desk.take(cat), 46);
    ASSERT_EQ(seen.size(), 1u);
    const std::string theirs = GameDesk::value(seen[0], 39);
    EXPECT_NE(theirs.find(packCards(cards("1/1 2/2 4/3"))), std::string::npos);
    // Bob is back but has still not turned, so the packed form of his cards must appear nowhere in
    // the records sent to Cat.
    EXPECT_EQ(theirs.find(packCards(cards("3/1 3/2 3/3"))), std::string::npos);
}

namespace {

// With the setting on, the bot beside the first player of a new table hosts, so that the player's
// own stake is taken.
TEST(HallBaCay, ABotHostsANewTableWhenTheSettingsSaySo) {
    // The host's own stake is refused, so whether Ann's 200 is taken tells who hosts. Each round
    // has a desk of its own, because the setting concerns a new table.
    for (const bool botHosts : {false, true}) {
        testserver::games::GameSettings games = settings(1);
        games.baCayBotHosts = botHosts;
        GameDesk desk(games);
        DeskPlayer ann = desk.player("ann_player");
        desk.sit(ann, kTable);
        desk.take(ann);
        desk.send(ann, 48, {{18, be32(2 * kStake)}});
        EXPECT_EQ(GameDesk::ofType(desk.take(ann), 267).size(), botHosts ? 1u : 0u) << botHosts;
        EXPECT_EQ(desk.refused("stake of"), !botHosts) << botHosts;
    }
}

}  // namespace
