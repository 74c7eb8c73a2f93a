// The key-value store for the player's settings: in memory under test, one file in the writable
// folder for the program.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

class Settings {
public:
    static Settings& instance();

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    void remove(const std::string& key);

    // Keeps values in memory only, starting empty (tests).
    void useMemory();
    // Loads the file at `path` (empty when there is none) and writes every later change back to
    // it at once: mode 0600, replaced atomically. Returns false when an existing file could not
    // be read (the store then starts empty and still writes there).
    bool useFile(const std::string& path);
    // The file in use; empty in memory.
    std::string filePath() const;

    // In memory and empty.
    void reset();

    // The text form of the file, and its reading (lines it cannot read are skipped with a log line).
    static std::string encode(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> decode(const std::string& text);

private:
    Settings() = default;
    void store(const std::string& key, std::string text);
    std::string raw(const std::string& key, bool* found) const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    std::string m_path;
};

}  // namespace engine
