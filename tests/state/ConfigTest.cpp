// The configuration's tables, its deployment settings and the system lookup's answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "state/Config.h"
#include "state/UserInfo.h"

using configuration::Config;

namespace {
// Checks the static configuration through its getters: the game tables first, then the deployment
// values, then the resolver's system lookup. Config and the UserInfo singleton keep their state
// for the whole process, so the teardown resets both after each ConfigTest case, and a case may
// change either without undoing it. The lookup test stands outside the fixture because it uses
// neither.
struct ConfigTest : ::testing::Test {
    void TearDown() override {
        Config::resetDeployment();
        UserInfo::getInstance()->reset();
    }
};
}  // namespace

TEST_F(ConfigTest, EnabledGames) {
    for (int id : {0, 13, 22, 56, 255, 3, 18}) {
        unsigned char game = static_cast<unsigned char>(id);
        EXPECT_FALSE(Config::isEnableGameID(game)) << id;
    }
    for (int id : {1, 2, 9, 12, 21, 55}) {
        unsigned char game = static_cast<unsigned char>(id);
        EXPECT_TRUE(Config::isEnableGameID(game)) << id;
    }
    // 55 is enabled above yet absent here, so being enabled and being listed are separate. The
    // comparison fixes the order too.
    EXPECT_EQ(Config::getLstGame(),
              (std::vector<unsigned char>{1, 2, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21}));
    std::vector<unsigned char> games{13, 1, 22, 55, 12};
    // Filters the vector in place: 13 and 22 go, the rest keep their order, and 55 stays because
    // enabling decides, not the list above.
    Config::fillListGameEnable(games);
    EXPECT_EQ(games, (std::vector<unsigned char>{1, 55, 12}));
}

TEST_F(ConfigTest, MoneyKindAndSeatsByGameAndLevel) {
    // Pairs of level and expected kind; 0 and 6 lie just outside levels 1 to 5 and give 0.
    const std::pair<int, int> kMoney[] = {{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {0, 0}, {6, 0}};
    for (const auto& [level, kind] : kMoney)
        EXPECT_EQ(Config::getTypeMoneyForGameLevel(level), kind) << level;

    struct Case {
        int game, level, seats;
    };
    // Seats depend on both inputs: game 12 has 5 at level 3 but 2 at levels 1 and 5.
    const Case kSeats[] = {{12, 1, 2}, {12, 3, 5}, {12, 5, 2}, {16, 2, 4}, {8, 4, 4},  {11, 4, 6},
                           {11, 5, 2}, {11, 1, 2}, {14, 3, 2}, {13, 2, 6}, {22, 3, 4}, {99, 0, 2}};
    for (const auto& c : kSeats) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " level " << c.level);
        EXPECT_EQ(Config::getMaxCounterForGameIdAndLevel(c.game, c.level), c.seats);
    }
    // The flag does not follow from the level alone: at level 2 it is true for game 15 and false
    // for game 9.
    EXPECT_EQ(Config::getInfomationForGameIdAndLevel(15, 2), std::make_pair(4, true));
    EXPECT_EQ(Config::getInfomationForGameIdAndLevel(9, 2), std::make_pair(6, false));
    EXPECT_EQ(Config::getInfomationForGameIdAndLevel(12, 1), std::make_pair(2, true));

    // -1 reads the player's current game and room level.
    UserInfo::getInstance()->setGameId(12);
    UserInfo::getInstance()->setRoomLevel(3);
    EXPECT_EQ(Config::getTypeMoneyForGameLevel(-1), 1);
    EXPECT_EQ(Config::getMaxCounterForGameIdAndLevel(-1, -1), 5);
    EXPECT_EQ(Config::getInfomationForGameIdAndLevel(-1, -1), std::make_pair(5, true));
}

TEST_F(ConfigTest, BuiltInValuesAndDeploymentDefaults) {
    EXPECT_EQ(Config::getGroupId(), "tablora");
    EXPECT_EQ(Config::getGameVersion(), "6.1");
    EXPECT_EQ(Config::getHostPort(), 8886);
    EXPECT_EQ(Config::getHostIp(), "127.0.0.1");
    EXPECT_EQ(Config::getHotline(), "");
    EXPECT_EQ(Config::getMainServerPair(), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(Config::getKeyMD5(), "");  // no built-in signing key
}

TEST_F(ConfigTest, DeploymentFileThenEnvironmentThenOptions) {
    testsupport::TempFolder temp;
    const std::string file = temp.path() + "tablora.conf", keyFile = temp.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, "0123456789abcdef0123456789abcdef\n", 0600));
    // Both asserts come before the variable is set, so a failed write returns without leaving it
    // in the environment.
    ASSERT_TRUE(engine::Files::writeAll(file,
                                        "# deployment\nhost=lobby.example\nport=9001\nhotline=1900 1234\n"
                                        "main_server_1=10.0.0.1\nmain_server_2=10.0.0.2\n"
                                        "signing_key_file=" +
                                            keyFile + "\n"));
    ::setenv("TABLORA_PORT", "9002", 1);
    engine::Log::startCapture();
    // The variable exists only during this load, yet 9002 is expected afterwards instead of the
    // file's 9001: the environment is read here and wins over the file.
    Config::loadDeployment(file);
    ::unsetenv("TABLORA_PORT");
    EXPECT_EQ(Config::getHostIp(), "lobby.example");
    EXPECT_EQ(Config::getHostPort(), 9002);
    EXPECT_EQ(Config::getHotline(), "1900 1234");
    EXPECT_EQ(Config::getMainServerPair(), std::make_pair(std::string("10.0.0.1"), std::string("10.0.0.2")));
    // The key file ends in a newline, which must not become part of the key.
    EXPECT_EQ(Config::getKeyMD5(), "0123456789abcdef0123456789abcdef");

    Config::setDeploymentValue("signing_key", "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(Config::getKeyMD5(), "fedcba9876543210fedcba9876543210");
    // 70000 is above the largest port, 65535, and the result is the built-in 8886, not the earlier
    // 9002.
    Config::setDeploymentValue("port", "70000");
    EXPECT_EQ(Config::getHostPort(), 8886);
    // The direct key wins over the key file, so it has to be emptied before the missing file can
    // matter.
    Config::setDeploymentValue("signing_key", "");
    Config::setDeploymentValue("signing_key_file", temp.path() + "missing.key");
    EXPECT_EQ(Config::getKeyMD5(), "");
    const std::string log = engine::Log::stopCapture();
    EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos);  // the key never reaches the log
    EXPECT_EQ(log.find("fedcba98"), std::string::npos);
    EXPECT_NE(log.find("missing.key"), std::string::npos);
}

TEST(HostLookup, SystemLookupGivesOnlyUsableIpv4Addresses) {
    struct Case {
        const char* host;
        const char* address;
    };
    // Numeric names need no name server.
    const Case kCases[] = {{"127.0.0.1", "127.0.0.1"}, {"::1", ""}, {"0.0.0.0", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.host);
        // The "?" shows that an empty result was really written and not just left over.
        std::string address = "?", error;
        EXPECT_TRUE(configuration::HostResolver::systemLookup(c.host, address, error));
        EXPECT_EQ(address, c.address);
    }
}
