// The Poker table's game on the rig, from notifies the test builds, on the manual clock: the hole
// cards' targets and depths by seat, the own flip, the regency badges, the community cards'
// timeline and their count's end at five, the turns' captions and the call button never dim, the
// folds by seat, the shown hands, the categories at the result, and a game restored at the turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/support/BettingRig.h"

namespace {

using namespace betting_rig;

std::string cardBytes(const std::vector<StructCard>& cards) {
    std::string out;
    for (const StructCard& c : cards)
        out += std::string{static_cast<char>(c.number), static_cast<char>(c.suit), 0};
    return out;
}

class PokerPlayTest : public BettingRig {
public:
    PokerScene* seated(const std::vector<Seated>& others, int level = 3) {
        UserInfo::getInstance()->setRoomLevel(level);
        std::vector<Seated> all{{kOwn, 0, true}};
        all.insert(all.end(), others.begin(), others.end());
        return static_cast<PokerScene*>(join(11, all));
    }

    // A start: the own two cards and the players in the game with their regency bytes.
    static std::unique_ptr<Message> startOf(const std::vector<StructCard>& own,
                                            const std::vector<std::pair<std::string, uint8_t>>& in) {
        auto message = std::make_unique<Message>(260);
        std::string players;
        for (const auto& [name, regency] : in)
            players += name + '\0' + static_cast<char>(regency);
        message->addString(39, players);
        message->addString(46, cardBytes(own));
        message->addUInt32(32, 17);
        return message;
    }

    static std::unique_ptr<Message> board(const std::vector<StructCard>& cards) {
        auto message = std::make_unique<Message>(271);
        message->addString(46, cardBytes(cards));
        return message;
    }

    static std::unique_ptr<Message> bet(const std::string& acting, const std::string& next, uint8_t action,
                                        uint32_t amount) {
        auto message = std::make_unique<Message>(269);
        if (!acting.empty())
            message->addString(4, acting);
        if (!next.empty())
            message->addString(52, next);
        message->addUInt8(54, action);
        message->addUInt32(18, amount);
        message->addUInt32(47, 20);
        return message;
    }

    void send(BettingScene* table, std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    static int seatOfUser(PokerScene* t, const std::string& name) { return t->screenSeatOfUser(name); }
};

const StructCard kAceSpades{1, 4}, kKingHearts{13, 1};

// Two passes in list order; the own pass 1 shows the second card; targets right of the widget,
// left at the right-hand seats of six (later cards under), right at two seats.
TEST_F(PokerPlayTest, HoleCardsGoBesideEachSeatAndTheOwnTurnUpAfterTheDeal) {
    const struct {
        int level;
        uint8_t serverSeat;
        bool left;
    } kCases[] = {{3, 1, true}, {3, 2, true}, {3, 3, false}, {3, 5, false}, {1, 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seat " << int(c.serverSeat));
        PokerScene* t = seated({{"ann", c.serverSeat}}, c.level);
        send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 4}, {"ann", 3}}));
        rig.advance(1.5);
        const int s = seatOfUser(t, "ann");
        const std::vector<CardItem*> hand = t->holesOf(s);
        ASSERT_EQ(hand.size(), 2u);
        const BettingAvatar* avatar = t->seatOf("ann")->avatar;
        const engine::Vec2 seat = avatar->getPosition();
        // Left of the widget: its left edge + 10 - r w (s - 0.04); right: its right edge - 10 + r w
        // (s - 0.04), w the card's width and s its scale.
        const float half = avatar->getContentSize().width * avatar->getScale() / 2;
        const float step = hand[0]->getContentSize().width * (0.16f - 0.04f);
        for (int r = 1; r <= 2; ++r) {
            const float x = c.left ? seat.x - half + 10 - static_cast<float>(r) * step
                                   : seat.x + half - 10 + static_cast<float>(r) * step;
            EXPECT_FLOAT_EQ(hand[static_cast<size_t>(r - 1)]->getPositionX(), x) << r;
            EXPECT_FLOAT_EQ(hand[static_cast<size_t>(r - 1)]->getPositionY(), seat.y) << r;
        }
        // Ann's cards are the second and fourth dealt (k = 1, 3): 100 - k at the left, 100 + k else.
        EXPECT_EQ(hand[0]->getZOrder(), c.left ? 99 : 101);
        EXPECT_EQ(hand[1]->getZOrder(), c.left ? 97 : 103);
        // The own cards turn at (3n + 2) x 0.2 s + 0.15 s: pass 1 shows the king, pass 2 the ace.
        const std::vector<CardItem*> own = t->holesOf(0);
        EXPECT_TRUE(own[0]->isFaceDown());
        rig.advance(0.3);
        EXPECT_FALSE(own[0]->isFaceDown());
        EXPECT_EQ(own[0]->getCardNumber(), 13);
        EXPECT_EQ(own[1]->getCardNumber(), 1);
        EXPECT_TRUE(hand[0]->isFaceDown());
        // The regency badges from the start list: 4 shows picture 1, 3 its own.
        auto* mine = dynamic_cast<PokerAvatar*>(t->seatAt(0)->avatar);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->getRegencyBadge()->getFrameName(), "img_poker_regency_1.png");
        EXPECT_EQ(dynamic_cast<PokerAvatar*>(t->seatOf("ann")->avatar)->getRegencyBadge()->getFrameName(),
                  "img_poker_regency_3.png");
    }
}

// The badges follow the start list: a 0 hides a badge, and a seated player left out of the game
// keeps the last game's.
TEST_F(PokerPlayTest, RegencyBadgesFollowTheStartListAndAPlayerOutOfTheGameKeepsHis) {
    PokerScene* t = seated({{"ann", 2}, {"binh", 4}});
    auto badge = [t](const char* name) {
        return dynamic_cast<PokerAvatar*>(t->seatOf(name)->avatar)->getRegencyBadge();
    };
    send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 2}, {"binh", 3}}));
    rig.advance(1.0);
    EXPECT_EQ(badge("binh")->getFrameName(), "img_poker_regency_3.png");
    send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 2}, {"ann", 0}}));
    rig.advance(1.0);
    EXPECT_FALSE(badge("ann")->isVisible());
    EXPECT_TRUE(badge("binh")->isVisible());
    EXPECT_EQ(badge("binh")->getFrameName(), "img_poker_regency_3.png");
}

// The flop lands at 0, 0.4 and 0.8 s and ends 50 below its home row; the turn follows at once; a
// card past the fifth is dropped. After each community notify the own call reads "Check" and the
// first action's label too; the call button is never dim.
TEST_F(PokerPlayTest, CommunityCardsTurnOnTheirTimelineAndTheCountStopsAtFive) {
    PokerScene* t = seated({{"ann", 2}});
    send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 3}}));
    send(t, bet("", kOwn, 4, 0));
    EXPECT_EQ(t->screen().call->getOpacity(), 255);
    EXPECT_TRUE(t->screen().call->isTouchEnabled());
    EXPECT_EQ(t->screen().callCaption->getString(), textOf("txt_lieng_follow"));
    send(t, bet(kOwn, "ann", 1, 0));
    EXPECT_EQ(t->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_lieng_follow"));
    t->executePacket(board({{2, 1}, {7, 2}, {9, 3}}));
    const auto& cards = t->communityCards();
    rig.frame();
    EXPECT_TRUE(cards[0]->isVisible());
    EXPECT_FALSE(cards[1]->isVisible());
    rig.advance(0.4);
    EXPECT_TRUE(cards[1]->isVisible());
    EXPECT_FALSE(cards[2]->isVisible());
    rig.advance(0.4);
    EXPECT_TRUE(cards[2]->isVisible());
    rig.advance(0.6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cards[static_cast<size_t>(i)]->isFaceDown()) << i;
        EXPECT_EQ(cards[static_cast<size_t>(i)]->getPosition(), t->communityHome(i) + engine::Vec2(0, -50))
            << i;
    }
    EXPECT_EQ(t->communityCount(), 3);
    send(t, bet("", kOwn, 4, 0));
    EXPECT_EQ(t->screen().callCaption->getString(), textOf("txt_lieng_give_increase"));
    send(t, bet(kOwn, "ann", 1, 0));
    EXPECT_EQ(t->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_lieng_give_increase"));
    send(t, bet("ann", kOwn, 2, 200));
    EXPECT_EQ(t->screen().callCaption->getString(), textOf("txt_lieng_follow"));
    // The turn, then the river with one card too many.
    send(t, board({{11, 4}}));
    EXPECT_TRUE(cards[3]->isVisible());
    send(t, board({{12, 1}, {3, 3}}));
    rig.advance(1.0);
    EXPECT_EQ(t->communityCount(), 5);
    EXPECT_EQ(cards[4]->getCardNumber(), 12);
}

// The own seated player's fold keeps his cards up, greyed; another seat's close up face down; a
// watcher sees every fold closed up.
TEST_F(PokerPlayTest, AFoldGreysTheOwnCardsAndClosesUpOthers) {
    PokerScene* t = seated({{"ann", 2}});
    send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 3}}));
    rig.advance(2.5);
    send(t, bet(kOwn, "ann", 0, 0));
    rig.advance(0.6);
    for (CardItem* card : t->holesOf(0)) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getColor(), engine::Color3(192, 192, 192));
    }
    send(t, bet("ann", "", 0, 0));
    rig.advance(0.6);
    const std::vector<CardItem*> ann = t->holesOf(seatOfUser(t, "ann"));
    EXPECT_EQ(ann[0]->getPosition(), ann[1]->getPosition());

    // A watcher: every fold closes up.
    auto message = reply(11, {{"ann", 3, true}, {"binh", 0}});
    auto* watched = static_cast<PokerScene*>(open(11));
    enter(watched, *message);
    send(watched, startOf({}, {{"ann", 1}, {"binh", 3}}));
    rig.advance(2.5);
    send(watched, bet("ann", "binh", 0, 0));
    rig.advance(0.6);
    const std::vector<CardItem*> folded = watched->holesOf(0);
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_TRUE(folded[0]->isFaceDown());
    EXPECT_EQ(folded[0]->getPosition(), folded[1]->getPosition());
}

// 264 turns a hand; one card turns one sprite. The result reads each hand with the board: K-Q
// with J-10-A-2-7 shows the straight; an empty card list reveals nothing.
TEST_F(PokerPlayTest, ShownHandsAndTheCategoriesAtTheResult) {
    PokerScene* t = seated({{"ann", 2}, {"binh", 3}});
    send(t, startOf({{13, 1}, {12, 2}}, {{kOwn, 1}, {"ann", 2}, {"binh", 3}}));
    rig.advance(3.0);
    send(t, board({{11, 3}, {10, 4}, {1, 2}}));
    send(t, board({{2, 1}}));
    send(t, board({{7, 3}}));
    rig.advance(1.0);
    auto shown = std::make_unique<Message>(264);
    shown->addString(4, "ann");
    shown->addString(46, cardBytes({{9, 1}}));
    send(t, std::move(shown));
    const std::vector<CardItem*> ann = t->holesOf(seatOfUser(t, "ann"));
    EXPECT_FALSE(ann[0]->isFaceDown());
    EXPECT_EQ(ann[0]->getCardNumber(), 9);
    EXPECT_TRUE(ann[1]->isFaceDown()) << "one card shown turns one sprite";

    auto result = std::make_unique<Message>(265);
    std::string lines;
    for (const char* name : {kOwn, "ann", "binh"})
        lines += std::string(name) + '\0' + std::string("\x00\x00\x03\xE8\x00\x00\x00\x00", 8);
    result->addString(49, lines);
    const std::string records = std::string(kOwn) + '\0' + '\x01' + '\x02' + cardBytes({{13, 1}, {12, 2}}) +
                                "ann" + '\0' + '\x01' + '\x02' + cardBytes({{9, 1}, {9, 2}}) + "binh" + '\0' +
                                '\x00' + '\x00';
    result->addString(39, records);
    send(t, std::move(result));
    rig.advance(0.35);
    const BettingSeat* own = t->seatAt(0);
    EXPECT_TRUE(own->handMark->isVisible());
    EXPECT_EQ(own->handMark->getFrameName(), "img_sanh.png");
    EXPECT_FLOAT_EQ(own->handMark->getPositionX(), own->avatar->getPositionX() + 110);
    EXPECT_EQ(own->avatar->getStateLabel()->getString(), textOf("txt_maubinh_group5"));
    const BettingSeat* annSeat = t->seatOf("ann");
    EXPECT_EQ(annSeat->handMark->getFrameName(), "img_doi.png");
    EXPECT_FLOAT_EQ(annSeat->handMark->getPositionX(), annSeat->avatar->getPositionX() - 110)
        << "seat 2 of six";
    EXPECT_FALSE(t->seatOf("binh")->handMark->isVisible());
}

// Entering at the turn: four community cards 50 below home, two backs a seat in the hand, the
// own cards up, the pot the sum of the bets, the own turn's buttons; an own seat without cards is
// told the game runs without him.
TEST_F(PokerPlayTest, EnteringAtTheTurnLaysTheBoardAndTheHands) {
    UserInfo::getInstance()->setRoomLevel(3);
    const std::string hidden = cardBytes({{0, 0}, {0, 0}});
    auto message = reply(11,
                         {{kOwn, 0, false, true, 1000, 1, 300, cardBytes({kAceSpades, kKingHearts})},
                          {"ann", 2, true, true, 1000, 2, 500, hidden},
                          {"binh", 4, false, false, 1000, 4, 0, ""}},
                         3);
    message->addString(4, kOwn);
    message->addString(46, cardBytes({{2, 1}, {7, 2}, {9, 3}, {11, 4}}));
    auto* t = static_cast<PokerScene*>(open(11));
    enter(t, *message);
    EXPECT_EQ(t->state().pot, 800u);
    EXPECT_EQ(t->communityCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CardItem* card = t->communityCards()[static_cast<size_t>(i)];
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_FLOAT_EQ(card->getPositionY(), t->communityHome(i).y - 50);
    }
    EXPECT_FALSE(t->communityCards()[4]->isVisible());
    const std::vector<CardItem*> own = t->holesOf(0);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_FALSE(own[0]->isFaceDown());
    EXPECT_EQ(own[0]->getCardNumber(), 1);
    const std::vector<CardItem*> ann = t->holesOf(seatOfUser(t, "ann"));
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_TRUE(ann[0]->isFaceDown() && ann[0]->isVisible());
    EXPECT_TRUE(t->holesOf(seatOfUser(t, "binh")).empty());
    EXPECT_TRUE(t->screen().call->isVisible());
    EXPECT_TRUE(t->state().playing);

    auto watching =
        reply(11, {{kOwn, 0, false, false, 1000, 4, 0, ""}, {"ann", 2, true, true, 1000, 1, 500, hidden}}, 3);
    auto* second = static_cast<PokerScene*>(open(11));
    enter(second, *watching);
    EXPECT_FALSE(second->state().playing);
    EXPECT_EQ(lastToast(), textOf("txt_gaming_playing"));
}

// The category picture slides out of the seat by (120, 0) then back by 10: leftwards at screen
// seats 1 and 2 of six, rightwards everywhere else and at both seats of two.
TEST_F(PokerPlayTest, TheCategoryPictureSlidesOutOfTheSeatAwayFromTheTable) {
    const struct {
        int level;
        uint8_t serverSeat;
        float way;
    } kCases[] = {{3, 1, -1}, {3, 2, -1}, {3, 3, 1}, {3, 4, 1}, {3, 5, 1}, {1, 1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seat " << int(c.serverSeat));
        PokerScene* t = seated({{"ann", c.serverSeat}}, c.level);
        send(t, startOf({{13, 1}, {12, 2}}, {{kOwn, 1}, {"ann", 3}}));
        rig.advance(3.0);
        send(t, board({{11, 3}, {10, 4}, {1, 2}, {2, 1}, {7, 3}}));
        rig.advance(2.5);
        auto result = std::make_unique<Message>(265);
        result->addString(49, std::string("ann") + '\0' + std::string("\x00\x00\x03\xE8\x00\x00\x00\x00", 8));
        result->addString(39, std::string("ann") + '\0' + '\x01' + '\x02' + cardBytes({{9, 1}, {9, 2}}));
        send(t, std::move(result));
        const BettingSeat* seat = t->seatOf("ann");
        rig.advance(0.2);
        // Out past its rest, on its way back.
        EXPECT_GT(c.way * (seat->handMark->getPositionX() - seat->avatar->getPositionX()), 115);
        rig.advance(0.15);
        EXPECT_FLOAT_EQ(seat->handMark->getPositionX(), seat->avatar->getPositionX() + c.way * 110);
        // Under the hole cards' row, which stays legible.
        EXPECT_FLOAT_EQ(seat->handMark->getPositionY(), seat->avatar->getPositionY() - 50);
        EXPECT_EQ(seat->handMark->getFrameName(), "img_doi.png");
    }
}

// A bet takes the record's balance down to 0 and never round past it; the bet totals are held in
// 64 bits on the seat and in the pot, the record's 32-bit total capped; the next start clears it.
TEST_F(PokerPlayTest, BetsLeaveNoBalanceBelowZeroAndTotalsAboveThirtyTwoBits) {
    const struct {
        uint32_t balance;
        uint32_t first, second;
        uint64_t total;
        uint32_t recorded;
    } kCases[] = {
        {1000, 300, 900, 1200, 1200},
        {4000000000u, 3000000000u, 3000000000u, 6000000000ull, UINT32_MAX},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.balance);
        UserInfo::getInstance()->setRoomLevel(3);
        auto* t = static_cast<PokerScene*>(join(11, {{kOwn, 0, true}, {"ann", 2, false, false, c.balance}}));
        send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 3}}));
        send(t, bet("ann", kOwn, 2, c.first));
        send(t, bet("ann", kOwn, 2, c.second));
        const auto ann = std::find_if(t->getPlayers().begin(), t->getPlayers().end(),
                                      [](const StructTaLaPlayer& p) { return p.userName == "ann"; });
        ASSERT_NE(ann, t->getPlayers().end());
        EXPECT_EQ(ann->balance, 0u) << "no wrap to about four thousand million";
        EXPECT_EQ(ann->stake, c.recorded);
        EXPECT_EQ(t->seatOf("ann")->avatar->getMoney(), 0u);
        EXPECT_EQ(t->seatOf("ann")->avatar->getBetsMoney(), c.total);
        rig.advance(3.0);
        EXPECT_EQ(t->state().pot, c.total);
        EXPECT_EQ(t->screen().potLabel->getString(), WSupport::convertMoneyAndAddDot64(c.total));
        send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 3}}));
        EXPECT_EQ(ann->stake, 0u) << "a game's own bet total";
    }
}

// Poker's chips fly into the pot area from y 190 (Lieng's from 200) to 239, x 370 to 429.
TEST_F(PokerPlayTest, ChipsLandInPokersPotArea) {
    PokerScene* t = seated({{"ann", 2}});
    send(t, startOf({kAceSpades, kKingHearts}, {{kOwn, 1}, {"ann", 3}}));
    for (int i = 0; i < 20; ++i)
        send(t, bet(i % 2 ? kOwn : "ann", i % 2 ? "ann" : kOwn, 1, 100));
    rig.advance(3.0);
    float lowest = 240;
    for (const MoneyFlight& chip : t->pools().tableChips) {
        const engine::Vec2 at = chip.node->getPosition();
        EXPECT_TRUE(at.x >= 370 && at.x <= 429 && at.y >= 190 && at.y <= 239) << at.x << "," << at.y;
        lowest = std::min(lowest, at.y);
    }
    EXPECT_LT(lowest, 200) << "the Poker area reaches below Lieng's";
    EXPECT_EQ(t->state().pot, 2000u);
}

}  // namespace
