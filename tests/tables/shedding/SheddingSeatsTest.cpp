// The seats of the shedding tables: the seat layout per table and seat count, the turn from
// server seats to screen seats, the players on their widgets, the look-ups by name, the seat
// balances, the stake label, the stake change, the host test and the jackpot amount.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "kit/WSupport.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "support/SheddingTables.h"
#include "tables/common/IconHuInGame.h"

using namespace shedding_test;

namespace {

using Point = std::pair<float, float>;

// Returned as a pair so that both coordinates are compared at once with the expected Point tables.
Point pointOf(const engine::Node* node) {
    return {node->getPositionX(), node->getPositionY()};
}

class SheddingSeatsTest : public SheddingTables {
public:
    // The table entered with its seat layout and its players shown.
    SheddingScene* laidOut(Table t, int count, std::vector<StructTaLaPlayer> players, bool seated,
                           bool tournament = false) {
        // The flags go in before the layout and the players, because the layout differs for a
        // tournament and the turn of the seats depends on whether the own player is seated. The
        // players come last, since they fill the widgets that the layout builds.
        SheddingScene* table = open(t);
        table->state().seated = seated;
        table->state().tournament = tournament;
        table->_setMaxCounter(count);
        table->_setPlayerInfo(std::move(players));
        return table;
    }
    static std::vector<std::string> sortedNames(SheddingScene* table) {
        std::vector<std::string> names;
        for (const StructTaLaPlayer& p : table->sortedPlayers())
            names.push_back(p.userName);
        return names;
    }
    // The pointers are borrowed: the client manager's queue keeps the messages, so a result must
    // not be used after clearSent() or after anything else that empties the queue.
    static std::vector<mp::protocol::MpMessage*> sent() {
        std::vector<mp::protocol::MpMessage*> all;
        for (const auto& message : MpClientManager::getInstance()->getQueuedMessages())
            all.push_back(message.get());
        return all;
    }
    // Drops what the table sent so far (its entry's requests).
    static void clearSent() { MpClientManager::getInstance()->disconnect(false); }
};

}  // namespace

TEST_F(SheddingSeatsTest, ServerSeatsTurnIntoScreenSeats) {
    struct Case {
        const char* what;
        Table table;
        int count;
        bool seated;
        bool tournament;
        std::vector<StructTaLaPlayer> players;
        // Name to expected screen seat, where 0 is the own seat at the bottom. The server's seats
        // are the numbers given to player() in the list above.
        std::map<std::string, int> seats;
        std::vector<std::string> order;
    };
    // Except for the Sam tournament, a seated player's view follows (server seat - own seat +
    // count) mod count. With the own player at 2 of 4, c gives 3 - 2 + 4 = 5, so seat 1, and a
    // gives 0 - 2 + 4 = 2. The Sam tournament has five seats but turns by 4: a at 0 with the own
    // player at 1 gives 3, where turning by 5 would give 4.
    const Case cases[] = {
        {"own at server seat 2 of 4",
         kTlmn,
         4,
         true,
         false,
         {player("a", 0), player("lan_pham", 2), player("b", 1), player("c", 3)},
         {{"lan_pham", 0}, {"c", 1}, {"a", 2}, {"b", 3}},
         {"lan_pham", "c", "a", "b"}},
        {"a watcher sees the server's seats",
         kTlmn123,
         4,
         false,
         false,
         {player("c", 3), player("a", 1)},
         {{"a", 1}, {"c", 3}},
         {"a", "c"}},
        {"Sam tournament: the turn adds 4",
         kSam,
         5,
         true,
         true,
         {player("a", 0), player("lan_pham", 1), player("b", 2), player("c", 3)},
         {{"lan_pham", 0}, {"b", 1}, {"c", 2}, {"a", 3}},
         {"lan_pham", "b", "c", "a"}},
        {"seated but not listed: each turned once, the first at 0",
         kTala,
         4,
         true,
         false,
         {player("b", 2), player("a", 1), player("c", 3)},
         {{"a", 0}, {"b", 1}, {"c", 2}},
         {"a", "b", "c"}},
        {"Ta La 8 draws the lowest seat at the bottom",
         kTala8,
         4,
         false,
         false,
         {player("b", 3), player("a", 1)},
         {{"a", 0}, {"b", 2}},
         {"a", "b"}},
        {"two seats: the opponent at the top seat",
         kSam,
         2,
         true,
         false,
         {player("a", 0), player("lan_pham", 1)},
         {{"lan_pham", 0}, {"a", 1}},
         {"lan_pham", "a"}},
        {"adding the seat count never wraps a byte",
         kTlmn,
         4,
         true,
         false,
         {player("a", 253), player("lan_pham", 254)},
         {{"lan_pham", 0}, {"a", 3}},
         {"lan_pham", "a"}},
        {"a seat byte of 7 is no seat",
         kTlmn,
         4,
         false,
         false,
         {player("a", 0), player("x", 7)},
         {{"a", 0}, {"x", 7}},
         {"a", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheddingScene* table = laidOut(c.table, c.count, c.players, c.seated, c.tournament);
        // The sorted list runs by screen seat, not by the order in which the server listed the
        // players.
        EXPECT_EQ(sortedNames(table), c.order);
        // Collects the seats that have a player, so that the loop after this one can also check
        // that the other seats are hidden.
        std::vector<bool> shown(SheddingScene::kMaxSeats, false);
        for (const auto& [name, seat] : c.seats) {
            EXPECT_EQ(table->_getPlayer(name), seat) << name;
            const SheddingSeat* slot = table->seatAt(seat);
            // A player whose seat lies outside the layout, such as x at 7 of 4, is still found by
            // name with that number but has no slot. The position then falls back to the same
            // off-screen point as for an unknown name. The check against the count makes a missing
            // slot inside the layout fail.
            if (!slot) {
                EXPECT_GE(seat, c.count) << name;
                EXPECT_EQ(table->getPositionByUserName(name), engine::Vec2(-400, -100)) << name;
                continue;
            }
            shown[static_cast<size_t>(seat)] = true;
            ASSERT_NE(slot->avatar, nullptr) << name;
            EXPECT_TRUE(slot->avatar->isVisible()) << name;
            EXPECT_EQ(slot->avatar->getName(), name);
            EXPECT_EQ(table->getPositionByUserName(name), slot->avatar->getPosition()) << name;
        }
        // The reverse check: a seat that no listed player took must have its widget hidden, so a
        // wrong turn cannot leave an extra widget on the table.
        for (int s = 0; s < c.count; ++s) {
            if (const SheddingSeat* slot = table->seatAt(s); slot && slot->avatar) {
                EXPECT_EQ(slot->avatar->isVisible(), shown[static_cast<size_t>(s)]) << "seat " << s;
            }
        }
        // An unknown name and an empty one both give -1, which callers must rule out before using
        // the result as an index.
        EXPECT_EQ(table->_getPlayer("nobody"), -1);
        EXPECT_EQ(table->_getPlayer(""), -1);
        EXPECT_EQ(table->getPositionByUserName("nobody"), engine::Vec2(-400, -100));
    }
}

TEST_F(SheddingSeatsTest, EachLayoutPlacesItsSeatsByTheScreenAndPictureSizes) {
    struct Case {
        const char* what;
        Table table;
        int count;
        bool tournament;
        std::vector<Point> invites;
        std::vector<Point> widgets;
    };
    // W 800, H 480; the invite button 64 x 64, the seat widget 110 x 130.
    const Case cases[] = {
        {"four seats",
         kTala,
         4,
         false,
         {{405, 62}, {731, 240}, {405, 428}, {72, 240}},
         {{55, 102}, {745, 240}, {405, 415}, {55, 240}}},
        {"two seats", kTlmn, 2, false, {{405, 62}, {405, 428}}, {{55, 102}, {405, 415}}},
        {"Sam's five seats",
         kSam,
         5,
         false,
         {{405, 62}, {731, 240}, {555, 428}, {335, 428}, {72, 240}},
         {{55, 102}, {745, 240}, {555, 415}, {335, 415}, {55, 240}}},
        {"Sam's tournament layout",
         kSam,
         5,
         true,
         {{405, 62}, {731, 240}, {405, 428}, {72, 240}, {72, 240}},
         {{55, 102}, {745, 240}, {405, 428}, {72, 240}, {55, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No players are given, so what is checked is the bare layout; that is why each widget is
        // expected to be hidden further down.
        SheddingScene* table = laidOut(c.table, c.count, {}, true, c.tournament);
        // The expected points hold for this screen size alone, so another size stops the test here
        // instead of failing at each seat.
        ASSERT_EQ(table->getVisibleSize(), engine::Size(800, 480));
        for (size_t s = 0; s < c.invites.size(); ++s) {
            SCOPED_TRACE(s);
            const SheddingSeat& seat = table->seatSlots()[s];
            ASSERT_TRUE(seat.invite && seat.avatar && seat.readyMark);
            EXPECT_EQ(seat.invite->getContentSize(), engine::Size(64, 64));
            EXPECT_EQ(seat.avatar->getContentSize(), engine::Size(110, 130));
            EXPECT_EQ(pointOf(seat.invite), c.invites[s]);
            EXPECT_EQ(pointOf(seat.avatar), c.widgets[s]);
            EXPECT_EQ(pointOf(seat.readyMark), c.widgets[s]);
            EXPECT_FALSE(seat.avatar->isVisible());
            EXPECT_EQ(seat.avatar->getZOrder(), 10);
            // The own ready mark declares ready when tapped; the others take no touch.
            EXPECT_EQ(seat.readyMark->isRegisteredTouch(), s == 0);
            EXPECT_EQ(static_cast<bool>(seat.readyMark->getFunction()), s == 0);
            // Of the tables laid out here, Sam and TLMN have a pass mark on the widget's point and
            // kTala has none, so code that touches the mark must allow for null.
            EXPECT_EQ(seat.passMark != nullptr, c.table != kTala);
            if (seat.passMark) {
                EXPECT_EQ(pointOf(seat.passMark), c.widgets[s]);
            }
        }
        // The slot array has a fixed length whatever the count, so slots beyond the layout exist
        // but stay empty. Code that walks all the slots has to test the widget first.
        for (size_t s = c.invites.size(); s < SheddingScene::kMaxSeats; ++s)
            EXPECT_EQ(table->seatSlots()[s].avatar, nullptr) << s;
        // The own seat has the own frame; only it.
        EXPECT_EQ(table->seatSlots()[0].avatar->getShownPicture(), "img_game_avatarmain_bg.png");
        EXPECT_EQ(table->seatSlots()[1].avatar->getShownPicture(), "img_game_avatar_bg.png");
    }
}

TEST_F(SheddingSeatsTest, SamsAnnounceSignsStandTowardsTheCentreAndItsCentreSignIsMadeOnce) {
    SheddingScene* sam = laidOut(kSam, 5, {}, true);
    // Each sign is its seat widget's point moved 50 towards the centre: 745 - 50 = 695 on the
    // right, 415 - 50 = 365 at the top, 55 + 50 = 105 on the left. The own sign at seat 0 stays on
    // its widget's point.
    const std::vector<Point> signs = {{55, 102}, {695, 240}, {555, 365}, {335, 365}, {105, 240}};
    for (size_t s = 0; s < signs.size(); ++s) {
        ASSERT_NE(sam->seatSlots()[s].announce, nullptr);
        EXPECT_EQ(pointOf(sam->seatSlots()[s].announce), signs[s]) << s;
        EXPECT_EQ(sam->seatSlots()[s].announce->getZOrder(), 500);
    }
    WSprite* centre = sam->centreSign();
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->isVisible());
    EXPECT_EQ(centre->getRotation(), -15);
    // A second layout replaces the seats and keeps the one centre sign.
    WSprite* oldWidget = sam->seatSlots()[1].avatar;
    sam->_setMaxCounter(2);
    EXPECT_EQ(sam->centreSign(), centre);
    EXPECT_EQ(oldWidget->getParent(), nullptr);
    // Going from five seats to two must empty the slots from 2 on, signs included, or the table
    // would keep players' places that no longer exist.
    EXPECT_EQ(sam->seatSlots()[2].avatar, nullptr);
    EXPECT_EQ(sam->seatSlots()[2].announce, nullptr);
    EXPECT_EQ(open(kTlmn)->centreSign(), nullptr);
}

TEST_F(SheddingSeatsTest, InviteButtonsShownAtCreationPerTable) {
    struct Case {
        Table table;
        int count;
        bool tournament;
        std::vector<bool> shown;
    };
    // The own seat never shows a button. Sam's tournament also hides the one at seat 4, whose
    // point is the same as seat 3's. With four seats, kTala starts at seat 2 and kTala8 shows none
    // at all.
    const Case cases[] = {
        {kSam, 5, false, {false, true, true, true, true}},
        {kSam, 5, true, {false, true, true, true, false}},
        {kTlmn, 4, false, {false, true, true, true}},
        {kTlmn123, 4, false, {false, true, true, true}},
        {kTala, 4, false, {false, false, true, true}},
        {kTala8, 4, false, {false, false, false, false}},
        {kTala, 2, false, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kNames[c.table]);
        // Laid out without players, so the visibility read below is the one set when the buttons
        // are made and not the effect of somebody sitting down.
        SheddingScene* table = laidOut(c.table, c.count, {}, true, c.tournament);
        for (size_t s = 0; s < c.shown.size(); ++s) {
            EXPECT_EQ(table->seatSlots()[s].invite->isVisible(), c.shown[s]) << s;
            // Seat 0's button has no callback; the others invite.
            EXPECT_EQ(static_cast<bool>(table->seatSlots()[s].invite->getFunction()), s != 0) << s;
        }
    }
}

TEST_F(SheddingSeatsTest, ACountWithoutLayoutBuildsNoSeatsAndARunningTableHidesTheReadyButton) {
    SheddingScene* sam = open(kSam);
    // Sam has layouts for two and five seats but not for four. The count is stored and the centre
    // sign is made all the same, so a seat count above 0 does not prove that the seats have
    // widgets.
    sam->_setMaxCounter(4);
    EXPECT_EQ(sam->state().seatCount, 4);
    for (const SheddingSeat& seat : sam->seatSlots())
        EXPECT_EQ(seat.avatar, nullptr);
    EXPECT_NE(sam->centreSign(), nullptr);
    // Room state 1 runs a Sam table but not a Tien len one.
    struct Case {
        Table table;
        int roomState;
        bool readyShown;
    };
    // The room state from which a table counts as running differs per table: 1 hides the button at
    // Sam and kTala but not at kTlmn, while kTlmn123 hides it at 2.
    for (const Case& c : {Case{kSam, 1, false}, Case{kTlmn, 1, true}, Case{kTlmn123, 2, false},
                          Case{kTala, 1, false}, Case{kTala8, 0, true}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* table = open(c.table);
        // Shown by hand first, so that a hidden button afterwards can only come from the layout
        // call.
        table->screen().ready->setVisible(true);
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->_setMaxCounter(table->variant().seats);
        EXPECT_EQ(table->screen().ready->isVisible(), c.readyShown);
    }
}

TEST_F(SheddingSeatsTest, RecordsFillTheirWidgetsWithReadyMarksAndSamBadges) {
    // The third argument is the host mark, read back below through getRoomMaster(). State 2 is
    // what turns on the Sam badge.
    StructTaLaPlayer ready = player("ann", 1, true);
    ready.ready = 1;
    ready.state = 2;
    ready.balance = 12345;
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table =
            laidOut(t, 4 + (t == kSam), {player("lan_pham", 0), ready, player("bo", 2)}, true);
        const SheddingSeat& one = table->seatSlots()[1];
        EXPECT_TRUE(one.readyMark->isVisible());
        EXPECT_FALSE(table->seatSlots()[2].readyMark->isVisible());
        EXPECT_TRUE(one.avatar->getRoomMaster());
        EXPECT_EQ(one.avatar->getMoneyLabel()->getString(), "12.345");
        if (t == kSam) {
            EXPECT_TRUE(one.avatar->getSamState());
        }
        // A new list shows its own players; Ta La 8 hides every seat first.
        table->_setPlayerInfo({player("lan_pham", 0)});
        EXPECT_EQ(one.avatar->isVisible(), t != kTala8);
        EXPECT_EQ(one.readyMark->isVisible(), t != kTala8);
        // The list is replaced on every table, even where ann's widget is still visible. What is
        // on the screen is therefore no measure of who is in the list.
        EXPECT_EQ(table->allPlayers().size(), 1u);
    }
}

TEST_F(SheddingSeatsTest, TappingASeatWidgetAsksForThatPlayersInformation) {
    SheddingScene* table = laidOut(kTlmn, 4, {player("lan_pham", 0), player("ann", 1)}, false);
    rig.frame();
    // Entering the table already sent requests; without this the count of one message below would
    // include them.
    clearSent();
    ASSERT_TRUE(rig.tap(table->seatSlots()[1].avatar));
    const auto messages = sent();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getType(), 28u);
    std::string name;
    EXPECT_TRUE(messages[0]->getString(4, name));
    EXPECT_EQ(name, "ann");
    // The table also keeps the tapped name itself, besides sending it in field 4 of the request.
    EXPECT_EQ(table->getRememberedName(), "ann");
}

TEST_F(SheddingSeatsTest, LookUpsByName) {
    SheddingScene* sam = laidOut(kSam, 5, {player("lan_pham", 1), player("ann", 0), player("bo", 3)}, true);
    StructPlayerGaming gaming;
    gaming.userName = "ann";
    EXPECT_EQ(sam->_getPlayer(gaming).userName, "ann");
    gaming.userName = "nobody";
    // A failed look-up gives back an empty record rather than an error. The empty name is the sign
    // to test for; position 255 must not be used as a seat index.
    const StructTaLaPlayer none = sam->_getPlayer(gaming);
    EXPECT_TRUE(none.userName.empty());
    EXPECT_EQ(none.position, 255);
    EXPECT_EQ(none.balance, 0u);
    StructPlayerResult result;
    result.userName = "bo";
    // The full list keeps the server's seats. By the turn bo is drawn at (3 - 1 + 5) mod 5 = 2,
    // yet the position here is still 3.
    EXPECT_EQ(SheddingScene::_getPlayer(result, sam->allPlayers()).position, 3);
    EXPECT_EQ(sam->getInfoByUserName("bo").userName, "bo");
    // Names match as a whole: "b" is only the beginning of "bo" and finds nobody.
    EXPECT_TRUE(sam->getInfoByUserName("b").userName.empty());
    EXPECT_TRUE(open(kTlmn)->getInfoByUserName("bo").userName.empty());

    const std::vector<StructTaLaPlayer> list = {player("a", 0), player("b", 1), player("c", 2)};
    struct Next {
        const char* after;
        const char* next;
    };
    // The turn passes along the list and wraps from the last player to the first. A name that is
    // not in the list also gives the first player, so the result does not tell whether the name
    // was found.
    for (const Next& n : {Next{"a", "b"}, Next{"b", "c"}, Next{"c", "a"}, Next{"zed", "a"}})
        EXPECT_EQ(SheddingScene::_nextUser(list, n.after), n.next) << n.after;
    // With nobody in the list there is no next player, and the answer is an empty name.
    EXPECT_EQ(SheddingScene::_nextUser({}, "a"), "");
}

TEST_F(SheddingSeatsTest, BalanceUpdatesReachTheSeatAndTheOwnPlayerState) {
    struct Case {
        const char* what;
        bool tournament;
        int roomLevel;
        const char* name;
        const char* seatShows;
        bool ownState;
    };
    // Room level 2 makes the seat show the free chips and level 3 the gold. A tournament seat
    // keeps the 5 it was given, since its balance is not the player's own money, but the own
    // player's state takes the new values there too.
    const Case cases[] = {
        {"own, free chips table", false, 2, "lan_pham", "200", true},
        {"own, gold table", false, 3, "lan_pham", "1.000", true},
        {"own at a tournament table: the seat keeps its balance", true, 2, "lan_pham", "5", true},
        {"another player", false, 2, "ann", "200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // UserInfo is one shared object that outlives each case, so its balances and VIP level are
        // set back every time; otherwise a case could pass on the values of the one before.
        UserInfo* user = UserInfo::getInstance();
        user->setRoomLevel(c.roomLevel);
        user->setBalanceFree(1);
        user->setBalanceGold(1);
        user->setVipLevel(0);
        StructTaLaPlayer own = player("lan_pham", 0);
        own.balance = 5;
        StructTaLaPlayer ann = player("ann", 1);
        ann.balance = 5;
        SheddingScene* table = laidOut(kTlmn, 4, {own, ann}, true, c.tournament);
        // The arguments are name, gold, free chips and VIP level. For lan_pham at level 2 the seat
        // shows 200, while the own state takes all three: 1000 gold, 200 free chips and level 3.
        table->updateChangeBalance(c.name, 1000, 200, 3);
        // The own player sits at seat 0 and ann at seat 1, so the flag for the own state also
        // picks the seat to look at.
        const SheddingAvatar* seat = table->seatSlots()[c.ownState ? 0 : 1].avatar;
        EXPECT_EQ(seat->getMoneyLabel()->getString(), c.seatShows);
        EXPECT_EQ(seat->getVipIcon()->isVisible(), !c.tournament);
        EXPECT_EQ(user->getBalanceFree(), c.ownState ? 200u : 1u);
        EXPECT_EQ(user->getBalanceGold(), c.ownState ? 1000u : 1u);
        EXPECT_EQ(user->getVipLevel(), c.ownState ? 3 : 0);
    }
    // A name with no seat changes no seat.
    SheddingScene* table = laidOut(kTala, 4, {player("lan_pham", 0)}, true);
    // The unknown name must not fall through to some seat, least of all the own one, which keeps
    // its balance of 0.
    table->updateChangeBalance("ghost", 9, 9, 1);
    EXPECT_EQ(table->seatSlots()[0].avatar->getMoneyLabel()->getString(), "0");
}

TEST_F(SheddingSeatsTest, TheStakeIsNeverDrawnWiderThanItsPlate) {
    struct Case {
        float width;
        float scale;
    };
    // The scale is 0.425 until the text would exceed 95.625, then 95.625 / width. A width of 225
    // is the limit, as 225 x 0.425 = 95.625; 300 gives 0.31875, 450 gives 0.2125, and 200 stays at
    // 0.425 instead of growing.
    for (const Case& c : {Case{300, 0.31875f}, Case{200, 0.425f}, Case{225, 0.425f}, Case{450, 0.2125f}})
        EXPECT_FLOAT_EQ(TableChrome::stakeScale(c.width), c.scale) << c.width;
    SheddingScene* table = open(kSam);
    engine::Label* label = table->screen().stakeLabel;
    // The largest 32-bit amount gives the longest text that a stake can have, so the label must be
    // shrunk to exactly the plate's width.
    table->_setBalanceMoney(4294967295u);
    EXPECT_EQ(label->getString(), "4.294.967.295");
    EXPECT_FLOAT_EQ(label->getContentSize().width * label->getScaleX(), 95.625f);
    // A short amount after a long one must bring the full scale back; the scale is worked out anew
    // for each text and not only ever reduced.
    table->_setBalanceMoney(1000);
    EXPECT_EQ(label->getString(), "1.000");
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.425f);
}

TEST_F(SheddingSeatsTest, TheHostTestPerTable) {
    struct Case {
        Table table;
        bool seated;
        bool tournament;
        int roomState;
        int ownState;
        bool hostMark;
        bool host;
    };
    // Each row that expects a host has the host mark, but the mark alone is not enough. Sam also
    // wants the player seated and no tournament, while kTala8 accepts a player who is not seated.
    // In room state 3 the own state decides: Sam takes 3 and refuses 0, kTala takes 5 and refuses
    // 3.
    const Case cases[] = {
        {kSam, true, false, 0, 0, true, true},      {kSam, false, false, 0, 0, true, false},
        {kSam, true, true, 0, 0, true, false},      {kSam, true, false, 0, 0, false, false},
        {kSam, true, false, 3, 0, true, false},     {kSam, true, false, 3, 3, true, true},
        {kTlmn, true, false, 3, 5, true, false},    {kTlmn123, true, false, 2, 0, true, true},
        {kTala, true, false, 3, 3, true, false},    {kTala, true, false, 3, 5, true, true},
        {kTala8, false, true, 0, 1, true, true},    {kTala8, false, false, 3, 1, true, false},
        {kTala8, false, false, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << kNames[c.table] << " seated " << c.seated << " tournament " << c.tournament
                     << " room " << c.roomState << " own " << c.ownState << " mark " << c.hostMark);
        SheddingScene* table = laidOut(c.table, 4 + (c.table == kSam), {player("lan_pham", 0, c.hostMark)},
                                       c.seated, c.tournament);
        // The states change after the players are shown, so the host test has to read them at the
        // moment of the call and cannot rely on an answer stored at entry.
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().ownState = static_cast<OwnState>(c.ownState);
        EXPECT_EQ(table->_isHost(), c.host);
        // The top layer is shared by all tables and asks through a stored callback. That callback
        // must lead to the table opened last, not to one from an earlier case.
        EXPECT_EQ(TopLayer::getInstance()->getCheckIsHost()(), c.host);
    }
}

TEST_F(SheddingSeatsTest, TheStakeRequestsCarryTheTokenAndTheAmount) {
    SheddingScene* table = open(kTlmn);
    struct Case {
        BoxBets::AmountCallback send;
        unsigned type;
        uint32_t amount;
    };
    // Both requests leave through callbacks that the table has put into its bet box. They share
    // the same fields and differ in type: 47 for the first and 48 for the second.
    const Case cases[] = {{table->getBetBox()->getFunChangeTableInfo(), 47, 5000},
                          {table->getBetBox()->getFunChangeBets(), 48, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        clearSent();
        c.send(c.amount);
        const auto messages = sent();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]->getType(), c.type);
        std::string token;
        EXPECT_TRUE(messages[0]->getString(0, token));
        EXPECT_EQ(token, "token-1");
        uint32_t amount = 0;
        EXPECT_TRUE(messages[0]->getUInt32(18, amount));
        EXPECT_EQ(amount, c.amount);
        std::string password;
        // No password was given, so the field has to be absent from the message and not merely
        // empty.
        EXPECT_FALSE(messages[0]->getString(5, password));
    }
}

TEST_F(SheddingSeatsTest, AStakeChangeClearsTheMarksAndRestartsTheCountdownWithTwoPlayers) {
    struct Case {
        const char* what;
        Table table;
        bool seated;
        bool tournament;
        bool ownHost;
        size_t players;
        bool poolsBack;
        bool readyShown;
        bool clock;
    };
    // poolsBack says whether pass marks and used labels are cleared: in these rows for the Sam
    // host and every Ta La player, not for the others. The clock needs two players; TLMN's guest
    // alone gets the ready button but no clock. Hosts and tournament guests get no ready button,
    // as the first and third rows show.
    const Case cases[] = {
        {"Sam host, two players", kSam, true, false, true, 2, true, false, true},
        {"Sam guest, two players", kSam, true, false, false, 2, false, true, true},
        {"Sam guest at a tournament", kSam, true, true, false, 2, false, false, true},
        {"TLMN guest alone", kTlmn, true, false, false, 1, false, true, false},
        {"TLMN123 watcher", kTlmn123, false, false, false, 2, false, false, false},
        {"Ta La guest", kTala, false, false, false, 2, true, true, false},
        {"Ta La host", kTala, true, false, true, 2, true, false, true},
        {"Ta La 8 guest", kTala8, false, false, false, 2, true, true, true},
    };
    // The stake grows by 1000 per case, from 26000 on, so that a label or toast left from one case
    // cannot match the text expected in the next.
    uint32_t stake = 25000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stake += 1000;
        std::vector<StructTaLaPlayer> players = {player("lan_pham", 0, c.ownHost),
                                                 player("ann", 1, !c.ownHost)};
        // The list has two players at first, so a count of 1 drops ann and leaves the own player
        // alone.
        players.resize(c.players);
        for (StructTaLaPlayer& p : players)
            p.ready = 1;
        SheddingScene* table = laidOut(c.table, 4 + (c.table == kSam), players, c.seated, c.tournament);
        // The ready button starts hidden and the pass mark shown, the opposite of what most rows
        // expect, so that doing nothing does not look like the right result.
        table->screen().ready->setVisible(false);
        if (SheddingSeat& one = table->seatSlots()[1]; one.passMark)
            one.passMark->setVisible(true);
        // The table hands out its screen as read-only; the cast lets the test put a label into use
        // without playing a hand.
        auto& screen = const_cast<SheddingScreen&>(table->screen());
        // The label is copied to the used list before it leaves the free one, so one of the two
        // lists holds it throughout. The scale of 2 set below shows whether a returned label is
        // put back to 1.
        screen.labels.used.push_back(screen.labels.free.back());
        screen.labels.free.pop_back();
        screen.labels.used.back()->setVisible(true);
        screen.labels.used.back()->setScale(2);
        // Counted after one label was taken out, so a label that comes back makes the free list
        // one longer than this number.
        const size_t freeLabels = screen.labels.free.size();
        // A value other than 15 tells a restarted countdown from an untouched one; tables without
        // the clock must still have 3 at the end.
        table->state().readyCountdown = 3;
        table->state().roomState = static_cast<RoomState>(RoomState::Running);
        table->state().currentSeat = 1;
        table->state().startingPlayer = "ann";

        // The notice is built by hand and given straight to the handler, with the new stake in
        // field 18, so no server takes part.
        mp::protocol::MpMessage notify(266);
        notify.addUInt32(18, stake);
        table->excuteChangeTableInfo(notify);

        const std::string dotted = WSupport::convertMoneyAndAddDot(stake);
        EXPECT_EQ(table->screen().stakeLabel->getString(), dotted);
        EXPECT_EQ(table->getBetBox()->getBetByHost(), stake);
        for (size_t s = 0; s < c.players; ++s)
            EXPECT_FALSE(table->seatSlots()[s].readyMark->isVisible()) << s;
        if (table->seatSlots()[1].passMark) {
            EXPECT_EQ(table->seatSlots()[1].passMark->isVisible(), !c.poolsBack);
        }
        // When nothing is cleared the label stays in the used list and the free list keeps its
        // length; a label must never be in both lists or be lost from both.
        EXPECT_EQ(screen.labels.used.empty(), c.poolsBack);
        EXPECT_EQ(screen.labels.free.size(), freeLabels + (c.poolsBack ? 1 : 0));
        if (c.poolsBack) {
            EXPECT_FALSE(screen.labels.free.back()->isVisible());
            EXPECT_EQ(screen.labels.free.back()->getScaleX(), 1);
        }
        EXPECT_EQ(table->screen().ready->isVisible(), c.readyShown);
        EXPECT_EQ(table->screen().readyClock->isVisible(), c.clock);
        // The visible clock and the scheduled timer have to agree: a clock without its timer would
        // stand still, and a timer without its clock would run unseen.
        EXPECT_EQ(table->isScheduled(SheddingScene::kAutoReadyTimer), c.clock);
        EXPECT_EQ(table->state().readyCountdown, c.clock ? 15 : 3);
        if (c.clock) {
            EXPECT_EQ(table->screen().readyNumber->getString(), "15");
        }
        // The Ta La tables go back to the state before a deal.
        const bool taLa = table->family() == SheddingFamily::TaLa;
        // The room was set to running above, which is 3 as a number. The other families keep that
        // state, the current seat and the starting player, so there a stake change leaves the hand
        // as it is.
        EXPECT_EQ(static_cast<int>(table->state().roomState), taLa ? 0 : 3);
        EXPECT_EQ(table->state().currentSeat, taLa ? -1 : 1);
        EXPECT_EQ(table->state().startingPlayer, taLa ? "" : "ann");
        EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(),
                  "The stake of this table is now " + dotted + ".");
    }
}

TEST_F(SheddingSeatsTest, TheJackpotPollAndItsAnswer) {
    SheddingScene* sam = open(kSam);
    clearSent();
    // Called directly, so the request can be checked without waiting for the timer.
    sam->progressGetHuBalance(10);
    const auto messages = sent();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getType(), 212u);
    std::string token;
    EXPECT_TRUE(messages[0]->getString(0, token));
    EXPECT_EQ(token, "token-1");
    // Without an icon the answer changes nothing; with one it shows the amount, 0 without one.
    mp::protocol::MpMessage answer(287);
    answer.addUInt32(53, 1234567);
    sam->executeGetHuBalanceNotify(answer);
    EXPECT_EQ(sam->jackpotIcon(), nullptr);
    IconHuInGame* icon = IconHuInGame::create();
    sam->addChild(icon);
    // Adding the icon to the scene is not enough for the answer to reach it; this call is what
    // gives the table its jackpot icon.
    sam->showJackpot(icon, 0);
    sam->executeGetHuBalanceNotify(answer);
    EXPECT_EQ(icon->getAmountLabel()->getString(), WSupport::convertMoneyAndAddDot(1234567));
    // An answer that lacks the amount field must overwrite the earlier 1234567 with 0 and not
    // leave the old amount standing.
    sam->executeGetHuBalanceNotify(mp::protocol::MpMessage(287));
    EXPECT_EQ(icon->getAmountLabel()->getString(), WSupport::convertMoneyAndAddDot(0));
}
