// Packed records and list forms: every form's bytes, round trips, cut values and size limits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mplib/ListForms.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "support/Bytes.h"

using namespace mp::wire;
using testing_bytes::fromHex;
using testing_bytes::toHex;

namespace {

// Packs a whole list the way the list setters do; empty when the list must not be sent.
template <class Form, class List>
std::string pack(const List& list, bool* sent = nullptr) {
    ByteWriter w;
    const bool ok = packList<Form>(list, w);
    if (sent) {
        *sent = ok;
    }
    return ok ? std::string(reinterpret_cast<const char*>(w.data()), w.size()) : std::string();
}

// Reads from an exactly sized heap copy, so that any read past the value trips the sanitizer.
template <class Form>
std::vector<typename Form::Record> readExact(const std::string& bytes, size_t length) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    std::copy(bytes.begin(), bytes.begin() + length, copy.get());
    std::vector<typename Form::Record> out;
    readList<Form>(copy.get(), length, out);
    return out;
}

// One form with one record and the bytes it must pack to. `tail` is the offset inside the record
// where a last text starts that may end with the value (-1: none).
struct FormCase {
    const char* name;
    std::string hex;
    int tail;
    std::function<std::string()> packOne;
    std::function<std::string(const std::string&, size_t)> readRepack;  // read a prefix, pack it again
    std::function<size_t(const std::string&, size_t)> countPrefix;
};

template <class Form>
FormCase formCase(const char* name, const typename Form::Record& rec, const char* hex, int tail = -1) {
    return FormCase{
        name,
        hex,
        tail,
        [rec] { return pack<Form>(std::vector<typename Form::Record>{rec}); },
        [](const std::string& bytes, size_t n) { return pack<Form>(readExact<Form>(bytes, n)); },
        [](const std::string& bytes, size_t n) { return readExact<Form>(bytes, n).size(); },
    };
}

StructTaLaPlayer samplePlayer() {
    StructTaLaPlayer p;
    p.fullName = "F";
    p.facebookId = "B";
    p.userName = "U";
    p.avatarId = 0x01;
    p.level = 0x0203;
    p.balance = 0x04050607;
    p.position = 0x08;
    p.roomMaster = 0x09;
    p.ready = 0x0A;
    p.state = 0x0B;
    p.seatRole = 0x1F;
    p.stake = 0x0C0D0E0F;
    p.joinValue = 0x10111213;
    p.vipLevel = 0x14151617;
    p.spare2 = 0x77;
    p.cards = {StructCard(1, 2, 3)};
    p.cardCount = 1;
    return p;
}

std::vector<FormCase> formCases() {
    const StructTaLaPlayer pl = samplePlayer();
    StructTaskInfo task;
    task.taskId = 1, task.progress = 2, task.target = 3, task.rewardFree = 4, task.rewardGold = 5;
    task.state = 6, task.name = "N", task.detail = "D";
    return {
        formCase<CardForm>("card", StructCard(5, 2, 1), "05 02 01"),
        formCase<CardGroupForm>("card group", {StructCard(1, 1, 0), StructCard(2, 2, 1)},
                                "02 01 01 00 02 02 01"),
        formCase<ByteForm<int>>("byte", 200, "C8"),
        formCase<NonZeroByteForm>("non-zero byte", 7, "07"),
        formCase<LE32Form>("little-endian 32", 0x01020304, "04 03 02 01"),
        formCase<StringForm>("string", "ab", "61 62 00", 0),
        formCase<ByteGroupForm>("byte group", {3, 4}, "02 03 04"),
        formCase<PlayerGamingForm>("player gaming", {"ab", 9}, "61 62 00 09"),
        formCase<PlayerResultForm>("player result", {"ab", 0x01020304, -2},
                                   "61 62 00 01 02 03 04 FF FF FF FE"),
        formCase<CardSlotForm>("card slot", {3, 2, {StructCard(1, 2, 0), StructCard(3, 4, 1)}},
                               "03 02 01 02 00 03 04 01"),
        formCase<FriendForm>("friend", {"F", "U", "B", 7, 0x0102, 0x03040506, 0x0708090A, 1, 2},
                             "46 00 55 00 42 00 07 01 02 03 04 05 06 07 08 09 0A 01 02"),
        formCase<PlayerForInviteForm>("player for invite", {"F", "U", "B", 7, 0x0102, 0x03040506},
                                      "46 00 55 00 42 00 07 01 02 03 04 05 06"),
        formCase<MailForm>("mail", {"R", "P", 1, 0x0A0B0C0D, "T", "C", 2, 0x01020304},
                           "52 00 50 00 54 00 43 00 01 0A 0B 0C 0D 02 01 02 03 04"),
        formCase<TopInfoForm>("top info", {"U", 1, 2, 3, "D", "B"},
                              "55 00 44 00 42 00 00 00 00 01 00 00 00 02 00 00 00 03"),
        formCase<TopHeaderForm>("top header", {5, "N"}, "05 4E 00", 1),
        formCase<RoomInfoForm>("room info", {1, 2, 3}, "00 00 00 01 00 00 00 02 00 00 00 03"),
        formCase<TableInfoForm>("table info", {1, 2, 3, 4, 0, 5, 6},
                                "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 05 06"),
        formCase<RoomBetForm>("room bet", {1, 2, 3, 4}, "00 00 00 01 00 00 00 02 00 00 00 03 04"),
        formCase<ItemForm>("item", {1, 2, 3, 4}, "00 00 00 01 00 00 00 02 00 00 00 03 04"),
        formCase<ListXMoneyForm>("exchange rate", {1, 2, 3}, "01 00 00 00 02 00 00 00 03"),
        formCase<PromotionForm>("promotion", {0x01020304, 5}, "04 03 02 01 05 00 00 00"),
        formCase<RewardVIPForm>("reward", {"C", "I", "N", 1, 2}, "43 00 4E 00 49 00 00 00 00 02 00 00 00 01"),
        formCase<TaskInfoForm>(
            "task", task, "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 06 4E 00 44 00", 23),
        formCase<EtemetInfo88Form>("sms package 88", {"", "A", "B", 1, 2, 3},
                                   "41 00 42 00 00 00 00 01 00 00 00 02 03"),
        formCase<EtemetInfo149Form>("sms package 149", {"K", "A", "B", 1, 2, 3},
                                    "4B 00 41 00 42 00 00 00 00 01 00 00 00 02 03"),
        formCase<TelcoInfoForm>("carrier", {"K", "C", 1, 0x01020304}, "4B 00 43 00 01 01 02 03 04"),
        formCase<VISAInfoCardForm>("card payment", {"P", 1, 2, 3}, "50 00 00 00 00 01 00 00 00 02 03"),
        formCase<VISAInfoTransferForm>("transfer option", {"", 1, 2, 3}, "00 00 00 01 00 00 00 02 03"),
        formCase<XMoneyForm>("exchange offer", {"O", 1, 2}, "4F 00 00 00 00 01 00 00 00 02"),
        formCase<BetSicboForm>("tai xiu bet", {1, 2}, "00 00 00 01 00 00 00 02"),
        formCase<BettingPlayerForm>("betting player", pl,
                                    "46 00 55 00 42 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 01 10 11 "
                                    "12 13 14 15 16 17 01 02 03"),
        formCase<PokerPlayerForm>("poker player", pl,
                                  "46 00 55 00 42 00 01 02 03 04 05 06 07 08 09 0A 0B 1F 0C 0D 0E 0F 01 10 "
                                  "11 12 13 14 15 16 17 01 02 03"),
        formCase<HandPlayerForm>(
            "hand player", pl,
            "46 00 55 00 42 00 01 02 03 04 05 06 07 08 09 0A 0B 01 10 11 12 13 14 15 16 17 01 02 03"),
        formCase<SheddingPlayerForm>(
            "shedding player", pl,
            "46 00 55 00 42 00 01 02 03 04 05 06 07 08 09 0A 01 10 11 12 13 14 15 16 17 01 02 03"),
        formCase<DicePlayerForm>(
            "dice player", pl,
            "46 00 55 00 42 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17"),
        formCase<CardHolderPlayerForm>("card-holder player", pl, "55 00 01 01 02 03"),
        formCase<ResultPlayerForm>("result player", pl, "55 00 0B 01 01 02 03"),
    };
}

TEST(Records, EveryFormPacksItsBytesAndReadsThemBack) {
    for (const FormCase& c : formCases()) {
        SCOPED_TRACE(c.name);
        const std::string one = fromHex(c.hex);
        EXPECT_EQ(toHex(c.packOne()), toHex(one));
        // Two records back to back come back as two records with the same bytes.
        const std::string two = one + one;
        EXPECT_EQ(c.countPrefix(two, two.size()), 2u);
        EXPECT_EQ(toHex(c.readRepack(two, two.size())), toHex(two));
    }
}

TEST(Records, ValueCutAtEveryLengthKeepsOnlyCompleteRecords) {
    for (const FormCase& c : formCases()) {
        SCOPED_TRACE(c.name);
        const std::string one = fromHex(c.hex);
        const std::string two = one + one;
        for (size_t n = 0; n <= two.size(); ++n) {
            SCOPED_TRACE(n);
            const size_t whole = n / one.size();
            const size_t rest = n % one.size();
            const bool tailKept = c.tail >= 0 && rest > 0 && rest >= size_t(c.tail);
            EXPECT_EQ(c.countPrefix(two, n), whole + (tailKept ? 1 : 0));
            if (c.tail < 0) {
                EXPECT_EQ(toHex(c.readRepack(two, n)), toHex(two.substr(0, whole * one.size())));
            }
        }
    }
}

TEST(Records, FieldsAFormDoesNotCarryReadAsZero) {
    std::vector<StructTaLaPlayer> players;
    readList<SheddingPlayerForm>(pack<SheddingPlayerForm>(std::vector<StructTaLaPlayer>{samplePlayer()}),
                                 players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].state, 0);
    EXPECT_EQ(players[0].stake, 0u);
    EXPECT_EQ(players[0].seatRole, 0);
    EXPECT_EQ(players[0].spare2, 0);
    EXPECT_EQ(players[0].cardCount, 1);
    EXPECT_EQ(players[0].userName, "U");
    EXPECT_EQ(players[0].facebookId, "B");

    std::vector<StructEtemetInfo> packages;
    readList<EtemetInfo88Form>(fromHex("41 00 42 00 00 00 00 01 00 00 00 02 03"), packages);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].carrierCode, "");
    EXPECT_EQ(packages[0].smsText1, "A");
    EXPECT_EQ(packages[0].smsText2, "B");
    // The same bytes read in the form with carriers shift every field.
    packages.clear();
    const std::string two =
        fromHex("41 00 42 00 00 00 00 01 00 00 00 02 03 43 00 44 00 00 00 00 01 00 00 00 02 03");
    readList<EtemetInfo149Form>(two, packages);
    ASSERT_FALSE(packages.empty());
    EXPECT_EQ(packages[0].carrierCode, "A");
    EXPECT_EQ(packages[0].smsText1, "B");
}

TEST(Records, CardsKeepAllThreeBytes) {
    std::vector<StructCard> cards;
    readList<CardForm>(fromHex("0D 04 00 01 01 07 05"), cards);  // the seventh byte is ignored
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0].compare(StructCard(13, 4, 0)));
    EXPECT_TRUE(cards[1].compare(StructCard(1, 1, 7)));
    EXPECT_FALSE(cards[1].compare(StructCard(1, 1, 0)));
}

TEST(Records, WalksFollowEachRecordsOwnStructure) {
    // A betting player without cards, then one with an empty Facebook id: the next record's
    // full name follows the fixed part directly, and a lone 0x00 is an empty text.
    std::vector<StructTaLaPlayer> players;
    readList<BettingPlayerForm>(
        fromHex("41 00 61 00 78 00 01 00 02 00 00 00 03 04 05 06 07 00 00 00 08 00 00 00 00 09 00 00 00 0A "
                "42 00 62 00 00 01 00 02 00 00 00 03 04 05 06 07 00 00 00 08 00 00 00 00 09 00 00 00 0A"),
        players);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[1].fullName, "B");
    EXPECT_EQ(players[1].facebookId, "");
    EXPECT_TRUE(players[1].cards.empty());
    EXPECT_EQ(players[1].vipLevel, 0x0Au);

    std::vector<unsigned char> games;
    readList<NonZeroByteForm>(fromHex("0C 00 0E"), games);
    EXPECT_EQ(games, (std::vector<unsigned char>{12, 14}));

    std::vector<std::string> names;
    readList<StringForm>(fromHex("61 00 62 63"), names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "bc"}));

    // A card count larger than the cards that remain cuts the record.
    std::vector<StructCardSlot> slots;
    readList<CardSlotForm>(fromHex("01 01 05 02 00 02 02 05 02 00"), slots);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].cards.size(), 1u);
}

TEST(Records, LimitedListsStopBefore10230PackedBytes) {
    struct Case {
        const char* name;
        std::function<std::string(bool*)> pack;
        bool sent;
        size_t size;
    };
    const std::vector<Case> cases = {
        {"3410 cards",
         [](bool* s) { return pack<CardForm>(std::vector<StructCard>(3410, StructCard(1, 1)), s); }, true,
         10230},
        {"3411 cards",
         [](bool* s) { return pack<CardForm>(std::vector<StructCard>(3411, StructCard(1, 1)), s); }, false,
         0},
        // One group of 255 cards is 766 bytes; the 14th group reaches the limit inside itself.
        {"13 full groups",
         [](bool* s) {
             return pack<CardGroupForm>(
                 std::vector<std::vector<StructCard>>(13, std::vector<StructCard>(255)), s);
         },
         true, 13 * 766},
        {"14 full groups",
         [](bool* s) {
             return pack<CardGroupForm>(
                 std::vector<std::vector<StructCard>>(14, std::vector<StructCard>(255)), s);
         },
         false, 0},
        {"texts up to the limit",
         [](bool* s) {
             return pack<StringForm>(std::vector<std::string>{std::string(10228, 'a'), "b"}, s);
         },
         true, 10231},
        {"text after the limit",
         [](bool* s) {
             return pack<StringForm>(std::vector<std::string>{std::string(10228, 'a'), "b", "c"}, s);
         },
         false, 0},
        // Byte lists check no limit but never pass the buffer.
        {"10240 bytes", [](bool* s) { return pack<ByteForm<int>>(std::vector<int>(10240, 1), s); }, true,
         10240},
        {"10241 bytes", [](bool* s) { return pack<ByteForm<int>>(std::vector<int>(10241, 1), s); }, false, 0},
        {"record past the buffer",
         [](bool* s) {
             return pack<MailForm>(
                 std::vector<StructMail>(2, StructMail{std::string(6000, 'x'), "", 0, 0, "", "", 0, 0}), s);
         },
         false, 0},
        {"empty list", [](bool* s) { return pack<CardForm>(std::vector<StructCard>{}, s); }, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool sent = !c.sent;
        EXPECT_EQ(c.pack(&sent).size(), c.size);
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(Records, OddInputsPackSafely) {
    // A text cannot hold a 0x00 on the wire: it ends at its first one.
    StructPlayerGaming withZero{std::string("ab\0cd", 5), 3};
    EXPECT_EQ(toHex(pack<PlayerGamingForm>(std::vector<StructPlayerGaming>{withZero})), "61 62 00 03");
    // More cards than one count byte holds: the record and the list are not sent.
    StructTaLaPlayer many = samplePlayer();
    many.cards.assign(256, StructCard(1, 1));
    bool sent = true;
    pack<CardHolderPlayerForm>(std::vector<StructTaLaPlayer>{many}, &sent);
    EXPECT_FALSE(sent);
    // Null entries of a list of pointers are left out.
    StructTaLaPlayer one = samplePlayer();
    std::vector<StructTaLaPlayer*> pointers = {nullptr, &one};
    EXPECT_EQ(toHex(pack<CardHolderPlayerForm>(pointers)), "55 00 01 01 02 03");
}

}  // namespace
