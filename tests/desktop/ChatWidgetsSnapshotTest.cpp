// The tabbed chat panel open on its phrase tab with a few lines, and three speech bubbles above
// it (downward, upward and an emoticon), as the window paints them; then its emoticon tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChatDisplay.h"
#include "lobby/BoxChatManager.h"
#include "state/UserInfo.h"

// Builds one scene under the test rig, paints its draw list into a snapshot, and checks the
// outcome by picture names, by text and by pixel colour. One panel and one snapshot serve both
// halves, so the second half depends on the state the first leaves behind.
TEST(ChatWidgetsSnapshot, TheTabbedPanelAndTheThreePieceBubbles) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    // This name becomes the sender prefix of the "Lan Pham: ..." line expected below.
    UserInfo::getInstance()->setFullName("Lan Pham");
    UserInfo::getInstance()->setGameId(12);
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(18, 70, 48, 255)));

    BoxChatManager* panel = BoxChatManager::create();
    rig.scene()->addChild(panel);
    panel->show();
    // The escapes are UTF-8: three bytes for ả, two for à. A hex escape swallows any hex digits
    // that follow, so the space and the "!" also end them.
    panel->updateChat("Binh Le", "xin chao c\xe1\xba\xa3 nh\xc3\xa0!");
    panel->updateChatWithEmotion("Binh Le", 10);
    panel->sendChat("Good game, one more round?");
    panel->chooseTab(1);

    BoxChatDisplay* down = BoxChatDisplay::create(1);
    down->setPosition(150, 470);
    rig.scene()->addChild(down);
    down->chatWithText("Hello everyone, nice to see you here!");
    BoxChatDisplay* up = BoxChatDisplay::create(2);
    // The pixel check below samples x 420 at height 352, 7 above this y, as row 480 - 352 = 128;
    // move both together.
    up->setPosition(420, 345);
    rig.scene()->addChild(up);
    up->chatWithText("Supercalifragilistic wins");
    BoxChatDisplay* emoticon = BoxChatDisplay::create(2);
    emoticon->setPosition(650, 345);
    rig.scene()->addChild(emoticon);
    emoticon->chatWithEmotion(17);
    // The emo17_7.png expected below is what is drawn after this much time, so another duration
    // may need another name.
    rig.advance(0.6);

    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/chat-tabbed-panel.png");
    const std::vector<std::string> pictures = rig.drawnPictures();
    for (const char* picture :
         {"box_chat_output.png", "box_chat_input.png", "choose_tab_chat.png", "box_quick_text.png",
          "chat_dis_box1.png", "chat_dis_box2.png", "emo17_7.png"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;
    const std::vector<std::string> texts = rig.drawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Lan Pham: Good game, one more round?"), texts.end());
    // The bubble above the panel is painted over the backdrop.
    EXPECT_NE(snapshot.pixel(420, 480 - 352), snapshot.pixel(300, 480 - 352));

    // The emoticon tab: two rows of 14 under the input row.
    panel->chooseTab(0);
    // Runs a frame so the second paint sees the newly chosen tab.
    rig.frame();
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/chat-tabbed-panel-emoticons.png");
    // The earlier list is a copy from before the switch, so the names are read again.
    const std::vector<std::string> grid = rig.drawnPictures();
    EXPECT_NE(std::find(grid.begin(), grid.end(), "emo27_1.png"), grid.end());
    // This picture was required above; its absence shows the phrase tab is gone.
    EXPECT_EQ(std::find(grid.begin(), grid.end(), "box_quick_text.png"), grid.end());
}
