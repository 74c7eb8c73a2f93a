// The tournament screen on its own: the list, the detail with its state table and countdown, the
// players, the tables views (bracket and grid), the tables' taps and marks, the first round's
// ranking, Back between the panels, the keep-alive, texts that are cut short or run long, and
// the rules button's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/MatchScene.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

// Fixture for the tournament screen. The tests play the server's part by calling the show methods
// with raw texts, and the recording callbacks tell which tournament the screen asked for. Requests
// the screen sends by itself are looked up in the client manager's queue.
class Tournaments : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setTokenId("tok-9");
        // The full name is what the screen compares with the names in players and tables, so "Lan
        // Pham" in a test's text means the player's own entry.
        user->setFullName("Lan Pham");
        user->setBalanceGold(1234567);
        rig.scene()->addChild(TopLayer::getInstance(), 998);
        configuration::Config::setDeploymentValue("host", "");
        match = MatchScene::scene();
        // The callbacks just note the ids in order of arrival. They are set before the screen
        // enters the scene, so a request made on entering would be noted as well.
        match->setFuncLoadTournamentDetail([this](uint32_t id) { details.push_back(id); });
        match->setFuncRegisterTournament([this](uint32_t id) { registrations.push_back(id); });
        match->setFuncLoadTablesTournament([this](uint32_t id) { tablesAsked.push_back(id); });
        match->setFuncBack([this] { ++backs; });
        rig.scene()->addChild(match);
        rig.frame();
    }
    // Gives the waiting messages of one type in queue order. The pointers are borrowed from the
    // manager's queue, so they hold only while the messages stay in it.
    static std::vector<const mp::protocol::MpMessage*> queued(unsigned int type) {
        std::vector<const mp::protocol::MpMessage*> found;
        for (const auto& m : MpClientManager::getInstance()->getQueuedMessages()) {
            if (m->getType() == type)
                found.push_back(m.get());
        }
        return found;
    }
    // Expected texts come from the same resource the screen reads, so the tests don't depend on
    // its wording.
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // The label holds either a state text or the running countdown, depending on the tournament's
    // state.
    std::string value() const { return match->getValueLabel()->getString(); }
    // A detail of state s with the seconds, the players and the registered flag.
    void detail(int state, int seconds, const std::string& players = "", unsigned char registered = 0,
                const std::string& phase = "0") {
        // Builds the comma text the screen splits: id 7, name, game 9, time, two amounts, then
        // seconds, state and phase. The third amount, the three extras, the player names and the
        // registered flag are separate arguments.
        match->showTournamentDetail("7,Cup B,9,Sat 20:00,10000,250000," + std::to_string(seconds) + "," +
                                        std::to_string(state) + "," + phase,
                                    500000, "a,b,c", players, registered);
    }
    std::string buttonText() const {
        // The caption is the button's first child. If that child isn't a label the text reads as
        // empty, but the button must have a child, since front() on an empty list is undefined.
        auto* caption = dynamic_cast<engine::Label*>(match->getDetailButton()->getChildren().front());
        return caption ? caption->getString() : "";
    }
    // Seven bracket records "number;four names;0;state;id", the first with the given state.
    static std::string sevenRecords(int lastState) {
        // Record 1 reads "1;p1a,p1b,p1c,p1d;0;0;100001". The given state goes to record 7, the
        // last in the text, and the other six get 0. The screen fills the bracket from the end, so
        // record 7 is the one that lands in the final.
        std::string text;
        for (int i = 1; i <= 7; ++i) {
            text += (i > 1 ? "/" : "") + std::to_string(i) + ";p" + std::to_string(i) + "a,p" +
                    std::to_string(i) + "b,p" + std::to_string(i) + "c,p" + std::to_string(i) + "d;0;" +
                    std::to_string(i == 7 ? lastState : 0) + ";" + std::to_string(100000 + i);
        }
        return text;
    }

    engine::TestRig rig;
    MatchScene* match = nullptr;
    // Each list grows by one id per call. Tests clear it before a step whose requests they want to
    // see alone.
    std::vector<uint32_t> details;
    std::vector<uint32_t> registrations;
    std::vector<uint32_t> tablesAsked;
    int backs = 0;
};

// The rules button opens the site's "/rule/" page; without a site a toast names its setting.
TEST_F(Tournaments, TheRulesButtonOpensTheSitesRulePageOrNamesTheSetting) {
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    // The toast layer has to be in the scene, or the message couldn't be found there by its text.
    rig.scene()->addChild(ToastLayer::getInstance(), 999);
    ASSERT_TRUE(rig.tap(match->getRulesButton()));
    EXPECT_TRUE(host.callsOf("openFanpage").empty());
    rig.advance(0.3);
    EXPECT_NE(rig.findByText(
                  TextFormat::fill(text("txt_page_not_configured"), std::string("tournament_rules_site"))),
              nullptr);
    // The setting is changed while the screen is already up, so it must be read at the tap and not
    // when the screen is built.
    configuration::Config::setDeploymentValue("tournament_rules_site", "http://127.0.0.1:8080/tournament");
    ASSERT_TRUE(rig.tap(match->getRulesButton()));
    ASSERT_EQ(host.callsOf("openFanpage").size(), 1u);
    // The path is added to a site written without a slash at its end.
    EXPECT_EQ(engine::platformText(host.callsOf("openFanpage")[0].args, 0),
              "http://127.0.0.1:8080/tournament/rule/");
}
}  // namespace

TEST_F(Tournaments, TheListShowsTheLastEntryFirstAndAsksForItsDetail) {
    // Entries are split at ";" and their fields at ",": id, name and a flag. The rows come in
    // reverse, so Cup B, last in the text, is row 0.
    match->showListTournament("5,Cup A,1;7,Cup B,0");
    ASSERT_EQ(match->getTournaments().size(), 2u);
    EXPECT_EQ(match->getTournaments()[0].name, "Cup B");
    EXPECT_EQ(match->getTournaments()[1].name, "Cup A");
    const auto icon = [&](size_t row) {
        // Within a row, tag 2 is the state icon and tag 1 the name. Flag 0 gives the closed
        // picture and flag 1 the opening one.
        return static_cast<WSprite*>(match->getListButtons()[row]->getChildByTag(2))->getimageNameNow();
    };
    EXPECT_EQ(icon(0), "img_match_state_closed.png");
    EXPECT_EQ(icon(1), "img_match_state_opening.png");
    // Showing a list asks for the first row's detail without a tap, and marks that row with the
    // second background and a yellow name.
    EXPECT_EQ(details, std::vector<uint32_t>{7});
    EXPECT_EQ(match->getListButtons()[0]->getimageNameNow(), "img_match_scrollbg2.png");
    EXPECT_EQ(match->getListButtons()[0]->getChildByTag(1)->getColor(), engine::Color3(255, 255, 0));
    EXPECT_EQ(match->getList()->getContentSize().height, 375);
    // A tap on a row asks for its detail and marks it.
    ASSERT_TRUE(rig.tap(match->getListButtons()[1]));
    EXPECT_EQ(details, (std::vector<uint32_t>{7, 5}));
    // The mark moves: the row marked before goes back to the plain background.
    EXPECT_EQ(match->getListButtons()[0]->getimageNameNow(), "img_match_scrollbg.png");

    // A second list replaces the rows; entries of fewer than three fields are skipped.
    match->showListTournament("9,Cup C,1;short;8,Cup D");
    // "short" has one field and "8,Cup D" two, so of three entries only Cup C is kept.
    ASSERT_EQ(match->getTournaments().size(), 1u);
    EXPECT_EQ(match->getListButtons().size(), 1u);
    // Counting the container's children shows that the old rows have left the list itself and not
    // just the screen's own record of them.
    EXPECT_EQ(match->getList()->getContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(match->getTournaments()[0].id, 9);
    // No entry: the overlay says so, and the detail stays as it was.
    match->showListTournament("x;y,z");
    // "x" and "y,z" both have too few fields, so nothing is left to show even though the text
    // isn't empty.
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    EXPECT_EQ(TopLayer::getInstance()->getBoxDialog()->getMessageLabel()->getString(),
              text("txt_match_not_have"));
}

TEST_F(Tournaments, TheDetailFillsItsLabelsPlayersAndExtras) {
    detail(2, 0, "Minh,Lan Pham,Hoa");
    EXPECT_EQ(match->getDetailLabel(0)->getString(), "Cup B");
    EXPECT_EQ(match->getDetailLabel(1)->getString(), text("txt_game_9_name"));
    EXPECT_EQ(match->getDetailLabel(2)->getString(), "Sat 20:00");
    // The number of players isn't a field of the detail. It is counted from the comma-separated
    // names and shown in two labels, which must agree.
    EXPECT_EQ(match->getDetailLabel(3)->getString(), "3");
    EXPECT_EQ(match->getCountLabel()->getString(), "3");
    // Amounts here are written in full with a dot between thousands, unlike the short form in the
    // screen's own balance.
    EXPECT_EQ(match->getDetailLabel(4)->getString(), "10.000 coins");
    EXPECT_EQ(match->getDetailLabel(5)->getString(), "250.000 coins");
    EXPECT_EQ(match->getAmountLabel()->getString(), "500.000 coins");
    EXPECT_EQ(match->getTournamentId(), 7u);
    // The extras "a,b,c" go to the three labels in order, so label k holds 'a' + k.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(match->getExtraLabel(k)->getString(), std::string(1, static_cast<char>('a' + k)));
    engine::Node* own = rig.findByText("Lan Pham");
    ASSERT_NE(own, nullptr);
    // The player's own name is green in this list and the others are orange. In the tables the own
    // name is orange instead.
    EXPECT_EQ(own->getColor(), engine::Color3(0, 255, 0));
    EXPECT_EQ(rig.findByText("Minh")->getColor(), engine::Color3(255, 165, 0));
    EXPECT_EQ(match->getPlayersList()->getContentSize().height, 255);
    // Eight names hide the arrow, nine show it.
    detail(2, 0, "1,2,3,4,5,6,7,8");
    EXPECT_FALSE(match->getMoreNamesArrow()->isVisible());
    detail(2, 0, "1,2,3,4,5,6,7,8,9");
    EXPECT_TRUE(match->getMoreNamesArrow()->isVisible());
    EXPECT_EQ(match->getCountLabel()->getString(), "9");
    EXPECT_EQ(match->getDetailLabel(3)->getString(), "9");
}

TEST_F(Tournaments, CutAndOverlongTextsReadAsEmptyOrAreLeftOut) {
    // Fields that are missing read as empty or 0; extra pieces past the three labels are left out.
    match->showTournamentDetail("7,Cup B", 0, "one,two,three,four,five", "", 0);
    EXPECT_EQ(match->getDetailLabel(0)->getString(), "Cup B");
    EXPECT_TRUE(match->getDetailLabel(0)->isVisible());
    // A label with no text is hidden, while a missing amount still reads as "0 coins".
    EXPECT_FALSE(match->getDetailLabel(2)->isVisible());
    EXPECT_EQ(match->getDetailLabel(4)->getString(), "0 coins");
    EXPECT_EQ(match->getExtraLabel(2)->getString(), "three");
    EXPECT_EQ(rig.findByText("four"), nullptr);
    // State 0 from the missing field: cancelled by the hall, no button.
    EXPECT_EQ(value(), text("txt_tournament_ended_by_GM"));
    EXPECT_FALSE(match->getDetailButton()->isVisible());
    match->showTournamentDetail("", 0, "", "", 0);
    // An empty text still counts as a detail: it replaces the old id 7 by 0 and doesn't keep the
    // former tournament.
    EXPECT_EQ(match->getTournamentId(), 0u);
    for (int k = 0; k < 3; ++k) {
        // Unlike the start time above, the extra labels stay visible when they are empty.
        EXPECT_TRUE(match->getExtraLabel(k)->isVisible());
        EXPECT_EQ(match->getExtraLabel(k)->getString(), "");
    }
    // Tables records cut short, names missing, and a ranking row of more than three fields.
    match->showTables(5, "1;ann,bob/2/;;;", 0, "");
    // "/" splits the text into three records, kept in reverse: [2] is "1;ann,bob", [1] is "2" with
    // nothing else, and [0] is ";;;", whose fields read as empty or 0.
    ASSERT_EQ(match->getTables().size(), 3u);
    EXPECT_EQ(match->getTables()[2].name1, "ann");
    EXPECT_EQ(match->getTables()[2].name3, "");
    EXPECT_EQ(match->getTables()[1].number, 2);
    EXPECT_EQ(match->getTables()[0].tableId, 0u);
    match->showTopRound1("Lan Pham,10,2,extra,more");
    EXPECT_EQ(rig.findByText("extra"), nullptr);
    EXPECT_EQ(rig.findByText("10")->getColor(), engine::Color3(255, 165, 0));
}

// Goes through the pairs of state and registered flag. A null value means the countdown is
// expected, a null button that it is hidden.
TEST_F(Tournaments, TheStateTableSetsCaptionValueAndButton) {
    struct Case {
        int state;
        unsigned char registered;
        const char* caption;
        const char* value;   // null: the countdown
        const char* button;  // null: hidden
    };
    // State 3 alone is listed with both flags: it offers registration until the player has
    // registered, then the wait for the start. State 7 has no text of its own here and reads like
    // state 4.
    const Case kCases[] = {
        {0, 0, "txt_tournament_state", "txt_tournament_ended_by_GM", nullptr},
        {1, 1, "txt_tournament_state", "txt_tournament_ended_by_Not_enought_player", nullptr},
        {2, 0, "txt_tournament_state", "txt_tournament_not_start", "txt_boc_player_info_chi_tiet"},
        {3, 0, "txt_tournament_register_term", nullptr, "txt_login_register"},
        {3, 1, "txt_tournament_wait_tornament_start", nullptr, "txt_boc_player_info_chi_tiet"},
        {4, 0, "txt_tournament_wait_tornament_start", nullptr, "txt_boc_player_info_chi_tiet"},
        {10, 0, "txt_tournament_state", "txt_tournament_ended", "txt_boc_player_info_chi_tiet"},
        {7, 0, "txt_tournament_wait_tornament_start", nullptr, "txt_boc_player_info_chi_tiet"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.registered));
        detail(c.state, 65, "", c.registered);
        EXPECT_EQ(match->getCaptionLabel()->getString(), text(c.caption));
        // 65 seconds show as 00:01:04, not 00:01:05, because the first second is taken off as the
        // detail is shown.
        EXPECT_EQ(value(), c.value ? text(c.value) : "00:01:04");
        EXPECT_EQ(match->getDetailButton()->isVisible(), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(buttonText(), text(c.button));
        }
    }
    // Once the tournament plays, the wait is for the round's end.
    detail(5, 65, "", 0, "1");
    EXPECT_EQ(match->getCaptionLabel()->getString(), text("txt_tournament_wait_tornament_end"));
    // State 3 with registered 2 changes neither caption, value nor button.
    detail(2, 0);
    // The detail of state 2 just before gives known texts. Registered 2 is neither 0 nor 1, so
    // state 3 has no branch for it and those texts must still be there.
    detail(3, 65, "", 2);
    EXPECT_EQ(match->getCaptionLabel()->getString(), text("txt_tournament_state"));
    EXPECT_EQ(value(), text("txt_tournament_not_start"));
    EXPECT_EQ(buttonText(), text("txt_boc_player_info_chi_tiet"));
    // The button acts on the state: register, then tables.
    detail(3, 65, "", 0);
    // The same button does two jobs. In state 3 without registration it sends the id to the
    // register callback; in state 4 it asks for the tables.
    ASSERT_TRUE(rig.tap(match->getDetailButton()));
    EXPECT_EQ(registrations, std::vector<uint32_t>{7});
    detail(4, 65);
    ASSERT_TRUE(rig.tap(match->getDetailButton()));
    EXPECT_EQ(tablesAsked, std::vector<uint32_t>{7});
}

TEST_F(Tournaments, TheCountdownTicksEverySecondWithDaysAndAsksAgainOneTickAfterZero) {
    detail(4, 3661);
    // 3661 s is one hour, one minute and one second; less the second taken off at once, 01:01:00
    // is left.
    EXPECT_EQ(value(), "01:01:00");
    rig.advance(1.0);
    EXPECT_EQ(value(), "01:00:59");
    detail(4, 90061);
    // 90061 = 86400 + 3661, so a day is split off in front and the rest reads as in the first
    // case. Under a day that part is left out.
    EXPECT_EQ(value(), "01 " + text("txt_boxitem_date") + ", 01:01:00");

    detail(4, 2);
    EXPECT_EQ(value(), "00:00:01");
    rig.advance(1.0);
    EXPECT_EQ(value(), "00:00:00");
    // Reaching 00:00:00 asks for nothing yet. The list is cleared here so that the request on the
    // next tick stands alone.
    details.clear();
    rig.advance(1.0);
    EXPECT_EQ(details, std::vector<uint32_t>{7});
    // A countdown that arrives at 0 asks after one tick, not at once.
    details.clear();
    detail(4, 0);
    EXPECT_TRUE(details.empty());
    rig.advance(0.5);
    EXPECT_TRUE(details.empty());
    // 0.5 + 0.6 s is 1.1 s, just past the first tick.
    rig.advance(0.6);
    EXPECT_EQ(details, std::vector<uint32_t>{7});
    // Three more seconds bring no second request, so the countdown stops once it has asked.
    // Otherwise it would ask on each tick until an answer came.
    rig.advance(3);
    EXPECT_EQ(details.size(), 1u);
}

TEST_F(Tournaments, TheCountdownAtZeroSnapsBackFromATablesView) {
    // One second is left, shown as 00:00:00 at once, so the next tick is the one that asks, and by
    // then the tables view is open.
    detail(4, 1);
    match->showTables(5, "1;a,b,c,d;0;0;9", 0, "");
    rig.advance(0.3);
    details.clear();
    rig.advance(1.0);
    EXPECT_EQ(details, std::vector<uint32_t>{7});
    // The clock stands at 1.3 s and the tick came at about 1 s, which leaves too little time for a
    // full slide back. The panels at their end positions and the idle screen show that they were
    // put there directly.
    EXPECT_EQ(match->getListPanel()->getPositionX(), 0);
    EXPECT_EQ(match->getRoundPanel()->getPositionX(), 800);
    EXPECT_TRUE(match->isIdle());
}

TEST_F(Tournaments, TheFinalStageFillsTheBracketFromTheLastEntry) {
    // Stage 8 uses all seven records from the end: record 7 fills the final, 6 and 5 the
    // semi-finals, and 4 to 1 the quarter-finals.
    match->showTables(8, sevenRecords(1), 12, "fb-7");
    EXPECT_EQ(match->getFinalTable()->getLstName()[0]->getString(), "p7a");
    EXPECT_EQ(match->getSemiTables()[0]->getLstName()[0]->getString(), "p6a");
    EXPECT_EQ(match->getSemiTables()[1]->getLstName()[0]->getString(), "p5a");
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(match->getQuarterTables()[q]->getLstName()[0]->getString(),
                  "p" + std::to_string(4 - q) + "a");
    // The finished final marks its podium and shows the winner.
    EXPECT_EQ(match->getFinalTable()->getLstStatusImg()[0]->getimageNameNow(), "icon_top1.png");
    EXPECT_EQ(match->getFinalTable()->getLstStatusImg()[3]->getimageNameNow(), "img_table_match_lose.png");
    // A finished table takes no taps. The semi-finals have state 0 in this text, still playing, so
    // they do.
    EXPECT_FALSE(match->getFinalTable()->isTakingTaps());
    EXPECT_TRUE(match->getSemiTables()[0]->isTakingTaps());
    EXPECT_EQ(match->getWinnerAvatarId(), 12u);
    // The slide begins with the call and the screen isn't idle until it is over.
    EXPECT_FALSE(match->isIdle());
    rig.advance(0.75);
    EXPECT_TRUE(match->isIdle());
    EXPECT_EQ(match->getBracketPanel()->getPositionX(), 0);
    EXPECT_EQ(match->getListPanel()->getPositionX(), -800);

    // Fewer records than the stage fills: the tables without one show "?" and take no tap;
    // records past the bracket are left out.
    match->showTables(7, "1;a;0;0;5", 0, "");
    // Stage 7 starts filling at the semi-finals, so the single record goes into the first of them
    // and the final stays without one.
    EXPECT_EQ(match->getSemiTables()[0]->getLstName()[0]->getString(), "a");
    EXPECT_EQ(match->getSemiTables()[1]->getLstName()[0]->getString(), "?");
    EXPECT_FALSE(match->getSemiTables()[1]->isTakingTaps());
    EXPECT_FALSE(match->getFinalTable()->isTakingTaps());
    // Fourteen records for stage 6, which starts at the quarter-finals. The last record goes to
    // the first quarter-final, and the surplus must not spill into the final.
    match->showTables(6, sevenRecords(0) + "/" + sevenRecords(0), 0, "");
    EXPECT_EQ(match->getQuarterTables()[0]->getLstName()[0]->getString(), "p7a");
    EXPECT_EQ(match->getFinalTable()->getLstName()[0]->getString(), "?");
}

TEST_F(Tournaments, AGridRoundLaysOutThreeARowAndRoundFourShowsTheRankingHandle) {
    std::string seven;
    for (int i = 1; i <= 7; ++i)
        seven +=
            (i > 1 ? "/" : "") + std::to_string(i) + ";a" + std::to_string(i) + ";0;1;" + std::to_string(i);
    match->showTables(5, seven, 0, "");
    // A copy of the list, so it still holds these seven pointers when a later round replaces the
    // grid. They are used before that happens.
    const std::vector<TableMatch*> grid = match->getGridTables();
    ASSERT_EQ(grid.size(), 7u);
    // Seven tables at three a row need three rows, each 122 high times the 1.1 scale, 402.6 in
    // all.
    EXPECT_FLOAT_EQ(match->getGrid()->getContentSize().height, 3 * 122 * 1.1f);
    // Table 3 is the fourth, so it opens the second row: same x as table 0 and a lower y.
    EXPECT_FLOAT_EQ(grid[3]->getPositionX(), grid[0]->getPositionX());
    EXPECT_GT(grid[0]->getPositionY(), grid[3]->getPositionY());
    EXPECT_FALSE(match->getRound1Panel()->isVisible());
    // The panel still stands one screen width to the right, as no frame has run since the call.
    EXPECT_EQ(match->getRoundPanel()->getPositionX(), 800);
    rig.advance(0.6);
    EXPECT_EQ(match->getRoundPanel()->getPositionX(), 0);

    match->setPlayerWinRound1("Minh|Lan Pham,0,");
    match->showTables(4, "1;Minh,Lan Pham,Hoa,;0;1;100001", 0, "");
    EXPECT_TRUE(match->getRound1Panel()->isVisible());
    const float width = match->getVisibleSize().width;
    // In round 4 the ranking panel is visible but parked beyond the right edge, where its handle
    // can still be tapped. In round 5 it was hidden altogether.
    EXPECT_GT(match->getRound1Panel()->getPositionX(), width);
    rig.advance(1);
    ASSERT_TRUE(rig.tap(match->getRound1Handle()));
    // The first tap on the handle asks for the ranking with the token and puts up the waiting
    // indicator. The panel slides in when showTopRound1 brings the answer.
    ASSERT_EQ(queued(523).size(), 1u);
    EXPECT_EQ(queued(523)[0]->getString(0, ""), "tok-9");
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
    // Ends the waiting state by hand, in place of the answer's usual handling, before the ranking
    // is shown.
    TopLayer::getInstance()->dialogHidden(-1);
    match->showTopRound1("Minh,30,3;Lan Pham,20,3;Hoa,5,3;Tam,1,3;Vy,0,3");
    EXPECT_EQ(match->getRound1List()->getContentSize().height, 351);
    rig.advance(0.6);
    EXPECT_LT(match->getRound1Panel()->getPositionX(), width);
    // Later taps only slide.
    ASSERT_TRUE(rig.tap(match->getRound1Handle()));
    rig.advance(0.6);
    EXPECT_GT(match->getRound1Panel()->getPositionX(), width);
    // Still a single request: once the ranking has been loaded, the handle moves the panel and
    // sends nothing.
    EXPECT_EQ(queued(523).size(), 1u);
    EXPECT_EQ(match->getRound1Handle()->getimageNameNow(), "img_btntop_match.png");
}

TEST_F(Tournaments, TableMarksAndTapsFollowTheModeAndThePlayersNames) {
    // A table made by itself, so its marks can be checked for each mode without a round around it.
    TableMatch* table = TableMatch::create();
    rig.scene()->addChild(table);
    std::vector<std::pair<uint32_t, bool>> taps;
    table->setFuncJoinTableToViewMatch([&](uint32_t id, bool join) { taps.emplace_back(id, join); });
    const auto mark = [&](int row) { return table->getLstStatusImg()[row]->getimageNameNow(); };
    // Mode 4: the rows whose names the winners text holds win; a name inside a longer one counts.
    table->loadTableInfo(0, {1, "Minh", "Lan", "Hoa", "", 1, 5}, 4, "Minh Anh|Lan Pham");
    EXPECT_EQ(mark(0), "img_table_match_win.png");
    EXPECT_EQ(mark(1), "img_table_match_win.png");
    EXPECT_EQ(mark(2), "img_table_match_lose.png");
    // The fourth name is empty. An empty string is found in any text, so the empty seat has to be
    // left out of the search or it would be marked as a winner.
    EXPECT_EQ(mark(3), "img_table_match_lose.png");
    // Mode 4 shows no places, as its winners come from the text and not from the order of the
    // rows.
    EXPECT_EQ(table->getLstOder()[0]->getString(), "");
    // Mode 1: places 1 to 4, the first two win.
    table->loadTableInfo(2, {3, "a", "b", "c", "d", 1, 5}, 1, "");
    EXPECT_EQ(table->getTitle()->getString(), text("txt_table_macth_id") + "3");
    EXPECT_EQ(table->getLstOder()[3]->getString(), "4");
    EXPECT_EQ(mark(1), "img_table_match_win.png");
    EXPECT_EQ(mark(2), "img_table_match_lose.png");
    // State 1 is a finished table, which takes no taps. State 0 below is one that is still
    // playing.
    EXPECT_FALSE(table->isTakingTaps());
    // A playing table: taps join when the player is one of its names, else watch.
    table->setPosition(300, 200);
    table->loadTableInfo(0, {1, "x", "Lan Pham", "y", "z", 0, 100007}, 1, "");
    EXPECT_EQ(table->getimageNameNow(), "img_table_match_playing.png");
    // While the table plays there are no places yet, so the order column shows "?".
    EXPECT_EQ(table->getLstOder()[0]->getString(), "?");
    EXPECT_EQ(table->getLstName()[1]->getColor(), engine::Color3(255, 165, 0));
    ASSERT_TRUE(rig.tap(table));
    table->loadTableInfo(0, {1, "x", "y", "", "", 0, 100008}, 1, "");
    ASSERT_TRUE(rig.tap(table));
    // The flag is true for the table that lists "Lan Pham" and false for the one that doesn't. The
    // list also fixes the order and shows one call per tap.
    EXPECT_EQ(taps, (std::vector<std::pair<uint32_t, bool>>{{100007, true}, {100008, false}}));

    // The screen sends 527 to sit and 529 to watch, behind the waiting indicator.
    match->progressJoinTableToViewMatch(100007, true);
    match->progressJoinTableToViewMatch(100008, false);
    ASSERT_EQ(queued(527).size(), 1u);
    ASSERT_EQ(queued(529).size(), 1u);
    // The sitting request carries 1 under key 54 and the token under key 0.
    EXPECT_EQ(queued(527)[0]->getInt(54), 1);
    EXPECT_EQ(queued(527)[0]->getString(0, ""), "tok-9");
    // getInt returns a signed value, so the table id is cast back before it is compared.
    EXPECT_EQ(static_cast<uint32_t>(queued(529)[0]->getInt(32)), 100008u);
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
}

TEST_F(Tournaments, BackSlidesBetweenThePanelsAndDoesNothingDuringASlide) {
    // Gives the screen a current tournament, id 7, which Back asks for again later.
    detail(2, 0);
    match->showTables(5, "1;a;0;1;1", 0, "");
    // 0.2 s is in the middle of the slide to the tables. A Back that counted there would start a
    // second slide or leave the screen.
    rig.advance(0.2);
    match->onKeyBack();  // sliding: nothing
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(details.empty());
    rig.advance(0.5);
    details.clear();
    match->onKeyBack();
    // Back from the tables goes to the list panel and reloads the detail, so it isn't out of date.
    // It doesn't leave the screen.
    EXPECT_EQ(details, std::vector<uint32_t>{7});
    rig.advance(0.6);
    EXPECT_EQ(match->getListPanel()->getPositionX(), 0);
    EXPECT_EQ(match->getRoundPanel()->getPositionX(), 800);
    EXPECT_EQ(backs, 0);
    // On the list panel, with no slide running, Back calls the screen's back callback.
    match->onKeyBack();
    EXPECT_EQ(backs, 1);
}

TEST_F(Tournaments, TheKeepAliveGoesEveryTenSecondsWithTheTokenOnly) {
    // 9.9 s is short of the interval and 0.2 s more passes it, so the first keep-alive goes out
    // ten seconds after entering and not at once.
    rig.advance(9.9);
    EXPECT_TRUE(queued(32).empty());
    rig.advance(0.2);
    ASSERT_EQ(queued(32).size(), 1u);
    EXPECT_EQ(queued(32)[0]->getString(0, ""), "tok-9");
    // Nothing but the token: it encodes as a message of the token alone does.
    mp::protocol::MpMessage alone(32);
    alone.addString(0, "tok-9");
    char sent[256];
    char expected[256];
    // The length goes in as the buffer's size and comes back as the number of bytes written, so it
    // has to be set before each call.
    int sentLength = sizeof sent;
    int expectedLength = sizeof expected;
    ASSERT_TRUE(queued(32)[0]->getRawData(sent, sentLength));
    ASSERT_TRUE(alone.getRawData(expected, expectedLength));
    // The strings are built with their lengths, since encoded bytes may contain zeros, where a
    // plain C string would end.
    EXPECT_EQ(std::string(sent, static_cast<size_t>(sentLength)),
              std::string(expected, static_cast<size_t>(expectedLength)));
    rig.advance(10);
    EXPECT_EQ(queued(32).size(), 2u);
    // The keep-alive runs in the background and must not bring up the waiting dialog, unlike the
    // requests for tables and ranking.
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    EXPECT_EQ(match->getChipLabel()->getString(), "1234.56K");
}
