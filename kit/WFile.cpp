// File helpers over engine::Files.
#include "kit/WFile.h"

#include "engine/Files.h"

// Gives only a path and reads nothing; setContentFile does no such look-up, so a caller that has
// just a name must resolve it first.
std::string WFile::getPathForFile(const std::string& name) {
    return engine::Files::instance().fullPath(name);
}

// A failed read is turned into an empty string here, so the result alone cannot tell it from an
// empty file.
std::string WFile::getContentFile(const std::string& name) {
    return engine::Files::instance().readAll(name).value_or(std::string());
}

bool WFile::setContentFile(const std::string& path, const std::string& text) {
    return engine::Files::writeAll(path, text);
}

// "a.tar.gz" gives "gz", and "a." gives an empty string.
std::string WFile::getExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The directory is cut first so that a dot in it cannot count: "v1.2/readme" gives "readme",
// "a/b.tar.gz" gives "b.tar" and ".cfg" gives an empty string.
std::string WFile::getFilename(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    const std::string tail = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = tail.rfind('.');
    return dot == std::string::npos ? tail : tail.substr(0, dot);
}
