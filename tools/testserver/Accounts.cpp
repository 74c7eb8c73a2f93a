// Accounts in the key-value text form of the engine's settings files, one key per field:
// "<field>:<name key>". Password digests pass through Argon2id before they are stored.
#include "tools/testserver/Accounts.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/Md5.h"

namespace testserver {
namespace {

using datafiles::printable;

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
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)];
    return password;
}

Accounts::Accounts(const std::string& folder, const std::string& demoPassword) {
    if (sodium_init() < 0) {
        m_error = "the crypto library did not start";
        return;
    }
    if (!engine::Files::makeFolders(folder, 0700)) {
        m_error = "cannot make the data folder " + folder;
        return;
    }
    m_path = datafiles::pathIn(folder, "accounts.txt");
    auto text = engine::Files::readFile(m_path);
    if (!text) {
        if (errno != ENOENT) {
            m_error = "cannot read " + m_path + ": " + std::strerror(errno);
            return;
        }
        const std::string password = demoPassword.empty() ? randomPassword() : demoPassword;
        if (add(kDemoName, md5Hex(password), "") != Added::Ok)
            return;
        m_accounts[keyOf(kDemoName)].fullName = "Demo Player";
        m_accounts[keyOf(kDemoName)].phone = "0900000000";
        if (!save())
            return;
        m_demoPassword = password;
        return;
    }
    if (!load(*text)) {
        m_accounts.clear();
        m_refused = true;
    }
}

bool Accounts::load(const std::string& text) {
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
        if (end == std::string::npos)
            return damaged(lineNumber, "the line is cut off (the file does not end with a line end)");
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (!datafiles::isKeyValueLine(line))
            return damaged(lineNumber, "\"" + printable(line) + "\" is no \"field:name=value\" line");
        const auto [key, value] = *engine::Settings::decode(line).begin();
        const size_t colon = key.find(':');
        if (colon == std::string::npos || colon + 1 == key.size())
            return damaged(lineNumber, "\"" + printable(key) + "\" names no account");
        const std::string name = key.substr(0, colon);
        const std::string accountKey = key.substr(colon + 1);
        Account& account = m_accounts[accountKey];
        firstLine.emplace(accountKey, lineNumber);
        uint32_t* count = numberField(account, name);
        if (std::string* text = field(account, name)) {
            *text = value;
        } else if (count) {
            if (!datafiles::number(value, *count))
                return damaged(lineNumber, "\"" + printable(value) + "\" is no " +
                                               (name == "free" || name == "gold" ? "balance" : "number"));
        } else {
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
    if (m_accounts.empty())
        return damaged(lineNumber + 1, "the file ends before its first account");
    for (const auto& [key, account] : m_accounts) {
        const std::string who = "the account \"" + printable(key) + "\" ";
        if (account.name.empty() || keyOf(account.name) != key)
            return damaged(firstLine[key], who + "has no name of its own (the file may be cut)");
        if (account.passwordHash.empty() ||
            crypto_pwhash_str_needs_rehash(account.passwordHash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
            return damaged(firstLine[key], who + "has no password hash (the file may be cut)");
    }
    return true;
}

std::string Accounts::takeDemoPassword() {
    return std::exchange(m_demoPassword, std::string());
}

std::string Accounts::keyOf(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

const Account* Accounts::find(const std::string& name) const {
    auto it = m_accounts.find(keyOf(name));
    return it == m_accounts.end() ? nullptr : &it->second;
}

bool Accounts::update(const std::string& name, const std::function<void(Account&)>& change) {
    auto it = m_accounts.find(keyOf(name));
    if (it == m_accounts.end())
        return false;
    const Account before = it->second;
    change(it->second);
    it->second.name = before.name;  // the key stays the name's
    if (save())
        return true;
    it->second = before;
    return false;
}

bool Accounts::matches(const Account& account, const std::string& digest) {
    return crypto_pwhash_str_verify(account.passwordHash.c_str(), digest.data(), digest.size()) == 0;
}

std::string Accounts::hash(const std::string& digest) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, digest.data(), digest.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::string();
    return out;
}

Accounts::Added Accounts::add(const std::string& name, const std::string& digest, const std::string& email) {
    if (find(name))
        return Added::Taken;
    const std::string hashed = hash(digest);
    if (hashed.empty()) {
        m_error = "the password hash failed (out of memory?)";
        return Added::Failed;
    }
    return addHashed(name, hashed, email);
}

Accounts::Added Accounts::addHashed(const std::string& name, const std::string& hash,
                                    const std::string& email) {
    const std::string key = keyOf(name);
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
    m_accounts[key] = account;
    if (!save()) {
        m_accounts.erase(key);
        return Added::Failed;
    }
    return Added::Ok;
}

bool Accounts::save() {
    if (m_refused)
        return false;
    std::map<std::string, std::string> values;
    for (const auto& [key, account] : m_accounts) {
        values["name:" + key] = account.name;
        values["password:" + key] = account.passwordHash;
        values["email:" + key] = account.email;
        values["fullname:" + key] = account.fullName;
        values["phone:" + key] = account.phone;
        values["free:" + key] = std::to_string(account.freeBalance);
        values["gold:" + key] = std::to_string(account.goldBalance);
        values["checkpoint:" + key] = std::to_string(account.checkPointDay);
        values["exchangeday:" + key] = std::to_string(account.exchangeDay);
        values["exchanged:" + key] = std::to_string(account.exchangedChips);
        values["birthday:" + key] = std::to_string(account.birthday);
        values["linked:" + key] = account.linkedAccount;
        writeNumberFields(account.numbers, key, values);
    }
    if (engine::Files::writeAll(m_path, engine::Settings::encode(values), 0600))
        return true;
    m_error = "cannot write " + m_path;
    return false;
}

}  // namespace testserver
