// A game hall without sockets for the card-table tests: players registered and signed in on
// connections of their own, the hall's clock in the test's hands, every message the hall sends
// kept per connection, decoded, and the hall's log kept for the refusals it notes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/games/Deck.h"

namespace testing_hall {

// Cards written as "3/4 10/1*": number/suit, * for an eaten card.
testserver::games::Cards cards(const std::string& text);

struct DeskPlayer {
    int connection = 0;
    std::string name;
    std::string token;
};

// One money record of a result (tag 49 and the like): user, balance, signed change.
struct MoneyLine {
    std::string name;
    uint32_t balance = 0;
    int32_t change = 0;
};

class GameDesk {
public:
    // `adjust` changes the hall's further settings.
    explicit GameDesk(const testserver::games::GameSettings& games,
                      const std::function<void(testserver::HallSettings&)>& adjust = {});

    // Registers the account and signs it in on a connection of its own.
    DeskPlayer player(const std::string& name);
    // Signs the player in again on a new connection; the reply.
    testserver::Packet signInAgain(DeskPlayer& player);
    // A request with the player's token first.
    void send(const DeskPlayer& player, uint32_t type, std::vector<testserver::ReceivedParam> params = {});
    void sit(const DeskPlayer& player, uint32_t tableId);
    // The player's connection ends.
    void drop(const DeskPlayer& player);
    // The hall swaps two seats of an eight-card Ta La table; false when it sent nothing.
    bool swapSeats(uint32_t tableId, int a, int b);
    // The hall's test pushes of a removal and a balance change; whether anything went.
    bool pushRemoval(const std::string& name, uint8_t reason);
    bool pushBalanceChange(const std::string& name, const testserver::Packet& tags);
    // The hall's clock moves on, then the hall runs what fell due.
    void advance(std::chrono::milliseconds by);

    // Moves the clock a second at a time until the player hears a result (265), at most
    // `limitSeconds`; everything he heard on the way.
    std::vector<testserver::Packet> untilResult(const DeskPlayer& player, int limitSeconds = 3000);
    // Every message the player's connection received since the last take.
    std::vector<testserver::Packet> take(const DeskPlayer& player);
    // The log lines since the last look, and whether one of them holds the text.
    std::vector<std::string> takeLog();

    uint32_t freeBalance(const std::string& name) const;
    uint32_t goldBalance(const std::string& name) const;
    testserver::Hall& hall() { return *m_hall; }
    std::chrono::steady_clock::time_point now() const { return m_now; }

    static std::string value(const testserver::Packet& packet, int64_t tag);
    static uint32_t number(const testserver::Packet& packet, int64_t tag);
    static bool has(const testserver::Packet& packet, int64_t tag);
    // The money records of the packet's tag, and the change of one user in them (0 when absent).
    static std::vector<MoneyLine> moneyLines(const testserver::Packet& packet, int64_t tag = 49);
    static int64_t changeOf(const testserver::Packet& packet, const std::string& name);
    // Whether a refusal holding the text was logged since the last look at the log.
    bool refused(const std::string& text);
    // The packets of the type among `packets`.
    static std::vector<testserver::Packet> ofType(const std::vector<testserver::Packet>& packets,
                                                  int64_t type);

    static constexpr const char* kKey = "game-desk-key";

private:
    void keep(const std::vector<testserver::Delivery>& deliveries);

    testsupport::TempFolder m_folder;
    std::chrono::steady_clock::time_point m_now{};
    std::vector<std::string> m_log;
    std::unique_ptr<testserver::Hall> m_hall;
    std::map<int, std::vector<testserver::Packet>> m_inbox;
    int m_nextConnection = 1;
};

}  // namespace testing_hall
