// The profile screen and its account box on the rig: the VIP button, the shown profile (dates,
// statistics, VIP), Back's order, edit mode with its locks, the dimmed buttons of another
// player's profile, the owned-items grid with its read-only box, the avatar grid, the account
// box's pages and buttons, and the openings that ask nothing again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxInfo.h"
#include "account/PlayerInfoScene.h"
#include "account/ShopItem.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxVip.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

using Lines = std::vector<std::string>;

// Builds owned items in the order of the ids, all with the same number of days. The order matters
// to tests that pick a cell by its place.
std::vector<StructItem> items(const std::vector<uint32_t>& ids, uint32_t days = 30) {
    std::vector<StructItem> made;
    for (uint32_t id : ids)
        made.push_back(StructItem{id, days, 0, 0});
    return made;
}

// Ids start again after 199 of them, so a long list holds repeats. Starting at 201, the item with
// index 198 has id 399 and the next has 201 again. The grids must count entries and not distinct
// ids.
std::vector<StructItem> numbered(size_t count, uint32_t first = 1) {
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(first + static_cast<uint32_t>(i % 199));
    return items(ids);
}

class ProfileScreen : public ::testing::Test {
public:
    // The shared user is filled before a screen exists. Avatar 5 matters later on: it is the one
    // the avatar page has to mark as in use.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        user = UserInfo::getInstance();
        user->setUserName("ann");
        user->setFullName("Ann Le");
        user->setAvatar(5);
        rig.scene()->addChild(TopLayer::getInstance(), 998);
    }
    // The notice layer is shared between tests, so a dialog left open would show up in the next
    // one.
    void TearDown() override { TopLayer::getInstance()->dialogHidden(-1); }
    // The screen for `name`, its callbacks recording, shown a profile of `name`.
    PlayerInfoScene* open(const std::string& name = "ann") {
        profile = PlayerInfoScene::scene(name);
        profile->setFuncBack([this] { record.push_back("back"); });
        profile->setFuncLoadInventory([this](unsigned char type, std::string player) {
            record.push_back("load(" + std::to_string(type) + "," + player + ")");
        });
        profile->setFuncUseItem(
            [this](unsigned char id) { record.push_back("use(" + std::to_string(id) + ")"); });
        profile->setFuncChangePass([this](std::string a, std::string b, std::string c) {
            record.push_back("pass(" + a + "," + b + "," + c + ")");
        });
        // All fields are joined with a semicolon after each, followed by the flag. An empty field
        // still leaves its semicolon, so a shifted or missing field changes the recorded line.
        profile->setFuncChangePlayerInfo([this](std::vector<std::string> fields, bool fromProfile) {
            std::string all;
            for (const std::string& f : fields)
                all += f + ";";
            record.push_back("change(" + all + (fromProfile ? "true" : "false") + ")");
        });
        profile->setFunChangePassWord();
        rig.scene()->addChild(profile);
        StructPlayerInfo info;
        info.userName = name;
        info.fullName = name == "ann" ? "Ann Le" : "Minh Tran";
        // Phone and e-mail come from the user record, so a test that needs them stored sets them
        // before calling open().
        info.phoneNumber = user->getPhoneNumber();
        info.email = user->getEmail();
        info.gender = 1;
        info.level = 12;
        info.vipLevel = 2;
        info.avatarId = 5;
        profile->showInfo(info);
        rig.frame();
        // What the screen reported while being set up is dropped. The tests can then compare the
        // whole record and not just its end.
        record.clear();
        return profile;
    }
    // The label of a hidden dialog may still hold an old message, so visibility is asked first. An
    // empty result therefore means that no dialog is open.
    std::string message() const {
        BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
        return box->isVisible() ? box->getMessageLabel()->getString() : "";
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // The item cells of each shown row of the grid.
    std::vector<std::vector<ShopItem*>> rows() const {
        std::vector<std::vector<ShopItem*>> found;
        engine::TableView* grid = profile->getGrid();
        // The grid holds just the rows in view, so 300 items still give two entries here. The full
        // number of rows has to be asked from the data source.
        for (ssize_t row : grid->getShownIndexes()) {
            // The entry is added before its cells are looked for, so a row without items would
            // count as an empty one and not vanish.
            found.emplace_back();
            for (engine::Node* child : grid->cellAtIndex(row)->getChildren()) {
                // Other kinds of children in a row are passed over, so the counts are those of
                // items alone.
                if (auto* cell = dynamic_cast<ShopItem*>(child))
                    found.back().push_back(cell);
            }
        }
        return found;
    }
    // Each avatar carries its id as its tag, and the social picture carries 0. The list covers the
    // avatars in view, not all that are owned.
    std::vector<int> avatarIds() const {
        std::vector<int> ids;
        for (Avatar* avatar : profile->getBoxInfo()->shownAvatars())
            ids.push_back(avatar->getTag());
        return ids;
    }

    engine::TestRig rig;
    UserInfo* user = nullptr;
    PlayerInfoScene* profile = nullptr;
    // All callbacks write to one list as text, so a single comparison checks which ran, in what
    // order and with which arguments.
    Lines record;
};

}  // namespace

TEST_F(ProfileScreen, TheVipButtonOpensTheLevelListAndAProfileIsKept) {
    open();
    user->setVipLevel(2);
    user->setVipExp(120000);
    ASSERT_TRUE(rig.tap(profile->getVipButton()));
    BoxVip* vip = TopLayer::getInstance()->getBoxVip();
    EXPECT_TRUE(vip->isVisible());
    EXPECT_EQ(vip->getRows().size(), 7u);
    EXPECT_EQ(vip->getPendingRows(), 5);
    // Opening the level list leaves the profile from open() as it was.
    EXPECT_EQ(profile->getInfo().level, 12u);
    EXPECT_EQ(profile->calls().back(), "showInfo(ann)");
    EXPECT_EQ(profile->getNameLabel()->getString(), "Ann Le");
    EXPECT_EQ(profile->getLevelLabel()->getString(), "12");
    EXPECT_EQ(profile->getVipLabel()->getString(), "VIP 2");
    // The picture's name carries the VIP level.
    EXPECT_EQ(profile->getVipIcon()->getimageNameNow(), "ico_vip2.png");
}

TEST_F(ProfileScreen, DatesOfBirthDecodeToTheirOwnDay) {
    struct Case {
        uint32_t encoded;
        const char* shown;
    };
    // A date is stored as year * 372 + month * 31 + day, with month and day counted from 1. 31
    // December adds 403, more than one year's 372, so plain division would land in the next year.
    // Taking off 32 first puts it right: 371 stays within the year, 371 / 31 = 11 gives month 12
    // and the remainder 30 gives day 31. In the same way 31 January adds 62, which becomes 30, so
    // month 1 and day 31. Zero stands for no date and shows as empty.
    const Case kCases[] = {
        {2000 * 372 + 1 * 31 + 1, "01/01/2000"},
        {1990 * 372 + 12 * 31 + 31, "31/12/1990"},
        {0, ""},
        // 31 and 1 December of a year, as the encoding lays them out.
        {1985 * 372 + 403, "31/12/1985"},
        {1985 * 372 + 373, "01/12/1985"},
        {2000 * 372 + 2 * 31 + 29, "29/02/2000"},
        {2000 * 372 + 1 * 31 + 31, "31/01/2000"},
    };
    open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(PlayerInfoScene::birthdayText(c.encoded), c.shown);
        // The profile now shown is taken and one field changed, so the other rows keep their
        // values from case to case.
        StructPlayerInfo info = profile->getInfo();
        info.birthday = c.encoded;
        profile->showInfo(info);
        EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kBirthday)->getString(), c.shown);
        // The edit box is filled along with the row, even though edit mode has not been entered.
        EXPECT_EQ(profile->getEditBox(PlayerInfoScene::kBirthdayBox)->getText(), c.shown);
    }
}

TEST_F(ProfileScreen, StatisticsShowHoursGamesWinRateAndTheBiggestWin) {
    struct Case {
        uint32_t wins, losses, seconds, biggest;
        const char *hours, *games, *rate;
    };
    // Hours are cut and not rounded: 7199 seconds, one short of two hours, show as 1. Without
    // games the rate is 0%, with no division by zero. In the fourth case a 32-bit sum would wrap
    // to 4294967294, in the fifth to 0. The fifth also shows that the rate is rounded, because
    // 4294967295 wins in 4294967296 games are just under 100%.
    const Case kCases[] = {
        {3, 1, 7199, 1500000, "1 h", "4", "75%"},
        {0, 0, 0, 0, "0 h", "0", "0%"},
        {0, 0, 3600, 0, "1 h", "0", "0%"},
        // Counters near 2^32 add up in 64 bits.
        {4294967295u, 4294967295u, 4294967295u, 4294967295u, "1193046 h", "8.589.934.590", "50%"},
        {4294967295u, 1, 0, 0, "0 h", "4.294.967.296", "100%"},
    };
    open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.games);
        StructPlayerInfo info = profile->getInfo();
        info.winCounter = c.wins;
        info.loseCounter = c.losses;
        info.timePlayed = c.seconds;
        info.biggestWin = c.biggest;
        profile->showInfo(info);
        EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kPlayTime)->getString(), c.hours);
        EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kGames)->getString(), c.games);
        EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kWinRate)->getString(), c.rate);
        EXPECT_EQ(profile->getStatistic(PlayerInfoScene::kBiggestWin)->getString(),
                  WSupport::convertMoneyAndAddText(c.biggest));
    }
    // VIP 0 hides the icon and still names the level.
    StructPlayerInfo info = profile->getInfo();
    info.vipLevel = 0;
    profile->showInfo(info);
    EXPECT_FALSE(profile->getVipIcon()->isVisible());
    EXPECT_EQ(profile->getVipLabel()->getString(), "VIP 0");
}

TEST_F(ProfileScreen, BackClosesTheBoxThenLeavesEditModeThenTheScreen) {
    open();
    // Both ways back share the rest of the steps. A failed assertion inside leaves this lambda
    // alone, and the checks after the call still run.
    const auto back = [this](bool key) {
        if (key)
            profile->onKeyBack();
        else
            ASSERT_TRUE(rig.tap(profile->getBackButton()));
    };
    // The second round uses the same screen. That works because the back callback just records and
    // does not close anything.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "the back button");
        record.clear();
        ASSERT_TRUE(rig.tap(profile->getChangePassButton()));
        ASSERT_TRUE(profile->getBoxInfo()->isVisible());
        // Called directly, since the open box would stop a tap on the edit button. Box and edit
        // mode are now both active, which is the state that shows the order in which they close.
        profile->btnEditClicked();
        rig.typeText(profile->getEditBox(PlayerInfoScene::kPhoneBox), "0912");
        // The open box takes every touch: only the back key reaches the screen under it.
        profile->onKeyBack();
        EXPECT_FALSE(profile->getBoxInfo()->isVisible());
        // A hidden box is also moved aside to x 800.
        EXPECT_EQ(profile->getBoxInfo()->getPositionX(), 800);
        // One press closes one thing: the box is gone and the typed phone number is still being
        // edited.
        EXPECT_TRUE(profile->isEditing());
        back(key);
        EXPECT_FALSE(profile->isEditing());
        EXPECT_TRUE(profile->getEditButton()->isVisible());
        EXPECT_FALSE(profile->getEditBox(PlayerInfoScene::kPhoneBox)->isVisible());
        // The typed "0912" must be thrown away. If it stayed, it would be there the next time edit
        // mode is opened.
        for (auto which :
             {PlayerInfoScene::kBirthdayBox, PlayerInfoScene::kPhoneBox, PlayerInfoScene::kEmailBox})
            EXPECT_EQ(profile->getEditBox(which)->getText(), "");
        EXPECT_TRUE(profile->getRowValue(PlayerInfoScene::kGender)->isVisible());
        // The callback has not run so far, although back was used twice.
        EXPECT_EQ(record, Lines{});
        back(key);
        EXPECT_EQ(record, Lines{"back"});
    }
}

TEST_F(ProfileScreen, NoPasswordButtonWithASocialOrSearchProviderId) {
    struct Case {
        const char* facebook;
        const char* google;
        bool shown;
    };
    // Either id alone is enough to hide the button, and having both changes nothing.
    const Case kCases[] = {
        {"", "", true}, {"fb-ann", "", false}, {"", "g-ann", false}, {"fb-ann", "g-ann", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.facebook) + "/" + c.google);
        user->setFacebookId(c.facebook);
        user->setGoogleId(c.google);
        // The ids are set before the screen is opened, and each case gets a screen of its own.
        open();
        EXPECT_EQ(profile->getChangePassButton()->isVisible(), c.shown);
        // The old screen is taken off, so the screens of the four cases do not pile up on the
        // scene.
        profile->removeFromParent();
    }
}

TEST_F(ProfileScreen, EditModeSendsTheFormAndAStoredPhoneIsLockedBehindTheHotline) {
    // The pair is chosen to differ: a stored phone gets a lock and an empty e-mail gets none. Both
    // are set before open(), which copies them into the profile.
    user->setPhoneNumber("0912345678");
    user->setEmail("");
    rig.settings().setString("HOTLINE", "1900 1234");
    open();
    // View mode: the values, no boxes and no ticks to press.
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kGender)->getString(), text("txt_change_info_male"));
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kPhone)->getString(), "0912345678");
    EXPECT_FALSE(profile->getCheckBox(true)->isVisibleInScene());
    // The lock exists from the start for a value that is stored, and without one there is no lock
    // object at all.
    ASSERT_NE(profile->getLock(PlayerInfoScene::kPhoneBox), nullptr);
    EXPECT_EQ(profile->getLock(PlayerInfoScene::kEmailBox), nullptr);

    ASSERT_TRUE(rig.tap(profile->getEditButton()));
    EXPECT_TRUE(profile->isEditing());
    EXPECT_FALSE(profile->getEditButton()->isVisible());
    // The lock alone would not be enough, as the box could still take typing. It is disabled as
    // well.
    EXPECT_FALSE(profile->getEditBox(PlayerInfoScene::kPhoneBox)->isEnabled());
    EXPECT_TRUE(profile->getEditBox(PlayerInfoScene::kEmailBox)->isEnabled());
    // The locked phone: its lock says whom to call; the e-mail box takes the typing.
    rig.tap(profile->getEditBox(PlayerInfoScene::kPhoneBox)->convertToWorldSpace(engine::Vec2(120, 20)));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), PlayerInfoScene::kLockedNotice);
    EXPECT_NE(message().find("1900 1234"), std::string::npos) << message();
    // The notice is closed so that the empty message below shows that the e-mail box opened none
    // of its own.
    TopLayer::getInstance()->dialogHidden(-1);
    rig.tap(profile->getEditBox(PlayerInfoScene::kEmailBox)->convertToWorldSpace(engine::Vec2(120, 20)));
    EXPECT_EQ(engine::EditBox::focused(), profile->getEditBox(PlayerInfoScene::kEmailBox));
    EXPECT_EQ(message(), "");
    rig.typeText(profile->getEditBox(PlayerInfoScene::kEmailBox), "ann@mail.vn");

    // The argument picks the gender: false is female, true is male. One tick takes the place of
    // the other, so both are checked.
    ASSERT_TRUE(rig.tap(profile->getCheckBox(false)));
    EXPECT_TRUE(profile->getTick(false)->isVisible());
    EXPECT_FALSE(profile->getTick(true)->isVisible());
    ASSERT_TRUE(rig.tap(profile->getUpdateButton()));
    // The fields are full name, gender, birthday, phone and e-mail. The birthday is empty because
    // none was given, but it keeps its place. The locked phone is sent along unchanged, and the
    // flag at the end says that the change comes from the profile.
    EXPECT_EQ(record, Lines{"change(Ann Le;0;;0912345678;ann@mail.vn;true)"});
    // The screen itself stays in edit mode until the hub says the change was taken.
    EXPECT_TRUE(profile->isEditing());
    // The user record holds the new values before the success call, which then leaves edit mode.
    // The rows are expected to show these values.
    user->setGender(0);
    user->setEmail("ann@mail.vn");
    profile->ChangeInfoSucess();
    EXPECT_FALSE(profile->isEditing());
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kGender)->getString(), text("txt_change_info_female"));
    EXPECT_EQ(profile->getRowValue(PlayerInfoScene::kEmail)->getString(), "ann@mail.vn");
    // The e-mail is now a stored value, so it has a lock of its own from here on.
    EXPECT_NE(profile->getLock(PlayerInfoScene::kEmailBox), nullptr);
}

TEST_F(ProfileScreen, AnotherPlayersProfileDimsTheOwnersButtonsAndItsItemsOpenNothing) {
    open("minh_tran");
    for (WButtonSprite* owner : {profile->getEditButton(), profile->getChangeAvatarButton(),
                                 profile->getChangePassButton(), profile->getVipButton()}) {
        // Dimming and refusing touches are two separate settings. One without the other would give
        // a grey button that works or a bright one that does not.
        EXPECT_EQ(owner->getOpacity(), PlayerInfoScene::kDimmed);
        EXPECT_FALSE(owner->isTouchEnabled());
    }
    // The tap goes to a point and not to the button, and its result is ignored, since no touch is
    // meant to be taken there.
    rig.tap(profile->getEditButton()->convertToWorldSpace(engine::Vec2(20, 20)));
    EXPECT_FALSE(profile->isEditing());
    rig.tap(profile->getChangeAvatarButton()->convertToWorldSpace(engine::Vec2(75, 28)));
    EXPECT_EQ(record, Lines{});
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    // Type 4 asks for items. The name is that of the player being looked at, not of the user.
    EXPECT_EQ(record, Lines{"load(4,minh_tran)"});
    profile->setListAsset(items({201}));
    // The list is set first and then shown.
    profile->showAssetNode();
    rig.frame();
    ASSERT_EQ(rows().size(), 1u);
    ASSERT_TRUE(rig.tap(rows()[0][0]));
    // The tap is still noted as a selection, so the closed box is a decision of the screen and not
    // a missed touch.
    EXPECT_EQ(profile->getSelectedItem(), 201u);
    EXPECT_FALSE(profile->getBoxItem()->isVisible());
    // The tabs and Back still work.
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kAchievementsTab)));
    // The panel of the current tab stands at x 0.
    EXPECT_EQ(profile->getPanel(PlayerInfoScene::kAchievementsTab)->getPositionX(), 0);
    ASSERT_TRUE(rig.tap(profile->getBackButton()));
    EXPECT_EQ(record.back(), "back");
}

TEST_F(ProfileScreen, TheItemGridHoldsRowsOfThreeWithAHintFromFourItems) {
    struct Case {
        size_t items;
        size_t rows;
        std::vector<size_t> shownCells;
        bool hint;
    };
    // The rows are the items divided by three, rounded up: 7 give 3 and 4 give 2. Two rows are in
    // view at most, which is why 300 items still show six cells. The hint goes with the second
    // row, so three items have none and four do.
    const Case kCases[] = {
        {7, 3, {3, 3}, true},
        {3, 1, {3}, false},
        {4, 2, {3, 1}, true},
        {1, 1, {1}, false},
        // More than 255 items: every row is there.
        {300, 100, {3, 3}, true},
    };
    open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.items);
        profile->setListAsset(numbered(c.items, 201));
        profile->showAssetNode();
        rig.frame();
        EXPECT_EQ(profile->getCurrentTab(), PlayerInfoScene::kItemsTab);
        // The count comes from the data source, because the grid itself has just the rows in view.
        EXPECT_EQ(profile->numberOfCellsInTableView(profile->getGrid()), static_cast<ssize_t>(c.rows));
        std::vector<size_t> counts;
        for (const auto& row : rows())
            counts.push_back(row.size());
        EXPECT_EQ(counts, c.shownCells);
        EXPECT_EQ(profile->getScrollHint()->isVisible(), c.hint);
        // The last row holds what is left.
        engine::TableViewCell* last =
            profile->tableCellAtIndex(profile->getGrid(), static_cast<ssize_t>(c.rows) - 1);
        // With 7 items in 3 rows the last holds 7 - 6 = 1, and with 300 in 100 rows it holds 300 -
        // 297 = 3. The comparison also means that a row has no children besides its items.
        EXPECT_EQ(last->getChildrenCount(), c.items - 3 * (c.rows - 1));
    }
    // Cells stand at 105, 230 and 355.
    profile->setListAsset(items({201, 9, 10}));
    profile->showAssetNode();
    rig.frame();
    ASSERT_EQ(rows().size(), 1u);
    // Places are 125 apart and fill up from the left.
    EXPECT_EQ(rows()[0][0]->getPositionX(), 105);
    EXPECT_EQ(rows()[0][1]->getPositionX(), 230);
    EXPECT_EQ(rows()[0][2]->getPositionX(), 355);
}

TEST_F(ProfileScreen, AnOwnItemOpensTheReadOnlyBoxWithPriceZeroAndItsDuration) {
    open();
    profile->setListAsset(items({9, 201}, 7));
    profile->showAssetNode();
    rig.frame();
    // The second cell is tapped and not the first, so a mix-up of cells would show in the name
    // below.
    ASSERT_TRUE(rig.tap(rows()[0][1]));
    BoxItem* box = profile->getBoxItem();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->getBuyButton()->isVisible());
    EXPECT_EQ(box->getValue(BoxItem::kName)->getString(), text(ShopItem::nameKeyOf(201)));
    // The item is already owned, so there is nothing to pay and the price is given as 0.
    EXPECT_EQ(box->getValue(BoxItem::kPrice)->getString(), BoxItem::priceText(0));
    EXPECT_EQ(box->getValue(BoxItem::kDuration)->getString(), "7 " + text("txt_boxitem_date"));
    // The tap goes through the same method as the hub's answer, with price 0 and the item's own 7
    // days.
    EXPECT_EQ(profile->calls().back(), "showAssetDetail(0,7)");
    // The hub's answer 25 fills it the same way, read-only.
    profile->showAssetDetail(900, 30);
    // A real price must not bring the buy button back, since the item is being looked at and not
    // sold.
    EXPECT_FALSE(box->getBuyButton()->isVisible());
    ASSERT_TRUE(rig.tap(box->getIgnoreButton()));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ProfileScreen, SecondOpeningsOfTheItemsTabAndTheAvatarBoxAskNothing) {
    open();
    // The info tab comes in between because a tap on the current tab does nothing. Without it the
    // second opening would not be one.
    const auto items_tab = [this] {
        ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kInfoTab)));
        ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    };
    // An empty list asks again each time.
    items_tab();
    items_tab();
    // An empty list cannot be told from one that has not arrived, so both openings ask.
    EXPECT_EQ(record, (Lines{"load(4,ann)", "load(4,ann)"}));
    profile->setListAsset(items({201}));
    profile->showAssetNode();
    // From here on the list has an item, and a further request would be a mistake.
    record.clear();
    items_tab();
    EXPECT_EQ(record, Lines{});
    // The tab tapped again while current does nothing more.
    ASSERT_TRUE(rig.tap(profile->getTabButton(PlayerInfoScene::kItemsTab)));
    EXPECT_EQ(record, Lines{});

    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    // Type 0 asks for avatars, where the items tab used 4.
    EXPECT_EQ(record, Lines{"load(0,ann)"});
    profile->showBoxChooseAvatar(items({5, 12}, 0));
    BoxInfo* box = profile->getBoxInfo();
    EXPECT_TRUE(box->isVisible());
    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    record.clear();
    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    EXPECT_EQ(record, Lines{});
    // The box opens at once from the avatars it already has, without waiting for an answer.
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getCurrentPage(), BoxInfo::kAvatarPage);
    // The 0 at the end was not in the list handed over. The box adds it for the social picture.
    EXPECT_EQ(avatarIds(), (std::vector<int>{5, 12, 0}));
}

TEST_F(ProfileScreen, TheAvatarGridShowsTheOwnedAvatarsAndTheSocialPicture) {
    struct Case {
        size_t owned;
        ssize_t rows;
    };
    // Four avatars stand in a row, and the social picture counts as one more. Five owned make 6
    // and so 2 rows, 12 make 13 and 4 rows, 3 make exactly one full row, and 300 make 301 and 76
    // rows.
    const Case kCases[] = {{5, 2}, {12, 4}, {0, 1}, {3, 1}, {300, 76}};
    open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.owned);
        profile->showBoxChooseAvatar(numbered(c.owned));
        BoxInfo* box = profile->getBoxInfo();
        rig.frame();
        EXPECT_EQ(box->numberOfCellsInTableView(box->getTable()), c.rows);
        EXPECT_EQ(box->getAvatars().size(), c.owned + 1);
        // The social picture has item id 0 and comes after all owned ones, also when there are
        // none.
        EXPECT_EQ(box->getAvatars().back().itemId, 0u);
        const std::vector<int> ids = avatarIds();
        ASSERT_FALSE(ids.empty());
        // Just the avatars in view are listed. With fewer than three owned the social picture
        // stands in the first row, while in a long list it can lie further down.
        if (c.owned < 3) {
            EXPECT_EQ(ids.back(), 0);
        }
        box->btnCloseClicked();
    }
}

TEST_F(ProfileScreen, ChoosingAnAvatarUsesItOnceAndTheAnswerShowsIt) {
    user->setFacebookId("fb-ann");
    open();
    profile->showBoxChooseAvatar(items({5, 12}, 0));
    BoxInfo* box = profile->getBoxInfo();
    rig.frame();
    // The avatar in use is marked; a tap moves the marker.
    Avatar* twelve = box->shownAvatars()[1];
    // The marker is a child of the avatar it marks, so its parent tells which one that is. It
    // starts on 5, the user's avatar from SetUp.
    EXPECT_EQ(box->getMarker()->getParent(), box->shownAvatars()[0]);
    ASSERT_TRUE(rig.tap(twelve->getAvatar()));
    EXPECT_EQ(box->getChosenAvatar(), 12);
    EXPECT_EQ(box->getMarker()->getParent(), twelve);
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    EXPECT_EQ(record, Lines{"use(12)"});
    // The box closes as soon as the choice is sent, unlike the password page, which waits for the
    // answer.
    EXPECT_FALSE(box->isVisible());
    profile->changeAvatarSuccess();
    // The success call brings no id, so the screen has to remember that 12 was the one sent.
    EXPECT_EQ(user->getAvatar(), 12);
    // Accepting the avatar in use sends nothing and closes.
    profile->showBoxChooseAvatar(items({5, 12}, 0));
    // Avatar 12 is now in use and nothing else is tapped, so accepting would ask the hub for what
    // it already has.
    record.clear();
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    EXPECT_EQ(record, Lines{});
    EXPECT_FALSE(box->isVisible());
    // The social picture is avatar 0.
    profile->showBoxChooseAvatar(items({5, 12}, 0));
    rig.frame();
    // Index 2 is the social picture, after the two owned avatars.
    ASSERT_TRUE(rig.tap(box->shownAvatars()[2]->getAvatar()));
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    EXPECT_EQ(record, Lines{"use(0)"});
}

TEST_F(ProfileScreen, ThePasswordPageHandsOnItsFieldsIgnoreEmptiesThemAndCloseKeepsThem) {
    open();
    BoxInfo* box = profile->getBoxInfo();
    ASSERT_TRUE(rig.tap(profile->getChangePassButton()));
    EXPECT_EQ(box->getCurrentPage(), BoxInfo::kPasswordPage);
    // This page is left through accept or ignore, so the shop and close buttons of the account box
    // are hidden.
    EXPECT_FALSE(box->getShopButton()->isVisible());
    EXPECT_FALSE(box->getCloseButton()->isVisible());
    EXPECT_TRUE(box->getIgnoreButton()->isVisible());
    // Return moves from field to field along the chain.
    rig.typeText(box->getField(BoxInfo::kOldField), "old_pass1\n");
    EXPECT_EQ(engine::EditBox::focused(), box->getField(BoxInfo::kNewField));
    rig.typeText(box->getField(BoxInfo::kNewField), "new_pass1\n");
    EXPECT_EQ(engine::EditBox::focused(), box->getField(BoxInfo::kRepeatField));
    rig.typeText(box->getField(BoxInfo::kRepeatField), "new_pass1\n");
    ASSERT_TRUE(rig.tap(box->getAcceptButton()));
    // The order is old, new, repeated. All three are handed on, so the repeated one can still be
    // compared by whoever receives them.
    EXPECT_EQ(record, Lines{"pass(old_pass1,new_pass1,new_pass1)"});
    // The box stays until the change is taken; the fields are empty.
    EXPECT_TRUE(box->isVisible());
    // The fields are emptied as soon as they are handed on, before any answer. After a refusal the
    // user types them again.
    EXPECT_EQ(box->getField(BoxInfo::kOldField)->getText(), "");
    profile->changePassSuccess();
    EXPECT_FALSE(box->isVisible());

    struct Case {
        const char* what;
        bool ignore;
        const char* left;
    };
    // Both ways close the box, and the difference lies in what is left in the field afterwards.
    const Case kCases[] = {{"ignore", true, ""}, {"close", false, "typed"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rig.tap(profile->getChangePassButton()));
        rig.typeText(box->getField(BoxInfo::kOldField), "typed");
        if (c.ignore)
            ASSERT_TRUE(rig.tap(box->getIgnoreButton()));
        else
            box->btnCloseClicked();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->getPositionX(), 800);
        EXPECT_EQ(box->getField(BoxInfo::kOldField)->getText(), c.left);
    }
    // Hidden, its buttons do nothing.
    box->btnAcceptClicked();
    // The record still holds the one password line from above. Accepting while hidden must not
    // send the text that closing left in the field.
    EXPECT_EQ(record.size(), 1u);
}

TEST_F(ProfileScreen, ATouchUnderTheOpenBoxReachesNothing) {
    open();
    // The points are worked out before the box opens, so the same spot can be touched with and
    // without the box on top.
    const engine::Vec2 edit = profile->getEditButton()->convertToWorldSpace(engine::Vec2(20, 20));
    const engine::Vec2 tab =
        profile->getTabButton(PlayerInfoScene::kItemsTab)->convertToWorldSpace(engine::Vec2(50, 18));
    ASSERT_TRUE(rig.tap(profile->getChangePassButton()));
    rig.tap(edit);
    rig.tap(tab);
    EXPECT_FALSE(profile->isEditing());
    EXPECT_EQ(record, Lines{});
    // The box is closed without a touch, which leaves the tap below as the first one that can
    // reach the screen.
    profile->getBoxInfo()->btnIgnoreClicked();
    rig.tap(edit);
    // The same point works now, so the box was what stopped it before.
    EXPECT_TRUE(profile->isEditing());
}

TEST_F(ProfileScreen, TheShopButtonOfTheAccountBoxRunsTheShopCallback) {
    open();
    int shops = 0;
    // The callback is set on the screen, which passes it on to the box.
    profile->setFuncForBoxInfo([&] { ++shops; });
    ASSERT_TRUE(rig.tap(profile->getChangeAvatarButton()));
    // The list has to arrive before the shop button can be tapped, since the first press on the
    // avatar button just asks for it.
    profile->showBoxChooseAvatar(items({5}, 0));
    ASSERT_TRUE(rig.tap(profile->getShopButton()));
    EXPECT_EQ(shops, 1);
    // The box neither hides nor moves.
    EXPECT_TRUE(profile->getBoxInfo()->isVisible());
}
