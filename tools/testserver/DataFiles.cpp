// The data files' line form and reading.
#include "tools/testserver/DataFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Files.h"
#include "engine/Settings.h"

namespace testserver {
namespace datafiles {

std::string pathIn(const std::string& folder, const std::string& name) {
    // A slash is put in only between a folder that is named and does not end in one: "data" and
    // "a.txt" give "data/a.txt", and "data/" gives the same. An empty folder leaves the bare name,
    // where a leading slash would point at the root.
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
}

bool isKeyValueLine(const std::string& line) {
    bool separator = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            // Stepping over the character after a backslash keeps an escaped "=" from counting as
            // the separator: a\=b alone is refused, a\=b=c is accepted. A backslash at the very
            // end has nothing to escape.
            if (++i == line.size())
                return false;
        } else if (line[i] == '=') {
            separator = true;
        }
    }
    return separator;
}

std::string printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 40))
        out += c >= 0x20 && c < 0x7f ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

bool number(const std::string& text, uint32_t& out) {
    // Ten digits at most keep strtoull far from overflow, so the range can be judged on the 64-bit
    // value afterwards. `out` is written even when that check fails: "4294967296" returns false
    // and leaves 0 there, so callers go by the result.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    out = static_cast<uint32_t>(value);
    return value <= 0xFFFFFFFFull;
}

std::optional<std::vector<Line>> readLines(const std::string& text, std::string& error) {
    std::vector<Line> lines;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        ++lineNumber;
        // Refused even when the last line would read well, since a number cut short still looks
        // like a number. An empty text has no line to cut and gives an empty list.
        if (end == std::string::npos) {
            error =
                "line " + std::to_string(lineNumber) + " is cut off (the file does not end with a line end)";
            return std::nullopt;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (!isKeyValueLine(line)) {
            error = "line " + std::to_string(lineNumber) + ": \"" + printable(line) +
                    "\" is no \"key=value\" line";
            return std::nullopt;
        }
        // The pair is copied out, not bound by reference, so it does not depend on the decoded
        // result after this statement. The check above comes first because begin() may be followed
        // only when the line yields an entry.
        const auto [key, value] = *engine::Settings::decode(line).begin();
        lines.push_back(Line{lineNumber, key, value});
    }
    return lines;
}

Loaded load(const std::string& path,
            const std::function<bool(const std::string& text, std::string& error)>& parse,
            std::string& problem) {
    auto text = engine::Files::readFile(path);
    if (!text) {
        // errno still tells of the failed read only while no other call comes between.
        if (errno == ENOENT)
            return Loaded::Missing;
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return Loaded::Refused;
    }
    std::string error;
    if (parse(*text, error))
        return Loaded::Read;
    problem = path + " " + error;
    return Loaded::Refused;
}

void loadOrUseDefaults(const std::string& path,
                       const std::function<bool(const std::string& text, std::string& error)>& parse,
                       const std::function<std::string()>& useDefaults, const std::string& defaultsName,
                       const std::function<void(const std::string&)>& log) {
    std::string problem;
    const Loaded loaded = load(path, parse, problem);
    if (loaded == Loaded::Read)
        return;
    const std::string text = useDefaults();
    if (loaded == Loaded::Refused)
        problem += "; the file is left as it is and the hall runs " + defaultsName;
    else if (!engine::Files::writeAll(path, text, 0600))
        problem = "cannot write " + path + "; the hall runs " + defaultsName;
    else
        return;
    // Calling an empty std::function throws, so a caller without a log is allowed for here.
    if (log)
        log(problem);
}

}  // namespace datafiles
}  // namespace testserver
