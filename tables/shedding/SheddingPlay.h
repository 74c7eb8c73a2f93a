// What a shedding table asks of the play of its family (Sam and Tien len, or Ta La): the own
// turn's buttons, the buttons the frame loop redraws, and the running game a join reply restores.
// The family's notifies reach its play through the table's route table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/common/SeatSlots.h"

class SheddingScene;
namespace mp::protocol {
class MpMessage;
}
struct SheddingScreen;
struct SheddingSeat;
struct SheddingState;
struct SheddingTexts;
struct SheddingVariant;
class CardItem;
class WSprite;

// The most per-seat entries a shedding table has (Sam's five).
inline constexpr int kSheddingSeats = 5;

// What the running-game restore reads of the five join replies.
struct SheddingRunningGame {
    std::vector<StructTaLaPlayer> players;
    std::string currentPlayer;
    std::vector<StructCard> lastCard;
    uint8_t stateOfPlayer = 0xFF;
    std::string playerHaveMaxCard;
};

// One row of a table's route table: a message type, its handler (a member of the table or of its
// play, called through SheddingScene::on) and the tables that have it (SheddingVariant bits).
struct SheddingRoute {
    using Handler = void (*)(SheddingScene& table, const mp::protocol::MpMessage& message);
    unsigned int type;
    Handler handler;
    const char* name;
    uint8_t tables;
};

class SheddingPlay {
public:
    virtual ~SheddingPlay() = default;

    // The rows of the route table that this play's members handle.
    virtual const std::vector<SheddingRoute>& routes() const = 0;

    // The left and right buttons of the own turn.
    virtual void actionLeft() = 0;
    virtual void actionRight() = 0;
    // The left and right buttons' pictures, captions and visibility, once a frame.
    virtual void frameButtons() = 0;
    // A running game of a join reply or of the sit answer, once its players' cards are back on
    // their seats and the current seat is known: the turn taken up where it stands.
    virtual void restore(const SheddingRunningGame& game) = 0;

protected:
    // The own cards and the game's players of a start notify, through the table's view.
    template <class View>
    static bool readStart(const mp::protocol::MpMessage& message, std::vector<StructCard>& cards,
                          std::vector<StructPlayerGaming>& players) {
        const typename View::Reader notify(message);
        notify.getLstPlayer(players);
        return notify.getLstCard(cards);
    }
    static void stopAndHide(WSprite* sign);

    // The table's state and nodes, which the play reads and changes as the table's own part.
    explicit SheddingPlay(SheddingScene& table);

    SheddingScene& m_table;
    const SheddingVariant& m_variant;
    SheddingState& m_state;
    SheddingScreen& m_screen;
    SheddingTexts& m_texts;
    SeatSlots<SheddingSeat, kSheddingSeats>& m_seats;
    std::vector<StructTaLaPlayer>& m_allPlayers;
    std::vector<StructTaLaPlayer>& m_sortedPlayers;
    std::vector<StructPlayerGaming>& m_inGame;
    std::vector<CardItem*>& m_ownHand;
    std::vector<CardItem*>& m_cardPool;
    std::vector<CardItem*>& m_tablePile;
};
