// The hub's small operations and the actions it hands to the overlay's boxes: the table password,
// the registration and kick notices, the invitations' answers, the player-info box's links, the
// balances after a mini game, the text splitter, and that what the player types never reaches
// the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/MailScene.h"
#include "account/PlayerInfoScene.h"
#include "account/ShorechaScene.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "lobby/MainScene.h"
#include "lobby/MatchScene.h"
#include "lobby/RoomScene.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxVip.h"
#include "overlay/StandInJournal.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/LoginScene.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

using hub_test::HubFixture;
using Lines = std::vector<std::string>;

namespace {

class HubActionsTest : public HubFixture {
public:
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    // The table-password dialog as the join handler opens it, with the hub's two actions.
    void askTablePassword(int tableId) {
        TopLayer::getInstance()->showEditTextDialog(
            "txt_dialog_title", "", [this, tableId] { hub->tablePasswordOk(tableId); },
            [this] { hub->hideDialogAction(); });
    }
    void typeAndOk(const std::string& text) {
        box()->getEditField()->setText("");
        rig.typeText(box()->getEditField(), text);
        box()->getButton(1)->getFunction()();
    }
};

}  // namespace

TEST_F(HubActionsTest, ATablePasswordOfOneToTenCharactersUnlocksTheTable) {
    askTablePassword(15204007);
    typeAndOk("hunter2");
    // The unlock request waits for its answer under the waiting indicator.
    EXPECT_TRUE(box()->isEnableProcess());
    for (const std::string& bad : {std::string(), std::string("elevenchars")}) {
        SCOPED_TRACE(bad.size());
        askTablePassword(15204007);
        typeAndOk(bad);
        rig.advance(0.2);
        EXPECT_FALSE(box()->isEnableProcess());
        EXPECT_NE(
            rig.findByText(WXmlReader::getInstance()->getNodeTextByTagName("txt_login_password_table_error")),
            nullptr);
        rig.advance(5);
    }
    askTablePassword(15204007);
    box()->getButton(2)->getFunction()();
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(HubActionsTest, WhatThePlayerTypesNeverReachesTheLog) {
    askTablePassword(15204007);
    typeAndOk("tablePw9");
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneLucky, 0, "");
    TopLayer::getInstance()->insertGiftCode([this](std::string code) { hub->progressGiftCode(code); });
    typeAndOk("GIFT-77-SECRET");
    // The code went on to its request, which waits for the server's answer.
    EXPECT_TRUE(box()->isEnableProcess());
    TopLayer::getInstance()->insertPINCode([this](std::string pin) { hub->progressGiftCode(pin); });
    typeAndOk("864200");
    hub->replaceScene(kSceneLogin, 0, "");
    current<LoginScene>()->getFuncLogin()("player_one", "pa55word!");
    const std::string log = rig.logText();
    for (const char* secret : {"tablePw9", "GIFT-77-SECRET", "864200", "pa55word!"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(HubActionsTest, TheRegistrationNoticeActsOnlyOnTheLoginScreen) {
    platform::ScriptedHost::install().answer("isNetwork", "1");
    LoginScene* login = current<LoginScene>();
    login->getRegisterUserNameField()->setText("new_player");
    login->getRegisterPasswordField()->setText("pass_1");
    hub->registrationDone();
    // The register panel leaves and the new account signs in from the sign-in fields.
    EXPECT_FALSE(login->areControlsEnabled());
    EXPECT_EQ(login->getUserNameField()->getText(), "new_player");
    EXPECT_EQ(login->getPasswordField()->getText(), "pass_1");
    hub->replaceScene(kSceneMain, 0, "");
    hub->registrationDone();
    EXPECT_EQ(currentTag(), kSceneMain);
}

TEST_F(HubActionsTest, TheKickAndTopUpActionsSwitchScreens) {
    hub->replaceScene(kSceneRoom, 12, "1");
    hub->kickedNoticeOk();
    EXPECT_EQ(currentTag(), kSceneLogin);
    UserInfo::getInstance()->setPurcharseStatus(1);
    for (int tab : {0, 3}) {
        hub->replaceScene(kSceneMain, 0, "");
        hub->joinTableTopUp(tab);
        ASSERT_EQ(currentTag(), kSceneShorecha);
        EXPECT_EQ(current<ShorechaScene>()->getTab(), tab);
    }
    // Without store purchases the top-up screens open on their tab 6.
    UserInfo::getInstance()->setPurcharseStatus(0);
    hub->replaceScene(kSceneMain, 0, "");
    hub->joinTableTopUp(3);
    EXPECT_EQ(current<ShorechaScene>()->getTab(), 6);
}

TEST_F(HubActionsTest, AnsweringAnInvitationForgetsThePendingOnes) {
    hub->replaceScene(kSceneRoom, 12, "1");
    // With an invitation notice up, both wait.
    TopLayer::getInstance()->notificationFromServer(23, "shown", nullptr, nullptr, nullptr);
    for (unsigned int type : {97u, 292u}) {
        auto* invitation = new mp::protocol::MpMessage(type);
        invitation->addString(4, type == 97 ? "ann" : "bob");
        MpManager::getInstance()->push_back(invitation);
        tick();
    }
    ASSERT_EQ(hub->getPendingInvitationCount(), 2u);
    rig.clearLog();
    // The join asks for a connection: to loopback, on a port where nothing listens.
    hub->acceptTableInvitation("127.0.0.1", "1", 5, 15, 2, 15204007);
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    EXPECT_TRUE(hub->getInviterNames().empty());
    UserInfo* user = UserInfo::getInstance();
    EXPECT_EQ(user->getGameIp(), "127.0.0.1");
    EXPECT_EQ(user->getGamePort(), "1");
    EXPECT_EQ(user->getRoomId(), 4);
    EXPECT_EQ(user->getGameId(), 15);
    EXPECT_EQ(user->getRoomLevel(), 2);
    EXPECT_EQ(hub->getJoiningTableId(), 15204007);
    EXPECT_EQ(user->getTableID(), 15204007);

    auto* invitation = new mp::protocol::MpMessage(292);
    invitation->addString(4, "bob");
    MpManager::getInstance()->push_back(invitation);
    tick();
    ASSERT_EQ(hub->getPendingInvitationCount(), 1u);
    // No game server named: the join waits for its answer without a connection being asked for.
    hub->acceptTournamentInvitation("", "9002", 500123);
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    EXPECT_EQ(user->getGameIp(), "");
    EXPECT_EQ(user->getGamePort(), "9002");
    EXPECT_EQ(user->getTableID(), 500123);
    EXPECT_EQ(hub->getJoiningTableId(), 500123);
    EXPECT_TRUE(box()->isEnableProcess());
}

TEST_F(HubActionsTest, ThePlayerInfoBoxLinksOpenTheProfileAndTheMail) {
    hub->replaceScene(kSceneMain, 0, "");
    TopLayer::getInstance()->getFunLoadInfo()("ann");
    ASSERT_EQ(currentTag(), kScenePlayerInfo);
    EXPECT_EQ(current<PlayerInfoScene>()->getUserName(), "ann");
    EXPECT_FALSE(TopLayer::getInstance()->getBoxPlayerInfo()->isVisible());
    TopLayer::getInstance()->getBoxPlayerInfo()->getFuncSendMail()("bob", "ann");
    ASSERT_EQ(currentTag(), kSceneMail);
    EXPECT_EQ(current<MailScene>()->getBoxMail().receiverName, "bob");
    // The VIP box's top-up closes it and opens the older top-up screen on tab 0.
    TopLayer::getInstance()->showBoxVip(0, 0);
    TopLayer::getInstance()->getBoxVip()->getfuncTopUp()();
    EXPECT_FALSE(TopLayer::getInstance()->getBoxVip()->isVisible());
    EXPECT_EQ(currentTag(), kSceneChac);
}

TEST_F(HubActionsTest, TheOverlaysCallbacksDoNothingOnceTheHubIsGone) {
    auto sendMail = TopLayer::getInstance()->getBoxPlayerInfo()->getFuncSendMail();
    auto unlock = TopLayer::getInstance()->getFuncUnLockTable();
    rig.stage().replaceScene(engine::Scene::create());
    rig.frames(2);
    ASSERT_EQ(BaseScene::existing(), nullptr);
    rig.clearLog();
    TopLayer::getInstance()->getBoxPlayerInfo()->getFuncSendMail()("bob", "ann");
    sendMail("bob", "ann");
    unlock(15204007, "pw");
    TopLayer::getInstance()->getFuncReloadBalance()();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    EXPECT_TRUE(calls().empty());
}

TEST_F(HubActionsTest, AMiniGamesBalancesReachTheShownScreen) {
    UserInfo::getInstance()->setBalanceFree(1500);
    UserInfo::getInstance()->setBalanceGold(70);
    const struct {
        SceneType type;
        Lines calls;
    } cases[] = {
        {kSceneMain, {"reloadMoney()"}},
        {kSceneShorecha, {"setMoney(1,1500)", "setMoney(2,70)"}},
        {kSceneReward, {"setMoney(1,1500)", "setMoney(2,70)"}},
        {kSceneEvent, {"exchangeSuccess(0)"}},
        {kSceneMail, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        hub->replaceScene(kSceneLogin, 0, "");
        hub->replaceScene(c.type, 12, "");
        // The home and events screens keep their records as the stand-ins do.
        if (auto* kept = dynamic_cast<StandInJournal*>(hub->getCurrentScene())) {
            kept->clearCalls();
            TopLayer::getInstance()->getFuncReloadBalance()();
            EXPECT_EQ(kept->calls(), c.calls);
            continue;
        }
        auto* screen = current<StandInScreen>();
        screen->clearCalls();
        TopLayer::getInstance()->getFuncReloadBalance()();
        EXPECT_EQ(screen->calls(), c.calls);
    }
    // The lottery screen shows the gold on its balance label.
    hub->replaceScene(kSceneXoso, 12, "");
    auto* xoso = current<XosoScene>();
    UserInfo::getInstance()->setBalanceGold(43000);
    TopLayer::getInstance()->getFuncReloadBalance()();
    EXPECT_EQ(xoso->getBalanceLabel()->getString(), "43K");
    UserInfo::getInstance()->setBalanceGold(70);
    // The room screen shows both on its labels.
    hub->replaceScene(kSceneRoom, 12, "");
    auto* room = current<RoomScene>();
    UserInfo::getInstance()->setBalanceFree(25000);
    TopLayer::getInstance()->getFuncReloadBalance()();
    EXPECT_EQ(room->getCoinLabel()->getString(), "25K");
    EXPECT_EQ(room->getChipLabel()->getString(), "70");
    // The tournament screen shows the chip balance again.
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = dynamic_cast<MatchScene*>(hub->getCurrentScene());
    ASSERT_NE(match, nullptr);
    UserInfo::getInstance()->setBalanceGold(12345);
    TopLayer::getInstance()->getFuncReloadBalance()();
    EXPECT_EQ(match->getChipLabel()->getString(), "12.34K");
}

TEST_F(HubActionsTest, SplitReadsDelimiterEndedPieces) {
    const struct {
        const char* text;
        Lines pieces;
    } cases[] = {
        {"", {}},    {"a", {"a"}}, {"a;b", {"a", "b"}}, {"a;b;", {"a", "b"}}, {"a;;b", {"a", "", "b"}},
        {";", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BaseScene::split(c.text, ';'), c.pieces);
    }
}
