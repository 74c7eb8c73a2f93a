// Packed records and list forms: every form's bytes, round trips, cut values and size limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/RecordForms.h"

using namespace mp::wire;
using record_forms::FormCase;
using record_forms::formCases;
using record_forms::pack;
using record_forms::samplePlayer;
using testing_bytes::fromHex;
using testing_bytes::toHex;

namespace {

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
