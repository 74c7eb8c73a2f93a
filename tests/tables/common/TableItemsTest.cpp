// The table's items on the rig: the throw fan opened at a seat, the touch that closes it, the lock
// after a throw, a thrown item's flight and hit, and the jackpot icon's slide, help and winners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/common/ThrowItemAnimTable.h"

namespace {

// Each test gets its own rig and an empty scene, with the user name and token set on the shared
// UserInfo. Chosen items reach `thrown` through the layer's callback, and time moves only when a
// test runs frames, so waits are exact and need no real clock.
class TableItemsTest : public ::testing::Test {
public:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setUserName("lan_pham");
        UserInfo::getInstance()->setTokenId("token-1");
        scene = engine::Scene::create();
        rig.stage().replaceScene(scene);
        rig.frame();
    }
    // Puts the layer on the scene hidden and closed, so each test starts from a shut fan. The
    // callback captures the fixture and appends the chosen item, which lets tests check both which
    // items were thrown and in what order.
    LayerThrowItem* addLayer() {
        LayerThrowItem* layer = LayerThrowItem::createLayer();
        layer->setOnTouchThrowItem([this](int item) { thrown.push_back(item); });
        scene->addChild(layer, 997);
        layer->setVisible(false);
        layer->close();
        rig.frame();
        return layer;
    }
    // Frames of `seconds` in small steps, so that actions see the time go by.
    void pass(double seconds) {
        const double step = 0.01;
        // Adding 0.01 repeatedly drifts, so the 1e-9 margin prevents an extra, nearly empty frame
        // at the end. The last step is cut to what remains: pass(0.155) runs fifteen frames of
        // 0.01 and one of 0.005.
        for (double t = 0; t + 1e-9 < seconds; t += step)
            rig.frame(std::min(step, seconds - t));
    }
    engine::Vec2 bottomCentre() {
        const engine::Size& size = rig.stage().getVisibleSize();
        return engine::Vec2(size.width / 2, 60);
    }

    engine::TestRig rig;
    engine::Scene* scene = nullptr;
    std::vector<int> thrown;
};

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST_F(TableItemsTest, EachItemsHitHasItsRepeatsAndFrames) {
    struct Case {
        int item;
        int repeats;
        int frames;
    };
    // Items 0 to 5 have their own rows. The ids just outside, -1 and 6, must fall back to one
    // repeat of one frame instead of reading past the table.
    const Case cases[] = {{0, 3, 3}, {1, 1, 15}, {2, 3, 4},  {3, 1, 8},
                          {4, 1, 8}, {5, 3, 4},  {-1, 1, 1}, {6, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(ThrowItemAnimTable::of(c.item).repeats, c.repeats);
        EXPECT_EQ(ThrowItemAnimTable::of(c.item).frames, c.frames);
    }
    // The length is repeats times frames times the time of one frame: 1 x 15 frames last 1.5 s and
    // 3 x 3 frames last 0.9 s, so a frame takes 0.1 s.
    EXPECT_FLOAT_EQ(ThrowItemAnimTable::of(1).seconds(), 1.5f);
    EXPECT_FLOAT_EQ(ThrowItemAnimTable::of(0).seconds(), 0.9f);
    // Picture numbers start at 1 while items start at 0, so item 2 uses the files numbered 3.
    EXPECT_EQ(ThrowItemAnimTable::picture(2), "icon_throw3.png");
    EXPECT_EQ(ThrowItemAnimTable::framePattern(2), "effect_throw3_%d.png");
}

TEST_F(TableItemsTest, TheFanOpensOverHalfACircleFacingTheScreensCentreAndCloses) {
    LayerThrowItem* layer = addLayer();
    EXPECT_FALSE(layer->isVisible());
    const engine::Vec2 seat = bottomCentre();
    layer->showAtPosition(seat);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getInfoButton()->getPosition(), engine::Vec2(seat.x, seat.y - 15));
    // The items are still moving until the opening time has passed, so their places are checked
    // only after it.
    pass(LayerThrowItem::kOpenSeconds);
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer->getItem(i)->getTag(), LayerThrowItem::kItemTag + i);
        EXPECT_TRUE(layer->getItem(i)->isVisible());
        EXPECT_NEAR(distance(layer->getItem(i)->getPosition(), seat), LayerThrowItem::kFanRadius, 0.5f);
    }
    // From a seat at the bottom centre the middle items stand above it, the end ones beside it.
    EXPECT_GT(layer->getItem(2)->getPositionY(), seat.y + 75);
    EXPECT_GT(layer->getItem(3)->getPositionY(), seat.y + 75);
    EXPECT_NEAR(layer->getItem(0)->getPositionY(), seat.y, 0.5f);
    // The fan runs from left to right in item order: item 0 at the left end, item 5 at the right.
    EXPECT_LT(layer->getItem(0)->getPositionX(), seat.x);
    EXPECT_GT(layer->getItem(5)->getPositionX(), seat.x);

    layer->close();
    // The extra 0.02 s gives two more small frames, so that whatever ends the closing has run
    // before the checks.
    pass(LayerThrowItem::kCloseSeconds + 0.02);
    EXPECT_FALSE(layer->isVisible());
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        EXPECT_FALSE(layer->getItem(i)->isVisible());
        // Closed items are back on the seat itself, not left out on the arc.
        EXPECT_EQ(layer->getItem(i)->getPosition(), seat);
    }
}

TEST_F(TableItemsTest, ATouchOutsideTheOpenFanClosesItAndDoesNotReachTheTable) {
    int tableTaps = 0;
    WButtonSprite* seatButton = WButtonSprite::create("icon_throw1.png", "");
    seatButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    seatButton->setPosition(700, 400);
    seatButton->setOnTouchFunc([&] { ++tableTaps; });
    // The button is a child of the same scene as the layer, which is added with order 997 and so
    // gets the touch first.
    scene->addChild(seatButton);
    LayerThrowItem* layer = addLayer();
    layer->showAtPosition(bottomCentre());
    pass(LayerThrowItem::kOpenSeconds);
    rig.tap(engine::Vec2(700, 400));
    // The touch must neither reach the button below nor count as a choice of an item.
    EXPECT_EQ(tableTaps, 0);
    EXPECT_TRUE(thrown.empty());
    pass(LayerThrowItem::kCloseSeconds + 0.02);
    EXPECT_FALSE(layer->isVisible());
    // Closed, the layer lets touches through.
    rig.tap(engine::Vec2(700, 400));
    EXPECT_EQ(tableTaps, 1);
}

TEST_F(TableItemsTest, AThrowLocksEveryItemForFiveSecondsBehindItsCountdown) {
    LayerThrowItem* layer = addLayer();
    layer->showAtPosition(bottomCentre());
    pass(LayerThrowItem::kOpenSeconds);
    ASSERT_TRUE(rig.tap(layer->getItem(1)));
    EXPECT_EQ(thrown, std::vector<int>({1}));
    EXPECT_TRUE(layer->isLocked());
    pass(LayerThrowItem::kCloseSeconds + 0.02);
    EXPECT_FALSE(layer->isVisible());
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        // The lock covers all items, not just the thrown one, so each countdown is checked.
        EXPECT_EQ(layer->getCountdown(i)->getOpacity(), LayerThrowItem::kCountdownOpacity);
        EXPECT_GT(layer->getCountdown(i)->getPercentage(), 90.0f);
    }

    // Opened again during the lock: the countdowns run on and no item can be chosen.
    pass(2.4);
    layer->showAtPosition(bottomCentre());
    pass(LayerThrowItem::kOpenSeconds);
    // 45 percent left of five seconds means 2.75 s have gone since the throw. The tolerance of 3
    // points is 0.15 s either way.
    EXPECT_NEAR(layer->getCountdown(3)->getPercentage(), 45.0f, 3.0f);
    // A touch on a locked item throws nothing but still closes the fan, as the checks after it
    // show.
    rig.tap(layer->getItem(3)->getPosition());
    EXPECT_EQ(thrown.size(), 1u);
    pass(LayerThrowItem::kCloseSeconds + 0.02);
    EXPECT_FALSE(layer->isVisible());

    // Subtracts the waits already made since the throw, which brings the total to 4.9 s, just
    // inside the lock. The next 0.15 s takes it to 5.05 s, just past it.
    pass(5.0 - 2.4 - LayerThrowItem::kOpenSeconds - 2 * (LayerThrowItem::kCloseSeconds + 0.02) - 0.1);
    EXPECT_TRUE(layer->isLocked());
    pass(0.15);
    EXPECT_FALSE(layer->isLocked());
    EXPECT_FLOAT_EQ(layer->getCountdown(0)->getPercentage(), 0.0f);
    layer->showAtPosition(bottomCentre());
    pass(LayerThrowItem::kOpenSeconds);
    ASSERT_TRUE(rig.tap(layer->getItem(4)));
    EXPECT_EQ(thrown, std::vector<int>({1, 4}));
}

TEST_F(TableItemsTest, AThrownItemFliesAtEightHundredPointsASecondThenPlaysItsHit) {
    struct Case {
        int item;
        double hitSeconds;
        const char* lastFrame;
    };
    // The hit time is repeats x frames x 0.1 s, and the last frame's number is the frame count:
    // item 0 plays frames 1 to 3 three times and ends on 3.
    const Case cases[] = {{1, 1.5, "effect_throw2_15.png"}, {0, 0.9, "effect_throw1_3.png"}};
    LayerThrowItem* layer = addLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const size_t before = scene->getChildren().size();
        const engine::Vec2 from(100, 200);
        const engine::Vec2 to(500, 200);  // 400 points: half a second
        layer->effectStart(c.item, from, to);
        // The flying sprite becomes a child of the scene, beside the layer, so it can be seen
        // while the layer itself is hidden.
        ASSERT_EQ(scene->getChildren().size(), before + 1);
        auto* flying = dynamic_cast<engine::Sprite*>(scene->getChildren().back());
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->getZOrder(), layer->getZOrder());
        EXPECT_EQ(flying->getFrameName(), ThrowItemAnimTable::picture(c.item));
        // The sprite is removed from the scene when its hit ends. This extra reference keeps it
        // alive for the checks after that, and the release() below balances it.
        flying->retain();
        pass(0.45);
        // After 0.45 s at 800 points a second the sprite is near x = 460, short of the 480 checked
        // here.
        EXPECT_LT(flying->getPositionX(), to.x - 20);
        pass(0.06);
        EXPECT_EQ(flying->getPosition(), to);
        // For item 1 this reaches 0.51 + 1.4 = 1.91 s, before the end at 0.5 + 1.5 = 2.0 s. The
        // 0.12 s that follows takes it to 2.03 s, when the sprite must be gone.
        pass(c.hitSeconds - 0.1);
        EXPECT_EQ(flying->getParent(), scene);
        EXPECT_NE(flying->getFrameName(), ThrowItemAnimTable::picture(c.item));
        pass(0.12);
        EXPECT_EQ(flying->getFrameName(), c.lastFrame);
        EXPECT_EQ(flying->getParent(), nullptr);
        flying->release();
    }
    // An item the table has no pictures for flies the same way and goes once its one frame's
    // time is over at the latest.
    const size_t before = scene->getChildren().size();
    layer->effectStart(9, engine::Vec2(100, 200), engine::Vec2(500, 200));
    ASSERT_EQ(scene->getChildren().size(), before + 1);
    pass(0.45);
    EXPECT_EQ(scene->getChildren().size(), before + 1);
    pass(0.05 + ThrowItemAnimTable::kFrameSeconds + 0.03);
    EXPECT_EQ(scene->getChildren().size(), before);
}

TEST_F(TableItemsTest, TheJackpotIconSlidesItsBoxOpenAndShut) {
    IconHuInGame* icon = IconHuInGame::create();
    icon->setPosition(900, 500);
    scene->addChild(icon);
    rig.frame();
    EXPECT_FALSE(icon->isOpen());
    // With the anchor on its right edge, the box grows leftwards as its horizontal scale goes from
    // 0 to 1.
    EXPECT_EQ(icon->getBox()->getAnchorPoint(), engine::Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(icon->getBox()->getScaleX(), 0.0f);
    EXPECT_EQ(icon->getAmountLabel()->getString(), "") << "no amount before the hall's";
    icon->reloadBalance(98765432);
    EXPECT_EQ(icon->getAmountLabel()->getString(), "98.765.432");

    // The icon moves left by ten points less than the box's width.
    const float slide = icon->getBox()->getContentSize().width - 10;
    const engine::Vec2 iconAt = icon->getIconButton()->getPosition();
    EXPECT_EQ(iconAt.x, -25);
    ASSERT_TRUE(rig.tap(icon->getIconButton()));
    EXPECT_TRUE(icon->isOpen());
    pass(0.15);
    const float halfway = icon->getBox()->getScaleX();
    // The bounds are wide because only a partly open box matters here, not the exact course of the
    // slide. At 0.31 s in all it must be fully open.
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    pass(0.16);
    EXPECT_FLOAT_EQ(icon->getBox()->getScaleX(), 1.0f);
    EXPECT_NEAR(icon->getIconButton()->getPositionX(), iconAt.x - slide, 0.01f);
    // The help toggles the box shut and opens the overlay's jackpot help.
    ASSERT_TRUE(rig.tap(icon->getHelpButton()));
    EXPECT_FALSE(icon->isOpen());
    pass(0.31);
    EXPECT_FLOAT_EQ(icon->getBox()->getScaleX(), 0.0f);
    EXPECT_NEAR(icon->getIconButton()->getPositionX(), iconAt.x, 0.01f);
}

TEST_F(TableItemsTest, TheWinnersButtonAsksWithTheTokenOnlyAndWaitsForTheOverlaysAnswer) {
    IconHuInGame* icon = IconHuInGame::create();
    scene->addChild(icon);
    TopLayer* top = TopLayer::getInstance();
    scene->addChild(top, 998);
    rig.frame();
    MpClientManager::getInstance()->disconnect(false);
    icon->loadArchievement();
    EXPECT_TRUE(icon->isOpen());
    BoxDialog* box = top->getBoxDialog();
    EXPECT_TRUE(box->isVisible() && box->isEnableProcess());
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    ASSERT_FALSE(queued.empty());
    // Starting from the front message keeps the pointer valid when no request matches, so the type
    // check below fails cleanly. The queue owns the messages.
    const mp::protocol::MpMessage* sent = queued.front().get();
    for (const auto& m : queued) {
        if (m->getType() == IconHuInGame::kWinnersRequest)
            sent = m.get();
    }
    ASSERT_EQ(sent->getType(), IconHuInGame::kWinnersRequest);
    std::string token;
    EXPECT_TRUE(sent->getString(0, token));
    EXPECT_EQ(token, "token-1");
    std::string other;
    // The request carries the token under tag 0, and none of these other tags may be present.
    for (unsigned int tag : {1u, 4u, 27u, 113u})
        EXPECT_FALSE(sent->getDataByTag(tag, other)) << tag;
    // The waiting box must stay up while no answer has come.
    pass(0.5);
    EXPECT_TRUE(box->isVisible() && box->isEnableProcess());

    mp::protocol::MpMessage answer(214);
    answer.addUInt32(1, 0);
    // One winner's row, its fields split by bars. The second field is the name looked for on the
    // screen below.
    answer.addString(64, "1700000000|minh_tran|1000|1250000|2500000");
    top->executePacket(&answer);
    EXPECT_FALSE(box->isVisible() && box->isEnableProcess());
    EXPECT_TRUE(rig.findByText("minh_tran"));
    // The overlay is a shared instance, so it is taken off this test's scene before the test ends.
    scene->removeChild(top);
}
