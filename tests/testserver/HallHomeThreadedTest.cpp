// The game hall's answers for the lobby's home screen over loopback: the game list in the hall's
// own order with its jackpot games, the jackpot amounts growing from answer to answer, and the
// floating Tai Xiu's room request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallCatalogue.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Hall;
using testserver::Packet;

namespace {

const char kKey[] = "home-test-key";

struct Home {
    ServedHall served{kKey};
    WirePeer peer{served.server.port()};
    std::string token = peer.registerAndSignIn("home_player", "secret1", kKey);

    Packet ask(uint32_t type, int64_t reply) {
        peer.send(Packet(type).text(0, token));
        return peer.nextOfType(reply);
    }
};

}  // namespace

TEST(HallHome, TheGameListNamesEveryGameInTheHallsOrderWithItsJackpotGames) {
    Home home;
    const Packet list = home.ask(10, 11);
    EXPECT_EQ(WirePeer::number(list, 1), 0u);
    const std::string ids = WirePeer::value(list, 26);
    std::vector<int> named(ids.begin(), ids.end());
    std::vector<int> catalogue;
    for (const auto& game : testserver::HallCatalogue::games())
        catalogue.push_back(game.id);
    // Sam first, and not ascending: the client must keep the order it is given.
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front(), 12);
    EXPECT_FALSE(std::is_sorted(named.begin(), named.end()));
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, catalogue);
    EXPECT_EQ(WirePeer::value(list, 18), (std::string{14, 12}));
}

TEST(HallHome, TheJackpotsGrowFromOneAnswerToTheNext) {
    Home home;
    const std::string first = WirePeer::value(home.ask(215, 216), 18);
    const std::string second = WirePeer::value(home.ask(215, 216), 18);
    EXPECT_EQ(first, "14:1501250|12:250500|");
    EXPECT_EQ(second, "14:1502500|12:251000|");
}

TEST(HallHome, TheFloatingTaiXiusRoomsAreAnsweredAndItsTablesJoined) {
    Home home;
    home.peer.send(Packet(12).text(0, home.token).u8(27, Hall::kMiniTaiXiu).u8(28, 2));
    const Packet rooms = home.peer.nextOfType(13);
    EXPECT_EQ(WirePeer::number(rooms, 1), 0u);
    home.peer.send(Packet(30).text(0, home.token).u32(32, Hall::kMiniGameTables[0]).u8(54, 1));
    EXPECT_EQ(WirePeer::number(home.peer.nextOfType(178), 1), 0u);
}

TEST(HallHome, AnswersOutsideASignInAreRefused) {
    Home home;
    home.token = "no-such-token";
    EXPECT_EQ(WirePeer::number(home.ask(215, 216), 1), Hall::kNotSignedIn);
}
