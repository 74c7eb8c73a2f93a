// Signing in again after a lost connection, against the game hall program: the hall keeps the
// seat of the running game and the next sign-in from the saved account seats the player again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "kit/WEncrypt.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "shell/support/SignInSteps.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/HallCatalogue.h"

using sign_in_steps::SignInHall;

TEST_F(SignInHall, APlayerWhoseConnectionDroppedIsSeatedAgainByTheNextSignIn) {
    hall.reset();
    hall = std::make_unique<testing_hall::HallProcess>(
        TABLORA_TESTSERVER_PROGRAM, rig.writableFolder() + "hall2", keyFile,
        std::vector<std::string>{"--bots", "1", "--bot-think-ms", "0", "--seed", "5"});
    ASSERT_TRUE(hall->started()) << hall->errors();
    serveOn(hall->lobbyPort());
    const std::string password = hall->demoPassword();
    signInByHand("demo_player", password);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
    const std::string token = UserInfo::getInstance()->getTokenId();

    // A Sam table on the game server, and a game started there.
    testserver::TablePlace place;
    place.game = 12;
    place.level = 1;
    place.room = 1;
    place.table = 1;
    const uint32_t tableId = testserver::HallCatalogue::tableId(place);
    MpClientManager* manager = MpClientManager::getInstance();
    manager->connect("127.0.0.1", hall->gamePort(), true);
    auto* sit = new mp::protocol::MpMessage(30);
    sit->addString(0, token);
    sit->addUInt32(32, tableId);
    manager->sendMessage(sit, true);
    // The Sam table takes over from the hub.
    ASSERT_TRUE(quietUntil([this] { return dynamic_cast<SamScene*>(rig.scene()) != nullptr; }, 800));
    auto* ready = new mp::protocol::MpMessage(40);
    ready->addString(0, token);
    manager->sendMessage(ready, false);
    quietSeconds(2);

    // The connection drops; the hall keeps the seat of the running game.
    manager->disconnect(false);
    // The way back after a lost connection: a new hub, on its login screen.
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    quietFrames(8);
    ASSERT_EQ(rig.scene(), hub);
    // The saved-accounts box shows the account the first sign-in remembered: one tap signs in.
    ASSERT_TRUE(login()->getBoxAccs()->isVisible());
    ASSERT_EQ(login()->getBoxAccs()->getNameLabels().size(), 1u);
    ASSERT_TRUE(rig.tap(login()->getBoxAccs()->getNameLabels()[0]->getParent()));
    ASSERT_TRUE(quietUntil([this] { return dynamic_cast<SamScene*>(rig.scene()) != nullptr; }, 800))
        << message();
    EXPECT_EQ(UserInfo::getInstance()->getTableID(), static_cast<int>(tableId));
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
    expectNoSecretLogged({password, WEncrypt::Md5::md5(password), token});
}
