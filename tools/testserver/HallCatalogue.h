// What the test game hall offers: its games with their join replies and seated-player forms,
// the room levels, the bet rooms of each game and level, the tables of each room, and the
// numbering that ties table ids to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/BerWriter.h"

namespace testserver {

// How a join reply lays out each seated player after the three texts.
enum class PlayerForm { Betting, Poker, Hand, Shedding, Dice, None };

// One field a join reply carries for a table that waits for its next hand.
enum class JoinField { State, Bet, OriginBet, MaxBet, Time, Players, BetBalance, PlayerCount };

// The rules the hall plays a game's tables by; None: the hall seats players and stands them up.
enum class HallRules {
    None,
    Sam,
    TienLen,
    TienLenByPlaces,
    TaLa,
    TaLaEightCards,
    Lieng,
    Poker,
    XiTo,
    XocDia,
    XocDiaSelling,
    TomCuaCa,
    TaiXiu,
    BaCay,
    XiDzach,
    MauBinh
};

// One game of the hall: everything the hall knows of it stands in its row.
struct GameInfo {
    uint8_t id;
    const char* name;  // in the rankings' headers
    uint32_t joinReply;
    PlayerForm form;
    std::vector<JoinField> fields;  // in the order the reply carries them
    int seats;                      // at room levels 2 to 4; levels 1 and 5 seat two
    HallRules rules;
    bool jackpotInJoin;  // its join reply carries the table's jackpot (tag 53 after the players)
    int listPlace;       // its place in the hall's game list, from 1
};

// A seated player as the join replies and the seat pushes describe them.
struct SeatedPlayer {
    std::string fullName;
    std::string userName;
    std::string facebookId;
    uint8_t avatar = 1;
    uint16_t level = 1;
    uint32_t balance = 0;
    uint8_t seat = 0;
    bool host = false;
    uint32_t vipLevel = 0;
    bool ready = false;
    // The forms that carry it: 1 in the running game; at the betting tables the last action
    // (0 fold, 1 call, 2 raise, 3 all-in, 4 none, 5 check).
    uint8_t playState = 0;
    uint32_t bet = 0;     // the betting forms: what the player put into the running game
    uint8_t regency = 0;  // Poker: 1 dealer, 2 small blind, 3 big blind, 4 dealer and small blind
    std::string cards;    // three bytes a card, in the forms that carry cards
};

// Where a table id or room id points.
struct TablePlace {
    uint8_t game = 0;
    uint8_t level = 0;
    int room = 0;   // 1 to kRooms
    int table = 0;  // 1 to kTablesPerRoom; 0 for a room id
};

class HallCatalogue {
public:
    static constexpr int kRooms = 6;
    static constexpr int kTablesPerRoom = 20;

    // Every game the hall serves, by id.
    static const std::vector<GameInfo>& games();
    static const GameInfo* game(int id);
    // The ids in the order of the hall's game list.
    static std::vector<uint8_t> gameOrder();
    // Whether the hall plays the game's tables (and not only seats players at them).
    static bool plays(int id);
    static bool isLevel(int level) { return level >= 1 && level <= 5; }
    // 1: the level plays for the gold currency, 0: for the free one.
    static int moneyKind(int level);
    static int seats(int game, int level);
    // The bet of a room, 1 to kRooms.
    static uint32_t bet(int room);

    // Table id: game x 1,000,000 + level x 100,000 + room x 1,000 + table; a room's id is that
    // of its table 0.
    static uint32_t tableId(const TablePlace& place);
    static uint32_t roomId(uint8_t game, uint8_t level, int room);
    // Where the id points; false when it names no table (or, for rooms, no room) of the hall.
    static bool placeOfTable(uint32_t id, TablePlace& place);
    static bool placeOfRoom(uint32_t id, TablePlace& place);
    // The home screen chooser's two Tai Xiu tables (50,000,000 in the free currency, 50,000,001
    // in gold) as a Tai Xiu table of a level of that currency; false for any other id.
    static bool placeOfMiniTable(uint32_t id, TablePlace& place);

    // One seated player in the given join form: three texts, the fixed part, then his cards.
    static std::string packPlayer(const SeatedPlayer& player, PlayerForm form);
    // The push 256 that tells a table of a player who sat down.
    static Packet seatTaken(const SeatedPlayer& player);
};

}  // namespace testserver
