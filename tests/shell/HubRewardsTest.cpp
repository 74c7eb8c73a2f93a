// The hub's rankings, events, lucky-screen, shop and reward replies without a server: which list
// each ranking reply fills, the categories and the first one asked for, the check-in and
// task-reward texts, balances that only present tags change, the claim form's checks, the reward
// history read with its bounds and the replies that only their screens take.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "lobby/MainScene.h"
#include "lobby/TopItem.h"
#include "lobby/TopScene.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;
using view_fixture::Params;
using Lines = std::vector<std::string>;

namespace {

using testing_bytes::be32;
// Builds a one-byte field. A value of 0 gives a string holding one zero byte, not an empty string,
// so byte(0) still sends the tag with a value.
std::string byte(int v) {
    return std::string(1, static_cast<char>(v));
}
// A ranking row and a category as the replies carry them.
std::string topRow(const std::string& name) {
    // The texts end in a null and the numbers are four bytes wide, so rows can be joined without a
    // separator. For "ann_le" that is 7 + 13 bytes of text, one zero byte and 12 bytes of numbers,
    // 33 in all.
    return name + '\0' + "Shown " + name + '\0' + std::string(1, '\0') + be32(3) + be32(900) + be32(70);
}
// The code takes one byte, so it must stay within 0 to 255. The null ends the name and lets the
// next category follow directly.
std::string header(int code, const std::string& name) {
    return byte(code) + name + '\0';
}

// Feeds replies straight to the hub and reads the outcome from the user's state, the dialog, the
// toasts and the calls a screen has noted. Each test opens its screen through open(), which clears
// what opening left behind, and then delivers messages through reply().
class HubRewardsTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        user = UserInfo::getInstance();
        // Both balances start non-zero and different, so a test can tell a balance left alone from
        // one overwritten with 0 or with the other's value.
        user->setBalanceFree(1000);
        user->setBalanceGold(20);
    }
    // Shows the screen with what opening it did forgotten.
    template <class Screen>
    Screen* open(SceneType type, const std::string& flag = "") {
        // Going through the main screen first makes opening any other screen a real change of
        // scene, even when the previous pass of a loop left that same screen showing.
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, flag);
        tick();
        // Closes a dialog raised by the opening or left by an earlier case, so that later checks
        // of the box see only what the reply did.
        TopLayer::getInstance()->dialogHidden(-1);
        Screen* screen = current<Screen>();
        // The branch is resolved at compile time because open() is also used with screens that
        // need not have clearCalls(); an ordinary if would have to compile the call for them too.
        if constexpr (std::is_base_of_v<StandInScreen, Screen> || std::is_base_of_v<StandInJournal, Screen>)
            screen->clearCalls();
        clearToasts();
        return screen;
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    // A hidden box reads as an empty string, so text left in it from an earlier message is not
    // mistaken for a current one.
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    // Expected texts are looked up by key in the same string table, so a change of wording there
    // does not break the tests.
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // Steps twice after the delivery, so callers can check the outcome as soon as this returns.
    void reply(unsigned int type, const Params& params) {
        view_fixture::deliver(type, params);
        tick();
        tick();
    }
    // Lets the queued toasts show and fade.
    void clearToasts() {
        // The limit of 60 steps turns a toast that does not fade into a failed check instead of an
        // endless loop. The assertion leaves only this function; the calling test carries on.
        for (int i = 0; i < 60 && !ToastLayer::getInstance()->getQueue().empty(); ++i)
            rig.advance(1);
        ASSERT_TRUE(ToastLayer::getInstance()->getQueue().empty());
    }
    // Copies the toasts still queued, in queue order. Call it before advancing the time far enough
    // for them to fade.
    std::vector<std::string> toasts() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return {queue.begin(), queue.end()};
    }

    UserInfo* user = nullptr;
};

}  // namespace

namespace {
// The user names of a ranking list, in order.
Lines namesOf(const std::vector<StructTopInfo>& list) {
    Lines names;
    for (const StructTopInfo& row : list)
        names.push_back(row.userName);
    return names;
}
}  // namespace

// Delivers each ranking reply to an opened rankings screen and reads back the one list it should
// have filled, through a pointer to that list's getter.
TEST_F(HubRewardsTest, EachRankingReplyFillsTheListOfItsTypeOnTheRankingsScreen) {
    using List = std::vector<StructTopInfo> (TopScene::*)() const;
    // The message type and the kind in tag 54 together choose the list: 17 with kind 0 fills the
    // gem list, while 19 with the same kind fills the level list.
    const struct {
        unsigned int type;
        int kind;
        List list;
    } kCases[] = {
        {17, 1, &TopScene::get_listTopBalanceNormal}, {17, 0, &TopScene::get_listTopBalanceGem},
        {19, 1, &TopScene::getListTopTime},           {19, 0, &TopScene::getListTopLevel},
        {21, 0, &TopScene::getListTopGame},
    };
    const Lines both = {"ann_le", "binh_vo"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.type) + " type " + std::to_string(c.kind));
        auto* top = open<TopScene>(kSceneTop);
        // The indicator is raised first so that the hidden box checked below proves the reply
        // closed it.
        TopLayer::getInstance()->showProcess();
        reply(c.type, {{1, be32(0)}, {33, topRow("ann_le") + topRow("binh_vo")}, {54, byte(c.kind)}});
        EXPECT_EQ(namesOf((top->*c.list)()), both);
        EXPECT_FALSE(box()->isVisible());
    }
    // The rows table is redrawn from the list of the kind it shows: the chip ranking at first.
    auto* top = open<TopScene>(kSceneTop);
    reply(17, {{1, be32(0)}, {33, topRow("ann_le") + topRow("binh_vo")}, {54, byte(0)}});
    EXPECT_EQ(top->getRowsTable()->getCellCount(), 2);
    // A game ranking of another type is the events screen's: the rankings screen stays as it was.
    reply(21, {{1, be32(0)}, {33, topRow("ann_le")}, {54, byte(1)}});
    EXPECT_TRUE(top->getListTopGame().empty());
    auto* event = open<EventScene>(kSceneEvent);
    reply(21, {{1, be32(0)}, {33, topRow("ann_le")}, {54, byte(1)}});
    // The calls are compared in order: the list must be set before the table reloads, or the
    // reload would draw the old rows.
    EXPECT_EQ(event->calls(), (Lines{"setListTopGame(1)", "reloadTableView()"}));
    // A refusal shows the server's text; on another screen the reply is dropped.
    event->clearCalls();
    // A non-zero code in tag 1 is a refusal and tag 2 carries its text. The empty call list below
    // shows that no rows are handed over in that case.
    reply(21, {{1, be32(99)}, {2, "No such game."}});
    EXPECT_EQ(message(), "No such game.");
    EXPECT_EQ(event->calls(), Lines{});
    TopLayer::getInstance()->dialogHidden(-1);
    open<MainScene>(kSceneMain);
    reply(17, {{1, be32(99)}, {2, "No such game."}});
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(HubRewardsTest, TheCategoriesRedrawAndAskForTheFirstOne) {
    std::vector<int> chipAsks;
    auto* top = open<TopScene>(kSceneTop);
    // The callback notes each request for a chip ranking, so the list shows both which type was
    // asked for and how often.
    top->setFuncLoadTopBalance([&](unsigned char type) { chipAsks.push_back(type); });
    reply(23, {{1, be32(0)}, {33, header(100, "Chips") + header(101, "Level")}, {54, byte(0)}});
    EXPECT_EQ(top->getCategoryTable()->getCellCount(), 2);
    EXPECT_EQ(chipAsks, std::vector<int>{0});
    // The flag drops once a category has been chosen. With an empty category list it stays set, as
    // the second half checks.
    EXPECT_FALSE(top->isFirstSelection());

    // No categories: both tables empty, nothing chosen, nothing asked for.
    top = open<TopScene>(kSceneTop);
    top->setFuncLoadTopBalance([&](unsigned char type) { chipAsks.push_back(type); });
    reply(23, {{1, be32(0)}, {33, ""}, {54, byte(0)}});
    EXPECT_EQ(top->getCategoryTable()->getCellCount(), 0);
    EXPECT_EQ(top->getRowsTable()->getCellCount(), 0);
    EXPECT_TRUE(top->isFirstSelection());
    // The list is shared with the first half, so the single 0 is that earlier request; another
    // request here would have added a second entry.
    EXPECT_EQ(chipAsks, std::vector<int>{0});

    // The rankings screen opened for the current game puts its category fifth.
    user->setGameId(12);
    std::vector<int> gameAsks;
    top = open<TopScene>(kSceneTop, "wexo");
    top->setFuncLoadTopGame([&](int game, unsigned char) { gameAsks.push_back(game); });
    reply(23, {{1, be32(0)},
               {33, header(100, "a") + header(101, "b") + header(102, "c") + header(103, "d") +
                        header(9, "e") + header(12, "f")},
               {54, byte(0)}});
    // The codes arrive as 100, 101, 102, 103, 9, 12. The current game's 12 comes last, is moved to
    // index 4 and pushes 9 to index 5.
    const std::vector<StructTop_Header> sorted = top->getListTopHeader();
    ASSERT_EQ(sorted.size(), 6u);
    EXPECT_EQ(sorted[4].code, 12);
    EXPECT_EQ(sorted[5].code, 9);
    // The events' categories change nothing here.
    reply(23, {{1, be32(0)}, {33, header(7, "Sam")}, {54, byte(1)}});
    // Six and not one: the single category of type 1 has not replaced the list already held.
    EXPECT_EQ(top->getListTopHeader().size(), 6u);
    // Moving the game's category forward does not ask for its ranking.
    EXPECT_TRUE(gameAsks.empty());

    auto* event = open<EventScene>(kSceneEvent);
    reply(23, {{1, be32(0)},
               {33, header(7, "Sam")},
               {54, byte(1)},
               {47, be32(3600)},
               {105, byte(1)},
               {104, "https://pages.example/events"}});
    // The page address comes from tag 104, the 1 after it from tag 105 and the 3600 from tag 47.
    // The categories are then set before the table reloads.
    EXPECT_EQ(event->calls(), (Lines{"showInfo(https://pages.example/events,1,3600)", "setListTopHeader(1)",
                                     "reloadTableView()"}));
}

// A refused ranking keeps the rows shown and the category the player chose.
TEST_F(HubRewardsTest, ARefusedRankingKeepsTheRowsAndTheChosenCategory) {
    // Fills the categories and the chip rows, taps the second category and refuses the request
    // that follows, then checks that rows and choice each stay as they were.
    auto* top = open<TopScene>(kSceneTop);
    reply(23, {{1, be32(0)}, {33, header(100, "Chips") + header(101, "Level")}, {54, byte(0)}});
    reply(17, {{1, be32(0)}, {33, topRow("ann_le") + topRow("binh_vo")}, {54, byte(0)}});
    ASSERT_EQ(top->getRowsTable()->getCellCount(), 2);
    // Index 1 is the "Level" category. Its cell's first child is the item that takes the tap; the
    // cast gives null for anything else, which the next check catches before the tap.
    auto* level = dynamic_cast<TopItem*>(top->getCategoryTable()->cellAtIndex(1)->getChildren().at(0));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rig.tap(level));
    // The kind changes with the tap itself, before a reply has come.
    EXPECT_EQ(top->getCurrentKind(), TopScene::kKindLevel);
    reply(19, {{1, be32(99)}, {2, "Rankings are closed."}});
    EXPECT_EQ(message(), "Rankings are closed.");
    // The two rows still come from the chip reply although the level category is now chosen,
    // because the refusal brought no rows to replace them.
    EXPECT_EQ(top->getRowsTable()->getCellCount(), 2);
    EXPECT_EQ(namesOf(top->get_listTopBalanceGem()), (Lines{"ann_le", "binh_vo"}));
    EXPECT_EQ(top->getSelectedIndex(), 1);
    // The highlight is attached to the chosen item, so its parent tells which category is marked.
    EXPECT_EQ(top->getHighlight()->getParent(), level);
    EXPECT_EQ(top->getTitleLabel()->getTextKey(), "txt_top_title_level_item_top");
}

TEST_F(HubRewardsTest, TheCheckInRewardSaysWhatCameInAmountsWithDots) {
    struct Case {
        uint32_t coins;
        uint32_t chips;
        std::string shown;
    };
    // Amounts get a dot before each group of three digits: 5000 becomes 5.000 and 5 stays 5. A
    // part that is 0 is left out, and chips are named before coins when both came.
    const std::vector<Case> cases = {
        {0, 5000, "Checked in! You received 5.000 chips."},
        {20000, 0, "Checked in! You received 20.000 coins."},
        {20000, 5, "Checked in! You received 5 chips and 20.000 coins."},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto* event = open<EventScene>(kSceneEvent);
        TopLayer::getInstance()->showProcess();
        // Tags 18 and 80 hold the new balances, which replace the old ones: 1000 becomes 21000,
        // not 22000. Tags 97 and 102 hold the amounts received and serve the text.
        reply(170,
              {{1, be32(0)}, {18, be32(21000)}, {97, be32(c.coins)}, {80, be32(25)}, {102, be32(c.chips)}});
        // The error code also carries the number of a success notice, so a value other than 0 here
        // does not mean a refusal.
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 69);
        // Without a change the box has no text of its own to show.
        if (!c.shown.empty()) {
            EXPECT_EQ(message(), c.shown);
        }
        EXPECT_EQ(user->getBalanceFree(), 21000u);
        EXPECT_EQ(user->getBalanceGold(), 25u);
        // The check-in passes 0 although the reply has 25 in tag 80; the exchange reply 172 passes
        // its tag 80 value instead.
        EXPECT_EQ(event->calls(), Lines{"exchangeSuccess(0)"});
        TopLayer::getInstance()->dialogHidden(-1);
    }
}

// Unlike the check-in text, the toast names coins before chips.
TEST_F(HubRewardsTest, TheTaskRewardToastJoinsItsPartsWithACommaOnlyBetweenTwo) {
    const std::string base = text("txt_complete_task_reward");
    const struct {
        uint32_t coins;
        uint32_t chips;
        std::string toast;
    } kCases[] = {
        {0, 500, base + " 500 chips"},
        {5000, 0, base + " 5.000 coins"},
        {5000, 500, base + " 5.000 coins, 500 chips"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.toast);
        auto* lucky = open<LuckyScene>(kSceneLucky);
        // The amounts are added below only when they are not 0, so the one-part cases also cover a
        // reply in which the other tag is absent altogether.
        Params params = {{1, be32(0)}, {18, be32(7000)}, {96, be32(12)}, {80, be32(30)}};
        if (c.coins)
            params.push_back({97, be32(c.coins)});
        if (c.chips)
            params.push_back({102, be32(c.chips)});
        reply(165, params);
        EXPECT_EQ(lucky->calls(), Lines{"completeTask(12)"});
        // Exactly one toast is expected, which holds because open() waited for the previous case's
        // toast to fade.
        EXPECT_EQ(toasts(), Lines{c.toast});
        EXPECT_EQ(user->getBalanceFree(), 7000u);
    }
}

TEST_F(HubRewardsTest, AReplyWithoutABalanceTagLeavesThatBalance) {
    open<LuckyScene>(kSceneLucky);
    // Tag 18 is absent, so the free balance keeps the 1000 from SetUp while tag 80 sets the gold
    // to 44.
    reply(101, {{1, be32(0)}, {34, byte(3)}, {80, be32(44)}});
    EXPECT_EQ(user->getBalanceFree(), 1000u);
    EXPECT_EQ(user->getBalanceGold(), 44u);
    // The gift code's reply counts on any screen.
    open<MainScene>(kSceneMain);
    // The reverse case: only tag 18 is present, so the gold keeps the 44 set by the previous
    // reply.
    reply(141, {{1, be32(0)}, {18, be32(3000)}});
    EXPECT_EQ(user->getBalanceFree(), 3000u);
    EXPECT_EQ(user->getBalanceGold(), 44u);
    EXPECT_EQ(toasts(), Lines{text("txt_gift_code")});
}

TEST_F(HubRewardsTest, TheWheelAndTheCardStopOnARefusal) {
    auto* lucky = open<LuckyScene>(kSceneLucky);
    reply(101, {{1, be32(30)}, {2, "No free turn left."}});
    // Stopping is the only call, so a refused spin hands the screen no result to show.
    EXPECT_EQ(lucky->calls(), Lines{"stopRule()"});
    EXPECT_EQ(message(), "No free turn left.");
    TopLayer::getInstance()->dialogHidden(-1);
    lucky->clearCalls();
    reply(157, {{1, be32(0)}, {54, byte(2)}, {18, be32(500)}});
    // The 2 comes from tag 54 and the 500 from tag 18.
    EXPECT_EQ(lucky->calls(), Lines{"setResultOpenCard(2,500)"});
    lucky->clearCalls();
    reply(155, {{1, be32(0)}, {86, be32(3)}});
    EXPECT_EQ(lucky->calls(), Lines{"setFreeTurn(3)"});
}

TEST_F(HubRewardsTest, ExchangeRefusalsOfFixedCodesShowNoServerText) {
    // For these codes the overlay uses its own text. The reply still carries a server text, so the
    // test can show that it is ignored.
    for (uint32_t code : {63u, 66u, 67u, 71u}) {
        SCOPED_TRACE(code);
        auto* event = open<EventScene>(kSceneEvent);
        TopLayer::getInstance()->showProcess();
        reply(172, {{1, be32(code)}, {2, "server words"}});
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), static_cast<int>(code));
        EXPECT_NE(message(), "server words");
        EXPECT_FALSE(box()->isEnableProcess());
        EXPECT_EQ(event->calls(), Lines{});
        TopLayer::getInstance()->dialogHidden(-1);
    }
    auto* event = open<EventScene>(kSceneEvent);
    reply(172, {{1, be32(0)}, {18, be32(400)}, {80, be32(31)}});
    // A successful exchange is announced under notice 48, not under the reply's code 0.
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 48);
    // The argument is the gold balance from tag 80.
    EXPECT_EQ(event->calls(), Lines{"exchangeSuccess(31)"});
    EXPECT_EQ(user->getBalanceFree(), 400u);
    TopLayer::getInstance()->dialogHidden(-1);
    event->clearCalls();
    reply(168, {{1, be32(0)}, {36, be32(30000)}, {80, be32(50)}});
    EXPECT_EQ(event->calls(), Lines{"showExchangePackage(30000,50)"});
}

TEST_F(HubRewardsTest, TheClaimFormIsCheckedInOrderBeforeAnythingIsSent) {
    // A form that passes every check. Each case below starts from a copy of it, so the notice
    // shown can be traced to the fields that case changes.
    const StructTakeReward good{"R-7", "Lan Pham", "12 Le Loi", "0912345678", "123456789", "lan@mail.vn"};
    struct Case {
        std::string what;
        StructTakeReward form;
        const char* key;
    };
    std::vector<Case> cases;
    // The change is an auto parameter because each lambda passed in has a type of its own. It
    // works on a copy, so the valid form stays untouched for the next case.
    const auto with = [&](std::string what, auto change, const char* key) {
        StructTakeReward form = good;
        change(form);
        cases.push_back({std::move(what), form, key});
    };
    with(
        "no name", [](auto& f) { f.fullName.clear(); }, "txt_box_reward_edt_name");
    with(
        "no address", [](auto& f) { f.address.clear(); }, "txt_box_reward_edt_address");
    with(
        "no phone", [](auto& f) { f.phoneNumber.clear(); }, "txt_box_reward_edt_phone");
    with(
        "no card", [](auto& f) { f.identityCard.clear(); }, "txt_box_reward_edt_cmt");
    // Two fields are wrong here. The notice is the one for the missing mail, which shows that
    // empty fields are looked for in the whole form before the card's format is checked.
    with(
        "no mail, bad card too", [](auto& f) { f.email.clear(), f.identityCard = "12"; },
        "txt_box_reward_edt_mail");
    // One digit fewer than the valid form's ten.
    with(
        "a nine-digit phone", [](auto& f) { f.phoneNumber = "091234567"; }, "txt_change_phone_invalid");
    // Ten characters, as many as in the valid phone, so the letter alone causes the refusal.
    with(
        "letters in the phone", [](auto& f) { f.phoneNumber = "09123x5678"; }, "txt_change_phone_invalid");
    with(
        "an 8-digit card", [](auto& f) { f.identityCard = "12345678"; }, "txt_box_reward_edt_cmt_not_valid");
    with(
        "a 12-digit card", [](auto& f) { f.identityCard = "123456789012"; },
        "txt_box_reward_edt_cmt_not_valid");
    // Nine characters, as many as in the valid card, so the length passes and the plus alone is
    // refused. A check that merely parsed a number would accept the sign.
    with(
        "a plus in the card", [](auto& f) { f.identityCard = "+12345678"; },
        "txt_box_reward_edt_cmt_not_valid");
    with(
        "a bad mail", [](auto& f) { f.email = "lan.mail.vn"; }, "txt_change_email_invalid");
    open<RewardScene>(kSceneReward);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier toasts and sent messages must be gone, since the checks below expect exactly one
        // toast and no message at all.
        clearToasts();
        forgetSent();
        hub->progressTakeRewardVip(2, c.form);
        EXPECT_EQ(toasts(), Lines{text(c.key)});
        EXPECT_TRUE(sentTypes().empty());
    }
    // A good form goes with seven fields after the token, a card claim whatever its form with two.
    for (unsigned char type : {2, 0}) {
        // An unsigned char would be streamed into the trace as a character, so it is turned into
        // an int to print as a number.
        SCOPED_TRACE(static_cast<int>(type));
        clearToasts();
        forgetSent();
        // Type 0 goes out with an entirely empty form, which shows that the field checks do not
        // apply to it.
        hub->progressTakeRewardVip(type, type == 0 ? StructTakeReward{} : good);
        EXPECT_EQ(toasts(), Lines{});
        EXPECT_TRUE(box()->isEnableProcess());
        ASSERT_EQ(sentTypes(), std::vector<unsigned int>{128});
        const auto* sent = lastSent(128);
        EXPECT_EQ(sent->getInt(54), type);
        // With a default given, a missing tag and an empty text both read as "".
        EXPECT_EQ(sent->getString(34, ""), type == 0 ? "" : "R-7");
        std::string value;
        // This overload returns whether the tag is there. With tags 54 and 34 the five make seven
        // fields for type 2; type 0 has just those two.
        for (unsigned int tag : {15u, 25u, 94u, 4u, 17u})
            EXPECT_EQ(sent->getString(tag, value), type != 0) << tag;
        if (type != 0) {
            EXPECT_EQ(sent->getString(4, ""), "123456789");
        }
        TopLayer::getInstance()->dialogHidden(-1);
    }
}

TEST_F(HubRewardsTest, TheClaimReplySaysWhatWasClaimed) {
    for (int type : {0, 1}) {
        auto* reward = open<RewardScene>(kSceneReward);
        // Both passes send the same texts in tags 78 and 77, and the message still equals the
        // stored text exactly. Tag 54 alone decides which text that is.
        reply(129, {{1, be32(0)}, {54, byte(type)}, {78, "1234-5678"}, {77, "SER-9"}});
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 53);
        EXPECT_EQ(message(), text(type == 0 ? "txt_box_reward_reward_card_success"
                                            : "txt_box_reward_reward_item_success"));
        EXPECT_EQ(reward->calls(), Lines{"rewardItemSuccess()"});
        TopLayer::getInstance()->dialogHidden(-1);
    }
}

TEST_F(HubRewardsTest, TheRewardHistoryTakesOnlyWholeEntries) {
    // One entry is a number, two null-ended texts and two more numbers: 4 + 9 + 11 + 4 + 4 = 32
    // bytes.
    const std::string whole = be32(1) + "Card 50k" + '\0' + "2026-12-01" + '\0' + be32(0) + be32(50000);
    // Reading stops at the first entry that is not complete and keeps those before it. Two entries
    // less the last byte are 63 bytes, so one entry counts; three bytes cannot hold even the first
    // number, so none does.
    const struct {
        const char* what;
        std::string bytes;
        const char* call;
    } kCases[] = {
        {"two whole entries", whole + whole, "showHistoryReward(2)"},
        {"the second cut after its first text", whole + be32(2) + "Card 20k" + '\0', "showHistoryReward(1)"},
        {"the second cut inside its last number", whole + whole.substr(0, whole.size() - 1),
         "showHistoryReward(1)"},
        {"a first text without its end", be32(1) + "Card", "showHistoryReward(0)"},
        {"three bytes", std::string("\x00\x00\x01", 3), "showHistoryReward(0)"},
        {"nothing", "", "showHistoryReward(0)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both screens are reached through the same ExchangeScreen type and must get the same
        // call.
        for (SceneType type : {kSceneReward, kSceneShorecha}) {
            auto* screen = open<ExchangeScreen>(type);
            reply(252, {{1, be32(0)}, {85, c.bytes}});
            EXPECT_EQ(screen->calls(), Lines{c.call});
        }
    }
    // On the home screen nothing is shown.
    open<MainScene>(kSceneMain);
    TopLayer::getInstance()->showProcess();
    reply(252, {{1, be32(0)}, {85, whole}});
    // The indicator is still up, so off those two screens the hub does not even close it for this
    // reply.
    EXPECT_TRUE(box()->isEnableProcess());
    auto* reward = open<RewardScene>(kSceneReward);
    reply(536, {{1, be32(0)}, {79, "Agent Minh 0912345678"}});
    EXPECT_EQ(reward->calls(), Lines{"showListAgents(Agent Minh 0912345678)"});
}

TEST_F(HubRewardsTest, ItemRepliesReachTheShopOrTheProfileScreen) {
    auto* profile = open<PlayerInfoScene>(kScenePlayerInfo, "lan_pham");
    // An item has a fixed size of three numbers and one byte, 13 bytes, so two items are simply
    // joined.
    const std::string item = be32(4) + be32(30) + be32(0) + byte(1);
    reply(103, {{1, be32(0)}, {54, byte(4)}, {85, item + item}});
    EXPECT_EQ(profile->calls(), Lines{"showAssetNode()"});
    profile->clearCalls();
    reply(103, {{1, be32(0)}, {54, byte(0)}, {85, item}});
    EXPECT_EQ(profile->calls(), Lines{"showBoxChooseAvatar(1)"});
    profile->clearCalls();
    // Tag 54 chooses the call: 4 shows the assets and 0 the avatar choice. Kind 2 calls nothing on
    // this screen, and raising the indicator first shows that the reply closes it all the same.
    TopLayer::getInstance()->showProcess();
    reply(103, {{1, be32(0)}, {54, byte(2)}, {85, item}});
    EXPECT_EQ(profile->calls(), Lines{});
    EXPECT_FALSE(box()->isVisible());
    reply(25, {{1, be32(0)}, {36, be32(900)}, {35, be32(7)}, {54, byte(1)}});
    // The 900 comes from tag 36 and the 7 from tag 35.
    EXPECT_EQ(profile->calls(), Lines{"showAssetDetail(900,7)"});
    profile->clearCalls();
    reply(105, {{1, be32(11)}, {2, "server words"}});
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 11);
    // Code 11 is shown with the overlay's own text in place of the server's.
    EXPECT_NE(message(), "server words");
    TopLayer::getInstance()->dialogHidden(-1);
    reply(105, {{1, be32(0)}});
    EXPECT_EQ(profile->calls(), Lines{"changeAvatarSuccess()"});

    auto* reward = open<RewardScene>(kSceneReward);
    // The first literal is made a std::string because adding a char to a bare literal would move a
    // pointer instead of joining text. Three null-ended texts and two numbers make one offer.
    const std::string offer = std::string("C1") + '\0' + "Card" + '\0' + "img" + '\0' + be32(1) + be32(2);
    reply(127, {{1, be32(0)}, {54, byte(1)}, {85, offer}});
    reply(127, {{1, be32(0)}, {54, byte(0)}, {85, offer + offer}});
    reply(127, {{1, be32(0)}, {54, byte(3)}, {85, offer}});
    // One comparison covers all three replies: type 1 goes to the items, type 0 to the cards with
    // its two offers counted, and type 3 adds no call.
    EXPECT_EQ(reward->calls(), (Lines{"showItemsReward(1)", "showCardsReward(2)"}));
}
