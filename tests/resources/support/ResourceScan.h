// Reading the code's resource names and the shipped resources, for the resources tests.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace resource_scan {

// Keys and picture names the code builds from a pattern, with the range of the
// numbers it fills in (inclusive). One placeholder (%d) or two (%d_%d: both ranges).
struct Pattern {
    const char* pattern;
    int from1, to1;
    int from2, to2;
};

// The folders of the client's code.
std::vector<std::filesystem::path> codeRoots();

// Literals of the given shape (an ECMAScript pattern whose first group is the name) found in the
// sources under the roots (the code by default), with the first file that uses each.
std::map<std::string, std::string> scanCode(const std::string& literal,
                                            const std::vector<std::filesystem::path>& roots = codeRoots());

// Every whole match of the pattern in the text, in order.
std::vector<std::string> matchesOf(const std::string& text, const std::string& pattern);

// The names a pattern stands for, over its ranges.
std::vector<std::string> expand(const Pattern& p);

// What is wrong with the literals: a plain name must be shipped; a pattern must be declared
// (in the table ending with a null pattern), and each of its expansions shipped. One line a
// problem.
std::vector<std::string> problems(const std::map<std::string, std::string>& used, const Pattern* patterns,
                                  const std::set<std::string>& shipped, const char* what);

// Adds a test failure for each of the problems.
void checkNames(const std::map<std::string, std::string>& used, const Pattern* patterns,
                const std::set<std::string>& shipped, const char* what);

// The keys of resources/strings.xml.
std::set<std::string> shippedKeys();
// The names of resources/pictures.manifest.
std::set<std::string> shippedPictures();
// The sound manifest's names (name family); every family is one the sound tool makes.
std::set<std::string> shippedSounds();

}  // namespace resource_scan
