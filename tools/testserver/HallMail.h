// The hall's mail: every player's inbox and sent box, kept in a table of the hall's database (a
// row per mail, found by its id, its receiver and its sender) so that mail survives a restart. Players are
// named by their keys (Accounts::keyOf). One mail is kept once, with the boxes that still hold it; it goes
// when neither does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/HallStore.h"

namespace testserver {

class Mailboxes {
public:
    static constexpr const char* kFileName = "mail.txt";
    static constexpr const char* kTable = "mail";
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

    // On the first start the mail of an older <folder>/mail.txt is imported (none yet is no
    // mail). A file that does not read back whole stops the start (HallStore::refuse names its
    // line) and is left as it is.
    explicit Mailboxes(HallStore& store);

    // Each change is one transaction of its row; 0 or false, with nothing changed, when it cannot
    // be stored.
    // The new mail's id.
    uint32_t deliver(const std::string& from, const std::string& to, const std::string& title,
                     const std::string& text, uint32_t date);
    // Takes the mail out of the player's boxes; false when neither holds it.
    bool remove(const std::string& key, uint32_t id, bool& stored);
    // Marks a mail of the player's inbox read; false when the inbox holds no such mail.
    bool markRead(const std::string& key, uint32_t id, bool& stored);

    // One page of the inbox or the sent box, newest first, and how many pages the box fills. Pages
    // count from 1, as the client asks for them; page 0 reads as page 1.
    std::vector<Mail> page(const std::string& key, bool sentBox, uint32_t page, uint32_t& pages) const;
    uint32_t unread(const std::string& key) const;
    // How many mails the player's inbox or sent box holds.
    uint32_t held(const std::string& key, bool sentBox) const;

private:
    // Reads the older file's text into `mails`.
    static bool load(const std::string& text, std::map<uint32_t, Mail>& mails, std::string& error);
    std::optional<Mail> find(uint32_t id) const;

    HallStore& m_store;
};

}  // namespace testserver
