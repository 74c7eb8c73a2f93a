// Whole games at the hall's card tables over loopback: scripted players on the client's polled
// client, deciding with the client's rule engines and hand readings, play each of the ten
// games with bots, alone and two at one table, from ready to the result, on a hall clock the test
// moves. The hall refuses none of their moves, and the balances of the result are those the hall
// stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "support/ClockedHall.h"
#include "support/HallProcess.h"
#include "support/TablePlayer.h"

using testing_hall::ClockedHall;
using testing_hall::playToResult;
using testing_hall::TablePlayer;
using namespace std::chrono_literals;

namespace {

const char kKey[] = "tables-test-key";

std::string registerAndSignIn(uint16_t port, const std::string& name) {
    return testing_hall::registerAndSignIn(port, name, kKey);
}

struct Game {
    const char* name;  // of the test: no digits only, which the test discovery would take for an index
    int id;
};
const Game kGames[] = {
    {"Sam", 12},     {"TienLen", 16},        {"TienLenByPlaces", 20},
    {"TaLa", 15},    {"TaLaEightCards", 22}, {"Lieng", 9},
    {"Poker", 11},   {"XiTo", 17},           {"BaCay", 1},
    {"XiDzach", 19},
};

}  // namespace

class HallTables : public ::testing::TestWithParam<Game> {
protected:
    void SetUp() override { engine::Log::setSilenced(true); }
    void TearDown() override { engine::Log::setSilenced(false); }

    void play(int humans, int bots) {
        ClockedHall hall(kKey, bots);
        const Game game = GetParam();
        const uint32_t table = static_cast<uint32_t>(game.id) * 1000000u + 201001u;
        std::vector<std::unique_ptr<TablePlayer>> players;
        for (int i = 0; i < humans; ++i) {
            const std::string name = "player_" + std::to_string(i + 1);
            const std::string token = hall.signIn(name);
            ASSERT_FALSE(token.empty());
            players.push_back(std::make_unique<TablePlayer>(name, token, game.id));
            ASSERT_TRUE(players.back()->connect(hall.served->server.port(testserver::Listener::Game)));
            ASSERT_TRUE(players.back()->sit(table, testserver::HallCatalogue::game(game.id)->joinReply));
        }
        for (auto& player : players)
            player->ready();
        ASSERT_TRUE(playToResult([&] { hall.second(); }, players));
        const std::vector<std::string> refused = hall.refused();
        EXPECT_TRUE(refused.empty()) << refused.front();
        testserver::Accounts accounts(hall.served->folder.path() + "data");
        for (const auto& player : players) {
            SCOPED_TRACE(player->name());
            // Lieng has one betting round and a Xi Dzach player may stand on his deal: a single
            // move may be the whole game.
            EXPECT_GT(player->moves(), game.id == 9 || game.id == 19 ? 0 : 1);
            const auto balances = player->balances();
            for (const auto& other : players) {
                ASSERT_TRUE(balances.count(other->name()));
                EXPECT_EQ(accounts.find(other->name())->freeBalance, balances.at(other->name()));
            }
        }
        EXPECT_TRUE(hall.served->server.problems().empty());
    }
};

TEST_P(HallTables, OnePlayerWithBotsPlaysAWholeGame) {
    play(1, 3);
}

TEST_P(HallTables, TwoPlayersAtOneTablePlayAWholeGame) {
    play(2, 2);
}

INSTANTIATE_TEST_SUITE_P(EachGame, HallTables, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });

// The program keeps time for its tables on the real clock: a bot that thinks no time plays at
// the program's next tick, and a game against it runs to its result, at a shedding table, at
// each betting table, at Ba Cay and at Xi Dzach.
TEST(HallTablesProgram, TicksItsTablesOnTheRealClock) {
    engine::Log::setSilenced(true);
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    testing_hall::HallProcess program(
        TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile,
        {"--bots", "1", "--bot-think-ms", "0", "--seed", "5", "--xi-dzach-deal-seconds", "0"});
    ASSERT_TRUE(program.started()) << program.errors();
    for (const int game : {16, 9, 11, 17, 1, 19}) {
        SCOPED_TRACE(game);
        const std::string name = "player_" + std::to_string(game);
        const std::string token = registerAndSignIn(program.lobbyPort(), name);
        ASSERT_FALSE(token.empty());
        std::vector<std::unique_ptr<TablePlayer>> players;
        players.push_back(std::make_unique<TablePlayer>(name, token, game));
        ASSERT_TRUE(players.back()->connect(program.gamePort()));
        ASSERT_TRUE(players.back()->sit(static_cast<uint32_t>(game) * 1000000u + 201001u,
                                        testserver::HallCatalogue::game(game)->joinReply));
        players.back()->ready();
        EXPECT_TRUE(playToResult([] {}, players));
    }
    engine::Log::setSilenced(false);
    std::string log;
    EXPECT_EQ(program.stop(&log), 0);
    EXPECT_NE(log.find("(result)"), std::string::npos);
    EXPECT_EQ(log.find("refused"), std::string::npos);
}
