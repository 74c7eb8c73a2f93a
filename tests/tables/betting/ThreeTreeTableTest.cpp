// The Ba Cay table on the rig, from join replies and notifies built by the test: the seat widget
// (name fit, stake label, marks, the chicken's moves), the points of turned and resumed hands, the
// deal and turning the own cards, the stakes and their clamp, the chicken notify, the countdown,
// the chat notice, the watcher's seats and split.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/ThreeTreeScene.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/games/Table.h"

using Message = mp::protocol::MpMessage;

namespace {

// The join records carry this name when the own user sits at the table. A reply without it makes
// the user a watcher, whose view is laid out differently.
constexpr const char* kOwn = "lan_pham";
// Both the table's stake in the join reply and the default stake of each record, so a test that
// names no stake starts with stakes equal to the table's.
constexpr uint32_t kStake = 500;

// Expected texts are read by key from the strings file that SetUp preloads, so rewording a text
// there does not break the tests. The tag must have been loaded before the first call.
std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Collects, in queue order, the outgoing messages of one type. The pointers still belong to the
// client manager, so use them before disconnect(false), which the tests call to start counting
// from an empty queue.
std::vector<const Message*> queued(unsigned type) {
    std::vector<const Message*> found;
    for (const auto& message : MpClientManager::getInstance()->getQueuedMessages()) {
        if (message->getType() == type)
            found.push_back(message.get());
    }
    return found;
}

// Packs a number with its most significant byte first: 9000 is 0x2328 and becomes 00 00 23 28. A
// negative change is cast to unsigned by the caller, so -1000 becomes FF FF FC 18.
std::string bigEndian(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

// Writes three raw bytes per card with no count and no separator, so a full hand is nine bytes and
// the reader can tell the number of cards only from the length. No cards give an empty string.
std::string cardBytes(const std::vector<StructCard>& cards) {
    std::string bytes;
    for (const StructCard& c : cards) {
        bytes += static_cast<char>(c.number);
        bytes += static_cast<char>(c.suit);
        bytes += static_cast<char>(c.flag);
    }
    return bytes;
}

// One player's record before packing. The tests fill it by position, so the order of the fields
// matters: a new one belongs at the end, or the braces in the tests change their meaning.
struct Seated {
    std::string name;
    // The server's seat number, not the place on the screen. The table turns the seats so that the
    // own user is in slot 0: with the own seat at 2, a player at 3 is in slot 1.
    uint8_t seat;
    bool host = false;
    bool ready = false;
    uint32_t stake = kStake;
    std::vector<StructCard> cards = {};
    // Goes out as the record's play state. With 1 the hand counts as already turned when the table
    // is entered; with 0 its cards lie face down even if the record lists them.
    uint8_t turned = 0;
};

// The usual path through the helpers is join(), then dealt(), then send() with a notify, after
// which the test reads the widgets. Builders that only make messages are static; those that drive
// the scene need the rig.
class ThreeTreeTableTest : public ::testing::Test {
public:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName(kOwn);
        user->setTokenId("token-1");
        // Level 3 gives the table with six seats. The watcher test sets level 1 to get two seats,
        // so the level has to be put back here for each test.
        user->setRoomLevel(3);
        user->setGameId(ThreeTreeScene::kGameId);
        // The client manager is a singleton that outlives a test. Without emptying its queue here,
        // messages from an earlier test would be counted by queued().
        MpClientManager::getInstance()->disconnect(false);
    }

    // Builds the server's answer to a join. Room state 1 is a table between games and 3 one with a
    // game running, where the cards in the records matter. The last argument lists the chicken's
    // members, separated by commas.
    static std::unique_ptr<Message> reply(const std::vector<Seated>& players, uint8_t roomState = 1,
                                          const std::string& chicken = "") {
        // The reply type and the record form come from the test server's own catalogue, so the
        // packed bytes follow the server's layout instead of a copy kept here. The game must be
        // listed there, as the entry is read directly.
        const testserver::GameInfo* info = testserver::HallCatalogue::game(ThreeTreeScene::kGameId);
        std::string packed;
        for (const Seated& p : players) {
            testserver::SeatedPlayer seated;
            seated.userName = p.name;
            seated.fullName = p.name;
            seated.seat = p.seat;
            seated.host = p.host;
            seated.ready = p.ready;
            seated.balance = 10000;
            seated.bet = p.stake;
            seated.cards = cardBytes(p.cards);
            seated.playState = p.turned;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        auto message = std::make_unique<Message>(info->joinReply);
        message->addUInt32(1, 0);
        message->addUInt8(37, roomState);
        // Field 18 is the table's stake. The same field number carries a stake in the stake
        // request and in notifies 266 and 267.
        message->addUInt32(18, kStake);
        message->addUInt32(55, 100);
        message->addString(39, packed);
        message->addUInt32(32, 17);
        message->addString(79, chicken);
        return message;
    }

    // Puts a new scene on the stage and runs one frame before the reply is applied, then another
    // so that the layout has settled when the test looks. Each call replaces the previous scene,
    // so pointers and references into the old one must not be used afterwards.
    ThreeTreeScene* join(const std::vector<Seated>& players, uint8_t roomState = 1,
                         const std::string& chicken = "") {
        ThreeTreeScene* scene = ThreeTreeScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        const auto message = reply(players, roomState, chicken);
        scene->executeJoinTable(ThreeTreeScene::JoinReply(*message));
        rig.frame();
        return scene;
    }

    // Field 4 names the player the notify is about. It is left out when the name is empty, which
    // is how messages for the whole table, such as a deal or a result, are made.
    static std::unique_ptr<Message> notify(unsigned type, const std::string& user = "") {
        auto message = std::make_unique<Message>(type);
        if (!user.empty())
            message->addString(4, user);
        return message;
    }

    // Only the own cards travel with a deal. Those of the other seats stay unknown, and are drawn
    // as backs, until a notify from turned() names them.
    static std::unique_ptr<Message> deal(const std::vector<StructCard>& own) {
        auto message = notify(260);
        message->addString(46, cardBytes(own));
        message->addUInt32(32, 17);
        return message;
    }

    static std::unique_ptr<Message> turned(const std::string& user, const std::vector<StructCard>& cards) {
        auto message = notify(264, user);
        message->addString(46, cardBytes(cards));
        return message;
    }

    // A success carries the new state in field 105. Any other code leaves the state out and may
    // carry the server's text in field 2, so a refusal offers the scene no state to apply.
    static std::unique_ptr<Message> chicken(const std::string& user, uint8_t state, uint32_t code = 0,
                                            const std::string& why = "") {
        auto message = notify(ThreeTreeScene::kChickenNotify, user);
        message->addUInt32(1, code);
        if (!why.empty())
            message->addString(2, why);
        if (code == 0)
            message->addUInt8(105, state);
        return message;
    }

    // Hands the message over to the scene and runs one frame. The caller's pointer is empty
    // afterwards, so fields have to be added before the call.
    void send(ThreeTreeScene* table, std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    // The deal played out until the own cards may be turned.
    void dealt(ThreeTreeScene* table, const std::vector<StructCard>& own) {
        send(table, deal(own));
        // Three passes over all players take one step per card, then the last card still needs its
        // flight, and 0.1 s is spare. Two players make six steps. With seven players this waits
        // for 21 steps although only 18 cards are shown, which is merely longer than needed.
        rig.advance(3 * table->getPlayers().size() * ThreeTreeScene::kDealStep + ThreeTreeScene::kDealFlight +
                    0.1);
    }

    // Picks cards by tag, which is the slot on the screen and not the server's seat. The order of
    // the table's sprites is kept, so index 0 is the card of the first pass, the one nearest the
    // seat.
    static std::vector<CardItem*> cardsOfSeat(ThreeTreeScene* table, int seat) {
        std::vector<CardItem*> found;
        for (CardItem* card : table->cards()) {
            if (card->getTag() == seat)
                found.push_back(card);
        }
        return found;
    }

    // The test framework builds a new fixture for each test, so stage and clock start afresh,
    // while the singletons keep their values and are set again in SetUp.
    engine::TestRig rig;
};

// ---- the seat widget ----

TEST_F(ThreeTreeTableTest, TheSeatFitsLongNamesHidesTheHostsStakeAndWritesItsMarks) {
    ThreeTreeAvatar* avatar = ThreeTreeAvatar::create();
    rig.stage().getRunningScene()->addChild(avatar);
    engine::Label* name = avatar->getNameLabel();
    avatar->setFullName("Ann");
    EXPECT_FLOAT_EQ(name->getScale(), ThreeTreeAvatar::kLabelScale);
    // A name 400 units wide at scale 1 is drawn at 95 / 400.
    std::string wide = "W";
    // The width of a letter depends on the font, so the name is grown until it is at least 400
    // wide instead of fixing its length. The exact width is then used in the expected scale: 400
    // would give 95 / 400 = 0.2375.
    while (true) {
        avatar->setFullName(wide);
        if (name->getContentSize().width >= 400)
            break;
        wide += "W";
    }
    EXPECT_FLOAT_EQ(name->getScale(), 95 / name->getContentSize().width);
    EXPECT_NEAR(name->getContentSize().width * name->getScale(), 95, 0.01);

    // Three thousand million is above 2,147,483,647, the largest signed 32-bit number, so a signed
    // conversion on the way to the label would show up as a negative stake.
    avatar->setBetsMoney(3000000000ull);
    EXPECT_EQ(avatar->getStakeLabel()->getString(), textOf("txt_three_tree_bets_money") + " 3.000.000.000");
    avatar->setIsRoomMaster(true);
    EXPECT_FALSE(avatar->getStakeLabel()->isVisible());
    EXPECT_TRUE(avatar->getHostMark()->isVisible());
    avatar->setIsRoomMaster(false);
    EXPECT_TRUE(avatar->getStakeLabel()->isVisible());
    // Becoming host only hides the label. The amount behind it must survive, because the label is
    // shown again when the player stops being host.
    EXPECT_EQ(avatar->getBetsMoney(), 3000000000ull);

    // Kinds 11 and 12 have words of their own; the other kinds tested are written as the number
    // followed by the common text.
    const struct {
        int kind;
        std::string shown;
    } kMarks[] = {{11, textOf("txt_three_tree_sap")},
                  {12, textOf("txt_three_tree_donghoa")},
                  {8, "8 " + textOf("txt_three_tree_mark_text")},
                  {10, "10 " + textOf("txt_three_tree_mark_text")}};
    for (const auto& m : kMarks) {
        avatar->setMark(m.kind);
        EXPECT_EQ(avatar->getMarkLabel()->getString(), m.shown) << m.kind;
    }
    avatar->setVipLevel(3);
    // Level 0 hides the icon but leaves its last picture in place, which is why the file name of
    // level 3 is still expected below.
    avatar->setVipLevel(0);
    EXPECT_FALSE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip3.png");
}

TEST_F(ThreeTreeTableTest, TheChickenJumpsInFlapsForTheWinnerAndJumpsOut) {
    ThreeTreeAvatar* avatar = ThreeTreeAvatar::create();
    rig.stage().getRunningScene()->addChild(avatar);
    WSprite* bird = avatar->getChicken();
    // Each row applies its states in order, waits, and then checks the sprite. Zero seconds means
    // that only the single frame after the last state has run, which catches the chicken at the
    // start of its jump, still below its resting place.
    const struct {
        std::vector<uint8_t> states;
        double after;
        bool shown;
        bool flapping;
        bool resting;
    } kCases[] = {
        {{1}, 0.8, true, false, true},
        {{1, 0}, 0.5, false, false, false},
        {{2}, 0.5, true, true, true},
        // A member again after winning: the flapping stops and the still chicken jumps in from below.
        {{2, 1}, 0.0, true, false, false},
        {{2, 1}, 0.8, true, false, true},
        {{1, 3}, 0.1, false, false, true},
        {{1, 4}, 0.1, false, false, true},
    };
    for (const auto& c : kCases) {
        // State 3 shows no chicken, so each row starts from a hidden bird and not from whatever
        // the row before left behind.
        avatar->setChickenState(3);
        for (uint8_t state : c.states) {
            avatar->setChickenState(state);
            rig.frame();
        }
        if (c.after > 0)
            rig.advance(c.after);
        const std::string trail = "after state " + std::to_string(c.states.back());
        EXPECT_EQ(avatar->getChickenState(), c.states.back()) << trail;
        EXPECT_EQ(bird->isVisible(), c.shown) << trail;
        // A hidden bird has no position or picture worth checking, so the last two columns of such
        // rows are not read.
        if (!c.shown)
            continue;
        if (c.resting) {
            EXPECT_NEAR(bird->getPositionY(), avatar->chickenRest().y, 0.01) << trail;
        } else {
            EXPECT_LT(bird->getPositionY(), avatar->chickenRest().y) << trail;
        }
        // Flapping shows the second frame within a few tenths of a second.
        bool flapped = false;
        // Sampling moves the clock on by up to 0.4 s, so it has to come after the position checks.
        // One sight of the second frame is enough, as the picture alternates and a single look
        // could miss it.
        for (int i = 0; i < 4; ++i) {
            rig.advance(0.1);
            flapped = flapped || bird->getFrameName() == ThreeTreeAvatar::kChickenFlash;
        }
        EXPECT_EQ(flapped, c.flapping) << trail;
    }
    // The still chicken where it stands.
    avatar->setChickenState(2);
    // Stops in the middle of the flapping, so the reset has running actions to end and possibly
    // the wrong picture to replace. It must do both without hiding the bird.
    rig.advance(0.25);
    avatar->resetChickenState();
    EXPECT_EQ(bird->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bird->getimageNameNow(), ThreeTreeAvatar::kChicken);
    EXPECT_TRUE(bird->isVisible());
}

// ---- the points ----

TEST_F(ThreeTreeTableTest, TurnedAndResumedHandsShowTheirPicturesAndMarks) {
    const std::string points = textOf("txt_three_tree_mark_text");
    // Points are the last digit of the sum, with 0 counted as 10: 4 + 5 + 9 = 18 gives 8, 12 + 13
    // + 1 = 26 gives 6, and 3 + 3 + 4 gives 10. Mark 11 stands for three equal numbers and 12 for
    // a run in one suit. Picture and mark have separate columns because they need not agree: three
    // tens turned live show the picture for 10 with mark 11, but the picture for 11 when resumed.
    const struct {
        std::vector<StructCard> hand;
        const char* live;
        int liveMark;
        const char* resumed;
        int resumedMark;
    } kCases[] = {
        {{{4, 1}, {5, 3}, {9, 2}}, "img_8diem.png", 8, "img_8diem.png", 8},
        {{{3, 1}, {3, 3}, {4, 2}}, "img_10diem.png", 10, "img_10diem.png", 10},
        {{{1, 2}, {4, 3}, {5, 1}}, "img_10atcu.png", 10, "img_10diem.png", 10},
        {{{7, 1}, {7, 2}, {7, 3}}, "img_sap.png", 11, "img_sap.png", 11},
        {{{7, 4}, {5, 4}, {6, 4}}, "img_donghoa.png", 12, "img_donghoa.png", 12},
        {{{1, 3}, {2, 3}, {3, 3}}, "img_donghoa.png", 12, "img_donghoa.png", 12},
        {{{12, 1}, {13, 1}, {1, 1}}, "img_6diem.png", 6, "img_6diem.png", 6},
        {{{10, 1}, {10, 2}, {10, 3}}, "img_10diem.png", 11, "img_sap.png", 11},
        {{{9, 2}, {10, 2}, {11, 2}}, "img_10diem.png", 12, "img_donghoa.png", 12},
    };
    for (const auto& c : kCases) {
        ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
        dealt(table, {{2, 1}, {3, 1}, {4, 1}});
        send(table, turned("ann", c.hand));
        // Refers into the scene of the first join. The second join below replaces that scene, so
        // the resumed hand is read through a new reference.
        const ThreeTreeSeat& seat = table->seatSlots()[1];
        EXPECT_TRUE(seat.points->isVisible());
        EXPECT_EQ(seat.points->getimageNameNow(), c.live);
        EXPECT_EQ(seat.avatar->getMarkLabel()->getString(), ThreeTreeAvatar::markText(c.liveMark));
        // Laid out on entry: ann's hand turned, the own one not yet.
        table = join({{kOwn, 0, true, true, kStake, {{2, 1}, {3, 1}, {4, 1}}, 0},
                      {"ann", 1, false, true, kStake, c.hand, 1}},
                     3);
        const ThreeTreeSeat& again = table->seatSlots()[1];
        EXPECT_TRUE(again.points->isVisible());
        EXPECT_EQ(again.points->getimageNameNow(), c.resumed);
        EXPECT_EQ(again.avatar->getMarkLabel()->getString(), ThreeTreeAvatar::markText(c.resumedMark));
        // The own record lists its cards too, but its play state is 0, so no points may give the
        // hand away before it is turned.
        EXPECT_FALSE(table->seatSlots()[0].points->isVisible());
    }
    (void)points;
}

TEST_F(ThreeTreeTableTest, ASuitedHandIsShownInOrderAndShortListsChangeNothing) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
    dealt(table, {{2, 1}, {3, 1}, {4, 1}});
    // Lists of no, one and two cards. Points need three, so each of these must leave the backs and
    // the hidden points as they were.
    for (const std::vector<StructCard>& shortHand : {std::vector<StructCard>{}, {{7, 4}}, {{7, 4}, {5, 4}}}) {
        send(table, turned("ann", shortHand));
        EXPECT_FALSE(table->seatSlots()[1].points->isVisible()) << shortHand.size();
        for (CardItem* card : cardsOfSeat(table, 1))
            EXPECT_TRUE(card->isFaceDown());
    }
    // A complete hand for a name that is not seated must not fall through to some other seat.
    send(table, turned("nobody", {{7, 4}, {5, 4}, {6, 4}}));
    EXPECT_FALSE(table->seatSlots()[1].points->isVisible());
    // Sent last on purpose: the ignored notifies before it must not have used up ann's turn. The
    // hand arrives as 7, 5, 6 and is ordered to 5, 6, 7 before it is laid out.
    send(table, turned("ann", {{7, 4}, {5, 4}, {6, 4}}));
    // The sprites in sprite order show c3, c2, c1 of the ordered hand: the first, nearest the seat, 7.
    const std::vector<CardItem*> cards = cardsOfSeat(table, 1);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->getCardNumber(), 7);
    EXPECT_EQ(cards[1]->getCardNumber(), 6);
    EXPECT_EQ(cards[2]->getCardNumber(), 5);
    for (CardItem* card : cards)
        EXPECT_FALSE(card->isFaceDown());
}

// The own seat is 2, so server seats 2, 3 and 4 become slots 0, 1 and 2. Room state 3 makes the
// table lay out a running game at once, without playing the deal.
TEST_F(ThreeTreeTableTest, AResumedRecordWithoutCardsShowsBacksAndTheOwnUnturnedCardsTouchable) {
    ThreeTreeScene* table = join({{kOwn, 2, false, true, kStake, {{1, 1}, {5, 2}, {9, 3}}, 0},
                                  {"ann", 3, true, true, kStake, {}, 1},
                                  {"bob", 4, false, false}},
                                 3);
    EXPECT_TRUE(table->isPlaying());
    // No deal notify comes for a resumed game, so the join itself has to mark the deal as
    // finished; otherwise the own cards could not be turned.
    EXPECT_TRUE(table->state().dealFinished);
    ASSERT_EQ(table->ownCards().size(), 3u);
    for (CardItem* card : table->ownCards()) {
        EXPECT_TRUE(card->isFaceDown());
        EXPECT_TRUE(card->isTouchEnabled());
    }
    // The own third card lies nearest to the own seat and shows the record's third card.
    EXPECT_EQ(table->ownCards()[0]->getCardNumber(), 9);
    EXPECT_TRUE(table->screen().turnCards->isVisible());
    // Ann's record carries no cards: backs, no points; bob sits out of the game: no cards.
    const std::vector<CardItem*> ann = cardsOfSeat(table, 1);
    ASSERT_EQ(ann.size(), 3u);
    for (CardItem* card : ann)
        EXPECT_TRUE(card->isFaceDown() && card->isVisible());
    EXPECT_FALSE(table->seatSlots()[1].points->isVisible());
    EXPECT_TRUE(cardsOfSeat(table, 2).empty());
    ASSERT_TRUE(rig.tap(table->ownCards()[1]));
    // Turning a card is animated, so its face is checked only after 0.4 s. The other tests that
    // tap a card wait the same time.
    rig.advance(0.4);
    EXPECT_FALSE(table->ownCards()[1]->isFaceDown());
    EXPECT_EQ(table->state().turned, 1);
}

// ---- the deal and turning ----

TEST_F(ThreeTreeTableTest, TheDealLaysThreePassesWithTheThirdCardNearestTheSeat) {
    ThreeTreeScene* table =
        join({{kOwn, 0, true}, {"ann", 1}, {"bob", 2}, {"cid", 3}, {"dan", 4}, {"eve", 5}});
    dealt(table, {{2, 1}, {3, 2}, {4, 3}});
    ASSERT_EQ(table->ownCards().size(), 3u);
    // Pass 1 deals the third own card.
    EXPECT_EQ(table->ownCards()[0]->getCardNumber(), 4);
    // The own cards run against the order of the message: 2, 3, 4 arrive and the sprites hold 4,
    // 3, 2.
    EXPECT_EQ(table->ownCards()[2]->getCardNumber(), 2);
    for (int seat = 0; seat < 6; ++seat) {
        const std::vector<CardItem*> cards = cardsOfSeat(table, seat);
        ASSERT_EQ(cards.size(), 3u) << seat;
        const float x = table->seatSlots()[static_cast<size_t>(seat)].avatar->getPositionX();
        // Slots 1 and 2 have their cards on the left of the avatar, the other four on the right.
        // Distances are compared without sign below so that one check serves both sides.
        const bool left = seat == 1 || seat == 2;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(cards[i]->isVisible());
            EXPECT_TRUE(cards[i]->isFaceDown());
            EXPECT_EQ(cards[i]->getPositionX() < x, left) << seat;
        }
        // The first pass lies nearest the seat, each later one further out.
        EXPECT_LT(std::abs(cards[0]->getPositionX() - x), std::abs(cards[1]->getPositionX() - x)) << seat;
        EXPECT_LT(std::abs(cards[1]->getPositionX() - x), std::abs(cards[2]->getPositionX() - x)) << seat;
    }
    EXPECT_TRUE(table->screen().turnCards->isVisible());
}

TEST_F(ThreeTreeTableTest, OneCardByTouchAndTheButtonSendTheTurnOnceAndEachDealNeedsThreeTouches) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
    // Sends the deal without dealt(), because the first tap has to come while the cards are still
    // flying.
    send(table, deal({{2, 1}, {3, 2}, {4, 3}}));
    // Before the deal has ended nothing turns.
    ASSERT_TRUE(rig.tap(table->ownCards()[0]));
    EXPECT_TRUE(table->ownCards()[0]->isFaceDown());
    rig.advance(2);
    ASSERT_TRUE(rig.tap(table->ownCards()[0]));
    rig.advance(0.4);
    EXPECT_FALSE(table->ownCards()[0]->isFaceDown());
    // A single touched card stays local. Message 41 goes out only when the whole hand is turned,
    // by the third touch or by the button.
    EXPECT_TRUE(queued(41).empty());
    ASSERT_TRUE(rig.tap(table->screen().turnCards));
    // The button turns the two cards still left and must send one message for the hand, not one
    // per card.
    EXPECT_EQ(queued(41).size(), 1u);
    EXPECT_FALSE(table->screen().turnCards->isVisible());
    for (CardItem* card : table->ownCards())
        EXPECT_FALSE(card->isTouchEnabled());

    // The next deal: three touches send it, once.
    MpClientManager::getInstance()->disconnect(false);
    table->btnContinueClicked();
    dealt(table, {{5, 1}, {6, 2}, {8, 3}});
    // The continue step queues messages of its own, so the queue is emptied again and holds only
    // what the three touches cause.
    MpClientManager::getInstance()->disconnect(false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.tap(table->ownCards()[static_cast<size_t>(i)]));
        rig.advance(0.4);
        EXPECT_EQ(queued(41).size(), i == 2 ? 1u : 0u) << i;
    }
    // The count of touched cards goes back to 0 once the hand is sent. A count left at 3 would
    // spoil the next deal.
    EXPECT_EQ(table->state().turned, 0);
}

// A bot may turn before the deal has flown its cards: they land at once, face up, in place.
TEST_F(ThreeTreeTableTest, AHandTurnedBeforeItsCardsLandShowsThemInPlace) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
    // Only one frame passes before ann's hand is turned, so her cards have not yet reached their
    // places.
    send(table, deal({{2, 1}, {3, 2}, {4, 3}}));
    send(table, turned("ann", {{4, 1}, {5, 3}, {9, 2}}));
    const float seatX = table->seatSlots()[1].avatar->getPositionX();
    for (CardItem* card : cardsOfSeat(table, 1)) {
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getPosition(), card->getPositionPrivate());
        EXPECT_LT(card->getPositionX(), seatX);
    }
    // The own cards, still in flight, land where the deal sends them.
    rig.advance(2);
    for (CardItem* card : table->ownCards())
        EXPECT_EQ(card->getPosition(), card->getPositionPrivate());
}

TEST_F(ThreeTreeTableTest, ADealForMoreThanSixPlayersIsCutToTheSprites) {
    ThreeTreeScene* table =
        join({{kOwn, 0, true}, {"ann", 1}, {"bob", 2}, {"cid", 3}, {"dan", 4}, {"eve", 5}});
    // The seventh player arrives by notify after the join, at server seat 6, one past the last of
    // the six slots.
    auto arrival = notify(256, "fay");
    arrival->addString(15, "fay");
    arrival->addUInt8(44, 6);
    send(table, std::move(arrival));
    ASSERT_EQ(table->getPlayers().size(), 7u);
    dealt(table, {{2, 1}, {3, 2}, {4, 3}});
    EXPECT_EQ(table->ownCards().size(), 3u);
    size_t shown = 0;
    for (CardItem* card : table->cards())
        shown += card->isVisible();
    // Six slots of three cards make 18. Dealing to all seven players would ask for 21, more than
    // there are sprites.
    EXPECT_EQ(shown, 18u);
}

// ---- the result ----

TEST_F(ThreeTreeTableTest, TheResultRisesFromTwoSecondsThenTheCountdownRestartsAndTheWinnerFlaps) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}}, 1, std::string(kOwn) + ",ann");
    dealt(table, {{2, 1}, {3, 2}, {4, 3}});
    auto result = notify(265);
    std::string records;
    // Each record is the name, a zero byte as its end, the new balance and the signed change, the
    // numbers in four bytes each. The records follow each other directly, so a missing byte would
    // shift all that come after.
    for (const StructPlayerResult& r :
         {StructPlayerResult{kOwn, 9000, -1000}, StructPlayerResult{"ann", 11000, 1000}})
        records += r.userName + '\0' + bigEndian(r.balance) + bigEndian(static_cast<uint32_t>(r.change));
    result->addString(49, records);
    // Field 169 names the winner of the chicken, apart from the money records. It is what puts ann
    // into the winner state.
    result->addString(169, "ann");
    send(table, std::move(result));
    const ThreeTreeSeat& own = table->seatSlots()[0];
    const ThreeTreeSeat& ann = table->seatSlots()[1];
    EXPECT_FALSE(table->state().dealFinished);
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(ann.avatar->getChickenState(), ThreeTreeAvatar::kChickenWinner);
    // The result plays in steps, measured from its arrival: nothing at 1.9 s, labels at 2.1 s, the
    // game over with labels still rising at 3.1 s, and the buttons with the countdown at 4.2 s.
    rig.advance(1.9);
    EXPECT_FALSE(own.score->isVisible());
    rig.advance(0.2);
    EXPECT_TRUE(own.score->isVisible());
    EXPECT_EQ(own.score->getString(), "-1.000");
    EXPECT_EQ(ann.score->getString(), "+1.000");
    const float start = own.score->getPositionY();
    rig.advance(1.0);
    EXPECT_FALSE(table->isPlaying());
    EXPECT_GT(own.score->getPositionY(), start);
    EXPECT_FALSE(table->screen().next->isVisible());
    rig.advance(1.1);
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_TRUE(table->screen().chicken->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    // The balance is taken from the record, for the seat and for the stored user alike. Adding the
    // change to the old 10000 would give the same 9000 here.
    EXPECT_EQ(own.avatar->getMoney(), 9000u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 9000u);
    // The winner flaps until the continue step.
    EXPECT_GT(ann.avatar->getChicken()->getNumberOfRunningActions(), 0u);
    table->btnContinueClicked();
    EXPECT_EQ(ann.avatar->getChicken()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(own.score->isVisible());
}

// A player readied before his label rose keeps it down; the step after the result still comes.
TEST_F(ThreeTreeTableTest, AReadyBeforeTheLabelRisesKeepsItDown) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
    dealt(table, {{2, 1}, {3, 2}, {4, 3}});
    auto result = notify(265);
    // Only ann has a record, so the own seat must cope with a result that does not mention it.
    result->addString(49, std::string("ann") + '\0' + bigEndian(11000) + bigEndian(1000));
    send(table, std::move(result));
    rig.advance(1.0);
    // About one second in, the ready notify comes before the label is due at two seconds. It has
    // to cancel ann's label only, not the later step that brings back the button and the
    // countdown.
    send(table, notify(259, "ann"));
    rig.advance(1.5);
    EXPECT_FALSE(table->seatSlots()[1].score->isVisible());
    EXPECT_TRUE(table->seatSlots()[1].readyMark->isVisible());
    rig.advance(1.6);
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
}

// ---- between games ----

TEST_F(ThreeTreeTableTest, TheCountdownShowsFifteenAndContinuesOnItsFifteenthTick) {
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}});
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    // Fourteen ticks take the number from 15 to 1. The next one does not show 0 but hides the
    // countdown and queues message 40 without a click.
    for (int tick = 1; tick <= 14; ++tick)
        rig.advance(1.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "1");
    EXPECT_TRUE(queued(40).empty());
    rig.advance(1.0);
    EXPECT_EQ(queued(40).size(), 1u);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->screen().ready->isVisible());
}

TEST_F(ThreeTreeTableTest, AWatcherSeesServerSeatThreeAtTheBottomAndTwoSeatTablesHaveTwo) {
    // A watcher has no seat to turn the table by, so server seat 3 takes slot 0. The others follow
    // modulo six: 5 goes to slot 2 and 0 to slot 3.
    ThreeTreeScene* table = join({{"ann", 3, true}, {"bob", 5}, {"cid", 0}});
    EXPECT_FALSE(table->state().seated);
    EXPECT_EQ(table->seatSlots()[0].userName, "ann");
    EXPECT_EQ(table->seatSlots()[2].userName, "bob");
    EXPECT_EQ(table->seatSlots()[3].userName, "cid");
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_FALSE(table->screen().stake->isVisible());
    EXPECT_FALSE(table->screen().chicken->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    // The host's stake label hides.
    EXPECT_FALSE(table->seatSlots()[0].avatar->getStakeLabel()->isVisible());
    EXPECT_TRUE(table->seatSlots()[2].avatar->getStakeLabel()->isVisible());

    // The level decides the number of seats when the table is joined, so it has to be set before
    // the join.
    UserInfo::getInstance()->setRoomLevel(1);
    table = join({{"ann", 0, true}, {kOwn, 1}});
    EXPECT_EQ(table->state().seatCount, 2);
    EXPECT_EQ(table->seatSlots()[0].userName, kOwn);
    EXPECT_EQ(table->seatSlots()[1].userName, "ann");
    // The slots past the seat count stay without an avatar, so code that walks all slots has to
    // check for null.
    EXPECT_EQ(table->seatSlots()[2].avatar, nullptr);
    EXPECT_EQ(table->seatSlots()[1].avatar->getPositionY(), 407);
    dealt(table, {{2, 1}, {3, 2}, {4, 3}});
    send(table, turned("ann", {{4, 1}, {5, 3}, {9, 2}}));
    // Seat 1 sits top centre and its points slide to the right.
    EXPECT_GT(table->seatSlots()[1].points->getPositionX(), table->seatSlots()[1].avatar->getPositionX());

    // A watcher of a two-seat table: server seat 3 taken modulo two, seat 1 at the bottom.
    table = join({{"ann", 0, true}, {"bob", 1}});
    EXPECT_FALSE(table->state().seated);
    EXPECT_EQ(table->seatSlots()[0].userName, "bob");
    EXPECT_EQ(table->seatSlots()[1].userName, "ann");
}

TEST_F(ThreeTreeTableTest, StakesFollowTheirNotifiesAndTheTableStakeClampsThemInSixtyFourBits) {
    // Ann is the host here, because only the other players have a stake of their own to change.
    ThreeTreeScene* table = join({{kOwn, 0}, {"ann", 1, true}, {"bob", 2}});
    MpClientManager::getInstance()->disconnect(false);
    ASSERT_TRUE(rig.tap(table->screen().stake));
    EXPECT_TRUE(table->getBetBox()->isVisible());
    EXPECT_EQ(table->getBetBox()->getBoxId(), 1);
    EXPECT_EQ(table->getBetBox()->getMode(), 2);
    table->sendChangeBetsMoneyMessage(2000);
    ASSERT_EQ(queued(48).size(), 1u);
    uint32_t sent = 0;
    queued(48)[0]->getUInt32(18, sent);
    EXPECT_EQ(sent, 2000u);
    // Seven times the table's stake is 3500 and bob's half is 250. Both are taken as the server
    // sends them; the limits apply only when the table's stake changes.
    auto own = notify(267, kOwn);
    own->addUInt32(18, 7 * kStake);
    send(table, std::move(own));
    auto bob = notify(267, "bob");
    bob->addUInt32(18, kStake / 2);
    send(table, std::move(bob));
    send(table, notify(259, "bob"));
    EXPECT_EQ(table->seatSlots()[0].avatar->getBetsMoney(), 7 * kStake);
    // The new table stake pulls each stake into the range from one to five times itself, so 3500
    // drops to 2500 and 250 rises to 500. It also takes back bob's ready mark and restarts the
    // countdown.
    auto change = notify(266);
    change->addUInt32(18, kStake);
    send(table, std::move(change));
    EXPECT_EQ(table->seatSlots()[0].avatar->getBetsMoney(), 5 * kStake);
    EXPECT_EQ(table->seatSlots()[2].avatar->getBetsMoney(), kStake);
    EXPECT_FALSE(table->seatSlots()[2].readyMark->isVisible());
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    // Toasts are shown one after another. The newest is at the end of the queue while others wait,
    // or already in the label when the queue is empty.
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().empty()
                  ? ToastLayer::getInstance()->getLabel()->getString()
                  : ToastLayer::getInstance()->getQueue().back(),
              TextFormat::fill(textOf("txt_gaming_change_bets"), "500"));
    // The host stakes nothing of his own: no box for him.
    ThreeTreeScene* hosted = join({{kOwn, 0, true}, {"ann", 1}});
    EXPECT_EQ(hosted->screen().stake->getOpacity(), 100);
    // Calls the handler directly, so the refusal is checked in the handler itself and does not
    // depend on the dimmed button ignoring taps.
    hosted->btnBetsClicked();
    EXPECT_FALSE(hosted->getBetBox()->isVisible());

    // In the fifth row the upper limit is 5 * 900,000,000 = 4,500,000,000. In 32 bits it would
    // wrap to 205,032,704 and cut the stake far too low, also in the fourth row, which has to pass
    // unchanged.
    const struct {
        uint64_t stake;
        uint32_t table;
        uint64_t shown;
    } kClamps[] = {
        {3500, 500, 2500},
        {250, 500, 500},
        {1000, 500, 1000},
        // Five times a stake above 858,993,459 passes 32 bits.
        {4000000000ull, 900000000u, 4000000000ull},
        {5000000000ull, 900000000u, 4500000000ull},
        {100, 4294967295u, 4294967295ull},
    };
    for (const auto& c : kClamps)
        EXPECT_EQ(ThreeTreeScene::clampStake(c.stake, c.table), c.shown) << c.stake << " at " << c.table;
}

TEST_F(ThreeTreeTableTest, TheChickenNotifyMarksMembersAndTurnsTheButtonAndARefusalShowsTheServersText) {
    // The list in the join reply may name someone who is not seated; that name is skipped and ann
    // is still marked.
    ThreeTreeScene* table = join({{kOwn, 0, true}, {"ann", 1}, {"bob", 2}}, 1, "ann,nobody");
    EXPECT_EQ(table->seatSlots()[1].avatar->getChickenState(), ThreeTreeAvatar::kChickenMember);
    EXPECT_EQ(table->seatSlots()[2].avatar->getChickenState(), ThreeTreeAvatar::kChickenNone);
    EXPECT_TRUE(table->screen().chicken->isVisible());
    MpClientManager::getInstance()->disconnect(false);
    ASSERT_TRUE(rig.tap(table->screen().chicken));
    ASSERT_EQ(queued(ThreeTreeScene::kChickenRequest).size(), 1u);
    // This local hides the fixture's join(), so no further table can be joined in this test. It
    // starts at 0 and is expected to be 1, then 0 after the second request, so each value must
    // really come from the message.
    uint8_t join = 0;
    queued(ThreeTreeScene::kChickenRequest)[0]->getUInt8(105, join);
    EXPECT_EQ(join, 1);
    // Membership follows the server's notify, which also turns the button's caption and so decides
    // whether the next request asks to join or to leave.
    send(table, chicken(kOwn, 1));
    EXPECT_TRUE(table->state().inChicken);
    EXPECT_EQ(table->screen().chickenCaption->getString(), textOf("txt_bacay_boga"));
    EXPECT_EQ(table->seatSlots()[0].avatar->getChickenState(), ThreeTreeAvatar::kChickenMember);
    MpClientManager::getInstance()->disconnect(false);
    table->progressJoinChicken();
    queued(ThreeTreeScene::kChickenRequest)[0]->getUInt8(105, join);
    EXPECT_EQ(join, 0);
    send(table, chicken(kOwn, 0));
    EXPECT_FALSE(table->state().inChicken);
    EXPECT_EQ(table->screen().chickenCaption->getString(), textOf("txt_bacay_vaoga"));
    // Leaving plays a jump out, so the bird disappears only after half a second, although the
    // state has already changed.
    rig.advance(0.5);
    EXPECT_FALSE(table->seatSlots()[0].avatar->getChicken()->isVisible());
    // A refusal: the server's text in the notice, nothing changed.
    send(table, chicken("", 0, testserver::games::Table::kChickenRefused,
                        "The chicken changes between games only."));
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getMessageLabel()->getString(), "The chicken changes between games only.");
    TopLayer::getInstance()->dialogHidden(-1);
    EXPECT_EQ(table->seatSlots()[1].avatar->getChickenState(), ThreeTreeAvatar::kChickenMember);
    // A notify for someone not at the table changes no seat.
    send(table, chicken("nobody", 1));
    EXPECT_EQ(table->seatSlots()[2].avatar->getChickenState(), ThreeTreeAvatar::kChickenNone);
}

TEST_F(ThreeTreeTableTest, TheChatNoticeCountsStrangersLinesToNinetyNinePlus) {
    ThreeTreeScene* table = join({{kOwn, 0}, {"ann", 1}});
    // The box is hidden first, since the notice is for lines that arrive while the chat is not
    // being read.
    TopLayer::getInstance()->getBoxChat()->setVisible(false, false);
    table->newMessageEffect(kOwn);
    // Lines from players at the table, the own user included, do not count. Only names without a
    // seat raise the number.
    table->newMessageEffect("ann");
    EXPECT_EQ(table->getUnreadChatCount(), 0u);
    // A hundred lines take the count past two digits, where the label stops counting and shows
    // 99+.
    for (int i = 1; i <= 100; ++i) {
        table->newMessageEffect("watcher");
        if (i == 8) {
            EXPECT_EQ(table->chrome().chatCount->getString(), "8");
        }
    }
    EXPECT_EQ(table->chrome().chatCount->getString(), "99+");
    EXPECT_TRUE(table->chrome().chatBadge->isVisible());
}

// Empty pieces at the front and in the middle are kept, but one after a last comma is dropped, and
// an empty text gives no pieces at all. An empty list of chicken members therefore yields no name
// to look up.
TEST(ThreeTreeSplit, SplitsAsTheHubDoes) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } kCases[] = {
        {"a,b", {"a", "b"}}, {"", {}},         {"a,", {"a"}},
        {",a", {"", "a"}},   {"ann", {"ann"}}, {"a,,b", {"a", "", "b"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ThreeTreeScene::split(c.text, ','), c.pieces) << c.text;
}

}  // namespace
