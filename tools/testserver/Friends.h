// Who is whose friend in the hall, and the friend requests that wait for an answer, kept in a
// table of the hall's database, a row per pair. Players are named by their keys (Accounts::keyOf): accounts
// and residents alike.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/HallStore.h"

namespace testserver {

class Friends {
public:
    static constexpr const char* kFileName = "friends.txt";
    static constexpr const char* kTable = "friends";

    // Reads the relations from the database; on the first start those of an older
    // <folder>/friends.txt are imported (none yet is no relation). A file that does not read back
    // whole stops the start (HallStore::refuse names its line) and is left as it is.
    explicit Friends(HallStore& store);

    enum class Relation {
        None,
        Asked,    // the first player asked the second
        AskedBy,  // the second player asked the first
        Friends,
    };
    Relation between(const std::string& first, const std::string& second) const;

    // Each change is one transaction of the rows it touches; false, with nothing changed, when it
    // cannot be stored.
    bool ask(const std::string& asker, const std::string& asked);
    // Makes the two friends, in place of any request between them.
    bool befriend(const std::string& first, const std::string& second);
    // Ends any relation between the two, friendship or request.
    bool drop(const std::string& first, const std::string& second);

    struct Entry {
        std::string key;
        bool isFriend = false;  // false: a request that waits for the player's answer
    };
    // The requests that wait for the player's answer, then the player's friends; each by key.
    std::vector<Entry> of(const std::string& key) const;

private:
    using Pair = std::pair<std::string, std::string>;
    bool load(const std::string& text, std::string& error);
    // Drops any row of the two and, unless `kept` is empty, stores that one; then the same in memory.
    bool change(const std::string& first, const std::string& second,
                const std::optional<std::pair<Pair, bool>>& kept);
    static Pair ordered(const std::string& first, const std::string& second);

    HallStore& m_store;
    std::map<Pair, bool> m_pairs;  // (asker, asked): false; (smaller key, larger key) of friends: true
};

}  // namespace testserver
