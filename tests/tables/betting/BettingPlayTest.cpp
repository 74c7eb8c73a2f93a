// The betting rounds and Lieng's game on the rig, from notifies the test builds, on the manual
// clock: the deal's timeline and fan, the ante, the turns with the own buttons and what they send,
// the pooled labels and chips with the pot, a result arriving at any frame, the marks, a running
// game restored on entering, and a tournament's start and result.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "tables/betting/LiengAlgorithm.h"
#include "tables/betting/support/BettingRig.h"
#include "tables/common/TableChrome.h"

namespace {

using namespace betting_rig;

constexpr uint32_t kStake = 500;
// A 269 without tag 54: a round's opening names only the player to act.
constexpr uint8_t kNoAction = 0xFF;

std::string cardBytes(const std::vector<StructCard>& cards) {
    std::string out;
    for (const StructCard& c : cards)
        out += std::string{static_cast<char>(c.number), static_cast<char>(c.suit), 0};
    return out;
}

struct Line {
    std::string name;
    uint32_t balance;
    int32_t change;
};

struct Hand {
    std::string name;
    std::vector<StructCard> cards;
};

class BettingPlayTest : public BettingRig {
public:
    static std::unique_ptr<Message> startOf(const std::vector<StructCard>& own,
                                            const std::vector<std::string>& in) {
        auto message = std::make_unique<Message>(260);
        std::string players;
        for (const std::string& name : in)
            players += name + '\0' + '\0';
        message->addString(39, players);
        message->addString(46, cardBytes(own));
        message->addUInt32(47, 20);
        message->addUInt32(32, 17);
        return message;
    }

    // A 269: the acting user (empty for none), the next one (empty for none), action and amount.
    static std::unique_ptr<Message> betOf(const std::string& acting, const std::string& next, uint8_t action,
                                          uint32_t amount, uint32_t seconds = 20) {
        auto message = std::make_unique<Message>(269);
        if (!acting.empty())
            message->addString(4, acting);
        if (!next.empty())
            message->addString(52, next);
        if (action != kNoAction)
            message->addUInt8(54, action);
        message->addUInt32(18, amount);
        message->addUInt32(47, seconds);
        return message;
    }

    static std::unique_ptr<Message> resultOf(const std::vector<Line>& lines,
                                             const std::vector<Hand>& hands = {}) {
        auto message = std::make_unique<Message>(265);
        std::string results;
        for (const Line& l : lines) {
            results += l.name + '\0';
            for (int shift : {24, 16, 8, 0})
                results += static_cast<char>(l.balance >> shift & 0xFF);
            for (int shift : {24, 16, 8, 0})
                results += static_cast<char>(static_cast<uint32_t>(l.change) >> shift & 0xFF);
        }
        message->addUInt8(48, 0);
        message->addString(49, results);
        std::string records;
        for (const Hand& h : hands)
            records += h.name + '\0' + '\x01' + static_cast<char>(h.cards.size()) + cardBytes(h.cards);
        message->addString(39, records);
        return message;
    }

    // Lieng at level 3 (gold, six seats): the own player at seat 0 and the others as given.
    BettingScene* seated(const std::vector<Seated>& others, int level = 3) {
        UserInfo::getInstance()->setRoomLevel(level);
        std::vector<Seated> all{{kOwn, 0, true}};
        all.insert(all.end(), others.begin(), others.end());
        BettingScene* table = join(9, all);
        return table;
    }

    void send(BettingScene* table, std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const std::string& line : rig.audio().lines()) {
            const size_t at = line.find("snd_");
            if (line.rfind("play", 0) == 0 && at != std::string::npos)
                out.push_back(line.substr(at, line.find(' ', at) - at));
        }
        return out;
    }
    size_t plays(const std::string& name) const {
        const auto all = sounds();
        return static_cast<size_t>(std::count(all.begin(), all.end(), name));
    }

    // The newest queued message of the type (the queue holds the newest first).
    static const Message* lastSent(unsigned type) {
        for (const auto& message : MpClientManager::getInstance()->getQueuedMessages()) {
            if (message->getType() == type)
                return message.get();
        }
        return nullptr;
    }

    static size_t visibleChips(const BettingScene* table) {
        size_t n = 0;
        for (const MoneyFlight& chip : table->pools().tableChips)
            n += chip.node->isVisible();
        return n;
    }
};

const StructCard kC1{2, 1}, kC2{7, 2}, kC3{13, 3};

// Three at the table, all in the game: card k leaves the centre at k x 0.2 s and lands 0.4 s
// later; the own cards land c3, c2, c1 outwards and turn at (3n + 2) x 0.2 s, face up 0.15 s on;
// the deal sound then, and the ante at 3n x 0.2 + 0.4 s.
TEST_F(BettingPlayTest, TheDealRunsOnTheTimelineAndTurnsTheOwnCardsAfterIt) {
    BettingScene* table = seated({{"ann", 2}, {"binh", 4}});
    UserInfo::getInstance()->setBalanceGold(10000);
    table->executePacket(startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
    const auto& cards = table->cards();
    // Pass by pass, in list order (own, ann, binh): own cards are sprites 0, 3, 6.
    for (int k = 0; k < 9; ++k)
        EXPECT_FALSE(cards[static_cast<size_t>(k)]->isVisible()) << k;
    EXPECT_FALSE(cards[9]->isVisible());
    double t = 0;
    for (int k = 0; k < 9; ++k) {
        rig.advance(k * 0.2 + 0.05 - t);
        t = k * 0.2 + 0.05;
        EXPECT_TRUE(cards[static_cast<size_t>(k)]->isVisible()) << k;
        if (k < 8) {
            EXPECT_FALSE(cards[static_cast<size_t>(k + 1)]->isVisible()) << k;
        }
    }
    // Card 8 lands at 1.6 + 0.4 s.
    rig.advance(2.05 - t);
    for (int r = 1; r <= 3; ++r) {
        CardItem* own = cards[static_cast<size_t>((r - 1) * 3)];
        EXPECT_EQ(own->getTag(), 0);
        EXPECT_EQ(own->getPosition(), table->cardPlace(0, r)) << r;
        EXPECT_TRUE(own->isFaceDown());
    }
    EXPECT_EQ(cards[1]->getTag(), table->seatOf("ann") - table->seatSlots().data());
    // Nothing turned, no sound, no ante before 2.2 s.
    EXPECT_EQ(plays("snd_deal_card.mp3"), 0u);
    EXPECT_TRUE(table->pools().flyingLabels.empty());
    rig.advance(0.2);  // 2.25 s
    EXPECT_EQ(plays("snd_deal_card.mp3"), 1u);
    EXPECT_EQ(table->pools().flyingLabels.size(), 3u);
    EXPECT_TRUE(cards[0]->isFaceDown());
    rig.advance(0.15);  // 2.4 s: half-way through the turn
    // c3 nearest the seat, then c2, then c1.
    const StructCard expected[] = {kC3, kC2, kC1};
    for (int r = 0; r < 3; ++r) {
        CardItem* own = cards[static_cast<size_t>(r * 3)];
        EXPECT_FALSE(own->isFaceDown()) << r;
        EXPECT_EQ(own->getCardNumber(), expected[r].number);
        EXPECT_EQ(own->getCardType(), expected[r].suit);
    }
    EXPECT_TRUE(cards[1]->isFaceDown());
    EXPECT_TRUE(cards[2]->isFaceDown());
    EXPECT_EQ(table->ownCards().size(), 3u);
}

// The fan by screen seat and seat count: leftwards with later cards under at the right-hand
// seats of six, rightwards with later cards on top elsewhere and at two seats.
TEST_F(BettingPlayTest, CardsFanLeftwardsOnlyAtTheRightHandSeatsOfSix) {
    const struct {
        int level;
        uint8_t serverSeat;
        bool left;
    } kCases[] = {{3, 1, true}, {3, 2, true}, {3, 3, false}, {3, 4, false}, {3, 5, false}, {1, 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seat " << int(c.serverSeat));
        BettingScene* table = seated({{"ann", c.serverSeat}}, c.level);
        table->executePacket(startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
        rig.advance(2.0);
        const int s = static_cast<int>(table->seatOf("ann") - table->seatSlots().data());
        EXPECT_EQ(table->fansLeft(s), c.left);
        const auto& cards = table->cards();
        // ann's cards are sprites 1, 3, 5.
        const engine::Vec2 seat = table->seatOf("ann")->avatar->getPosition();
        float last = seat.x;
        int lastZ = -1;
        for (int r = 0; r < 3; ++r) {
            CardItem* card = cards[static_cast<size_t>(r * 2 + 1)];
            EXPECT_EQ(card->getTag(), s);
            EXPECT_FLOAT_EQ(card->getPositionY(), seat.y);
            EXPECT_EQ(card->getPositionX() < last, c.left) << r;
            last = card->getPositionX();
            if (r > 0) {
                EXPECT_EQ(card->getZOrder() < lastZ, c.left) << r;
            }
            lastZ = card->getZOrder();
        }
        // The own seat 0 always fans right.
        EXPECT_GT(cards[2]->getPositionX(), cards[0]->getPositionX());
    }
}

// The ante's labels and chips: "-500" rising from each seat in the game, its chip showing 1.3 s
// later and landing in the pot area 2.5 s after the ante, where the pass counts it once.
TEST_F(BettingPlayTest, TheAnteFliesAStakeFromEverySeatIntoThePot) {
    BettingScene* table = seated({{"ann", 2}, {"binh", 4}, {"chi", 5}});
    UserInfo::getInstance()->setBalanceGold(10000);
    // chi sits but is not in this game.
    table->executePacket(startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
    const double ante = 3 * 4 * 0.2 + 0.4;
    rig.advance(ante - 0.05);
    EXPECT_TRUE(table->pools().flyingLabels.empty());
    rig.advance(0.1);
    ASSERT_EQ(table->pools().flyingLabels.size(), 3u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 10000u - kStake);
    for (const char* name : {kOwn, "ann", "binh"}) {
        EXPECT_EQ(table->seatOf(name)->avatar->getBetsMoney(), kStake) << name;
        EXPECT_EQ(table->seatOf(name)->avatar->getMoney(), 1000u - kStake) << name;
    }
    EXPECT_EQ(table->seatOf("chi")->avatar->getBetsMoney(), 0u);
    for (const MoneyFlight& label : table->pools().flyingLabels)
        EXPECT_EQ(static_cast<engine::Label*>(label.node)->getString(), "-500");
    EXPECT_EQ(visibleChips(table), 0u);
    rig.advance(1.3);
    EXPECT_EQ(visibleChips(table), 3u);
    EXPECT_TRUE(table->pools().flyingLabels.empty());
    EXPECT_EQ(table->pools().freeLabels.size(), 3u);
    EXPECT_EQ(table->screen().potLabel->getString(), "0");
    rig.advance(1.3);
    EXPECT_EQ(table->state().pot, 3 * kStake);
    EXPECT_EQ(table->screen().potLabel->getString(), "1.500");
    for (const MoneyFlight& chip : table->pools().tableChips) {
        EXPECT_GE(chip.node->getPositionX(), 370);
        EXPECT_LE(chip.node->getPositionX(), 429);
        EXPECT_GE(chip.node->getPositionY(), 200);
        EXPECT_LE(chip.node->getPositionY(), 239);
        EXPECT_EQ(chip.node->getOpacity(), 255);
    }
    for (int i = 0; i < 200; ++i) {
        const engine::Vec2 p = BettingScene::getPosRandom();
        ASSERT_TRUE(p.x >= 370 && p.x <= 429 && p.y >= 200 && p.y <= 239) << p.x << "," << p.y;
    }
}

// The turns: the call button dim and deaf until a raise, its caption by tag 4, the seats' action
// labels ("Check" for the first action), the turn ring of tag 47, the own buttons gone once the
// own action is heard.
TEST_F(BettingPlayTest, TurnsShowTheActionsTheRingAndTheOwnButtons) {
    BettingScene* table = seated({{"ann", 2}, {"binh", 4}});
    UserInfo::getInstance()->setBalanceGold(10000);
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
    // The round opens on ann, without an acting user or an action.
    send(table, betOf("", "ann", kNoAction, 0));
    EXPECT_FALSE(table->state().raised);
    EXPECT_FALSE(table->screen().call->isVisible());
    rig.advance(1.0);
    EXPECT_NEAR(table->seatOf("ann")->avatar->getTurnRing()->getPercentage(), 95, 1) << "20 s of ring";
    // ann checks, the own turn comes: call dim and deaf, caption "Call" (tag 4 present).
    send(table, betOf("ann", kOwn, 1, 0));
    EXPECT_EQ(table->seatOf("ann")->avatar->getStateLabel()->getString(), textOf("txt_lieng_give_increase"));
    EXPECT_EQ(table->seatOf("ann")->avatar->getTurnRing()->getPercentage(), 0);
    for (WButtonSprite* b :
         {table->screen().fold, table->screen().call, table->screen().raise, table->screen().allIn})
        EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(table->screen().call->getOpacity(), 100);
    EXPECT_FALSE(table->screen().call->isTouchEnabled());
    EXPECT_EQ(table->screen().callCaption->getString(), textOf("txt_lieng_follow"));
    const size_t before = queuedOfType(51);
    rig.tap(table->screen().call->getPosition());
    EXPECT_EQ(queuedOfType(51), before) << "a dim call button takes no touch";
    // binh raises 1000 out of turn (the server decides): the call button lights.
    send(table, betOf("binh", kOwn, 2, 1000));
    EXPECT_EQ(table->seatOf("binh")->avatar->getStateLabel()->getString(), textOf("txt_lieng_increase_bet"));
    EXPECT_EQ(table->seatOf("binh")->avatar->getBetsMoney(), 1000u);
    EXPECT_EQ(table->screen().call->getOpacity(), 255);
    EXPECT_TRUE(table->screen().call->isTouchEnabled());
    ASSERT_TRUE(rig.tap(table->screen().call));
    const Message* call = lastSent(51);
    ASSERT_NE(call, nullptr);
    uint8_t action = 9;
    EXPECT_TRUE(call->getUInt8(54, action));
    EXPECT_EQ(action, 1);
    uint32_t amount = 0;
    EXPECT_FALSE(call->getUInt32(18, amount)) << "a call carries no amount";
    // The buttons stay until the server names the own user as acting.
    EXPECT_TRUE(table->screen().fold->isVisible());
    send(table, betOf(kOwn, "ann", 1, 1000));
    for (WButtonSprite* b :
         {table->screen().fold, table->screen().call, table->screen().raise, table->screen().allIn})
        EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 10000u - 1000u);
    EXPECT_EQ(table->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_lieng_follow"));
    EXPECT_GE(plays("snd_alert_bets.mp3"), 3u);
}

// A fold that comes while the deal still lays the cards stops the deal: every card of the seat
// shows and closes up face down at the seat's first place (Lieng's three, Poker's two).
TEST_F(BettingPlayTest, AFoldDuringTheDealClosesUpAtTheSeat) {
    for (const int game : {9, 11}) {
        SCOPED_TRACE(game);
        UserInfo::getInstance()->setRoomLevel(3);
        BettingScene* table = join(game, {{kOwn, 0, true}, {"ann", 2}, {"binh", 4}});
        send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
        rig.advance(0.3);
        send(table, betOf("ann", "binh", 0, 0));
        rig.advance(3.0);
        const int s = table->screenSeatOfUser("ann");
        std::vector<CardItem*> hand = table->cardsOf(s);
        engine::Vec2 first = table->cardPlace(s, 1);
        if (auto* poker = dynamic_cast<PokerScene*>(table)) {
            hand = poker->holesOf(s);
            first = poker->holeTarget(s, 1);
        }
        ASSERT_EQ(hand.size(), game == 9 ? 3u : 2u);
        for (CardItem* card : hand) {
            EXPECT_TRUE(card->isVisible());
            EXPECT_TRUE(card->isFaceDown());
            EXPECT_EQ(card->getPosition(), first);
        }
    }
}

// Raise through the bet box (51 with 54 = 2 and the amount), fold and all-in after their
// questions (cancel sends nothing; all-in sends the gold balance at a gold table).
TEST_F(BettingPlayTest, TheOwnRaiseFoldAndAllInSendWhatTheyShould) {
    BettingScene* table = seated({{"ann", 2}});
    UserInfo::getInstance()->setBalanceGold(7777);
    UserInfo::getInstance()->setBalanceFree(123);
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
    send(table, betOf("", kOwn, kNoAction, 0));
    EXPECT_EQ(table->screen().callCaption->getString(), textOf("txt_lieng_give_increase"));

    ASSERT_TRUE(rig.tap(table->screen().raise));
    BoxBets* box = table->getBetBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->getMode(), 2);
    box->valueChange(1, 0);
    const size_t before = queuedOfType(51);
    ASSERT_TRUE(rig.tap(box->getBtnOk()));
    ASSERT_EQ(queuedOfType(51), before + 1);
    const Message* raise = lastSent(51);
    uint8_t action = 0;
    uint32_t amount = 0;
    EXPECT_TRUE(raise->getUInt8(54, action) && raise->getUInt32(18, amount));
    EXPECT_EQ(action, 2);
    EXPECT_EQ(amount, 2 * kStake);

    BoxDialog* dialog = TopLayer::getInstance()->getBoxDialog();
    for (WButtonSprite* button : {table->screen().fold, table->screen().allIn}) {
        ASSERT_TRUE(rig.tap(button));
        ASSERT_TRUE(dialog->isVisible());
        const size_t asked = queuedOfType(51);
        ASSERT_TRUE(rig.tap(dialog->getButton(2)));
        EXPECT_EQ(queuedOfType(51), asked) << "cancel sends nothing";
        ASSERT_TRUE(rig.tap(button));
        ASSERT_TRUE(rig.tap(dialog->getButton(1)));
        ASSERT_EQ(queuedOfType(51), asked + 1);
        const Message* sent = lastSent(51);
        sent->getUInt8(54, action);
        if (button == table->screen().fold) {
            EXPECT_EQ(action, 0);
            EXPECT_FALSE(sent->getUInt32(18, amount));
        } else {
            EXPECT_EQ(action, 3);
            EXPECT_TRUE(sent->getUInt32(18, amount));
            EXPECT_EQ(amount, 7777u) << "all in with the gold of a gold table, not the free balance";
        }
    }
}

// A result at any frame from a bet's notify to 3 s after it: the pot total is the sum of the bets
// (ante and the bet), each counted once; within 1.3 s the label's amount goes in at once and the
// chip never shows.
TEST_F(BettingPlayTest, AResultAtAnyFrameLeavesThePotTheSumOfTheBets) {
    const double ante = 3 * 2 * 0.2 + 0.4;
    for (int frame = 0; frame <= 120; frame += 1) {
        SCOPED_TRACE(testing::Message() << "result " << frame << " frames after the bet");
        BettingScene* table = seated({{"ann", 2}});
        UserInfo::getInstance()->setBalanceGold(100000);
        table->executePacket(startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
        rig.advance(ante + 2.6);
        ASSERT_EQ(table->state().pot, 2 * kStake);
        table->executePacket(betOf("ann", kOwn, 2, 3000));
        const engine::Node* betChip = table->pools().tableChips.back().node;
        rig.frames(frame);
        table->executePacket(resultOf({{kOwn, 96000, -3500}, {"ann", 4000, 3500}}));
        EXPECT_EQ(table->state().pot, 2 * kStake + 3000);
        EXPECT_EQ(table->screen().potLabel->getString(), "4.000");
        bool shown = false;
        for (int i = 0; i < 130; ++i) {
            rig.frame();
            shown = shown || betChip->isVisible();
        }
        EXPECT_EQ(table->state().pot, 2 * kStake + 3000);
        if (frame < 50) {
            EXPECT_FALSE(shown) << "a bet's chip after the game's end never shows";
        }
    }
}

// A result before the ante's time (the game over within the deal): the antes are counted into
// the pot and taken from no balance after the result's.
TEST_F(BettingPlayTest, AResultBeforeTheAnteCountsItOnceAndKeepsTheResultsBalances) {
    BettingScene* table = seated({{"ann", 2}});
    UserInfo::getInstance()->setBalanceGold(10000);
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
    send(table, betOf("ann", kOwn, 0, 0));
    send(table, resultOf({{kOwn, 10500, 500}, {"ann", 500, -500}}));
    EXPECT_EQ(table->state().pot, 2 * kStake);
    rig.advance(5.0);
    EXPECT_EQ(table->state().pot, 2 * kStake);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 10500u);
    EXPECT_EQ(table->seatAt(0)->avatar->getMoney(), 10500u);
    EXPECT_EQ(table->seatOf("ann")->avatar->getMoney(), 500u);
    EXPECT_TRUE(table->pools().flyingLabels.empty());
}

// The result's common steps: balances on the seats and in UserInfo, score labels by sign at
// 1.0 s, the pot's chips to the first winner only, the own sound, and at 3.0 s the continue
// button with the countdown from 15 again.
TEST_F(BettingPlayTest, TheResultPaysTheFirstWinnerAndCountsDownAgainAtThreeSeconds) {
    BettingScene* table = seated({{"ann", 2}, {"binh", 4}});
    UserInfo::getInstance()->setBalanceGold(10000);
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
    rig.advance(5.0);
    ASSERT_EQ(table->pools().tableChips.size(), 3u);
    send(table, resultOf({{kOwn, 9500, -500}, {"ann", 1250, 250}, {"binh", 1250, 250}},
                         {{kOwn, {kC1, kC2, kC3}},
                          {"ann", {{1, 1}, {1, 2}, {1, 3}}},
                          {"binh", {{5, 1}, {10, 2}, {10, 3}}}}));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 9500u);
    EXPECT_EQ(table->seatOf("ann")->avatar->getMoney(), 1250u);
    EXPECT_EQ(table->seatAt(0)->score->getString(), "-500");
    EXPECT_EQ(table->seatOf("ann")->score->getString(), "+250");
    EXPECT_EQ(table->seatOf("binh")->score->getString(), "+250");
    EXPECT_FALSE(table->seatOf("ann")->score->isVisible());
    EXPECT_EQ(plays("snd_lose.mp3"), 1u);
    rig.advance(1.0);
    EXPECT_TRUE(table->seatOf("ann")->score->isVisible());
    rig.advance(0.5);
    // Every chip flies to ann (the first winner), none to binh.
    rig.advance(0.5);
    const engine::Vec2 ann = table->seatOf("ann")->avatar->getPosition();
    for (const MoneyFlight& chip : table->pools().tableChips) {
        EXPECT_FALSE(chip.node->isVisible());
        EXPECT_EQ(chip.node->getPosition(), ann);
    }
    EXPECT_FALSE(table->screen().next->isVisible());
    rig.advance(1.05);
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    // Lieng's reveal: marks on every seat with cards.
    EXPECT_EQ(table->seatOf("ann")->handMark->getFrameName(), "img_sap.png");
    EXPECT_EQ(table->seatOf("binh")->handMark->getFrameName(), "img_5diem_l.png");
    EXPECT_EQ(table->seatAt(0)->avatar->getStateLabel()->getString(),
              "9 " + textOf("txt_three_tree_mark_text"));
}

// The marks of the Lieng reading's edge cases on the seats: picture, seat text, the slide's side,
// and the turned cards highest first nearest the seat.
TEST_F(BettingPlayTest, TheRevealMarksEveryHandWithItsPictureAndSlide) {
    const struct {
        std::vector<StructCard> cards;
        int mark;
        const char* picture;
    } kCases[] = {
        {{{1, 1}, {1, 2}, {1, 3}}, 12, "img_sap.png"},      {{{1, 1}, {2, 2}, {3, 3}}, 11, "img_lieng.png"},
        {{{12, 1}, {13, 2}, {1, 3}}, 11, "img_lieng.png"},  {{{13, 1}, {1, 2}, {2, 3}}, 3, "img_3diem.png"},
        {{{11, 1}, {12, 2}, {13, 3}}, 11, "img_lieng.png"}, {{{11, 1}, {11, 2}, {12, 3}}, 10, "img_di.png"},
        {{{10, 1}, {10, 2}, {5, 3}}, 5, "img_5diem_l.png"}, {{{9, 1}, {9, 2}, {2, 3}}, 0, "img_0diem.png"},
        {{{1, 1}, {10, 2}, {11, 3}}, 1, "img_1diem_l.png"}, {{{7, 1}, {8, 2}, {4, 3}}, 9, "img_9diem.png"},
    };
    for (const auto& c : kCases) {
        for (uint8_t serverSeat : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "mark " << c.mark << " at server seat " << int(serverSeat));
            BettingScene* table = seated({{"ann", serverSeat}});
            table->executePacket(startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
            rig.advance(2.0);
            const int s = static_cast<int>(table->seatOf("ann") - table->seatSlots().data());
            const engine::Vec2 seat = table->seatOf("ann")->avatar->getPosition();
            table->executePacket(resultOf({{"ann", 1500, 500}, {kOwn, 500, -500}}, {{"ann", c.cards}}));
            rig.advance(0.35);
            const BettingSeat* at = table->seatOf("ann");
            EXPECT_TRUE(at->handMark->isVisible());
            EXPECT_EQ(at->handMark->getFrameName(), c.picture);
            EXPECT_EQ(at->handMark->getFrameName(), LiengAlgorithm::markPicture(c.mark));
            EXPECT_FLOAT_EQ(at->handMark->getScale(), 1.11f);
            EXPECT_FLOAT_EQ(at->handMark->getPositionX(), seat.x + (table->fansLeft(s) ? -130 : 130));
            EXPECT_EQ(at->avatar->getStateLabel()->getString(),
                      BettingAvatar::stateText(BettingAvatar::Kind::Lieng, 2, c.mark));
            std::vector<StructCard> sorted = c.cards;
            std::sort(sorted.begin(), sorted.end(),
                      [](const StructCard& a, const StructCard& b) { return a.number < b.number; });
            const auto& cards = table->cards();
            for (int j = 0; j < 3; ++j) {
                CardItem* card = cards[static_cast<size_t>(j * 2 + 1)];
                EXPECT_FALSE(card->isFaceDown());
                EXPECT_EQ(card->getCardNumber(), sorted[static_cast<size_t>(2 - j)].number);
            }
        }
    }
}

// A hand of other than three cards, or of a user not at the table, is neither turned nor marked.
TEST_F(BettingPlayTest, AHandOfOtherThanThreeCardsGetsNoMark) {
    BettingScene* table = seated({{"ann", 2}});
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
    rig.advance(2.0);
    send(table,
         resultOf({{"ann", 1500, 500}, {kOwn, 500, -500}}, {{"ann", {{1, 1}, {1, 2}}},
                                                            {"ghost", {{1, 1}, {2, 2}, {3, 3}}},
                                                            {kOwn, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}}));
    EXPECT_FALSE(table->seatOf("ann")->handMark->isVisible());
    EXPECT_FALSE(table->seatAt(0)->handMark->isVisible());
    EXPECT_TRUE(table->cards()[1]->isFaceDown());
}

// Ten games: the pools make no more labels and chips than were in flight at once.
TEST_F(BettingPlayTest, ThePoolsDoNotGrowOverTenGames) {
    BettingScene* table = seated({{"ann", 2}, {"binh", 4}});
    UserInfo::getInstance()->setBalanceGold(1000000);
    size_t labels = 0, chips = 0;
    for (int game = 0; game < 10; ++game) {
        SCOPED_TRACE(game);
        send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann", "binh"}));
        rig.advance(3.0);
        send(table, betOf("ann", "binh", 2, 1000));
        send(table, betOf("binh", kOwn, 1, 1000));
        rig.advance(game % 2 == 0 ? 3.0 : 0.5);
        send(table, resultOf({{kOwn, 100000, -1500}, {"ann", 5000, 3000}, {"binh", 1000, -1500}}));
        rig.advance(3.5);
        table->btnContinueClicked();
        rig.frame();
        if (game == 0) {
            labels = table->pools().labelsMade;
            chips = table->pools().chipsMade;
        }
        EXPECT_LE(table->pools().labelsMade, 5u);
        EXPECT_LE(table->pools().chipsMade, 5u);
        EXPECT_EQ(table->pools().labelsMade, labels);
        EXPECT_EQ(table->pools().chipsMade, chips);
        EXPECT_TRUE(table->pools().tableChips.empty());
    }
}

// Two all-ins above 2^31: the pot sums in 64 bits and shows dot-grouped.
TEST_F(BettingPlayTest, ThePotSumsTwoAllInsAboveTwoToTheThirtyOne) {
    BettingScene* table = seated({{"ann", 2, false, false, 4000000000u}}, 3);
    UserInfo::getInstance()->setBalanceGold(4000000000u);
    send(table, startOf({kC1, kC2, kC3}, {kOwn, "ann"}));
    rig.advance(5.0);
    send(table, betOf("ann", kOwn, 3, 3000000000u));
    send(table, betOf(kOwn, "", 3, 3000000000u));
    rig.advance(3.0);
    EXPECT_EQ(table->state().pot, 2ull * kStake + 6000000000ull);
    EXPECT_EQ(table->screen().potLabel->getString(), "6.000.001.000");
    EXPECT_EQ(WSupport::convertMoneyAndAddDot64(6000001000ull), "6.000.001.000");
}

// Entering a running game: the pot is the sum of the bets, backs on every seat in the game, the
// own cards face up, a chip a player in the pot, the own turn's buttons; a player not in this
// game is told so and is not playing.
TEST_F(BettingPlayTest, EnteringARunningGameRestoresThePotCardsAndTurn) {
    UserInfo::getInstance()->setRoomLevel(3);
    const std::string own = cardBytes({kC1, kC2, kC3});
    auto message = reply(9,
                         {{kOwn, 0, false, true, 1000, 1, 500, own},
                          {"ann", 2, true, true, 1000, 2, 1500, ""},
                          {"binh", 4, false, false, 1000, 4, 0, ""},
                          // A record of two cards, which no Lieng hand is: backs only.
                          {"chi", 5, false, true, 1000, 1, 500, cardBytes({{5, 1}, {6, 2}})}},
                         3);
    message->addString(4, kOwn);
    BettingScene* table = open(9);
    enter(table, *message);
    EXPECT_TRUE(table->state().playing);
    EXPECT_EQ(table->state().pot, 2500u);
    EXPECT_EQ(table->screen().potLabel->getString(), "2.500");
    EXPECT_EQ(table->cardsOf(0).size(), 3u);
    const int ann = static_cast<int>(table->seatOf("ann") - table->seatSlots().data());
    EXPECT_EQ(table->cardsOf(ann).size(), 3u);
    EXPECT_TRUE(table->cardsOf(static_cast<int>(table->seatOf("binh") - table->seatSlots().data())).empty());
    for (CardItem* card : table->cardsOf(0))
        EXPECT_FALSE(card->isFaceDown());
    EXPECT_EQ(table->cardsOf(0)[0]->getCardNumber(), kC1.number);
    for (CardItem* card : table->cardsOf(ann)) {
        EXPECT_TRUE(card->isFaceDown());
        EXPECT_TRUE(card->isVisible());
    }
    EXPECT_EQ(table->seatOf("ann")->avatar->getBetsMoney(), 1500u);
    EXPECT_EQ(table->seatOf("ann")->avatar->getStateLabel()->getString(), textOf("txt_lieng_increase_bet"));
    const std::vector<CardItem*> chi = table->cardsOf(table->screenSeatOfUser("chi"));
    ASSERT_EQ(chi.size(), 3u);
    for (CardItem* card : chi)
        EXPECT_TRUE(card->isFaceDown());
    EXPECT_EQ(table->pools().tableChips.size(), 3u);
    EXPECT_TRUE(table->screen().call->isVisible());
    EXPECT_TRUE(table->state().raised);
    EXPECT_EQ(UserInfo::getInstance()->getLstPlayer().size(), 4u);
    rig.advance(0.5);
    EXPECT_EQ(table->state().pot, 2500u) << "the resumed chips count nothing";

    // Not in this game: the toast, not playing, no cards.
    auto watching =
        reply(9, {{kOwn, 0, false, false, 1000, 4, 0, ""}, {"ann", 2, true, true, 1000, 1, 500, ""}}, 3);
    BettingScene* second = open(9);
    enter(second, *watching);
    EXPECT_FALSE(second->state().playing);
    EXPECT_EQ(lastToast(), textOf("txt_gaming_playing"));
    EXPECT_TRUE(second->cardsOf(0).empty());
}

// A tournament table: the start with 178 = 0 shows the final picture, antes, bets and results
// leave UserInfo's balances alone, and the result's tag 107 starts the match countdown.
TEST_F(BettingPlayTest, ATournamentGameLeavesTheBalancesAndStartsTheMatchCountdown) {
    UserInfo::getInstance()->setRoomLevel(3);
    auto message = reply(9, {{kOwn, 0, true}, {"ann", 2}});
    message->addUInt8(105, 1);
    message->addUInt32(178, 2);
    BettingScene* table = open(9);
    enter(table, *message);
    ASSERT_TRUE(table->state().tournament);
    UserInfo::getInstance()->setBalanceGold(7000);
    UserInfo::getInstance()->setBalanceFree(300);
    auto start = startOf({kC1, kC2, kC3}, {kOwn, "ann"});
    start->addUInt32(178, 0);
    send(table, std::move(start));
    EXPECT_FALSE(table->chrome().matchesLeftNumber->isVisible());
    EXPECT_EQ(table->chrome().matchesLeft->getFrameName(), TableChrome::kFinalPicture);
    rig.advance(3.0);
    send(table, betOf(kOwn, "ann", 2, 1000));
    auto result = resultOf({{kOwn, 1, -1500}, {"ann", 3000, 1500}});
    result->addUInt32(107, 65);
    send(table, std::move(result));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 7000u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 300u);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:05");
    rig.advance(3.1);
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->screen().next->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:02");
}

}  // namespace
