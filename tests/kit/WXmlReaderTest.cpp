// WXmlReader: which elements are entries, which text wins, what a text keeps, what a bad file
// leaves, and labels filled from a key.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Label.h"
#include "kit/WXmlReader.h"
#include "support/KitFixture.h"

namespace {
// Writes small XML text tables, loads them through the shared reader and checks what each key
// gives back. load() puts a file into the search path and adds its entries to the reader's table;
// text() looks up one key. Looking up a missing key also adds to the table, so the order of
// look-ups and size checks matters. The size checks count on the table being empty when a test
// starts.
class WXmlReaderTest : public kittest::KitTest {
protected:
    // Writes a text table file into the search path and loads it.
    void load(const std::string& name, const std::string& xml) {
        testsupport::writeText(folder() + name, xml);
        WXmlReader::getInstance()->preload(name);
    }
    std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key, "", "");
    }
};
}  // namespace

TEST_F(WXmlReaderTest, EntriesAndTheirTexts) {
    load("table.xml",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<texts>\n"
         "  <item name=\"before_first_string\">skipped</item>\n"
         "  <string name=\"txt_ok\">OK</string>\n"
         "  <string name=\"txt_twice\">first</string>\n"
         "  <item name=\"txt_item\">counted</item>\n"
         "  <string name=\"txt_twice\">second</string>\n"
         "  <string name=\"txt_spaced\">  two\n lines &amp; &#65;&lt; </string>\n"
         "  <string name=\"txt_cdata\"><![CDATA[<b>%d</b>]]></string>\n"
         "  <string name=\"txt_empty\"></string>\n"
         "  <string>no name</string>\n"
         "</texts>\n");
    struct Case {
        const char* key;
        const char* text;
    };
    // Entries count from the first string element on, so the item before it is skipped and the
    // later item is read. The second text of a repeated key wins, and keys are matched by case.
    // Blanks and line breaks stay, entities are decoded (&#65; becomes A), and CDATA is taken as
    // written.
    const Case kCases[] = {
        {"txt_ok", "OK"},
        {"txt_twice", "second"},
        {"txt_item", "counted"},
        {"before_first_string", ""},
        {"txt_spaced", "  two\n lines & A< "},
        {"txt_cdata", "<b>%d</b>"},
        {"txt_empty", ""},
        {"Txt_ok", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(text(c.key), c.text);
    }
    // The file was copied into the writable folder first.
    EXPECT_TRUE(std::filesystem::exists(m_rig.writableFolder() + "table.xml"));
}

TEST_F(WXmlReaderTest, MissingKeysReadEmptyUntilALoadHoldsThem) {
    WXmlReader* reader = WXmlReader::getInstance();
    EXPECT_EQ(text("txt_late"), "");
    EXPECT_EQ(reader->size(), 1u);  // the missing key went in with an empty text
    EXPECT_EQ(text("txt_late"), "");
    EXPECT_EQ(reader->size(), 1u);
    // The empty text stored for the missing key must not block the real one when a later file
    // brings it.
    load("late.xml", "<r><string name=\"txt_late\">Here</string></r>");
    EXPECT_EQ(text("txt_late"), "Here");
    // A second file adds to the table and replaces the texts it repeats.
    load("more.xml",
         "<r><string name=\"txt_more\">More</string><string name=\"txt_late\">Again</string></r>");
    EXPECT_EQ(text("txt_late"), "Again");
    EXPECT_EQ(text("txt_more"), "More");
}

TEST_F(WXmlReaderTest, BadFilesLoadNothingQuietly) {
    m_rig.clearLog();
    // The first file has a complete string element but never closes its root. Its text must not
    // get in, so a file that breaks off leaves nothing behind.
    const char* kFiles[][2] = {
        {"broken.xml", "<r><string name=\"txt_a\">A</string>"},
        {"not_xml.xml", "just words"},
        {"empty.xml", ""},
        {"no_root.xml", "<?xml version=\"1.0\"?>"},
    };
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file[0]);
        load(file[0], file[1]);
        EXPECT_EQ(WXmlReader::getInstance()->size(), 0u);
    }
    WXmlReader::getInstance()->preload("no_such_file.xml");
    EXPECT_EQ(WXmlReader::getInstance()->size(), 0u);
    // This look-up comes after the size checks because it stores the missing key, which would
    // raise the size to 1.
    EXPECT_EQ(text("txt_a"), "");
    EXPECT_EQ(m_rig.logText(), "");
}

TEST_F(WXmlReaderTest, TheShippedTableAndLabelsFilledFromAKey) {
    WXmlReader* reader = WXmlReader::getInstance();
    reader->preload("strings.xml");
    EXPECT_EQ(text("txt_dialog_ok"), "OK");
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    // Stops the test here if the font did not load, before the null label is used.
    ASSERT_NE(label, nullptr);
    scene()->addChild(label);
    reader->setTextOf(label, "txt_dialog_cancel");
    EXPECT_EQ(label->getString(), "Cancel");
    // Filling the label also ties the key to it, so the rig finds the same label by key and by the
    // text shown.
    EXPECT_EQ(m_rig.findByTextKey("txt_dialog_cancel"), label);
    EXPECT_EQ(m_rig.findByText("Cancel"), label);
}
