// The Sam declaration on the rig: the window's seconds and question, what closes it, and the
// notifies that mark the declarer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "mplib/views/SeatPushes.h"
#include "mplib/views/TableRequests.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "support/SamTienLenRig.h"
#include "support/SamTienLenTurns.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/TLMN123Scene.h"

using namespace shedding_test;

// Each test takes a Sam table, puts it in the declaring state by writing ownState or by handing
// over declarationWindow(8), and then acts through a button, the clock or a hall message. Hall
// messages go straight into executeNotWaitPacket. What follows is read from the state, the button
// captions, the question box and the list of requests sent. The own player is "lan_pham" in seat
// 0. The last test opens no window: it hands over the notifies alone and looks at the other seats.
TEST_F(SamTienLenPlayTest, SamDeclarationOrDeclineClosesTheWindow) {
    for (bool declare : {true, false}) {
        SCOPED_TRACE(declare ? "declare" : "decline");
        SheddingScene* t = table(kSam);
        t->state().ownState = static_cast<OwnState>(OwnState::Declaring);
        // Turn buttons do nothing while this flag is set, so the two answers have to get through
        // in spite of it.
        t->state().dealing = true;
        if (declare) {
            t->_actionExecuteLeft();
            // Declaring takes two steps: the left button only opens the question, and the request
            // goes out when button 1 of the box is tapped. Declining below goes out at once,
            // without a question.
            BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(box->getMessageLabel()->getString(), text("txt_baosam_confirm"));
            EXPECT_TRUE(sent().empty());
            ASSERT_TRUE(rig.tap(box->getButton(1)));
        } else {
            t->_actionExecuteRight();
        }
        // The whole list is compared, so the second round also shows that table() starts with an
        // empty record of requests.
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{77}));
        // 9 is neither answer, so a field left unread cannot pass for a 1 or a 0.
        uint8_t type = 9;
        EXPECT_TRUE(sent()[0]->getUInt8(54, type));
        EXPECT_EQ(type, declare ? 1 : 0);
        // No reply from the hall has been handed over yet: the own answer alone ends the declaring
        // state and gives the buttons their turn captions back.
        EXPECT_EQ(t->state().ownState, OwnState::Playing);
        EXPECT_EQ(t->screen().leftCaption->getString(), text("txt_gaming_put_card"));
        EXPECT_EQ(t->screen().rightCaption->getString(), text("txt_gaming_cancel_turn"));
        EXPECT_TRUE(played("snd_click.mp3"));
    }
}

TEST_F(SamTienLenPlayTest, TheDeclarationWindowCountsItsSecondsAndClosesWithItsQuestionAtItsEnd) {
    SheddingScene* t = table(kSam);
    t->state().freeLead = true;
    t->executeNotWaitPacket(*declarationWindow(8));
    ASSERT_EQ(t->state().ownState, OwnState::Declaring);
    engine::Label* seconds = t->screen().turnNumber;
    EXPECT_TRUE(seconds->isVisible());
    EXPECT_EQ(seconds->getString(), "8");
    // Three whole seconds of the 3.5 have ended, so 8 has become 5; the odd half keeps the reading
    // away from a tick.
    rig.advance(3.5);
    EXPECT_EQ(seconds->getString(), "5");
    // The question is open when the time runs out: it goes with the window, and nothing is sent.
    ASSERT_TRUE(rig.tap(t->screen().left));
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    ASSERT_TRUE(box->isVisible());
    // 3.5 and 4.6 make 8.1 seconds, just past the window's eight.
    rig.advance(4.6);
    EXPECT_EQ(t->state().ownState, OwnState::Playing);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(seconds->isVisible());
    EXPECT_EQ(t->screen().leftCaption->getString(), text("txt_gaming_put_card"));
    EXPECT_FALSE(passButton(t)->isVisible());
    // An answer that comes late is told, not sent.
    t->samTienLenPlay().progressBaoSam();
    EXPECT_EQ(lastToast(), text("txt_sam_call_over"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(SamTienLenPlayTest, TheServersNoticeOfThePlayOrOfTheOwnAnswerClosesTheWindow) {
    struct Case {
        const char* what;
        // A factory, so that the message is built at the moment it is handed over.
        std::function<std::unique_ptr<mp::protocol::MpMessage>()> notice;
        // Whether the play button shows afterwards. The 1 given to pass() opens a new turn for the
        // named player, so only "lan_pham" gets a lead to play on.
        bool ownLead;
    };
    const Case kCases[] = {
        {"the own lead after the window", [] { return pass("lan_pham", 1); }, true},
        {"another player's lead", [] { return pass("ann", 1); }, false},
        {"the own silence declined",
         [] {
             auto m = std::make_unique<MpNoticeSamNotifyMessage>();
             m->setUsername("lan_pham");
             m->setType(0);
             return m;
         },
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SheddingScene* t = table(kSam);
        t->state().freeLead = true;
        t->executeNotWaitPacket(*declarationWindow(8));
        rig.frame();
        // With the question open, the notice has to close the box as well as the window.
        ASSERT_TRUE(rig.tap(t->screen().left));
        rig.frame();
        t->executeNotWaitPacket(*c.notice());
        rig.frame();
        EXPECT_EQ(t->state().ownState, OwnState::Playing);
        EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
        EXPECT_FALSE(t->screen().turnNumber->isVisible());
        // The turn buttons follow the lead: play on the own free lead, never a pass there.
        EXPECT_EQ(playButton(t)->isVisible(), c.ownLead);
        EXPECT_FALSE(passButton(t)->isVisible());
        EXPECT_EQ(t->screen().rightCaption->getString(), text("txt_gaming_cancel_turn"));
        // Closing by notice must not count as an answer, even though a question was pending.
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(SamTienLenPlayTest, ANoSamPressLetGoAfterTheWindowClosedSendsNothing) {
    SheddingScene* t = table(kSam);
    t->executeNotWaitPacket(*declarationWindow(8));
    rig.frame();
    // The middle of the button in world coordinates, used for both halves of the press.
    const engine::Vec2 at = t->screen().right->convertToWorldSpace(engine::Vec2(
        t->screen().right->getContentSize().width / 2, t->screen().right->getContentSize().height / 2));
    // The finger goes down while the right button means "no Sam" and comes up when it already
    // means "pass". The press must count as neither.
    rig.touchDown(at);
    t->executeNotWaitPacket(*pass("ann", 1));
    rig.frame();
    rig.touchUp(at);
    EXPECT_TRUE(sent().empty());
    // The next press is the turn button's own.
    t->executeNotWaitPacket(*put("ann", "lan_pham", {{5, 1}}));
    rig.frame();
    ASSERT_TRUE(rig.tap(passButton(t)));
    EXPECT_EQ(typesSent(), (std::vector<uint8_t>{41}));
}

TEST_F(SamTienLenPlayTest, SamNotifiesMarkTheDeclarerAndWiggleTheLastCard) {
    SheddingScene* t = table(kSam, 5);
    seatCards(t, 3, 1);
    // Type 0 leaves the seat unmarked and type 1 marks it; both messages name the player in seat
    // 2.
    MpNoticeSamNotifyMessage declined;
    declined.setUsername("bao");
    declined.setType(0);
    t->executeNotWaitPacket(declined);
    EXPECT_FALSE(t->seatAt(2)->avatar->getSamState());
    MpNoticeSamNotifyMessage declared;
    declared.setUsername("bao");
    declared.setType(1);
    t->executeNotWaitPacket(declared);
    EXPECT_TRUE(t->seatAt(2)->avatar->getSamState());
    // The first play clears the mark of everybody but the next player.
    t->seatAt(4)->avatar->setSamState(true);
    // Seat 2 was marked by the notify and seat 4 by hand, so one play shows both outcomes: "dung"
    // is next and stays marked, "bao" is not.
    t->executeNotWaitPacket(*put("ann", "dung", {{5, 1}}));
    EXPECT_FALSE(t->seatAt(2)->avatar->getSamState());
    EXPECT_TRUE(t->seatAt(4)->avatar->getSamState());

    MpNoticeOneCardNotifyMessage one;
    one.setUsername("chi");
    t->executeNotWaitPacket(one);
    CardItem* last = t->seatAt(3)->cards[0];
    // The wiggle is found by its action tag, 99.
    EXPECT_NE(last->getActionByTag(99), nullptr);
    WSprite* sign = t->seatAt(3)->announce;
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(sign->getShownPicture(), "img_sam_bao.png");
    // The card turns within five degrees, now and then, for good.
    float most = 0;
    // Sixty steps of 0.05 cover three seconds. The largest turn to either side is kept, as the
    // card may be upright at the moment of one single look.
    for (int i = 0; i < 60; ++i) {
        rig.advance(0.05);
        most = std::max(most, std::abs(last->getRotation()));
    }
    EXPECT_GT(most, 0.5f);
    EXPECT_LE(most, 5.0f);
    EXPECT_NE(last->getActionByTag(99), nullptr);
    // A player without a seat changes nothing.
    one.setUsername("nobody");
    t->executeNotWaitPacket(one);
}
