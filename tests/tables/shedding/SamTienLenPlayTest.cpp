// The Sam and Tien len turns on the rig: the must-pass rules of both rule sets, the play, pass and
// quick-play buttons and their suggestions.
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

// The first test asks the must-pass rule directly for a row of hands and piles; the later ones
// work the buttons. The two buttons swap roles: in Sam the left one plays and the right one
// passes, at the Tien len tables it is the other way round. A play sends request 43 with the
// raised cards, a pass sends 41 with the id of the last put. Quick play only raises cards, as
// suggested by SamAlgorithm or TLMNAlgorithm, and leaves sending to the play button. The cards
// stay in the hand until the hall's notify comes.
TEST_F(SamTienLenPlayTest, MustPassFollowsTheRulesOfEachGame) {
    struct Case {
        Table table;
        // Only the number of cards is given; lowHand() deals that many.
        size_t hand;
        std::vector<StructCard> pile;
        bool mustPass;
        const char* what;
    };
    // Rows with the same pile and different hand sizes mark a limit. Against a pair of twos in Sam
    // seven cards must pass and eight need not; against four aces at Tien len the limit lies
    // between the same two sizes. Other rows change only the game or a suit, to show which of the
    // two the rule depends on.
    const Case cases[] = {
        {kSam, 3, {{2, 2}}, true, "three cards against any single two"},
        {kSam, 4, {{2, 2}}, false, "four cards against a single two"},
        {kTlmn, 3, {{2, 2}}, false, "three cards against the two of suit 2"},
        {kTlmn, 3, {{2, 1}}, true, "three cards against the two of suit 1"},
        {kSam, 1, {{9, 1}, {9, 2}}, true, "one card against a pair"},
        {kTlmn, 2, {{9, 1}, {9, 2}}, false, "two cards against a pair"},
        {kTlmn, 3, {{9, 1}, {9, 2}, {9, 3}, {9, 4}}, true, "three cards against four nines"},
        {kTlmn, 3, {{9, 1}, {9, 2}, {9, 3}}, false, "three cards against three nines"},
        {kSam, 4, kStraight5, true, "four cards against a longer straight"},
        {kTlmn, 4, kStraight5, true, "four cards against a longer straight"},
        {kTlmn, 5, kStraight5, false, "five cards against a straight of five"},
        {kSam, 7, {{2, 1}, {2, 3}}, true, "seven cards against a pair of twos"},
        {kSam, 8, {{2, 1}, {2, 3}}, false, "eight cards against a pair of twos"},
        {kTlmn, 5, {{2, 1}, {2, 3}}, false, "a pair of twos is no rule at Tien len"},
        {kSam, 10, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, true, "four aces"},
        {kTlmn, 7, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, true, "four aces against seven"},
        {kTlmn, 8, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, false, "four aces against eight"},
        {kTlmn, 7, kFourPairs, true, "four pairs against seven"},
        {kTlmn, 9, kFourPairs, false, "four pairs against nine"},
        {kSam, 9, kFourPairs, false, "four pairs are no rule at Sam"},
        {kSam, 10, {{12, 1}, {13, 2}, {1, 3}}, true, "a straight up to the ace"},
        {kSam, 10, {{11, 1}, {12, 2}, {13, 3}}, false, "a straight up to the king"},
        {kTlmn, 10, {{12, 2}, {13, 2}, {1, 1}}, true, "a straight holding the ace of suit 1"},
        {kTlmn, 10, {{12, 2}, {13, 2}, {1, 2}}, false, "a straight holding the ace of suit 2"},
        {kTlmn,
         10,
         {{11, 1}, {11, 2}, {12, 1}, {12, 2}, {13, 1}, {13, 2}, {1, 1}, {1, 3}},
         true,
         "four pairs holding the ace of suit 1"},
        {kSam, 10, {{2, 1}, {2, 2}, {2, 3}}, true, "three twos"},
        {kTlmn, 10, {{2, 1}, {2, 2}, {2, 3}}, true, "three twos"},
        {kSam, 10, {{9, 1}}, false, "a plain single"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + ": " + c.what);
        SheddingScene* t = table(c.table);
        deal(t, lowHand(c.hand));
        pile(t, c.pile);
        // The rule needs just the hand and the pile: no seat is made current and no message is
        // handed over.
        EXPECT_EQ(t->samTienLenPlay()._isMustIgnoreTurn(), c.mustPass);
    }
}

TEST_F(SamTienLenPlayTest, CardHelpersCompareByNumberAndSuit) {
    SheddingScene* t = table(kTlmn);
    deal(t, {{3, 1}, {12, 4}});
    EXPECT_EQ(SheddingScene::_getStructCard(t->ownHand()), (std::vector<StructCard>{{3, 1}, {12, 4}}));
    // The third value differs in the first card and the lists still count as the same: only number
    // and suit are compared.
    EXPECT_TRUE(SheddingScene::_isSameVector({{3, 1, 0}, {4, 2, 0}}, {{3, 1, 1}, {4, 2, 0}}));
    // Order counts: the same two cards the other way round are not the same list.
    EXPECT_FALSE(SheddingScene::_isSameVector({{3, 1}, {4, 2}}, {{4, 2}, {3, 1}}));
    EXPECT_FALSE(SheddingScene::_isSameVector({{3, 1}}, {{3, 1}, {4, 2}}));
    std::vector<StructCard> list{{5, 1}, {6, 2}, {5, 1, 1}};
    // Two entries match by number and suit. The first one goes, although its third value is not
    // the one asked for, and the second stays: {5,1}, {6,2}, {5,1,1} becomes {6,2}, {5,1,1}.
    TLMN123Scene::_removeCardInListCard(list, {5, 1, 1});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].compare({6, 2}) && list[1].compare({5, 1, 1}));
    // A card that is not in the list leaves it as it was.
    TLMN123Scene::_removeCardInListCard(list, {9, 3});
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(SamTienLenPlayTest, ThePlayButtonRefusesWithAToastAndSendsTheRaisedCardsOtherwise) {
    for (Table kind : {kSam, kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind);
        deal(t, {{4, 1}, {9, 2}, {9, 3}, {13, 4}});
        pile(t, {{10, 1}});
        // Nothing raised.
        t->state().currentSeat = 0;
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteLeft : &SheddingScene::_actionExecuteRight))();
        EXPECT_EQ(lastToast(), text("txt_gaming_please_choose_card"));
        // A four does not beat a ten.
        raise(t, {0});
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteLeft : &SheddingScene::_actionExecuteRight))();
        EXPECT_EQ(lastToast(), text("txt_gaming_cannot_putcard"));
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(played("snd_click.mp3"));
        // A king does.
        t->ownHand()[0]->setRaised(false);
        raise(t, {3});
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteLeft : &SheddingScene::_actionExecuteRight))();
        // One request after three presses: the two refused ones left nothing behind.
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{43}));
        EXPECT_EQ(cardsOf(*sent()[0]), (std::vector<StructCard>{{13, 4}}));
        std::string token;
        EXPECT_TRUE(sent()[0]->getDataByTag(0, token));
        EXPECT_EQ(token, "token-1");
        // The hand waits for the hall's notify.
        EXPECT_EQ(t->ownHand().size(), 4u);
    }
}

TEST_F(SamTienLenPlayTest, TurnButtonsDoNothingWhileWatchingOrDealing) {
    for (bool dealing : {false, true}) {
        SheddingScene* t = table(kTlmn);
        deal(t, {{13, 4}});
        raise(t, {0});
        // One flag sets both fields, so each round has a single reason to refuse: first the player
        // is not seated, then he is seated but the deal is running.
        t->state().seated = dealing;
        t->state().dealing = dealing;
        // The king is raised and the pile is empty, so the cards themselves give no ground for a
        // refusal. Not even the click may sound.
        t->_actionExecuteLeft();
        t->_actionExecuteRight();
        EXPECT_TRUE(sent().empty()) << dealing;
        EXPECT_TRUE(sounds().empty()) << dealing;
    }
}

TEST_F(SamTienLenPlayTest, APassEchoesTheLastPutNotifysIdAndNothingWithoutOne) {
    for (Table kind : {kSam, kTlmn}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind);
        deal(t, lowHand(5));
        t->state().currentSeat = 2;
        // This put carries the id 4242; the one after the first pass is built without any.
        t->executeNotWaitPacket(*put("bao", "lan_pham", {{5, 1}}, {}, true, 4242));
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteRight : &SheddingScene::_actionExecuteLeft))();
        t->executeNotWaitPacket(*put("bao", "lan_pham", {{6, 1}}, {}, false));
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteRight : &SheddingScene::_actionExecuteLeft))();
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{41, 41}));
        uint32_t id = 0;
        EXPECT_TRUE(sent()[0]->getUInt32(119, id));
        EXPECT_EQ(id, 4242u);
        // The second pass must leave tag 119 out altogether: the older 4242 is neither kept nor
        // replaced by a zero.
        std::string none;
        EXPECT_FALSE(sent()[1]->getDataByTag(119, none));
    }
}

TEST_F(SamTienLenPlayTest, QuickPlayRaisesExactlyTheSuggestion) {
    struct Case {
        Table table;
        std::vector<StructCard> pile;
    };
    // An empty pile asks for a lead, the others for an answer to a single eight and to a pair of
    // eights.
    for (const Case& c :
         {Case{kSam, {}}, Case{kTlmn, {}}, Case{kTlmn, {{8, 1}}}, Case{kTlmn123, {{8, 1}, {8, 2}}}}) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " against " + std::to_string(c.pile.size()));
        SheddingScene* t = table(c.table);
        const std::vector<StructCard> hand{{3, 1}, {4, 2}, {9, 3}, {9, 4}, {11, 1}, {12, 2}, {13, 3}};
        deal(t, hand);
        seatCards(t, 1, 5);
        pile(t, c.pile);
        // A lowered card rests at y 50 and a raised one at 90. The private position is set along
        // with the shown one because both are checked afterwards.
        for (CardItem* card : t->ownHand()) {
            card->setPositionPrivate(engine::Vec2(100, 50));
            card->setPosition(engine::Vec2(100, 50));
        }
        // A raised card that the suggestion may not want.
        t->ownHand()[6]->setRaised(true);
        t->ownHand()[6]->setPositionPrivate(engine::Vec2(100, 90));
        t->ownHand()[6]->setPosition(engine::Vec2(100, 90));
        t->state().currentSeat = 0;
        t->samTienLenPlay().processQuickUp();
        // Read back from the scene, so that the engine below is asked about the very pile the
        // table holds.
        const std::vector<StructCard> table = SheddingScene::_getStructCard(t->tablePile());
        // The expected cards come from the rule engine itself, so the test pins how a suggestion
        // is raised and not which one is chosen. The two engines take the flag and the pile in
        // opposite order.
        const std::vector<StructCard> wanted = c.table == kSam
                                                   ? SamAlgorithm::create()->getCardDeck(hand, false, table)
                                                   : TLMNAlgorithm::create()->getCardDeck(hand, table, false);
        // With an empty suggestion the loop below would only check that all cards are down.
        ASSERT_FALSE(wanted.empty());
        for (CardItem* card : t->ownHand()) {
            const StructCard mine(static_cast<uint8_t>(card->getCardNumber()),
                                  static_cast<uint8_t>(card->getCardType()));
            // Checked for every card in both directions: wanted ones must be up, and others down,
            // including the king raised beforehand if it is not wanted.
            const bool in = std::find(wanted.begin(), wanted.end(), mine) != wanted.end();
            EXPECT_EQ(card->isRaised(), in) << int(mine.number) << "/" << int(mine.suit);
            EXPECT_FLOAT_EQ(card->getPositionPrivate().y, in ? 90 : 50);
            EXPECT_FLOAT_EQ(card->getPositionY(), in ? 90 : 50);
        }
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(SamTienLenPlayTest, QuickPlayWithNothingToBeatToastsAndOffTurnDoesNothing) {
    SheddingScene* t = table(kTlmn);
    deal(t, {{3, 1}, {4, 2}});
    seatCards(t, 1, 5);
    // Neither the three nor the four beats a two of suit 4, so there is nothing to suggest.
    pile(t, {{2, 4}});
    // The queue may already hold toasts, so its length is compared rather than expected to be
    // zero.
    const size_t toasts = ToastLayer::getInstance()->getQueue().size();
    // With seat 1 current the call has to end before it looks for cards, since a search would have
    // brought the toast.
    t->state().currentSeat = 1;
    t->samTienLenPlay().processQuickUp();
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().size(), toasts);
    t->state().currentSeat = 0;
    t->samTienLenPlay().processQuickUp();
    EXPECT_EQ(lastToast(), text("txt_gaming_user_havent_quickdeck"));
    EXPECT_EQ(raisedFlags(t), (std::vector<bool>{false, false}));
}

TEST_F(SamTienLenPlayTest, ASuggestionTheEnginesCheckRefusesIsRefusedByThePlayButton) {
    // Against three pairs the engine measures the top pair by its lower suit where its own check
    // weighs the higher one: it suggests 5-6-7 of suits 2 and 3 against 5-6-7 of suits 1 and 4.
    const std::vector<StructCard> onTable{{5, 1}, {5, 4}, {6, 1}, {6, 4}, {7, 1}, {7, 4}};
    const std::vector<StructCard> hand{{4, 1}, {4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3},
                                       {6, 2}, {6, 3}, {7, 2}, {7, 3}, {11, 1}};
    TLMNAlgorithm* rules = TLMNAlgorithm::create();
    const std::vector<StructCard> suggestion = rules->getCardDeck(hand, onTable, false);
    // These two asserts hold the ground the test stands on: there is a suggestion, and the
    // engine's own comparison gives 0 for it. Should the engine come to agree with itself, the
    // test stops here and not at the button.
    ASSERT_FALSE(suggestion.empty());
    ASSERT_EQ(rules->analyzeTwoListCard(suggestion, onTable), 0);
    SheddingScene* t = table(kTlmn);
    deal(t, hand);
    seatCards(t, 1, 5);
    pile(t, onTable);
    t->state().currentSeat = 0;
    t->samTienLenPlay().processQuickUp();
    size_t raised = 0;
    for (CardItem* card : t->ownHand())
        raised += (card->isRaised() ? 1 : 0);
    // Quick play does not weigh the suggestion again; it raises all of it, six cards for 5-6-7 in
    // two suits.
    EXPECT_EQ(raised, suggestion.size());
    // The right button plays at Tien len. It compares the raised cards with the pile itself, so
    // being suggested does not get them through.
    t->_actionExecuteRight();
    EXPECT_EQ(lastToast(), text("txt_gaming_cannot_putcard"));
    EXPECT_TRUE(sent().empty());
}
