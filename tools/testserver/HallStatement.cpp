// The statement pages: the request's query read back, the lottery bets of the accounts of a full
// name read from the hall's database, and the page written with every value escaped.
#include "tools/testserver/HallStatement.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "tools/testserver/Events.h"

namespace testserver {
namespace {

constexpr int64_t kDaySeconds = 24 * 3600;
// In milliseconds: how long a read waits for a lock held by another connection before SQLite gives
// up with an error.
constexpr int kBusyWaitMs = 2000;

// The kinds as the lottery screen's tabs name them.
const char* const kKindNames[HallLottery::kKinds] = {"Any prize", "First prize", "Two numbers",
                                                     "Three numbers", "Four numbers"};

// Title and body go into the HTML as they are, the title twice, so a caller must escape any text
// from outside first.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body><h1>" + title + "</h1>\n" + body + "</body></html>\n";
}

// One answer for a wrong path, a missing or undecodable key and an unknown page code, so the reply
// does not tell which of them failed.
HallPages::Answer notFound() {
    return {404, page("Not found", "<p>The hall has no such statement.</p>\n")};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Capitals give 0 to 25, small letters 26 to 51 and digits 52 to 61, so 'g' is 6 + 26 = 32. The
// padding sign gives -1 like any other stranger; base64Decoded handles it before calling this.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// A bet as stored, its integers still in SQLite's 64 bits so that lotteryPage can check the ranges
// before it narrows them.
struct Row {
    int64_t day = 0;
    int64_t kind = 0;
    std::string numbers;
    int64_t stake = 0;
};

// The bets of every account of the full name, oldest first; false when the database cannot be read.
bool betsOf(const std::string& database, const std::string& fullName, std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when the open fails, so it is closed here too; closing
        // a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_stmt* statement = nullptr;
    // The name is bound, never joined into the SQL text, so quotes in it cannot change the query.
    // Several accounts may share a full name; their bets come back as one list ordered by bet id.
    bool read = sqlite3_prepare_v2(db,
                                   "SELECT b.day, b.kind, b.numbers, b.stake FROM lottery_bets b "
                                   "JOIN accounts a ON a.key = b.account WHERE a.fullname = ? ORDER BY b.id",
                                   -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_bind_text(statement, 1, fullName.data(), static_cast<int>(fullName.size()),
                                  SQLITE_TRANSIENT) == SQLITE_OK;
    int step = SQLITE_DONE;
    while (read && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        row.day = sqlite3_column_int64(statement, 0);
        row.kind = sqlite3_column_int64(statement, 1);
        const unsigned char* numbers = sqlite3_column_text(statement, 2);
        // A NULL column comes back as a null pointer, which must not reach std::string. The empty
        // text put in its place is refused by numbersOf, so that bet is left out of the page.
        row.numbers = numbers ? reinterpret_cast<const char*>(numbers) : "";
        row.stake = sqlite3_column_int64(statement, 3);
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error or a lock that outlasts the wait. Only SQLITE_DONE means the
    // list is whole; otherwise rows may hold the first part of it and the caller must not use it.
    read = read && step == SQLITE_DONE;
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return read;
}

// "7,22,99" as the numbers of a bet of the kind; false for anything else.
bool numbersOf(const std::string& text, int64_t kind, std::vector<uint8_t>& numbers) {
    size_t start = 0;
    // The bound includes text.size() so that an empty text or a trailing comma yields an empty
    // field and is refused.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string field = text.substr(start, end - start);
        // At most two digits, so std::stoi cannot throw and the value, 99 at most, fits a uint8_t.
        if (field.empty() || field.size() > 2 || field.find_first_not_of("0123456789") != std::string::npos)
            return false;
        numbers.push_back(static_cast<uint8_t>(std::stoi(field)));
        start = end + 1;
    }
    return numbers.size() == HallLottery::numbersOf(static_cast<uint8_t>(kind));
}

}  // namespace

HallStatement::HallStatement(std::string database, LotterySettings lottery, std::function<int64_t()> now)
    : m_database(std::move(database)), m_lottery(lottery), m_now(std::move(now)) {}

HallPages::Responder HallStatement::responder() const {
    return [this](const std::string& method, const std::string& target) { return answer(method, target); };
}

std::optional<std::string> HallStatement::queryValue(const std::string& query, const std::string& key) {
    size_t start = 0;
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        const size_t equals = pair.find('=');
        // Keys are compared undecoded and the first match decides. A pair without "=" is all key
        // and has an empty value, not a missing one.
        if (pair.substr(0, equals) != key)
            continue;
        const std::string raw = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        std::string value;
        for (size_t i = 0; i < raw.size(); ++i) {
            // A "+" of Base64 must therefore arrive as %2B; sent bare it becomes a blank, which
            // base64Decoded refuses.
            if (raw[i] == '+') {
                value += ' ';
            } else if (raw[i] == '%') {
                const int high = i + 2 < raw.size() ? hexDigit(raw[i + 1]) : -1;
                const int low = i + 2 < raw.size() ? hexDigit(raw[i + 2]) : -1;
                if (high < 0 || low < 0)
                    return std::nullopt;
                value += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> HallStatement::base64Decoded(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int digits[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + static_cast<size_t>(j)];
            // Padding counts only in the last two places of the last group; once it has begun, any
            // other character there is refused below.
            if (c == '=' && last && j >= 2) {
                ++padding;
                digits[j] = 0;
                continue;
            }
            digits[j] = padding > 0 ? -1 : base64Digit(c);
            if (digits[j] < 0)
                return std::nullopt;
        }
        // Four digits of 6 bits make three bytes, less one for each padding sign. "Mg==" has the
        // digits 12 and 32: the group is 12 << 18 | 32 << 12 = 3276800, whose top byte is 50, the
        // character "2".
        const uint32_t group =
            static_cast<uint32_t>(digits[0] << 18 | digits[1] << 12 | digits[2] << 6 | digits[3]);
        out += static_cast<char>(group >> 16 & 0xFF);
        if (padding < 2)
            out += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1)
            out += static_cast<char>(group & 0xFF);
    }
    return out;
}

// A single pass over the original text, so the "&" of an entity just written is not escaped again:
// "<&" becomes "&lt;&amp;".
std::string HallStatement::escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

HallPages::Answer HallStatement::answer(const std::string& method, const std::string& target) const {
    if (method != "GET" && method != "HEAD")
        return {405, page("Not allowed", "<p>The statements only answer GET.</p>\n")};
    const size_t mark = target.find('?');
    if (target.substr(0, mark) != kPath || mark == std::string::npos)
        return notFound();
    const std::string query = target.substr(mark + 1);
    const std::optional<std::string> id = queryValue(query, "id");
    const std::optional<std::string> act = queryValue(query, "act");
    const std::optional<std::string> name = id ? base64Decoded(*id) : std::nullopt;
    const std::optional<std::string> code = act ? base64Decoded(*act) : std::nullopt;
    if (!name || !code || *code != kLotteryPage)
        return notFound();
    return {200, lotteryPage(*name)};
}

// A failed read still gives a page, which answer() sends with status 200 like the others.
std::string HallStatement::lotteryPage(const std::string& fullName) const {
    const std::string title = "Xo So bets of " + escaped(fullName);
    std::vector<Row> rows;
    if (!betsOf(m_database, fullName, rows))
        return page(title, "<p>The statement cannot be read now.</p>\n");
    if (rows.empty())
        return page(title, "<p>No bets.</p>\n");
    // Taken once, so every row is judged at the same moment.
    const int64_t now = m_now();
    std::string body =
        "<table>\n<tr><th>Day</th><th>Kind</th><th>Numbers</th><th>Stake</th><th>Result</th></tr>\n";
    for (const Row& row : rows) {
        // The day must fit the 32 bits of Bet and the kind must index kKindNames, which is read
        // further down; a row outside is skipped and the rest still shown.
        if (row.day < 0 || row.day > UINT32_MAX || row.kind < 0 || row.kind >= HallLottery::kKinds ||
            row.stake <= 0)
            continue;
        // A new Bet for each row, because numbersOf appends and may leave some numbers behind when
        // it refuses a text.
        HallLottery::Bet bet;
        bet.day = static_cast<uint32_t>(row.day);
        bet.kind = static_cast<uint8_t>(row.kind);
        bet.stake = static_cast<uint32_t>(row.stake);
        if (!numbersOf(row.numbers, row.kind, bet.numbers))
            continue;
        std::string numbers;
        for (uint8_t number : bet.numbers) {
            char two[4];
            std::snprintf(two, sizeof(two), "%02u", static_cast<unsigned>(number));
            numbers += (numbers.empty() ? "" : " ") + std::string(two);
        }
        // The day number counts local days, so the zone offset is taken off to reach UTC before
        // the draw's time of day is added. With an offset of 3600, day 1 would begin at 86400 -
        // 3600 = 82800.
        const int64_t drawAt = row.day * kDaySeconds - Events::kZoneOffset + m_lottery.draw.count();
        std::string result = "not drawn yet";
        if (now >= drawAt) {
            // The result is not read from the database but worked out on every request from the
            // bet and its day, so a change to endings or payout also changes what old bets show.
            const uint64_t paid = HallLottery::payout(bet, HallLottery::endings(bet.day));
            result = paid > 0 ? "won " + HallLottery::withDots(paid) : "lost";
        }
        // The stored numbers text never reaches the page; its digits are written anew from the
        // parsed values, which is why nothing is escaped here.
        body += "<tr><td>" + HallLottery::dateOf(bet.day) + "</td><td>" + kKindNames[bet.kind] + "</td><td>" +
                numbers + "</td><td>" + HallLottery::withDots(bet.stake) + "</td><td>" + result +
                "</td></tr>\n";
    }
    return page(title, body + "</table>\n");
}

}  // namespace testserver
