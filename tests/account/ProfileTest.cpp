// The profile screen's VIP button and shown profile.
#include <gtest/gtest.h>

#include "account/PlayerInfoScene.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxVip.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

TEST(ProfileScreen, TheVipButtonOpensTheLevelListAndAProfileIsKept) {
    engine::TestRig rig;
    WXmlReader::getInstance()->preload("strings.xml");
    PlayerInfoScene* profile = PlayerInfoScene::scene("ann");
    rig.scene()->addChild(profile);
    rig.scene()->addChild(TopLayer::getInstance(), 998);
    UserInfo::getInstance()->setVipLevel(2);
    UserInfo::getInstance()->setVipExp(120000);
    rig.frame();
    ASSERT_TRUE(rig.tap(profile->getVipButton()));
    BoxVip* vip = TopLayer::getInstance()->getBoxVip();
    EXPECT_TRUE(vip->isVisible());
    EXPECT_EQ(vip->getRows().size(), 7u);
    EXPECT_EQ(vip->getPendingRows(), 5);

    StructPlayerInfo info;
    info.userName = "ann";
    info.level = 12;
    profile->showInfo(info);
    EXPECT_EQ(profile->getInfo().level, 12u);
    EXPECT_EQ(profile->calls().back(), "showInfo(ann)");
}
