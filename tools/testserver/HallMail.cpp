// The mail file holds seven lines per mail, each keyed by the mail's id and a field name
// ("12.from", "12.to", "12.title", "12.text", "12.date", "12.read", "12.boxes"); the hall's mail
// requests are answered here too.
#include "tools/testserver/HallMail.h"

#include <set>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/Residents.h"

namespace testserver {
namespace {

const char* const kFields[] = {"from", "to", "title", "text", "date", "read", "boxes"};
constexpr char kBoth[] = "both";
constexpr char kInboxOnly[] = "inbox";
constexpr char kSentOnly[] = "sent";

std::string boxesOf(const Mailboxes::Mail& mail) {
    return mail.inInbox && mail.inSent ? kBoth : mail.inInbox ? kInboxOnly : kSentOnly;
}

}  // namespace

Mailboxes::Mailboxes(const std::string& folder, const std::function<void(const std::string&)>& log) {
    m_path = datafiles::pathIn(folder, kFileName);
    std::string problem;
    const auto parse = [this](const std::string& text, std::string& error) { return load(text, error); };
    if (datafiles::load(m_path, parse, problem) != datafiles::Loaded::Refused)
        return;
    m_mails.clear();
    m_nextId = 1;
    m_refused = true;
    if (log)
        log(problem + "; the file is left as it is and the mail of this run is not stored");
}

bool Mailboxes::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    std::map<uint32_t, std::map<std::string, std::string>> fields;
    for (const datafiles::Line& line : *lines) {
        const size_t dot = line.key.find('.');
        uint32_t id = 0;
        const std::string field = dot == std::string::npos ? std::string() : line.key.substr(dot + 1);
        bool known = false;
        for (const char* name : kFields)
            known = known || field == name;
        if (dot == std::string::npos || !datafiles::number(line.key.substr(0, dot), id) || id == 0 ||
            !known || !fields[id].emplace(field, line.value).second) {
            error = "line " + std::to_string(line.number) + ": \"" + datafiles::printable(line.key) +
                    "\" is no field of a mail, or one given twice";
            return false;
        }
    }
    for (auto& [id, values] : fields) {
        Mail mail;
        mail.id = id;
        const std::string& boxes = values["boxes"];
        const std::string& read = values["read"];
        const bool whole = values.size() == std::size(kFields) && !values["from"].empty() &&
                           !values["to"].empty() && datafiles::number(values["date"], mail.date) &&
                           (read == "0" || read == "1") &&
                           (boxes == kBoth || boxes == kInboxOnly || boxes == kSentOnly);
        if (!whole) {
            error = "mail " + std::to_string(id) + " lacks a field or holds a value no mail has";
            return false;
        }
        mail.from = values["from"];
        mail.to = values["to"];
        mail.title = values["title"];
        mail.text = values["text"];
        mail.read = read == "1";
        mail.inInbox = boxes != kSentOnly;
        mail.inSent = boxes != kInboxOnly;
        m_mails[id] = mail;
        m_nextId = id + 1;
    }
    return true;
}

bool Mailboxes::change(const std::function<void()>& edit) {
    const std::map<uint32_t, Mail> before = m_mails;
    const uint32_t nextBefore = m_nextId;
    edit();
    if (m_refused)
        return true;
    std::map<std::string, std::string> values;
    for (const auto& [id, mail] : m_mails) {
        const std::string key = std::to_string(id) + ".";
        values[key + "from"] = mail.from;
        values[key + "to"] = mail.to;
        values[key + "title"] = mail.title;
        values[key + "text"] = mail.text;
        values[key + "date"] = std::to_string(mail.date);
        values[key + "read"] = mail.read ? "1" : "0";
        values[key + "boxes"] = boxesOf(mail);
    }
    if (engine::Files::writeAll(m_path, engine::Settings::encode(values), 0600))
        return true;
    m_mails = before;
    m_nextId = nextBefore;
    return false;
}

uint32_t Mailboxes::deliver(const std::string& from, const std::string& to, const std::string& title,
                            const std::string& text, uint32_t date) {
    const uint32_t id = m_nextId;
    const bool stored = change([&] {
        Mail mail;
        mail.id = id;
        mail.from = from;
        mail.to = to;
        mail.title = title;
        mail.text = text;
        mail.date = date;
        m_mails[id] = mail;
        ++m_nextId;
    });
    return stored ? id : 0;
}

bool Mailboxes::remove(const std::string& key, uint32_t id, bool& stored) {
    auto it = m_mails.find(id);
    if (it == m_mails.end())
        return false;
    const bool inbox = it->second.inInbox && it->second.to == key;
    const bool sent = it->second.inSent && it->second.from == key;
    if (!inbox && !sent)
        return false;
    stored = change([&] {
        Mail& mail = m_mails[id];
        if (inbox)
            mail.inInbox = false;
        if (sent)
            mail.inSent = false;
        if (!mail.inInbox && !mail.inSent)
            m_mails.erase(id);
    });
    return true;
}

bool Mailboxes::markRead(const std::string& key, uint32_t id, bool& stored) {
    auto it = m_mails.find(id);
    if (it == m_mails.end() || !it->second.inInbox || it->second.to != key)
        return false;
    stored = it->second.read || change([&] { m_mails[id].read = true; });
    return true;
}

std::vector<Mailboxes::Mail> Mailboxes::page(const std::string& key, bool sentBox, uint32_t page,
                                             uint32_t& pages) const {
    std::vector<Mail> box;
    for (auto it = m_mails.rbegin(); it != m_mails.rend(); ++it) {
        const Mail& mail = it->second;
        if (sentBox ? mail.inSent && mail.from == key : mail.inInbox && mail.to == key)
            box.push_back(mail);
    }
    pages = static_cast<uint32_t>((box.size() + kPerPage - 1) / kPerPage);
    const uint64_t first = static_cast<uint64_t>(page) * kPerPage;
    if (first >= box.size())
        return {};
    const auto begin = box.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = box.size() - first > kPerPage ? begin + kPerPage : box.end();
    return std::vector<Mail>(begin, end);
}

uint32_t Mailboxes::unread(const std::string& key) const {
    uint32_t count = 0;
    for (const auto& [id, mail] : m_mails)
        count += mail.inInbox && mail.to == key && !mail.read ? 1 : 0;
    return count;
}

// --- The hall's mail requests ---

namespace {

constexpr uint32_t kUnreadPush = 278;
constexpr uint32_t kNoPlayer = 27;
constexpr uint8_t kPlayerMail = 0;  // the kind of every mail a player writes

std::string str(const std::string& text) {
    return text + '\0';
}

// The refusal of a mail request: its reply, or the server notice for a request without one.
Packet mailRefusal(uint32_t type, uint32_t code, const std::string& text) {
    const uint32_t reply = type == 81 ? 82 : type == 83 ? 84 : 0;
    if (reply != 0)
        return failure(reply, code, text);
    return Packet(Hall::kNotice).u32(1, code).text(64, text);
}

}  // namespace

Hall::MailParty Hall::mailParty(const std::string& key) const {
    if (const Account* account = m_accounts.find(key))
        return MailParty{account->name, account->fullName.empty() ? account->name : account->fullName};
    if (m_lobby) {
        if (const Resident* resident = m_lobby->residents().find(key))
            return MailParty{resident->name, resident->fullName};
    }
    if (key == Accounts::keyOf(kMailOperator))
        return MailParty{kMailOperator, kMailOperator};
    return MailParty{key, key};
}

void Hall::mailRequest(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player || !m_mail) {
        exchange.reply(mailRefusal(in.type, kNotSignedIn, kNotSignedInText));
        return;
    }
    const std::string& me = player->account;
    switch (in.type) {
        case 81: {
            uint32_t pageNumber = 0;
            uint8_t box = 0;
            if (!readU32(in, 70, pageNumber) || !readU8(in, 54, box) || box > 1) {
                exchange.reply(mailRefusal(in.type, kContentInvalid,
                                           "The request has no valid page or box (0 inbox, 1 sent)."));
                return;
            }
            uint32_t pages = 0;
            std::string rows;
            for (const Mailboxes::Mail& mail : m_mail->page(me, box == 1, pageNumber, pages)) {
                const MailParty other = mailParty(box == 1 ? mail.to : mail.from);
                rows += str(other.name) + str(other.shown) + str(mail.title) + str(mail.text) +
                        bigEndian(kPlayerMail, 1) + bigEndian(mail.date, 4) +
                        bigEndian(box == 1 || mail.read ? 1 : 0, 1) + bigEndian(mail.id, 4);
            }
            exchange.reply(Packet(82).u32(1, 0).bytes(72, rows).u32(71, pages));
            return;
        }
        case 83: {
            const std::string receiver = in.value(4);
            const std::string text = in.value(64);
            const std::string key = Accounts::keyOf(receiver);
            const bool known = m_accounts.find(receiver) || (m_lobby && m_lobby->isResident(receiver)) ||
                               key == Accounts::keyOf(kMailOperator);
            if (receiver.empty() || !known) {
                exchange.reply(mailRefusal(in.type, kNoPlayer, "No player has that user name."));
                return;
            }
            if (text.empty()) {
                exchange.reply(mailRefusal(in.type, kContentInvalid, "The mail has no text."));
                return;
            }
            // The sender is the account signed in; what the request says of it (tag 15) is
            // not taken.
            const uint32_t date = static_cast<uint32_t>(calendarSeconds());
            if (m_mail->deliver(me, key, in.value(66), text, date) == 0) {
                exchange.reply(mailRefusal(in.type, kMailNotStored, kMailNotStoredText));
                return;
            }
            exchange.reply(Packet(84).u32(1, 0));
            auto token = m_tokens.find(key);
            auto session = token == m_tokens.end() ? m_sessions.end() : m_sessions.find(token->second);
            if (session != m_sessions.end())
                exchange.send(session->second.connection, Packet(kUnreadPush).u32(92, m_mail->unread(key)));
            return;
        }
        case 85:
        case 86: {
            uint32_t id = 0;
            bool stored = true;
            const bool found = readU32(in, 73, id) && (in.type == 85 ? m_mail->remove(me, id, stored)
                                                                     : m_mail->markRead(me, id, stored));
            if (!found)
                exchange.reply(mailRefusal(in.type, kContentInvalid, "You have no mail with that id."));
            else if (!stored)
                exchange.reply(mailRefusal(in.type, kMailNotStored, kMailNotStoredText));
            return;
        }
        case 125:
            exchange.reply(Packet(kUnreadPush).u32(92, m_mail->unread(me)));
            return;
        default:
            return;
    }
}

}  // namespace testserver
