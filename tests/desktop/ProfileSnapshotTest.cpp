// The profile screen as the window paints it: the own profile viewed, in edit mode, with the
// notice of a locked phone, the items tab with seven items, the account box's avatar and
// password pages, and another player's profile dimmed, written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/PlayerInfoScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// A test calls open once, then write after each step it wants pictured: the rig runs the frames
// and the snapshot paints what the rig draws. UserInfo is a shared instance outside the fixture,
// so SetUp fills its fields again before each test.
class ProfileSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        rig.settings().setString("HOTLINE", "1900 1234");
        UserInfo* user = UserInfo::getInstance();
        // The same name as the profile two of the tests open, which makes that profile the
        // player's own. The stored phone number matters too: it is what the locked notice is
        // about.
        user->setUserName("demo_player");
        user->setFullName("Demo Player");
        user->setPhoneNumber("0912345678");
        user->setAvatar(9);
        user->setVipLevel(3);
        ASSERT_TRUE(snapshot.isValid());
    }
    PlayerInfoScene* open(const std::string& name) {
        // The top layer goes in at 998 and the profile at the default order 0, so notices paint
        // over the profile although they were added first.
        rig.scene()->addChild(TopLayer::getInstance(), 998);
        PlayerInfoScene* profile = PlayerInfoScene::scene(name);
        rig.scene()->addChild(profile);
        StructPlayerInfo info;
        info.userName = name;
        info.fullName = name == "demo_player" ? "Demo Player" : "Minh Tran";
        info.avatarId = name == "demo_player" ? 9 : 14;
        info.level = 12;
        info.vipLevel = 3;
        info.gender = 1;
        // A date packed into one number, 31 to a month and 372 = 12 x 31 to a year: 742140 + 248 +
        // 15 = 742403.
        info.birthday = 1995 * 372 + 8 * 31 + 15;
        info.phoneNumber = name == "demo_player" ? "0912345678" : "";
        info.balance = 1250000;
        info.goldBalance = 340;
        info.winCounter = 3;
        info.loseCounter = 1;
        info.timePlayed = 7199;
        info.biggestWin = 90000;
        profile->showInfo(info);
        rig.frame();
        return profile;
    }
    // The 0.2 s let the last step's changes reach the picture. A failed ASSERT here ends only this
    // helper; the test goes on and is reported as failed.
    void write(const char* name) {
        rig.advance(0.2);
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
};

std::vector<StructItem> items(std::vector<uint32_t> ids) {
    std::vector<StructItem> made;
    for (uint32_t id : ids)
        made.push_back(StructItem{id, 30, 0, 0});
    return made;
}

}  // namespace

TEST_F(ProfileSnapshot, TheOwnProfileViewedEditedLockedAndItsItems) {
    PlayerInfoScene* profile = open("demo_player");
    write("profile-view.png");
    profile->btnEditClicked();
    rig.typeText(profile->getEditBox(PlayerInfoScene::kEmailBox), "demo@hall.vn");
    write("profile-edit.png");
    // The point is inside the box, turned into world coordinates, so the tap goes through the
    // touch handling like a player's. The notice is checked before the picture is written.
    rig.tap(profile->getEditBox(PlayerInfoScene::kPhoneBox)->convertToWorldSpace(engine::Vec2(120, 20)));
    ASSERT_EQ(TopLayer::getInstance()->getErrorCode(), PlayerInfoScene::kLockedNotice);
    write("profile-locked.png");
    TopLayer::getInstance()->dialogHidden(-1);
    profile->onKeyBack();

    profile->chooseTab(PlayerInfoScene::kItemsTab);
    // The tab is chosen and the list stored before showAssetNode is called to show the seven
    // items.
    profile->setListAsset(items({9, 10, 201, 202, 203, 1, 2}));
    profile->showAssetNode();
    write("profile-items.png");
}

TEST_F(ProfileSnapshot, TheAccountBoxsAvatarAndPasswordPages) {
    PlayerInfoScene* profile = open("demo_player");
    profile->showBoxChooseAvatar(items({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    write("profile-box-avatars.png");
    // The avatar page is closed before the password page is asked for, and the box is fetched
    // again afterwards instead of being kept across the change.
    profile->getBoxInfo()->btnCloseClicked();
    profile->btnChangePassClicked();
    rig.typeText(profile->getBoxInfo()->getField(BoxInfo::kOldField), "old_pass");
    write("profile-box-password.png");
}

TEST_F(ProfileSnapshot, AnotherPlayersProfileIsDimmed) {
    // Not the signed-in name, so open also fills in another full name, avatar 14 and an empty
    // phone.
    open("minh_tran");
    write("profile-other.png");
}
