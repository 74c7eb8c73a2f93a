// A table invitation end to end: the hub with the real connection manager and resolver against
// the game hall served in the test, where a second player invites from his table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "lobby/RoomScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "shell/support/LotteryRoad.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using hub_road::tagsOf;
using lottery_road::kKey;
using lottery_road::LotteryHall;
using testing_bytes::be32;
using testserver::Listener;
using testserver::Packet;
using testserver::Received;
using Lines = std::vector<std::string>;

TEST_F(LotteryHall, APlayerAtATableInvitesTheOneOnTheRoomScreenWhoAcceptsAndJoins) {
    hub->replaceScene(kSceneRoom, 9, "1");
    // The room screen's bet rooms come first, so that their answer closes no notice.
    auto* room = shown<RoomScene>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(quietUntil([&] { return !room->getRoomButtons().empty() && !box()->isVisible(); }, 800))
        << message();
    testing_hall::WirePeer host(served->server.port());
    const std::string token = host.registerAndSignIn("inviting_host", "secret1", kKey);
    ASSERT_FALSE(token.empty());
    constexpr uint32_t kTable = 9201001;  // Lieng, level 2, room 1
    ASSERT_TRUE(host.send(Packet(30).text(0, token).u32(32, kTable)));
    ASSERT_EQ(host.nextOfType(50).type(), 50);
    ASSERT_TRUE(host.send(Packet(97).text(0, token).text(4, testserver::Accounts::kDemoName)));

    ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 23; }, 800))
        << message();
    testserver::TablePlace place;
    ASSERT_TRUE(testserver::HallCatalogue::placeOfTable(kTable, place));
    // The level's money is xu; the hall names a new account after its user name.
    EXPECT_EQ(message(),
              TextFormat::fill(text("txt_invite_by_player_1"), "inviting_host",
                               WSupport::convertMoneyAndAddDot(testserver::HallCatalogue::bet(place.room))));
    EXPECT_EQ(box()->getButtonLabel(1)->getString(), text("txt_invite_join_room"));
    const size_t before = served->server.received().size();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(user->getGameId(), 9);
    EXPECT_EQ(user->getRoomLevel(), 2);
    EXPECT_EQ(user->getRoomId(), 1);
    EXPECT_EQ(user->getGameIp(), "127.0.0.1");
    EXPECT_EQ(user->getGamePort(), std::to_string(served->server.port(Listener::Game)));

    // The join goes to the game server the invitation named, marked as a join by table kind.
    const Received join = awaitType(served->server, 30, before);
    EXPECT_EQ(join.listener, Listener::Game);
    EXPECT_EQ(tagsOf(join), (std::vector<int32_t>{54, 0, 32}));
    EXPECT_EQ(join.value(54), std::string(1, '\1'));
    EXPECT_EQ(join.value(0), user->getTokenId());
    EXPECT_EQ(join.value(32), be32(kTable));
    // The table of that game takes over from the hub, with both players seated.
    auto table = [this] { return dynamic_cast<LiengScene*>(rig.scene()); };
    ASSERT_TRUE(quietUntil([&] { return table() != nullptr; }, 800)) << message();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    std::vector<std::string> seated;
    for (const auto& player : table()->getPlayers())
        seated.push_back(player.userName);
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (Lines{testserver::Accounts::kDemoName, "inviting_host"}));
}
