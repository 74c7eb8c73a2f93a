// One game's part of the scripted player: what he reads from his table's pushes and the move he
// then makes. A row of the steps table gives a game its steps; games without a row are played
// by TablePlayer itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"
#include "mplib/StructTaLaPlayer.h"

namespace testing_hall {

// Reading a push: a text, a byte and a card list of a tag (empty or 0 when absent).
namespace push {
std::string text(const mp::protocol::MpMessage& message, unsigned tag);
uint8_t byte(const mp::protocol::MpMessage& message, unsigned tag);
std::vector<StructCard> cardsOf(const mp::protocol::MpMessage& message, unsigned tag);
// The player records (39) of a betting table's join reply.
std::vector<StructTaLaPlayer> seated(const mp::protocol::MpMessage& reply);
}  // namespace push

class TableSteps {
public:
    // What the steps have of their player: his name, his token and his way of sending a move.
    struct Seat {
        std::string name;
        std::string token;
        std::function<void(const mp::protocol::MpMessage&)> send;
    };

    explicit TableSteps(Seat seat) : m_seat(std::move(seat)) {}
    virtual ~TableSteps() = default;

    // The join reply, also when he sits down again while a game runs.
    virtual void joined(const mp::protocol::MpMessage& /*reply*/) {}
    // The moves he makes between games, before his ready.
    virtual void beforeReady() {}
    // A table push (a result too, before TablePlayer reads its balances).
    virtual void handle(const mp::protocol::MpMessage& message) = 0;
    // Makes the move now due; false when none is.
    virtual bool act() = 0;
    // Whether the result push ends the game (a table may settle with some players first).
    virtual bool ends(const mp::protocol::MpMessage& /*result*/) const { return true; }

protected:
    const std::string& name() const { return m_seat.name; }
    // A request of the type with his token first.
    std::unique_ptr<mp::protocol::MpMessage> request(unsigned type) const;
    void send(const mp::protocol::MpMessage& message) const { m_seat.send(message); }

private:
    Seat m_seat;
};

std::unique_ptr<TableSteps> makeBaCaySteps(TableSteps::Seat seat);
std::unique_ptr<TableSteps> makeXiDzachSteps(TableSteps::Seat seat);

// The steps of the game, or none when TablePlayer plays it itself.
std::unique_ptr<TableSteps> stepsFor(int game, TableSteps::Seat seat);

}  // namespace testing_hall
