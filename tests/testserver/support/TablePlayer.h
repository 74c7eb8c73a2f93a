// A scripted player at one of the hall's card tables over loopback: the client's polled client
// carries his requests and the pushes, and he decides as the client's tables would, with the
// client's rule engines: Sam and Tien len plays from the quick-play suggestion, Ta La eats, melds
// and discards from the meld search, the lay-down turn told by his own discard pile, kept as the
// tables keep the piles (balanced after every eat); at the betting tables (Lieng, Poker, Xi To)
// he calls or checks, and raises the stake once a game on a hand the client's readings call
// strong; at Xi To he shows his higher card. Games with steps of their own (TableSteps: Ba Cay,
// Xi Dzach) are played by them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HallPlayer.h"
#include "TableSteps.h"
#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"

namespace testing_hall {

class TablePlayer {
public:
    using Cards = std::vector<StructCard>;

    TablePlayer(const std::string& name, const std::string& token, int game);
    ~TablePlayer();

    bool connect(uint16_t gamePort) { return m_client.connect(gamePort); }
    // Sits down at the table and waits (bounded) for the join reply; false when none came.
    bool sit(uint32_t tableId, uint32_t joinReply);
    void ready();
    // One poll: handles a message if one came; false when none did.
    bool poll();
    // Makes the move his table now calls for, if any; false when it is not his to make.
    bool act();
    bool finished() const { return !m_result.empty(); }
    // The result: user name to the balance its record gave.
    const std::map<std::string, uint32_t>& balances() const { return m_balances; }
    const std::string& name() const { return m_name; }
    int moves() const { return m_moves; }
    // `look` sees the join reply and every message he receives from now on.
    void watch(std::function<void(const mp::protocol::MpMessage&)> look) { m_watch = std::move(look); }

private:
    enum class Due { Nothing, Play, Call, Take, AfterTake, Send, Discard, Level, Bet, Show };

    bool sheds() const { return m_game == 12 || m_game == 16 || m_game == 20; }
    bool eight() const { return m_game == 22; }
    bool bets() const { return m_game == 9 || m_game == 11 || m_game == 17; }
    void bettingMessage(const mp::protocol::MpMessage& message);
    void bet();
    template <class View>
    std::unique_ptr<View> request() const;
    void send(const mp::protocol::MpMessage& message);
    void handle(const mp::protocol::MpMessage& message);
    void sheddingMessage(const mp::protocol::MpMessage& message);
    void taLaMessage(const mp::protocol::MpMessage& message);
    void balance(const std::string& giver);
    bool canEat(const StructCard& card) const;
    bool canDiscard(const StructCard& card) const;
    std::vector<Cards> search(const Cards& hand) const;
    void playShedding();
    void afterTake();
    void discard();

    HallPlayer m_client;
    std::string m_name;
    std::string m_token;
    int m_game;
    Due m_due = Due::Nothing;
    Cards m_hand;
    Cards m_table;
    uint32_t m_messageId = 0;
    bool m_hasMessageId = false;
    // Ta La: the players in turn order, their card counts and discard piles, the last discard.
    std::vector<std::string> m_players;
    std::map<std::string, int> m_counts;
    std::map<std::string, Cards> m_piles;
    std::string m_lastDiscarder;
    StructCard m_lastDiscard;
    bool m_laid = false;
    std::string m_result;
    std::map<std::string, uint32_t> m_balances;
    int m_moves = 0;
    // The betting tables: the stake, the board (Poker) and whether he raised this game.
    uint32_t m_stake = 0;
    Cards m_board;
    bool m_raised = false;
    std::unique_ptr<TableSteps> m_steps;
    std::function<void(const mp::protocol::MpMessage&)> m_watch;
};

}  // namespace testing_hall
