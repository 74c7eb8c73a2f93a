// The hall's dice tables over loopback: a scripted player on the client's polled client plays
// Xoc Dia, Xoc Dia with door selling, Tom Cua Ca with bots and a Tai Xiu period on a hall clock
// the test moves, with given coins and dice, to the result the payout table gives; and the hall
// program, started with its seed, bots and stage options, plays its dice tables on the real clock.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "support/ClockedHall.h"
#include "support/DicePlayer.h"
#include "support/HallProcess.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using testing_hall::ClockedHall;
using testing_hall::DicePlayer;
using testing_hall::playToResult;

namespace {

const char kKey[] = "dice-tables-test-key";

struct DiceCase {
    const char* name;  // of the test
    int game;
    std::vector<uint8_t> faces;
    // The player's change for his bets (the stake on two doors, or 100 on small and 200 on a
    // die showing 3), in stakes at the bowl tables.
    int64_t change;
};

// Three white coins: even loses a stake, three white wins three. Dice 1, 1, 4: the first face
// wins twice, the fourth once. Dice 1, 2, 4 at Tai Xiu: small wins 100, no die shows 3 (-200).
const DiceCase kDiceCases[] = {{"XocDia", 13, {1, 1, 0, 1}, 2},
                               {"XocDiaWithDoorSelling", 21, {1, 1, 0, 1}, 2},
                               {"TomCuaCa", 2, {0, 0, 3}, 3},
                               {"TaiXiu", 14, {0, 1, 3}, -100}};

void PrintTo(const DiceCase& c, std::ostream* out) {
    *out << c.name;
}

// What the buyer of a share of a door banks at these coins: the share of its losers' money, or
// he pays the share of its winners at the door's rate.
int64_t buyersShare(int door, uint32_t amount, const std::vector<uint8_t>& coins) {
    int whites = 0;
    for (const uint8_t coin : coins)
        whites += coin;
    const bool wins[] = {whites % 2 == 0, whites % 2 == 1, whites == 4,
                         whites == 0,     whites == 3,     whites == 1};
    const int64_t rates[] = {1, 1, 12, 12, 3, 3};
    return wins[door] ? -rates[door] * amount : int64_t{amount};
}

std::unique_ptr<DicePlayer> seatedPlayer(uint16_t lobbyPort, uint16_t gamePort, const std::string& name,
                                         int game, uint32_t table) {
    const std::string token = testing_hall::registerAndSignIn(lobbyPort, name, kKey);
    if (token.empty())
        return nullptr;
    auto player = std::make_unique<DicePlayer>(name, token, game);
    if (!player->connect(gamePort) || !player->sit(table, testserver::HallCatalogue::game(game)->joinReply))
        return nullptr;
    if (game != 14)
        player->ready();
    return player;
}

// The player's result is the one the hall stored, and at a bowl table the game's changes sum to 0.
void expectStoredResult(const std::string& dataFolder, const DicePlayer& player, bool bowl) {
    testserver::Accounts accounts(dataFolder);
    ASSERT_TRUE(player.results().count(player.name()));
    EXPECT_EQ(accounts.find(player.name())->freeBalance, player.results().at(player.name()).balance);
    if (!bowl)
        return;
    int64_t sum = 0;
    for (const auto& [name, record] : player.results())
        sum += record.change;
    EXPECT_EQ(sum, 0);
    EXPECT_GT(player.results().size(), 1u);
}

}  // namespace

class HallDiceTables : public ::testing::TestWithParam<DiceCase> {
protected:
    void SetUp() override { engine::Log::setSilenced(true); }
    void TearDown() override { engine::Log::setSilenced(false); }
};

TEST_P(HallDiceTables, OnePlayerWithBotsPlaysAGameToItsPayout) {
    const DiceCase c = GetParam();
    ClockedHall hall(kKey, 2);
    const uint32_t table = static_cast<uint32_t>(c.game) * 1000000u + 201001u;
    hall.served->hall->fixNextDice(table, c.faces);
    std::vector<std::unique_ptr<DicePlayer>> players;
    players.push_back(seatedPlayer(hall.served->server.port(),
                                   hall.served->server.port(testserver::Listener::Game), "player_one", c.game,
                                   table));
    ASSERT_TRUE(players.back());
    ASSERT_TRUE(playToResult([&] { hall.second(); }, players));
    const DicePlayer& player = *players.back();
    const std::vector<std::string> refused = hall.refused();
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_EQ(player.betsSent(), 2);
    EXPECT_EQ(player.betsConfirmed(), 2);
    EXPECT_EQ(player.faces(), std::string(c.faces.begin(), c.faces.end()));
    ASSERT_TRUE(player.results().count(player.name()));
    const bool bowl = c.game != 14;
    int64_t expected = c.change;
    if (bowl) {
        expected *= player.stake();
        EXPECT_EQ(player.results().size(), 3u);
    }
    if (c.game == 21) {
        // The bot host sells a door with bets; the player buys it in the first half of the buying.
        ASSERT_GE(player.saleDoor(), 0);
        EXPECT_TRUE(player.bought());
        expected += buyersShare(player.saleDoor(), player.saleAmount(), c.faces);
    }
    EXPECT_EQ(player.results().at(player.name()).change, expected);
    expectStoredResult(hall.served->folder.path() + "data", player, bowl);
    EXPECT_TRUE(hall.served->server.problems().empty());
}

INSTANTIATE_TEST_SUITE_P(EachTable, HallDiceTables, ::testing::ValuesIn(kDiceCases),
                         [](const ::testing::TestParamInfo<DiceCase>& info) {
                             return std::string(info.param.name);
                         });

// The program keeps time for its dice tables on the real clock: with its stage options a second
// each, bots that think no time and the seed, a player plays Xoc Dia, door selling, Tom Cua Ca and
// the home screen chooser's Tai Xiu table in Xu to their results within a few seconds.
TEST(HallDiceProgram, PlaysItsDiceTablesOnTheRealClockWithItsStageOptions) {
    engine::Log::setSilenced(true);
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    const std::pair<const char*, const char*> given[] = {{"--bots", "2"},
                                                         {"--bot-think-ms", "0"},
                                                         {"--seed", "5"},
                                                         {"--dice-shake-seconds", "1"},
                                                         {"--dice-bet-seconds", "1"},
                                                         {"--dice-open-seconds", "1"},
                                                         {"--dice-pause-ms", "0"},
                                                         {"--dice-sell-seconds", "1"},
                                                         {"--dice-buy-seconds", "2"},
                                                         {"--dice-show-seconds", "1"},
                                                         {"--tai-xiu-bet-seconds", "1"}};
    std::vector<std::string> options;
    for (const auto& [option, value] : given) {
        options.push_back(option);
        options.push_back(value);
    }
    testing_hall::HallProcess program(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile, options);
    ASSERT_TRUE(program.started()) << program.errors();
    struct Played {
        int game;
        uint32_t table;
    };
    std::vector<std::unique_ptr<DicePlayer>> done;
    for (const Played& played :
         {Played{13, 13201001}, Played{21, 21201001}, Played{2, 2201001}, Played{14, 50000000}}) {
        SCOPED_TRACE(played.game);
        std::vector<std::unique_ptr<DicePlayer>> players;
        players.push_back(seatedPlayer(program.lobbyPort(), program.gamePort(),
                                       "player_" + std::to_string(played.game), played.game, played.table));
        ASSERT_TRUE(players.back());
        ASSERT_TRUE(playToResult([] {}, players));
        EXPECT_EQ(players.back()->betsConfirmed(), 2);
        done.push_back(std::move(players.back()));
    }
    EXPECT_EQ(done[0]->stageSeconds().at(3), 1u);
    EXPECT_EQ(done[1]->stageSeconds(), (std::map<int, uint32_t>{{3, 1}, {4, 1}, {5, 2}}));
    engine::Log::setSilenced(false);
    std::string log;
    EXPECT_EQ(program.stop(&log), 0);
    EXPECT_NE(log.find("bowl opened"), std::string::npos);
    EXPECT_EQ(log.find("refused"), std::string::npos);
    for (const auto& player : done) {
        SCOPED_TRACE(player->name());
        expectStoredResult(folder.path() + "data", *player, player.get() != done.back().get());
    }
}
