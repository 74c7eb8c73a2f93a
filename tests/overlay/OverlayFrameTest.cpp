// The overlay frame: what its initialisation builds and where, the backdrop's hold on touches,
// the boxes it opens and closes, the floating mini games, and its life across scenes.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/WSprite.h"
#include "lobby/BoxChat.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/BoxVip.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

using overlay_test::OverlayFixture;
using Calls = std::vector<std::string>;

namespace {

// Adds to the shared fixture a search for the overlay's children by exact class, a way to set up
// the three mini game windows, and a count of balance reloads. The tests drive the overlay through
// its public calls and then read the state of its children.
class OverlayFrameTest : public OverlayFixture {
public:
    // The overlay's one child of exactly this class.
    template <class T>
    T* only() {
        T* found = nullptr;
        for (engine::Node* child : top->getChildren()) {
            // typeid matches the exact class. A dynamic_cast would also accept derived classes, so
            // a box derived from engine::LayerColor would be mistaken for the backdrop.
            if (typeid(*child) == typeid(T)) {
                EXPECT_EQ(found, nullptr) << "two children of one class";
                found = static_cast<T*>(child);
            }
        }
        // A failed EXPECT does not stop the test, so a caller can still get null here.
        EXPECT_NE(found, nullptr);
        return found;
    }
    engine::LayerColor* backdrop() { return only<engine::LayerColor>(); }

    // Makes the three windows as the join answers will, visible or not.
    void makeWindows(bool taiXiu, bool poker, bool baCay) {
        miniGameTaiXiu = TaiXiuMini::create();
        miniGamePoker = PokerMini::create();
        miniGameBaCay = BaCayMini::create();
        // The windows share z 15, just under the launcher at 16 and the boxes and backdrop at 17.
        top->addChild(miniGameTaiXiu, 15);
        top->addChild(miniGamePoker, 15);
        top->addChild(miniGameBaCay, 15);
        // Joined, the Tai Xiu window polls its game as the others do.
        mp::protocol::MpMessage joined(197);
        joined.addUInt32(1, 0);
        miniGameTaiXiu->executeJoinGame(joined);
        // Polling must be on at the start, or the later checks that closing turned it off would
        // prove nothing.
        EXPECT_TRUE(miniGameTaiXiu->isGetInfoOn());
        // Visibility is set last, so the arguments decide it whatever joining did.
        miniGameTaiXiu->setVisible(taiXiu);
        miniGamePoker->setVisible(poker);
        miniGameBaCay->setVisible(baCay);
    }
    // The launcher's three game icons' pictures.
    std::vector<std::string> iconPictures() const {
        std::vector<std::string> pictures;
        for (WButtonSprite* icon : top->getMiniHomeIcon()->getGameIcons())
            pictures.push_back(icon->getimageNameNow());
        return pictures;
    }
    // Raised by the reload function that a test hands to the overlay; it stays 0 in tests that set
    // none.
    int reloads = 0;
};

}  // namespace

TEST_F(OverlayFrameTest, InitialisationBuildsEveryBoxClosedAndOutOfReach) {
    struct Case {
        const char* name;
        engine::Node* node;
        int z;
        engine::Vec2 position;
    };
    // Resting places outside the 800 by 480 screen: one is half a screen height above the top
    // edge, the other a full width to the right.
    const engine::Vec2 above(400, 720), right(800, 0);
    const Case cases[] = {
        {"chat", top->getBoxChat(), 0, {}},
        {"backdrop", backdrop(), 17, {}},
        {"player info", top->getBoxPlayerInfo(), 17, right},
        {"invite", top->getBoxInvite(), 17, above},
        {"settings", top->getBoxSetting(), 17, above},
        {"VIP", top->getBoxVip(), 17, {-800, -480}},
        {"message box", box, 20, {400, 240}},
        {"social invite", only<BoxInviteFacebook>(), 17, above},
        {"report", only<BoxReport>(), 17, right},
        {"top-up", top->getBoxRechacInGame(), 17, right},
        {"launcher", top->getMiniHomeIcon(), 16, {680, 360}},
    };
    // The table has to be complete: a child added to the overlay without a row here fails this
    // count.
    EXPECT_EQ(top->getChildrenCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT, because the lines below dereference the node.
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getParent(), top);
        EXPECT_EQ(c.node->getZOrder(), c.z);
        EXPECT_EQ(c.node->getPosition(), c.position);
        // The chat box itself stands for the bubbles; its panel is what is hidden.
        EXPECT_EQ(c.node->isVisible(), c.node == top->getBoxChat());
    }
    EXPECT_EQ(backdrop()->getColor4(), engine::Color4(0, 0, 0, 200));
    EXPECT_EQ(backdrop()->getContentSize(), engine::Size(800, 480));
    EXPECT_FLOAT_EQ(top->getMiniHomeIcon()->getScale(), 0.85f);
    // Asked through the chat box's own type, isVisible answers for the panel. The table asks the
    // same object through engine::Node and gets true.
    EXPECT_FALSE(top->getBoxChat()->isVisible());
    EXPECT_FALSE(top->getBoxVip()->isVisible());
    EXPECT_EQ(top->getErrorCode(), -1);
    EXPECT_EQ(top->getBoxInvite()->getButtonText(3), "txt_setting_close");
}

TEST_F(OverlayFrameTest, TheBoxesCallbacksReachTheOverlay) {
    std::vector<std::string> got;
    // The overlay gets these functions after its boxes were built, so the boxes' callbacks have to
    // look them up at the moment they are called.
    top->setFunLoadInfo([&](std::string name) { got.push_back("profile " + name); });
    top->setFuncChangePass([&](std::string a, std::string b, std::string c) { got.push_back(a + b + c); });
    top->getBoxPlayerInfo()->getfuncGoToInfoScene()("ann");
    top->getBoxSetting()->getfuncChangePass()("old", "new", "new");
    EXPECT_EQ(got, (std::vector<std::string>{"profile ann", "oldnewnew"}));

    // The invite box's third button closes the box queue.
    top->notificationInClient(2, nullptr, nullptr);
    top->inviteShow();
    // One press has to close both the message box and the invite box and put the error code back
    // to -1, its value when nothing has been shown.
    top->getBoxInvite()->getButtonAction(3)();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(top->getBoxInvite()->isVisible());
    EXPECT_EQ(top->getErrorCode(), -1);

    // The settings box reports from a table: the report box opens with the table's players.
    StructTaLaPlayer ann, bob;
    ann.userName = "ann";
    bob.userName = "bob";
    UserInfo::getInstance()->setLstPlayer({ann, bob});
    top->showBoxSetting();
    top->getBoxSetting()->getfuncReport()();
    BoxReport* report = only<BoxReport>();
    EXPECT_FALSE(top->getBoxSetting()->isVisible());
    // Once closed, the settings box rests to the right of the screen, not above it where
    // initialisation put it.
    EXPECT_EQ(top->getBoxSetting()->getPosition(), engine::Vec2(800, 0));
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->getPosition(), engine::Vec2());
    // Must stop the test on a wrong size, since the next line reads index 1.
    ASSERT_EQ(report->getPlayers().size(), 2u);
    EXPECT_EQ(report->getPlayers()[1].userName, "bob");
}

TEST_F(OverlayFrameTest, WhileTheBackdropShowsNothingBelowTakesATouch) {
    int taps = 0;
    WSprite* below = WSprite::create("img_btn_1.png");
    below->setPosition(100, 100);
    below->registerTouch();
    below->setOnTouchFunc([&] { ++taps; });
    rig.scene()->addChild(below, -1);
    // Shows that the sprite can be reached without the backdrop; otherwise an unchanged count
    // later would mean nothing.
    rig.tap(engine::Vec2(120, 110));
    EXPECT_EQ(taps, 1);
    top->visibleBlackLayer(true);
    rig.tap(engine::Vec2(120, 110));
    EXPECT_EQ(taps, 1);
    // The box in front still takes its own touches.
    top->notificationInClient(2, logs("ok"), nullptr);
    // The message box is at z 20 and the backdrop at 17, so this press arrives although the
    // backdrop is up.
    press(1);
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
    top->visibleBlackLayer(false);
    rig.tap(engine::Vec2(120, 110));
    EXPECT_EQ(taps, 2);
}

TEST_F(OverlayFrameTest, TheSharedBoxesOpenAndClose) {
    // The settings box gets the host test, its main page and the centre.
    top->setCheckIsHost([] { return true; });
    top->showBoxSetting();
    BoxSetting* settings = top->getBoxSetting();
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->getPosition(), engine::Vec2(400, 240));
    EXPECT_TRUE(settings->getCheckIsHost()());
    EXPECT_EQ(settings->getPage(), BoxSetting::kPageMain);
    top->setTypeSetting(1);
    EXPECT_EQ(settings->getType(), 1);

    // The player-info box's host state: the host test's answer, 3 without one. Only a viewer
    // the host test says is not the host finds the kick button faded at a table.
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    StructPlayerInfo player;
    player.userName = "ann";
    top->showBoxPlayerInfo(player, false);
    // The host test set at the top still answers true here.
    EXPECT_EQ(info->getButtonSecond()->getOpacity(), 255);
    top->setCheckIsHost([] { return false; });
    // The box is shown again after each change of the host test, because the button's state is
    // settled on opening.
    top->showBoxPlayerInfo(player, false);
    EXPECT_EQ(info->getButtonSecond()->getOpacity(), BoxPlayerInfo::kDisabledOpacity);
    top->setCheckIsHost(nullptr);
    top->showBoxPlayerInfo(player, false);
    EXPECT_EQ(info->getButtonSecond()->getOpacity(), 255);
    EXPECT_EQ(info->getUserName(), "ann");
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->getPosition(), engine::Vec2());
    top->hideBoxPlayerInfo();
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->getPosition(), engine::Vec2(800, 0));

    // A second inviteShow while the box is open changes nothing: the list stays.
    BoxInvite* invite = top->getBoxInvite();
    top->inviteShow();
    EXPECT_TRUE(invite->getLoading()->isVisible());
    // One blank row is enough: it ends the loading sign, and a real reopening would bring the sign
    // back and lose the row.
    invite->setData(std::vector<StructPlayerForInvite>(1));
    top->inviteShow();
    EXPECT_EQ(invite->getRowCount(), 1);
    EXPECT_FALSE(invite->getLoading()->isVisible());
    EXPECT_EQ(invite->getPosition(), engine::Vec2(400, 240));

    // Mode 1 makes a new level-up notice at z 10; any other mode opens the level list.
    top->showBoxVip(1, 4);
    top->showBoxVip(0, 3);
    BoxVip* notice = nullptr;
    // only() cannot be used here, as the overlay now holds two BoxVip children; the shared one is
    // skipped to find the new notice.
    for (engine::Node* child : top->getChildren()) {
        if (child != top->getBoxVip() && dynamic_cast<BoxVip*>(child))
            notice = static_cast<BoxVip*>(child);
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getZOrder(), 10);
    // The icon follows the level passed with mode 1, here 4, and the later call with level 3
    // leaves it alone.
    EXPECT_EQ(notice->getLevelIcon()->getimageNameNow(), "ico_vip4.png");
    EXPECT_TRUE(top->getBoxVip()->isVisible());
    EXPECT_EQ(top->getBoxVip()->getRows().size(), 7u);

    top->showRechacInGame();
    EXPECT_TRUE(top->getBoxRechacInGame()->isVisible());
    EXPECT_EQ(top->getBoxRechacInGame()->getPosition(), engine::Vec2());

    BoxInviteFacebook* social = only<BoxInviteFacebook>();
    social->setVisible(true);
    // The backdrop is raised by hand because hiding the social box must also take it down.
    top->visibleBlackLayer(true);
    top->hideBoxInviteFacebook();
    EXPECT_FALSE(social->isVisible());
    EXPECT_FALSE(backdrop()->isVisible());
    EXPECT_EQ(social->getPosition(), engine::Vec2(400, 720));
}

TEST_F(OverlayFrameTest, ClosingOneMiniGame) {
    makeWindows(true, true, true);
    MiniHomeIcon* launcher = top->getMiniHomeIcon();
    // Auto play is switched on first so that closing has something to end. The casts give both
    // list elements one pointer type, which the braced list needs for its type to be deduced.
    for (MiniGameSpinWindow* spin :
         {static_cast<MiniGameSpinWindow*>(miniGamePoker), static_cast<MiniGameSpinWindow*>(miniGameBaCay)})
        spin->getAutoTick()->setVisible(true);
    // All three games are marked as joined, so the pictures compared below are those left after a
    // joined game was closed.
    for (unsigned char id = 1; id <= 3; ++id)
        launcher->joinGameSuccess(id);
    top->setFuncReloadBalance([this] { ++reloads; });
    top->closeMiniGame(MINI_TAI_XIU);
    // Closing Tai Xiu does not reload the balance, while each of the two spin windows does so
    // once: the count goes 0, 1, 2.
    EXPECT_EQ(reloads, 0);
    top->closeMiniGame(MINI_POKER);
    EXPECT_EQ(reloads, 1);
    top->closeMiniGame(MINI_BA_CAY);
    EXPECT_EQ(reloads, 2);
    // Id 0 names no window, so the count stays at 2.
    top->closeMiniGame(static_cast<MiniGameId>(0));
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(miniGameTaiXiu->isGetInfoOn());
    for (MiniGameSpinWindow* spin :
         {static_cast<MiniGameSpinWindow*>(miniGamePoker), static_cast<MiniGameSpinWindow*>(miniGameBaCay)}) {
        EXPECT_FALSE(spin->isAutoPlay());
        EXPECT_FALSE(spin->isGetInfoOn());
    }
    EXPECT_EQ(iconPictures(), (Calls{"icon_mini_1_0.png", "icon_mini_2_0.png", "icon_mini_3_0.png"}));
    // Shrink, then drop out of the screen, then hide.
    EXPECT_EQ(miniGameTaiXiu->getZOrder(), 11);
    // At 0.2 s the shrink has reached 0.7 and the window still shows; by 0.75 s in all it has left
    // the screen and is hidden.
    rig.advance(0.2);
    EXPECT_FLOAT_EQ(miniGameTaiXiu->getScale(), 0.7f);
    EXPECT_TRUE(miniGameTaiXiu->isVisible());
    rig.advance(0.55);
    EXPECT_EQ(miniGameTaiXiu->getPosition(), engine::Vec2(400, 1000));
    EXPECT_FALSE(miniGameTaiXiu->isVisible());
    EXPECT_FALSE(top->checkMiniGameIsVisible(MINI_POKER));
}

TEST_F(OverlayFrameTest, WindowsThatDoNotExistOrHideAreLeftAlone) {
    top->setFuncReloadBalance([this] { ++reloads; });
    // No window has been made yet, so these three calls have to cope with that. Closing an
    // existing poker window would have raised the count to 1.
    top->closeMiniGame(MINI_POKER);
    top->closeAllMiniGames();
    top->reloadBalanceMiniGames();
    EXPECT_EQ(reloads, 0);
    // Ids 1 to 3 have windows to look for; 0 and 4 test the values just outside.
    for (int id = 0; id <= 4; ++id)
        EXPECT_FALSE(top->checkMiniGameIsVisible(static_cast<MiniGameId>(id))) << id;

    // Tai Xiu now exists but is hidden, which has to give the same answer as a window that was
    // never made.
    makeWindows(false, true, true);
    EXPECT_FALSE(top->checkMiniGameIsVisible(MINI_TAI_XIU));
    EXPECT_TRUE(top->checkMiniGameIsVisible(MINI_POKER));
    EXPECT_FALSE(top->checkMiniGameIsVisible(static_cast<MiniGameId>(4)));
    // Only the first visible window refreshes its balance.
    UserInfo::getInstance()->setBalanceGold(123000);
    // Tai Xiu is hidden and passed over, poker takes the balance, and the search ends there, so Ba
    // Cay still reads 0.
    top->reloadBalanceMiniGames();
    EXPECT_EQ(miniGamePoker->getBalanceLabel()->getString(), "123K");
    EXPECT_EQ(miniGameBaCay->getBalanceLabel()->getString(), "0");
}

TEST_F(OverlayFrameTest, ClosingEveryMiniGame) {
    makeWindows(true, false, true);
    // Auto play is on in both spin windows, hidden and visible, so the checks below can tell the
    // closed one from the one left alone.
    miniGamePoker->getAutoTick()->setVisible(true);
    miniGameBaCay->getAutoTick()->setVisible(true);
    top->getMiniHomeIcon()->joinGameSuccess(MINI_BA_CAY);
    // The launcher is built hidden, so it has to be shown before its hiding can be seen.
    top->getMiniHomeIcon()->setVisible(true);
    top->closeAllMiniGames();
    EXPECT_FALSE(top->getMiniHomeIcon()->isVisible());
    // The clock has not moved since the call: closing everything hides the windows at once,
    // without the shrink and drop of closing a single one.
    EXPECT_FALSE(miniGameTaiXiu->isVisible());
    EXPECT_FALSE(miniGameBaCay->isVisible());
    EXPECT_FALSE(miniGameTaiXiu->isGetInfoOn());
    // A hidden window is left as it stands.
    EXPECT_TRUE(miniGamePoker->isAutoPlay());
    EXPECT_TRUE(miniGamePoker->isGetInfoOn());
    EXPECT_FALSE(miniGameBaCay->isAutoPlay());
    EXPECT_FALSE(miniGameBaCay->isGetInfoOn());
    EXPECT_EQ(iconPictures(), (Calls{"icon_mini_1_0.png", "icon_mini_2_0.png", "icon_mini_3_0.png"}));
}

TEST_F(OverlayFrameTest, TheOverlayMovesToTheNextSceneWithItsTimersAndActions) {
    top->showProcess();
    makeWindows(true, false, false);
    top->closeMiniGame(MINI_TAI_XIU);
    // Uses up 10 s of the process box's wait before the move. The 19.8 s after it make about 29.8,
    // still showing, and 0.4 more passes 30 and hides it. A wait restarted by the move would keep
    // the box up.
    rig.advance(10);
    engine::Scene* next = engine::Scene::create();
    // Removal with cleanup would stop the overlay's timers and actions. It also has to leave its
    // old parent before the next scene can take it.
    top->removeFromParent(engine::Cleanup::No);
    next->addChild(top);
    rig.stage().replaceScene(next);
    // The replacement takes effect on a frame, so one has to run before the current scene is
    // compared.
    rig.frame();
    ASSERT_EQ(rig.scene(), next);
    EXPECT_TRUE(box->isVisible());
    rig.advance(19.8);
    EXPECT_TRUE(box->isVisible());
    rig.advance(0.4);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(miniGameTaiXiu->getPosition(), engine::Vec2(400, 1000));
    // Touches reach the overlay on its new scene.
    top->notificationInClient(2, logs("ok"), nullptr);
    press(1);
    EXPECT_EQ(journal, std::vector<std::string>{"ok"});
}
