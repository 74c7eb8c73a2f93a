// The lobby requests and the lobby and table-access replies: hand-written fixtures of every view,
// the shapes their builders send, the game lists and the getters that behave specially.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/views/LobbyReplies.h"
#include "mplib/views/LobbyRequests.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

// Records have no equality of their own; the fixtures compare them field by field.
static bool same(const StructRoomInfo& a, const StructRoomInfo& b) {
    return a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3;
}
// The table fixture spells this record as 1, 2, 3, 4, 0, 5, 6 but gives it only 18 bytes: four
// 4-byte numbers and two single bytes. The fifth value has no bytes of its own, so comparing it
// here shows that it comes back as 0.
static bool same(const StructTableInfo& a, const StructTableInfo& b) {
    return a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3 && a.value4 == b.value4 &&
           a.value5 == b.value5 && a.byteValue1 == b.byteValue1 && a.byteValue2 == b.byteValue2;
}
// On the wire a bet room takes 13 bytes: three 4-byte numbers, then the flag in one byte. The two
// rooms of the reply fixture therefore make 26 bytes.
static bool same(const StructRoomBet& a, const StructRoomBet& b) {
    return a.roomId == b.roomId && a.betAmount == b.betAmount && a.value3 == b.value3 && a.flag == b.flag;
}

namespace {

// Pins the message type, tags and byte widths of the lobby requests. A changed tag or width in a
// view has to show up here as a difference from bytes written by hand.
TEST(LobbyCatalogue, LobbyRequestsMatchTheirFixtures) {
    using Room = MpLoadRoomRequestMessage;
    using TopGame = MpLoadTopGameRequestMessage;
    using Mail = MpLoadMailRequestMessage;
    using Send = MpSendMailRequestMessage;
    using Friends = MpLoadFriendsRequestMessage;
    using Answer = MpAnswerFriendRequestMessage;
    // Each row names a view and its message type, then for each field the tag, the value and the
    // bytes that value must have. Numbers go high byte first: mail id 70000 is 0x00011170, so it
    // is written 00 01 11 70. Ids and pages take four bytes, while game ids, levels and the Type
    // fields take one. Mail id 0x80000001 has its top bit set, which checks that the id is handled
    // as unsigned.
    const view_fixture::View views[] = {
        VF_VIEW(MpGetListGameRequestMessage, 10),
        VF_VIEW(MpLoadRoomRequestMessage, 12, VF_FIELD(Room, GameID, 27, 50, fromHex("32")),
                VF_FIELD(Room, GameLevel, 28, 3, fromHex("03"))),
        VF_VIEW(MpLoadTableRequestMessage, 14,
                VF_FIELD(MpLoadTableRequestMessage, RoomID, 12, 0x01020304, fromHex("01 02 03 04"))),
        VF_VIEW(MpLoadTopBalanceRequestMessage, 16,
                VF_FIELD(MpLoadTopBalanceRequestMessage, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpLoadTopLevelRequestMessage, 18,
                VF_FIELD(MpLoadTopLevelRequestMessage, Type, 54, 2, fromHex("02"))),
        VF_VIEW(MpLoadTopGameRequestMessage, 20, VF_FIELD(TopGame, GameID, 27, 16, fromHex("10")),
                VF_FIELD(TopGame, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpLoadTopHeaderRequestMessage, 22,
                VF_FIELD(MpLoadTopHeaderRequestMessage, Type, 54, 4, fromHex("04"))),
        VF_VIEW(MpLoadMailRequestMessage, 81, VF_FIELD(Mail, Page, 70, 0x0102, fromHex("00 00 01 02")),
                VF_FIELD(Mail, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpSendMailRequestMessage, 83, VF_TEXT(Send, Title, 66, "hi"),
                VF_TEXT(Send, Content, 64, "body"), VF_TEXT(Send, Username, 4, "bob")),
        VF_VIEW(MpDeleteMailRequestMessage, 85,
                VF_FIELD(MpDeleteMailRequestMessage, MailID, 73, 70000, fromHex("00 01 11 70"))),
        VF_VIEW(MpReadMailRequestMessage, 86,
                VF_FIELD(MpReadMailRequestMessage, MailID, 73, 0x80000001, fromHex("80 00 00 01"))),
        VF_VIEW(MpJoinGameRequestMessage, 93,
                VF_FIELD(MpJoinGameRequestMessage, GameID, 27, 15, fromHex("0F"))),
        VF_VIEW(MpLoadInviteInfoRequestMessage, 95,
                VF_FIELD(MpLoadInviteInfoRequestMessage, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpQuickPlayRequestMessage, 98),
        VF_VIEW(MpLoadFriendsRequestMessage, 108, VF_FIELD(Friends, Type, 54, 0, fromHex("00")),
                VF_FIELD(Friends, Page, 70, 2, fromHex("00 00 00 02"))),
        VF_VIEW(MpAddFriendRequestMessage, 110, VF_TEXT(MpAddFriendRequestMessage, Username, 4, "bob")),
        VF_VIEW(MpRemoveFriendRequestMessage, 112, VF_TEXT(MpRemoveFriendRequestMessage, Username, 4, "cid")),
        VF_VIEW(MpAnswerFriendRequestMessage, 114, VF_FIELD(Answer, Answer, 54, 1, fromHex("01")),
                VF_TEXT(Answer, Username, 4, "dan")),
        VF_VIEW(MpFindFriendRequestMessage, 115, VF_TEXT(MpFindFriendRequestMessage, Username, 4, "eve")),
        VF_VIEW(MpGetUnreadCounterRequestMessage, 125),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// Fills requests with chosen setter calls and compares them with the type and the tag and value
// pairs expected, listed in the order of the calls.
TEST(LobbyCatalogue, BuildersSendTheirShapes) {
    // A shape holds a label, the filled message, its type and its parameters. The order belongs to
    // the calls and not to the view: the friend answer sets the name before the answer, so tag 4
    // stands before tag 54, although the fixture above lists the answer first.
    const view_fixture::Shape shapes[] = {
        // The hub's mail builder adds the sender and the receiver on the plain message.
        {"a mail from the hub",
         view_fixture::filled<MpSendMailRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setTitle("hi");
             // Tags 15 and 4 are added between the title and the content, so they are expected
             // between tags 66 and 64. Moving these calls means moving the pairs in the list below
             // as well.
             m.addString(15, "me");
             m.addString(4, "bob");
             m.setContent("body");
         }),
         83,
         {{0, "t"}, {66, "hi"}, {15, "me"}, {4, "bob"}, {64, "body"}}},
        {"the table list asked for when a table scene goes",
         view_fixture::filled<MpLoadTableRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setRoomID(7);
         }),
         14,
         {{0, "t"}, {12, fromHex("00 00 00 07")}}},
        {"a friend answer",
         view_fixture::filled<MpAnswerFriendRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setUsername("dan");
             // An answer of 0 is still a parameter: tag 54 is expected with the single byte 00,
             // not left out.
             m.setAnswer(0);
         }),
         114,
         {{0, "t"}, {4, "dan"}, {54, fromHex("00")}}},
    };
    for (const auto& s : shapes) {
        view_fixture::check(s);
    }
    // A request can also be read through its own getters straight after a setter, without being
    // encoded and decoded first.
    MpSendMailRequestMessage mail;
    mail.setTitle("hi");
    std::string title;
    EXPECT_TRUE(mail.getTitle(title));
    EXPECT_EQ(title, "hi");
}

// The same kind of table for the replies, where lists of records and lists of single bytes appear
// next to plain numbers and texts.
TEST(LobbyCatalogue, LobbyRepliesMatchTheirFixtures) {
    using Games = MpGetListGameResponseMessage;
    using Rooms = MpLoadRoomResponseMessage;
    using Tables = MpLoadTableResponseMessage;
    using Bets = MpProcessLoadRoomBetResponseMessage;
    // Lists carry no count; the number of records follows from the length, so 24 bytes under tag
    // 30 are two rooms of 12 bytes. A tag has a meaning only together with its message type: tag
    // 18 is a list of state bytes in type 11 but a 4-byte balance in type 135, and tag 30 holds
    // 12-byte rooms in type 13 but 13-byte rooms in type 185.
    const view_fixture::View views[] = {
        VF_VIEW(
            MpGetListGameResponseMessage, 11,
            VF_FIELD(Games, VectorGames, 26, (std::vector<unsigned char>{15, 16, 50}), fromHex("0F 10 32")),
            VF_FIELD(Games, VectorState, 18, (std::vector<unsigned char>{0, 1, 2}), fromHex("00 01 02")),
            VF_FIELD(Games, EventOpen, 103, 1, fromHex("01"))),
        VF_VIEW(MpLoadRoomResponseMessage, 13, VF_TEXT(Rooms, GameIP, 13, "10.0.0.1"),
                VF_TEXT(Rooms, GamePort, 14, "4321"),
                VF_FIELD(Rooms, ListRoom, 30, (std::vector<StructRoomInfo>{{1, 2, 3}, {4, 5, 0x01020304}}),
                         fromHex("00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 01 02 03 04"))),
        VF_VIEW(MpLoadTableResponseMessage, 15, VF_TEXT(Tables, GameIP, 13, "10.0.0.2"),
                VF_TEXT(Tables, GamePort, 14, "4322"),
                VF_FIELD(Tables, ListTable, 31, (std::vector<StructTableInfo>{{1, 2, 3, 4, 0, 5, 6}}),
                         fromHex("00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 05 06")),
                VF_FIELD(Tables, TimeReload, 47, 30, fromHex("1E"))),
        VF_VIEW(MpPingResponseMessage, 33,
                VF_FIELD(MpPingResponseMessage, LstEvent, 41, (std::vector<unsigned char>{3, 9}),
                         fromHex("03 09"))),
        VF_VIEW(MpQuickPlayResponseMessage, 99,
                VF_FIELD(MpQuickPlayResponseMessage, TableID, 32, 12100005, fromHex("00 B8 A1 A5"))),
        VF_VIEW(MpAskLeaveTableResponseMessage, 135,
                VF_FIELD(MpAskLeaveTableResponseMessage, PenaltyBalance, 18, 50000, fromHex("00 00 C3 50"))),
        VF_VIEW(MpProcessLoadRoomBetResponseMessage, 185,
                VF_FIELD(
                    Bets, ListRoom, 30, (std::vector<StructRoomBet>{{1, 5000, 3, 1}, {2, 10000, 0, 0}}),
                    fromHex("00 00 00 01 00 00 13 88 00 00 00 03 01 00 00 00 02 00 00 27 10 00 00 00 00 00")),
                VF_TEXT(Bets, GameIP, 13, "10.0.0.3"), VF_TEXT(Bets, GamePort, 14, "4323")),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// Zero bytes are skipped in the game and event lists but kept as jackpot states.
TEST(LobbyCatalogue, GameListsSkipZeroBytesAndStatesKeepThem) {
    struct Case {
        const char* name;
        unsigned int tag;
        std::string bytes;
        bool found;
        std::vector<unsigned char> values;
    };
    // The result tells whether the tag had any bytes, not whether the list got any values: two
    // zero bytes under tag 26 give true with an empty list, while an empty value gives false.
    const Case cases[] = {
        {"games around a zero", 26, fromHex("0C 00 0E"), true, {12, 14}},
        {"games all zero", 26, fromHex("00 00"), true, {}},
        {"no games", 26, "", false, {}},
        {"states keep zeros", 18, fromHex("00 01 00"), true, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage reply(11);
        // The length is passed explicitly because the values contain zero bytes, which would end a
        // plain C string early.
        reply.addComponent(c.tag, c.bytes.data(), int(c.bytes.size()));
        const auto read = readAs<MpGetListGameResponseMessage>(reply);
        std::vector<unsigned char> values;
        // The tag of the case picks the getter: 26 is read as the game list, and the other tag
        // used here, 18, as the state list.
        EXPECT_EQ(c.tag == 26 ? read.getVectorGames(values) : read.getVectorState(values), c.found);
        EXPECT_EQ(values, c.values);
        uint8_t open = 7;  // no tag 103: the caller's value stays
        EXPECT_FALSE(read.getEventOpen(open));
        EXPECT_EQ(open, 7);
    }
    MpMessage ping(33);
    // The length 2 keeps the zero byte after the 5 in the value, so the check below shows that it
    // is dropped while reading and not lost while building.
    ping.addComponent(41, "\x05\x00", 2);
    std::vector<unsigned char> events;
    EXPECT_TRUE(readAs<MpPingResponseMessage>(ping).getLstEvent(events));
    EXPECT_EQ(events, (std::vector<unsigned char>{5}));
}

// The bet-room reply's address reads with an empty default; every other address keeps the
// caller's text when it is missing.
TEST(LobbyCatalogue, OnlyTheBetRoomAddressReadsWithAnEmptyDefault) {
    // Each case is read through two views, so it has two expected results: bet for the type 185
    // reply and room for the type 13 reply.
    struct Case {
        const char* name;
        bool present;
        std::string value;
        bool betFound;
        std::string betOut;
        bool roomFound;
        std::string roomOut;
    };
    // An address that is present but empty gives the same results as a missing one. Both getters
    // return false, but the bet view leaves an empty text and the room view leaves "old".
    const Case cases[] = {
        {"present", true, "10.0.0.1", true, "10.0.0.1", true, "10.0.0.1"},
        {"empty", true, "", false, "", false, "old"},
        {"missing", false, "", false, "", false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage bets(185), rooms(13);
        if (c.present) {
            bets.addString(13, c.value);
            rooms.addString(13, c.value);
        }
        // An error code does not hide the address.
        rooms.addUInt32(1, 9);
        // Both outputs start with a text that no case sends, so a getter that clears its output
        // can be told from one that does not touch it.
        std::string betIp = "old", roomIp = "old";
        EXPECT_EQ(readAs<MpProcessLoadRoomBetResponseMessage>(bets).getGameIP(betIp), c.betFound);
        EXPECT_EQ(betIp, c.betOut);
        EXPECT_EQ(readAs<MpLoadRoomResponseMessage>(rooms).getGameIP(roomIp), c.roomFound);
        EXPECT_EQ(roomIp, c.roomOut);
    }
}

}  // namespace
