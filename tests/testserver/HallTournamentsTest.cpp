// The hall's tournaments without sockets: their table and its defaults, the answers to the
// tournament requests with their refusals, and a tournament played on the hall's clock from its
// registration to its winner, its tables answers read back through the tournament screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WXmlReader.h"
#include "lobby/MatchScene.h"
#include "state/UserInfo.h"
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

// Tournament and table ids travel as four bytes, highest first.
std::string id32(uint32_t id) {
    return testserver::bigEndian(id, 4);
}

// The one answer of the type the player got.
Packet answer(GameDesk& desk, const DeskPlayer& player, int64_t type) {
    // Everything waiting for the player is taken, and packets of other types are discarded. A test
    // that needs those too must call take itself and filter the list.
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
        // The list is copied out here because the store and the tournaments built on it end with
        // this block; the next store must find the defaults in the folder, not in memory.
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
    // Collected in the stored order, so the comparison also fixes which tournament has which
    // state. Other tests rely on it: id 1 is open, id 2 is not, id 3 is in round 4 and id 4 in the
    // final.
    for (const auto& t : read.all())
        states.push_back(t.state);
    EXPECT_EQ(states, (std::vector<int>{3, 2, 4, 8, 10, 0}));
    // A registration is stored with the tournament.
    Tournament registered = read.all()[0];
    registered.players.push_back("Ann Phạm");
    // The change is made on a copy and written inside a transaction; a further store opened on the
    // folder then has to see the added name.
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
    // Only the start of the list is compared: the first tournament's entry, a semicolon, and the
    // id of the second.
    EXPECT_EQ(GameDesk::value(answer(desk, ann, 518), 162).rfind("1,Cúp Mùa Xuân,1;2,", 0), 0u);

    desk.send(ann, 519, {{163, id32(1)}});
    const Packet detail = answer(desk, ann, 520);
    // Among the comma-separated values are the fee of 10000, which the balance check below sees
    // leave the account, the prize of 500000 and, next to last, the state 3 for open.
    EXPECT_EQ(GameDesk::value(detail, 164), "1,Cúp Mùa Xuân,12,4 players a table,10000,500000,7200,3,0");
    // Field 167 tells whether the asking player is registered: 0 here, 1 after the registration
    // below.
    EXPECT_EQ(GameDesk::value(detail, 167), std::string(1, '\0'));

    const uint32_t coins = desk.freeBalance("ann_player");
    struct Case {
        uint32_t tournament;
        uint32_t code;
    };
    // The cases run in order on one account. The first registers, the second meets that
    // registration and gets 113, tournament 2 is not open and gives 114, and no tournament has id
    // 99, which gives 112.
    const Case kCases[] = {{1, 0}, {1, 113}, {2, 114}, {99, 112}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tournament);
        desk.send(ann, 521, {{163, id32(c.tournament)}});
        EXPECT_EQ(GameDesk::number(answer(desk, ann, 522), 1), c.code);
    }
    // Four requests, one fee: the refused ones cost nothing.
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
    // Four quarter-finals, two semi-finals and the final make seven. The tables of the first round
    // are no longer listed at this stage.
    EXPECT_EQ(HallTournaments::split(GameDesk::value(final, 164), '/').size(), 7u);
    EXPECT_EQ(HallTournaments::split(GameDesk::value(final, 33), ',').size(), 3u);
    // The first round's ranking, only in round 4.
    desk.send(ann, 523, {{163, id32(3)}});
    EXPECT_FALSE(GameDesk::value(answer(desk, ann, 524), 164).empty());
    // Tournament 4 is already in its final, so it has no ranking to give and the request is
    // refused with 115.
    desk.send(ann, 523, {{163, id32(4)}});
    EXPECT_EQ(GameDesk::number(answer(desk, ann, 524), 1), 115u);
}

// Short times, quick bots.
testserver::games::GameSettings quickTables() {
    testserver::games::GameSettings games;
    // Players who send no moves depend on these limits to keep a game going, so short values keep
    // the number of simulated seconds low.
    games.botThink = std::chrono::milliseconds(100);
    games.turnSeconds = 3;
    games.samCallSeconds = 2;
    return games;
}

// Passed to the desk, which applies it to the hall's settings. The tests count on these numbers:
// they move the clock 60 seconds to end the registration, and more than 3 to see a table closed.
void quickTournaments(testserver::HallSettings& settings) {
    settings.tournaments.registration = std::chrono::seconds(60);
    settings.tournaments.accept = std::chrono::seconds(10);
    settings.tournaments.pause = std::chrono::seconds(5);
    settings.tournaments.result = std::chrono::seconds(3);
}

// One table from answer 526. The order of the names has a meaning once the table is finished: the
// winner stands first and the last-placed player at the end.
struct TableRecord {
    std::vector<std::string> names;
    bool finished = false;
    uint32_t id = 0;
};

std::vector<TableRecord> recordsOf(const Packet& tables) {
    std::vector<TableRecord> out;
    // Tables are separated by slashes and the parts of a table by semicolons. Of the five parts,
    // the second holds the names, the fourth is "1" for a finished table and the fifth is its id.
    for (const std::string& entry : HallTournaments::split(GameDesk::value(tables, 164), '/')) {
        const auto parts = HallTournaments::split(entry, ';');
        EXPECT_EQ(parts.size(), 5u) << entry;
        // The check above records a failure but goes on, so a malformed entry is skipped before
        // its parts are indexed.
        if (parts.size() != 5)
            continue;
        out.push_back({HallTournaments::split(parts[1], ','), parts[3] == "1",
                       static_cast<uint32_t>(std::stoul(parts[4]))});
    }
    return out;
}

// What the hub does with answer 526 on the tournament screen.
void showOnScreen(MatchScene* screen, const Packet& tables) {
    const auto state = static_cast<unsigned char>(GameDesk::number(tables, 170));
    const std::string winners = GameDesk::value(tables, 33);
    const auto pieces = MatchScene::split(winners, ',');
    // In state 4 field 33 is handed over whole as the first round's winners. This comes before the
    // tables are shown, so that the screen has them by then.
    if (state == 4)
        screen->setPlayerWinRound1(winners);
    // The leading "0" lets an empty number piece read as 0, where std::stoul would throw on an
    // empty string; "0500000" still reads as 500000. With fewer than three pieces there is no
    // winner to show, and 0 and an empty name are passed.
    screen->showTables(state, GameDesk::value(tables, 164),
                       pieces.size() >= 3 ? static_cast<unsigned int>(std::stoul("0" + pieces[1])) : 0,
                       pieces.size() >= 3 ? pieces[2] : std::string());
}

std::vector<std::string> namesOn(TableMatch* table) {
    std::vector<std::string> names;
    // The names are read from the labels themselves, so the comparison covers what the player
    // would see.
    for (engine::Label* label : table->getLstName())
        names.push_back(label->getString());
    return names;
}

// Moves the hall's clock a second at a time until the tournament's state is `state`, and
// returns what the player heard on the way.
std::vector<Packet> untilState(GameDesk& desk, const DeskPlayer& watcher, uint32_t tournament, uint8_t state,
                               std::vector<Packet>& heard, int limitSeconds = 2000) {
    // The state is asked for before the clock moves, so a state already reached costs no time.
    // Each pass is one simulated second, and the limit ends the loop when the state never comes.
    for (int i = 0; i < limitSeconds; ++i) {
        desk.send(watcher, 525, {{163, id32(tournament)}});
        std::vector<Packet> got = desk.take(watcher);
        Packet tables(-1);
        // The tables answer is kept apart; everything else the watcher received is appended to the
        // caller's list, so nothing is lost between the polls.
        for (const Packet& packet : got) {
            if (packet.type() == 526)
                tables = packet;
            else
                heard.push_back(packet);
        }
        // The returned list holds the one answer that showed the wanted state. After a timeout it
        // is empty, and the at(0) in the callers throws instead of going on with a wrong packet.
        if (GameDesk::number(tables, 170) == state)
            return {tables};
        desk.advance(std::chrono::seconds(1));
    }
    ADD_FAILURE() << "the tournament never reached state " << int(state);
    return {};
}

Packet invitationTo(const std::vector<Packet>& heard) {
    // Exactly one invitation is expected in the packets given. Callers must therefore take the
    // player's packets between two stages, or an older invitation would be counted too.
    const auto invitations = GameDesk::ofType(heard, 292);
    EXPECT_EQ(invitations.size(), 1u);
    return invitations.empty() ? Packet(-1) : invitations.back();
}

TEST(HallTournaments, ATournamentOfSixteenPlaysFromRegistrationThroughTheBracketToOneWinner) {
    GameDesk desk{quickTables(), quickTournaments};
    const auto ann = desk.player("ann_player");
    const auto bob = desk.player("bob_player");
    const auto eve = desk.player("eve_player");  // not registered: she watches the tables answers
    for (const auto& player : {ann, bob}) {
        desk.send(player, 521, {{163, id32(1)}});
        EXPECT_EQ(GameDesk::number(answer(desk, player, 522), 1), 0u);
    }
    desk.take(eve);
    // Read after the registration, so the fees are already gone and a later difference can only
    // come from winnings or refunds.
    const uint32_t annCoins = desk.freeBalance("ann_player");
    const uint32_t bobCoins = desk.freeBalance("bob_player");

    // The tournament screen is a real scene, fed with the hall's answers below. The rig, the texts
    // and the user's name have to be in place before it is created.
    engine::TestRig rig;
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setFullName("ann_player");
    MatchScene* screen = MatchScene::scene();
    rig.scene()->addChild(screen);

    // The countdown ends: sixteen players at four tables, both accounts invited to their own.
    std::vector<Packet> annHeard, bobHeard, eveHeard;
    // Only Eve's packets are taken while the clock runs; those for Ann and Bob pile up and are
    // collected once the first round has begun.
    Packet tables = untilState(desk, eve, 1, 4, eveHeard).at(0);
    annHeard = desk.take(ann);
    bobHeard = desk.take(bob);
    const Packet annInvite = invitationTo(annHeard);
    const Packet bobInvite = invitationTo(bobHeard);
    // The 10 equals the seconds set as the accept time in quickTournaments.
    EXPECT_EQ(GameDesk::number(annInvite, 47), 10u);
    // Field 170 of the invitation numbers the stage: 1 for the first round, and 2 when the
    // quarter-finals invite.
    EXPECT_EQ(GameDesk::value(annInvite, 170), std::string(1, '\1'));
    EXPECT_EQ(GameDesk::number(annInvite, 27), 12u);
    EXPECT_EQ(GameDesk::value(annInvite, 13), "127.0.0.1");
    EXPECT_EQ(GameDesk::value(annInvite, 14), "4321");
    const uint32_t annTable = GameDesk::number(annInvite, 32);
    EXPECT_NE(annTable, GameDesk::number(bobInvite, 32));
    auto round = recordsOf(tables);
    ASSERT_EQ(round.size(), 4u);
    for (const TableRecord& table : round) {
        EXPECT_EQ(table.names.size(), 4u);
        EXPECT_FALSE(table.finished);
    }
    // The first round's ranking: every player, none with points yet.
    desk.send(eve, 523, {{163, id32(1)}});
    EXPECT_EQ(HallTournaments::split(GameDesk::value(answer(desk, eve, 524), 164), ';').size(), 16u);
    showOnScreen(screen, tables);
    ASSERT_EQ(screen->getGridTables().size(), 4u);
    // The grid shows the first table first: the one the text lists last.
    EXPECT_EQ(screen->getTables().front().tableId, round.back().id);

    // Ann comes; Bob never does, and a bot plays his seat.
    desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(annTable)}});
    const auto joined = desk.take(ann);
    // Coming to the table gives two packets: the answer with code 0 and then the table itself.
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(GameDesk::number(joined[0], 1), 0u);
    EXPECT_EQ(joined[1].type(), 76);
    EXPECT_EQ(GameDesk::value(joined[1], 105), std::string(1, '\1'));
    EXPECT_EQ(GameDesk::value(joined[1], 54), std::string(1, '\1'));
    EXPECT_EQ(GameDesk::number(joined[1], 178), 3u);
    EXPECT_EQ(GameDesk::number(joined[1], 107), 10u);
    // Another player's table is not his; watching it is.
    desk.send(eve, 527, {{54, std::string(1, '\1')}, {32, id32(annTable)}});
    EXPECT_EQ(GameDesk::number(answer(desk, eve, 528), 1), 119u);

    // The first round plays out: Ann hears her deal, her result and the table's end.
    tables = untilState(desk, eve, 1, 6, eveHeard).at(0);
    annHeard = desk.take(ann);
    EXPECT_EQ(GameDesk::ofType(annHeard, 260).size(), 2u);  // the deal and Sam's declaration window
    const auto results = GameDesk::ofType(annHeard, 265);
    // A single result shows that a table plays one game per stage.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(GameDesk::number(results[0], 107), 3u);
    const auto closed = GameDesk::ofType(annHeard, 257);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(GameDesk::value(closed[0], 45), std::string(1, '\7'));
    // The log is searched for the line on Bob because nothing sent to Ann or Eve is checked for
    // it.
    const auto log = desk.takeLog();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) {
                               return line.find("bob_player did not come: a bot plays his seat") !=
                                      std::string::npos;
                           }),
              log.end());
    desk.send(eve, 523, {{163, id32(1)}});
    EXPECT_EQ(GameDesk::number(answer(desk, eve, 524), 1), 115u);  // the first round is over

    // The quarter-finals: four tables of four, everyone invited again.
    round = recordsOf(tables);
    ASSERT_EQ(round.size(), 4u);
    showOnScreen(screen, tables);
    // The text lists the first quarter-final last: q = 0 compares with round[3] and q = 3 with
    // round[0].
    for (size_t q = 0; q < 4; ++q)
        EXPECT_EQ(namesOn(screen->getQuarterTables()[q]), round[3 - q].names) << q;
    // The new invitation was already among the packets taken after the first round, since the next
    // stage invites as soon as the state changes.
    const Packet quarterInvite = invitationTo(annHeard);
    EXPECT_EQ(GameDesk::value(quarterInvite, 170), std::string(1, '\2'));
    const uint32_t quarterTable = GameDesk::number(quarterInvite, 32);
    desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(quarterTable)}});
    annHeard = desk.take(ann);
    // She leaves in the middle of the game: a bot plays her seat and she ends last.
    for (int i = 0; i < 60 && GameDesk::ofType(annHeard, 261).empty(); ++i) {
        desk.advance(std::chrono::seconds(1));
        annHeard = desk.take(ann);
    }
    // Leaving is accepted with code 0 although the game is running; the stage then goes on without
    // her.
    desk.send(ann, 134);
    const Packet left = answer(desk, ann, 135);
    EXPECT_EQ(GameDesk::number(left, 1), 0u);
    EXPECT_EQ(GameDesk::value(left, 105), std::string(1, '\1'));

    tables = untilState(desk, eve, 1, 7, eveHeard).at(0);
    round = recordsOf(tables);
    ASSERT_EQ(round.size(), 6u);  // the quarter-finals, then the semi-finals
    for (const TableRecord& table : round) {
        // Her name can only stand at a quarter-final table by now. That table must be finished,
        // with her at the end of its ranking.
        if (std::find(table.names.begin(), table.names.end(), "ann_player") != table.names.end()) {
            EXPECT_TRUE(table.finished);
            EXPECT_EQ(table.names.back(), "ann_player");
        }
    }
    showOnScreen(screen, tables);
    // Records 0 to 3 are the quarter-finals and 4 and 5 the semi-finals. Each stage is reversed on
    // its own, so the first semi-final on the screen is round[5] and the first quarter-final is
    // round[3].
    EXPECT_EQ(namesOn(screen->getSemiTables()[0]), round[5].names);
    EXPECT_EQ(namesOn(screen->getQuarterTables()[0]), round[3].names);
    EXPECT_TRUE(GameDesk::ofType(desk.take(ann), 292).empty());  // she is out

    tables = untilState(desk, eve, 1, 8, eveHeard).at(0);
    // The final joins the six earlier tables as the last record; the winner is read from that
    // record once it is finished.
    ASSERT_EQ(recordsOf(tables).size(), 7u);
    tables = untilState(desk, eve, 1, 10, eveHeard).at(0);
    round = recordsOf(tables);
    ASSERT_EQ(round.size(), 7u);
    EXPECT_TRUE(round.back().finished);
    // Who wins is not fixed in this test, so the name is taken from the final's ranking and then
    // compared with the winners field, the screen and the balances.
    const std::string winner = round.back().names.front();
    EXPECT_EQ(HallTournaments::split(GameDesk::value(tables, 33), ',').front(), winner);
    showOnScreen(screen, tables);
    EXPECT_EQ(namesOn(screen->getFinalTable())[0], winner);
    // The prize goes to the winner's coins when he is an account.
    EXPECT_EQ(desk.freeBalance("ann_player"), annCoins);
    // A bot has played Bob's seat throughout, yet a win would still pay the 500000 to his account.
    // Any other winner leaves his coins as they were after the fee.
    EXPECT_EQ(desk.freeBalance("bob_player"), bobCoins + (winner == "bob_player" ? 500000u : 0u));
    desk.send(eve, 519, {{163, id32(1)}});
    EXPECT_NE(GameDesk::value(answer(desk, eve, 520), 164).find(",10,0"), std::string::npos);
    // The final's table closes after its result like every other.
    desk.advance(std::chrono::seconds(4));
    desk.send(eve, 529, {{54, std::string(1, '\1')}, {32, id32(round.back().id)}});
    EXPECT_EQ(GameDesk::number(answer(desk, eve, 528), 1), 118u);
}

TEST(HallTournaments, ATournamentWithTooFewAccountsIsCancelledAndTheFeesGoBack) {
    // The common times are set first and the minimum is added on top. With two accounts needed and
    // only Ann registered, the countdown must end in a cancellation.
    GameDesk desk{quickTables(), [](testserver::HallSettings& settings) {
                      quickTournaments(settings);
                      settings.tournaments.minAccounts = 2;
                  }};
    const auto ann = desk.player("ann_player");
    const uint32_t coins = desk.freeBalance("ann_player");
    desk.send(ann, 521, {{163, id32(1)}});
    // Clears what the registration sent, so the 275 counted later can only be the refund.
    desk.take(ann);
    EXPECT_EQ(desk.freeBalance("ann_player"), coins - 10000);
    // Exactly the registration time; the refund must be there as soon as it has run out.
    desk.advance(std::chrono::seconds(60));
    EXPECT_EQ(desk.freeBalance("ann_player"), coins);
    const auto pushes = GameDesk::ofType(desk.take(ann), 275);
    ASSERT_EQ(pushes.size(), 1u);
    // The push carries the whole balance after the refund, not the 10000 given back.
    EXPECT_EQ(GameDesk::number(pushes[0], 18), coins);
    desk.send(ann, 519, {{163, id32(1)}});
    // The state before the last comma is now 1, where an open tournament shows 3.
    EXPECT_NE(GameDesk::value(answer(desk, ann, 520), 164).find(",1,0"), std::string::npos);
}

TEST(HallTournaments, ADroppedPlayerSignsInAgainAndComesBackToHisRunningTournamentGame) {
    GameDesk desk{quickTables(), quickTournaments};
    auto ann = desk.player("ann_player");
    desk.send(ann, 521, {{163, id32(1)}});
    desk.advance(std::chrono::seconds(60));
    const uint32_t table = GameDesk::number(invitationTo(desk.take(ann)), 32);
    desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(table)}});
    std::vector<Packet> heard;
    // Waits up to ten seconds for the deal, so that the connection is dropped during a running
    // game and not during the wait for players.
    for (int i = 0; i < 10 && GameDesk::ofType(heard, 260).empty(); ++i) {
        desk.advance(std::chrono::seconds(1));
        heard = desk.take(ann);
    }
    ASSERT_FALSE(GameDesk::ofType(heard, 260).empty());
    desk.drop(ann);
    desk.advance(std::chrono::seconds(1));
    const Packet signedIn = desk.signInAgain(ann);
    // The answer to the sign-in itself names the table and the same 12 as the invitation, so the
    // client learns at once where to return.
    EXPECT_EQ(GameDesk::number(signedIn, 32), table);
    EXPECT_EQ(GameDesk::number(signedIn, 27), 12u);
    // Coming back uses the same request as taking the seat the first time, and again gives an
    // answer followed by the table.
    desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(table)}});
    const auto back = desk.take(ann);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].type(), 76);
    EXPECT_EQ(GameDesk::value(back[1], 37).size(), 1u);
    EXPECT_NE(GameDesk::value(back[1], 37), std::string(1, '\1'));  // the game runs
    // On a first arrival field 107 held the 10 seconds of waiting; a game already running has no
    // such countdown.
    EXPECT_FALSE(GameDesk::has(back[1], 107));
}

}  // namespace

namespace {

TEST(HallTournaments, AnAccountNamedAtTheStartIsRegisteredForTheOpenTournamentsAndPaysTheFee) {
    GameDesk desk{quickTables(), [](testserver::HallSettings& settings) {
                      quickTournaments(settings);
                      // The second name belongs to no account. It must neither stop the start nor
                      // appear among the registered players.
                      settings.tournaments.players = {"demo_player", "nobody_here"};
                  }};
    const testserver::Account demo = desk.hall().accountNamed("demo_player");
    ASSERT_FALSE(demo.name.empty());
    const auto eve = desk.player("eve_player");
    desk.send(eve, 519, {{163, id32(1)}});
    const auto players = HallTournaments::split(GameDesk::value(answer(desk, eve, 520), 166), ',');
    // The list holds shown names, not account names, so the account is converted first. A count of
    // 1 also rules out a double registration.
    EXPECT_EQ(std::count(players.begin(), players.end(), testserver::shownNameOf(&demo)), 1);
    EXPECT_EQ(players.size(), 6u);  // the five residents and the demo account
}

// The next deal of the table that lists the player: his hand holds the four twos, a winning
// deal at Sam; the other hands share out the cards from six to king.
void dealHimTheTwos(GameDesk& desk, const Packet& tables, const std::string& name) {
    for (const TableRecord& table : recordsOf(tables)) {
        const auto seat = std::find(table.names.begin(), table.names.end(), name);
        // Finished tables of earlier stages may still list the player, so only one still being
        // played is prepared.
        if (table.finished || seat == table.names.end())
            continue;
        // Eight numbers in four suits give 32 cards, two more than the three other hands need.
        // None of them is in the winning hand, which uses only numbers from two to five.
        std::vector<std::string> rest;
        for (int number = 6; number <= 13; ++number) {
            for (int suit = 1; suit <= 4; ++suit)
                rest.push_back(std::to_string(number) + "/" + std::to_string(suit));
        }
        std::string deal;
        // The hands in the deal follow the order of the names, so his ten cards must be written at
        // his own position, whichever seat that is.
        const size_t mine = static_cast<size_t>(seat - table.names.begin());
        for (size_t s = 0, other = 0; s < table.names.size(); ++s) {
            if (s == mine) {
                deal += "2/1 2/2 2/3 2/4 3/1 3/2 4/1 4/2 5/1 5/3 ";
                continue;
            }
            // The others take every third card: the first gets indexes 0, 3 up to 27, the second 1
            // to 28 and the third 2 to 29. No card is dealt twice, and the last two stay out.
            for (size_t k = 0; k < 10; ++k)
                deal += rest[other + 3 * k] + " ";
            ++other;
        }
        desk.hall().fixNextDeal(table.id, testing_hall::cards(deal));
    }
}

TEST(HallTournaments, AnAccountThatWinsTheFinalGetsThePrizeInItsCoins) {
    GameDesk desk{quickTables(), quickTournaments};
    const auto ann = desk.player("ann_player");
    const auto eve = desk.player("eve_player");
    desk.send(ann, 521, {{163, id32(1)}});
    desk.take(ann);
    const uint32_t coins = desk.freeBalance("ann_player");
    std::vector<Packet> heard;
    // The states of the four stages: first round, quarter-finals, semi-finals and final. In each
    // one the cards must be fixed while the table still waits for its players, which is why this
    // comes before Ann takes her seat.
    for (uint8_t stage : {4, 6, 7, 8}) {
        SCOPED_TRACE(int(stage));
        const Packet tables = untilState(desk, eve, 1, stage, heard).at(0);
        dealHimTheTwos(desk, tables, "ann_player");
        const uint32_t table = GameDesk::number(invitationTo(desk.take(ann)), 32);
        desk.send(ann, 527, {{54, std::string(1, '\1')}, {32, id32(table)}});
        // Removes the packets of taking the seat; the next pass then finds only the invitation to
        // the following stage.
        desk.take(ann);
    }
    const Packet ended = untilState(desk, eve, 1, 10, heard).at(0);
    EXPECT_EQ(recordsOf(ended).back().names.front(), "ann_player");
    EXPECT_EQ(desk.freeBalance("ann_player"), coins + 500000);
    const auto pushes = GameDesk::ofType(desk.take(ann), 275);
    ASSERT_FALSE(pushes.empty());
    // Earlier stages may have sent pushes too, so the last one is compared: it must carry the
    // balance with the prize.
    EXPECT_EQ(GameDesk::number(pushes.back(), 18), coins + 500000);
}

}  // namespace
