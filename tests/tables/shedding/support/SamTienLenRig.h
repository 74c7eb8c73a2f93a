// What the Sam and Tien len turn and result tests share: a table with named players at their
// seats as the seat layout makes them, the notifies the hall sends, and looks at what the table
// sent, toasted and played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SheddingTables.h"
#include "mplib/views/PlayPushes.h"

namespace shedding_test {

// The players of the seats, seat 0 the own one.
inline const char* const kSeatNames[] = {"lan_pham", "ann", "bao", "chi", "dung"};

class SamTienLenRig : public SheddingTables {
public:
    // The table laid out for all its seats, `count` players seated on the first ones (the own
    // player on seat 0), in a running game, nothing sent yet.
    SheddingScene* table(Table kind, int count = 4);
    // Face-down cards for a seat's row, as the deal gives them.
    static void seatCards(SheddingScene* t, int seat, size_t count);
    static void raise(SheddingScene* t, std::vector<size_t> indexes);
    // A put notify: who played, who is next, the cards, and optionally the money and message id.
    static std::unique_ptr<MpPutCardNotifyMessage> put(const std::string& who, const std::string& next,
                                                       std::vector<StructCard> cards,
                                                       std::vector<StructPlayerResult> money = {},
                                                       bool withId = true, uint32_t id = 77);
    static std::unique_ptr<MpDownCardNotifyMessage> pass(const std::string& next, uint8_t newTurn);
    // The messages queued for the game server, oldest first.
    static std::vector<const mp::protocol::MpMessage*> sent();
    static std::string lastToast();
    static std::string text(const char* key);
    // The sound effects played since the table was set up, by file name.
    std::vector<std::string> sounds() const;
    bool played(const std::string& name) const { return playsOf(name) > 0; }
};

}  // namespace shedding_test
