// A scripted player at one of the hall's dice tables over loopback, on the client's polled client
// with requests built through the client's typed views: at Xoc Dia he sends the shake every client
// sends, bets the stake on two doors when the betting opens and, with door selling, buys the first
// door the host puts on sale; at Tom Cua Ca he bets the stake on two faces; at a Tai Xiu table he
// bets on small and on a face when a period opens. He keeps what the hall confirmed and the result.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "HallPlayer.h"
#include "mplib/MpMessage.h"
#include "mplib/Records.h"

namespace testing_hall {

class DicePlayer {
public:
    // `game`: 13 Xoc Dia, 21 with door selling, 2 Tom Cua Ca, 14 Tai Xiu.
    DicePlayer(const std::string& name, const std::string& token, int game);

    bool connect(uint16_t gamePort) { return m_client.connect(gamePort); }
    // Sits down at the table (a chooser's Tai Xiu table too) and waits (bounded) for the join
    // reply; false when none came.
    bool sit(uint32_t tableId, uint32_t joinReply);
    void ready();
    // One poll: handles a message if one came; false when none did.
    bool poll();
    // Sends what the table now calls for, if anything; false when nothing is due.
    bool act();
    bool finished() const { return m_finished; }

    const std::string& name() const { return m_name; }
    // The table's stake, from the join reply.
    uint32_t stake() const { return m_stake; }
    // The bets he sent and those the hall confirmed to him.
    int betsSent() const { return m_betsSent; }
    int betsConfirmed() const { return m_betsConfirmed; }
    // Door selling: a door the host put on sale, and whether he bought it.
    bool bought() const { return m_bought; }
    // The door on sale and the amount sold (door selling).
    int saleDoor() const { return m_onSale; }
    uint32_t saleAmount() const { return m_saleAmount; }
    // The seconds each stage was given, by the join reply's numbers of the stages (3 betting,
    // 4 selling, 5 buying).
    const std::map<int, uint32_t>& stageSeconds() const { return m_stageSeconds; }
    // The coins or dice shown, one byte a piece.
    const std::string& faces() const { return m_faces; }
    // The result's records: user name to balance and change.
    const std::map<std::string, StructPlayerResult>& results() const { return m_results; }

private:
    enum class Due { Nothing, Shake, Bet, Buy };

    bool bowl() const { return m_game != 14; }
    void handle(const mp::protocol::MpMessage& message);
    void placeBets();
    void sendBet(uint8_t type, uint8_t index, uint32_t amount);

    HallPlayer m_client;
    std::string m_name;
    std::string m_token;
    int m_game;
    uint32_t m_stake = 0;
    Due m_due = Due::Nothing;
    int m_betsSent = 0;
    int m_betsConfirmed = 0;
    int m_onSale = -1;
    uint32_t m_saleAmount = 0;
    std::map<int, uint32_t> m_stageSeconds;
    bool m_bought = false;
    bool m_finished = false;
    std::string m_faces;
    std::map<std::string, StructPlayerResult> m_results;
};

}  // namespace testing_hall
