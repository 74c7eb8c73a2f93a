// The overlay's requests against the loopback test server: what each builder sends, tag by tag,
// when the box or window that triggers it acts, and how its answer comes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "mplib/views/AccountRequests.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "overlay/support/OverlayPackets.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

using overlay_test::OverlayPackets;
using overlay_test::text;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

// The tests note how many messages the server has received, trigger a request and read it with
// sent() from that mark, so the mark must be taken before the trigger. The fixture gives the
// server ready answers for the types that have one; they act on the overlay only when poll() hands
// them over, which is why the waits call it on each pass. Tags are compared as a list, so their
// order counts, and values as raw bytes. The overlay and the windows it has opened live on through
// a test, and later steps build on them.
std::vector<int32_t> tagsOf(const Received& message) {
    std::vector<int32_t> tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

// A one-byte value arrives as a string of one raw byte, so byte(2) is the byte 2 and not the
// character "2".
std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// The overlay's requests with the scripted server answering those that have an answer.
class OverlayRequests : public OverlayPackets {
public:
    void SetUp() override {
        OverlayPackets::SetUp();
        // Tag 1 set to 0 means the request was accepted. In 137 tag 18 is the new free balance,
        // 4321, which the invitation case waits for. Types left out here, such as 89 and 151, get
        // no answer from this table.
        const std::vector<std::pair<uint32_t, Packet>> answers = {
            {110, Packet(111).u32(1, 0)},
            {136, Packet(137).u32(1, 0).u32(18, 4321).u32(97, 0).u32(98, 1).u32(99, 5)},
            {142, Packet(143).u32(1, 0)},
            {158, Packet(159).u32(1, 0)},
            {160, Packet(161).u32(1, 0).u32(18, 10).u32(80, 20)},
            {196, Packet(197).u32(1, 0)},
            {198, Packet(199).u32(1, 0)},
            {204, Packet(205).u32(1, 0)},
            {206, Packet(207).u8(54, 0).text(64, "1|tx")},
            {208, Packet(209).u8(54, 1).text(64, "1|pk")},
            {210, Packet(211).u8(54, 1).text(64, "1|bc")},
        };
        for (const auto& [type, answer] : answers)
            server.respond(type, {Output::message(answer)});
    }
    // The top list shows a record of this name in its first row.
    bool topListNamed(const std::string& name) const {
        // The box must already exist, because the pointer is not checked here. Column 1 is the
        // name, so the answer "1|tx" is found as "tx".
        return top->getBoxTopMiniGame()->getLabel(0, 1)->getString() == name;
    }
    // Nothing reaches the server in these frames.
    void expectNothingSent(size_t before) {
        // A stray request would need some frames to arrive, so the count is compared only after
        // twenty.
        quietFrames(20);
        EXPECT_EQ(server.received().size(), before);
    }
};

}  // namespace

// The cases run in order in one overlay, and the order matters: the three top-list cases use the
// windows that the join cases before them opened.
TEST_F(OverlayRequests, EachRequestGoesOutWithItsTagsInOrderAndItsAnswerIsHandled) {
    MpInviteFriendsFacebookRequestMessage friends;
    friends.setLstFriends({"fb-1", "fb-2"});
    std::string friendBytes;
    // The expected bytes for tag 39 come from the request class itself, so the list's format is
    // not written out a second time here.
    friends.getDataByTag(39, friendBytes);
    struct Case {
        const char* what;
        std::function<void()> trigger;
        uint32_t type;
        std::vector<int32_t> tags;
        std::vector<std::pair<int32_t, std::string>> values;
        // Whether the wait box must show right after the trigger.
        bool waits;
        // Tells when the answer has taken effect; null for a request whose answer is not checked.
        std::function<bool()> answered;
    };
    const Case kCases[] = {
        {"add friend from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncAddFriend()("ann_01"); },
         110,
         {0, 4},
         {{4, "ann_01"}},
         false,
         [&] { return lastToast() == text("txt_add_friend_request"); }},
        {"remove friend from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncDeleteFriend()("ann_01"); },
         112,
         {0, 4},
         {{4, "ann_01"}},
         false,
         nullptr},
        {"kick from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncKickPlayer()("bo_02"); },
         121,
         {0, 4},
         {{4, "bo_02"}},
         false,
         nullptr},
        {"invitation from a row of the invitation box, after the list was replaced",
         [&] {
             BoxInvite* invite = top->getBoxInvite();
             // The list is filled twice on purpose: row 0 must now invite bo_02, and a callback
             // left over from the first list would send ann_01.
             invite->setData({{"Ann", "ann_01", "", 2, 3, 500}});
             invite->setData({{"Bo", "bo_02", "", 1, 9, 70}});
             invite->getInviteItembyId(0).invite->getFunction()();
         },
         97,
         {0, 4},
         {{4, "bo_02"}},
         false,
         nullptr},
        {"invitable players from the invitation box",
         [&] { top->getBoxInvite()->changeTab(); },
         95,
         {0},
         {},
         false,
         nullptr},
        {"report from the report box",
         [&] { top->getBoxReport()->getFuncReport()("bo_02", 2); },
         151,
         {0, 4, 54},
         {{4, "bo_02"}, {54, byte(2)}},
         false,
         nullptr},
        {"card top-up from the top-up box",
         [&] { top->getBoxRechacInGame()->getFuncRechacInGame()("VTT", "SER-81234", "NUM-99887"); },
         89,
         {0, 78, 77, 89},
         {{78, "NUM-99887"}, {77, "SER-81234"}, {89, "VTT"}},
         false,
         nullptr},
        {"exchange offers",
         [&] { top->progressLoadRateChipToCoin(0); },
         158,
         {0, 54},
         {{54, byte(0)}},
         true,
         [&] { return top->getBoxRechacInGame()->isVisible() && !waiting(); }},
        {"exchange from the top-up box",
         [&] { top->getBoxRechacInGame()->getFuncExchange()("X2"); },
         160,
         {0, 34},
         {{34, "X2"}},
         true,
         [&] { return message() == text("txt_exchange_success"); }},
        {"social invitations",
         [&] {
             top->progressSendInvite({"fb-1", "fb-2"});
         },
         136,
         {0, 39},
         {{39, friendBytes}},
         true,
         [&] { return UserInfo::getInstance()->getBalanceFree() == 4321u; }},
        {"social invitations open?",
         [&] { top->showBoxInviteFacebook(); },
         142,
         {0},
         {},
         true,
         [&] { return top->getBoxInviteFacebook()->isVisible(); }},
        {"Tai Xiu from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGameTaixiu()(); },
         196,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return miniGameTaiXiu != nullptr; }},
        {"Poker from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGamePoker()(); },
         198,
         {54, 18, 0},
         {{54, byte(1)}, {18, byte(0)}},
         true,
         [&] { return miniGamePoker != nullptr; }},
        {"Ba Cay from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGameBaCay()(); },
         204,
         {54, 18, 0},
         {{54, byte(1)}, {18, byte(0)}},
         true,
         [&] { return miniGameBaCay != nullptr; }},
        {"Tai Xiu top list from its window",
         [&] { miniGameTaiXiu->getFuncLoadTop()(MINI_TAI_XIU, 0); },
         206,
         {54, 0},
         {{54, byte(0)}},
         true,
         [&] {
             // The box does not exist until this first list arrives, so the pointer is tested
             // before the name is read. The Poker and Ba Cay cases after it find the box already
             // there.
             return top->getBoxTopMiniGame() && topListNamed("tx") &&
                    top->getBoxTopMiniGame()->getimageNameNow() == "spr_box_top_minigame_taixiu.png";
         }},
        {"Poker top list from its window",
         [&] { miniGamePoker->getFuncLoadTop()(MINI_POKER, 1); },
         208,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return topListNamed("pk"); }},
        {"Ba Cay top list from its window",
         [&] { miniGameBaCay->getFuncLoadTop()(MINI_BA_CAY, 1); },
         210,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return topListNamed("bc"); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Ends the dialog or wait left by the case before, which would otherwise spoil the check
        // of waiting() below.
        top->dialogHidden(-1);
        const size_t before = server.received().size();
        c.trigger();
        // Checked before poll() can hand over the answer, which would take the wait away again.
        EXPECT_EQ(waiting(), c.waits);
        const Received request = sent(before);
        EXPECT_EQ(request.type, c.type);
        // The order differs between requests: most of the boxes' requests put the token, tag 0,
        // first, while the joins and top lists put it last.
        EXPECT_EQ(tagsOf(request), c.tags);
        EXPECT_EQ(request.value(0), "token-1");
        for (const auto& [tag, value] : c.values)
            EXPECT_EQ(request.value(tag), value) << "tag " << tag;
        if (c.answered) {
            // The comma runs poll() first and then gives the condition's result, so each pass
            // hands over what has come before it looks.
            EXPECT_TRUE(quietUntil([&] { return poll(), c.answered(); }, 200));
        }
    }
    // What the player typed for the card top-up, and the token, stay out of the log.
    for (const char* secret : {"SER-81234", "NUM-99887", "token-1"})
        EXPECT_EQ(rig.logText().find(secret), std::string::npos) << secret;
}

TEST_F(OverlayRequests, RequestsThatSendNothing) {
    const size_t before = server.received().size();
    // An empty list of friends is dropped before any wait shows.
    top->progressSendInvite({});
    EXPECT_FALSE(box->isVisible());
    // Game 4 has no top list to ask for, so this too returns without a request or a wait.
    top->progressLoadTopMiniGame(4, 1);
    EXPECT_FALSE(box->isVisible());
    expectNothingSent(before);
}

TEST_F(OverlayRequests, TheMiniPokerJoinSendsTheWindowsChoicesOnceItExists) {
    top->progressJoinMiniPoker();
    const Received first = sent(0);
    // With no window yet there are no choices to read, so the join sends its defaults: 1 in tag 54
    // for gold and 0 in tag 18 for the lowest bet.
    EXPECT_EQ(first.value(54), byte(1));
    EXPECT_EQ(first.value(18), byte(0));
    ASSERT_TRUE(quietUntil([&] { return poll(), miniGamePoker != nullptr; }, 200));
    // The player switched the window to xu and the middle bet level.
    const size_t beforeSwitch = server.received().size();
    miniGamePoker->btnConvertClicked();
    // Both the switch of currency and the choice of bet send a 192. The marks count on from
    // beforeSwitch, so the second one is read at +1 and the join at +2.
    EXPECT_EQ(sent(beforeSwitch).type, 192u);
    // The fixture sets no answer for 192, so the window is given its 193 by hand before the next
    // click.
    arrive(Packet(193).u32(18, 5));
    miniGamePoker->btnBetClicked(1);
    EXPECT_EQ(sent(beforeSwitch + 1).type, 192u);
    ASSERT_EQ(miniGamePoker->getCurrentGameType(), 0);
    top->progressJoinMiniPoker();
    const Received second = sent(beforeSwitch + 2);
    EXPECT_EQ(tagsOf(second), (std::vector<int32_t>{54, 18, 0}));
    // Against the first join both values have changed: tag 54 from 1 to 0 for xu, and tag 18 from
    // 0 to 1 for the middle level.
    EXPECT_EQ(second.value(54), byte(0));
    EXPECT_EQ(second.value(18), byte(1));
}

TEST_F(OverlayRequests, TheReportClosesBothBoxesAndTheSettingsComeBackOnlyAtATable) {
    // Both rounds use the same two boxes, so the second also shows that they open properly after
    // the first has closed them.
    for (int place : {1, 0}) {
        SCOPED_TRACE(place == 1 ? "at a table" : "in the lobby");
        top->setTypeSetting(place);
        top->showBoxSetting();
        top->btnReportBoxSettingClicked();
        BoxReport* report = top->getBoxReport();
        BoxSetting* settings = top->getBoxSetting();
        ASSERT_TRUE(report->isVisible());
        const size_t before = server.received().size();
        report->getFuncReport()("bo_02", 1);
        EXPECT_FALSE(report->isVisible());
        // A closed box is moved as well as hidden: x 800 is a full screen width to the right.
        EXPECT_EQ(report->getPosition(), engine::Vec2(800, 0));
        EXPECT_FALSE(settings->isVisible());
        EXPECT_EQ(settings->getPosition(), engine::Vec2(800, 0));
        EXPECT_EQ(message(), text("txt_boxreport_report_success"));
        EXPECT_EQ(sent(before).type, 151u);
        // The notice is confirmed before the boxes are opened for the second half.
        ASSERT_TRUE(rig.tap(box->getButton(1)));

        // Opened again and closed without a report.
        top->btnReportBoxSettingClicked();
        report->getFuncClose()();
        EXPECT_FALSE(report->isVisible());
        // Closing the report without sending brings the settings back at a table and leaves them
        // closed in the lobby; after a sent report they stayed closed in both.
        EXPECT_EQ(settings->isVisible(), place == 1);
        if (place == 1) {
            EXPECT_EQ(settings->getPosition(), centre());
            // At a table the settings are open again, so they are closed here to let both rounds
            // end in the same state.
            settings->btnCloseClicked();
        }
        // A few frames more, so that settings coming back late would be seen.
        quietFrames(5);
        EXPECT_FALSE(settings->isVisible());
    }
}

TEST_F(OverlayRequests, TheWindowsCallbacksReachTheOverlay) {
    int reloads = 0;
    // The counter stands in for the balance reload, which two different callbacks must reach: the
    // window's own request makes it 1 and its close makes it 2.
    top->setFuncReloadBalance([&reloads] { ++reloads; });
    top->progressJoinMiniBaCay();
    ASSERT_TRUE(quietUntil([&] { return poll(), miniGameBaCay != nullptr; }, 200));
    miniGameBaCay->getFuncLoadMoneyCallback()();
    EXPECT_EQ(reloads, 1);
    miniGameBaCay->getFuncShowGuide()(MINI_BA_CAY);
    miniGameBaCay->getFuncNoHu()(1500000, 1);
    ASSERT_NE(top->getGuide(), nullptr);
    // The guide is chosen by the game's number, which gives Ba Cay the third picture.
    EXPECT_EQ(top->getGuide()->getShownPicture(), "img_guild_mini_3.png");
    ASSERT_NE(top->getJackpotLabel(), nullptr);
    // The shown jackpot gets three seconds to arrive at the full 1500000 before it is read.
    quietSeconds(3);
    EXPECT_EQ(top->getShownJackpot(), 1500000u);
    // Its close is the overlay's, which refreshes the balance once more.
    miniGameBaCay->getFuncClose()(MINI_BA_CAY);
    EXPECT_EQ(reloads, 2);
}
