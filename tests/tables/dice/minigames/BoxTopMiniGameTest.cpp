// The mini games' top winners box as a table of list fixtures: the row order of each form, the
// level texts, short and long records, the side of a Tai Xiu record and the local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "overlay/TopLayer.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniGameWindow.h"
#include "tables/dice/minigames/support/MiniRig.h"

using mini_rig::MiniRig;

namespace {

// The local zone is the test's own: seven hours east of UTC, with no summer time.
class TopBox : public MiniRig {
public:
    void SetUp() override {
        MiniRig::SetUp();
        // The old zone is copied before setenv, since the pointer from getenv may not outlive the
        // change. In the TZ form the sign counts westward, so "UTC-7" is seven hours ahead of UTC.
        // tzset makes the C library read the new value.
        const char* zone = std::getenv("TZ");
        m_zone = zone ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC-7", 1);
        tzset();
        box = BoxTopMiniGame::create();
        top->addChild(box);
    }
    // Puts the process's zone back, so later tests in the same run do not inherit this one.
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The shown texts of a row, hidden labels as "-".
    std::vector<std::string> row(int r) const {
        std::vector<std::string> texts;
        for (int c = 0; c < BoxTopMiniGame::kColumns; ++c) {
            engine::Label* label = box->getLabel(r, c);
            texts.push_back(label->isVisible() ? label->getString() : "-");
        }
        return texts;
    }
    BoxTopMiniGame* box = nullptr;

private:
    std::string m_zone;
    // Tells a TZ that was set but empty from one that was not set at all; the second must be unset
    // again, not set to "".
    bool m_hadZone = false;
};

using Row = std::vector<std::string>;

}  // namespace

TEST_F(TopBox, EachListFillsItsRowsAsItsFormSays) {
    const std::string jackpot = text("txt_minigame_no_hu");
    struct Case {
        const char* what;
        unsigned char game;  // 1 Tai Xiu
        unsigned char currency;
        std::string list;
        std::vector<Row> rows;  // from the top; the rows after them are hidden
        const char* background;
        const char* header;
    };
    const Row kHidden{"-", "-", "-", "-", "-"};
    // The moment is 22:13 UTC on the day before; seven hours more carry it past midnight, so the
    // day is checked along with the hour.
    const std::string stamp = "  15/11  -  05:13";  // 1700000000 s in the test's zone
    // Records are split by "!" and fields by "|": time, name, amount, then a second amount and a
    // level, or for Tai Xiu a side and a number shown as it is. Poker's level n takes the text of
    // group n+1, so 6 gives group7, while 9 is the jackpot. In Ba Cay the jackpot is 7, and 5 has
    // an empty text. A sixth field is ignored.
    const Case kCases[] = {
        {"poker: the last record on top, levels 6 to 8 by group, 9 the jackpot",
         MINI_POKER,
         1,
         "1700000000|ann|100|1200|6!1700000000|bob|1000|60000|8!1700000000|cy|5000|99999|9",
         {{stamp, "cy", "5.000", "99.999", jackpot},
          {stamp, "bob", "1.000", "60.000", text("txt_maubinh_group9")},
          {stamp, "ann", "100", "1.200", text("txt_maubinh_group7")}},
         "spr_box_top_minigame.png",
         "img_btntoprubmini.png"},
        {"ba cay: levels 4, 6, 7 and 5",
         MINI_BA_CAY,
         0,
         "1700000000|a|1000|10000|4!1700000000|b|1000|40000|6!1700000000|c|1000|7|7!1700000000|d|1000|20000|"
         "5",
         {{stamp, "d", "1.000", "20.000", ""},
          {stamp, "c", "1.000", "7", jackpot},
          {stamp, "b", "1.000", "40.000", text("txt_minigame_bacay_rs6")},
          {stamp, "a", "1.000", "10.000", text("txt_minigame_bacay_rs4")}},
         "spr_box_top_minigame.png",
         "img_btntopxumini.png"},
        {"three fields hide two columns",
         MINI_POKER,
         0,
         "1700000000|ann|300",
         {{stamp, "ann", "300", "-", "-"}},
         "spr_box_top_minigame.png",
         "img_btntopxumini.png"},
        {"amounts read as numbers, held at the largest",
         MINI_POKER,
         1,
         "1700000000|ann|99999999999|12abc|7|surplus",
         {{stamp, "ann", "4.294.967.295", "12", text("txt_maubinh_group8")}},
         "spr_box_top_minigame.png",
         "img_btntoprubmini.png"},
        {"tai xiu keeps the order; side 0 Tai, 1 Xiu",
         MINI_TAI_XIU,
         1,
         "1700000000|ann|5000|0|17!1700000000|bob|7000|1|18",
         {{stamp, "ann", "5.000", text("txt_taixiu_tai"), "17"},
          {stamp, "bob", "7.000", text("txt_taixiu_xiu"), "18"}},
         "spr_box_top_minigame_taixiu.png",
         "img_btntoprubmini.png"},
        {"an empty list", MINI_BA_CAY, 1, "", {}, "spr_box_top_minigame.png", "img_btntoprubmini.png"},
    };
    // The cases share one box, so their order tests the reset: the one-row list follows a four-row
    // one, and the empty list follows Tai Xiu and must bring the plain background back.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.game == MINI_TAI_XIU)
            box->showTopTaiXiu(c.list, c.currency);
        else
            box->showTop(c.list, c.currency, c.game);
        // Every row is checked, not only the filled ones: those past the expected list must have
        // all five labels hidden.
        for (int r = 0; r < BoxTopMiniGame::kRows; ++r)
            EXPECT_EQ(row(r), r < static_cast<int>(c.rows.size()) ? c.rows[r] : kHidden) << "row " << r;
        EXPECT_EQ(box->getimageNameNow(), c.background);
        EXPECT_EQ(box->getHeader()->getimageNameNow(), c.header);
    }
}

TEST_F(TopBox, TwelveRecordsShowTheTenNewest) {
    std::string list;
    // The separator goes before each record but the first, so the list does not end in an empty
    // record. The names run from p1 to p12 in list order.
    for (int i = 1; i <= 12; ++i)
        list += (i > 1 ? "!" : "") + std::string("1700000000|p") + std::to_string(i) + "|100|200|6";
    box->showTop(list, 1, MINI_POKER);
    // Row r holds p(12 - r): p12 on top and p3 in row 9, with p1 and p2 left out.
    for (int r = 0; r < BoxTopMiniGame::kRows; ++r)
        EXPECT_EQ(box->getLabel(r, 1)->getString(), "p" + std::to_string(12 - r));
    // The same list in the Tai Xiu form is not turned round, so here the first ten stay and p11
    // and p12 are left out.
    box->showTopTaiXiu(list, 1);
    EXPECT_EQ(box->getLabel(0, 1)->getString(), "p1");
    EXPECT_EQ(box->getLabel(9, 1)->getString(), "p10");
}

TEST_F(TopBox, ItsCloseButtonRunsTheCloseAndTheRowsLieInTheirColumns) {
    int closes = 0;
    box->setFuncClose([&closes] { ++closes; });
    // The button's function is called directly, so this checks what is bound to it and not how a
    // touch reaches it.
    box->getCloseButton()->getFunction()();
    EXPECT_EQ(closes, 1);
    // One x for each column. The rows are 34 apart, as (335 - 29) / 9 shows, so the first and last
    // rows fix the spacing.
    const float xs[] = {20, 150, 280, 403.5f, 530.9f};
    for (int c = 0; c < BoxTopMiniGame::kColumns; ++c) {
        EXPECT_FLOAT_EQ(box->getLabel(0, c)->getPositionX(), xs[c]);
        EXPECT_FLOAT_EQ(box->getLabel(0, c)->getPositionY(), 335);
        EXPECT_FLOAT_EQ(box->getLabel(9, c)->getPositionY(), 29);
    }
}
