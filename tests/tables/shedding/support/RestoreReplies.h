// The running games that the join reply and the sit answer put back: the replies in the wire
// form of the game's join reply, the fixture that enters a table from one, and the table of cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"
#include "tools/testserver/games/Deck.h"

namespace table_road {

using testserver::games::Cards;

struct Listed {
    std::string name;
    uint8_t seat;
    Cards cards;
    uint8_t state = 0;
};

// A running game's reply, in the wire form of the game's join reply.
struct Reply {
    int game = 16;
    uint8_t roomState = 3;
    std::string current;
    std::vector<Listed> players;
    Cards lastCard;
    int stateOfPlayer = -1;  // Ta La: tag 56, absent below 0
    std::string maxCard;     // Ta La: tag 57
    bool slotsAndCounter = false;
    uint32_t turnSeconds = 20;  // tag 47: what is left of the current player's turn

    testserver::Packet packet(uint32_t tableId) const;
};

class RestoreReplies;
using Check = std::function<void(RestoreReplies&, SheddingScene*)>;

struct ReplyCase {
    const char* name;
    Reply reply;
    // Set: the table is entered watching (another player's turn) and this reply is the answer to
    // the sit button.
    bool sitAnswer;
    Check check;
};

std::string caseName(const ::testing::TestParamInfo<ReplyCase>& info);
void PrintTo(const ReplyCase& c, std::ostream* os);

class RestoreReplies : public TableRoad, public ::testing::WithParamInterface<ReplyCase> {
public:
    // The table entered from the case's reply (or watching first, then sat by the reply).
    SheddingScene* enter();

    bool toasted(const char* key) const;
    // The client's requests of the type since the table was entered.
    std::vector<testserver::Received> sentSinceEntry(uint32_t type) const;
    // The own cards raised (tag 1), in number order, and by how much above the hand's row.
    static Cards raised(SheddingScene* at, float& by);

private:
    size_t m_toastsBefore = 0;
    size_t m_sentFrom = 0;
};

// The cases, one a running game's reply.
const std::vector<ReplyCase>& restoreReplyCases();

}  // namespace table_road
