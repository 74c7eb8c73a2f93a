// The ranking screens' cell on the test rig: the category button's and the heading cell's icons
// and texts by code, the medals, the money and number rows with the play-time forms, and the
// guarded double jump of the button's icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/TopItem.h"

namespace {

// Builds the ranking cell in its three forms and reads back its pictures, texts and places: a
// category button from a code, a heading from a StructTop_Header, and a player's row from a rank
// and a value, made through row(). A cell is complete when create returns, so the first four tests
// never put one into a scene; only the jump needs a running scene and passing time. The cells take
// their texts from strings.xml, which SetUp therefore loads before any is created.
class TopItemTest : public ::testing::Test {
protected:
    void SetUp() override { WXmlReader::getInstance()->preload("strings.xml"); }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    static TopItem* row(int rank, int value, int kind, bool alternative = false, bool far = false,
                        bool duration = false, bool noValue = false) {
        // create takes noValue before the other three flags, while row() has it last because it is
        // the rarest. All four are bools, so a swapped pair would compile without a word.
        return TopItem::create(rank, 3, "Lan Pham", "", value, kind, noValue, alternative, far, duration);
    }

    engine::TestRig rig;
};

}  // namespace

TEST_F(TopItemTest, TheButtonAndTheHeadingCellShowTheIconAndTextOfTheirCode) {
    const struct {
        unsigned char code;
        const char* buttonIcon;
        const char* buttonKey;
        const char* headingIcon;
        std::string headingText;
    } kCases[] = {
        {100, "img_gamesicon_0.png", "txt_top_title_balance_top", "img_gamesicon_-3.png",
         text("txt_top_title_balance")},
        {101, "img_gamesicon_-1.png", "txt_top_title_level_item_top", "img_gamesicon_-2.png",
         text("txt_top_title_level_item")},
        {102, "img_gamesicon_-1.png", "txt_top_title_balance_normal_top", "img_gamesicon_-1.png",
         text("txt_top_title_balance_normal")},
        {103, "img_gamesicon_-3.png", "txt_top_title_time_item_top", "img_gamesicon_-3.png",
         text("txt_top_title_level_time")},
        {16, "img_gamesicon_16.png", "txt_game_16_name_top", "img_gamesicon_16.png",
         text("txt_top_pre_name") + text("txt_game_16_name")},
    };
    for (const auto& c : kCases) {
        // Without the cast the trace would print the code as a character.
        SCOPED_TRACE(static_cast<int>(c.code));
        TopItem* button = TopItem::create(c.code, true);
        EXPECT_EQ(button->getimageNameNow(), "img_bg_topitem_left.png");
        EXPECT_EQ(button->getGameID(), c.code);
        EXPECT_TRUE(button->getCanChangeColor());
        EXPECT_EQ(button->getIcon()->getimageNameNow(), c.buttonIcon);
        EXPECT_FLOAT_EQ(button->getIcon()->getScale(), 0.5f);
        EXPECT_EQ(button->getTitle()->getTextKey(), c.buttonKey);
        EXPECT_EQ(button->getTitle()->getString(), text(c.buttonKey));
        // Both sides of the comparison above come from the same lookup, so two empty texts would
        // pass it; this makes sure there is something to show.
        EXPECT_FALSE(button->getTitle()->getString().empty());
        // The flag is not used: a button always starts unselected.
        EXPECT_EQ(button->getTitle()->getColor(), engine::Color3::white());

        TopItem* heading = TopItem::create(StructTop_Header{c.code, "Season one"}, false);
        EXPECT_EQ(heading->getimageNameNow(), "img_bgtopitem.png");
        EXPECT_FALSE(heading->getCanChangeColor());
        EXPECT_EQ(heading->getIcon()->getimageNameNow(), c.headingIcon);
        EXPECT_EQ(heading->getTitle()->getString(), c.headingText);
        EXPECT_EQ(heading->getNameLabel()->getString(), "Season one");
        EXPECT_EQ(heading->getCup()->getimageNameNow(), "icon_top1.png");
    }
    // The wide heading cell moves its cup right, and the name follows it.
    TopItem* narrow = TopItem::create(StructTop_Header{16, "Tien Len"}, false);
    TopItem* wide = TopItem::create(StructTop_Header{16, "Tien Len"}, true);
    const float width = wide->getContentSize().width;
    // Both cells are measured with the wide one's width, so the flag must not change the cell's
    // size. At a width of 800 the cup would stand at 370 in the narrow form and at 570 in the wide
    // one.
    EXPECT_FLOAT_EQ(narrow->getCup()->getPositionX(), width / 2 - 30);
    EXPECT_FLOAT_EQ(wide->getCup()->getPositionX(), width - 230);
    EXPECT_FLOAT_EQ(wide->getNameLabel()->getPositionX(),
                    wide->getCup()->getPositionX() + wide->getCup()->getContentSize().width / 2 + 30);
}

TEST_F(TopItemTest, RanksOneToThreeShowTheirMedalsAndTheFourthThePlainMedalWithItsNumber) {
    const struct {
        int rank;
        const char* medal;
        // Null means that the cell must have no number label at all, not an empty one.
        const char* number;
    } kCases[] = {
        {1, "icon_top1.png", nullptr},  {2, "icon_top2.png", nullptr},    {3, "icon_top3.png", nullptr},
        {4, "icon_topnormal.png", "4"}, {27, "icon_topnormal.png", "27"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rank);
        TopItem* item = row(c.rank, 10, TopItem::kNumberRow);
        EXPECT_EQ(item->getMedal()->getimageNameNow(), c.medal);
        if (c.number) {
            ASSERT_NE(item->getMedalNumber(), nullptr);
            EXPECT_EQ(item->getMedalNumber()->getString(), c.number);
        } else {
            EXPECT_EQ(item->getMedalNumber(), nullptr);
        }
        EXPECT_EQ(item->getNameLabel()->getString(), "Lan Pham");
    }
}

TEST_F(TopItemTest, APlayTimeShowsDaysHoursOrMinutesInTwoDigitTexts) {
    const struct {
        int seconds;
        std::string shown;
        const char* english;
    } kCases[] = {
        {90061, TextFormat::fill(text("txt_top_item_has_day"), "01", "01", "01"), "01 days 01 h 01 min"},
        {3660, TextFormat::fill(text("txt_top_item_hasnot_day"), "01", "01"), "01 h 01 min"},
        {59, TextFormat::fill(text("txt_top_item_has_minute"), "00"), "00 min"},
        {10 * 86400 + 23 * 3600 + 59 * 60 + 59,
         TextFormat::fill(text("txt_top_item_has_day"), "10", "23", "59"), "10 days 23 h 59 min"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        TopItem* item = row(1, c.seconds, TopItem::kNumberRow, false, false, true);
        EXPECT_EQ(item->getValueLabel()->getString(), c.shown);
        // The expected text is filled from the same strings the cell uses, so a wrong template
        // would pass the check above. Comparing it with plain English covers strings.xml itself.
        EXPECT_EQ(c.shown, c.english);
        // The caption is still created for a play time and only hidden, so here it is not null,
        // unlike in a money row.
        EXPECT_FALSE(item->getCaption()->isVisible());
        EXPECT_EQ(item->getValueLabel()->getAnchorPoint(), engine::Vec2(1, 0.5f));
        // A plain number would stand at 495. The longer play time is moved 85 to the right, to
        // 580, and anchored at its right end, so it grows to the left.
        EXPECT_FLOAT_EQ(item->getValueLabel()->getPositionX(), 490 + 5 + 85);
    }
    // Two digits are a minimum and not a limit: longer numbers pass through whole.
    EXPECT_EQ(TopItem::itos(5), "05");
    EXPECT_EQ(TopItem::itos(123), "123");
}

TEST_F(TopItemTest, MoneyRowsShowTheirCurrencyAndNumberRowsTheirCaption) {
    TopItem* chips = row(1, 1234567, TopItem::kMoneyRow);
    EXPECT_EQ(chips->getCurrencyIcon()->getimageNameNow(), "img_task_2.png");
    EXPECT_EQ(chips->getValueLabel()->getString(), "1.234.567");
    EXPECT_EQ(chips->getValueLabel()->getColor(), engine::Color3(255, 255, 0));
    const WSprite* icon = chips->getCurrencyIcon();
    // The row is laid out from the right: with an icon 30 wide, the icon stands at 560 and the
    // value at 560 - 15 - 10 = 535.
    EXPECT_FLOAT_EQ(icon->getPositionX(), 590 - icon->getContentSize().width);
    EXPECT_FLOAT_EQ(chips->getValueLabel()->getPositionX(),
                    icon->getPositionX() - icon->getContentSize().width / 2 - 10);
    EXPECT_EQ(chips->getCaption(), nullptr);
    // The alternative flag depends on the kind: in a money row it selects the other currency
    // picture, in a number row it turns Level into EXP.
    EXPECT_EQ(row(1, 500, TopItem::kMoneyRow, true)->getCurrencyIcon()->getimageNameNow(), "img_task_1.png");

    const struct {
        bool alternative;
        bool far;
        const char* caption;
        float x;
    } kNumbers[] = {{false, false, "Level:", 490}, {true, false, "EXP:", 490}, {true, true, "EXP:", 650}};
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(c.caption);
        TopItem* item = row(2, 42, TopItem::kNumberRow, c.alternative, c.far);
        EXPECT_EQ(item->getCaption()->getString(), c.caption);
        EXPECT_TRUE(item->getCaption()->isVisible());
        EXPECT_FLOAT_EQ(item->getCaption()->getPositionX(), c.x);
        EXPECT_EQ(item->getValueLabel()->getString(), "42");
        // The value is placed from the caption's position and not from its width, so it stands at
        // 495 or 655 whatever the caption says.
        EXPECT_FLOAT_EQ(item->getValueLabel()->getPositionX(), c.x + 5);
        EXPECT_EQ(item->getCurrencyIcon(), nullptr);
    }
    // No value: the medal, the picture and the name only; other kinds add nothing either.
    for (TopItem* bare : {row(1, 42, TopItem::kNumberRow, false, false, false, true), row(1, 42, 7)}) {
        EXPECT_EQ(bare->getValueLabel(), nullptr);
        EXPECT_EQ(bare->getCaption(), nullptr);
        EXPECT_NE(bare->getAvatar(), nullptr);
    }
}

TEST_F(TopItemTest, TwoEffectCallsWithinSixTenthsOfASecondPlayOneDoubleJump) {
    engine::Scene* screen = engine::Scene::create();
    // The icon's jump is an action, which moves on only in a scene the stage is running.
    rig.stage().replaceScene(screen);
    TopItem* button = TopItem::create(100, false);
    screen->addChild(button);
    rig.frame();
    WSprite* icon = button->getIcon();
    const engine::Vec2 home = icon->getPosition();
    button->runEffect();
    EXPECT_TRUE(button->isEffectRunning());
    // Halfway through the first of two jumps of 0.3 s each, where the icon is well above its
    // place.
    rig.advance(0.15);
    EXPECT_GT(icon->getPositionY(), home.y);
    rig.advance(0.25);
    // The second call, 0.4 s in, changes nothing: the second jump goes on.
    button->runEffect();
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);
    // 0.45 s in, the middle of the second jump.
    rig.advance(0.05);
    EXPECT_GT(icon->getPositionY(), home.y);
    rig.advance(0.2);
    // 0.65 s after the first call the effect is over. Had the second call started it again at 0.4
    // s, it would be only 0.25 s old and still running.
    EXPECT_FALSE(button->isEffectRunning());
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    // The icon must land exactly where it began; a small remainder would add up over repeated
    // effects and let it drift.
    EXPECT_EQ(icon->getPosition(), home);
    // Once it has ended, the next call plays it again.
    button->runEffect();
    EXPECT_TRUE(button->isEffectRunning());
    // Cells without an icon have no effect to play.
    TopItem* plain = row(1, 1, TopItem::kNumberRow);
    plain->runEffect();
    EXPECT_FALSE(plain->isEffectRunning());
}
