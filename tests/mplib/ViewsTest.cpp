// Typed views: the registry built from the view tables and the getter and setter rules the views
// share (every field's round trip is checked per table in tests/mplib/views/).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mplib/MpViewRegistry.h"
#include "mplib/MpViews.h"
#include "support/Bytes.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::encode;
using testing_bytes::fromHex;
using testing_bytes::toHex;

namespace {

TEST(Views, RegistryCountsEveryViewByKind) {
    std::map<ViewKind, int> counts;
    std::set<std::string> names;
    for (const ViewInfo& v : allViews()) {
        ++counts[v.kind];
        // The insert reports false when a name was there before, so two table entries with the
        // same name fail here, and the name in the message tells which.
        EXPECT_TRUE(names.insert(v.name).second) << v.name;
    }
    // The totals are fixed numbers, so adding a view to the tables or removing one means updating
    // the count of its kind here.
    EXPECT_EQ(counts[ViewKind::Request], 92);
    EXPECT_EQ(counts[ViewKind::Notify], 39);
    EXPECT_EQ(counts[ViewKind::Response], 71);
    EXPECT_EQ(counts[ViewKind::Base], 4);
    // These names break the usual pattern in their capitals, spelling or ending. The lookup must
    // find them exactly as written, so tidying up a name would break it.
    for (const char* spelled : {"MpXuongUmessagerequest", "mpGetRechacPromotionRequestMessage",
                                "MpGetEnableInviteFacebookRequest", "MpInvitePlayerNofityMessage"}) {
        EXPECT_NE(findView(spelled), nullptr) << spelled;
    }
}

TEST(Views, ConstructorsCreateTheClassConstant) {
    for (const ViewInfo& v : allViews()) {
        SCOPED_TRACE(v.name);
        if (v.make) {
            EXPECT_EQ(v.make()->getType(), v.classType);
        }
        // Asks every view for a message of type 7. Views with forcedType ignore the request and
        // keep their own type; the others must take the 7.
        EXPECT_EQ(v.makeOfType(7)->getType(), v.forcedType ? v.classType : 7u);
    }
    // The class constant is 276, yet the table of wire types below lists this view under 266 and
    // nothing under 276. A message created from the view and a message read through it can
    // therefore differ in type.
    EXPECT_EQ(MpTableChangeNotifyMessage().getType(), 276u);
    // This is a view with a forced type: the 87 given to the constructor has no effect.
    EXPECT_EQ(MpLoadEtemetInfoRequestMessage_21(87u).getType(), 148u);
    static_assert(MpJoinTableTLMN1234ResponseMessage::kType == 52, "class constant, not the wire type");
    static_assert(MpJoinTableTLMN1234ResponseMessage::kWireType == 177, "the wire type it is read for");
    static_assert(MpJoinTableTLMNResponseMessage::kWireType == 52, "the class constant where they agree");
    // A field named Type leaves the message type reachable.
    MpLoadInventoryRequestMessage inventory;
    // setType writes the field, not the message type. The overload with an argument reads that
    // field back as 4, while the one without still returns 102.
    inventory.setType(4);
    uint8_t listType = 0;
    EXPECT_TRUE(inventory.getType(listType));
    EXPECT_EQ(listType, 4);
    EXPECT_EQ(inventory.getType(), 102u);
    EXPECT_EQ(MpLoadInventoryRequestMessage::Reader(inventory).getType(), 102u);
}

TEST(Views, WireTypesFindTheirViews) {
    struct Case {
        unsigned int type;
        std::vector<std::string> views;
    };
    // One wire type may have several views, one or none, and two types may lead to the same view,
    // as 3 and 1 do for the login response. The names are compared as a list, so their order
    // counts as well.
    const Case cases[] = {
        {266, {"MpChangeTableInfoNotifyMessage", "MpTableChangeNotifyMessage"}},
        {276, {}},
        {3, {"MpLoginResponseMessage"}},
        {1, {"MpLoginResponseMessage"}},
        {177, {"MpJoinTableTLMN1234ResponseMessage"}},
        {52, {"MpJoinTableTLMNResponseMessage"}},
        {149, {"MpLoadEtemetInfoResponseMessage_21"}},
        {148, {"MpLoadEtemetInfoRequestMessage_21"}},
        {157, {"MpOpenCardResponseMessage"}},
        {51, {"MpBetMoneyRequestMessage", "MpBetMoneyTaiXiuRequestMessage", "MpXuongUmessagerequest"}},
        {184, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> found;
        for (const ViewInfo* v : viewsForWireType(c.type)) {
            found.push_back(v->name);
        }
        EXPECT_EQ(found, c.views);
    }
    EXPECT_EQ(viewsForWireType(260).size(), 12u);
}

// A decoded message is read through the reader of its type, in place.
TEST(Views, ReceivedMessagesAreReadInPlace) {
    MpMessage sent(269);
    sent.addString(4, "ann");
    // Two little-endian bets, 1 and 2. The single getter further down takes the first four bytes
    // in big-endian order and ignores the rest, which turns 01 00 00 00 into 0x01000000.
    sent.addString(18, fromHex("01 00 00 00 02 00 00 00"));
    sent.addString(71, fromHex("01 02 03"));
    std::string wire = encode(sent);
    char* buffer = &wire[0];
    int length = int(wire.size());
    std::unique_ptr<MpMessage> received(MpMessage::create(buffer, length));
    // This has to be an ASSERT, because everything after it dereferences the message.
    ASSERT_NE(received, nullptr);

    const MpBetMoneyTaiXiuNotifyMessage::Reader bet(*received);
    std::string name;
    EXPECT_TRUE(bet.getUserName(name));
    EXPECT_EQ(name, "ann");
    std::vector<int> bets;
    EXPECT_TRUE(bet.getBalance(bets));
    EXPECT_EQ(bets, (std::vector<int>{1, 2}));
    uint32_t single = 0;
    EXPECT_TRUE(bet.getBalance(single));
    EXPECT_EQ(single, 0x01000000u);
    EXPECT_EQ(bet.getTotalBalance(), 0u);  // three bytes read as 0
    uint64_t total = 99;
    EXPECT_TRUE(readAs<MpBetMoneyNotifyMessage>(*received).getTotalBalance(total));
    EXPECT_EQ(total, 0u);
    // The reader refers to the decoded message itself and holds no copy, so the message must
    // outlive every reader made from it.
    EXPECT_EQ(&bet.message(), received.get());
}

TEST(Views, GettersReadTheFirstParameterAndTheirWidth) {
    struct Case {
        const char* name;
        std::string value;
        uint8_t u8;
        uint32_t u32;
        uint64_t u64;
    };
    // The 8-bit getter takes the first byte. The 32-bit getter takes up to four bytes, so 01 02 03
    // is 0x010203 and a fifth byte is ignored. The 64-bit getter accepts exactly 1, 2, 4 or 8
    // bytes and gives 0 for three or five.
    const Case cases[] = {
        {"one byte", fromHex("07"), 7, 7, 7},
        {"two bytes", fromHex("01 02"), 1, 0x0102, 0x0102},
        {"three bytes", fromHex("01 02 03"), 1, 0x010203, 0},
        {"four bytes", fromHex("81 02 03 04"), 0x81, 0x81020304, 0x81020304},
        {"five bytes", fromHex("81 02 03 04 05"), 0x81, 0x81020304, 0},
        {"eight bytes", fromHex("01 02 03 04 05 06 07 08"), 1, 0x01020304, 0x0102030405060708},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpJoinTableSicboResponseMessage m;
        m.addString(37, c.value);
        m.addString(47, c.value);
        m.addString(71, c.value);
        m.addString(37, "\x09");  // a later copy of a tag is never seen
        uint8_t state = 0;
        uint32_t time = 0;
        EXPECT_TRUE(m.getState(state));
        EXPECT_TRUE(m.getTime(time));
        EXPECT_EQ(state, c.u8);
        EXPECT_EQ(time, c.u32);
        EXPECT_EQ(m.getTotalBalance(), c.u64);
    }
}

TEST(Views, SettersAppendInCallOrder) {
    MpPutCardRequestMessage put;
    put.setTokenId("t");
    put.setCardNumber(1);
    // The second call doesn't replace the first: both numbers are sent, and the getter keeps
    // returning 1. Code that needs to change a field can't do it by calling the setter again.
    put.setCardNumber(2);
    put.setTokenId("");
    uint8_t number = 0;
    EXPECT_TRUE(put.getCardNumber(number));
    EXPECT_EQ(number, 1);
    MpMessage expected(43);
    expected.addString(0, "t");
    expected.addUInt8(50, 1);
    expected.addUInt8(50, 2);
    expected.addString(0, "");
    EXPECT_EQ(toHex(encode(put)), toHex(encode(expected)));

    // Before anything is set, the code reads as 0 and the description as an empty string, so a
    // reply without these fields looks the same as one that carries a 0.
    MpResponseMessage reply(5u);
    EXPECT_EQ(reply.getErrorCode(), 0u);
    EXPECT_EQ(reply.getErrorDesciption(), "");
    reply.setErrorCode(0x01020304);
    reply.setErrorDescription("no");
    EXPECT_EQ(reply.getErrorCode(), 0x01020304u);
    EXPECT_EQ(reply.getErrorDesciption(), "no");

    // Both constructors of the purchase receipt name the platform before anything else.
    for (const MpSendNotifyPurchaseRequestMessage& receipt :
         {MpSendNotifyPurchaseRequestMessage(), MpSendNotifyPurchaseRequestMessage(144u)}) {
        // The expected message has tag 9 and nothing else, although no setter was called on the
        // receipt. Fields set later are added behind it.
        MpMessage platformFirst(144);
        platformFirst.addString(9, "a");
        EXPECT_EQ(toHex(encode(receipt)), toHex(encode(platformFirst)));
    }
}

TEST(Views, ListFieldsFollowThePackingRules) {
    MpPutCardRequestMessage put;
    put.setLstCard({});
    std::vector<StructCard> kept = {StructCard(9, 9, 9)};
    EXPECT_FALSE(put.getLstCard(kept));
    EXPECT_EQ(kept.size(), 1u);

    // At three bytes a card, 3,411 cards would need 10,233 bytes and nothing is stored, while
    // 3,410 cards fill exactly 10,230. The second call can be read back because the refused one
    // left no earlier copy of tag 46.
    put.setLstCard(std::vector<StructCard>(3411, StructCard(1, 1)));
    std::string raw;
    EXPECT_FALSE(put.getDataByTag(46, raw));
    put.setLstCard(std::vector<StructCard>(3410, StructCard(2, 3, 4)));
    EXPECT_TRUE(put.getDataByTag(46, raw));
    EXPECT_EQ(raw.size(), 10230u);
    // The getter appends behind what the caller's list holds.
    EXPECT_TRUE(put.getLstCard(kept));
    ASSERT_EQ(kept.size(), 3411u);
    EXPECT_TRUE(kept[0].compare(StructCard(9, 9, 9)));
    EXPECT_TRUE(kept[3410].compare(StructCard(2, 3, 4)));

    // One tag, two forms: the same bytes read as card groups or as flat cards.
    MpDownCardRequestMessage down;
    // An empty group inside a list is kept as a count byte of 0, so two groups come back. This
    // differs from a list that is empty as a whole, which adds no parameter.
    down.setLstDownCard(std::vector<std::vector<StructCard>>{{StructCard(1, 2)}, {}});
    std::vector<std::vector<StructCard>> groups;
    std::vector<StructCard> flat;
    EXPECT_TRUE(down.getLstDownCard(groups));
    EXPECT_TRUE(down.getLstDownCard(flat));
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(flat.size(), 1u);  // 01 01 02 00 00: one card, then two bytes that make none

    MpLoadTaskInfoResponseMessage tasks;
    // A list that holds just a default-built task adds no tag 95, so a list with an entry in it
    // can still send nothing.
    tasks.setLstTask({StructTaskInfo()});
    EXPECT_FALSE(tasks.getDataByTag(95, raw));

    MpProcessLoadRoomBetResponseMessage rooms;
    rooms.setGameIP("");
    std::string ip = "old";
    // The getter returns false for an empty address but still overwrites "old" with an empty
    // string. A caller can't count on its earlier value surviving a false result here.
    EXPECT_FALSE(rooms.getGameIP(ip));
    EXPECT_EQ(ip, "");
}

}  // namespace
