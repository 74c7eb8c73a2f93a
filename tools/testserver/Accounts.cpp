// Accounts as rows of the database, one per account by its key; the older text form ("<field>:
// <name key>" lines) is read once, for the import. Password digests pass through Argon2id before
// they are stored.
#include "tools/testserver/Accounts.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/Md5.h"

namespace testserver {
namespace {

using datafiles::printable;

// Gives a pointer into the account itself, so load can write through it. Null means the name is no
// text field, and load then tries the numbers.
std::string* field(Account& account, const std::string& name) {
    if (name == "name")
        return &account.name;
    if (name == "password")
        return &account.passwordHash;
    if (name == "email")
        return &account.email;
    if (name == "fullname")
        return &account.fullName;
    if (name == "phone")
        return &account.phone;
    if (name == "linked")
        return &account.linkedAccount;
    if (name == "pin")
        return &account.pinHash;
    return nullptr;
}

// The account's fields that hold numbers, other than its PlayerNumbers.
uint32_t* numberField(Account& account, const std::string& name) {
    if (name == "free")
        return &account.freeBalance;
    if (name == "gold")
        return &account.goldBalance;
    if (name == "checkpoint")
        return &account.checkPointDay;
    if (name == "exchangeday")
        return &account.exchangeDay;
    if (name == "exchanged")
        return &account.exchangedChips;
    if (name == "birthday")
        return &account.birthday;
    return nullptr;
}

}  // namespace

// Letters and digits only, so the password can be typed as shown and passes the client's checks.
std::string Accounts::randomPassword() {
    // Leaves out l, o, 0 and 1, which are easily misread. The 32 characters left give 5 bits each,
    // 60 for the twelve of a password.
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)];
    return password;
}

// Ends in one of two states: the accounts are in memory and the store holds the same, or an error
// is set and the store has been told to refuse. A failed sodium_init or a store that is not ok
// ends it before any account is read.
Accounts::Accounts(const std::string& folder, const std::string& demoPassword,
                   std::function<void(const std::string&)> log)
    : m_store(std::make_unique<HallStore>(folder, std::move(log))) {
    // Has to come before any random number or hash. A library already started returns 1, so only a
    // negative result is a failure.
    if (sodium_init() < 0) {
        m_error = "the crypto library did not start";
        return;
    }
    if (!m_store->ok())
        return;
    // The mark decides where accounts come from: once it is set, the text file and the demo
    // password are not looked at again.
    if (m_store->made(kTable)) {
        if (!readRows()) {
            // Rows read before the bad one must not be served as if they were the whole table.
            m_accounts.clear();
            m_store->refuse(m_error);
        }
        return;
    }
    makeFirst(folder, demoPassword);
    if (!m_error.empty())
        m_store->refuse(m_error);
}

// Fills the table for the first time, from the text file if there is one, otherwise with the demo
// account. The mark is set last, so a run that stops halfway is repeated at the next start; store
// replaces rows by key, so the repeat meets no duplicates.
void Accounts::makeFirst(const std::string& folder, const std::string& demoPassword) {
    m_path = datafiles::pathIn(folder, kFileName);
    auto text = engine::Files::readFile(m_path);
    // Only a missing file means that there is nothing to import. On any other error a demo account
    // would be made and the table marked, and the existing accounts would never be imported. errno
    // has to be read before another call can change it.
    if (!text && errno != ENOENT) {
        m_error = "cannot read " + m_path + ": " + std::strerror(errno);
        return;
    }
    if (text) {
        if (!load(*text)) {
            m_accounts.clear();
            return;
        }
        for (const auto& [key, account] : m_accounts) {
            if (!store(key, account)) {
                m_error = "cannot write the accounts into " + m_store->path();
                return;
            }
        }
        m_store->noteImported(m_path);
    } else {
        const std::string password = demoPassword.empty() ? randomPassword() : demoPassword;
        // add takes the MD5 digest, the form in which a sign-in request carries the password.
        if (add(kDemoName, md5Hex(password), "") != Added::Ok) {
            // add explains a failed hash itself; a failed write leaves the error empty, so it is
            // named here.
            if (m_error.empty())
                m_error = "cannot write the demo account into " + m_store->path();
            return;
        }
        // A new account starts with its name as full name and no phone, so both are set in a
        // second step.
        if (!update(kDemoName, [](Account& demo) {
                demo.fullName = "Demo Player";
                demo.phone = "0900000000";
            })) {
            m_error = "cannot write the demo account into " + m_store->path();
            return;
        }
        // Kept only once the account is fully stored, so a password handed out belongs to a stored
        // account.
        m_demoPassword = password;
    }
    if (!m_store->markMade(kTable))
        m_error = "cannot write " + m_store->path();
}

namespace {

// readRows takes the columns by position: a change of order here needs the same change in its
// indexes, and a new column also a new count below.
constexpr char kAccountColumns[] =
    "key, name, password, email, fullname, phone, free, gold, checkpoint, exchangeday, exchanged, "
    "birthday, linked, pin";
// Also the index of the first player number column in a row, as those columns are selected right
// after these.
constexpr size_t kAccountColumnCount = 14;

}  // namespace

// All or nothing: one bad row fails the whole read, so that no account goes missing unnoticed. The
// caller clears what was read until then.
bool Accounts::readRows() {
    std::vector<HallStore::Row> rows;
    const std::string sql =
        std::string("SELECT ") + kAccountColumns + ", " + kNumberColumns + " FROM accounts";
    // Static, so the pointer passed to query stays valid for the rest of the run.
    static const std::string kSelect = sql;
    if (!m_store->query(kSelect.c_str(), {}, rows)) {
        m_error = "cannot read the accounts of " + m_store->path();
        return false;
    }
    for (const HallStore::Row& row : rows) {
        Account account;
        const std::string key = HallStore::text(row[0]);
        account.name = HallStore::text(row[1]);
        account.passwordHash = HallStore::text(row[2]);
        account.email = HallStore::text(row[3]);
        account.fullName = HallStore::text(row[4]);
        account.phone = HallStore::text(row[5]);
        // In the order of columns 6 to 11, from free to birthday.
        uint32_t* const numbers[] = {&account.freeBalance, &account.goldBalance,    &account.checkPointDay,
                                     &account.exchangeDay, &account.exchangedChips, &account.birthday};
        // The key must be the lower-case form of the name: "Anna" under "anna" passes, under
        // "Anna" it does not, since find could never reach it.
        bool whole = !key.empty() && keyOf(account.name) == key && !account.passwordHash.empty();
        for (size_t i = 0; i < std::size(numbers); ++i) {
            const int64_t value = HallStore::number(row[6 + i]);
            // The database holds 64-bit numbers. Without the range check 4294967296 would be cut
            // to 0 by the cast, and -1 would become the largest balance.
            whole = whole && value >= 0 && value <= 0xFFFFFFFFll;
            *numbers[i] = static_cast<uint32_t>(value);
        }
        account.linkedAccount = HallStore::text(row[12]);
        account.pinHash = HallStore::text(row[13]);
        if (!whole || !readNumberColumns(account.numbers, row, kAccountColumnCount)) {
            m_error = "the database " + m_store->path() + " holds an account \"" + printable(key) +
                      "\" that does not read; the hall does not start and leaves the file as it is";
            return false;
        }
        m_accounts[key] = account;
    }
    return true;
}

// Writes the whole account as one row and leaves m_accounts alone; callers change the memory
// themselves, after the write. The values, the column list and the 23 placeholders must agree in
// order and count: 14 here and 9 from the player numbers.
bool Accounts::store(const std::string& key, const Account& account) {
    HallStore::Row row = {key,
                          account.name,
                          account.passwordHash,
                          account.email,
                          account.fullName,
                          account.phone,
                          static_cast<int64_t>(account.freeBalance),
                          static_cast<int64_t>(account.goldBalance),
                          static_cast<int64_t>(account.checkPointDay),
                          static_cast<int64_t>(account.exchangeDay),
                          static_cast<int64_t>(account.exchangedChips),
                          static_cast<int64_t>(account.birthday),
                          account.linkedAccount,
                          account.pinHash};
    // These have to follow in the order of the statement, from avatar to scores.
    appendNumberColumns(account.numbers, row);
    return m_store->exec(
        "INSERT OR REPLACE INTO accounts (key, name, password, email, fullname, phone, free, gold, "
        "checkpoint, exchangeday, exchanged, birthday, linked, pin, avatar, level, vip, gender, playtime, "
        "wins, losses, biggestwin, scores) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)",
        row);
}

// Reads lines such as "gold:anna=500" into m_accounts. The fields of an account may stand in any
// order and apart from each other, and a repeated field takes its last value. On failure the
// accounts read so far remain, and makeFirst clears them.
bool Accounts::load(const std::string& text) {
    // Returns false so that a caller can set the error and leave in one statement.
    const auto damaged = [this](int line, const std::string& what) {
        m_error = m_path + " line " + std::to_string(line) + ": " + what +
                  "; the hall does not start and leaves the file as it is";
        return false;
    };
    std::map<std::string, int> firstLine;  // account key to the line of its first field
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        ++lineNumber;
        // A last line without its end may have lost characters: "gold:anna=50" could be the rest
        // of 500 and would still read as a number.
        if (end == std::string::npos)
            return damaged(lineNumber, "the line is cut off (the file does not end with a line end)");
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (!datafiles::isKeyValueLine(line))
            return damaged(lineNumber, "\"" + printable(line) + "\" is no \"field:name=value\" line");
        // Relies on the check above: begin() of an empty result must not be dereferenced.
        const auto [key, value] = *engine::Settings::decode(line).begin();
        // Splits at the first colon: "name:anna" gives the field "name" and the account "anna".
        // Any later colon belongs to the account key.
        const size_t colon = key.find(':');
        if (colon == std::string::npos || colon + 1 == key.size())
            return damaged(lineNumber, "\"" + printable(key) + "\" names no account");
        const std::string name = key.substr(0, colon);
        const std::string accountKey = key.substr(colon + 1);
        // The first line of an account creates it, whichever field that line holds.
        Account& account = m_accounts[accountKey];
        // emplace does not replace an entry, so the line of the first field is kept.
        firstLine.emplace(accountKey, lineNumber);
        uint32_t* count = numberField(account, name);
        if (std::string* text = field(account, name)) {
            *text = value;
        } else if (count) {
            if (!datafiles::number(value, *count))
                return damaged(lineNumber, "\"" + printable(value) + "\" is no " +
                                               (name == "free" || name == "gold" ? "balance" : "number"));
        } else {
            // Neither a text nor one of the account's own numbers, so it is a player number or
            // unknown. An unknown field is an error, because skipping it would lose its value in
            // the import.
            switch (readNumberField(account.numbers, name, value)) {
                case NumberField::Read:
                    break;
                case NumberField::Bad:
                    return damaged(lineNumber, "\"" + printable(value) + "\" is no valid " + printable(name));
                case NumberField::NotOne:
                    return damaged(lineNumber, "\"" + printable(name) + "\" is no field of an account");
            }
        }
    }
    // An empty file, or one of comments alone, counts as damaged; otherwise the table would be
    // marked as made with no account in it.
    if (m_accounts.empty())
        return damaged(lineNumber + 1, "the file ends before its first account");
    // Can run only after the last line, since the name and the password may come anywhere in the
    // file.
    for (const auto& [key, account] : m_accounts) {
        const std::string who = "the account \"" + printable(key) + "\" ";
        if (account.name.empty() || keyOf(account.name) != key)
            return damaged(firstLine[key], who + "has no name of its own (the file may be cut)");
        // The call returns -1 for a text that is no hash of libsodium, and 1 for a valid one made
        // with other limits. Only the first is refused, so hashes of another strength still
        // import.
        if (account.passwordHash.empty() ||
            crypto_pwhash_str_needs_rehash(account.passwordHash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
            return damaged(firstLine[key], who + "has no password hash (the file may be cut)");
    }
    return true;
}

// Gives the password once and forgets it; later calls, and runs that made no demo account, get an
// empty text.
std::string Accounts::takeDemoPassword() {
    return std::exchange(m_demoPassword, std::string());
}

// Folds ASCII letters only, whatever the locale, so "Anna9" and "ANNA9" are one account. Other
// bytes stay as they are. Stored keys depend on this rule, so changing it would make existing rows
// fail in readRows.
std::string Accounts::keyOf(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The pointer leads into the map and stays valid when other accounts are added. A later update or
// move shows through it, so copy what must not change.
const Account* Accounts::find(const std::string& name) const {
    auto it = m_accounts.find(keyOf(name));
    return it == m_accounts.end() ? nullptr : &it->second;
}

// Works on a copy, which reaches memory only after the database has taken it. A failed write thus
// leaves the account as it was, though change has already run.
bool Accounts::update(const std::string& name, const std::function<void(Account&)>& change,
                      const std::function<bool()>& alsoStore) {
    auto it = m_accounts.find(keyOf(name));
    if (it == m_accounts.end())
        return false;
    Account changed = it->second;
    change(changed);
    changed.name = it->second.name;  // the key stays the name's
    // alsoStore runs in the same transaction and only after the account was written; if it returns
    // false, the update fails with it.
    if (!m_store->transaction([&] { return store(it->first, changed) && (!alsoStore || alsoStore()); }))
        return false;
    it->second = changed;
    return true;
}

// Applies all moves or none, in their order. An account may occur more than once: with 100 coins,
// moves of -30 and -80 give 70, then -10, so the result is TooLow and memory keeps 100. No balance
// may fall below zero on the way, even if a later move would raise it again.
Accounts::Moved Accounts::move(const std::vector<Move>& moves, const std::function<bool()>& alsoStore) {
    std::map<std::string, std::pair<int64_t, int64_t>> after;  // key to its new balances
    for (const Move& one : moves) {
        if (!m_accounts.count(keyOf(one.name)))
            return Moved::Failed;
    }
    constexpr int64_t kMost = 0xFFFFFFFFll;
    bool tooLow = false;
    const bool stored = m_store->transaction([&] {
        for (const Move& one : moves) {
            const std::string key = keyOf(one.name);
            std::vector<HallStore::Row> rows;
            // Reads the balance from the database and not from m_accounts, because an earlier move
            // of this transaction shows only there.
            if (!m_store->query("SELECT free, gold FROM accounts WHERE key = ?", {key}, rows) || rows.empty())
                return false;
            const int64_t free = HallStore::number(rows[0][0]) + one.coins;
            const int64_t gold = HallStore::number(rows[0][1]) + one.chips;
            if (free < 0 || gold < 0) {
                // The transaction only reports success or not; this flag tells a lack of funds
                // from a failed write.
                tooLow = true;
                return false;
            }
            // A sum above 32 bits stops at the top: 4294967000 + 500 is stored as 4294967295 and
            // the surplus is dropped.
            const auto balances = std::make_pair(std::min(free, kMost), std::min(gold, kMost));
            if (!m_store->exec("UPDATE accounts SET free = ?, gold = ? WHERE key = ?",
                               {balances.first, balances.second, key}))
                return false;
            // A later move of the same account overwrites the entry, so the final balances remain.
            after[key] = balances;
        }
        return !alsoStore || alsoStore();
    });
    if (!stored)
        return tooLow ? Moved::TooLow : Moved::Failed;
    for (const auto& [key, balances] : after) {
        // The casts lose nothing, as both balances were held between 0 and kMost.
        m_accounts[key].freeBalance = static_cast<uint32_t>(balances.first);
        m_accounts[key].goldBalance = static_cast<uint32_t>(balances.second);
    }
    return Moved::Ok;
}

// The stored text carries its own salt and limits, so the digest is all that is needed besides.
// Each call costs a full Argon2id run.
bool Accounts::matches(const Account& account, const std::string& digest) {
    return crypto_pwhash_str_verify(account.passwordHash.c_str(), digest.data(), digest.size()) == 0;
}

bool Accounts::matchesPin(const Account& account, const std::string& digest) {
    // An account without a pin matches no digest at all.
    return !account.pinHash.empty() &&
           crypto_pwhash_str_verify(account.pinHash.c_str(), digest.data(), digest.size()) == 0;
}

// Takes a new random salt each time, so equal digests give different texts; compare with matches,
// not with ==. Empty means failure, as when the memory for it cannot be had.
std::string Accounts::hash(const std::string& digest) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, digest.data(), digest.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::string();
    return out;
}

Accounts::Added Accounts::add(const std::string& name, const std::string& digest, const std::string& email) {
    // Asked before hashing, so a taken name does not cost an Argon2id run.
    if (find(name))
        return Added::Taken;
    const std::string hashed = hash(digest);
    if (hashed.empty()) {
        m_error = "the password hash failed (out of memory?)";
        return Added::Failed;
    }
    return addHashed(name, hashed, email);
}

// For a password hashed beforehand; add ends here too. The account enters memory only after its
// row is stored.
Accounts::Added Accounts::addHashed(const std::string& name, const std::string& hash,
                                    const std::string& email) {
    const std::string key = keyOf(name);
    // Needed here as well, since store would replace the row of an existing account without a
    // word.
    if (m_accounts.count(key))
        return Added::Taken;
    if (hash.empty())
        return Added::Failed;
    Account account;
    account.name = name;
    account.email = email;
    account.fullName = name;
    account.freeBalance = kStartFree;
    account.goldBalance = kStartGold;
    account.passwordHash = hash;
    if (!m_store->transaction([&] { return store(key, account); }))
        return Added::Failed;
    m_accounts[key] = account;
    return Added::Ok;
}

}  // namespace testserver
