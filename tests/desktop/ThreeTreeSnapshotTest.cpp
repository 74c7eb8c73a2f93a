// The Ba Cay table as the window paints it: waiting with the stakes on the seats and the chickens
// of the side pot's members, the deal, the turned hands with their points pictures and marks, and
// the result with its labels and the winner's flapping chicken; the seats apart from each other and
// from the buttons, the stakes and the chickens on their seats.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/betting/ThreeTreeScene.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

// One player's whole game in a single record. The join reply, the deal, the turned hands and the
// result are all built from it, so the stages of the test cannot disagree about a player. The
// balance is the one before the game, and change is signed because a loss is negative.
struct Seated {
    const char* user;
    const char* name;
    uint8_t seat;
    bool host;
    uint32_t balance;
    uint32_t stake;
    std::vector<StructCard> hand;
    int32_t change;
};

// The first entry must stay demo_player, because the deal message sends kSix[0].hand as the
// player's own cards. Exactly one entry is the host, whose stake label is expected to be hidden.
// Binh's 3000000000 is above 2147483647, the largest signed 32-bit value, so a balance read as
// signed would show up as a wrong money label.
const std::vector<Seated> kSix = {
    {"demo_player", "Demo Player", 0, false, 1250000, 30000, {{4, 1}, {5, 3}, {9, 2}}, -30000},
    {"ann", "Ann Tran", 1, true, 84500, 10000, {{3, 1}, {3, 3}, {4, 2}}, 52000},
    {"binh", "Binh Le", 2, false, 3000000000u, 50000, {{7, 1}, {7, 2}, {7, 3}}, 50000},
    {"chi", "Nguyen Thi Minh Chi", 3, false, 500, 10000, {{5, 4}, {6, 4}, {7, 4}}, 10000},
    {"dung", "Dung Pham", 4, false, 72000, 20000, {{1, 2}, {4, 3}, {5, 1}}, -20000},
    {"em", "Em Vo", 5, false, 19100, 10000, {{12, 1}, {13, 2}, {1, 3}}, -10000},
};

// Three bytes per card in the order number, suit, flag, with no separator or count, so a hand of
// three takes nine bytes. The braces build a string of exactly three characters, which keeps zero
// bytes that a C string would end at.
std::string cardBytes(const std::vector<StructCard>& cards) {
    std::string bytes;
    for (const StructCard& c : cards)
        bytes +=
            std::string{static_cast<char>(c.number), static_cast<char>(c.suit), static_cast<char>(c.flag)};
    return bytes;
}

// Highest byte first, each cast keeping the low eight bits of the shifted value. For example 30000
// is 0x7530 and becomes the bytes 00 00 75 30.
std::string bigEndian(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

// The user's name, room level and game id are set before the scene is created, and the scene is on
// the stage and has run a frame before the join reply reaches it. The chicken argument is a
// comma-separated list of user names, sent as it stands. The table is returned with all the given
// players seated.
ThreeTreeScene* openAt(engine::TestRig& rig, const std::vector<Seated>& players, const std::string& chicken) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    user->setUserName("demo_player");
    user->setRoomLevel(3);
    user->setGameId(ThreeTreeScene::kGameId);
    user->setRechacInGameStatus(1);
    ThreeTreeScene* table = ThreeTreeScene::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    // The same catalogue entry supplies both the form of the player records and the id of the join
    // reply, so the packet is laid out the way the test server would send it.
    const testserver::GameInfo* info = testserver::HallCatalogue::game(ThreeTreeScene::kGameId);
    std::string packed;
    for (const Seated& p : players) {
        testserver::SeatedPlayer seated;
        seated.userName = p.user;
        seated.fullName = p.name;
        seated.seat = p.seat;
        seated.host = p.host;
        seated.balance = p.balance;
        seated.bet = p.stake;
        // Seats 1 and 4 get level 3 and the others 0, so the picture shows both kinds of seat.
        seated.vipLevel = p.seat % 3 == 1 ? 3 : 0;
        packed += testserver::HallCatalogue::packPlayer(seated, info->form);
    }
    mp::protocol::MpMessage reply(info->joinReply);
    reply.addUInt32(1, 0);
    reply.addUInt8(37, 1);
    reply.addUInt32(18, 10000);
    reply.addUInt32(55, 1000);
    reply.addString(39, packed);
    reply.addUInt32(32, 42);
    reply.addString(79, chicken);
    table->executeJoinTable(ThreeTreeScene::JoinReply(reply));
    rig.advance(1.2);
    return table;
}

// World box of a node, which must have a parent because its position is converted from the
// parent's space. The anchor is a fraction of the size, so a 100 by 40 node at (200, 100) with
// anchor (0.5, 0.5) has its corner at (150, 80). Only the node's own scale enters the size.
engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize() * node->getScale();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    const engine::Vec2 anchor = node->getAnchorPoint();
    return engine::Rect(at.x - size.width * anchor.x, at.y - size.height * anchor.y, size.width, size.height);
}

// The seat widgets, with their stake labels, lie apart from each other and from the buttons.
void expectApart(ThreeTreeScene* table) {
    std::vector<engine::Rect> seats;
    for (const ThreeTreeSeat& seat : table->seatSlots()) {
        if (seat.avatar && seat.avatar->isVisible()) {
            seats.push_back(boxOf(seat.avatar));
            // The label goes in as a box of its own, so it must also keep clear of the avatar it
            // belongs to, not just of the other seats.
            if (seat.avatar->getStakeLabel()->isVisible())
                seats.push_back(boxOf(seat.avatar->getStakeLabel()));
        }
    }
    // Starting j at i + 1 compares each pair once and never a box with itself. Six avatars and
    // five stake labels make 11 boxes and 55 pairs.
    for (size_t i = 0; i < seats.size(); ++i)
        for (size_t j = i + 1; j < seats.size(); ++j)
            EXPECT_FALSE(seats[i].intersects(seats[j])) << i << " and " << j;
    const ThreeTreeScreen& screen = table->screen();
    for (const WButtonSprite* button : {screen.ready, screen.sit, screen.next, screen.stake, screen.chicken,
                                        screen.turnCards, table->getLeaveButton(), table->getChatButton()}) {
        // Which buttons show depends on the stage of the game, and a hidden one may share its
        // place with a seat.
        if (!button->isVisible())
            continue;
        for (const engine::Rect& seat : seats)
            EXPECT_FALSE(seat.intersects(boxOf(button))) << button->getFrameName();
    }
}

void write(engine::TestRig& rig, desktop::Snapshot& snapshot, const char* file) {
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
}

TEST(ThreeTreeSnapshot, WaitingDealtTurnedAndTheResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    ThreeTreeScene* table = openAt(rig, kSix, "demo_player,binh,chi");
    write(rig, snapshot, "bacay-waiting.png");
    // The texts come from what was really drawn, so the check below fails for a money label that
    // holds the right string but is not painted.
    const std::vector<std::string> texts = rig.drawnTexts();
    for (const Seated& p : kSix) {
        const ThreeTreeSeat* seat = table->seatOf(p.user);
        ASSERT_NE(seat, nullptr) << p.user;
        EXPECT_NE(std::find(texts.begin(), texts.end(), seat->avatar->getMoneyLabel()->getString()),
                  texts.end())
            << p.user;
        EXPECT_EQ(seat->avatar->getStakeLabel()->isVisible(), !p.host) << p.user;
    }
    EXPECT_TRUE(table->seatOf("binh")->avatar->getChicken()->isVisible());
    EXPECT_FALSE(table->seatOf("ann")->avatar->getChicken()->isVisible());
    expectApart(table);

    // Only the player's own three cards are in the deal; the other hands become known with the
    // turn messages below. Field 32 repeats the 42 of the join reply.
    auto deal = std::make_unique<mp::protocol::MpMessage>(260);
    deal->addString(46, cardBytes(kSix[0].hand));
    deal->addUInt32(32, 42);
    table->executePacket(std::move(deal));
    // Three cards for six players are 18 deal steps; the flight time lets the last card land, and
    // 0.2 seconds are left over as a margin.
    rig.advance(3 * 6 * ThreeTreeScene::kDealStep + ThreeTreeScene::kDealFlight + 0.2);
    write(rig, snapshot, "bacay-dealt.png");
    expectApart(table);

    for (const Seated& p : kSix) {
        auto turned = std::make_unique<mp::protocol::MpMessage>(264);
        turned->addString(4, p.user);
        turned->addString(46, cardBytes(p.hand));
        table->executePacket(std::move(turned));
    }
    rig.advance(0.5);
    write(rig, snapshot, "bacay-turned.png");
    for (const Seated& p : kSix)
        EXPECT_TRUE(table->seatOf(p.user)->points->isVisible()) << p.user;

    auto result = std::make_unique<mp::protocol::MpMessage>(265);
    std::string records;
    // Each record is the name, a zero byte, the new balance and the change. The zero is added as a
    // char, since a "\0" literal would append nothing. Losses rely on unsigned wrap-around:
    // 1250000 plus -30000 cast to unsigned gives 1220000, and the change itself travels as
    // 0xFFFF8AD0.
    for (const Seated& p : kSix)
        records += std::string(p.user) + '\0' + bigEndian(p.balance + static_cast<uint32_t>(p.change)) +
                   bigEndian(static_cast<uint32_t>(p.change));
    result->addString(49, records);
    // The winner named here is one of the three members given to openAt, and that seat's chicken
    // is the one checked for the winner state.
    result->addString(169, "chi");
    table->executePacket(std::move(result));
    rig.advance(3.2);
    write(rig, snapshot, "bacay-result.png");
    EXPECT_EQ(table->seatOf("chi")->avatar->getChickenState(), ThreeTreeAvatar::kChickenWinner);
    for (const Seated& p : kSix)
        EXPECT_TRUE(table->seatOf(p.user)->score->isVisible()) << p.user;
}

}  // namespace
