// The social invitation box with the platform's friend list reported from another thread: the
// loading animation until the list ends, three friends in two rows, check all (twice, and while
// loading), the ticked ids handed to the platform, and nothing of the friends in the log.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "kit/InviteFacebookManager.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/support/OverlayFixture.h"
#include "platform/ScriptedHost.h"

using engine::PlatformArgs;

namespace {
// The fixture drives the box from the platform's side: the scripted host fires the friend
// callbacks and keeps the calls the box makes, so the tests can check both directions without a
// real social login.
class BoxInviteFacebookTest : public overlay_test::OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        host = &platform::ScriptedHost::install();
        invite = top->getBoxInviteFacebook();
    }
    // One frame runs after the box is shown, so the checks that follow see the state the box
    // settles into. Calling this again on a box that is already visible counts as a new opening
    // and draws the list afresh.
    void open() {
        invite->setPosition(engine::Vec2(400, 240));
        invite->setVisible(true);
        rig.frame();
    }
    // Friends arrive one callback at a time, in the order flag, id, picture address, name. An
    // ASSERT that fails in here leaves only this helper and the test body goes on, so later
    // failures in the same test may be just a consequence.
    void reportFriends(const std::vector<std::string>& ids) {
        for (const std::string& id : ids)
            ASSERT_TRUE(host->fireFromThread(
                "callbackInviteFacebook",
                PlatformArgs({true, id, "http://pictures.test/" + id, "Name of " + id})));
        // A record with empty id, picture and name ends the list. Without it the box would have no
        // sign that the last friend has come and would go on loading.
        ASSERT_TRUE(host->fireFromThread("callbackInviteFacebook",
                                         PlatformArgs({true, std::string(), std::string(), std::string()})));
        // The callbacks were fired from another thread; the frame has to run before the box is
        // looked at.
        rig.frame();
    }
    // Reads only as many slots as there are friends. Slots past that count can exist, hidden, and
    // must not be mistaken for unticked friends.
    std::vector<bool> ticks() {
        std::vector<bool> shown;
        for (int j = 0; j < invite->getFriendCount(); ++j)
            shown.push_back(invite->getFriendItembyId(j).check->isVisible());
        return shown;
    }

    platform::ScriptedHost* host = nullptr;
    BoxInviteFacebook* invite = nullptr;
};
}  // namespace

TEST_F(BoxInviteFacebookTest, LoadsUntilTheListEndsThenShowsThreeFriendsInTwoRows) {
    open();
    EXPECT_TRUE(invite->getLoading()->isVisible());
    EXPECT_EQ(host->callsOf("inviteFriend").size(), 1u);
    // Check all does nothing while loading, not even the click.
    rig.audio().clear();
    // The tap itself has to land, hence the ASSERT; that it has no effect is shown by the missing
    // mark and by the sound list, emptied just before.
    ASSERT_TRUE(rig.tap(invite->getCheckAllBox()));
    EXPECT_FALSE(invite->getCheckAllMark()->isVisible());
    EXPECT_TRUE(rig.audio().lines().empty());

    // Emptied before the friends are reported, so the search for their names at the end covers
    // everything logged while the list came in.
    rig.clearLog();
    reportFriends({"f1", "f2", "f3"});
    EXPECT_FALSE(invite->getLoading()->isVisible());
    EXPECT_EQ(invite->getFriendCount(), 3);
    // Two friends share a row: three friends fill row 0 and half of row 1, which gives two cells.
    EXPECT_EQ(invite->getTableView()->getCellCount(), 2);
    EXPECT_EQ(invite->getTableView()->getShownIndexes(), (std::vector<ssize_t>{0, 1}));
    for (int j = 0; j < 3; ++j) {
        const BoxInviteFacebook::FriendItem& item = invite->getFriendItembyId(j);
        EXPECT_TRUE(item.slot->isVisible());
        // Compared with the slot's own id and not with a fixed one, so the check holds in whatever
        // order the friends are laid out.
        EXPECT_EQ(item.name->getString(), "Name of " + item.id);
        EXPECT_FALSE(item.check->isVisible());
    }
    // Slot 3 is the free half of the second row. It exists, so it can be read, but neither it nor
    // its picture may show.
    EXPECT_FALSE(invite->getFriendItembyId(3).slot->isVisible());
    EXPECT_FALSE(invite->getFriendItembyId(3).avatar->isVisible());
    // Every friend's picture is asked for; no name of theirs reaches the log.
    EXPECT_EQ(host->callsOf("preloadAvatarFacebook").size(), 3u);
    EXPECT_EQ(rig.logText().find("Name of"), std::string::npos);
}

TEST_F(BoxInviteFacebookTest, CheckAllTwiceUntiksEveryFriendAgain) {
    open();
    reportFriends({"f1", "f2", "f3"});
    ASSERT_TRUE(rig.tap(invite->getCheckAllBox()));
    EXPECT_TRUE(invite->getCheckAllMark()->isVisible());
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
    // The label works as the box does, so this second tap undoes the first. Each tap clicks once,
    // which makes the two sound lines below.
    ASSERT_TRUE(rig.tap(invite->getCheckAllLabel()));
    EXPECT_FALSE(invite->getCheckAllMark()->isVisible());
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(rig.audio().lines().size(), 2u);
}

TEST_F(BoxInviteFacebookTest, TheTickedFriendsGoToThePlatformAndTheBoxCloses) {
    open();
    reportFriends({"f1", "f2", "f3"});
    // A friend can be ticked on the row's background or on its check box, and both flip the same
    // mark. Friend 1 is tapped once on each and ends unticked, while friends 0 and 2 are tapped
    // once and stay ticked.
    ASSERT_TRUE(rig.tap(invite->getFriendItembyId(0).background));
    ASSERT_TRUE(rig.tap(invite->getFriendItembyId(2).checkBox));
    ASSERT_TRUE(rig.tap(invite->getFriendItembyId(1).checkBox));
    ASSERT_TRUE(rig.tap(invite->getFriendItembyId(1).background));
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(rig.tap(invite->getInviteButton()));

    std::vector<std::string> handed;
    for (const auto& call : host->callsOf("addListFriend"))
        handed.push_back(engine::platformText(call.args, 0) + " " + engine::platformText(call.args, 1));
    const std::string first = invite->getFriendItembyId(0).id;
    const std::string third = invite->getFriendItembyId(2).id;
    // The hand-over is one call per ticked friend, in slot order and marked 0, then a closing call
    // marked 1 with an empty id. With slots 0 and 2 ticked that makes three calls; the friend in
    // slot 1 appears in none.
    EXPECT_EQ(handed, (std::vector<std::string>{"0 " + first, "0 " + third, "1 "}));
    EXPECT_FALSE(invite->isVisible());

    // The list is complete now: the next opening draws at once from the friends still there.
    open();
    EXPECT_FALSE(invite->getLoading()->isVisible());
    EXPECT_EQ(invite->getFriendCount(), 3);
    // Still the single request of the first opening: a complete list is not asked for again.
    EXPECT_EQ(host->callsOf("inviteFriend").size(), 1u);
}

TEST_F(BoxInviteFacebookTest, ALongerListThenAShorterOneHidesTheSlotsNoLongerFilled) {
    open();
    reportFriends({"f1", "f2", "f3", "f4"});
    EXPECT_TRUE(invite->getFriendItembyId(3).slot->isVisible());
    // The friends are taken out of the shared manager, not out of the box, so the box learns of it
    // only at the next opening. Four friends less three leaves f1 alone, and the slots filled
    // before have to be hidden again.
    InviteFacebookManager::getInstance()->erase("f4");
    InviteFacebookManager::getInstance()->erase("f3");
    InviteFacebookManager::getInstance()->erase("f2");
    open();
    EXPECT_EQ(invite->getFriendCount(), 1);
    EXPECT_TRUE(invite->getFriendItembyId(0).slot->isVisible());
    EXPECT_FALSE(invite->getFriendItembyId(1).slot->isVisible());
    EXPECT_EQ(invite->getFriendItembyId(0).id, "f1");
    // The close button closes it.
    ASSERT_TRUE(rig.tap(invite->getCloseButton()));
    EXPECT_FALSE(invite->isVisible());
}
