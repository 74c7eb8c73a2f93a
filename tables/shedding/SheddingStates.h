// The named states of the shedding tables: the room state the server gives the table, and the
// own player's state, whose values each family reads in its own way.
#pragma once

// The state of the table, from the join reply, the start and the result.
enum class RoomState : int {
    // No game, nobody getting ready.
    Waiting = 0,
    // Between games: the ready flow runs.
    Ready = 1,
    // Sam and Tien len: a game dealt, before its first turn (at Sam the declaration is offered).
    Dealt = 2,
    // A game is running.
    Running = 3,
    // Sam: the declaration window is open.
    Declaring = 4,
};

// The own player's state in the running game. Sam and Tien len read the first six names; the Ta La
// tables keep their turn mode here and read the last seven.
enum class OwnState : int {
    // Sam and Tien len: a new table, or the game is over.
    Fresh = 0,
    // Sam and Tien len: in the game (at Sam the declaration is over).
    Playing = 1,
    // Sam and Tien len: still in the game as far as the raised cards go (no handler sets it).
    PlayingOn = 2,
    // Sam and Tien len: not taking part in the running game.
    NotInGame = 3,
    // Sam: the declaration window is open to the own player.
    Declaring = 4,
    // Sam: dealt, no own action offered yet.
    Dealt = 5,

    // Ta La: the previous player's last discard can be eaten.
    MayEat = 0,
    // Ta La: waiting (also the mode a table starts with).
    Waiting = 1,
    // Ta La: must discard.
    MustDiscard = 2,
    // Ta La: the lay-down turn.
    LayDownTurn = 3,
    // Ta La: laid down; may send cards to melds, then discards.
    MaySend = 4,
    // Ta La: the game is over, or the player takes no part in it.
    Finished = 5,
    // Ta La: the game is starting (until the first discard).
    Starting = 6,
};
