// What initScene builds at each of the five tables: the pictures by room level and money kind,
// the z-order of buttons and pools, first visibility and captions, the pools, the bet box on the
// overlay, and at Ta La 8 the U chooser and the waiting holder without chat badge or sit button.
#include <gtest/gtest.h>

#include <string>

#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "support/SheddingTables.h"

using namespace shedding_test;

namespace {

// Opens each table and compares the screen it builds with expected values, then works the level
// chooser of Ta La 8 by touch. Room level, top-up status and game id live in the UserInfo
// singleton and are set before open(), because the screen is built from them. The checks read the
// element pointers in SheddingScreen, where a null pointer means that the table lacks that
// element. The chooser tests let time run after showBox() before they touch the box, and read the
// outcome from the connection's message queue.
class SheddingScreenTest : public SheddingTables {
public:
    // Gives the text of the first direct child that is a label, or an empty string if the button
    // has none. Labels nested deeper are not searched.
    static std::string caption(const engine::Node* button) {
        for (const engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<const engine::Label*>(child))
                return label->getString();
        }
        return "";
    }
    // Looks the text up by its key, so the expectations follow the text file and need no change
    // when a wording does.
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
};

}  // namespace

TEST_F(SheddingScreenTest, EachTableBuildsItsElementTable) {
    struct Expect {
        int gameId;
        int z;
        size_t cards;
        size_t pool;
        const char* leftCaption;
        const char* rightCaption;
        bool quickPlay;
        // Also decides whether the turn number exists; the two are built together.
        bool passHint;
        // Also decides whether the result glow exists.
        bool drawPile;
        // Also stands for the sit button: Ta La 8, the one table without a badge, has no sit
        // button either.
        bool chatBadge;
        // Also stands for the waiting holder, which only the table with the chooser has.
        bool chooser;
        float deckScale;
        float clockY;
    };
    // Indexed by the Table value, so the rows must keep the order Sam, TLMN, TLMN123, Ta La, Ta La
    // 8. Sam has the captions the other way round from tien len: playing cards is on the left.
    const Expect expects[] = {
        {12, 990, 52, 15, "txt_gaming_put_card", "txt_gaming_cancel_turn", true, true, false, true, false,
         0.6f, 180},
        {16, 990, 52, 10, "txt_gaming_cancel_turn", "txt_gaming_put_card", true, true, false, true, false,
         0.6f, 180},
        {20, 900, 52, 10, "txt_gaming_cancel_turn", "txt_gaming_put_card", true, false, false, true, false,
         0.6f, 180},
        {15, 990, 60, 10, "txt_gaming_eat_card", "txt_gaming_put_card", false, false, true, true, false,
         0.45f, 240},
        {22, 990, 60, 10, "txt_gaming_eat_card", "txt_gaming_put_card", false, false, true, false, true,
         0.45f, 240},
    };
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        const Expect& e = expects[t];
        // Set anew before each table, since opening one may overwrite it. The first four must
        // replace 22 with their own id, and the last must leave it alone. The id also names the
        // centre picture, such as img_bg_center_12.png for Sam.
        UserInfo::getInstance()->setGameId(22);
        SheddingScene* table = open(t);
        const SheddingScreen& s = table->screen();
        // Ta La 8 keeps the hub's game id.
        EXPECT_EQ(UserInfo::getInstance()->getGameId(), e.gameId);
        EXPECT_EQ(s.centre->getShownPicture(), "img_bg_center_" + std::to_string(e.gameId) + ".png");
        EXPECT_EQ(s.centre->getParent(), s.background);
        // These share one z-order, 900 at TLMN123 and 990 elsewhere. The first free sprite and
        // label stand for their pools.
        const std::vector<engine::Node*> onTop = {s.exit, s.stakePlate,      s.setting,       s.chat,
                                                  s.left, s.right,           s.sort,          s.ready,
                                                  s.bet,  s.sprites.free[0], s.labels.free[0]};
        for (const engine::Node* node : onTop) {
            EXPECT_EQ(node->getZOrder(), e.z);
        }
        EXPECT_EQ(table->cardPool().size(), e.cards);
        EXPECT_EQ(s.sprites.free.size(), e.pool);
        EXPECT_EQ(s.labels.free.size(), e.pool);
        // The slot array has five entries at each table, but only slots below the variant's seat
        // count get a rank sign. At a four-seat table slot 4 must hold null.
        for (int seat = 0; seat < 5; ++seat) {
            WSprite* sign = table->seatSlots()[static_cast<size_t>(seat)].rankSign;
            EXPECT_EQ(sign != nullptr, seat < table->variant().seats);
            if (sign) {
                EXPECT_FALSE(sign->isVisible());
            }
        }
        EXPECT_EQ(s.leftCaption->getString(), text(e.leftCaption));
        EXPECT_EQ(s.rightCaption->getString(), text(e.rightCaption));
        EXPECT_EQ(caption(s.bet), text("txt_three_tree_setting_bets"));
        EXPECT_FALSE(s.bet->isVisible());
        EXPECT_EQ(s.quickPlay != nullptr, e.quickPlay);
        if (s.quickPlay) {
            EXPECT_FALSE(s.quickPlay->isVisible());
        }
        EXPECT_EQ(s.passHint != nullptr, e.passHint);
        EXPECT_EQ(s.turnNumber != nullptr, e.passHint);
        EXPECT_EQ(s.drawPile != nullptr, e.drawPile);
        EXPECT_EQ(table->getResultGlow() != nullptr, e.drawPile);
        EXPECT_EQ(s.chatBadge != nullptr, e.chatBadge);
        EXPECT_EQ(s.sit != nullptr, e.chatBadge);
        if (s.sit) {
            EXPECT_FALSE(s.sit->isVisible());
            EXPECT_EQ(caption(s.sit), text("txt_join_to_play"));
            // A watcher's seat widget stands over that corner: the button is in front of it.
            EXPECT_EQ(s.sit->getZOrder(), e.z);
        }
        EXPECT_EQ(s.chooser != nullptr, e.chooser);
        EXPECT_EQ(s.waitHolder != nullptr, e.chooser);
        if (s.chooser) {
            EXPECT_FALSE(s.chooser->isVisible());
            EXPECT_EQ(s.chooser->getZOrder(), 500);
            EXPECT_EQ(s.chooser->getPosition(), engine::Vec2(400, 240));
            EXPECT_EQ(s.waitHolder->getTag(), 100);
            EXPECT_EQ(s.waitHolder->getZOrder(), 100);
            EXPECT_FALSE(s.waitHolder->isVisible());
        }
        EXPECT_FLOAT_EQ(s.deckCount->getScale(), e.deckScale);
        EXPECT_EQ(s.deckCount->getZOrder(), 200);
        EXPECT_EQ(s.readyClock->getPosition(), engine::Vec2(400, e.clockY));
        EXPECT_EQ(s.readyNumber->getString(), "5");
        EXPECT_EQ(table->getBetBox()->getParent(), TopLayer::getInstance());
        // The art tags start at 0; the first frame gives the Sam buttons their art between games.
        EXPECT_EQ(s.left->getTag(), t == kSam ? 4 : 0);
        EXPECT_EQ(s.right->getTag(), t == kSam ? 2 : 0);
    }
}

TEST_F(SheddingScreenTest, PicturesFollowTheRoomLevelAndTheMoneyKind) {
    struct Case {
        int roomLevel;
        const char* background;
        const char* plate;
        const char* drawPile;
    };
    // The three pictures do not change together: level 5 shares its background and plate with
    // level 2, levels 1 and 3 share the plate, and only level 3 has the other draw pile.
    const Case cases[] = {
        {1, "img_table_bg_1.png", "img_balance_chip_bg.png", "img_tala_loc.png"},
        {2, "img_table_bg_2.png", "img_balance_xu_bg.png", "img_tala_loc.png"},
        {3, "img_table_bg_3.png", "img_balance_chip_bg.png", "img_tala_loc1.png"},
        {5, "img_table_bg_2.png", "img_balance_xu_bg.png", "img_tala_loc.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomLevel);
        UserInfo::getInstance()->setRoomLevel(c.roomLevel);
        SheddingScene* table = open(kTala);
        EXPECT_EQ(table->screen().background->getShownPicture(), c.background);
        EXPECT_EQ(table->screen().stakePlate->getShownPicture(), c.plate);
        EXPECT_EQ(table->screen().drawPile->getShownPicture(), c.drawPile);
    }
}

TEST_F(SheddingScreenTest, TheTopBarStandsByItsPicturesAndTheAddMoneyButtonByTheTopUpStatus) {
    // The top-up status may change only the button's visibility; the positions below must be the
    // same for both values.
    for (uint8_t status : {0, 1}) {
        UserInfo::getInstance()->setRechacInGameStatus(status);
        SheddingScene* table = open(kSam);
        const SheddingScreen& s = table->screen();
        EXPECT_EQ(s.addMoney->isVisible(), status != 0);
        // Exit 56 x 56 at the top left corner, the 180-wide plate right of it, settings at the
        // top right and chat left of it.
        EXPECT_EQ(s.exit->getPosition(), engine::Vec2(31, 449));
        // Taken as centres, the positions join up: the exit button ends at 31 + 28 = 59, and the
        // plate begins at 149 - 90 = 59.
        EXPECT_EQ(s.stakePlate->getPosition(), engine::Vec2(149, 459));
        EXPECT_EQ(s.addMoney->getPosition(), engine::Vec2(264, 460));
        EXPECT_EQ(s.setting->getPosition(), engine::Vec2(769, 449));
        EXPECT_EQ(s.chat->getPosition(), engine::Vec2(717, 449));
        EXPECT_EQ(s.stakeLabel->getString(), "0");
        EXPECT_EQ(s.tableNumber->getString(), "#123");
        EXPECT_FALSE(s.chatBadge->isVisible());
    }
}

TEST_F(SheddingScreenTest, TheOpenChooserSwallowsATouchOnTheTableUnderIt) {
    SheddingScene* table = open(kTala8);
    BoxXuongU* chooser = table->screen().chooser;
    chooser->showBox();
    rig.advance(0.5);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->getPosition(), engine::Vec2(400, 240));
    // The deck count label's place, under the box: only the box claims the touch.
    rig.touchDown(engine::Vec2(440, 180));
    // Copied by value, so the box's listener can still be compared after this touch has ended and
    // the box has closed.
    const auto claimers = rig.stage().input().claimersOf(0);
    ASSERT_EQ(claimers.size(), 1u);
    EXPECT_TRUE(claimers[0]->isSwallowTouches());
    rig.touchUp(engine::Vec2(440, 180));
    // Closed, the touch goes on to the table.
    chooser->closeBox();
    rig.touchDown(engine::Vec2(440, 180));
    // Other listeners may claim this touch, or none at all; only the box's own must be absent.
    for (engine::TouchListener* claimer : rig.stage().input().claimersOf(0)) {
        EXPECT_NE(claimer, claimers[0]);
    }
    rig.touchUp(engine::Vec2(440, 180));
}

TEST_F(SheddingScreenTest, TheChooserSendsTheChosenLevelAndCloses) {
    SheddingScene* table = open(kTala8);
    BoxXuongU* chooser = table->screen().chooser;
    struct Case {
        int choice;  // -1: none chosen
        uint8_t level;
    };
    // The level sent is 12 plus the index of the choice: 5 gives 17 and 2 gives 14. With no choice
    // made, the first button counts as chosen and 12 is sent.
    for (const Case& c : {Case{-1, 12}, Case{5, 17}, Case{2, 14}}) {
        SCOPED_TRACE(c.level);
        // Disconnecting first leaves the queue with just the message this case sends, which the
        // size check below relies on.
        MpClientManager::getInstance()->disconnect(false);
        chooser->showBox();
        rig.advance(0.5);
        if (c.choice >= 0) {
            ASSERT_TRUE(rig.tap(chooser->getChoiceButton(c.choice)));
        }
        for (int i = 0; i < BoxXuongU::kChoices; ++i) {
            // Exactly one button shows the chosen picture. The maximum turns -1 into 0, so the
            // first button is expected to be marked when nothing was tapped.
            EXPECT_EQ(chooser->getChoiceButton(i)->getShownPicture(),
                      i == std::max(c.choice, 0) ? "button_choose_xuong2.png" : "button_choose_xuong1.png");
        }
        ASSERT_TRUE(rig.tap(chooser->getConfirmButton()));
        // Checked without advancing time: the box is hidden as soon as the confirm tap is handled.
        EXPECT_FALSE(chooser->isVisible());
        const auto& sent = MpClientManager::getInstance()->getQueuedMessages();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.back()->getType(), 180u);
        uint8_t level = 0;
        EXPECT_TRUE(sent.back()->getUInt8(21, level));
        EXPECT_EQ(level, c.level);
    }
    // The choices stand in two rows of three over the dim layer, the confirm button below them.
    EXPECT_EQ(chooser->getChoiceButton(0)->getPosition(), engine::Vec2(-160, 72));
    EXPECT_EQ(chooser->getChoiceButton(5)->getPosition(), engine::Vec2(160, 22));
    EXPECT_EQ(chooser->getConfirmButton()->getPosition(), engine::Vec2(0, -74));
    // Read after the last case has closed the box, when the dim layer must be fully transparent.
    EXPECT_EQ(chooser->getDimLayer()->getOpacity(), 0);
}
