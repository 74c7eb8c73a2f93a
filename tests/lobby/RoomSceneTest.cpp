// The room screen on its own: its layout and the games without the player-count choice, the grid
// of rooms with its rows, heights, pictures, bets and entrance, the filters and their lock, a
// refused list, the clip that keeps scrolled-out rooms from taps, the balances and its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/RoomScene.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Drives a RoomScene by taps and list answers and compares the calls it makes with records kept in
// the fixture. build() writes the game id to UserInfo, creates the screen and points its five
// callbacks at those records. A tap on an inactive filter writes the new choice to UserInfo, adds
// a Load and locks the filters; answer() then plays the hub, handing a list to loadTables, which
// unlocks them and redraws the grid. The list itself carries no pair: the screen takes it from
// UserInfo, so a test wanting another pair sets it there before the list arrives.
struct Load {
    // 1 asks for four-player rooms and 2 for two-player rooms, so the value is a choice and not a
    // number of seats.
    unsigned char playerCount;
    // 1 asks for chip rooms and 2 for coin rooms, the same values as UserInfo's coin type.
    unsigned char moneyKind;
    bool operator==(const Load& o) const { return playerCount == o.playerCount && moneyKind == o.moneyKind; }
};

// googletest prints a failed comparison through this. The casts matter, because an unsigned char
// would be streamed as a character and the values 1 and 2 would come out unreadable.
std::ostream& operator<<(std::ostream& out, const Load& l) {
    return out << "(" << int(l.playerCount) << ", " << int(l.moneyKind) << ")";
}

class RoomScreen : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Lan Pham");
        user->setLevel(7);
        user->setBalanceFree(1234567);
        user->setBalanceGold(8900);
        user->setGameId(12);
        // The settings button opens a box that belongs to this shared layer and not to the room,
        // so the layer has to hang in the scene as well.
        rig.scene()->addChild(TopLayer::getInstance(), 998);
    }
    RoomScene* build(int gameId = 12) {
        // scene() takes no game id; the screen learns its game from UserInfo, so the id must be
        // written before the screen is created.
        UserInfo::getInstance()->setGameId(gameId);
        RoomScene* room = RoomScene::scene();
        room->setFuncLoadBetRoom([this](unsigned char p, unsigned char m) { loads.push_back({p, m}); });
        room->setFuncJoinTable([this](int id) { joins.push_back(id); });
        room->setFuncBack([this] { ++backs; });
        room->setFuncQuickplay([this] { ++quickplays; });
        room->setFuncChargeShow([this](int tab) { tabs.push_back(tab); });
        rig.scene()->addChild(room);
        rig.frame();
        return room;
    }
    // A list answer of `n` rooms (ids 101.., bets 1000 x (i + 1)) for the pair UserInfo holds.
    void answer(RoomScene* room, size_t n, bool settle = true) {
        std::vector<StructRoomBet> rooms(n);
        for (size_t i = 0; i < n; ++i) {
            rooms[i].roomId = static_cast<uint32_t>(101 + i);
            rooms[i].betAmount = static_cast<uint32_t>(1000 * (i + 1));
        }
        room->loadTables(rooms);
        // One and a half seconds outlast the entrance, so positions and opacities are final
        // afterwards. Pass false to look at the rooms while they are still coming in.
        if (settle)
            rig.advance(1.5);
    }
    // Counts the click sounds since the rig started, matching part of the file name so that folder
    // and extension don't matter. The count is never reset: a test either expects the running
    // total or compares with a count taken earlier.
    int clicks() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find("snd_button_clicked") != std::string::npos;
        }));
    }
    // The cast is unchecked, so the node passed in has to be a sprite.
    static std::string frameOf(engine::Node* node) {
        return static_cast<engine::Sprite*>(node)->getFrameName();
    }
    // The filter pictures in the order chip, coin, four, two.
    static std::vector<std::string> filters(RoomScene* room) {
        return {frameOf(room->getChipButton()), frameOf(room->getCoinButton()),
                frameOf(room->getFourButton()), frameOf(room->getTwoButton())};
    }
    // A node's position is given in its parent's space, so the parent does the conversion, and the
    // node must have one. For a room button the result follows the scroll offset.
    static engine::Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    engine::TestRig rig;
    std::vector<Load> loads;
    std::vector<int> joins;
    // The shop tab each balance button asks for, in the order of the taps.
    std::vector<int> tabs;
    int backs = 0;
    int quickplays = 0;
};

}  // namespace

TEST_F(RoomScreen, LaysOutBothBarsTheFiltersAndTheRoomArea) {
    RoomScene* room = build();
    EXPECT_EQ(room->getTopBar()->getPosition(), engine::Vec2(400, 410));
    EXPECT_EQ(room->getTopBar()->getZOrder(), 20);
    EXPECT_EQ(room->getFilterBar()->getPosition(), engine::Vec2(400, 320));
    EXPECT_NE(rig.findByPicture("txt_game_12.png"), nullptr);
    EXPECT_NE(rig.findByPicture("img_shorecha_bgbot.png"), nullptr);
    // Expected places are worked out from the picture sizes, so exchanging a picture for a wider
    // one doesn't break the test as long as the gaps stay.
    const float chipWidth = room->getChipButton()->getContentSize().width;
    const float coinWidth = room->getCoinButton()->getContentSize().width;
    EXPECT_EQ(room->getChipButton()->getPosition(), engine::Vec2(400 - chipWidth / 2 - 20, 40));
    EXPECT_EQ(room->getCoinButton()->getPosition(), engine::Vec2(400 + coinWidth / 2 + 20, 40));
    // The quickplay button is placed by the coin button's width, not by its own.
    EXPECT_EQ(room->getQuickplayButton()->getPosition(), engine::Vec2(800 - coinWidth / 2 - 10, 30));
    const float fourHeight = room->getFourButton()->getContentSize().height;
    EXPECT_EQ(room->getFourButton()->getPosition(), engine::Vec2(800, 270 - fourHeight / 2));
    // One full height below the four-player button: with a height of 60 the two stand at 240 and
    // 180.
    EXPECT_EQ(room->getTwoButton()->getPosition(), engine::Vec2(800, 270 - fourHeight * 1.5f));
    EXPECT_EQ(room->getAvatar()->getName(), "Lan Pham");
    EXPECT_EQ(room->getAvatar()->getPosition(), engine::Vec2(110, 38));
    EXPECT_NE(rig.findByText("Level: 7"), nullptr);
    EXPECT_EQ(room->getExitButton()->getPosition(), engine::Vec2(50, 35));
    EXPECT_EQ(room->getSettingsButton()->getPosition(), engine::Vec2(776, 46));
    // In these names a last digit of 1 marks the active filter and 0 the other one. A new screen
    // starts on chip and four.
    EXPECT_EQ(filters(room), (std::vector<std::string>{"btn_tablegold_room_1.png", "btn_tablexu_room_0.png",
                                                       "btn_playfour_1.png", "btn_playtwo_0.png"}));
    EXPECT_EQ(room->getRoomView()->getViewSize(), engine::Size(640, 300));
    // The clip has exactly the size of the view; the two must change together, or rooms would show
    // outside the scrolling area or be cut off inside it.
    EXPECT_EQ(room->getRoomArea()->getClippingRegion(), engine::Rect(0, 0, 640, 300));
}

TEST_F(RoomScreen, GamesWithoutThePlayerCountChoiceHideItsButtonsAndMoveTheRoomArea) {
    const struct {
        int gameId;
        bool choice;
    } kCases[] = {{12, true}, {15, true}, {16, true}, {20, true}, {11, false}, {14, false}, {9, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gameId);
        RoomScene* room = build(c.gameId);
        EXPECT_EQ(room->getRoomArea()->getPosition(), engine::Vec2(c.choice ? 35 : 80, 20));
        // The buttons are hidden by opacity alone as far as this check goes, and a transparent
        // button could still be hit, hence the tap below.
        EXPECT_EQ(room->getFourButton()->getOpacity(), c.choice ? 255 : 0);
        EXPECT_EQ(room->getTwoButton()->getOpacity(), c.choice ? 255 : 0);
        // Hidden, the two-player button takes no tap.
        loads.clear();
        // The button's position lies at x 800, on the right edge of the screen, so the tap is
        // moved half a width to the left.
        rig.tap(worldOf(room->getTwoButton()) -
                engine::Vec2(room->getTwoButton()->getContentSize().width / 2, 0));
        // A new room starts with the two-player filter inactive, even after the round before has
        // tapped it, so the tap is a change and asks exactly once.
        EXPECT_EQ(loads.size(), c.choice ? 1u : 0u);
        // The next round builds another room in the same scene; this one has to go first, so that
        // a tap meets a single screen.
        room->removeFromParent();
    }
}

TEST_F(RoomScreen, TheGridHasFourRoomsARowAndIsAtLeast300High) {
    const struct {
        size_t rooms;
        size_t rows;
        // Each row takes 90 and 300 is the floor: three rows need only 270 and stay at 300, while
        // the thirteenth room opens a fourth row and gives 4 x 90 = 360.
        float height;
    } kCases[] = {{0, 0, 300}, {5, 2, 300}, {8, 2, 300}, {9, 3, 300}, {12, 3, 300}, {13, 4, 360}};
    RoomScene* room = build();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rooms);
        // Called directly to lock the screen, so that isReady() turning to 1 below can only come
        // from the answer, an empty list included.
        room->btnCoinClicked();
        ASSERT_EQ(room->isReady(), 0);
        answer(room, c.rooms);
        EXPECT_EQ(room->isReady(), 1);
        ASSERT_EQ(room->getRoomButtons().size(), c.rooms);
        // Buttons of earlier lists must be gone from the container: if the 5 of one round stayed
        // behind, the next would count 13 instead of 8.
        EXPECT_EQ(room->getRoomView()->getContainer()->getChildren().size(), c.rooms);
        EXPECT_EQ(room->getRoomView()->getContentSize(), engine::Size(640, c.height));
        size_t rows = 0;
        for (size_t i = 0; i < c.rooms; ++i) {
            WButtonSprite* button = room->getRoomButtons()[i];
            const float width = button->getContentSize().width;
            const size_t row = i / 4;
            rows = std::max(rows, row + 1);
            // Risen by 40 after its entrance.
            EXPECT_EQ(button->getPosition(), engine::Vec2(float(i % 4 + 1) * width * 1.2f - 55,
                                                          c.height - float(row) * 90 - 110 + 40))
                << i;
            EXPECT_EQ(button->getOpacity(), 255);
        }
        EXPECT_EQ(rows, c.rows);
        // Brings the screen back to chip for the next round. With coin still active,
        // btnCoinClicked would ask nothing, isReady() would stay 1 and the assertion at the top of
        // the loop would fail.
        UserInfo::getInstance()->setCoinType(1);
        room->btnChipClicked();
        answer(room, 0);
    }
}

TEST_F(RoomScreen, RoomsShowTheirBetsEnterRowByRowAndJoinTheirOwnRoom) {
    RoomScene* room = build();
    answer(room, 6, false);
    WButtonSprite* first = room->getRoomButtons()[0];
    WButtonSprite* fifth = room->getRoomButtons()[4];
    EXPECT_EQ(frameOf(first), "img_roomgold.png");
    engine::Label* bet = static_cast<engine::Label*>(fifth->getChildren().front());
    // The fifth room's bet is 1000 x 5, written with a dot between the thousands.
    EXPECT_EQ(bet->getString(), "5.000");
    EXPECT_EQ(bet->getColor(), engine::Color3(255, 255, 0));
    EXPECT_EQ(bet->getPosition(), engine::Vec2(85, fifth->getContentSize().height / 2));
    EXPECT_EQ(first->getOpacity(), 0);
    // The label's opacity is checked apart from the button's: both have to start transparent, or
    // the bet would float there before its room appears.
    EXPECT_EQ(bet->getOpacity(), 0);
    // The second row waits 0.1 s longer than the first.
    rig.advance(0.3);
    // The rise is quicker than the whole entrance: after 0.3 s the first room has climbed from 190
    // to its final 230.
    EXPECT_EQ(first->getPositionY(), 300 - 110 + 40);
    EXPECT_GT(first->getOpacity(), fifth->getOpacity());
    rig.advance(1);
    EXPECT_EQ(bet->getOpacity(), 255);
    ASSERT_TRUE(rig.tap(fifth));
    ASSERT_TRUE(rig.tap(first));
    // Tapped in reverse order, so a button that passed on its tap count or the last room's id
    // would be caught: index 4 is room 101 + 4 = 105.
    EXPECT_EQ(joins, (std::vector<int>{105, 101}));
    // The join plays no click of its own.
    EXPECT_EQ(clicks(), 0);

    // Coin rooms show the coin picture and the coin filter.
    UserInfo::getInstance()->setCoinType(2);
    // A list is also accepted when no filter was tapped before it. It takes its pair from UserInfo
    // at this moment, which is why the coin type is set first.
    room->loadTables(std::vector<StructRoomBet>(3));
    for (WButtonSprite* button : room->getRoomButtons())
        EXPECT_EQ(frameOf(button), "img_roomxu.png");
    EXPECT_EQ(filters(room), (std::vector<std::string>{"btn_tablegold_room_0.png", "btn_tablexu_room_1.png",
                                                       "btn_playfour_1.png", "btn_playtwo_0.png"}));
}

TEST_F(RoomScreen, FiltersAskOnceForANewPairAndShowTheListsPair) {
    RoomScene* room = build();
    UserInfo* user = UserInfo::getInstance();
    // Ready at construction: the first tap may go before the hub's first list arrives.
    ASSERT_TRUE(rig.tap(room->getCoinButton()));
    EXPECT_EQ(loads, (std::vector<Load>{{1, 2}}));
    // UserInfo changes with the tap and not with the answer, so the list that follows is already
    // read as one of the new pair.
    EXPECT_EQ(user->getCoinType(), 2);
    EXPECT_EQ(user->getPlayType(), 1);
    // Locked until a list arrives: no tap asks.
    for (WButtonSprite* button : {room->getChipButton(), room->getTwoButton(), room->getFourButton()})
        ASSERT_TRUE(rig.tap(button));
    EXPECT_EQ(loads.size(), 1u);
    answer(room, 4);
    EXPECT_EQ(filters(room), (std::vector<std::string>{"btn_tablegold_room_0.png", "btn_tablexu_room_1.png",
                                                       "btn_playfour_1.png", "btn_playtwo_0.png"}));
    // The active filter asks nothing.
    ASSERT_TRUE(rig.tap(room->getCoinButton()));
    ASSERT_TRUE(rig.tap(room->getFourButton()));
    EXPECT_EQ(loads.size(), 1u);
    ASSERT_TRUE(rig.tap(room->getTwoButton()));
    answer(room, 4);
    ASSERT_TRUE(rig.tap(room->getChipButton()));
    answer(room, 4);
    ASSERT_TRUE(rig.tap(room->getFourButton()));
    // Each tap changes one half of the pair and keeps the other: two-player rooms are asked for
    // with coin still chosen, then chip keeps two players.
    EXPECT_EQ(loads, (std::vector<Load>{{1, 2}, {2, 2}, {2, 1}, {1, 1}}));
    // All nine taps click: the first coin tap, three while locked, two on active filters and the
    // last three. The sound doesn't depend on whether a list is asked for.
    EXPECT_EQ(clicks(), 9);
    answer(room, 4);
    EXPECT_EQ(filters(room), (std::vector<std::string>{"btn_tablegold_room_1.png", "btn_tablexu_room_0.png",
                                                       "btn_playfour_1.png", "btn_playtwo_0.png"}));
}

// The list a screen entered from a coin table shows is the one a tap is compared against.
TEST_F(RoomScreen, AListOfTheOtherPairMakesItsFilterTheActiveOne) {
    RoomScene* room = build();
    // Written after build(), so the screen still stands on chip and four until the list comes in.
    UserInfo::getInstance()->setCoinType(2);
    UserInfo::getInstance()->setPlayType(2);
    answer(room, 2);
    EXPECT_EQ(room->getMoneyKind(), 2);
    EXPECT_EQ(room->getPlayerCount(), 2);
    ASSERT_TRUE(rig.tap(room->getChipButton()));
    // Chip was the active filter when the screen was built, so this request proves that the tap is
    // measured against the last list.
    EXPECT_EQ(loads, (std::vector<Load>{{2, 1}}));
}

TEST_F(RoomScreen, ARefusedListUnlocksTheFiltersAndKeepsTheGrid) {
    RoomScene* room = build();
    answer(room, 5);
    ASSERT_TRUE(rig.tap(room->getCoinButton()));
    ASSERT_EQ(room->isReady(), 0);
    room->loadTablesRefused();
    EXPECT_EQ(room->isReady(), 1);
    EXPECT_EQ(room->getRoomButtons().size(), 5u);
    EXPECT_EQ(room->getMoneyKind(), 1);
    // The tap had set the coin type to 2; the refusal puts it back to that of the list on show.
    // Otherwise the next list would be taken for coin rooms.
    EXPECT_EQ(UserInfo::getInstance()->getCoinType(), 1);
    EXPECT_EQ(filters(room)[0], "btn_tablegold_room_1.png");
    // The same tap asks again.
    ASSERT_TRUE(rig.tap(room->getCoinButton()));
    EXPECT_EQ(loads, (std::vector<Load>{{1, 2}, {1, 2}}));
}

TEST_F(RoomScreen, ARoomScrolledOutOfTheClipTakesNoTap) {
    RoomScene* room = build();
    answer(room, 17);
    // 17 rooms make five rows of 90, so 150 of the content lies outside the 300 high view. Offset
    // 0 shows the bottom rows and -150 the top ones.
    ASSERT_EQ(room->getRoomView()->getContentSize().height, 450);
    // The first row's centre just above the clip, under the filter bar, which takes no touch.
    room->getRoomView()->setContentOffset(engine::Vec2(0, -60));
    const engine::Vec2 outside = worldOf(room->getRoomButtons()[0]);
    ASSERT_GT(outside.y, 320);
    ASSERT_LT(outside.y, 365);
    // The tap's result is left unchecked, since only a join would show that the clipped room took
    // it.
    rig.tap(outside);
    EXPECT_TRUE(joins.empty());
    ASSERT_TRUE(rig.tap(room->getRoomButtons()[4]));
    // Scrolled into the clip, it takes taps again.
    room->getRoomView()->setContentOffset(engine::Vec2(0, -150));
    ASSERT_TRUE(rig.tap(room->getRoomButtons()[0]));
    EXPECT_EQ(joins, (std::vector<int>{105, 101}));
}

TEST_F(RoomScreen, BalancesStandOnTheirPanelsInTheShortForm) {
    RoomScene* room = build();
    // The short form cuts and doesn't round: 1234567 becomes 1234.56K and not 1234.57K. 8900 is
    // still written in full.
    EXPECT_EQ(room->getCoinLabel()->getString(), "1234.56K");
    EXPECT_EQ(room->getChipLabel()->getString(), "8900");
    EXPECT_EQ(room->getChipLabel()->getColor(), engine::Color3(255, 255, 0));
    const struct {
        int kind;
        int value;
        bool coin;
        const char* text;
    } kCases[] = {{1, 25000, true, "25K"}, {2, 3000000, false, "3000K"}, {0, 42, false, "42"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        room->setMoney(c.kind, c.value);
        engine::Label* label = c.coin ? room->getCoinLabel() : room->getChipLabel();
        EXPECT_EQ(label->getString(), c.text);
    }
    const engine::Node* panel = room->getCoinLabel();
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(RoomScreen, TheBarButtonsReachTheirCallbacks) {
    RoomScene* room = build();
    ASSERT_TRUE(rig.tap(room->getQuickplayButton()));
    EXPECT_EQ(quickplays, 1);
    EXPECT_EQ(clicks(), 0);
    ASSERT_TRUE(rig.tap(rig.findByPicture("btn_add_balance_xu.png")));
    ASSERT_TRUE(rig.tap(rig.findByPicture("btn_add_balance_chip.png")));
    // The coin panel's button opens tab 3 and the chip panel's tab 0.
    EXPECT_EQ(tabs, (std::vector<int>{3, 0}));
    const int before = clicks();
    // The back key goes back without a click; the exit button with one.
    room->onKeyBack();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(clicks(), before);
    ASSERT_TRUE(rig.tap(room->getExitButton()));
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(clicks(), before + 1);
    // The top bar keeps touches from what lies below it.
    EXPECT_TRUE(room->getTopBar()->isRegisteredTouch());
    ASSERT_TRUE(rig.tap(room->getSettingsButton()));
    EXPECT_TRUE(TopLayer::getInstance()->getBoxSetting()->isVisible());
}
