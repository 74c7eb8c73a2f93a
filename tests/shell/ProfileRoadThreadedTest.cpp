// The profile screen end to end against the game hall program, worked by taps: the home screen's
// picture opens the own profile filled by the hall's 29; edit mode's checks and a change the hall
// keeps (also over a restart); the password changed in the account box, after which only the new
// one signs in; the items tab with what the shop and the card draw gave; a resident's profile
// from the player-info box, dimmed; the avatar changed from the account box and kept by the hall;
// the account box's way to the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxInfo.h"
#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "account/ShopItem.h"
#include "account/ShopScene.h"
#include "engine/Input.h"
#include "kit/Avatar.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tools/testserver/Accounts.h"

using testserver::Accounts;

namespace {

// Taps and types its way through the screens while the game hall program answers, then compares
// widgets, the shared UserInfo and the hall's log. The fixture signs the demo player in before
// each test, so a body starts on the home screen. A tap or callback starts a request, quietUntil
// lets the client run until the answer shows, and the checks follow. TopLayer's dialog outlives a
// change of screen, so steps close it before going on. A restart has a fixed order: disconnect,
// read the log, start the hall, sign in again.
constexpr const char* kKey = "profile-screen-road-key";

class ProfileScreenRoad : public hub_road::HallRoad {
public:
    ProfileScreenRoad() : HallRoad(kKey, {}) {}

    void SetUp() override {
        HallRoad::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it is asked for
        // here before signing in to a hall that may not be running.
        ASSERT_FALSE(HasFatalFailure());
        signIn(demoPassword);
    }
    // Works from whatever screen is showing. It closes a leftover dialog first, because the wait
    // below ends only when the box is hidden as well as the main screen shown. A failed wait
    // leaves this function only, so a caller with more steps has to check HasFatalFailure itself.
    void signIn(const std::string& password) {
        hub->replaceScene(kSceneLogin, 0, "");
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(Accounts::kDemoName, password);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
        quietFrames(10);
    }
    // The comma operator runs the four extra frames only once the box has closed, and then yields
    // true. If the box is still open at the limit the result is false, which the callers here do
    // not look at.
    bool settled() {
        return quietUntil([this] { return !box()->isVisible(); }, 400) && (quietFrames(4), true);
    }
    // From the home screen: its picture, and the hall's profile shown.
    PlayerInfoScene* openOwnProfile() {
        // Going through the home screen again gives a newly opened profile screen even when one is
        // showing, and with it a new request to the hall. Callers therefore take the returned
        // pointer anew.
        if (screen() != kSceneMain) {
            hub->replaceScene(kSceneMain, 0, "");
            quietFrames(10);
        }
        auto* main = shown<MainScene>();
        if (!main || !rig.tap(main->getAvatar()->getAvatar()))
            return nullptr;
        auto* profile = shown<PlayerInfoScene>();
        // The user name stays empty until the hall's profile has been filled in, so a name is the
        // sign that the answer arrived. Without this wait a test would read blank labels.
        if (!profile || !quietUntil([&] { return !profile->getProfileUserName().empty(); }, 800))
            return nullptr;
        settled();
        return profile;
    }
    // Collects the item cells of the rows now on view, row by row and in child order; rows
    // scrolled out are missing. Tests call it again for each use instead of keeping cell pointers
    // while the grid changes.
    std::vector<ShopItem*> gridCells(PlayerInfoScene* profile) {
        std::vector<ShopItem*> found;
        engine::TableView* grid = profile->getGrid();
        for (ssize_t row : grid->getShownIndexes()) {
            for (engine::Node* child : grid->cellAtIndex(row)->getChildren()) {
                if (auto* cell = dynamic_cast<ShopItem*>(child))
                    found.push_back(cell);
            }
        }
        return found;
    }
    // Empties the box first, so that what an earlier round typed does not mix with the new text.
    void type(engine::EditBox* box, const std::string& text) {
        box->setText("");
        rig.typeText(box, text);
    }
    // The edit form filled and sent with the update button.
    void update(PlayerInfoScene* profile, const std::string& birthday, const std::string& phone,
                const std::string& email) {
        type(profile->getEditBox(PlayerInfoScene::kBirthdayBox), birthday);
        // A phone or e-mail that is already stored has its box disabled, so typing is skipped and
        // that argument has no effect. The birthday is typed each time.
        if (profile->getEditBox(PlayerInfoScene::kPhoneBox)->isEnabled())
            type(profile->getEditBox(PlayerInfoScene::kPhoneBox), phone);
        if (profile->getEditBox(PlayerInfoScene::kEmailBox)->isEnabled())
            type(profile->getEditBox(PlayerInfoScene::kEmailBox), email);
        ASSERT_TRUE(rig.tap(profile->getUpdateButton()));
    }
};

}  // namespace

TEST_F(ProfileScreenRoad, TheOwnProfileIsTheHallsAndAChangeItTakesOutlivesARestart) {
    UserInfo* user = UserInfo::getInstance();
    // Cleared after the sign-in and before the screen opens: with a phone or e-mail already kept,
    // its box would be locked and the form below could not be filled in.
    user->setPhoneNumber("");
    user->setEmail("");
    PlayerInfoScene* profile = openOwnProfile();
    ASSERT_NE(profile, nullptr);
    const StructPlayerInfo& info = profile->getInfo();
    EXPECT_EQ(profile->getProfileUserName(), Accounts::kDemoName);
    EXPECT_EQ(profile->getNameLabel()->getString(), "Demo Player");
    EXPECT_EQ(profile->getLevelLabel()->getString(), std::to_string(info.level));
    EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kGames)->getString(),
              BoxPlayerInfo::gamesText(info.winCounter, info.loseCounter));
    EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kWinRate)->getString(),
              BoxPlayerInfo::winRateText(info.winCounter, info.loseCounter));
    EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kPlayTime)->getString(),
              PlayerInfoScene::playTimeText(info.timePlayed));
    // The own phone and e-mail are the ones this client keeps.
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kPhone)->getString(), "");
    EXPECT_TRUE(profile->getEditButton()->isTouchEnabled());

    // The hub's checks: the notice, nothing sent, still editing.
    ASSERT_TRUE(rig.tap(profile->getEditButton()));
    struct Bad {
        const char *birthday, *phone, *email;
        int notice;
    };
    // Each round breaks one field and leaves the other two empty, which also shows that empty
    // fields pass: "12345" with no birthday gives 19, not 22. The three codes differ, so a code
    // left over from the round before cannot satisfy the check.
    for (const Bad& bad :
         {Bad{"30/02/2001", "", "", 22}, Bad{"", "12345", "", 19}, Bad{"", "", "not-an-address", 20}}) {
        SCOPED_TRACE(bad.notice);
        update(profile, bad.birthday, bad.phone, bad.email);
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), bad.notice);
        EXPECT_TRUE(profile->isEditing());
        TopLayer::getInstance()->dialogHidden(-1);
    }
    // A good change leaves edit mode on the hall's 9 only.
    profile->clearCalls();
    // Picks female, which is stored as gender 0 and checked below.
    ASSERT_TRUE(rig.tap(profile->getCheckBox(false)));
    update(profile, "15/08/1995", "0987654321", "demo@hall.vn");
    // The tap alone must not end edit mode; that happens during the wait below, once the hall's
    // answer is handled.
    EXPECT_TRUE(profile->isEditing());
    ASSERT_TRUE(quietUntil([&] { return !profile->isEditing(); }, 800)) << message();
    EXPECT_EQ(hub_road::calledText(profile), "ChangeInfoSucess();");
    EXPECT_EQ(user->getPhoneNumber(), "0987654321");
    EXPECT_EQ(user->getEmail(), "demo@hall.vn");
    EXPECT_EQ(user->getGender(), 0);
    // The date is packed as year * 372 + month * 31 + day, with 372 = 12 * 31 so that dates do not
    // collide. For 15/08/1995 that is 742140 + 248 + 15 = 742403.
    EXPECT_EQ(user->getBirthday(), 1995u * 372 + 8 * 31 + 15);
    // The form sends no new full name here, so the change must leave the old one in place.
    EXPECT_EQ(user->getFullName(), "Demo Player");
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kPhone)->getString(), "0987654321");
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kBirthday)->getString(), "15/08/1995");
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kGender)->getString(), text("txt_change_info_female"));

    // The stored phone and e-mail are locked now: the lock names the hotline.
    ASSERT_TRUE(rig.tap(profile->getEditButton()));
    EXPECT_FALSE(profile->getEditBox(PlayerInfoScene::kPhoneBox)->isEnabled());
    // The tap goes to a point inside the disabled box, (120, 20) in its own coordinates turned
    // into world ones, because it is the lock's notice that should answer and not the box.
    rig.tap(profile->getEditBox(PlayerInfoScene::kPhoneBox)->convertToWorldSpace(engine::Vec2(120, 20)));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), PlayerInfoScene::kLockedNotice);
    TopLayer::getInstance()->dialogHidden(-1);
    // While editing, Back ends edit mode; outside it, the same button leaves the screen, as the
    // later tests use it.
    ASSERT_TRUE(rig.tap(profile->getBackButton()));
    EXPECT_FALSE(profile->isEditing());

    // The hall's next 29, and after a restart and a new sign-in.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "the next profile");
        if (restart) {
            MpClientManager::getInstance()->disconnect(false);
            // The profile was asked for as type 0, the own user name.
            const std::string log = hallLog();
            // Tag 4 is the user name asked for and 54 the type. Tag 0 carries the session token,
            // which the log shows only as hidden.
            EXPECT_NE(log.find("<- 28 (profile) 0=<hidden> 4=\"demo_player\" 54=00"), std::string::npos)
                << log;
            startHall();
            ASSERT_FALSE(HasFatalFailure());
            signIn(demoPassword);
            ASSERT_FALSE(HasFatalFailure());
        }
        profile = openOwnProfile();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->getInfo().birthday, 1995u * 372 + 8 * 31 + 15);
        EXPECT_EQ(profile->getInfo().gender, 0);
        EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kPhone)->getString(), "0987654321");
        EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kEmail)->getString(), "demo@hall.vn");
    }
}

TEST_F(ProfileScreenRoad, ThePasswordChangedInTheAccountBoxIsTheOnlyOneThatSignsIn) {
    PlayerInfoScene* profile = openOwnProfile();
    ASSERT_NE(profile, nullptr);
    BoxInfo* box = profile->getBoxInfo();
    ASSERT_TRUE(rig.tap(profile->getChangePassButton()));
    ASSERT_TRUE(box->isVisible());
    // The newline moves the focus to the next field, so the following two lines type into
    // whichever box is focused then. The last text has no newline because the accept button sends
    // the form.
    rig.typeText(box->getField(BoxInfo::kOldField), demoPassword + "\n");
    rig.typeText(engine::EditBox::focused(), "new_pass_7\n");
    rig.typeText(engine::EditBox::focused(), "new_pass_7");
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    ASSERT_TRUE(quietUntil([&] { return message() == text("txt_changepass_success"); }, 800)) << message();
    EXPECT_FALSE(box->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);

    MpClientManager::getInstance()->disconnect(false);
    hub->replaceScene(kSceneLogin, 0, "");
    hub->progressLogin(Accounts::kDemoName, demoPassword);
    EXPECT_TRUE(quietUntil([&] { return message() == text("txt_login_account_invalid"); }, 800)) << message();
    // The refusal's dialog is still open here; signIn closes it before trying the new password.
    signIn("new_pass_7");
    EXPECT_EQ(screen(), kSceneMain);
}

TEST_F(ProfileScreenRoad, TheItemsTabListsWhatTheShopAndTheCardDrawGave) {
    // An avatar bought in the shop, and the card draw's third prize: item 201.
    hub->replaceScene(kSceneShop, 0, "pemrol");
    quietFrames(10);
    // The purchase skips the taps: item 9 is marked as chosen and the buy callback is called with
    // the same id.
    shown<ShopScene>()->setItemChoosed(9);
    shown<ShopScene>()->getFuncBuyItem()(9);
    ASSERT_TRUE(quietUntil([&] { return message() == text("txt_use_avatar_success"); }, 800)) << message();
    TopLayer::getInstance()->dialogHidden(-1);
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneLucky, 0, "");
    quietFrames(10);
    auto* lucky = shown<LuckyScene>();
    ASSERT_NE(lucky, nullptr);
    for (int turn = 1; turn <= 3; ++turn) {
        // Clearing the recorded calls makes the wait end on a call made since this turn began. All
        // three turns are needed, as item 201 comes with the third; the list of two below shows
        // that the first two add no item.
        lucky->clearCalls();
        lucky->getFuncStartOpenCard()();
        ASSERT_TRUE(quietUntil([&] { return !lucky->calls().empty(); }, 800)) << turn;
    }
    hub->replaceScene(kSceneMain, 0, "");
    quietFrames(10);

    PlayerInfoScene* profile = openOwnProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    ASSERT_TRUE(quietUntil([&] { return profile->getListAsset().size() == 2; }, 800));
    settled();
    std::vector<int> ids;
    for (ShopItem* cell : gridCells(profile))
        ids.push_back(cell->getId());
    EXPECT_EQ(ids, (std::vector<int>{9, 201}));
    EXPECT_FALSE(profile->getScrollHint()->isVisible());
    // An own item opens read-only with price 0.
    ASSERT_TRUE(rig.tap(gridCells(profile)[1]));
    EXPECT_TRUE(profile->getBoxItem()->isVisible());
    EXPECT_FALSE(profile->getBoxItem()->getBuyButton()->isVisible());
    EXPECT_EQ(profile->getBoxItem()->getValue(BoxItem::kPrice)->getString(), BoxItem::priceText(0));
    ASSERT_TRUE(rig.tap(profile->getBoxItem()->getIgnoreButton()));
    // The tab again asks nothing.
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kInfoTab)));
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    // Leaves time for a repeated request to reach the hall, so that the count of one below would
    // catch it.
    quietFrames(20);
    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 102), 1);
    EXPECT_EQ(hub_road::requestsIn(log, 24), 0);
}

TEST_F(ProfileScreenRoad, AResidentsProfileFromThePlayerBoxShowsItsItemsDimmed) {
    hub->replaceScene(kSceneFriend, 0, "");
    quietFrames(10);
    shown<FriendScene>()->getFuncLoadPlayerInfo()(1, "resident07", 0);
    BoxPlayerInfo* infoBox = TopLayer::getInstance()->getBoxPlayerInfo();
    ASSERT_TRUE(quietUntil([&] { return infoBox->isVisible(); }, 800)) << message();
    // The first button's action depends on the box, so it is checked before the tap that should
    // open the details.
    ASSERT_EQ(infoBox->getFirstAction(), BoxPlayerInfo::Action::Details);
    ASSERT_TRUE(rig.tap(infoBox->getButtonFirst()));
    auto* profile = shown<PlayerInfoScene>();
    ASSERT_NE(profile, nullptr);
    // Waits for this very name, not just any, so the checks below run on the resident's data.
    ASSERT_TRUE(quietUntil([&] { return profile->getProfileUserName() == "resident07"; }, 800));
    settled();
    for (WButtonSprite* owner : {profile->getEditButton(), profile->getChangeAvatarButton(),
                                 profile->getChangePassButton(), profile->getVipButton()})
        EXPECT_EQ(owner->getOpacity(), PlayerInfoScene::kDimmed);
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    ASSERT_TRUE(quietUntil([&] { return !gridCells(profile).empty(); }, 800));
    settled();
    EXPECT_EQ(gridCells(profile)[0]->getId(), 201);
    ASSERT_TRUE(rig.tap(gridCells(profile)[0]));
    // The tap lands but opens no item box, unlike the same tap on an own item.
    EXPECT_FALSE(profile->getBoxItem()->isVisible());
    ASSERT_TRUE(rig.tap(profile->getBackButton()));
    quietFrames(10);
    // Back returns to the friends screen the profile was reached from, not to the home screen.
    EXPECT_EQ(screen(), kSceneFriend);
}

TEST_F(ProfileScreenRoad, TheAvatarChosenInTheAccountBoxIsUsedEverywhereAndKept) {
    UserInfo* user = UserInfo::getInstance();
    const int before = user->getAvatar();
    PlayerInfoScene* profile = openOwnProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    // The first opening has to wait for the hall's list. The second one below finds it loaded, so
    // the box must be visible at once.
    ASSERT_TRUE(quietUntil([&] { return !profile->getAvatarList().empty(); }, 800)) << message();
    settled();
    BoxInfo* box = profile->getBoxInfo();
    ASSERT_TRUE(box->isVisible());
    // Every player's eight avatars, then the social picture.
    std::vector<uint32_t> ids;
    for (const StructItem& item : box->getAvatars())
        ids.push_back(item.itemId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    // Accepting the avatar in use sends nothing.
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    EXPECT_FALSE(box->isVisible());
    // Avatar 2 chosen and accepted.
    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    ASSERT_TRUE(box->isVisible());
    Avatar* two = nullptr;
    for (Avatar* avatar : box->shownAvatars()) {
        // Takes an avatar other than the one in use, since accepting the current one sends
        // nothing: with 1 in use it picks 2, with 2 in use it picks 3.
        if (avatar->getTag() == (before == 2 ? 3 : 2))
            two = avatar;
    }
    ASSERT_NE(two, nullptr);
    const int chosen = two->getTag();
    ASSERT_TRUE(rig.tap(two->getAvatar()));
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    ASSERT_TRUE(quietUntil([&] { return user->getAvatar() == chosen; }, 800)) << message();
    settled();
    EXPECT_EQ(profile->getAvatar()->getAvatar()->getimageNameNow(),
              "img_avatar_" + std::to_string(chosen) + ".png");

    // The home screen, the hall's next 29 and a new sign-in show it.
    ASSERT_TRUE(rig.tap(profile->getBackButton()));
    quietFrames(10);
    ASSERT_NE(shown<MainScene>(), nullptr);
    EXPECT_EQ(shown<MainScene>()->getAvatar()->getAvatar()->getimageNameNow(),
              "img_avatar_" + std::to_string(chosen) + ".png");
    profile = openOwnProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getInfo().avatarId, chosen);
    // The account box's shop button opens the shop in shop mode.
    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    // This is a newly opened profile screen with no list yet, so the box has to be waited for
    // again.
    ASSERT_TRUE(quietUntil([&] { return profile->getBoxInfo()->isVisible(); }, 800));
    settled();
    ASSERT_TRUE(rig.tap(profile->getShopButton()));
    quietFrames(10);
    ASSERT_NE(shown<ShopScene>(), nullptr);
    EXPECT_TRUE(shown<ShopScene>()->isShopShown());

    MpClientManager::getInstance()->disconnect(false);
    signIn(demoPassword);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(user->getAvatar(), chosen);
    const std::string log = hallLog();
    // One avatar change in all, which confirms that accepting the avatar in use sent nothing. The
    // two list requests match the two profile screens that opened the account box; reopening it on
    // the first one asked for nothing.
    EXPECT_EQ(hub_road::requestsIn(log, 104), 1);
    EXPECT_EQ(hub_road::requestsIn(log, 102), 2);
}
