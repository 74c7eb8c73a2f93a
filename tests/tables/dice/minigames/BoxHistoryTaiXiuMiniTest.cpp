// The Tai Xiu game detail box as tables of fixtures: the rows and the list's height, the times, the
// player's own rows in green on either side, the columns' totals, records and dice that do not read,
// the winning side's blinking and the close.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"

namespace {

// The colour of a row that is not the player's own. Own rows are checked only as differing from
// it, so the exact green can change without breaking a test.
const engine::Color3 kWhite(255, 255, 255);

// `count` records of a side: "name<i>,<first>,<second>,<seconds>;".
std::string records(const std::string& prefix, int count, uint64_t first = 1000, uint64_t second = 2000) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + "," + std::to_string(first) + "," + std::to_string(second) +
                "," + std::to_string(25200 + i) + ";";
    return text;
}

class BoxHistoryTaiXiuMiniTest : public ::testing::Test {
public:
    // Every test starts with a new box on the rig's scene. The player's full name becomes "me",
    // which the names made by records() never match, so only hand-written records can be the
    // player's own.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        box = BoxHistoryTaiXiuMini::create();
        rig.scene()->addChild(box);
        box->setPosition(400, 240);
        UserInfo::getInstance()->setFullName("me");
    }
    engine::TestRig rig;
    BoxHistoryTaiXiuMini* box = nullptr;
};

}  // namespace

TEST_F(BoxHistoryTaiXiuMiniTest, TheRowsAreTheLongerSidesAndTheListGrowsPastTwoHundredSeventeen) {
    struct Case {
        int tai;
        int xiu;
        size_t rows;
        float height;
    };
    // The height is 23 for each row of the longer side, but at least 217: 12 rows give 276 and 10
    // give 230, while 5 would need only 115 and so stay at 217. The longer side is Xiu in one pair
    // and Tai in another.
    for (const Case& c :
         {Case{3, 12, 12, 276}, Case{5, 2, 5, 217}, Case{0, 0, 0, 217}, Case{10, 0, 10, 230}}) {
        SCOPED_TRACE(std::to_string(c.tai) + " and " + std::to_string(c.xiu));
        // One box serves all the cases, so the counts below also show that a new call replaces the
        // earlier rows: after 12 Xiu rows the next case must have exactly 2.
        box->showHistory(7, "1;2;3", 1, records("t", c.tai), records("x", c.xiu));
        EXPECT_EQ(std::max(box->rows(0).size(), box->rows(1).size()), c.rows);
        EXPECT_EQ(box->rows(0).size(), static_cast<size_t>(c.tai));
        EXPECT_EQ(box->rows(1).size(), static_cast<size_t>(c.xiu));
        EXPECT_FLOAT_EQ(box->listHeight(), c.height);
        EXPECT_FLOAT_EQ(box->getList()->getContentSize().height, c.height);
        // With 0 and 0 there is no row to index. Otherwise a side that has rows is picked, so the
        // pair 0 and 10 reads side 1.
        if (c.rows > 0) {
            // The first row 11 below the list's top, the next 23 lower.
            const std::vector<BoxHistoryTaiXiuMini::RowPart>& side = box->rows(c.tai > 0 ? 0 : 1);
            EXPECT_FLOAT_EQ(side[0].name->getPositionY(), c.height - 11);
            EXPECT_EQ(side[0].background->getimageNameNow(), "img_taixiumini_history_bgele2.png");
        }
        // This needs a side with two rows or more. At height 276 the first name is at 265 and the
        // second at 242, and the two backgrounds alternate, starting with bgele2.
        if (c.rows > 1) {
            const std::vector<BoxHistoryTaiXiuMini::RowPart>& side = box->rows(c.tai > 1 ? 0 : 1);
            EXPECT_FLOAT_EQ(side[1].name->getPositionY(), c.height - 34);
            EXPECT_EQ(side[1].background->getimageNameNow(), "img_taixiumini_history_bgele1.png");
        }
    }
}

TEST_F(BoxHistoryTaiXiuMiniTest, TimesAreMinutesAndSecondsWithinTheHour) {
    struct Case {
        uint64_t seconds;
        const char* shown;
    };
    // Whole hours are dropped: 3725 is 1 h 2 min 5 s and shows 02:05, and 86399 is the last second
    // of a day. The last case has 256 hours, a count too large for one byte, and the ULL keeps the
    // product in 64 bits.
    for (const Case& c : {Case{3725, "02:05"}, Case{0, "00:00"}, Case{59, "00:59"}, Case{86399, "59:59"},
                          Case{256ULL * 3600 + 61, "01:01"}}) {
        EXPECT_EQ(BoxHistoryTaiXiuMini::timeText(c.seconds), c.shown) << c.seconds;
    }
    // The same conversion reached through a record, whose fourth field is the time.
    box->showHistory(1, "1;1;1", 0, "a,1,2,3725;", "");
    EXPECT_EQ(box->rows(0)[0].time->getString(), "02:05");
    EXPECT_FLOAT_EQ(box->rows(0)[0].time->getPositionX(), 25);
}

TEST_F(BoxHistoryTaiXiuMiniTest, TheOwnRowsAreGreenOnEitherSideAndTheTotalsSumEachColumn) {
    // "me" plays on both sides, so each side has an own row next to a foreign one. Tai's first
    // amounts add up to 8,000,006,000, past the 32-bit limit of 4,294,967,295; a sum that wrapped
    // would show 3,705,038,704 instead of the limit. Xiu's are 3000 + 2500 = 5500.
    box->showHistory(9, "6;6;5", 0,
                     "ann,1000,2000,1;me,5000,10000,2;bo,4000000000,4000000000,3;di,4000000000,1,6;",
                     "me,3000,0,4;cy,2500,0,5;");
    const auto colourOf = [](const BoxHistoryTaiXiuMini::RowPart& row) { return row.name->getColor(); };
    EXPECT_EQ(colourOf(box->rows(0)[0]), kWhite);
    EXPECT_NE(colourOf(box->rows(0)[1]), kWhite);
    // The whole row takes the colour, so the amount and the time are compared with the name.
    EXPECT_EQ(box->rows(0)[1].first->getColor(), colourOf(box->rows(0)[1]));
    EXPECT_EQ(box->rows(0)[1].time->getColor(), colourOf(box->rows(0)[1]));
    EXPECT_NE(colourOf(box->rows(1)[0]), kWhite);
    EXPECT_EQ(colourOf(box->rows(1)[1]), kWhite);
    // The Tai side's names from the left, the Xiu side's to the right.
    EXPECT_FLOAT_EQ(box->rows(0)[0].name->getPositionX(), 68);
    EXPECT_FLOAT_EQ(box->rows(1)[0].name->getPositionX(), 545);
    EXPECT_FLOAT_EQ(box->rows(0)[0].first->getPositionX(), 268);
    EXPECT_FLOAT_EQ(box->rows(1)[0].second->getPositionX(), 425);
    // Summed in 64 bits, shown held to what the short form holds.
    EXPECT_EQ(box->getTotal(BoxHistoryTaiXiuMini::kTaiFirst)->getString(),
              WSupport::convertMoneyAndAddText(UINT32_MAX));
    EXPECT_EQ(box->getTotal(BoxHistoryTaiXiuMini::kXiuFirst)->getString(), "5500");
    EXPECT_EQ(box->getTotal(BoxHistoryTaiXiuMini::kXiuSecond)->getString(), "0");
    EXPECT_EQ(box->getGameNumberLabel()->getString(), "#9");
    // Tai won (anything but 1): its picture blinks, Xiu's stands.
    EXPECT_EQ(box->getSidePicture(0)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(box->getSidePicture(1)->getNumberOfRunningActions(), 0u);
}

TEST_F(BoxHistoryTaiXiuMiniTest, RecordsAndDiceThatDoNotReadAreLeftOut) {
    // A record needs four fields: "short,1", the empty one and "x,1,2" are dropped. Fields that
    // are there may be poor: "1x" reads as 1 and an empty amount as 0, so "ok" and "bad" stay. The
    // last record needs no closing semicolon.
    box->showHistory(3, "4;5", 1, "short,1;ok,1x,2,3;;bad,,,9", "x,1,2");
    ASSERT_EQ(box->rows(0).size(), 2u);
    EXPECT_EQ(box->rows(0)[0].name->getString(), "ok");
    EXPECT_EQ(box->rows(0)[0].first->getString(), "1");
    EXPECT_EQ(box->rows(0)[1].first->getString(), "0");
    EXPECT_TRUE(box->rows(1).empty());
    struct Case {
        const char* dice;
        std::vector<bool> shown;
    };
    // A die shows only for a value from 1 to 6: a missing one, 7 and 0 are hidden, and a fourth
    // value is ignored. Each case follows another on the same box, so dice hidden by one must come
    // back in the next.
    for (const Case& c : {Case{"4;5", {true, true, false}}, Case{"", {false, false, false}},
                          Case{"7;0;2", {false, false, true}}, Case{"1;2;3;4", {true, true, true}}}) {
        SCOPED_TRACE(c.dice);
        box->showHistory(3, c.dice, 0, "", "");
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(box->getDice()[k]->isVisible(), c.shown[k]) << k;
    }
    // This reads what the last case left, "1;2;3;4" with 3 as its third die, so it depends on the
    // order of the cases.
    EXPECT_EQ(box->getDice()[2]->getimageNameNow(), "img_sicbo_mat3.png");
}

TEST_F(BoxHistoryTaiXiuMiniTest, TheCloseRunsItsCallbackAndEmptiesTheList) {
    box->showHistory(3, "1;2;3", 0, records("t", 4), "");
    // The first tap comes before any callback is set and must leave the four rows alone; the
    // emptying belongs to a close that has a callback.
    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    EXPECT_EQ(box->rows(0).size(), 4u);  // nothing bound: nothing happens
    int closes = 0;
    box->setFuncClose([&closes] { ++closes; });
    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(box->rows(0).empty());
    // The nodes must leave the list's container as well, not just the vectors that rows() returns.
    EXPECT_TRUE(box->getList()->getContainer()->getChildren().empty());
}
