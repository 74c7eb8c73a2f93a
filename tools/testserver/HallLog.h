// The hall program's log: one line per request, reply and push, gathered in a buffer of its own
// and written and flushed once a round; a line that a connection repeats is counted, not written
// again; a log file that grows past its bound is moved aside to FILE.1 and started afresh.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// How many connections HallLog finds without a walk of its entries.
inline constexpr size_t kRecentSlots = 64;

class HallLog {
public:
    // The size at which a log file is moved aside (the README names it).
    static constexpr long kRotateBytes = 64L * 1024 * 1024;

    // Writes to the stream (standard output, not rotated) or, with a path, to that file (mode 0600)
    // moved aside when it passes rotateBytes. ok() says whether the file could be opened.
    explicit HallLog(std::FILE* stream);
    explicit HallLog(const std::string& path, long rotateBytes = kRotateBytes);
    ~HallLog();
    HallLog(const HallLog&) = delete;
    HallLog& operator=(const HallLog&) = delete;

    bool ok() const { return m_file != nullptr; }
    // Lines before open() wait, so that the line naming the ports can come first: open() writes
    // firstLine (when not empty), then them.
    void open(const std::string& firstLine);
    // Any thread.
    void write(const std::string& line);
    // The connection numbered so has ended: what is kept of its lines goes, at the next flush once
    // a count of its repeats is written, so that a hall that runs for long does not grow.
    void ended(int connection);
    // Writes what repeats were counted and flushes the stream (once a round, at the end).
    void flush();
    // How many connections' lines are kept to count repeats against.
    size_t keptConnections() const;

private:
    struct Repeat {
        std::string last;
        std::string before;
        long count = 0;
        bool ended = false;  // its connection ended; it goes at the next flush
    };
    using Repeats = std::map<std::string, Repeat, std::less<>>;
    void writeLocked(const std::string& line);
    void put(std::string_view line);
    // Hands the gathered lines to the stream.
    void writeOut();
    // Removes the entry; the one after it.
    Repeats::iterator forget(Repeats::iterator entry);
    void putRepeat(const std::string& source, Repeat& repeat);
    void rotateIfLong();

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
    std::string m_path;
    long m_rotateBytes = 0;
    long m_written = 0;
    bool m_open = false;
    bool m_unflushed = false;
    std::vector<std::string> m_early;
    // By connection ("#12 ..." lines): its last two lines and how often one of them came again
    // since the count was last written.
    Repeats m_repeats;
    // The entries written lately, each in the slot its source takes (end() when none is).
    std::array<Repeats::iterator, kRecentSlots> m_recent;
    // How many of them hold a count not written yet.
    size_t m_counting = 0;
    std::string m_line;
    // The lines of this round, not handed to the stream yet.
    std::string m_buffer;
};

}  // namespace testserver
