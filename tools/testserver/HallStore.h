// The hall's database: one SQLite file in the data folder that holds every kind of record the hall
// keeps, a table each, changed one transaction at a time through prepared statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace testserver {

class HallStore {
public:
    static constexpr const char* kFileName = "hall.db";
    // What an imported text file is renamed to: its name with this after it.
    static constexpr const char* kImportedSuffix = ".imported";

    // A value bound to a statement's parameter or read from a column.
    using Value = std::variant<int64_t, std::string>;
    using Row = std::vector<Value>;

    // Opens <folder>/hall.db (made with mode 0600, and the folder with 0700, when missing) and
    // checks it. A file that is empty, does not pass the quick check or holds no hall data of this
    // form is refused and left as it is: error() names it; one of the older form is brought up to
    // this one (new columns with their defaults) within the start. The start's reads and first writes form
    // one transaction, which finishStart() commits.
    HallStore(const std::string& folder, std::function<void(const std::string&)> log);
    ~HallStore();
    HallStore(const HallStore&) = delete;
    HallStore& operator=(const HallStore&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& folder() const { return m_folder; }
    const std::string& path() const { return m_path; }
    // Stops the start: the first problem is kept, and finishStart() then commits nothing.
    void refuse(const std::string& problem);

    // Whether the kind of record (a table's name) has been set up: imported or made with its
    // defaults. markMade() notes that it now is (inside the start's transaction).
    bool made(const std::string& kind);
    bool markMade(const std::string& kind);
    // A text file of the older form that this start imported; renamed once the start commits.
    void noteImported(const std::string& path);
    // Sets up a kind of record on the first start: the older <folder>/<fileName> is read through
    // `parse` when there is one (and renamed once the start commits), else `useDefaults` puts the
    // defaults in place; `storeRows` then writes the rows, and the kind is marked made. False,
    // with the start refused (naming the file and line of a file that does not read), when any of
    // it fails.
    bool firstStart(const std::string& kind, const std::string& fileName,
                    const std::function<bool(const std::string& text, std::string& error)>& parse,
                    const std::function<void()>& useDefaults, const std::function<bool()>& storeRows);
    // Reads every row of a query back as the text of the older key-value file, a key per column
    // after the first: "<prefix of the row><column name>". That file's reader then checks the rows.
    bool olderText(const char* sql, const std::vector<std::string>& columns,
                   const std::function<std::string(const Row&)>& prefix, std::string& text);
    // Refuses the start over rows that do not read as the kind of record, with `why`.
    void refuseRows(const std::string& kind, const std::string& why);
    // Commits the start's transaction and renames the imported files; false, with error() set,
    // when the commit fails or the start was refused (nothing is kept then).
    bool finishStart();

    // Runs a statement with the values bound to its parameters in order; false (and a log line)
    // when it fails. `changes`, when given, receives the rows it changed.
    bool exec(const char* sql, const Row& values = {}, int* changes = nullptr);
    // The rows a query gives; false (and a log line) when it fails.
    bool query(const char* sql, const Row& values, std::vector<Row>& rows);
    // Runs the change as one transaction (a savepoint inside the start's): committed when it
    // returns true, rolled back when it returns false or a statement fails. False then.
    bool transaction(const std::function<bool()>& change);

    static int64_t number(const Value& value);
    static std::string text(const Value& value);

private:
    sqlite3_stmt* prepared(const char* sql);
    bool raw(const char* sql);
    void failed(const std::string& what);

    std::string m_folder;
    std::string m_path;
    std::function<void(const std::string&)> m_log;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    std::vector<std::string> m_imported;
    std::string m_error;
    bool m_starting = false;  // the start's transaction is open
    bool m_madeFile = false;  // this start made the file: it goes again unless the start commits
};

}  // namespace testserver
