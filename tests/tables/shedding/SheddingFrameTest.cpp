// The frame loop's rules as tables of cases: invite opacity, seat visibility, the lone player, the
// host's ready button, the sort button, the Ta La draw pile and deck count, the parked card pool,
// the Sam art, the Ta La turn modes, Ta La 8's chooser in turn mode 2 and the ready caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SheddingTables.h"

using namespace shedding_test;

namespace {

// Checks what one pass of the frame loop makes of a given table state. The tests open a table,
// write its state and widgets directly instead of sending messages, run rig.frame() and read the
// widgets back. Widgets are often first set to the opposite of what is expected, so that a passing
// check shows the frame changed them and not that they happened to start that way. The state must
// therefore be complete before the frame runs. Most of the rules differ by table, which is why the
// cases carry the table or loop over several.
class SheddingFrameTest : public SheddingTables {
public:
    // Looks the expected caption up by its key, so the tests compare with the text the game itself
    // loads and do not depend on its wording.
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
};

}  // namespace

TEST_F(SheddingFrameTest, InviteButtonsFollowTheOwnHostMarkAtSamAndTaLa8) {
    struct Case {
        Table table;
        bool host;
        uint8_t opacity;
    };
    // A guest's buttons are dimmed to 100 at Sam and Ta La 8. The last two rows are guests as well
    // and keep 255, which shows that the host mark plays no part at those tables.
    for (const Case& c : {Case{kSam, true, 255}, Case{kSam, false, 100}, Case{kTala8, true, 255},
                          Case{kTala8, false, 100}, Case{kTlmn, false, 255}, Case{kTala, false, 255}}) {
        SCOPED_TRACE(std::string(kNames[c.table]) + (c.host ? " host" : " guest"));
        SheddingScene* table = open(c.table);
        seat(table, 4, c.host);
        rig.frame();
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(table->seatAt(s)->invite->getOpacity(), c.opacity) << s;
        }
    }
}

TEST_F(SheddingFrameTest, SeatWidgetsAndInviteButtonsFollowTheirSeat) {
    // A seat without an invite button has its widget hidden, at every table.
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = open(t);
        seat(table, 4);
        SheddingSeat* right = table->seatAt(1);
        // Shown beforehand, so the hidden widget checked below is the work of the frame.
        right->avatar->setVisible(true);
        // The button is detached before the seat's pointer is cleared, since afterwards the seat
        // could no longer reach it. The seat is then left in the state under test, a null invite,
        // which the frame must cope with.
        right->invite->removeFromParent();
        right->invite = nullptr;
        rig.frame();
        EXPECT_FALSE(right->avatar->isVisible());
    }
    // Ta La: between games the invite shows on every empty seat of a seated player; in a game the
    // ready marks and the ready button go.
    struct Case {
        Table table;
        bool seated;
        int roomState;
        int ownState;
        bool invite;  // on the empty seat 2
        bool marks;
    };
    // Room state 3 hides the marks, except with own state 5, which counts as between games:
    // compare rows three and four. Ta La 8 shows the invite with the seated flag false, where
    // plain Ta La does not.
    const Case cases[] = {
        {kTala, true, 0, 1, true, true},   {kTala, false, 0, 1, false, true},
        {kTala, true, 3, 1, false, false}, {kTala, true, 3, 5, true, true},
        {kTala8, false, 0, 1, true, true}, {kTala8, false, 3, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " room " + std::to_string(c.roomState) + " own " +
                     std::to_string(c.ownState) + (c.seated ? " seated" : ""));
        SheddingScene* table = open(c.table, {player("lan_pham", 0), player("ann", 1)});
        seat(table, 4);
        table->state().seated = c.seated;
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().ownState = static_cast<OwnState>(c.ownState);
        table->seatAt(1)->avatar->setVisible(true);
        // The empty seat starts with the opposite of the expected visibility, so the frame has to
        // flip it.
        table->seatAt(2)->invite->setVisible(!c.invite);
        table->seatAt(1)->readyMark->setVisible(true);
        table->screen().ready->setVisible(true);
        rig.frame();
        // The invite buttons are compared only in the rows that keep the marks. In the others
        // c.invite merely sets the starting value.
        if (c.marks) {
            EXPECT_EQ(table->seatAt(2)->invite->isVisible(), c.invite);
            // Seat 1 is taken by ann, so no invite may show there in either kind of row.
            EXPECT_FALSE(table->seatAt(1)->invite->isVisible());
        }
        EXPECT_EQ(table->seatAt(1)->readyMark->isVisible(), c.marks);
    }
}

TEST_F(SheddingFrameTest, ALonePlayerSeesNoReadyMark) {
    struct Case {
        std::vector<StructTaLaPlayer> players;
        bool seated;
        int hiddenSeat;  // the one ready mark hidden; -1 none
    };
    // A seated player alone loses the mark of seat 0, even when the player list is empty. A
    // watcher sees the mark hidden at the lone player's own seat, here 2, and two players keep all
    // marks. Place 7 lies outside the four seats, so nothing is hidden and no seat may be looked
    // up with it.
    const Case cases[] = {
        {{player("lan_pham", 0)}, true, 0}, {{}, true, 0},
        {{player("ann", 2)}, false, 2},     {{player("ann", 2), player("binh", 3)}, false, -1},
        {{player("ann", 7)}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players.size()) + (c.seated ? " seated" : " watching"));
        SheddingScene* table = open(kTlmn, c.players);
        seat(table, 4);
        table->state().seated = c.seated;
        for (int s = 0; s < 4; ++s)
            table->seatAt(s)->readyMark->setVisible(true);
        rig.frame();
        for (int s = 0; s < 4; ++s) {
            // With hiddenSeat at -1 the comparison is true for all four seats, so the same line
            // also covers the rows that hide nothing.
            EXPECT_EQ(table->seatAt(s)->readyMark->isVisible(), s != c.hiddenSeat) << s;
        }
    }
}

TEST_F(SheddingFrameTest, TheHostsReadyButtonPerTable) {
    struct Case {
        Table table;
        bool seated;
        bool tournament;
        int roomState;
        size_t players;
        bool ownReady;
        bool afterResult;
        int shown;  // 1 shown, 0 hidden, -1 left as it was
    };
    // The tables part ways in three places. Without a seat, Sam and Ta La hide the button, Tien
    // Len leaves it alone and Ta La 8 shows it. In a tournament Sam and kTlmn hide it, while
    // kTlmn123 and Ta La show it. After a result Sam leaves it as it was and Ta La shows it. A
    // single player or an own ready mark hides it in the rows that try them.
    const Case cases[] = {
        {kSam, true, false, 1, 2, false, false, 1},    {kSam, true, false, 2, 2, false, false, 0},
        {kSam, true, true, 0, 2, false, false, 0},     {kSam, false, false, 0, 2, false, false, 0},
        {kSam, true, false, 0, 1, false, false, 0},    {kSam, true, false, 0, 2, true, false, 0},
        {kSam, true, false, 0, 2, false, true, -1},    {kTlmn, true, false, 1, 2, false, false, 1},
        {kTlmn, true, true, 0, 2, false, false, 0},    {kTlmn, false, false, 0, 2, false, false, -1},
        {kTlmn, true, false, 3, 2, false, false, 0},   {kTlmn123, true, true, 0, 2, false, false, 1},
        {kTlmn123, true, false, 0, 2, true, false, 0}, {kTala, true, true, 0, 2, false, false, 1},
        {kTala, false, false, 0, 2, false, false, 0},  {kTala, true, false, 0, 2, false, true, 1},
        {kTala8, false, false, 0, 2, false, false, 1}, {kTala8, false, false, 0, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " seated " + std::to_string(c.seated) + " tournament " +
                     std::to_string(c.tournament) + " room " + std::to_string(c.roomState) + " players " +
                     std::to_string(c.players) + " ready " + std::to_string(c.ownReady) + " after " +
                     std::to_string(c.afterResult));
        std::vector<StructTaLaPlayer> players = {player("lan_pham", 0, true), player("ann", 1)};
        // Cutting the list from the back keeps the host, so a count of 1 leaves lan_pham alone at
        // the table.
        players.resize(c.players);
        SheddingScene* table = open(c.table, players);
        seat(table, 4, true);
        SheddingState& st = table->state();
        st.seated = c.seated;
        st.tournament = c.tournament;
        st.roomState = static_cast<RoomState>(c.roomState);
        st.afterResult = c.afterResult;
        // Being ready is read from the visible mark of seat 0, so the mark is an input here and
        // not a result.
        table->seatAt(0)->readyMark->setVisible(c.ownReady);
        // Both starting values are needed to tell "left as it was" from a fixed outcome. With
        // shown at -1 the button must end visible and then hidden, following its start; with 0 it
        // must end hidden both times.
        for (bool before : {true, false}) {
            table->screen().ready->setVisible(before);
            rig.frame();
            EXPECT_EQ(table->screen().ready->isVisible(), c.shown < 0 ? before : c.shown == 1);
        }
    }
    // A guest's ready button is left to the other rules.
    SheddingScene* table = open(kTlmn, {player("lan_pham", 0), player("ann", 1, true)});
    seat(table, 4, false);
    table->state().seated = true;
    table->screen().ready->setVisible(true);
    rig.frame();
    EXPECT_TRUE(table->screen().ready->isVisible());
}

TEST_F(SheddingFrameTest, TheSortButtonShowsOnlyWhenSortingWouldChangeTheHandOffTheOwnTurn) {
    const std::vector<StructCard> unsorted = {{5, 1}, {3, 2}, {9, 4}};
    // The same three cards in number order, 3, 5, 9. Sorting this hand would change nothing, and
    // that is what hides the button.
    const std::vector<StructCard> sorted = {{3, 2}, {5, 1}, {9, 4}};
    struct Case {
        const char* what;
        int currentSeat;
        bool firstPlay;
        bool watching;
        bool seated;
        int roomState;
        bool sortedHand;
        bool shown;
    };
    // The first row meets all the conditions and shows the button. Each later row changes a single
    // field of it, so a failure points at the one condition that broke.
    const Case cases[] = {
        {"another seat's turn", 1, true, false, true, 3, false, true},
        {"the own turn", 0, true, false, true, 3, false, false},
        {"before the first play", 1, false, false, true, 3, false, false},
        {"a sorted hand", 1, true, false, true, 3, true, false},
        {"watching", 1, true, true, true, 3, false, false},
        {"not seated", 1, true, false, false, 3, false, false},
        {"between games", 1, true, false, true, 1, false, false},
    };
    for (Table t : {kSam, kTlmn, kTlmn123}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kNames[t]) + ": " + c.what);
            SheddingScene* table = open(t);
            deal(table, c.sortedHand ? sorted : unsorted);
            SheddingState& st = table->state();
            st.currentSeat = c.currentSeat;
            st.firstPlay = c.firstPlay;
            st.watching = c.watching;
            st.seated = c.seated;
            st.roomState = static_cast<RoomState>(c.roomState);
            rig.frame();
            EXPECT_EQ(table->screen().sort->isVisible(), c.shown);
        }
    }
}

TEST_F(SheddingFrameTest, TheTaLaDrawPileAndDeckCountFollowThePool) {
    struct Case {
        int roomState;
        int ownState;
        size_t taken;
        bool shown;
        const char* count;
    };
    // The label reads eight less than the pool's size: 60 cards give 52, 9 give 1 and 8 give 0,
    // where the pile disappears. The last two rows hide the pile through own state 5 or room state
    // 1 but still expect 52, so the text is kept up to date while it is hidden.
    for (const Case& c : {Case{3, 1, 0, true, "52"}, Case{3, 1, 51, true, "1"}, Case{3, 1, 52, false, "0"},
                          Case{3, 5, 0, false, "52"}, Case{1, 1, 0, false, "52"}}) {
        SCOPED_TRACE(std::to_string(c.roomState) + " " + std::to_string(c.ownState) + " " +
                     std::to_string(c.taken));
        SheddingScene* table = open(kTala8);
        // Shortening the list stands in for cards dealt out. The sprites themselves are not moved
        // to any hand, so this table would not pass a pool check.
        table->cardPool().resize(60 - c.taken);
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().ownState = static_cast<OwnState>(c.ownState);
        rig.frame();
        EXPECT_EQ(table->screen().drawPile->isVisible(), c.shown);
        EXPECT_EQ(table->screen().deckCount->isVisible(), c.shown);
        // Checked in the hidden rows too: the pile's place does not depend on whether it shows.
        EXPECT_EQ(table->screen().drawPile->getPosition(), engine::Vec2(400, 240));
        EXPECT_EQ(table->screen().deckCount->getString(), c.count);
    }
}

TEST_F(SheddingFrameTest, SamAndTienLenParkTheirPoolFaceDownAtTheCentre) {
    SheddingScene* table = open(kSam);
    CardItem* first = table->cardPool()[0];
    CardItem* fifth = table->cardPool()[5];
    CardItem* last = table->cardPool()[51];
    // The first card is made visible and raised, as if it had just come back from a hand, so the
    // frame has to undo both.
    first->setVisible(true);
    first->upCard();
    first->setRaised(true);
    table->screen().deckCount->setVisible(true);
    rig.frame();
    EXPECT_EQ(first->getZOrder(), 150);
    // The order falls by one per card from 150, so index 51 gets 150 - 51 = 99 and the first card
    // lies on top.
    EXPECT_EQ(last->getZOrder(), 99);
    EXPECT_EQ(first->getPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(fifth->getPosition(), engine::Vec2(399, 239));
    // The shift down and left is 1 at index 5 and just 2 at index 51, so the stack looks thick
    // without drifting away from the centre.
    EXPECT_EQ(last->getPositionPrivate(), engine::Vec2(398, 238));
    EXPECT_FLOAT_EQ(last->getScale(), 0.15f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isRaised());
    EXPECT_FALSE(table->screen().deckCount->isVisible());
}

TEST_F(SheddingFrameTest, SamButtonsAndTheirArt) {
    struct Case {
        const char* what;
        int ownState;
        int currentSeat;
        bool watching;
        int leftTag;
        int rightTag;
        const char* leftPicture;
        bool leftShown;
        bool rightShown;
        bool quickShown;
    };
    // Own state decides before the turn does: in state 5 the buttons stay hidden although seat 0
    // is current, and in state 4 they show although no seat is. The watcher has state 4 and seat 0
    // together and still gets nothing.
    const Case cases[] = {
        {"the own turn", 0, 0, false, 3, 2, "btn_game_eat.png", true, true, true},
        {"another turn", 0, 1, false, 4, 2, "btn_game_bottom.png", false, false, false},
        {"the declaration", 4, -1, false, 1, 1, "btn_game_bottom1.png", true, true, false},
        {"dealt", 5, 0, false, 4, 2, "btn_game_bottom.png", false, false, false},
        {"watching", 4, 0, true, 0, 0, "btn_game_bottom.png", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheddingScene* table = open(kSam);
        seat(table, 5);
        SheddingState& st = table->state();
        st.roomState = static_cast<RoomState>(RoomState::Running);
        st.seated = true;
        st.ownState = static_cast<OwnState>(c.ownState);
        st.currentSeat = c.currentSeat;
        st.watching = c.watching;
        // Both tags start at 0, so the watching row's expected 0 means that the frame assigned no
        // action to either button.
        table->screen().left->setTag(0);
        table->screen().right->setTag(0);
        // Shown beforehand, so the three rows that expect the right button hidden prove that the
        // frame hides it.
        table->screen().right->setVisible(true);
        rig.frame();
        const SheddingScreen& s = table->screen();
        EXPECT_EQ(s.left->getTag(), c.leftTag);
        EXPECT_EQ(s.right->getTag(), c.rightTag);
        EXPECT_EQ(s.left->getShownPicture(), c.leftPicture);
        EXPECT_EQ(s.left->isVisible(), c.leftShown);
        EXPECT_EQ(s.right->isVisible(), c.rightShown);
        EXPECT_EQ(s.quickPlay->isVisible(), c.quickShown);
        EXPECT_FALSE(s.bet->isVisible());
        // The expected left tag picks the layout to check: 3 comes with the own turn and 1 with
        // the declaration.
        if (c.leftTag == 3) {
            // The quick-play button just right of the play button.
            EXPECT_TRUE(s.left->isFlippedX());
            EXPECT_EQ(s.quickPlay->getPosition(), engine::Vec2(225, 28));
        }
        if (c.leftTag == 1) {
            // The declaration's buttons at the bottom right, the left one just left of the right.
            EXPECT_EQ(s.right->getShownPicture(), "btn_game_eat.png");
            EXPECT_FALSE(s.right->isFlippedX());
            EXPECT_EQ(s.right->getPosition(), engine::Vec2(725, 28));
            // The two buttons stand 150 apart on the same line, 575 and 725.
            EXPECT_EQ(s.left->getPosition(), engine::Vec2(575, 28));
        }
    }
}

TEST_F(SheddingFrameTest, TaLaTurnModesOnTheOwnTurn) {
    struct Case {
        int mode;
        bool sendPhase;
        bool layDown;
        const char* leftCaption;
        const char* rightCaption;
        bool left;
        bool right;
        bool sort;
        int leftTag;
        int rightTag;
    };
    // The tags run with the mode: 10 to 13 for modes 0 to 3, 14 or 15 for mode 4 and 16 for mode
    // 5. An expected 0 goes with a hidden button. In mode 3 without layDown the button is hidden
    // but still gets its caption and tag. In mode 4 without sendPhase the left button goes and the
    // right one changes from 14 to 15, so the same caption leads to another action.
    const Case cases[] = {
        {0, true, true, "txt_gaming_get_card", "txt_gaming_eat_card", true, true, true, 10, 10},
        {1, true, true, nullptr, "txt_gaming_get_card", false, true, true, 0, 11},
        {2, true, true, nullptr, "txt_gaming_put_card", false, true, true, 0, 12},
        {3, true, true, nullptr, "txt_gaming_down_card", false, true, true, 0, 13},
        {3, true, false, nullptr, "txt_gaming_down_card", false, false, true, 0, 13},
        {4, true, true, "txt_gaming_send_card", "txt_gaming_put_card", true, true, true, 14, 14},
        {4, false, true, "txt_gaming_send_card", "txt_gaming_put_card", false, true, true, 0, 15},
        {5, true, true, "txt_gaming_resume", nullptr, true, false, false, 16, 0},
        {6, true, true, nullptr, nullptr, false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.sendPhase ? "" : " no send phase") +
                     (c.layDown ? "" : " no lay-down"));
        SheddingScene* table = open(kTala);
        seat(table, 4);
        // The own player has to be in the running game's list, or the frame would treat seat 0's
        // turn as somebody else's.
        table->inGamePlayers().push_back(StructPlayerGaming{"lan_pham", 0});
        SheddingState& st = table->state();
        st.roomState = static_cast<RoomState>(RoomState::Running);
        st.seated = true;
        st.currentSeat = 0;
        st.ownState = static_cast<OwnState>(c.mode);
        st.sendPhase = c.sendPhase;
        st.layDown = c.layDown;
        const SheddingScreen& s = table->screen();
        // Both buttons start visible. Mode 5 has to hide the sort button, and the bet button must
        // go in all the modes.
        s.sort->setVisible(true);
        s.bet->setVisible(true);
        rig.frame();
        // A caption set by a handler is overwritten in the next frame.
        if (c.rightCaption) {
            // The text is spoiled after the first frame, so the next one has to write it again. A
            // caption set once on entering the mode would fail here.
            s.rightCaption->setString("handler");
            rig.frame();
            EXPECT_EQ(s.rightCaption->getString(), text(c.rightCaption));
        }
        if (c.leftCaption) {
            EXPECT_EQ(s.leftCaption->getString(), text(c.leftCaption));
        }
        EXPECT_EQ(s.left->isVisible(), c.left);
        EXPECT_EQ(s.right->isVisible(), c.right);
        EXPECT_EQ(s.sort->isVisible(), c.sort);
        EXPECT_FALSE(s.bet->isVisible());
        EXPECT_EQ(s.left->getTag(), c.leftTag);
        EXPECT_EQ(s.right->getTag(), c.rightTag);
    }
    // Turn mode 0: the eat button at the bottom right, the draw button just left of it.
    SheddingScene* table = open(kTala);
    // Set up afresh, because this part looks at pictures and places, which the cases above do not
    // cover.
    seat(table, 4);
    table->inGamePlayers().push_back(StructPlayerGaming{"lan_pham", 0});
    table->state().roomState = static_cast<RoomState>(RoomState::Running);
    table->state().seated = true;
    table->state().currentSeat = 0;
    table->state().ownState = static_cast<OwnState>(static_cast<OwnState>(0));
    rig.frame();
    EXPECT_EQ(table->screen().right->getShownPicture(), "btn_game_eat.png");
    EXPECT_EQ(table->screen().right->getPosition(), engine::Vec2(725, 28));
    EXPECT_EQ(table->screen().left->getShownPicture(), "btn_game_bottom1.png");
    EXPECT_EQ(table->screen().left->getPosition(), engine::Vec2(575, 28));
}

TEST_F(SheddingFrameTest, EightCardsSeatZerosTurnIsNoneOfAWatchersButTheResume) {
    // The watcher of the eight-card table sees another player at seat 0; the running game's list
    // holds the others only.
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        SheddingScene* table = open(kTala8);
        seat(table, 4);
        // The own name is missing from the list, and that alone marks the turn as another
        // player's: seat 0 is current, just as it would be on the own turn.
        table->inGamePlayers() = {StructPlayerGaming{"ann", 0}, StructPlayerGaming{"binh", 0}};
        table->state().roomState = static_cast<RoomState>(RoomState::Running);
        table->state().currentSeat = 0;
        table->state().ownState = static_cast<OwnState>(mode);
        rig.frame();
        // Mode 5 puts the resume on the left button, so it is the one mode that shows anything to
        // a watcher.
        EXPECT_EQ(table->screen().left->isVisible(), mode == 5);
        EXPECT_FALSE(table->screen().right->isVisible());
    }
}

TEST_F(SheddingFrameTest, TaLaOffTheOwnTurnAndBetweenGames) {
    struct Case {
        int roomState;
        int currentSeat;
        int mode;
        bool dealing;
        bool sort;
    };
    // With seat 2 to play, sorting stays possible except during a deal or in mode 6. The last two
    // rows have seat 0 current but no game running, so a leftover seat number must not bring up
    // the turn's buttons.
    for (const Case& c : {Case{3, 2, 1, false, true}, Case{3, 2, 1, true, false}, Case{3, 2, 6, false, false},
                          Case{0, 0, 0, false, false}, Case{2, 0, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.roomState) + " " + std::to_string(c.currentSeat) + " " +
                     std::to_string(c.mode));
        SheddingScene* table = open(kTala);
        seat(table, 4);
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().seated = true;
        table->state().currentSeat = c.currentSeat;
        table->state().ownState = static_cast<OwnState>(c.mode);
        table->state().dealing = c.dealing;
        table->screen().bet->setVisible(true);
        rig.frame();
        EXPECT_FALSE(table->screen().left->isVisible());
        EXPECT_FALSE(table->screen().right->isVisible());
        EXPECT_EQ(table->screen().sort->isVisible(), c.sort);
        EXPECT_FALSE(table->screen().bet->isVisible());
    }
}

TEST_F(SheddingFrameTest, TaLa8DiscardsInTurnModeTwoOnlyOnceTheChooserIsClosed) {
    SheddingScene* table = open(kTala8);
    seat(table, 4);
    table->inGamePlayers().push_back(StructPlayerGaming{"lan_pham", 0});
    table->state().roomState = static_cast<RoomState>(RoomState::Running);
    table->state().currentSeat = 0;
    table->state().ownState = static_cast<OwnState>(static_cast<OwnState>(2));
    const SheddingScreen& s = table->screen();
    s.chooser->showBox();
    // While the chooser is open the frame must leave the button alone, neither showing nor hiding
    // it, so both starting values are tried and expected back.
    for (bool before : {false, true}) {
        s.right->setVisible(before);
        rig.frame();
        EXPECT_EQ(s.right->isVisible(), before);
    }
    // Hidden again, because the loop ended with the button visible and the check after closing
    // would otherwise prove nothing.
    s.right->setVisible(false);
    s.chooser->closeBox();
    rig.frame();
    EXPECT_TRUE(s.right->isVisible());
    // Not seated in the sense of the other tables: the rules act as if seated.
    EXPECT_FALSE(table->state().seated);
    // The raw flag stays false while isSeated() answers true at this table. Rules shared between
    // the tables have to ask isSeated(), since reading the flag would switch them off here.
    EXPECT_TRUE(table->isSeated());
}

TEST_F(SheddingFrameTest, TheReadyCaptionPerTable) {
    struct Case {
        Table table;
        bool afterResult;
        bool watching;
        const char* key;
    };
    // The resume text needs a result and a player who is not watching: the second row fails the
    // one condition, the third the other. Ta La keeps the ready text even after a result.
    const Case cases[] = {
        {kSam, true, false, "txt_gaming_resume"},         {kSam, true, true, "txt_three_tree_ready"},
        {kSam, false, false, "txt_three_tree_ready"},     {kTlmn, true, false, "txt_gaming_resume"},
        {kTlmn123, false, false, "txt_three_tree_ready"}, {kTala, true, false, "txt_three_tree_ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + (c.afterResult ? " after" : "") +
                     (c.watching ? " watching" : ""));
        SheddingScene* table = open(c.table);
        table->state().afterResult = c.afterResult;
        table->state().watching = c.watching;
        // A foreign text shows that the frame writes the caption anew, also in the rows where it
        // may already have been right.
        table->screen().readyCaption->setString("handler");
        rig.frame();
        EXPECT_EQ(table->screen().readyCaption->getString(), text(c.key));
    }
    // Ta La 8 reads whatever its kept ready text holds: the resume text after a next-game reset.
    SheddingScene* eight = open(kTala8);
    // Only the kept text is changed and no result is set, so the caption can have come from
    // nowhere else.
    eight->texts().ready = eight->texts().resume;
    rig.frame();
    EXPECT_EQ(eight->screen().readyCaption->getString(), text("txt_gaming_resume"));
    // Putting the saved text back has to restore the usual caption within one frame.
    eight->texts().ready = eight->texts().savedReady;
    rig.frame();
    EXPECT_EQ(eight->screen().readyCaption->getString(), text("txt_three_tree_ready"));
}
