// The tables' end-to-end road: the hall served on the test's clock, the demo player
// seated through the hub, a second player of the test's own and the scripted tournament reply.
#include "tables/common/support/TableRoad.h"

#include <algorithm>
#include <chrono>

#include "engine/Stage.h"
#include "lobby/RoomScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

namespace table_road {

// A real client is driven against a hall served inside the test, with both moved forward together
// by step(). openHall() has to come first, as it creates the hall that the stepping, the guests
// and the message counts use; scripted tables take their reply from the fixture's other server
// instead. The seating calls note how many messages the hall has received, act through the hub,
// await the sit request after that mark and then step until the table lists players. A Guest talks
// to the same hall over two connections of its own. The free functions turn card items, packets
// and player records into values a test can compare or send.
std::string gameName(const ::testing::TestParamInfo<Game>& info) {
    return info.param.name;
}

std::vector<StructCard> recordsOf(const std::vector<CardItem*>& items) {
    std::vector<StructCard> cards;
    for (CardItem* card : items)
        cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                           static_cast<uint8_t>(card->getCardType()));
    return cards;
}

std::vector<StructCard> sorted(std::vector<StructCard> cards) {
    // Flags take no part in the order, so cards that differ only in their flag may come out either
    // way round.
    std::sort(cards.begin(), cards.end(), [](const StructCard& a, const StructCard& b) {
        return a.number != b.number ? a.number < b.number : a.suit < b.suit;
    });
    return cards;
}

std::unique_ptr<mp::protocol::MpMessage> asMessage(const testserver::Packet& packet) {
    auto message = std::make_unique<mp::protocol::MpMessage>(static_cast<unsigned>(packet.type()));
    for (const auto& param : packet.params())
        message->addComponent(static_cast<unsigned>(param.tag), param.value.data(),
                              static_cast<int>(param.value.size()));
    return message;
}

std::vector<StructCard> withFlags(const StructTaLaPlayer& player, std::initializer_list<uint8_t> flags) {
    std::vector<StructCard> cards;
    for (const StructCard& card : player.cards) {
        // The flag selects the card but is not passed on to the new record, so the result can be
        // compared with cards built from number and suit alone.
        if (std::find(flags.begin(), flags.end(), card.flag) != flags.end())
            cards.emplace_back(card.number, card.suit);
    }
    return cards;
}

Guest::Guest(uint16_t lobbyPort, uint16_t gamePort, std::string name)
    : m_lobby(lobbyPort), m_game(gamePort), m_name(std::move(name)) {
    m_token = m_lobby.registerAndSignIn(m_name, "secret1", kKey);
}

bool Guest::send(uint32_t type, const std::function<void(testserver::Packet&)>& tags) {
    testserver::Packet packet(type);
    // The token goes in before tags runs, so callers add just their own fields and the token stays
    // first.
    packet.text(0, m_token);
    if (tags)
        tags(packet);
    return m_game.send(packet);
}

testserver::Packet Guest::sit(uint32_t tableId) {
    send(30, [tableId](testserver::Packet& p) { p.u32(32, tableId).u32(54, 1); });
    // The millions of a table id name its game, so an id of 12345678 belongs to game 12. For a
    // game the catalogue does not list, the wait is for type 0.
    const testserver::GameInfo* info = testserver::HallCatalogue::game(static_cast<int>(tableId / 1000000));
    return m_game.nextOfType(info ? info->joinReply : 0);
}

testserver::Packet Guest::nextOfType(int64_t type) {
    return m_game.nextOfType(type);
}

std::string seatedPlayers(int game, const std::vector<std::string>& names, uint8_t playState) {
    const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
    std::string players;
    for (size_t i = 0; i < names.size(); ++i) {
        testserver::SeatedPlayer player;
        player.userName = names[i];
        player.fullName = names[i];
        player.seat = static_cast<uint8_t>(i);
        player.host = i == 0;
        player.playState = playState;
        // The game's form decides how a player is packed, so the game must be one the catalogue
        // lists. The packed players are simply joined, in seat order.
        players += testserver::HallCatalogue::packPlayer(player, info->form);
    }
    return players;
}

testserver::Packet tournamentReply(int game, uint32_t matchStart, uint32_t matchesLeft, bool seated,
                                   uint8_t sitPermission) {
    const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
    const std::string players =
        seatedPlayers(game, seated ? std::vector<std::string>{"bot_1", testserver::Accounts::kDemoName}
                                   : std::vector<std::string>{"bot_1", "bot_2"});
    // The arguments decide the reply type, the players and tags 54, 107 and 178; the other tags
    // are the same for every reply.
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

TableRoad::TableRoad() : HubRoad(kKey) {}

TableRoad::~TableRoad() = default;

void TableRoad::openHall(int bots, const std::function<void(testserver::HallSettings&)>& adjust) {
    m_millis = 0;
    served =
        std::make_unique<testing_hall::ServedHall>(kKey, [this, bots, adjust](testserver::HallSettings& s) {
            // The hall's time is read from m_millis, which stands still until step() adds to it,
            // so timeouts in the hall depend on frames stepped and not on how fast the machine
            // runs.
            s.clock = [this] {
                return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_millis.load()));
            };
            s.games.botsPerNewTable = bots;
            s.games.seed = 7;
            // adjust runs last, so a test can override the clock, the bots and the seed set above.
            if (adjust)
                adjust(s);
        });
    served->server.keepRecords(true);
    useHallAt(served->server.port());
    hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
    // A fatal failure here leaves just this function; run() and runUntil() check HasFatalFailure()
    // so that they do not go on stepping after it.
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, kWait))
        << message();
}

uint32_t TableRoad::tableId(int game, int room, int table) {
    return testserver::HallCatalogue::tableId(
        testserver::TablePlace{static_cast<uint8_t>(game), kLevel, room, table});
}

BaseGameScene* TableRoad::sitAtTable(int game, int room) {
    if (game == 22)
        return joinTableOf(tableId(game, room));
    // The mark is taken before the hub acts, so a sit request left from an earlier seating is not
    // mistaken for the new one.
    const size_t before = hallSeen();
    hub->replaceScene(kSceneRoom, game, "1");
    if (!roomsStand())
        return nullptr;
    RoomScene* rooms = dynamic_cast<RoomScene*>(hub->getCurrentScene());
    // Rooms count from 1 and buttons from 0, so room 1 taps button 0. roomsStand() has already
    // made sure that all the buttons are there.
    EXPECT_TRUE(rig.tap(rooms->getRoomButtons()[static_cast<size_t>(room - 1)]));
    awaitOn(30, before);
    EXPECT_TRUE(runUntil([&] { return tableRuns(); })) << message();
    return table();
}

BaseGameScene* TableRoad::joinTableOf(uint32_t id) {
    const size_t before = hallSeen();
    // This way in does not pass through the room list, so the game listener's address is given to
    // the client by hand.
    UserInfo::getInstance()->setGameIp("127.0.0.1");
    UserInfo::getInstance()->setGamePort(std::to_string(served->server.port(testserver::Listener::Game)));
    hub->progressJoinTable(static_cast<int>(id), false, 0);
    awaitOn(30, before);
    EXPECT_TRUE(runUntil([&] { return tableRuns(); })) << message();
    return table();
}

BaseGameScene* TableRoad::signInAgainAt(uint32_t id) {
    MpClientManager::getInstance()->disconnect(false);
    // One second is 40 steps, in which the client and the hall can both take in the dropped
    // connection before the new sign-in.
    run(1.0);
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    quietFrame();
    const size_t before = hallSeen();
    hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
    // The id is not given to the hub anywhere here. Finding it in tag 32 of the sit request, as
    // four big-endian bytes, shows that the client learned the table from the sign-in reply.
    EXPECT_EQ(awaitOn(30, before).value(32), testserver::bigEndian(id, 4));
    EXPECT_TRUE(runUntil([&] { return tableRuns(); })) << message();
    return table();
}

BaseGameScene* TableRoad::scriptedTableOf(uint32_t tableId, const testserver::Packet& reply) {
    UserInfo* user = UserInfo::getInstance();
    user->setTokenId("token-9");
    user->setUserName(testserver::Accounts::kDemoName);
    // The scripted server's names go through the fixture's own resolver.
    user->setGameIp("lobby.test");
    user->setGamePort(std::to_string(server.port(testserver::Listener::Game)));
    // The reply is registered before the hub asks for the table, so it is ready when request 30
    // arrives.
    server.respond(30, std::vector<testserver::Output>{testserver::Output::message(reply)});
    hub->replaceScene(kSceneMain, 0, "");
    hub->progressJoinTable(static_cast<int>(tableId), false, 0);
    // runUntil() would step the served hall, which need not exist for a scripted table. The wait
    // ends as soon as the table scene runs, without asking for listed players.
    EXPECT_TRUE(quietUntil([&] { return table() != nullptr; }, kWait)) << message();
    return table();
}

BaseGameScene* TableRoad::table() {
    return dynamic_cast<BaseGameScene*>(rig.scene());
}

bool TableRoad::tableRuns() {
    return table() && table()->listedPlayers() > 0;
}

std::unique_ptr<Guest> TableRoad::guest(const std::string& name) {
    auto g =
        std::make_unique<Guest>(served->server.port(), served->server.port(testserver::Listener::Game), name);
    // A failed sign-in is reported without ending the test, and the guest is returned all the
    // same.
    EXPECT_TRUE(g->signedIn()) << name;
    return g;
}

void TableRoad::fixNextDeal(const std::vector<testserver::games::Card>& cards) {
    // The table id comes from the client's own user record, so the demo player must be seated
    // before the deal is set.
    served->hall->fixNextDeal(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()), cards);
}

void TableRoad::step() {
    // The order matters: the clock moves first, tick() then yields what has fallen due, and that
    // is posted before the client's frame. At 25 ms a step, 40 steps make a second.
    m_millis += 25;
    served->server.post(served->hall->tick());
    quietFrame();
}

void TableRoad::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.07 seconds is 2.8 frames
    // and runs 3. A time under half a frame, such as 0.01, runs none.
    for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5) && !HasFatalFailure(); ++i)
        step();
}

size_t TableRoad::hallSeen() const {
    return served->server.received().size();
}

testserver::Received TableRoad::awaitOn(uint32_t type, size_t after) {
    return awaitType(served->server, type, after);
}

size_t TableRoad::countOn(uint32_t type, size_t after) const {
    const std::vector<testserver::Received> seen = served->server.received();
    size_t n = 0;
    // after is a count from hallSeen(), which is also the index of the first message that came
    // later. A mark past the end counts zero.
    for (size_t i = after; i < seen.size(); ++i)
        n += seen[i].type == type;
    return n;
}

bool TableRoad::roomsStand() {
    return quietUntil(
        [&] {
            // The scene is looked up afresh in each check, as the room list may not be the current
            // scene yet. It counts as standing once all its buttons exist, no processing box
            // covers it and the last button is fully opaque, so a tap meets a finished list.
            auto* r = dynamic_cast<RoomScene*>(hub->getCurrentScene());
            return r && r->getRoomButtons().size() == testserver::HallCatalogue::kRooms &&
                   !(box()->isVisible() && box()->isEnableProcess()) &&
                   r->getRoomButtons().back()->getOpacity() == 255;
        },
        kWait);
}

}  // namespace table_road
