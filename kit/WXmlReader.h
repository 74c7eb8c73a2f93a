// The text table: every text the program shows, looked up by key. Filled from "strings.xml" at
// start; a key the file lacks reads as an empty text. Main thread only (a lookup may insert).
#pragma once

#include <map>
#include <string>

#include <tinyxml2.h>

namespace engine {
class Label;
}

class WXmlReader {
public:
    static WXmlReader* getInstance();

    // Adds the entries of a text table file to the table (later entries win); a missing,
    // unreadable or malformed file adds nothing and reports nothing.
    void preload(std::string fileName);
    // The text of the key; a missing key is added with an empty text. The two further arguments
    // are ignored.
    std::string getNodeTextByTagName(std::string key, std::string = std::string(),
                                     std::string = std::string());
    // Fills the label with the text of the key and marks the label with the key it came from, so
    // that tests and the script driver find it by key.
    void setTextOf(engine::Label* label, const std::string& key);

    size_t size() const { return m_texts.size(); }

private:
    WXmlReader();
    // Copies the shipped file into the writable folder; the copy's path, or empty.
    std::string copyFilepreload(const std::string& fileName);
    // The whole content of the file at the path, or empty.
    std::string getContentFile(const std::string& path);

    tinyxml2::XMLDocument m_document;
    tinyxml2::XMLElement* m_root = nullptr;
    std::map<std::string, std::string> m_texts;
};
