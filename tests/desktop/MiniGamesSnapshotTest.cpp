// The floating card spins as the window paints them over the home screen: the launcher's ring
// open, each window mid-reveal and with its result, and the top winners box filled with a list
// of each form, written to the snapshot folder (the layout watch checks each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"
#include "tests/support/UnansweredNames.h"

namespace {

using testing_bytes::be32;

// Plays the mini games with no hall behind them. SetUp brings the hub to the main screen, then
// each test delivers the hall's numbered messages by hand, lets the rig's clock run and checks
// what is drawn. shoot paints the draws of the current moment to a PNG, drawn searches the texts
// of that same moment, and spin joins a click to its answer. A window is used only after its
// opening message has been delivered and given time, and the length of each wait decides which
// stage of an animation is pictured.
class MiniGamesSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setBalanceGold(250000);
        UserInfo::getInstance()->setBalanceFree(1200000);
        BaseScene* hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        hub->replaceScene(kSceneMain, 0, "");
        rig.advance(0.5);
        top = TopLayer::getInstance();
    }
    void shoot(const std::string& name) {
        desktop::Snapshot snapshot;
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
        snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name + ".png");
    }
    bool drawn(const std::string& text) {
        const std::vector<std::string> texts = rig.drawnTexts();
        // The whole drawn string must match, so leading blanks count and a label joined to its
        // amount has to be looked up as one text.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The window's spin with the hall's answer: level, win flag, win, balance and cards.
    void spin(MiniGameSpinWindow* window, uint8_t level, uint32_t win, uint32_t balance,
              const std::string& cards) {
        // The click comes before the answer, as in play. The message number is read from the
        // window's own look, which lets one helper serve both Poker and Ba Cay.
        window->btnGatClicked();
        view_fixture::deliver(window->look().spinResult, {{1, be32(0)},
                                                          {117, std::string(1, static_cast<char>(level))},
                                                          {54, std::string(1, win > 0 ? '\1' : '\0')},
                                                          {97, be32(win)},
                                                          {18, be32(balance)},
                                                          {46, cards}});
    }

    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    // Borrowed from TopLayer::getInstance() at the end of SetUp, null before that, and not deleted
    // by the fixture.
    TopLayer* top = nullptr;
};

}  // namespace

TEST_F(MiniGamesSnapshot, TheRingAndBothWindowsMidRevealAndWithTheirResult) {
    MiniHomeIcon* launcher = top->getMiniHomeIcon();
    ASSERT_TRUE(launcher->isVisible());
    ASSERT_TRUE(rig.tap(launcher));
    rig.advance(0.5);
    shoot("mini-ring");
    // Closed again, as a tap on a game icon closes it.
    ASSERT_TRUE(rig.tap(launcher));
    rig.advance(0.5);

    // Message 199 brings up the Poker window. Its field 18 is the amount looked for below as
    // 1.234.567, in one string with its caption.
    view_fixture::deliver(199, {{1, be32(0)}, {18, be32(1234567)}});
    rig.advance(1.0);
    ASSERT_NE(miniGamePoker, nullptr);
    // Four nines and a 13, each card written as rank|suit. The new balance is 250000 + 2500 - 100
    // = 252400, and the Ba Cay spin goes on from there: 252400 + 200 - 100 = 252500.
    spin(miniGamePoker, 7, 2500, 252400, "9|1;9|2;9|3;9|4;13|1");
    // At 3.5 seconds the cards are still being revealed; the 2 seconds added after the shot bring
    // the result.
    rig.advance(3.5);
    shoot("mini-poker-reveal");
    rig.advance(2.0);
    shoot("mini-poker-result");
    EXPECT_TRUE(drawn("+2.500"));
    EXPECT_TRUE(
        drawn(WXmlReader::getInstance()->getNodeTextByTagName("txt_minigame_poker_quy") + "1.234.567"));
    top->closeMiniGame(MINI_POKER);
    rig.advance(1.0);

    view_fixture::deliver(205, {{1, be32(0)}, {18, be32(500000)}});
    rig.advance(1.0);
    ASSERT_NE(miniGameBaCay, nullptr);
    // The ranks add up to 9 + 9 + 1 = 19, whose last digit gives 9 points. That is why
    // img_9diem.png is expected among the pictures.
    spin(miniGameBaCay, 3, 200, 252500, "9|1;9|2;1|3");
    rig.advance(3.1);
    shoot("mini-bacay-reveal");
    rig.advance(2.5);
    shoot("mini-bacay-result");
    EXPECT_TRUE(drawn("+200"));
    const std::vector<std::string> pictures = rig.drawnPictures();
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "img_9diem.png"), pictures.end());
}

TEST_F(MiniGamesSnapshot, TheTopWinnersBoxFilledInEachForm) {
    const char* zone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the text getenv returned. The pointer
    // itself is later tested only for null, which tells an unset variable from an empty one.
    const std::string kept = zone ? zone : "";
    // POSIX counts this offset westwards, so UTC-7 is seven hours ahead of UTC. The last row's
    // 1700007200 is 00:13 UTC and must be shown as 07:13 whatever zone the machine is in.
    setenv("TZ", "UTC-7", 1);
    tzset();
    // Rows are parted by exclamation marks and their fields by bars.
    view_fixture::deliver(209, {{54, std::string(1, '\1')},
                                {64,
                                 "1700000000|ann_tran|1000|12000|6!1700003600|binh_le|5000|300000|8!"
                                 "1700007200|chi_vo|5000|1234567|9"}});
    rig.advance(1.0);
    ASSERT_NE(top->getBoxTopMiniGame(), nullptr);
    shoot("mini-top-poker");
    EXPECT_TRUE(drawn("chi_vo"));
    EXPECT_TRUE(drawn("1.234.567"));
    EXPECT_TRUE(drawn("  15/11  -  07:13"));
    // Delivered while the first list is still open, so the same box has to switch forms. The
    // fourth field is 0 in one row and 1 in the other, so a row carries Tai whichever value stands
    // for it.
    view_fixture::deliver(207, {{54, std::string(1, '\0')},
                                {64, "1700000000|ann_tran|150000|0|1021!1700003600|binh_le|90000|1|1022"}});
    rig.advance(1.0);
    shoot("mini-top-taixiu");
    EXPECT_TRUE(drawn(WXmlReader::getInstance()->getNodeTextByTagName("txt_taixiu_tai")));
    // The process-wide zone is put back for later tests, and removed again if there was none.
    if (zone)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(MiniGamesSnapshot, TheTaiXiuWindowMidRoundAfterAResultAndItsGameDetailBox) {
    // Builds a one-byte field; the explicit length keeps a zero byte, which a plain C string would
    // drop.
    auto byte = [](int value) { return std::string(1, static_cast<char>(value)); };
    // Field 179 lists twelve games, 1012 to 1023, and field 117 has twelve digits, one for each.
    // The current game, 1024, is not in the list.
    view_fixture::deliver(197, {{1, be32(0)},
                                {129, be32(14)},
                                {130, be32(9)},
                                {105, byte(0)},
                                {47, byte(10)},
                                {175, be32(1024)},
                                {179, "1012,1013,1014,1015,1016,1017,1018,1019,1020,1021,1022,1023"},
                                {117, "011010011101"}});
    rig.advance(1.0);
    TaiXiuMini* window = miniGameTaiXiu;
    ASSERT_NE(window, nullptr);
    view_fixture::deliver(189, {{127, be32(3250000)}, {128, be32(1870000)}, {129, be32(14)}, {130, be32(9)}});
    rig.advance(0.2);
    // A bet of 5,000 confirmed on Tai, then the panel open on Tai with chips of 10,000 and 1,000.
    window->btnBetClicked(TaiXiuMini::kTai);
    window->btnValueBetClicked(5000);
    window->btnAgreeClicked();
    view_fixture::deliver(191, {{1, be32(0)}});
    rig.advance(0.2);
    window->btnBetClicked(TaiXiuMini::kTai);
    window->btnValueBetClicked(10000);
    window->btnValueBetClicked(1000);
    // With the two waits of 0.2 before it, 4.7 seconds pass between message 189 and the shot. The
    // expected clock text 00:05 depends on that sum.
    rig.advance(4.3);
    shoot("mini-taixiu-betting");
    EXPECT_TRUE(drawn("00:05"));
    // The open panel adds its chips, 10000 + 1000, and writes the sum without dots; the confirmed
    // bet is the dotted 5.000.
    EXPECT_TRUE(drawn("11000"));
    EXPECT_TRUE(drawn("5.000"));
    EXPECT_TRUE(drawn("3.250.000"));
    EXPECT_TRUE(drawn("#1024"));

    view_fixture::deliver(285, {});
    rig.advance(3.0);
    // The dice add up to 4 + 5 + 3 = 12, which is Tai (11 or more), so the win that follows agrees
    // with the confirmed bet.
    view_fixture::deliver(284, {{131, byte(4)}, {132, byte(5)}, {133, byte(3)}});
    view_fixture::deliver(286, {{54, byte(1)}, {97, be32(5000)}});
    rig.advance(3.5);
    shoot("mini-taixiu-result");
    EXPECT_TRUE(drawn("+5.000"));

    // The player's own rows show green.
    UserInfo::getInstance()->setFullName("demo_player");
    view_fixture::deliver(
        532, {{1, be32(0)},
              {127, "demo_player,5000,10000,25200;binh_le,20000,40000,25230;chi_vo,1000,2000,25261;"},
              {128, "an_tran,150000,0,25210;bot_huong,2500,0,25215;"},
              {117, "4;5;3"},
              {27, be32(1024)},
              {48, byte(0)}});
    rig.advance(0.2);
    ASSERT_NE(top->getBoxHistoryTaiXiuMini(), nullptr);
    // Field 127 ends with a semicolon, which must not add a fourth, empty row. The check also
    // guards the index on the next line.
    ASSERT_EQ(top->getBoxHistoryTaiXiuMini()->rows(0).size(), 3u);
    EXPECT_NE(top->getBoxHistoryTaiXiuMini()->rows(0)[0].name->getColor(), engine::Color3(255, 255, 255));
    rig.advance(0.8);
    shoot("mini-taixiu-detail");
    EXPECT_TRUE(drawn("#1024"));
    EXPECT_TRUE(drawn("00:30"));
    // The second numbers of the three rows in field 127 add up to 5000 + 20000 + 1000 = 26000,
    // shortened to 26K.
    EXPECT_TRUE(drawn("26K"));
}
