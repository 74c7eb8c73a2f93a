// A Lieng game as the window paints it, six seats filled: the deal with cards in flight and
// landed, the ante's labels rising, the own turn (the four buttons with the dim call, the turn
// ring, the ante's chips in the pot), and the result (every hand turned with its mark, the score
// labels, the pot's chips flying to the winner); no card, chip or label over a seat's name or
// money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/support/BettingSnapshot.h"
#include "tables/betting/LiengScene.h"

namespace {

using namespace betting_snapshot;

class LiengSnapshot : public TableSnapshot<LiengScene> {
public:
    void SetUp() override { open(9); }

    void start() {
        auto message = std::make_unique<Message>(260);
        std::string players;
        for (const Seated& p : kSix)
            players += std::string(p.user) + '\0' + '\0';
        message->addString(39, players);
        message->addString(46, cardBytes({{12, 4}, {1, 1}, {7, 3}}));
        message->addUInt32(47, 20);
        message->addUInt32(32, 42);
        push(std::move(message));
    }
};

TEST_F(LiengSnapshot, TheDealTheAnteTheTurnAndTheResult) {
    start();
    // 18 cards over 3.6 s: some landed, some in flight, some still at the centre.
    rig.advance(1.9);
    paint("lieng-deal.png");
    size_t shown = 0;
    for (const CardItem* card : table->cards())
        shown += card->isVisible();
    EXPECT_GT(shown, 6u);
    EXPECT_LT(shown, 18u);
    // The ante at 3n x 0.2 + 0.4 s; its labels set off from the seats.
    rig.advance(3 * 6 * 0.2 + 0.4 - 1.9 + 0.075);
    paint("lieng-ante.png");
    EXPECT_EQ(table->pools().flyingLabels.size(), 6u);
    expectNamesClearOf(table->cards());
    // Chips in the pot; the own turn opens.
    rig.advance(2.6);
    auto turn = std::make_unique<Message>(269);
    turn->addString(52, "demo_player");
    turn->addUInt32(18, 0);
    turn->addUInt32(47, 20);
    push(std::move(turn));
    rig.advance(3.0);
    paint("lieng-turn.png");
    EXPECT_EQ(table->screen().call->getOpacity(), 100);
    EXPECT_TRUE(table->screen().fold->isVisible());
    EXPECT_EQ(table->screen().potLabel->getString(), "60.000");
    expectNamesClearOf(table->cards());

    // The result: ann wins it all.
    auto result = std::make_unique<Message>(265);
    std::string lines, hands;
    const StructCard cards[6][3] = {{{12, 4}, {1, 1}, {7, 3}},  {{9, 1}, {9, 2}, {9, 3}},
                                    {{1, 2}, {2, 3}, {3, 4}},   {{11, 1}, {12, 2}, {11, 3}},
                                    {{10, 2}, {10, 3}, {5, 1}}, {{4, 4}, {6, 2}, {13, 1}}};
    for (const Seated& p : kSix) {
        const int32_t change = p.seat == 1 ? 50000 : -10000;
        lines += std::string(p.user) + '\0' + be32(1250000 - p.seat * 100000 + change) +
                 be32(static_cast<uint32_t>(change));
        hands += std::string(p.user) + '\0' + '\x01' + '\x03' +
                 cardBytes({cards[p.seat][0], cards[p.seat][1], cards[p.seat][2]});
    }
    result->addUInt8(48, 0);
    result->addString(49, lines);
    result->addString(39, hands);
    push(std::move(result));
    rig.advance(1.15);
    paint("lieng-result.png");
    for (const BettingSeat& seat : table->seatSlots()) {
        ASSERT_NE(seat.avatar, nullptr);
        EXPECT_TRUE(seat.handMark->isVisible()) << seat.userName;
        EXPECT_TRUE(seat.score->isVisible()) << seat.userName;
    }
    EXPECT_EQ(table->seatOf("ann")->handMark->getFrameName(), "img_sap.png");
    EXPECT_EQ(table->seatOf("ann")->score->getString(), "+50.000");
    expectNamesClearOf(table->cards());
}

}  // namespace
