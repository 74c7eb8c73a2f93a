// The table of list forms, part one: cards, numbers, texts and the small game records; and the whole table.
#include "RecordForms.h"

using namespace mp::wire;

namespace record_forms {

// Supplies the sample player, the cases for plain values and small records, and the joined table
// of all parts. The player's bytes mostly count upwards, so a byte in a packed form points to its
// field: 02 03 is the level, 04 to 07 the balance. Its spare2 of 0x77 appears in none of the
// expected player bytes, so packing it by mistake would show.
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

std::vector<FormCase> valueFormCases() {
    // Groups start with a count: the card group's 02 is followed by two cards of three bytes. In
    // the player result, -2 becomes FF FF FF FE, the two's complement form with the most
    // significant byte first.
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
    };
}

std::vector<FormCase> formCases() {
    std::vector<FormCase> all = valueFormCases();
    // The order of the joined table is values, lobby, economy, players.
    for (auto part : {lobbyFormCases(), economyFormCases(), playerFormCases()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace record_forms
