// The hall's rewards and goods: daily tasks with their rewards, the lucky wheel, the card turns of
// the day and a few gift codes; a small shop of items, the avatars and each player's inventory;
// VIP reward offers, their claims and history; and the list of agents. Small fixed catalogues of
// its own; balances and avatars change only through the accounts store, and what each player has
// done (tasks claimed, turns taken, codes used, items owned, rewards claimed) is kept in a table of
// the accounts' database, changed in the transaction that moves the balances.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/Script.h"

namespace testserver {

class Residents;

class HallRewards {
public:
    static constexpr const char* kFileName = "rewards.txt";
    static constexpr const char* kTable = "rewards";

    // Error codes of the replies, each sent with a text the client shows.
    static constexpr uint32_t kBadField = 21;
    static constexpr uint32_t kItemNotUsable = 11;
    static constexpr uint32_t kNotStored = 30;
    static constexpr uint32_t kNotYet = 80;        // a task not done yet
    static constexpr uint32_t kAlreadyTaken = 81;  // today's task reward, free turn or card
    static constexpr uint32_t kNoSuchThing = 82;   // no such task, item, offer or gift code
    static constexpr uint32_t kTooLittle = 83;     // the balance does not cover the price
    static constexpr uint32_t kCodeUsed = 84;

    // What a wheel turn costs in coins when no free turn is left (type 1), and the free turns a day.
    static constexpr uint32_t kRollPrice = 1000;
    static constexpr uint32_t kFreeTurnsADay = 1;
    // The lucky card's turns a day.
    static constexpr uint32_t kCardTurnsADay = 3;
    // The history entries kept per account, the newest.
    static constexpr size_t kHistoryKept = 30;
    // The avatars every player owns, numbered 1 to this; the shop sells those up to kLastAvatar.
    static constexpr uint32_t kAvatars = 8;
    static constexpr uint32_t kLastAvatar = 33;
    static bool isAvatar(uint32_t id) { return id >= 1 && id < 200; }

    struct Task {
        uint32_t id;
        const char* name;
        const char* detail;
        uint32_t wins;  // the wins that complete it; 0: signing in does
        uint32_t coins;
        uint32_t chips;
    };
    struct Prize {
        uint32_t coins;
        uint32_t chips;
    };
    // What a lucky card turns up: nothing, coins, gold or an item (kCardItem, `amount` of it).
    enum class CardKind : uint8_t { None = 0, Coins = 1, Gold = 2, Item = 3 };
    static constexpr uint32_t kCardItem = 201;
    struct CardPrize {
        CardKind kind;
        uint32_t amount;
    };
    struct GiftCode {
        const char* code;
        uint32_t coins;
        uint32_t chips;
    };
    struct Item {
        uint32_t id;
        uint32_t price;
        uint32_t lifetime;  // days; 0: for ever
        bool gold;          // the price's currency: gold, else coins
    };
    struct Offer {
        uint8_t type;  // 0 a card, 1 an item delivered
        const char* code;
        const char* name;
        uint32_t value;
        uint32_t price;  // chips
    };
    static const std::vector<Task>& tasks();
    static const std::vector<Prize>& wheel();
    // The card prizes in the order each player draws them, from the first again after the last.
    static const std::vector<CardPrize>& cardPrizes();
    static const std::vector<GiftCode>& giftCodes();
    static const std::vector<Item>& items();
    static const std::vector<Offer>& offers();
    static const char* agents();
    // The https address of the offer's picture under the hall's pages.
    static std::string imageOf(const Offer& offer);

    // `now` gives the calendar time in seconds since 1970. The records are read from the accounts'
    // database; on the first start those of an older <folder>/rewards.txt are imported. A file that
    // does not read back whole stops the start (HallStore::refuse names its line) and is left as it is.
    // `residents`, when given, answers the inventory of a resident's name.
    HallRewards(Accounts& accounts, std::function<int64_t()> now, const Residents* residents = nullptr);

    static bool serves(uint32_t type);
    static uint32_t replyOf(uint32_t type);
    // The answer to a request of a signed-in account (its key); none for a type it does not serve.
    std::optional<Packet> handle(const Received& in, const std::string& account);
    // The card turns the account has left today (the gift counter of the sign-in reply).
    uint32_t cardTurnsLeft(const std::string& account);

private:
    // What one player has done.
    struct Record {
        uint32_t taskDay = 0;
        std::set<uint32_t> tasksTaken;  // on taskDay
        uint32_t turnDay = 0;
        uint32_t turnsTaken = 0;  // free turns on turnDay
        uint32_t rolls = 0;       // every turn ever, which picks the prize
        uint32_t cardDay = 0;
        uint32_t cardTurns = 0;  // card turns taken on cardDay
        uint32_t cardDraws = 0;  // every card ever, which picks the prize
        std::set<std::string> codesUsed;
        std::set<uint32_t> itemsOwned;
        struct Claim {
            uint32_t id = 0;
            std::string name;
            std::string state;
            uint32_t value = 0;  // the gold paid
            uint32_t time = 0;   // seconds since 1970; 0 for a claim of an older file
            std::string code;    // the reward's
        };
        std::vector<Claim> history;
        uint32_t claims = 0;
    };
    class Request;

    bool load(const std::string& text, std::string& error);
    // Writes the player's record as its row (inside the caller's transaction).
    bool storeRecord(const std::string& account, const Record& record);
    uint32_t today() const;

    void taskList(Request& request);
    void taskReward(Request& request);
    void luckyInfo(Request& request);
    void luckyRoll(Request& request);
    void openCard(Request& request);
    void giftCode(Request& request);
    static const Item* askedItem(Request& request);
    void itemDetail(Request& request);
    void buyItem(Request& request);
    void inventory(Request& request);
    void useItem(Request& request);
    bool owns(const std::string& account, uint32_t id);
    void rewardOffers(Request& request);
    void takeReward(Request& request);
    void rewardHistory(Request& request);
    void agentList(Request& request);
    // Moves the account's coins and chips by the amounts (a price is negative) and records the
    // change, in one transaction; false, with nothing changed and the request refused, when the
    // balance does not cover a price or either cannot be stored.
    bool pay(Request& request, int64_t coins, int64_t chips, const std::function<void(Record&)>& edit);

    Accounts& m_accounts;
    const Residents* m_residents;
    std::function<int64_t()> m_now;
    std::map<std::string, Record> m_records;  // by account key
};

}  // namespace testserver
