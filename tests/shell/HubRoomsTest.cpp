// The hub's road to a table without a server: the join request's arithmetic and tags, the bet
// rooms' levels, the mini game's table, the join reply's branches (the table scene taking over,
// the password retry, the tournament refusals, the rest), the out-of-money notice, the kick push
// and the log-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/shedding/SamScene.h"

using hub_test::HubFixture;
using Tags = std::vector<int64_t>;

namespace {

using testing_bytes::be32;

// Probes the message for four tags and returns those present in probe order, not in the order they
// were added. Expected lists must be written the same way: {54, 0, 32} matches, {0, 32, 54} does
// not. Other tags go unreported.
Tags tagsOf(const mp::protocol::MpMessage* message) {
    Tags tags;
    for (unsigned int tag : {54u, 0u, 32u, 5u}) {
        std::string value;
        if (message->getDataByTag(tag, value) || (tag == 0 && message->getString(0, value)))
            tags.push_back(tag);
    }
    return tags;
}

class HubRoomsTest : public HubFixture {
public:
    // The sent list is cleared last, so that each test sees just its own requests. The user name
    // matters too: the kick test addresses its push to "lan_pham".
    void SetUp() override {
        HubFixture::SetUp();
        user = UserInfo::getInstance();
        user->setTokenId("token-1");
        user->setUserName("lan_pham");
        forgetSent();
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    int code() const { return TopLayer::getInstance()->getErrorCode(); }
    // The join reply of Sam with one seated player, as the hall sends it.
    static mp::protocol::MpMessage* samReply(uint32_t error, bool keepMiniGames) {
        // The caller gets a raw pointer that nothing here deletes; the tests pass it to receive(),
        // which puts it in the manager's queue. Error 0 stands for a successful join.
        auto* reply = new MpJoinTableSamResponseMessage();
        reply->setErrorCode(error);
        StructTaLaPlayer ann;
        ann.userName = "ann";
        ann.fullName = "Ann Tran";
        ann.balance = 12000;
        ann.roomMaster = 1;
        reply->setLstPlayer({ann});
        if (keepMiniGames)
            reply->addUInt8(2166, 1);
        return reply;
    }
    // Queues the message and then ticks, so the hub has acted on it when the call returns. Tests
    // that look for a new scene run one more rig.frame() first.
    void receive(mp::protocol::MpMessage* message) {
        MpManager::getInstance()->push_back(message);
        tick();
    }

    UserInfo* user = nullptr;
};

}  // namespace

TEST_F(HubRoomsTest, TheJoinRequestDerivesGameAndRoomLevelFromTheTableId) {
    struct Case {
        int tableId;
        int withType;
        int gameId;     // expected afterwards
        int roomLevel;  // expected afterwards
        Tags tags;
    };
    // In an eight-digit id the first two digits are the game and the third is the room level:
    // 15204007 splits into 15, 2 and 04007, and 12500003 into 12, 5 and 00003. 999999 has six
    // digits, so it has no game part to read.
    const Case kCases[] = {
        {15204007, 0, 15, 2, {0, 32}},
        {15204007, 1, 15, 2, {54, 0, 32}},
        {12500003, 0, 12, 5, {0, 32}},
        // A tournament table names no game: neither the game nor the room level change.
        {999999, 0, 7, 4, {0, 32}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tableId);
        // No derived row expects 7 or 4, so a value left untouched can be told from one that was
        // written.
        user->setGameId(7);
        user->setRoomLevel(4);
        forgetSent();
        hub->progressJoinTable(c.tableId, false, c.withType);
        EXPECT_EQ(user->getGameId(), c.gameId);
        EXPECT_EQ(user->getRoomLevel(), c.roomLevel);
        EXPECT_EQ(user->getTableID(), c.tableId);
        EXPECT_EQ(hub->getJoiningTableId(), c.tableId);
        EXPECT_TRUE(box()->isEnableProcess());
        const mp::protocol::MpMessage* join = lastSent(30);
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(tagsOf(join), c.tags);
        EXPECT_EQ(join->getInt(32), c.tableId);
        if (c.withType) {
            EXPECT_EQ(join->getInt(54), 1);
        }
        TopLayer::getInstance()->dialogHidden(-1);
    }
}

TEST_F(HubRoomsTest, BetRoomsAndTheMiniGameTableFollowTheRoomsChoices) {
    struct Level {
        unsigned char playType, coinType;
        int level;
    };
    // The level is no sum of the two types: coin type 2 gives 2 or 5 and coin type 1 gives 3 or 1,
    // so all four pairs are listed.
    for (const Level& c : {Level{1, 2, 2}, Level{2, 2, 5}, Level{2, 1, 1}, Level{1, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.playType) + "," + std::to_string(c.coinType));
        user->setGameId(16);
        forgetSent();
        hub->progressLoadBetMoney(c.playType, c.coinType);
        const mp::protocol::MpMessage* request = lastSent(184);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->getInt(27), 16);
        EXPECT_EQ(request->getInt(28), c.level);
    }
    // The home screen's Tai Xiu entry: the room list without waiting, then the mini game's table
    // of the current level's money kind (level 1 is gold, level 2 free); the level stays.
    struct Mini {
        int roomLevel;
        int tableId;
    };
    // Both ids have 0 as their third digit. Taking the level from the id, as the join test above
    // expects, would overwrite 1 or 2 with 0; the level check below guards against that.
    for (const Mini& c : {Mini{1, 50000001}, Mini{2, 50000000}}) {
        SCOPED_TRACE(c.roomLevel);
        user->setRoomLevel(c.roomLevel);
        forgetSent();
        hub->progressGetListRoom(50, 3, false);
        EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{12, 30}));
        EXPECT_EQ(lastSent(12)->getInt(27), 50);
        EXPECT_EQ(lastSent(30)->getInt(54), 1);
        EXPECT_EQ(lastSent(30)->getInt(32), c.tableId);
        EXPECT_EQ(user->getRoomLevel(), c.roomLevel);
        EXPECT_EQ(user->getGameId(), 50);
    }
}

TEST_F(HubRoomsTest, ASuccessfulJoinHandsTheReplyToTheTableAndTheHubGoes) {
    hub->replaceScene(kSceneRoom, 12, "1");
    TopLayer::getInstance()->getMiniHomeIcon()->setVisible(true);
    receive(samReply(0, false));
    rig.frame();
    auto* table = dynamic_cast<SamScene*>(rig.scene());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(BaseScene::existing(), nullptr);
    ASSERT_EQ(table->allPlayers().size(), 1u);
    EXPECT_EQ(table->allPlayers()[0].userName, "ann");
    EXPECT_TRUE(rig.findByPicture("img_bg_center_12.png"));
    // Without tag 2166 the floating mini games close.
    EXPECT_FALSE(TopLayer::getInstance()->getMiniHomeIcon()->isVisible());
    EXPECT_FALSE(user->getIsInTournament());
}

TEST_F(HubRoomsTest, AJoinReplyActsOnlyOnTheLobbysOwnScreensAndKeepsMiniGamesWhenAsked) {
    hub->replaceScene(kSceneTop, 0, "");
    receive(samReply(0, false));
    rig.frame();
    EXPECT_EQ(rig.scene(), hub);
    hub->replaceScene(kSceneMain, 0, "");
    TopLayer::getInstance()->getMiniHomeIcon()->setVisible(true);
    auto* reply = samReply(0, true);
    // Tag 105 set to 1 turns the tournament flag on; the previous test sends the reply without it
    // and expects the flag off.
    reply->addUInt8(105, 1);
    receive(reply);
    rig.frame();
    ASSERT_NE(dynamic_cast<SamScene*>(rig.scene()), nullptr);
    EXPECT_TRUE(TopLayer::getInstance()->getMiniHomeIcon()->isVisible());
    EXPECT_TRUE(user->getIsInTournament());
}

TEST_F(HubRoomsTest, JoinErrorsShowTheirOwnTexts) {
    struct Case {
        uint32_t error;
        int code;  // the message code on screen
        const char* key;
    };
    // Both errors show code 57 and differ only in their text, so the code alone could not tell
    // them apart.
    const Case kCases[] = {
        {118, 57, "txt_match_table_not_exist"},
        {119, 57, "txt_match_not_belong_this_table"},
    };
    hub->replaceScene(kSceneRoom, 12, "1");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.error);
        TopLayer::getInstance()->dialogHidden(-1);
        receive(samReply(c.error, false));
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(message(), text(c.key));
    }
    // Any other code is the server's, with the top-up screen behind its button: the gold tab for
    // a gold room (level 1), else tab 3.
    TopLayer::getInstance()->dialogHidden(-1);
    user->setRoomLevel(1);
    auto* poor = samReply(22, false);
    poor->addString(2, "Too poor");
    receive(poor);
    EXPECT_EQ(code(), 22);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(currentTag(), kSceneShorecha);
    EXPECT_EQ(rig.scene(), hub);
}

TEST_F(HubRoomsTest, AWrongTablePasswordAsksAgainAndOnlyAFittingOneIsSent) {
    hub->replaceScene(kSceneRoom, 12, "1");
    // The reply below carries no table id, so the hub has to remember this one from the request;
    // the retry is expected to name 12104020 again.
    hub->progressJoinTable(12104020, false, 0);
    forgetSent();
    receive(samReply(32, false));
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(), text("txt_jointable_invalid_password"));
    ASSERT_TRUE(box()->isEnableEditText());
    EXPECT_TRUE(sentTypes().empty());
    // Lengths 0 and 11 are both refused before anything is sent, and the box stays usable for the
    // next try; the six characters of "secret" pass.
    for (const std::string& wrong : {std::string(), std::string(11, 'p')}) {
        SCOPED_TRACE(wrong.size());
        box()->setText(wrong);
        ASSERT_TRUE(rig.tap(box()->getButton(1)));
        EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(), text("txt_login_password_table_error"));
        EXPECT_TRUE(sentTypes().empty());
        // A marker at the end of the queue: the next round's check on back() then needs a new
        // toast and can't be met by this round's.
        ToastLayer::getInstance()->push_back("-");
    }
    box()->setText("secret");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    const mp::protocol::MpMessage* unlock = lastSent(30);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getInt(32), 12104020);
    EXPECT_EQ(unlock->getString(5, ""), "secret");
}

TEST_F(HubRoomsTest, TheOutOfMoneyNoticeShowsOnceOnEveryScreen) {
    hub->replaceScene(kSceneMain, 0, "");
    user->setIsKickByOutMoney(true);
    view_fixture::deliver(185, {{1, be32(0)}});
    tick();
    EXPECT_EQ(code(), 610);
    EXPECT_FALSE(user->getIsKickByOutMoney());
    TopLayer::getInstance()->dialogHidden(-1);
    // The same message again, now with the flag cleared, brings no notice: the code stays at the
    // -1 that closing the box left.
    view_fixture::deliver(185, {{1, be32(0)}});
    tick();
    EXPECT_EQ(code(), -1);
}

TEST_F(HubRoomsTest, QuickPlayJoinsItsTableAndAFailureShowsCode24) {
    hub->replaceScene(kSceneRoom, 12, "1");
    forgetSent();
    view_fixture::deliver(99, {{1, be32(0)}, {32, be32(12200005)}});
    tick();
    const mp::protocol::MpMessage* join = lastSent(30);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->getInt(54), 1);
    EXPECT_EQ(join->getInt(32), 12200005);
    TopLayer::getInstance()->dialogHidden(-1);
    // The server's 7 is replaced by the hub's own 24, whereas a table join refused with 22 shows
    // 22.
    view_fixture::deliver(99, {{1, be32(7)}, {2, "none"}});
    tick();
    EXPECT_EQ(code(), 24);
}

TEST_F(HubRoomsTest, AKickPushActsOnlyForTheOwnPlayer) {
    hub->replaceScene(kSceneMain, 0, "");
    // Tag 4 names the player and tag 45 holds the reason as one raw byte, not a digit: byte 4
    // leads to code 144 and byte 3 to 145. This first push names someone else, so nothing is
    // shown.
    view_fixture::deliver(257, {{4, "ann"}, {45, std::string(1, '\x04')}});
    tick();
    EXPECT_EQ(code(), -1);
    // Signed in elsewhere: the connection goes and the queue is emptied before the notice.
    view_fixture::deliver(257, {{4, "lan_pham"}, {45, std::string(1, '\x04')}});
    // Queued behind the kick so that there is something left to empty; without it the null from
    // takeMessenger() would prove little.
    view_fixture::deliver(11, {{1, be32(0)}});
    tick();
    EXPECT_EQ(code(), 144);
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(currentTag(), kSceneLogin);
    // Idle for too long.
    hub->replaceScene(kSceneMain, 0, "");
    view_fixture::deliver(257, {{4, "lan_pham"}, {45, std::string(1, '\x03')}});
    tick();
    EXPECT_EQ(code(), 145);
}

TEST_F(HubRoomsTest, GameListAndJackpotsReachOnlyTheHomeScreen) {
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = current<MainScene>();
    // Tags 26 and 18 hold one raw byte for each game id: games 12 and 16 are listed, and 12 alone
    // has a jackpot state.
    view_fixture::deliver(11,
                          {{1, be32(0)}, {26, std::string{12, 16}}, {18, std::string{12}}, {103, "\x01"}});
    tick();
    view_fixture::deliver(216, {{18, "12:5000|16:700"}});
    tick();
    // The order is kept for the next home screen; the jackpot of Sam shows its amount.
    EXPECT_EQ(rig.settings().getString("LG"), "12,14,55,16,");
    EXPECT_EQ(main->getLstStateHuOfGame(), (std::vector<unsigned char>{12}));
    // One label, though amounts arrived for two games: 16 has no jackpot state, so its 700 is not
    // shown.
    ASSERT_EQ(main->getListLabelHu().size(), 1u);
    EXPECT_EQ(main->getListLabelHu()[0]->getString(), "5.000");
    EXPECT_TRUE(user->getEventOpen());
    hub->replaceScene(kSceneRoom, 12, "1");
    view_fixture::deliver(216, {{18, "12:1"}});
    tick();
    view_fixture::deliver(11, {{1, be32(0)}});
    tick();
    EXPECT_EQ(code(), -1);
}
