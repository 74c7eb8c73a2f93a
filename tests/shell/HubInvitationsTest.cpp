// The hub's invitation notices fed through the incoming queue: the table id's game, level and
// room, the texts filled as arguments, the queue of one invitation per inviter while a notice
// shows, the invitations that name no table, where each kind is shown, and the tournament's
// time text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;
using view_fixture::Params;
using Lines = std::vector<std::string>;

namespace {

using testing_bytes::be32;

class HubInvitationsTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        openRoomScreen();
        user = UserInfo::getInstance();
    }
    // The room screen, its bet rooms' waiting indicator closed as their answer would.
    void openRoomScreen() {
        hub->replaceScene(kSceneRoom, 12, "1");
        TopLayer::getInstance()->dialogHidden(-1);
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // A table invitation from `name` (shown as `fullName`) to the table. It names no game server
    // host, so that a join asks for no connection; its port text tells whose it is.
    static void invite(const std::string& name, uint32_t tableId, const std::string& fullName = "",
                       uint32_t bet = 1000) {
        view_fixture::deliver(97, {{4, name},
                                   {15, fullName.empty() ? name : fullName},
                                   {53, be32(bet)},
                                   {32, be32(tableId)},
                                   {13, ""},
                                   {14, "port-" + name}});
    }
    // The notice's buttons: 1 joins, 2 cancels (forgets the inviter), 3 refuses them all.
    void press(int index) { ASSERT_TRUE(rig.tap(box()->getButton(index))); }
    bool noticeShows() const { return box()->isVisible() && TopLayer::getInstance()->getErrorCode() == 23; }

    UserInfo* user = nullptr;
};

}  // namespace

TEST_F(HubInvitationsTest, TheTableIdNamesGameLevelAndRoomAndTheTextTakesItsArgumentsAsTheyAre) {
    struct Case {
        uint32_t tableId;
        int gameId, roomLevel, roomId;
        const char* key;  // the level's money kind: 1 gold, else xu
    };
    const Case kCases[] = {
        {15204007, 15, 2, 4, "txt_invite_by_player_1"},
        {9301001, 9, 3, 1, "txt_invite_by_player_3"},
        {12599999, 12, 5, 99, "txt_invite_by_player_1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tableId);
        // A display name with placeholders of its own is shown as it is.
        invite("ann_tran", c.tableId, "Ann %s%n 100%", 1500000);
        tick();
        ASSERT_TRUE(noticeShows());
        EXPECT_EQ(message(), TextFormat::fill(text(c.key), "Ann %s%n 100%", "1.500.000"));
        EXPECT_NE(message().find("Ann %s%n 100%"), std::string::npos);
        EXPECT_EQ(box()->getButtonLabel(1)->getString(), text("txt_invite_join_room"));
        press(1);
        // The join waits for its answer.
        EXPECT_TRUE(box()->isEnableProcess());
        EXPECT_EQ(hub->getJoiningTableId(), static_cast<int>(c.tableId));
        TopLayer::getInstance()->dialogHidden(-1);
        EXPECT_EQ(user->getGameId(), c.gameId);
        EXPECT_EQ(user->getRoomLevel(), c.roomLevel);
        EXPECT_EQ(user->getRoomId(), c.roomId);
        EXPECT_EQ(user->getGamePort(), "port-ann_tran");
        EXPECT_TRUE(hub->getInviterNames().empty());
    }
}

TEST_F(HubInvitationsTest, WhileANoticeShowsOneInvitationPerInviterWaitsAndCancellingShowsTheNext) {
    invite("ann_tran", 15204007);
    tick();
    ASSERT_TRUE(noticeShows());
    invite("bao_le", 9301001, "Bao Le", 2000);
    invite("ann_tran", 12101001);
    tick();
    tick();
    // Bao waits; Ann's second one is dropped.
    ASSERT_EQ(hub->getPendingInvitationCount(), 1u);
    EXPECT_EQ(hub->getInviterNames(), (Lines{"ann_tran", "bao_le"}));
    EXPECT_EQ(message(), TextFormat::fill(text("txt_invite_by_player_1"), "ann_tran", "1.000"));

    press(2);
    EXPECT_EQ(hub->getInviterNames(), Lines{"bao_le"});
    tick();
    ASSERT_TRUE(noticeShows());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_invite_by_player_3"), "Bao Le", "2.000"));
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    EXPECT_EQ(hub->getInviterNames(), Lines{"bao_le"});
    // The queued message is gone; its join runs on what the notice copied.
    press(1);
    EXPECT_EQ(user->getGameId(), 9);
    EXPECT_EQ(user->getRoomLevel(), 3);
    EXPECT_EQ(user->getGamePort(), "port-bao_le");
    EXPECT_EQ(hub->getJoiningTableId(), 9301001);
    EXPECT_TRUE(box()->isEnableProcess());
}

TEST_F(HubInvitationsTest, AnInvitationThatNamesNoTableGoesWithItsName) {
    // Game 0 or level 0, fresh: nothing shown, nothing kept.
    for (uint32_t tableId : {999999u, 15004007u}) {
        SCOPED_TRACE(tableId);
        invite("xuan_vo", tableId);
        tick();
        EXPECT_FALSE(box()->isVisible());
        EXPECT_TRUE(hub->getInviterNames().empty());
        EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    }
    // From the queue: it leaves it instead of staying first, and its name goes too.
    invite("ann_tran", 15204007);
    tick();
    invite("xuan_vo", 15004007);
    invite("bao_le", 9301001);
    tick();
    tick();
    ASSERT_EQ(hub->getPendingInvitationCount(), 2u);
    press(2);
    tick();
    EXPECT_FALSE(box()->isVisible());
    ASSERT_EQ(hub->getPendingInvitationCount(), 1u);
    EXPECT_EQ(hub->getInviterNames(), Lines{"bao_le"});
    tick();
    ASSERT_TRUE(noticeShows());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_invite_by_player_3"), "bao_le", "1.000"));
    // Xuan's next invitation with a table is not kept out.
    press(2);
    invite("xuan_vo", 16101001);
    tick();
    EXPECT_TRUE(noticeShows());
    EXPECT_EQ(hub->getInviterNames(), Lines{"xuan_vo"});
}

TEST_F(HubInvitationsTest, TableInvitationsShowOnlyOnTheRoomScreenAndTournamentOnesEverywhere) {
    // Refused: no more table invitations, not even kept.
    invite("ann_tran", 15204007);
    tick();
    press(3);
    EXPECT_FALSE(user->getShowInvite());
    invite("bao_le", 9301001);
    tick();
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);

    // On the main screen the switch turned them off; with the flag still on, one empties the queue.
    hub->replaceScene(kSceneMain, 0, "");
    EXPECT_FALSE(user->getShowInvite());
    view_fixture::deliver(292, {{4, "chi_do"}, {47, be32(65)}, {170, "\x01"}, {27, be32(12)}});
    tick();
    ASSERT_TRUE(noticeShows());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_match_invite_rank_1"), "01:05"));
    view_fixture::deliver(292, {{4, "dung_ho"}, {47, be32(65)}, {170, "\x01"}, {27, be32(12)}});
    invite("ann_tran", 15204007);
    tick();
    tick();
    ASSERT_EQ(hub->getPendingInvitationCount(), 1u);
    user->setShowInvite(true);
    invite("bao_le", 9301001);
    tick();
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    EXPECT_TRUE(hub->getInviterNames().empty());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_match_invite_rank_1"), "01:05"));

    // The refusal holds on every room screen until the player signs out.
    openRoomScreen();
    EXPECT_FALSE(user->getShowInvite());
    invite("bao_le", 9301001);
    tick();
    EXPECT_FALSE(box()->isVisible());
    hub->replaceScene(kSceneMain, 0, "");
    openRoomScreen();
    EXPECT_FALSE(user->getShowInvite());

    // After a new sign-in they show again.
    hub->replaceScene(kSceneLogin, 0, "");
    hub->replaceScene(kSceneMain, 0, "");
    openRoomScreen();
    EXPECT_TRUE(user->getShowInvite());
    invite("bao_le", 9301001);
    tick();
    ASSERT_TRUE(noticeShows());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_invite_by_player_3"), "bao_le", "1.000"));
}

TEST_F(HubInvitationsTest, ATournamentInvitationShowsMinutesAndSecondsAndSetsTheGameWhateverTheAnswer) {
    hub->replaceScene(kSceneMain, 0, "");
    user->setGameId(5);
    view_fixture::deliver(292, {{4, "chi_do"},
                                {15, "Chi Do"},
                                {32, be32(400123)},
                                {13, "127.0.0.1"},
                                {14, "9200"},
                                {47, be32(3725)},
                                {170, "\x02"},
                                {27, be32(16)}});
    tick();
    ASSERT_TRUE(noticeShows());
    // One hour, two minutes and five seconds: the hour is not shown.
    EXPECT_EQ(message(), TextFormat::fill(text("txt_match_invite_rank_2"), "02:05"));
    EXPECT_NE(message().find("02:05"), std::string::npos);
    EXPECT_EQ(user->getGameId(), 16);
    press(3);
    EXPECT_EQ(user->getGameId(), 16);
    EXPECT_FALSE(user->getShowInvite());
}

TEST_F(HubInvitationsTest, ForgettingAnInviterRemovesEveryOccurrenceOfTheName) {
    invite("ann_tran", 15204007);
    tick();
    for (const char* name : {"bao_le", "chi_do"}) {
        invite(name, 9301001);
        tick();
    }
    ASSERT_EQ(hub->getInviterNames(), (Lines{"ann_tran", "bao_le", "chi_do"}));
    // A name may stand more than once: a shown invitation from the queue adds its own.
    hub->forgetInviter("ann_tran");
    TopLayer::getInstance()->dialogHidden(-1);
    tick();
    ASSERT_EQ(hub->getInviterNames(), (Lines{"chi_do", "bao_le"}));
    hub->forgetInviter("bao_le");
    EXPECT_EQ(hub->getInviterNames(), Lines{"chi_do"});
    hub->forgetInviter("nobody");
    EXPECT_EQ(hub->getInviterNames(), Lines{"chi_do"});
}
