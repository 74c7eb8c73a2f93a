// Whole Mau Binh games over loopback: scripted players on the client's polled client arrange
// their hands by the client's readings and play with bots, alone and two at one table, from
// ready to the result on a hall clock the test moves, and against the hall program with its
// bots on the real clock. The hall refuses none of their moves, and the result's balances are
// those it stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "support/ClockedHall.h"
#include "support/HallProcess.h"
#include "support/MauBinhPlayer.h"
#include "tools/testserver/Accounts.h"

using testing_hall::ClockedHall;
using testing_hall::MauBinhPlayer;
using testing_hall::playToResult;

namespace {

const char kKey[] = "mau-binh-test-key";
constexpr uint32_t kTable = 10201001;

std::unique_ptr<MauBinhPlayer> seated(uint16_t lobbyPort, uint16_t gamePort, const std::string& name) {
    const std::string token = testing_hall::registerAndSignIn(lobbyPort, name, kKey);
    if (token.empty())
        return nullptr;
    auto player = std::make_unique<MauBinhPlayer>(name, token);
    if (!player->connect(gamePort) || !player->sit(kTable))
        return nullptr;
    return player;
}

void play(int humans, int bots) {
    engine::Log::setSilenced(true);
    ClockedHall hall(kKey, bots);
    std::vector<std::unique_ptr<MauBinhPlayer>> players;
    for (int i = 0; i < humans; ++i) {
        players.push_back(seated(hall.served->server.port(testserver::Listener::Lobby),
                                 hall.served->server.port(testserver::Listener::Game),
                                 "player_" + std::to_string(i + 1)));
        ASSERT_NE(players.back(), nullptr);
    }
    for (auto& player : players)
        player->ready();
    ASSERT_TRUE(playToResult([&] { hall.second(); }, players));
    engine::Log::setSilenced(false);
    const std::vector<std::string> refused = hall.refused();
    EXPECT_TRUE(refused.empty()) << refused.front();
    testserver::Accounts accounts(hall.served->folder.path() + "data");
    for (const auto& player : players) {
        SCOPED_TRACE(player->name());
        // Every arranged hand stands in order; the others heard done from everyone else.
        EXPECT_GT(player->moves(), 0);
        EXPECT_EQ(player->doneWords(), humans + bots - 1);
        EXPECT_EQ(player->statuses().size(), static_cast<size_t>(humans + bots));
        for (const auto& [name, status] : player->statuses())
            EXPECT_NE(status, 255) << name;
        for (const auto& other : players) {
            ASSERT_TRUE(player->balances().count(other->name()));
            EXPECT_EQ(accounts.find(other->name())->freeBalance, player->balances().at(other->name()));
        }
    }
    EXPECT_TRUE(hall.served->server.problems().empty());
}

}  // namespace

TEST(HallMauBinhTables, OnePlayerWithBotsPlaysAWholeGame) {
    play(1, 3);
}

TEST(HallMauBinhTables, TwoPlayersAtOneTablePlayAWholeGame) {
    play(2, 0);
}

// The program with its bots: a bot that thinks no time arranges at the next tick, and the
// player's game runs to its result.
TEST(HallMauBinhTables, TheHallProgramPlaysItWithItsBots) {
    engine::Log::setSilenced(true);
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    testing_hall::HallProcess program(
        TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile,
        {"--bots", "3", "--bot-think-ms", "0", "--seed", "5", "--mau-binh-deal-seconds", "0"});
    ASSERT_TRUE(program.started()) << program.errors();
    std::vector<std::unique_ptr<MauBinhPlayer>> players;
    players.push_back(seated(program.lobbyPort(), program.gamePort(), "player_one"));
    ASSERT_NE(players.back(), nullptr);
    players.back()->ready();
    EXPECT_TRUE(playToResult([] {}, players));
    EXPECT_EQ(players.back()->statuses().size(), 4u);
    engine::Log::setSilenced(false);
    std::string log;
    EXPECT_EQ(program.stop(&log), 0);
    EXPECT_NE(log.find("(result)"), std::string::npos);
    EXPECT_EQ(log.find("refused"), std::string::npos);
}
