// The hall's Xi Dzach tables without sockets, on a clock the test moves: the deal, the turns,
// drawing, standing, busts, the host settling one player and then all, time-outs, bots, rejoin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/games/Deck.h"
#include "tools/testserver/games/XiDzachGame.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::packCards;
using testserver::games::XiDzachGame;
using namespace std::chrono_literals;

namespace {

// Each table test fixes the cards before the readies, sends numbered requests through GameDesk,
// moves its clock and reads what a chosen player was sent. Taking a player's messages empties the
// queue, so a take just before a step leaves only what that step causes. Requests 40, 44, 41 and
// 78 mean ready, draw, stand and settle; 260, 262, 264 and 265 bring back the deal, a draw, a turn
// change and a result, while 79 describes the table to someone sitting down. The host plays last
// and closes the round.
constexpr uint32_t kTable = 19201001;  // level 2, room 1: a stake of 100
constexpr int64_t kStake = 100;
constexpr int64_t kStart = testserver::Accounts::kStartFree;

// Without a deal time unless asked: the turns open with the deal.
testserver::games::GameSettings settings(int bots, int dealSeconds = 0) {
    testserver::games::GameSettings games;
    games.botsPerNewTable = bots;
    games.xiDzachDealSeconds = dealSeconds;
    // Far shorter than the 20-second turn, so a bot can act before its time runs out.
    games.botThink = 1000ms;
    games.turnSeconds = 20;
    games.seed = 7;
    return games;
}

// Ann (the host, seat 0), Bob and Cat at a Xi Dzach table, the deal fixed, everyone ready.
struct Three {
    GameDesk desk;
    DeskPlayer ann, bob, cat;

    explicit Three(const std::string& deal, int dealSeconds = 0) : desk(settings(0, dealSeconds)) {
        // The cards run two per seat in seat order, then the pile. They must be fixed before the
        // readies, because the last ready starts the deal.
        desk.hall().fixNextDeal(kTable, cards(deal));
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        cat = desk.player("cat_player");
        for (const DeskPlayer* who : {&ann, &bob, &cat})
            desk.sit(*who, kTable);
        // A loop of its own, so that nobody is ready before all three sit and the deal covers them
        // all.
        for (const DeskPlayer* who : {&ann, &bob, &cat})
            desk.send(*who, 40);
    }
};

}  // namespace

// Special hands get marks of their own: an ace with a king is 100, two aces are 101, and five
// cards of at most 21 are 99, as 2+3+4+5+6 = 20 shows. Five cards over 21 keep their sum, here 22.
TEST(HallXiDzach, HandValuesFollowTheAcesAndTheSpecialHands) {
    struct Case {
        const char* hand;
        int value;
    };
    // An ace takes the value that suits the hand: 11 in 1+5 = 16, 10 in 5+6+1 = 21, where 11 would
    // bust, and 1 in 9+9+1 = 19. Among four cards it counts 1, so 1+2+3+4 is 10.
    const Case cases[] = {
        {"1/1 13/2", 100},
        {"1/1 1/2", 101},
        {"1/1 5/2", 16},
        {"5/1 6/2 1/3", 21},
        {"9/1 9/2 1/3", 19},
        {"2/1 3/2 1/3", 16},
        {"1/1 2/2 3/3 4/4", 10},
        {"2/1 3/2 4/3 5/4 6/1", 99},
        {"5/1 5/2 5/3 5/4 2/1", 22},
        {"13/1 12/2 5/3", 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XiDzachGame::value(cards(c.hand)), c.value) << c.hand;
    // Against another hand a bust and a hand under 16 are worth nothing.
    EXPECT_EQ(XiDzachGame::strength(cards("13/1 12/2 5/3")), 0);
    EXPECT_EQ(XiDzachGame::strength(cards("5/1 6/2")), 0);
    EXPECT_EQ(XiDzachGame::strength(cards("10/1 6/2")), 16);
}

// The deal shows for its time (room state 2) and no move counts before the first turn opens
// (room state 3).
TEST(HallXiDzach, TheTurnsOpenOnceTheDealHasShown) {
    Three game("10/1 6/2 5/1 6/3 13/3 9/1 9/4 13/2", 3);
    const auto dealt = game.desk.take(game.bob);
    EXPECT_EQ(GameDesk::ofType(dealt, 260).size(), 1u);
    EXPECT_TRUE(GameDesk::ofType(dealt, 264).empty());
    // Bob is first to play once the turns open, so this refusal comes from the stage and not from
    // his place in the order.
    game.desk.send(game.bob, 44);
    EXPECT_TRUE(game.desk.refused("out of turn"));

    // Dan's view shows the stage: no time has passed, so parameter 47 still holds all 3 seconds,
    // and parameter 4 is absent because nobody has the turn yet.
    DeskPlayer dan = game.desk.player("dan_player");
    game.desk.sit(dan, kTable);
    const auto dealing = GameDesk::ofType(game.desk.take(dan), 79);
    ASSERT_EQ(dealing.size(), 1u);
    EXPECT_EQ(GameDesk::value(dealing[0], 37), std::string(1, '\2'));
    EXPECT_EQ(GameDesk::number(dealing[0], 47), 3u);
    EXPECT_FALSE(GameDesk::has(dealing[0], 4));

    game.desk.advance(2s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.bob), 264).empty());
    game.desk.advance(1s);
    const auto opened = GameDesk::ofType(game.desk.take(game.bob), 264);
    ASSERT_EQ(opened.size(), 1u);
    // In a 264, parameter 4 names who just finished and 52 who plays next, so the opening one has
    // no 4.
    EXPECT_FALSE(GameDesk::has(opened[0], 4));
    EXPECT_EQ(GameDesk::value(opened[0], 52), "bob_player");
    EXPECT_EQ(GameDesk::number(opened[0], 47), 20u);

    DeskPlayer eve = game.desk.player("eve_player");
    game.desk.sit(eve, kTable);
    const auto turns = GameDesk::ofType(game.desk.take(eve), 79);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(GameDesk::value(turns[0], 37), std::string(1, '\3'));
    EXPECT_EQ(GameDesk::value(turns[0], 4), "bob_player");
    game.desk.send(game.bob, 44);
    EXPECT_EQ(GameDesk::ofType(game.desk.take(game.bob), 262).size(), 1u);
}

// Bob wins 100 and Cat loses 100, so Ann, who settles them in two steps, ends with the balance she
// began with.
TEST(HallXiDzach, PlayersDrawAndStandTheHostSettlesOneThenAll) {
    // Ann 10+6 = 16 (host), Bob 5+6 = 11, Cat K+9 = 19; the pile 9, then K.
    Three game("10/1 6/2 5/1 6/3 13/3 9/1 9/4 13/2");
    const auto bobHeard = game.desk.take(game.bob);
    const auto deal = GameDesk::ofType(bobHeard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(GameDesk::value(deal[0], 46), packCards(cards("5/1 6/3")));
    // Each record is a ten-letter name, a zero byte and a flag that is 1 for the host, so 3 * 12 =
    // 36 bytes. The length is given because the string would otherwise end at its first zero.
    EXPECT_EQ(GameDesk::value(deal[0], 39), std::string("ann_player\0\1bob_player\0\0cat_player\0\0", 36));
    const auto opens = GameDesk::ofType(bobHeard, 264);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_FALSE(GameDesk::has(opens[0], 4));
    EXPECT_EQ(GameDesk::value(opens[0], 52), "bob_player");
    EXPECT_EQ(GameDesk::number(opens[0], 47), 20u);

    // 11 is under 16, so Bob cannot stand. He keeps the turn, as his draw further down shows.
    game.desk.send(game.bob, 41);
    EXPECT_TRUE(game.desk.refused("standing on 11"));
    game.desk.send(game.cat, 44);
    EXPECT_TRUE(game.desk.refused("out of turn"));
    // Clears the opening turn from Cat's queue; otherwise the single 264 expected after Bob stands
    // would be two.
    game.desk.take(game.cat);
    game.desk.send(game.bob, 44);
    const auto drawn = GameDesk::ofType(game.desk.take(game.bob), 262);
    ASSERT_EQ(drawn.size(), 1u);
    // The top of the pile, 9/4, reaches Bob as rank 9 and suit 4. Cat learns only that Bob drew.
    EXPECT_EQ(GameDesk::value(drawn[0], 50), std::string(1, '\x09'));
    EXPECT_EQ(GameDesk::value(drawn[0], 51), std::string(1, '\x04'));
    const auto seen = GameDesk::ofType(game.desk.take(game.cat), 262);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(GameDesk::value(seen[0], 4), "bob_player");
    EXPECT_FALSE(GameDesk::has(seen[0], 50));
    EXPECT_FALSE(GameDesk::has(seen[0], 51));

    game.desk.send(game.bob, 41);  // 20 stands
    const auto passed = GameDesk::ofType(game.desk.take(game.cat), 264);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(GameDesk::value(passed[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::value(passed[0], 52), "cat_player");
    game.desk.take(game.ann);
    game.desk.send(game.cat, 44);  // 29: a bust ends his turn
    const auto busted = GameDesk::ofType(game.desk.take(game.ann), 264);
    ASSERT_EQ(busted.size(), 1u);
    EXPECT_EQ(GameDesk::value(busted[0], 52), "ann_player");

    // Ann's 16 is refused as a stand; her turn goes on by settling with 78.
    game.desk.send(game.ann, 41);
    EXPECT_TRUE(game.desk.refused("standing on 16"));
    // A name in parameter 4 settles that player alone: Bob's 20 beats 16. Parameter 48 stays 0
    // because Cat is still to be settled.
    game.desk.send(game.ann, 78, {{4, "bob_player"}});
    const auto one = GameDesk::ofType(game.desk.take(game.cat), 265);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(GameDesk::number(one[0], 48), 0u);
    EXPECT_EQ(GameDesk::changeOf(one[0], "bob_player"), kStake);
    EXPECT_EQ(GameDesk::changeOf(one[0], "ann_player"), -kStake);
    EXPECT_EQ(GameDesk::value(one[0], 39).find("cat_player"), std::string::npos);
    // Bob has been paid, so a second settling is refused and cannot pay him twice.
    game.desk.send(game.ann, 78, {{4, "bob_player"}});
    EXPECT_TRUE(game.desk.refused("not to settle"));
    // Without a name, 78 settles whoever is left and 48 turns 1. The changes cover this step
    // alone: Ann shows +100 here, though her round comes to -100 + 100 = 0.
    game.desk.send(game.ann, 78);
    const auto all = GameDesk::ofType(game.desk.take(game.cat), 265);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(GameDesk::number(all[0], 48), 1u);
    EXPECT_EQ(GameDesk::changeOf(all[0], "cat_player"), -kStake);
    EXPECT_EQ(GameDesk::changeOf(all[0], "ann_player"), kStake);
    EXPECT_EQ(game.desk.freeBalance("ann_player"), kStart);
    EXPECT_EQ(game.desk.freeBalance("bob_player"), kStart + kStake);
    EXPECT_EQ(game.desk.freeBalance("cat_player"), kStart - kStake);
}

// Against Ann's 16, Bob's 11 counts as 0 and loses, while Cat's 19 wins, so Ann's two changes
// cancel out.
TEST(HallXiDzach, TimeOutsStandAHandUnder16LosesAndTheHostsSettlesEveryone) {
    // Ann 10+6 = 16 (host), Bob 11 and Cat 19 let their time run out.
    Three game("10/1 6/2 5/1 6/3 13/3 9/1 9/4 13/2");
    game.desk.take(game.ann);
    // Nothing may happen at 19 seconds and the turn must pass at 20, which pins the limit from
    // both sides.
    game.desk.advance(19s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 264).empty());
    game.desk.advance(1s);
    const auto first = GameDesk::ofType(game.desk.take(game.ann), 264);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(GameDesk::value(first[0], 52), "cat_player");
    // One full turn for Cat, then one for Ann, whose time-out brings the result.
    game.desk.advance(20s);
    game.desk.advance(20s);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::number(result[0], 48), 1u);
    EXPECT_EQ(GameDesk::changeOf(result[0], "bob_player"), -kStake);
    EXPECT_EQ(GameDesk::changeOf(result[0], "cat_player"), kStake);
    EXPECT_EQ(GameDesk::changeOf(result[0], "ann_player"), 0);
}

TEST(HallXiDzach, AHostBotDrawsBelow17AndSettlesAllOnItsTime) {
    testserver::games::GameSettings games = settings(1);
    games.xiDzachBotHosts = true;
    GameDesk desk(games);
    // Bob sits first and gets 10+9 = 19; the bot gets 10+6 = 16 and draws the 5. Bob sends no
    // move, so his 19 stands when his time runs out and loses to 21.
    desk.hall().fixNextDeal(kTable, cards("10/2 9/1 10/1 6/2 5/4 13/2"));
    DeskPlayer bob = desk.player("bob_player");
    desk.sit(bob, kTable);  // the bot beside him is the host
    desk.take(bob);
    desk.send(bob, 40);
    const auto heard = desk.untilResult(bob, 200);
    const auto deal = GameDesk::ofType(heard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(GameDesk::value(deal[0], 46), packCards(cards("10/2 9/1")));
    const auto draws = GameDesk::ofType(heard, 262);
    ASSERT_EQ(draws.size(), 1u);  // the bot's 16 draws once: 21
    EXPECT_FALSE(GameDesk::has(draws[0], 50));
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::number(result[0], 48), 1u);
    EXPECT_EQ(GameDesk::changeOf(result[0], "bob_player"), -kStake);
    EXPECT_EQ(desk.freeBalance("bob_player"), kStart - kStake);
}

TEST(HallXiDzach, ARejoinAndANewcomerSeeOnlyWhatTheyMay) {
    Three game("10/1 6/2 5/1 6/3 13/3 9/1 9/4 13/2");
    // Drawing before the drop makes Bob's hand three cards, so the state he gets back must hold
    // the drawn card and not just the deal.
    game.desk.send(game.bob, 44);
    game.desk.drop(game.bob);
    EXPECT_EQ(GameDesk::number(game.desk.signInAgain(game.bob), 32), kTable);
    game.desk.sit(game.bob, kTable);
    const auto back = GameDesk::ofType(game.desk.take(game.bob), 79);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(GameDesk::value(back[0], 37), std::string(1, '\3'));
    EXPECT_EQ(GameDesk::value(back[0], 4), "bob_player");
    // The clock has not moved, so the whole turn is left.
    EXPECT_EQ(GameDesk::number(back[0], 47), 20u);
    const std::string records = GameDesk::value(back[0], 39);
    EXPECT_NE(records.find(packCards(cards("5/1 6/3 9/4"))), std::string::npos);
    EXPECT_EQ(records.find(packCards(cards("10/1 6/2"))), std::string::npos);
    EXPECT_NE(records.find(std::string(6, '\0')), std::string::npos);  // two placeholders

    // No watchers: a newcomer sits out the running game with no cards.
    DeskPlayer dan = game.desk.player("dan_player");
    game.desk.sit(dan, kTable);
    const auto seat = GameDesk::ofType(game.desk.take(dan), 79);
    ASSERT_EQ(seat.size(), 1u);
    EXPECT_EQ(GameDesk::number(seat[0], 1), 0u);
    const std::string theirs = GameDesk::value(seat[0], 39);
    EXPECT_NE(theirs.find("dan_player"), std::string::npos);
    EXPECT_EQ(theirs.find(packCards(cards("5/1 6/3"))), std::string::npos);
    // Dan has a seat but no part in this round, so the reason for the refusal differs from a
    // player's "out of turn".
    game.desk.send(dan, 44);
    EXPECT_TRUE(game.desk.refused("outside a game of his"));
}
