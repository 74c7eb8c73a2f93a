// Matching recorded messages against expectations, and building the server's writes.
#include "tools/testserver/Script.h"

#include <algorithm>
#include <cstdio>

namespace testserver {
namespace {

// Scripts are built from three pieces: a recorded message that is searched by tag, an expectation
// that gathers conditions through chained calls and tests them together, and an output that is a
// list of writes with gates. Recorded messages and expectations share one lookup, so both go by
// the first parameter with a tag.
const ReceivedParam* findParam(const Received& message, int32_t tag) {
    for (const ReceivedParam& p : message.params) {
        if (p.tag == tag)
            return &p;
    }
    return nullptr;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char pair[4];
    // The unsigned type matters: a negative char would be widened and print as FFFFFFFF instead of
    // FF.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), "%02X", c);
        out += pair;
    }
    return out;
}

const char* listenerName(Listener listener) {
    return listener == Listener::Lobby ? "lobby" : "game";
}

}  // namespace

bool Received::has(int32_t tag) const {
    return findParam(*this, tag) != nullptr;
}

// An empty value and a missing tag look alike here; has and find tell them apart.
std::string Received::value(int32_t tag) const {
    const ReceivedParam* p = findParam(*this, tag);
    return p ? p->value : std::string();
}

const std::string* Received::find(int32_t tag) const {
    const ReceivedParam* p = findParam(*this, tag);
    return p ? &p->value : nullptr;
}

std::string Received::describe() const {
    std::string out = "type " + std::to_string(type) + " on the " + listenerName(listener) + " port, tags";
    for (const ReceivedParam& p : params)
        out += " " + std::to_string(p.tag) + "=" + hex(p.value);
    return out;
}

Expect& Expect::has(int32_t tag) {
    m_tags.push_back(TagCheck{tag, false, std::string()});
    return *this;
}

// Checks add up, so two different values for one tag can never match.
Expect& Expect::value(int32_t tag, std::string bytes) {
    m_tags.push_back(TagCheck{tag, true, std::move(bytes)});
    return *this;
}

Expect& Expect::on(Listener listener) {
    m_anyListener = false;
    m_listener = listener;
    return *this;
}

// Parameters that no check names are ignored, and without checks the type and port decide.
bool Expect::matches(const Received& message) const {
    if (message.type != m_type || (!m_anyListener && message.listener != m_listener))
        return false;
    return std::all_of(m_tags.begin(), m_tags.end(), [&](const TagCheck& check) {
        const ReceivedParam* p = findParam(message, check.tag);
        return p && (!check.checkValue || p->value == check.value);
    });
}

std::string Expect::describe() const {
    std::string out = "type " + std::to_string(m_type);
    if (!m_anyListener)
        out += std::string(" on the ") + listenerName(m_listener) + " port";
    for (const TagCheck& check : m_tags) {
        out += " with tag " + std::to_string(check.tag);
        if (check.checkValue)
            out += "=" + hex(check.value);
    }
    return out;
}

Output Output::message(const Packet& packet, const BerForm& form) {
    return raw(writeBer(packet, form));
}

Output Output::raw(std::string bytes) {
    Output out;
    out.m_writes.push_back(Write{std::move(bytes), Ending::None, 0, std::string()});
    return out;
}

Output Output::split(const Packet& packet, const std::vector<size_t>& cuts, Pace pace) {
    std::string bytes = writeBer(packet);
    Output out;
    size_t from = 0;
    for (size_t cut : cuts) {
        // Skips cuts that would make an empty piece or go backwards. Ten bytes cut at 3, 3, 12 and
        // 7 leave as pieces of 3, 4 and 3 bytes.
        if (cut <= from || cut >= bytes.size())
            continue;
        out.m_writes.push_back(Write{bytes.substr(from, cut - from), Ending::None, 0, std::string()});
        from = cut;
    }
    out.m_writes.push_back(Write{bytes.substr(from), Ending::None, 0, std::string()});
    if (pace == Pace::OnePerPoll) {
        // The first piece goes at once. The server restarts its poll count for each write, so 1
        // means one more poll per piece, not a running total.
        for (size_t i = 1; i < out.m_writes.size(); ++i)
            out.m_writes[i].polls = 1;
    }
    return out;
}

Output Output::batch(const std::vector<Packet>& packets) {
    std::string bytes;
    for (const Packet& p : packets)
        bytes += writeBer(p);
    return raw(std::move(bytes));
}

Output Output::garbageThen(const std::string& garbage, const Packet& packet) {
    return raw(garbage + writeBer(packet));
}

// None would make an ordinary write of no bytes, so it is taken as an orderly close.
Output Output::close(Ending ending) {
    Output out;
    out.m_writes.push_back(
        Write{std::string(), ending == Ending::None ? Ending::Orderly : ending, 0, std::string()});
    return out;
}

// Needs at least one write, so it must come before takeWrites. Later writes wait behind the first,
// as the queue keeps its order.
Output& Output::afterPolls(int polls) {
    m_writes.front().polls = polls;
    return *this;
}

Output& Output::droppable() {
    for (Write& write : m_writes)
        write.droppable = true;
    return *this;
}

// Combined with afterPolls, both gates must be open before the write goes.
Output& Output::onTrigger(std::string name) {
    m_writes.front().trigger = std::move(name);
    return *this;
}

}  // namespace testserver
