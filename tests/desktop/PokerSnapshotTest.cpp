// A Poker game as the window paints it, six seats filled: the deal with the regency badges, a
// turn after the flop (the community row, the own buttons, the bets on the seats), and the
// showdown (every hand turned with its category picture and text); no card over a seat's name or
// money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/support/BettingSnapshot.h"
#include "tables/betting/PokerScene.h"

namespace {

using namespace betting_snapshot;

class PokerSnapshot : public TableSnapshot<PokerScene> {
public:
    void SetUp() override { open(11); }

    void start() {
        auto message = std::make_unique<Message>(260);
        std::string players;
        const char regency[] = {1, 2, 3, 0, 0, 0};
        for (const Seated& p : kSix)
            players += std::string(p.user) + '\0' + regency[p.seat];
        message->addString(39, players);
        message->addString(46, cardBytes({{12, 4}, {1, 1}}));
        message->addUInt32(47, 20);
        message->addUInt32(32, 42);
        push(std::move(message));
    }
};

TEST_F(PokerSnapshot, TheDealAFlopTurnAndTheShowdown) {
    start();
    // Past the own cards' turn, (3n + 2) x 0.2 s + 0.3 s: mid-turn they stand edge-on.
    rig.advance(4.6);
    paint("poker-deal.png");
    for (CardItem* card : table->holesOf(0))
        EXPECT_FALSE(card->isFaceDown());
    auto* dealer = dynamic_cast<PokerAvatar*>(table->seatAt(0)->avatar);
    ASSERT_NE(dealer, nullptr);
    EXPECT_TRUE(dealer->getRegencyBadge()->isVisible());
    expectNamesClearOf(table->holeCards());
    // The blinds, the flop, the own turn.
    for (const char* user : {"ann", "binh"}) {
        auto blind = std::make_unique<Message>(269);
        blind->addString(4, user);
        blind->addUInt8(54, 4);
        blind->addUInt32(18, std::string(user) == "ann" ? 5000 : 10000);
        push(std::move(blind));
    }
    auto flop = std::make_unique<Message>(271);
    flop->addString(46, cardBytes({{1, 2}, {7, 2}, {13, 3}}));
    push(std::move(flop));
    auto turn = std::make_unique<Message>(269);
    turn->addString(52, "demo_player");
    turn->addUInt32(18, 0);
    turn->addUInt32(47, 20);
    push(std::move(turn));
    rig.advance(3.0);
    paint("poker-turn.png");
    EXPECT_EQ(table->communityCount(), 3);
    EXPECT_TRUE(table->screen().call->isVisible());
    expectNamesClearOf(table->holeCards());

    auto result = std::make_unique<Message>(265);
    std::string lines, hands;
    const StructCard cards[6][2] = {{{12, 4}, {1, 1}},  {{9, 1}, {9, 2}},   {{7, 1}, {7, 3}},
                                    {{11, 1}, {12, 2}}, {{10, 2}, {10, 3}}, {{4, 4}, {6, 2}}};
    for (const Seated& p : kSix) {
        const int32_t change = p.seat == 2 ? 50000 : -10000;
        lines += std::string(p.user) + '\0' + be32(1250000 - p.seat * 100000 + change) +
                 be32(static_cast<uint32_t>(change));
        hands +=
            std::string(p.user) + '\0' + '\x01' + '\x02' + cardBytes({cards[p.seat][0], cards[p.seat][1]});
    }
    result->addUInt8(48, 0);
    result->addString(49, lines);
    result->addString(39, hands);
    push(std::move(result));
    rig.advance(1.15);
    paint("poker-result.png");
    for (const BettingSeat& seat : table->seatSlots()) {
        ASSERT_NE(seat.avatar, nullptr);
        EXPECT_TRUE(seat.handMark->isVisible()) << seat.userName;
    }
    EXPECT_EQ(table->seatOf("binh")->handMark->getFrameName(), "img_samco.png");
    expectNamesClearOf(table->holeCards());
}

}  // namespace
