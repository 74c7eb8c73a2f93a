// The Sam and Tien len turns on the rig as the hall's notifies drive them: the put and pass
// notifies with their money and sounds, and the five-second turn countdown.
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

// The tests set the current seat, the lead and the pile by hand and then feed put and pass
// messages to executeNotWaitPacket. Both messages name the player who comes next; the one who
// acted is taken from currentSeat, which therefore has to be set before the message arrives. A put
// replaces the pile and moves the turn, and the pass button follows. When the own hand must pass
// against the new pile, a Sam or plain Tien len table also starts a countdown that ends in a pass
// request.
TEST_F(SamTienLenPlayTest, APutNotifyMovesTheCardsAndHandsTheTurnOn) {
    for (Table kind : {kSam, kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind);
        deal(t, lowHand(8));
        seatCards(t, 1, 6);
        t->state().currentSeat = 1;
        t->state().freeLead = true;
        // Set beforehand to see what the put does with it: the mark stays in Sam and goes at the
        // other two tables.
        t->seatAt(0)->passMark->setVisible(true);
        pile(t, {{3, 3}});
        t->executeNotWaitPacket(*put("ann", "lan_pham", {{9, 1}, {9, 2}}));
        // The pile holds the latest play only: the three is gone, not covered.
        EXPECT_EQ(SheddingScene::_getStructCard(t->tablePile()), (std::vector<StructCard>{{9, 1}, {9, 2}}));
        EXPECT_EQ(t->seatAt(1)->cards.size(), 4u);
        EXPECT_EQ(t->state().currentSeat, 0);
        // The call names no id, so 77 is what put() fills in. The table keeps it for the next pass
        // to send back.
        EXPECT_EQ(t->state().messageId, 77u);
        EXPECT_TRUE(t->state().firstPlay);
        // After the game's first play the next player may pass.
        EXPECT_TRUE(passButton(t)->isVisible());
        EXPECT_FALSE(t->state().freeLead);
        EXPECT_EQ(t->seatAt(0)->passMark->isVisible(), kind == kSam);
        EXPECT_EQ(played("snd_deal_card.mp3"), kind == kSam);
        // The own play hands the turn to seat 1 and takes the pass button away; the queens bring
        // both back.
        t->executeNotWaitPacket(*put("lan_pham", "ann", {{10, 1}, {10, 2}}));
        EXPECT_FALSE(passButton(t)->isVisible());
        t->executeNotWaitPacket(*put("ann", "lan_pham", {{12, 1}, {12, 2}}));
        EXPECT_TRUE(passButton(t)->isVisible());
        EXPECT_TRUE(t->checkCardPool());
    }
}

TEST_F(SamTienLenPlayTest, APutNotifyWhileNoSeatIsCurrentMovesNoCards) {
    SheddingScene* t = table(kTlmn);
    seatCards(t, 1, 6);
    t->executeNotWaitPacket(*put("ann", "bao", {{9, 1}}));
    EXPECT_TRUE(t->tablePile().empty());
    EXPECT_EQ(t->seatAt(1)->cards.size(), 6u);
    // The turn is handed on all the same: "bao" in seat 2 becomes current although no card has
    // moved.
    EXPECT_EQ(t->state().currentSeat, 2);
}

TEST_F(SamTienLenPlayTest, APutNotifyDuringTheDealEndsTheDealFirst) {
    SheddingScene* t = table(kTlmn);
    deal(t, lowHand(3));
    // Leaves each card half dealt: locked against moves, nearly transparent, with three seconds of
    // fading still to run.
    for (CardItem* card : t->ownHand()) {
        card->upCard();
        card->setCardMove(false);
        card->setOpacity(40);
        card->runAction(engine::FadeOut::create(3));
    }
    seatCards(t, 1, 3);
    t->state().dealing = true;
    t->state().currentSeat = 1;
    t->executeNotWaitPacket(*put("ann", "bao", {{9, 1}}));
    EXPECT_FALSE(t->state().dealing);
    // No time has passed since the fades began, so full opacity and no running action mean that
    // the put cut the deal short.
    for (CardItem* card : t->ownHand()) {
        EXPECT_TRUE(card->getCardMove());
        EXPECT_EQ(card->getOpacity(), 255);
        EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    }
    // The put that ended the deal is still carried out.
    EXPECT_EQ(SheddingScene::_getStructCard(t->tablePile()), (std::vector<StructCard>{{9, 1}}));
}

TEST_F(SamTienLenPlayTest, APutNotifysMoneyShowsOnTheSeatsAndTheOwnChangePicksTheSound) {
    // A null sound means that neither of the two may play. The labels are expected in the order of
    // the records.
    struct Case {
        std::vector<StructPlayerResult> money;
        const char* sound;
        std::vector<std::string> labels;
    };
    // The last number of a record is the change, and only that is shown: {"ann", 9000, -1500}
    // gives "-1.500". The sound follows the sign of the own record wherever it stands, and stays
    // out when "lan_pham" has none.
    const Case cases[] = {
        {{{"ann", 9000, -1500}, {"lan_pham", 11500, 1500}}, "snd_anbai.mp3", {"-1.500", "+1.500"}},
        {{{"lan_pham", 8500, -1500}, {"ann", 11500, 1500}}, "snd_bianbai.mp3", {"-1.500", "+1.500"}},
        {{{"ann", 9000, -1500}, {"bao", 11500, 1500}}, nullptr, {"-1.500", "+1.500"}},
        // One record: shown alone, and the sound is its own.
        {{{"lan_pham", 11500, 1500}}, "snd_anbai.mp3", {"+1.500"}},
        {{{"lan_pham", 8500, -1500}}, "snd_bianbai.mp3", {"-1.500"}},
        // A third record is not shown.
        {{{"ann", 9000, -1500}, {"lan_pham", 11500, 1500}, {"bao", 1, -1}},
         "snd_anbai.mp3",
         {"-1.500", "+1.500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money.size());
        SheddingScene* t = table(kTlmn);
        t->state().currentSeat = 1;
        t->executeNotWaitPacket(*put("ann", "bao", {{2, 4}}, c.money));
        std::vector<std::string> labels;
        for (engine::Label* label : t->screen().labels.used)
            labels.push_back(label->getString());
        EXPECT_EQ(labels, c.labels);
        // Both sounds are checked in each round, so a wrong one is caught as well as a missing
        // one. The null test comes first because a std::string cannot be made from a null pointer.
        EXPECT_EQ(played("snd_anbai.mp3"), c.sound && std::string(c.sound) == "snd_anbai.mp3");
        EXPECT_EQ(played("snd_bianbai.mp3"), c.sound && std::string(c.sound) == "snd_bianbai.mp3");
        // Money labels of a play go back to the pool by themselves.
        rig.advance(6.0);
        EXPECT_TRUE(t->screen().labels.used.empty());
    }
}

TEST_F(SamTienLenPlayTest, APassNotifyMarksThePasserAndANewTurnClearsTheTable) {
    for (Table kind : {kSam, kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind);
        deal(t, lowHand(8));
        t->state().freeLead = false;
        t->state().currentSeat = 2;
        pile(t, {{9, 1}});
        // "lan_pham" is the next player here; the mark goes to seat 2, which was current. The 0
        // keeps the turn going, so the pile stays.
        t->executeNotWaitPacket(*pass("lan_pham", 0));
        EXPECT_TRUE(t->seatAt(2)->passMark->isVisible());
        EXPECT_EQ(t->state().currentSeat, 0);
        EXPECT_TRUE(passButton(t)->isVisible());
        EXPECT_EQ(t->tablePile().size(), 1u);
        t->executeNotWaitPacket(*pass("ann", 0));
        t->seatAt(0)->passMark->setVisible(true);
        // The 1 opens a new turn: all marks go, the pile is emptied, and the leader gets no pass
        // button because there is nothing to pass on.
        t->executeNotWaitPacket(*pass("lan_pham", 1));
        for (int s = 0; s < 4; ++s)
            EXPECT_FALSE(t->seatAt(s)->passMark->isVisible()) << s;
        EXPECT_FALSE(passButton(t)->isVisible());
        EXPECT_TRUE(t->tablePile().empty());
        // The label can be null, depending on the table.
        if (t->screen().turnNumber) {
            EXPECT_FALSE(t->screen().turnNumber->isVisible());
        }
    }
}

TEST_F(SamTienLenPlayTest, TheTurnCountdownShowsFiveToOneAndPassesByItself) {
    struct Case {
        Table table;
        std::vector<StructCard> pile;
        bool counts;
    };
    // Three cards in hand must pass against any single two in Sam, but at Tien len against the two
    // of suit 1 and not of suit 2. The last case lays that same two of suit 1 at kTlmn123, where
    // no countdown runs.
    for (const Case& c : {Case{kSam, {{2, 2}}, true}, Case{kTlmn, {{2, 1}}, true},
                          Case{kTlmn, {{2, 2}}, false}, Case{kTlmn123, {{2, 1}}, false}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* t = table(c.table);
        deal(t, lowHand(3));
        seatCards(t, 1, 5);
        t->state().freeLead = false;
        t->state().currentSeat = 1;
        // The 9 is the message id, which the automatic pass has to carry in tag 119.
        t->executeNotWaitPacket(*put("ann", "lan_pham", c.pile, {}, true, 9));
        const engine::Label* number = t->screen().turnNumber;
        if (!c.counts) {
            EXPECT_TRUE(!number || !number->isVisible());
            // Six seconds are longer than a whole countdown, so a hidden one would have sent its
            // pass by now.
            rig.advance(6.0);
            EXPECT_TRUE(sent().empty());
            continue;
        }
        ASSERT_TRUE(number->isVisible());
        EXPECT_TRUE(t->screen().passHint->isVisible());
        // The first number is read before the clock moves, so five readings span four seconds and
        // the pass is due only at the fifth.
        std::vector<std::string> shown{number->getString()};
        for (int i = 0; i < 4; ++i) {
            rig.advance(1.0);
            shown.push_back(number->getString());
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
        EXPECT_TRUE(sent().empty());
        rig.advance(1.0);
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{41}));
        uint32_t id = 0;
        EXPECT_TRUE(sent()[0]->getUInt32(119, id));
        EXPECT_EQ(id, 9u);
        EXPECT_FALSE(number->isVisible());
        // The countdown must not start again or send a second pass.
        rig.advance(3.0);
        EXPECT_EQ(sent().size(), 1u);
    }
}
