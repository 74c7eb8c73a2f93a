// File access for the program: search paths for its resources, whole-file reads and writes, and
// the one writable folder where it keeps its own files.
#pragma once

#include <sys/types.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();

    // Search paths are kept ending in "/"; a relative name is looked up in them in order.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> searchPaths() const;

    // An absolute path passes through; a relative name becomes the first search path where it
    // exists; otherwise the name comes back unchanged.
    std::string fullPath(const std::string& name) const;
    // Looks the name up like fullPath(). Folders count.
    bool exists(const std::string& name) const;
    // The whole content of the file fullPath(name) names; nothing when it cannot be read.
    std::optional<std::string> readAll(const std::string& name) const;
    // The whole content of the file at `path`, taken as given; on failure errno tells why.
    static std::optional<std::string> readFile(const std::string& path);
    // Replaces the file at `path` (taken as given) atomically: the bytes go to a temporary file
    // in the same folder, which is then renamed over the old one, so a reader sees the old or
    // the new content, never a part. The file gets `mode`. False (and a log line) on failure.
    static bool writeAll(const std::string& path, const std::string& bytes, mode_t mode = 0644);

    // Creates the folder and any missing parents with `mode`; true when it exists afterwards.
    static bool makeFolders(const std::string& path, mode_t mode = 0700);

    // The program's name, set by the program at start-up: it names the default writable folder
    // and heads the settings file. Until it is set the name is "program".
    void setProgramName(const std::string& name);
    std::string programName() const;

    // The folder for the program's own files, always ending in "/", created 0700 when first
    // asked for. Default: $XDG_DATA_HOME/<program name>/, else ~/.local/share/<program name>/.
    std::string writableFolder();
    void setWritableFolder(const std::string& path);

    // No search paths, the default writable folder and program name.
    void reset();

private:
    Files() = default;
    static std::string withSlash(const std::string& path);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    std::string m_writableFolder;  // empty: the default, worked out when first asked for
    std::string m_programName;     // empty: not set
};

}  // namespace engine
