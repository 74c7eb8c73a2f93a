// A Poker game as the window paints it, six seats filled: the deal with the regency badges, a
// turn after the flop (the community row, the own buttons, the bets on the seats), and the
// showdown (every hand turned with its category picture and text); no card over a seat's name or
// money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/betting/PokerScene.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

using Message = mp::protocol::MpMessage;

struct Seated {
    const char* user;
    const char* name;
    uint8_t seat;
};

const Seated kSix[] = {
    {"demo_player", "Demo Player", 0}, {"ann", "Ann Tran", 1},   {"binh", "Binh Le", 2},
    {"chi", "Nguyen Thi Minh Chi", 3}, {"dung", "Dung Pham", 4}, {"em", "Em Vo", 5},
};

std::string cardBytes(std::initializer_list<StructCard> cards) {
    std::string out;
    for (const StructCard& c : cards)
        out += std::string{static_cast<char>(c.number), static_cast<char>(c.suit), 0};
    return out;
}

std::string be32(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize() * node->getScale();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    return engine::Rect(at.x - size.width * node->getAnchorPoint().x,
                        at.y - size.height * node->getAnchorPoint().y, size.width, size.height);
}

class PokerSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName("demo_player");
        user->setRoomLevel(3);
        user->setGameId(11);
        user->setBalanceGold(1250000);
        ASSERT_TRUE(snapshot.isValid());
        table = PokerScene::scene();
        rig.stage().replaceScene(table);
        rig.frame();
        const testserver::GameInfo* info = testserver::HallCatalogue::game(11);
        std::string packed;
        for (const Seated& p : kSix) {
            testserver::SeatedPlayer seated;
            seated.userName = p.user;
            seated.fullName = p.name;
            seated.seat = p.seat;
            seated.host = p.seat == 0;
            seated.balance = 1250000 - p.seat * 100000;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        Message reply(info->joinReply);
        reply.addUInt32(1, 0);
        reply.addUInt8(37, 1);
        reply.addUInt32(18, 10000);
        reply.addUInt32(55, 1000);
        reply.addString(39, packed);
        reply.addUInt32(32, 42);
        table->executeJoinTable(PokerScene::JoinReply(reply));
        rig.frame();
    }

    void push(std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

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

    void paint(const char* file) {
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    }

    // No card, chip or money label lies over a seat's name or money.
    void expectNamesClear() {
        std::vector<const engine::Node*> covers;
        for (const CardItem* card : table->holeCards()) {
            if (card->isVisible())
                covers.push_back(card);
        }
        for (const MoneyFlight& chip : table->pools().tableChips) {
            if (chip.node->isVisible())
                covers.push_back(chip.node);
        }
        for (const MoneyFlight& label : table->pools().flyingLabels)
            covers.push_back(label.node);
        for (const BettingSeat& seat : table->seatSlots()) {
            if (!seat.avatar || !seat.avatar->isVisible())
                continue;
            for (const engine::Node* text :
                 {static_cast<const engine::Node*>(seat.avatar->getNameLabel()),
                  static_cast<const engine::Node*>(seat.avatar->getMoneyLabel())}) {
                const engine::Rect shown = boxOf(text);
                for (const engine::Node* cover : covers)
                    EXPECT_FALSE(shown.intersects(boxOf(cover)))
                        << seat.userName << " " << cover->getPositionX();
            }
        }
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    PokerScene* table = nullptr;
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
    expectNamesClear();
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
    expectNamesClear();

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
    expectNamesClear();
}

}  // namespace
