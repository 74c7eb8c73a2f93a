// The hall's Mau Binh tables without sockets, on a clock the test moves: the group ranking and
// the special hands, the deal and the arranging, swaps, finishing and reopening, declared
// specials, mis-sets, sweeps, the time-out, bots and a rejoin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDesk.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/games/Deck.h"
#include "tools/testserver/games/MauBinhGame.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testing_hall::MoneyLine;
using testserver::Packet;
using testserver::games::Cards;
using testserver::games::MauBinhGame;
using testserver::games::packCards;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kTable = 10201001;  // level 2, room 1: a stake of 100
constexpr int64_t kStake = 100;

// Four nines, a flush and a pair of aces: in order.
const char kAnn[] = "9/1 9/2 9/3 9/4 2/1 3/2 5/2 7/2 11/2 13/2 1/3 1/4 4/1";
// A full house, a straight and a pair of queens: in order, and weaker group by group.
const char kBob[] = "10/1 10/2 10/3 6/4 6/1 2/2 3/3 4/4 5/1 6/2 12/1 12/2 8/3";
// Six pairs (a mis-set as dealt: the middle's two pairs beat the back's).
const char kSixPairs[] = "2/3 2/4 3/3 3/4 8/4 5/3 5/4 6/3 6/1 4/3 7/3 7/4 4/2";

testserver::games::GameSettings settings(int bots) {
    testserver::games::GameSettings games;
    games.botsPerNewTable = bots;
    games.botThink = 1000ms;
    games.seed = 3;
    return games;
}

std::string byte(int value) {
    return std::string(1, static_cast<char>(value));
}

// One hand of the result: the name, the status byte and the cards in arranged order.
struct ResultHand {
    std::string name;
    int status = 0;
    Cards cards;
};

std::vector<ResultHand> resultHands(const Packet& result) {
    std::vector<ResultHand> out;
    const std::string bytes = GameDesk::value(result, 39);
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos || end + 2 >= bytes.size())
            break;
        ResultHand hand;
        hand.name = bytes.substr(at, end - at);
        hand.status = static_cast<uint8_t>(bytes[end + 1]);
        const size_t count = static_cast<uint8_t>(bytes[end + 2]);
        testserver::games::readCards(bytes.substr(end + 3, count * 3), hand.cards);
        out.push_back(hand);
        at = end + 3 + count * 3;
    }
    return out;
}

// One player record of the join reply (hand form): name, play state and cards.
struct Record {
    std::string name;
    int playState = 0;
    std::string cards;
};

std::vector<Record> records(const Packet& reply) {
    std::vector<Record> out;
    const std::string bytes = GameDesk::value(reply, 39);
    for (size_t at = 0; at < bytes.size();) {
        size_t end = at;
        Record record;
        for (int text = 0; text < 3; ++text) {
            const size_t zero = bytes.find('\0', end);
            if (text == 1)
                record.name = bytes.substr(end, zero - end);
            end = zero + 1;
        }
        // avatar, level, balance, seat, host, ready, play state, card count, extra, VIP
        record.playState = static_cast<uint8_t>(bytes[end + 10]);
        const size_t count = static_cast<uint8_t>(bytes[end + 11]);
        record.cards = bytes.substr(end + 20, count * 3);
        out.push_back(record);
        at = end + 20 + count * 3;
    }
    return out;
}

int64_t changeIn(const Packet& result, int64_t tag, const std::string& name) {
    for (const MoneyLine& line : GameDesk::moneyLines(result, tag)) {
        if (line.name == name)
            return line.change;
    }
    return 0;
}

// Ann (seat 0) and Bob at a Mau Binh table, the deal fixed, both ready, the deal time over.
struct Pair {
    GameDesk desk;
    DeskPlayer ann, bob;

    Pair(const std::string& annHand, const std::string& bobHand, int bots = 0) : desk(settings(bots)) {
        desk.hall().fixNextDeal(kTable, cards(annHand + " " + bobHand));
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        desk.sit(ann, kTable);
        desk.sit(bob, kTable);
        desk.send(ann, 40);
        desk.send(bob, 40);
    }
    void arrangingOpens() { desk.advance(3s); }
    void done(const DeskPlayer& who, int reopen = 0) { desk.send(who, 56, {{54, byte(reopen)}}); }
    void swap(const DeskPlayer& who, int a, int b) { desk.send(who, 55, {{58, byte(a)}, {59, byte(b)}}); }
    // Every stage's records sum to nothing and the accounts hold the final balances.
    void expectSettled(const Packet& result) {
        for (int64_t tag : {49, 60, 61, 62, 63, 157, 2167}) {
            int64_t sum = 0;
            for (const MoneyLine& line : GameDesk::moneyLines(result, tag))
                sum += line.change;
            EXPECT_EQ(sum, 0) << tag;
        }
        for (const MoneyLine& line : GameDesk::moneyLines(result, 2167))
            EXPECT_EQ(desk.freeBalance(line.name), line.balance) << line.name;
    }
};

}  // namespace

TEST(HallMauBinh, GroupsRankByCategoryThenRanksInOrder) {
    struct Case {
        const char* stronger;
        const char* weaker;
    };
    const Case cases[] = {
        {"10/1 11/2 12/3 13/4 1/1", "9/1 10/2 11/3 12/4 13/1"},  // ace-high straight over king-high
        {"2/1 3/2 4/3 5/4 6/1", "1/1 2/2 3/3 4/4 5/1"},          // the wheel is the lowest straight
        {"1/1 2/2 3/3 4/4 5/1", "1/2 1/3 13/1 13/2 12/4"},       // any straight over two pairs
        {"1/1 1/2 13/1 13/2 12/3", "1/3 1/4 13/3 13/4 5/1"},     // two pairs by the fifth card
        {"1/1 1/2 13/3 5/4 4/1", "1/3 1/4 13/2 5/1 3/2"},        // a pair by its kickers
        {"2/1 2/2 3/3", "1/1 13/2 12/3"},                        // a front pair over the best high card
        {"1/1 13/2 12/3 5/1 3/2", "1/2 13/3 12/4"},              // same start, five cards over three
        {"6/1 6/2 6/3 2/4 3/1", "5/1 5/2 5/3"},                  // three alike by their rank
        {"2/2 4/2 6/2 8/2 10/2", "1/1 2/3 3/1 4/2 5/3"},         // a flush over a straight
        {"7/1 7/2 7/3 7/4 2/1", "6/1 6/2 6/3 1/1 1/2"},          // four alike over a full house
        {"2/3 3/3 4/3 5/3 6/3", "13/1 13/2 13/3 13/4 1/1"},      // a straight flush over four alike
    };
    for (const Case& c : cases) {
        EXPECT_LT(MauBinhGame::groupKey(cards(c.weaker)), MauBinhGame::groupKey(cards(c.stronger)))
            << c.stronger << " over " << c.weaker;
    }
    EXPECT_EQ(MauBinhGame::groupKey(cards("2/2 3/2 4/2")),
              (std::vector<int>{1, 4, 3, 2}));  // no run in front
    EXPECT_EQ(MauBinhGame::groupKey(cards("11/1 12/2 13/3 1/4 2/1")),
              (std::vector<int>{1, 14, 13, 12, 11, 2}));
    EXPECT_EQ(MauBinhGame::groupKey(cards("7/1 7/2 3/3 3/4")), std::vector<int>{});
    // Equal groups are in order; a middle above its back is a mis-set, however the front stands.
    EXPECT_FALSE(MauBinhGame::misSet(cards(kAnn)));
    EXPECT_FALSE(MauBinhGame::misSet(cards("7/1 7/2 3/3 3/4 12/1 7/3 7/4 3/1 3/2 12/2 1/1 2/2 4/4")));
    EXPECT_TRUE(MauBinhGame::misSet(cards("7/1 7/2 3/3 3/4 12/1 7/3 7/4 3/1 3/2 13/2 1/1 2/2 4/4")));
    EXPECT_TRUE(MauBinhGame::misSet(cards("9/1 9/2 9/3 9/4 2/1 3/2 5/3 7/2 11/2 13/2 1/3 1/4 1/1")));
}

TEST(HallMauBinh, SpecialHandsAreThoseTheArrangementHolds) {
    struct Case {
        const char* hand;
        int special;
    };
    const Case cases[] = {
        {"1/4 2/4 3/4 4/4 5/4 6/4 7/4 8/4 9/4 10/4 11/4 12/4 13/4", 16},
        {"13/1 2/4 3/4 4/4 5/4 6/4 7/4 8/4 9/4 10/4 11/4 12/4 1/2", 15},
        {kSixPairs, 14},
        // Five pairs and three alike as full house, two pairs, pair.
        {"9/1 9/2 9/3 4/1 4/2 5/1 5/2 6/1 6/2 7/4 2/1 2/2 7/3", 14},
        // Six pairs with a single pair behind: the groups do not show them.
        {"2/3 2/4 3/3 4/3 5/3 3/4 4/4 5/4 6/3 6/4 7/3 7/4 8/4", 0},
        {"2/1 5/1 7/1 9/1 11/1 3/2 6/2 8/2 10/2 12/2 2/3 4/3 13/3", 13},
        {"9/1 10/2 11/3 12/4 13/1 4/1 5/2 6/3 7/4 8/1 2/2 3/3 4/4", 12},
        {"9/1 10/2 11/3 12/4 13/1 4/1 5/2 6/3 7/4 8/1 12/2 13/3 1/4", 12},  // Q-K-A in front
        {"9/1 10/2 11/3 12/4 13/1 4/1 5/2 6/3 7/4 8/1 13/2 1/3 2/4", 0},    // K-A-2 is no run
        {kAnn, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MauBinhGame::special(cards(c.hand)), c.special) << c.hand;
}

TEST(HallMauBinh, APlayedGameSettlesGroupByGroupWithTheSweepAndTheAccountsFollow) {
    Pair game(kAnn, kBob);
    // The deal: each his own 13 cards, the arranging not yet open.
    const auto annDeal = GameDesk::ofType(game.desk.take(game.ann), 260);
    const auto bobDeal = GameDesk::ofType(game.desk.take(game.bob), 260);
    ASSERT_EQ(annDeal.size(), 1u);
    ASSERT_EQ(bobDeal.size(), 1u);
    EXPECT_EQ(GameDesk::value(annDeal[0], 46), packCards(cards(kAnn)));
    EXPECT_EQ(GameDesk::value(bobDeal[0], 46), packCards(cards(kBob)));
    EXPECT_EQ(GameDesk::value(annDeal[0], 34), byte(0));
    EXPECT_EQ(GameDesk::number(annDeal[0], 32), kTable);
    EXPECT_EQ(GameDesk::value(annDeal[0], 39), std::string("ann_player\0\1bob_player\0\1", 24));
    game.done(game.ann);
    EXPECT_TRUE(game.desk.refused("outside the arranging"));

    game.desk.advance(2s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 260).empty());
    game.desk.advance(1s);
    const auto opened = GameDesk::ofType(game.desk.take(game.bob), 260);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(GameDesk::value(opened[0], 34), byte(1));
    EXPECT_EQ(GameDesk::number(opened[0], 47), 60u);
    EXPECT_FALSE(GameDesk::has(opened[0], 46));

    // A swap and its undoing tell nobody; finishing and reopening tell everyone.
    game.swap(game.ann, 0, 12);
    game.swap(game.ann, 12, 0);
    EXPECT_TRUE(game.desk.take(game.bob).empty());
    game.done(game.ann);
    game.done(game.ann, 1);
    const auto words = GameDesk::ofType(game.desk.take(game.bob), 272);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(GameDesk::value(words[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(words[0], 54), byte(0));
    EXPECT_EQ(GameDesk::value(words[1], 54), byte(1));
    game.done(game.ann);
    game.done(game.ann);
    EXPECT_TRUE(game.desk.refused("finished twice"));
    game.desk.send(game.bob, 56);  // without its word: done

    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    const auto hands = resultHands(result[0]);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_EQ(hands[0].name, "ann_player");
    EXPECT_EQ(hands[0].status, 0);
    EXPECT_EQ(packCards(hands[1].cards), packCards(cards(kBob)));
    for (int64_t tag : {60, 61, 62})
        EXPECT_EQ(changeIn(result[0], tag, "ann_player"), kStake) << tag;
    EXPECT_EQ(changeIn(result[0], 63, "bob_player"), -3 * kStake);
    EXPECT_FALSE(GameDesk::has(result[0], 49));
    EXPECT_FALSE(GameDesk::has(result[0], 157));
    EXPECT_EQ(changeIn(result[0], 2167, "ann_player"), 6 * kStake);
    // Each record's balance runs on from the stage before.
    EXPECT_EQ(GameDesk::moneyLines(result[0], 61)[0].balance,
              GameDesk::moneyLines(result[0], 60)[0].balance + kStake);
    game.expectSettled(result[0]);
}

TEST(HallMauBinh, SwapsOutsideTheHandOrAfterFinishingAreRefused) {
    Pair game(kBob, kAnn);
    game.arrangingOpens();
    struct Case {
        std::vector<testserver::ReceivedParam> params;
        const char* refusal;
    };
    const Case cases[] = {
        {{{58, byte(13)}, {59, byte(0)}}, "outside 0 to 12"},
        {{{58, byte(0)}, {59, byte(255)}}, "outside 0 to 12"},
        {{{58, byte(0)}}, "outside 0 to 12"},
    };
    for (const Case& c : cases) {
        game.desk.send(game.ann, 55, c.params);
        EXPECT_TRUE(game.desk.refused(c.refusal));
    }
    // Ann (dealt Bob's hand) swaps the first cards of her back and middle groups; the result shows
    // her hand as she left it.
    game.swap(game.ann, 0, 5);
    game.done(game.ann);
    game.swap(game.ann, 0, 5);
    EXPECT_TRUE(game.desk.refused("a swap in a hand he finished"));
    game.done(game.bob);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(packCards(resultHands(result[0])[0].cards),
              packCards(cards("2/2 10/2 10/3 6/4 6/1 10/1 3/3 4/4 5/1 6/2 12/1 12/2 8/3")));
}

TEST(HallMauBinh, ADeclaredSpecialWinsOutrightAndADeclaredNonSpecialIsRefused) {
    Pair game(kAnn, kSixPairs);
    game.arrangingOpens();
    game.desk.send(game.ann, 74, {{54, byte(0)}});
    EXPECT_TRUE(game.desk.refused("a special hand declared on"));
    game.desk.send(game.bob, 74, {{54, byte(0)}});
    const auto word = GameDesk::ofType(game.desk.take(game.ann), 272);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(GameDesk::value(word[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::value(word[0], 54), byte(0));
    game.done(game.ann);
    const auto result = GameDesk::ofType(game.desk.take(game.bob), 265);
    ASSERT_EQ(result.size(), 1u);
    const auto hands = resultHands(result[0]);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_EQ(hands[1].status, 14);  // out of order as dealt, but declared
    EXPECT_EQ(changeIn(result[0], 49, "bob_player"), 6 * kStake);
    for (int64_t tag : {60, 61, 62, 63, 157})
        EXPECT_FALSE(GameDesk::has(result[0], tag)) << tag;
    game.expectSettled(result[0]);
}

TEST(HallMauBinh, TheTimeTakesTheHandsAsTheyStandAndAMisSetPaysThePenalty) {
    Pair game(kAnn, kSixPairs);
    game.arrangingOpens();
    game.done(game.ann);
    game.desk.advance(59s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 265).empty());
    game.desk.advance(1s);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    // Bob's six pairs, undeclared, stand as dealt: the middle above the back.
    const auto hands = resultHands(result[0]);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_EQ(hands[1].status, int{MauBinhGame::kMisSet});
    EXPECT_EQ(changeIn(result[0], 157, "bob_player"), -6 * kStake);
    EXPECT_FALSE(GameDesk::has(result[0], 60));
    game.expectSettled(result[0]);
}

TEST(HallMauBinh, BotsArrangeWithoutMisSettingAndAPlayerWhoLeavesIsDoneAsHeStands) {
    GameDesk desk(settings(3));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, kTable);
    const auto reply = GameDesk::ofType(desk.take(ann), 57);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(records(reply[0]).size(), 4u);
    EXPECT_TRUE(GameDesk::has(reply[0], 53));  // the jackpot
    for (int game = 0; game < 5; ++game) {
        desk.send(ann, 40);
        desk.advance(3s);
        desk.advance(1s);
        EXPECT_EQ(GameDesk::ofType(desk.take(ann), 272).size(), 3u);
        if (game == 4) {
            desk.send(ann, 42);
            break;
        }
        desk.send(ann, 56, {{54, byte(0)}});
        const auto result = GameDesk::ofType(desk.take(ann), 265);
        ASSERT_EQ(result.size(), 1u);
        for (const ResultHand& hand : resultHands(result[0])) {
            if (hand.name != "ann_player") {
                EXPECT_NE(hand.status, int{MauBinhGame::kMisSet}) << hand.name;
            }
        }
        int64_t sum = 0;
        for (const MoneyLine& line : GameDesk::moneyLines(result[0], 2167))
            sum += line.change;
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(desk.freeBalance("ann_player"), GameDesk::moneyLines(result[0], 2167)[0].balance);
    }
    for (const std::string& line : desk.takeLog())
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

TEST(HallMauBinh, ARejoinShowsTheOwnArrangementAndTheStatesButNoOtherHand) {
    Pair game(kAnn, kBob);
    game.arrangingOpens();
    game.swap(game.bob, 0, 12);
    game.done(game.ann);
    game.desk.advance(10s);
    game.desk.drop(game.bob);
    EXPECT_EQ(GameDesk::number(game.desk.signInAgain(game.bob), 32), kTable);
    game.desk.sit(game.bob, kTable);
    const auto back = GameDesk::ofType(game.desk.take(game.bob), 57);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(GameDesk::value(back[0], 37), byte(3));
    EXPECT_EQ(GameDesk::number(back[0], 47), 50u);
    const auto seen = records(back[0]);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].playState, 2);
    EXPECT_EQ(seen[0].cards, "");
    EXPECT_EQ(seen[1].playState, 1);
    EXPECT_EQ(seen[1].cards, packCards(cards("8/3 10/2 10/3 6/4 6/1 2/2 3/3 4/4 5/1 6/2 12/1 12/2 10/1")));

    // A newcomer watches: no cards in the records, none in the pushes.
    DeskPlayer cat = game.desk.player("cat_player");
    game.desk.sit(cat, kTable);
    const auto watched = GameDesk::ofType(game.desk.take(cat), 57);
    ASSERT_EQ(watched.size(), 1u);
    for (const Record& record : records(watched[0]))
        EXPECT_EQ(record.cards, "") << record.name;
    game.done(game.bob);
    const auto result = GameDesk::ofType(game.desk.take(cat), 265);
    ASSERT_EQ(result.size(), 1u);
    game.expectSettled(result[0]);
}

TEST(HallMauBinh, FourSeatAtEveryLevelAndAWatcherHearsTheDealWithoutCards) {
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(testserver::HallCatalogue::seats(10, level), 4) << level;
    GameDesk desk(settings(0));
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player"),
               cat = desk.player("cat_player");
    desk.sit(ann, kTable);
    desk.sit(bob, kTable);
    desk.send(ann, 40);
    desk.send(bob, 40);
    desk.sit(cat, kTable);
    desk.advance(3s);
    const auto heard = GameDesk::ofType(desk.take(cat), 260);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(GameDesk::has(heard[0], 46));
    EXPECT_EQ(GameDesk::value(heard[0], 34), byte(1));
    desk.send(cat, 56, {{54, byte(0)}});
    EXPECT_TRUE(desk.refused("someone not seated here"));
}
