// The steps table: a row a game that has steps of its own.
#include "TableSteps.h"

#include "HallPlayer.h"
#include "mplib/ListForms.h"

namespace testing_hall {

namespace push {

// The result of getString is not looked at: value starts empty and stays so unless the tag fills
// it, so a caller who must tell an absent tag from an empty text has to ask the message.
std::string text(const mp::protocol::MpMessage& message, unsigned tag) {
    std::string value;
    message.getString(tag, value);
    return value;
}

uint8_t byte(const mp::protocol::MpMessage& message, unsigned tag) {
    uint8_t value = 0;
    message.getUInt8(tag, value);
    return value;
}

std::vector<StructCard> cardsOf(const mp::protocol::MpMessage& message, unsigned tag) {
    std::string bytes;
    std::vector<StructCard> cards;
    if (message.getDataByTag(tag, bytes))
        mp::wire::readList<mp::wire::CardForm>(bytes, cards);
    return cards;
}

// Decodes tag 39 by the betting-table record form, so it suits join replies only: the same tag has
// another layout in the Xi Dzach pushes 260 and 265.
std::vector<StructTaLaPlayer> seated(const mp::protocol::MpMessage& reply) {
    std::string records;
    std::vector<StructTaLaPlayer> players;
    reply.getDataByTag(39, records);
    mp::wire::readList<mp::wire::BettingPlayerForm>(records, players);
    return players;
}

}  // namespace push

namespace {

struct StepsRow {
    int game;
    std::unique_ptr<TableSteps> (*make)(TableSteps::Seat seat);
};

// The first row of a game number wins, so a number should stand here once.
const StepsRow kSteps[] = {
    {1, makeBaCaySteps},
    {19, makeXiDzachSteps},
};

}  // namespace

std::unique_ptr<mp::protocol::MpMessage> TableSteps::request(unsigned type) const {
    return HallPlayer::request(type, m_seat.token);
}

// The seat is moved into the steps only when a row matches.
std::unique_ptr<TableSteps> stepsFor(int game, TableSteps::Seat seat) {
    for (const StepsRow& row : kSteps) {
        if (row.game == game)
            return row.make(std::move(seat));
    }
    return nullptr;
}

}  // namespace testing_hall
