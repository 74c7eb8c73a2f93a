// The hall's card tables without sockets, on a clock the test moves: dealing, turns, refusals,
// time-outs, results and money, leaving, rejoining and watching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDesk.h"

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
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

// Moves the clock a second at a time until the player hears a result, at most `limit` seconds.
std::vector<Packet> untilResult(GameDesk& desk, const DeskPlayer& player, int limit = 3000) {
    std::vector<Packet> heard;
    for (int second = 0; second < limit; ++second) {
        for (Packet& packet : desk.take(player))
            heard.push_back(packet);
        if (!GameDesk::ofType(heard, 265).empty())
            return heard;
        desk.advance(1000ms);
    }
    return heard;
}

}  // namespace

TEST(HallGames, TienLenWithBotsRunsToAResultOnTimeOuts) {
    GameDesk desk(withBots(3));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 16201001);
    auto joined = GameDesk::ofType(desk.take(ann), 52);
    ASSERT_EQ(joined.size(), 1u);
    desk.send(ann, 40);
    const std::vector<Packet> heard = untilResult(desk, ann);
    const auto results = GameDesk::ofType(heard, 265);
    ASSERT_EQ(results.size(), 1u);
    for (const std::string& line : desk.takeLog()) {
        if (line.find("refused") != std::string::npos)
            ADD_FAILURE() << line;
    }
}
