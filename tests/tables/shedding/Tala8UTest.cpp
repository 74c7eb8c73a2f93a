// Ta La 8's U on the rig: the seat swap, the call to declare (the own chooser, the waiting holder
// on another seat, a declarer without a seat), the waiting holder's pictures and pulse, the ripple
// over the declarer's cards and the outcome's signs, with the sign that takes the holder's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/views/PlayPushes.h"
#include "mplib/views/SeatPushes.h"
#include "support/SheddingTables.h"
#include "tables/shedding/TaLaPlay.h"

using namespace shedding_test;

namespace {

// Where table() puts each avatar, indexed by seat: 0 at the bottom, 1 right, 2 top, 3 left. The
// values differ in both axes between neighbours, so a holder or sign placed at the wrong seat
// fails the position checks.
const engine::Vec2 kSeatAt[] = {{400, 60}, {720, 240}, {400, 420}, {80, 240}};

// Builds the tables and hall messages for these tests. A test opens a table with table(), makes a
// message with result(), adds money with withMoney() where the outcome needs it, hands it straight
// to the table's code and then moves time on through the rig, so every delay below is counted from
// that call.
class Tala8UTest : public SheddingTables {
public:
    // The own player and `others` more at a table of `count` seats, each widget at its place.
    SheddingScene* table(int count, std::vector<std::string> others = {"bo_bot", "cam_bot", "dan_bot"}) {
        // Cuts the default names to the seats left beside the own player: a count of 2 keeps
        // bo_bot alone, 3 keeps bo_bot and cam_bot. The count must be at least 1, since a negative
        // size would wrap when cast.
        others.resize(static_cast<size_t>(count - 1));
        std::vector<StructTaLaPlayer> players = {player("lan_pham", 0)};
        // The position byte is the index plus one because the own player holds 0, so at the start
        // a player's position and seat number agree: bo_bot 1, cam_bot 2, dan_bot 3.
        for (size_t i = 0; i < others.size(); ++i)
            players.push_back(player(others[i], static_cast<uint8_t>(i + 1)));
        SheddingScene* t = open(kTala8, players);
        seat(t, count);
        t->_setPlayerInfo(players);
        // Placed last, after the seats and players are set, so that the positions the tests
        // compare with are the ones that stand.
        for (int s = 0; s < count; ++s)
            t->seatAt(s)->avatar->setPosition(kSeatAt[s]);
        return t;
    }
    // Builds the hall's result message in one of two shapes. Type 10, the call to declare, carries
    // a 10 under tag 47 and ignores the level; any other type carries the level as its bingo type.
    // An empty declarer leaves tag 52 out altogether instead of sending an empty name.
    static std::unique_ptr<MpResultGameNotifyMessage> result(int type, const std::string& declarer,
                                                             int level = 0) {
        auto m = std::make_unique<MpResultGameNotifyMessage>();
        m->setResultType(static_cast<uint8_t>(type));
        if (!declarer.empty())
            m->addString(52, declarer);
        if (type == 10)
            m->addUInt8(47, 10);
        else
            m->setResultBingoType(static_cast<uint8_t>(level));
        return m;
    }
    static void withMoney(MpResultGameNotifyMessage& m, const std::vector<StructPlayerResult>& records) {
        m.setLstPlayerResult(records);
    }
    // The five table buttons that the call to declare must fade out, gathered so that one loop can
    // check each with its captions.
    static std::vector<WButtonSprite*> uButtons(SheddingScene* t) {
        const SheddingScreen& s = t->screen();
        return {s.ready, s.right, s.left, s.bet, s.sort};
    }
    // Counts the star bursts now on the table. Only direct children are looked at, and each cast
    // that succeeds adds one, so a burst drops out of the count as soon as it is removed from the
    // table.
    static size_t bursts(SheddingScene* t) {
        size_t n = 0;
        for (engine::Node* child : t->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    }
};

}  // namespace

// Player data and seat layout are checked apart: the message changes the position bytes at once,
// while _getPlayer keeps its old answer until _sortPlayer runs. With old 1 and new 3, bo_bot goes
// to 3 and dan_bot to 1. A message that lacks either position must change nobody.
TEST_F(Tala8UTest, TheSwapTradesTwoSeatBytesAndTheSeatsFollowAtTheNextSort) {
    struct Case {
        const char* name;
        bool oldTag, newTag;
        std::vector<int> seats;  // of lan_pham, bo_bot, cam_bot, dan_bot
    };
    for (const Case& c :
         {Case{"old 1, new 3", true, true, {0, 3, 2, 1}}, Case{"no new seat", true, false, {0, 1, 2, 3}},
          Case{"no old seat", false, true, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.name);
        SheddingScene* t = table(4);
        MpSwapPositionNotifyMessage swap;
        if (c.oldTag)
            swap.setOldPosition(1);
        if (c.newTag)
            swap.setNewPosition(3);
        t->executeNotWaitPacket(swap);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(t->allPlayers()[i].position, c.seats[i]) << i;
        // Nothing is laid out again until the table sorts.
        EXPECT_EQ(t->_getPlayer("bo_bot"), 1);
        t->_sortPlayer();
        EXPECT_EQ(t->_getPlayer("bo_bot"), c.seats[1]);
        EXPECT_EQ(t->_getPlayer("dan_bot"), c.seats[3]);
        EXPECT_EQ(t->_getPlayer("cam_bot"), 2);
    }
}

// Covers the four kinds of declarer: the own player, another seated player, a name that sits
// nowhere, and no name at all. The last two must open neither the chooser nor the holder, and must
// leave no clock running.
TEST_F(Tala8UTest, TheCallToDeclareOpensTheChooserOnlyForTheOwnPlayer) {
    struct Case {
        const char* declarer;
        bool chooser;
        // The holder's tag is the declarer's seat plus one, so cam_bot at seat 2 gives 3.
        int holderTag;  // 100: hidden
        int clockSeat;  // -1: no clock runs
    };
    for (const Case& c : {Case{"lan_pham", true, 100, 0}, Case{"cam_bot", false, 3, 2},
                          Case{"ghost", false, 100, -1}, Case{"", false, 100, -1}}) {
        SCOPED_TRACE(c.declarer);
        SheddingScene* t = table(4);
        // Seat 1 declares in none of the cases, so its clock is started first to prove that the
        // call stops a turn already running. The right button is shown for the same reason: it
        // must be hidden by the call, not merely hidden from the start.
        t->seatAt(1)->avatar->runTime(20);
        t->screen().right->setVisible(true);
        t->taLaPlay()._tala8UResult(*result(10, c.declarer), 10);
        // No frame runs between the call and these checks, so all of this must hold as soon as the
        // call returns.
        EXPECT_EQ(t->screen().chooser->isVisible(), c.chooser);
        EXPECT_EQ(t->state().uChoice, c.chooser);
        EXPECT_EQ(t->screen().waitHolder->isVisible(), c.holderTag != 100);
        EXPECT_EQ(t->screen().waitHolder->getTag(), c.holderTag);
        EXPECT_FALSE(t->screen().right->isVisible());
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(t->seatAt(s)->avatar->getTurnRing()->getNumberOfRunningActions() > 0, s == c.clockSeat)
                << s;
        // The five buttons fade out with their captions.
        for (WButtonSprite* button : uButtons(t)) {
            EXPECT_EQ(button->getOpacity(), 0);
            // Captions are child nodes with an opacity of their own, so a faded button could still
            // show its text if only the button were checked.
            for (engine::Node* child : button->getChildren())
                EXPECT_EQ(child->getOpacity(), 0);
        }
    }
}

// The same two taps are made with the chooser open and again after it closes. The second round
// shows that they do hit the button and the table, so the zeros of the first round come from the
// chooser.
TEST_F(Tala8UTest, TheOpenChooserKeepsATouchFromTheTableAndAButtonUnderIt) {
    SheddingScene* t = table(4);
    int began = 0;
    // Counts the touch and returns true through the comma operator, so the table claims each touch
    // that reaches it.
    t->setFuncTouchBegan([&](engine::Touch*, engine::Event*) { return ++began, true; });
    WButtonSprite* under = WButtonSprite::create("btn_game_adduser.png", "");
    // Centres the button on its position, so the tap at (400, 200) lands in its middle.
    under->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    under->setPosition(400, 200);
    t->addChild(under, 10);
    int pressed = 0;
    under->setOnTouchFunc([&] { ++pressed; });
    t->taLaPlay()._tala8UResult(*result(10, "lan_pham"), 10);
    // Lets the opening finish, so this test covers the box at rest; the taps made while it opens
    // have a test of their own.
    rig.advance(0.5);
    rig.tap(engine::Vec2(400, 200));
    rig.tap(engine::Vec2(600, 300));
    EXPECT_EQ(began, 0);
    EXPECT_EQ(pressed, 0);
    t->screen().chooser->closeBox();
    rig.tap(engine::Vec2(400, 200));
    rig.tap(engine::Vec2(600, 300));
    EXPECT_EQ(pressed, 1);
    // Only more than zero is asked for, so the test does not settle whether the tap on the button
    // reaches the table's handler as well.
    EXPECT_GT(began, 0);
}

namespace {

// The U levels sent to the server so far, oldest first.
std::vector<int> levelsSent() {
    std::vector<int> levels;
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
        if ((*it)->getType() == 180)
            levels.push_back(static_cast<int>((*it)->getInt(21)));
    }
    return levels;
}

}  // namespace

// Taps the spot where a button will come to rest while the box is still opening. A tap aimed at a
// choice must select it, and one aimed at the confirm button must send nothing. The level sent
// later is 12 plus the index of the choice: index 1 sends 13 and index 5 sends 17.
TEST_F(Tala8UTest, ATapWhileTheChooserOpensChoosesWhatItWasAimedAtAndNeverConfirms) {
    struct Case {
        const char* what;
        int aimedAt;  // a choice, or -1 for the confirm button
        int sent;     // the level the confirm then sends
    };
    const Case kCases[] = {{"FULL U", 1, 13}, {"ALL SETS", 5, 17}, {"the confirm button", -1, 12}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SheddingScene* t = table(4);
        // Each round expects exactly one level in the queue, so one left over from the round
        // before would fail it.
        MpClientManager::getInstance()->disconnect(false);
        BoxXuongU* box = t->screen().chooser;
        t->taLaPlay()._tala8UResult(*result(10, "lan_pham"), 10);
        // Where the button stands once the box is open, in the table's space.
        engine::Node* target = c.aimedAt >= 0 ? static_cast<engine::Node*>(box->getChoiceButton(c.aimedAt))
                                              : box->getConfirmButton();
        // Worked out from the box's base position, not from where the button is drawn now, because
        // the box is still on its way there.
        const engine::Vec2 aimed = box->getBasePosition() + target->getPosition();
        for (double at : {0.05, 0.15, 0.3}) {
            // Turns the times since opening into steps from the tap before: 0.05, then 0.15 - 0.05
            // = 0.10, then 0.3 - 0.15 = 0.15.
            rig.advance(at - (at > 0.1 ? (at > 0.2 ? 0.15 : 0.05) : 0.0));
            rig.tap(aimed);
        }
        EXPECT_TRUE(levelsSent().empty());
        rig.advance(0.3);
        // With the confirm button as target the index is -1, which max turns into 0: the first
        // choice stays selected and the confirm sends 12.
        EXPECT_EQ(box->getChosen(), std::max(c.aimedAt, 0));
        ASSERT_TRUE(rig.tap(box->getConfirmButton()));
        EXPECT_EQ(levelsSent(), std::vector<int>{c.sent});
    }
}

// Goes through the table's packet handler, because the ready countdown must be hidden along with
// the chooser's opening. That clock is made visible first so that hiding it is really tested.
TEST_F(Tala8UTest, TheChooserCountsItsSecondsWithNoReadyCountdownAndClosesAtTheirEnd) {
    SheddingScene* t = table(4);
    MpClientManager::getInstance()->disconnect(false);
    t->screen().readyClock->setVisible(true);
    t->executeNotWaitPacket(*result(10, "lan_pham"));
    BoxXuongU* box = t->screen().chooser;
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->getSecondsLabel()->getString(), "10");
    EXPECT_FALSE(t->screen().readyClock->isVisible());
    rig.advance(4.5);
    // Four whole seconds have passed after 4.5 s, so 10 - 4 = 6 is shown.
    EXPECT_EQ(box->getSecondsLabel()->getString(), "6");
    EXPECT_TRUE(box->getSecondsLabel()->isVisible());
    EXPECT_FALSE(t->screen().readyClock->isVisible());
    // Brings the total to 10.1 s, just past the end. The box closes by itself and sends no level
    // on the player's behalf.
    rig.advance(5.6);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(levelsSent().empty());
}

// The holder and its one child have separate jobs: the child changes pictures, while the holder's
// own scale carries the pulse and the later growth. That is why the test reads the picture from
// the child and the highest scale from the holder.
TEST_F(Tala8UTest, TheWaitingHolderCyclesPulsesAndSettlesOnTheDeclaredLevel) {
    SheddingScene* t = table(4);
    t->taLaPlay()._tala8UResult(*result(10, "bo_bot"), 10);
    WSprite* holder = t->screen().waitHolder;
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Node* picture = holder->getChildren()[0];
    EXPECT_EQ(holder->getPosition(), kSeatAt[1]);
    // Read before any frame: the picture already has its size, while the holder starts from
    // nothing and its burst is already there.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.3f);
    EXPECT_FLOAT_EQ(holder->getScale(), 0);
    EXPECT_EQ(bursts(t), 1u);
    // Pictures 11 to 17, a quarter second each, over and over.
    rig.frame(0.01);
    std::vector<std::string> shown;
    float highest = 0;
    for (int i = 0; i < 8; ++i) {
        shown.push_back(picture->getShownPicture());
        for (int f = 0; f < 10; ++f) {
            rig.frame(0.025);
            highest = std::max(highest, holder->getScale());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"img_result_11.png", "img_result_12.png", "img_result_13.png",
                                               "img_result_14.png", "img_result_15.png", "img_result_16.png",
                                               "img_result_17.png", "img_result_11.png"}));
    // The pulse while no level is declared.
    EXPECT_GT(highest, 1.1f);
    EXPECT_LE(highest, 1.2f + 1e-4f);
    // The burst is gone once its stars are.
    EXPECT_EQ(bursts(t), 0u);
    // Level 12 is declared: picture 11, a growth to 1.8 and back to 1.
    t->taLaPlay()._tala8UResult(*result(11, "bo_bot", 12), 11);
    rig.advance(0.3);
    EXPECT_EQ(picture->getShownPicture(), "img_result_11.png");
    // Starts the maximum afresh, so that it measures the growth after the declaration and not the
    // waiting pulse.
    highest = 0;
    for (int f = 0; f < 50; ++f) {
        rig.frame(0.025);
        highest = std::max(highest, holder->getScale());
    }
    // The peak can fall between two frames of 0.025 s, hence the wide tolerance.
    EXPECT_NEAR(highest, 1.8f, 0.05f);
    // More than a full round of pictures has passed since the declaration by now, so a cycle still
    // running would be likely to show another picture.
    rig.advance(1.5);
    EXPECT_EQ(picture->getShownPicture(), "img_result_11.png");
    EXPECT_NEAR(holder->getScale(), 1.0f, 1e-3f);
}

// Steps single frames until the callback comes, and checks its time, the last card's largest scale
// and that every card is back at its own scale. The case without a seat has two cards on seat 3:
// 2.8 + 0.1 + 0.5 + 0.25 = 3.65 s.
TEST_F(Tala8UTest, TheRippleRunsOverTheSeatsCardsThenTheCallback) {
    struct Case {
        const char* name;
        int seat;
        int seats;
        int cards;       // on the rippled seat
        // Compared from both sides, within 0.03 s, so a late callback fails as well as an early
        // one; the margin is a little over one frame.
        double atLeast;  // when the callback runs
    };
    // Seat 0: the last of 3 cards starts at 0.2 s and ends at 0.7; a beat of 0.25 more. Others
    // start 2.8 s later. A declarer without a seat ripples seat 3; a seat without cards calls back
    // at once.
    for (const Case& c :
         {Case{"own", 0, 4, 3, 0.95}, Case{"right", 1, 4, 3, 3.75}, Case{"no seat", -1, 4, 2, 3.65},
          Case{"empty seat", 2, 4, 0, 0}, Case{"no seat at two seats", -1, 2, 0, 0}}) {
        SCOPED_TRACE(c.name);
        SheddingScene* t = table(c.seats);
        // Seat 3 stands in for a declarer without a seat. At a table of two seats there is no such
        // seat, so that case has no cards and the slot is not touched.
        const int from = c.seat < 0 ? 3 : c.seat;
        std::vector<CardItem*> cards;
        for (int i = 0; i < c.cards; ++i) {
            // Taken out of the pool before it is handed to a seat, so no card is in two places at
            // once.
            CardItem* card = t->cardPool().back();
            t->cardPool().pop_back();
            card->setScale(0.5f);
            cards.push_back(card);
            if (from == 0)
                t->ownHand().push_back(card);
            else if (i == 0)
                t->seatSlots()[static_cast<size_t>(from)].hand.push_back(card);
            else
                t->seatSlots()[static_cast<size_t>(from)].laidDown.push_back(card);
        }
        int called = 0;
        t->taLaPlay()._showEffectCheckCard(c.seat, [&] { ++called; });
        // Without cards the callback must have run before the call returns, with no frame in
        // between.
        if (c.cards == 0) {
            EXPECT_EQ(called, 1);
            continue;
        }
        EXPECT_EQ(called, 0);
        float highest = 0;
        double elapsed = 0;
        // The limit of 10 s makes a callback that never comes fail the test instead of hanging it.
        while (called == 0 && elapsed < 10) {
            rig.frame(0.025);
            elapsed += 0.025;
            highest = std::max(highest, cards.back()->getScale());
        }
        EXPECT_EQ(called, 1);
        EXPECT_NEAR(elapsed, c.atLeast, 0.03);
        EXPECT_NEAR(highest, 0.6f, 1e-3f);
        for (CardItem* card : cards)
            EXPECT_NEAR(card->getScale(), 0.5f, 1e-4f);
    }
}

// Each case first calls the declarer and then sends the outcome with level 14, whose picture is
// 13, one below the level. The other seats show picture 9 after type 11 and picture 4 after type
// 18. When the declarer has no seat, all three seats count as others.
TEST_F(Tala8UTest, TheOutcomeShowsTheDeclarersSignAndTheOthersCodesAfterTheRipple) {
    struct Case {
        const char* name;
        int type;
        const char* declarer;
        std::vector<std::string> signs;  // by seat once the ripple is over; "" hidden
        // Read only where bo_bot declares, so the empty text in the own player's cases says
        // nothing about a flip there.
        std::string declarerFlipsTo;     // after the flip
    };
    const Case cases[] = {
        {"own, wrong level",
         11,
         "lan_pham",
         {"img_result_13.png", "img_result_9.png", "img_result_9.png"},
         ""},
        {"own, made", 18, "lan_pham", {"img_result_13.png", "img_result_4.png", "img_result_4.png"}, ""},
        {"bot, wrong level",
         11,
         "bo_bot",
         {"img_result_9.png", "img_result_13.png", "img_result_9.png"},
         "img_result_17.png"},
        {"bot, made", 18, "bo_bot", {"img_result_4.png", "img_result_13.png", "img_result_4.png"}, ""},
        {"no seat", 18, "ghost", {"img_result_4.png", "img_result_4.png", "img_result_4.png"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheddingScene* t = table(3);
        t->taLaPlay()._tala8UResult(*result(10, c.declarer), 10);
        // Long enough for the burst that came with the holder to be gone, so the count further
        // down sees only what the outcome adds.
        rig.advance(1.0);
        auto outcome = result(c.type, c.declarer, 14);
        // The own record's 9000 must become the free balance. The record for ghost matches no seat
        // and must do no harm.
        withMoney(
            *outcome,
            {{"lan_pham", 9000, 700}, {"bo_bot", 4000, -350}, {"cam_bot", 3000, -350}, {"ghost", 1, 1}});
        t->taLaPlay()._tala8UResult(*outcome, c.type);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 9000u);
        EXPECT_FALSE(t->screen().chooser->isVisible());
        EXPECT_EQ(t->state().declaredLevel, 14);
        // No card on any seat: the outcome shows at once.
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(t->seatAt(s)->rankSign->isVisible()) << s;
            EXPECT_EQ(t->seatAt(s)->rankSign->getShownPicture(), c.signs[static_cast<size_t>(s)]) << s;
        }
        EXPECT_EQ(t->state().currentSeat, 0);
        // Only bo_bot has a holder on the table here: the own player gets the chooser instead, and
        // ghost has no seat to place one at.
        const bool atHolder = std::string(c.declarer) == "bo_bot";
        WSprite* sign = t->seatAt(1)->rankSign;
        if (atHolder) {
            // The sign stands where the holder stood, which is hidden again, and jumps up 70.
            EXPECT_FALSE(t->screen().waitHolder->isVisible());
            EXPECT_EQ(t->screen().waitHolder->getTag(), 100);
            EXPECT_EQ(sign->getPosition(), kSeatAt[1]);
            EXPECT_FLOAT_EQ(sign->getScale(), 0.3f);
            EXPECT_EQ(bursts(t), c.type == 18 ? 1u : 0u);
            // Past the end of the jump, so the sign rests at its final place, 70 above the avatar.
            rig.advance(2.05);
            EXPECT_NEAR(sign->getPositionX(), kSeatAt[1].x, 1e-3f);
            EXPECT_NEAR(sign->getPositionY(), kSeatAt[1].y + 70, 1e-3f);
            if (!c.declarerFlipsTo.empty()) {
                rig.advance(1.0);
                EXPECT_EQ(sign->getShownPicture(), c.declarerFlipsTo);
                // The flip leaves the sign narrower than one that never flips: 0.33 against 0.4.
                EXPECT_NEAR(sign->getScaleX(), 0.33f, 1e-4f);
            } else {
                EXPECT_NEAR(sign->getScaleX(), 0.4f, 1e-4f);
            }
        }
    }
}

// The top seat mirrors the others: from y 420 the sign must land at 350, not at 490.
TEST_F(Tala8UTest, TheSignAtTheTopSeatJumpsDown) {
    SheddingScene* t = table(4);
    t->taLaPlay()._tala8UResult(*result(10, "cam_bot"), 10);
    rig.advance(0.5);
    auto outcome = result(18, "cam_bot", 12);
    withMoney(*outcome, {{"cam_bot", 9000, 700}});
    t->taLaPlay()._tala8UResult(*outcome, 18);
    WSprite* sign = t->seatAt(2)->rankSign;
    EXPECT_EQ(sign->getShownPicture(), "img_result_11.png");
    float lowest = kSeatAt[2].y;
    // 82 frames of 0.025 s make 2.05 s, enough for the whole jump, and every frame is looked at
    // because the lowest point lies in the middle of it.
    for (int f = 0; f < 82; ++f) {
        rig.frame(0.025);
        lowest = std::min(lowest, sign->getPositionY());
    }
    EXPECT_NEAR(sign->getPositionY(), kSeatAt[2].y - 70, 1e-3f);
    // The jump's height of 90 goes below where it lands.
    EXPECT_LT(lowest, kSeatAt[2].y - 70);
}

TEST_F(Tala8UTest, TheOutcomeWaitsForTheRippleAndShowsTheHandsFaceUp) {
    SheddingScene* t = table(3);
    std::vector<CardItem*>& hand = t->seatSlots()[1].hand;
    for (int i = 0; i < 2; ++i) {
        hand.push_back(t->cardPool().back());
        t->cardPool().pop_back();
        // Blank values, so the 5 and 6 read at the end can only have come from the outcome's
        // player list.
        hand.back()->setCardNumber(0);
        hand.back()->setCardType(0);
    }
    t->taLaPlay()._tala8UResult(*result(10, "bo_bot"), 10);
    rig.advance(1.0);
    auto outcome = result(18, "bo_bot", 12);
    withMoney(*outcome, {{"bo_bot", 9000, 700}, {"lan_pham", 4000, -700}});
    StructTaLaPlayer shown = player("bo_bot", 1);
    shown.cards = {StructCard(5, 2), StructCard(6, 2)};
    outcome->setLstPlayer({&shown});
    t->taLaPlay()._tala8UResult(*outcome, 18);
    // The ripple of the right seat's two cards ends at 2.8 + 0.1 + 0.5 s, the outcome 0.25 s on.
    rig.advance(3.5);
    EXPECT_FALSE(t->seatAt(1)->rankSign->isVisible());
    EXPECT_EQ(hand[0]->getCardNumber(), 0);
    rig.advance(0.2);
    EXPECT_TRUE(t->seatAt(1)->rankSign->isVisible());
    EXPECT_EQ(t->seatAt(1)->rankSign->getShownPicture(), "img_result_11.png");
    EXPECT_EQ(t->seatAt(0)->rankSign->getShownPicture(), "img_result_4.png");
    EXPECT_EQ(hand[0]->getCardNumber(), 5);
    EXPECT_EQ(hand[1]->getCardNumber(), 6);
}

// Through the table's result handler: a declarer without a seat, and a declarer whose seat holds
// no card, each end with the outcome shown and the ready countdown running.
TEST_F(Tala8UTest, ADeclarerWithoutASeatOrCardsEndsWithTheOutcomeAndTheCountdown) {
    // Neither declarer has a card to ripple over at this table of two, so the outcome must be on
    // show when the handler returns, with no time moved on.
    for (const char* declarer : {"ghost", "bo_bot"}) {
        SCOPED_TRACE(declarer);
        SheddingScene* t = table(2);
        t->executeNotWaitPacket(*result(10, declarer));
        EXPECT_EQ(t->screen().waitHolder->isVisible(), std::string(declarer) == "bo_bot");
        auto outcome = result(18, declarer, 13);
        withMoney(*outcome, {{"lan_pham", 9000, 700}, {"bo_bot", 4000, -700}});
        t->executeNotWaitPacket(*outcome);
        EXPECT_TRUE(t->seatAt(0)->rankSign->isVisible());
        EXPECT_TRUE(t->seatAt(1)->rankSign->isVisible());
        EXPECT_EQ(t->state().currentSeat, 0);
        EXPECT_TRUE(t->screen().readyClock->isVisible());
        EXPECT_EQ(t->screen().readyNumber->getString(), "15");
        // Just over one second, so exactly one tick of the countdown has passed: 15 becomes 14.
        rig.advance(1.05);
        EXPECT_EQ(t->screen().readyNumber->getString(), "14");
    }
}
