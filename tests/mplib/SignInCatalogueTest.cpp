// The sign-in and account requests, the pushes outside the table rules and the sign-in replies:
// hand-written fixtures of every view, the shapes their builders send and the balance push.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mplib/views/AccountRequests.h"
#include "mplib/views/SignInReplies.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;
using view_fixture::Field;

namespace {

// The device and version fields every sign-in request carries, written out for view V.
template <class V>
std::vector<Field> signInDevice(std::vector<Field> own) {
    // The three sign-in requests are separate classes with the same device fields on the same
    // tags, so the list is written once and made for each through V. Every text differs from the
    // others, which makes a field read from a neighbour's tag show. The one number, 0x81, has its
    // top bit set: it must come back as 129, where a signed byte would give -127.
    std::vector<Field> device = {
        VF_TEXT(V, DeviceID, 6, "dev"),   VF_TEXT(V, GroupID, 7, "grp"),
        VF_TEXT(V, Version, 8, "6.1"),    VF_TEXT(V, OS, 9, "a"),
        VF_TEXT(V, KeyMD5, 10, "sig"),    VF_TEXT(V, CPID, 11, "cp"),
        VF_TEXT(V, Country, 75, "vn"),    VF_TEXT(V, Package, 106, "pkg"),
        VF_TEXT(V, TimeZone, 107, "-7"),  VF_FIELD(V, ExchangeRewardStatus, 108, 0x81, fromHex("81")),
        VF_TEXT(V, Security, 121, "sec"), VF_TEXT(V, HM, 122, "hm"),
        VF_TEXT(V, HK, 123, "hk"),        VF_TEXT(V, HC, 124, "hc"),
        VF_TEXT(V, PN, 125, "pk"),        VF_TEXT(V, TS, 126, "tp"),
    };
    // The list came in by value, so it can grow here and be returned without touching anything of
    // the caller's. The request's own fields stay in front: the plain sign-in ends up with its 2
    // and then these 16, 18 in all.
    own.insert(own.end(), device.begin(), device.end());
    return own;
}

TEST(SignInCatalogue, AccountRequestsAndPushesMatchTheirFixtures) {
    using Login = MpLoginRequestMessage;
    using Fb = MpLoginWithFBRequestMessage;
    using Google = MpLoginWithGoogleRequestMessage;
    using Register = MpRegisterRequestMessage;
    using Info = MpChangeInfoRequestMessage;
    using Profile = MpLoadInfoRequestMessage;
    using Pass = MpChangePassRequestMessage;
    using Invite = MpInvitePlayerNofityMessage;
    using Social = MpInviteFriendsFacebookRequestMessage;
    using Link = MpProcessGetLinkPrivateRequestMessage;
    using Balance = MpBalanceChangeNotifyMessage;
    using Table = MpTableChangeNotifyMessage;
    using Notice = MpNoticeFromServerNotifyMessage;
    // A row gives the view, the type it is created with, the types it is read for where they
    // differ, and its fields with value and bytes. The sign-in rows call view directly because
    // their fields come as a ready vector. Register lists its device fields itself, since it has
    // only 11 of the 16. A tag has no fixed meaning or width across messages: tag 15 is the
    // inviter in Register and the full name in the profile change, and tag 92 is one byte in the
    // table push but four in the unread counter. Rows without fields cover messages that add none
    // of their own.
    const view_fixture::View views[] = {
        view_fixture::view<Login>("MpLoginRequestMessage", 0, {0},
                                  signInDevice<Login>({VF_TEXT(Login, Username, 4, "ann"),
                                                       VF_TEXT(Login, Passwords, 5, "digest")})),
        view_fixture::view<Fb>(
            "MpLoginWithFBRequestMessage", 2, {2},
            signInDevice<Fb>({VF_TEXT(Fb, FbUsername, 4, "1000123"), VF_TEXT(Fb, FbTokenID, 24, "fbtok")})),
        view_fixture::view<Google>("MpLoginWithGoogleRequestMessage", 537, {537},
                                   signInDevice<Google>({VF_TEXT(Google, FbUsername, 4, "g-77"),
                                                         VF_TEXT(Google, FbTokenID, 24, "gtok")})),
        VF_VIEW(MpRegisterRequestMessage, 4, VF_TEXT(Register, Username, 4, "ann"),
                VF_TEXT(Register, Passwords, 5, "digest"), VF_TEXT(Register, UserInvite, 15, "bob"),
                VF_TEXT(Register, DeviceID, 6, "dev"), VF_TEXT(Register, GroupID, 7, "grp"),
                VF_TEXT(Register, CPID, 11, "cp"), VF_TEXT(Register, Os, 9, "a"),
                VF_TEXT(Register, KeyMD5, 10, "sig"), VF_TEXT(Register, Security, 121, "sec"),
                VF_TEXT(Register, HM, 122, "hm"), VF_TEXT(Register, HK, 123, "hk"),
                VF_TEXT(Register, HC, 124, "hc"), VF_TEXT(Register, PN, 125, "pk"),
                VF_TEXT(Register, TS, 126, "tp")),
        VF_VIEW(MpForgotRequestMessage, 6, VF_TEXT(MpForgotRequestMessage, Username, 4, "ann")),
        VF_VIEW(MpChangeInfoRequestMessage, 8, VF_TEXT(Info, FullName, 15, "Ann"),
                VF_FIELD(Info, Gender, 20, 1, fromHex("01")),
                VF_FIELD(Info, Birthday, 16, 0x3B9ACA00, fromHex("3B 9A CA 00")),
                VF_TEXT(Info, PhoneNumber, 25, "0909"), VF_TEXT(Info, Email, 17, "a@b.c")),
        VF_VIEW(MpLoadInfoRequestMessage, 28, VF_TEXT(Profile, Username, 4, "bob"),
                VF_FIELD(Profile, Type, 54, 2, fromHex("02")),
                VF_FIELD(Profile, GameId, 27, 15, fromHex("0F"))),
        VF_VIEW(MpLogOutRequestMessage, 34),
        VF_VIEW(MpChangePassRequestMessage, 38, VF_TEXT(Pass, OldPass, 42, "old5"),
                VF_TEXT(Pass, NewPass, 43, "new5")),
        VF_VIEW(MpInvitePlayerNofityMessage, 97, VF_TEXT(Invite, Username, 4, "bob"),
                VF_TEXT(Invite, Fullname, 15, "Bob"),
                VF_FIELD(Invite, TableID, 32, 12100005, fromHex("00 B8 A1 A5")),
                VF_FIELD(Invite, BetMoney, 53, 100000, fromHex("00 01 86 A0")),
                VF_TEXT(Invite, GameIP, 13, "10.0.0.1"), VF_TEXT(Invite, GamePort, 14, "4321")),
        VF_VIEW(MpInviteFriendsFacebookRequestMessage, 136,
                VF_FIELD(Social, LstFriends, 39, (std::vector<std::string>{"11", "22"}),
                         fromHex("31 31 00 32 32 00"))),
        VF_VIEW(MpGetEnableInviteFacebookRequest, 142),
        VF_VIEW(MpLoadShareLinkRequestMessage, 173),
        VF_VIEW(MpConnectAccountShareRequestMessage, 175,
                VF_TEXT(MpConnectAccountShareRequestMessage, Fullname, 15, "Ann")),
        VF_VIEW(MpProcessGetLinkPrivateRequestMessage, 182, VF_FIELD(Link, Type, 54, 3, fromHex("03")),
                VF_TEXT(Link, Telco, 89, "vtl")),
        VF_VIEW(MpBalanceChangeNotifyMessage, 275, VF_TEXT(Balance, Username, 4, "ann"),
                VF_FIELD(Balance, Balance, 18, 0x01020304, fromHex("01 02 03 04")),
                VF_FIELD(Balance, GoldBalance, 80, 0x05060708, fromHex("05 06 07 08")),
                VF_TEXT(Balance, Description, 64, "won"), VF_FIELD(Balance, Type, 54, 3, fromHex("03")),
                VF_FIELD(Balance, VipExp, 87, 256, fromHex("00 00 01 00")),
                VF_FIELD(Balance, VipLevel, 88, 5, fromHex("00 00 00 05"))),
        // Created as 276, read for 266 in the lobby.
        VF_VIEW_READ(MpTableChangeNotifyMessage, 276, (std::vector<unsigned int>{266}),
                     VF_FIELD(Table, TableID, 32, 42, fromHex("00 00 00 2A")),
                     VF_FIELD(Table, IsLock, 90, 1, fromHex("01")),
                     VF_FIELD(Table, IsPlaying, 91, 2, fromHex("02")),
                     VF_FIELD(Table, CounterPlayer, 92, 4, fromHex("04")),
                     VF_FIELD(Table, BetBalance, 18, 1000, fromHex("00 00 03 E8"))),
        VF_VIEW(MpInorgeKickNotifyMessage, 277, VF_TEXT(MpInorgeKickNotifyMessage, Username, 4, "bob")),
        VF_VIEW(MpGetUnreadCounterNotifyMessage, 278,
                VF_FIELD(MpGetUnreadCounterNotifyMessage, Counter, 92, 7, fromHex("00 00 00 07"))),
        VF_VIEW(MpNoticeFromServerNotifyMessage, 279, VF_TEXT(Notice, Content, 64, "hello"),
                VF_FIELD(Notice, Color, 100, 0xFF0000FF, fromHex("FF 00 00 FF")),
                VF_FIELD(Notice, Type, 54, 1, fromHex("01"))),
    };
    // The name given in each row is the view's own class name, so a new view needs only a new row
    // above and no code here.
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

TEST(SignInCatalogue, BuildersSendTheirShapes) {
    // A shape is a name, a message filled through its setters, the expected type and the expected
    // tags with their raw bytes. The tags are listed in the order of the setter calls. A setter
    // that is not called has no entry, so these rows also record which fields a request goes out
    // without.
    const view_fixture::Shape shapes[] = {
        {"name change alone: token and tag 15 only",
         view_fixture::filled<MpChangeInfoRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setFullName("Ann");
         }),
         8,
         {{0, "t"}, {15, "Ann"}}},
        {"phone number alone",
         view_fixture::filled<MpChangeInfoRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setPhoneNumber("0909");
         }),
         8,
         {{0, "t"}, {25, "0909"}}},
        {"profile change",
         view_fixture::filled<MpChangeInfoRequestMessage>([](auto& m) {
             m.setTokenId("t");
             m.setGender(1);
             // Numbers go out with the high byte first in four bytes: 86400 is 0x00015180, hence
             // 00 01 51 80 on tag 16. Gender, just before it, takes a single byte.
             m.setBirthday(86400);
             m.setPhoneNumber("0909");
             m.setEmail("a@b.c");
         }),
         8,
         {{0, "t"}, {20, fromHex("01")}, {16, fromHex("00 01 51 80")}, {25, "0909"}, {17, "a@b.c"}}},
        {"social sign-in: no token, no password",
         view_fixture::filled<MpLoginWithFBRequestMessage>([](auto& m) {
             // There is no setTokenId call here, so tag 0 is absent, unlike in the other four
             // shapes. Of the device fields only the OS is set, which shows that the rest may be
             // left out of the message.
             m.setFbTokenID("fbtok");
             m.setFbUsername("1000123");
             m.setOS("a");
         }),
         2,
         {{24, "fbtok"}, {4, "1000123"}, {9, "a"}}},
        {"the table base's profile request: no type",
         view_fixture::filled<MpLoadInfoRequestMessage>([](auto& m) {
             // The same view carries a type on tag 54 in the fixtures above; without a setType
             // call that tag must not appear. The game id 15 is the single byte 0F.
             m.setTokenId("t");
             m.setUsername("bob");
             m.setGameId(15);
         }),
         28,
         {{0, "t"}, {4, "bob"}, {27, fromHex("0F")}}},
    };
    for (const auto& s : shapes) {
        view_fixture::check(s);
    }
}

// Which balance-change fields a push holds decides what its getters report; a missing or empty
// field leaves the caller's value as it was.
TEST(SignInCatalogue, BalancePushFieldCombinations) {
    // The params are raw bytes by tag, so a case can hold a field that is present but empty. An
    // optional without a value means that the getter must return false and leave its argument
    // alone.
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned int, std::string>> params;
        std::optional<std::string> description;
        std::optional<uint8_t> type;
        std::optional<uint32_t> balance, gold, vipExp, vipLevel;
    };
    // The expected values stand in the order description, type, balance, gold, VIP experience, VIP
    // level, and {} is a field that must not be found. In the last case tag 18 is there with no
    // bytes: the balance counts as missing, yet the gold balance after it still reads 0x0B, or 11.
    // A missing field must not spoil the ones that follow.
    const Case cases[] = {
        {"no text, type 1", {{54, fromHex("01")}}, {}, 1, {}, {}, {}, {}},
        {"empty text, type 1", {{64, ""}, {54, fromHex("01")}}, {}, 1, {}, {}, {}, {}},
        {"text and type 3", {{64, "won"}, {54, fromHex("03")}}, "won", 3, {}, {}, {}, {}},
        {"balances only",
         {{4, "ann"}, {18, fromHex("00 00 00 0A")}, {80, fromHex("00 00 00 0B")}},
         {},
         {},
         10,
         11,
         {},
         {}},
        {"VIP standing only",
         {{87, fromHex("00 00 01 00")}, {88, fromHex("00 00 00 02")}},
         {},
         {},
         {},
         {},
         256,
         2},
        {"empty balance", {{18, ""}, {80, fromHex("00 00 00 0B")}}, {}, {}, {}, 11, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage push(275);
        for (const auto& [tag, bytes] : c.params) {
            // The length is passed along because the values hold zero bytes: 00 00 00 0A taken as
            // a C string would end before its first byte.
            push.addComponent(tag, bytes.data(), int(bytes.size()));
        }
        const auto read = readAs<MpBalanceChangeNotifyMessage>(push);
        // The starting values, "kept" and 99, occur in no case, so an argument left alone can be
        // told from one that was written.
        std::string description = "kept";
        uint8_t type = 99;
        uint32_t balance = 99, gold = 99, vipExp = 99, vipLevel = 99;
        // Each getter is checked twice, for its return value and for what it left in the argument.
        // With the empty text it must return false and description must still be "kept"; with
        // "won" it must return true and replace it.
        EXPECT_EQ(read.getDescription(description), c.description.has_value());
        EXPECT_EQ(description, c.description.value_or("kept"));
        EXPECT_EQ(read.getType(type), c.type.has_value());
        EXPECT_EQ(type, c.type.value_or(99));
        EXPECT_EQ(read.getBalance(balance), c.balance.has_value());
        EXPECT_EQ(balance, c.balance.value_or(99));
        EXPECT_EQ(read.getGoldBalance(gold), c.gold.has_value());
        EXPECT_EQ(gold, c.gold.value_or(99));
        EXPECT_EQ(read.getVipExp(vipExp), c.vipExp.has_value());
        EXPECT_EQ(vipExp, c.vipExp.value_or(99));
        EXPECT_EQ(read.getVipLevel(vipLevel), c.vipLevel.has_value());
        EXPECT_EQ(vipLevel, c.vipLevel.value_or(99));
    }
}

// The login reply is read alike for the sign-in (1) and the social sign-in (3).
TEST(SignInCatalogue, SignInRepliesMatchTheirFixtures) {
    using Login = MpLoginResponseMessage;
    // The reply is built as type 1 and must be accepted for 3 as well. The balances 0x01020304 and
    // 0x05060708 share no byte, so swapped bytes or crossed tags show, and the one-byte states on
    // tags 103, 108, 111, 112 and 54 run from 1 to 5 for the same reason. The game id takes four
    // bytes on tag 27 here, while the profile request sends one byte on that tag, so neither view
    // can read the other's field.
    const view_fixture::View views[] = {
        VF_VIEW_READ(
            MpLoginResponseMessage, 1, (std::vector<unsigned int>{1, 3}), VF_TEXT(Login, Username, 4, "ann"),
            VF_TEXT(Login, TokenID, 0, "tok"), VF_FIELD(Login, RoomID, 12, 12, fromHex("00 00 00 0C")),
            VF_FIELD(Login, GameID, 27, 15, fromHex("00 00 00 0F")),
            VF_FIELD(Login, GameLevel, 28, 2, fromHex("00 00 00 02")),
            VF_FIELD(Login, TableID, 32, 12100005, fromHex("00 B8 A1 A5")),
            VF_TEXT(Login, GameIP, 13, "10.0.0.1"), VF_TEXT(Login, GamePort, 14, "4321"),
            VF_TEXT(Login, FullName, 15, "Ann"), VF_TEXT(Login, PhoneNumber, 25, "0909"),
            VF_FIELD(Login, Birthday, 16, 0x3B9ACA00, fromHex("3B 9A CA 00")),
            VF_TEXT(Login, Email, 17, "a@b.c"),
            VF_FIELD(Login, Balance, 18, 0x01020304, fromHex("01 02 03 04")),
            VF_FIELD(Login, GoldBalance, 80, 0x05060708, fromHex("05 06 07 08")),
            VF_FIELD(Login, AvatarID, 19, 7, fromHex("07")), VF_FIELD(Login, Gender, 20, 1, fromHex("01")),
            VF_FIELD(Login, Level, 21, 0x0102, fromHex("01 02")), VF_TEXT(Login, ServiceNumber, 22, "8x77"),
            VF_TEXT(Login, Syntax, 23, "syn"), VF_FIELD(Login, VipExp, 87, 256, fromHex("00 00 01 00")),
            VF_FIELD(Login, VipLevel, 88, 5, fromHex("00 00 00 05")), VF_TEXT(Login, FacebookId, 93, "fb1"),
            VF_FIELD(Login, EventStatus, 103, 1, fromHex("01")),
            VF_FIELD(Login, ExchangeRewardStatus, 108, 2, fromHex("02")),
            VF_FIELD(Login, GiftCodeStatus, 111, 3, fromHex("03")),
            VF_FIELD(Login, PurchaseVNStatus, 112, 4, fromHex("04")),
            VF_FIELD(Login, TypeFirstMain, 54, 5, fromHex("05"))),
        VF_VIEW(MpRegisterResponseMessage, 5),
        VF_VIEW(MpForgotResponseMessage, 7),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// A failed sign-in carries its code and text beside whatever profile fields the server sent.
TEST(SignInCatalogue, SignInReplyErrorsTravelBesideTheProfile) {
    // Type 3 is the social sign-in, so this also reads an error through the view whose messages
    // are created as type 1.
    MpMessage reply(3);
    // The code is a four-byte number on tag 1 and the text sits on tag 2. Their getters return the
    // value itself, where the profile getters fill an argument and report whether the field was
    // found.
    reply.addUInt32(1, 12);
    reply.addString(2, "locked");
    reply.addString(0, "");
    const auto read = readAs<MpLoginResponseMessage>(reply);
    EXPECT_EQ(read.getErrorCode(), 12u);
    EXPECT_EQ(read.getErrorDesciption(), "locked");
    // Set beforehand to stand for a token the caller already holds. Tag 0 is present in the reply
    // but empty, so this checks the empty case and not the missing one.
    std::string token = "before";
    EXPECT_FALSE(read.getTokenID(token));  // an empty token keeps the one from before
    EXPECT_EQ(token, "before");
}

}  // namespace
