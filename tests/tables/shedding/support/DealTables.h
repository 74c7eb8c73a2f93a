// The deal's rig tests share: a table with its seats at their layout points, its players seated
// by hand, and start notifies built as the server sends them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SheddingTables.h"
#include "mplib/MpMessage.h"

namespace shedding_test {

// Four players at server seats 0 to 3; the own player ("lan_pham") at seat 0.
std::vector<StructTaLaPlayer> fourPlayers();

std::vector<StructPlayerGaming> gaming(const std::vector<std::string>& names,
                                       const std::string& starter = "");

// The own thirteen cards in the server's order (not in any rule order).
std::vector<StructCard> thirteen();

std::vector<StructCard> firstOf(size_t count);

class DealTables : public SheddingTables {
public:
    // The table with `count` seats at the points of its layout, the players listed and sorted
    // (the own player first), the own player seated or watching.
    SheddingScene* table(Table t, int count = 4, bool seated = true,
                         std::vector<StructTaLaPlayer> players = fourPlayers());

    static std::unique_ptr<mp::protocol::MpMessage> start(const std::vector<StructCard>& cards,
                                                          const std::vector<StructPlayerGaming>& players,
                                                          bool withCards = true);

    static std::vector<StructCard> cardsOf(const std::vector<CardItem*>& list);
};

}  // namespace shedding_test
