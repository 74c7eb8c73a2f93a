// Avatar: taps only once enabled (grey while pressed), the VIP badge, the picture rectangle that
// cuts a large downloaded picture, and the layout of the name beside the picture.
#include <gtest/gtest.h>

#include "engine/support/Pictures.h"
#include "kit/Avatar.h"
#include "kit/AvatarManager.h"
#include "support/KitFixture.h"

using engine::Rect;
using engine::Vec2;

namespace {
// Places avatars in the fixture's scene, drives them with touches and frames, and reads back
// colours, frame names, rectangles and opacities. The built-in and the downloaded picture are two
// separate sprites of one avatar, so the tests look at each on its own. Tints are read only after
// a few more frames have been stepped, and draw items after at least one.
class AvatarTest : public kittest::KitTest {
protected:
    // The point becomes the avatar's centre, as the pictures are centred on its position. Being in
    // the scene is what lets touches and drawing reach it.
    Avatar* placed(Vec2 where) {
        Avatar* avatar = Avatar::create();
        avatar->setPosition(where);
        scene()->addChild(avatar);
        return avatar;
    }
};
}  // namespace

TEST_F(AvatarTest, TakesTapsOnlyOnceEnabledAndTintsGreyWhilePressed) {
    Avatar* avatar = placed(Vec2(400, 240));
    int shown = 0;
    avatar->setFuncShowInfo([&] { ++shown; });
    // The handler is already set, but touch is not enabled yet, so the tap must neither call it
    // nor tint the picture.
    m_rig.tap(Vec2(400, 240));
    m_rig.frames(5);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(avatar->getAvatar()->getColor(), engine::Color3(255, 255, 255));

    avatar->enableTouch(true);
    m_rig.touchDown(Vec2(400, 240));
    m_rig.frames(5);
    EXPECT_EQ(avatar->getAvatar()->getColor(), engine::Color3(166, 166, 166));
    // The press only tints; the handler runs on the release.
    EXPECT_EQ(shown, 0);
    m_rig.touchUp(Vec2(400, 240));
    EXPECT_EQ(shown, 1);
    m_rig.frames(5);
    EXPECT_EQ(avatar->getAvatar()->getColor(), engine::Color3(255, 255, 255));
}

TEST_F(AvatarTest, StartsWithTheBuiltInPictureAndNoNameOrBadge) {
    Avatar* avatar = placed(Vec2(100, 100));
    EXPECT_EQ(avatar->getAvatar()->getimageNameNow(), "img_avatar_0.png");
    EXPECT_EQ(avatar->getContentSize(), engine::Size(91, 69));
    EXPECT_EQ(avatar->getAvatar()->getContentSize(), engine::Size(91, 69));
    EXPECT_FALSE(avatar->getNameLabel()->isVisible());
    EXPECT_FALSE(avatar->getVipIcon()->isVisible());
    avatar->setName("Lan");
    EXPECT_EQ(avatar->getName(), "Lan");
}

TEST_F(AvatarTest, TheVipBadgeHidesAtZeroAndShowsTheLevelsFrame) {
    Avatar* avatar = placed(Vec2(100, 100));
    avatar->setVipLevel(3);
    EXPECT_TRUE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip3.png");
    // Level 0 hides the badge and leaves its last frame in place, so visibility, not the frame
    // name, tells whether there is a level.
    avatar->setVipLevel(0);
    EXPECT_FALSE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip3.png");
    avatar->setVipLevel(2);
    EXPECT_TRUE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip2.png");
}

TEST_F(AvatarTest, ALargeDownloadedPictureIsCutToThePictureRectangle) {
    const std::string file = folder() + "large.png";
    // 300 x 200 is larger than the 91 x 69 rectangle both ways, so the picture has to be cut.
    testsupport::writePngHeader(file, 300, 200);
    Avatar* avatar = placed(Vec2(200, 100));
    WSprite* downloaded = avatar->getAvatarFacebook();
    downloaded->setFrame(file, false);
    m_rig.frame();

    const engine::DrawList& draws = m_rig.draws();
    Rect clip;
    // Follows the draw order: true between a "clip" item and its "unclip". A plain flag is enough
    // as long as clips do not nest.
    bool inside = false;
    bool drawnInside = false;
    for (const engine::DrawItem& item : draws) {
        if (item.kind == "clip") {
            clip = item.rect;
            inside = true;
        } else if (item.kind == "unclip") {
            inside = false;
        } else if (item.node == downloaded) {
            drawnInside = inside;
        }
    }
    EXPECT_TRUE(drawnInside);
    // The avatar's centre (200, 100) less half of 91 x 69.
    EXPECT_EQ(clip, Rect(200 - 45.5f, 100 - 34.5f, 91, 69));
    // The built-in picture fills the rectangle, centred on the avatar; the downloaded one is
    // centred too and reaches beyond it.
    EXPECT_EQ(avatar->getAvatar()->getBoundingBox(), Rect(-45.5f, -34.5f, 91, 69));
    EXPECT_EQ(downloaded->getBoundingBox(), Rect(-150, -100, 300, 200));
}

TEST_F(AvatarTest, OpacityReachesThePicturesOnlyAndTheNameMovesBesideThePicture) {
    Avatar* avatar = placed(Vec2(100, 100));
    avatar->setOpacity(50);
    EXPECT_EQ(avatar->getAvatar()->getOpacity(), 50);
    EXPECT_EQ(avatar->getAvatarFacebook()->getOpacity(), 50);
    EXPECT_EQ(avatar->getNameLabel()->getOpacity(), 255);
    EXPECT_EQ(avatar->getVipIcon()->getOpacity(), 255);

    avatar->resetPostionNameAndVipIcon();
    // Half the picture's width plus 15 is 60.5, and half its height less 15 is 19.5. The anchor at
    // the left middle makes the name run rightwards from there.
    EXPECT_EQ(avatar->getNameLabel()->getPosition(), Vec2(91 / 2.0f + 15, 69 / 2.0f - 15));
    EXPECT_EQ(avatar->getNameLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScaleX(), 0.5f);
}
