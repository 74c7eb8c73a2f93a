// The mini-game launcher on the manual clock: the ring opened and closed by taps, a tap against a
// drag, the drag's clamps, the game icons' joins and pictures, and the dim after a close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/TopLayer.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/support/MiniRig.h"

using mini_rig::MiniRig;

namespace {

class Launcher : public MiniRig {
public:
    void SetUp() override {
        MiniRig::SetUp();
        icon = top->getMiniHomeIcon();
        icon->setVisible(true);
        icon->setFuncJoinGameTaixiu([this] { joins.push_back(1); });
        icon->setFuncJoinGamePoker([this] { joins.push_back(2); });
        icon->setFuncJoinGameBaCay([this] { joins.push_back(3); });
    }
    void tap() { rig.tap(icon->getPosition()); }
    // The game icon's centre on the screen.
    engine::Vec2 gameIcon(int id) const {
        WButtonSprite* game = icon->getGameIcons()[static_cast<size_t>(id - 1)];
        return game->convertToWorldSpace(
            engine::Vec2(game->getContentSize().width / 2, game->getContentSize().height / 2));
    }
    std::vector<std::string> pictures() const {
        std::vector<std::string> names;
        for (WButtonSprite* game : icon->getGameIcons())
            names.push_back(game->getimageNameNow());
        return names;
    }
    MiniHomeIcon* icon = nullptr;
    std::vector<int> joins;
};

}  // namespace

TEST_F(Launcher, ItStandsWhereTheOverlayPutsItClosed) {
    EXPECT_EQ(icon->getPosition(), engine::Vec2(680, 360));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.85f);
    EXPECT_EQ(icon->getZOrder(), 16);
    EXPECT_FALSE(icon->isOpen());
    EXPECT_FALSE(icon->getRing()->isVisible());
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"icon_mini_1_0.png", "icon_mini_2_0.png", "icon_mini_3_0.png"}));
}

TEST_F(Launcher, ATapOpensTheRingInFourTenthsAndASecondTapMeanwhileIsIgnored) {
    tap();
    EXPECT_TRUE(icon->isOpen());
    EXPECT_FALSE(icon->isReady());
    EXPECT_TRUE(icon->getRing()->isVisible());
    rig.advance(0.2);
    tap();
    EXPECT_TRUE(icon->isOpen());
    rig.advance(0.25);
    EXPECT_TRUE(icon->isReady());
    EXPECT_FLOAT_EQ(icon->getRing()->getScale(), 1.0f);
    for (WButtonSprite* game : icon->getGameIcons())
        EXPECT_EQ(game->getOpacity(), 255);
    EXPECT_EQ(icon->getOpacity(), 255);
    // A tap closes it in 0.3 s; the ring hides at the end.
    tap();
    EXPECT_FALSE(icon->isOpen());
    rig.advance(0.35);
    EXPECT_TRUE(icon->isReady());
    EXPECT_FALSE(icon->getRing()->isVisible());
    EXPECT_FLOAT_EQ(icon->getRing()->getScale(), 0.37f);
}

TEST_F(Launcher, TheGameIconsJoinTheirGameAndTheOpenOneSendsNothing) {
    tap();
    rig.advance(0.45);
    rig.tap(gameIcon(2));
    EXPECT_EQ(joins, std::vector<int>{2});
    EXPECT_FALSE(icon->isOpen());
    // The hall's answer opens the window; the icon is lit, the others closed.
    open(MINI_POKER);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"icon_mini_1_0.png", "icon_mini_2_1.png", "icon_mini_3_0.png"}));
    EXPECT_FLOAT_EQ(icon->getGameIcons()[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(icon->getGameIcons()[0]->getScale(), 0.7f);
    tap();
    rig.advance(0.45);
    rig.tap(gameIcon(2));
    EXPECT_EQ(joins, std::vector<int>{2});
    EXPECT_TRUE(icon->isOpen());
    rig.tap(gameIcon(3));
    EXPECT_EQ(joins, (std::vector<int>{2, 3}));
    EXPECT_FALSE(icon->isOpen());
    rig.advance(0.35);
    // An unknown game only closes the ring.
    tap();
    rig.advance(0.45);
    icon->iconClicked(4);
    EXPECT_FALSE(icon->isOpen());
    EXPECT_EQ(joins, (std::vector<int>{2, 3}));
    // Closing the window closes its icon.
    top->closeMiniGame(MINI_POKER);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"icon_mini_1_0.png", "icon_mini_2_0.png", "icon_mini_3_0.png"}));
}

TEST_F(Launcher, AMovementOfTwoThousandSquaredPointsIsADrag) {
    struct Case {
        engine::Vec2 by;
        bool tap;
    };
    // 1,999 and 2,000 squared points: (44.7, 0.1) has 1,998.1; (40, 20) has 2,000.
    const Case kCases[] = {{{0, 0}, true},    {{30, 30}, true},  {{44.7f, 0.1f}, true},
                           {{40, 20}, false}, {{0, -45}, false}, {{100, 0}, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        icon->setPosition(400, 240);
        const bool wasOpen = icon->isOpen();
        rig.drag(engine::Vec2(400, 240), engine::Vec2(400, 240) + c.by, 4);
        EXPECT_EQ(icon->isOpen(), c.tap ? !wasOpen : wasOpen);
        EXPECT_NEAR(icon->getPositionX(), 400 + c.by.x, 0.01);
        EXPECT_NEAR(icon->getPositionY(), 240 + c.by.y, 0.01);
        rig.advance(0.5);
    }
}

TEST_F(Launcher, DragsToTheCornersStopAtTheClamps) {
    struct Case {
        engine::Vec2 to;
        engine::Vec2 at;
    };
    const Case kCases[] = {
        {{0, 0}, {40, 40}}, {{800, 480}, {760, 440}}, {{-100, 600}, {40, 440}}, {{900, -50}, {760, 40}}};
    for (const Case& c : kCases) {
        icon->setPosition(400, 240);
        rig.drag(engine::Vec2(400, 240), c.to, 20);
        EXPECT_EQ(icon->getPosition(), c.at) << c.to.x << "," << c.to.y;
        EXPECT_FALSE(icon->isOpen());
    }
}

TEST_F(Launcher, ItDimsFiveSecondsAfterTheRingClosesUnlessItOpensAgain) {
    tap();
    rig.advance(0.45);
    tap();
    rig.advance(4.9);
    EXPECT_EQ(icon->getOpacity(), 255);
    rig.advance(0.2);
    EXPECT_EQ(icon->getOpacity(), 100);
    EXPECT_EQ(icon->getRing()->getOpacity(), 100);
    // Dimmed, it still takes a tap; the open ring is at full opacity.
    tap();
    EXPECT_TRUE(icon->isOpen());
    EXPECT_EQ(icon->getOpacity(), 255);
    rig.advance(0.45);
    // Opened again within the five seconds of a close: that close's dim is cancelled.
    tap();
    rig.advance(2);
    tap();
    EXPECT_TRUE(icon->isOpen());
    rig.advance(6);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_EQ(icon->getGlow()->getOpacity(), 255);
}
