// What the tables' end-to-end tests share: the game hall served in the test on a clock
// of the test's (with the bots and the deck a test gives), the demo player signed in through the
// hub and seated at a table of the given game from the room list (game 22, which the lobby does
// not list, by table id), the rig stepped with the hall's clock in step until the table runs,
// and a second player on connections of the test's own. The tournament tables the hall has none
// of come from the scripted server instead (scriptedTable).
// Every table family's threaded tests, which link the hall, use it; the bodies live in the table
// tests' common support library. The seating calls hand the table back as any table class
// (sitAt<SheddingScene>(12)); table() is the running table as the base all tables share.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mplib/StructTaLaPlayer.h"
#include "shell/support/HubRoad.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/CardItem.h"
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

std::string gameName(const ::testing::TestParamInfo<Game>& info);

// The cards of a table's card items as records, in their order.
std::vector<StructCard> recordsOf(const std::vector<CardItem*>& items);

// Cards in one order (by number, then suit), for comparing rows whatever their order.
std::vector<StructCard> sorted(std::vector<StructCard> cards);

// The hall's packet as the client's connection hands it over.
std::unique_ptr<mp::protocol::MpMessage> asMessage(const testserver::Packet& packet);

// The cards of a record with one of the flag bytes.
std::vector<StructCard> withFlags(const StructTaLaPlayer& player, std::initializer_list<uint8_t> flags);

// The players and the room state of a join reply.
template <class View>
void read(const BaseGameScene::Message& message, std::vector<StructTaLaPlayer>& players, uint8_t& roomState) {
    const typename View::Reader reply(message);
    reply.getLstPlayer(players);
    reply.getStateRoom(roomState);
}

// A second player of the test's own: signed in on the lobby port, at the tables on the game
// port, every request with his token first.
class Guest {
public:
    Guest(uint16_t lobbyPort, uint16_t gamePort, std::string name);
    bool signedIn() const { return !m_token.empty() && m_game.connected(); }
    const std::string& name() const { return m_name; }
    const std::string& token() const { return m_token; }

    // A request of the type with the token first; `tags` adds the rest.
    bool send(uint32_t type, const std::function<void(testserver::Packet&)>& tags = {});
    // Sits (or watches) at the table; the join reply, of type -1 when none came.
    testserver::Packet sit(uint32_t tableId);
    void ready() { send(40); }
    void leave() { send(42); }
    // The next message of the type on the game port (others skipped), type -1 when none came.
    testserver::Packet nextOfType(int64_t type);
    // The messages that have come on the game port so far, without waiting.
    std::vector<testserver::Packet> arrived() { return m_game.arrived(); }

private:
    testing_hall::WirePeer m_lobby;
    testing_hall::WirePeer m_game;
    std::string m_name;
    std::string m_token;
};

// A tournament table's join reply of the scripted server for the game: two players seated, the
// first one hosting (bot_1 and the demo player when `seated`, else bot_1 and bot_2), the match
// countdown's start in tag 107 and the matches left in tag 178.
// The players of a join reply packed in the game's form: each name seated in its order, the
// first one hosting, each with the playing-state byte.
std::string seatedPlayers(int game, const std::vector<std::string>& names, uint8_t playState = 0);

testserver::Packet tournamentReply(int game, uint32_t matchStart, uint32_t matchesLeft, bool seated,
                                   uint8_t sitPermission);

class TableRoad : public hub_road::HubRoad {
public:
    TableRoad();
    ~TableRoad() override;

    // Starts the hall (the bots a new table seats, the hall's settings as `adjust` changes them),
    // points the client at it and signs the demo player in through the hub.
    void openHall(int bots, const std::function<void(testserver::HallSettings&)>& adjust = {});

    // The id of a table of the game at the fixture's level: room 1 to 6, table 1 onwards.
    static uint32_t tableId(int game, int room = 1, int table = 1);

    // Sits the demo player at a table of the game: from the room list of the game (the bet room
    // `room`, 1 to 6), game 22 by the table id of its room's first table; steps until the table
    // runs (its join reply handled). The table as `Table`, or null.
    template <class Table = BaseGameScene>
    Table* sitAt(int game, int room = 1) {
        return dynamic_cast<Table*>(sitAtTable(game, room));
    }

    // The demo player comes to the table of the id through the hub (he sits, or watches a full
    // or running table); steps until the table runs. The table as `Table`, or null.
    template <class Table = BaseGameScene>
    Table* joinTable(uint32_t id) {
        return dynamic_cast<Table*>(joinTableOf(id));
    }

    // The demo player's connection drops in the middle of a game at the table of the id; he signs
    // in again through the hub, whose sign-in reply names the table and sits him back; steps until
    // the table runs again. The table as `Table`, or null.
    template <class Table = BaseGameScene>
    Table* signInAgain(uint32_t id) {
        return dynamic_cast<Table*>(signInAgainAt(id));
    }

    // A table scene that comes from the scripted server: its reply to the sit request is
    // `reply`, pushed when the hub asks for the table of the id. The table as `Table`, or null.
    template <class Table = BaseGameScene>
    Table* scriptedTable(uint32_t tableId, const testserver::Packet& reply) {
        return dynamic_cast<Table*>(scriptedTableOf(tableId, reply));
    }

    // The running table, or null while another scene runs.
    BaseGameScene* table();
    template <class Table>
    Table* tableAs() {
        return dynamic_cast<Table*>(rig.scene());
    }

    // A second player, signed in; he sits with guest->sit(table id).
    std::unique_ptr<Guest> guest(const std::string& name);

    // The order of the next deal at the table the demo player sits at.
    void fixNextDeal(const std::vector<testserver::games::Card>& cards);

    // One frame, the hall's clock moved with the rig's (25 ms) and what fell due on it sent.
    void step();
    void run(double seconds);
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
    size_t hallSeen() const;
    testserver::Received awaitOn(uint32_t type, size_t after);
    size_t countOn(uint32_t type, size_t after = 0) const;

    std::unique_ptr<testing_hall::ServedHall> served;

private:
    BaseGameScene* sitAtTable(int game, int room);
    BaseGameScene* joinTableOf(uint32_t id);
    BaseGameScene* signInAgainAt(uint32_t id);
    BaseGameScene* scriptedTableOf(uint32_t tableId, const testserver::Packet& reply);
    // Whether a table runs with its join reply handled (its players listed).
    bool tableRuns();
    bool roomsStand();

    std::atomic<int64_t> m_millis{0};
};

}  // namespace table_road
