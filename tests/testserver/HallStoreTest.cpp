// The hall's one-time import of the older text files into its database: every kind of record
// read once and the files renamed, nothing imported again, and a damaged file refused with its
// line while every file stays as it was; a database of the older form brought up to this one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/support/TempFolder.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Events.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallRewards.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/Md5.h"

using testserver::Accounts;
using testserver::Hall;
using testserver::HallStore;

namespace {

const char kKey[] = "import-test-key";

// A data folder as the hall kept it before the database: one text file per kind of record.
std::map<std::string, std::string> olderFiles() {
    using Values = std::map<std::string, std::string>;
    // Each key is the field, a colon and the account's name in small letters; the spelling with
    // capitals is kept as a value under "name". The password is the hash of the MD5 digest, not of
    // the password itself.
    const Values accounts = {
        {"name:ann_player", "Ann_Player"},
        {"password:ann_player", Accounts::hash(testserver::md5Hex("secret1"))},
        {"email:ann_player", "ann@example.org"},
        {"fullname:ann_player", "Ann Phạm"},
        {"phone:ann_player", "0901234567"},
        {"free:ann_player", "123456"},
        {"gold:ann_player", "789"},
        {"level:ann_player", "12"},
        {"score16:ann_player", "300"},
        {"checkpoint:ann_player", "20089"},
    };
    // The second resident has no level on purpose: the import has to fill in 1, as the check of
    // the residents table expects.
    const Values residents = {
        {"name:resident01", "resident01"}, {"fullname:resident01", "Lê Văn An"},    {"level:resident01", "7"},
        {"name:resident02", "resident02"}, {"fullname:resident02", "Trần Thị Mai"},
    };
    // The key is a pair of names with a tab between them. "friends" must arrive as 1 in the
    // friends column and "asked", a request still open, as 0, with the order of the two names
    // kept.
    const Values friends = {{"ann_player\tresident01", "friends"}, {"resident02\tann_player", "asked"}};
    // A key is the mail's number, a dot and the field. The text holds a "=" of its own, so a line
    // may be split only at its first one. The boxes value "sent" must become in_inbox 0 and
    // in_sent 1.
    const Values mail = {
        {"4.from", "ann_player"}, {"4.to", "resident01"}, {"4.title", "Hello"}, {"4.text", "A line = text"},
        {"4.date", "1767225600"}, {"4.read", "1"},        {"4.boxes", "sent"},
    };
    const Values events = {
        {"season_end", "1767225600"},
        {"season_link", "https://example.org/season"},
        {"rate", "1000"},
        {"event1_code", "16"},
        {"event1_name", "Imported"},
    };
    const Values rewards = {
        {"ann_player.codes", "WELCOME"}, {"ann_player.rolls", "3"}, {"ann_player.items", "101"}};
    const Values tournaments = {
        {"t1_id", "7"},    {"t1_name", "Imported cup"}, {"t1_game", "9"},           {"t1_fee", "100"},
        {"t1_prize", "5"}, {"t1_state", "3"},           {"t1_players", "Ann Phạm"},
    };
    return {
        {"accounts.txt", engine::Settings::encode(accounts)},
        {"residents.txt", engine::Settings::encode(residents)},
        {"friends.txt", engine::Settings::encode(friends)},
        {"mail.txt", engine::Settings::encode(mail)},
        {"events.txt", engine::Settings::encode(events)},
        {"rewards.txt", engine::Settings::encode(rewards)},
        {"tournaments.txt", engine::Settings::encode(tournaments)},
    };
}

testserver::HallSettings settingsFor(const std::string& folder) {
    testserver::HallSettings settings;
    settings.dataFolder = folder;
    settings.signingKey = kKey;
    return settings;
}

// Runs a query and returns each row as one string, its values joined by "|" and integers written
// in decimal, so a test can compare whole rows at once. An empty value at the start of a row
// leaves no "|" behind, so ("", "x") reads as "x".
std::vector<std::string> column(HallStore& store, const char* sql) {
    std::vector<HallStore::Row> rows;
    // EXPECT and not ASSERT, because a fatal check returns without a value and so cannot stand in
    // a function that returns one.
    EXPECT_TRUE(store.query(sql, {}, rows)) << sql;
    std::vector<std::string> values;
    for (const HallStore::Row& row : rows) {
        std::string joined;
        for (const HallStore::Value& value : row)
            joined += (joined.empty() ? "" : "|") + (std::holds_alternative<int64_t>(value)
                                                         ? std::to_string(HallStore::number(value))
                                                         : HallStore::text(value));
        values.push_back(joined);
    }
    return values;
}

TEST(HallStoreImport, TheOlderFilesAreImportedOnceAndRenamed) {
    testsupport::TempFolder folder;
    const std::string data = folder.path() + "data";
    ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
    const auto files = olderFiles();
    for (const auto& [name, text] : files)
        ASSERT_TRUE(engine::Files::writeAll(data + "/" + name, text, 0600));
    {
        // The inner block ends this hall, and with it its hold on the database, before a second
        // one starts on the same folder.
        Hall hall(settingsFor(data));
        ASSERT_TRUE(hall.ok()) << hall.error();
        // The accounts came from the file: no demo account was made.
        EXPECT_TRUE(hall.takeDemoPassword().empty());
    }
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::Files::readFile(data + "/" + name));
        EXPECT_EQ(engine::Files::readFile(data + "/" + name + HallStore::kImportedSuffix), text);
    }
    // A file that turns up later is no first start's: it is left alone.
    ASSERT_TRUE(engine::Files::writeAll(data + "/accounts.txt", "garbage\n", 0600));
    // The text "garbage" would not read as accounts, so a hall that starts well here shows that
    // the file was not even looked at.
    Hall again(settingsFor(data));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(engine::Files::readFile(data + "/accounts.txt"), "garbage\n");

    Accounts stored(data);
    ASSERT_TRUE(stored.ok()) << stored.error();
    // Exactly one account: the residents were imported into their own table and not among the
    // accounts. The check is fatal because the next line uses the account found without asking
    // whether there is one.
    ASSERT_EQ(stored.all().size(), 1u);
    const testserver::Account& ann = *stored.find("ann_player");
    EXPECT_EQ(ann.name, "Ann_Player");
    EXPECT_TRUE(Accounts::matches(ann, testserver::md5Hex("secret1")));
    EXPECT_EQ(ann.fullName, "Ann Phạm");
    EXPECT_EQ(ann.email, "ann@example.org");
    EXPECT_EQ(ann.phone, "0901234567");
    EXPECT_EQ(ann.freeBalance, 123456u);
    EXPECT_EQ(ann.goldBalance, 789u);
    EXPECT_EQ(ann.numbers.level, 12u);
    EXPECT_EQ(ann.numbers.score(16), 300u);
    EXPECT_EQ(ann.checkPointDay, 20089u);

    HallStore& store = stored.store();
    EXPECT_EQ(column(store, "SELECT name, fullname, level FROM residents ORDER BY position"),
              (std::vector<std::string>{"resident01|Lê Văn An|7", "resident02|Trần Thị Mai|1"}));
    EXPECT_EQ(column(store, "SELECT first, second, friends FROM friends ORDER BY first"),
              (std::vector<std::string>{"ann_player|resident01|1", "resident02|ann_player|0"}));
    EXPECT_EQ(
        column(store, "SELECT id, sender, receiver, title, body, date, read, in_inbox, in_sent FROM mail"),
        (std::vector<std::string>{"4|ann_player|resident01|Hello|A line = text|1767225600|1|0|1"}));
    // Sorted by key, "event1_name" comes before "rate", so the name is expected first.
    EXPECT_EQ(column(store, "SELECT value FROM season WHERE key IN ('rate', 'event1_name') ORDER BY key"),
              (std::vector<std::string>{"Imported", "1000"}));
    // The older file's item 101 is the item numbered 201 now.
    EXPECT_EQ(column(store, "SELECT account, codes, rolls, items FROM rewards"),
              (std::vector<std::string>{"ann_player|WELCOME|3|201"}));
    EXPECT_EQ(column(store, "SELECT id, name, fee, players FROM tournaments"),
              (std::vector<std::string>{"7|Imported cup|100|Ann Phạm"}));
}

TEST(HallStoreImport, ADamagedFileStopsTheStartWithItsLineAndNothingIsImported) {
    testsupport::TempFolder folder;
    const std::string data = folder.path() + "data";
    ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
    auto files = olderFiles();
    // Adds a line that is well formed but names a field no mail has, so the import must check the
    // field names and not just the shape of the lines.
    files["mail.txt"] += "4.colour=red\n";
    for (const auto& [name, text] : files)
        ASSERT_TRUE(engine::Files::writeAll(data + "/" + name, text, 0600));
    {
        Hall hall(settingsFor(data));
        EXPECT_FALSE(hall.ok());
        // The mail has seven values and the encoded file one line more, so the added line is the
        // ninth. Only the start of the message is compared; more may follow it.
        EXPECT_EQ(hall.error().rfind(data + "/mail.txt line 9: \"4.colour\" is no field of a mail", 0), 0u)
            << hall.error();
    }
    // All the files are checked, not just the mail: those that read well must not have been
    // renamed before the damaged one was found.
    for (const auto& [name, text] : files)
        EXPECT_EQ(engine::Files::readFile(data + "/" + name), text) << name;
    // No database may stay behind either. The test above shows that files lying beside a filled
    // database are left alone, so a half-made one would keep the corrected files from being
    // imported.
    EXPECT_FALSE(engine::Files::readFile(data + "/" + HallStore::kFileName));
}

// A database as the hall of the older form left it: its accounts and rewards tables of that form,
// one account that turned a card on `cardDay`, and a rewards row whose tasks are `tasks`. The
// other kinds of record are not made yet, as on a start cut off before them.
bool writeOlderForm(const std::string& folder, uint32_t cardDay, const std::string& tasks) {
    // The hash and the tasks are put into the script between single quotes as they are, so neither
    // may contain a quote itself.
    const std::string hash = Accounts::hash(testserver::md5Hex("secret1"));
    // The accounts row is inserted without column names, so its values follow the order of the
    // table: after the empty linked field, 12 is the avatar and 3 the level. The rewards row works
    // the same way, with cardDay in the seventh place.
    const std::string script =
        "CREATE TABLE meta (kind TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES ('form', '1'), ('accounts', 'made'), ('rewards', 'made');"
        "CREATE TABLE accounts (key TEXT PRIMARY KEY, name TEXT NOT NULL, password TEXT NOT NULL, "
        "email TEXT NOT NULL, fullname TEXT NOT NULL, phone TEXT NOT NULL, "
        "free INTEGER NOT NULL CHECK (free BETWEEN 0 AND 4294967295), "
        "gold INTEGER NOT NULL CHECK (gold BETWEEN 0 AND 4294967295), checkpoint INTEGER NOT NULL, "
        "exchangeday INTEGER NOT NULL, exchanged INTEGER NOT NULL, birthday INTEGER NOT NULL, "
        "linked TEXT NOT NULL, avatar INTEGER NOT NULL, level INTEGER NOT NULL, vip INTEGER NOT NULL, "
        "gender INTEGER NOT NULL, playtime INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL, "
        "biggestwin INTEGER NOT NULL, scores TEXT NOT NULL);"
        "INSERT INTO accounts VALUES ('ann_player', 'Ann_Player', '" +
        hash +
        "', '', 'Ann', '', 123456, 789, 0, 0, 0, 0, '', 12, 3, 0, 1, 0, 0, 0, 0, '');"
        "CREATE TABLE rewards (account TEXT PRIMARY KEY, taskday INTEGER NOT NULL, tasks TEXT NOT NULL, "
        "turnday INTEGER NOT NULL, turns INTEGER NOT NULL, rolls INTEGER NOT NULL, cardday INTEGER NOT NULL, "
        "codes TEXT NOT NULL, items TEXT NOT NULL, claims INTEGER NOT NULL, history TEXT NOT NULL);"
        "INSERT INTO rewards VALUES ('ann_player', 0, '" +
        tasks + "', 0, 0, 0, " + std::to_string(cardDay) + ", 'WELCOME', '202', 0, '');";
    sqlite3* db = nullptr;
    // Each step runs only if the one before it worked, so the result is true only when the folder,
    // the database and the whole script are in place.
    const bool written = engine::Files::makeFolders(folder, 0700) &&
                         sqlite3_open_v2((folder + "/" + HallStore::kFileName).c_str(), &db,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs on every path: db is still null if the folder could not be made, and closing a null
    // handle does nothing, while a failed open may leave a handle that has to be released.
    sqlite3_close(db);
    return written;
}

std::vector<std::string> columnsOf(HallStore& store, const std::string& table) {
    // Sorted by name because a column added to an existing table may stand in another place than
    // in a table made new; only the set of columns has to agree.
    const std::string sql = "SELECT name FROM pragma_table_info('" + table + "') ORDER BY name";
    static std::map<std::string, std::string> kept;  // the store keeps its statements by address
    // emplace leaves an entry that is already there untouched, and a map does not move its
    // entries, so each table's query keeps one address through all calls.
    return column(store, kept.emplace(table, sql).first->second.c_str());
}

}  // namespace

TEST(HallStoreUpgrade, ADatabaseOfTheOlderFormGainsTheNewColumnsAndKeepsItsRows) {
    testsupport::TempFolder folder;
    constexpr int64_t kNoon = 1767268800;
    // The rewards' clock below stands still at kNoon, so a card day taken from the same second is
    // certain to be today for them.
    const uint32_t today = testserver::Events::dayOf(kNoon);
    const std::string data = folder.path() + "older";
    ASSERT_TRUE(writeOlderForm(data, today, "1"));
    {
        Accounts accounts(data);
        // The rewards are set up between opening the accounts and finishStart, so that their table
        // is brought up to date within the same start.
        testserver::HallRewards rewards(accounts, [] { return kNoon; });
        ASSERT_TRUE(accounts.finishStart()) << accounts.error();
        const testserver::Account& ann = *accounts.find("ann_player");
        EXPECT_TRUE(Accounts::matches(ann, testserver::md5Hex("secret1")));
        EXPECT_EQ(ann.freeBalance, 123456u);
        EXPECT_EQ(ann.goldBalance, 789u);
        EXPECT_EQ(ann.numbers.avatar, 12u);
        EXPECT_TRUE(ann.pinHash.empty());
        // Its one card of today is one of today's turns.
        EXPECT_EQ(rewards.cardTurnsLeft("ann_player"), testserver::HallRewards::kCardTurnsADay - 1);
        // Writes a field the older table had no column for. The accounts opened again further down
        // must read it back, which shows that the column exists in the file and not just in
        // memory.
        EXPECT_TRUE(accounts.update("ann_player", [](testserver::Account& a) { a.pinHash = "$argon2id$x"; }));
    }
    // The upgraded tables are those of a database made new, and the new fields are kept.
    Accounts fresh(folder.path() + "fresh", "demo-pass-1");
    ASSERT_TRUE(fresh.finishStart());
    Accounts upgraded(data);
    ASSERT_TRUE(upgraded.ok()) << upgraded.error();
    EXPECT_EQ(upgraded.find("ann_player")->pinHash, "$argon2id$x");
    // The older database had no receipts table at all, so this also covers a table that the
    // upgrade has to make, beside the two it has to extend.
    for (const char* table : {"accounts", "rewards", "receipts"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(columnsOf(upgraded.store(), table), columnsOf(fresh.store(), table));
        // The query gives no rows for a table that does not exist, so without this check a table
        // missing from both databases would pass as equal.
        EXPECT_FALSE(columnsOf(upgraded.store(), table).empty());
    }
    EXPECT_EQ(column(upgraded.store(), "SELECT value FROM meta WHERE kind = 'form'"),
              column(fresh.store(), "SELECT value FROM meta WHERE kind = 'form'"));
    // The codes and items are the older row's own; cardturns is new and is 1 because that row's
    // card day was today.
    EXPECT_EQ(column(upgraded.store(), "SELECT codes, items, cardturns FROM rewards"),
              (std::vector<std::string>{"WELCOME|202|1"}));
}

TEST(HallStoreUpgrade, AStartRefusedLeavesTheOlderFormAsItWas) {
    testsupport::TempFolder folder;
    const std::string data = folder.path() + "older";
    // The accounts are in order and only the tasks of the rewards row do not read, so the start
    // fails at the rewards, and whatever it did to the accounts table must be undone.
    ASSERT_TRUE(writeOlderForm(data, 0, "not a list"));
    {
        Hall hall(settingsFor(data));
        EXPECT_FALSE(hall.ok());
        EXPECT_NE(hall.error().find("rewards that do not read"), std::string::npos) << hall.error();
    }
    sqlite3* db = nullptr;
    // Opened directly and for reading only, because opening it through the hall's own classes
    // would start the upgrade again and change what is to be checked.
    ASSERT_EQ(
        sqlite3_open_v2((data + "/" + HallStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    std::string form, columns;
    sqlite3_exec(
        db, "SELECT value FROM meta WHERE kind = 'form'",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &form, nullptr);
    // group_concat gives one row even when no column matches, and its value is then null. That is
    // why this callback checks values[0] and the one before it does not.
    sqlite3_exec(
        db, "SELECT group_concat(name) FROM pragma_table_info('accounts') WHERE name = 'pin'",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &columns, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(form, "1");
    EXPECT_EQ(columns, "");
}

TEST(HallStoreBalances, AMoveIsStoredWholeOrNotAtAll) {
    testsupport::TempFolder folder;
    Accounts accounts(folder.path(), "demo-pass-1");
    ASSERT_EQ(accounts.addHashed("ann_player", Accounts::hash(testserver::md5Hex("secret1")), ""),
              Accounts::Added::Ok);
    ASSERT_TRUE(accounts.finishStart());
    // Both accounts begin with this much gold. The first move below takes start + 1 from the demo
    // account, one more than it has; start is widened to 64 bits there because negating an
    // unsigned 32-bit number would wrap. The credit is listed first, so there is already something
    // to undo when the debit is refused.
    const uint32_t start = Accounts::kStartGold;
    using Moved = Accounts::Moved;
    // More than the balance holds: refused inside the transaction, nothing moves.
    EXPECT_EQ(accounts.move({{"ann_player", 0, 1}, {Accounts::kDemoName, 0, -int64_t{start} - 1}}),
              Moved::TooLow);
    // The second side cannot be stored (as with a full disk): the first is undone with it.
    ASSERT_TRUE(
        accounts.store().exec("CREATE TEMP TRIGGER no_credit BEFORE UPDATE ON accounts "
                              "WHEN old.key = 'ann_player' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The debit comes first and is stored; then the trigger aborts the update of ann_player. A
    // temporary trigger belongs to the connection that made it, which is why it is set through
    // this object's own store.
    EXPECT_EQ(accounts.move({{Accounts::kDemoName, 0, -100}, {"ann_player", 0, 100}}), Moved::Failed);
    EXPECT_EQ(accounts.find(Accounts::kDemoName)->goldBalance, start);
    EXPECT_EQ(accounts.find("ann_player")->goldBalance, start);
    ASSERT_TRUE(accounts.store().exec("DROP TRIGGER no_credit"));
    // The two sides need not add up to zero: 100 leaves one account and 98 reaches the other. Only
    // the balances have to allow the move.
    EXPECT_EQ(accounts.move({{Accounts::kDemoName, 0, -100}, {"ann_player", 0, 98}}), Moved::Ok);
    // A second object reads the balances from the database, so these checks see what was stored
    // and not what the first object holds.
    Accounts stored(folder.path());
    EXPECT_EQ(stored.find(Accounts::kDemoName)->goldBalance, start - 100);
    EXPECT_EQ(stored.find("ann_player")->goldBalance, start + 98);
}
