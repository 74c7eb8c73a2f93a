// The money label's fit: a wide amount shrinks to 150 units and comes back on screen at either
// side; a label of 150 units or less keeps its scale and place.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/TestRig.h"
#include "tables/betting/MoneyLabelFit.h"

TEST(MoneyLabelFit, AWideLabelShrinksAndComesBackOnScreenANarrowOneIsLeftAlone) {
    engine::TestRig rig;
    constexpr float kScreen = 800;
    struct Case {
        const char* what;
        float width;  // at scale 1
        float x;      // its centre
        float scale;  // after the fit
        float fittedX;
    } cases[] = {
        // 300 wide draws at 0.5, 150 across: its right edge 780 + 75 passes 800.
        {"wide at the right edge", 300, 780, 0.5f, 800 - 75 + 20},
        {"wide whose right edge just passes the screen", 200, 726, 0.75f, 800 - 75 + 20},
        {"wide wholly left of the screen", 300, -100, 0.5f, 75 - 20},
        // A right edge inside the screen keeps its place, however far the left edge reaches.
        {"wide over the left edge", 300, 30, 0.5f, 30},
        {"wide in the middle", 600, 400, 0.25f, 400},
        {"exactly 150 at the right edge", 150, 790, 1, 790},
        {"narrow at the right edge", 100, 790, 1, 790},
        {"narrow left of the screen", 100, -80, 1, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* label = engine::Node::create();
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setContentSize(engine::Size(c.width, 20));
        label->setPosition(engine::Vec2(c.x, 100));
        money_label::fitToScreen(*label, kScreen);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
        EXPECT_FLOAT_EQ(label->getPositionX(), c.fittedX);
        EXPECT_FLOAT_EQ(label->getPositionY(), 100);
    }
}
