// The seated-player record of every table and the wire forms the join replies and pushes use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mplib/StructCard.h"
#include "mplib/WireBytes.h"

struct StructTaLaPlayer {
    std::string fullName;
    std::string facebookId;
    std::string userName;
    uint8_t avatarId = 0;
    uint16_t level = 0;
    uint32_t balance = 0;
    uint8_t position = 0;    // the seat on the server's numbering
    uint8_t roomMaster = 0;  // 1 for the table's host
    uint8_t ready = 0;
    uint8_t state = 0;     // playing state; each table gives its values
    uint8_t seatRole = 0;  // carried by the Poker form only
    uint32_t stake = 0;
    uint32_t joinValue = 0;  // carried by every join form, read by no table
    uint32_t vipLevel = 0;
    uint8_t spare2 = 0;  // carried by no form
    uint8_t cardCount = 0;
    std::vector<StructCard> cards;
};

namespace mp::wire {

// The layouts of a StructTaLaPlayer on the wire. The five join layouts start with full name,
// user name and Facebook id (in that order), then their fixed part; fields a layout does not
// carry stay zero when read.
enum class PlayerLayout {
    Betting,     // Ba Cay, Lieng, Xi To, Xi Dzach joins
    Poker,       // Poker join: the betting fields plus the seat role
    Hand,        // Sam and Mau Binh joins: no stake
    Shedding,    // Ta La and Tien len joins: no state, no stake
    Dice,        // Tom Cua Ca and Xoc Dia joins: no cards, no card count
    CardHolder,  // user name, card count, cards
    Result,      // user name, state, card count, cards
};

bool readPlayer(ByteReader& r, StructTaLaPlayer& p, PlayerLayout layout);
// The card count written is the number of cards in the record's list.
bool writePlayer(ByteWriter& w, const StructTaLaPlayer& p, PlayerLayout layout);

template <PlayerLayout L>
struct PlayerForm {
    using Record = StructTaLaPlayer;
    static constexpr bool kLimited = true;
    static bool read(ByteReader& r, StructTaLaPlayer& p) { return readPlayer(r, p, L); }
    static bool write(ByteWriter& w, const StructTaLaPlayer& p) { return writePlayer(w, p, L); }
};

using BettingPlayerForm = PlayerForm<PlayerLayout::Betting>;
using PokerPlayerForm = PlayerForm<PlayerLayout::Poker>;
using HandPlayerForm = PlayerForm<PlayerLayout::Hand>;
using SheddingPlayerForm = PlayerForm<PlayerLayout::Shedding>;
using DicePlayerForm = PlayerForm<PlayerLayout::Dice>;
using CardHolderPlayerForm = PlayerForm<PlayerLayout::CardHolder>;
using ResultPlayerForm = PlayerForm<PlayerLayout::Result>;

}  // namespace mp::wire
