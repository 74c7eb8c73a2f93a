// The message box: the frame grows in steps of 70 with its content (ten pieces at most), the
// visible buttons spread over the bottom piece, the title pictures, and what reset() empties.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "overlay/BoxDialog.h"

using engine::Vec2;

namespace {

const engine::Color3 kWhite(255, 255, 255);

class BoxDialogTest : public ::testing::Test {
public:
    BoxDialogTest() {
        box = BoxDialog::create();
        box->setPosition(400, 240);
        rig.scene()->addChild(box);
    }
    // A message whose label is `height` high, so half of it (the label's scale) is the content.
    void messageOfHeight(float height) {
        box->getMessageLabel()->setDimensions(0, height);
        box->setMessenger(height > 0 ? "x" : "", kWhite);
    }
    int shownPieces() const {
        int shown = 0;
        for (int i = 0; i < BoxDialog::kMaxSteps; ++i)
            shown += box->getMiddlePiece(i)->isVisible();
        return shown;
    }
    std::vector<float> buttonXs() const {
        std::vector<float> xs;
        for (int i = 1; i <= 3; ++i) {
            if (box->getButton(i)->isVisible())
                xs.push_back(box->getButton(i)->getPositionX());
        }
        return xs;
    }

    std::vector<std::string> journal;
    engine::TestRig rig;
    BoxDialog* box = nullptr;
};

}  // namespace

TEST_F(BoxDialogTest, TheFrameGrowsInStepsOf70WithTenPiecesAtMost) {
    struct Case {
        float labelHeight;
        int steps;
        int pieces;
    };
    // Top piece 60 and bottom piece 30 high; a middle piece 72 high adds 70 a step.
    const Case cases[] = {{0, 0, 0}, {2, 1, 1}, {140, 1, 1}, {142, 2, 2}, {1400, 10, 10}, {1800, 13, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelHeight);
        messageOfHeight(c.labelHeight);
        const float body = 70.0f * c.steps;
        EXPECT_EQ(box->getBody()->getContentSize(), engine::Size(560, body));
        EXPECT_EQ(shownPieces(), c.pieces);
        EXPECT_EQ(box->getTopPiece()->getPosition(), Vec2(0, body / 2 + 30));
        EXPECT_EQ(box->getBottomPiece()->getPosition(), Vec2(0, -body / 2 - 15));
        EXPECT_EQ(box->getMessageLabel()->getPosition(), Vec2());
    }
    messageOfHeight(142);
    EXPECT_EQ(box->getMiddlePiece(0)->getPosition(), Vec2(0, -35));
    EXPECT_EQ(box->getMiddlePiece(1)->getPosition(), Vec2(0, 35));
}

TEST_F(BoxDialogTest, TheEditFieldAndTheWaitingAnimationAddTheirHeight) {
    // 98 / 2 + 42 = 91: two steps, the message raised by 20, the field near the bottom.
    box->enableEditText(true, "Name", kWhite);
    messageOfHeight(98);
    EXPECT_EQ(box->getBody()->getContentSize().height, 140);
    EXPECT_EQ(box->getMessageLabel()->getPosition(), Vec2(0, 20));
    EXPECT_EQ(box->getEditField()->getPosition(), Vec2(0, -35));
    EXPECT_EQ(box->getEditField()->getPlaceHolder(), "Name");
    EXPECT_TRUE(box->isEnableEditText());

    // Waiting: the animation's 64 points, one step, whatever the message was.
    box->enableProcess();
    EXPECT_TRUE(box->isEnableProcess());
    EXPECT_FALSE(box->isEnableEditText());
    EXPECT_EQ(box->getBody()->getContentSize().height, 70);
    rig.advance(0.55);
    EXPECT_EQ(box->getWaiting()->getShownPicture(), "img_process_6.png");
}

TEST_F(BoxDialogTest, VisibleButtonsSpreadOverTheBottomPiece) {
    const float w = 560;
    box->setButtonOne("OK", [this] { journal.push_back("one"); });
    EXPECT_EQ(buttonXs(), std::vector<float>{w / 2});
    box->setButtonTwo("Cancel", [this] { journal.push_back("two"); });
    EXPECT_EQ(buttonXs(), (std::vector<float>{w / 3, 2 * w / 3}));
    box->setButtonThree("Later", nullptr);
    EXPECT_EQ(buttonXs(), (std::vector<float>{w / 4, w / 2, 3 * w / 4}));
    // An empty label hides a button even with a callback; the others spread as if it were absent.
    box->setButtonTwo("", [this] { journal.push_back("hidden"); });
    EXPECT_EQ(buttonXs(), (std::vector<float>{w / 3, 2 * w / 3}));
    EXPECT_EQ(box->getButton(1)->getPositionY(), -15 - 28 + 15);
    EXPECT_EQ(box->getButtonLabel(1)->getString(), "OK");

    ASSERT_TRUE(rig.tap(box->getButton(1)));
    ASSERT_TRUE(rig.tap(box->getButton(3)));
    EXPECT_EQ(journal, std::vector<std::string>{"one"});
    EXPECT_EQ(rig.audio().lines().size(), 2u);
    for (const std::string& line : rig.audio().lines())
        EXPECT_NE(line.find("snd_button_clicked.mp3"), std::string::npos) << line;
}

TEST_F(BoxDialogTest, ACallbackMayRefillTheBoxItCameFrom) {
    box->setButtonOne("OK", [this] {
        box->reset();
        box->setButtonOne("Again", [this] { journal.push_back("again"); });
        journal.push_back("first");
    });
    ASSERT_TRUE(rig.tap(box->getButton(1)));
    ASSERT_TRUE(rig.tap(box->getButton(1)));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "again"}));
}

TEST_F(BoxDialogTest, TheTitlePictureAndReset) {
    box->setTitle("txt_loadding_title", kWhite);
    EXPECT_EQ(box->getTitle()->getimageNameNow(), "img_txt_21.png");
    box->setTitle("Please wait", kWhite);
    EXPECT_EQ(box->getTitle()->getimageNameNow(), "img_txt_4.png");
    EXPECT_EQ(box->getTitle()->getPosition(), Vec2(280, 35));

    box->setButtonOne("OK", nullptr);
    box->setButtonThree("Close", nullptr);
    box->enableEditText(true, "Name", kWhite);
    box->setText("typed");
    box->setMessenger("Hello", kWhite);
    box->setIcon("img_btn_1.png");
    box->reset();
    EXPECT_TRUE(buttonXs().empty());
    EXPECT_FALSE(box->isEnableEditText());
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(box->isEnableProcess());
    EXPECT_EQ(box->getMessageLabel()->getString(), "");
    EXPECT_EQ(box->getIcon()->getContentSize(), engine::Size());
    EXPECT_EQ(box->getTitle()->getimageNameNow(), "img_txt_4.png");
}

TEST_F(BoxDialogTest, TheIconSitsLeftOfTheTitle) {
    box->setTitle("", kWhite);
    box->setIcon("img_btn_1.png");
    // Scaled to 0.75 of the top piece's height (45 of 56), its right edge 5 into the title.
    const float scale = 0.75f * 60 / 56;
    EXPECT_FLOAT_EQ(box->getIcon()->getScale(), scale);
    EXPECT_FLOAT_EQ(box->getIcon()->getPositionX(), 280 - 90 - 150 * scale + 5);
    EXPECT_FLOAT_EQ(box->getIcon()->getPositionY(), 35);
}
