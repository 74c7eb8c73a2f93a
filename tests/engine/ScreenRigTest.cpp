// Screen tests through the rig: nodes found by the text, picture or text key they show, taps at a
// node's centre that refuse hidden, clipped and covered nodes with a message naming the node, the
// frame's drawn texts and pictures, and the tree dump.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ClippingRect.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/NodeQuery.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/Pictures.h"
#include "engine/support/TempFolder.h"

using namespace engine;

namespace {

// Claims touches inside the node's box and calls `pressed` when one ends there, as the kit's
// buttons will; swallows what it claims.
void makePressable(Node* node, std::function<void()> pressed) {
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node](Touch* t, Event*) {
        return node->isVisibleWithAncestors() &&
               node->getBoundingBox().contains(node->getParent()->convertToNodeSpace(t->getLocation()));
    };
    listener->onTouchEnded = [pressed](Touch*, Event*) { pressed(); };
    Stage::instance().input().addListener(listener, node);
}

// A small menu: a title, and a play button (a picture with its text as a child label).
class ScreenRig : public ::testing::Test {
public:
    ScreenRig() : rig(writePicture()) {
        title = Label::createWithSystemFont("Tablora", "Arial", 20);
        title->setString("Welcome");
        title->setTextKey("txt_welcome");
        title->setPosition(400, 400);
        rig.scene()->addChild(title, 0, 1);

        button = Sprite::create("btn_play.png");
        button->setPosition(400, 240);
        button->setName("play");
        makePressable(button, [this] { ++presses; });
        rig.scene()->addChild(button);
        caption = Label::createWithSystemFont("Play", "Arial", 16);
        caption->setTextKey("txt_play");
        caption->setPosition(60, 20);
        button->addChild(caption);
    }

    std::string writePicture() {
        testsupport::writePngHeader(pictures.path() + "btn_play.png", 120, 40);
        return pictures.path();
    }

    testsupport::TempFolder pictures;
    TestRig rig;
    Label* title = nullptr;
    Sprite* button = nullptr;
    Label* caption = nullptr;
    int presses = 0;
};

}  // namespace

TEST_F(ScreenRig, FindsTheButtonByItsTextTapsItAndFindsALabelByItsKey) {
    Node* play = rig.findByText("Play");
    ASSERT_EQ(play, caption);
    EXPECT_TRUE(rig.tap(play));  // the label's button takes the touch
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(rig.findByPicture("btn_play.png"), button);
    EXPECT_TRUE(rig.tap(button));
    EXPECT_EQ(presses, 2);

    EXPECT_EQ(rig.findByTextKey("txt_welcome"), title);
    EXPECT_EQ(rig.findByText("Nothing like it"), nullptr);
    EXPECT_EQ(rig.findByTextKey(""), nullptr);
    // A text set another way no longer comes from its key.
    title->setString("Goodbye");
    EXPECT_EQ(rig.findByTextKey("txt_welcome"), nullptr);

    EXPECT_EQ(rig.dump(),
              "Scene pos=(0, 0) visible\n"
              "  Label tag=1 pos=(400, 400) visible text=\"Goodbye\"\n"
              "  Sprite name=\"play\" pos=(400, 240) visible picture=\"btn_play.png\"\n"
              "    Label pos=(60, 20) visible key=\"txt_play\" text=\"Play\"\n");
}

TEST_F(ScreenRig, TheFrameListsWhatItDrew) {
    rig.frame();
    EXPECT_EQ(rig.drawnTexts(), (std::vector<std::string>{"Welcome", "Play"}));
    EXPECT_EQ(rig.drawnPictures(), (std::vector<std::string>{"btn_play.png"}));
    button->setVisible(false);
    rig.frame();
    EXPECT_EQ(rig.drawnTexts(), (std::vector<std::string>{"Welcome"}));
    EXPECT_TRUE(rig.drawnPictures().empty());
}

TEST_F(ScreenRig, TapsRefuseNodesATouchCannotReachAndNameThem) {
    ClippingRect* clip = ClippingRect::create(Rect(0, 0, 100, 100));
    rig.scene()->addChild(clip);
    Label* clipped = Label::createWithSystemFont("Far away", "Arial", 16);
    clipped->setPosition(300, 300);
    clip->addChild(clipped);
    Label* loose = Label::createWithSystemFont("Loose", "Arial", 16);
    loose->retain();  // on no scene

    EXPECT_NONFATAL_FAILURE(rig.tap(nullptr), "tap refused: no node");
    button->setVisible(false);
    EXPECT_NONFATAL_FAILURE(rig.tap(button),
                            "Sprite name=\"play\" pos=(400, 240) hidden picture=\"btn_play.png\" is hidden");
    EXPECT_NONFATAL_FAILURE(rig.tap(caption), "text=\"Play\" is hidden: its ancestor Sprite name=\"play\"");
    EXPECT_NONFATAL_FAILURE(rig.tap(clipped), "text=\"Far away\" lies outside the clipping of ClippingRect");
    EXPECT_NONFATAL_FAILURE(rig.tap(loose), "text=\"Loose\" is not on the running scene");
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(rig.stage().input().activeTouchCount(), 0u);
    loose->release();
}

TEST_F(ScreenRig, ATapOnACoveredNodeIsRefusedAndCancelled) {
    // A modal layer over the whole screen takes every touch.
    LayerColor* modal = LayerColor::create(Color4(0, 0, 0, 128));
    std::string modalSaw;
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](Touch*, Event*) {
        modalSaw += "began ";
        return true;
    };
    listener->onTouchCancelled = [&](Touch*, Event*) { modalSaw += "cancelled"; };
    rig.stage().input().addListener(listener, modal);
    rig.scene()->addChild(modal, 10);

    EXPECT_NONFATAL_FAILURE(rig.tap(caption), "text=\"Play\" is covered at (479.2, 269.6) by LayerColor");
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(modalSaw, "began cancelled");

    // Behind the button it covers nothing: the button takes the tap first.
    modal->setZOrder(-1);
    EXPECT_TRUE(rig.tap(caption));
    EXPECT_EQ(presses, 1);
}

TEST(NodeQuery, DrawingOrderAndBranches) {
    TestRig rig;
    Node* back = Node::create();
    Node* front = Node::create();
    Node* inner = Node::create();
    rig.scene()->addChild(front, 2);
    rig.scene()->addChild(back, 1);
    back->addChild(inner, 5);
    EXPECT_TRUE(drawsInFrontOf(*front, *inner));
    EXPECT_FALSE(drawsInFrontOf(*inner, *front));
    EXPECT_FALSE(drawsInFrontOf(*back, *inner));  // one holds the other
    EXPECT_TRUE(sameBranch(*inner, *rig.scene()));
    EXPECT_FALSE(sameBranch(*inner, *front));
    EXPECT_EQ(findNodes(rig.scene(), [](const Node& n) { return n.getZOrder() > 1; }),
              (std::vector<Node*>{inner, front}));
}
