// A scripted player at one of the hall's Mau Binh tables over loopback, on the client's polled
// client with requests built through the client's typed views: once the arranging opens he swaps
// his cards one pair at a time into an arrangement the client's readings call valid (the
// strongest five behind, the strongest five of the rest in the middle), then declares the special
// hand the client's check finds or says he is done.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HallPlayer.h"
#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"

namespace testing_hall {

class MauBinhPlayer {
public:
    using Cards = std::vector<StructCard>;

    MauBinhPlayer(const std::string& name, const std::string& token);

    bool connect(uint16_t gamePort) { return m_client.connect(gamePort); }
    // Sits down at the table and waits (bounded) for the join reply; false when none came.
    bool sit(uint32_t tableId);
    void ready();
    // One poll: handles a message if one came; false when none did.
    bool poll();
    // Sends his next swap or his last word while he arranges; false when nothing is due.
    bool act();
    bool finished() const { return m_finished; }

    const std::string& name() const { return m_name; }
    int moves() const { return m_moves; }
    // Whether he declared a special hand, and the others' words that they were done.
    bool declared() const { return m_declared; }
    int doneWords() const { return m_doneWords; }
    // The result: user name to the final balance, and the status of each hand.
    const std::map<std::string, uint32_t>& balances() const { return m_balances; }
    const std::map<std::string, int>& statuses() const { return m_statuses; }

private:
    void handle(const mp::protocol::MpMessage& message);
    void send(const mp::protocol::MpMessage& message);

    HallPlayer m_client;
    std::string m_name;
    std::string m_token;
    Cards m_hand;
    Cards m_target;
    bool m_arranging = false;
    bool m_declared = false;
    bool m_finished = false;
    int m_moves = 0;
    int m_doneWords = 0;
    std::map<std::string, uint32_t> m_balances;
    std::map<std::string, int> m_statuses;
};

}  // namespace testing_hall
