// The Xi Dzach table as the window paints it with six players: the deal, the own turn with draw and
// stand, the host's turn with the versus buttons on the playing seats, a settlement of one with its
// money effect and the final result with the hands' points boards; the seats apart from each other
// and from the buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/betting/XidzachScene.h"
#include "tables/betting/support/MauBinhMessages.h"
#include "tools/testserver/HallCatalogue.h"

using maubinh_messages::packCards;
using Message = mp::protocol::MpMessage;

namespace {

// One player of the table. The hand is in deal order: the first two cards are the deal, and
// whatever follows is what turnsAround announces as draws on that player's turn.
struct Seated {
    const char* user;
    const char* name;
    uint8_t seat;
    uint32_t balance;
    std::vector<StructCard> hand;
};

// The order matters: each entry's index equals its seat, and the tests read kSix[0] as the own
// player and kSix[2] as Binh. Em's 2, 3, 4, 5 and 6 make three draws after the deal, while the own
// player and Ann have none. Binh's 3000000000 is above 2147483647, so it fits only an unsigned
// 32-bit balance.
const std::vector<Seated> kSix = {
    {"demo_player", "Demo Player", 0, 1250000, {{10, 4}, {8, 3}}},
    {"ann", "Ann Tran", 1, 84500, {{10, 1}, {8, 2}}},
    {"binh", "Binh Le", 2, 3000000000u, {{7, 1}, {7, 2}, {5, 3}}},
    {"chi", "Nguyen Thi Minh Chi", 3, 500, {{5, 4}, {6, 4}, {1, 4}}},
    {"dung", "Dung Pham", 4, 72000, {{13, 2}, {12, 1}, {5, 1}}},
    {"em", "Em Vo", 5, 19100, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
};

// Builds the table through a join reply, with the user's state filled in before the scene is
// created. ownHost decides who hosts, and with it whether the own turn offers draw and stand or
// the versus buttons. The scene is handed to the rig's stage, so the rig must outlive the use of
// the returned pointer.
XidzachScene* openAt(engine::TestRig& rig, bool ownHost) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    user->setUserName("demo_player");
    user->setRoomLevel(3);
    user->setGameId(XidzachScene::kGameId);
    user->setRechacInGameStatus(1);
    XidzachScene* table = XidzachScene::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    const testserver::GameInfo* info = testserver::HallCatalogue::game(XidzachScene::kGameId);
    std::string packed;
    for (const Seated& p : kSix) {
        testserver::SeatedPlayer seated;
        seated.userName = p.user;
        seated.fullName = p.name;
        seated.seat = p.seat;
        // Exactly one seat hosts: the own seat 0, or Chi's seat 3.
        seated.host = ownHost ? p.seat == 0 : p.seat == 3;
        seated.balance = p.balance;
        // Seats 1 and 4 get level 3 and the others 0, so both kinds of seat are in the pictures.
        seated.vipLevel = p.seat % 3 == 1 ? 3 : 0;
        // The packed players are joined back to back in seat order and travel as the single string
        // of field 39.
        packed += testserver::HallCatalogue::packPlayer(seated, info->form);
    }
    Message reply(info->joinReply);
    reply.addUInt32(1, 0);
    reply.addUInt8(37, 1);
    reply.addUInt32(18, 10000);
    reply.addUInt32(55, 1000);
    reply.addString(39, packed);
    reply.addUInt32(32, 42);
    table->executeJoinTable(XidzachScene::JoinReply(reply));
    rig.advance(1.5);
    return table;
}

// The start message names all six players but carries cards for the own one alone, 10 and 8; the
// other hands stay unknown to the scene until a settlement brings them.
std::unique_ptr<Message> start() {
    auto message = std::make_unique<Message>(260);
    std::string listed;
    // Each name is followed by two NUL characters, appended one by one because a NUL inside a
    // literal would end the string there.
    for (const Seated& p : kSix)
        listed += std::string(p.user) + '\0' + '\0';
    message->addString(39, listed);
    message->addString(46, packCards(kSix[0].hand));
    message->addUInt32(32, 42);
    return message;
}

// Passes the turn from one player to the next. A null ended leaves field 4 out, as for the first
// turn, when nobody has finished yet.
std::unique_ptr<Message> turn(const char* ended, const char* next) {
    auto message = std::make_unique<Message>(264);
    if (ended)
        message->addString(4, ended);
    message->addString(52, next);
    message->addUInt32(47, 20);
    return message;
}

// Announces a draw by name only, with no card in the message.
std::unique_ptr<Message> drawn(const char* user) {
    auto message = std::make_unique<Message>(262);
    message->addString(4, user);
    return message;
}

// After the deal, each other player's turn with his draws, up to the own turn.
void turnsAround(engine::TestRig& rig, XidzachScene* table) {
    // Null for Ann's turn, then the previous player: the messages run null to ann, ann to binh,
    // and so on until em to demo_player.
    const char* ended = nullptr;
    for (const Seated& p : kSix) {
        if (p.seat == 0)
            continue;
        table->executePacket(turn(ended, p.user));
        // Starts at 2 because the deal already gave two cards: Ann draws none, Binh, Chi and Dung
        // one each, Em three. A player without draws takes no simulated time.
        for (size_t k = 2; k < p.hand.size(); ++k) {
            table->executePacket(drawn(p.user));
            rig.advance(0.6);
        }
        ended = p.user;
    }
    table->executePacket(turn(ended, "demo_player"));
    rig.advance(0.6);
}

// The node's box in world coordinates, found by moving back from its anchor: a 100 by 40 node
// anchored at its middle on (200, 100) starts at (150, 80). Only the node's own scale is counted,
// not its ancestors', and it must have a parent.
engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize() * node->getScale();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    const engine::Vec2 anchor = node->getAnchorPoint();
    return engine::Rect(at.x - size.width * anchor.x, at.y - size.height * anchor.y, size.width, size.height);
}

// The seats lie apart from each other and from the shown buttons; each seat's cards keep off the
// other seats.
void expectApart(XidzachScene* table) {
    std::vector<engine::Rect> seats;
    for (const XidzachSeat& seat : table->seats())
        seats.push_back(boxOf(seat.avatar->getFrame()));
    // j starts after i, so each pair is compared once and no seat with itself.
    for (size_t i = 0; i < seats.size(); ++i)
        for (size_t j = i + 1; j < seats.size(); ++j)
            EXPECT_FALSE(seats[i].intersects(seats[j])) << i << " and " << j;
    // A hidden button is skipped, as it may keep a place that a seat covers.
    for (const WButtonSprite* button : {table->leftButton(), table->rightButton()}) {
        if (!button->isVisible())
            continue;
        for (const engine::Rect& seat : seats)
            EXPECT_FALSE(seat.intersects(boxOf(button)));
    }
    for (size_t s = 0; s < table->seats().size(); ++s) {
        for (MauBinhCard* card : table->seats()[s].avatar->getCards()) {
            for (size_t other = 0; other < seats.size(); ++other) {
                // A player's cards may overlap his own seat.
                if (other == s)
                    continue;
                EXPECT_FALSE(seats[other].intersects(boxOf(card)))
                    << "a card of seat " << s << " on " << other;
            }
        }
    }
}

void write(engine::TestRig& rig, desktop::Snapshot& snapshot, const char* file) {
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
}

// Chi hosts here, so the own player gets an ordinary turn. The first picture is taken 0.45 seconds
// into the deal, and the remaining 1.6 seconds run before any turn message arrives.
TEST(XidzachSnapshot, TheDealTheOwnTurnAndThePlayersResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    XidzachScene* table = openAt(rig, false);
    table->executePacket(start());
    rig.advance(0.45);
    write(rig, snapshot, "xidzach-deal.png");
    rig.advance(1.6);
    turnsAround(rig, table);
    // The own turn on 18: draw and stand.
    EXPECT_TRUE(table->leftButton()->isVisible());
    EXPECT_TRUE(table->rightButton()->isVisible());
    write(rig, snapshot, "xidzach-own-turn.png");
    expectApart(table);
}

TEST(XidzachSnapshot, TheHostsTurnItsVersusOfOneAndTheFinalResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    XidzachScene* table = openAt(rig, true);
    table->executePacket(start());
    rig.advance(2.0);
    turnsAround(rig, table);
    int versus = 0;
    for (const XidzachSeat& seat : table->seats())
        versus += seat.versus && seat.versus->isVisible();
    // Every seat but the host's own; a seat without a versus button counts as 0.
    EXPECT_EQ(versus, 5);
    write(rig, snapshot, "xidzach-host-turn.png");
    expectApart(table);

    // A versus with Binh (19 against the host's 18): his hand and his win on his seat.
    table->sendVersusRequest(2);
    // The money follows from the starting balances: 3000000000 + 10000 for Binh and 1250000 -
    // 10000 for the host.
    auto one = maubinh_messages::settlement(
        {{"binh", 1, kSix[2].hand}, {"demo_player", 1, kSix[0].hand}},
        {{49, {{"binh", 3000010000u, 10000}, {"demo_player", 1240000, -10000}}}});
    // Field 48 is 0 for this settlement of one player and 1 for the final one below.
    one->addUInt8(48, 0);
    table->executePacket(std::move(one));
    rig.advance(2.1);
    write(rig, snapshot, "xidzach-versus.png");

    std::vector<maubinh_messages::Hand> hands;
    std::vector<maubinh_messages::Settled> money;
    // Ann ties at 18, Chi's 21 and Em's five small cards win, Dung is bust.
    const int32_t changes[] = {-10000, 0, 0, 10000, -10000, 10000};
    // Binh was settled above, so he is left out and his entry in changes is never read. The host's
    // -10000 is the sum of the rest: 10000 from Dung, less 10000 each to Chi and Em, with nothing
    // for Ann.
    for (const Seated& p : kSix) {
        if (p.seat == 2)
            continue;
        hands.push_back({p.user, 1, p.hand});
        money.push_back({p.user, p.balance, changes[p.seat]});
    }
    auto final = maubinh_messages::settlement(hands, {{49, money}});
    final->addUInt8(48, 1);
    table->executePacket(std::move(final));
    rig.advance(2.1);
    write(rig, snapshot, "xidzach-result.png");
    // This includes Binh, although the final message does not name him: his mark must still be
    // showing after it.
    for (const XidzachSeat& seat : table->seats())
        EXPECT_TRUE(seat.avatar->isShowMark());
    expectApart(table);
}

}  // namespace
