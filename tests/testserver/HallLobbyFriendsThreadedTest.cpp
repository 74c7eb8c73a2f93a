// The game hall's friends over loopback: two accounts befriending each other and either side
// ending it, the residents' answers and their list by pages, and the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/LobbyHall.h"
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

// Runs friend requests between clients signed in to one hall, then reads the outcome back through
// list request 108 or search request 115, so that a change made on one connection is checked from
// the other. Relations build up inside a test: later steps rely on what earlier asks, answers and
// removals left behind, so their order matters. An accepted answer 114 gets no reply, so the next
// request on the same connection shows that it was handled. Each test opens its own Lobby and
// takes no state from another.
TEST(HallLobby, TwoAccountsBefriendEachOtherAndEitherSideEndsIt) {
    Lobby lobby;
    Client ann(lobby, "ann_player", "secret1", true);
    Client bob(lobby, "Bob_Player", "secret2", true);
    ASSERT_FALSE(ann.token.empty());
    ASSERT_FALSE(bob.token.empty());

    // Names match without regard to case: "bob_player" reaches the account registered as
    // "Bob_Player". The reply carries nothing but the code in tag 1, where 0 means accepted.
    const Packet asked = ann.ask(ann.request(110).text(4, "bob_player"));
    EXPECT_EQ(tags(asked), (std::vector<int64_t>{1}));
    EXPECT_EQ(number(asked, 1), 0u);
    // Bob sees Ann waiting for his answer; Ann's own list has no entry yet.
    const Packet waiting = bob.ask(bob.request(108).u8(54, 0).u32(70, 0));
    EXPECT_EQ(tags(waiting), (std::vector<int64_t>{1, 39}));
    // A list record is three strings, one byte of avatar, two of level, four each of coins and
    // chips, then the friend and online bytes. A newly registered account shows its user name as
    // its display name too, so the first two strings are equal here.
    const std::string annRecord = str("ann_player") + str("ann_player") + str("") + be(1, 1) + be(1, 2) +
                                  be(Accounts::kStartFree, 4) + be(Accounts::kStartGold, 4);
    // The last two bytes are friend status 0, a request still waiting, and online status 1. Only
    // the friend byte turns to 1 once Bob says yes.
    EXPECT_EQ(value(waiting, 39), annRecord + be(0, 1) + be(1, 1));
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // The answer has no reply: the next answer Bob gets is that of his next request.
    ASSERT_TRUE(bob.peer.send(bob.request(114).text(4, "Ann_Player").u8(54, 1)));
    const Packet bobsList = bob.ask(bob.request(108).u8(54, 0).u32(70, 0));
    EXPECT_EQ(value(bobsList, 39), annRecord + be(1, 1) + be(1, 1));
    const std::vector<StructFriend> annsList = friendRows(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)));
    ASSERT_EQ(annsList.size(), 1u);
    // The list gives the name as it was registered, not in the lower case Ann typed when she
    // asked.
    EXPECT_EQ(annsList[0].userName, "Bob_Player");
    EXPECT_EQ(annsList[0].friendStatus, 1);
    EXPECT_EQ(annsList[0].onlineStatus, 1);

    // These cases rest on the state reached above: Bob is already a friend, and resident01 has
    // never been asked. "ANN_player" shows that the check against asking oneself ignores case as
    // well.
    const std::vector<Refusal> refusals = {
        {"asking oneself", ann.request(110).text(4, "ANN_player"), HallLobby::kToYourself,
         "You cannot ask yourself to be your friend."},
        {"asking an unknown user", ann.request(110).text(4, "nobody_at_all"), HallLobby::kNoPlayer,
         "No player has that user name."},
        {"asking a friend", ann.request(110).text(4, "bob_player"), HallLobby::kAlreadyFriends,
         "You are friends already."},
        {"asking without a name", ann.request(110), HallLobby::kBadField,
         "The request has no valid user name."},
        {"removing an unknown user", ann.request(112).text(4, "nobody_at_all"), HallLobby::kNoPlayer,
         "No player has that user name."},
        {"removing a stranger", ann.request(112).text(4, "resident01"), HallLobby::kNoRelation,
         "That player is not your friend and no request waits between you."},
        {"a list of type 1", ann.request(108).u8(54, 1).u32(70, 0), HallLobby::kBadField,
         "The request has no valid list type (0 friends)."},
        {"a list without a page", ann.request(108).u8(54, 0), HallLobby::kBadField,
         "The request has no valid page."},
    };
    expectRefused(ann, refusals);

    // Removed from Bob's side, the relation is gone on both.
    const Packet removed = bob.ask(bob.request(112).text(4, "ann_player"));
    EXPECT_EQ(tags(removed), (std::vector<int64_t>{1}));
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // A request asked twice, declined; asked again and withdrawn by the asker.
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    // A repeated ask is refused with its own code while the first one still waits; it neither adds
    // a second entry nor counts as consent.
    EXPECT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), HallLobby::kAlreadyAsked);
    ASSERT_TRUE(bob.peer.send(bob.request(114).text(4, "ann_player").u8(54, 0)));
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");
    // This ask succeeds only because the decline removed the waiting request; had it been kept,
    // the code would be kAlreadyAsked again.
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    // Request 112 ends a friendship and also withdraws a request nobody has answered yet, so the
    // asker needs no separate message for it.
    EXPECT_EQ(number(ann.ask(ann.request(112).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // Bob asks back while Ann's request waits: the two are friends at once; Ann then ends it.
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    ASSERT_EQ(number(bob.ask(bob.request(110).text(4, "ann_player")), 1), 0u);
    EXPECT_EQ(friendRows(ann.ask(ann.request(108).u8(54, 0).u32(70, 0))).at(0).friendStatus, 1);
    EXPECT_EQ(number(ann.ask(ann.request(112).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // An answer that is wrong goes back as the server notice, since 114 has no reply.
    struct Notice {
        const char* what;
        Packet request;
        uint32_t code;
        const char* text;
    };
    // The friendship was ended just above, so even a well-formed yes from Bob finds no request to
    // answer. The other two cases fail on the answer value and on the name.
    const Notice notices[] = {
        {"no request waits", bob.request(114).text(4, "ann_player").u8(54, 1), HallLobby::kNoRelation,
         "That player has not asked to be your friend."},
        {"an answer of 2", bob.request(114).text(4, "ann_player").u8(54, 2), HallLobby::kBadField,
         "The request has no valid answer (1 yes, 0 no)."},
        {"an unknown asker", bob.request(114).text(4, "nobody_at_all").u8(54, 1), HallLobby::kNoPlayer,
         "No player has that user name."},
    };
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.what);
        ASSERT_TRUE(bob.peer.send(notice.request));
        // The notice has a type of its own instead of the request's type plus one; 115, the number
        // after 114, is the search request.
        const Packet reply = bob.peer.next();
        EXPECT_EQ(reply.type(), HallLobby::kNotice);
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 64}));
        EXPECT_EQ(number(reply, 1), notice.code);
        EXPECT_EQ(value(reply, 64), notice.text);
    }
}

// Fills a friend list past one page and reads it back. 59 residents and one real account make 60
// friends, so pages 0, 1 and 2 hold 50, 10 and 0 rows. A resident becomes a friend as soon as it
// is asked, while the account's request has to be answered with 114.
TEST(HallLobby, ResidentsSayYesAtOnceAndTheListGoesByPagesOfFifty) {
    Lobby lobby;
    Client player = demo(lobby);
    Client friendly(lobby, "online_friend", "secret1", true);
    for (int i = 1; i <= 59; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "resident%02d", i);
        ASSERT_EQ(number(player.ask(player.request(110).text(4, name)), 1), 0u) << name;
    }
    // Here the other account asks and the demo player answers, because a real account does not
    // accept by itself.
    ASSERT_EQ(number(friendly.ask(friendly.request(110).text(4, Accounts::kDemoName)), 1), 0u);
    ASSERT_TRUE(player.peer.send(player.request(114).text(4, "online_friend").u8(54, 1)));

    std::vector<StructFriend> all;
    // A page past the end is not an error: it comes back as an empty list, so a client can read on
    // until it gets no rows.
    for (uint32_t page : {0u, 1u, 2u}) {
        const std::vector<StructFriend> rows =
            friendRows(player.ask(player.request(108).u8(54, 0).u32(70, page)));
        EXPECT_EQ(rows.size(), page == 0 ? 50u : page == 1 ? 10u : 0u) << page;
        all.insert(all.end(), rows.begin(), rows.end());
    }
    ASSERT_EQ(all.size(), 60u);
    for (const StructFriend& row : all) {
        SCOPED_TRACE(row.userName);
        EXPECT_EQ(row.friendStatus, 1);
        EXPECT_EQ(row.onlineStatus, row.userName == "online_friend" ? 1 : 0);
        // This friend is a registered account and not part of the roster, so there is no resident
        // to compare its row with.
        if (row.userName == "online_friend")
            continue;
        const Resident& r = resident(row.userName);
        EXPECT_EQ(row.fullName, r.fullName);
        EXPECT_EQ(row.level, r.numbers.level);
        EXPECT_EQ(row.balanceGold, r.goldBalance);
    }
    // Signed out, the friend shows offline.
    ASSERT_TRUE(friendly.peer.send(friendly.request(34)));
    // The log-out has no reply; the next request on its connection shows it was handled.
    ASSERT_EQ(number(friendly.ask(friendly.request(167)), 1), Hall::kNotSignedIn);
    // Being offline changes the online byte but not the friendship: the row must still be there,
    // among the first 50 of the 60.
    const std::vector<StructFriend> page0 = friendRows(player.ask(player.request(108).u8(54, 0).u32(70, 0)));
    const auto online = std::find_if(page0.begin(), page0.end(),
                                     [](const StructFriend& row) { return row.userName == "online_friend"; });
    // This has to stop the test on a miss, since the next line dereferences the iterator.
    ASSERT_NE(online, page0.end());
    EXPECT_EQ(online->onlineStatus, 0);
}

// Searches by parts of user names and display names and checks the friend flag, the record bytes,
// the cap on results and who is left out. One resident is befriended first, so that both values of
// the flag appear in a single answer.
TEST(HallLobby, SearchFindsUserAndDisplayNamesIgnoringAsciiCaseAndLeavesTheAskerOut) {
    Lobby lobby;
    Client player = demo(lobby);
    Client other(lobby, "search_other", "secret1", true);
    ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident03")), 1), 0u);

    // The text matches resident01 to resident09 and nothing else; resident10 already differs at
    // the ninth character. Nine rows stay under the cap, so none is cut off.
    const Packet nine = player.ask(player.request(115).text(4, "RESIDENT0"));
    EXPECT_EQ(tags(nine), (std::vector<int64_t>{1, 39}));
    const std::vector<StructFriend> found = friendRows(nine);
    ASSERT_EQ(found.size(), 9u);
    for (const StructFriend& row : found) {
        EXPECT_EQ(row.userName.compare(0, 9, "resident0"), 0);
        EXPECT_EQ(row.friendStatus, row.userName == "resident03" ? 1 : 0);
    }
    const Resident& first = resident("resident01");
    // The display name comes before the user name. Records of new accounts cannot show this order
    // because both strings are the same there, but a resident has two different ones.
    const std::string firstRecord = str(first.fullName) + str("resident01") + str("") +
                                    be(first.numbers.avatar, 1) + be(first.numbers.level, 2) +
                                    be(first.freeBalance, 4) + be(first.goldBalance, 4) + be(0, 1) + be(0, 1);
    EXPECT_EQ(value(nine, 39).substr(0, firstRecord.size()), firstRecord);
    const Resident& r = resident("resident03");
    // All 60 residents match this text, so the number of rows is the cap itself.
    EXPECT_EQ(friendRows(player.ask(player.request(115).text(4, "resident"))).size(),
              HallLobby::kFoundPlayers);

    // A display name's part; the asker is left out of what it finds and found by another.
    const std::string family = r.fullName.substr(0, r.fullName.find(' '));
    const std::vector<StructFriend> byName = friendRows(player.ask(player.request(115).text(4, family)));
    // Other residents may share that word, so the test asks only that resident03 is among the
    // rows.
    EXPECT_TRUE(std::any_of(byName.begin(), byName.end(),
                            [](const StructFriend& f) { return f.userName == "resident03"; }));
    EXPECT_TRUE(friendRows(player.ask(player.request(115).text(4, "Demo_P"))).empty());
    // The space aims this text at the display name "Demo Player", in mixed case to show the
    // folding. The demo account is still signed in, hence online status 1.
    const std::vector<StructFriend> demoFound =
        friendRows(other.ask(other.request(115).text(4, "demo PLAYER")));
    ASSERT_EQ(demoFound.size(), 1u);
    EXPECT_EQ(demoFound[0].onlineStatus, 1);

    // A search without tag 4 is refused as a bad field, not answered with an empty list or with
    // everybody.
    const Packet empty = player.ask(player.request(115));
    EXPECT_EQ(number(empty, 1), HallLobby::kBadField);
    EXPECT_EQ(value(empty, 2), "The request has no valid text to search for.");
}
