// Settings: every value is kept as text, numbers in a form that reads back to the same bits.
// The file holds one "key=value" line per setting, with backslash escapes for "\", "=",
// line breaks and NUL, so keys and values may hold any bytes.
#include "engine/Settings.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Keeps settings as a map of text behind one mutex and, once a file path is set, rewrites the
// whole file after each change. Setters turn a value into text and hand it to store; getters copy
// the text out through raw, parse it strictly and return the fallback when it does not parse. The
// escape helpers here are inverses, so decode rebuilds what encode wrote. Until useFile is called
// nothing reaches the disk.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Splits an escaped "key=value" line at its first unescaped "=". False when there is none or
// the line ends inside an escape.
bool unescapeLine(const std::string& line, std::string& key, std::string& value) {
    // Characters go to the key until the first bare "=", then to the value. For a\=b=c=d the key
    // becomes "a=b" and the value "c=d".
    std::string* target = &key;
    bool seenSeparator = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '=' && !seenSeparator) {
            seenSeparator = true;
            target = &value;
            continue;
        }
        if (c != '\\') {
            *target += c;
            continue;
        }
        // Steps onto the escaped character; a backslash at the very end has none, so the line is
        // refused. Key and value may be half filled by then, and the caller must drop them.
        if (++i == line.size())
            return false;
        switch (line[i]) {
            case 'n':
                *target += '\n';
                break;
            case 'r':
                *target += '\r';
                break;
            case '0':
                *target += '\0';
                break;
            // Any other escaped character stands for itself, including the "#" that encode
            // protects at the start of a key.
            default:
                *target += line[i];
        }
    }
    return seenSeparator;
}

bool parseLong(const std::string& text, long long& out) {
    if (text.empty())
        return false;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string format(const char* pattern, double value) {
    // The longest result, a negative double with 17 digits and a three-digit exponent, takes 24
    // characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}
}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

// Returns a copy made under the lock, so callers parse without holding it. A missing key gives
// empty text, which the bool and number getters already answer with the fallback; only getString
// and has need the flag.
std::string Settings::raw(const std::string& key, bool* found) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    *found = it != m_values.end();
    return *found ? it->second : std::string();
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    bool found;
    std::string text = raw(key, &found);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    bool found;
    long long value;
    // The range is checked before narrowing: "3000000000" parses as a long long but exceeds
    // INT_MAX, so the fallback is returned.
    if (!parseLong(raw(key, &found), value) || value < INT_MIN || value > INT_MAX)
        return fallback;
    return static_cast<int>(value);
}

float Settings::getFloat(const std::string& key, float fallback) const {
    bool found;
    std::string text = raw(key, &found);
    char* end = nullptr;
    // Parsed straight to float, because going through double first could round twice and change
    // the last bit.
    float value = text.empty() ? 0.0f : std::strtof(text.c_str(), &end);
    return (!text.empty() && end == text.c_str() + text.size()) ? value : fallback;
}

double Settings::getDouble(const std::string& key, double fallback) const {
    bool found;
    double value;
    return parseDouble(raw(key, &found), value) ? value : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    bool found;
    std::string text = raw(key, &found);
    // A stored empty string is returned as it is; only a missing key gives the fallback.
    return found ? text : fallback;
}

void Settings::setBool(const std::string& key, bool value) {
    store(key, value ? "true" : "false");
}
void Settings::setInt(const std::string& key, int value) {
    store(key, std::to_string(value));
}
// Nine significant digits bring back every float, seventeen every double.
void Settings::setFloat(const std::string& key, float value) {
    store(key, format("%.9g", value));
}
void Settings::setDouble(const std::string& key, double value) {
    store(key, format("%.17g", value));
}
void Settings::setString(const std::string& key, const std::string& value) {
    store(key, value);
}

bool Settings::has(const std::string& key) const {
    bool found;
    raw(key, &found);
    return found;
}

void Settings::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_values.erase(key) && !m_path.empty())
        Files::writeAll(m_path, encode(m_values), 0600);
}

void Settings::store(const std::string& key, std::string text) {
    // Held through the file write too, so files are written in the same order as the changes.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    // Storing the same text again costs no file write.
    if (it != m_values.end() && it->second == text)
        return;
    m_values[key] = std::move(text);
    if (!m_path.empty())
        Files::writeAll(m_path, encode(m_values), 0600);
}

void Settings::useMemory() {
    reset();
}

bool Settings::useFile(const std::string& path) {
    auto text = Files::readFile(path);
    // errno matters only when no text came back, and must be read before another call can
    // overwrite it. A missing file counts as a fresh, empty store.
    bool readable = text.has_value() || errno == ENOENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    m_values = text ? decode(*text) : std::map<std::string, std::string>();
    if (!readable)
        Log::print("[settings] cannot read %s\n", path.c_str());
    return readable;
}

std::string Settings::filePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void Settings::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The file on disk stays as it was; clearing the path is what stops later writes.
    m_values.clear();
    m_path.clear();
}

std::string Settings::encode(const std::map<std::string, std::string>& values) {
    std::string out = "# " + Files::instance().programName() + " settings\n";
    for (const auto& [key, value] : values) {
        // A key that starts with "#" would read back as a comment line.
        out += (!key.empty() && key[0] == '#' ? "\\" : "") + escape(key) + "=" + escape(value) + "\n";
    }
    return out;
}

std::map<std::string, std::string> Settings::decode(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Comments and blank lines count too, so the logged number, starting at 1, matches the
        // file.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::string key, value;
        if (unescapeLine(line, key, value)) {
            // When a key appears twice, the later line wins.
            values[key] = value;
        } else {
            Log::print("[settings] skipping unreadable line %d\n", lineNumber);
        }
    }
    return values;
}

}  // namespace engine
