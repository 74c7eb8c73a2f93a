// Every view table has its field test beside this one, so a new table cannot go unchecked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(ViewFields, EveryTableHasItsFieldTest) {
    const char* const tables[] = {
#define MP_VIEW_TABLE(Name) #Name,
#include "mplib/views/All.def"
#undef MP_VIEW_TABLE
    };
    for (const std::string table : tables) {
        const std::string test =
            std::string(TABLORA_SOURCE_DIR) + "/tests/mplib/views/" + table + "FieldsTest.cpp";
        EXPECT_TRUE(std::ifstream(test).good()) << test;
    }
}
