// The hall's handlers of the account's own edits: the profile change 8, the password change 38
// (its old digest checked and its new one hashed on a worker, like a sign-in's), the share link
// 173, the link reward 175 and the private top-up link 182.
#include "tools/testserver/HallProfile.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace profile {

namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and fail the
// test against 0x20. Empty text passes, so a caller that needs content checks for it separately.
bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

}  // namespace

// Upper-case hexadecimal digits fail, and so does an empty value, by its size. changePassword
// relies on this to refuse a request that lacks either digest before any hashing starts.
bool isDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool isFullName(const std::string& name) {
    return !name.empty() && name.size() <= Hall::kMaxFullName && printable(name);
}

bool isPhone(const std::string& phone) {
    if (phone.empty())
        return true;
    // The length counts a leading "+", so "+84912345678" has 12 bytes and passes. The loop below
    // accepts the "+" at index 0 and nowhere else.
    if (phone.size() < 10 || phone.size() > 13)
        return false;
    for (size_t i = 0; i < phone.size(); ++i) {
        if (!(phone[i] >= '0' && phone[i] <= '9') && !(i == 0 && phone[i] == '+'))
            return false;
    }
    return true;
}

bool isEmail(const std::string& email) {
    if (email.empty())
        return true;
    // The last "@" decides. The full stop is searched from there on, so "x.y@host" fails although
    // it holds one, and "@host.net" fails because nothing stands before the "@".
    const size_t at = email.rfind('@');
    return email.size() <= Hall::kMaxEmail && printable(email) && email.find(' ') == std::string::npos &&
           at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos;
}

std::string linkPart(const std::string& text) {
    std::string out;
    // Bytes are taken as unsigned so that "%02X" gets a value from 0 to 255. A negative char would
    // be widened and print eight digits instead of two. The UTF-8 letter "é" becomes "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            // Four bytes hold the percent sign, two digits and the terminating null that snprintf
            // writes.
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace profile

namespace {

// The start of a successful reply: result 0 in tag 1. Callers append their own fields to the
// returned packet.
Packet accepted(uint32_t type) {
    return Packet(type).u32(1, 0);
}

}  // namespace

// Everything is checked before anything is written, so one bad field leaves the whole account as
// it was, even when the other fields are good.
void Hall::changeProfile(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(9, kNotSignedIn, kNotSignedInText));
        return;
    }
    // Each field the request carries changes; the others stay as they are.
    const std::string fullName = in.value(15);
    const std::string phone = in.value(25);
    const std::string email = in.value(17);
    uint8_t gender = 0;
    uint32_t birthday = 0;
    // All rows are evaluated when the table is built, and the first bad one in this order gives
    // the refusal text. Presence is tested apart from content: a phone sent empty passes and
    // clears the stored one, while a phone not sent leaves it alone.
    const struct {
        bool bad;
        const char* text;
    } kChecks[] = {
        {in.has(15) && !profile::isFullName(fullName),
         "A full name has 1 to 60 bytes and no control characters."},
        {in.has(25) && !profile::isPhone(phone), "A phone number has 10 to 13 digits, the first may be a +."},
        {in.has(17) && !profile::isEmail(email), "An e-mail address holds an @ with a full stop after it."},
        {in.has(20) && in.value(20).size() != 1, "The gender is one byte."},
        {in.has(16) && in.value(16).size() != 4, "The birthday is a 32-bit number."},
    };
    for (const auto& check : kChecks) {
        if (check.bad) {
            exchange.reply(failure(9, kContentInvalid, check.text));
            return;
        }
    }
    // The player's own account is left out of the comparison, so sending the present full name
    // again is accepted. The pointer stays null when the request carries no name.
    if (const char* taken = in.has(15) ? nameShownByOthers(fullName, player->account) : nullptr) {
        exchange.reply(failure(9, kContentInvalid, taken));
        return;
    }
    // The lengths were checked above, so the results of these two reads are not looked at. A field
    // that is absent leaves its zero here, and the edit below skips it by testing has() again.
    readU8(in, 20, gender);
    readU32(in, 16, birthday);
    if (!m_accounts.update(player->account, [&](Account& account) {
            if (in.has(15))
                account.fullName = fullName;
            if (in.has(25))
                account.phone = phone;
            if (in.has(17))
                account.email = email;
            if (in.has(20))
                account.numbers.gender = gender;
            if (in.has(16))
                account.birthday = birthday;
        })) {
        exchange.reply(failure(9, kContentInvalid, "The account could not be stored."));
        return;
    }
    exchange.reply(accepted(9));
}

namespace {

// A name as players tell names apart: without case, blanks at the ends, or blanks repeated.
std::string shownKey(const std::string& name) {
    // With "ann \t lee " the first blank is kept as a space, the tab and the space after it are
    // dropped, and the blank at the end is removed last, which gives "ann lee".
    std::string key;
    for (char c : Accounts::keyOf(name)) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (key.empty() || key.back() == ' '))
            continue;
        key += blank ? ' ' : c;
    }
    // Runs are already collapsed at this point, so at most one space can be left at the end.
    if (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

// The names the hall's bots sit under ("bot_1", "Bot 1") and the operator's.
bool reservedName(const std::string& key) {
    if (key == Accounts::keyOf(Hall::kMailOperator))
        return true;
    // Five bytes are "bot", a separator and at least one digit. The size test comes first because
    // key[3] is read after it, and it keeps a bare "bot_" out of the reserved names.
    if (key.size() < 5 || key.compare(0, 3, "bot") != 0 || (key[3] != ' ' && key[3] != '_'))
        return false;
    return std::all_of(key.begin() + 4, key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Returns the refusal text, or null when the name is free. `self` has to be an account key, since
// it is compared with the keys of the account list. Both the sign-in name and the full name of
// each other account count as taken.
const char* Hall::nameShownByOthers(const std::string& name, const std::string& self) const {
    const std::string key = shownKey(name);
    if (reservedName(key))
        return "That name is reserved.";
    for (const auto& [otherKey, other] : m_accounts.all()) {
        if (otherKey != self && (shownKey(other.name) == key || shownKey(other.fullName) == key))
            return "Another player has that name.";
    }
    // Without a lobby there are no residents to compare with, and the accounts alone decide.
    if (m_lobby) {
        for (const Resident& resident : m_lobby->residents().all()) {
            if (shownKey(resident.name) == key || shownKey(resident.fullName) == key)
                return "Another player has that name.";
        }
    }
    return nullptr;
}

// Does the cheap checks and hands the hashing on. On the good path nothing is answered here: the
// reply to the client comes from finishPasswordChange, once the job is done.
void Hall::changePassword(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(39, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!profile::isDigest(in.value(42)) || !profile::isDigest(in.value(43))) {
        exchange.reply(failure(39, kContentInvalid, "The passwords go as the digests the client makes."));
        return;
    }
    // Wrong old passwords count as failed sign-ins of the account, and are slowed down alike.
    if (const long wait = waitBeforeTry(player->account, in.connection)) {
        exchange.reply(
            failure(39, kTooManyTries,
                    "Too many wrong passwords: wait " + std::to_string(wait) + " s and try again."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    if (!account) {
        exchange.reply(failure(39, kUnknownUser, "The account is gone."));
        return;
    }
    HashJob job;
    // The job gets copies of the request and of the account as it is now. The copied passwordHash
    // is also what finishPasswordChange compares with the stored one to notice a change made in
    // between.
    job.message = in;
    job.account = *account;
    startHash(exchange, std::move(job));
}

// The account is looked up afresh by its key, because it may have changed or gone while the job
// ran. The failed try is noted under that same key, which changePassword's wait is asked for.
void Hall::finishPasswordChange(Exchange& exchange, const HashJob& job) {
    const std::string key = Accounts::keyOf(job.account.name);
    if (!job.matched) {
        noteFailedTry(key, job.message.connection);
        exchange.reply(failure(39, kWrongPassword, "The old password is wrong."));
        return;
    }
    // The old password was checked against the hash of the moment the request came: a change
    // that landed meanwhile wins, and this one is refused.
    const Account* account = m_accounts.find(key);
    if (!account || account->passwordHash != job.account.passwordHash) {
        exchange.reply(failure(39, kWrongPassword, "The password was changed meanwhile."));
        return;
    }
    // An empty madeHash means there is nothing to store. Testing it first keeps update() from
    // running and replacing the good hash with an empty one.
    if (job.madeHash.empty() ||
        !m_accounts.update(key, [&job](Account& changed) { changed.passwordHash = job.madeHash; })) {
        exchange.reply(failure(39, kContentInvalid, "The new password could not be stored."));
        return;
    }
    // Earlier failures of the account are forgotten only once the new hash is stored, so a refused
    // change leaves the count standing.
    m_accountTries.erase(key);
    exchange.reply(accepted(39));
}

void Hall::shareLink(Exchange& exchange) {
    Session* player = session(exchange.in());
    const Account* account = player ? m_accounts.find(player->account) : nullptr;
    if (!account) {
        exchange.reply(failure(174, kNotSignedIn, kNotSignedInText));
        return;
    }
    // The number of links is counted afresh from the accounts that name this one; no total is kept
    // that could drift from them.
    uint32_t links = 0;
    for (const auto& [key, other] : m_accounts.all()) {
        if (other.linkedAccount == player->account)
            ++links;
    }
    // Three links give 60 percent and five give 100. Seven would give 140 and are cut to 100,
    // which also keeps the value within the single byte it is sent in.
    const uint32_t progress = std::min<uint32_t>(100, links * profile::kProgressPerLink);
    exchange.reply(
        accepted(174)
            .u8(54, account->linkedAccount.empty() ? 0 : 1)
            .text(104, std::string(profile::kPagesBase) + "invite/" + profile::linkPart(account->name))
            .u8(21, static_cast<uint8_t>(progress)));
}

void Hall::linkAccount(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    const Account* account = player ? m_accounts.find(player->account) : nullptr;
    if (!account) {
        exchange.reply(failure(176, kNotSignedIn, kNotSignedInText));
        return;
    }
    const Account* named = m_accounts.find(in.value(15));
    if (!named) {
        exchange.reply(failure(176, profile::kNoSuchAccount, "No account has that name."));
        return;
    }
    // The name as typed may differ from the key in form. Both the test for linking with oneself
    // and the stored link therefore use the key, which is also what shareLink compares.
    const std::string namedKey = Accounts::keyOf(named->name);
    if (namedKey == player->account) {
        exchange.reply(failure(176, profile::kLinkRefused, "An account cannot be linked with itself."));
        return;
    }
    // A filled linkedAccount is the record that the reward was paid, so it must be tested before
    // the update below and must not be cleared without reopening the reward.
    if (!account->linkedAccount.empty()) {
        exchange.reply(
            failure(176, profile::kLinkRefused, "This account is linked already; the reward is paid once."));
        return;
    }
    uint32_t balance = 0;
    // The link and the reward go into one update, so neither is stored without the other.
    if (!m_accounts.update(player->account, [&](Account& changed) {
            changed.linkedAccount = namedKey;
            // The sum is made in 64 bits so that it cannot wrap. A balance of 4294950000 plus
            // 50000 is 4295000000, above the 32-bit limit, and is stored as 4294967295.
            const uint64_t sum = static_cast<uint64_t>(changed.freeBalance) + profile::kLinkReward;
            changed.freeBalance =
                static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
            balance = changed.freeBalance;
        })) {
        exchange.reply(failure(176, profile::kLinkRefused, "The hall could not store the link."));
        return;
    }
    exchange.reply(accepted(176).u32(97, profile::kLinkReward).u32(18, balance));
}

void Hall::privateLink(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(183, kNotSignedIn, kNotSignedInText));
        return;
    }
    uint8_t kind = 0;
    if (!readU8(in, 54, kind)) {
        exchange.reply(failure(183, kContentInvalid, "The request names no kind of top-up."));
        return;
    }
    // Each title is closed by a null byte, the last one too. It is added as a char because
    // appending the literal "\0" would add nothing.
    std::string tabs;
    for (const char* tab : profile::kTopUpTabs)
        tabs += std::string(tab) + '\0';
    std::string page = std::string(profile::kPagesBase) + "top-up/" + std::to_string(kind);
    // The text comes from the client, so it is escaped before it joins the address: "A&B" becomes
    // "A%26B" and cannot start a second query parameter.
    if (!in.value(89).empty())
        page += "?telco=" + profile::linkPart(in.value(89));
    exchange.reply(accepted(183).bytes(79, tabs).text(104, page));
}

void Hall::fanpageLink(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(228, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(accepted(228).text(122, m_settings.fanpageLink));
}

}  // namespace testserver
