// The Xi To table on the rig, from notifies the test builds, on the manual clock: the first deal
// and its tags, the pick panel and what it sends, the picks, the face-up deals with the rounds
// after them, a fold in place, the result's hole cards and categories, the pick gate, the panel
// closing when the hand ends, restores of a running hand, the pool's bounds and a tournament start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "overlay/ToastLayer.h"
#include "tables/betting/XiToScene.h"
#include "tables/betting/support/BettingRig.h"
#include "tables/betting/support/XiToMessages.h"

namespace {

using namespace betting_rig;
using namespace xito_messages;

const StructCard kA{12, 4}, kB{1, 1};
const std::vector<std::string> kSix = {kOwn, "p1", "p2", "p3", "p4", "p5"};

class XiToPlay : public BettingRig {
public:
    // Six seats at level 3: the own player at server seat 0, so screen seat = server seat.
    XiToScene* six(const std::vector<Seated>& extra = {}) {
        std::vector<Seated> all{{kOwn, 0, true}};
        for (uint8_t s = 1; s < 6; ++s)
            all.push_back({kSix[s], s});
        all.insert(all.end(), extra.begin(), extra.end());
        return static_cast<XiToScene*>(join(17, all));
    }

    void send(XiToScene* table, std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    // Started with the own cards (A, B), dealt, the ante gone in and the panel up.
    XiToScene* dealtSix() {
        XiToScene* table = six();
        send(table, startOf({kA, kB}, kSix));
        rig.advance(3 * 6 * 0.2 + 0.4 + 0.5);
        return table;
    }

    // Every seat shows its card: the own pick is A.
    void allPicked(XiToScene* table) {
        send(table, pickOf(kOwn, kA));
        for (size_t s = 1; s < 6; ++s)
            send(table, pickOf(kSix[s], StructCard(static_cast<uint8_t>(s + 1), 2)));
        rig.advance(0.5);
    }

    void dealAll(XiToScene* table, uint8_t number) {
        std::vector<StructCard> cards;
        for (uint8_t s = 0; s < 6; ++s)
            cards.push_back(StructCard(number, static_cast<uint8_t>(s % 4 + 1), 1));
        send(table, dealOf(kSix, cards));
    }

    static size_t sentOfType(unsigned type) { return queuedOfType(type); }

    static const Message* lastSent(unsigned type) {
        for (const auto& message : MpClientManager::getInstance()->getQueuedMessages()) {
            if (message->getType() == type)
                return message.get();
        }
        return nullptr;
    }

    size_t plays(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }
};

// Two passes in table order: card k goes to the k mod 6-th seat, the own ones tagged k + 100 and
// kept in deal order; the right-hand seats lay leftwards under, the others rightwards on top.
TEST_F(XiToPlay, TheFirstDealLaysTwoPassesAndTagsTheOwnCards) {
    XiToScene* table = six();
    send(table, startOf({kA, kB}, kSix));
    EXPECT_EQ(table->handPlayerCount(), 6);
    EXPECT_EQ(table->nextPoolCard(), 12);
    rig.advance(11 * 0.2 + 0.45);
    const float cw = table->pool()[0]->getContentSize().width * 0.16f * 0.5f;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        CardItem* card = table->pool()[static_cast<size_t>(k)];
        const int s = k % 6;
        const int r = k / 6 + 1;
        const BettingAvatar* seat = table->seatAt(s)->avatar;
        const float half = seat->getContentSize().width * seat->getScale() / 2;
        const bool left = s == 1 || s == 2;
        const float x =
            left ? seat->getPositionX() - half - 10 - r * cw : seat->getPositionX() + half + 10 + r * cw;
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(card->isFaceDown());
        EXPECT_FLOAT_EQ(card->getPositionX(), x);
        EXPECT_FLOAT_EQ(card->getPositionY(), seat->getPositionY());
        EXPECT_EQ(card->getZOrder(), left ? 100 - k : 100 + k);
        EXPECT_EQ(card->getTag(), s == 0 ? 100 + k : s);
    }
    EXPECT_FALSE(table->pool()[12]->isVisible());
    ASSERT_EQ(table->ownHand().size(), 2u);
    // Pass 1 holds the second listed card.
    EXPECT_EQ(table->ownHand()[0]->getCardNumber(), kB.number);
    EXPECT_EQ(table->ownHand()[1]->getCardNumber(), kA.number);
    EXPECT_FALSE(table->pickPanelShown());
}

// After the ante the panel stands over the table: B on the left, A on the right, enlarged, face
// up; every tap sends 54 with that card; the exit button does nothing meanwhile.
TEST_F(XiToPlay, ThePickPanelOffersTheCardsAndEveryTapSendsTheRequest) {
    XiToScene* table = six();
    send(table, startOf({kA, kB}, kSix));
    rig.advance(3 * 6 * 0.2 + 0.3);
    EXPECT_FALSE(table->pickPanelShown());
    rig.advance(0.5);
    ASSERT_TRUE(table->pickPanelShown());
    EXPECT_EQ(table->pickCaption()->getString(), textOf("txt_xito_chon_bai_lat"));
    EXPECT_EQ(table->pickPanel()->getZOrder(), 994);
    const engine::Size size = table->getVisibleSize();
    const StructCard offered[] = {kB, kA};
    for (size_t i = 0; i < 2; ++i) {
        CardItem* card = table->ownHand()[i];
        EXPECT_EQ(card->getPosition(),
                  engine::Vec2(size.width / 2 + (i == 0 ? -70.0f : 70.0f), size.height / 2));
        EXPECT_FLOAT_EQ(card->getScale(), 0.4f);
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getZOrder(), 995);
        EXPECT_EQ(card->getCardNumber(), offered[i].number);
        EXPECT_EQ(card->getCardType(), offered[i].suit);
    }
    // The caption stands clear of the offered cards.
    const float cardTop = size.height / 2 + table->ownHand()[0]->getContentSize().height * 0.4f / 2;
    EXPECT_GT(table->pickCaption()->getPositionY() -
                  table->pickCaption()->getContentSize().height * table->pickCaption()->getScale() / 2,
              cardTop);
    ASSERT_TRUE(rig.tap(table->ownHand()[0]));
    const Message* pick = lastSent(54);
    ASSERT_NE(pick, nullptr);
    uint8_t number = 0, suit = 0;
    EXPECT_TRUE(pick->getUInt8(50, number));
    EXPECT_TRUE(pick->getUInt8(51, suit));
    EXPECT_EQ(number, kB.number);
    EXPECT_EQ(suit, kB.suit);
    // A second tap before the notify sends again.
    ASSERT_TRUE(rig.tap(table->ownHand()[0]));
    EXPECT_EQ(sentOfType(54), 2u);
    // The exit button, by a touch or by its own call, asks nothing and sounds nothing.
    const size_t clicks = plays("snd_button_clicked.mp3");
    rig.tap(table->getLeaveButton()->getPosition());
    rig.frame();
    table->getLeaveButton()->getFunction()();
    EXPECT_EQ(sentOfType(134), 0u);
    EXPECT_EQ(plays("snd_button_clicked.mp3"), clicks);
}

// The own pick notify: the shown card at position 2, white, drawn above; the hole card at
// position 1 tinted; both face up, both tagged with the own seat; the panel gone.
TEST_F(XiToPlay, TheOwnPickLaysTheShownCardOutsideAndTintsTheHoleCard) {
    for (size_t picked : {0u, 1u}) {
        SCOPED_TRACE(picked);
        XiToScene* table = dealtSix();
        CardItem* shown = table->ownHand()[picked];
        CardItem* hole = table->ownHand()[1 - picked];
        send(table, pickOf(kOwn, picked == 0 ? kB : kA));
        rig.advance(0.4);
        EXPECT_FALSE(table->pickPanelShown());
        EXPECT_EQ(table->pickPanel()->getPositionX(), table->getVisibleSize().width);
        EXPECT_EQ(shown->getPosition(), table->ownPlace(2));
        EXPECT_EQ(hole->getPosition(), table->ownPlace(1));
        EXPECT_EQ(shown->getColor(), engine::Color3(255, 255, 255));
        EXPECT_EQ(hole->getColor(), engine::Color3(255, 204, 102));
        EXPECT_GT(shown->getZOrder(), hole->getZOrder());
        EXPECT_FLOAT_EQ(shown->getScale(), 0.16f);
        for (CardItem* card : {shown, hole}) {
            EXPECT_FALSE(card->isFaceDown());
            EXPECT_EQ(card->getTag(), 0);
            EXPECT_FALSE(card->isTouchEnabled());
        }
        EXPECT_EQ(table->poolOf(0).size(), 2u);
    }
}

// The hall's time to show can end before the deal does: the own pick notify then lays the cards
// out at once, face up, and no panel comes after the ante.
TEST_F(XiToPlay, AnOwnPickBeforeThePanelLeavesNoPanel) {
    XiToScene* table = six();
    send(table, startOf({kA, kB}, kSix));
    rig.advance(0.5);
    send(table, pickOf(kOwn, kA));
    rig.advance(3 * 6 * 0.2 + 0.4);
    EXPECT_FALSE(table->pickPanelShown());
    ASSERT_EQ(table->poolOf(0).size(), 2u);
    for (CardItem* card : table->poolOf(0)) {
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->isFaceDown());
    }
    EXPECT_EQ(table->ownHand()[1]->getPosition(), table->ownPlace(2));
    EXPECT_EQ(table->ownHand()[0]->getPosition(), table->ownPlace(1));
}

// Another player's pick turns his later card with the deal sound; a user not at the table changes
// nothing.
TEST_F(XiToPlay, AnotherPlayersPickTurnsHisLaterCard) {
    XiToScene* table = dealtSix();
    const size_t sounds = plays("snd_deal_card.mp3");
    send(table, pickOf("p2", StructCard(9, 3)));
    send(table, pickOf("stranger", StructCard(5, 3)));
    CardItem* later = table->pool()[8];
    EXPECT_FALSE(later->isFaceDown());
    EXPECT_EQ(later->getCardNumber(), 9);
    EXPECT_EQ(later->getCardType(), 3);
    EXPECT_TRUE(table->pool()[2]->isFaceDown());
    EXPECT_EQ(plays("snd_deal_card.mp3"), sounds + 1);
    for (int k = 0; k < 12; ++k) {
        if (k != 8 && k % 6 != 0) {
            EXPECT_TRUE(table->pool()[static_cast<size_t>(k)]->isFaceDown()) << k;
        }
    }
}

// Each deal lays one face-up card per listed seat at position deal count + 2, all together; the
// first next player after it reads Check, later ones Call, and the call button is never dim.
TEST_F(XiToPlay, DealsLayCardsOutwardsAndTheRoundAfterEachOpensWithCheck) {
    XiToScene* table = dealtSix();
    allPicked(table);
    send(table, betOf("", kOwn, -1, 0));
    EXPECT_EQ(table->screen().callCaption->getString(), textOf("txt_lieng_give_increase"));
    EXPECT_EQ(table->screen().call->getOpacity(), 255);
    EXPECT_TRUE(table->screen().call->isTouchEnabled());
    send(table, betOf(kOwn, "p1", 1, 0));
    EXPECT_EQ(table->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_lieng_give_increase"));
    send(table, betOf("p1", kOwn, 1, 0));
    EXPECT_EQ(table->seatAt(1)->avatar->getStateLabel()->getString(), textOf("txt_lieng_follow"));
    EXPECT_EQ(table->screen().callCaption->getString(), textOf("txt_lieng_follow"));
    for (int deal = 1; deal <= 3; ++deal) {
        SCOPED_TRACE(deal);
        const int first = table->nextPoolCard();
        dealAll(table, static_cast<uint8_t>(deal + 6));
        EXPECT_EQ(table->dealCount(), deal);
        EXPECT_TRUE(table->checkLabel());
        EXPECT_EQ(table->nextPoolCard(), first + 6);
        rig.advance(0.45);
        for (int s = 0; s < 6; ++s) {
            CardItem* card = table->pool()[static_cast<size_t>(first + s)];
            EXPECT_EQ(card->getTag(), s);
            EXPECT_EQ(card->getPosition(), table->cardTarget(s, deal + 2)) << s;
            EXPECT_EQ(card->getZOrder(), s == 1 || s == 2 ? 100 - (first + s) : 100 + first + s);
            EXPECT_TRUE(card->isFaceDown());
        }
        rig.advance(0.35);
        for (int s = 0; s < 6; ++s)
            EXPECT_FALSE(table->pool()[static_cast<size_t>(first + s)]->isFaceDown()) << s;
        // The first to act is somebody else: the own turn after him reads Call.
        send(table, betOf("", "p3", -1, 0));
        EXPECT_FALSE(table->checkLabel());
        send(table, betOf("p3", kOwn, 1, 0));
        EXPECT_EQ(table->seatAt(3)->avatar->getStateLabel()->getString(), textOf("txt_lieng_give_increase"));
        EXPECT_EQ(table->screen().callCaption->getString(), textOf("txt_lieng_follow"));
        EXPECT_EQ(table->screen().call->getOpacity(), 255);
        send(table, betOf(kOwn, "", 1, 0));
    }
    EXPECT_EQ(table->poolOf(0).size(), 5u);
}

// A fold at the second deal turns exactly the four cards of that seat face down where they lie,
// also when it comes before the last card dealt has turned up.
TEST_F(XiToPlay, AFoldAtTheSecondDealTurnsExactlyFourCardsInPlace) {
    for (double settle : {1.0, 0.1}) {
        SCOPED_TRACE(settle);
        XiToScene* table = dealtSix();
        allPicked(table);
        dealAll(table, 7);
        rig.advance(1.0);
        dealAll(table, 8);
        rig.advance(settle);
        const std::vector<CardItem*> held = table->poolOf(4);
        ASSERT_EQ(held.size(), 4u);
        send(table, betOf("p4", "p5", 0, 0));
        rig.advance(1.0);
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_TRUE(held[i]->isFaceDown()) << i;
            EXPECT_EQ(held[i]->getPosition(), table->cardTarget(4, static_cast<int>(i) + 1)) << i;
        }
        EXPECT_FALSE(table->poolOf(5)[3]->isFaceDown());
    }
}

// The result turns every other seat's hole card to the entry's first card and shows the category
// of the seat's five cards; a seat listed with other than five cards shows none.
TEST_F(XiToPlay, TheResultTurnsHoleCardsAndShowsEachCategory) {
    XiToScene* table = dealtSix();
    send(table, pickOf(kOwn, kA));
    // p1 to p4 show a seven; p5 folds at the second deal.
    for (size_t s = 1; s < 6; ++s)
        send(table, pickOf(kSix[s], StructCard(7, static_cast<uint8_t>(s % 4 + 1))));
    dealAll(table, 12);
    dealAll(table, 13);
    send(table, betOf("p5", "", 0, 0));
    send(table, dealOf({kOwn, "p1", "p2", "p3", "p4"},
                       {StructCard(12, 2, 1), StructCard(2, 1, 1), StructCard(7, 1, 1), StructCard(4, 4, 1),
                        StructCard(5, 1, 1)}));
    rig.advance(1.0);
    std::vector<Line> lines = {
        {kOwn, 2000, 1000, {kB, kA, {12, 1}, {13, 1}, {12, 2}}},
        {"p1", 500, -200, {{7, 2}, {7, 2}, {12, 2}, {13, 2}, {2, 1}}},
        {"p2", 500, -200, {{13, 1}, {7, 3}, {12, 3}, {13, 3}, {7, 1}}},
        {"p3", 500, -200, {{1, 3}, {7, 4}, {12, 4}, {13, 4}, {4, 4}}},
        {"p4", 500, -200, {{9, 2}, {7, 1}, {12, 1}, {13, 1}, {5, 1}}},
        {"p5", 500, -200, {{6, 3}, {7, 2}, {12, 2}, {13, 3}}},
    };
    send(table, resultOf(lines));
    rig.advance(0.35);
    EXPECT_TRUE(table->ownHand().empty());
    struct Expect {
        int seat;
        uint8_t hole;
        const char* picture;
        int category;
    };
    // The own five: the ace, three queens and a king.
    const Expect kExpected[] = {
        {0, 0, "img_samco.png", 4},   {1, 7, "img_doi.png", 2},     {2, 13, "img_thu.png", 3},
        {3, 1, "img_mauthau.png", 1}, {4, 9, "img_mauthau.png", 1},
    };
    for (const Expect& e : kExpected) {
        SCOPED_TRACE(e.seat);
        const std::vector<CardItem*> held = table->poolOf(e.seat);
        ASSERT_EQ(held.size(), 5u);
        for (CardItem* card : held)
            EXPECT_FALSE(card->isFaceDown());
        if (e.hole != 0) {
            EXPECT_EQ(held.front()->getCardNumber(), e.hole);
        }
        const BettingSeat* seat = table->seatAt(e.seat);
        EXPECT_TRUE(seat->handMark->isVisible());
        EXPECT_EQ(seat->handMark->getFrameName(), e.picture);
        // Beside the seat's row of cards (under it at the bottom seat), clear of every card.
        EXPECT_EQ(seat->handMark->getPosition(), table->markPlace(e.seat));
        EXPECT_NEAR(seat->handMark->getPositionX(), held[2]->getPositionX(), 0.01);
        const float markHalf = seat->handMark->getContentSize().height * 0.7f / 2;
        for (CardItem* card : table->pool()) {
            if (!card->isVisible())
                continue;
            const float cardHalfH = card->getContentSize().height * card->getScale() / 2;
            const float cardHalfW = card->getContentSize().width * card->getScale() / 2;
            const float markHalfW = seat->handMark->getContentSize().width * 0.7f / 2;
            const bool apartY = std::abs(card->getPositionY() - seat->handMark->getPositionY()) >=
                                cardHalfH + markHalf - 0.01f;
            const bool apartX = std::abs(card->getPositionX() - seat->handMark->getPositionX()) >=
                                cardHalfW + markHalfW - 0.01f;
            EXPECT_TRUE(apartX || apartY) << card->getTag();
        }
        EXPECT_EQ(seat->avatar->getStateLabel()->getString(),
                  textOf(("txt_maubinh_group" + std::to_string(e.category)).c_str()));
    }
    // The folded seat: four cards, its hole card turned, no category.
    EXPECT_EQ(table->poolOf(5).size(), 4u);
    EXPECT_EQ(table->poolOf(5).front()->getCardNumber(), 6);
    EXPECT_FALSE(table->seatAt(5)->handMark->isVisible());
}

// A hand that ends during the pick, a start notify or the own join reply takes the panel away.
TEST_F(XiToPlay, ThePanelClosesWhenTheHandEndsDuringThePick) {
    const char* roads[] = {"result", "start", "join reply"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        XiToScene* table = dealtSix();
        ASSERT_TRUE(table->pickPanelShown());
        if (std::string(road) == "result")
            send(table, resultOf({{kOwn, 1000, 0, {}}, {"p1", 1000, 0, {}}}));
        else if (std::string(road) == "start")
            send(table, startOf({kA, kB}, {kOwn, "p1"}));
        else
            send(table, reply(17, {{kOwn, 0, true}, {"p1", 1}}));
        EXPECT_FALSE(table->pickPanelShown());
        EXPECT_FALSE(table->pickPanel()->isVisible());
        for (CardItem* card : table->pool()) {
            EXPECT_FALSE(card->isTouchEnabled());
            EXPECT_LT(card->getZOrder(), 994);
        }
        // The exit button asks to leave again.
        table->getLeaveButton()->getFunction()();
        EXPECT_EQ(sentOfType(134), 1u);
        MpClientManager::getInstance()->disconnect(false);
    }
}

// A player who sat during a hand without cards skips the next panel, unless his own ready notify
// came first.
TEST_F(XiToPlay, ThePickGateSkipsOnePanelAfterSittingWithoutCards) {
    for (bool readyFirst : {false, true}) {
        SCOPED_TRACE(readyFirst);
        std::vector<Seated> all{{kOwn, 0, false}};
        all.push_back({"p1", 1, true, true, 1000, 1, 200, cardBytes({{0, 0, 0}, {5, 2, 1}, {9, 1, 1}})});
        all.push_back({"p2", 2, false, true, 1000, 1, 200, cardBytes({{0, 0, 0}, {6, 2, 1}, {8, 1, 1}})});
        auto* table = static_cast<XiToScene*>(join(17, all, 3));
        EXPECT_FALSE(table->pickGate());
        EXPECT_FALSE(table->state().playing);
        send(table, resultOf({{"p1", 1200, 200, {}}, {"p2", 800, -200, {}}}));
        if (readyFirst)
            send(table, notify(259, kOwn));
        send(table, startOf({kA, kB}, {kOwn, "p1", "p2"}));
        rig.advance(3 * 3 * 0.2 + 0.5);
        EXPECT_EQ(table->pickPanelShown(), readyFirst);
        EXPECT_TRUE(table->pickGate());
    }
}

// Restores of a running hand, each seen on entering.
TEST_F(XiToPlay, ARunningHandIsRestoredOnEntering) {
    const std::string two = cardBytes({{1, 1, 0}, {12, 4, 0}});
    const std::string four = cardBytes({{1, 1, 0}, {12, 4, 1}, {5, 2, 1}, {6, 2, 1}});
    const std::string otherFour = cardBytes({{0, 0, 0}, {3, 3, 1}, {8, 2, 1}, {9, 2, 1}});
    const std::string otherTwo = cardBytes({{0, 0, 0}, {0, 0, 0}});

    // A watcher at the second deal: every seat shows its hole card down and three up; the next
    // deal lays at position 5, under at the left-laying seats.
    {
        std::vector<Seated> all;
        for (uint8_t s = 0; s < 6; ++s)
            all.push_back({"w" + std::to_string(s), s, s == 0, true, 1000, 1, 300, otherFour});
        auto* table = static_cast<XiToScene*>(join(17, all, 3));
        EXPECT_FALSE(table->state().seated);
        EXPECT_EQ(table->dealCount(), 2);
        EXPECT_EQ(table->nextPoolCard(), 24);
        EXPECT_EQ(table->state().pot, 1800u);
        for (int s = 0; s < 6; ++s) {
            const std::vector<CardItem*> held = table->poolOf(s);
            ASSERT_EQ(held.size(), 4u);
            EXPECT_TRUE(held[0]->isFaceDown());
            for (int i = 1; i < 4; ++i)
                EXPECT_FALSE(held[static_cast<size_t>(i)]->isFaceDown());
            EXPECT_EQ(held[3]->getPosition(), table->cardTarget(s, 4));
        }
        std::vector<std::string> names;
        std::vector<StructCard> cards;
        for (uint8_t s = 0; s < 6; ++s) {
            names.push_back("w" + std::to_string(s));
            cards.push_back(StructCard(10, 1, 1));
        }
        send(table, dealOf(names, cards));
        rig.advance(0.45);
        for (int k = 24; k < 30; ++k) {
            CardItem* card = table->pool()[static_cast<size_t>(k)];
            const int s = card->getTag();
            EXPECT_EQ(card->getPosition(), table->cardTarget(s, 5)) << k;
            EXPECT_EQ(card->getZOrder(), s == 1 || s == 2 ? 100 - k : 100 + k) << k;
        }
    }
    // A rejoin with exactly two own cards: the panel at once, the cards tagged by their depth.
    {
        auto* table = static_cast<XiToScene*>(join(
            17, {{kOwn, 0, true, true, 1000, 4, 100, two}, {"p1", 1, false, true, 1000, 4, 100, otherTwo}},
            3));
        EXPECT_EQ(table->dealCount(), 0);
        EXPECT_TRUE(table->pickPanelShown());
        ASSERT_EQ(table->ownHand().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(table->ownHand()[i], table->pool()[i]);
            EXPECT_EQ(table->ownHand()[i]->getTag(), 100 + static_cast<int>(i));
            EXPECT_TRUE(table->ownHand()[i]->isTouchEnabled());
        }
        rig.advance(0.4);
        ASSERT_TRUE(rig.tap(table->ownHand()[1]));
        EXPECT_EQ(sentOfType(54), 1u);
        MpClientManager::getInstance()->disconnect(false);
    }
    // A rejoin with two own cards of which one is shown already: laid out as picked, no panel.
    {
        const std::string picked = cardBytes({{1, 1, 0}, {12, 4, 1}});
        auto* table = static_cast<XiToScene*>(join(
            17, {{kOwn, 0, true, true, 1000, 4, 100, picked}, {"p1", 1, false, true, 1000, 4, 100, otherTwo}},
            3));
        EXPECT_FALSE(table->pickPanelShown());
        ASSERT_EQ(table->ownHand().size(), 2u);
        EXPECT_EQ(table->ownHand()[1]->getPosition(), table->ownPlace(2));
        EXPECT_EQ(table->ownHand()[0]->getColor(), engine::Color3(255, 204, 102));
        EXPECT_EQ(table->poolOf(0).size(), 2u);
    }
    // A rejoin with four: all face up, the hole card tinted.
    {
        auto* table = static_cast<XiToScene*>(join(
            17, {{kOwn, 0, true, true, 1000, 1, 100, four}, {"p1", 1, false, true, 1000, 1, 100, otherFour}},
            3));
        EXPECT_EQ(table->dealCount(), 2);
        const std::vector<CardItem*> mine = table->poolOf(0);
        ASSERT_EQ(mine.size(), 4u);
        for (CardItem* card : mine)
            EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(mine[0]->getColor(), engine::Color3(255, 204, 102));
        EXPECT_EQ(mine[1]->getColor(), engine::Color3(255, 255, 255));
        EXPECT_FALSE(table->pickPanelShown());
    }
    // A seat without own cards, listed first: told so, not playing; the deal count is the hand's.
    {
        auto* table = static_cast<XiToScene*>(
            join(17, {{kOwn, 0, false}, {"p1", 1, true, true, 1000, 1, 100, otherFour}}, 3));
        EXPECT_EQ(lastToast(), textOf("txt_gaming_playing"));
        EXPECT_FALSE(table->state().playing);
        EXPECT_FALSE(table->pickGate());
        EXPECT_EQ(table->dealCount(), 2);
        EXPECT_TRUE(table->poolOf(0).empty());
    }
    // The first player in the hand holds a single card: the deal count stays at 0, not 255.
    {
        auto* table = static_cast<XiToScene*>(
            join(17, {{"p1", 1, true, true, 1000, 1, 100, cardBytes({{0, 0, 0}})}}, 3));
        EXPECT_EQ(table->dealCount(), 0);
    }
}

// Pool indices stay in the pool: a deal past the thirtieth card is dropped, and the pick search
// starts at the last card whatever the hand player count.
TEST_F(XiToPlay, CardsBeyondThePoolAreDropped) {
    XiToScene* table = dealtSix();
    allPicked(table);
    for (uint8_t deal = 1; deal <= 4; ++deal)
        dealAll(table, deal);
    EXPECT_EQ(table->nextPoolCard(), 30);
    EXPECT_EQ(table->dealCount(), 4);
    rig.advance(1.0);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(table->poolOf(s).size(), 5u) << s;
    // A restore listing six cards for each of six players fills the pool and drops the rest.
    std::vector<Seated> all;
    for (uint8_t s = 0; s < 6; ++s)
        all.push_back({"w" + std::to_string(s), s, false, true, 1000, 1, 100,
                       cardBytes({{0, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}})});
    auto* restored = static_cast<XiToScene*>(join(17, all, 3));
    EXPECT_EQ(restored->nextPoolCard(), 30);
    EXPECT_EQ(restored->dealCount(), 3);
    send(restored, pickOf("w5", StructCard(9, 9)));

    // A start listing twenty names: the search for a seat's later card starts at the pool's last
    // card and still finds it.
    XiToScene* listed = six();
    std::vector<std::string> names = kSix;
    for (int i = 0; i < 14; ++i)
        names.push_back("absent_" + std::to_string(i));
    send(listed, startOf({kA, kB}, names));
    EXPECT_EQ(listed->handPlayerCount(), 20);
    EXPECT_EQ(listed->nextPoolCard(), 12);
    send(listed, pickOf("p2", StructCard(9, 3)));
    EXPECT_FALSE(listed->pool()[8]->isFaceDown());
    EXPECT_EQ(listed->pool()[8]->getCardNumber(), 9);
}

// At a tournament table the start notify leaves the join reply's matches left on the badge.
TEST_F(XiToPlay, ATournamentStartLeavesTheMatchesLeftOfTheJoinReply) {
    XiToScene* table = static_cast<XiToScene*>(open(17));
    auto message = reply(17, {{kOwn, 0, true}, {"p1", 1}});
    message->addUInt8(105, 1);
    message->addUInt32(178, 7);
    message->addUInt32(107, 90);
    enter(table, *message);
    ASSERT_TRUE(table->state().tournament);
    ASSERT_NE(table->chrome().matchesLeftNumber, nullptr);
    EXPECT_EQ(table->chrome().matchesLeftNumber->getString(), "7");
    auto start = startOf({kA, kB}, {kOwn, "p1"});
    start->addUInt32(178, 3);
    send(table, std::move(start));
    rig.advance(0.5);
    EXPECT_EQ(table->chrome().matchesLeftNumber->getString(), "7");
    EXPECT_TRUE(table->chrome().matchesLeftNumber->isVisible());
    // The result's match countdown is held in one byte: 256 seconds is 0, which runs nothing and
    // never wraps to "04:15".
    auto result = resultOf({{kOwn, 1000, 0, {}}, {"p1", 1000, 0, {}}});
    result->addUInt32(107, 256);
    send(table, std::move(result));
    rig.advance(0.5);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->isScheduled(BettingScene::kMatchTimer));
    rig.advance(3.0);
    // 75 seconds count down as minutes and seconds.
    auto next = resultOf({{kOwn, 1000, 0, {}}, {"p1", 1000, 0, {}}});
    next->addUInt32(107, 75);
    send(table, std::move(next));
    rig.advance(1.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:14");
}

}  // namespace
