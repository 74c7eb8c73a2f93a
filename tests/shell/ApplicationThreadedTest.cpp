// The application object's background and foreground: the frame loop and the sounds stop and
// resume; back in the foreground the lobby stays as it was, while a table (here a plain scene)
// gives way at once to a new hub on the login screen, the connection dropped, which signs in
// again against the hall; a splash still loading is replaced without ever hearing from its loader.
// The desktop's minimise keeps a table and its connection, and only a connection lost meanwhile
// signs in again on the restore.
// Threaded: the connection worker, the resolver and the hall's workers run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/EditBox.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/Application.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "shell/SplashScene.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"

namespace {

constexpr const char* kKey = "foreground-key";

// Stands for a table scene: any running scene that is not the hub.
class TableStandIn : public engine::Scene {
public:
    explicit TableStandIn(bool& gone) : m_gone(gone) { setTag(7); }
    ~TableStandIn() override { m_gone = true; }

private:
    bool& m_gone;
};

class ApplicationTest : public testing_net::ConnectionFixture {
public:
    ApplicationTest() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(hall.server.ok());
        configuration::Config::setDeploymentValue("signing_key", kKey);
        configuration::Config::setDeploymentValue("port", std::to_string(hall.server.port()));
        WXmlReader::getInstance()->preload("strings.xml");
        platform::ScriptedHost::install().answer("isNetwork", "1");
    }
    int screen() const {
        BaseScene* hub = BaseScene::existing();
        return hub && hub->getCurrentScene() ? hub->getCurrentScene()->getTag() : -1;
    }
    bool hubRuns() { return BaseScene::existing() && rig.stage().getRunningScene() == BaseScene::existing(); }
    // The demo account typed in and signed in, remembered for the next login screen.
    void signIn() {
        BaseScene* hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        quietFrame();
        auto* login = dynamic_cast<LoginScene*>(hub->getCurrentScene());
        ASSERT_NE(login, nullptr);
        rig.typeText(login->getUserNameField(), "demo_player");
        rig.typeText(login->getPasswordField(), hall.demoPassword);
        engine::EditBox::closeAllKeyboards();
        ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_login")));
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800));
    }

    // Signed in, then a table (the stand-in) takes the hub's place; null when it did not.
    TableStandIn* signInAndSitDown(bool& gone) {
        signIn();
        auto* table = engine::makeNode<TableStandIn>(gone);
        rig.stage().replaceScene(table);
        quietFrames(2);
        return rig.stage().getRunningScene() == table ? table : nullptr;
    }

    testing_hall::ServedHall hall{kKey};
    Application application;
};

TEST_F(ApplicationTest, TheBackgroundStopsTheLoopAndTheSoundsAndTheForegroundStartsThemAgain) {
    engine::Audio& audio = engine::Audio::instance();
    const int effect = audio.playEffect("snd_click.mp3", true);
    application.enterBackground();
    EXPECT_TRUE(rig.stage().isLoopPaused());
    EXPECT_EQ(audio.getState(effect), engine::Audio::State::Paused);
    application.enterForeground();
    EXPECT_FALSE(rig.stage().isLoopPaused());
    EXPECT_EQ(audio.getState(effect), engine::Audio::State::Playing);
}

TEST_F(ApplicationTest, TheForegroundWhileTheLobbyShowsChangesNothing) {
    signIn();
    BaseScene* hub = BaseScene::existing();
    const int disconnects = hall.server.disconnects();
    application.enterBackground();
    application.enterForeground();
    quietFrames(3);
    EXPECT_EQ(rig.stage().getRunningScene(), hub);
    EXPECT_EQ(BaseScene::existing(), hub);
    EXPECT_EQ(screen(), kSceneMain);
    EXPECT_EQ(hall.server.disconnects(), disconnects);
}

TEST_F(ApplicationTest, TheForegroundDuringATableDropsTheConnectionAndSignsInAgainFromTheLoginScreen) {
    bool tableGone = false;
    TableStandIn* table = signInAndSitDown(tableGone);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(BaseScene::existing(), nullptr);  // the hub went with the table's arrival
    const int connections = hall.server.connections();
    const int disconnects = hall.server.disconnects();

    application.enterBackground();
    application.enterForeground();
    // Nothing changes before the next frame, and in that frame the table gives way at once.
    EXPECT_EQ(rig.stage().getRunningScene(), table);
    quietFrame();
    ASSERT_TRUE(hubRuns());
    EXPECT_FALSE(rig.stage().isFading());
    EXPECT_TRUE(tableGone);  // released at the end of that frame
    EXPECT_NE(dynamic_cast<LoginScene*>(BaseScene::existing()->getCurrentScene()), nullptr);
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible() &&
                 !TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
    ASSERT_TRUE(hall.server.waitForDisconnects(disconnects + 1));

    // The login screen signs in again with the remembered account, on a new connection.
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800));
    EXPECT_GT(hall.server.connections(), connections);
    EXPECT_EQ(UserInfo::getInstance()->getUserName(), "demo_player");
}

TEST_F(ApplicationTest, TheDesktopsMinimiseKeepsATableAndItsConnectionAndOnlyALostOneSignsInAgain) {
    bool tableGone = false;
    TableStandIn* table = signInAndSitDown(tableGone);
    ASSERT_NE(table, nullptr);
    const int disconnects = hall.server.disconnects();
    engine::Audio& audio = engine::Audio::instance();
    const int effect = audio.playEffect("snd_click.mp3", true);

    // Minimised, the frames go on (the client polls and sends) while the sounds rest.
    application.minimise();
    EXPECT_FALSE(rig.stage().isLoopPaused());
    EXPECT_EQ(audio.getState(effect), engine::Audio::State::Paused);
    quietFrames(40);
    application.restore();
    quietFrames(3);
    EXPECT_EQ(audio.getState(effect), engine::Audio::State::Playing);
    EXPECT_EQ(rig.stage().getRunningScene(), table);
    EXPECT_FALSE(tableGone);
    EXPECT_EQ(hall.server.disconnects(), disconnects);
    EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Connected);

    // The connection given up while minimised: the restore takes the sign-in road again.
    application.minimise();
    MpClientManager::getInstance()->disconnect(false);
    quietFrames(3);
    EXPECT_EQ(rig.stage().getRunningScene(), table);
    application.restore();
    quietFrame();
    ASSERT_TRUE(hubRuns());
    EXPECT_TRUE(tableGone);
    EXPECT_NE(dynamic_cast<LoginScene*>(BaseScene::existing()->getCurrentScene()), nullptr);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800));
}

TEST_F(ApplicationTest, TheForegroundWhileTheSplashLoadsBringsTheLoginScreenAndTheLoaderNeverReports) {
    rig.stage().replaceSceneNow(SplashScene::scene());
    rig.frames(5);  // the loader has started
    application.enterBackground();
    application.enterForeground();
    rig.frame();
    ASSERT_TRUE(hubRuns());
    BaseScene* hub = BaseScene::existing();
    // Long past the loader's end: no fade and no second hub.
    rig.advance(3);
    EXPECT_EQ(rig.stage().getRunningScene(), hub);
    EXPECT_FALSE(rig.stage().isFading());
    EXPECT_EQ(screen(), kSceneLogin);
}

}  // namespace
