// The hall program's log.
#include "tools/testserver/HallLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace testserver {
namespace {

// A connection's lines begin with "#N "; the rest are the hall's own, counted together.
std::string sourceOf(const std::string& line) {
    if (line.empty() || line[0] != '#')
        return std::string();
    const size_t space = line.find(' ');
    return line.substr(0, space);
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

HallLog::HallLog(std::FILE* stream) : m_file(stream) {}

HallLog::HallLog(const std::string& path, long rotateBytes)
    : m_ownsFile(true), m_path(path), m_rotateBytes(rotateBytes) {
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
    Repeat& repeat = m_repeats[sourceOf(line)];
    // A flood of one request alternates its line with its answer's: both count as repeats.
    if (line == repeat.last || line == repeat.before) {
        ++repeat.count;
        return;
    }
    putRepeat(sourceOf(line), repeat);
    repeat.before = repeat.last;
    repeat.last = line;
    put(line);
}

void HallLog::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file)
        return;
    for (auto& [source, repeat] : m_repeats)
        putRepeat(source, repeat);
    if (m_unflushed)
        std::fflush(m_file);
    m_unflushed = false;
}

void HallLog::put(const std::string& line) {
    if (!m_file)
        return;
    std::fprintf(m_file, "%s\n", line.c_str());
    m_written += static_cast<long>(line.size()) + 1;
    m_unflushed = true;
    rotateIfLong();
}

void HallLog::putRepeat(const std::string& source, Repeat& repeat) {
    if (repeat.count == 0)
        return;
    const long count = repeat.count;
    repeat.count = 0;
    put((source.empty() ? std::string() : source + " ") + "(its last lines came again " +
        std::to_string(count) + (count == 1 ? " time)" : " times)"));
}

void HallLog::rotateIfLong() {
    if (!m_ownsFile || m_rotateBytes <= 0 || m_written < m_rotateBytes)
        return;
    std::fclose(m_file);
    std::rename(m_path.c_str(), (m_path + ".1").c_str());
    m_file = openPrivate(m_path);
    m_written = 0;
    m_unflushed = false;
}

}  // namespace testserver
