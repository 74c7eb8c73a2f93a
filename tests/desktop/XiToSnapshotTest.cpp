// A Xi To hand as the window paints it, six seats filled: the pick panel over the table with the
// two offered cards and its caption clear of them, a turn after the second deal (the shown cards,
// the tinted hole card, the own buttons), and the result (every hole card turned, each seat's
// category picture and text); no card over a seat's name or money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/support/BettingSnapshot.h"
#include "tables/betting/XiToScene.h"
#include "tables/betting/support/XiToMessages.h"

namespace {

using betting_snapshot::boxOf;
using betting_snapshot::kSix;
using betting_snapshot::Seated;

using namespace xito_messages;

// Each seat's five cards: the hole card, the shown one, then the three deals.
const StructCard kHands[6][5] = {
    {{12, 4}, {12, 1}, {12, 2}, {5, 3}, {9, 1}}, {{7, 1}, {7, 3}, {13, 3}, {2, 4}, {10, 2}},
    {{1, 2}, {11, 2}, {4, 2}, {8, 2}, {6, 2}},   {{3, 3}, {10, 1}, {10, 3}, {3, 4}, {6, 1}},
    {{13, 4}, {9, 2}, {11, 3}, {4, 1}, {2, 2}},  {{5, 1}, {6, 4}, {7, 2}, {8, 4}, {9, 3}},
};

std::vector<std::string> everybody() {
    std::vector<std::string> names;
    for (const Seated& p : kSix)
        names.push_back(p.user);
    return names;
}

class XiToSnapshot : public betting_snapshot::TableSnapshot<XiToScene> {
public:
    void SetUp() override { open(17); }

    // The deal of the first two cards: the own hole card second in the list, so it lies first.
    void dealAndPick() {
        push(startOf({kHands[0][1], kHands[0][0]}, everybody()));
        rig.advance(3 * 6 * 0.2 + 0.4 + 0.5);
    }

    // One card of deal d (1 to 3) to every seat but the folded one.
    void deal(int d, int folded = -1) {
        std::vector<std::string> names;
        std::vector<StructCard> cards;
        for (int s = 0; s < 6; ++s) {
            if (s == folded)
                continue;
            names.push_back(kSix[s].user);
            cards.push_back(StructCard(kHands[s][d + 1].number, kHands[s][d + 1].suit, 1));
        }
        push(dealOf(names, cards));
    }
};

TEST_F(XiToSnapshot, ThePickATurnAfterTheSecondDealAndTheResult) {
    dealAndPick();
    ASSERT_TRUE(table->pickPanelShown());
    paint("xito-pick.png");
    // The caption above both offered cards.
    const engine::Rect caption = boxOf(table->pickCaption());
    for (CardItem* card : table->ownHand()) {
        EXPECT_FALSE(caption.intersects(boxOf(card)));
        EXPECT_FALSE(card->isFaceDown());
    }

    push(pickOf("demo_player", kHands[0][1]));
    for (size_t s = 1; s < 6; ++s)
        push(pickOf(kSix[s].user, kHands[s][1]));
    deal(1);
    rig.advance(1.0);
    deal(2);
    rig.advance(1.0);
    push(betOf("", "ann", -1, 0));
    push(betOf("ann", "binh", 2, 20000));
    push(betOf("binh", "chi", 1, 20000));
    push(betOf("chi", "dung", 1, 20000));
    push(betOf("dung", "em", 0, 0));
    push(betOf("em", "demo_player", 1, 20000));
    rig.advance(3.0);
    paint("xito-turn.png");
    EXPECT_EQ(table->dealCount(), 2);
    EXPECT_TRUE(table->screen().call->isVisible());
    EXPECT_EQ(table->poolOf(0)[0]->getColor(), engine::Color3(255, 204, 102));
    expectNamesClearOf(table->pool());

    push(betOf("demo_player", "", 1, 20000));
    deal(3, 4);
    rig.advance(1.0);
    std::vector<Line> lines;
    for (size_t s = 0; s < 6; ++s) {
        const int32_t change = s == 0 ? 150000 : -30000;
        std::vector<StructCard> hand(std::begin(kHands[s]), std::end(kHands[s]));
        if (s == 4)
            hand.clear();  // dung folded: no hand shown
        lines.push_back({kSix[s].user, static_cast<uint32_t>(1250000 - s * 100000 + change), change, hand});
    }
    push(resultOf(lines));
    rig.advance(1.15);
    paint("xito-result.png");
    const char* pictures[] = {"img_samco.png", "img_doi.png", "img_thung.png",
                              "img_thu.png",   nullptr,       "img_sanh.png"};
    for (size_t s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        const BettingSeat* seat = table->seatAt(static_cast<int>(s));
        if (!pictures[s]) {
            EXPECT_FALSE(seat->handMark->isVisible());
            continue;
        }
        EXPECT_TRUE(seat->handMark->isVisible());
        EXPECT_EQ(seat->handMark->getFrameName(), pictures[s]);
        for (CardItem* card : table->poolOf(static_cast<int>(s)))
            EXPECT_FALSE(card->isFaceDown());
    }
    expectNamesClearOf(table->pool());
}

}  // namespace
