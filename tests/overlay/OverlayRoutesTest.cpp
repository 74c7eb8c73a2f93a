// The overlay's route table: which of its types a table hands over too, and the one log line of a
// type that no row takes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mplib/MpMessage.h"
#include "overlay/support/OverlayFixture.h"

using overlay_test::OverlayFixture;

namespace {

using OverlayRoutesTest = OverlayFixture;

TEST_F(OverlayRoutesTest, ATableHandsOverEveryRowButTheLobbysBoxesAndChatRoom) {
    // The types a table's poller passes to the overlay, as the table base has always listed them.
    std::set<unsigned int> atTable = {29, 80, 96, 111, 159, 161, 214, 277, 279, 532, 282, 283, 284, 285, 286};
    for (unsigned int type = 189; type <= 211; type += 2)
        atTable.insert(type);
    const std::set<unsigned int> lobbyOnly = {137, 143, 288, 289};
    std::set<unsigned int> rows;
    for (const TopLayer::PacketRoute& route : TopLayer::packetRoutes()) {
        EXPECT_TRUE(rows.insert(route.type).second) << "two rows for " << route.type;
        EXPECT_EQ(TopLayer::takesAtTable(route.type), atTable.count(route.type) == 1) << route.type;
    }
    for (unsigned int type : lobbyOnly)
        EXPECT_TRUE(rows.count(type) == 1 && !TopLayer::takesAtTable(type)) << type;
    EXPECT_EQ(rows.size(), atTable.size() + lobbyOnly.size());
    EXPECT_FALSE(TopLayer::takesAtTable(600));
}

TEST_F(OverlayRoutesTest, ATypeNoRowTakesLogsOneLine) {
    const struct {
        unsigned int type;
        std::vector<std::string> lines;
    } cases[] = {{600, {"[route] TopLayer: no handler for type 600"}}, {279, {}}};
    for (const auto& c : cases) {
        rig.clearLog();
        mp::protocol::MpMessage message(c.type);
        top->executePacket(&message);
        std::vector<std::string> unhandled;
        for (const std::string& line : rig.logLines()) {
            if (line.rfind("[route]", 0) == 0)
                unhandled.push_back(line);
        }
        EXPECT_EQ(unhandled, c.lines) << c.type;
    }
}

}  // namespace
