// Reading the code's resource names and the shipped resources, for the resources tests.
#include "resources/support/ResourceScan.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace resource_scan {

namespace {

// Compares two sides: names found in the source text by regular expression, and names listed in
// the resource files. scanCode gives a map from each name to a file that uses it, the shipped
// readers give sets, and problems looks up one in the other, calling expand to turn a declared
// pattern into concrete names. checkNames then turns the resulting lines into test failures. The
// readers also record malformed manifest lines as failures and read on, so they are meant to be
// called inside a running test.
const char* kCodeFolders[] = {"engine",  "platform", "mplib", "state",   "kit", "shell",
                              "overlay", "tables",   "lobby", "account", "app"};

// Binary mode keeps the bytes as stored, without line-end translation. A file that cannot be
// opened gives an empty string, so a scan simply finds no names in it.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::vector<fs::path> codeRoots() {
    std::vector<fs::path> roots;
    for (const char* folder : kCodeFolders)
        roots.push_back(fs::path(TABLORA_SOURCE_DIR) / folder);
    return roots;
}

std::map<std::string, std::string> scanCode(const std::string& pattern, const std::vector<fs::path>& roots) {
    const std::regex literal(pattern);
    std::map<std::string, std::string> found;
    for (const fs::path& root : roots) {
        // The directory iterator throws on a missing path, so an absent root is passed over and
        // adds no names.
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".def")
                continue;
            std::string text = readAll(entry.path());
            // The iterator points into text instead of copying it, so text must be a named
            // variable that outlives the loop. The raw text is searched, so a name inside a
            // comment counts too.
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                // emplace leaves an existing key alone, so a name keeps the file where it was met
                // first. Roots go in the order passed; inside a root the directory iterator
                // decides the order.
                found.emplace((*it)[1].str(), entry.path().lexically_relative(TABLORA_SOURCE_DIR).string());
            }
        }
    }
    return found;
}

std::vector<std::string> matchesOf(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::string> found;
    // Matches do not overlap, as the search resumes after the previous one: "aa" is found once in
    // "aaa".
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

std::vector<std::string> expand(const Pattern& p) {
    std::vector<std::string> out;
    char buf[256];
    // The first and last percent signs differ only when there are at least two. With none, both
    // searches give npos and the one-number branch runs.
    bool two = std::string(p.pattern).find('%') != std::string(p.pattern).rfind('%');
    // Both ends are included, so a range that starts above its end yields no names.
    for (int a = p.from1; a <= p.to1; ++a) {
        if (!two) {
            std::snprintf(buf, sizeof buf, p.pattern, a);
            out.push_back(buf);
            continue;
        }
        // The second number runs fastest: "p_%d_%d" with 1 to 2 and 5 to 6 gives p_1_5, p_1_6,
        // p_2_5, p_2_6.
        for (int b = p.from2; b <= p.to2; ++b) {
            std::snprintf(buf, sizeof buf, p.pattern, a, b);
            out.push_back(buf);
        }
    }
    return out;
}

std::vector<std::string> problems(const std::map<std::string, std::string>& used, const Pattern* patterns,
                                  const std::set<std::string>& shipped, const char* what) {
    std::vector<std::string> found;
    // A multimap lets one pattern have several entries, say for 1 to 3 and for 7 to 9. Keys
    // compare by text, not by pointer.
    std::multimap<std::string, const Pattern*> declared;
    for (const Pattern* p = patterns; p->pattern; ++p)
        declared.emplace(p->pattern, p);
    for (const auto& [name, file] : used) {
        if (name.find('%') == std::string::npos) {
            if (!shipped.count(name))
                found.push_back(std::string(what) + " \"" + name + "\" used in " + file + " is missing");
            continue;
        }
        auto it = declared.find(name);
        if (it == declared.end()) {
            found.push_back(std::string(what) + " pattern \"" + name + "\" used in " + file +
                            " is not declared with its range in ResourcesTest.cpp");
            continue;
        }
        // Each absent name gets its own line: a range of 1 to 3 with only number 2 shipped adds
        // two problems.
        for (auto [run, last] = declared.equal_range(name); run != last; ++run) {
            for (const auto& n : expand(*run->second)) {
                if (!shipped.count(n))
                    found.push_back(std::string(what) + " \"" + n + "\" (from \"" + name + "\") is missing");
            }
        }
    }
    return found;
}

void checkNames(const std::map<std::string, std::string>& used, const Pattern* patterns,
                const std::set<std::string>& shipped, const char* what) {
    // ADD_FAILURE does not end the test, so one run shows the whole list.
    for (const std::string& problem : problems(used, patterns, shipped, what))
        ADD_FAILURE() << problem;
}

std::set<std::string> shippedKeys() {
    tinyxml2::XMLDocument doc;
    std::string path = std::string(TABLORA_RESOURCES_DIR) + "/strings.xml";
    EXPECT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << "cannot parse " << path;
    std::set<std::string> keys;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    // After a failed load there may be no root element; the failure is already recorded and the
    // empty set is returned.
    if (!root)
        return keys;
    for (const auto* e = root->FirstChildElement("string"); e; e = e->NextSiblingElement()) {
        if (const char* name = e->Attribute("name"))
            keys.insert(name);
    }
    return keys;
}

std::set<std::string> shippedPictures() {
    std::set<std::string> names;
    std::ifstream in(std::string(TABLORA_RESOURCES_DIR) + "/pictures.manifest");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string name;
        double w = -1, h = -1;
        row >> name >> w >> h;
        // A missing or unreadable number puts row in a failed state, and a negative size is
        // refused, while zero passes. The name is kept even after a failure.
        EXPECT_TRUE(row && w >= 0 && h >= 0) << "bad manifest line: " << line;
        names.insert(name);
    }
    return names;
}

std::set<std::string> shippedSounds() {
    static const std::set<std::string> kFamilies{"tick", "swish", "clink",   "chime", "win",
                                                 "lose", "alarm", "fanfare", "music"};
    std::set<std::string> names;
    std::ifstream in(std::string(TABLORA_RESOURCES_DIR) + "/sounds.manifest");
    EXPECT_TRUE(in.good()) << "no resources/sounds.manifest";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string name, family, more;
        // Reading the name first skips blank lines and lines of spaces, and finds a # that stands
        // after leading spaces.
        if (!(row >> name) || name[0] == '#')
            continue;
        row >> family;
        // A missing family stays empty and is not in the set. Reading a further word must fail, so
        // a third column makes the line bad.
        EXPECT_TRUE(kFamilies.count(family) && !(row >> more)) << "bad sound manifest line: " << line;
        EXPECT_TRUE(names.insert(name).second) << "sound listed twice: " << name;
    }
    return names;
}

}  // namespace resource_scan
