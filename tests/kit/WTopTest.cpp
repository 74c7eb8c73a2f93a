// The local score table in the stored settings.
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "kit/WTop.h"

// Checks the ranked score table, which is loaded from and saved to numbered settings keys. Each
// test makes its own TestRig before it asks for the instance, and stored scores are written before
// that call too, so that the table can pick them up. Inserted scores are looked up in the table at
// once and in the settings after saveUserData.
TEST(WTop, FreshDeviceGivesFiveEmptyPlaces) {
    engine::TestRig rig;
    WTop* top = WTop::getInstance();
    EXPECT_EQ(top->getTopNumber(), 5);
    for (int position = 1; position <= 5; ++position)
        EXPECT_EQ(top->getNameByPosition(position), "");
    EXPECT_EQ(top->getNameByPosition(6), "");
    EXPECT_EQ(top->getPositionByName(""), 0);
    EXPECT_EQ(top->getScoreByName(""), 0);
}

TEST(WTop, InsertedScoreTakesItsPlaceAndIsSavedWithTheEmptyOnes) {
    engine::TestRig rig;
    WTop* top = WTop::getInstance();
    top->insertScore("ann", 10);
    EXPECT_EQ(top->getPositionByName("ann"), 1);
    EXPECT_EQ(top->getScoreByName("ann"), 10);
    EXPECT_EQ(top->getPositionByName("bob"), 0);
    EXPECT_EQ(top->getScoreByName("bob"), 0);
    top->saveUserData();
    engine::Settings& settings = rig.settings();
    EXPECT_EQ(settings.getString("TOP_NAME_1"), "ann");
    EXPECT_EQ(settings.getInt("TOP_SCORE_1"), 10);
    for (int place = 2; place <= 5; ++place) {
        SCOPED_TRACE(place);
        EXPECT_TRUE(settings.has("TOP_NAME_" + std::to_string(place)));
        EXPECT_EQ(settings.getString("TOP_NAME_" + std::to_string(place)), "");
        // The fallback of -1 tells a stored score of 0 from a key that was never written.
        EXPECT_EQ(settings.getInt("TOP_SCORE_" + std::to_string(place), -1), 0);
    }
    EXPECT_FALSE(settings.has("TOP_NAME_6"));
}

TEST(WTop, PlacesByScoreAndNameLookUps) {
    engine::TestRig rig;
    engine::Settings& settings = rig.settings();
    // The stored places are out of order, 30 before 50, so the ranking expected below has to come
    // from the scores and not from the place numbers.
    settings.setString("TOP_NAME_1", "cid");
    settings.setInt("TOP_SCORE_1", 30);
    settings.setString("TOP_NAME_2", "ann");
    settings.setInt("TOP_SCORE_2", 50);
    WTop* top = WTop::getInstance();
    top->insertScore("ann", 5);
    top->insertScore("dan", 40);
    // 50 ann, 40 dan, 30 cid, 5 ann, then the three empty places of 0.
    struct Case {
        int position;
        const char* name;
    };
    // Five loaded places and two inserted scores make seven. Positions 0, -1 and 8 fall outside
    // and read as empty.
    const Case byPosition[] = {{0, ""},    {-1, ""}, {1, "ann"}, {2, "dan"}, {3, "cid"},
                               {4, "ann"}, {5, ""},  {7, ""},    {8, ""}};
    for (const Case& c : byPosition) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(top->getNameByPosition(c.position), c.name);
    }
    // A repeated name answers with its lowest place.
    EXPECT_EQ(top->getPositionByName("ann"), 4);
    // The score comes from the same lowest place, so the answer is 5 and not ann's better 50.
    EXPECT_EQ(top->getScoreByName("ann"), 5);
    EXPECT_EQ(top->getPositionByName("cid"), 3);

    // Saving keeps the top number of places; a smaller number reads fewer of them back.
    top->saveUserData();
    EXPECT_EQ(settings.getString("TOP_NAME_5"), "");
    top->setTopNumber(3);
    EXPECT_EQ(top->getTopNumber(), 3);
    // Of the saved places only three are read back: cid stays third, and ann's 5 in place 4 is
    // gone.
    EXPECT_EQ(top->getNameByPosition(3), "cid");
    EXPECT_EQ(top->getNameByPosition(4), "");
}
