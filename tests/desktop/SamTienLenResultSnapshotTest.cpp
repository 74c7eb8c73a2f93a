// The end of a game as the window paints it: a Tien len result of four (the money labels, the
// rank signs, the twos and the full hand caught), a TLMN123 result with its places and marks, and
// a Sam result won against a declarer with its centre sign; and two moments of a Sam game: the
// declaration window with its seconds, and the own turn clock with 5 s left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/common/ResultBoard.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"

namespace {

// The index is also the seat: tableOf gives player s position s, and name 0 is the signed-in user.
// With five names, a table can have at most five players.
const char* const kNames[] = {"demo_player", "ann_tran", "bao_le", "chi_vo", "dung_ho"};

// A running table with `count` players, each seat but the own one showing `left` face-down cards.
template <class Table>
SheddingScene* tableOf(engine::TestRig& rig, int seats, int count, size_t left) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName(kNames[0]);
    SheddingScene* table = Table::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    table->state().seated = true;
    // The table's size, which may exceed the number of players: the declaration test has 5 seats
    // and 4 players, leaving one empty.
    table->_setMaxCounter(seats);
    std::vector<StructTaLaPlayer> players;
    for (int s = 0; s < count; ++s) {
        StructTaLaPlayer p;
        p.userName = kNames[s];
        p.fullName = kNames[s];
        p.position = static_cast<uint8_t>(s);
        p.balance = 50000;
        players.push_back(p);
    }
    table->_setPlayerInfo(players);
    table->state().roomState = static_cast<RoomState>(RoomState::Running);
    // Starts at 1 to leave the own seat without cards. The cards are added one by one and then
    // arranged once for each seat.
    for (int s = 1; s < count; ++s) {
        for (size_t i = 0; i < left; ++i)
            table->_addUserExecute(s, 0, 0, false);
        table->_sortCardOtherUser(s, false);
    }
    rig.frames(2);
    return table;
}

StructTaLaPlayer hand(const char* name, std::vector<StructCard> cards, uint8_t state = 0) {
    StructTaLaPlayer p;
    p.userName = name;
    p.state = state;
    // Counted before the vector is moved into the player on the next line; after the move, its
    // size would no longer tell the number of cards.
    p.cardCount = static_cast<uint8_t>(cards.size());
    p.cards = std::move(cards);
    return p;
}

void showResult(engine::TestRig& rig, SheddingScene* table, uint8_t type,
                std::vector<StructPlayerResult> money, std::vector<StructTaLaPlayer> hands) {
    MpResultGameNotifyMessage result;
    result.setResultType(type);
    result.setLstPlayerResult(money);
    // The message takes pointers, and these point into the by-value parameter. They stay good
    // until this function returns, provided the vector is not resized after they are collected.
    std::vector<StructTaLaPlayer*> pointers;
    for (StructTaLaPlayer& p : hands)
        pointers.push_back(&p);
    result.setLstPlayer(pointers);
    // The message goes straight to the table, with no connection involved. The 3 s that follow
    // bring the table to its settled result before the caller paints it.
    table->executeNotWaitPacket(result);
    rig.advance(3.0);
}

// The first number cycles through nine values and the second through 1 to 4, so up to 36 cards
// come out without a repeat. With run(3, 13) the ninth card is {11, 1}, the tenth starts over at
// {3, 2} and the last is {6, 1}.
std::vector<StructCard> run(uint8_t from, size_t count) {
    std::vector<StructCard> cards;
    for (size_t i = 0; i < count; ++i)
        cards.emplace_back(static_cast<uint8_t>(from + i % 9), static_cast<uint8_t>(i % 4 + 1));
    return cards;
}

}  // namespace

TEST(SamTienLenResultSnapshot, ATienLenResultOfFour) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = tableOf<TLMNScene>(rig, 4, 4, 13);
    // The winner's 3000 is the three losses of 1000 together, and each balance is the 50000 from
    // tableOf plus the change. The winner has no hand in the list. The second player is caught
    // with a two, and the third still holds all 13 cards.
    showResult(
        rig, table, 0,
        {{kNames[0], 53000, 3000},
         {kNames[1], 49000, -1000},
         {kNames[2], 49000, -1000},
         {kNames[3], 49000, -1000}},
        {hand(kNames[1], {{2, 3}, {5, 1}, {9, 2}}), hand(kNames[2], run(3, 13)), hand(kNames[3], {{8, 4}})});
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/result-tlmn.png");
    // One label for each money row, the own seat's included.
    EXPECT_EQ(table->screen().labels.used.size(), 4u);
}

TEST(SamTienLenResultSnapshot, ATlmn123ResultWithItsPlacesAndMarks) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = tableOf<TLMN123Scene>(rig, 4, 4, 10);
    // Four cards of one rank and three neighbouring pairs, 10 to 12: ten cards, as many as tableOf
    // dealt to the seat.
    const std::vector<StructCard> fourAndPairs{{4, 1},  {4, 2},  {4, 3},  {4, 4},  {10, 1},
                                               {10, 2}, {11, 1}, {11, 2}, {12, 1}, {12, 2}};
    // The last argument of each hand is the player's place, 1 to 4, sent in the state field. The
    // first two have no cards left.
    showResult(rig, table, 0,
               {{kNames[0], 53000, 3000},
                {kNames[1], 51000, 1000},
                {kNames[2], 49000, -1000},
                {kNames[3], 47000, -3000}},
               {hand(kNames[0], {}, 1), hand(kNames[1], {}, 2), hand(kNames[2], {{3, 4}}, 3),
                hand(kNames[3], fourAndPairs, 4)});
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/result-tlmn123.png");
    // Seat 3 belongs to the fourth name, whose state is 4, hence the picture ending in 4.
    EXPECT_EQ(table->seatAt(3)->rankSign->getShownPicture(), "img_result_4.png");
}

TEST(SamTienLenResultSnapshot, ASamDeclarerStoppedShowsTheCentreSign) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = tableOf<SamScene>(rig, 5, 5, 8);
    // The stopped declarer pays each of the four others 10000, so he loses 40000 and drops from
    // 50000 to 10000.
    const std::vector<StructPlayerResult> money = {{kNames[0], 60000, 10000},
                                                   {kNames[1], 60000, 10000},
                                                   {kNames[2], 10000, -40000},
                                                   {kNames[3], 60000, 10000},
                                                   {kNames[4], 60000, 10000}};
    const StructTaLaPlayer declarer =
        hand(kNames[2], {{5, 1}, {6, 2}, {7, 3}, {9, 4}, {12, 1}, {13, 2}, {2, 3}, {2, 4}}, 2);
    // The table's poll opens the result board with the same result: a row a player, with his
    // cards left and his change.
    std::vector<StructTaLaPlayer> rows;
    // This compares pointers, not text. It works because the loop copies the very pointers stored
    // in kNames; names from elsewhere would need a string comparison.
    for (const char* name : kNames)
        rows.push_back(name == kNames[2] ? declarer : hand(name, {}));
    table->showBoxResult(rows, money);
    // Sent after the board is open, so the sign has to appear over a board already on the table.
    // Only the declarer's hand is in the message.
    showResult(rig, table, 8, money, {declarer});
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/result-sam-stopped.png");
    EXPECT_TRUE(table->centreSign()->isVisible());
    EXPECT_GT(table->centreSign()->getZOrder(), table->getBoxResult()->getZOrder());
    // Rows follow the order of kNames, so row 2 is the declarer's, with a dot between the
    // thousands.
    EXPECT_EQ(table->getBoxResult()->getAmount(2)->getString(), "-40.000");
}

TEST(SamTienLenResultSnapshot, TheSamDeclarationWindowShowsItsSeconds) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = tableOf<SamScene>(rig, 5, 4, 10);
    MpSamStartGameNotifyMessage window;
    std::vector<StructPlayerGaming> players;
    // The names of the four seated players; the fifth name takes no part in this game.
    for (int s = 0; s < 4; ++s)
        players.push_back(StructPlayerGaming{kNames[s], 0});
    window.setLstPlayer(players);
    window.setTime(8);
    // The deal that came first listed the players of the game: their clocks run the window.
    table->inGamePlayers() = players;
    table->executeNotWaitPacket(window);
    rig.advance(2.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-sam-declaring.png");
    // Of the 8 s, 2.5 have passed and 5.5 remain; the number is rounded up to 6.
    EXPECT_EQ(table->screen().turnNumber->getString(), "6");
    EXPECT_TRUE(table->screen().left->isVisible());
}

TEST(SamTienLenResultSnapshot, TheOwnTurnClockWithFiveSecondsLeft) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = tableOf<SamScene>(rig, 5, 4, 10);
    // Starts the own seat's clock directly, without a turn message. After 15 of the 20 s, 5 are
    // left.
    table->seatAt(0)->avatar->runTime(20);
    rig.advance(15.0);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-turn-clock-5s.png");
    // The ring shows the share of time left, 5 / 20 = 25 percent; the tolerance of 1 allows for
    // the size of the frame steps.
    EXPECT_NEAR(table->seatAt(0)->avatar->getTurnRing()->getPercentage(), 25, 1);
}
