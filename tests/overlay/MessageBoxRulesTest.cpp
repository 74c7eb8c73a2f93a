// The overlay's rules for its one message box on the manual clock: which answer closes it, the
// waiting indicator and the top-up wait, the request watchdog that closes a forgotten wait, the
// back key and the backdrop the tick hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ResetRegistry.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxSetting.h"
#include "overlay/BoxVip.h"
#include "overlay/support/OverlayFixture.h"

using overlay_test::OverlayFixture;

namespace {

// Plays sequences of requests, answers and pauses against the one message box, stopping the clock
// just before and just after a limit. Messages, inputs and the waiting indicator share that box,
// so its state is read from three things together: whether it is visible, whether its process mode
// is on, and the code the overlay holds.
class MessageBoxRulesTest : public OverlayFixture {
public:
    // Both parts are needed: a visible box may be showing an ordinary message instead.
    bool waiting() const { return box->isVisible() && box->isEnableProcess(); }
    // The backdrop is the overlay's one plain colour layer.
    bool blackLayerShown() {
        for (engine::Node* child : top->getChildren()) {
            // typeid matches the exact class. A dynamic_cast would also accept boxes derived from
            // LayerColor and could pick the wrong child.
            if (typeid(*child) == typeid(engine::LayerColor))
                return child->isVisible();
        }
        // Without this failure, a missing backdrop would pass as a hidden one in the tests that
        // expect it gone.
        ADD_FAILURE() << "no backdrop";
        return false;
    }
    // Looks the manager up by name in the reset registry, so that asking does not itself bring it
    // to life.
    static bool managerMade() {
        const auto names = engine::ResetRegistry::names();
        return std::find(names.begin(), names.end(), "MpClientManager") != names.end();
    }
};

}  // namespace

TEST_F(MessageBoxRulesTest, AnAnswerClosesOnlyItsOwnMessage) {
    top->notificationInClient(5, nullptr, nullptr);
    top->dialogHidden(7);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(top->getErrorCode(), 5);
    top->dialogHidden(5);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(top->getErrorCode(), -1);
    // An answer naming a code closes nothing while no coded message shows.
    top->showProcess();
    top->dialogHidden(5);
    EXPECT_TRUE(waiting());
    // -1 names no particular message and closes whatever the box is showing, with or without a
    // code.
    top->dialogHidden(-1);
    EXPECT_FALSE(boxShown());
    // Closing puts the message box above the screen, out of reach of touches.
    EXPECT_EQ(box->getPosition(), engine::Vec2(400, 720));
}

// showProcess() takes over the box's title and buttons but not its code, so the answer to 13 still
// finds its message and ends the wait.
TEST_F(MessageBoxRulesTest, TheWaitingIndicatorKeepsTheCodeOnScreen) {
    top->notificationFromServer(13, nullptr, nullptr, nullptr);
    top->showProcess();
    EXPECT_TRUE(waiting());
    EXPECT_EQ(box->getTitle()->getimageNameNow(), "img_txt_21.png");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(top->getErrorCode(), 13);
    top->dialogHidden(13);
    EXPECT_FALSE(boxShown());
}

TEST_F(MessageBoxRulesTest, OneTopUpWaitAtATimeEndingInMessage73) {
    top->showProcessCharge();
    rig.advance(4);
    // Must be ignored: a restart here would move the end from 10 s to 14 s. The wait is still on
    // at 9.9 s and over at 10.1 s.
    top->showProcessCharge();
    EXPECT_EQ(top->getNumberOfRunningActions(), 1u);
    rig.advance(5.9);
    EXPECT_TRUE(waiting());
    rig.advance(0.2);
    EXPECT_FALSE(box->isEnableProcess());
    EXPECT_EQ(top->getErrorCode(), 73);
    EXPECT_EQ(message(), "txt_charge_notify_rechac_success");
    EXPECT_FALSE(top->getIsCharging());
    // Brings the clock to 30.1 s after the first call, past the request limit, and message 73 must
    // still be up.
    rig.advance(20);
    EXPECT_EQ(top->getErrorCode(), 73);
}

TEST_F(MessageBoxRulesTest, StoppingTheTopUpWaitClearsItsFlagSoTheNextOneWaits) {
    top->showProcessCharge();
    top->dialogHidden(-1);
    EXPECT_FALSE(top->getIsCharging());
    EXPECT_EQ(top->getNumberOfRunningActions(), 0u);
    // Even an answer for another message stops the wait.
    top->showProcessCharge();
    // 42 matches nothing on screen, so the indicator stays up while the ten-second timer is
    // dropped. A flag left set would make the next showProcessCharge() do nothing, as a second
    // call during a wait does.
    top->dialogHidden(42);
    EXPECT_FALSE(top->getIsCharging());
    EXPECT_TRUE(waiting());
    top->showProcessCharge();
    EXPECT_TRUE(top->getIsCharging());
    EXPECT_EQ(top->getNumberOfRunningActions(), 1u);
    rig.advance(10.1);
    EXPECT_EQ(top->getErrorCode(), 73);
}

TEST_F(MessageBoxRulesTest, AnAnswerAfter29SecondsLeavesNoTrace) {
    top->showProcess();
    rig.advance(29);
    EXPECT_TRUE(waiting());
    top->dialogHidden(-1);
    // Goes far beyond the 30 s limit: an answered wait must not be ended a second time by a clock
    // still running.
    rig.advance(40);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(top->getErrorCode(), -1);
    EXPECT_FALSE(managerMade());
}

TEST_F(MessageBoxRulesTest, AWaitUnansweredFor30SecondsClosesSilently) {
    top->showProcess();
    rig.advance(29.9);
    EXPECT_TRUE(waiting());
    rig.advance(0.2);
    EXPECT_FALSE(boxShown());
    // Closing silently means that no message takes the place of the wait, so the code reads -1.
    EXPECT_EQ(top->getErrorCode(), -1);
    EXPECT_FALSE(blackLayerShown());
    // The connection is not given up for one forgotten wait.
    EXPECT_FALSE(managerMade());
}

TEST_F(MessageBoxRulesTest, EachNewRequestRestartsTheRequestClock) {
    top->showProcess();
    rig.advance(15);
    top->dialogHidden(-1);
    rig.advance(5);
    top->showProcess();
    // The second request began at 20 s, so it lasts until 50 s; this stops at 49.8 s. A clock
    // still running from the first request would have closed it at 30 s.
    rig.advance(29.8);
    EXPECT_TRUE(waiting());
    rig.advance(0.4);
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(managerMade());
}

TEST_F(MessageBoxRulesTest, BothReadyMarksRestartTheClocks) {
    top->showProcess();
    rig.advance(20);
    top->resetClient();
    rig.advance(5);
    EXPECT_TRUE(waiting());
    // One mark alone changes nothing: the wait still ends 30 s after it began.
    rig.advance(5.2);
    EXPECT_FALSE(boxShown());

    top->showProcess();
    rig.advance(20);
    // With both marks given at 20 s the limit moves to 50 s, so the wait is still on at 49.8 s and
    // closed at 50.2 s.
    top->resetServer();
    top->resetClient();
    rig.advance(29.8);
    EXPECT_TRUE(waiting());
    rig.advance(0.4);
    EXPECT_FALSE(boxShown());

    top->showProcess();
    rig.advance(20);
    // Has the effect of both marks in one call.
    top->resetTimeCounter();
    rig.advance(29.8);
    EXPECT_TRUE(waiting());
}

TEST_F(MessageBoxRulesTest, TheBackKeyOnTheMessageBox) {
    struct Case {
        const char* name;
        std::function<void(MessageBoxRulesTest&)> open;
        // What onKeyBack() returns. It is independent of `stillShown`: a wait uses the key and
        // stays, while a box without a code stays and leaves the key unused.
        bool used;
        bool stillShown;
    };
    const Case cases[] = {
        {"waiting", [](MessageBoxRulesTest& t) { t.top->showProcess(); }, true, true},
        {"input, no code",
         [](MessageBoxRulesTest& t) {
             t.top->dialogShow();
             t.box->reset();
             t.box->enableEditText(true, "name", engine::Color3(255, 255, 255));
         },
         true, false},
        {"input with code 128 on screen",
         [](MessageBoxRulesTest& t) {
             // The same kind of input as the case before, but with code 128 on screen the key is
             // swallowed and the box stays.
             t.top->notificationFromServer(128, "full name", nullptr, nullptr, nullptr);
             t.box->enableEditText(true, "name", engine::Color3(255, 255, 255));
         },
         true, true},
        {"server 35",
         [](MessageBoxRulesTest& t) { t.top->notificationFromServer(35, nullptr, nullptr, nullptr); }, true,
         true},
        {"a shown box without a code", [](MessageBoxRulesTest& t) { t.top->dialogShow(); }, false, true},
        {"nothing open", [](MessageBoxRulesTest&) {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases leave the box open, and the next one has to start from a closed box without a
        // code.
        top->dialogHidden(-1);
        c.open(*this);
        EXPECT_EQ(top->onKeyBack(), c.used);
        EXPECT_EQ(boxShown(), c.stillShown);
    }
}

// Five boxes are open at once and each press closes one: VIP, chat, settings, invitation, player
// info. The sixth press finds nothing to close and returns false, leaving the key to the scene.
TEST_F(MessageBoxRulesTest, WithTheMessageBoxClosedTheBackKeyClosesTheFirstOpenBox) {
    BoxVip* vip = top->getBoxVip();
    BoxChat* chat = top->getBoxChat();
    BoxSetting* settings = top->getBoxSetting();
    BoxInvite* invite = top->getBoxInvite();
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    vip->showBoxVip(0, 3);
    chat->setVisible(true, false);
    top->showBoxSetting();
    top->inviteShow();
    top->showBoxPlayerInfo(StructPlayerInfo(), true);

    EXPECT_TRUE(top->onKeyBack());
    EXPECT_FALSE(vip->isVisible());
    EXPECT_TRUE(chat->isVisible());
    EXPECT_TRUE(top->onKeyBack());
    // The panel slides away.
    EXPECT_GT(chat->getBoxChatNew()->getInputPanel()->getNumberOfRunningActions(), 0u);
    // Unlike the other boxes, the chat stays visible until its panel has slid out, so the clock
    // has to move before it counts as closed.
    rig.advance(0.4);
    EXPECT_FALSE(chat->isVisible());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(settings->getPosition(), engine::Vec2(400, 720));
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_FALSE(invite->isVisible());
    EXPECT_EQ(invite->getPosition(), engine::Vec2(400, 720));
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(top->onKeyBack());
}

TEST_F(MessageBoxRulesTest, TheTickHidesTheBackdropOnceNoListedBoxIsOpen) {
    top->showBoxSetting();
    top->notificationInClient(2, nullptr, nullptr);
    // Closing the message box keeps the backdrop for the settings box, but closes that too.
    top->dialogHidden(-1);
    EXPECT_TRUE(blackLayerShown());
    EXPECT_FALSE(top->getBoxSetting()->isVisible());
    rig.advance(0.15);
    EXPECT_FALSE(blackLayerShown());

    // Closed with hideBoxSetting the backdrop waits for the tick; with the close button it goes
    // at once.
    top->showBoxSetting();
    top->hideBoxSetting();
    EXPECT_TRUE(blackLayerShown());
    rig.advance(0.15);
    EXPECT_FALSE(blackLayerShown());
    top->showBoxSetting();
    top->getBoxSetting()->btnCloseClicked();
    EXPECT_FALSE(blackLayerShown());

    // Any listed box keeps it.
    top->visibleBlackLayer(true);
    top->showBoxPlayerInfo(StructPlayerInfo(), false);
    // A full second, well beyond the 0.15 s in which the tick hides an unneeded backdrop, with the
    // player-info box alone to keep it.
    rig.advance(1);
    EXPECT_TRUE(blackLayerShown());
    top->hideBoxPlayerInfo();
    rig.advance(0.15);
    EXPECT_FALSE(blackLayerShown());
}
