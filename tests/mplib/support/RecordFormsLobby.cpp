// The table of list forms, part two: friends, mail, rankings, rooms and tables.
#include "RecordForms.h"

using namespace mp::wire;

namespace record_forms {

// Pairs one record of each lobby form with the bytes it must pack to, for formCases to join with
// the other parts. Numbers run most significant byte first, in one, two or four bytes, and texts
// end with a zero byte.
std::vector<FormCase> lobbyFormCases() {
    // Mail packs its four texts first, so T and C overtake the two numbers that precede them in
    // the record. The top header's tail is 1 because its text follows a single byte.
    return {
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
    };
}

}  // namespace record_forms
