// The mail screen end to end against the game hall program: the hub signed in as the demo player
// and worked by taps, a second player on a wire of his own. A mail written and sent shows in the
// sent list; his answer raises the counter, is read once, replied to by the name he shows and
// deleted; the inbox goes by pages of ten; the send checks keep the form; the settings box's
// contact road writes to the operator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/BoxMail.h"
#include "account/MailScene.h"
#include "account/MailView.h"
#include "engine/Input.h"
#include "engine/Stage.h"
#include "lobby/MainScene.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallMail.h"
#include "tools/testserver/HallStore.h"

using testing_hall::WirePeer;
using testserver::Packet;

namespace {

constexpr const char* kKey = "mail-road-key";
constexpr const char* kBob = "bob_player";
constexpr const char* kBobShown = "Bob Builder";

class MailRoad : public hub_road::HallRoad {
public:
    MailRoad() : HallRoad(kKey, {"--log-level", "full"}) {}

    void signIn() {
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
    }
    // The second player, registered and signed in on a wire of his own, showing a full name.
    void bobJoins() {
        bob = std::make_unique<WirePeer>(hall->lobbyPort());
        bobToken = bob->registerAndSignIn(kBob, "secret1", kKey);
        ASSERT_FALSE(bobToken.empty());
        bob->send(Packet(8).text(0, bobToken).text(15, kBobShown));
        ASSERT_EQ(WirePeer::number(bob->nextOfType(9), 1), 0u);
    }
    // Bob's inbox, its first page.
    std::vector<std::string> bobsInboxTitles() {
        bob->send(Packet(81).text(0, bobToken).u32(70, 1).u8(54, 0));
        const Packet reply = bob->nextOfType(82);
        mp::protocol::MpMessage message(82);
        for (const auto& param : reply.params())
            message.addString(static_cast<unsigned>(param.tag), param.value);
        std::vector<StructMail> mails;
        mp::views::readAs<MpLoadMailResponseMessage>(message).getLstMail(mails);
        std::vector<std::string> titles;
        for (const StructMail& mail : mails)
            titles.push_back(mail.title + " from " + mail.partnerName);
        return titles;
    }
    // The home screen's mail button, tapped; the screen once its first page came.
    MailScene* openMail() {
        engine::Node* button = rig.findByPicture("btn_main_mail.png");
        EXPECT_NE(button, nullptr);
        if (!button || !rig.tap(button))
            return nullptr;
        MailScene* mail = shown<MailScene>();
        EXPECT_NE(mail, nullptr);
        if (mail) {
            EXPECT_TRUE(settled());
        }
        return mail;
    }
    // The overlay's waiting indicator gone: the answer came.
    bool settled() {
        return quietUntil([this] { return !box()->isVisible(); }, 400) && (quietFrames(2), true);
    }
    BoxMail* mailBox() { return shown<MailScene>()->getBoxMailNode(); }
    void tapBoxButton(int index) { ASSERT_TRUE(rig.tap(mailBox()->getButton(index))); }
    void compose(const std::string& to, const std::string& title, const std::string& content) {
        if (!to.empty())
            rig.typeText(mailBox()->getReceiverBox(), to);
        if (!title.empty())
            rig.typeText(mailBox()->getTitleBox(), title);
        if (!content.empty())
            rig.typeText(mailBox()->getContentBox(), content);
    }
    // How often the hall's log shows a request of the type coming in.
    static int received(const std::string& log, int type) { return hub_road::requestsIn(log, type); }

    std::unique_ptr<WirePeer> bob;
    std::string bobToken;
};

}  // namespace

TEST_F(MailRoad, TwoPlayersWriteReadReplyAndDelete) {
    signIn();
    bobJoins();
    ASSERT_FALSE(HasFatalFailure());
    MailScene* mail = openMail();
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->getMails().empty());

    // The send checks, in order, on the compose tab; nothing goes out and the form keeps its texts.
    ASSERT_TRUE(rig.tap(mail->getTabButton(MailScene::kComposeTab)));
    EXPECT_EQ(mailBox()->getTypeBox(), BoxMail::kInputForm);
    tapBoxButton(1);
    EXPECT_EQ(message(), text("txt_name_invalid"));
    TopLayer::getInstance()->dialogHidden(-1);
    compose(kBob, "", "");
    tapBoxButton(1);
    EXPECT_EQ(message(), text("txt_title_invalid"));
    TopLayer::getInstance()->dialogHidden(-1);
    compose("", "Game tonight?", "");
    tapBoxButton(1);
    EXPECT_FALSE(box()->isVisible());
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), text("txt_content_invalid")), toasts.end());
    EXPECT_EQ(mailBox()->getUserName(), kBob);
    EXPECT_EQ(mailBox()->getTitle(), "Game tonight?");
    // Closing the form goes back to the inbox and asks for its first page.
    tapBoxButton(3);
    EXPECT_EQ(mail->getTab(), MailScene::kInboxTab);
    EXPECT_TRUE(settled());

    // A mail to Bob by his user name: the hall takes it and the sent list shows it at once.
    ASSERT_TRUE(rig.tap(mail->getTabButton(MailScene::kComposeTab)));
    compose(kBob, "Game tonight?", "Sam at eight");
    tapBoxButton(1);
    ASSERT_TRUE(settled()) << message();
    ASSERT_TRUE(
        quietUntil([&] { return mail->getTab() == MailScene::kSentTab && mail->getMails().size() == 1; }));
    EXPECT_EQ(mail->getMails()[0].partnerName, kBobShown);
    EXPECT_EQ(mail->getMails()[0].title, "Game tonight?");
    EXPECT_FALSE(mailBox()->isVisible());
    EXPECT_EQ(WirePeer::number(bob->nextOfType(278), 92), 1u);
    EXPECT_EQ(bobsInboxTitles(), std::vector<std::string>{"Game tonight? from Demo Player"});

    // Bob answers: the push raises the counter, the inbox shows his mail on top.
    UserInfo* user = UserInfo::getInstance();
    const int before = user->getUnreadMessCounter();
    bob->send(
        Packet(83).text(0, bobToken).text(66, "Re: Game tonight?").text(4, "demo_player").text(64, "Yes"));
    ASSERT_EQ(WirePeer::number(bob->nextOfType(84), 1), 0u);
    ASSERT_TRUE(quietUntil([&] { return user->getUnreadMessCounter() == before + 1; }, 400));
    ASSERT_TRUE(rig.tap(mail->getTabButton(MailScene::kInboxTab)));
    ASSERT_TRUE(settled());
    ASSERT_EQ(mail->getMails().size(), 1u);
    EXPECT_EQ(mail->getMails()[0].title, "Re: Game tonight?");
    EXPECT_EQ(mail->getMails()[0].readFlag, 0);

    // Opened, it reads; opened again, it asks nothing more.
    MailView* row = mail->getMailRows()[0];
    ASSERT_TRUE(rig.tap(row));
    EXPECT_TRUE(mailBox()->isVisible());
    EXPECT_EQ(user->getUnreadMessCounter(), before);
    EXPECT_EQ(row->getReadMark()->getimageNameNow(), MailView::kReadMark);
    EXPECT_NE(mailBox()->getContentLabel()->getString().find("Yes"), std::string::npos);
    tapBoxButton(3);
    ASSERT_TRUE(rig.tap(row));
    EXPECT_EQ(user->getUnreadMessCounter(), before);
    // The back key closes the box first, and the screen stays.
    rig.keyDown(engine::kKeyBack);
    rig.keyUp(engine::kKeyBack);
    quietFrames(2);
    EXPECT_FALSE(mailBox()->isVisible());
    ASSERT_EQ(shown<MailScene>(), mail);
    ASSERT_TRUE(rig.tap(row));

    // The reply goes to the name Bob shows, with his title, and reaches his inbox.
    tapBoxButton(1);
    EXPECT_EQ(mail->getTab(), MailScene::kComposeTab);
    EXPECT_EQ(mailBox()->getUserName(), kBobShown);
    EXPECT_EQ(mailBox()->getTitle(), "Re: Game tonight?");
    EXPECT_EQ(mailBox()->getContent(), "");
    compose("", "", "See you there");
    tapBoxButton(1);
    ASSERT_TRUE(settled()) << message();
    ASSERT_TRUE(quietUntil([&] { return mail->getMails().size() == 2; }));
    EXPECT_EQ(WirePeer::number(bob->nextOfType(278), 92), 2u);
    EXPECT_EQ(bobsInboxTitles().front(), "Re: Game tonight? from Demo Player");

    // Delete: the row goes at once, and the list is not asked for again.
    ASSERT_TRUE(rig.tap(mail->getTabButton(MailScene::kInboxTab)));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(rig.tap(mail->getMailRows().at(0)));
    mail->clearCalls();
    tapBoxButton(2);
    EXPECT_TRUE(mail->getMails().empty());
    EXPECT_FALSE(mailBox()->isVisible());
    EXPECT_EQ(mail->calls(), std::vector<std::string>{"hideDialog(-1)"});
    quietFrames(20);

    // Back home, the badge shows the counter.
    ASSERT_TRUE(rig.tap(mail->getBackButton()));
    ASSERT_TRUE(quietUntil([this] { return shown<MainScene>() != nullptr; }));
    EXPECT_EQ(shown<MainScene>()->getMailBadgeCount(), before > 0 ? std::to_string(before) : "");

    const std::string log = hallLog();
    EXPECT_EQ(received(log, 86), 1) << log;
    EXPECT_EQ(received(log, 85), 1);
    EXPECT_EQ(received(log, 83), 3);  // two from the screen, one from Bob
}

TEST_F(MailRoad, TheInboxGoesByPagesOfTenWithTheMoreRowAndEndsGrey) {
    bobJoins();
    ASSERT_FALSE(HasFatalFailure());
    bob.reset();
    // 23 mails from Bob, written into the hall's store while it rests (one player may send only
    // so many an hour).
    hallLog();
    {
        testserver::HallStore store(rig.writableFolder() + "hall", {});
        testserver::Mailboxes boxes(store);
        for (int i = 0; i < 23; ++i)
            ASSERT_NE(
                boxes.deliver(testserver::Accounts::keyOf(kBob),
                              testserver::Accounts::keyOf(testserver::Accounts::kDemoName),
                              "no " + std::to_string(i), "text", 1735700400u + static_cast<uint32_t>(i)),
                0u);
        ASSERT_TRUE(store.finishStart()) << store.error();
    }
    startHall();
    ASSERT_FALSE(HasFatalFailure());
    useHallAt(hall->lobbyPort());
    signIn();
    MailScene* mail = openMail();
    ASSERT_NE(mail, nullptr);

    const auto titles = [mail] {
        std::vector<std::string> list;
        for (const StructMail& m : mail->getMails())
            list.push_back(m.title);
        return list;
    };
    // The foot of the list, brought into view with the wheel as a person does.
    const auto endRowInView = [&] {
        rig.stage().input().scroll(engine::Vec2(400, 200), engine::Vec2(0, -30));
        quietFrames(2);
    };
    const struct {
        size_t listed;
        const char* last;
        const char* key;
    } pages[] = {{10, "no 13", "txt_status_count_mail1"},
                 {20, "no 3", "txt_status_count_mail1"},
                 {23, "no 0", "txt_status_count_mail0"}};
    for (size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& page = pages[i];
        if (i > 0) {
            endRowInView();
            ASSERT_TRUE(rig.tap(mail->getEndRow()));
            ASSERT_TRUE(settled());
        }
        ASSERT_EQ(titles().size(), page.listed);
        EXPECT_EQ(titles().front(), "no 22");
        EXPECT_EQ(titles().back(), page.last);
        EXPECT_EQ(mail->getRows().back(), mail->getEndRow());
        EXPECT_EQ(mail->getEndRowLabel()->getTextKey(), page.key);
        EXPECT_EQ(mail->getPage(), static_cast<int>(i));
    }
    // The grey row takes no tap.
    endRowInView();
    ASSERT_TRUE(rig.tap(mail->getEndRow()));
    EXPECT_FALSE(box()->isVisible());
    quietFrames(20);
    EXPECT_EQ(titles().size(), 23u);
    const std::string log = hallLog();
    EXPECT_EQ(received(log, 81), 3) << log;
}

TEST_F(MailRoad, TheSettingsBoxsContactRoadWritesToTheOperator) {
    signIn();
    TopLayer* overlay = TopLayer::getInstance();
    overlay->showBoxSetting();
    quietFrames(2);
    overlay->getBoxSetting()->btnMailClicked();
    MailScene* mail = shown<MailScene>();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->getTab(), MailScene::kComposeTab);
    EXPECT_FALSE(overlay->getBoxSetting()->isVisible());
    EXPECT_EQ(mailBox()->getUserName(), "admin");
    EXPECT_EQ(mailBox()->getPartnerLabel()->getString(), "admin");
    compose("", "My chips", "Where did they go?");
    tapBoxButton(1);
    ASSERT_TRUE(settled()) << message();
    ASSERT_TRUE(
        quietUntil([&] { return mail->getTab() == MailScene::kSentTab && mail->getMails().size() == 1; }));
    EXPECT_EQ(mail->getMails()[0].receiverName, "admin");
    EXPECT_EQ(mail->getMails()[0].title, "My chips");
}
