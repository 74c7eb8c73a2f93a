// The table of list forms, part four: the players of every kind of table.
#include "RecordForms.h"

using namespace mp::wire;

namespace record_forms {

// Packs one and the same sample player through each player form, so the expected bytes show which
// fields a form carries and in what order. Since the player's values are distinct, a field that is
// missing or misplaced can be told from its bytes.
std::vector<FormCase> playerFormCases() {
    const StructTaLaPlayer pl = samplePlayer();
    // Measured against the betting form, poker adds 1F after the state 0B, hand leaves out the
    // stake 0C 0D 0E 0F, and shedding leaves out the state as well. Dice has neither card count
    // nor cards.
    return {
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

}  // namespace record_forms
