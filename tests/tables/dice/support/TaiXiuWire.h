// The Tai Xiu table's messages as the hall writes them, for the table's tests: the join reply,
// the start, the own and the others' bet notifies, the cancel answer and the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/Records.h"

namespace taixiu_wire {

using Message = std::unique_ptr<mp::protocol::MpMessage>;

struct Join {
    uint8_t state = 1;
    uint32_t time = 0;
    uint64_t total = 0;
    uint32_t players = 0;
    std::vector<StructBetSicbo> ownBets;
    // Faces 0 to 5 as they travel.
    std::vector<uint8_t> lastRoll;
    std::vector<std::vector<uint8_t>> history;
};

Message join(const Join& j);
Message start(uint32_t seconds);
Message ownBet(const std::string& name, uint8_t type, uint8_t index, uint32_t amount);
Message othersBets(const std::vector<uint32_t>& codes, uint32_t players, uint64_t total);
Message cancelAnswer(uint32_t balance);
// The dice (faces 0 to 5 as they travel) and each player's record: name, balance after, change.
Message result(const std::vector<uint8_t>& dice, const std::vector<StructPlayerResult>& records);

}  // namespace taixiu_wire
