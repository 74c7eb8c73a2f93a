// What tells the five shedding and rummy tables apart where the difference is a value or a flag:
// one record per table, each field named for what it decides. What differs in kind (turn rules,
// results, the deal) is code of the table's family.
#pragma once

#include <cstdint>

#include "state/GameCatalogue.h"
#include "tables/shedding/SheddingStates.h"

enum class SheddingFamily { SamTienLen, TaLa };

// The rule by which the host's ready button follows the table between games.
enum class HostReadyRule { Sam, Tlmn, Tlmn123, TaLa };

// How the invite buttons follow the own host mark.
enum class InviteOpacityRule { None, EveryFrame, WhenDiffers };

// The card rules a table plays by: how a hand is sorted and which meld search it asks.
enum class CardRules { Sam, TienLen, TaLa, TaLaEight };

// The typed replies a table reads: its join reply (and the running game it carries).
enum class TableReplies { Sam, Tlmn, Tlmn123, TaLa, TaLaEight };

// When the join sound plays on entering.
enum class JoinSound { None, First, AfterJackpot };

// One bit per table, for the rows of the message dispatch.
enum SheddingTableBit : uint8_t {
    kBitSam = 1,
    kBitTlmn = 2,
    kBitTlmn123 = 4,
    kBitTala = 8,
    kBitTala8 = 16,
};

struct SheddingVariant {
    // The table's class name, for the log.
    const char* name = "";
    // The table's bit in the rows of the message dispatch.
    uint8_t bit = 0;
    // Sam and Tien len, or Ta La: the code that plays the table.
    SheddingFamily family = SheddingFamily::SamTienLen;
    // The card rules: hand sorting and meld search.
    CardRules rules = CardRules::TienLen;
    // The typed join reply (and its running game) the table reads.
    TableReplies replies = TableReplies::Tlmn;
    // The game id stored by initScene; 0 keeps the hub's.
    int gameId = 0;
    // Per-seat arrays.
    int seats = 4;
    // Card sprites in the pool; sprites and floating labels in their pools.
    int cardPool = 52;
    int nodePool = 10;
    // The own sit answer handled from the queue (0: none).
    unsigned int ownJoinReply = 0;
    // The own state of a player who takes no part in the running game.
    OwnState notPlaying = OwnState::NotInGame;
    // The own state the constructor sets.
    OwnState startOwnState = OwnState::Fresh;
    // The z-order of buttons, pools and overlay elements.
    int z = 990;
    // The table keeps seated, tournament and may-sit flags (Ta La 8 has none: seated, never a
    // tournament, may not sit).
    bool seatFlags = true;
    // The chat button carries a badge counting the lines not yet seen.
    bool chatBadge = true;
    // The sit button for a watcher.
    bool sitButton = true;
    // The quick-play button.
    bool quickPlay = true;
    // The pass-hint sign and the turn-countdown number.
    bool turnCountdown = false;
    HostReadyRule hostReady = HostReadyRule::Tlmn;
    InviteOpacityRule inviteOpacity = InviteOpacityRule::None;
    // The deck count label's scale; the auto-ready clock's offset below the centre.
    float deckLabelScale = 0.6f;
    float readyClockDrop = 0;
    // The turn-countdown number's offset from the pass-hint sign.
    float countdownDy = 0;
    // The U chooser and its waiting holder (the eight-card table).
    bool chooserBox = false;
    // The play button stands on the left and the pass button on the right (the other way round
    // elsewhere); the turn countdown's end passes with the pass button.
    bool playOnLeft = false;
    // The Sam declaration: room state 4 counts as a running game, and while the declaration is
    // open or the hand just dealt the hand takes no touch.
    bool samDeclaration = false;
    // The seat widgets show each player's Sam mark (a declarer), cleared between games.
    bool samMarks = false;
    // The join reads the jackpot and polls it; a tournament's last match shows the final sign.
    bool jackpot = false;
    bool finalMatchSign = false;
    // When the join sound plays on entering; whether it plays on the own sit answer.
    JoinSound joinSound = JoinSound::None;
    bool sitSound = false;
    // The seat count of a tournament table (0: the configuration's); the seats a tournament table
    // turns the sorted players over (0: the seat count).
    int tournamentSeats = 0;
    int tournamentTurnSeats = 0;
    // Showing the players first hides every seat widget and ready mark.
    bool playerInfoHidesSeats = false;
    // A tournament table shows the own player no ready button.
    bool tournamentHidesReady = false;
    // A tournament table still takes ready notifies (the others drop them).
    bool readyNotifyAtTournament = false;
    // The sit answer takes the table pile back first; the sit answer takes it back with each seat.
    bool sitClearsPile = false;
    bool sitClearsPileBySeat = false;
    // The sit answer keeps a two-seat layout.
    bool sitKeepsTwoSeats = false;
    // The sit answer starts the Ta La meld search afresh.
    bool sitResetsMelds = false;
    // A new host is offered the ready button whatever the number of players (else only alone).
    bool anyHostReady = false;
    // A new host's ready countdown starts from 15 again.
    bool newHostReadyFrom15 = false;
    // A new game's clearing first puts the turn state back as on a new table.
    bool newGameResetsTurn = false;
    // The start of a game hides the auto-ready clock.
    bool startHidesReadyClock = false;
    // The start of a game hides the ready marks before the rest of the table is cleared.
    bool readyMarksGoFirst = false;
    // The deal lays cards at the own seat for a watcher too.
    bool dealsWatchedSeatZero = false;
    // The result shows places, staggered money labels and its own effect pictures.
    bool placesResult = false;
    // After a result the ready caption reads the resume text.
    bool readyReadsResume = false;
    // The ready caption's text is looked up each time it is set (else the texts kept at init).
    bool readyTextEachTime = false;
    // A watcher of a running game is told so by the join reply (the sit answer always tells).
    bool toastsWatcherOnJoin = false;
    // Seat 0's cards are the own hand even for a watcher.
    bool seatZeroAlwaysOwnHand = false;
    // A card taken from the pool stops its actions; or is turned upright.
    bool takeStopsActions = false;
    bool takeTurnsUpright = false;
    // The table pile's cards glide every frame.
    bool pileGlides = false;
    // A played card that is no own card comes from the watcher's first hand card.
    bool watcherPlaysFirstCard = false;
    // The own discards after which a draw or an eat opens the lay-down turn.
    size_t layTurnDiscards = 3;
    // Invitations: none at all, or none at seat 1 of a four-seat table (seat 0 never has one).
    bool invitations = true;
    bool inviteAtSeat1 = true;
    // The floating money labels of the last result go back at the next deal.
    bool dealReturnsLabels = true;
    // The sort button plays the click (else the deal sound).
    bool sortClicks = false;
};

constexpr SheddingVariant kSamVariant = [] {
    SheddingVariant v;
    v.name = "SamScene";
    v.bit = kBitSam;
    v.rules = CardRules::Sam;
    v.replies = TableReplies::Sam;
    v.gameId = games::kSam;
    v.seats = 5;
    v.nodePool = 15;
    v.ownJoinReply = 76;
    v.turnCountdown = true;
    v.hostReady = HostReadyRule::Sam;
    v.inviteOpacity = InviteOpacityRule::EveryFrame;
    v.readyClockDrop = 60;
    v.countdownDy = -20;
    v.playOnLeft = true;
    v.samDeclaration = true;
    v.samMarks = true;
    v.jackpot = true;
    v.finalMatchSign = true;
    v.tournamentSeats = 5;
    v.tournamentTurnSeats = 4;
    v.tournamentHidesReady = true;
    v.readyNotifyAtTournament = true;
    v.sitClearsPile = true;
    v.sitKeepsTwoSeats = true;
    v.anyHostReady = true;
    v.newHostReadyFrom15 = true;
    v.startHidesReadyClock = true;
    v.readyTextEachTime = true;
    v.seatZeroAlwaysOwnHand = true;
    v.takeStopsActions = true;
    v.takeTurnsUpright = true;
    v.pileGlides = true;
    v.sortClicks = true;
    return v;
}();

constexpr SheddingVariant kTlmnVariant = [] {
    SheddingVariant v;
    v.name = "TLMNScene";
    v.bit = kBitTlmn;
    v.gameId = games::kTienLen;
    v.ownJoinReply = 52;
    v.turnCountdown = true;
    v.readyClockDrop = 60;
    v.countdownDy = -25;
    v.jackpot = true;
    v.finalMatchSign = true;
    v.joinSound = JoinSound::AfterJackpot;
    v.sitSound = true;
    v.tournamentSeats = 4;
    v.sitClearsPileBySeat = true;
    v.newHostReadyFrom15 = true;
    v.newGameResetsTurn = true;
    v.startHidesReadyClock = true;
    v.readyMarksGoFirst = true;
    v.dealsWatchedSeatZero = true;
    return v;
}();

constexpr SheddingVariant kTlmn123Variant = [] {
    SheddingVariant v;
    v.name = "TLMN123Scene";
    v.bit = kBitTlmn123;
    v.replies = TableReplies::Tlmn123;
    v.gameId = games::kTienLenByPlaces;
    v.ownJoinReply = 177;
    v.z = 900;
    v.hostReady = HostReadyRule::Tlmn123;
    v.readyClockDrop = 60;
    v.joinSound = JoinSound::First;
    v.sitClearsPileBySeat = true;
    v.newGameResetsTurn = true;
    v.placesResult = true;
    v.toastsWatcherOnJoin = true;
    return v;
}();

constexpr SheddingVariant kTalaVariant = [] {
    SheddingVariant v;
    v.name = "TalaScene";
    v.bit = kBitTala;
    v.family = SheddingFamily::TaLa;
    v.rules = CardRules::TaLa;
    v.replies = TableReplies::TaLa;
    v.gameId = games::kTaLa;
    v.cardPool = 60;
    v.ownJoinReply = 31;
    v.notPlaying = OwnState::Finished;
    v.startOwnState = OwnState::Waiting;
    v.quickPlay = false;
    v.hostReady = HostReadyRule::TaLa;
    v.deckLabelScale = 0.45f;
    v.sitKeepsTwoSeats = true;
    v.sitResetsMelds = true;
    v.toastsWatcherOnJoin = true;
    v.seatZeroAlwaysOwnHand = true;
    v.takeTurnsUpright = true;
    v.watcherPlaysFirstCard = true;
    v.inviteAtSeat1 = false;
    return v;
}();

constexpr SheddingVariant kTala8Variant = [] {
    SheddingVariant v;
    v.name = "Tala8CardScene";
    v.bit = kBitTala8;
    v.family = SheddingFamily::TaLa;
    v.rules = CardRules::TaLaEight;
    v.replies = TableReplies::TaLaEight;
    v.cardPool = 60;
    v.notPlaying = OwnState::Finished;
    v.startOwnState = OwnState::Waiting;
    v.seatFlags = false;
    v.chatBadge = false;
    v.sitButton = false;
    v.quickPlay = false;
    v.hostReady = HostReadyRule::TaLa;
    v.inviteOpacity = InviteOpacityRule::WhenDiffers;
    v.deckLabelScale = 0.45f;
    v.chooserBox = true;
    v.newHostReadyFrom15 = true;
    v.readyReadsResume = true;
    v.toastsWatcherOnJoin = true;
    v.seatZeroAlwaysOwnHand = true;
    v.takeTurnsUpright = true;
    v.layTurnDiscards = 4;
    v.invitations = false;
    v.playerInfoHidesSeats = true;
    v.dealReturnsLabels = false;
    return v;
}();
