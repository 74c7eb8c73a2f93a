// The hall's tournaments without sockets: their table and its defaults, the answers to the
// tournament requests with their refusals, the seating when an open tournament's countdown ends,
// and a tournament table's join, watch and leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "testserver/support/GameDesk.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/HallTournaments.h"
#include "tools/testserver/Residents.h"

namespace {

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::HallStore;
using testserver::HallTournaments;
using testserver::Packet;
using testserver::Tournament;

std::string id32(uint32_t id) {
    return testserver::bigEndian(id, 4);
}

// The one answer of the type the player got.
Packet answer(GameDesk& desk, const DeskPlayer& player, int64_t type) {
    const auto found = GameDesk::ofType(desk.take(player), type);
    EXPECT_EQ(found.size(), 1u) << type;
    return found.empty() ? Packet(-1) : found.back();
}

TEST(HallTournaments, TheDefaultsAreStoredAndReadBackAndADamagedFileStopsTheStart) {
    testsupport::TempFolder folder;
    const auto residents = testserver::Residents::roster();
    std::vector<Tournament> made;
    {
        HallStore store(folder.path(), {});
        made = HallTournaments(store, residents).all();
        ASSERT_EQ(made.size(), 6u);
        ASSERT_TRUE(store.finishStart());
    }
    HallStore store(folder.path(), {});
    HallTournaments read(store, residents);
    ASSERT_TRUE(store.ok()) << store.error();
    ASSERT_EQ(read.all().size(), 6u);
    EXPECT_EQ(read.all()[3].tables, made[3].tables);
    EXPECT_EQ(read.all()[0].players, made[0].players);
    // Every state of the screen's table is there: open, not open, round 4, the final, ended,
    // cancelled.
    std::vector<int> states;
    for (const auto& t : read.all())
        states.push_back(t.state);
    EXPECT_EQ(states, (std::vector<int>{3, 2, 4, 8, 10, 0}));
    // A registration is stored with the tournament.
    Tournament registered = read.all()[0];
    registered.players.push_back("Ann Phạm");
    ASSERT_TRUE(store.transaction([&] { return read.storePlayers(registered); }));
    ASSERT_TRUE(store.finishStart());
    {
        HallStore again(folder.path(), {});
        EXPECT_EQ(HallTournaments(again, residents).all()[0].players, registered.players);
    }

    // An older file that does not read, in a folder of its own.
    testsupport::TempFolder older;
    const std::string path = older.path() + HallTournaments::kFileName;
    ASSERT_TRUE(engine::Files::writeAll(path, "t1_id=5\nt1_colour=red\n", 0600));
    HallStore refused(older.path(), {});
    HallTournaments damaged(refused, residents);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(path + " line 2"), std::string::npos) << refused.error();
    EXPECT_EQ(engine::Files::readFile(path).value_or(""), "t1_id=5\nt1_colour=red\n");
}

TEST(HallTournaments, TheRequestsAreAnsweredFromTheTournamentsAndRegistrationTakesTheFee) {
    GameDesk desk{testserver::games::GameSettings()};
    const auto ann = desk.player("ann_player");
    desk.take(ann);
    desk.send(ann, 517);
    EXPECT_EQ(GameDesk::value(answer(desk, ann, 518), 162).rfind("1,Cúp Mùa Xuân,1;2,", 0), 0u);

    desk.send(ann, 519, {{163, id32(1)}});
    const Packet detail = answer(desk, ann, 520);
    EXPECT_EQ(GameDesk::value(detail, 164), "1,Cúp Mùa Xuân,9,4 players a table,10000,500000,7200,3,0");
    EXPECT_EQ(GameDesk::value(detail, 167), std::string(1, '\0'));

    const uint32_t coins = desk.freeBalance("ann_player");
    struct Case {
        uint32_t tournament;
        uint32_t code;
    };
    const Case kCases[] = {{1, 0}, {1, 113}, {2, 114}, {99, 112}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tournament);
        desk.send(ann, 521, {{163, id32(c.tournament)}});
        EXPECT_EQ(GameDesk::number(answer(desk, ann, 522), 1), c.code);
    }
    EXPECT_EQ(desk.freeBalance("ann_player"), coins - 10000);
    desk.send(ann, 519, {{163, id32(1)}});
    const Packet again = answer(desk, ann, 520);
    EXPECT_EQ(GameDesk::value(again, 167), std::string(1, '\1'));
    EXPECT_NE(GameDesk::value(again, 166).find("ann_player"), std::string::npos);

    // Tables: none before the tournament plays; the final stage's seven and its winner.
    desk.send(ann, 525, {{163, id32(2)}});
    EXPECT_EQ(GameDesk::value(answer(desk, ann, 526), 164), "");
    desk.send(ann, 525, {{163, id32(4)}});
    const Packet final = answer(desk, ann, 526);
    EXPECT_EQ(GameDesk::value(final, 170), std::string(1, 8));
    EXPECT_EQ(HallTournaments::split(GameDesk::value(final, 164), '/').size(), 7u);
    EXPECT_EQ(HallTournaments::split(GameDesk::value(final, 33), ',').size(), 3u);
    // The first round's ranking, only in round 4.
    desk.send(ann, 523, {{163, id32(3)}});
    EXPECT_FALSE(GameDesk::value(answer(desk, ann, 524), 164).empty());
    desk.send(ann, 523, {{163, id32(4)}});
    EXPECT_EQ(GameDesk::number(answer(desk, ann, 524), 1), 115u);
}

TEST(HallTournaments, TheCountdownSeatsRoundFourAndATableIsJoinedWatchedAndLeft) {
    GameDesk desk{testserver::games::GameSettings()};
    const auto ann = desk.player("ann_player");
    const auto bob = desk.player("bob_player");
    desk.send(ann, 521, {{163, id32(1)}});
    desk.take(ann);
    desk.take(bob);
    desk.advance(std::chrono::seconds(7200));
    desk.send(ann, 525, {{163, id32(1)}});
    const Packet tables = answer(desk, ann, 526);
    EXPECT_EQ(GameDesk::value(tables, 170), std::string(1, 4));
    uint32_t annTable = 0;
    uint32_t otherTable = 0;
    for (const std::string& record : HallTournaments::split(GameDesk::value(tables, 164), '/')) {
        const auto parts = HallTournaments::split(record, ';');
        ASSERT_EQ(parts.size(), 5u) << record;
        EXPECT_EQ(HallTournaments::split(parts[1], ',').size(), 4u);
        const uint32_t id = static_cast<uint32_t>(std::stoul(parts[4]));
        EXPECT_LT(id, 1000000u);
        (parts[1].find("ann_player") != std::string::npos ? annTable : otherTable) = id;
    }
    ASSERT_NE(annTable, 0u);
    ASSERT_NE(otherTable, 0u);

    // Sitting at the own table: the ranking, then Lieng's join reply with the tournament mark.
    desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(annTable)}});
    const auto replies = desk.take(ann);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].type(), 528);
    EXPECT_EQ(GameDesk::number(replies[0], 1), 0u);
    EXPECT_EQ(replies[1].type(), 50);
    EXPECT_EQ(GameDesk::value(replies[1], 105), std::string(1, '\1'));
    EXPECT_EQ(GameDesk::number(replies[1], 32), annTable);
    // Another table is refused with 119; watching it gets the join reply alone.
    desk.send(bob, 527, {{54, std::string(1, '\1')}, {32, id32(annTable)}});
    EXPECT_EQ(GameDesk::number(answer(desk, bob, 528), 1), 119u);
    desk.send(bob, 529, {{54, std::string(1, '\1')}, {32, id32(otherTable)}});
    const auto watched = desk.take(bob);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].type(), 50);
    // Leaving a tournament table says so.
    desk.send(ann, 134);
    EXPECT_EQ(GameDesk::value(answer(desk, ann, 135), 105), std::string(1, '\1'));
}

}  // namespace
