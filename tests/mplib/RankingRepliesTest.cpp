// The ranking, event, task and lucky-draw replies: hand-written fixtures of every view, and the
// task list, which is read but never sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/MpViewRegistry.h"
#include "mplib/views/RankingReplies.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

// Records have no equality of their own; the fixtures compare them field by field.
static bool same(const StructTopInfo& a, const StructTopInfo& b) {
    // All six members count; a member added to the record needs a term here, or the fixtures would
    // accept any value in it.
    return a.userName == b.userName && a.avatarId == b.avatarId && a.firstValue == b.firstValue &&
           a.secondValue == b.secondValue && a.displayName == b.displayName && a.facebookId == b.facebookId;
}
static bool same(const StructTop_Header& a, const StructTop_Header& b) {
    return a.code == b.code && a.name == b.name;
}

namespace {

// A leaderboard row: user name, display name, Facebook id, then avatar and two values.
const char* const kTopRow = "61 6E 6E 00 41 6E 6E 00 66 62 00 00 00 00 03 00 0F 42 40 00 00 00 02";

// The decoded form of kTopRow; the two have to change together. The row is 23 bytes: ann, Ann and
// fb with a closing 00 take 4, 4 and 3, then three big-endian numbers of four bytes follow: 3,
// 1000000 (00 0F 42 40) and 2.
std::vector<StructTopInfo> topRows() {
    StructTopInfo row;
    row.userName = "ann";
    row.displayName = "Ann";
    row.facebookId = "fb";
    row.avatarId = 3;
    row.firstValue = 1000000;
    row.secondValue = 2;
    return {row};
}

// The leaderboards 17, 19 and 21 share one row format under tag 33. Message 23 uses the same tag
// for another record, a code byte and a text: 01 54 4C 00 is code 1 with TL, and the next record
// starts right after that 00. The tag alone therefore does not say how to read a list; the view
// does.
TEST(RankingReplies, ViewsMatchTheirFixtures) {
    using TopBalance = MpLoadTopBalanceResponseMessage;
    using TopLevel = MpLoadTopLevelResponseMessage;
    using TopGame = MpLoadTopGameResponseMessage;
    using TopHeader = MpLoadTopHeaderResponseMessage;
    using Roll = MpLuckyRollResponseMessage;
    using RollTurn = MpGetFreeLuckyRollTurnResponseMessage;
    using Complete = MpCompleteTaskResponseMessage;
    using Gift = MpGiftCodeResponseMessage;
    using CardTurn = MpGetFreeCardTurnResponseMessage;
    using Open = MpOpenCardResponseMessage;
    using TaskReward = MpGetTaskRewardResponseMessage;
    using Market = MpLoadBlackMarketResponseMessage;
    using CheckPoint = MpEventCheckPointResponseMessage;
    using MarketDo = MpProcessBlackMarketDoXResponseMessage;
    // Balance is tag 18 and GoldBalance tag 80 throughout this table, while tag 102 is
    // GoldChangeBalance in 133 and ChangeGoldBalance in 170. ItemID is a single byte, but TaskID
    // is a text, so its 12 is written as characters and not as a number. The open-card row uses
    // VF_VIEW_READ, which takes a list of message numbers, here 157, beside the view's own 156;
    // the other rows give one number.
    const view_fixture::View views[] = {
        VF_VIEW(MpLoadTopBalanceResponseMessage, 17,
                VF_FIELD(TopBalance, LstTop, 33, topRows(), fromHex(kTopRow)),
                VF_FIELD(TopBalance, Type, 54, 0, fromHex("00"))),
        VF_VIEW(MpLoadTopLevelResponseMessage, 19,
                VF_FIELD(TopLevel, LstTop, 33, topRows(), fromHex(kTopRow)),
                VF_FIELD(TopLevel, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpLoadTopGameResponseMessage, 21, VF_FIELD(TopGame, LstTop, 33, topRows(), fromHex(kTopRow)),
                VF_FIELD(TopGame, Type, 54, 2, fromHex("02"))),
        VF_VIEW(MpLoadTopHeaderResponseMessage, 23,
                VF_FIELD(TopHeader, LstTop, 33, (std::vector<StructTop_Header>{{1, "TL"}, {2, "Poker"}}),
                         fromHex("01 54 4C 00 02 50 6F 6B 65 72 00")),
                VF_FIELD(TopHeader, Type, 54, 1, fromHex("01")), VF_TEXT(TopHeader, Url, 104, "http://e"),
                VF_FIELD(TopHeader, TimeLeft, 47, 3600, fromHex("00 00 0E 10")),
                VF_FIELD(TopHeader, Status, 105, 1, fromHex("01"))),
        VF_VIEW(MpLuckyRollResponseMessage, 101, VF_FIELD(Roll, ItemID, 34, 5, fromHex("05")),
                VF_FIELD(Roll, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(Roll, GoldBalance, 80, 45, fromHex("00 00 00 2D"))),
        VF_VIEW(MpGetFreeLuckyRollTurnResponseMessage, 107,
                VF_FIELD(RollTurn, FreeTurn, 86, 2, fromHex("00 00 00 02"))),
        VF_VIEW(MpCompleteTaskResponseMessage, 133, VF_TEXT(Complete, TaskID, 96, "12"),
                VF_FIELD(Complete, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(Complete, ChangeBalance, 97, 500, fromHex("00 00 01 F4")),
                VF_FIELD(Complete, GoldBalance, 80, 45, fromHex("00 00 00 2D")),
                VF_FIELD(Complete, GoldChangeBalance, 102, 10, fromHex("00 00 00 0A"))),
        VF_VIEW(MpGiftCodeResponseMessage, 141, VF_FIELD(Gift, GoldBalance, 80, 45, fromHex("00 00 00 2D")),
                VF_FIELD(Gift, Balance, 18, 100000, fromHex("00 01 86 A0"))),
        VF_VIEW(MpGetFreeCardTurnResponseMessage, 155,
                VF_FIELD(CardTurn, FreeTurn, 86, 3, fromHex("00 00 00 03"))),
        VF_VIEW_READ(MpOpenCardResponseMessage, 156, (std::vector<unsigned int>{157}),
                     VF_FIELD(Open, Type, 54, 2, fromHex("02")),
                     VF_FIELD(Open, Balance, 18, 50000, fromHex("00 00 C3 50"))),
        VF_VIEW(MpGetTaskRewardResponseMessage, 165,
                VF_FIELD(TaskReward, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(TaskReward, GoldBalance, 80, 45, fromHex("00 00 00 2D"))),
        VF_VIEW(MpLoadBlackMarketResponseMessage, 168, VF_FIELD(Market, Time, 47, 60, fromHex("00 00 00 3C")),
                VF_FIELD(Market, GoldBalance, 80, 45, fromHex("00 00 00 2D")),
                VF_FIELD(Market, Rate, 36, 100, fromHex("00 00 00 64"))),
        VF_VIEW(MpEventCheckPointResponseMessage, 170,
                VF_FIELD(CheckPoint, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(CheckPoint, ChangeBalance, 97, 500, fromHex("00 00 01 F4")),
                VF_FIELD(CheckPoint, GoldBalance, 80, 45, fromHex("00 00 00 2D")),
                VF_FIELD(CheckPoint, ChangeGoldBalance, 102, 10, fromHex("00 00 00 0A"))),
        VF_VIEW(MpProcessBlackMarketDoXResponseMessage, 172,
                VF_FIELD(MarketDo, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(MarketDo, GoldBalance, 80, 45, fromHex("00 00 00 2D"))),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// The daily tasks reach the lucky screen through tag 95, but the list setter sends nothing, so
// this view cannot be checked by building it.
TEST(RankingReplies, TaskListIsReadButNeverSent) {
    // Id, two values, free and gold reward, state, then the task's text and a second text.
    const std::string task =
        fromHex("00 00 00 0B 00 00 00 01 00 00 00 03 00 00 01 F4 00 00 00 0A 00 57 69 6E 00 78 00");
    MpMessage m(163);
    // Two records of 27 bytes in one value, with neither count nor separator: five four-byte
    // numbers, a state byte, then Win and x with their closing 00. The 00 bytes inside are data,
    // so the string's length counts, not its first 00.
    m.addString(95, task + task);
    std::vector<StructTaskInfo> tasks;
    EXPECT_TRUE(MpLoadTaskInfoResponseMessage::Reader(m).getLstTask(tasks));
    // Stops the test before tasks[1] is read. The second record is the one checked, since it
    // decodes correctly only if the first was consumed to its last byte.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].taskId, 11u);
    EXPECT_EQ(tasks[1].progress, 1u);
    EXPECT_EQ(tasks[1].target, 3u);
    EXPECT_EQ(tasks[1].rewardFree, 500u);
    EXPECT_EQ(tasks[1].rewardGold, 10u);
    EXPECT_EQ(tasks[1].state, 0);
    EXPECT_EQ(tasks[1].name, "Win");
    EXPECT_EQ(tasks[1].detail, "x");

    MpLoadTaskInfoResponseMessage built;
    // The list passed in holds two tasks, so the equality below shows that the setter drops it:
    // the encoded view must match a bare message 163 byte for byte.
    built.setLstTask(tasks);
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(built)),
              testing_bytes::toHex(testing_bytes::encode(MpMessage(163))));

    // The view's registry entry is looked up by class name and checked directly, in place of a
    // fixture row.
    const ViewInfo* info = findView("MpLoadTaskInfoResponseMessage");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classType, 163u);
    EXPECT_EQ(info->wireTypes, std::vector<unsigned int>{163});
    // Guards fields[0] below; tag 95 must be the one field listed.
    ASSERT_EQ(info->fields.size(), 1u);
    // Compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(info->fields[0].getter, "getLstTask");
    EXPECT_EQ(info->fields[0].tag, 95u);
}

}  // namespace
