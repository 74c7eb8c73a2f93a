// The hall's data files: text in the key-value form of the engine's settings files, read whole or
// refused, and written atomically for the owner's eyes only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testserver {
namespace datafiles {

// The file of that name in the folder.
std::string pathIn(const std::string& folder, const std::string& name);

// Whether the line reads as one key and value of the settings form: an unescaped "=" and no
// backslash left without the character it escapes.
bool isKeyValueLine(const std::string& line);
// A bounded, printable form of a text from a damaged file, for a message on the terminal or the log.
std::string printable(const std::string& text);
// A decimal number of at most 32 bits, digits only.
bool number(const std::string& text, uint32_t& out);

struct Line {
    int number = 0;  // from 1
    std::string key;
    std::string value;
};
// The file's key-value lines, comments and empty lines left out; empty, with `error` naming the
// line, when one of them does not read or the last line is cut off.
std::optional<std::vector<Line>> readLines(const std::string& text, std::string& error);

// What became of a data file.
enum class Loaded {
    Read,     // it read back whole
    Missing,  // it does not exist yet
    Refused,  // it cannot be read, or does not read back whole: `problem` names the file and why
};
// Reads the file and hands its text to `parse`, which names what is wrong in `error` when it
// returns false.
Loaded load(const std::string& path,
            const std::function<bool(const std::string& text, std::string& error)>& parse,
            std::string& problem);

// Reads the file into the hall's state through `parse`; when it is missing or refused, `useDefaults`
// puts the defaults in place and returns their text, which is written as the new file if there was
// none. A refused file is left as it is. What went wrong goes to `log`, saying that the hall runs
// `defaultsName` (e.g. "the default season").
void loadOrUseDefaults(const std::string& path,
                       const std::function<bool(const std::string& text, std::string& error)>& parse,
                       const std::function<std::string()>& useDefaults, const std::string& defaultsName,
                       const std::function<void(const std::string&)>& log);

}  // namespace datafiles
}  // namespace testserver
