// Who is whose friend in the hall, and the friend requests that wait for an answer, kept in one
// file of the data folder. Players are named by their keys (Accounts::keyOf): accounts and
// residents alike.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

class Friends {
public:
    static constexpr const char* kFileName = "friends.txt";

    // Reads <folder>/friends.txt; none yet is no relation. A file that does not read back whole
    // is left as it is, with a log line: the hall starts without relations and keeps the ones of
    // this run in memory only.
    Friends(const std::string& folder, const std::function<void(const std::string&)>& log);

    enum class Relation {
        None,
        Asked,    // the first player asked the second
        AskedBy,  // the second player asked the first
        Friends,
    };
    Relation between(const std::string& first, const std::string& second) const;

    // Each change is written at once (0600); false, with nothing changed, when it cannot be.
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
    // Runs the edit and writes the file; undoes the edit when the file cannot be written.
    bool change(const std::function<void()>& edit);
    static Pair ordered(const std::string& first, const std::string& second);

    std::string m_path;
    std::map<Pair, bool> m_pairs;  // (asker, asked): false; (smaller key, larger key) of friends: true
    bool m_refused = false;        // the file did not read: it is never written over
};

}  // namespace testserver
