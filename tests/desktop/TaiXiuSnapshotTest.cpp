// The Tai Xiu table as the window paints it: a betting period with chips on many areas and the
// coin row open, the roll under the bowl, the result with its lit areas, dice and labels, and
// the history panel.
#include <gtest/gtest.h>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/dice/TaiXiuScene.h"

namespace {

// Bets of the rest of the table arrive as one message: a list with one packed area code per bet,
// plus the player count and the total. No user name is set, and the message takes the same
// executeBetMySelf path as the player's own bet, so the two differ only in the fields they fill.
void othersBet(TaiXiuScene* table, const std::vector<int>& codes) {
    MpBetMoneyTaiXiuNotifyMessage m;
    m.setBalance(codes);
    m.setCounterPlayer(23);
    m.setTotalBalance(4567000);
    table->executeBetMySelf(m);
}

// The name must equal the one given to UserInfo in the test, since it is what marks the bet as the
// player's own. Here setBalance takes a single amount, not the list of codes that othersBet
// passes.
void ownBet(TaiXiuScene* table, uint8_t type, uint8_t index, uint32_t amount) {
    MpBetMoneyTaiXiuNotifyMessage m;
    m.setUserName("demo_player");
    m.setType(type);
    m.setIndex(index);
    m.setBalance(amount);
    table->executeBetMySelf(m);
}

}  // namespace

TEST(TaiXiuSnapshot, BettingRollingAndTheResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    user->setUserName("demo_player");
    user->setRoomLevel(1);
    user->setBalanceGold(20000);
    TaiXiuScene* table = TaiXiuScene::scene();
    MpJoinTableSicboResponseMessage join;
    join.setState(1);
    join.setPlayerCounter(23);
    join.setGameHistory({{0, 1, 2}, {5, 5, 4}, {2, 2, 2}, {3, 0, 1}});
    table->executeJoinTable(TaiXiuScene::JoinReply(join));
    rig.stage().replaceScene(table);
    rig.frame();

    MpStartGameSicboNotifyMessage start;
    start.setTime(25);
    table->excuteStartGame(start);
    std::vector<int> codes;
    for (int i = 0; i < 60; ++i) {
        // Types run through 1 to 7 in turn, and the modulo by the type's button count keeps the
        // index in range. For i = 10 the type is 4 and the index is 50 % buttonCount(4). Over 60
        // rounds types 1 to 4 get nine bets each and types 5 to 7 get eight.
        const int type = 1 + i % 7;
        const int count = taixiu::buttonCount(type);
        codes.push_back(static_cast<int>(taixiu::codeOf({type, (i * 5) % count})));
    }
    othersBet(table, codes);
    table->btnBetClicked(table->area(kSicboSmallBig, 0));
    table->btnCoinClicked(5);
    ownBet(table, kSicboSmallBig, 0, 1000);
    table->btnBetClicked(table->area(kSicboPair, 1));
    table->btnCoinClicked(3);
    ownBet(table, kSicboPair, 13, 100);
    rig.advance(1.0);
    // No coin is chosen after this tap, so the coin row is still open when the picture is taken
    // and coinRowOpen is checked.
    table->btnBetClicked(table->area(kSicboTotal, 4));
    rig.advance(1.0);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/taixiu-betting.png");
    EXPECT_GT(table->chipsOnTable().size(), 50u);
    EXPECT_TRUE(table->coinRowOpen());

    table->btnCancelClicked();
    rig.advance(1.0);
    MpResultGameNotifyMessage result;
    result.setResultInt({0, 0, 2});
    result.setLstPlayerResult({{"demo_player", 20900, 1900}});
    table->excuteResultNotify(result);
    // The wait stops while the bowl is still visible; the later 2.4 seconds bring the time since
    // the result to 3.6, when the winning area is lit and the change label reads +1.900 for 1900.
    rig.advance(1.2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/taixiu-rolling.png");
    EXPECT_TRUE(table->bowl()->isVisible());

    rig.advance(2.4);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/taixiu-result.png");
    EXPECT_EQ(table->area(kSicboSmallBig, 0)->look(), 2);
    EXPECT_EQ(table->changeLabel()->getString(), "+1.900");
    table->btnHistoryClicked();
    rig.frame();
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/taixiu-history.png");
    // The join reply brought four rolls and this test played one more, which matches the five
    // cells expected.
    EXPECT_EQ(table->historyView()->getCellCount(), 5);
}
