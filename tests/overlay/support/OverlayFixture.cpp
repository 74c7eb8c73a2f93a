// The overlay tests' fixture.
#include "overlay/support/OverlayFixture.h"

#include <tinyxml2.h>

#include <filesystem>

#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"

namespace overlay_test {
namespace {

// Writes a text table with these entries and loads it over the table in use.
void loadTable(engine::TestRig& rig, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("resources");
    // The document owns every element it makes, so nothing here is freed by hand.
    doc.InsertFirstChild(root);
    for (const auto& [key, text] : entries) {
        tinyxml2::XMLElement* entry = doc.NewElement("string");
        entry->SetAttribute("name", key.c_str());
        entry->SetText(text.c_str());
        root->InsertEndChild(entry);
    }
    const std::string folder = rig.writableFolder() + "tables/";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(doc.SaveFile((folder + name).c_str()), tinyxml2::XML_SUCCESS);
    // The folder joins the search path before the preload, because the preload is given the bare
    // file name and not its path.
    engine::Files::instance().addSearchPath(folder);
    WXmlReader::getInstance()->preload(name);
}

}  // namespace

void loadEchoTable(engine::TestRig& rig) {
    tinyxml2::XMLDocument shipped;
    const std::string path = std::string(TABLORA_RESOURCES_DIR) + "/strings.xml";
    ASSERT_EQ(shipped.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const tinyxml2::XMLElement* e = shipped.FirstChildElement()->FirstChildElement("string"); e;
         e = e->NextSiblingElement()) {
        const std::string key = e->Attribute("name");
        // GetText gives null for an element without text, and a std::string cannot be built from
        // null.
        const std::string text = e->GetText() ? e->GetText() : "";
        // A key "txt_a" whose text is "Hello %s" becomes "txt_a %s", so code that formats the text
        // still finds a place for its argument; without a placeholder it becomes plain "txt_a".
        entries.emplace_back(key, text.find("%s") != std::string::npos ? key + " %s" : key);
    }
    loadTable(rig, "echo.xml", entries);
}

void blankKey(engine::TestRig& rig, const std::string& key) {
    // The one-entry table goes over the loaded one, and the key in the file name keeps the files
    // of two blanked keys apart.
    loadTable(rig, "blank_" + key + ".xml", {{key, ""}});
}

void OverlayFixture::SetUp() {
    // The echo table is loaded before the overlay is fetched, so texts read from here on are key
    // names.
    loadEchoTable(rig);
    top = TopLayer::getInstance();
    rig.scene()->addChild(top);
    box = top->getBoxDialog();
}

std::string OverlayFixture::message() const {
    return box->getMessageLabel()->getString();
}

std::vector<std::string> OverlayFixture::buttons() const {
    std::vector<std::string> labels;
    // Buttons count from 1, so button n lands at index n - 1. With only button 2 visible and
    // labelled "txt_ok" the result is {"", "txt_ok", ""}.
    for (int i = 1; i <= 3; ++i)
        labels.push_back(box->getButton(i)->isVisible() ? box->getButtonLabel(i)->getString() : "");
    return labels;
}

void OverlayFixture::press(int index) {
    ASSERT_TRUE(rig.tap(box->getButton(index)));
}

}  // namespace overlay_test
