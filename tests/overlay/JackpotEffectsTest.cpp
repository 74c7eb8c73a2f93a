// The jackpot celebrations on the manual clock: the count-up's steps and its end, nothing left
// behind once an effect is over, the coins of each currency, the stars of a table jackpot, two
// effects that overlap; and the mini-game guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "overlay/support/OverlayFixture.h"

using overlay_test::OverlayFixture;

namespace {

// Runs the jackpot effects on the rig's clock, or steps the count-up by hand, and judges them by
// the overlay's children. Coins, pictures and labels are added there, so counting by picture name
// tells what is running, and an unchanged child list tells that an effect cleaned up after itself.
class JackpotEffectsTest : public OverlayFixture {
public:
    // The overlay's children whose picture starts with the prefix.
    int showing(const std::string& prefix) const {
        const auto& children = top->getChildren();
        // rfind() from position 0 can match at the very start only, which makes it a starts-with
        // test; "img_hurub" thus counts every picture whose name begins that way.
        return static_cast<int>(std::count_if(children.begin(), children.end(), [&](engine::Node* n) {
            return n->getShownPicture().rfind(prefix, 0) == 0;
        }));
    }
    // Returns a copy, so a list taken before an effect stays as it was while the overlay's own
    // list changes.
    std::vector<engine::Node*> children() const {
        return std::vector<engine::Node*>(top->getChildren().begin(), top->getChildren().end());
    }
};

TEST_F(JackpotEffectsTest, TheCountUpClimbsToTheTargetWithoutWrapping) {
    struct Case {
        unsigned int target;
        int steps;  // 0: not checked
        const char* shown;
    };
    for (const Case& c : {Case{1000, 16, "1.000"}, Case{5, 1, "5"}, Case{4294967295u, 0, "4.294.967.295"},
                          Case{1000000000, 118, "1.000.000.000"}}) {
        SCOPED_TRACE(c.target);
        top->noHuInGame(c.target);
        engine::Label* label = top->getJackpotLabel();
        ASSERT_NE(label, nullptr);
        // The count starts at the target's last digit, or at 9 when that digit is 0: 1000 starts
        // at 9, and 4294967295 at 5.
        EXPECT_EQ(top->getShownJackpot(), c.target % 10 == 0 ? 9u : c.target % 10);
        int steps = 0;
        unsigned int before = top->getShownJackpot();
        // The cap of 1000 steps ends the loop if the count never arrives. The largest 32-bit
        // target is the hard case: one addition too many would wrap to a small number.
        while (label->getString() != c.shown && steps < 1000) {
            top->updatePoinNoHu(0.02f);
            ++steps;
            // The step that writes the final text is exempt from the growth check: target 5
            // already starts at 5 and needs its one step just to show the text.
            if (label->getString() != c.shown) {
                EXPECT_GT(top->getShownJackpot(), before);
            }
            before = top->getShownJackpot();
        }
        EXPECT_EQ(label->getString(), c.shown);
        EXPECT_EQ(top->getShownJackpot(), c.target);
        if (c.steps) {
            EXPECT_EQ(steps, c.steps);
        }
        // Lets the effect run out, so the next row starts with a label of its own.
        rig.advance(13);
    }
}

TEST_F(JackpotEffectsTest, OnTheClockTheAmountShowsAfterTwoSecondsAndNothingStaysAfterTen) {
    const std::vector<engine::Node*> before = children();
    top->noHuMiniGame(1000, 1);
    engine::Label* label = top->getJackpotLabel();
    ASSERT_NE(label, nullptr);
    // Just short of two seconds the label is still hidden and reads "0". At 2.4 s it must be
    // complete: 16 steps of 0.02 s take 0.32 s.
    rig.advance(1.9);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getString(), "0");
    EXPECT_GT(showing("img_hurub"), 0);
    EXPECT_EQ(showing("img_nohumini_black.png"), 1);
    rig.advance(0.5);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "1.000");

    // Started while the first effect is still running, so the final comparison covers the clean-up
    // of both kinds together.
    top->noHuInGame(250000);
    rig.advance(13);
    EXPECT_EQ(children(), before);
    EXPECT_EQ(top->getJackpotLabel(), nullptr);
}

TEST_F(JackpotEffectsTest, CoinsOfTheCurrency) {
    struct Case {
        // Currency 0 has coins of its own; 1, the unlisted 7 and the table's effect share the
        // other picture.
        int currency;  // -1: the table's effect
        const char* coins;
        const char* other;
    };
    for (const Case& c : {Case{0, "img_huxu", "img_hurub"}, Case{1, "img_hurub", "img_huxu"},
                          Case{7, "img_hurub", "img_huxu"}, Case{-1, "img_hurub", "img_huxu"}}) {
        SCOPED_TRACE(c.currency);
        if (c.currency < 0)
            top->noHuInGame(300);
        else
            top->noHuMiniGame(300, static_cast<unsigned char>(c.currency));
        rig.advance(0.5);
        EXPECT_GE(showing(c.coins), 12);
        EXPECT_EQ(showing(c.other), 0);
        // Coins still falling would be counted against the next row's `other` picture.
        rig.advance(13);
    }
}

TEST_F(JackpotEffectsTest, TheStarsOfATableJackpotLandOnTheirPoints) {
    top->noHuInGame(250000);
    engine::Node* background = nullptr;
    for (engine::Node* child : top->getChildren()) {
        if (child->getShownPicture().rfind("bg_nohuingame_", 0) == 0)
            background = child;
    }
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->getChildren().size(), 20u);
    // The last of the 20 stars sets off 19 delays of 0.05 s after the first and has 0.6 s to land,
    // 1.55 s in all.
    rig.advance(0.05 * 19 + 0.6);
    EXPECT_FLOAT_EQ(background->getScale(), 1.0f);
    const std::vector<engine::Vec2>& points = top->getStarPoints();
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Node* star = background->getChildren()[i];
        EXPECT_EQ(star->getShownPicture(), "img_starhuingame.png");
        // Stars are children of the background, so their positions are relative to it: a point at
        // (310, 295) is expected at (100, 100).
        EXPECT_NEAR(star->getPosition().x, points[i].x - 210, 0.01);
        EXPECT_NEAR(star->getPosition().y, points[i].y - 195, 0.01);
    }
}

// An earlier effect's end takes away its own picture and label only: the later one goes on
// raining and counting.
TEST_F(JackpotEffectsTest, AnEarlierEffectsEndLeavesTheLaterRunning) {
    top->noHuMiniGame(1000, 0);
    rig.advance(5);
    // Uses the other currency, so the coins counted below cannot come from the first effect.
    top->noHuMiniGame(50000000, 1);
    engine::Label* later = top->getJackpotLabel();
    // Now 10.6 s after the first effect began and 5.6 s into the second: one dark picture is left,
    // and it belongs to the later effect.
    rig.advance(5.6);
    EXPECT_EQ(showing("img_nohumini_black.png"), 1);
    EXPECT_EQ(top->getJackpotLabel(), later);
    // Coins of the first effect's rain would all have fallen by now.
    rig.advance(2);
    EXPECT_GT(showing("img_hurub"), 0);
    EXPECT_EQ(later->getString(), "50.000.000");
    rig.advance(5);
    EXPECT_EQ(showing("img_nohumini_black.png"), 0);
    EXPECT_EQ(showing("img_hurub"), 0);
    EXPECT_EQ(top->getJackpotLabel(), nullptr);
}

TEST_F(JackpotEffectsTest, ASecondGuideChangesThePictureOfTheOneGuide) {
    top->showGuide(MINI_TAI_XIU);
    WButtonSprite* guide = top->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getShownPicture(), "img_guild_mini_1.png");
    rig.advance(0.6);
    top->showGuide(MINI_BA_CAY);
    // The same object has to stay, with its picture swapped; a second guide on top would leave one
    // behind after closing.
    EXPECT_EQ(top->getGuide(), guide);
    EXPECT_EQ(guide->getShownPicture(), "img_guild_mini_3.png");
    rig.advance(0.6);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FLOAT_EQ(guide->getScaleY(), 1.0f);
    EXPECT_EQ(guide->getPosition(), engine::Vec2(400, 240));

    ASSERT_EQ(guide->getChildren().size(), 1u);
    ASSERT_TRUE(rig.tap(guide->getChildren()[0]));
    rig.advance(0.6);
    EXPECT_EQ(top->getGuide(), nullptr);
    const std::vector<engine::Node*> now = children();
    // `guide` may be gone by now, so its pointer is compared and not followed.
    EXPECT_EQ(std::find(now.begin(), now.end(), guide), now.end());
}

}  // namespace
