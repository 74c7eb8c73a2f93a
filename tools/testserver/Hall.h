// The test game hall: the lobby that the desktop client and the end-to-end tests play against.
// It signs players in (checking each request's signature against the signing key it is given),
// registers accounts, lists games, rooms and tables, seats players and lets them leave, relays
// table chat, and writes one log line per request, reply and push with every secret masked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/TestServer.h"

namespace testserver {

struct HallSettings {
    std::string dataFolder;  // holds accounts.txt
    std::string signingKey;  // shared with the client; never logged
    std::string gameHost = "127.0.0.1";
    uint16_t gamePort = 0;  // the game server that the room replies name
    std::function<void(const std::string&)> log;
};

class Hall {
public:
    // Error codes of the replies. The client shows its own text for most; for the codes marked
    // "text" it shows the text the hall sends with them.
    static constexpr uint32_t kRegisterFailed = 3;
    static constexpr uint32_t kWrongPassword = 6;
    static constexpr uint32_t kUnknownUser = 7;
    static constexpr uint32_t kBalanceTooLow = 10;  // the text is the bet the player lacks
    static constexpr uint32_t kNoGame = 13;
    static constexpr uint32_t kNoRoom = 15;
    static constexpr uint32_t kNoTable = 16;
    static constexpr uint32_t kTableFull = 18;
    static constexpr uint32_t kAtAnotherTable = 19;
    static constexpr uint32_t kNoFreeTable = 24;
    static constexpr uint32_t kBadSignature = 30;  // text
    static constexpr uint32_t kNotSignedIn = 47;   // text

    explicit Hall(HallSettings settings);
    // Takes the hall off the server it serves, so that the server may outlive it.
    ~Hall();
    Hall(const Hall&) = delete;
    Hall& operator=(const Hall&) = delete;

    bool ok() const;
    std::string error() const;
    // The demo account's password when this start made it; empty afterwards.
    std::string takeDemoPassword();

    // The outputs a message calls for: its reply to the sender and pushes to other players.
    std::vector<Delivery> handle(const Received& message);
    // A connection ended: whoever sat at a table through it leaves the table.
    std::vector<Delivery> connectionEnded(int connection);
    // Makes the hall the server's last resort for every message and ended connection, until the
    // hall is destroyed.
    void serveOn(TestServer& server);

    // The request signature: MD5 of the account name and the key, ASCII capitals made small.
    static std::string signature(const std::string& accountName, const std::string& key);
    // One log line for a message; secrets show as <hidden>.
    static std::string describe(int connection, bool incoming, int64_t type,
                                const std::vector<std::pair<int64_t, std::string>>& params);

private:
    struct Session {
        std::string account;  // Accounts::keyOf
        uint8_t game = 0;     // the game and level of the last room list, for quick play
        uint8_t level = 0;
        uint32_t room = 0;  // the last bet room joined
    };
    struct Seat {
        std::string account;
        int connection = 0;
    };
    struct Table {
        std::vector<std::optional<Seat>> seats;
        int host = -1;
    };
    class Exchange;

    void signIn(Exchange& exchange);
    void registerAccount(Exchange& exchange);
    void forgotPassword(Exchange& exchange);
    void gameList(Exchange& exchange);
    void roomList(Exchange& exchange);
    void tableList(Exchange& exchange);
    void betRooms(Exchange& exchange);
    void joinBetRoom(Exchange& exchange);
    void quickPlay(Exchange& exchange);
    void joinTable(Exchange& exchange);
    void chat(Exchange& exchange);
    void logOut(Exchange& exchange);

    void log(const std::string& line) const;
    Session* session(const Received& message);
    bool signatureMatches(const Received& message) const;
    SeatedPlayer seatedPlayer(uint32_t tableId, int seat) const;
    int seatedCount(uint32_t tableId) const;
    int seatedInRoom(uint8_t game, uint8_t level, int room) const;
    // The rooms of a game and level: id, bet and seated players, and for the bet rooms a flag.
    std::string roomRecords(uint8_t game, uint8_t level, bool withFlag) const;
    // The table of the room a newcomer should sit at: the fullest one with a free seat.
    uint32_t tableForNewcomer(uint8_t game, uint8_t level, int room) const;
    Table& tableAt(uint32_t tableId);
    void leaveTable(Exchange& exchange, const std::string& account);
    void pushToTable(Exchange& exchange, uint32_t tableId, const Packet& packet, const std::string& except);

    HallSettings m_settings;
    TestServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    Accounts m_accounts;
    std::map<std::string, Session> m_sessions;    // by token
    std::map<std::string, std::string> m_tokens;  // account key to its session's token
    std::map<uint32_t, Table> m_tables;
    std::map<std::string, uint32_t> m_seatedAt;  // account key to table id
};

}  // namespace testserver
