// The Sam and Tien len turns on the rig: the must-pass rules of both rule sets, the play, pass and
// quick-play buttons, the put and pass notifies, the five-second turn countdown, and the Sam
// declaration with its notifies.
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
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/TLMN123Scene.h"

using namespace shedding_test;

namespace {

class SamTienLenPlayTest : public SamTienLenRig {
public:
    // Card sprites from the pool onto the table pile.
    static void pile(SheddingScene* t, const std::vector<StructCard>& cards) {
        for (const StructCard& c : cards) {
            CardItem* item = t->cardPool().back();
            t->cardPool().pop_back();
            item->setCardNumber(c.number);
            item->setCardType(c.suit);
            t->tablePile().push_back(item);
        }
    }
    // A hand of `count` low cards that beat nothing in particular.
    static std::vector<StructCard> lowHand(size_t count) {
        std::vector<StructCard> hand;
        for (size_t i = 0; i < count; ++i)
            hand.emplace_back(static_cast<uint8_t>(3 + i / 4), static_cast<uint8_t>(i % 4 + 1));
        return hand;
    }
    static std::vector<uint8_t> typesSent() {
        std::vector<uint8_t> types;
        for (const auto* m : sent())
            types.push_back(static_cast<uint8_t>(m->getType()));
        return types;
    }
    static std::vector<StructCard> cardsOf(const mp::protocol::MpMessage& m) {
        std::vector<StructCard> cards;
        MpPutCardRequestMessage::Reader(m).getLstCard(cards);
        return cards;
    }
    static std::vector<bool> raisedFlags(SheddingScene* t) {
        std::vector<bool> flags;
        for (CardItem* card : t->ownHand())
            flags.push_back(card->isRaised());
        return flags;
    }
    // The pass button of the table: Sam passes on the right, Tien len on the left.
    static WButtonSprite* passButton(SheddingScene* t) {
        return t->variant().bit == kBitSam ? t->screen().right : t->screen().left;
    }
    static WButtonSprite* playButton(SheddingScene* t) {
        return t->variant().bit == kBitSam ? t->screen().left : t->screen().right;
    }
};

const std::vector<StructCard> kStraight5{{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 1}};
const std::vector<StructCard> kFourPairs{{5, 1}, {5, 2}, {6, 1}, {6, 2}, {7, 1}, {7, 2}, {8, 1}, {8, 2}};

}  // namespace

TEST_F(SamTienLenPlayTest, MustPassFollowsTheRulesOfEachGame) {
    struct Case {
        Table table;
        size_t hand;
        std::vector<StructCard> pile;
        bool mustPass;
        const char* what;
    };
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
        EXPECT_EQ(t->samTienLenPlay()._isMustIgnoreTurn(), c.mustPass);
    }
}

TEST_F(SamTienLenPlayTest, CardHelpersCompareByNumberAndSuit) {
    SheddingScene* t = table(kTlmn);
    deal(t, {{3, 1}, {12, 4}});
    EXPECT_EQ(SheddingScene::_getStructCard(t->ownHand()), (std::vector<StructCard>{{3, 1}, {12, 4}}));
    EXPECT_TRUE(SheddingScene::_isSameVector({{3, 1, 0}, {4, 2, 0}}, {{3, 1, 1}, {4, 2, 0}}));
    EXPECT_FALSE(SheddingScene::_isSameVector({{3, 1}, {4, 2}}, {{4, 2}, {3, 1}}));
    EXPECT_FALSE(SheddingScene::_isSameVector({{3, 1}}, {{3, 1}, {4, 2}}));
    std::vector<StructCard> list{{5, 1}, {6, 2}, {5, 1, 1}};
    TLMN123Scene::_removeCardInListCard(list, {5, 1, 1});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].compare({6, 2}) && list[1].compare({5, 1, 1}));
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
        t->state().seated = dealing;
        t->state().dealing = dealing;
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
        t->executeNotWaitPacket(*put("bao", "lan_pham", {{5, 1}}, {}, true, 4242));
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteRight : &SheddingScene::_actionExecuteLeft))();
        t->executeNotWaitPacket(*put("bao", "lan_pham", {{6, 1}}, {}, false));
        (t->*(kind == kSam ? &SheddingScene::_actionExecuteRight : &SheddingScene::_actionExecuteLeft))();
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{41, 41}));
        uint32_t id = 0;
        EXPECT_TRUE(sent()[0]->getUInt32(119, id));
        EXPECT_EQ(id, 4242u);
        std::string none;
        EXPECT_FALSE(sent()[1]->getDataByTag(119, none));
    }
}

TEST_F(SamTienLenPlayTest, QuickPlayRaisesExactlyTheSuggestion) {
    struct Case {
        Table table;
        std::vector<StructCard> pile;
    };
    for (const Case& c :
         {Case{kSam, {}}, Case{kTlmn, {}}, Case{kTlmn, {{8, 1}}}, Case{kTlmn123, {{8, 1}, {8, 2}}}}) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " against " + std::to_string(c.pile.size()));
        SheddingScene* t = table(c.table);
        const std::vector<StructCard> hand{{3, 1}, {4, 2}, {9, 3}, {9, 4}, {11, 1}, {12, 2}, {13, 3}};
        deal(t, hand);
        seatCards(t, 1, 5);
        pile(t, c.pile);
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
        const std::vector<StructCard> table = SheddingScene::_getStructCard(t->tablePile());
        const std::vector<StructCard> wanted = c.table == kSam
                                                   ? SamAlgorithm::create()->getCardDeck(hand, false, table)
                                                   : TLMNAlgorithm::create()->getCardDeck(hand, table, false);
        ASSERT_FALSE(wanted.empty());
        for (CardItem* card : t->ownHand()) {
            const StructCard mine(static_cast<uint8_t>(card->getCardNumber()),
                                  static_cast<uint8_t>(card->getCardType()));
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
    pile(t, {{2, 4}});
    const size_t toasts = ToastLayer::getInstance()->getQueue().size();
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
    EXPECT_EQ(raised, suggestion.size());
    t->_actionExecuteRight();
    EXPECT_EQ(lastToast(), text("txt_gaming_cannot_putcard"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(SamTienLenPlayTest, APutNotifyMovesTheCardsAndHandsTheTurnOn) {
    for (Table kind : {kSam, kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[kind]);
        SheddingScene* t = table(kind);
        deal(t, lowHand(8));
        seatCards(t, 1, 6);
        t->state().currentSeat = 1;
        t->state().freeLead = true;
        t->seatAt(0)->passMark->setVisible(true);
        pile(t, {{3, 3}});
        t->executeNotWaitPacket(*put("ann", "lan_pham", {{9, 1}, {9, 2}}));
        EXPECT_EQ(SheddingScene::_getStructCard(t->tablePile()), (std::vector<StructCard>{{9, 1}, {9, 2}}));
        EXPECT_EQ(t->seatAt(1)->cards.size(), 4u);
        EXPECT_EQ(t->state().currentSeat, 0);
        EXPECT_EQ(t->state().messageId, 77u);
        EXPECT_TRUE(t->state().firstPlay);
        // After the game's first play the next player may pass.
        EXPECT_TRUE(passButton(t)->isVisible());
        EXPECT_FALSE(t->state().freeLead);
        EXPECT_EQ(t->seatAt(0)->passMark->isVisible(), kind == kSam);
        EXPECT_EQ(played("snd_deal_card.mp3"), kind == kSam);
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
    EXPECT_EQ(t->state().currentSeat, 2);
}

TEST_F(SamTienLenPlayTest, APutNotifyDuringTheDealEndsTheDealFirst) {
    SheddingScene* t = table(kTlmn);
    deal(t, lowHand(3));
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
    for (CardItem* card : t->ownHand()) {
        EXPECT_TRUE(card->getCardMove());
        EXPECT_EQ(card->getOpacity(), 255);
        EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(SheddingScene::_getStructCard(t->tablePile()), (std::vector<StructCard>{{9, 1}}));
}

TEST_F(SamTienLenPlayTest, APutNotifysMoneyShowsOnTheSeatsAndTheOwnChangePicksTheSound) {
    struct Case {
        std::vector<StructPlayerResult> money;
        const char* sound;
        std::vector<std::string> labels;
    };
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
        t->executeNotWaitPacket(*pass("lan_pham", 0));
        EXPECT_TRUE(t->seatAt(2)->passMark->isVisible());
        EXPECT_EQ(t->state().currentSeat, 0);
        EXPECT_TRUE(passButton(t)->isVisible());
        EXPECT_EQ(t->tablePile().size(), 1u);
        t->executeNotWaitPacket(*pass("ann", 0));
        t->seatAt(0)->passMark->setVisible(true);
        t->executeNotWaitPacket(*pass("lan_pham", 1));
        for (int s = 0; s < 4; ++s)
            EXPECT_FALSE(t->seatAt(s)->passMark->isVisible()) << s;
        EXPECT_FALSE(passButton(t)->isVisible());
        EXPECT_TRUE(t->tablePile().empty());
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
    for (const Case& c : {Case{kSam, {{2, 2}}, true}, Case{kTlmn, {{2, 1}}, true},
                          Case{kTlmn, {{2, 2}}, false}, Case{kTlmn123, {{2, 1}}, false}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* t = table(c.table);
        deal(t, lowHand(3));
        seatCards(t, 1, 5);
        t->state().freeLead = false;
        t->state().currentSeat = 1;
        t->executeNotWaitPacket(*put("ann", "lan_pham", c.pile, {}, true, 9));
        const engine::Label* number = t->screen().turnNumber;
        if (!c.counts) {
            EXPECT_TRUE(!number || !number->isVisible());
            rig.advance(6.0);
            EXPECT_TRUE(sent().empty());
            continue;
        }
        ASSERT_TRUE(number->isVisible());
        EXPECT_TRUE(t->screen().passHint->isVisible());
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
        rig.advance(3.0);
        EXPECT_EQ(sent().size(), 1u);
    }
}

TEST_F(SamTienLenPlayTest, SamDeclarationOrDeclineClosesTheWindow) {
    for (bool declare : {true, false}) {
        SCOPED_TRACE(declare ? "declare" : "decline");
        SheddingScene* t = table(kSam);
        t->state().ownState = static_cast<OwnState>(OwnState::Declaring);
        t->state().dealing = true;
        if (declare) {
            t->_actionExecuteLeft();
            BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(box->getMessageLabel()->getString(), text("txt_baosam_confirm"));
            EXPECT_TRUE(sent().empty());
            ASSERT_TRUE(rig.tap(box->getButton(1)));
        } else {
            t->_actionExecuteRight();
        }
        ASSERT_EQ(typesSent(), (std::vector<uint8_t>{77}));
        uint8_t type = 9;
        EXPECT_TRUE(sent()[0]->getUInt8(54, type));
        EXPECT_EQ(type, declare ? 1 : 0);
        EXPECT_EQ(t->state().ownState, OwnState::Playing);
        EXPECT_EQ(t->screen().leftCaption->getString(), text("txt_gaming_put_card"));
        EXPECT_EQ(t->screen().rightCaption->getString(), text("txt_gaming_cancel_turn"));
        EXPECT_TRUE(played("snd_click.mp3"));
    }
}

namespace {

// The second start of a Sam game: the declaration window of `seconds`, no cards.
std::unique_ptr<MpSamStartGameNotifyMessage> declarationWindow(uint32_t seconds) {
    auto m = std::make_unique<MpSamStartGameNotifyMessage>();
    std::vector<StructPlayerGaming> players;
    for (int s = 0; s < 4; ++s)
        players.push_back(StructPlayerGaming{kSeatNames[s], 0});
    m->setLstPlayer(players);
    m->setTime(seconds);
    return m;
}

}  // namespace

TEST_F(SamTienLenPlayTest, TheDeclarationWindowCountsItsSecondsAndClosesWithItsQuestionAtItsEnd) {
    SheddingScene* t = table(kSam);
    t->state().freeLead = true;
    t->executeNotWaitPacket(*declarationWindow(8));
    ASSERT_EQ(t->state().ownState, OwnState::Declaring);
    engine::Label* seconds = t->screen().turnNumber;
    EXPECT_TRUE(seconds->isVisible());
    EXPECT_EQ(seconds->getString(), "8");
    rig.advance(3.5);
    EXPECT_EQ(seconds->getString(), "5");
    // The question is open when the time runs out: it goes with the window, and nothing is sent.
    ASSERT_TRUE(rig.tap(t->screen().left));
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    ASSERT_TRUE(box->isVisible());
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
        std::function<std::unique_ptr<mp::protocol::MpMessage>()> notice;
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
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(SamTienLenPlayTest, ANoSamPressLetGoAfterTheWindowClosedSendsNothing) {
    SheddingScene* t = table(kSam);
    t->executeNotWaitPacket(*declarationWindow(8));
    rig.frame();
    const engine::Vec2 at = t->screen().right->convertToWorldSpace(engine::Vec2(
        t->screen().right->getContentSize().width / 2, t->screen().right->getContentSize().height / 2));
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
    t->executeNotWaitPacket(*put("ann", "dung", {{5, 1}}));
    EXPECT_FALSE(t->seatAt(2)->avatar->getSamState());
    EXPECT_TRUE(t->seatAt(4)->avatar->getSamState());

    MpNoticeOneCardNotifyMessage one;
    one.setUsername("chi");
    t->executeNotWaitPacket(one);
    CardItem* last = t->seatAt(3)->cards[0];
    EXPECT_NE(last->getActionByTag(99), nullptr);
    WSprite* sign = t->seatAt(3)->announce;
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(sign->getShownPicture(), "img_sam_bao.png");
    // The card turns within five degrees, now and then, for good.
    float most = 0;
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
