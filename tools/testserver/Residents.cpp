// The roster is drawn from a fixed seed, so that every first run makes the same residents and
// tests know them; the database keeps a row each, in the roster's order (the older file kept them
// in the accounts' "<field>:<name key>" form).
#include "tools/testserver/Residents.h"

#include <cstdio>
#include <map>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/HallCatalogue.h"

namespace testserver {
namespace {

// A small generator of our own, so that the roster does not depend on the standard library's.
class Draw {
public:
    // A xorshift step: each number is the whole state, so a draw added, removed or moved changes
    // what follows it.
    uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // From `low` to `high`, both included.
    uint32_t between(uint32_t low, uint32_t high) { return low + next() % (high - low + 1); }

private:
    // Must not be zero: the shifts and XORs would then yield zero for ever. Another seed makes
    // another roster.
    uint32_t m_state = 0x7ab1e5u;
};

// The lengths and order of these lists are part of the roster too, since a name is picked by a
// remainder.
const char* const kFamilyNames[] = {"Nguyễn", "Trần", "Lê",  "Phạm", "Hoàng", "Huỳnh", "Phan",  "Vũ",
                                    "Võ",     "Đặng", "Bùi", "Đỗ",   "Hồ",    "Ngô",   "Dương", "Lý"};
const char* const kMaleMiddle[] = {"Văn", "Minh", "Đức", "Quang", "Hữu", "Thành"};
const char* const kFemaleMiddle[] = {"Thị", "Ngọc", "Thu", "Thanh", "Kim", "Mỹ"};
const char* const kMaleNames[] = {"An",  "Bình",  "Cường", "Dũng", "Hải", "Hùng", "Khánh", "Long",
                                  "Nam", "Phong", "Phúc",  "Quân", "Sơn", "Tuấn", "Việt",  "Toàn"};
const char* const kFemaleNames[] = {"Hà",    "Hạnh", "Hương", "Lan",  "Linh", "Mai",  "Nga",   "Thảo",
                                    "Trang", "Yến",  "Vy",    "Ngân", "Châu", "Diệp", "Quyên", "Hoa"};

// N comes from the array itself, so the index stays in range when a list grows.
template <size_t N>
const char* pick(Draw& draw, const char* const (&names)[N]) {
    return names[draw.next() % N];
}

// Gives the place to write to, or null when the name is no text field, so that load can try the
// next kind of field.
std::string* textField(Resident& resident, const std::string& name) {
    if (name == "name")
        return &resident.name;
    if (name == "fullname")
        return &resident.fullName;
    return nullptr;
}

uint32_t* balanceField(Resident& resident, const std::string& name) {
    if (name == "free")
        return &resident.freeBalance;
    if (name == "gold")
        return &resident.goldBalance;
    return nullptr;
}

}  // namespace

// Residents share one generator, so a game added to the catalogue also shifts the draws of the
// residents after the first.
std::vector<Resident> Residents::roster() {
    Draw draw;
    std::vector<Resident> residents;
    for (int i = 1; i <= kCount; ++i) {
        Resident resident;
        char name[16];
        // Two digits with a leading zero make the names sort in roster order: "resident02" comes
        // before "resident10". The longest, "resident60", takes 11 of the 16 bytes with its final
        // zero.
        std::snprintf(name, sizeof(name), "resident%02d", i);
        resident.name = name;
        // This one draw settles the gender field and both name lists, so that they agree.
        const bool male = draw.next() % 2 == 0;
        resident.fullName = std::string(pick(draw, kFamilyNames)) + " " +
                            (male ? pick(draw, kMaleMiddle) : pick(draw, kFemaleMiddle)) + " " +
                            (male ? pick(draw, kMaleNames) : pick(draw, kFemaleNames));
        PlayerNumbers& numbers = resident.numbers;
        numbers.gender = male ? 1 : 0;
        numbers.avatar = draw.between(1, 12);
        numbers.level = draw.between(1, 60);
        numbers.vipLevel = draw.between(0, 6);
        // Whole thousands, from 10,000 to 50,000,000, well within 32 bits.
        resident.freeBalance = draw.between(10, 50000) * 1000;
        resident.goldBalance = draw.between(0, 200000);
        numbers.playTime = draw.between(600, 2000000);
        numbers.wins = draw.between(0, 5000);
        numbers.losses = draw.between(0, 5000);
        numbers.biggestWin = draw.between(1, 5000) * 1000;
        for (const GameInfo& game : HallCatalogue::games())
            numbers.scores[game.id] = draw.between(0, 20000);
        residents.push_back(resident);
    }
    return residents;
}

// When the store is not ok, the roster stays empty. A table already made is the only source: rows
// that do not read refuse the start, and no new roster is drawn over them.
Residents::Residents(HallStore& store) {
    if (!store.ok())
        return;
    if (store.made(kTable)) {
        if (!readRows(store))
            store.refuse(
                "the database " + store.path() +
                " holds residents that do not read; the hall does not start and leaves the file as it is");
        return;
    }
    // The method is called through this because the parameter of the same name hides it.
    store.firstStart(
        kTable, kFileName, [this](const std::string& text, std::string& error) { return load(text, error); },
        [this] { m_residents = roster(); }, [this, &store] { return this->store(store); });
}

// Rows are appended as they pass, so after a failure the ones before the bad row remain in
// m_residents. A table without rows reads as an empty roster, not as a failure.
bool Residents::readRows(HallStore& store) {
    std::vector<HallStore::Row> rows;
    // readRows relies on this order: five columns of the resident's own at 0 to 4, then the
    // numbers from 5 on. The sort by position restores the order in which store wrote them.
    static const std::string kSelect = std::string("SELECT key, name, fullname, free, gold, ") +
                                       kNumberColumns + " FROM residents ORDER BY position";
    if (!store.query(kSelect.c_str(), {}, rows))
        return false;
    for (const HallStore::Row& row : rows) {
        Resident resident;
        resident.name = HallStore::text(row[1]);
        resident.fullName = HallStore::text(row[2]);
        const int64_t free = HallStore::number(row[3]);
        const int64_t gold = HallStore::number(row[4]);
        // The balances are checked as 64-bit values before they are narrowed: 4294967296 would
        // otherwise turn into 0. The key must be the one the name gives, since find compares such
        // keys.
        if (resident.name.empty() || Accounts::keyOf(resident.name) != HallStore::text(row[0]) ||
            resident.fullName.empty() || free < 0 || free > 0xFFFFFFFFll || gold < 0 || gold > 0xFFFFFFFFll ||
            !readNumberColumns(resident.numbers, row, 5))
            return false;
        resident.freeBalance = static_cast<uint32_t>(free);
        resident.goldBalance = static_cast<uint32_t>(gold);
        m_residents.push_back(resident);
    }
    return true;
}

// A resident's fields may stand anywhere in the file, so they are gathered by key first and
// checked for completeness after the last line. The map's key order becomes the roster's order.
bool Residents::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    std::map<std::string, Resident> byKey;
    // Returns false so that a caller can set the error and leave in one statement.
    const auto damaged = [&error](const datafiles::Line& line, const std::string& what) {
        error = "line " + std::to_string(line.number) + ": " + what;
        return false;
    };
    for (const datafiles::Line& line : *lines) {
        // The first colon splits the key: "score3:resident01" is field "score3" of "resident01". A
        // missing colon, or nothing on either side of it, is refused.
        const size_t colon = line.key.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == line.key.size())
            return damaged(line, "\"" + datafiles::printable(line.key) + "\" names no resident");
        const std::string field = line.key.substr(0, colon);
        const std::string key = line.key.substr(colon + 1);
        // The first mention of a key creates its resident. A stray "gold:resident99" with no name
        // beside it is caught by the check after the loop.
        Resident& resident = byKey[key];
        if (std::string* text = textField(resident, field)) {
            *text = line.value;
        } else if (uint32_t* balance = balanceField(resident, field)) {
            if (!datafiles::number(line.value, *balance))
                return damaged(line, "\"" + datafiles::printable(line.value) + "\" is no balance");
        } else if (readNumberField(resident.numbers, field, line.value) != NumberField::Read) {
            return damaged(line, "\"" + datafiles::printable(field) + "=" + datafiles::printable(line.value) +
                                     "\" is no field of a resident");
        }
    }
    if (byKey.empty()) {
        error = "the file holds no resident";
        return false;
    }
    // Only the name and full name are required; a number the file leaves out keeps its default,
    // such as level 1.
    for (const auto& [key, resident] : byKey) {
        if (resident.name.empty() || Accounts::keyOf(resident.name) != key || resident.fullName.empty()) {
            error = "the resident \"" + datafiles::printable(key) + "\" has no name or full name";
            return false;
        }
        m_residents.push_back(resident);
    }
    return true;
}

// Stops at the first row that fails; rows written before it are not undone here.
bool Residents::store(HallStore& store) const {
    int64_t position = 0;
    for (const Resident& resident : m_residents) {
        HallStore::Row row = {Accounts::keyOf(resident.name),
                              position++,
                              resident.name,
                              resident.fullName,
                              int64_t{resident.freeBalance},
                              int64_t{resident.goldBalance}};
        // Adds nine values to the six above, which makes the fifteen placeholders, in the order of
        // the column list.
        appendNumberColumns(resident.numbers, row);
        if (!store.exec(
                "INSERT OR REPLACE INTO residents (key, position, name, fullname, free, gold, avatar, "
                "level, vip, gender, playtime, wins, losses, biggestwin, scores) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                row))
            return false;
    }
    return true;
}

// Compares keys rather than names, so spellings with the same key find the same resident. The
// pointer leads into m_residents and does not outlive a leaveOut.
const Resident* Residents::find(const std::string& name) const {
    const std::string key = Accounts::keyOf(name);
    for (const Resident& resident : m_residents) {
        if (Accounts::keyOf(resident.name) == key)
            return &resident;
    }
    return nullptr;
}

// Changes the roster in memory only: the database keeps the rows, so a later start reads these
// residents again and they have to be left out again. Those kept stay in order.
std::vector<std::string> Residents::leaveOut(const std::function<bool(const std::string&)>& taken) {
    std::vector<std::string> names;
    std::vector<Resident> kept;
    for (Resident& resident : m_residents) {
        if (taken(resident.name))
            names.push_back(resident.name);
        else
            kept.push_back(std::move(resident));
    }
    m_residents = std::move(kept);
    return names;
}

}  // namespace testserver
