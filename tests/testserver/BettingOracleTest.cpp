// The hall's ranking of betting hands held against the client's hand readings: the hall's
// categories are the ones the client shows of the same cards, a better hand never shows a lower
// category, and in seeded games with bots no winner shows less than a loser of the same pot; the
// Ba Cay marks and Xi Dzach values are the ones the client shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tables/betting/LiengAlgorithm.h"
#include "tables/betting/PokerAlgorithm.h"
#include "tables/betting/ThreeTreeAlgorithm.h"
#include "tables/betting/XiToHand.h"
#include "tables/betting/XidzachAlgorithm.h"
#include "tools/testserver/games/BaCayGame.h"
#include "tools/testserver/games/BettingHands.h"
#include "tools/testserver/games/Deck.h"
#include "tools/testserver/games/XiDzachGame.h"

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::Card;
using testserver::games::Cards;
using namespace std::chrono_literals;

namespace {

// Cards from seeded shuffles or from games played with bots are turned into the client's card type
// and read by the client's algorithms, and the answers are held against the hall's. Direct tests
// compare both sides on the same cards. The played games rebuild each hand from the result packet,
// adding the board gathered from earlier packets, and compare what winners and losers show. Seeds
// are fixed so that a failing deal can be repeated.
std::vector<StructCard> client(const Cards& cards) {
    std::vector<StructCard> out;
    for (const Card& card : cards)
        out.emplace_back(card.number, card.suit);
    return out;
}

// A full deck of 52, suits 1 to 4 and numbers 1 to 13. The generator is taken by reference, so
// each call moves it on and gives another deal.
Cards shuffled(std::mt19937& random) {
    Cards deck;
    for (uint8_t suit = 1; suit <= 4; ++suit) {
        for (uint8_t number = 1; number <= 13; ++number)
            deck.push_back(Card{number, suit, 0});
    }
    std::shuffle(deck.begin(), deck.end(), random);
    return deck;
}

// Picks the client's reader by game number; game 17 falls to the default. Lieng reports its
// category as a mark, so results compare only within one game.
int clientCategory(int game, const Cards& cards) {
    switch (game) {
        case 9:
            return LiengAlgorithm::readHand(client(cards)).mark;
        case 11:
            return PokerAlgorithm::markResult(client(cards)).category;
        default:
            return classifyXiToHand(client(cards)).category;
    }
}

}  // namespace

TEST(BettingOracle, TheHallsCategoriesAreTheClientsAndABetterHandNeverShowsLess) {
    std::mt19937 random(20261227);
    struct Form {
        int game;
        size_t cards;
    };
    for (const Form form : {Form{9, 3}, Form{11, 7}, Form{17, 5}}) {
        SCOPED_TRACE(form.game);
        for (int deal = 0; deal < 4000; ++deal) {
            const Cards deck = shuffled(random);
            // The two hands are neighbouring slices of one deck and share no card: with seven
            // cards each, a takes positions 0 to 6 and b 7 to 13.
            const Cards a(deck.begin(), deck.begin() + static_cast<long>(form.cards));
            const Cards b(deck.begin() + static_cast<long>(form.cards),
                          deck.begin() + static_cast<long>(2 * form.cards));
            // Games 11 and 17 share the hall's pokerValue, on seven and five cards, though the
            // client reads them with two different algorithms.
            auto value = [&](const Cards& hand) {
                return form.game == 9 ? testserver::games::liengValue(hand)
                                      : testserver::games::pokerValue(hand);
            };
            const auto va = value(a), vb = value(b);
            ASSERT_EQ(va.category, clientCategory(form.game, a)) << testserver::games::describeCards(a);
            ASSERT_EQ(vb.category, clientCategory(form.game, b)) << testserver::games::describeCards(b);
            // Only a strictly better a is checked, and an equal category is allowed: a pair of
            // kings beats a pair of nines, yet both show as a pair.
            if (vb < va) {
                ASSERT_GE(clientCategory(form.game, a), clientCategory(form.game, b));
            }
        }
    }
}

TEST(BettingOracle, TheClientsShortHandReadingsAreNoneOfTheHalls) {
    // With the turn out, the client reads four-card sub-hands: four in a row shows as a straight.
    // The hall never ranks six cards: every showdown deals the board to the river first.
    const Cards six = {{13, 1, 0}, {12, 2, 0}, {11, 3, 0}, {10, 4, 0}, {2, 1, 0}, {7, 2, 0}};
    // The first four cards run from 13 down to 10 in four suits, and the 2 and the 7 neither
    // extend the run nor pair up. The client still answers 5, where the hall sees nothing above
    // its lowest reading, 1.
    EXPECT_EQ(PokerAlgorithm::markResult(client(six)).category, 5);
    EXPECT_EQ(testserver::games::pokerValue(six).category, 1);
    // With the flop only, three-card sub-hands make no straight or flush.
    const Cards five = {{13, 1, 0}, {12, 1, 0}, {11, 1, 0}, {10, 1, 0}, {9, 1, 0}};
    // Five in a row of one suit: on a full five-card hand both sides agree on 9.
    EXPECT_EQ(testserver::games::pokerValue(five).category, 9);
    EXPECT_EQ(classifyXiToHand(client(five)).category, 9);
}

namespace {

struct Shown {
    std::string name;
    int32_t change = 0;
    Cards cards;
};

// Joins two values of a result packet. In 49 each record is a name, a zero byte, four bytes passed
// over and a four-byte change, high byte first: for bob the zero is at 3, the change at 8 to 11
// and the next record at 12. In 39 a record is a name, a zero byte, one byte passed over, a card
// count and three bytes per card. Hands are matched to names by position, so both values must list
// players in the same order.
std::vector<Shown> shownHands(const Packet& result) {
    std::vector<Shown> out;
    const std::string money = GameDesk::value(result, 49), hands = GameDesk::value(result, 39);
    for (size_t at = 0; at < money.size();) {
        const size_t end = money.find('\0', at);
        Shown shown;
        shown.name = money.substr(at, end - at);
        uint32_t change = 0;
        for (size_t i = 0; i < 4; ++i)
            change = change << 8 | static_cast<uint8_t>(money[end + 5 + i]);
        // The bytes are gathered unsigned and only then read as signed, so FF FF FF 9C becomes
        // -100, a loss.
        shown.change = static_cast<int32_t>(change);
        out.push_back(shown);
        at = end + 9;
    }
    for (size_t at = 0, index = 0; at < hands.size() && index < out.size(); ++index) {
        const size_t end = hands.find('\0', at);
        const size_t count = static_cast<uint8_t>(hands[end + 2]);
        testserver::games::readCards(hands.substr(end + 3, count * 3), out[index].cards);
        at = end + 3 + count * 3;
    }
    return out;
}

}  // namespace

TEST(BettingOracle, SeededGamesWithBotsNeverPayALowerHandThanALoserShows) {
    for (const uint32_t table : {9201001u, 11201001u, 17201001u}) {
        // The table number carries its game in the millions: 11201001 gives 11.
        const int game = static_cast<int>(table / 1000000);
        SCOPED_TRACE(game);
        testserver::games::GameSettings settings;
        settings.botsPerNewTable = 4;
        settings.botThink = 1000ms;
        settings.seed = 99;
        GameDesk desk(settings);
        DeskPlayer ann = desk.player("ann_player");
        desk.sit(ann, table);
        int games = 0, compared = 0;
        Cards board;
        desk.send(ann, 40);
        // Both limits matter: if games stop coming, the loop still ends after 20000 simulated
        // seconds, and the count of 25 below fails instead of the test hanging.
        for (int second = 0; second < 20000 && games < 25; ++second) {
            for (const Packet& packet : desk.take(ann)) {
                if (packet.type() == 260) {
                    // The board outlives a single packet, so it is emptied on each 260; cards left
                    // from the previous game would otherwise count towards the next hands.
                    board.clear();
                } else if (packet.type() == 271 && game == 11) {
                    // Board cards are added in the order their packets arrive, so all of them are
                    // in place by the time the 265 is read.
                    Cards turned;
                    testserver::games::readCards(GameDesk::value(packet, 46), turned);
                    board.insert(board.end(), turned.begin(), turned.end());
                } else if (packet.type() == 269 && GameDesk::value(packet, 52) == "ann_player") {
                    // Answers only when the packet names ann; turns of the bots pass by without a
                    // reply.
                    desk.send(ann, 51, {{54, std::string(1, '\1')}});
                } else if (packet.type() == 265) {
                    ++games;
                    // -1 means that no hand was shown on that side, and keeps such a game out of
                    // the comparison.
                    int bestWinner = -1, bestLoser = -1;
                    for (Shown& shown : shownHands(packet)) {
                        // Tested before the board is added, as otherwise a player who shows
                        // nothing would be rated on the board alone.
                        if (shown.cards.empty())
                            continue;
                        shown.cards.insert(shown.cards.end(), board.begin(), board.end());
                        const int category = clientCategory(game, shown.cards);
                        // A change of zero counts on neither side. Only the best of each side is
                        // kept: winners showing 3 and 6 against a loser showing 5 pass, since 6 is
                        // at least 5.
                        if (shown.change > 0)
                            bestWinner = std::max(bestWinner, category);
                        else if (shown.change < 0)
                            bestLoser = std::max(bestLoser, category);
                    }
                    if (bestWinner >= 0 && bestLoser >= 0) {
                        ++compared;
                        EXPECT_GE(bestWinner, bestLoser);
                    }
                    // Sent again after each result, as it was before the loop, so that the next
                    // game can follow.
                    desk.send(ann, 40);
                }
            }
            // Moves the desk's clock by exactly the bots' thinking time; what that brings is taken
            // on the next pass.
            desk.advance(1000ms);
        }
        EXPECT_EQ(games, 25);
        // Without a game in which both sides showed cards, the comparison above would pass without
        // having checked anything.
        EXPECT_GT(compared, 0);
        for (const std::string& line : desk.takeLog())
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
}

TEST(BettingOracle, BaCayMarksAndXiDzachValuesAreTheClients) {
    std::mt19937 random(20261228);
    for (int round = 0; round < 400; ++round) {
        const Cards deck = shuffled(random);
        const Cards three(deck.begin(), deck.begin() + 3);
        EXPECT_EQ(testserver::games::BaCayGame::mark(three),
                  ThreeTreeAlgorithm::readTurnedHand(client(three)).mark)
            << testserver::games::packCards(three).size() << " " << int(three[0].number) << "/"
            << int(three[0].suit);
        // The size goes through 2, 3, 4 and 5 as round advances. This hand overlaps the three
        // cards above, which does no harm because each is judged by itself.
        const Cards hand(deck.begin(), deck.begin() + 2 + round % 4);
        EXPECT_EQ(testserver::games::XiDzachGame::value(hand), XidzachAlgorithm::checkListCard(client(hand)))
            << int(hand[0].number) << "/" << int(hand[1].number) << " of " << hand.size();
    }
}
