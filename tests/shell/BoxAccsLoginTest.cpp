// The saved-accounts box: its rows from the stored settings, taps by account kind, deletes that
// leave empty slots, and the remembered account forgotten with its row.
#include <gtest/gtest.h>

#include <utility>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "kit/WButtonSprite.h"
#include "shell/BoxAccsLogin.h"
#include "shell/SavedPasswords.h"
#include "shell/support/LoginFixture.h"

using login_test::LoginFixture;

namespace {

// Drives the box through taps and checks what it leaves in three places: the fixture's settings,
// the journal of sign-in calls, and the box's own visibility and position. Accounts are saved to
// numbered slots before open(), because showBoxAccs() builds the rows from what is stored at that
// moment. The helpers find a row by its label text, so the tests do not depend on row order when
// they tap.
class BoxAccsLoginTest : public LoginFixture {
public:
    BoxAccsLogin* open() {
        box = BoxAccsLogin::create();
        box->setFuncLogin([this](std::string user, std::string password) {
            journal.push_back("login(" + user + "," + password + ")");
        });
        // The box joins the scene above nodes of lower order, and starts at x 0, so a later x of
        // 800 or 400 shows that it was moved.
        rig.scene()->addChild(box, 3);
        box->setPosition(0, 0);
        box->setVisible(true);
        box->showBoxAccs();
        rig.frame();
        return box;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (engine::Label* label : box->getNameLabels())
            out.push_back(label->getString());
        return out;
    }
    // The row (its button) whose name label reads `name`.
    engine::Node* row(const std::string& name) const {
        // The label is a direct child of its row button, so its parent is the node to tap. An
        // unknown name gives null, which deleteOf would dereference; ask only for rows that are
        // shown.
        for (engine::Label* label : box->getNameLabels()) {
            if (label->getString() == name)
                return label->getParent();
        }
        return nullptr;
    }
    // The delete button of that row: its last child.
    engine::Node* deleteOf(const std::string& name) const { return row(name)->getChildren().back(); }

    // Null until open(), which points it at a new box each time without removing the previous one
    // from the scene.
    BoxAccsLogin* box = nullptr;
};

TEST_F(BoxAccsLoginTest, RowsSkipEmptySlotsAndTheListGrowsPastItsView) {
    saveAccount(1, "first_player", "pass_one", 1);
    saveAccount(2, "", "", 0);
    saveAccount(3, "third_player", "pass_three", 2);
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"first_player", "third_player"}));
    // Two rows would need 2 * 55 * 1.1 + 10 = 131, less than 255, so the content keeps the height
    // 255 as its minimum.
    EXPECT_FLOAT_EQ(box->getScrollView()->getContentSize().height, 255);
    // Rows at the first two places from the top of the content.
    EXPECT_FLOAT_EQ(row("first_player")->getPositionY(), 255 - 10 - 27);
    // The step between rows is 55 * 1.1 = 60.5, which puts the rows at 218 and 157.5. The empty
    // slot 2 takes no place between them.
    EXPECT_FLOAT_EQ(row("third_player")->getPositionY(), 255 - 10 - 27 - 60.5f);
    EXPECT_EQ(rig.findByPicture("img_acc_2.png")->getParent(), row("third_player"));

    for (int slot = 4; slot <= 6; ++slot)
        saveAccount(slot, "player_" + std::to_string(slot), "p", 1);
    // A second call on the same box rebuilds the list: two old rows and three new ones make five,
    // not seven.
    box->showBoxAccs();
    EXPECT_EQ(names().size(), 5u);
    EXPECT_FLOAT_EQ(box->getScrollView()->getContentSize().height, 5 * 55 * 1.1f + 10);  // 312.5
}

TEST_F(BoxAccsLoginTest, ATapSignsInByTheAccountsKindAndHidesTheBox) {
    struct Case {
        int kind;
        const char* expected;  // the journal line; "" for none
    };
    const Case kCases[] = {
        {1, "login(saved_player,old_pass)"},  // the Base64 password reaches the callback in clear
        {2, "login(,)"},
        {3, "login(x,x)"},
        {0, ""},
        {7, ""},
    };
    // Slot 1 is overwritten for each kind, so a case sees one account and an empty journal.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        journal.clear();
        saveAccount(1, "saved_player", "old_pass", c.kind);
        open();
        ASSERT_TRUE(rig.tap(row("saved_player")));
        // An empty expectation means no call at all, which differs from a call with empty
        // arguments such as "login(,)".
        EXPECT_EQ(journal, c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
        EXPECT_FALSE(box->isVisible());
        EXPECT_FLOAT_EQ(box->getPositionX(), 800);
        // The older form read is written back sealed.
        EXPECT_EQ(SavedPasswords::isSealed(rig.settings().getString("TAG_PASS_1")), c.kind == 1);
        // Taken out so that boxes from earlier kinds do not pile up in the scene.
        box->removeFromParent();
    }
}

TEST_F(BoxAccsLoginTest, DeletesLeaveEmptySlotsForgetTheRememberedAccountAndTheLastHidesTheBox) {
    saveAccount(1, "kept_player", "kept_pass", 1);
    saveAccount(2, "gone_player", "gone_pass", 1);
    // The remembered account matches the row in slot 2, so deleting that row has to clear these
    // two settings as well.
    rig.settings().setString("LOGIN_ID", "gone_player");
    SavedPasswords::write("LOGIN_PASS", "gone_pass");
    open();
    ASSERT_TRUE(rig.tap(deleteOf("gone_player")));
    rig.frame();
    EXPECT_TRUE(journal.empty());  // a delete signs nobody in
    EXPECT_EQ(names(), std::vector<std::string>{"kept_player"});
    // The defaults "x" and 9 would come back for an absent key, so these checks prove that empty
    // values were really stored.
    EXPECT_EQ(rig.settings().getString("TAG_USER_2", "x"), "");
    EXPECT_EQ(rig.settings().getString("TAG_PASS_2", "x"), "");
    EXPECT_EQ(rig.settings().getInt("TAG_USER_TYPE_2", 9), 0);
    // The highest slot number stays 2 after the delete: slots are emptied, not renumbered.
    EXPECT_EQ(rig.settings().getInt("TAG_MAX_ACC"), 2);
    EXPECT_EQ(rig.settings().getString("LOGIN_ID", "x"), "");
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), "");

    // Another account's delete keeps the remembered one.
    rig.settings().setString("LOGIN_ID", "someone_else");
    ASSERT_TRUE(rig.tap(deleteOf("kept_player")));
    rig.frame();
    EXPECT_EQ(rig.settings().getString("LOGIN_ID"), "someone_else");
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(box->isVisible());
    // Emptying the list leaves the box at x 400, unlike the 800 after a sign-in tap.
    EXPECT_FLOAT_EQ(box->getPositionX(), 400);
}

TEST_F(BoxAccsLoginTest, TheShownBoxHoldsEveryTouchAndCloseHidesIt) {
    saveAccount(1, "saved_player", "p", 1);
    bool behind = false;
    WButtonSprite* below = WButtonSprite::create("img_btn_1.png", "");
    below->setPosition(100, 100);
    below->setOnTouchFunc([&] { behind = true; });
    rig.scene()->addChild(below);
    open();
    // The point lies on the button below, so only the shown box can keep the touch from it.
    rig.tap(engine::Vec2(100, 100));
    EXPECT_FALSE(behind);
    ASSERT_TRUE(rig.tap(rig.findByPicture("btn_close_box-changeavatar.png")));
    EXPECT_FALSE(box->isVisible());
    ASSERT_FALSE(rig.audio().lines().empty());
    EXPECT_NE(rig.audio().lines().back().find("snd_button_clicked.mp3"), std::string::npos);
    // The same tap now gets through, which proves that the button was reachable and that the box
    // had held the first one.
    rig.tap(engine::Vec2(100, 100));
    EXPECT_TRUE(behind);
}

}  // namespace
