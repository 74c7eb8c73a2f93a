// Whole-file text access through the engine's file look-up, and the parts of a file name.
#pragma once

#include <string>

class WFile {
public:
    // The full path the engine's look-up gives for the name.
    static std::string getPathForFile(const std::string& name);
    // The whole file, looked up like any resource; empty when it cannot be read.
    static std::string getContentFile(const std::string& name);
    // Replaces the file at the path (taken as given) with the text, atomically; false (and a
    // log line) when it cannot.
    static bool setContentFile(const std::string& path, const std::string& text);
    // The part after the last "."; the whole name when there is none.
    static std::string getExtension(const std::string& name);
    // The part after the last slash or backslash, cut before its last ".".
    static std::string getFilename(const std::string& path);
};
