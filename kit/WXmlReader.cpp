// The text table.
#include "kit/WXmlReader.h"

#include <fstream>
#include <sstream>

#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/ResetRegistry.h"

namespace {
// Loads keyed texts from XML into a map and hands them to labels. A load copies the file into the
// writable folder, reads the copy back and parses it. A failed copy or read ends as empty content,
// which the parser rejects, so the map stays as it was.
WXmlReader* g_instance = nullptr;
}  // namespace

WXmlReader* WXmlReader::getInstance() {
    return engine::makeOnce(g_instance, "WXmlReader", [] { return new WXmlReader(); });
}

// Entities decoded, every blank and line break of a text kept.
WXmlReader::WXmlReader() : m_document(true, tinyxml2::PRESERVE_WHITESPACE) {}

std::string WXmlReader::copyFilepreload(const std::string& fileName) {
    engine::Files& files = engine::Files::instance();
    const std::string path = files.writableFolder() + fileName;
    const std::optional<std::string> bytes = files.readAll(fileName);
    if (!bytes || !engine::Files::writeAll(path, *bytes))
        return std::string();
    return path;
}

std::string WXmlReader::getContentFile(const std::string& path) {
    if (path.empty() || !engine::Files::instance().exists(path))
        return std::string();
    // Binary mode hands the parser the bytes without any translation of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WXmlReader::preload(std::string fileName) {
    const std::string content = getContentFile(copyFilepreload(fileName));
    if (m_document.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS)
        return;
    // The element belongs to m_document and lives only until the next parse. The texts are copied
    // into the map, so they outlast it.
    m_root = m_document.FirstChildElement();
    if (!m_root)
        return;
    // Entries are the first "string" child and every element after it, whatever its name. One
    // without a name is skipped; one without text gives an empty text.
    for (const tinyxml2::XMLElement* entry = m_root->FirstChildElement("string"); entry;
         entry = entry->NextSiblingElement()) {
        const char* key = entry->Attribute("name");
        if (!key)
            continue;
        // Only the first child counts: an entry that opens with a comment or a nested element
        // gives an empty text, even when text follows it.
        const tinyxml2::XMLNode* first = entry->FirstChild();
        const tinyxml2::XMLText* text = first ? first->ToText() : nullptr;
        m_texts[key] = text && text->Value() ? text->Value() : "";
    }
}

std::string WXmlReader::getNodeTextByTagName(std::string key, std::string, std::string) {
    // The operator inserts on a miss, so asking for an unknown key also raises size() by one.
    return m_texts[key];
}

void WXmlReader::setTextOf(engine::Label* label, const std::string& key) {
    if (!label)
        return;
    label->setString(getNodeTextByTagName(key));
    label->setTextKey(key);
}
