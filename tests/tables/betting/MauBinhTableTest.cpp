// The Mau Binh table on the rig, from messages built by the test: the buttons of each room state,
// the hand layouts, the seats and their records, the host and playing tests, the clock, the deal's
// timing and its numbering, swaps, finishing, reopening, the question of an arrangement out of
// order, the special hand's offer, the sit answer's seating, the tournament countdown and the
// card pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/support/MauBinhRig.h"

namespace {

using namespace maubinh_rig;

class MauBinhTableTest : public MauBinhRig {};

// ---- tables of cases ----

TEST_F(MauBinhTableTest, TheHandLayoutsPointsAndDepths) {
    struct Case {
        int p;
        float compactX, compactY, enlargedX, enlargedY;
        int depth;
    };
    // W = 800: the five-card rows from 270 (compact) or 190 (enlarged), the front row centred.
    const Case cases[] = {
        {0, 270, 57, 190, 57, 124},    {4, 470, 57, 470, 57, 128},    {5, 270, 97, 190, 152, 119},
        {9, 470, 97, 470, 152, 123},   {10, 320, 137, 260, 247, 114}, {11, 370, 137, 330, 247, 115},
        {12, 420, 137, 400, 247, 116},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MauBinhScene::handPoint(c.p, false, 800), engine::Vec2(c.compactX, c.compactY)) << c.p;
        EXPECT_EQ(MauBinhScene::handPoint(c.p, true, 800), engine::Vec2(c.enlargedX, c.enlargedY)) << c.p;
        EXPECT_EQ(MauBinhScene::handDepth(c.p), c.depth) << c.p;
    }
    // Every position once: the rows are 5, 5 and 3 wide and the depths differ.
    std::vector<int> depths;
    for (int p = 0; p < 13; ++p)
        depths.push_back(MauBinhScene::handDepth(p));
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(std::unique(depths.begin(), depths.end()), depths.end());
}

TEST_F(MauBinhTableTest, TheButtonsOfEachRoomState) {
    struct Case {
        uint8_t state;
        bool seated;
        uint8_t ownState;  // seat 0's playing state
        bool tournament;
        bool ready, main;
        MauBinhMain mode;
        uint8_t stored;
    };
    const Case cases[] = {
        {1, true, 0, false, true, false, MauBinhMain::Bets, 1},
        {1, true, 0, true, false, false, MauBinhMain::Bets, 1},
        {1, false, 0, false, false, false, MauBinhMain::Bets, 4},  // a watcher keeps the state
        {2, true, 1, false, false, false, MauBinhMain::Bets, 2},
        {3, true, 1, false, false, false, MauBinhMain::Bets, 3},
        {4, true, 1, false, true, true, MauBinhMain::Finish, 4},
        {4, true, 1, true, false, true, MauBinhMain::Finish, 4},
        {4, true, 2, false, false, true, MauBinhMain::Reopen, 4},
        {4, false, 1, false, false, false, MauBinhMain::Bets, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " seated " << c.seated << " own "
                                        << int(c.ownState) << " tournament " << c.tournament);
        std::vector<Player> players = {own(c.ownState), other("guest_one", c.ownState)};
        if (!c.seated)
            players.erase(players.begin());
        auto reply = join(players, 3, 30);
        if (c.tournament)
            reply->addUInt8(105, 1);
        MauBinhScene* scene = MauBinhScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        scene->executeJoinTable(MauBinhScene::JoinReply(*reply));
        scene->avatarAt(1)->sortComplete(true);
        scene->setStateGame(c.state);
        EXPECT_EQ(scene->screen().ready->isVisible(), c.ready);
        EXPECT_EQ(scene->screen().main->isVisible(), c.main);
        if (c.main) {
            EXPECT_EQ(scene->mainMode(), c.mode);
        }
        EXPECT_EQ(scene->state().roomState, c.stored);
        EXPECT_FALSE(scene->screen().clock->isVisible());
        // The arranged marks stay in state 4 and for a watcher's state 1; else they go.
        const bool kept = c.state == 4 || (c.state == 1 && !c.seated);
        EXPECT_EQ(scene->avatarAt(1)->isSortComplete(), kept);
        if (c.state == 4 && c.ownState == 2 && c.seated) {
            EXPECT_TRUE(scene->state().done);
        }
    }
}

TEST_F(MauBinhTableTest, AddUserSeatsInArrivalOrderTheOwnFirstAndRefillsFreeSeats) {
    MauBinhScene* scene = enter({other("ann"), own(), other("binh")});
    ASSERT_EQ(scene->getPlayers().size(), 3u);
    EXPECT_EQ(scene->playerAt(0)->userName, kOwn);
    EXPECT_EQ(scene->playerAt(1)->userName, "ann");
    EXPECT_EQ(scene->playerAt(2)->userName, "binh");
    EXPECT_EQ(scene->playerAt(2)->position, 2);
    StructTaLaPlayer again;
    again.userName = "ann";
    EXPECT_EQ(scene->addUser(again), -1);
    push(scene, joined("chi"));
    EXPECT_EQ(scene->seatOf("chi"), 3);
    push(scene, joined("dung"));  // a fifth player
    EXPECT_EQ(scene->seatOf("dung"), -1);
    EXPECT_EQ(scene->getPlayers().size(), 4u);
    push(scene, named(257, "ann"));
    EXPECT_EQ(scene->seatOf("ann"), -1);
    EXPECT_EQ(scene->avatarAt(1)->getInfo(), nullptr);
    push(scene, joined("dung"));
    EXPECT_EQ(scene->seatOf("dung"), 1);
    EXPECT_EQ(scene->getPositionByUserName("nobody"), engine::Vec2(-400, -100));
    EXPECT_EQ(scene->getPositionByUserName("dung"), scene->avatarAt(1)->getPosition());
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_F(MauBinhTableTest, IsHostAndIsPlaying) {
    struct Case {
        bool seated;
        bool host;
        bool tournament;
        uint8_t serverState;
        uint8_t ownState;
        bool isHost;
        bool isPlaying;
    };
    const Case cases[] = {
        {true, true, false, 0, 0, true, false},   {true, false, false, 0, 0, false, false},
        {true, true, true, 0, 0, false, false},   {true, true, false, 3, 1, false, true},
        {true, true, false, 2, 1, false, true},   {true, false, false, 3, 0, false, false},
        {false, true, false, 0, 0, false, false}, {false, true, false, 3, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "seated " << c.seated << " host " << c.host << " state " << int(c.serverState));
        Player first = c.seated ? own(c.ownState) : other("ann", c.ownState);
        first.host = c.host;
        auto reply = join({first, other("binh")}, c.serverState, 0);
        if (c.tournament)
            reply->addUInt8(105, 1);
        MauBinhScene* scene = MauBinhScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        scene->executeJoinTable(MauBinhScene::JoinReply(*reply));
        EXPECT_EQ(scene->isHost(), c.isHost);
        EXPECT_EQ(scene->isPlaying(), c.isPlaying);
    }
}

// The clock counts whole seconds down, shows "0" for the last partial second and hides at the
// next tick.
TEST_F(MauBinhTableTest, TheClockShowsZeroForTheLastPartialSecondAndHidesAtTheNextTick) {
    MauBinhScene* scene = enter({own(1, unorderedHand()), other("guest_one", 1)}, 3, 2);
    const MauBinhScreen& screen = scene->screen();
    scene->updateGame(0.5f);
    EXPECT_TRUE(screen.clock->isVisible());
    EXPECT_EQ(screen.clockLabel->getString(), "1");
    scene->updateGame(1.0f);
    EXPECT_TRUE(screen.clock->isVisible());
    EXPECT_EQ(screen.clockLabel->getString(), "0");
    scene->updateGame(1.0f);
    EXPECT_TRUE(screen.clock->isVisible());
    EXPECT_EQ(screen.clockLabel->getString(), "0");
    scene->updateGame(1.0f);
    EXPECT_FALSE(screen.clock->isVisible());
    EXPECT_FALSE(screen.clockLabel->isVisible());
    // A result ends the arranging: time left then shows no clock at the next tick.
    push(scene, start({kOwn, "guest_one"}, {}, 1, 30));
    scene->updateGame(1.0f);
    ASSERT_TRUE(screen.clock->isVisible());
    push(scene, std::make_unique<Message>(265));
    scene->updateGame(1.0f);
    EXPECT_FALSE(screen.clock->isVisible());
}

// ---- the deal ----

// Card i of the s-th dealt seat leaves at 0.1 i + 0.1 s and glides 0.5 s; the own cards then go
// face up to the compact layout and the last one enlarges the hand; the deal ends at
// 0.1 x seats + 1.3 s.
TEST_F(MauBinhTableTest, TheDealsTimingAndItsEnd) {
    MauBinhScene* scene = enter({own(), other("ann"), other("binh")});
    push(scene, start({kOwn, "ann", "binh"}, unorderedHand(), 0));
    EXPECT_EQ(scene->state().roomState, MauBinhScene::kDealing);
    EXPECT_TRUE(scene->checkCardPool());
    EXPECT_EQ(scene->pool().size(), 52u - 39u);
    MauBinhAvatar* second = scene->avatarAt(2);
    ASSERT_EQ(second->countCard(), 13);
    // Binh's (the third dealt seat's) card 3 leaves at 0.5 s and shows at 1.0 s.
    rig.advance(0.95);
    EXPECT_FALSE(second->getCardatPositon(3)->isVisible());
    EXPECT_TRUE(second->getCardatPositon(0)->isVisible());
    rig.advance(0.1);
    EXPECT_TRUE(second->getCardatPositon(3)->isVisible());
    EXPECT_FALSE(scene->state().enlarged);
    // The deal ends at 0.1 x 3 + 1.3 s: the check runs and the hand's parts fade in.
    rig.advance(0.6);
    EXPECT_TRUE(scene->arrangement().checked);
    EXPECT_FALSE(scene->arrangement().valid);
    // The own last card leaves at 1.2 s, lands face up at 1.7 s, glides to the compact layout and
    // then enlarges the hand.
    EXPECT_TRUE(scene->avatarAt(0)->getCardatPositon(12)->isFaceDown());
    rig.advance(0.1);
    EXPECT_FALSE(scene->avatarAt(0)->getCardatPositon(12)->isFaceDown());
    EXPECT_FALSE(scene->state().enlarged);
    rig.advance(0.5);
    EXPECT_TRUE(scene->state().enlarged);
    EXPECT_EQ(scene->screen().handBox->getOpacity(), 255);
    EXPECT_EQ(scene->screen().markers[0]->getFrameName(), "img_mb_check1.png");
    EXPECT_EQ(scene->screen().markers[1]->getFrameName(), "img_mb_check1.png");
    EXPECT_EQ(scene->screen().markers[2]->getFrameName(), "img_mb_check2.png");
    EXPECT_EQ(scene->screen().groupLabels[0]->getFrameName(), "img_txt_maubinh3.png");
    EXPECT_TRUE(scene->checkCardPool());
}

// A result or a join answer between a deal and its end makes the end do nothing.
TEST_F(MauBinhTableTest, ADealsEndDoesNothingOnceAnotherDealBegan) {
    MauBinhScene* scene = enter({own(), other("ann")});
    push(scene, start({kOwn, "ann"}, unorderedHand(), 0));
    rig.advance(0.3);
    push(scene, std::make_unique<Message>(265));
    EXPECT_EQ(scene->state().roomState, MauBinhScene::kResult);
    rig.advance(2.0);
    EXPECT_NE(scene->screen().handBox->getOpacity(), 255);
    EXPECT_TRUE(scene->checkCardPool());
    // A result without lists goes to its totals at 1.5 s and waits again half a second later.
    rig.advance(1.5);
    EXPECT_EQ(scene->state().roomState, MauBinhScene::kWaiting);
    EXPECT_TRUE(scene->chrome().countdown->isVisible());
}

// ---- arranging ----

TEST_F(MauBinhTableTest, SwapsByTapsTintSendAndRecheck) {
    MauBinhScene* scene = arranging(unorderedHand());
    ASSERT_EQ(scene->state().roomState, MauBinhScene::kArranging);
    ASSERT_TRUE(scene->screen().main->isVisible());
    EXPECT_TRUE(scene->screen().clock->isVisible() || scene->state().arrangeTime > 0);
    tap(scene, 4);
    EXPECT_EQ(scene->avatarAt(0)->getCardatPositon(4)->getColor(), engine::Color3(102, 255, 102));
    EXPECT_TRUE(queued(55).empty());
    tap(scene, 9);
    const auto swaps = queued(55);
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(u8(*swaps[0], 58), 4);
    EXPECT_EQ(u8(*swaps[0], 59), 9);
    EXPECT_EQ(scene->avatarAt(0)->getInfo()->cards[4].number, 13);
    EXPECT_TRUE(scene->arrangement().valid);
    for (WSprite* marker : scene->screen().markers)
        EXPECT_EQ(marker->getFrameName(), "img_mb_check2.png");
    // The pairs of the back group are tinted as its combination, the king is not.
    EXPECT_EQ(scene->avatarAt(0)->getCardatPositon(0)->getColor(), engine::Color3(255, 204, 102));
    EXPECT_EQ(scene->avatarAt(0)->getCardatPositon(4)->getColor(), engine::Color3(255, 255, 255));
    // A card swapped with itself is sent as it is.
    tap(scene, 2);
    tap(scene, 2);
    const auto all = queued(55);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(u8(*all[1], 58), 2);
    EXPECT_EQ(u8(*all[1], 59), 2);
    EXPECT_TRUE(scene->checkCardPool());
}

// A picked card whose place is not in the own hand sends nothing.
TEST_F(MauBinhTableTest, ASwapOutsideTheHandIsNotSent) {
    MauBinhScene* scene = arranging(unorderedHand());
    for (int index : {0, 14, 20}) {
        MauBinhCard* picked = scene->avatarAt(0)->getCardatPositon(1);
        const int kept = picked->getIndex();
        picked->setIndex(index);
        scene->chooseCardSwap(picked);
        tap(scene, 3);
        picked->setIndex(kept);
        EXPECT_TRUE(queued(55).empty()) << index;
        EXPECT_EQ(scene->state().selected, -1);
    }
}

TEST_F(MauBinhTableTest, FinishingInOrderReopeningAndTheOwnFinishNotify) {
    MauBinhScene* scene = arranging(unorderedHand());
    tap(scene, 4);
    tap(scene, 9);
    MpClientManager::getInstance()->disconnect(false);
    scene->btnMainClicked();
    auto done = queued(56);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(u8(*done[0], 54), 0);
    EXPECT_TRUE(scene->state().done);
    EXPECT_FALSE(scene->state().enlarged);
    EXPECT_EQ(scene->mainMode(), MauBinhMain::Reopen);
    EXPECT_EQ(scene->screen().mainCaption->getString(), textOf("txt_box_resort_mb"));
    push(scene, swapDone(kOwn, 0));
    EXPECT_TRUE(scene->avatarAt(0)->isSortComplete());
    // Compact: taps do nothing.
    rig.advance(0.3);
    MauBinhCard* card = scene->avatarAt(0)->getCardatPositon(0);
    rig.tap(card->getPosition());
    EXPECT_EQ(scene->state().selected, -1);

    MpClientManager::getInstance()->disconnect(false);
    scene->btnMainClicked();
    done = queued(56);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(u8(*done[0], 54), 1);
    EXPECT_FALSE(scene->state().done);
    EXPECT_FALSE(scene->screen().main->isVisible());
    push(scene, swapDone(kOwn, 1));
    EXPECT_FALSE(scene->avatarAt(0)->isSortComplete());
    EXPECT_TRUE(scene->state().enlarged);
    EXPECT_TRUE(scene->screen().main->isVisible());
    EXPECT_EQ(scene->mainMode(), MauBinhMain::Finish);
    // Another player's marks.
    push(scene, swapDone("guest_one", 0));
    EXPECT_TRUE(scene->avatarAt(1)->isSortComplete());
    push(scene, swapDone("guest_one", 1));
    EXPECT_FALSE(scene->avatarAt(1)->isSortComplete());
}

// Out of order the main button asks first (message 64); cancelling leaves the arrangement open,
// confirming finishes.
TEST_F(MauBinhTableTest, FinishingOutOfOrderAsksFirst) {
    MauBinhScene* scene = arranging(unorderedHand());
    scene->btnMainClicked();
    EXPECT_TRUE(queued(56).empty());
    const BoxDialog* box = TopLayer::getInstance()->shownDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(), textOf("txt_mb_sort_uncomplete"));
    box->getButton(2)->getFunction()();
    rig.frame();
    EXPECT_TRUE(queued(56).empty());
    EXPECT_FALSE(scene->state().done);
    EXPECT_TRUE(scene->state().enlarged);
    scene->btnMainClicked();
    box = TopLayer::getInstance()->shownDialog();
    ASSERT_NE(box, nullptr);
    box->getButton(1)->getFunction()();
    rig.frame();
    ASSERT_EQ(queued(56).size(), 1u);
    EXPECT_TRUE(scene->state().done);
}

TEST_F(MauBinhTableTest, ASpecialHandIsOfferedAndDeclared) {
    MauBinhScene* scene = arranging(sixPairs());
    ASSERT_TRUE(scene->arrangement().valid);
    EXPECT_EQ(scene->arrangement().special, 14);
    const MauBinhScreen& screen = scene->screen();
    EXPECT_TRUE(screen.badge->isVisible());
    EXPECT_EQ(screen.badgeText->getFrameName(), "img_text_special_maubinh3.png");
    EXPECT_EQ(screen.specialLabel->getFrameName(), "img_txt_maubinh14.png");
    EXPECT_TRUE(screen.declare->isVisible());
    EXPECT_FALSE(screen.markers[0]->isVisible());
    EXPECT_EQ(screen.mainCaption->getString(), textOf("txt_maubinh_sortcomplete1"));
    // The declare button slides in beside the main button and blinks.
    rig.advance(0.25);
    const float width = scene->getVisibleSize().width;
    EXPECT_LT(screen.declare->getPositionX(), width);
    EXPECT_LT(screen.main->getPositionX(), screen.declare->getPositionX());
    EXPECT_NE(screen.declare->getActionByTag(MauBinhScene::kDeclareBlinkTag), nullptr);
    rig.advance(0.3);
    const engine::Color3 halfway = screen.declare->getColor();
    EXPECT_GT(halfway.g, 102);
    EXPECT_LT(halfway.g, 255);
    scene->sendBingoRequest();
    const auto declared = queued(74);
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(u8(*declared[0], 54), 0);
    EXPECT_FALSE(screen.declare->isVisible());
    EXPECT_FALSE(scene->state().enlarged);
    EXPECT_EQ(scene->mainMode(), MauBinhMain::Reopen);
}

// ---- entering, sitting, the sound forms ----

TEST_F(MauBinhTableTest, RejoiningWhileArrangingDealsTheOwnHandAtOnce) {
    struct Case {
        uint8_t ownState;
        bool done;
        MauBinhMain mode;
        bool enlarged;
    };
    for (const Case& c :
         {Case{1, false, MauBinhMain::Finish, true}, Case{2, true, MauBinhMain::Reopen, false}}) {
        MauBinhScene* scene = enter({own(c.ownState, unorderedHand()), other("ann", 1)}, 3, 40);
        EXPECT_EQ(scene->avatarAt(0)->countCard(), 13);
        EXPECT_EQ(scene->avatarAt(1)->countCard(), 13);
        EXPECT_TRUE(scene->avatarAt(1)->getCardatPositon(0)->isFaceDown());
        EXPECT_FALSE(scene->avatarAt(0)->getCardatPositon(0)->isFaceDown());
        EXPECT_EQ(scene->state().done, c.done);
        EXPECT_EQ(scene->mainMode(), c.mode);
        EXPECT_EQ(scene->state().enlarged, c.enlarged);
        EXPECT_TRUE(scene->screen().main->isVisible());
        EXPECT_TRUE(scene->screen().markers[0]->isVisible());
        EXPECT_TRUE(scene->checkCardPool());
    }
}

TEST_F(MauBinhTableTest, AWatcherSeesBacksAndAPlayerSittingDuringArrangingGetsNoCards) {
    MauBinhScene* scene = enter({other("ann", 1), other("binh", 1)}, 3, 40);
    EXPECT_FALSE(scene->state().seated);
    EXPECT_TRUE(scene->screen().join->isVisible());
    for (int s : {0, 1}) {
        ASSERT_EQ(scene->avatarAt(s)->countCard(), 13);
        EXPECT_TRUE(scene->avatarAt(s)->getCardatPositon(5)->isFaceDown());
    }
    EXPECT_TRUE(scene->checkCardPool());
    push(scene, join({other("ann", 1), other("binh", 1), own()}, 3, 30));
    EXPECT_TRUE(scene->state().seated);
    EXPECT_FALSE(scene->screen().join->isVisible());
    EXPECT_EQ(scene->playerAt(0)->userName, kOwn);
    EXPECT_EQ(scene->avatarAt(0)->countCard(), 0);
    EXPECT_EQ(lastToast(), textOf("txt_gaming_playing"));
    EXPECT_TRUE(scene->checkCardPool());
}

// The sit answer empties every seat and drops every record before it seats its players: a player
// the answer no longer lists keeps no seat.
TEST_F(MauBinhTableTest, TheSitAnswerReseatsOnlyItsPlayers) {
    MauBinhScene* scene = enter({other("ann"), other("binh"), other("chi")});
    push(scene, join({other("ann"), own(), other("chi")}));
    ASSERT_EQ(scene->getPlayers().size(), 3u);
    EXPECT_EQ(scene->seatOf("binh"), -1);
    int bound = 0;
    for (int s = 0; s < MauBinhScene::kSeats; ++s) {
        const StructTaLaPlayer* shown = scene->avatarAt(s)->getInfo();
        EXPECT_EQ(shown, scene->playerAt(s));
        bound += shown != nullptr;
    }
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(scene->playerAt(0)->userName, kOwn);
    // A refused answer changes nothing.
    auto refused = std::make_unique<Message>(57);
    refused->addUInt32(1, 5);
    refused->addString(2, "The table is full.");
    push(scene, std::move(refused));
    EXPECT_EQ(scene->getPlayers().size(), 3u);
}

TEST_F(MauBinhTableTest, TextsWithTheServersNamesGoThroughTheSafeFormatter) {
    MauBinhScene* scene = enter({own(), other("ann")});
    auto host = named(258, "ann");
    host->addString(15, "Ann %s %d %n");
    push(scene, std::move(host));
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_maubinh_new_host"), "Ann %s %d %n"));
    EXPECT_EQ(scene->playerAt(1)->roomMaster, 1);
    auto stake = std::make_unique<Message>(266);
    stake->addUInt32(18, 1500);
    push(scene, std::move(stake));
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_gaming_change_bets"), "1.500"));
    EXPECT_EQ(scene->chrome().countdownNumber->getString(), "15");
}

TEST_F(MauBinhTableTest, TheTournamentCountdownStopsAtZeroAndFromZeroSchedulesNothing) {
    for (uint32_t from : {0u, 2u}) {
        auto reply = join({own(), other("ann")});
        reply->addUInt8(105, 1);
        reply->addUInt32(107, from);
        reply->addUInt32(178, 3);
        MauBinhScene* scene = MauBinhScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        scene->executeJoinTable(MauBinhScene::JoinReply(*reply));
        EXPECT_EQ(scene->isScheduled(MauBinhScene::kMatchTimer), from != 0);
        EXPECT_EQ(scene->chrome().countdown->isVisible(), from != 0);
        EXPECT_FALSE(scene->screen().ready->isVisible());
        rig.advance(from + 2.5);
        EXPECT_EQ(scene->state().countdown, 0);
        EXPECT_FALSE(scene->isScheduled(MauBinhScene::kMatchTimer));
        EXPECT_FALSE(scene->chrome().countdown->isVisible());
        EXPECT_TRUE(queued(40).empty());
    }
}

TEST_F(MauBinhTableTest, TheAutoReadyCountdownReadiesAndTheReadyNotifyStopsIt) {
    MauBinhScene* scene = enter({own(), other("ann")});
    ASSERT_TRUE(scene->chrome().countdown->isVisible());
    rig.advance(15.2);
    EXPECT_EQ(queued(40).size(), 1u);
    EXPECT_FALSE(scene->screen().ready->isVisible());
    push(scene, named(259, kOwn));
    EXPECT_TRUE(scene->avatarAt(0)->getReadyMark()->isVisible());
    // A refused ready brings the button back with its toast.
    push(scene, std::make_unique<Message>(259));
    EXPECT_TRUE(scene->screen().ready->isVisible());
    EXPECT_EQ(lastToast(), textOf("txt_gaming_user_havent_bets"));
}

TEST_F(MauBinhTableTest, ALeaveDuringTheGameKeepsThePoolWhole) {
    MauBinhScene* scene = arranging(unorderedHand());
    EXPECT_TRUE(scene->checkCardPool());
    push(scene, named(257, "guest_one"));
    EXPECT_EQ(scene->avatarAt(1)->countCard(), 0);
    EXPECT_EQ(scene->pool().size(), 52u - 13u);
    EXPECT_TRUE(scene->checkCardPool());
}

}  // namespace
