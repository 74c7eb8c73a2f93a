// The client's game catalogue: what the client knows of each game id, read from one table of rows
// (state/GameCatalogue.def). Adding a game is one row there, one scene class and its include in
// the hub's scene factory.
#pragma once

#include <cstdint>
#include <vector>

#include "mplib/views/JoinReplies.h"

namespace games {

// Which kind of table a game plays at.
enum class Family : uint8_t { None, Shedding, Betting, Dice, Lottery };

// The game ids by name: code names a game through these, never by its number.
enum GameId : int {
#define GAME(Name, id, nameKey, JoinReply, family, seats, countChoice, topUp, jackpot, enabled, quickChat, \
             Scene)                                                                                        \
    k##Name = id,
#include "state/GameCatalogue.def"
#undef GAME
};

// The join reply of a game that is not a table.
struct NoJoinReply {
    static constexpr unsigned int kWireType = 0;
};

struct GameInfo {
    int id;
    // The text key of the game's name.
    const char* nameKey;
    // The wire type of the reply that seats the player at one of its tables (0: none).
    unsigned int joinReply;
    Family family;
    // Seats at room levels 2 to 4; levels 1 and 5 seat two in every game.
    int seats;
    // The room screen lets the player choose the player count.
    bool playerCountChoice;
    // Its table shows the Top up button and the jackpot icon.
    bool topUp;
    bool jackpot;
    // The hall's game list may show it.
    bool enabled;
    // The game whose quick-chat phrases its table offers.
    int quickChatGame;
};

// Every row, in table order.
inline constexpr GameInfo kGames[] = {
#define GAME(Name, id, nameKey, JoinReply, family, seats, countChoice, topUp, jackpot, enabled, quickChat, \
             Scene)                                                                                        \
    {id,      nameKey,  JoinReply::kWireType, Family::family, seats, countChoice, topUp, jackpot,          \
     enabled, quickChat},
#include "state/GameCatalogue.def"
#undef GAME
};

// The row of a game id, or null for an id the catalogue does not know.
constexpr const GameInfo* find(int id) {
    for (const GameInfo& game : kGames) {
        if (game.id == id)
            return &game;
    }
    return nullptr;
}

// The game a join reply type seats the player at, or 0 when it is no join reply.
constexpr int gameOfJoinReply(unsigned int type) {
    for (const GameInfo& game : kGames) {
        if (game.joinReply != 0 && game.joinReply == type)
            return game.id;
    }
    return 0;
}

}  // namespace games
