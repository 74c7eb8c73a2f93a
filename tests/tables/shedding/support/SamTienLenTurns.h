// The Sam and Tien len turns on the rig: the fixture's card helpers, the play and pass buttons of
// each rule set, two hands the tests play, and the Sam declaration window's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mplib/views/SeatPushes.h"
#include "tables/shedding/support/SamTienLenRig.h"

namespace shedding_test {

class SamTienLenPlayTest : public SamTienLenRig {
public:
    // Card sprites from the pool onto the table pile.
    static void pile(SheddingScene* t, const std::vector<StructCard>& cards);
    // A hand of `count` low cards that beat nothing in particular.
    static std::vector<StructCard> lowHand(size_t count);
    static std::vector<uint8_t> typesSent();
    static std::vector<StructCard> cardsOf(const mp::protocol::MpMessage& m);
    static std::vector<bool> raisedFlags(SheddingScene* t);
    // The pass button of the table: Sam passes on the right, Tien len on the left.
    static WButtonSprite* passButton(SheddingScene* t);
    static WButtonSprite* playButton(SheddingScene* t);
};

inline const std::vector<StructCard> kStraight5{{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 1}};
inline const std::vector<StructCard> kFourPairs{{5, 1}, {5, 2}, {6, 1}, {6, 2},
                                                {7, 1}, {7, 2}, {8, 1}, {8, 2}};
// The second start of a Sam game: the declaration window of `seconds`, no cards.
std::unique_ptr<MpSamStartGameNotifyMessage> declarationWindow(uint32_t seconds);

}  // namespace shedding_test
