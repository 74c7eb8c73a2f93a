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
#include "tools/testserver/Md5.h"

namespace testserver {
namespace {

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
    return nullptr;
}

uint32_t number(const std::string& text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<uint32_t>(value) : 0;
}

// Letters and digits only, so the password can be typed as shown and passes the client's checks.
std::string randomPassword() {
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)];
    return password;
}

bool hashDigest(const std::string& digest, std::string& hash) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, digest.data(), digest.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    hash = out;
    return true;
}

}  // namespace

Accounts::Accounts(const std::string& folder) {
    if (sodium_init() < 0) {
        m_error = "the crypto library did not start";
        return;
    }
    if (!engine::Files::makeFolders(folder, 0700)) {
        m_error = "cannot make the data folder " + folder;
        return;
    }
    m_path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "accounts.txt";
    auto text = engine::Files::readFile(m_path);
    if (!text) {
        if (errno != ENOENT) {
            m_error = "cannot read " + m_path + ": " + std::strerror(errno);
            return;
        }
        const std::string password = randomPassword();
        if (add(kDemoName, md5Hex(password), "") != Added::Ok)
            return;
        m_accounts[keyOf(kDemoName)].fullName = "Demo Player";
        m_accounts[keyOf(kDemoName)].phone = "0900000000";
        if (!save())
            return;
        m_demoPassword = password;
        return;
    }
    for (const auto& [key, value] : engine::Settings::decode(*text)) {
        const size_t colon = key.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = key.substr(0, colon);
        Account& account = m_accounts[key.substr(colon + 1)];
        if (std::string* text = field(account, name))
            *text = value;
        else if (name == "free")
            account.freeBalance = number(value);
        else if (name == "gold")
            account.goldBalance = number(value);
    }
    // A record without a name or a password cannot sign in; it is dropped.
    for (auto it = m_accounts.begin(); it != m_accounts.end();)
        it =
            it->second.name.empty() || it->second.passwordHash.empty() ? m_accounts.erase(it) : std::next(it);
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

bool Accounts::matches(const Account& account, const std::string& digest) {
    return crypto_pwhash_str_verify(account.passwordHash.c_str(), digest.data(), digest.size()) == 0;
}

Accounts::Added Accounts::add(const std::string& name, const std::string& digest, const std::string& email) {
    const std::string key = keyOf(name);
    if (m_accounts.count(key))
        return Added::Taken;
    Account account;
    account.name = name;
    account.email = email;
    account.fullName = name;
    account.freeBalance = kStartFree;
    account.goldBalance = kStartGold;
    if (!hashDigest(digest, account.passwordHash)) {
        m_error = "the password hash failed (out of memory?)";
        return Added::Failed;
    }
    m_accounts[key] = account;
    if (!save()) {
        m_accounts.erase(key);
        return Added::Failed;
    }
    return Added::Ok;
}

bool Accounts::save() {
    std::map<std::string, std::string> values;
    for (const auto& [key, account] : m_accounts) {
        values["name:" + key] = account.name;
        values["password:" + key] = account.passwordHash;
        values["email:" + key] = account.email;
        values["fullname:" + key] = account.fullName;
        values["phone:" + key] = account.phone;
        values["free:" + key] = std::to_string(account.freeBalance);
        values["gold:" + key] = std::to_string(account.goldBalance);
    }
    if (engine::Files::writeAll(m_path, engine::Settings::encode(values), 0600))
        return true;
    m_error = "cannot write " + m_path;
    return false;
}

}  // namespace testserver
