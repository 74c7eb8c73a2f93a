// A row per mail, with the boxes that still hold it; the older mail file, read once for the
// import, held seven lines per mail, each keyed by the mail's id and a field name ("12.from",
// "12.to", "12.title", "12.text", "12.date", "12.read", "12.boxes"). The hall's mail requests are
// answered here too.
#include "tools/testserver/HallMail.h"

#include <deque>
#include <set>
#include <vector>

#include "tools/testserver/DataFiles.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallLobby.h"
#include "tools/testserver/Residents.h"

namespace testserver {
namespace {

// load() takes these names alone after the dot and counts a mail as whole only with all of them,
// so a name added here becomes required in the mail file.
const char* const kFields[] = {"from", "to", "title", "text", "date", "read", "boxes"};
constexpr char kBoth[] = "both";
constexpr char kInboxOnly[] = "inbox";
constexpr char kSentOnly[] = "sent";

}  // namespace

// Imports the older mail file only while the mail table has not been made. The first callback
// parses the text into `mails` and the last one writes them out, so both share that map, which
// must outlive the firstStart call.
Mailboxes::Mailboxes(HallStore& store) : m_store(store) {
    if (!m_store.ok() || m_store.made(kTable))
        return;
    std::map<uint32_t, Mail> mails;
    m_store.firstStart(
        kTable, kFileName,
        [&mails](const std::string& text, std::string& error) { return load(text, mails, error); }, {},
        [&] {
            // The ids are written as they stood in the file rather than given anew, so an imported
            // mail keeps the id it is named by. The first row that fails ends the import with
            // false.
            for (const auto& [id, mail] : mails) {
                if (!m_store.exec(
                        "INSERT INTO mail (id, sender, receiver, title, body, date, read, in_inbox, "
                        "in_sent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {int64_t{id}, mail.from, mail.to, mail.title, mail.text, int64_t{mail.date},
                         int64_t{mail.read}, int64_t{mail.inInbox}, int64_t{mail.inSent}}))
                    return false;
            }
            return true;
        });
}

// Works in two passes: the lines are first gathered by mail id, since a mail's fields may stand in
// any order, then each mail is checked as a whole. On false, `error` says why and `mails` may hold
// the mails read so far.
bool Mailboxes::load(const std::string& text, std::map<uint32_t, Mail>& mails, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    std::map<uint32_t, std::map<std::string, std::string>> fields;
    for (const datafiles::Line& line : *lines) {
        const size_t dot = line.key.find('.');
        uint32_t id = 0;
        // "12.from" splits into id 12 and field "from". The case without a dot is kept apart
        // because npos + 1 wraps to 0 and substr would return the whole key as the field.
        const std::string field = dot == std::string::npos ? std::string() : line.key.substr(dot + 1);
        bool known = false;
        for (const char* name : kFields)
            known = known || field == name;
        // The order counts: emplace runs last, so only a valid key makes an entry in `fields`, and
        // its false result is what finds a field given twice. Id 0 is refused because deliver()
        // returns 0 for a mail not stored.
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
        // Looking up a missing key adds it empty, so a missing "boxes" or "read" is not seen by
        // the size check below but by the checks of their values. The references stay valid, since
        // a map does not move its entries on insertion.
        const std::string& boxes = values["boxes"];
        const std::string& read = values["read"];
        // The size is compared before the other lookups can add entries, which is how a missing
        // title or text is found. Both may be present and empty; sender and receiver may not.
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
        // Each word rules out one box only: "both" sets the two flags, "inbox" clears inSent and
        // "sent" clears inInbox.
        mail.inInbox = boxes != kSentOnly;
        mail.inSent = boxes != kInboxOnly;
        mails[id] = mail;
    }
    return true;
}

namespace {

// mailOf() reads the columns by position, so their order here and the indexes there must change
// together.
constexpr char kMailColumns[] = "id, sender, receiver, title, body, date, read, in_inbox, in_sent";

Mailboxes::Mail mailOf(const HallStore::Row& row) {
    Mailboxes::Mail mail;
    mail.id = static_cast<uint32_t>(HallStore::number(row[0]));
    mail.from = HallStore::text(row[1]);
    mail.to = HallStore::text(row[2]);
    mail.title = HallStore::text(row[3]);
    mail.text = HallStore::text(row[4]);
    mail.date = static_cast<uint32_t>(HallStore::number(row[5]));
    mail.read = HallStore::number(row[6]) != 0;
    mail.inInbox = HallStore::number(row[7]) != 0;
    mail.inSent = HallStore::number(row[8]) != 0;
    return mail;
}

}  // namespace

// Empty both when no mail has the id and when the query fails, so remove() and markRead() treat a
// failed read as a mail the player does not have.
std::optional<Mailboxes::Mail> Mailboxes::find(uint32_t id) const {
    static const std::string kSelect = std::string("SELECT ") + kMailColumns + " FROM mail WHERE id = ?";
    std::vector<HallStore::Row> rows;
    if (!m_store.query(kSelect.c_str(), {int64_t{id}}, rows) || rows.empty())
        return std::nullopt;
    return mailOf(rows[0]);
}

// Stores one row that stands in both boxes, unread, and returns its id, or 0 when it was not
// stored. Sender and receiver are keys, as the box queries compare them with the player's key.
uint32_t Mailboxes::deliver(const std::string& from, const std::string& to, const std::string& title,
                            const std::string& text, uint32_t date) {
    int64_t id = 0;
    const bool stored = m_store.transaction([&] {
        std::vector<HallStore::Row> rows;
        if (!m_store.query("INSERT INTO mail (sender, receiver, title, body, date, read, in_inbox, in_sent) "
                           "VALUES (?, ?, ?, ?, ?, 0, 1, 1) RETURNING id",
                           {from, to, title, text, int64_t{date}}, rows) ||
            rows.empty())
            return false;
        id = HallStore::number(rows[0][0]);
        // Ids are what the client names a mail by: four bytes.
        return id > 0 && id <= 0xFFFFFFFFll;
    });
    return stored ? static_cast<uint32_t>(id) : 0;
}

// The result says whether the player has the mail in a box; `stored` says whether the removal was
// written, and is left untouched when the result is false. Callers need both to tell a wrong id
// from a failed write.
bool Mailboxes::remove(const std::string& key, uint32_t id, bool& stored) {
    const std::optional<Mail> mail = find(id);
    if (!mail)
        return false;
    // A box counts only when the mail is still in it and the player is the party it belongs to.
    // For a mail written to oneself both can be true, and one removal then clears both boxes.
    const bool inbox = mail->inInbox && mail->to == key;
    const bool sent = mail->inSent && mail->from == key;
    if (!inbox && !sent)
        return false;
    const bool keepInbox = mail->inInbox && !inbox;
    const bool keepSent = mail->inSent && !sent;
    stored = m_store.transaction([&] {
        // The row goes once neither box holds it. When the sender removes a mail first, keepInbox
        // is true and only the flags change; the receiver's later removal leaves nothing to keep
        // and deletes the row.
        if (!keepInbox && !keepSent)
            return m_store.exec("DELETE FROM mail WHERE id = ?", {int64_t{id}});
        return m_store.exec("UPDATE mail SET in_inbox = ?, in_sent = ? WHERE id = ?",
                            {int64_t{keepInbox}, int64_t{keepSent}, int64_t{id}});
    });
    return true;
}

// Only the receiver can mark a mail, and only while it is in the inbox. The result and `stored`
// have the same meaning as in remove().
bool Mailboxes::markRead(const std::string& key, uint32_t id, bool& stored) {
    const std::optional<Mail> mail = find(id);
    if (!mail || !mail->inInbox || mail->to != key)
        return false;
    // A mail already read counts as stored without a write, so repeating the request does no harm.
    stored = mail->read || m_store.transaction([&] {
        return m_store.exec("UPDATE mail SET read = 1 WHERE id = ?", {int64_t{id}});
    });
    return true;
}

// Gives one page of a box, newest id first. Pages count from 1, and page 0 is taken as page 1.
// `pages` is set even when the page asked for is past the end and the list is empty.
std::vector<Mailboxes::Mail> Mailboxes::page(const std::string& key, bool sentBox, uint32_t page,
                                             uint32_t& pages) const {
    static const std::string kInboxPage = std::string("SELECT ") + kMailColumns +
                                          " FROM mail WHERE receiver = ? AND in_inbox = 1 ORDER BY id DESC "
                                          "LIMIT ? OFFSET ?";
    static const std::string kSentPage = std::string("SELECT ") + kMailColumns +
                                         " FROM mail WHERE sender = ? AND in_sent = 1 ORDER BY id DESC "
                                         "LIMIT ? OFFSET ?";
    const int64_t total = held(key, sentBox);
    // Rounds up so that a part-filled last page counts: with 10 mails a page, 21 mails give (21 +
    // 9) / 10 = 3 pages, and an empty box gives 0.
    pages = static_cast<uint32_t>((total + kPerPage - 1) / kPerPage);
    // Computed in 64 bits because the page number comes from the client, and a large one times the
    // page size would wrap in 32 bits and land on a real page.
    const int64_t first = static_cast<int64_t>(page > 0 ? page - 1 : 0) * kPerPage;
    std::vector<HallStore::Row> rows;
    if (first >= total ||
        !m_store.query((sentBox ? kSentPage : kInboxPage).c_str(), {key, int64_t{kPerPage}, first}, rows))
        return {};
    std::vector<Mail> box;
    for (const HallStore::Row& row : rows)
        box.push_back(mailOf(row));
    return box;
}

// Counts the mails in one box, 0 when the query fails. A count query gives one row even for an
// empty box, so rows[0] exists after a query that succeeded.
uint32_t Mailboxes::held(const std::string& key, bool sentBox) const {
    std::vector<HallStore::Row> rows;
    if (!m_store.query(sentBox ? "SELECT count(*) FROM mail WHERE sender = ? AND in_sent = 1"
                               : "SELECT count(*) FROM mail WHERE receiver = ? AND in_inbox = 1",
                       {key}, rows))
        return 0;
    return static_cast<uint32_t>(HallStore::number(rows[0][0]));
}

uint32_t Mailboxes::unread(const std::string& key) const {
    std::vector<HallStore::Row> rows;
    if (!m_store.query("SELECT count(*) FROM mail WHERE receiver = ? AND in_inbox = 1 AND read = 0", {key},
                       rows))
        return 0;
    return static_cast<uint32_t>(HallStore::number(rows[0][0]));
}

// --- The hall's mail requests ---

namespace {

constexpr uint32_t kUnreadPush = 278;
constexpr uint32_t kNoPlayer = 27;
constexpr uint8_t kPlayerMail = 0;  // the kind of every mail a player writes

// Ends the text with a zero byte, which marks where one string of a mail row stops and the next
// begins. It is added as a char because an added "\0" literal would count as empty.
std::string str(const std::string& text) {
    return text + '\0';
}

// The refusal of a mail request: its reply, or the server notice for a request without one.
Packet mailRefusal(uint32_t type, uint32_t code, const std::string& text) {
    // Only the list (81) and the sending (83) have a refusal reply of their own; removing, marking
    // and the unread count fall through to the notice.
    const uint32_t reply = type == 81 ? 82 : type == 83 ? 84 : 0;
    if (reply != 0)
        return failure(reply, code, text);
    return Packet(Hall::kNotice).u32(1, code).text(64, text);
}

// The receiver's key: the account, resident or operator of that user name, else the one account
// or resident who shows that name (ASCII case ignored), since the mail list names the other party
// by the name it shows and a reply is written to it. Empty when no one, or more than one, has it.
std::string receiverKey(const Accounts& accounts, const HallLobby* lobby, const std::string& name) {
    if (name.empty())
        return std::string();
    const std::string key = Accounts::keyOf(name);
    // A user name wins over shown names, so a player who shows another's user name does not
    // receive that one's mail.
    if (accounts.find(name) || (lobby && lobby->isResident(name)) ||
        key == Accounts::keyOf(Hall::kMailOperator))
        return key;
    // All holders of the shown name are gathered before choosing: with one the mail has a
    // receiver, with two the result is empty, so that it does not reach the wrong one.
    std::vector<std::string> showing;
    for (const auto& [accountKey, account] : accounts.all()) {
        if (!account.fullName.empty() && Accounts::keyOf(account.fullName) == key)
            showing.push_back(accountKey);
    }
    if (lobby) {
        for (const Resident& resident : lobby->residents().all()) {
            if (Accounts::keyOf(resident.fullName) == key)
                showing.push_back(Accounts::keyOf(resident.name));
        }
    }
    return showing.size() == 1 ? showing.front() : std::string();
}

}  // namespace

// Turns a stored key into the user name and the name to show. An account without a full name shows
// its user name, and a key that matches no one stands for itself, so its mails can still be
// listed.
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

// Serves each mail request for the account of the session, whose key is passed to every mailbox
// call, so a player reaches only mails they sent or received. A hall without mailboxes answers as
// if the player were not signed in.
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
            // The page call also fills `pages`, so the reply has to be built after this loop. The
            // other party is the receiver in the sent box and the sender in the inbox.
            for (const Mailboxes::Mail& mail : m_mail->page(me, box == 1, pageNumber, pages)) {
                const MailParty other = mailParty(box == 1 ? mail.to : mail.from);
                // The layout is fixed and has no separators: four zero-ended strings, then 1 byte
                // of kind, 4 of date, 1 of read state and 4 of id. Mails in the sent box are given
                // as read, whether or not the receiver opened them.
                rows += str(other.name) + str(other.shown) + str(mail.title) + str(mail.text) +
                        bigEndian(kPlayerMail, 1) + bigEndian(mail.date, 4) +
                        bigEndian(box == 1 || mail.read ? 1 : 0, 1) + bigEndian(mail.id, 4);
            }
            exchange.reply(Packet(82).u32(1, 0).bytes(72, rows).u32(71, pages));
            return;
        }
        case 83: {
            const std::string text = in.value(64);
            const std::string key = receiverKey(m_accounts, m_lobby.get(), in.value(4));
            if (key.empty()) {
                exchange.reply(
                    mailRefusal(in.type, kNoPlayer, "No player has that user name or shown name."));
                return;
            }
            if (text.empty()) {
                exchange.reply(mailRefusal(in.type, kContentInvalid, "The mail has no text."));
                return;
            }
            // A flood of mail neither fills another's inbox nor grows the hall without bound.
            const int64_t now = calendarSeconds();
            std::deque<int64_t>& sent = m_mailSent[me];
            // The times stand oldest first, so dropping from the front leaves the last hour. A
            // mail sent at second 1000 still counts at 4599 and is dropped at 4600.
            while (!sent.empty() && sent.front() <= now - 3600)
                sent.pop_front();
            // Stays empty while the mail may go; the first limit reached gives the text. Both
            // boxes are checked because a delivery adds the mail to the receiver's inbox and the
            // sender's sent box alike.
            std::string limit;
            if (sent.size() >= m_settings.mailsPerHour)
                limit = "You have sent " + std::to_string(sent.size()) +
                        " mails in the last hour; wait a while before sending more.";
            else if (m_mail->held(key, false) >= m_settings.mailboxSize)
                limit = "The receiver's mailbox is full.";
            else if (m_mail->held(me, true) >= m_settings.mailboxSize)
                limit = "Your sent box is full; delete some of its mail first.";
            if (!limit.empty()) {
                exchange.reply(mailRefusal(in.type, kMailLimit, limit));
                return;
            }
            // The sender is the account signed in; what the request says of it (tag 15) is
            // not taken.
            const uint32_t date = static_cast<uint32_t>(now);
            if (m_mail->deliver(me, key, in.value(66), text, date) == 0) {
                exchange.reply(mailRefusal(in.type, kMailNotStored, kMailNotStoredText));
                return;
            }
            // Noted only after the mail was stored, so refused or failed mails do not use up the
            // hourly number.
            sent.push_back(now);
            exchange.reply(Packet(84).u32(1, 0));
            // The session is found in two steps, from the receiver's key to a token and from that
            // to the session. A receiver without one gets no push; the mail is already stored and
            // is counted when they ask with 125.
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
            // `stored` starts true and is changed only by the call made here. An unreadable id and
            // a mail the player does not have share one refusal, and a success sends no reply from
            // this branch.
            const bool found = readU32(in, 73, id) && (in.type == 85 ? m_mail->remove(me, id, stored)
                                                                     : m_mail->markRead(me, id, stored));
            if (!found)
                exchange.reply(mailRefusal(in.type, kContentInvalid, "You have no mail with that id."));
            else if (!stored)
                exchange.reply(mailRefusal(in.type, kMailNotStored, kMailNotStoredText));
            return;
        }
        case 125:
            // The reply has the same type and tag as the push after a delivery, so the client
            // reads the unread count the same way in both cases.
            exchange.reply(Packet(kUnreadPush).u32(92, m_mail->unread(me)));
            return;
        default:
            return;
    }
}

}  // namespace testserver
