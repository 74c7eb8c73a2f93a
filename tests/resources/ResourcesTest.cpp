// Every text key and picture name the code uses must be shipped in resources/.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keys and picture names the code builds from a pattern, with the range of the
// numbers it fills in (inclusive). One placeholder (%d) or two (%d_%d: both ranges).
struct Pattern {
    const char* pattern;
    int from1, to1;
    int from2, to2;
};

const Pattern kKeyPatterns[] = {
    // {"txt_game_room_level_%d", 1, 4, 0, 0},
    {nullptr, 0, 0, 0, 0},
};

const Pattern kPicturePatterns[] = {
    {nullptr, 0, 0, 0, 0},
};

const char* kCodeFolders[] = {"engine", "platform", "mplib", "kit", "shell", "overlay", "tables",
                              "lobby",  "account",  "app"};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Literals of the given shape found in the code, with the first file that uses each.
std::map<std::string, std::string> scanCode(const std::regex& literal) {
    std::map<std::string, std::string> found;
    for (const char* folder : kCodeFolders) {
        fs::path root = fs::path(TABLORA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string text = readAll(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                found.emplace((*it)[1].str(), entry.path().lexically_relative(TABLORA_SOURCE_DIR).string());
            }
        }
    }
    return found;
}

std::vector<std::string> expand(const Pattern& p) {
    std::vector<std::string> out;
    char buf[256];
    bool two = std::string(p.pattern).find('%') != std::string(p.pattern).rfind('%');
    for (int a = p.from1; a <= p.to1; ++a) {
        if (!two) {
            std::snprintf(buf, sizeof buf, p.pattern, a);
            out.push_back(buf);
            continue;
        }
        for (int b = p.from2; b <= p.to2; ++b) {
            std::snprintf(buf, sizeof buf, p.pattern, a, b);
            out.push_back(buf);
        }
    }
    return out;
}

// Checks every literal: a plain name must be shipped; a pattern must be declared, and
// each of its expansions shipped.
void checkNames(const std::map<std::string, std::string>& used, const Pattern* patterns,
                const std::set<std::string>& shipped, const char* what) {
    std::map<std::string, const Pattern*> declared;
    for (const Pattern* p = patterns; p->pattern; ++p) declared[p->pattern] = p;
    for (const auto& [name, file] : used) {
        if (name.find('%') == std::string::npos) {
            EXPECT_TRUE(shipped.count(name)) << what << " \"" << name << "\" used in " << file << " is missing";
            continue;
        }
        auto it = declared.find(name);
        if (it == declared.end()) {
            ADD_FAILURE() << what << " pattern \"" << name << "\" used in " << file
                          << " is not declared with its range in ResourcesTest.cpp";
            continue;
        }
        for (const auto& n : expand(*it->second)) {
            EXPECT_TRUE(shipped.count(n)) << what << " \"" << n << "\" (from \"" << name << "\") is missing";
        }
    }
}

std::set<std::string> shippedKeys() {
    tinyxml2::XMLDocument doc;
    std::string path = std::string(TABLORA_RESOURCES_DIR) + "/strings.xml";
    EXPECT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << "cannot parse " << path;
    std::set<std::string> keys;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return keys;
    for (const auto* e = root->FirstChildElement("string"); e; e = e->NextSiblingElement()) {
        if (const char* name = e->Attribute("name")) keys.insert(name);
    }
    return keys;
}

std::set<std::string> shippedPictures() {
    std::set<std::string> names;
    std::ifstream in(std::string(TABLORA_RESOURCES_DIR) + "/pictures.manifest");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        double w = -1, h = -1;
        row >> name >> w >> h;
        EXPECT_TRUE(row && w >= 0 && h >= 0) << "bad manifest line: " << line;
        names.insert(name);
    }
    return names;
}

}  // namespace

TEST(Resources, EveryTextKeyIsInStringsXml) {
    static const std::regex kKey(R"re("((?:txt_|ERR_|notice_|quick_chat)[A-Za-z0-9_%]*)")re");
    checkNames(scanCode(kKey), kKeyPatterns, shippedKeys(), "text key");
}

TEST(Resources, EveryPictureIsInTheManifest) {
    static const std::regex kPicture(R"re("([A-Za-z0-9_/%.-]+\.png)")re");
    checkNames(scanCode(kPicture), kPicturePatterns, shippedPictures(), "picture");
}

TEST(Resources, EveryFontIsShipped) {
    static const std::regex kFont(R"re("([A-Za-z0-9_/.-]+\.(?:fnt|ttf))")re");
    for (const auto& [name, file] : scanCode(kFont)) {
        EXPECT_TRUE(fs::exists(fs::path(TABLORA_RESOURCES_DIR) / name))
            << "font \"" << name << "\" used in " << file << " is missing from resources/";
    }
}

TEST(Resources, ManifestNamesAreUnique) {
    std::ifstream in(std::string(TABLORA_RESOURCES_DIR) + "/pictures.manifest");
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string name = line.substr(0, line.find(' '));
        EXPECT_TRUE(seen.insert(name).second) << "picture listed twice: " << name;
    }
}
