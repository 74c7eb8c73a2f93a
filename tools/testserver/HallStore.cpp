// The database's schema, its checks at the start and the transactions the hall's changes run in.
#include "tools/testserver/HallStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"

namespace testserver {
namespace {

// The form of the tables; a database of another form is refused rather than guessed at, but for
// the one older form that upgrade() brings up to this one.
constexpr char kForm[] = "2";
// The last statement of kUpgrade writes the new form as a literal '2', so it has to change
// together with kForm.
constexpr char kOlderForm[] = "1";

// Every table the hall keeps, with the keys it looks records up by. Balances are kept within
// what the protocol carries, so no change can store one below 0.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (kind TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (key TEXT PRIMARY KEY, name TEXT NOT NULL, password TEXT NOT NULL, "
    "email TEXT NOT NULL, fullname TEXT NOT NULL, phone TEXT NOT NULL, "
    "free INTEGER NOT NULL CHECK (free BETWEEN 0 AND 4294967295), "
    "gold INTEGER NOT NULL CHECK (gold BETWEEN 0 AND 4294967295), checkpoint INTEGER NOT NULL, "
    "exchangeday INTEGER NOT NULL, exchanged INTEGER NOT NULL, birthday INTEGER NOT NULL, "
    "linked TEXT NOT NULL, avatar INTEGER NOT NULL, level INTEGER NOT NULL, vip INTEGER NOT NULL, "
    "gender INTEGER NOT NULL, playtime INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL, "
    "biggestwin INTEGER NOT NULL, scores TEXT NOT NULL, pin TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS residents (key TEXT PRIMARY KEY, position INTEGER NOT NULL, "
    "name TEXT NOT NULL, fullname TEXT NOT NULL, free INTEGER NOT NULL, gold INTEGER NOT NULL, "
    "avatar INTEGER NOT NULL, level INTEGER NOT NULL, vip INTEGER NOT NULL, gender INTEGER NOT NULL, "
    "playtime INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL, biggestwin INTEGER NOT NULL, "
    "scores TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS friends (first TEXT NOT NULL, second TEXT NOT NULL, "
    "friends INTEGER NOT NULL, PRIMARY KEY (first, second))",
    "CREATE INDEX IF NOT EXISTS friends_second ON friends (second)",
    "CREATE TABLE IF NOT EXISTS mail (id INTEGER PRIMARY KEY AUTOINCREMENT, sender TEXT NOT NULL, "
    "receiver TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, date INTEGER NOT NULL, "
    "read INTEGER NOT NULL, in_inbox INTEGER NOT NULL, in_sent INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS mail_inbox ON mail (receiver, in_inbox, id)",
    "CREATE INDEX IF NOT EXISTS mail_sent ON mail (sender, in_sent, id)",
    "CREATE TABLE IF NOT EXISTS season (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS rewards (account TEXT PRIMARY KEY, taskday INTEGER NOT NULL, "
    "tasks TEXT NOT NULL, turnday INTEGER NOT NULL, turns INTEGER NOT NULL, rolls INTEGER NOT NULL, "
    "cardday INTEGER NOT NULL, codes TEXT NOT NULL, items TEXT NOT NULL, claims INTEGER NOT NULL, "
    "history TEXT NOT NULL, cardturns INTEGER NOT NULL DEFAULT 0, carddraws INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS tournaments (position INTEGER PRIMARY KEY, id INTEGER NOT NULL, "
    "name TEXT NOT NULL, game INTEGER NOT NULL, fee INTEGER NOT NULL, prize INTEGER NOT NULL, "
    "state INTEGER NOT NULL, countdown INTEGER NOT NULL, players TEXT NOT NULL, tables TEXT NOT NULL, "
    "ranking TEXT NOT NULL, winners TEXT NOT NULL)",
    // The store receipts credited, by their transaction id: each credits once.
    "CREATE TABLE IF NOT EXISTS receipts (id TEXT PRIMARY KEY, account TEXT NOT NULL, "
    "product TEXT NOT NULL, gold INTEGER NOT NULL, time INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS lottery_bets (id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, "
    "day INTEGER NOT NULL, kind INTEGER NOT NULL, numbers TEXT NOT NULL, "
    "stake INTEGER NOT NULL CHECK (stake BETWEEN 1 AND 4294967295))",
    "CREATE INDEX IF NOT EXISTS lottery_bets_day ON lottery_bets (day)",
    "CREATE TABLE IF NOT EXISTS lottery_days (day INTEGER PRIMARY KEY)",
};

// From the older form: the accounts' PIN hash, the card turns taken on the card day (one card a
// day was all there was, so a card day means one turn taken) and the draws of the prize table.
const char* const kUpgrade[] = {
    "ALTER TABLE accounts ADD COLUMN pin TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE rewards ADD COLUMN cardturns INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE rewards ADD COLUMN carddraws INTEGER NOT NULL DEFAULT 0",
    "UPDATE rewards SET cardturns = 1 WHERE cardday <> 0",
    "UPDATE meta SET value = '2' WHERE kind = 'form'",
};

// SQLite keeps its log, shared memory and rollback journal beside the database under these
// suffixes; the empty one is the database itself. A file that is not there is passed over.
void removeDatabase(const std::string& path) {
    for (const char* end : {"", "-wal", "-shm", "-journal"})
        ::unlink((path + end).c_str());
}

}  // namespace

// Each step returns at the first problem and leaves its text in m_error, with the object still
// usable for error(). Whatever was opened, begun or made by then is undone by the destructor.
HallStore::HallStore(const std::string& folder, std::function<void(const std::string&)> log)
    : m_folder(folder), m_path(datafiles::pathIn(folder, kFileName)), m_log(std::move(log)) {
    if (!engine::Files::makeFolders(folder, 0700)) {
        m_error = "cannot make the data folder " + folder;
        return;
    }
    struct stat info {};
    // Any failure of stat counts as a missing file. O_EXCL below then fails if the file exists
    // after all, so existing data is not taken for a new database.
    if (::stat(m_path.c_str(), &info) != 0) {
        // Made here rather than by SQLite, so that the file has its narrow mode from its first
        // moment.
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = "cannot make the database " + m_path + ": " + std::strerror(errno);
            return;
        }
        ::close(fd);
        m_madeFile = true;
    } else if (info.st_size == 0) {
        // SQLite would take a file of no bytes for a new database, and the hall would quietly
        // start over with its defaults.
        m_error = "the database " + m_path +
                  " is empty (cut off?); the hall does not start and leaves the file as it is";
        return;
    } else if ((info.st_mode & 0777) != 0600) {
        ::chmod(m_path.c_str(), 0600);
    }
    const auto refuseFile = [this](const std::string& why) {
        m_error =
            "the database " + m_path + " " + why + "; the hall does not start and leaves the file as it is";
    };
    // Without SQLITE_OPEN_CREATE a file that vanished since the check is an error. NOMUTEX leaves
    // the connection without a lock of its own, so only one thread at a time may use the store.
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        refuseFile(std::string("cannot be opened: ") + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
        return;
    }
    // A lock held by another connection is waited for up to 5 s before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_extended_result_codes(m_db, 1);
    std::vector<Row> check;
    // A sound database answers with the single row "ok"; a damaged one gives its problems as rows,
    // the first of which goes into the error.
    if (!query("PRAGMA quick_check", {}, check) || check.size() != 1 || text(check[0][0]) != "ok") {
        refuseFile(
            "does not pass its check (" +
            (check.empty() ? std::string(sqlite3_errmsg(m_db)) : datafiles::printable(text(check[0][0]))) +
            ")");
        return;
    }
    // WAL: a change is one append to the log, and readers do not wait for it. Each commit reaches
    // the disk before the reply that reports it goes out.
    std::vector<Row> mode;
    if (!query("PRAGMA journal_mode=WAL", {}, mode) || mode.empty() || text(mode[0][0]) != "wal" ||
        !raw("PRAGMA synchronous=FULL")) {
        refuseFile(std::string("cannot be set up: ") + sqlite3_errmsg(m_db));
        return;
    }
    // Counted before the schema runs, since afterwards no database would be without tables.
    std::vector<Row> tables;
    if (!query("SELECT count(*) FROM sqlite_master", {}, tables)) {
        refuseFile(std::string("cannot be read: ") + sqlite3_errmsg(m_db));
        return;
    }
    // A database without tables is one whose first start was cut off before it committed.
    const bool empty = number(tables[0][0]) == 0;
    if (!raw("BEGIN")) {
        refuseFile(std::string("cannot be read: ") + sqlite3_errmsg(m_db));
        return;
    }
    // Set only once BEGIN has succeeded, so the destructor's ROLLBACK has a transaction to end.
    // SQLite rolls back table changes too, so a refused start leaves no new tables behind.
    m_starting = true;
    // On a database that has the tables these statements do nothing; they do not add columns to an
    // existing table, which is why kUpgrade exists.
    for (const char* statement : kSchema) {
        if (!raw(statement)) {
            refuseFile(std::string("cannot take the hall's tables: ") + sqlite3_errmsg(m_db));
            return;
        }
    }
    std::vector<Row> form;
    // A database of some other program gets an empty meta table from the schema above, so this
    // finds 0 rows instead of 1 and refuses it; the rollback then takes the added tables away.
    if (!empty && (!query("SELECT value FROM meta WHERE kind = 'form'", {}, form) || form.size() != 1 ||
                   (text(form[0][0]) != kForm && text(form[0][0]) != kOlderForm))) {
        refuseFile("holds no hall data of the form this hall keeps");
        return;
    }
    // The form guards against a second run, in which adding a column that exists would fail. A
    // rewards row with cardday 0 keeps the default of 0 card turns, one with any other day gets 1.
    if (!empty && text(form[0][0]) == kOlderForm) {
        // In the start's transaction: kept only when the whole start is.
        for (const char* statement : kUpgrade) {
            if (!raw(statement)) {
                refuseFile(std::string("cannot be brought up to this hall's form: ") + sqlite3_errmsg(m_db));
                return;
            }
        }
        if (m_log)
            m_log("the database " + m_path + " is brought up to the form " + kForm);
    }
    // The form goes into the same transaction as the tables, so no committed start leaves tables
    // without it.
    if (empty && !exec("INSERT INTO meta (kind, value) VALUES ('form', ?)", {std::string(kForm)}))
        refuseFile(std::string("cannot be written: ") + sqlite3_errmsg(m_db));
}

// The order matters: sqlite3_close refuses a connection that still has statements, and the files
// are removed only after it is closed.
HallStore::~HallStore() {
    if (m_db && m_starting)
        raw("ROLLBACK");
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    if (m_db)
        sqlite3_close(m_db);
    // Still true only when this start made the file and did not commit, so the next start finds no
    // database and begins afresh.
    if (m_madeFile)
        removeDatabase(m_path);
}

void HallStore::refuse(const std::string& problem) {
    if (m_error.empty())
        m_error = problem;
}

// A query that fails also reads as not made; the log tells the two apart.
bool HallStore::made(const std::string& kind) {
    std::vector<Row> rows;
    return query("SELECT value FROM meta WHERE kind = ?", {kind}, rows) && !rows.empty();
}

// The kinds share meta's primary key with the form's own row, so no kind may be named "form".
// Marking a kind twice leaves one row.
bool HallStore::markMade(const std::string& kind) {
    return exec("INSERT OR REPLACE INTO meta (kind, value) VALUES (?, 'made')", {kind});
}

void HallStore::noteImported(const std::string& path) {
    m_imported.push_back(path);
}

// The callbacks pass records through the caller's own state: `parse` or `useDefaults` fills it and
// `storeRows` writes it out. `useDefaults` may be empty, `storeRows` may not.
bool HallStore::firstStart(const std::string& kind, const std::string& fileName,
                           const std::function<bool(const std::string& text, std::string& error)>& parse,
                           const std::function<void()>& useDefaults, const std::function<bool()>& storeRows) {
    const std::string file = datafiles::pathIn(m_folder, fileName);
    std::string problem;
    const datafiles::Loaded loaded = datafiles::load(file, parse, problem);
    if (loaded == datafiles::Loaded::Refused) {
        refuse(problem + "; the hall does not start and leaves the file as it is");
        return false;
    }
    if (loaded == datafiles::Loaded::Read)
        noteImported(file);
    else if (useDefaults)
        useDefaults();
    // Rows and mark are kept or lost together, as both belong to the start's transaction.
    if (!storeRows() || !markMade(kind)) {
        refuse("cannot write the " + kind + " into " + m_path);
        return false;
    }
    return true;
}

// The first column is there for `prefix` and is not written as a value itself. With the columns
// name and gold and a prefix of "ann.", the row (ann, Ann, 5) gives "ann.name" = Ann and
// "ann.gold" = 5.
bool HallStore::olderText(const char* sql, const std::vector<std::string>& columns,
                          const std::function<std::string(const Row&)>& prefix, std::string& text) {
    std::vector<Row> rows;
    if (!query(sql, {}, rows))
        return false;
    std::map<std::string, std::string> values;
    for (const Row& row : rows) {
        // Stops at the shorter of the two: a name without a column, or a column without a name, is
        // left out.
        for (size_t i = 0; i < columns.size() && i + 1 < row.size(); ++i) {
            const Value& value = row[i + 1];
            // Integers are written in decimal here because text() gives nothing for them. It needs
            // its class name, as the parameter `text` hides it.
            values[prefix(row) + columns[i]] = std::holds_alternative<int64_t>(value)
                                                   ? std::to_string(number(value))
                                                   : HallStore::text(value);
        }
    }
    text = engine::Settings::encode(values);
    return true;
}

void HallStore::refuseRows(const std::string& kind, const std::string& why) {
    refuse("the database " + m_path + " holds " + kind + " that do not read (" + why +
           "); the hall does not start and leaves the file as it is");
}

// Once the start has committed, a further call only reports ok().
bool HallStore::finishStart() {
    if (!m_starting)
        return ok();
    // On a refusal or a failed COMMIT m_starting and m_madeFile stay set, which leaves the undoing
    // to the destructor.
    if (!ok() || !raw("COMMIT")) {
        if (ok())
            m_error = "cannot write the database " + m_path + ": " + sqlite3_errmsg(m_db);
        return false;
    }
    m_starting = false;
    m_madeFile = false;
    // Renamed only after the commit: a start cut off earlier leaves the text files under their own
    // names, to be imported again. A rename that fails is just logged, as the records are in the
    // database by now.
    for (const std::string& file : m_imported) {
        const std::string renamed = file + kImportedSuffix;
        if (std::rename(file.c_str(), renamed.c_str()) != 0 && m_log)
            m_log("cannot rename the imported " + file + " to " + renamed + ": " + std::strerror(errno));
    }
    m_imported.clear();
    return true;
}

// Statements are cached by their SQL text until the destructor, so values belong in parameters:
// written into the text, each new value would add a statement. A failed preparation is not cached
// and is tried again next time.
sqlite3_stmt* HallStore::prepared(const char* sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it->second;
    sqlite3_stmt* statement = nullptr;
    if (!m_db ||
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    m_statements.emplace(sql, statement);
    return statement;
}

void HallStore::failed(const std::string& what) {
    if (m_log)
        m_log("the database " + m_path + ": " + what +
              " failed: " + (m_db ? sqlite3_errmsg(m_db) : "not open"));
}

// For statements without values or results. It logs nothing, so the caller has to report a
// failure.
bool HallStore::raw(const char* sql) {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Rows are appended to what `rows` already holds, and those read before a failure stay in it, so
// the result has to be checked before they are used.
bool HallStore::query(const char* sql, const Row& values, std::vector<Row>& rows) {
    sqlite3_stmt* statement = prepared(sql);
    if (!statement) {
        failed(std::string("preparing \"") + sql + "\"");
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1: values[0] goes to the first question mark.
        const int at = static_cast<int>(i + 1);
        if (const auto* n = std::get_if<int64_t>(&values[i]))
            sqlite3_bind_int64(statement, at, *n);
        else {
            const std::string& s = std::get<std::string>(values[i]);
            // The length is passed along, so a text with zero bytes in it is stored whole.
            sqlite3_bind_text(statement, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // Only integers stay numbers; every other type is read as text, and NULL becomes an
            // empty string.
            if (sqlite3_column_type(statement, c) == SQLITE_INTEGER) {
                row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
            } else {
                // The text is fetched before its length, since fetching may convert the value and
                // so change its count of bytes.
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(
                    std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    // A statement that gives no rows, such as an INSERT, comes here at its first step. The failure
    // is logged before the reset, while the connection's message is still about this step.
    const bool done = result == SQLITE_DONE;
    if (!done)
        failed(std::string("\"") + sql + "\"");
    // An unreset statement would hold its read transaction open. Clearing the bindings keeps this
    // call's values out of the next one.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

// True means that the statement ran, not that it changed something: an UPDATE matching no row
// gives true and 0 changes. The count is that of the latest INSERT, UPDATE or DELETE, so it means
// nothing after other statements.
bool HallStore::exec(const char* sql, const Row& values, int* changes) {
    std::vector<Row> rows;
    if (!query(sql, values, rows))
        return false;
    if (changes)
        *changes = sqlite3_changes(m_db);
    return true;
}

// Outside a transaction the savepoint opens one and RELEASE commits it; inside the start's,
// RELEASE only merges the change into it, and finishStart() commits.
bool HallStore::transaction(const std::function<bool()>& change) {
    if (!m_db) {
        failed("a change");
        return false;
    }
    if (!raw("SAVEPOINT change")) {
        failed("starting a change");
        return false;
    }
    // Only the result counts: `change` has to return false itself when one of its statements
    // fails, or the others are committed.
    const bool done = change();
    if (done && raw("RELEASE change"))
        return true;
    if (done)
        failed("committing a change");
    // ROLLBACK TO undoes the change but leaves the savepoint standing; without the RELEASE after
    // it the transaction would stay open.
    raw("ROLLBACK TO change");
    raw("RELEASE change");
    return false;
}

// Nothing is converted: a text gives 0, even "12".
int64_t HallStore::number(const Value& value) {
    const auto* n = std::get_if<int64_t>(&value);
    return n ? *n : 0;
}

// An integer gives an empty text, not its digits.
std::string HallStore::text(const Value& value) {
    const auto* s = std::get_if<std::string>(&value);
    return s ? *s : std::string();
}

}  // namespace testserver
