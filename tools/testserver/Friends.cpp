// One row per relation: the two keys and whether they are friends (else the first asked the
// second). The older file held one line per relation: the two keys with a tab between them, and
// "asked" or "friends".
#include "tools/testserver/Friends.h"

#include "tools/testserver/DataFiles.h"

namespace testserver {
namespace {

// The two words an imported line may have as its value; load() refuses others.
constexpr char kAsked[] = "asked";
constexpr char kFriends[] = "friends";

}  // namespace

Friends::Friends(HallStore& store) : m_store(store) {
    if (!m_store.ok())
        return;
    if (!m_store.made(kTable)) {
        // The import fills m_pairs through load(), and the last callback then writes those pairs
        // as rows. The empty argument is the place of the defaults: a hall without an older file
        // begins with no relations, and the loop has nothing to store.
        m_store.firstStart(
            kTable, kFileName,
            [this](const std::string& text, std::string& error) { return load(text, error); }, {},
            [this] {
                for (const auto& [pair, isFriend] : m_pairs) {
                    if (!m_store.exec("INSERT INTO friends (first, second, friends) VALUES (?, ?, ?)",
                                      {pair.first, pair.second, int64_t{isFriend ? 1 : 0}}))
                        return false;
                }
                return true;
            });
        return;
    }
    std::vector<HallStore::Row> rows;
    if (!m_store.query("SELECT first, second, friends FROM friends", {}, rows)) {
        // The start is stopped rather than continued with an empty map, which would show every
        // player without friends or requests.
        m_store.refuse("cannot read the friends of " + m_store.path());
        return;
    }
    for (const HallStore::Row& row : rows)
        m_pairs[Pair(HallStore::text(row[0]), HallStore::text(row[1]))] = HallStore::number(row[2]) != 0;
}

bool Friends::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    for (const datafiles::Line& line : *lines) {
        const size_t tab = line.key.find('\t');
        // The key must be two names that are not empty with exactly one tab between them. The tab
        // may not be the first or last character, and a second tab is refused because it would be
        // unclear where the first name ends.
        const bool twoKeys = tab != std::string::npos && tab > 0 && tab + 1 < line.key.size() &&
                             line.key.find('\t', tab + 1) == std::string::npos;
        const bool isFriend = line.value == kFriends;
        if (!twoKeys || (!isFriend && line.value != kAsked) ||
            line.key.substr(0, tab) == line.key.substr(tab + 1)) {
            error = "line " + std::to_string(line.number) + ": \"" + datafiles::printable(line.key) + "=" +
                    datafiles::printable(line.value) + "\" is no relation of two players";
            return false;
        }
        const std::string first = line.key.substr(0, tab);
        const std::string second = line.key.substr(tab + 1);
        // A friendship has no direction, so it is filed under the ordered pair whichever way round
        // the line names the two. A request keeps its direction, asker first.
        if (isFriend)
            m_pairs[ordered(first, second)] = true;
        else
            m_pairs[Pair(first, second)] = false;
    }
    return true;
}

Friends::Pair Friends::ordered(const std::string& first, const std::string& second) {
    // Gives a friendship one place in the map and the table: ("b", "a") and ("a", "b") both become
    // ("a", "b").
    return first < second ? Pair(first, second) : Pair(second, first);
}

Friends::Relation Friends::between(const std::string& first, const std::string& second) const {
    auto both = m_pairs.find(ordered(first, second));
    // Finding the ordered pair is not enough: it may also be a request, when the asker's key is
    // the smaller one. The value tells them apart.
    if (both != m_pairs.end() && both->second)
        return Relation::Friends;
    // The requests are looked up by direction. When each has asked the other, the answer is Asked
    // for both, as this direction is tried first.
    auto asked = m_pairs.find(Pair(first, second));
    if (asked != m_pairs.end() && !asked->second)
        return Relation::Asked;
    auto askedBy = m_pairs.find(Pair(second, first));
    if (askedBy != m_pairs.end() && !askedBy->second)
        return Relation::AskedBy;
    return Relation::None;
}

bool Friends::change(const std::string& first, const std::string& second,
                     const std::optional<std::pair<Pair, bool>>& kept) {
    const bool stored = m_store.transaction([&] {
        // Both directions are deleted, since a request may have been made either way, or both
        // ways, and the new row must be the only one of the two players.
        const char* drop =
            "DELETE FROM friends WHERE (first = ? AND second = ?) OR (first = ? AND second = ?)";
        if (!m_store.exec(drop, {first, second, second, first}))
            return false;
        return !kept || m_store.exec("INSERT INTO friends (first, second, friends) VALUES (?, ?, ?)",
                                     {kept->first.first, kept->first.second, int64_t{kept->second ? 1 : 0}});
    });
    // Memory follows the database: the map changes only after the transaction went through, so a
    // failure leaves the two in agreement.
    if (!stored)
        return false;
    m_pairs.erase(Pair(first, second));
    m_pairs.erase(Pair(second, first));
    if (kept)
        m_pairs[kept->first] = kept->second;
    return true;
}

bool Friends::ask(const std::string& asker, const std::string& asked) {
    if (!m_store.transaction([&] {
            // Writes the row of this direction only and does not look at what stands between the
            // two, so that is for the caller to check with between() first. A repeated request
            // replaces its own row.
            return m_store.exec("INSERT OR REPLACE INTO friends (first, second, friends) VALUES (?, ?, 0)",
                                {asker, asked});
        }))
        return false;
    m_pairs[Pair(asker, asked)] = false;
    return true;
}

bool Friends::befriend(const std::string& first, const std::string& second) {
    return change(first, second, std::make_pair(ordered(first, second), true));
}

bool Friends::drop(const std::string& first, const std::string& second) {
    return change(first, second, std::nullopt);
}

std::vector<Friends::Entry> Friends::of(const std::string& key) const {
    std::vector<Entry> requests, friends;
    // One pass sorts the relations into two lists; requests the player sent himself are in
    // neither. The map's order leaves friends sorted by the other key: for "c", the pair ("a",
    // "c") comes before ("c", "e"), which gives "a", then "e".
    for (const auto& [pair, isFriend] : m_pairs) {
        if (isFriend && (pair.first == key || pair.second == key))
            friends.push_back(Entry{pair.first == key ? pair.second : pair.first, true});
        else if (!isFriend && pair.second == key)
            requests.push_back(Entry{pair.first, false});
    }
    requests.insert(requests.end(), friends.begin(), friends.end());
    return requests;
}

}  // namespace testserver
