// The hall's data files: text in the key-value form of the engine's settings files, read whole or
// refused, and written atomically for the owner's eyes only.
#pragma once

#include <cstdint>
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

// The text of the file; empty when it does not exist (`missing` set) or cannot be read (`error` set).
std::optional<std::string> readFile(const std::string& path, bool& missing, std::string& error);

}  // namespace datafiles
}  // namespace testserver
