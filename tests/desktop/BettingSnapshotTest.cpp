// The betting tables as the window paints them, waiting for a game: each of Lieng, Poker and Xi To
// with six seats filled and the countdown running, a two-seat table, and a watcher's view with the
// join-to-play button; names, money, ready marks and the chrome legible, and no seat widget over
// another seat's or over a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/XiToScene.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

// Opens betting tables on a test rig without a server and checks what the window paints. Each test
// hands a list of these players to paintTable, which has openAt build the scene and feed it a
// hand-made join reply carrying the packed seats. The frame is then painted and written out as a
// PNG, and the same table is checked for money texts, ready marks, button visibility and overlaps.
// The scene must be on the stage before the reply is executed, and painted only after the rig has
// advanced.
struct Seated {
    const char* user;
    const char* name;
    uint8_t seat;
    bool host;
    bool ready;
    uint32_t balance;
};

// The amounts run from 500 to 3000000000, which is above the signed 32-bit maximum of 2147483647
// and so needs the unsigned balance field.
const Seated kSix[] = {
    {"demo_player", "Demo Player", 0, true, false, 1250000},
    {"ann", "Ann Tran", 1, false, true, 84500},
    {"binh", "Binh Le", 2, false, true, 3000000000u},
    {"chi", "Nguyen Thi Minh Chi", 3, false, false, 500},
    {"dung", "Dung Pham", 4, false, true, 72000},
    {"em", "Em Vo", 5, false, false, 9100},
};

// Table must be the scene class that belongs to game, and the catalogue must know game, because
// its entry supplies the reply's id and the form the players are packed in.
template <class Table>
Table* openAt(engine::TestRig& rig, int game, int level, const std::vector<Seated>& players, bool watching) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    // UserInfo is shared and outlives a single table, so each call sets these values afresh. The
    // watcher's name matches no player in kSix, so none of the listed seats is his own.
    user->setUserName(watching ? "watcher_one" : "demo_player");
    user->setRoomLevel(level);
    user->setGameId(game);
    user->setRechacInGameStatus(1);
    Table* table = Table::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
    std::string packed;
    for (const Seated& p : players) {
        testserver::SeatedPlayer seated;
        seated.userName = p.user;
        seated.fullName = p.name;
        seated.seat = p.seat;
        seated.host = p.host;
        seated.ready = p.ready;
        seated.balance = p.balance;
        // Mixes both kinds of seat: seats 1 and 4 get level 3, the others 0.
        seated.vipLevel = p.seat % 3 == 1 ? 3 : 0;
        packed += testserver::HallCatalogue::packPlayer(seated, info->form);
    }
    mp::protocol::MpMessage reply(info->joinReply);
    reply.addUInt32(1, 0);
    reply.addUInt8(37, 1);
    reply.addUInt32(18, 10000);
    reply.addUInt32(55, 1000);
    reply.addString(39, packed);
    reply.addUInt32(32, 42);
    // The jackpot goes in only for games whose join reply has that field.
    if (info->jackpotInJoin)
        reply.addUInt32(BaseGameScene::kJackpotTag, 2450000);
    table->executeJoinTable(typename Table::JoinReply(reply));
    rig.advance(1.2);
    return table;
}

// Takes the position as the node's centre: at world (100, 50) with a scaled size of 40 x 20 the
// box starts at (80, 40). Only the node's own scale is counted, and the node must have a parent.
engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize() * node->getScale();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    return engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

// The seat widgets lie apart from each other and from the table's visible buttons.
void expectApart(BettingScene* table) {
    std::vector<engine::Rect> seats;
    for (const BettingSeat& seat : table->seatSlots()) {
        if (seat.avatar && seat.avatar->isVisible())
            seats.push_back(boxOf(seat.avatar));
    }
    // Starting j at i + 1 compares each pair once and never a seat with itself.
    for (size_t i = 0; i < seats.size(); ++i)
        for (size_t j = i + 1; j < seats.size(); ++j)
            EXPECT_FALSE(seats[i].intersects(seats[j])) << i << " and " << j;
    const BettingScreen& screen = table->screen();
    for (const WButtonSprite* button : {screen.ready, screen.sit, screen.next, table->getLeaveButton(),
                                        table->getChatButton(), table->getTopUpButton()}) {
        // A hidden button may share its place with a seat, so only the visible ones are held to
        // the rule.
        if (!button->isVisible())
            continue;
        for (const engine::Rect& seat : seats)
            EXPECT_FALSE(seat.intersects(boxOf(button))) << button->getFrameName();
    }
}

// The failed assertion on the snapshot returns from this function only, so the calling test goes
// on to its next table.
template <class Table>
void paintTable(const char* file, int game, int level, const std::vector<Seated>& players, bool watching) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    Table* table = openAt<Table>(rig, game, level, players, watching);
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    const std::vector<std::string> texts = rig.drawnTexts();
    for (const Seated& p : players) {
        // A player the table gave no seat is passed over, without failing here.
        if (const BettingSeat* seat = table->seatOf(p.user)) {
            // Looks for the label's string among the texts really drawn, so a label that is set
            // but not painted fails.
            EXPECT_NE(std::find(texts.begin(), texts.end(), seat->avatar->getMoneyLabel()->getString()),
                      texts.end())
                << p.user;
            EXPECT_EQ(seat->readyMark->isVisible(), p.ready) << p.user;
        }
    }
    expectApart(table);
    EXPECT_EQ(table->screen().sit->isVisible(), watching);
    // The countdown needs two players and a seated user: it shows for the two-seat tables but not
    // for the watcher, though he sees five players.
    EXPECT_EQ(table->chrome().countdown->isVisible(), !watching && players.size() >= 2);
}

TEST(BettingSnapshot, EachTableWaitingWithSixSeatsFilled) {
    const std::vector<Seated> six(std::begin(kSix), std::end(kSix));
    paintTable<LiengScene>("betting-lieng-six.png", 9, 3, six, false);
    paintTable<PokerScene>("betting-poker-six.png", 11, 2, six, false);
    paintTable<XiToScene>("betting-xito-six.png", 17, 4, six, false);
}

// The two-seat tables pair the unready host with one ready player. The watcher's list leaves out
// kSix[0], which frees seat 0 and leaves the table without a host.
TEST(BettingSnapshot, ATwoSeatTableAndAWatchersView) {
    paintTable<LiengScene>("betting-lieng-two.png", 9, 1, {kSix[0], kSix[1]}, false);
    paintTable<XiToScene>("betting-xito-two.png", 17, 5, {kSix[0], kSix[1]}, false);
    // A watcher: server seat 3 at the bottom, a seat free, the join-to-play button.
    paintTable<PokerScene>("betting-poker-watcher.png", 11, 3, {kSix[1], kSix[2], kSix[3], kSix[4], kSix[5]},
                           true);
}

}  // namespace
