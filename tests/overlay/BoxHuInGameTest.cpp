// The jackpot popup: the winners face filled from the server's list (newest first, numbers with
// dots, short and over-long records), the rules face over the winners, and its close.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "kit/TextFormat.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;

namespace {

std::string stamp(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return TextFormat::fill("  %02d/%02d  -  %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_hour,
                            local.tm_min);
}

class BoxHuInGameTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        jackpot = BoxHuInGame::create();
        rig.scene()->addChild(jackpot);
    }
    // The row's labels as shown: the text of a visible label, "-" for a hidden one.
    std::vector<std::string> row(int r) const {
        std::vector<std::string> out;
        for (int c = 0; c < BoxHuInGame::kColumns; ++c) {
            const engine::Label* label = jackpot->getWinnerLabel(r, c);
            out.push_back(label->isVisible() ? label->getString() : "-");
        }
        return out;
    }
    using Row = std::vector<std::string>;
    BoxHuInGame* jackpot = nullptr;
};

TEST_F(BoxHuInGameTest, TheLastRecordFillsTheFirstRowWithDottedNumbers) {
    jackpot->showArchievement("100|ann|1234567|0|5!200|binh|2000|abc|4294967296");
    EXPECT_EQ(row(0), (Row{stamp(200), "binh", "2.000", "0", "4.294.967.295"}));
    EXPECT_EQ(row(1), (Row{stamp(100), "ann", "1.234.567", "0", "5"}));
    EXPECT_EQ(row(2), (Row{"-", "-", "-", "-", "-"}));
    EXPECT_EQ(jackpot->getTabPicture()->getShownPicture(), "btn_archievement_huingame.png");
    EXPECT_FALSE(jackpot->getRulesPicture()->isVisible());

    // An empty list changes no label; a record of two fields only its first two.
    jackpot->showArchievement("");
    EXPECT_EQ(row(0), (Row{stamp(200), "binh", "2.000", "0", "4.294.967.295"}));
    jackpot->showArchievement("x|cuong");
    EXPECT_EQ(row(0), (Row{stamp(0), "cuong", "2.000", "0", "4.294.967.295"}));
    EXPECT_EQ(row(1), (Row{stamp(100), "ann", "1.234.567", "0", "5"}));
}

TEST_F(BoxHuInGameTest, TheRulesFaceCoversTheWinnersUntilTheNextList) {
    jackpot->showArchievement("100|ann|10|20|30");
    jackpot->showHelp(9);
    EXPECT_TRUE(jackpot->getRulesPicture()->isVisible());
    EXPECT_EQ(jackpot->getRulesPicture()->getShownPicture(), "img_thele_game_9.png");
    EXPECT_EQ(jackpot->getTabPicture()->getShownPicture(), "btn_help_huingame.png");
    jackpot->showHelp(12);
    EXPECT_EQ(jackpot->getRulesPicture()->getShownPicture(), "img_thele_game_12.png");
    jackpot->showArchievement("");
    EXPECT_FALSE(jackpot->getRulesPicture()->isVisible());
    EXPECT_EQ(row(0), (Row{stamp(100), "ann", "10", "20", "30"}));
}

// More than ten records keeps the newest ten; more than five fields the first five.
TEST_F(BoxHuInGameTest, AnOverLongOrMalformedListFillsTheGridOnly) {
    std::string list;
    for (int k = 1; k <= 14; ++k)
        list += std::to_string(k) + "|p" + std::to_string(k) + "|1|2|3|4|5|6!";
    list += "!|||!";
    jackpot->showArchievement(list);
    // "|||" is three empty fields (no piece after the last separator); "" is a record of none.
    EXPECT_EQ(row(0), (Row{stamp(0), "", "0", "-", "-"}));
    EXPECT_EQ(row(1), (Row{"-", "-", "-", "-", "-"}));
    for (int r = 2; r < BoxHuInGame::kRows; ++r) {
        const std::string k = std::to_string(16 - r);
        EXPECT_EQ(row(r), (Row{stamp(16 - r), "p" + k, "1", "2", "3"})) << r;
    }
}

TEST_F(BoxHuInGameTest, SplitKeepsEmptyPiecesButNoTrailingOne) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(BoxHuInGame::split("", '|'), Pieces{});
    EXPECT_EQ(BoxHuInGame::split("a|b|", '|'), (Pieces{"a", "b"}));
    EXPECT_EQ(BoxHuInGame::split("|a||b", '|'), (Pieces{"", "a", "", "b"}));
}

// From the table's jackpot icon: the rules of the current game, and the close button folds the
// popup away and removes it.
TEST_F(BoxHuInGameTest, TheOverlayOpensTheRulesAndTheCloseRemovesThePopup) {
    UserInfo::getInstance()->setGameId(12);
    top->showHelpHuInGame();
    BoxHuInGame* popup = top->getBoxHuInGame();
    ASSERT_NE(popup, nullptr);
    rig.advance(0.6);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f);
    const engine::Size size = popup->getContentSize();
    const engine::Vec2 middle = popup->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_NEAR(middle.x, 400, 0.01);
    EXPECT_NEAR(middle.y, 240, 0.01);
    EXPECT_EQ(popup->getRulesPicture()->getShownPicture(), "img_thele_game_12.png");
    ASSERT_TRUE(rig.tap(popup->getCloseButton()));
    rig.advance(0.6);
    EXPECT_EQ(top->getBoxHuInGame(), nullptr);
}

}  // namespace
