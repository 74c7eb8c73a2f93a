// The Xi Dzach table on the rig, from join replies and notifies built by the test: the seats turned
// about the own one and the ones left out, the marks of the hand values, the own turn's buttons by
// value, card count and host, drawn cards and the five-card cap, the deal's passes, the host's
// settlements, the money effect, the countdown, arrivals, departures, the host and the stake.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/XidzachScene.h"
#include "tables/betting/support/MauBinhMessages.h"
#include "tools/testserver/HallCatalogue.h"

using maubinh_messages::Hand;
using maubinh_messages::packCards;
using maubinh_messages::packSettled;
using maubinh_messages::Settled;
using Message = mp::protocol::MpMessage;

namespace {

// The own player's name. SetUp gives it to UserInfo and the join replies carry it in the own
// record, and the two must match, or the table finds no own seat to turn the others about.
constexpr const char* kOwn = "lan_pham";

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The newest toast stands at the back of the queue. With nothing waiting, the text on the label is
// taken instead, so a test reads the same toast whether or not it has already gone up.
std::string lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
}

// Gives the waiting messages of one type in the order they were queued. The pointers are borrowed
// from the client's queue and hold only as long as the messages stay in it. Nothing is taken out,
// so a second tap in the same test is found at index 1, behind the first.
std::vector<const Message*> queued(unsigned type) {
    std::vector<const Message*> found;
    for (const auto& message : MpClientManager::getInstance()->getQueuedMessages()) {
        if (message->getType() == type)
            found.push_back(message.get());
    }
    return found;
}

// Number 0 stands for a card that is not known to the viewer, and flag is the shown byte that
// reply writes into the record. The suit matters little to most cases, hence its default.
StructCard c(int number, int suit = 1, int flag = 0) {
    return StructCard(static_cast<uint8_t>(number), static_cast<uint8_t>(suit), static_cast<uint8_t>(flag));
}

// Two cards nobody but their holder sees.
const std::vector<StructCard> kBacks = {c(0, 0), c(0, 0)};

// One player of a join reply. The seat is the server's, not the one on the screen. No cards means
// the player sits at the table without being in the game, and an empty full name falls back to the
// user name.
struct Seated {
    std::string name;
    uint8_t seat;
    bool host = false;
    std::vector<StructCard> cards = {};
    bool ready = false;
    std::string fullName = "";
};

class XidzachTableTest : public ::testing::Test {
public:
    // UserInfo and the client manager are singletons that outlive a test, so what the table reads
    // from them is set anew before each one.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName(kOwn);
        user->setTokenId("token-1");
        user->setRoomLevel(3);
        user->setGameId(XidzachScene::kGameId);
        MpClientManager::getInstance()->disconnect(false);
    }

    // Builds the join reply as the hall would, one packed record after another in a single string.
    // The catalogue must list kGameId, because both the layout of the records and the type of the
    // reply come from its entry.
    static std::unique_ptr<Message> reply(const std::vector<Seated>& players, uint8_t roomState = 0,
                                          const std::string& current = "", uint32_t seconds = 0) {
        const testserver::GameInfo* info = testserver::HallCatalogue::game(XidzachScene::kGameId);
        std::string packed;
        for (const Seated& p : players) {
            testserver::SeatedPlayer seated;
            seated.userName = p.name;
            seated.fullName = p.fullName.empty() ? p.name : p.fullName;
            seated.seat = p.seat;
            seated.host = p.host;
            seated.ready = p.ready;
            seated.balance = 10000;
            seated.cards = packCards(p.cards);
            // packCards writes no flag: the shown byte goes in by hand.
            for (size_t k = 0; k < p.cards.size(); ++k)
                seated.cards[k * 3 + 2] = static_cast<char>(p.cards[k].flag);
            // The play state follows from the cards: a player with cards is in the game, one
            // without is only seated. ownTurn relies on this for carl, and the late arrival's test
            // for the own player.
            seated.playState = p.cards.empty() ? 0 : 1;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        auto message = std::make_unique<Message>(info->joinReply);
        message->addUInt32(1, 0);
        message->addUInt8(37, roomState);
        message->addUInt32(18, 500);
        message->addUInt32(55, 100);
        // Tag 4 names the player whose turn is running. Between games it is left out altogether
        // instead of being sent empty.
        if (!current.empty())
            message->addString(4, current);
        message->addUInt32(47, seconds);
        message->addString(39, packed);
        message->addUInt32(32, 17);
        return message;
    }

    // The scene goes on the stage and runs a frame before the reply reaches it, and one more frame
    // lays out the result. Each call puts up a new scene, so table and seat pointers from an
    // earlier join belong to a table that is no longer on the stage.
    XidzachScene* join(const std::vector<Seated>& players, uint8_t roomState = 0,
                       const std::string& current = "", uint32_t seconds = 0) {
        XidzachScene* scene = XidzachScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        const auto message = reply(players, roomState, current, seconds);
        scene->executeJoinTable(XidzachScene::JoinReply(*message));
        rig.frame();
        MpClientManager::getInstance()->disconnect(false);
        return scene;
    }

    // Without a user, tag 4 is missing from the message. The tests use that as a meaning of its
    // own: a 259 without a name is a refused ready, and a 264 without one opens the turns, as
    // nobody's turn has ended.
    static std::unique_ptr<Message> notify(unsigned type, const std::string& user = "") {
        auto message = std::make_unique<Message>(type);
        if (!user.empty())
            message->addString(4, user);
        return message;
    }

    // Each name is followed by two zero bytes, so "ann" takes five bytes in the list. Only the own
    // cards travel with the deal; for the other players the table has nothing but their names and
    // must lay backs.
    static std::unique_ptr<Message> start(const std::vector<std::string>& names,
                                          const std::vector<StructCard>& own) {
        auto message = notify(260);
        std::string listed;
        for (const std::string& name : names)
            listed += name + '\0' + '\0';
        message->addString(39, listed);
        message->addString(46, packCards(own));
        message->addUInt32(32, 18);
        return message;
    }

    // Tag 4 names the player whose turn ended and tag 52 the one who is next, with tag 47 holding
    // the seconds for the next one's ring.
    static std::unique_ptr<Message> turn(const std::string& ended, const std::string& next,
                                         uint32_t seconds = 20) {
        auto message = notify(264, ended);
        message->addString(52, next);
        message->addUInt32(47, seconds);
        return message;
    }

    // A card of number 0 leaves out tags 50 and 51, which is how the table hears of another
    // player's draw: it learns who drew, but not what.
    static std::unique_ptr<Message> drawn(const std::string& user, const StructCard& card) {
        auto message = notify(262, user);
        if (card.number != 0) {
            message->addUInt8(50, card.number);
            message->addUInt8(51, card.suit);
        }
        return message;
    }

    // Type 0 settles with single seats while the turns go on, and type 1 ends the game. Each money
    // entry holds the name, the new balance and the change, so {"ann", 10500, 500} is a win of 500
    // that leaves 10500.
    static std::unique_ptr<Message> result(uint8_t type, const std::vector<Hand>& hands,
                                           const std::vector<Settled>& money) {
        auto message = maubinh_messages::settlement(hands, {{49, money}});
        message->addUInt8(48, type);
        return message;
    }

    // The seat in tag 44 is the server's, so the table has to turn it about the own seat just as
    // it does with the records of a join.
    static std::unique_ptr<Message> arrival(const std::string& user, uint8_t seat,
                                            const std::string& fullName) {
        auto message = notify(256, user);
        message->addString(15, fullName);
        message->addUInt32(18, 4000);
        message->addUInt8(44, seat);
        return message;
    }

    // The table takes over the message. Only one frame runs afterwards, so a test that looks at
    // the end of a flight, a flip or a fade must advance the rig itself.
    void send(XidzachScene* table, std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    // A seat may have no versus button at all, so the pointer is tested before the visibility. A
    // hidden button and a missing one count the same.
    static int visibleVersus(XidzachScene* table) {
        int shown = 0;
        for (const XidzachSeat& seat : table->seats())
            shown += seat.versus && seat.versus->isVisible();
        return shown;
    }

    // The own turn at a running table: the own hand, the host flag; ann and bob in the game
    // (their hands hidden), carl seated but not playing.
    XidzachScene* ownTurn(const std::vector<StructCard>& hand, bool host) {
        // The own player sits at server seat 0, so screen seats equal server seats here: ann is 1,
        // bob 3 and carl 4. When the own player is not the host, bob is, which keeps exactly one
        // host at the table.
        std::vector<StructCard> own = hand;
        return join({{kOwn, 0, host, own},
                     {"ann", 1, false, kBacks},
                     {"bob", 3, !host, kBacks},
                     {"carl", 4, false, {}}},
                    3, kOwn, 20);
    }

    // The test framework builds a new fixture for each test, so each one gets its own rig with its
    // own stage and clock.
    engine::TestRig rig;
};

// ---- seats ----

TEST_F(XidzachTableTest, SeatsTurnAboutTheOwnOneAndASeatBeyondSixIsLeftOut) {
    // Seats 0 to 5 turn by (server - own + 6) % 6: server 1 seen from 2 gives 5, and server 5 seen
    // from 2 gives 3. The range must be checked before turning, because server 9 seen from 2 would
    // otherwise wrap round to screen seat 1.
    const struct {
        int server, own, screen;
    } kCases[] = {{0, 0, 0}, {5, 0, 5},  {0, 2, 4},  {1, 2, 5},   {2, 2, 0},
                  {5, 2, 3}, {6, 0, -1}, {9, 2, -1}, {255, 0, -1}};
    for (const auto& k : kCases)
        EXPECT_EQ(XidzachScene::screenSeatOf(k.server, k.own), k.screen) << k.server << " for " << k.own;

    // The own player is second in the list and sits at server seat 2, so neither the order of the
    // records nor seat 0 can pass for the own seat. ann turns to (0 - 2 + 6) % 6 = 4, bob to 3,
    // and far at seat 9 gets no place, which leaves three of four players.
    XidzachScene* table = join({{"ann", 0, true}, {kOwn, 2}, {"bob", 5}, {"far", 9}});
    EXPECT_EQ(table->state().ownServerSeat, 2);
    ASSERT_EQ(table->getPlayers().size(), 3u);
    EXPECT_EQ(table->getAvatarByName(kOwn), table->seats()[0].avatar);
    EXPECT_EQ(table->getAvatarByName("ann"), table->seats()[4].avatar);
    EXPECT_EQ(table->getAvatarByName("bob"), table->seats()[3].avatar);
    EXPECT_EQ(table->getAvatarByName("far"), nullptr);
    // A name without a seat still has a position, the one away from the table, so a caller needs
    // no special case for a player who was left out.
    EXPECT_EQ(table->getPositionByUserName("far"), engine::Vec2(XidzachScene::kAwayX, XidzachScene::kAwayY));
    // A record's seat byte holds its screen seat.
    EXPECT_EQ(table->getAvatarByName("ann")->getPositionRoom(), 4);
    // The sign for adding a player marks a free seat: it is hidden on the taken own seat and
    // visible on screen seat 1, which nobody holds.
    EXPECT_TRUE(table->seats()[0].avatar->getAddPlayer() &&
                !table->seats()[0].avatar->getAddPlayer()->isVisible());
    EXPECT_TRUE(table->seats()[1].avatar->getAddPlayer()->isVisible());
    // An arrival at server seat 8 is left out too.
    send(table, arrival("late", 8, "Late One"));
    EXPECT_EQ(table->getPlayers().size(), 3u);
    EXPECT_EQ(table->getAvatarByName("late"), nullptr);
}

// ---- marks ----

TEST_F(XidzachTableTest, EachHandValueShowsItsMarkOnTheSeat) {
    const std::string points = " " + textOf("txt_three_tree_mark_text");
    // The ace changes with the size of the hand. With two cards it is 11, so 1 and 5 make 16. With
    // three it is the best of 11, 10 and 1 that stays within 21: 5 + 6 takes 10 for 21, 9 + 9
    // takes 1 for 19, and 2 + 3 takes 11 for 16. With four it is 1, so 1 to 4 make 10. Values of
    // 100, 101 and 99 stand for special hands and not for sums; 99 is five cards within 21.
    const struct {
        std::vector<StructCard> hand;
        int value;
        std::string mark;
    } kCases[] = {
        {{c(1), c(13)}, 100, textOf("txt_xidzach_bingo1")},
        {{c(1), c(1, 2)}, 101, textOf("txt_xidzach_bingo2")},
        {{c(1), c(5)}, 16, "16" + points},
        {{c(5), c(6), c(1)}, 21, "21" + points},
        {{c(9), c(9, 2), c(1)}, 19, "19" + points},
        {{c(2), c(3), c(1)}, 16, "16" + points},
        {{c(1), c(2), c(3), c(4)}, 10, "Thua"},
        {{c(7), c(8)}, 15, "Thua"},
        {{c(2), c(3), c(4), c(5), c(6)}, 99, textOf("txt_xidzach_bingo0")},
        {{c(5), c(5, 2), c(5, 3), c(5, 4), c(2)}, 22, textOf("txt_xidzach_out_card")},
        {{c(13), c(12), c(5)}, 25, textOf("txt_xidzach_out_card")},
    };
    for (const auto& k : kCases) {
        EXPECT_EQ(XidzachScene::checkListCard(k.hand), k.value);
        // A new table for each case, so no mark is left from the one before. ann joins with two
        // backs, and the hand under test reaches her only through the settlement, which may hold
        // more cards than she had on the table.
        XidzachScene* table = join({{kOwn, 0, true, {c(10), c(7)}}, {"ann", 1, false, kBacks}}, 3, "ann", 20);
        send(table, result(1, {{"ann", 1, k.hand}, {kOwn, 1, {c(10), c(7)}}},
                           {{"ann", 10500, 500}, {kOwn, 9500, -500}}));
        MauBinhAvatar* ann = table->seats()[1].avatar;
        EXPECT_TRUE(ann->isShowMark()) << k.value;
        EXPECT_EQ(ann->getMarkLabel()->getString(), k.mark) << k.value;
        // The hall's cards show face up once settled, as many as were dealt.
        for (MauBinhCard* card : ann->getCards())
            EXPECT_FALSE(card->isFaceDown()) << k.value;
        EXPECT_EQ(ann->getCardatPositon(0)->getCardNumber(), k.hand[0].number) << k.value;
    }
}

// ---- the own turn ----

TEST_F(XidzachTableTest, TheOwnTurnsButtonsFollowTheValueTheCardCountAndTheHost) {
    // Drawing stops at a bust, at five cards and, for the host, at Xi Dzach, but a plain 21 of
    // three cards may still draw. The right button needs 16 or more, or a special hand: 2 + 2 + 3
    // + 3 + 4 is only 14, yet five cards within 21 count as 99 and may stand. The host gets the
    // key for settling with everyone instead of the one for standing, along with a versus button
    // on ann and bob, the two others in the game.
    const struct {
        const char* what;
        std::vector<StructCard> hand;
        bool host;
        bool draw;
        bool right;
        const char* rightKey;
        int versus;
    } kCases[] = {
        {"15 hides stand", {c(7), c(8)}, false, true, false, "", 0},
        {"16 stands", {c(7), c(9)}, false, true, true, "txt_xidzach_complete_card", 0},
        {"21 of three draws on", {c(5), c(6), c(13)}, false, true, true, "txt_xidzach_complete_card", 0},
        {"a bust keeps stand", {c(10), c(5), c(9)}, false, false, true, "txt_xidzach_complete_card", 0},
        {"five cards of 21 draw no more",
         {c(2), c(3), c(4), c(5), c(7)},
         false,
         false,
         true,
         "txt_xidzach_complete_card",
         0},
        {"five small cards",
         {c(2), c(2, 2), c(3), c(3, 2), c(4)},
         false,
         false,
         true,
         "txt_xidzach_complete_card",
         0},
        {"the host under 16", {c(7), c(8)}, true, true, false, "", 0},
        {"the host at 17", {c(10), c(7)}, true, true, true, "txt_xidzach_versusall", 2},
        {"the host with Xi Dzach", {c(1), c(12)}, true, false, true, "txt_xidzach_versusall", 2},
    };
    for (const auto& k : kCases) {
        XidzachScene* table = ownTurn(k.hand, k.host);
        EXPECT_EQ(table->state().gameState, 4) << k.what;
        EXPECT_EQ(table->leftButton()->isVisible(), k.draw) << k.what;
        EXPECT_EQ(table->leftKey(), "txt_gaming_get_card") << k.what;
        EXPECT_EQ(table->rightButton()->isVisible(), k.right) << k.what;
        // The key is compared only where the button shows; for a hidden button the table promises
        // nothing about it.
        if (k.right) {
            EXPECT_EQ(table->rightKey(), k.rightKey) << k.what;
        }
        EXPECT_EQ(visibleVersus(table), k.versus) << k.what;
        // Never on the own seat or on carl's, who is not in the game.
        for (int s : {0, 4}) {
            const XidzachSeat& seat = table->seats()[static_cast<size_t>(s)];
            EXPECT_TRUE(!seat.versus || !seat.versus->isVisible()) << k.what << " seat " << s;
        }
        // Another player's turn hides them all.
        send(table, turn(kOwn, "ann"));
        EXPECT_FALSE(table->leftButton()->isVisible()) << k.what;
        EXPECT_FALSE(table->rightButton()->isVisible()) << k.what;
        EXPECT_EQ(visibleVersus(table), 0) << k.what;
    }
}

// A rejoin in the turns: the own cards face up, the others by their shown byte, the running
// turn's ring from tags 4 and 47; a drawn card goes face up to the own seat, a back elsewhere.
TEST_F(XidzachTableTest, ARunningTableLaysOutTheHandsAndDrawnCardsJoinThem) {
    // ann's first card carries shown byte 1 and lies open as a 9, while her second is a back. The
    // two cards of one hand must therefore be treated one by one, not by the seat they belong to.
    XidzachScene* table = join(
        {{kOwn, 0, false, {c(4), c(5)}}, {"ann", 1, false, {c(9, 2, 1), c(0, 0)}}, {"bob", 3, true, kBacks}},
        3, "ann", 12);
    rig.advance(0.6);
    for (MauBinhCard* card : table->seats()[0].avatar->getCards())
        EXPECT_FALSE(card->isFaceDown());
    const MauBinhAvatar* ann = table->seats()[1].avatar;
    ASSERT_EQ(ann->countCard(), 2);
    EXPECT_FALSE(ann->getCardatPositon(0)->isFaceDown());
    EXPECT_EQ(ann->getCardatPositon(0)->getCardNumber(), 9);
    EXPECT_TRUE(ann->getCardatPositon(1)->isFaceDown());
    EXPECT_GT(ann->getCountDownRing()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(table->seats()[3].avatar->getCountDownRing()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(table->isPlaying());
    EXPECT_FALSE(table->leftButton()->isVisible());

    send(table, drawn("ann", c(0, 0)));
    // The turn passes from ann to the own player, so her ring has to stop and the draw button to
    // come up, ready for the tap below.
    send(table, turn("ann", kOwn));
    EXPECT_EQ(ann->getCountDownRing()->getNumberOfRunningActions(), 0u);
    // The tap sends 44 and hides the button at once, which keeps a second tap from asking for
    // another card before the hall has answered. The answer, a drawn card for the own name, works
    // out the buttons again.
    ASSERT_TRUE(rig.tap(table->leftButton()));
    ASSERT_EQ(queued(44).size(), 1u);
    EXPECT_FALSE(table->leftButton()->isVisible());
    send(table, drawn(kOwn, c(7, 3)));
    // Time for the card to fly in and finish its flip; before that its rotation is not yet back at
    // 0.
    rig.advance(1.0);
    ASSERT_EQ(table->seats()[0].avatar->countCard(), 3);
    MauBinhCard* third = table->seats()[0].avatar->getCardatPositon(2);
    EXPECT_FALSE(third->isFaceDown());
    EXPECT_EQ(third->getCardNumber(), 7);
    EXPECT_NEAR(third->getRotation3D().y, 0, 0.01);
    EXPECT_EQ(ann->countCard(), 3);
    EXPECT_TRUE(ann->getCardatPositon(2)->isFaceDown());
    // 4 + 5 + 7 = 16: draw and stand; stand sends 41 and hides.
    EXPECT_TRUE(table->leftButton()->isVisible());
    ASSERT_TRUE(table->rightButton()->isVisible());
    ASSERT_TRUE(rig.tap(table->rightButton()));
    EXPECT_EQ(queued(41).size(), 1u);
    EXPECT_FALSE(table->rightButton()->isVisible());
}

// The cap holds on both ways into a hand, the record of a join and a single drawn card, and for
// open cards as well as backs.
TEST_F(XidzachTableTest, AFifthCardIsTheLastAndARecordOfMoreIsCut) {
    // Seven own cards are cut to the first five, 2, 2, 3, 3 and 4, and ann's six backs to five.
    // The avatar and the player's own list of cards must be cut alike, or values and pictures
    // would no longer match.
    XidzachScene* table = join({{kOwn, 0, false, {c(2), c(2, 2), c(3), c(3, 2), c(4), c(5), c(6)}},
                                {"ann", 1, true, {c(0, 0), c(0, 0), c(0, 0), c(0, 0), c(0, 0), c(0, 0)}}},
                               3, kOwn, 20);
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 5);
    EXPECT_EQ(table->own()->cards.size(), 5u);
    EXPECT_EQ(table->seats()[1].avatar->countCard(), 5);
    // Taken after the join, so the four rounds of refused draws can be shown to leave the pool as
    // it was: a card beyond the fifth must not change the pool's size on its way to being refused.
    const size_t pool = table->pool().size();
    for (int i = 0; i < 4; ++i) {
        send(table, drawn(kOwn, c(9)));
        send(table, drawn("ann", c(0, 0)));
    }
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 5);
    EXPECT_EQ(table->own()->cards.size(), 5u);
    EXPECT_EQ(table->seats()[1].avatar->countCard(), 5);
    EXPECT_EQ(table->pool().size(), pool);
    EXPECT_FALSE(table->leftButton()->isVisible());
    // A drawn card of someone not seated changes nothing.
    send(table, drawn("nobody", c(9)));
    EXPECT_EQ(table->pool().size(), pool);
}

// ---- the deal ----

// Three players, two cards: one card a player a pass, 0.1 s apart, the second pass 0.3 s after the
// first; the own card flies turned half about, then flips face up.
TEST_F(XidzachTableTest, TheDealFliesInTwoPassesAndTheOwnCardFlips) {
    XidzachScene* table = join({{kOwn, 0, true}, {"ann", 1}, {"bob", 3}});
    send(table, start({kOwn, "ann", "bob"}, {c(1, 4), c(13, 4)}));
    EXPECT_EQ(table->state().gameState, 3);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    const engine::Vec2 centre(table->getVisibleSize().width / 2, table->getVisibleSize().height / 2);
    // A seat counts a card from the moment it sets off, not when it lands. That is why each seat
    // already has one right after the start, while bob's still waits in the middle.
    auto cards = [&](int seat) { return table->seats()[static_cast<size_t>(seat)].avatar->countCard(); };
    EXPECT_EQ(cards(0), 1);
    EXPECT_EQ(cards(1), 1);
    EXPECT_EQ(cards(3), 1);
    MauBinhCard* own = table->seats()[0].avatar->getCardatPositon(0);
    EXPECT_NEAR(own->getRotation3D().y, 180, 0.01);
    // bob's card waits 0.2 s in the middle.
    rig.advance(0.15);
    EXPECT_EQ(table->seats()[3].avatar->getCardatPositon(0)->getPosition(), centre);
    EXPECT_NE(table->seats()[1].avatar->getCardatPositon(0)->getPosition(), centre);
    // About 0.25 s have passed, short of the second pass at 0.3 s, so the count is still one. The
    // next step goes to about 0.35 s and finds two at each seat.
    rig.advance(0.1);
    EXPECT_EQ(cards(0), 1);
    rig.advance(0.1);
    EXPECT_EQ(cards(0), 2);
    EXPECT_EQ(cards(1), 2);
    EXPECT_EQ(cards(3), 2);
    // Long enough for the last flight and the flip after it, so the own cards can be checked at
    // rest: open and turned back to 0.
    rig.advance(1.5);
    for (int i = 0; i < 2; ++i) {
        MauBinhCard* card = table->seats()[0].avatar->getCardatPositon(i);
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_NEAR(card->getRotation3D().y, 0, 0.01);
    }
    EXPECT_EQ(table->seats()[0].avatar->getCardatPositon(1)->getCardNumber(), 13);
    EXPECT_TRUE(table->seats()[1].avatar->getCardatPositon(1)->isFaceDown());
    // Each seat's second card lies one step farther from the seat; seat 1's go leftwards.
    const MauBinhAvatar* ann = table->seats()[1].avatar;
    EXPECT_LT(ann->getCardatPositon(1)->getPositionX(), ann->getCardatPositon(0)->getPositionX());
    EXPECT_LT(ann->getCardatPositon(0)->getPositionX(), ann->getPositionX());
    EXPECT_GT(table->seats()[0].avatar->getCardatPositon(1)->getPositionX(),
              table->seats()[0].avatar->getCardatPositon(0)->getPositionX());
    EXPECT_EQ(table->own()->cards.size(), 2u);
    EXPECT_EQ(UserInfo::getInstance()->getLstPlayer().size(), 3u);
    // The turns open: the state of the turns and the first player's ring.
    send(table, turn("", "ann"));
    EXPECT_EQ(table->state().gameState, 4);
    EXPECT_GT(ann->getCountDownRing()->getNumberOfRunningActions(), 0u);
}

// ---- the host's settlements ----

TEST_F(XidzachTableTest, AVersusOfOneSettlesThatSeatAloneThenAVersusOfAllEndsTheGame) {
    // 10 + 8 is 18, enough for the host to settle, so both ann and bob carry a versus button from
    // the start.
    XidzachScene* table = ownTurn({c(10), c(8)}, true);
    ASSERT_EQ(visibleVersus(table), 2);
    XidzachSeat& ann = table->seats()[1];
    // A tap on one seat's button sends 78 with that player's name and hides that button alone.
    // bob's button and the right one stay, as the host may still settle with the rest.
    ASSERT_TRUE(rig.tap(ann.versus));
    ASSERT_EQ(queued(78).size(), 1u);
    std::string named;
    EXPECT_TRUE(queued(78)[0]->getString(4, named));
    EXPECT_EQ(named, "ann");
    EXPECT_FALSE(ann.versus->isVisible());
    EXPECT_TRUE(table->seats()[3].versus->isVisible());
    EXPECT_TRUE(table->rightButton()->isVisible());

    // The settlement of ann alone: her hand and money; the own cards stay as dealt.
    send(table, result(0, {{"ann", 1, {c(10, 2), c(9, 2)}}, {kOwn, 1, {c(2), c(3)}}},
                       {{"ann", 10500, 500}, {kOwn, 9500, -500}}));
    EXPECT_EQ(table->state().gameState, 4);
    EXPECT_TRUE(ann.win->isVisible());
    EXPECT_EQ(ann.win->getString(), "+500");
    EXPECT_TRUE(ann.achieve->isVisible());
    EXPECT_EQ(ann.achieve->getimageNameNow(), XidzachScene::kWinPicture);
    // The win label is made when a seat first has money to show, so it is still null for bob. Code
    // that reads these labels has to allow for that.
    EXPECT_EQ(table->seats()[3].win, nullptr);
    EXPECT_EQ(table->own()->cards[0].number, 10);
    EXPECT_EQ(table->seats()[0].avatar->getCardatPositon(0)->getCardNumber(), 10);
    EXPECT_EQ(ann.avatar->getMarkLabel()->getString(), "19 " + textOf("txt_three_tree_mark_text"));
    // Players keep the order of the join reply, so index 1 is ann. Her new balance goes into her
    // record, while the own one is also written to UserInfo.
    EXPECT_EQ(table->getPlayers()[1]->balance, 10500u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 9500u);
    EXPECT_TRUE(table->rightButton()->isVisible());

    // Settling with everyone left: 78 without a user, the buttons go; the final result.
    ASSERT_TRUE(rig.tap(table->rightButton()));
    // The first 78 is still in the queue, so the new one is the second. The first is known to hold
    // a name, which makes the condition on both fail only if the second has none: no name means
    // everyone who is left.
    ASSERT_EQ(queued(78).size(), 2u);
    EXPECT_FALSE(queued(78)[0]->getString(4, named) && queued(78)[1]->getString(4, named));
    EXPECT_FALSE(table->rightButton()->isVisible());
    EXPECT_FALSE(table->leftButton()->isVisible());
    EXPECT_EQ(visibleVersus(table), 0);
    send(table, result(1, {{"bob", 1, {c(10, 3), c(8, 3)}}, {kOwn, 1, {c(10), c(8)}}},
                       {{"bob", 10000, 0}, {kOwn, 9500, 0}}));
    const XidzachSeat& bob = table->seats()[3];
    EXPECT_EQ(table->state().gameState, 2);
    // No change counts as a win of nothing: the win label shows "+0", but neither picture comes
    // up.
    EXPECT_EQ(bob.win->getString(), "+0");
    EXPECT_TRUE(bob.win->isVisible());
    EXPECT_FALSE(bob.achieve->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_FALSE(table->isPlaying());
    // The result stays up for kResultShown before the marks go and the ready button returns. The
    // countdown has been running since the settlement and is not started again here.
    rig.advance(XidzachScene::kResultShown + 0.05);
    EXPECT_EQ(table->state().gameState, 1);
    EXPECT_TRUE(table->leftButton()->isVisible());
    EXPECT_EQ(table->leftKey(), "txt_three_tree_ready");
    EXPECT_FALSE(table->rightButton()->isVisible());
    EXPECT_FALSE(bob.avatar->isShowMark());
    // The countdown ticks on and sends ready on its 15th tick.
    rig.advance(11.0 - XidzachScene::kResultShown - 0.05 + 0.02);
    EXPECT_EQ(queued(40).size(), 0u);
    rig.advance(4.0);
    EXPECT_EQ(queued(40).size(), 1u);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->leftButton()->isVisible());
}

// After the host draws, the versus buttons come back only on seats whose hand shows no mark; a
// bust takes them away and keeps the right button.
TEST_F(XidzachTableTest, TheHostsDrawBringsBackTheVersusOfUnsettledSeatsOnly) {
    // 10 + 6 is 16, the lowest sum that lets the host settle. The ace drawn later counts 1, as 11
    // or 10 would go over, and gives 17; the 9 after it makes 26, a bust.
    XidzachScene* table = ownTurn({c(10), c(6)}, true);
    ASSERT_TRUE(rig.tap(table->seats()[1].versus));
    // This settlement puts a mark on ann's hand, and the mark is what later tells the table that
    // she is done and must not get her versus button back.
    send(table, result(0, {{"ann", 1, {c(10, 2), c(9, 2)}}, {kOwn, 1, {c(10), c(6)}}},
                       {{"ann", 10500, 500}, {kOwn, 9500, -500}}));
    send(table, drawn(kOwn, c(1, 3)));
    EXPECT_TRUE(table->rightButton()->isVisible());
    EXPECT_FALSE(table->seats()[1].versus->isVisible());
    EXPECT_TRUE(table->seats()[3].versus->isVisible());
    EXPECT_TRUE(table->leftButton()->isVisible());
    send(table, drawn(kOwn, c(9, 3)));
    EXPECT_TRUE(table->rightButton()->isVisible());
    EXPECT_FALSE(table->leftButton()->isVisible());
    EXPECT_EQ(visibleVersus(table), 0);
}

// ---- the money effect ----

TEST_F(XidzachTableTest, TheMoneyEffectKeepsWideAmountsOnTheScreenAndShowsNoPictureForNothing) {
    XidzachScene* table = join({{kOwn, 0, true}, {"ann", 1}, {"bob", 2}, {"carl", 4}, {"dan", 5}});
    const float width = table->getVisibleSize().width;
    // The amounts near the ends of the 32-bit range give the longest texts, and they are placed on
    // seats 2 and 4 so that a wide label has to be kept in from the edge. 0 and -1 try the border
    // between the win and the lose label.
    const struct {
        int seat;
        int32_t change;
        const char* text;
        const char* picture;  // null: none shows
    } kCases[] = {
        {1, 500, "+500", XidzachScene::kWinPicture},
        {2, -2000000000, "-2000000000", XidzachScene::kLosePicture},
        {4, 2147483647, "+2147483647", XidzachScene::kWinPicture},
        {5, 0, "+0", nullptr},
        {0, -1, "-1", XidzachScene::kLosePicture},
    };
    for (const auto& k : kCases) {
        table->showTextNumResult(k.seat, k.change);
        XidzachSeat& seat = table->seats()[static_cast<size_t>(k.seat)];
        engine::Label* label = k.change >= 0 ? seat.win : seat.lose;
        engine::Label* other = k.change >= 0 ? seat.lose : seat.win;
        EXPECT_EQ(label->getString(), k.text);
        EXPECT_FALSE(other->isVisible());
        rig.advance(0.3);
        // What counts is the width as drawn, after scaling. The label is centred on its position,
        // so half of that width lies on each side; it may be at most 150 wide and reach at most 20
        // beyond either edge of the screen.
        const float drawn = label->getContentSize().width * label->getScale();
        EXPECT_LE(drawn, 150.01f) << k.text;
        EXPECT_GE(label->getPositionX() - drawn / 2, -20.01f) << k.text;
        EXPECT_LE(label->getPositionX() + drawn / 2, width + 20.01f) << k.text;
        EXPECT_GT(label->getPositionY(), seat.avatar->getPositionY() + 20) << k.text;
        EXPECT_EQ(seat.achieve->isVisible(), k.picture != nullptr) << k.text;
        if (k.picture) {
            EXPECT_EQ(seat.achieve->getimageNameNow(), k.picture);
        }
        // Both the amount and the picture go away by themselves, with no further message from the
        // hall.
        rig.advance(5.0);
        EXPECT_FALSE(label->isVisible()) << k.text;
        EXPECT_FALSE(seat.achieve->isVisible()) << k.text;
    }
    // A seat outside the table shows nothing.
    table->showTextNumResult(6, 100);
    table->showTextNumResult(-1, 100);
}

// ---- between games ----

TEST_F(XidzachTableTest, ArrivalsDeparturesTheHostAndTheStakeBetweenGames) {
    // A host alone at the table has nobody to play with, so there is neither a ready button nor a
    // countdown until a second player comes.
    XidzachScene* table = join({{kOwn, 0, true}});
    EXPECT_TRUE(table->isHost());
    EXPECT_FALSE(table->leftButton()->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());

    // A second player: the ready button and the countdown from 15.
    send(table, arrival("ann", 2, "Ann Tran"));
    EXPECT_EQ(table->getAvatarByName("ann"), table->seats()[2].avatar);
    EXPECT_TRUE(table->leftButton()->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    // A little over three ticks: 15 goes down to 12. The extra 0.02 s keeps the check clear of the
    // moment of the tick.
    rig.advance(3.02);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "12");
    // Server seat 2 is ann's already, so bob gets no place. The countdown must also stay at 12,
    // since an arrival that is turned away may not start it again.
    send(table, arrival("bob", 2, "Bob Seat Taken"));
    EXPECT_EQ(table->getPlayers().size(), 2u);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "12");

    // The host passes to ann, whose full name holds a format's percent.
    send(table, arrival("cat", 3, "Cat 100%s"));
    auto host = notify(258, "cat");
    send(table, std::move(host));
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_maubinh_new_host"), std::string("Cat 100%s")));
    EXPECT_FALSE(table->isHost());
    EXPECT_EQ(table->getPlayers()[0]->roomMaster, 0);
    // The new host's icon comes in along the streaks.
    MauBinhAvatar* cat = table->getAvatarByName("cat");
    EXPECT_TRUE(cat->getChildByTag(MauBinhAvatar::kStreakLeft)->isVisible());
    // The host's mark shows only once the streaks have run, so the check waits for them; the old
    // host's mark is gone by then as well.
    rig.advance(1.5);
    EXPECT_TRUE(cat->getHostMark()->isVisible());
    EXPECT_FALSE(table->seats()[0].avatar->getHostMark()->isVisible());

    // The table stake: the plate, the ready marks cleared, the countdown again, the toast.
    send(table, notify(259, "ann"));
    EXPECT_TRUE(table->getAvatarByName("ann")->getReadyMark()->isVisible());
    auto stake = notify(266);
    stake->addUInt32(18, 2500);
    send(table, std::move(stake));
    EXPECT_FALSE(table->getAvatarByName("ann")->getReadyMark()->isVisible());
    EXPECT_EQ(table->chrome().stakeLabel->getString(), "2.500");
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_gaming_change_bets"), std::string("2.500")));

    // The own ready: the button and the countdown go.
    send(table, notify(259, kOwn));
    EXPECT_FALSE(table->leftButton()->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    // A refused ready brings the button back with the hall's reason.
    send(table, notify(259));
    EXPECT_TRUE(table->leftButton()->isVisible());
    EXPECT_EQ(lastToast(), textOf("txt_gaming_user_havent_bets"));

    // Departures: the seat lets go of its record first; with one player left the countdown stops.
    MauBinhAvatar* annSeat = table->getAvatarByName("ann");
    send(table, notify(257, "ann"));
    EXPECT_EQ(annSeat->getInfo(), nullptr);
    EXPECT_TRUE(annSeat->getAddPlayer()->isVisible());
    // A departure of someone who is not seated must leave the list alone: ann has gone, and the
    // own player and cat remain.
    send(table, notify(257, "nobody"));
    EXPECT_EQ(table->getPlayers().size(), 2u);
    send(table, notify(257, "cat"));
    ASSERT_EQ(table->getPlayers().size(), 1u);
    EXPECT_EQ(table->getPlayers()[0]->ready, 0);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->leftButton()->isVisible());
}

// The own record has no cards while the room is in its turns, so the table shows the others' hands
// but does not count the own player as playing.
TEST_F(XidzachTableTest, ArrivingDuringAGameWaitsForTheNextDeal) {
    // The own server seat is 1, which turns ann to screen seat 5 and bob to 1. She is therefore
    // looked up by name below, while seat 0 on the screen is the own one and stays empty of cards.
    XidzachScene* table = join({{"ann", 0, true, kBacks}, {kOwn, 1}, {"bob", 2, false, kBacks}}, 3, "bob", 9);
    EXPECT_EQ(lastToast(), textOf("txt_gaming_playing"));
    EXPECT_FALSE(table->isPlaying());
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 0);
    EXPECT_EQ(table->getAvatarByName("ann")->countCard(), 2);
    EXPECT_FALSE(table->leftButton()->isVisible());
    // The next deal takes him in.
    send(table, result(1, {{"ann", 1, {c(10), c(9)}}, {"bob", 1, {c(10, 2), c(7)}}},
                       {{"ann", 10500, 500}, {"bob", 9500, -500}}));
    rig.advance(XidzachScene::kResultShown + 0.1);
    EXPECT_TRUE(table->leftButton()->isVisible());
    // The own name in the list of the deal is what takes him into the game. ann has one card right
    // away, as the first pass begins with the message, and her mark from the last result must be
    // gone by the end.
    send(table, start({"ann", kOwn, "bob"}, {c(3), c(4)}));
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(table->getAvatarByName("ann")->countCard(), 1);
    rig.advance(1.5);
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 2);
    EXPECT_FALSE(table->getAvatarByName("ann")->isShowMark());
}

}  // namespace
