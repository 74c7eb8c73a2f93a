// The Mau Binh table as the window paints it: the deal under way, arranging in the enlarged layout
// (groups out of order and in order, their labels, the combination cards tinted, the clock), the
// special hand's declare offer, and the compact hand after finishing with the others' arranged
// marks; the enlarged hand stays clear of every seat's name and money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/support/MauBinhMessages.h"

namespace {

using namespace maubinh_messages;

constexpr const char* kOwn = "demo_player";

// Maps two opposite corners to the screen and takes the minimum and the absolute difference, so a
// node that is flipped or turned by a quarter still gives a positive size. Corners landing at
// (300, 200) and (250, 120) give origin (250, 120) and size 50 x 80.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Each test calls seated() to join and start the deal. All but the deal's picture then call open()
// to reach the arranging, since the swaps, the badge and the main button are used from there on.
class MauBinhSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        // The same name stands in the join list, the starts and the settlement, and the tests read
        // the own hand at seat 0.
        user->setUserName(kOwn);
        user->setRoomLevel(3);
        user->setGameId(10);
        user->setRechacInGameStatus(1);
        MpClientManager::getInstance()->disconnect(false);
        ASSERT_TRUE(snapshot.isValid());
    }

    // Returns right after the first start message, with no time run since, so the caller picks the
    // moment of the deal to look at. The frame after replaceScene comes before the join, and the
    // join before the start, which names the players seated by it.
    MauBinhScene* seated(const std::vector<StructCard>& hand) {
        MauBinhScene* table = MauBinhScene::scene();
        rig.stage().replaceScene(table);
        rig.frame();
        Player own{kOwn, "Demo Player"};
        own.host = true;
        own.balance = 1250000;
        std::vector<Player> players = {
            own, {"ann", "Ann Tran"}, {"binh", "Nguyen Van Binh"}, {"chi", "Chi Le"}};
        players[1].balance = 84500;
        // Above 2147483647, the largest signed 32-bit value, so the balance has to stay unsigned
        // all the way to the money label.
        players[2].balance = 3000000000u;
        players[3].balance = 500;
        const auto reply = join(players);
        table->executeJoinTable(MauBinhScene::JoinReply(*reply));
        rig.frame();
        table->executePacket(start({kOwn, "ann", "binh", "chi"}, hand, 0));
        return table;
    }

    // Lets the deal run for 2.5 s before the second start message, which carries no cards: the
    // hand is the one given to seated(). The 2.2 s after it bring the table to the enlarged layout
    // that the tests expect.
    void open(MauBinhScene* table) {
        rig.advance(2.5);
        table->executePacket(start({kOwn, "ann", "binh", "chi"}, {}, 1, 60));
        rig.advance(2.2);
    }

    // Runs no time itself, so a test advances the rig to the wanted moment first.
    void paint(const char* file) {
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    }

    // No own card covers a seat's name or money.
    void expectHandClearOfSeats(MauBinhScene* table) {
        for (int s = 0; s < MauBinhScene::kSeats; ++s) {
            MauBinhAvatar* avatar = table->avatarAt(s);
            // The casts give the braced list a single element type, which the loop needs to deduce
            // it.
            for (const engine::Node* label : {static_cast<engine::Node*>(avatar->getNameLabel()),
                                              static_cast<engine::Node*>(avatar->getMoneyLabel())}) {
                for (const MauBinhCard* card : table->avatarAt(0)->getCards())
                    EXPECT_FALSE(worldBox(card).intersects(worldBox(label))) << "seat " << s;
            }
        }
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
};

TEST_F(MauBinhSnapshot, TheDealUnderWay) {
    seated(unorderedHand());
    // Well inside the 2.5 s that open() allows for the deal.
    rig.advance(0.9);
    paint("maubinh-deal.png");
}

TEST_F(MauBinhSnapshot, ArrangingEnlargedOutOfOrderAndInOrder) {
    MauBinhScene* table = seated(unorderedHand());
    open(table);
    ASSERT_TRUE(table->state().enlarged);
    EXPECT_TRUE(table->screen().clock->isVisible());
    EXPECT_FALSE(table->arrangement().valid);
    expectHandClearOfSeats(table);
    paint("maubinh-arranging-unordered.png");
    // Two picks make one swap: positions 4 and 9, the last cards of the two five-card groups,
    // change places and put the groups in order. The third pick, 11, has no partner, so it moves
    // nothing and the arrangement stays valid.
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(4));
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(9));
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(11));
    rig.advance(0.5);
    EXPECT_TRUE(table->arrangement().valid);
    paint("maubinh-arranging-ordered.png");
}

TEST_F(MauBinhSnapshot, TheDeclareOffer) {
    MauBinhScene* table = seated(sixPairs());
    open(table);
    ASSERT_TRUE(table->screen().badge->isVisible());
    paint("maubinh-declare.png");
}

TEST_F(MauBinhSnapshot, CompactAfterFinishingWithTheOthersMarks) {
    MauBinhScene* table = seated(unorderedHand());
    open(table);
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(4));
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(9));
    table->btnMainClicked();
    // The own player is among the users reported as finished; binh is left out, so the picture
    // holds seats both with and without that report.
    for (const char* user : {kOwn, "ann", "chi"})
        table->executePacket(swapDone(user, 0));
    rig.advance(0.6);
    EXPECT_FALSE(table->state().enlarged);
    EXPECT_TRUE(table->avatarAt(1)->getArrangedMark()->isVisible());
    paint("maubinh-finished.png");
}

// The settlement: the middle group's stage (that group white and face up at every seat, the rest
// grey, boxes over the others' seats, the own floating label and the level banner), then the
// totals with a money label on every seat.
TEST_F(MauBinhSnapshot, TheSettlementsGroupStageAndTotals) {
    MauBinhScene* table = seated(unorderedHand());
    open(table);
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(4));
    table->chooseCardSwap(table->avatarAt(0)->getCardatPositon(9));
    table->btnMainClicked();
    rig.advance(0.5);
    std::vector<StructCard> own = unorderedHand();
    // Repeats on the plain list the swap made on the table, so the settlement shows the own hand
    // as it was arranged.
    std::swap(own[4], own[9]);
    // Thirteen cards in group order, five, five and three: tens over sixes, then nines and fours
    // with a king, then a pair of eights with an ace.
    const std::vector<StructCard> ann = {card(10, 1), card(10, 2), card(10, 3), card(6, 1), card(6, 2),
                                         card(9, 1),  card(9, 2),  card(4, 3),  card(4, 4), card(13, 2),
                                         card(8, 3),  card(8, 4),  card(1, 1)};
    const std::vector<StructCard> binh = {card(11, 1), card(12, 1), card(13, 1), card(1, 2), card(10, 4),
                                          card(2, 2),  card(2, 3),  card(6, 3),  card(7, 4), card(8, 1),
                                          card(5, 3),  card(5, 4),  card(3, 1)};
    const std::vector<StructCard> chi = {card(4, 1),  card(4, 2), card(11, 2), card(11, 4), card(6, 4),
                                         card(12, 2), card(9, 3), card(7, 3),  card(3, 2),  card(2, 4),
                                         card(13, 3), card(8, 2), card(10, 1)};
    // Each entry gives a user, the balance after the stage and the change. Ann goes from 84500 by
    // -100, +200 and +100 through 84400 and 84600 to 84700. The last block repeats that final
    // balance with the sum of the three changes, 200, so altering one stage means altering the
    // later balances and the total too.
    table->executePacket(settlement(
        {{kOwn, 0, own}, {"ann", 0, ann}, {"binh", 0, binh}, {"chi", 0, chi}},
        {{60, {{kOwn, 1250100, 100}, {"ann", 84400, -100}, {"binh", 3000000100u, 100}, {"chi", 400, -100}}},
         {61, {{kOwn, 1250300, 200}, {"ann", 84600, 200}, {"binh", 2999999800u, -300}, {"chi", 500, 100}}},
         {62, {{kOwn, 1250200, -100}, {"ann", 84700, 100}, {"binh", 2999999900u, 100}, {"chi", 400, -100}}},
         {2167,
          {{kOwn, 1250200, 200}, {"ann", 84700, 200}, {"binh", 2999999900u, -100}, {"chi", 400, -100}}}}));
    // 5.4 s in all: a lead of 1.5 s, one stage of 3.0 s, and 0.9 s into the middle group's. The
    // 6.0 s further on pass two more such spans and reach the totals.
    rig.advance(1.5 + 3.0 + 0.9);
    paint("maubinh-result-group.png");
    rig.advance(6.0);
    // Either label will do, because the totals differ in sign: the own player and ann gain 200,
    // binh and chi lose 100.
    for (int s = 0; s < MauBinhScene::kSeats; ++s)
        EXPECT_TRUE(table->gainLabel(s)->isVisible() || table->lossLabel(s)->isVisible()) << s;
    paint("maubinh-result-totals.png");
}

}  // namespace
