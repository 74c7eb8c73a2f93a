// What the shedding tables' end-to-end tests share: the game hall served in the test on a clock
// of the test's (with the bots and the deck a test gives), the demo player signed in through the
// hub and seated at a table of the given game from the room list (game 22, which the lobby does
// not list, by table id), the rig stepped with the hall's clock in step until the table runs,
// and a second player on connections of the test's own. The tournament tables the hall has none
// of come from the scripted server instead (scriptedTable).
// Header only: only the threaded tests, which link the hall, use it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/RoomScene.h"
#include "mplib/connection/MpClientManager.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/shedding/SheddingScene.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/games/Deck.h"

namespace table_road {

constexpr const char* kKey = "table-road-key";
// The bound of every wait, in frames (40 a second).
constexpr int kWait = 800;
// The room level the fixture plays at (chips, four seats; Sam five) and the bet rooms' count.
constexpr uint8_t kLevel = 3;

struct Game {
    const char* name;  // no digits only: the test discovery would take it for an index
    int id;
};
inline constexpr Game kGames[] = {
    {"Sam", 12}, {"TienLen", 16}, {"TienLenByPlaces", 20}, {"TaLa", 15}, {"TaLaEightCards", 22}};

inline std::string gameName(const ::testing::TestParamInfo<Game>& info) {
    return info.param.name;
}

// The cards of a table's card items as records, in their order.
inline std::vector<StructCard> recordsOf(const std::vector<CardItem*>& items) {
    std::vector<StructCard> cards;
    for (CardItem* card : items)
        cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                           static_cast<uint8_t>(card->getCardType()));
    return cards;
}

// Cards in one order (by number, then suit), for comparing rows whatever their order.
inline std::vector<StructCard> sorted(std::vector<StructCard> cards) {
    std::sort(cards.begin(), cards.end(), [](const StructCard& a, const StructCard& b) {
        return a.number != b.number ? a.number < b.number : a.suit < b.suit;
    });
    return cards;
}

// A second player of the test's own: signed in on the lobby port, at the tables on the game
// port, every request with his token first.
class Guest {
public:
    Guest(uint16_t lobbyPort, uint16_t gamePort, std::string name)
        : m_lobby(lobbyPort), m_game(gamePort), m_name(std::move(name)) {
        m_token = m_lobby.registerAndSignIn(m_name, "secret1", kKey);
    }
    bool signedIn() const { return !m_token.empty() && m_game.connected(); }
    const std::string& name() const { return m_name; }
    const std::string& token() const { return m_token; }

    // A request of the type with the token first; `tags` adds the rest.
    bool send(uint32_t type, const std::function<void(testserver::Packet&)>& tags = {}) {
        testserver::Packet packet(type);
        packet.text(0, m_token);
        if (tags)
            tags(packet);
        return m_game.send(packet);
    }
    // Sits (or watches) at the table; the join reply, of type -1 when none came.
    testserver::Packet sit(uint32_t tableId) {
        send(30, [tableId](testserver::Packet& p) { p.u32(32, tableId).u32(54, 1); });
        const testserver::GameInfo* info =
            testserver::HallCatalogue::game(static_cast<int>(tableId / 1000000));
        return m_game.nextOfType(info ? info->joinReply : 0);
    }
    void ready() { send(40); }
    void leave() { send(42); }
    // The next message of the type on the game port (others skipped), type -1 when none came.
    testserver::Packet nextOfType(int64_t type) { return m_game.nextOfType(type); }

private:
    testing_hall::WirePeer m_lobby;
    testing_hall::WirePeer m_game;
    std::string m_name;
    std::string m_token;
};

// A tournament table's join reply of the scripted server for the game: two players seated, the
// first one hosting (bot_1 and the demo player when `seated`, else bot_1 and bot_2), the match
// countdown's start in tag 107 and the matches left in tag 178.
inline testserver::Packet tournamentReply(int game, uint32_t matchStart, uint32_t matchesLeft, bool seated,
                                          uint8_t sitPermission) {
    const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
    std::string players;
    const std::vector<std::string> names =
        seated ? std::vector<std::string>{"bot_1", testserver::Accounts::kDemoName}
               : std::vector<std::string>{"bot_1", "bot_2"};
    for (size_t i = 0; i < names.size(); ++i) {
        testserver::SeatedPlayer player;
        player.userName = names[i];
        player.fullName = names[i];
        player.seat = static_cast<uint8_t>(i);
        player.host = i == 0;
        players += testserver::HallCatalogue::packPlayer(player, info->form);
    }
    return testserver::Packet(info->joinReply)
        .u32(1, 0)
        .u8(37, 1)
        .u32(18, 100)
        .u32(55, 100)
        .bytes(39, players)
        .u32(32, 5001)
        .u8(105, 1)
        .u8(54, sitPermission)
        .u32(107, matchStart)
        .u32(178, matchesLeft);
}

class TableRoad : public hub_road::HubRoad {
public:
    TableRoad() : HubRoad(kKey) {}

    // Starts the hall (the bots a new table seats, the hall's settings as `adjust` changes them),
    // points the client at it and signs the demo player in through the hub.
    void openHall(int bots, const std::function<void(testserver::HallSettings&)>& adjust = {}) {
        m_millis = 0;
        served = std::make_unique<testing_hall::ServedHall>(
            kKey, [this, bots, adjust](testserver::HallSettings& s) {
                s.clock = [this] {
                    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_millis.load()));
                };
                s.games.botsPerNewTable = bots;
                s.games.seed = 7;
                if (adjust)
                    adjust(s);
            });
        served->server.keepRecords(true);
        useHallAt(served->server.port());
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, kWait))
            << message();
    }

    // The id of a table of the game at the fixture's level: room 1 to 6, table 1 onwards.
    static uint32_t tableId(int game, int room = 1, int table = 1) {
        return testserver::HallCatalogue::tableId(
            testserver::TablePlace{static_cast<uint8_t>(game), kLevel, room, table});
    }

    // Sits the demo player at a table of the game: from the room list of the game (the bet room
    // `room`, 1 to 6), game 22 by the table id of its room's first table; steps until the table
    // runs (its join reply handled). The table, or null.
    SheddingScene* sitAt(int game, int room = 1) {
        if (game == 22)
            return joinTable(tableId(game, room));
        const size_t before = hallSeen();
        hub->replaceScene(kSceneRoom, game, "1");
        if (!roomsStand())
            return nullptr;
        RoomScene* rooms = dynamic_cast<RoomScene*>(hub->getCurrentScene());
        EXPECT_TRUE(rig.tap(rooms->getRoomButtons()[static_cast<size_t>(room - 1)]));
        awaitOn(30, before);
        EXPECT_TRUE(runUntil([&] { return table() && !table()->allPlayers().empty(); })) << message();
        return table();
    }

    // The demo player comes to the table of the id through the hub (he sits, or watches a full
    // or running table); steps until the table runs. The table, or null.
    SheddingScene* joinTable(uint32_t id) {
        const size_t before = hallSeen();
        UserInfo::getInstance()->setGameIp("127.0.0.1");
        UserInfo::getInstance()->setGamePort(std::to_string(served->server.port(testserver::Listener::Game)));
        hub->progressJoinTable(static_cast<int>(id), false, 0);
        awaitOn(30, before);
        EXPECT_TRUE(runUntil([&] { return table() && !table()->allPlayers().empty(); })) << message();
        return table();
    }

    // The demo player's connection drops in the middle of a game at the table of the id; he signs
    // in again through the hub, whose sign-in reply names the table and sits him back; steps until
    // the table runs again. The table, or null.
    SheddingScene* signInAgain(uint32_t id) {
        MpClientManager::getInstance()->disconnect(false);
        run(1.0);
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        quietFrame();
        const size_t before = hallSeen();
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        EXPECT_EQ(awaitOn(30, before).value(32), testserver::bigEndian(id, 4));
        EXPECT_TRUE(runUntil([&] { return table() && !table()->allPlayers().empty(); })) << message();
        return table();
    }

    // A table scene that comes from the scripted server: its reply to the sit request is
    // `reply`, pushed when the hub asks for the table of the id.
    SheddingScene* scriptedTable(uint32_t tableId, const testserver::Packet& reply) {
        UserInfo* user = UserInfo::getInstance();
        user->setTokenId("token-9");
        user->setUserName(testserver::Accounts::kDemoName);
        // The scripted server's names go through the fixture's own resolver.
        user->setGameIp("lobby.test");
        user->setGamePort(std::to_string(server.port(testserver::Listener::Game)));
        server.respond(30, std::vector<testserver::Output>{testserver::Output::message(reply)});
        hub->replaceScene(kSceneMain, 0, "");
        hub->progressJoinTable(static_cast<int>(tableId), false, 0);
        EXPECT_TRUE(quietUntil([&] { return table() != nullptr; }, kWait)) << message();
        return table();
    }

    // The running table, or null while another scene runs.
    SheddingScene* table() { return dynamic_cast<SheddingScene*>(rig.scene()); }
    template <class Table>
    Table* tableAs() {
        return dynamic_cast<Table*>(rig.scene());
    }

    // A second player, signed in; he sits with guest->sit(table id).
    std::unique_ptr<Guest> guest(const std::string& name) {
        auto g = std::make_unique<Guest>(served->server.port(),
                                         served->server.port(testserver::Listener::Game), name);
        EXPECT_TRUE(g->signedIn()) << name;
        return g;
    }

    // The order of the next deal at the table the demo player sits at.
    void fixNextDeal(const std::vector<testserver::games::Card>& cards) {
        served->hall->fixNextDeal(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()), cards);
    }

    // One frame, the hall's clock moved with the rig's (25 ms) and what fell due on it sent.
    void step() {
        m_millis += 25;
        served->server.post(served->hall->tick());
        quietFrame();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5) && !HasFatalFailure(); ++i)
            step();
    }
    // Steps until pred() holds (checked before each); whether it did.
    template <class Pred>
    bool runUntil(Pred pred, int maxFrames = kWait) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            step();
            if (HasFatalFailure())
                return false;
        }
        return pred();
    }

    // What the hall has seen: the count, and the first message of the type after `after`.
    size_t hallSeen() const { return served->server.received().size(); }
    testserver::Received awaitOn(uint32_t type, size_t after) {
        return awaitType(served->server, type, after);
    }
    size_t countOn(uint32_t type, size_t after = 0) const {
        const std::vector<testserver::Received> seen = served->server.received();
        size_t n = 0;
        for (size_t i = after; i < seen.size(); ++i)
            n += seen[i].type == type;
        return n;
    }

    std::unique_ptr<testing_hall::ServedHall> served;

private:
    bool roomsStand() {
        return quietUntil(
            [&] {
                auto* r = dynamic_cast<RoomScene*>(hub->getCurrentScene());
                return r && r->getRoomButtons().size() == testserver::HallCatalogue::kRooms &&
                       !(box()->isVisible() && box()->isEnableProcess()) &&
                       r->getRoomButtons().back()->getOpacity() == 255;
            },
            kWait);
    }

    std::atomic<int64_t> m_millis{0};
};

}  // namespace table_road
