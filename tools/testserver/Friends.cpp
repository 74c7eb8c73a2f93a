// One line per relation: the two keys with a tab between them, and "asked" (the first asked the
// second) or "friends".
#include "tools/testserver/Friends.h"

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"

namespace testserver {
namespace {

constexpr char kAsked[] = "asked";
constexpr char kFriends[] = "friends";

}  // namespace

Friends::Friends(const std::string& folder, const std::function<void(const std::string&)>& log) {
    m_path = datafiles::pathIn(folder, kFileName);
    std::string problem;
    const auto parse = [this](const std::string& text, std::string& error) { return load(text, error); };
    if (datafiles::load(m_path, parse, problem) != datafiles::Loaded::Refused)
        return;
    m_pairs.clear();
    m_refused = true;
    if (log)
        log(problem + "; the file is left as it is and the friends of this run are not stored");
}

bool Friends::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    for (const datafiles::Line& line : *lines) {
        const size_t tab = line.key.find('\t');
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
        if (isFriend)
            m_pairs[ordered(first, second)] = true;
        else
            m_pairs[Pair(first, second)] = false;
    }
    return true;
}

Friends::Pair Friends::ordered(const std::string& first, const std::string& second) {
    return first < second ? Pair(first, second) : Pair(second, first);
}

Friends::Relation Friends::between(const std::string& first, const std::string& second) const {
    auto both = m_pairs.find(ordered(first, second));
    if (both != m_pairs.end() && both->second)
        return Relation::Friends;
    auto asked = m_pairs.find(Pair(first, second));
    if (asked != m_pairs.end() && !asked->second)
        return Relation::Asked;
    auto askedBy = m_pairs.find(Pair(second, first));
    if (askedBy != m_pairs.end() && !askedBy->second)
        return Relation::AskedBy;
    return Relation::None;
}

bool Friends::change(const std::function<void()>& edit) {
    const std::map<Pair, bool> before = m_pairs;
    edit();
    if (m_refused)
        return true;
    std::map<std::string, std::string> values;
    for (const auto& [pair, isFriend] : m_pairs)
        values[pair.first + "\t" + pair.second] = isFriend ? kFriends : kAsked;
    if (engine::Files::writeAll(m_path, engine::Settings::encode(values), 0600))
        return true;
    m_pairs = before;
    return false;
}

bool Friends::ask(const std::string& asker, const std::string& asked) {
    return change([&] { m_pairs[Pair(asker, asked)] = false; });
}

bool Friends::befriend(const std::string& first, const std::string& second) {
    return change([&] {
        m_pairs.erase(Pair(first, second));
        m_pairs.erase(Pair(second, first));
        m_pairs[ordered(first, second)] = true;
    });
}

bool Friends::drop(const std::string& first, const std::string& second) {
    return change([&] {
        m_pairs.erase(Pair(first, second));
        m_pairs.erase(Pair(second, first));
    });
}

std::vector<Friends::Entry> Friends::of(const std::string& key) const {
    std::vector<Entry> requests, friends;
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
