// The game hall's lobby database across restarts: residents, relations, days and balances kept,
// damaged older files that stop the first start and stay as they are, resident names that cannot
// be registered, and the hall program keeping friends and balances.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "support/HallProcess.h"
#include "support/LobbyHall.h"
#include "tools/testserver/HallLobby.h"
#include "tools/testserver/HallStore.h"

using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallLobby;
using testserver::HallStore;
using testserver::Packet;
using testserver::Resident;
using testserver::Residents;
using namespace lobby_hall;

// Stops and restarts halls on one data folder and checks that what clients changed before is still
// served afterwards. The tests either restart a hall inside the test process, start Hall directly
// on a folder holding older text files, or run the hall program as a process of its own. The first
// run has to end before the next one opens the same folder, which is why clients and processes
// live in inner scopes. Expected balances are the demo account's starting amounts plus each gain
// and minus each payment made so far.
TEST(HallLobby, ResidentsRelationsDaysAndBalancesSurviveARestart) {
    Lobby lobby;
    {
        // The client lives in this inner scope, so its connection is gone before the hall
        // restarts; a new one signs in afterwards.
        Client player = demo(lobby);
        ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident10")), 1), 0u);
        ASSERT_EQ(number(player.ask(player.request(169)), 1), 0u);
        ASSERT_EQ(number(player.ask(player.request(171).u32(80, 3)), 1), 0u);
    }
    // Looked at while the hall is running, because SQLite normally removes its write-ahead log
    // when the last connection closes. The log holds the same kind of data as the database, so
    // both must be readable by the owner alone.
    for (const std::string file : {HallStore::kFileName, "hall.db-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(lobby.path(file).c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    // One hour keeps the clock within the same day, so the check-in made before the restart must
    // still block another.
    lobby.now += 3600;
    lobby.served.restart();
    Client player = demo(lobby);
    // The roster stored on the first start is the one served.
    const Packet resident = player.ask(player.request(28).text(4, "resident07").u8(54, 0).u8(27, 0));
    // The roster index starts at zero, so resident07 is entry 6.
    EXPECT_EQ(value(resident, 21), be(testserver::Residents::roster()[6].numbers.level, 2));
    const std::vector<StructFriend> friends =
        friendRows(player.ask(player.request(108).u8(54, 0).u32(70, 0)));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userName, "resident10");
    EXPECT_EQ(number(player.ask(player.request(169)), 1), HallLobby::kCheckedInToday);
    const Packet market = player.ask(player.request(167));
    // The 5 chips come from the check-in and the 3 from the purchase, both made before the
    // restart.
    EXPECT_EQ(number(market, 80), kDemoGold + 5 + 3);
    // The season's end stays where the first run put it.
    EXPECT_EQ(number(player.ask(player.request(22).u8(54, 1)), 47), static_cast<uint32_t>(kSeason - 3600));
    const Packet bought = player.ask(player.request(171).u32(80, 1));
    // The coins cover one check-in and four chips, three bought before the restart and one now:
    // 1000000 + 20000 - 120000 = 900000.
    EXPECT_EQ(number(bought, 18), kDemoFree + 20000 - 4 * 30000);
}

TEST(HallLobby, DamagedOlderFilesStopTheFirstStartAndAreLeftAsTheyAre) {
    // One damaged file; error is the text that must follow the file's path at the start of the
    // hall's message.
    struct Damage {
        const char* file;
        std::string text;
        const char* error;
    };
    const Damage damages[] = {
        {testserver::Events::kFileName, "season_end=soon\n", " line 1: \"season_end=soon\" holds no time"},
        {testserver::Friends::kFileName, "demo_player\tresident10=maybe\n", " line 1: "},
        {Residents::kFileName, "name:resident01=resident01\nlevel:resident01=x\n", " line 2: "},
    };
    testsupport::TempFolder folder;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.file);
        // Every file gets a data folder of its own, so an error can only come from the file under
        // test.
        const std::string data = folder.path() + damage.file + "-data";
        const std::string path = data + "/" + damage.file;
        ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
        ASSERT_TRUE(engine::Files::writeAll(path, damage.text, 0600));
        testserver::HallSettings settings;
        settings.dataFolder = data;
        settings.signingKey = kKey;
        {
            Hall hall(settings);
            // rfind from position 0 is a prefix test: path, line number and the given words must
            // match, and whatever follows is left open.
            EXPECT_EQ(hall.error().rfind(path + damage.error, 0), 0u) << hall.error();
        }
        EXPECT_EQ(engine::Files::readFile(path), damage.text);
        // Nothing was imported: the start leaves no database behind.
        EXPECT_FALSE(engine::Files::readFile(data + "/" + HallStore::kFileName));
    }
}

// The roster's names count as taken in any case, so "Resident05" is refused like an existing
// account. Registration comes before any sign-in, so a bare peer is enough.
TEST(HallLobby, ResidentNamesCannotBeRegistered) {
    Lobby lobby;
    WirePeer peer(lobby.served.server.port());
    ASSERT_TRUE(peer.send(WirePeer::registration("Resident05", "secret1", kKey)));
    const Packet reply = peer.nextOfType(5);
    EXPECT_EQ(number(reply, 1), Hall::kRegisterFailed);
    EXPECT_EQ(value(reply, 2), "That user name is taken.");
}

// Covers the same persistence through the real program, with requests built by hand that carry the
// token in tag 0.
TEST(HallLobbyProgram, KeepsFriendsAndBalancesAcrossARestart) {
    testsupport::TempFolder folder;
    const std::string data = folder.path() + "data";
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    std::string password;
    {
        testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
        ASSERT_TRUE(hall.started()) << hall.errors();
        // Read from the first run and used again after the restart, so the second sign-in also
        // shows that the account kept its password.
        password = hall.demoPassword();
        WirePeer peer(hall.lobbyPort());
        const std::string token = peer.signIn(Accounts::kDemoName, password, kKey);
        ASSERT_FALSE(token.empty());
        ASSERT_TRUE(peer.send(Packet(110).text(0, token).text(4, "resident10")));
        ASSERT_EQ(number(peer.nextOfType(111), 1), 0u);
        ASSERT_TRUE(peer.send(Packet(169).text(0, token)));
        ASSERT_EQ(number(peer.nextOfType(170), 1), 0u);
        // Exit code 0 means an orderly stop; the second process may open the data folder only
        // after it.
        EXPECT_EQ(hall.stop(), 0);
    }

    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    WirePeer peer(hall.lobbyPort());
    const std::string token = peer.signIn(Accounts::kDemoName, password, kKey);
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(peer.send(Packet(108).text(0, token).u8(54, 0).u32(70, 0)));
    const std::vector<StructFriend> friends = friendRows(peer.nextOfType(109));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userName, "resident10");
    ASSERT_TRUE(peer.send(Packet(167).text(0, token)));
    // Nothing was bought in this test, so the check-in's 5 chips are the whole difference.
    EXPECT_EQ(number(peer.nextOfType(168), 80), kDemoGold + 5);
    ASSERT_TRUE(peer.send(Packet(22).text(0, token).u8(54, 1)));
    const Packet events = peer.nextOfType(23);
    EXPECT_EQ(value(events, 33).substr(0, 1), "\x10");  // the default season's first event
    EXPECT_EQ(value(events, 105), be(1, 1));
    EXPECT_EQ(hall.stop(), 0);
}
