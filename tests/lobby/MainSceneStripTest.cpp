// The home screen's game strip on the test rig: the order from "LG" or the configuration, the two
// rows and their width, the order the server sends kept for the next build, the jackpot overlays
// and the all-or-nothing jackpot texts, the game icon's modes and cross-fade, and the Tai Xiu
// level chooser with its guard against taps while a view moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/IcoGame.h"
#include "lobby/MainScene.h"
#include "state/UserInfo.h"

namespace {

using Ids = std::vector<unsigned char>;

class MainSceneStrip : public ::testing::Test {
protected:
    // Runs before each test body, so the strings are loaded before show builds a scene.
    void SetUp() override { WXmlReader::getInstance()->preload("strings.xml"); }
    // A home screen built over the stored order `stored`, with the lottery open or not.
    MainScene* show(const std::string& stored, int lottery = 0) {
        // The stored order and the lottery state must both be set before scene() is called,
        // because the strip is built from them there. UserInfo is a singleton that outlives a
        // test, so the lottery state is written on every call, not just when it is open.
        rig.settings().setString("LG", stored);
        UserInfo::getInstance()->setXoSoState(static_cast<uint8_t>(lottery));
        MainScene* main = MainScene::scene();
        // The callbacks only record what the screen asks for, so tests can check requests without
        // opening a room. They write to the fixture, which gtest creates anew for each test, so
        // both records start empty.
        main->setFuncGoRoom([this](int game, int level) { rooms.push_back({game, level}); });
        main->setFuncLoadRoomTaiXiu([this] { ++taiXiuLoads; });
        rig.stage().replaceScene(main);
        rig.frame();
        return main;
    }
    // Narrows the types to bytes so that the result compares directly with an Ids list, in strip
    // order.
    static Ids typesOf(const MainScene* main) {
        Ids types;
        for (const IcoGame* icon : main->getListIcon())
            types.push_back(static_cast<unsigned char>(icon->getType()));
        return types;
    }
    // Returns null for a game that is not in the strip. The tests ask only for games listed in
    // kConfigured.
    static IcoGame* iconOf(const MainScene* main, int game) {
        for (IcoGame* icon : main->getListIcon()) {
            if (icon->getType() == game)
                return icon;
        }
        return nullptr;
    }
    static std::vector<std::string> amounts(const MainScene* main) {
        std::vector<std::string> shown;
        for (const engine::Label* label : main->getListLabelHu())
            shown.push_back(label->getString());
        return shown;
    }

    engine::TestRig rig;
    std::vector<std::pair<int, int>> rooms;
    int taiXiuLoads = 0;
};

// The strip when nothing usable is stored and the lottery, 55, is closed. Tai Xiu, 14, already
// stands second.
const Ids kConfigured = {1, 14, 2, 9, 10, 11, 12, 15, 16, 17, 19, 20, 21};

}  // namespace

TEST_F(MainSceneStrip, TheStripOrderComesFromTheStoredTextOrTheConfiguration) {
    const std::string tooLong = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "9,";
        return text;
    }();
    // Tai Xiu goes second unless it is already first, and is added when the text lacks it:
    // "12,16,55,13,22,15," becomes 12, 14, 16, 15. There 55 is dropped because the lottery is
    // closed, and 13 and 22 are left out as well. With the lottery open, 55 follows directly after
    // 14. Reading stops at an entry that is not a number, so "1,x,5," never reaches the 5, while
    // 300 is a number too large for a byte and only that entry is skipped.
    const struct {
        const char* name;
        std::string stored;
        int lottery;
        Ids strip;
    } cases[] = {
        {"nothing stored, lottery open", "", 1, {1, 14, 55, 2, 9, 10, 11, 12, 15, 16, 17, 19, 20, 21}},
        {"nothing stored, lottery closed", "", 0, kConfigured},
        {"Tai Xiu first", "14,12,9,", 1, {14, 55, 12, 9}},
        {"Tai Xiu and the lottery moved up, others kept", "9,12,14,1,", 0, {9, 14, 12, 1}},
        {"disabled games left out", "12,16,55,13,22,15,", 0, {12, 14, 16, 15}},
        {"an unreadable text", "abc", 0, kConfigured},
        {"read up to the first bad pair", "1,x,5,", 0, {1, 14}},
        {"an id no byte holds is skipped", "300,12,", 0, {12, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainScene* main = show(c.stored, c.lottery);
        EXPECT_EQ(typesOf(main), c.strip);
        // The list kept in UserInfo must match the icons, including the games moved, added or left
        // out.
        EXPECT_EQ(UserInfo::getInstance()->getLstGameId(), c.strip);
    }
    // A stored list longer than 255 ids is cut to its first 255, never wrapped.
    MainScene* main = show(tooLong);
    // The inserted Tai Xiu counts towards the 255, so it takes the place of one of the nines. The
    // assertion also protects the subscripts below.
    ASSERT_EQ(main->getListIcon().size(), MainScene::kMaxGames);
    EXPECT_EQ(main->getListIcon()[1]->getType(), 14);
    EXPECT_EQ(main->getListIcon().back()->getType(), 9);
}

TEST_F(MainSceneStrip, ThirteenGamesFillSevenColumnsOfTwoRowsThatSlideIn) {
    MainScene* main = show("");
    ASSERT_EQ(main->getListIcon().size(), 13u);
    // Thirteen games need seven columns, the last one half filled. The width is 7 * 142.5 = 997.5
    // plus 5.
    const engine::Size inner = main->getGameScrollView()->getContentSize();
    EXPECT_FLOAT_EQ(inner.width, 1002.5f);
    EXPECT_FLOAT_EQ(inner.height, 310.0f);
    IcoGame* first = main->getListIcon()[0];
    IcoGame* second = main->getListIcon()[1];
    // Even indexes take the upper row and odd ones the lower, so index 12 is the upper icon of
    // column 6.
    IcoGame* last = main->getListIcon()[12];
    EXPECT_EQ(first->getFrameName(), "ico_game_0_1.png");
    EXPECT_FLOAT_EQ(first->getScale(), 0.375f);
    // Column by column, 0.1 s apart, each slides 50 to the left and fades in over 0.5 s: the
    // last column still waits when the first is in.
    rig.advance(0.5);
    EXPECT_EQ(first->getPosition(), engine::Vec2(76.25f, 240));
    EXPECT_EQ(second->getPosition(), engine::Vec2(76.25f, 95));
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(last->getPosition(), engine::Vec2(6 * 142.5f + 126.25f, 240));
    EXPECT_EQ(last->getOpacity(), 0);
    // Now 1.2 s have passed, and the last column needs 0.6 + 0.5 = 1.1 s.
    rig.advance(0.7);
    EXPECT_EQ(last->getPosition(), engine::Vec2(6 * 142.5f + 76.25f, 240));
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_TRUE(rig.findByText("Xoc Dia Ban Cua"));
}

TEST_F(MainSceneStrip, TheServersOrderIsStoredForTheNextBuildWithTaiXiuAndTheLotterySecond) {
    MainScene* main = show("");
    const struct {
        Ids sent;
        const char* stored;
    } cases[] = {
        {{9, 12, 14, 1}, "9,14,55,12,1,"},
        {{14}, "14,55,"},
        {{12, 16, 15, 55, 13}, "12,14,55,16,15,13,"},
        {{}, "12,14,55,16,15,13,"},  // an empty list changes nothing
    };
    for (const auto& c : cases) {
        main->setListGame(c.sent);
        EXPECT_EQ(rig.settings().getString("LG"), c.stored);
    }
    // The strip on screen stays as it was built.
    EXPECT_EQ(typesOf(main), kConfigured);
    // A received list longer than 255 ids is stored cut to its first 255.
    main->setListGame(Ids(300, 9));
    const std::string stored = rig.settings().getString("LG");
    // Every id is followed by a comma, so the commas count the ids. 14 and 55 are among the 255.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 255);
    EXPECT_EQ(stored.substr(0, 8), "9,14,55,");
}

TEST_F(MainSceneStrip, JackpotOverlaysStandOnTheJackpotGamesOnly) {
    MainScene* main = show("");
    // Without any jackpot games set, the call must add nothing.
    main->showEffect();
    EXPECT_TRUE(main->getListLabelHu().empty());
    // 99 has no icon in the strip and is passed over. The order given here does not decide the
    // order of the labels.
    main->setLstStateHuOfGame({12, 99, 14});
    main->showEffect();
    ASSERT_EQ(main->getListLabelHu().size(), 2u);
    // In strip order: Tai Xiu is second, Sam seventh.
    EXPECT_EQ(main->getListLabelHu()[0]->getTag(), 14);
    EXPECT_EQ(main->getListLabelHu()[1]->getTag(), 12);
    EXPECT_EQ(amounts(main), (std::vector<std::string>{"0", "0"}));
    IcoGame* taiXiu = iconOf(main, 14);
    // The overlay is a child of the icon, so its position and scale are in the icon's own space:
    // 2.4 on an icon scaled to 0.375 appears as 0.9.
    engine::Node* overlay = main->getListLabelHu()[0]->getParent();
    EXPECT_EQ(overlay->getParent(), taiXiu);
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(250, 250));
    EXPECT_FLOAT_EQ(overlay->getScale(), 2.4f);
    int flowers = 0;
    for (engine::Node* child : taiXiu->getChildren()) {
        if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(child)) {
            ++flowers;
            EXPECT_EQ(emitter->getPicture(), "img_star.png");
            EXPECT_EQ(emitter->getTotalParticles(), 6);
        }
    }
    EXPECT_EQ(flowers, 1);
    // Tai Xiu's column enters first: its overlay is in after 0.5 s; it bobs by 10 over 1.2 s.
    rig.advance(0.55);
    EXPECT_EQ(overlay->getOpacity(), 255);
    // About 1.05 s in, the overlay is on the lower part of its bob, hence below its resting height
    // of 250.
    rig.advance(0.5);
    EXPECT_LT(overlay->getPosition().y, 250);
    // Game 1 has no jackpot, so its icon gets neither overlay nor flowers.
    EXPECT_EQ(iconOf(main, 1)->getChildrenCount(), 0u);
}

TEST_F(MainSceneStrip, AJackpotTextIsTakenAllOrNothing) {
    MainScene* main = show("");
    main->setLstStateHuOfGame({14, 12});
    main->showEffect();
    const struct {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {"14:1000|12:abc", {"1", "2"}},
        {"14:1000|12", {"1", "2"}},
        {"14:1000|12:4294967296", {"1", "2"}},
        {"14:1000|12:99999999999999999999", {"1", "2"}},
        {"", {"1", "2"}},
        {"14:1000|99:5", {"1.000", "2"}},
        {"14:1500000|12:4294967295|", {"1.500.000", "4.294.967.295"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts both labels back to known amounts first, so "1" and "2" afterwards mean that the
        // text was refused.
        main->reloadBalanceHuInGames("14:1|12:2");
        main->reloadBalanceHuInGames(c.text);
        EXPECT_EQ(amounts(main), c.shown);
    }
}

TEST_F(MainSceneStrip, SplitAndIsNumber) {
    // An empty piece at the end is dropped, but one in the middle is kept, so positions inside a
    // text stay reliable.
    EXPECT_EQ(MainScene::split("14:1|12:2|", '|'), (std::vector<std::string>{"14:1", "12:2"}));
    EXPECT_EQ(MainScene::split("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(MainScene::split("", '|').empty());
    // Empty text counts as a number, so a caller that needs a digit must check for that itself.
    // Signs are refused, and the range is not looked at.
    EXPECT_TRUE(MainScene::isNumber(""));
    EXPECT_TRUE(MainScene::isNumber("0123"));
    EXPECT_FALSE(MainScene::isNumber("12a"));
    EXPECT_FALSE(MainScene::isNumber("-1"));
}

TEST_F(MainSceneStrip, AGameIconSwitchesPictureSetsAtOnceOrWithATapProofCrossFade) {
    MainScene* main = show("");
    IcoGame* icon = IcoGame::create(12);
    int taps = 0;
    icon->setOnTouchFunc([&taps] { ++taps; });
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(engine::Vec2(400, 240));
    EXPECT_EQ(icon->getType(), 12);
    // Mode -1 means that no picture set has been chosen yet, so a new icon shows nothing until
    // setMode is called.
    EXPECT_EQ(icon->getMode(), -1);
    EXPECT_EQ(icon->getFrameName(), "");
    main->addChild(icon, 10);
    const struct {
        int mode;
        bool animate;
        size_t actions;
    } cases[] = {{0, false, 0}, {0, false, 0}, {0, true, 0}};
    // The cases build on each other: the first sets mode 0, and the other two ask for it again.
    // Asking for the current mode starts no fade, even with animate set.
    for (const auto& c : cases) {
        icon->setMode(c.mode, c.animate);
        EXPECT_EQ(icon->getFrameName(), "ico_game_0_12.png");
        EXPECT_EQ(icon->getNumberOfRunningActions(), c.actions);
        EXPECT_EQ(icon->getChildrenCount(), 0u);
    }
    // The new picture arrives as a child on top, larger and transparent, while the icon itself
    // keeps the old one until the fade ends.
    icon->setMode(1, true);
    ASSERT_EQ(icon->getChildrenCount(), 1u);
    auto* fresh = static_cast<WSprite*>(icon->getChildren()[0]);
    EXPECT_EQ(fresh->getFrameName(), "ico_game_1_12.png");
    EXPECT_FLOAT_EQ(fresh->getScale(), 1.2f);
    EXPECT_EQ(fresh->getOpacity(), 0);
    // In the middle of the fade the tap must be lost. By 0.35 s the icon has taken over the new
    // picture, the child is gone and taps count again.
    rig.advance(0.15);
    rig.tap(engine::Vec2(400, 240));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(icon->getFrameName(), "ico_game_0_12.png");
    rig.advance(0.2);
    EXPECT_EQ(icon->getFrameName(), "ico_game_1_12.png");
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_EQ(icon->getChildrenCount(), 0u);
    EXPECT_EQ(icon->getActionByTag(IcoGame::kFadeTag), nullptr);
    rig.tap(engine::Vec2(400, 240));
    EXPECT_EQ(taps, 1);
    // A game without pictures keeps showing nothing.
    IcoGame* unknown = IcoGame::create(99);
    unknown->setMode(0, false);
    EXPECT_EQ(unknown->getFrameName(), "");
}

TEST_F(MainSceneStrip, AGameTapAsksForItsRoomsAtLevelThree) {
    MainScene* main = show("");
    UserInfo* user = UserInfo::getInstance();
    // Both start at 2, so the 1 found after the tap shows that the tap itself set them.
    user->setCoinType(2);
    user->setPlayType(2);
    ASSERT_TRUE(rig.tap(iconOf(main, 9)));
    EXPECT_EQ(rooms, (std::vector<std::pair<int, int>>{{9, 3}}));
    EXPECT_EQ(main->getSelectedGame(), 9);
    EXPECT_EQ(user->getCoinType(), 1);
    EXPECT_EQ(user->getPlayType(), 1);
    ASSERT_FALSE(rig.audio().lines().empty());
    EXPECT_NE(rig.audio().lines().back().find("snd_button_clicked.mp3"), std::string::npos);
}

TEST_F(MainSceneStrip, TaiXiuOpensTheLevelChooserWhoseButtonsStoreTheRoomLevel) {
    MainScene* main = show("");
    UserInfo* user = UserInfo::getInstance();
    // Unlike other games, Tai Xiu asks for no room yet. The tap sets level 2 and swaps the views.
    ASSERT_TRUE(rig.tap(iconOf(main, 14)));
    EXPECT_TRUE(rooms.empty());
    EXPECT_EQ(user->getRoomLevel(), 2);
    EXPECT_EQ(main->getChooserState(), 1);
    engine::ScrollView* games = main->getGameScrollView();
    engine::ScrollView* levels = main->getLevelScrollView();
    // The views change places by scale, 0 for the hidden one and 1 for the shown one, and touch
    // follows. The game icons are hidden as well.
    EXPECT_FLOAT_EQ(games->getScale(), 0);
    EXPECT_FLOAT_EQ(levels->getScale(), 1);
    EXPECT_TRUE(levels->isVisible() && levels->isTouchEnabled());
    EXPECT_FALSE(games->isTouchEnabled());
    EXPECT_FALSE(iconOf(main, 9)->isVisible());
    EXPECT_FLOAT_EQ(levels->getContentSize().width, 700);
    // The two buttons slide in from both sides.
    engine::Node* upper = rig.findByPicture("ico_level_taixiu0.png");
    engine::Node* lower = rig.findByPicture("ico_level_taixiu1.png");
    ASSERT_TRUE(upper && lower);
    rig.advance(0.55);
    EXPECT_EQ(upper->getPosition(), engine::Vec2(160, 155));
    EXPECT_EQ(lower->getPosition(), engine::Vec2(450, 155));
    // The lower button goes first because the level is already 2: only after it has become 1 does
    // the upper button's 2 prove anything. Each tap also asks for the Tai Xiu rooms once.
    ASSERT_TRUE(rig.tap(lower));
    EXPECT_EQ(user->getRoomLevel(), 1);
    ASSERT_TRUE(rig.tap(upper));
    EXPECT_EQ(user->getRoomLevel(), 2);
    EXPECT_EQ(taiXiuLoads, 2);

    // Opening again changes nothing; while a view runs an action the chooser stays as it is.
    main->selectGaming(true);
    EXPECT_EQ(levels->getContainer()->getChildrenCount(), 2u);
    // A plain delay is enough to make the view count as moving. The same call that is ignored now
    // must work once the delay is over.
    games->runAction(engine::DelayTime::create(1));
    main->selectGaming(false);
    EXPECT_EQ(main->getChooserState(), 1);
    rig.advance(1.05);
    main->selectGaming(false);
    EXPECT_EQ(main->getChooserState(), 0);
    EXPECT_FLOAT_EQ(games->getScale(), 1);
    EXPECT_FLOAT_EQ(levels->getScale(), 0);
    EXPECT_TRUE(games->isTouchEnabled());
    EXPECT_FALSE(levels->isTouchEnabled());
    EXPECT_TRUE(iconOf(main, 9)->isVisible());
    EXPECT_FALSE(upper->isVisible());
}

TEST_F(MainSceneStrip, TheRebuiltLevelButtonsFadeInAndTheOldOnesFadeOut) {
    MainScene* main = show("");
    main->selectGaming(true);
    engine::Node* container = main->getLevelScrollView()->getContainer();
    main->clearAndRebuildLevel(true);
    // Old and new buttons are in the container together during the fade. The new pair comes behind
    // the old, so index 2 is the first new one.
    ASSERT_EQ(container->getChildrenCount(), 4u);
    EXPECT_EQ(container->getChildren()[2]->getOpacity(), 0);
    rig.advance(0.2);
    // After 0.2 s the old pair has been removed, and index 0 now refers to a new button.
    EXPECT_EQ(container->getChildrenCount(), 2u);
    EXPECT_EQ(container->getChildren()[0]->getOpacity(), 255);
}

TEST_F(MainSceneStrip, ForAnotherSelectedGameOnlyTheLowerLevelButtonAsksForItsRooms) {
    MainScene* main = show("");
    // This tap selects game 9 and records the first request. The chooser is then opened by a
    // direct call, because a tap on 9 does not open it.
    ASSERT_TRUE(rig.tap(iconOf(main, 9)));
    main->selectGaming(true);
    rig.advance(0.55);
    ASSERT_TRUE(rig.tap(rig.findByPicture("ico_level_taixiu0.png")));
    ASSERT_TRUE(rig.tap(rig.findByPicture("ico_level_taixiu1.png")));
    // One entry is from the icon and one from the lower button. The upper button was tapped as
    // well but asked for nothing.
    EXPECT_EQ(rooms, (std::vector<std::pair<int, int>>{{9, 3}, {9, 3}}));
    EXPECT_EQ(taiXiuLoads, 0);
}
