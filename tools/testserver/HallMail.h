// The hall's mail: every player's inbox and sent box, kept in one file of the data folder so that
// mail survives a restart. Players are named by their keys (Accounts::keyOf). One mail is kept
// once, with the boxes that still hold it; it goes when neither does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testserver {

class Mailboxes {
public:
    static constexpr const char* kFileName = "mail.txt";
    static constexpr uint32_t kPerPage = 10;

    struct Mail {
        uint32_t id = 0;
        std::string from;  // keys
        std::string to;
        std::string title;
        std::string text;
        uint32_t date = 0;  // seconds since 1970
        bool read = false;
        bool inInbox = true;  // still in the receiver's inbox
        bool inSent = true;   // still in the sender's sent box
    };

    // Reads <folder>/mail.txt; none yet is no mail. A file that does not read back whole is left
    // as it is, with a log line: the hall starts without mail and keeps this run's in memory only.
    Mailboxes(const std::string& folder, const std::function<void(const std::string&)>& log);

    // Each change is written at once (0600); 0 or false, with nothing changed, when it cannot be.
    // The new mail's id.
    uint32_t deliver(const std::string& from, const std::string& to, const std::string& title,
                     const std::string& text, uint32_t date);
    // Takes the mail out of the player's boxes; false when neither holds it.
    bool remove(const std::string& key, uint32_t id, bool& stored);
    // Marks a mail of the player's inbox read; false when the inbox holds no such mail.
    bool markRead(const std::string& key, uint32_t id, bool& stored);

    // One page of the inbox or the sent box, newest first, and how many pages the box fills.
    std::vector<Mail> page(const std::string& key, bool sentBox, uint32_t page, uint32_t& pages) const;
    uint32_t unread(const std::string& key) const;

private:
    bool load(const std::string& text, std::string& error);
    // Runs the edit and writes the file; undoes the edit when the file cannot be written.
    bool change(const std::function<void()>& edit);

    std::string m_path;
    std::map<uint32_t, Mail> m_mails;  // by id, so in order of arrival
    uint32_t m_nextId = 1;
    bool m_refused = false;  // the file did not read: it is never written over
};

}  // namespace testserver
