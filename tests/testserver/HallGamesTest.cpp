// The hall's card tables without sockets, on a clock the test moves: dealing, turns, refusals,
// time-outs, results and money, leaving, rejoining and watching.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/GameDesk.h"
#include "tools/testserver/games/Deck.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::Card;
using testserver::games::Cards;
using namespace std::chrono_literals;

namespace {

testserver::games::GameSettings withBots(int bots) {
    testserver::games::GameSettings settings;
    settings.botsPerNewTable = bots;
    settings.botThink = 1000ms;
    settings.turnSeconds = 20;
    settings.seed = 7;
    return settings;
}

std::string packed(const std::string& text) {
    return testserver::games::packCards(cards(text));
}

using testing_bytes::be32;

std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// The decks of fixed deals: the hands in seat order, then what the deal takes next.
Cards deck(const std::vector<std::string>& hands) {
    Cards all;
    for (const std::string& hand : hands) {
        const Cards some = cards(hand);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

bool refusedOnce(GameDesk& desk) {
    int refusals = 0;
    for (const std::string& line : desk.takeLog())
        refusals += line.find("refused") != std::string::npos ? 1 : 0;
    return refusals == 1;
}

}  // namespace

TEST(HallGames, TienLenWithBotsRunsToAResultOnTimeOuts) {
    GameDesk desk(withBots(3));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 16201001);
    auto joined = GameDesk::ofType(desk.take(ann), 52);
    ASSERT_EQ(joined.size(), 1u);
    desk.send(ann, 40);
    const std::vector<Packet> heard = desk.untilResult(ann);
    const auto results = GameDesk::ofType(heard, 265);
    ASSERT_EQ(results.size(), 1u);
    for (const std::string& line : desk.takeLog()) {
        if (line.find("refused") != std::string::npos)
            ADD_FAILURE() << line;
    }
}

namespace {

const char kAnnTienLen[] = "3/4 4/4 5/4 6/3 7/3 9/1 9/2 10/1 11/1 12/1 13/1 1/1 2/3";
const char kBotTienLen[] = "3/3 3/2 5/2 6/2 7/2 8/3 8/2 10/3 11/2 12/2 13/3 1/2 2/1";

// A player alone with one bot at a Tien len table, his fixed hand dealt and the first lead his.
struct TienLenDeal {
    GameDesk desk{withBots(1)};
    DeskPlayer ann;
    std::vector<Packet> heard;
    static constexpr uint32_t kTable = 16201001;

    TienLenDeal(const std::string& mine = kAnnTienLen, const std::string& bots = kBotTienLen) {
        desk.hall().fixNextDeal(kTable, deck({mine, bots}));
        ann = desk.player("ann_player");
        desk.sit(ann, kTable);
        desk.send(ann, 40);
        heard = desk.take(ann);
        desk.takeLog();
    }
};

}  // namespace

TEST(HallGames, ADealSendsEachPlayerHisOwnCardsAndNamesTheLeader) {
    TienLenDeal game;
    ASSERT_EQ(GameDesk::ofType(game.heard, 259).size(), 1u);  // her own ready; the bot was ready at once
    const auto deal = GameDesk::ofType(game.heard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(GameDesk::value(deal[0], 46), packed(kAnnTienLen));
    EXPECT_EQ(GameDesk::value(deal[0], 39), std::string("ann_player\0\0bot_2\0\0", 19));
    EXPECT_EQ(GameDesk::number(deal[0], 47), 20u);
    EXPECT_EQ(GameDesk::number(deal[0], 32), TienLenDeal::kTable);
    // She holds the three of spades: the first round is hers.
    const auto lead = GameDesk::ofType(game.heard, 264);
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(GameDesk::value(lead[0], 52), "ann_player");
    EXPECT_EQ(GameDesk::value(lead[0], 54), byte(1));
}

TEST(HallGames, AMoveThatIsNotHersIsLoggedAndHeardOfByNoOne) {
    TienLenDeal game;
    using testserver::ReceivedParam;
    struct Bad {
        const char* what;
        uint32_t type;
        std::vector<ReceivedParam> params;
    };
    const Bad bad[] = {
        {"a card twice", 43, {{46, packed("3/4 3/4")}}},
        {"no card of a deck", 43, {{46, packed("14/1")}}},
        {"a card she does not hold", 43, {{46, packed("3/3")}}},
        {"more cards than her hand", 43, {{46, packed(std::string(kAnnTienLen) + " 8/1")}}},
        {"a cut card list", 43, {{46, packed("3/4").substr(0, 2)}}},
        {"no combination", 43, {{46, packed("3/4 5/4")}}},
        {"a pass on the free lead", 41, {}},
        {"a Ta La draw", 44, {}},
        {"a Sam declaration", 77, {{54, byte(1)}}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        game.desk.send(game.ann, b.type, b.params);
        EXPECT_TRUE(game.desk.take(game.ann).empty());
        EXPECT_TRUE(refusedOnce(game.desk));
    }
    game.desk.send(game.ann, 43, {{46, packed("3/4")}});
    ASSERT_EQ(GameDesk::ofType(game.desk.take(game.ann), 261).size(), 1u);
    game.desk.send(game.ann, 43, {{46, packed("4/4")}});
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    EXPECT_TRUE(refusedOnce(game.desk));  // the bot's turn now
}

TEST(HallGames, TimeOutsPlayTheWeakestCardOnAFreeLeadAndPassOtherwise) {
    TienLenDeal game;
    game.desk.advance(19s);
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    game.desk.advance(1s);
    auto played = GameDesk::ofType(game.desk.take(game.ann), 261);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(GameDesk::value(played[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(played[0], 46), packed("3/4"));
    EXPECT_EQ(GameDesk::value(played[0], 52), "bot_2");

    // The bot beats it after its think time; a pass naming an older play is refused.
    game.desk.advance(1s);
    played = GameDesk::ofType(game.desk.take(game.ann), 261);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(GameDesk::value(played[0], 46), packed("3/3"));
    EXPECT_EQ(GameDesk::value(played[0], 52), "ann_player");
    game.desk.send(game.ann, 41, {{119, be32(GameDesk::number(played[0], 119) - 1)}});
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    EXPECT_TRUE(refusedOnce(game.desk));

    // Her time runs out on it: a pass, and the bot leads the new round.
    game.desk.advance(20s);
    const auto passed = GameDesk::ofType(game.desk.take(game.ann), 264);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(GameDesk::value(passed[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(passed[0], 52), "bot_2");
    EXPECT_EQ(GameDesk::value(passed[0], 54), byte(1));
    bool noted = false;
    for (const std::string& line : game.desk.takeLog())
        noted = noted || line.find("time ran out for ann_player") != std::string::npos;
    EXPECT_TRUE(noted);
}

TEST(HallGames, AFourOnATwoMovesTheBetWithThePlay) {
    TienLenDeal game("2/1 3/4 4/3 5/3 6/4 7/4 8/4 10/4 11/4 12/4 13/4 1/4 2/4",
                     "9/1 9/2 9/3 9/4 3/3 4/1 5/1 6/1 7/1 8/1 10/1 11/1 12/1");
    game.desk.send(game.ann, 43, {{46, packed("2/1")}});
    game.desk.take(game.ann);
    game.desk.advance(1s);
    const auto played = GameDesk::ofType(game.desk.take(game.ann), 261);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(GameDesk::value(played[0], 46), packed("9/4 9/3 9/2 9/1"));
    // The beaten player first, then the one who beat him: balance, then the signed change.
    const uint32_t paid = testserver::Accounts::kStartFree - 100;
    EXPECT_EQ(GameDesk::value(played[0], 49),
              std::string("ann_player\0", 11) + be32(paid) + be32(-100u) + std::string("bot_2\0", 6) +
                  be32(testserver::games::Table::kBotBalance + 100) + be32(100));
    EXPECT_EQ(game.desk.freeBalance("ann_player"), paid);
}

namespace {

// A player and one bot at a Sam table, the fixed hands dealt and the declaration window open.
struct SamDeal {
    GameDesk desk{withBots(1)};
    DeskPlayer ann;
    std::vector<Packet> heard;
    static constexpr uint32_t kTable = 12201001;

    SamDeal(const std::string& mine, const std::string& bots) {
        desk.hall().fixNextDeal(kTable, deck({mine, bots}));
        ann = desk.player("ann_player");
        desk.sit(ann, kTable);
        desk.send(ann, 40);
        heard = desk.take(ann);
    }
    // Moves the clock a second, and what she heard.
    std::vector<Packet> second() {
        desk.advance(1s);
        return desk.take(ann);
    }
    void play(const std::string& text) { desk.send(ann, 43, {{46, packed(text)}}); }
};

}  // namespace

TEST(HallGames, SamOpensItsDeclarationWindowAndADeclarerWhoIsNeverBeatenWins) {
    SamDeal game("2/1 2/2 1/1 1/2 1/3 13/1 13/2 13/3 12/1 12/2",
                 "3/1 4/2 5/3 6/4 8/1 9/2 10/3 11/4 2/3 13/4");
    const auto starts = GameDesk::ofType(game.heard, 260);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(GameDesk::value(starts[0], 46), packed("2/1 2/2 1/1 1/2 1/3 13/1 13/2 13/3 12/1 12/2"));
    EXPECT_FALSE(GameDesk::has(starts[1], 46));  // the declaration window
    EXPECT_EQ(GameDesk::number(starts[1], 47), 8u);
    EXPECT_TRUE(GameDesk::ofType(game.heard, 264).empty());

    game.desk.send(game.ann, 77, {{54, byte(1)}});
    auto declared = GameDesk::ofType(game.desk.take(game.ann), 273);
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(GameDesk::value(declared[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(declared[0], 54), byte(1));
    // The bot declines; the declarer leads.
    auto heard = game.second();
    declared = GameDesk::ofType(heard, 273);
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(GameDesk::value(declared[0], 54), byte(0));
    const auto lead = GameDesk::ofType(heard, 264);
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(GameDesk::value(lead[0], 52), "ann_player");

    for (const char* play : {"12/1 12/2", "13/1 13/2 13/3", "1/1 1/2 1/3"}) {
        SCOPED_TRACE(play);
        game.play(play);
        ASSERT_EQ(GameDesk::ofType(game.desk.take(game.ann), 261).size(), 1u);
        const auto passed = GameDesk::ofType(game.second(), 264);  // nothing of the bot's beats it
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(GameDesk::value(passed[0], 54), byte(1));
    }
    game.play("2/1 2/2");
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 48), byte(7));
    const uint32_t won = testserver::Accounts::kStartFree + 20 * 100;
    EXPECT_EQ(GameDesk::value(result[0], 49).substr(0, 19),
              std::string("ann_player\0", 11) + be32(won) + be32(2000));
    EXPECT_EQ(game.desk.freeBalance("ann_player"), won);
}

TEST(HallGames, ADeclaredSamThatIsBeatenIsStopped) {
    SamDeal game("3/1 5/2 7/3 9/4 11/1 13/2 6/3 8/4 10/1 12/2", "4/1 6/2 8/3 10/4 12/1 1/2 3/3 5/4 7/1 9/2");
    game.desk.send(game.ann, 77, {{54, byte(1)}});
    game.second();
    game.play("3/1");
    game.desk.take(game.ann);
    const auto heard = game.second();
    const auto played = GameDesk::ofType(heard, 261);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(GameDesk::value(played[0], 4), "bot_2");
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 48), byte(8));
    EXPECT_EQ(game.desk.freeBalance("ann_player"), testserver::Accounts::kStartFree - 2000);
}

TEST(HallGames, ASamDeclarationNotMadeInTimeIsDeclined) {
    SamDeal game("3/1 5/2 7/3 9/4 11/1 13/2 6/3 8/4 10/1 12/2", "4/1 6/2 8/3 10/4 12/1 1/2 3/3 5/4 7/1 9/2");
    EXPECT_EQ(GameDesk::ofType(game.second(), 273).size(), 1u);  // the bot's
    game.desk.advance(6s);
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    const auto heard = game.second();
    const auto declined = GameDesk::ofType(heard, 273);
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(GameDesk::value(declined[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(declined[0], 54), byte(0));
    const auto lead = GameDesk::ofType(heard, 264);
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(GameDesk::value(lead[0], 52), "ann_player");  // the weakest card, the 3
    game.desk.send(game.ann, 77, {{54, byte(1)}});
    EXPECT_TRUE(refusedOnce(game.desk));
}

namespace {

// A player and one bot at a Ta La table (standard or eight cards), the fixed hands dealt.
struct TaLaDeal {
    GameDesk desk{withBots(1)};
    DeskPlayer ann;
    std::vector<Packet> heard;
    uint32_t table;

    TaLaDeal(uint32_t tableId, const std::string& mine, const std::string& bots, const std::string& extra)
        : table(tableId) {
        desk.hall().fixNextDeal(table, deck({mine, bots, extra}));
        ann = desk.player("ann_player");
        desk.sit(ann, table);
        desk.send(ann, 40);
        heard = desk.take(ann);
    }
};

std::string moneyRecord(const std::string& name, uint32_t balance, int32_t change) {
    return name + '\0' + be32(balance) + be32(static_cast<uint32_t>(change));
}

}  // namespace

TEST(HallGames, TaLaEatsPayTheGiverAndATimeOutPlaysTheWholeTurn) {
    TaLaDeal game(15201001, "7/1 2/2 4/3 9/4 11/1 13/2 5/3 1/4 12/3",
                  "7/2 7/3 3/1 5/1 8/2 10/4 12/1 13/4 2/4", "10/2");
    const auto deal = GameDesk::ofType(game.heard, 260);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(GameDesk::value(deal[0], 46), packed("7/1 2/2 4/3 9/4 11/1 13/2 5/3 1/4 12/3 10/2"));
    EXPECT_EQ(GameDesk::value(deal[0], 39), std::string("ann_player\0\x01"
                                                        "bot_2\0\0",
                                                        19));
    // The first notify names the starter, who opens by discarding.
    const auto first = GameDesk::ofType(game.heard, 261);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(GameDesk::value(first[0], 52), "ann_player");
    EXPECT_FALSE(GameDesk::has(first[0], 50));

    game.desk.send(game.ann, 44);  // no draw on the opening turn
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    EXPECT_TRUE(refusedOnce(game.desk));
    game.desk.send(game.ann, 43, {{50, byte(7)}, {51, byte(1)}});
    ASSERT_EQ(GameDesk::ofType(game.desk.take(game.ann), 261).size(), 1u);
    game.desk.advance(1s);
    const auto heard = game.desk.take(game.ann);
    const auto eaten = GameDesk::ofType(heard, 263);
    ASSERT_EQ(eaten.size(), 1u);
    EXPECT_EQ(GameDesk::value(eaten[0], 4), "bot_2");
    EXPECT_EQ(GameDesk::value(eaten[0], 50) + GameDesk::value(eaten[0], 51), byte(7) + byte(1));
    EXPECT_EQ(GameDesk::value(eaten[0], 49),
              moneyRecord("ann_player", testserver::Accounts::kStartFree - 100, -100) +
                  moneyRecord("bot_2", testserver::games::Table::kBotBalance + 100, 100));
    const auto discarded = GameDesk::ofType(heard, 261);
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(GameDesk::value(discarded[0], 52), "ann_player");
    // She can eat the bot's discard only where it makes a meld with her hand.
    game.desk.send(game.ann, 45);
    EXPECT_TRUE(refusedOnce(game.desk));

    // Her time runs out: the hall draws for her, the card to her alone, and discards it.
    game.desk.advance(20s);
    const auto turn = game.desk.take(game.ann);
    const auto drawn = GameDesk::ofType(turn, 262);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_TRUE(GameDesk::has(drawn[0], 50));
    const auto thrown = GameDesk::ofType(turn, 261);
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(GameDesk::value(thrown[0], 50) + GameDesk::value(thrown[0], 51),
              GameDesk::value(drawn[0], 50) + GameDesk::value(drawn[0], 51));
    EXPECT_EQ(GameDesk::value(thrown[0], 52), "bot_2");
}

TEST(HallGames, ATaLaHandOfMeldsIsAU) {
    TaLaDeal game(15201001, "3/1 4/1 5/1 7/2 7/3 7/4 9/1 10/1 11/1", "2/2 4/3 6/4 8/2 12/3 13/2 1/4 5/4 6/2",
                  "13/4");
    const auto result = GameDesk::ofType(game.heard, 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 48), byte(2));
    EXPECT_EQ(GameDesk::value(result[0], 49).substr(0, 19),
              moneyRecord("ann_player", testserver::Accounts::kStartFree + 500, 500));
}

TEST(HallGames, AnEightCardUWaitsForItsLevel) {
    struct Case {
        const char* what;
        int level;  // 0: none named, the time runs out
        uint8_t result;
        int bets;
    };
    const Case cases[] = {
        {"the time runs out: level 12", 0, 18, 2},
        {"a level the hand holds", 14, 18, 4},
        {"a level the hand does not hold", 15, 11, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaLaDeal game(22201001, "3/1 4/1 5/1 7/2 7/3 7/4 9/1 10/1", "2/2 4/3 6/4 8/2 12/3 13/2 1/4 5/4",
                      "11/1");
        const auto call = GameDesk::ofType(game.heard, 265);
        ASSERT_EQ(call.size(), 1u);
        EXPECT_EQ(GameDesk::value(call[0], 48), byte(10));
        EXPECT_EQ(GameDesk::value(call[0], 52), "ann_player");
        EXPECT_EQ(GameDesk::value(call[0], 47), byte(10));
        EXPECT_TRUE(GameDesk::ofType(game.heard, 261).empty());
        if (c.level == 0) {
            game.desk.advance(9s);
            EXPECT_TRUE(game.desk.take(game.ann).empty());
            game.desk.advance(1s);
        } else {
            game.desk.send(game.ann, 180, {{21, byte(static_cast<uint8_t>(c.level))}});
        }
        const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(GameDesk::value(result[0], 48), byte(c.result));
        EXPECT_EQ(GameDesk::value(result[0], 64), byte(static_cast<uint8_t>(c.level ? c.level : 12)));
        const int32_t change = c.bets * 100;
        EXPECT_EQ(GameDesk::value(result[0], 49).substr(0, 19),
                  moneyRecord("ann_player", testserver::Accounts::kStartFree + change, change));
    }
}

// The hall's invitation to its eight-card tables: the first room list of a level in a session
// brings one to the level's first eight-card table, and no later list of that level does.
TEST(HallGames, TheFirstRoomListOfEachLevelBringsAnInvitationToAnEightCardTable) {
    GameDesk desk(withBots(2), [](testserver::HallSettings& s) { s.eightCardInvite = true; });
    DeskPlayer ann = desk.player("ann_player");
    desk.take(ann);
    struct Case {
        uint32_t list;
        uint8_t game;
        uint8_t level;
        uint32_t invitedTo;  // 0: none
    };
    const Case kCases[] = {
        {12, 15, 3, 22301001},  {184, 15, 3, 0}, {12, 16, 3, 0},
        {184, 12, 2, 22201001}, {12, 22, 1, 0},  // the eight-card game's own list brings none
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.list) + " game " + std::to_string(c.game) + " level " +
                     std::to_string(c.level));
        desk.send(ann, c.list, {{27, byte(c.game)}, {28, byte(c.level)}});
        const auto invitation = GameDesk::ofType(desk.take(ann), 97);
        ASSERT_EQ(invitation.size(), c.invitedTo ? 1u : 0u);
        if (c.invitedTo) {
            EXPECT_EQ(GameDesk::number(invitation[0], 32), c.invitedTo);
            EXPECT_EQ(GameDesk::value(invitation[0], 14), "4321");
        }
    }
    // Without the test option the table deals as it shuffles: no U is forced.
    desk.sit(ann, 22301001);
    desk.send(ann, 40);
    const auto sent = desk.take(ann);
    ASSERT_EQ(GameDesk::ofType(sent, 260).size(), 1u);
    for (const auto& result : GameDesk::ofType(sent, 265))
        EXPECT_NE(GameDesk::value(result, 48), byte(10));
}

// The hall that lets a person try the eight-card U: the first player who is no bot is dealt a U
// at the eight-card table.
TEST(HallGames, TheTryUHallDealsTheFirstPlayerAU) {
    testserver::games::GameSettings games = withBots(2);
    games.eightCardU = true;
    GameDesk desk(games, [](testserver::HallSettings& s) { s.eightCardInvite = true; });
    DeskPlayer ann = desk.player("ann_player");
    desk.take(ann);
    desk.sit(ann, 22301001);
    desk.send(ann, 40);
    const auto sent = desk.take(ann);
    const auto deal = GameDesk::ofType(sent, 260);
    ASSERT_EQ(deal.size(), 1u);
    const std::string hand = GameDesk::value(deal[0], 46);
    for (const auto& [number, suit] : std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {6, 4}, {9, 4}})
        EXPECT_NE(hand.find(byte(static_cast<uint8_t>(number)) + byte(static_cast<uint8_t>(suit))),
                  std::string::npos)
            << number << "/" << suit;
    // Ann starts the first game: her ninth card makes the U, and she is called to declare.
    const auto call = GameDesk::ofType(sent, 265);
    ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(GameDesk::value(call[0], 48), byte(10));
    EXPECT_EQ(GameDesk::value(call[0], 52), "ann_player");
}

TEST(HallGames, EightCardSeatsSwapBetweenGamesOnly) {
    GameDesk desk(withBots(1));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 22201001);
    desk.take(ann);
    EXPECT_TRUE(desk.swapSeats(22201001, 0, 1));
    const auto swapped = GameDesk::ofType(desk.take(ann), 281);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(GameDesk::value(swapped[0], 42) + GameDesk::value(swapped[0], 44), byte(0) + byte(1));
    desk.sit(ann, 22201001);
    const auto again = GameDesk::ofType(desk.take(ann), 181);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(GameDesk::value(again[0], 39).find(std::string("ann_player\0\0\x01\x00\x01", 16)),
              std::string::npos);
    desk.send(ann, 40);
    desk.take(ann);
    EXPECT_FALSE(desk.swapSeats(22201001, 0, 1));
}

namespace {

// A seated-player record of a join reply in the shedding form: the user name, the ready byte and
// the cards after the 19 fixed bytes.
struct SheddingRecord {
    std::string name;
    bool ready;
    std::string cards;
};

std::vector<SheddingRecord> sheddingPlayers(const std::string& records) {
    std::vector<SheddingRecord> players;
    for (size_t at = 0; at < records.size();) {
        const size_t full = records.find('\0', at);
        const size_t user = records.find('\0', full + 1);
        const size_t social = records.find('\0', user + 1);
        const std::string name = records.substr(full + 1, user - full - 1);
        const size_t fixed = social + 1;
        const size_t count = static_cast<uint8_t>(records[fixed + 10]);
        players.push_back(
            SheddingRecord{name, records[fixed + 9] != 0, records.substr(fixed + 19, count * 3)});
        at = fixed + 19 + count * 3;
    }
    return players;
}

}  // namespace

TEST(HallGames, ADroppedPlayerRejoinsHisRunningGameAndAWatcherSeesNoHiddenCard) {
    TienLenDeal game;
    game.desk.send(game.ann, 43, {{46, packed("3/4")}});
    game.desk.drop(game.ann);
    game.desk.advance(1s);   // the bot beats the 3, and her time starts
    game.desk.advance(20s);  // it runs out: the hall passes for her

    // A newcomer to the running table watches it: he is not listed, and every card is face down.
    // Nobody is ready: the players' readiness went into the game that runs.
    DeskPlayer bob = game.desk.player("bob_player");
    game.desk.sit(bob, TienLenDeal::kTable);
    const auto watched = GameDesk::ofType(game.desk.take(bob), 52);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(GameDesk::value(watched[0], 37), byte(3));
    const auto seen = sheddingPlayers(GameDesk::value(watched[0], 39));
    ASSERT_EQ(seen.size(), 2u);
    for (const SheddingRecord& record : seen) {
        SCOPED_TRACE(record.name);
        EXPECT_NE(record.name, "bob_player");
        EXPECT_EQ(record.cards, std::string(record.cards.size(), '\0'));
        EXPECT_FALSE(record.ready);
    }

    // Her next sign-in names the table; sitting down there gives her the game, her cards open.
    const Packet signedIn = game.desk.signInAgain(game.ann);
    EXPECT_EQ(GameDesk::number(signedIn, 12), 16201000u);
    EXPECT_EQ(GameDesk::number(signedIn, 27), 16u);
    EXPECT_EQ(GameDesk::number(signedIn, 28), 2u);
    EXPECT_EQ(GameDesk::number(signedIn, 32), TienLenDeal::kTable);
    EXPECT_EQ(GameDesk::value(signedIn, 13), "127.0.0.1");
    EXPECT_EQ(GameDesk::value(signedIn, 14), "4321");
    game.desk.sit(game.ann, TienLenDeal::kTable);
    const auto back = GameDesk::ofType(game.desk.take(game.ann), 52);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(GameDesk::value(back[0], 37), byte(3));
    EXPECT_EQ(GameDesk::value(back[0], 4), "bot_2");  // the bot leads the round it won
    EXPECT_FALSE(GameDesk::has(back[0], 46));         // a new round: nothing on the table
    const auto mine = sheddingPlayers(GameDesk::value(back[0], 39));
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].cards, packed("4/4 5/4 6/3 7/3 9/1 9/2 10/1 11/1 12/1 13/1 1/1 2/3"));
    EXPECT_EQ(mine[1].cards, std::string(12 * 3, '\0'));

    // The watcher's second sit takes a free seat; he plays from the next game on.
    game.desk.sit(bob, TienLenDeal::kTable);
    const auto seated = GameDesk::ofType(game.desk.take(bob), 52);
    ASSERT_EQ(seated.size(), 1u);
    EXPECT_EQ(sheddingPlayers(GameDesk::value(seated[0], 39)).size(), 3u);
    const auto arrived = GameDesk::ofType(game.desk.take(game.ann), 256);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(GameDesk::value(arrived[0], 4), "bob_player");
}

namespace {

// Ann and Bob sit down at the table and are ready: the game runs.
std::pair<DeskPlayer, DeskPlayer> twoPlaying(GameDesk& desk, uint32_t table) {
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player");
    for (const DeskPlayer* player : {&ann, &bob})
        desk.sit(*player, table);
    for (const DeskPlayer* player : {&ann, &bob})
        desk.send(*player, 40);
    desk.take(ann);
    desk.take(bob);
    return {ann, bob};
}

}  // namespace

TEST(HallGames, LeavingARunningGameCostsAPenaltyAndTheSeatPlaysOnByTimeOuts) {
    GameDesk desk(withBots(1));
    const auto [ann, bob] = twoPlaying(desk, 16201001);
    desk.send(ann, 134);
    const auto asked = GameDesk::ofType(desk.take(ann), 135);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(GameDesk::number(asked[0], 1), 44u);
    EXPECT_EQ(GameDesk::number(asked[0], 18), 200u);  // two bets
    desk.send(ann, 42);
    EXPECT_EQ(desk.freeBalance("ann_player"), testserver::Accounts::kStartFree - 200);
    EXPECT_EQ(desk.freeBalance("bob_player"), testserver::Accounts::kStartFree + 100);
    EXPECT_TRUE(GameDesk::ofType(desk.take(bob), 257).empty());  // her seat stays in the game

    const std::vector<Packet> heard = desk.untilResult(bob);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    const auto left = GameDesk::ofType(heard, 257);  // her seat is freed with the result
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(GameDesk::value(left[0], 4), "ann_player");
    // Her penalty settled her part: the result moved none of her money.
    EXPECT_EQ(desk.freeBalance("ann_player"), testserver::Accounts::kStartFree - 200);
}

TEST(HallGames, WhenTheOthersLeaveTienLenEndsForTheOneWhoStays) {
    GameDesk desk(withBots(0));
    const auto [ann, bob] = twoPlaying(desk, 20201001);
    desk.send(bob, 42);
    const auto heard = desk.take(ann);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 48), byte(1));
    EXPECT_EQ(GameDesk::value(result[0], 49).substr(0, 19),
              moneyRecord("ann_player", testserver::Accounts::kStartFree + 200, 200));
    EXPECT_EQ(GameDesk::ofType(heard, 257).size(), 1u);
}

TEST(HallGames, TheHostChangesTheBetBetweenGamesAndTheJackpotIsAnswered) {
    GameDesk desk(withBots(2));
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player");
    const uint32_t table = 12201001;
    desk.sit(ann, table);
    const auto joined = GameDesk::ofType(desk.take(ann), 76);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::number(joined[0], 53), 5000000u);  // the Sam jackpot
    desk.sit(bob, table);
    desk.take(bob);
    desk.send(bob, 47, {{18, be32(500)}});  // not the host
    EXPECT_TRUE(refusedOnce(desk));
    for (uint32_t type : {47u, 48u}) {
        SCOPED_TRACE(type);
        desk.send(ann, type, {{18, be32(500 + type)}});
        const auto heard = desk.take(bob);
        const auto changed = GameDesk::ofType(heard, 266);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(GameDesk::number(changed[0], 18), 500 + type);
        EXPECT_EQ(GameDesk::ofType(heard, 259).size(), 2u);  // the bots agree at once
    }
    desk.send(bob, 212);
    const auto jackpot = GameDesk::ofType(desk.take(bob), 287);
    ASSERT_EQ(jackpot.size(), 1u);
    EXPECT_EQ(GameDesk::number(jackpot[0], 53), 5000000u);
    desk.send(ann, 40);
    desk.send(bob, 40);
    desk.send(ann, 47, {{18, be32(700)}});  // a game runs
    EXPECT_TRUE(refusedOnce(desk));
}

TEST(HallGames, APlayerWhoIsNeverReadyIsSentAway) {
    GameDesk desk(withBots(1));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 16201001);
    desk.take(ann);
    desk.advance(1s);
    desk.advance(59s);
    EXPECT_TRUE(desk.take(ann).empty());
    desk.advance(1s);
    const auto sent = GameDesk::ofType(desk.take(ann), 257);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(GameDesk::value(sent[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(sent[0], 45), byte(1));
}

namespace {

std::vector<testserver::ReceivedParam> cardParams(const std::string& text) {
    const Card card = cards(text).front();
    return {{50, byte(card.number)}, {51, byte(card.suit)}};
}

std::string groups(const std::vector<std::string>& melds) {
    std::string out;
    for (const std::string& meld : melds)
        out += byte(static_cast<uint8_t>(cards(meld).size())) + packed(meld);
    return out;
}

}  // namespace

TEST(HallGames, TaLaLaysDownOnTheFourthTurnAndSendsOntoLaidMelds) {
    // Her melds wait in her hand; the bot can eat none of her discards; the draws are fixed.
    TaLaDeal game(15201001, "3/1 4/1 5/1 9/2 9/3 9/4 13/2 12/3 11/4", "2/2 2/3 6/3 6/4 8/1 10/3 7/2 5/4 1/1",
                  "1/4 4/3 8/3 12/1 10/2 7/4 6/1");
    GameDesk& desk = game.desk;
    const DeskPlayer& ann = game.ann;
    const auto turn = [&](const char* throwAway) {
        desk.send(ann, 43, cardParams(throwAway));
        ASSERT_EQ(GameDesk::ofType(desk.take(ann), 261).size(), 1u);
        desk.advance(1s);  // the bot draws and discards
        desk.take(ann);
        desk.send(ann, 44);
        ASSERT_EQ(GameDesk::ofType(desk.take(ann), 262).size(), 1u);
    };
    turn("13/2");
    desk.send(ann, 41, {{46, groups({"3/1 4/1 5/1"})}});  // not her lay-down turn yet
    EXPECT_TRUE(refusedOnce(desk));
    turn("12/3");

    // A watcher sees every discard and no card of anyone's hand.
    DeskPlayer bob = desk.player("bob_player");
    desk.sit(bob, game.table);
    const auto watched = GameDesk::ofType(desk.take(bob), 31);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(GameDesk::value(watched[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(watched[0], 56), byte(3));  // she has drawn: a discard is due
    const std::string shown = GameDesk::value(watched[0], 39);
    const auto annShown = sheddingPlayers(shown).at(0).cards;
    EXPECT_EQ(annShown.substr(0, 10 * 3), std::string(10 * 3, '\0'));
    EXPECT_EQ(annShown.substr(10 * 3), packed("13/2 12/3").replace(2, 1, byte(2)).replace(5, 1, byte(2)));

    turn("11/4");  // the draw brings her lay-down turn: her pile holds three discards
    desk.send(ann, 43, cardParams("10/2"));  // not before laying down
    EXPECT_TRUE(refusedOnce(desk));
    desk.send(ann, 41, {{46, groups({"3/1 4/1 8/3"})}});
    EXPECT_TRUE(refusedOnce(desk));
    desk.send(ann, 41, {{46, groups({"3/1 4/1 5/1", "9/2 9/3 9/4"})}});
    const auto laid = GameDesk::ofType(desk.take(ann), 264);
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(GameDesk::value(laid[0], 46), groups({"3/1 4/1 5/1", "9/2 9/3 9/4"}));
    EXPECT_EQ(GameDesk::value(laid[0], 52), "ann_player");  // her turn goes on
    desk.send(ann, 49, {{46, packed("1/4")}});              // fits no laid meld
    EXPECT_TRUE(refusedOnce(desk));
    desk.send(ann, 49, {{46, packed("6/1")}});
    const auto sent = GameDesk::ofType(desk.take(ann), 268);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(GameDesk::value(sent[0], 46), std::string("ann_player\0\x01", 12) + packed("6/1"));
    EXPECT_EQ(GameDesk::value(sent[0], 52), "ann_player");
    desk.send(ann, 43, cardParams("10/2"));
    ASSERT_EQ(GameDesk::ofType(desk.take(ann), 261).size(), 1u);

    // The bot has its lay-down turn too, and the game ends: she laid and kept 9 points.
    const auto result = GameDesk::ofType(desk.untilResult(ann), 265);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(GameDesk::value(result[0], 48), byte(0));
    EXPECT_NE(
        GameDesk::value(result[0], 39).find(std::string("ann_player\0\x01\x02", 13) + packed("1/4 8/3")),
        std::string::npos);
}

TEST(HallGames, ASamJoinReplyShowsTheDeclarationWindowAndTheDeclarer) {
    SamDeal game("2/1 2/2 1/1 1/2 1/3 13/1 13/2 13/3 12/1 12/2",
                 "3/1 4/2 5/3 6/4 8/1 9/2 10/3 11/4 2/3 13/4");
    game.desk.send(game.ann, 77, {{54, byte(1)}});
    DeskPlayer bob = game.desk.player("bob_player");
    game.desk.sit(bob, SamDeal::kTable);
    const auto watched = GameDesk::ofType(game.desk.take(bob), 76);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(GameDesk::value(watched[0], 37), byte(4));
    // Hand form: 20 fixed bytes after the texts, the play state the eleventh, the card count the twelfth.
    const std::string records = GameDesk::value(watched[0], 39);
    const std::string annRecord = std::string("ann_player\0ann_player\0\0", 23);
    ASSERT_EQ(records.rfind(annRecord, 0), 0u);
    EXPECT_EQ(records[annRecord.size() + 10], '\x02');  // the declarer
    EXPECT_EQ(records[annRecord.size() + 11], '\x0a');
    EXPECT_EQ(records.substr(annRecord.size() + 20, 30), std::string(30, '\0'));
    const size_t botAt = annRecord.size() + 20 + 30 + std::string("Bot 2\0bot_2\0\0", 13).size();
    // The bot has not answered yet: it has said nothing.
    EXPECT_EQ(records[botAt + 10], '\x00');
}
