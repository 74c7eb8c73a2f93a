// The table invitation box: its loading state, the rows a list fills (made once, reused by later
// lists), the row's invite button and the layout of its own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Label.h"
#include "kit/Avatar.h"
#include "kit/TableViewCustom.h"
#include "kit/WButtonSprite.h"
#include "overlay/BoxInvite.h"
#include "overlay/support/OverlayFixture.h"

using overlay_test::OverlayFixture;

namespace {

// The numbers come back in the row's widgets: 3 picks the avatar picture, 7 is the level and 12500
// shows as "12.500". The full name differs from the user name so that a test can tell which of
// them a row displays.
std::vector<StructPlayerForInvite> playersNamed(const std::vector<std::string>& names) {
    std::vector<StructPlayerForInvite> players;
    for (const std::string& name : names)
        players.push_back({"Full " + name, name, "", 3, 7, 12500});
    return players;
}

// Each test starts with the box already opened by the overlay and still waiting for its list.
class BoxInviteTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        invite = top->getBoxInvite();
        top->inviteShow();
    }
    // These are the rows the table displays, not the rows that have been made; getCellbyId() also
    // finds made rows that are out of use.
    std::vector<ssize_t> shownRows() const { return invite->getTable()->getShownIndexes(); }

    BoxInvite* invite = nullptr;
};

}  // namespace

TEST_F(BoxInviteTest, OpensLoadingAndAnEmptyListShowsNoRows) {
    EXPECT_TRUE(invite->getLoading()->isVisible());
    EXPECT_EQ(invite->getTab(), 2);
    EXPECT_TRUE(shownRows().empty());
    // An empty list is an answer too: it ends the loading state even though there is nothing to
    // show.
    invite->setData({});
    EXPECT_FALSE(invite->getLoading()->isVisible());
    EXPECT_EQ(invite->getRowCount(), 0);
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(BoxInviteTest, ARowShowsItsPlayer) {
    invite->setData(playersNamed({"ann_01"}));
    ASSERT_EQ(shownRows(), std::vector<ssize_t>{0});
    const BoxInvite::InviteItem& row = invite->getInviteItembyId(0);
    EXPECT_EQ(row.name->getString(), "Full ann_01");
    EXPECT_EQ(row.avatar->getAvatar()->getimageNameNow(), "img_avatar_3.png");
    EXPECT_FLOAT_EQ(row.avatar->getScale(), 0.762712f);
    EXPECT_EQ(row.level->getString(), "7");
    EXPECT_EQ(row.money->getString(), "12.500");
    EXPECT_EQ(row.moneyIcon->getimageNameNow(), "img_task_2.png");
    EXPECT_TRUE(row.invite->isVisible());
    // The table hands out the very cell the box keeps for that row, not a second one.
    EXPECT_EQ(invite->getTable()->cellAtIndex(0), invite->getCellbyId(0));
}

TEST_F(BoxInviteTest, RowsAreMadeOnceAndTheCountLimitsWhatShows) {
    invite->setData(playersNamed({"a", "b", "c"}));
    EXPECT_EQ(shownRows(), (std::vector<ssize_t>{0, 1, 2}));
    // Kept to compare addresses after later lists: the same pointer means the row was refilled and
    // not made anew.
    engine::TableViewCell* first = invite->getCellbyId(0);
    // A shorter list leaves the third row made but not shown.
    invite->setData(playersNamed({"d"}));
    EXPECT_EQ(shownRows(), std::vector<ssize_t>{0});
    EXPECT_EQ(invite->getCellbyId(0), first);
    EXPECT_NE(invite->getCellbyId(2), nullptr);
    EXPECT_EQ(invite->getInviteItembyId(0).name->getString(), "Full d");
    // A longer one makes the missing rows.
    invite->setData(playersNamed({"e", "f", "g", "h"}));
    // Three rows exist from the first list, so only the fourth has to be made; the row hidden by
    // the one-player list comes back into use.
    EXPECT_EQ(shownRows(), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(invite->getCellbyId(0), first);
    EXPECT_EQ(invite->getInviteItembyId(3).name->getString(), "Full h");
    // Clearing goes back to the loading state.
    invite->clear();
    EXPECT_TRUE(invite->getLoading()->isVisible());
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(BoxInviteTest, AnInvitedRowLosesItsButtonUntilTheNextList) {
    invite->setData(playersNamed({"ann_01", "bo_02"}));
    // This pointer is used again after the second setData(), which works only because rows are
    // reused. If a new list made new rows, the last check would look at a button no longer in the
    // table.
    WButtonSprite* button = invite->getInviteItembyId(1).invite;
    ASSERT_TRUE(rig.tap(button));
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(invite->getInviteItembyId(0).invite->isVisible());
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
    // The same players again: a new list brings the button back even for somebody just invited.
    invite->setData(playersNamed({"ann_01", "bo_02"}));
    EXPECT_TRUE(button->isVisible());
}

TEST_F(BoxInviteTest, ItsButtonsAreSpreadEvenlyAcrossTheBox) {
    // With n visible buttons, the k-th of them from the left sits at k * width / (n + 1). One
    // button gives width / 2, two give width / 3 and 2 * width / 3, three give the quarters. Each
    // change of a button has to place the others again.
    const float width = invite->getContentSize().width;
    // As the overlay leaves it: only the third, centred.
    EXPECT_FALSE(invite->getButton(1)->isVisible());
    EXPECT_FALSE(invite->getButton(2)->isVisible());
    ASSERT_TRUE(invite->getButton(3)->isVisible());
    EXPECT_FLOAT_EQ(invite->getButton(3)->getPositionX(), width / 2);
    EXPECT_FLOAT_EQ(invite->getButton(3)->getPositionY(),
                    invite->getButton(3)->getContentSize().height / 2 + 15);
    // The callback refers to this local variable, so it may run only while the test body does.
    int taps = 0;
    invite->setButtonOne("one", [&taps] { ++taps; });
    EXPECT_FLOAT_EQ(invite->getButton(1)->getPositionX(), width / 3);
    EXPECT_FLOAT_EQ(invite->getButton(3)->getPositionX(), 2 * width / 3);
    // A button without a callback still shows, takes its place in the row and accepts a tap; the
    // tap just does nothing, so the count below stays at 1.
    invite->setButtonTwo("two", nullptr);
    EXPECT_FLOAT_EQ(invite->getButton(2)->getPositionX(), width / 2);
    EXPECT_FLOAT_EQ(invite->getButton(3)->getPositionX(), 3 * width / 4);
    ASSERT_TRUE(rig.tap(invite->getButton(1)));
    ASSERT_TRUE(rig.tap(invite->getButton(2)));
    EXPECT_EQ(taps, 1);
    // An empty label takes a button out of the layout, and with both gone the third returns to the
    // centre.
    invite->setButtonOne("", nullptr);
    invite->setButtonTwo("", nullptr);
    EXPECT_FLOAT_EQ(invite->getButton(3)->getPositionX(), width / 2);
}
