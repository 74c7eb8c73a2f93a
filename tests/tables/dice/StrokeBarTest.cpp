// The stroke light: the streaks' steps a frame and their turns at the corners, the levels' colours
// and sparks, and the corner counts it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "tables/dice/StrokeBar.h"

namespace {

// Each test puts a stroke light in a fresh scene, steps the rig by frames and compares the
// streaks' heads, colours and sparks with worked values. make() replaces the running scene each
// time, so one test can go through several sizes. onEdges() supplies the geometric rule for the
// long run, where single positions are not worked out.
struct StrokeBarTest : ::testing::Test {
    engine::TestRig rig;
    engine::Scene* scene = nullptr;
    StrokeBar* make(float width, float height) {
        scene = engine::Scene::create();
        rig.stage().replaceScene(scene);
        StrokeBar* bar =
            StrokeBar::createTuGiacStrokeWithFileName("img_light.png", 4, engine::Size(width, height), 2);
        scene->addChild(bar);
        return bar;
    }
    // Whether a point lies on the rectangle's edges.
    static bool onEdges(const StrokeBar& bar, const engine::Vec2& p) {
        // Positions are measured from the middle of the bar, so a 200 by 120 light has its edges
        // at x = ±100 and y = ±60.
        const float x = bar.size().width / 2;
        const float y = bar.size().height / 2;
        const bool inside = std::fabs(p.x) <= x && std::fabs(p.y) <= y;
        // The comparison is exact on purpose of the rule: a head must sit on an edge, not near it.
        // Half sizes such as 50.5 are exact in a float, so odd sides bring no rounding.
        return inside && (std::fabs(p.x) == x || std::fabs(p.y) == y);
    }
};

TEST_F(StrokeBarTest, FortyFramesMoveAHeadEightyUnitsClockwiseFromItsCorner) {
    StrokeBar* bar = make(200, 120);
    ASSERT_EQ(bar->streaks().size(), 4u);
    // The list holds corner 3 first, corner 0 last.
    EXPECT_EQ(bar->head(0), bar->corner(3));
    EXPECT_EQ(bar->head(3), bar->corner(0));
    rig.frames(40);
    // At 2 units a frame, 40 frames cover 80 units. That is less than either side, so no head has
    // turned yet: this one goes from (100, 60) to (100, -20).
    EXPECT_EQ(bar->head(3), engine::Vec2(100, 60 - 80));    // down the right edge
    EXPECT_EQ(bar->head(2), engine::Vec2(100 - 80, -60));   // left along the bottom
    EXPECT_EQ(bar->head(1), engine::Vec2(-100, -60 + 80));  // up the left edge
    EXPECT_EQ(bar->head(0), engine::Vec2(-100 + 80, 60));   // right along the top
    EXPECT_EQ(bar->streaks()[0]->getPosition(), bar->head(0));
}

TEST_F(StrokeBarTest, ALevelColoursTheStreaksAndOnlyLevelThreeShowsTheSparks) {
    StrokeBar* bar = make(100, 60);
    rig.frame();
    for (size_t j = 0; j < 4; ++j) {
        ASSERT_NE(bar->spark(j), nullptr);
        EXPECT_FALSE(bar->spark(j)->isVisible());
        EXPECT_EQ(bar->spark(j)->getPicture(), "img_star.png");
        EXPECT_EQ(bar->spark(j)->getTotalParticles(), 50);
    }
    bar->showLevel(3);
    rig.frame();
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_TRUE(bar->spark(j)->isVisible());
        EXPECT_EQ(bar->spark(j)->getPosition(), bar->head(j));
    }
    EXPECT_EQ(bar->streaks()[1]->getColor(), engine::Color3(255, 255, 0));
    // No frame is stepped after this call, so the colours and the hidden sparks must change at
    // once.
    bar->showLevel(1);
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(bar->streaks()[j]->getColor(), engine::Color3(0, 255, 0));
        EXPECT_FALSE(bar->spark(j)->isVisible());
    }
    // Below 1 no streak changes.
    bar->showLevel(0);
    EXPECT_EQ(bar->streaks()[2]->getColor(), engine::Color3(0, 255, 0));
    bar->showLevel(2);
    // Level 2 has the same yellow as level 3, so the spark is what tells the two apart.
    EXPECT_EQ(bar->streaks()[2]->getColor(), engine::Color3(255, 255, 0));
    EXPECT_FALSE(bar->spark(2)->isVisible());
}

TEST_F(StrokeBarTest, StreaksStayOnTheEdgesWhetherOrNotTheSidesAreWholeSteps) {
    // With steps of 2, the sides 100 and 60 are whole steps, 101 and 61 leave a remainder of 1,
    // and a side of 1 is shorter than a single step. In full steps, 1000 frames cover 2000 units,
    // about six rounds of the 320-unit outline, so the corners are passed many times.
    for (const engine::Size size : {engine::Size(100, 60), engine::Size(101, 61), engine::Size(3, 1)}) {
        SCOPED_TRACE(size.width);
        StrokeBar* bar = make(size.width, size.height);
        for (int frame = 0; frame < 1000; ++frame) {
            rig.frame();
            for (size_t i = 0; i < 4; ++i)
                ASSERT_TRUE(onEdges(*bar, bar->head(i))) << "frame " << frame << " streak " << i;
        }
    }
}

TEST_F(StrokeBarTest, ALightOfAnotherCornerCountIsRefusedWithALogLine) {
    // The counts lie on both sides of the accepted 4, with 0 as the empty case.
    for (int corners : {0, 3, 5}) {
        engine::Log::startCapture();
        EXPECT_EQ(
            StrokeBar::createTuGiacStrokeWithFileName("img_light.png", corners, engine::Size(10, 10), 2),
            nullptr);
        // stopCapture() ends the capture and hands back its text. Each count starts a capture of
        // its own, so each refusal has to write its own line.
        EXPECT_NE(engine::Log::stopCapture().find("StrokeBar"), std::string::npos);
    }
}

}  // namespace
