// What tells the three betting tables (Lieng, Poker, Xi To) apart where the difference is a value
// or a flag: one record per table. What differs in kind (the deal, the extra notifies, the
// reading of a result) is each game's code, named in the table's dispatch.
#pragma once

#include <cstdint>

#include "tables/betting/BettingAvatar.h"
#include "tables/common/TableChrome.h"

struct BettingVariant {
    // The table's class name, for the log.
    const char* name = "";
    int gameId = 0;
    // The table's own join reply: the answer to its sit request too.
    unsigned int joinReply = 0;
    // The seat widget's kind.
    BettingAvatar::Kind avatar = BettingAvatar::Kind::Lieng;
    // The felt and the top bar.
    TableChromeLook chrome;
    // Hole cards dealt at the start, and whether the ante follows the deal.
    int holeCards = 3;
    bool ante = true;
    // The join reply's jackpot (tag 53) makes the icon and its poll.
    bool jackpot = true;
    // A room state from this value up counts as a running game (Lieng and Xi To: 2 and 3 only).
    uint8_t runningFrom = 2;
    bool runningUpToThree = true;
    // A seated player at a waiting table with two or more players counts down even when his ready
    // mark shows (Poker).
    bool countdownWhenReady = false;
    // The back key plays the click sound before it acts.
    bool backKeySound = true;
    // The further notifies of the game (Poker 264 and 271, Xi To 270 and 271).
    unsigned int extraNotifies[2] = {0, 0};
    // The call button stays dim and deaf until a raise (Lieng); Poker's and Xi To's always take touches.
    bool dimCallBeforeRaise = true;
    // The lowest y of the pot area the chips fly to (x 370 to 429, y up to 239).
    int potYFrom = 200;
};

// The felts: Lieng on the game backdrop (the level-one felt at levels 1 and 5, else the chips'
// felt whatever the money); Poker and Xi To by level and money kind.
inline constexpr TableChromeLook kLiengChrome{"background_game.png",
                                              "img_table_bg_1.png",
                                              "img_table_bg_3.png",
                                              "img_table_bg_3.png",
                                              true,
                                              990,
                                              true,
                                              50,
                                              0};
inline constexpr TableChromeLook kCardChrome{"img_table_bg_1.png",
                                             "img_table_bg_1.png",
                                             "img_table_bg_3.png",
                                             "img_table_bg_2.png",
                                             true,
                                             990,
                                             true,
                                             50,
                                             0};

inline constexpr BettingVariant kLiengVariant{
    "LiengScene", 9,    50,    BettingAvatar::Kind::Lieng, kLiengChrome, 3, true, true, 2, true,
    false,        true, {0, 0}};
inline constexpr BettingVariant kPokerVariant{
    "PokerScene", 11,    75, BettingAvatar::Kind::Poker, kCardChrome, 2, false, false, 2, false, true, false,
    {264, 271},   false, 190};
inline constexpr BettingVariant kXiToVariant{
    "XiToScene", 17,         53,   BettingAvatar::Kind::XiTo, kCardChrome, 2, true, true, 2, true, false,
    false,       {270, 271}, false};
