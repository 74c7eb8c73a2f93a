// The frame of a banned-word filter: it reads a word list and keeps nothing, so every text
// passes unchanged until a list format is settled.
#pragma once

#include <string>

class WBlacklistWord {
public:
    // Made on first use, kept to the end of the process (the test rig resets it).
    static WBlacklistWord* getInstance();

    // Reads the file (looked up like any resource) and drops it.
    void preload(std::string path);
    bool isBlacklist(std::string text);
    // Leaves the text as it is.
    void bannedWordInBlacklist(std::string& text);

private:
    WBlacklistWord() = default;
};
