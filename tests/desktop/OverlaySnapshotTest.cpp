// The overlay's notices as the window paints them: a server notice in its colour scrolling through
// the notice strip above the main screen, and a toast near the bottom, written to the snapshot
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "desktop/Snapshot.h"
#include "desktop/support/WorldBox.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tests/support/UnansweredNames.h"

namespace {

using snapshot_geometry::worldBox;
using testing_bytes::be32;

// Whether some pixel inside the node's box on screen has the colour, give or take `slack` a channel.
bool paintedIn(const desktop::Snapshot& snapshot, const engine::Node* node, engine::Color3 colour,
               int slack = 24) {
    // The node's box is measured upwards from the bottom of the 800 by 480 screen, while the
    // snapshot's rows count down from the top, so heights are turned round below. A box from y 100
    // to 130 is searched in rows 350 to 379.
    const engine::Rect box = worldBox(node);
    const engine::Vec2 low = box.origin;
    const engine::Vec2 high(box.origin.x + box.size.width, box.origin.y + box.size.height);
    const auto near = [slack](uint32_t channel, uint8_t wanted) {
        // The channels are made signed before subtracting, since an unsigned difference would
        // wrap. The limit itself is excluded: with a slack of 24, a difference of 23 passes and 24
        // does not.
        return std::abs(int(channel) - int(wanted)) < slack;
    };
    // Both loops are cut to the screen, so a node partly outside is searched only where it shows,
    // and one wholly outside gives false without reading a pixel.
    for (int y = std::max(0, int(480 - high.y)); y < std::min(480, int(480 - low.y)); ++y) {
        for (int x = std::max(0, int(low.x)); x < std::min(800, int(high.x)); ++x) {
            const uint32_t p = snapshot.pixel(x, y);
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; the top
            // byte is ignored. All three channels must match in the same pixel.
            if (near((p >> 16) & 0xFF, colour.r) && near((p >> 8) & 0xFF, colour.g) &&
                near(p & 0xFF, colour.b))
                return true;
        }
    }
    return false;
}

// The hub on its main screen, with the shipped pictures and texts.
void openMainScreen(engine::TestRig& rig) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    // No time passes after the switch, so callers advance the rig or draw a frame before they
    // paint.
    hub->replaceScene(kSceneMain, 0, "");
}

}  // namespace

TEST(OverlaySnapshot, ANoticeScrollsInItsColourAndAToastShowsBelow) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setBalanceFree(1250000);
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    hub->replaceScene(kSceneMain, 0, "");
    // The colour is packed as three groups of decimal digits, not as bytes: 255128000 reads as
    // 255, 128, 0, the orange looked for in the strip below.
    view_fixture::deliver(279, {{64, "Tonight's tournament starts at 20:00."}, {100, be32(255128000)}});
    // This message carries only a name; the toast's sentence is built around it.
    view_fixture::deliver(277, {{4, "bo_cheater"}});
    rig.advance(1.0);

    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/overlay-notice-toast.png");
    const NotificationLayer* strip = NotificationLayer::getInstance();
    // Exactly one notice must be running, which also makes the front() call below valid.
    ASSERT_EQ(strip->getRunning().size(), 1u);
    EXPECT_TRUE(paintedIn(snapshot, strip->getRunning().front().get(), engine::Color3(255, 128, 0)));
    const ToastLayer* toast = ToastLayer::getInstance();
    EXPECT_EQ(toast->getLabel()->getString(), "bo_cheater cannot be sent away from this table.");
    // The toast's text is white at the box's opacity.
    EXPECT_TRUE(paintedIn(snapshot, toast->getLabel(), engine::Color3(255, 255, 255), 64));
}

// The player box above the main screen, as the lobby opens it, and the invitation box with two
// rows, one already invited: every text legible on its picture.
TEST(OverlaySnapshot, ThePlayerBoxAndTheInvitationBoxReadOnTheirPictures) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    openMainScreen(rig);
    TopLayer* top = TopLayer::getInstance();
    StructPlayerInfo player;
    player.userName = "lan_pham";
    player.fullName = "Lan Pham";
    player.level = 12;
    player.balance = 1250000;
    player.goldBalance = 3400;
    // 36 wins and 12 losses make 48 games and a win rate of 75 percent, so neither label has to
    // deal with an empty record.
    player.winCounter = 36;
    player.loseCounter = 12;
    top->showBoxPlayerInfo(player, true);
    rig.advance(0.5);
    desktop::Snapshot shot;
    ASSERT_TRUE(shot.isValid());
    shot.paint(rig.draws());
    shot.writePng(TABLORA_SNAPSHOT_DIR "/overlay-player-box.png");
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    // The casts give the braced list a single element type, the node pointer that paintedIn takes.
    for (const engine::Node* label : {static_cast<const engine::Node*>(info->getLabelGames()),
                                      static_cast<const engine::Node*>(info->getLabelWinRate())})
        EXPECT_TRUE(paintedIn(shot, label, engine::Color3(255, 255, 0), 64));

    // The player box is hidden first so that it does not cover the invitation box.
    top->hideBoxPlayerInfo();
    top->inviteShow();
    BoxInvite* invite = top->getBoxInvite();
    invite->setData({{"Ann Le", "ann_01", "", 2, 3, 500000}, {"Bo Tran", "bo_02", "", 1, 9, 70}});
    // The tap invites the item with id 1, while the colour check further down reads the one with
    // id 0, so the picture holds both an invited row and an open one.
    ASSERT_TRUE(rig.tap(invite->getInviteItembyId(1).invite));
    rig.advance(0.5);
    desktop::Snapshot list;
    list.paint(rig.draws());
    list.writePng(TABLORA_SNAPSHOT_DIR "/overlay-invite-box.png");
    EXPECT_TRUE(paintedIn(list, invite->getInviteItembyId(0).money, engine::Color3(255, 255, 0), 64));
}

// The in-game top-up box above the main screen: the card page with a typed serial, and the
// exchange page with more offers than its view shows.
TEST(OverlaySnapshot, TheInGameTopUpBoxsTwoPages) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    openMainScreen(rig);
    TopLayer* top = TopLayer::getInstance();
    BoxRechacIngame* topUp = top->getBoxRechacInGame();
    // The page is chosen before the box is shown, so the card page is the one that appears.
    topUp->showNodeRechargeGold();
    top->showRechacInGame();
    rig.typeText(topUp->getSerialField(), "SER-10000001");
    rig.frame();
    desktop::Snapshot card;
    ASSERT_TRUE(card.isValid());
    card.paint(rig.draws());
    card.writePng(TABLORA_SNAPSHOT_DIR "/overlay-topup-card.png");
    EXPECT_TRUE(paintedIn(card, topUp->getSerialField(), engine::Color3(255, 255, 255), 64));
    EXPECT_TRUE(paintedIn(card, topUp->getOperator(0)->getChildByTag(BoxRechacIngame::kCaptionTag),
                          engine::Color3(255, 255, 0), 64));

    topUp->showNodeRechargeXu();
    topUp->setListExchangeRubToCoin({{"X100K", 100000, 1000},
                                     {"X500K", 500000, 5500},
                                     {"X1M", 1000000, 12000},
                                     {"X2M", 2000000, 25000},
                                     {"X5M", 5000000, 70000}});
    // The rows are made from the list set just before, so this call has to follow it.
    topUp->showExchangeItems();
    rig.advance(0.2);
    desktop::Snapshot offers;
    offers.paint(rig.draws());
    offers.writePng(TABLORA_SNAPSHOT_DIR "/overlay-topup-exchange.png");
    // The offers past the view's right edge are clipped away.
    const std::vector<engine::Node*>& rows = topUp->getOfferView()->getContainer()->getChildren();
    // The fixed indexes below need all five offers. The first must be in view and the last outside
    // it, which shows that the view clips instead of shrinking its rows to fit.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(topUp->getOfferView()->isNodeVisible(rows[0]));
    EXPECT_FALSE(topUp->getOfferView()->isNodeVisible(rows[4]));
}

// The jackpot popup's winners, then a table jackpot's celebration.
TEST(OverlaySnapshot, TheJackpotWinnersAndATableJackpot) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    openMainScreen(rig);
    TopLayer* top = TopLayer::getInstance();
    // Each winner has five fields parted by bars. The amounts are expected with dots between
    // thousands, so 1234567 is looked up as 1.234.567 and 98000 as 98.000.
    view_fixture::deliver(214,
                          {{64, "1700000000|ann_tran|1234567|500|20000!1700003600|binh_le|98000|100|5000"}});
    rig.advance(1.0);
    ASSERT_NE(top->getBoxHuInGame(), nullptr);
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/overlay-jackpot-winners.png");
    std::vector<std::string> texts = rig.drawnTexts();
    for (const char* text : {"binh_le", "ann_tran", "1.234.567", "98.000", "20.000"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The popup gets a second to go away, so its texts and pictures are not mixed with those of
    // the celebration.
    top->hideBoxHu();
    rig.advance(1.0);

    top->noHuInGame(2500000);
    // By three seconds the celebration must show the full amount, since only the complete text
    // 2.500.000 is accepted.
    rig.advance(3.0);
    desktop::Snapshot effect;
    effect.paint(rig.draws());
    effect.writePng(TABLORA_SNAPSHOT_DIR "/overlay-jackpot-table.png");
    texts = rig.drawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2.500.000"), texts.end());
    const std::vector<std::string> pictures = rig.drawnPictures();
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "img_starhuingame.png"), pictures.end());
    // A match at position 0 means the name begins with the prefix, so any picture of that family
    // will do.
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                            [](const std::string& p) { return p.rfind("img_hurub", 0) == 0; }));
}

// The message box wraps its text at the box's width, above its input field and inside its body,
// and a box of three lines grows by its steps to hold them.
TEST(OverlaySnapshot, TheMessageBoxWrapsItsTextAtItsWidthAboveItsInput) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    openMainScreen(rig);
    TopLayer* top = TopLayer::getInstance();
    // The password request is used only to open a message box that has an input field; its two
    // callbacks do nothing because the test never confirms or cancels.
    top->forgetPassword([](std::string) {}, [] {});
    rig.advance(0.5);
    desktop::Snapshot input;
    ASSERT_TRUE(input.isValid());
    input.paint(rig.draws());
    input.writePng(TABLORA_SNAPSHOT_DIR "/overlay-message-input.png");
    BoxDialog* box = top->getBoxDialog();
    // The same label is read again after the second message: setMessenger changes the text of this
    // label, so the pointer taken here serves both halves of the test.
    const engine::Label* message = box->getMessageLabel();
    EXPECT_EQ(message->getStringNumLines(), 2u) << "the text fills the box's width, not half of it";
    const engine::Rect text = worldBox(message);
    const engine::Rect field = worldBox(box->getEditField());
    // Heights grow upwards, so the lower edge of the text must lie above the upper edge of the
    // field.
    EXPECT_GT(text.origin.y, field.origin.y + field.size.height) << "the text stands above the input";

    // The input field is switched off before the longer text is set, so the second half measures a
    // box with a message alone.
    box->enableEditText(false, "", engine::Color3(255, 255, 255));
    box->setMessenger(
        "Your account is locked for today after five wrong passwords. Ask for a new password, "
        "or call the hotline to have it opened again before then.",
        engine::Color3(255, 255, 255));
    rig.advance(0.2);
    desktop::Snapshot three;
    three.paint(rig.draws());
    three.writePng(TABLORA_SNAPSHOT_DIR "/overlay-message-three-lines.png");
    EXPECT_EQ(message->getStringNumLines(), 3u);
    const engine::Rect lines = worldBox(message);
    EXPECT_LE(lines.size.width, 509.6f + 1);
    EXPECT_GT(lines.size.width, 400.0f);
}
