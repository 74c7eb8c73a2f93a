// The friend, mail and invitation replies: hand-written fixtures of every view, and the friend
// and mail lists as they arrive whole, empty, missing or cut short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/views/FriendReplies.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

// Records have no equality of their own; the fixtures compare them field by field.
static bool same(const StructFriend& a, const StructFriend& b) {
    return a.fullName == b.fullName && a.userName == b.userName && a.facebookId == b.facebookId &&
           a.avatarId == b.avatarId && a.level == b.level && a.balanceFree == b.balanceFree &&
           a.balanceGold == b.balanceGold && a.friendStatus == b.friendStatus &&
           a.onlineStatus == b.onlineStatus;
}
static bool same(const StructMail& a, const StructMail& b) {
    return a.receiverName == b.receiverName && a.partnerName == b.partnerName &&
           a.originFlag == b.originFlag && a.sentTime == b.sentTime && a.title == b.title &&
           a.content == b.content && a.readFlag == b.readFlag && a.mailId == b.mailId;
}
static bool same(const StructPlayerForInvite& a, const StructPlayerForInvite& b) {
    return a.fullName == b.fullName && a.userName == b.userName && a.facebookId == b.facebookId &&
           a.avatarId == b.avatarId && a.level == b.level && a.balance == b.balance;
}

namespace {

// Full name, user name, Facebook id, then avatar, level, free and gold balance, friend and
// online status.
const char* const kBob = "42 6F 62 00 62 6F 62 00 66 62 00 02 00 0A 00 00 00 64 00 00 00 05 01 01";
const StructFriend kBobRecord = {"Bob", "bob", "fb", 2, 10, 100, 5, 1, 1};
// Receiver, sender, title, content, then kind, date, read flag and mail id.
const char* const kMail = "6D 65 00 62 6F 62 00 48 69 00 59 6F 00 01 5F 5E 10 00 00 00 00 00 07";

StructMail mailRecord() {
    StructMail mail;
    mail.receiverName = "me";
    mail.partnerName = "bob";
    mail.title = "Hi";
    mail.content = "Yo";
    mail.originFlag = 1;
    mail.sentTime = 0x5F5E1000;
    mail.readFlag = 0;
    mail.mailId = 7;
    return mail;
}

TEST(FriendReplies, ViewsMatchTheirFixtures) {
    using Mail = MpLoadMailResponseMessage;
    using Invite = MpLoadInviteInfoResponseMessage;
    using Friends = MpLoadFriendResponseMessage;
    using Find = MpFindFriendResponseMessage;
    using Social = MpInviteFriendsFacebookResponseMessage;
    const view_fixture::View views[] = {
        VF_VIEW(MpLoadMailResponseMessage, 82,
                VF_FIELD(Mail, LstMail, 72, (std::vector<StructMail>{mailRecord()}), fromHex(kMail)),
                VF_FIELD(Mail, TotalPage, 71, 3, fromHex("00 00 00 03"))),
        VF_VIEW(MpSendMailResponseMessage, 84),
        VF_VIEW(MpLoadInviteInfoResponseMessage, 96,
                VF_FIELD(Invite, LstPlayer, 39,
                         (std::vector<StructPlayerForInvite>{{"Ann", "ann", "", 3, 5, 1000}}),
                         fromHex("41 6E 6E 00 61 6E 6E 00 00 03 00 05 00 00 03 E8"))),
        VF_VIEW(MpLoadFriendResponseMessage, 109,
                VF_FIELD(Friends, LstFriend, 39, (std::vector<StructFriend>{kBobRecord}), fromHex(kBob))),
        VF_VIEW(MpAddFriendResponseMessage, 111),
        VF_VIEW(MpRemoveFriendResponseMessage, 113),
        VF_VIEW(MpFindFriendResponseMessage, 116,
                VF_FIELD(Find, LstFriend, 39, (std::vector<StructFriend>{kBobRecord}), fromHex(kBob))),
        VF_VIEW(MpInviteFriendsFacebookResponseMessage, 137,
                VF_FIELD(Social, CurrentBalance, 18, 10000, fromHex("00 00 27 10")),
                VF_FIELD(Social, ChangeBalance, 97, 0, fromHex("00 00 00 00")),
                VF_FIELD(Social, CounterPlayerInvited, 98, 5, fromHex("00 00 00 05")),
                VF_FIELD(Social, CounterPlayerMax, 99, 5, fromHex("00 00 00 05"))),
        VF_VIEW(MpGetEnableInviteFacebookResponse, 143),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// What the friend screen receives: the list getter appends the complete friends only, and a
// reply without the list (or with an empty one) leaves the caller's list as it was.
TEST(FriendReplies, FriendListsWholeMissingAndCut) {
    struct Case {
        const char* name;
        bool present;
        std::string value;
        bool found;
        std::vector<std::string> userNames;
    };
    const std::string bob = fromHex(kBob);
    // A friend without a Facebook id: its fixed part starts right after the lone 0x00.
    const std::string cy = fromHex("43 79 00 63 79 00 00 01 00 01 00 00 00 01 00 00 00 00 00 00");
    const Case cases[] = {
        {"no tag 39", false, "", false, {}},
        {"empty tag 39", true, "", false, {}},
        {"two friends", true, bob + cy, true, {"bob", "cy"}},
        {"empty Facebook id first", true, cy + bob, true, {"cy", "bob"}},
        {"last friend lacks its online byte", true, bob + cy.substr(0, cy.size() - 1), true, {"bob"}},
        {"last friend ends inside a text", true, bob + "Cy", true, {"bob"}},
        {"only a cut friend", true, bob.substr(0, 12), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage m(109);
        if (c.present) {
            m.addString(39, c.value);
        }
        std::vector<StructFriend> friends;
        EXPECT_EQ(MpLoadFriendResponseMessage::Reader(m).getLstFriend(friends), c.found);
        std::vector<std::string> names;
        for (const StructFriend& f : friends) {
            names.push_back(f.userName);
        }
        EXPECT_EQ(names, c.userNames);
    }
}

// What the mail screen receives: complete mails only, and the page count apart from the list.
TEST(FriendReplies, MailboxListsWholeEmptyAndCut) {
    struct Case {
        const char* name;
        bool present;
        std::string value;
        bool found;
        std::vector<uint32_t> mailIds;
    };
    const std::string first = fromHex(kMail);
    // Four empty texts, kind 0, date 1, read, id 9.
    const std::string second = fromHex("00 00 00 00 00 00 00 00 01 01 00 00 00 09");
    const Case cases[] = {
        {"no mail list", false, "", false, {}},
        {"empty mail list", true, "", false, {}},
        {"two mails", true, first + second, true, {7, 9}},
        {"last mail lacks its last 4 bytes", true, first + second.substr(0, second.size() - 4), true, {7}},
        {"last mail lacks one byte", true, first + second.substr(0, second.size() - 1), true, {7}},
        {"last mail ends inside its content", true, first + fromHex("61 00 62 00 63 00 64"), true, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage m(82);
        if (c.present) {
            m.addString(72, c.value);
        }
        m.addUInt32(71, 3);
        const MpLoadMailResponseMessage::Reader reply(m);
        std::vector<StructMail> mails;
        EXPECT_EQ(reply.getLstMail(mails), c.found);
        std::vector<uint32_t> ids;
        for (const StructMail& mail : mails) {
            ids.push_back(mail.mailId);
        }
        EXPECT_EQ(ids, c.mailIds);
        uint32_t pages = 0;
        EXPECT_TRUE(reply.getTotalPage(pages));
        EXPECT_EQ(pages, 3u);
    }
}

}  // namespace
