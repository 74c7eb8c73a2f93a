// Files: POSIX calls, so that modes and the atomic replace are exactly what we ask for.
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {
// Turns names into paths, reads and replaces whole files and creates folders. A relative name goes
// through fullPath(), which probes the search folders, and the result goes to readFile(); writes
// use their path as given. Search paths, writable folder and program name share one non-recursive
// mutex, so a method holding it must not call another that locks it. writableFolder() works out
// its default on first use and keeps it, so the program name has to be set earlier to count.
bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool pathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// write() may take fewer bytes than asked, so `done` moves on by what was taken: of 10 bytes, a
// first write of 6 leaves 4 to send from offset 6. Empty content succeeds at once.
bool writeFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

const char kUnnamed[] = "program";

std::string defaultWritableFolder(const std::string& name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (xdg && isAbsolute(xdg))
        return std::string(xdg) + "/" + name + "/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/" + name + "/";
    return "/tmp/" + name + "/";
}
}  // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

std::string Files::withSlash(const std::string& path) {
    // An empty path stays empty, because a slash would turn it into the root folder. As a search
    // path it then means the current folder.
    if (path.empty() || path.back() == '/')
        return path;
    return path + "/";
}

void Files::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.push_back(withSlash(path));
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const auto& path : paths)
        m_searchPaths.push_back(withSlash(path));
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty() || isAbsolute(name))
        return name;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first hit wins: with "a/" before "b/" and x.png in both, the result is "a/x.png".
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + name;
        if (pathExists(candidate))
            return candidate;
    }
    return name;
}

bool Files::exists(const std::string& name) const {
    return !name.empty() && pathExists(fullPath(name));
}

std::optional<std::string> Files::readAll(const std::string& name) const {
    if (name.empty())
        return std::nullopt;
    return readFile(fullPath(name));
}

std::optional<std::string> Files::readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close() may overwrite errno, which the caller reads to learn why the read failed.
            int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool Files::writeAll(const std::string& path, const std::string& bytes, mode_t mode) {
    if (path.empty() || path.back() == '/')
        return false;
    // A unique name beside the target keeps the rename on one file system.
    std::string temp = path + ".XXXXXX";
    // mkstemp() replaces the six X's inside `temp` itself, so rename() and unlink() below use the
    // real name.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::print("[files] cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp() creates the file with 0600, and fchmod() sets the wanted mode untouched by the
    // umask. The fsync() comes before the rename, or a power loss could leave the final name on
    // incomplete content.
    bool ok = ::fchmod(fd, mode) == 0 && writeFully(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failure; with `ok` first the descriptor
    // would leak.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    Log::print("[files] cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
}

bool Files::makeFolders(const std::string& path, mode_t mode) {
    if (path.empty())
        return false;
    // Creates each prefix in turn, parents first: "/a/b" gives "" (skipped), "/a", then "/a/b".
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        partial = path.substr(0, slash);
        // Another process may create the folder between the check and mkdir(), so EEXIST is no
        // failure.
        if (!partial.empty() && !pathExists(partial) && ::mkdir(partial.c_str(), mode) != 0 &&
            errno != EEXIST) {
            Log::print("[files] cannot create %s: %s\n", partial.c_str(), std::strerror(errno));
            return false;
        }
        start = slash + 1;
    }
    // An existing plain file also passes the loop, so the last check asks for a real folder.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Files::setProgramName(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_programName = name;
}

std::string Files::programName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_programName.empty() ? kUnnamed : m_programName;
}

std::string Files::writableFolder() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_writableFolder.empty())
        m_writableFolder = defaultWritableFolder(m_programName.empty() ? kUnnamed : m_programName);
    // makeFolders() takes no lock, so it can run while the mutex is held. It runs on each call,
    // which brings back a folder deleted meanwhile.
    makeFolders(m_writableFolder, 0700);
    return m_writableFolder;
}

void Files::setWritableFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writableFolder = withSlash(path);
}

void Files::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    m_writableFolder.clear();
    m_programName.clear();
}

}  // namespace engine
