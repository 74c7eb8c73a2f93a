// A running game put back from the game hall's own replies, at each of the five tables: a player
// of the test's own plays with the hall's bots, his connection drops in the middle of the game, he
// signs in again (the sign-in reply names his table) and asks for it; the table built from that
// join reply shows the game as it stands. A watcher who enters the running game sees it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "mplib/views/JoinReplies.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "support/RestoreRoad.h"

using namespace table_road;
using testing_hall::WirePeer;

using Cards = std::vector<StructCard>;

TEST_P(SheddingRestoreRoad, APlayerWhoComesBackSeesHisGameAsItStands) {
    // Short turns: the hall moves for the absent player, so the game goes on while he is away.
    openHall(3, [](testserver::HallSettings& s) { s.games.turnSeconds = 2; });
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t id = tableId(GetParam().id);
    const std::string name = "rejoiner_one";
    {
        auto player = guest(name);
        ASSERT_EQ(WirePeer::number(player->sit(id), 1), 0u);
        player->ready();
        ASSERT_EQ(player->nextOfType(260).type(), 260);
        // The bots play on for a while; then the connection drops.
        run(4.0);
    }
    run(4.0);

    // Signed in again, the reply names the table of the running game.
    WirePeer lobby(served->server.port());
    lobby.send(WirePeer::signInRequest(name, "secret1", kKey));
    const testserver::Packet signedIn = lobby.nextOfType(1);
    ASSERT_EQ(WirePeer::number(signedIn, 1), 0u);
    EXPECT_EQ(WirePeer::number(signedIn, 32), id);
    WirePeer game(served->server.port(testserver::Listener::Game));
    game.send(testserver::Packet(30).text(0, WirePeer::value(signedIn, 0)).u32(32, id).u32(54, 1));
    m_lastReply = game.nextOfType(testserver::HallCatalogue::game(GetParam().id)->joinReply);
    ASSERT_EQ(WirePeer::number(m_lastReply, 1), 0u);

    UserInfo::getInstance()->setLstPlayer({});
    SheddingScene* scene = enter(m_lastReply, name, true);
    EXPECT_FALSE(scene->state().watching);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    readPlayers(*asMessage(m_lastReply), players, roomState);
    EXPECT_EQ(UserInfo::getInstance()->getLstPlayer().size(), players.size());
    EXPECT_EQ(scene->_getPlayer(name), 0);
    expectSeatsAsListed(scene, players);
    // Whose turn it is, and what lies on the table.
    const std::string current = currentPlayer();
    if (!current.empty()) {
        EXPECT_EQ(scene->state().currentSeat, scene->_getPlayer(current));
    }
    if (scene->family() == SheddingFamily::SamTienLen) {
        Cards lastCard;
        if (GetParam().id == 12)
            MpJoinTableSamResponseMessage::Reader(*asMessage(m_lastReply)).getLastCard(lastCard);
        else
            MpJoinTableTLMNResponseMessage::Reader(*asMessage(m_lastReply)).getLastCard(lastCard);
        EXPECT_EQ(recordsOf(scene->tablePile()), lastCard);
    } else {
        EXPECT_EQ(scene->state().lastDiscarder, current);
        EXPECT_EQ(scene->state().startingPlayer, WirePeer::value(m_lastReply, 57));
    }
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_P(SheddingRestoreRoad, AWatcherWhoEntersARunningGameSeesItAndWatches) {
    openHall(3);
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t id = tableId(GetParam().id);
    auto player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(id), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    run(2.0);

    auto watcher = guest("watcher_one");
    m_lastReply = watcher->sit(id);
    ASSERT_EQ(WirePeer::number(m_lastReply, 1), 0u);
    SheddingScene* scene = enter(m_lastReply, "watcher_one", false);
    EXPECT_TRUE(scene->state().watching);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    readPlayers(*asMessage(m_lastReply), players, roomState);
    EXPECT_EQ(scene->_getPlayer("watcher_one"), -1);
    expectSeatsAsListed(scene, players);
    // The join toasts the watcher at the Tien len by places and both Ta La tables only.
    const bool toasts = GetParam().id == 20 || GetParam().id == 15 || GetParam().id == 22;
    const auto& queue = ToastLayer::getInstance()->getQueue();
    const std::string playing = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_playing");
    EXPECT_EQ(std::find(queue.begin(), queue.end(), playing) != queue.end(), toasts);
    EXPECT_TRUE(scene->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingRestoreRoad, ::testing::ValuesIn(kGames), gameName);
