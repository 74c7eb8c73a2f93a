// What tells the five shedding and rummy tables apart where the difference is a value or a flag:
// one record per table. What differs in kind (turn rules, results, the deal) is code of the
// table's family.
#pragma once

#include <cstdint>

#include "tables/shedding/SheddingStates.h"

enum class SheddingFamily { SamTienLen, TaLa };

// The rule by which the host's ready button follows the table between games.
enum class HostReadyRule { Sam, Tlmn, Tlmn123, TaLa };

// How the invite buttons follow the own host mark.
enum class InviteOpacityRule { None, EveryFrame, WhenDiffers };

// One bit per table, for the rows of the message dispatch.
enum SheddingTableBit : uint8_t {
    kBitSam = 1,
    kBitTlmn = 2,
    kBitTlmn123 = 4,
    kBitTala = 8,
    kBitTala8 = 16,
};

struct SheddingVariant {
    const char* name;
    uint8_t bit;
    SheddingFamily family;
    // The game id stored by initScene; 0 keeps the hub's.
    int gameId;
    // Per-seat arrays.
    int seats;
    // Card sprites in the pool; sprites and floating labels in their pools.
    int cardPool;
    int nodePool;
    // The own sit answer handled from the queue (0: none).
    unsigned int ownJoinReply;
    // The own state of a player who takes no part in the running game.
    OwnState notPlaying;
    // The own state the constructor sets.
    OwnState startOwnState;
    // The z-order of buttons, pools and overlay elements.
    int z;
    // The table keeps seated, tournament and may-sit flags (Ta La 8 has none: seated, never a
    // tournament, may not sit).
    bool seatFlags;
    bool chatBadge;
    bool sitButton;
    bool quickPlay;
    // The pass-hint sign and the turn-countdown number.
    bool turnCountdown;
    HostReadyRule hostReady;
    InviteOpacityRule inviteOpacity;
    // The deck count label's scale; the auto-ready clock's offset below the centre.
    float deckLabelScale;
    float readyClockDrop;
    // The turn-countdown number's offset from the pass-hint sign.
    float countdownDy;
    bool chooserBox;
};

constexpr SheddingVariant kSamVariant{"SamScene",
                                      kBitSam,
                                      SheddingFamily::SamTienLen,
                                      12,
                                      5,
                                      52,
                                      15,
                                      76,
                                      OwnState::NotInGame,
                                      OwnState::Fresh,
                                      990,
                                      true,
                                      true,
                                      true,
                                      true,
                                      true,
                                      HostReadyRule::Sam,
                                      InviteOpacityRule::EveryFrame,
                                      0.6f,
                                      60,
                                      -20,
                                      false};
constexpr SheddingVariant kTlmnVariant{"TLMNScene",
                                       kBitTlmn,
                                       SheddingFamily::SamTienLen,
                                       16,
                                       4,
                                       52,
                                       10,
                                       52,
                                       OwnState::NotInGame,
                                       OwnState::Fresh,
                                       990,
                                       true,
                                       true,
                                       true,
                                       true,
                                       true,
                                       HostReadyRule::Tlmn,
                                       InviteOpacityRule::None,
                                       0.6f,
                                       60,
                                       -25,
                                       false};
constexpr SheddingVariant kTlmn123Variant{"TLMN123Scene",
                                          kBitTlmn123,
                                          SheddingFamily::SamTienLen,
                                          20,
                                          4,
                                          52,
                                          10,
                                          177,
                                          OwnState::NotInGame,
                                          OwnState::Fresh,
                                          900,
                                          true,
                                          true,
                                          true,
                                          true,
                                          false,
                                          HostReadyRule::Tlmn123,
                                          InviteOpacityRule::None,
                                          0.6f,
                                          60,
                                          0,
                                          false};
constexpr SheddingVariant kTalaVariant{"TalaScene",
                                       kBitTala,
                                       SheddingFamily::TaLa,
                                       15,
                                       4,
                                       60,
                                       10,
                                       31,
                                       OwnState::Finished,
                                       OwnState::Waiting,
                                       990,
                                       true,
                                       true,
                                       true,
                                       false,
                                       false,
                                       HostReadyRule::TaLa,
                                       InviteOpacityRule::None,
                                       0.45f,
                                       0,
                                       0,
                                       false};
constexpr SheddingVariant kTala8Variant{"Tala8CardScene",
                                        kBitTala8,
                                        SheddingFamily::TaLa,
                                        0,
                                        4,
                                        60,
                                        10,
                                        0,
                                        OwnState::Finished,
                                        OwnState::Waiting,
                                        990,
                                        false,
                                        false,
                                        false,
                                        false,
                                        false,
                                        HostReadyRule::TaLa,
                                        InviteOpacityRule::WhenDiffers,
                                        0.45f,
                                        0,
                                        0,
                                        true};
