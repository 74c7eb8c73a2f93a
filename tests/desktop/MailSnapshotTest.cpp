// The mail screen as the window paints it: the inbox with its "more" row, a short page of the sent
// list, a mail opened in the read form with a long Vietnamese text, and the input form typed,
// written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>

#include "account/MailScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TableView.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"

namespace {

const char* const kSenders[] = {"Nguyễn Văn An", "Trần Thị Bích", "Lê Hoàng", "Phạm Minh Quân", "Võ Thu Hà"};
const char* const kTitles[] = {"Chơi Sâm tối nay?", "Cảm ơn bạn", "Giải đấu mùa xuân", "Hẹn gặp lại",
                               "Bàn 100 chip"};

class MailSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneMail, 0, "");
        mail = static_cast<MailScene*>(hub->getCurrentScene());
        // No hall answers here: the pages are handed in, and nothing is asked of a server.
        mail->setFuncLoadMail(nullptr);
        mail->setFuncReadMal(nullptr);
        rig.advance(0.5);
    }
    // A page as the hub hands it, newest first.
    void page(int count, uint8_t readEvery) {
        for (int i = 0; i < count; ++i) {
            StructMail m;
            m.receiverName = "resident" + std::to_string(i + 1);
            m.partnerName = kSenders[i % 5];
            m.title = kTitles[i % 5];
            m.content = "Xin chào!";
            m.sentTime = 1457168700u - static_cast<uint32_t>(i) * 86400u * 3u;
            m.readFlag = i % readEvery == 0 ? 0 : 1;
            m.mailId = static_cast<uint32_t>(100 - i);
            mail->addNewMail(m);
        }
        mail->addStatusCount(count == 10 ? 1 : 0);
    }
    void write(const char* name) {
        TopLayer::getInstance()->dialogHidden(-1);
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
    MailScene* mail = nullptr;
};

}  // namespace

TEST_F(MailSnapshot, TheInboxTheSentListAndTheTwoFormsOfTheBox) {
    page(10, 3);
    write("mail-inbox.png");
    // The foot of the list: the last rows and the "more" row.
    engine::TableView* list = mail->getList();
    list->setContentOffset(list->maxContainerOffset(), false);
    write("mail-inbox-more.png");

    mail->chooseTab(MailScene::kSentTab, 0);
    page(3, 1);
    write("mail-sent-short.png");

    mail->chooseTab(MailScene::kInboxTab, 0);
    page(10, 3);
    StructMail letter = mail->getMails().front();
    letter.content =
        "Chào bạn, tối nay lúc tám giờ chúng ta gặp nhau ở bàn Sâm một trăm chip nhé. Nhớ mang theo "
        "đủ xu và đừng quên mời thêm Bích và Quân, họ chơi Tiến lên miền Nam rất giỏi. Nếu bạn đến muộn "
        "thì nhắn tin cho mình qua hộp thư này, mình sẽ giữ chỗ cho bạn đến chín giờ. Chúc bạn may mắn "
        "và thắng thật nhiều ván! Hẹn gặp lại, thân ái.";
    mail->showBoxMail(letter);
    write("mail-read.png");
    EXPECT_TRUE(mail->getBoxMailNode()->isVisible());

    mail->chooseTab(MailScene::kComposeTab, 0);
    rig.frame();
    BoxMail* box = mail->getBoxMailNode();
    rig.typeText(box->getReceiverBox(), "resident01");
    rig.typeText(box->getTitleBox(), "Hẹn gặp ở bàn Sâm");
    rig.typeText(box->getContentBox(), "Tối nay tám giờ nhé, mình giữ chỗ cho bạn.");
    rig.advance(BoxMail::kCopySeconds);
    write("mail-input.png");
    EXPECT_EQ(box->getPartnerLabel()->getString(), "resident01");
}
