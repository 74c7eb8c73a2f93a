// The hall's lobby services beyond the tables: player profiles, the rankings, the season of
// events with its check point and coin-to-chip exchange, and friends. Resident players fill the
// rankings, searches and friend lists; they accept every friend request at once. The lobby keeps
// its residents, relations and season in tables of their own beside the accounts; balances and
// the daily marks change only through the accounts store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/Events.h"
#include "tools/testserver/Friends.h"
#include "tools/testserver/Residents.h"
#include "tools/testserver/Script.h"

namespace testserver {

class HallLobby {
public:
    // Error codes of the replies; the client shows its own text for most, and the text the hall
    // sends for those marked "text".
    static constexpr uint32_t kNoGame = 13;
    static constexpr uint32_t kBadField = 21;  // a field is missing or holds no valid value
    static constexpr uint32_t kNoPlayer = 27;
    static constexpr uint32_t kAlreadyFriends = 28;
    static constexpr uint32_t kAlreadyAsked = 29;
    static constexpr uint32_t kNotStored = 30;  // text
    static constexpr uint32_t kToYourself = 31;
    static constexpr uint32_t kNoRelation = 32;  // text
    static constexpr uint32_t kSeasonOver = 64;
    static constexpr uint32_t kCheckedInToday = 65;
    static constexpr uint32_t kOverDailyCap = 66;
    static constexpr uint32_t kTooFewCoins = 67;
    // The server notice that refuses a request without a reply of its own (tag 1 the code, tag 64
    // the text).
    static constexpr uint32_t kNotice = 279;

    static constexpr size_t kRankingRows = 50;
    static constexpr size_t kFriendsPerPage = 50;
    static constexpr size_t kFoundPlayers = 50;
    // The fixed ranking categories, before one per game.
    static constexpr uint8_t kChipsCategory = 100;
    static constexpr uint8_t kLevelCategory = 101;
    static constexpr uint8_t kCoinsCategory = 102;
    static constexpr uint8_t kPlayTimeCategory = 103;

    // `now` gives the calendar time in seconds since 1970. The residents, relations and season are
    // kept in the accounts' database.
    HallLobby(Accounts& accounts, std::function<int64_t()> now, std::function<void(const std::string&)> log);

    // Whether the lobby serves requests of the type, and the type of their reply (0: none).
    static bool serves(uint32_t type);
    static uint32_t replyOf(uint32_t type);
    // The refusal of a request: its reply with the code and the text, or the server notice for a
    // request without a reply.
    static Packet refusal(uint32_t type, uint32_t code, const std::string& text);

    // The answer to a request of a signed-in account (its key); none for a request that wants
    // no answer and went well. `online` tells whether an account (key) is signed in.
    std::optional<Packet> handle(const Received& in, const std::string& account,
                                 const std::function<bool(const std::string&)>& online);

    bool isResident(const std::string& name) const { return m_residents.find(name) != nullptr; }
    const Residents& residents() const { return m_residents; }
    const Season& season() const { return m_events.season(); }

private:
    // An account or a resident, as the lobby's answers show them.
    struct Player {
        std::string key;
        std::string name;
        std::string fullName;
        std::string phone;
        std::string email;
        uint32_t birthday = 0;
        uint32_t freeBalance = 0;
        uint32_t goldBalance = 0;
        PlayerNumbers numbers;
        bool resident = false;
    };
    class Request;
    struct Route;

    static const Route* route(uint32_t type);
    std::optional<Player> player(const std::string& name) const;
    // The player the request names in tag 4; none, with the request refused, when there is none.
    std::optional<Player> namedPlayer(Request& request) const;
    // The accounts, then the residents.
    std::vector<Player> everyone() const;

    void profile(Request& request);
    void topBalanceOrLevel(Request& request);
    void topGame(Request& request);
    void topHeader(Request& request);
    void loadFriends(Request& request);
    void addFriend(Request& request);
    void removeFriend(Request& request);
    void answerFriend(Request& request);
    void findFriend(Request& request);
    void blackMarket(Request& request);
    void checkPoint(Request& request);
    void exchange(Request& request);

    // The top rows as StructTopInfo records with the ranked number and the balance, highest
    // first by the balance or the ranked number (ties by user name).
    std::string ranking(const std::function<uint32_t(const Player&)>& ranked,
                        const std::function<uint32_t(const Player&)>& balance, bool byBalance) const;
    std::string friendRecord(const Player& player, uint8_t state, bool online) const;
    int64_t secondsLeft() const;

    Accounts& m_accounts;
    std::function<int64_t()> m_now;
    std::function<void(const std::string&)> m_log;
    Residents m_residents;
    Friends m_friends;
    Events m_events;
};

}  // namespace testserver
