// The game hall's accounts: one file in the server's data folder, passwords kept only as slow
// salted hashes of the digest the client sends, and a demo account made on the first run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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
};

class Accounts {
public:
    static constexpr const char* kDemoName = "demo_player";
    static constexpr uint32_t kStartFree = 1000000;
    static constexpr uint32_t kStartGold = 20000;

    // Reads <folder>/accounts.txt. When the file does not exist yet, the demo account is made
    // with `demoPassword` (a random one when empty) and written, and its password is kept for
    // takeDemoPassword(). A file that does not read back whole (cut, empty, garbage) is refused
    // and never written: error() names its line.
    explicit Accounts(const std::string& folder, const std::string& demoPassword = std::string());

    // False when the file could not be read, parsed or written; error() says why.
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Twelve letters and digits from the crypto library's random source (started first).
    static std::string randomPassword();
    // The demo account's password if this load made it, once; empty afterwards.
    std::string takeDemoPassword();

    const Account* find(const std::string& name) const;
    // Every account, by key.
    const std::map<std::string, Account>& all() const { return m_accounts; }
    // Changes the named account and writes the file; when the file cannot be written the account
    // stays as it was. False then, and for an unknown name.
    bool update(const std::string& name, const std::function<void(Account&)>& change);
    // Whether the client's password digest is the account's.
    static bool matches(const Account& account, const std::string& digest);

    // The slow salted hash of a password digest (Argon2id, 64 MiB); empty when it failed.
    static std::string hash(const std::string& digest);

    enum class Added { Ok, Taken, Failed };
    Added add(const std::string& name, const std::string& digest, const std::string& email);
    // The same with the digest already hashed (the hash is made off the server thread).
    Added addHashed(const std::string& name, const std::string& hash, const std::string& email);

    // The key look-ups use: the name with ASCII capitals made small.
    static std::string keyOf(const std::string& name);

private:
    // Reads the file's text; false, with error() naming the line, when it does not parse whole.
    bool load(const std::string& text);
    bool save();

    std::string m_path;
    std::map<std::string, Account> m_accounts;
    std::string m_demoPassword;
    std::string m_error;
    bool m_refused = false;  // the file did not parse: it is never written over
};

}  // namespace testserver
