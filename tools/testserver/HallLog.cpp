// The hall program's log.
#include "tools/testserver/HallLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>

namespace testserver {
namespace {

// A connection's lines begin with "#N "; the rest are the hall's own, counted together.
std::string_view sourceOf(std::string_view line) {
    if (line.empty() || line[0] != '#')
        return std::string_view();
    return line.substr(0, line.find(' '));
}

// The slot of HallLog's recent entries that a source takes.
size_t slotOf(std::string_view source) {
    size_t hash = 0;
    for (char c : source)
        hash = hash * 31 + static_cast<unsigned char>(c);
    return hash % kRecentSlots;
}

// The file for this user's eyes only, also when it was there before with wider rights.
std::FILE* openPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "a") : nullptr;
    if (!file)
        ::close(fd);
    return file;
}

}  // namespace

HallLog::HallLog(std::FILE* stream) : m_file(stream) {
    m_recent.fill(m_repeats.end());
}

HallLog::HallLog(const std::string& path, long rotateBytes)
    : m_ownsFile(true), m_path(path), m_rotateBytes(rotateBytes) {
    m_recent.fill(m_repeats.end());
    m_file = openPrivate(path);
    struct stat info {};
    if (m_file && ::fstat(::fileno(m_file), &info) == 0)
        m_written = static_cast<long>(info.st_size);
}

HallLog::~HallLog() {
    flush();
    if (m_ownsFile && m_file)
        std::fclose(m_file);
}

void HallLog::open(const std::string& firstLine) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        if (!firstLine.empty())
            put(firstLine);
        for (const std::string& line : m_early)
            writeLocked(line);
        m_early.clear();
    }
    flush();
}

void HallLog::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(line);
}

void HallLog::writeLocked(const std::string& line) {
    if (!m_open) {
        m_early.push_back(line);
        return;
    }
    // Every request and answer passes here: the source is found without a copy of it.
    const std::string_view source = sourceOf(line);
    // The connections written lately are found by a slot of their own, not by a walk of the map.
    Repeats::iterator& recent = m_recent[slotOf(source)];
    auto known = recent;
    if (known == m_repeats.end() || known->first != source) {
        known = m_repeats.find(source);
        if (known == m_repeats.end())
            known = m_repeats.emplace(std::string(source), Repeat()).first;
        recent = known;
    }
    Repeat& repeat = known->second;
    // A flood of one request alternates its line with its answer's: both count as repeats.
    if (line == repeat.last || line == repeat.before) {
        if (repeat.count++ == 0)
            ++m_counting;
        return;
    }
    putRepeat(known->first, repeat);
    // The older line's buffer takes the new one, so a connection's lines reuse their storage.
    repeat.before.swap(repeat.last);
    repeat.last.assign(line);
    put(line);
}

void HallLog::ended(int connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto known = m_repeats.find("#" + std::to_string(connection));
    if (known == m_repeats.end())
        return;
    // A count not written yet keeps its place among the others' at the flush.
    if (known->second.count > 0) {
        known->second.ended = true;
        return;
    }
    forget(known);
}

void HallLog::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file)
        return;
    // Most rounds counted nothing, and the connections seen are not walked for them. An ended
    // connection always holds a count, so every one of them is met here.
    for (auto it = m_repeats.begin(); m_counting > 0 && it != m_repeats.end();) {
        putRepeat(it->first, it->second);
        if (!it->second.ended) {
            ++it;
            continue;
        }
        it = forget(it);
    }
    if (m_unflushed) {
        writeOut();
        std::fflush(m_file);
    }
    m_unflushed = false;
}

HallLog::Repeats::iterator HallLog::forget(Repeats::iterator entry) {
    Repeats::iterator& recent = m_recent[slotOf(entry->first)];
    if (recent == entry)
        recent = m_repeats.end();
    return m_repeats.erase(entry);
}

size_t HallLog::keptConnections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repeats.size();
}

void HallLog::put(std::string_view line) {
    if (!m_file)
        return;
    m_buffer.append(line).push_back('\n');
    m_written += static_cast<long>(line.size()) + 1;
    m_unflushed = true;
    rotateIfLong();
}

void HallLog::writeOut() {
    if (m_file && !m_buffer.empty())
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
    m_buffer.clear();
}

void HallLog::putRepeat(const std::string& source, Repeat& repeat) {
    if (repeat.count == 0)
        return;
    const long count = repeat.count;
    repeat.count = 0;
    --m_counting;
    // Written once a round for each connection that repeated itself: built in a kept buffer.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof(digits), count).ptr;
    m_line.clear();
    if (!source.empty())
        m_line.append(source).push_back(' ');
    m_line.append("(its last lines came again ").append(digits, static_cast<size_t>(end - digits));
    m_line.append(count == 1 ? " time)" : " times)");
    put(m_line);
}

void HallLog::rotateIfLong() {
    if (!m_ownsFile || m_rotateBytes <= 0 || m_written < m_rotateBytes)
        return;
    writeOut();
    std::fclose(m_file);
    std::rename(m_path.c_str(), (m_path + ".1").c_str());
    m_file = openPrivate(m_path);
    m_written = 0;
    m_unflushed = false;
}

}  // namespace testserver
