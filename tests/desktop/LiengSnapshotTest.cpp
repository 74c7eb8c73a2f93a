// A Lieng game as the window paints it, six seats filled: the deal with cards in flight and
// landed, the ante's labels rising, the own turn (the four buttons with the dim call, the turn
// ring, the ante's chips in the pot), and the result (every hand turned with its mark, the score
// labels, the pot's chips flying to the winner); no card, chip or label over a seat's name or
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
#include "tables/betting/LiengScene.h"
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

class LiengSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName("demo_player");
        user->setRoomLevel(3);
        user->setGameId(9);
        user->setBalanceGold(1250000);
        ASSERT_TRUE(snapshot.isValid());
        table = LiengScene::scene();
        rig.stage().replaceScene(table);
        rig.frame();
        const testserver::GameInfo* info = testserver::HallCatalogue::game(9);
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
        table->executeJoinTable(LiengScene::JoinReply(reply));
        rig.frame();
    }

    void push(std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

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

    void paint(const char* file) {
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    }

    // No card, chip or money label lies over a seat's name or money.
    void expectNamesClear() {
        std::vector<const engine::Node*> covers;
        for (const CardItem* card : table->cards()) {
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
    LiengScene* table = nullptr;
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
    expectNamesClear();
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
    expectNamesClear();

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
    expectNamesClear();
}

}  // namespace
