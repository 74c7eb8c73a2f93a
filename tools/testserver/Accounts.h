// The game hall's accounts: a table of the hall's database in the server's data folder, passwords
// kept only as slow salted hashes of the digest the client sends, and a demo account made on the
// first run. The accounts own the database that the hall's other records are kept in too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/testserver/HallStore.h"
#include "tools/testserver/PlayerNumbers.h"

namespace testserver {

struct Account {
    std::string name;  // as registered; look-ups ignore the case of ASCII letters
    std::string passwordHash;
    std::string email;
    std::string fullName;
    std::string phone;
    uint32_t freeBalance = 0;
    uint32_t goldBalance = 0;
    PlayerNumbers numbers;
    // The events' daily marks, as day numbers of the hall's calendar: the day of the last check
    // point (0: none yet), and the chips bought from coins on `exchangeDay`.
    uint32_t checkPointDay = 0;
    uint32_t exchangeDay = 0;
    uint32_t exchangedChips = 0;
    // The birthday as the client sends it (a number of its own making; 0: none given).
    uint32_t birthday = 0;
    // The key of the account this one named to link with, once, for the link reward; empty
    // while none has been named.
    std::string linkedAccount;
    // The slow salted hash of the MD5 digest of the account's PIN, the form a transfer sends it
    // in; empty while none is set up.
    std::string pinHash;
};

class Accounts {
public:
    static constexpr const char* kDemoName = "demo_player";
    static constexpr uint32_t kStartFree = 1000000;
    static constexpr uint32_t kStartGold = 20000;

    static constexpr const char* kFileName = "accounts.txt";
    static constexpr const char* kTable = "accounts";

    // Opens the hall's database in the folder and reads the accounts. On the first start the
    // accounts of an older <folder>/accounts.txt are imported (the file is renamed once the start
    // commits), or else the demo account is made with `demoPassword` (a random one when empty),
    // and its password is kept for takeDemoPassword(). A file that does not read back whole (cut,
    // empty, garbage), or a database that does not, stops the start: error() names it.
    // Changes while the start's transaction is open are kept by finishStart().
    explicit Accounts(const std::string& folder, const std::string& demoPassword = std::string(),
                      std::function<void(const std::string&)> log = {});

    // False when the accounts or the database could not be read; error() says why.
    bool ok() const { return m_error.empty() && m_store->ok(); }
    const std::string& error() const { return m_error.empty() ? m_store->error() : m_error; }
    HallStore& store() { return *m_store; }
    // Commits what the start read and made (see HallStore::finishStart).
    bool finishStart() { return m_store->finishStart(); }
    // Twelve letters and digits from the crypto library's random source (started first).
    static std::string randomPassword();
    // The demo account's password if this load made it, once; empty afterwards.
    std::string takeDemoPassword();

    const Account* find(const std::string& name) const;
    // Every account, by key.
    const std::map<std::string, Account>& all() const { return m_accounts; }
    // Changes the named account and stores it in one transaction, with what `alsoStore` writes
    // in that transaction (false from it undoes both); when it cannot be stored the account stays
    // as it was. False then, and for an unknown name.
    bool update(const std::string& name, const std::function<void(Account&)>& change,
                const std::function<bool()>& alsoStore = {});

    // A change of one account's balances: a negative amount must be covered by the balance, a
    // positive one stops at the most a balance holds.
    struct Move {
        std::string name;
        int64_t coins = 0;  // the free balance
        int64_t chips = 0;  // the gold balance
    };
    enum class Moved { Ok, TooLow, Failed };
    // Moves the balances, every one checked against the stored balance inside one transaction
    // with what `alsoStore` writes: all of them or none (a transfer's two sides together).
    Moved move(const std::vector<Move>& moves, const std::function<bool()>& alsoStore = {});
    // Whether the client's password digest is the account's.
    static bool matches(const Account& account, const std::string& digest);
    // Whether the digest is that of the account's PIN (false while it has none).
    static bool matchesPin(const Account& account, const std::string& digest);

    // The slow salted hash of a password digest (Argon2id, 64 MiB); empty when it failed.
    static std::string hash(const std::string& digest);

    enum class Added { Ok, Taken, Failed };
    Added add(const std::string& name, const std::string& digest, const std::string& email);
    // The same with the digest already hashed (the hash is made off the server thread).
    Added addHashed(const std::string& name, const std::string& hash, const std::string& email);

    // The key look-ups use: the name with ASCII capitals made small.
    static std::string keyOf(const std::string& name);

private:
    // Reads the older file's text; false, with error() naming the line, when it does not parse whole.
    bool load(const std::string& text);
    bool readRows();
    // The first start: imports the older file, or makes the demo account.
    void makeFirst(const std::string& folder, const std::string& demoPassword);
    bool store(const std::string& key, const Account& account);

    std::unique_ptr<HallStore> m_store;
    std::string m_path;
    std::map<std::string, Account> m_accounts;
    std::string m_demoPassword;
    std::string m_error;
};

}  // namespace testserver
