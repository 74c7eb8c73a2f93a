// The Xoc Dia seat widget: a long name shrunk to 95 wide, the VIP mark hidden at level 0 with its
// last picture kept, the host answer taken from the mark, the money it last showed.
#include "tables/dice/XocDiaAvatar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/TestRig.h"

namespace {

TEST(XocDiaAvatar, ALongNameIsShrunkToNinetyFiveAndAShortOneKeepsItsScale) {
    engine::TestRig rig;
    XocDiaAvatar* avatar = XocDiaAvatar::create();
    struct Case {
        std::string name;
        bool shrunk;
    } const cases[] = {{"An", false}, {"Nguyen Thi Phuong Thao Hoang Long", true}};
    for (const Case& c : cases) {
        avatar->setFullName(c.name);
        engine::Label* label = avatar->getNameLabel();
        const float shown = label->getContentSize().width * label->getScale();
        EXPECT_LE(shown, XocDiaAvatar::kNameWidth + 0.01f) << c.name;
        if (c.shrunk)
            EXPECT_NEAR(shown, XocDiaAvatar::kNameWidth, 0.01f) << c.name;
        else
            EXPECT_FLOAT_EQ(label->getScale(), XocDiaAvatar::kLabelScale) << c.name;
    }
    // An empty name has no width to fit: the label keeps the scale it had.
    const float scale = avatar->getNameLabel()->getScale();
    avatar->setFullName("");
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), scale);
}

TEST(XocDiaAvatar, VipZeroHidesTheMarkAndKeepsItsPictureAndTheHostAnswerComesFromTheMark) {
    engine::TestRig rig;
    XocDiaAvatar* avatar = XocDiaAvatar::create();
    avatar->setVipLevel(3);
    EXPECT_TRUE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip3.png");
    for (int level : {0, -2}) {
        avatar->setVipLevel(level);
        EXPECT_FALSE(avatar->getVipIcon()->isVisible()) << level;
        EXPECT_EQ(avatar->getVipIcon()->getimageNameNow(), "ico_vip3.png") << level;
    }
    StructTaLaPlayer host;
    host.userName = "ann";
    host.roomMaster = 1;
    host.balance = 4294967295u;
    avatar->setStructTaLaPlayer(host);
    EXPECT_TRUE(avatar->getRoomMaster());
    EXPECT_EQ(avatar->getMoneyHaved(), 4294967295u);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "4.294.967.295");
    avatar->setRoomMaster(false);
    EXPECT_FALSE(avatar->getRoomMaster());
    host.roomMaster = 0;
    avatar->setStructTaLaPlayer(host);
    EXPECT_FALSE(avatar->getRoomMaster());
    EXPECT_EQ(avatar->getName(), "ann");
}

}  // namespace
