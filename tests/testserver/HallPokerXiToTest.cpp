// The hall's betting tables without sockets, on a clock the test moves: Poker and Xi To dealt
// from fixed decks, what watchers and rejoiners see, and every game played with bots.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/BettingDesk.h"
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
using namespace betting_desk;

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

// A Poker hand left to one player before the flop: the result shows the winner's cards (no board
// for a category) and not the folded ones.
TEST(HallBetting, PokerWonByFoldsShowsTheWinnersCardsInTheResult) {
    TwoAt game(kPoker, "1/1 1/2 13/1 13/2 2/3 5/4 9/3 10/4 7/1");
    game.desk.take(game.bob);
    bet(game.desk, game.ann, BettingGame::kFold);
    const auto heard = game.desk.take(game.bob);
    EXPECT_TRUE(GameDesk::ofType(heard, 271).empty());
    EXPECT_TRUE(GameDesk::ofType(heard, 264).empty());
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    // Ann folded: no cards; bob, the big blind, never acted (4) and shows his kings.
    EXPECT_EQ(GameDesk::value(result[0], 39), std::string("ann_player\0\0\0bob_player\0\4\2", 26) +
                                                  std::string("\x0D\x01\x00\x0D\x02\x00", 6));
    EXPECT_EQ(results(result[0])[1].change, 50);
}

// With the bots calling on every turn a hand raised on every street still reaches its showdown
// with every hand in, whatever the bots hold.
TEST(HallBetting, BotsThatCallReachTheShowdownWithEveryHand) {
    testserver::games::GameSettings games = settings(3);
    games.bettingBotsCall = true;
    GameDesk desk(games);
    DeskPlayer ann = desk.player("ann_player");
    desk.hall().fixNextDeal(kPoker, cards("2/3 7/4 3/3 8/4 4/1 9/2 5/1 10/2 13/3 11/2 6/4 12/4 1/3"));
    desk.sit(ann, kPoker);
    desk.take(ann);
    desk.send(ann, 40);
    const std::map<std::string, DeskPlayer*> players{{ann.name, &ann}};
    const auto heard = playHand(desk, players, [&](const DeskPlayer& p, int times) {
        bet(desk, p, times < 4 ? BettingGame::kRaise : BettingGame::kCall, 100);
    });
    ASSERT_EQ(GameDesk::ofType(heard, 265).size(), 1u);
    for (const Packet& move : GameDesk::ofType(heard, 269)) {
        if (GameDesk::has(move, 54)) {
            EXPECT_NE(GameDesk::number(move, 54), BettingGame::kFold);
        }
    }
    EXPECT_EQ(GameDesk::ofType(heard, 264).size(), 4u);
    EXPECT_EQ(GameDesk::ofType(heard, 271).size(), 3u);
    EXPECT_TRUE(refusals(desk).empty());
}
