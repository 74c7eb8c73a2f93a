// The game hall's lobby services over loopback: raw requests written with the hall's own writer,
// answers checked by their tags, their exact record bytes and the client's own list readers:
// profiles, rankings, the season of events with its check point and exchange, and the sign-in
// every request needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/LobbyHall.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/HallLobby.h"

using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallLobby;
using testserver::HallStore;
using testserver::Packet;
using testserver::Resident;
using testserver::Residents;
using namespace lobby_hall;

// Sends each lobby request over a real connection and compares the answers with the residents'
// roster, the game catalogue and fixed amounts. Where the layout matters it compares whole byte
// strings, since clients read these lists by position. The hall's clock is lobby.now, which moves
// only when a test moves it, so countdowns, days and limits can be worked out exactly. Refusals
// are gathered in tables and sent once the accepted requests have set up the balances or relations
// they rely on.
TEST(HallLobby, CategoriesAndRankingsTopFiftyInOrderWithTheTypeEchoed) {
    Lobby lobby;
    Client player = demo(lobby);
    ASSERT_FALSE(player.token.empty());

    const Packet categories = player.ask(player.request(22).u8(54, 0));
    EXPECT_EQ(tags(categories), (std::vector<int64_t>{1, 33, 54}));
    EXPECT_EQ(number(categories, 1), 0u);
    EXPECT_EQ(value(categories, 54), be(0, 1));
    // The entry is one byte of code, 0x64 or 100, then the name and its closing zero: 1 + 8 + 1 =
    // 10 bytes. The zero is appended separately because a string built from a plain literal would
    // stop at it.
    EXPECT_EQ(value(categories, 33).substr(0, 10), "\x64Top Chip" + std::string(1, '\0'));
    std::vector<StructTop_Header> headers;
    ASSERT_TRUE(topHeaders(categories, headers));
    // The four general rankings come first, then one category for each game in catalogue order;
    // comparing the vectors checks the order as well.
    std::vector<int> codes, expectedCodes = {100, 101, 102, 103};
    for (const StructTop_Header& header : headers) {
        codes.push_back(header.code);
        EXPECT_FALSE(header.name.empty());
    }
    for (const auto& game : testserver::HallCatalogue::games())
        expectedCodes.push_back(game.id);
    EXPECT_EQ(codes, expectedCodes);

    // Every player with the number a ranking is by, to know who must be in its top 50.
    struct Ranking {
        const char* what;
        Packet request;
        uint32_t type;
        std::function<uint32_t(const Resident&)> ranked;   // the record's first number
        std::function<uint32_t(const Resident&)> balance;  // its second
        // Chooses the number the rows are sorted by: the second when true, otherwise the first.
        bool byBalance;
        // The demo account is not in the roster, so its two numbers are written out here.
        uint32_t demoRanked, demoBalance;
    };
    const auto level = [](const Resident& r) { return r.numbers.level; };
    const auto coins = [](const Resident& r) { return r.freeBalance; };
    // Balance rankings (16) show the level first and sort by the balance behind it. The others
    // sort by their first number and show the coins second.
    const Ranking rankings[] = {
        {"chips", player.request(16).u8(54, 0), 0, level, [](const Resident& r) { return r.goldBalance; },
         true, 1, kDemoGold},
        {"coins", player.request(16).u8(54, 1), 1, level, coins, true, 1, kDemoFree},
        {"level", player.request(18).u8(54, 0), 0, level, coins, false, 1, kDemoFree},
        {"play time", player.request(18).u8(54, 1), 1, [](const Resident& r) { return r.numbers.playTime; },
         coins, false, 0, kDemoFree},
        {"Tien len", player.request(20).u8(27, 16).u8(54, 0), 0,
         [](const Resident& r) { return r.numbers.score(16); }, coins, false, 0, kDemoFree},
    };
    for (const Ranking& ranking : rankings) {
        SCOPED_TRACE(ranking.what);
        const Packet reply = player.ask(ranking.request);
        EXPECT_EQ(reply.type(), ranking.request.type() + 1);
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 33, 54}));
        EXPECT_EQ(value(reply, 54), be(ranking.type, 1));
        const std::vector<StructTopInfo> rows = topRows(reply);
        // There are 61 candidates, so a full list always leaves somebody out and the check of the
        // cut below has something to compare. A wrong size stops the test before rows.back() and
        // rows[0] are used.
        ASSERT_EQ(rows.size(), HallLobby::kRankingRows);  // 60 residents and the demo account
        const auto sortValue = [&](const StructTopInfo& row) {
            return ranking.byBalance ? row.secondValue : row.firstValue;
        };
        std::vector<std::string> shown;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].userName);
            if (i > 0) {
                // Equal values may stand next to each other; no order between ties is required.
                EXPECT_GE(sortValue(rows[i - 1]), sortValue(rows[i]));
            }
            shown.push_back(rows[i].userName);
            // The demo account may or may not make the list; when it does, it has no roster entry
            // to look up.
            if (rows[i].userName == Accounts::kDemoName) {
                EXPECT_EQ(rows[i].firstValue, ranking.demoRanked);
                EXPECT_EQ(rows[i].secondValue, ranking.demoBalance);
                continue;
            }
            const Resident& r = resident(rows[i].userName);
            EXPECT_EQ(rows[i].displayName, r.fullName);
            EXPECT_EQ(rows[i].avatarId, r.numbers.avatar);
            EXPECT_EQ(rows[i].firstValue, ranking.ranked(r));
            EXPECT_EQ(rows[i].secondValue, ranking.balance(r));
        }
        // The cut: nobody left out ranks above the last row shown.
        const uint32_t last = sortValue(rows.back());
        for (const Resident& r : Residents::roster()) {
            if (std::find(shown.begin(), shown.end(), r.name) == shown.end()) {
                EXPECT_LE(ranking.byBalance ? ranking.balance(r) : ranking.ranked(r), last) << r.name;
            }
        }
        // The first row byte for byte.
        const Resident& top = resident(rows[0].userName);
        // The 15 bytes beyond the two names are three closing zeros and three numbers of four
        // bytes. The avatar takes four bytes here but only one in a friend record.
        EXPECT_EQ(value(reply, 33).substr(0, top.name.size() + top.fullName.size() + 15),
                  str(top.name) + str(top.fullName) + str("") + be(top.numbers.avatar, 4) +
                      be(ranking.ranked(top), 4) + be(ranking.balance(top), 4));
    }

    // Two texts share one code: a value of the right width but out of range gets the list of
    // allowed values, while a missing or wrongly sized field gets the short sentence. Game 1
    // exists but has no event, so it fails only for the event ranking.
    const std::vector<Refusal> refusals = {
        {"a balance ranking of type 2", player.request(16).u8(54, 2), HallLobby::kBadField,
         "The request has no valid ranking type (0 chips, 1 coins)."},
        {"a level ranking without a type", player.request(18), HallLobby::kBadField,
         "The request has no valid ranking type."},
        {"a type of two bytes", player.request(16).u16(54, 0), HallLobby::kBadField,
         "The request has no valid ranking type."},
        {"a game the hall lacks", player.request(20).u8(27, 3).u8(54, 0), HallLobby::kNoGame,
         "This hall has no such game."},
        {"the event ranking of a game without an event", player.request(20).u8(27, 1).u8(54, 1),
         HallLobby::kNoGame, "No event of this season is played at that game."},
        {"a game ranking without a game", player.request(20).u8(54, 0), HallLobby::kBadField,
         "The request has no valid game id."},
        {"categories without a type", player.request(22), HallLobby::kBadField,
         "The request has no valid ranking type."},
    };
    expectRefused(player, refusals);
    EXPECT_TRUE(lobby.logged("<- 16 (top balances)"));
    EXPECT_TRUE(lobby.logged("-> 17 (top balances reply) 1=00000000 33=<"));  // the list as its length
}

// Follows one season from its first second to its last by moving the clock. The time left must
// fall by exactly what the clock gained, in the events answer and in the market answer alike.
TEST(HallLobby, TheSeasonCountsDownOnTheHallsClockAndEndsItsCheckPoints) {
    Lobby lobby;
    Client player = demo(lobby);
    const Packet events = player.ask(player.request(22).u8(54, 1));
    EXPECT_EQ(tags(events), (std::vector<int64_t>{1, 33, 54, 104, 47, 105}));
    // Each event is the one-byte id of its game, here 16, 12 and 15, followed by its name.
    EXPECT_EQ(value(events, 33),
              "\x10" + str("Đua top Tiến lên") + "\x0c" + str("Vua Sâm") + "\x0f" + str("Cao thủ Tá lả"));
    EXPECT_EQ(value(events, 54), be(1, 1));
    EXPECT_EQ(value(events, 104), "https://tablora.example/events");
    EXPECT_EQ(number(events, 47), static_cast<uint32_t>(kSeason));
    // Tag 105 is the season's state: 1 while it runs and 2 once it is over.
    EXPECT_EQ(value(events, 105), be(1, 1));

    lobby.now += 1000;
    EXPECT_EQ(number(player.ask(player.request(22).u8(54, 1)), 47), static_cast<uint32_t>(kSeason - 1000));
    EXPECT_EQ(number(player.ask(player.request(167)), 47), static_cast<uint32_t>(kSeason - 1000));

    // An event's ranking is the ranking of its game, with the type echoed.
    const Packet eventTop = player.ask(player.request(20).u8(27, 12).u8(54, 1));
    EXPECT_EQ(value(eventTop, 54), be(1, 1));
    const std::vector<StructTopInfo> rows = topRows(eventTop);
    ASSERT_FALSE(rows.empty());
    // The row's first number is the score at game 12, the game named in the request, so an event
    // keeps no separate points.
    EXPECT_EQ(rows[0].firstValue, resident(rows[0].userName).numbers.score(12));

    // Exactly the end second, the boundary case: the season already counts as over and the time
    // left is 0.
    lobby.now = kStart + kSeason;
    const Packet over = player.ask(player.request(22).u8(54, 1));
    EXPECT_EQ(number(over, 47), 0u);
    EXPECT_EQ(value(over, 105), be(2, 1));
    const Packet late = player.ask(player.request(169));
    EXPECT_EQ(number(late, 1), HallLobby::kSeasonOver);
    EXPECT_EQ(value(late, 2), "The season is over: there are no more check points.");
}

// Follows the demo account's coins and chips through two check-ins and two purchases. Tags 18 and
// 80 give the new balances, 97 and 102 the coins and chips that were moved.
TEST(HallLobby, OneCheckPointADayAndCoinsExchangedForChipsAtTheRate) {
    Lobby lobby;
    Client player = demo(lobby);
    const Packet first = player.ask(player.request(169));
    EXPECT_EQ(tags(first), (std::vector<int64_t>{1, 18, 97, 80, 102}));
    EXPECT_EQ(number(first, 1), 0u);
    EXPECT_EQ(number(first, 97), 20000u);
    EXPECT_EQ(number(first, 102), 5u);
    EXPECT_EQ(number(first, 18), kDemoFree + 20000);
    EXPECT_EQ(number(first, 80), kDemoGold + 5);

    // The hall's clock starts at 10:00, so 13 hours later it is still the same day and the second
    // check-in is refused.
    lobby.now += 13 * 3600;  // 23:00 of the same day
    const Packet again = player.ask(player.request(169));
    EXPECT_EQ(tags(again), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(number(again, 1), HallLobby::kCheckedInToday);
    lobby.now += 3600;  // midnight
    // Only 14 hours have passed since the first check-in: the calendar day counts, not a span of
    // 24 hours.
    EXPECT_EQ(number(player.ask(player.request(169)), 1), 0u);
    // Two check-ins of 20000 coins and 5 chips each. From here on, free and gold hold the balances
    // the hall should report.
    uint32_t free = kDemoFree + 40000, gold = kDemoGold + 10;

    const Packet market = player.ask(player.request(167));
    EXPECT_EQ(tags(market), (std::vector<int64_t>{1, 47, 80, 36}));
    EXPECT_EQ(number(market, 80), gold);
    // The price of one chip in coins, which the purchases below are worked out from.
    EXPECT_EQ(number(market, 36), 30000u);

    const Packet bought = player.ask(player.request(171).u32(80, 10));
    EXPECT_EQ(tags(bought), (std::vector<int64_t>{1, 18, 97, 80, 102}));
    EXPECT_EQ(number(bought, 1), 0u);
    // For a purchase, tag 97 is what was paid, 10 * 30000, whereas for a check-in it is what was
    // given.
    EXPECT_EQ(number(bought, 97), 300000u);
    EXPECT_EQ(number(bought, 102), 10u);
    free -= 300000;
    gold += 10;
    EXPECT_EQ(number(bought, 18), free);
    EXPECT_EQ(number(bought, 80), gold);

    // After the purchase 1040000 - 300000 = 740000 coins are left, so 25 chips at 750000 are just
    // too many. 10 of the day's 50 chips are used, so 41 breaks the cap of 40 more. 41 chips would
    // also cost more than the coins left, so the cap has to be checked before the balance.
    const std::vector<Refusal> refusals = {
        {"more than the coins pay for", player.request(171).u32(80, 25), HallLobby::kTooFewCoins,
         "25 chips cost 750000 coins; you have 740000."},
        {"more than the day's cap", player.request(171).u32(80, 41), HallLobby::kOverDailyCap,
         "You may buy 40 more chips today (at most 50 a day)."},
        {"no chips", player.request(171).u32(80, 0), HallLobby::kBadField,
         "The request has no valid chip amount (at least 1)."},
        {"no amount", player.request(171), HallLobby::kBadField, "The request has no valid chip amount."},
    };
    expectRefused(player, refusals);
    // Nothing was charged by the refusals; the next day the cap starts anew.
    lobby.now += kDay;
    // 24 chips cost 720000 of the 740000 coins. Had a refused request been charged, this purchase
    // would fail or leave a different balance.
    const Packet nextDay = player.ask(player.request(171).u32(80, 24));
    EXPECT_EQ(number(nextDay, 1), 0u);
    EXPECT_EQ(number(nextDay, 18), free - 24 * 30000);
    EXPECT_EQ(number(nextDay, 80), gold + 24);
}

// Compares a resident's profile field by field, then shows how the answer changes with the
// relation to the asker and with who is asking.
TEST(HallLobby, ProfilesShowTheFieldsTheFriendFlagAndTheOwnContactsOnly) {
    Lobby lobby;
    Client player = demo(lobby);
    const Resident& r = resident("resident07");
    // The name is asked for with a capital letter, and the answer must give it as it is stored.
    const Packet profile = player.ask(player.request(28).text(4, "Resident07").u8(54, 1).u8(27, 16));
    // The comparison is of the whole sequence, so it fixes the order of the tags and also shows
    // that tag 25, seen in the own profile below, is not sent for a resident.
    EXPECT_EQ(tags(profile),
              (std::vector<int64_t>{1, 19, 15, 4, 20, 16, 18, 80, 21, 84, 83, 82, 81, 88, 47, 78, 54}));
    // Expected bytes by tag number, written as text so that both columns can be strings. Tag 47 is
    // the play time here, though in the events and market answers it is the season's time left.
    const std::string expected[][2] = {
        {"19", be(r.numbers.avatar, 1)},
        {"15", r.fullName},
        {"4", "resident07"},
        {"20", be(r.numbers.gender, 1)},
        {"16", be(0, 4)},
        {"18", be(r.freeBalance, 4)},
        {"80", be(r.goldBalance, 4)},
        {"21", be(r.numbers.level, 2)},
        {"84", be(r.numbers.wins, 4)},
        {"83", be(r.numbers.losses, 4)},
        {"82", be(0, 1)},
        {"81", be(0, 1)},
        {"88", be(r.numbers.vipLevel, 4)},
        {"47", be(r.numbers.playTime, 4)},
        {"78", be(r.numbers.biggestWin, 4)},
        {"54", be(1, 1)},
    };
    for (const auto& [tag, bytes] : expected)
        EXPECT_EQ(value(profile, std::stoi(tag)), bytes) << "tag " << tag;

    ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident07")), 1), 0u);
    // Tag 81 is the friend flag: it was 0 above and turns to 1 right after the ask, as a resident
    // accepts at once.
    EXPECT_EQ(value(player.ask(player.request(28).text(4, "resident07").u8(54, 0).u8(27, 0)), 81), be(1, 1));

    // The own profile carries the phone and e-mail; another account's does not.
    const Packet own = player.ask(player.request(28).text(4, Accounts::kDemoName).u8(54, 0).u8(27, 0));
    EXPECT_EQ(value(own, 25), "0900000000");
    EXPECT_EQ(value(own, 15), "Demo Player");
    Client other(lobby, "profile_other", "secret1", true);
    const Packet seen = other.ask(other.request(28).text(4, Accounts::kDemoName).u8(54, 1).u8(27, 0));
    EXPECT_EQ(number(seen, 1), 0u);
    EXPECT_EQ(value(seen, 4), Accounts::kDemoName);
    // Another account gets an answer with code 0 and the name filled in; only the contact fields
    // read as empty.
    EXPECT_EQ(value(seen, 25), "");
    EXPECT_EQ(value(seen, 17), "");

    // A table asks without a type: the plain profile.
    const Packet untyped = player.ask(player.request(28).text(4, "resident07").u8(27, 12));
    EXPECT_EQ(number(untyped, 1), 0u);
    // A profile request without a type counts as type 0, unlike a ranking request, where the type
    // is required.
    EXPECT_EQ(value(untyped, 54), be(0, 1));

    // Leaving the type out is allowed, but sending it two bytes wide is not. The limit on the name
    // is 30 bytes, so 31 is the first length refused, with one of Hall's general codes instead of
    // a lobby code.
    const std::vector<Refusal> refusals = {
        {"an unknown user", player.request(28).text(4, "nobody_at_all").u8(54, 1).u8(27, 0),
         HallLobby::kNoPlayer, "No player has that user name."},
        {"no user", player.request(28).u8(54, 1).u8(27, 0), HallLobby::kBadField,
         "The request has no valid user name."},
        {"a type of two bytes", player.request(28).text(4, "resident07").u16(54, 1).u8(27, 0),
         HallLobby::kBadField, "The request has no valid profile type."},
        {"a game the hall lacks", player.request(28).text(4, "resident07").u8(54, 1).u8(27, 3),
         HallLobby::kNoGame, "This hall has no such game."},
        {"a user name too long", player.request(28).text(4, std::string(31, 'a')).u8(54, 1).u8(27, 0),
         Hall::kContentInvalid, "The user name is too long: 31 bytes, at most 30."},
    };
    expectRefused(player, refusals);
}

// Sends every lobby request type with an empty token and with an unknown one; both must get the
// same refusal. All of them use one connection, so a refusal must leave it open for the next
// request.
TEST(HallLobby, EveryRequestNeedsASignIn) {
    Lobby lobby;
    WirePeer stranger(lobby.served.server.port());
    const uint32_t types[] = {16, 18, 20, 22, 28, 108, 110, 112, 114, 115, 167, 169, 171};
    for (uint32_t type : types) {
        for (const char* token : {"", "not-a-token"}) {
            SCOPED_TRACE(std::to_string(type) + " with the token \"" + token + "\"");
            // One body serves all types and lacks fields that some of them need, such as the
            // amount of 171. The code must still be kNotSignedIn, so the token has to be checked
            // before the fields.
            ASSERT_TRUE(stranger.send(Packet(type).text(0, token).text(4, "resident01").u8(54, 0)));
            const Packet reply = stranger.next();
            // Every type answers with its own number plus one except 114, which has no reply type
            // and uses the notice with its text in tag 64. The casts give both branches the same
            // integer type.
            EXPECT_EQ(reply.type(), type == 114 ? int64_t{HallLobby::kNotice} : int64_t{type} + 1);
            EXPECT_EQ(number(reply, 1), Hall::kNotSignedIn);
            EXPECT_EQ(value(reply, type == 114 ? 64 : 2), "Sign in first.");
        }
    }
}
