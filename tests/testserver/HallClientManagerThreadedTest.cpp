// The desktop client's road into the game hall program: the connection manager, under the test
// rig's manual clock with its connection worker and the configuration's resolver running, signs
// in with the generated signing key from the deployment settings, reads the game list, follows
// the bet rooms to the game server and sits down; a wrong password and a wrong signature come
// back as the hall's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WEncrypt.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViews.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "state/Config.h"
#include "support/HallProcess.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"

using mp::protocol::MpMessage;
using testing_hall::HallProcess;

namespace {

class HallClientManager : public ::testing::Test {
public:
    void SetUp() override {
        keyFile = folder.path() + "signing.key";
        ASSERT_TRUE(engine::Files::writeAll(keyFile, "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n", 0600));
        hall = std::make_unique<HallProcess>(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile);
        ASSERT_TRUE(hall->started()) << hall->errors();
        password = hall->demoPassword();
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(hall->lobbyPort()));
        configuration::Config::setDeploymentValue("signing_key_file", keyFile);
        configuration::Config::getInstance();
        manager = MpClientManager::getInstance();
        // The resolver's and the connection manager's workers rest before anything is asked;
        // an earlier test's workers went with its rig.
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        EXPECT_EQ(engine::Pacer::waiting(), 2);
        EXPECT_EQ(manager->getClientStatus(), MpClientStatus::Idle);
    }

    void connectToLobby() {
        manager->connect(configuration::Config::getHostIp(), configuration::Config::getHostPort(), true);
    }
    // Signs the demo player in; the token, or empty.
    std::string signInDemo() {
        manager->sendMessage(signIn(testserver::Accounts::kDemoName, password), true);
        auto reply = awaitIncoming(1);
        EXPECT_TRUE(reply);
        if (!reply)
            return std::string();
        MpLoginResponseMessage::Reader login(*reply);
        EXPECT_EQ(login.getErrorCode(), 0u);
        std::string token, name;
        EXPECT_TRUE(login.getTokenID(token));
        EXPECT_TRUE(login.getUsername(name));
        EXPECT_EQ(name, testserver::Accounts::kDemoName);
        return token;
    }

    // The sign-in request as the sign-in road builds it.
    static MpMessage* signIn(const std::string& name, const std::string& password) {
        std::string signedText = name + configuration::Config::getKeyMD5();
        for (char& c : signedText) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        auto* message = new MpMessage(0);
        message->addString(4, name);
        message->addString(5, WEncrypt::Md5::md5(password));
        message->addString(6, "device");
        message->addString(7, configuration::Config::getGroupId());
        message->addString(8, configuration::Config::getGameVersion());
        message->addString(9, "a");
        message->addString(10, WEncrypt::Md5::md5(signedText));
        message->addString(121, "security");
        message->addString(107, "7");
        message->addString(121, "quillmar");
        return message;
    }
    static MpMessage* request(unsigned type, const std::string& token) {
        auto* message = new MpMessage(type);
        message->addString(0, token);
        return message;
    }

    // Frames, each stepped once both workers rest, until a message of the type reaches the
    // incoming queue; other messages are dropped.
    std::unique_ptr<MpMessage> awaitIncoming(unsigned type) {
        for (int frame = 0; frame < 800; ++frame) {
            while (std::unique_ptr<MpMessage> message = MpManager::getInstance()->takeMessenger()) {
                if (message->getType() == type)
                    return message;
            }
            if (!engine::Pacer::awaitWaiting(2))
                return nullptr;
            rig.frame();
        }
        return nullptr;
    }

    // The hall and its folder outlive the rig, whose reset takes the client down first.
    testsupport::TempFolder folder;
    std::string keyFile;
    std::unique_ptr<HallProcess> hall;
    std::string password;
    engine::TestRig rig;
    MpClientManager* manager = nullptr;
};

}  // namespace

TEST_F(HallClientManager, SignsInReadsTheGameListAndSitsDown) {
    ASSERT_FALSE(password.empty()) << hall->errors();
    connectToLobby();

    struct Refusal {
        const char* what;
        std::string password;
        std::string keyOverride;  // a signing key in the settings that wins over the file
        uint32_t code;
        std::string text;
    };
    const Refusal refusals[] = {
        {"a wrong password", "wrong-password", "", testserver::Hall::kWrongPassword,
         "Wrong user name or password."},
        {"a wrong signature", password, "not-the-generated-key", testserver::Hall::kBadSignature,
         "The request signature does not match this server's signing key."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        configuration::Config::setDeploymentValue("signing_key", r.keyOverride);
        manager->sendMessage(signIn(testserver::Accounts::kDemoName, r.password), true);
        auto reply = awaitIncoming(1);
        ASSERT_TRUE(reply);
        MpLoginResponseMessage::Reader login(*reply);
        EXPECT_EQ(login.getErrorCode(), r.code);
        EXPECT_EQ(login.getErrorDesciption(), r.text);
        std::string token;
        EXPECT_FALSE(login.getTokenID(token));
    }
    configuration::Config::setDeploymentValue("signing_key", "");

    const std::string token = signInDemo();
    ASSERT_FALSE(token.empty());

    manager->sendMessage(request(10, token), false);
    auto games = awaitIncoming(11);
    ASSERT_TRUE(games);
    std::vector<unsigned char> ids;
    ASSERT_TRUE(MpGetListGameResponseMessage::Reader(*games).getVectorGames(ids));
    EXPECT_NE(std::find(ids.begin(), ids.end(), 16), ids.end());

    MpMessage* bets = request(184, token);
    bets->addUInt8(27, 16);
    bets->addUInt8(28, 2);
    manager->sendMessage(bets, true);
    auto rooms = awaitIncoming(185);
    ASSERT_TRUE(rooms);
    std::string gameIp, gamePort;
    MpProcessLoadRoomBetResponseMessage::Reader roomReply(*rooms);
    ASSERT_TRUE(roomReply.getGameIP(gameIp));
    ASSERT_TRUE(roomReply.getGamePort(gamePort));
    EXPECT_EQ(gamePort, std::to_string(hall->gamePort()));

    // As the room join does: to the game server, then the room, then the table it names.
    manager->connect(gameIp, gamePort, false);
    MpMessage* room = new MpMessage(186);
    room->addUInt32(12, 16202000);
    room->addString(0, token);
    manager->sendMessage(room, true);
    auto picked = awaitIncoming(187);
    ASSERT_TRUE(picked);
    uint32_t table = 0;
    ASSERT_TRUE(picked->getUInt32(32, table));
    MpMessage* sit = request(30, token);
    sit->addUInt32(32, table);
    manager->sendMessage(sit, true);
    auto joined = awaitIncoming(52);
    ASSERT_TRUE(joined);
    EXPECT_EQ(MpResponseMessage::Reader(*joined).getErrorCode(), 0u);
    std::string players;
    ASSERT_TRUE(joined->getDataByTag(39, players));
    std::vector<StructTaLaPlayer> seated;
    mp::wire::readList<mp::wire::SheddingPlayerForm>(players, seated);
    // The program seats three bots at every new card table, beside the player who is its host.
    ASSERT_EQ(seated.size(), 4u);
    EXPECT_EQ(seated[0].userName, testserver::Accounts::kDemoName);
    EXPECT_EQ(seated[0].roomMaster, 1);
    EXPECT_EQ(seated[1].userName, "bot_2");
}

// A second sign-in in the same process, with no teardown of its own: the rig's reset gave it a
// fresh connection manager, configuration and incoming queue.
TEST_F(HallClientManager, SignsInAgainAndLogsOut) {
    ASSERT_FALSE(password.empty()) << hall->errors();
    connectToLobby();
    const std::string token = signInDemo();
    ASSERT_FALSE(token.empty());
    manager->sendMessage(request(10, token), false);
    ASSERT_TRUE(awaitIncoming(11));
    manager->close();
    EXPECT_EQ(manager->getClientStatus(), MpClientStatus::Idle);
}
