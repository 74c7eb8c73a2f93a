// The hub's friends, mail and chat room replies without a server: each reply fed through the
// incoming queue acts on its own screen only, the mailbox page comes newest first in a stable
// order with its status row, the unread count follows its push, and the chat room's texts and
// colours reach the main screen as they came.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "account/MailScene.h"
#include "kit/WXmlReader.h"
#include "lobby/ChatColour.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;
using Lines = std::vector<std::string>;
using view_fixture::Params;

namespace {

using testing_bytes::be32;
std::string str(const std::string& text) {
    return text + '\0';
}

// One mail record as the server writes it.
std::string mailRecord(uint32_t id, uint32_t date, const std::string& title = "title") {
    return str("ann_player") + str("Ann") + str(title) + str("text") + std::string(1, '\0') + be32(date) +
           std::string(1, '\0') + be32(id);
}
std::string mailPage(const std::vector<std::pair<uint32_t, uint32_t>>& idsAndDates) {
    std::string rows;
    for (const auto& [id, date] : idsAndDates)
        rows += mailRecord(id, date);
    return rows;
}
std::string friendRecord(const std::string& userName) {
    return str("Full " + userName) + str(userName) + str("") + std::string(1, '\1') + std::string("\0\3", 2) +
           be32(500) + be32(20) + std::string(1, '\1') + std::string(1, '\0');
}

class HubSocialTest : public HubFixture {
public:
    void reply(unsigned int type, const Params& params) {
        view_fixture::deliver(type, params);
        tick();
    }
    template <class Screen>
    Screen* show(SceneType type) {
        hub->replaceScene(type, 0, "");
        auto* screen = current<Screen>();
        if (screen)
            forgetCalls(screen, 0);
        return screen;
    }
    // Screens that record the hub's calls start their record afresh.
    template <class Screen>
    static auto forgetCalls(Screen* screen, int) -> decltype(screen->clearCalls(), void()) {
        screen->clearCalls();
    }
    template <class Screen>
    static void forgetCalls(Screen*, long) {}
    // A fresh mail screen, from the main screen.
    MailScene* reopenMail() {
        hub->replaceScene(kSceneMain, 0, "");
        return show<MailScene>(kSceneMail);
    }
    // The ids of the mails the mail screen was handed, in order.
    static std::vector<uint32_t> idsShown(const MailScene* mail) {
        std::vector<uint32_t> ids;
        for (const StructMail& m : mail->getMails())
            ids.push_back(m.mailId);
        return ids;
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    bool waiting() const { return box()->isVisible() && box()->isEnableProcess(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
};

}  // namespace

TEST_F(HubSocialTest, TheMailPageComesNewestFirstKeepsEqualDatesInOrderAndEndsWithItsStatusRow) {
    auto* mail = show<MailScene>(kSceneMail);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(waiting());  // the first page was asked for
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> sent;  // id, date
        std::vector<uint32_t> shown;
        int status;
    } cases[] = {
        {"dated 100, 300, 200", {{1, 100}, {2, 300}, {3, 200}}, {2, 3, 1}, 0},
        {"equal dates keep their order", {{5, 50}, {6, 50}, {7, 70}, {8, 50}}, {7, 5, 6, 8}, 0},
        {"a full page",
         {{10, 9}, {11, 8}, {12, 7}, {13, 6}, {14, 5}, {15, 4}, {16, 3}, {17, 2}, {18, 1}, {19, 1}},
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         1},
        {"nine",
         {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}},
         {20, 21, 22, 23, 24, 25, 26, 27, 28},
         0},
        {"none", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mail = reopenMail();
        ASSERT_NE(mail, nullptr);
        reply(82, {{1, be32(0)}, {72, mailPage(c.sent)}, {71, be32(3)}});
        EXPECT_EQ(idsShown(mail), c.shown);
        ASSERT_FALSE(mail->calls().empty());
        EXPECT_EQ(mail->calls().back(), "addStatusCount(" + std::to_string(c.status) + ")");
        EXPECT_FALSE(waiting());
    }
    // A title full of format marks stays as it came.
    mail = reopenMail();
    ASSERT_NE(mail, nullptr);
    reply(82, {{1, be32(0)}, {72, mailRecord(30, 1, "%s%n %d")}});
    ASSERT_EQ(mail->getMails().size(), 1u);
    EXPECT_EQ(mail->getMails()[0].title, "%s%n %d");
    // An error shows the server's text and adds nothing.
    mail->clearCalls();
    reply(82, {{1, be32(300)}, {2, "The mailbox is closed."}});
    EXPECT_EQ(message(), "The mailbox is closed.");
    EXPECT_TRUE(mail->calls().empty());
}

TEST_F(HubSocialTest, MailRepliesOffTheMailScreenChangeNoScreen) {
    auto* main = show<MainScene>(kSceneMain);
    ASSERT_NE(main, nullptr);
    TopLayer::getInstance()->showProcess();
    reply(82, {{1, be32(0)}, {72, mailPage({{1, 100}})}});
    EXPECT_TRUE(main->calls().empty());
    EXPECT_TRUE(waiting());
    // The sent-mail reply closes the waiting indicator wherever it comes.
    reply(84, {{1, be32(0)}});
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(main->calls().empty());
}

TEST_F(HubSocialTest, ASentMailOpensTheSentTabAndClosesTheBox) {
    hub->replaceScenes(kSceneMail, 0, "bob_player", "Ann");
    auto* mail = current<MailScene>();
    ASSERT_NE(mail, nullptr);
    mail->clearCalls();
    TopLayer::getInstance()->showProcess();
    reply(84, {{1, be32(0)}});
    // The sent list from its first page, and the box closed over it.
    EXPECT_EQ(mail->calls(), (Lines{"chooseTab(1,0)", "hideDialog(-1)"}));
    EXPECT_FALSE(mail->getBoxMailNode()->isVisible());
    mail->clearCalls();
    reply(84, {{1, be32(300)}, {2, "No player has that user name."}});
    EXPECT_EQ(message(), "No player has that user name.");
    EXPECT_TRUE(mail->calls().empty());
}

TEST_F(HubSocialTest, TheUnreadCountFollowsItsPushAndOnlyTheMainScreenRedraws) {
    UserInfo* user = UserInfo::getInstance();
    user->setUnreadMessCounter(3);
    auto* friends = show<FriendScene>(kSceneFriend);
    reply(278, {});
    EXPECT_EQ(user->getUnreadMessCounter(), 4);
    reply(278, {{92, be32(7)}});
    EXPECT_EQ(user->getUnreadMessCounter(), 7);
    // A count past what the store holds stays at the most, and one more changes nothing.
    reply(278, {{92, be32(0xFFFFFFFF)}});
    reply(278, {});
    EXPECT_EQ(user->getUnreadMessCounter(), std::numeric_limits<int>::max());
    EXPECT_TRUE(friends->getRows().empty());

    auto* main = show<MainScene>(kSceneMain);
    ASSERT_NE(main, nullptr);
    reply(278, {{92, be32(2)}});
    EXPECT_EQ(main->calls(), Lines{"refreshCounterUnreadMess()"});
    EXPECT_EQ(main->getMailBadgeCount(), "2");
    reply(278, {{92, be32(0)}});
    EXPECT_EQ(main->getMailBadgeCount(), "");
}

TEST_F(HubSocialTest, FriendListsReachTheFriendsScreenOnly) {
    auto* friends = show<FriendScene>(kSceneFriend);
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->getSpinner()->isVisible());
    reply(109, {{1, be32(0)}, {39, friendRecord("bob_player") + friendRecord("cat_player")}});
    ASSERT_EQ(friends->getRows().size(), 2u);
    EXPECT_EQ(friends->getRows()[1]->getUserName(), "cat_player");
    EXPECT_EQ(friends->getRows()[1]->getLevelLabel()->getString(), "3");
    EXPECT_FALSE(friends->getSpinner()->isVisible());
    // A search answer is not for the list tab.
    reply(116, {{1, be32(0)}, {39, friendRecord("dan_player")}});
    EXPECT_EQ(friends->getRows().size(), 2u);
    // A refused page shows the server's text, and the list as it was comes back from waiting.
    hub->progressFriendLoad(0);
    EXPECT_TRUE(friends->getSpinner()->isVisible());
    reply(109, {{1, be32(300)}, {2, "Later."}});
    EXPECT_EQ(message(), "Later.");
    EXPECT_FALSE(friends->getSpinner()->isVisible());
    EXPECT_TRUE(friends->getList()->isVisible());
    EXPECT_EQ(friends->getRows().size(), 2u);

    // On the mail screen both lists are ignored.
    auto* mail = show<MailScene>(kSceneMail);
    ASSERT_NE(mail, nullptr);
    mail->clearCalls();
    TopLayer::getInstance()->dialogHidden(-1);
    reply(116, {{1, be32(0)}, {39, friendRecord("dan_player")}});
    reply(116, {{1, be32(300)}, {2, "Later."}});
    reply(109, {{1, be32(0)}, {39, friendRecord("dan_player")}});
    EXPECT_TRUE(mail->calls().empty());
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(HubSocialTest, AddingAndRemovingFriendsToastOnAnyScreen) {
    show<MainScene>(kSceneMain);
    TopLayer::getInstance()->showProcess();
    reply(111, {{1, be32(0)}});
    EXPECT_FALSE(waiting());
    reply(113, {{1, be32(0)}});
    const auto& queue = ToastLayer::getInstance()->getQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0], text("txt_add_friend_request"));
    EXPECT_EQ(queue[1], text("txt_delete_friend_request"));
    // The add refusal shows the code's own message only; the remove refusal the server's text.
    reply(111, {{1, be32(300)}, {2, "You are friends already."}});
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 300);
    EXPECT_EQ(message().find("You are friends already."), std::string::npos);
    TopLayer::getInstance()->dialogHidden(-1);
    reply(113, {{1, be32(301)}, {2, "No relation."}});
    EXPECT_EQ(message(), "No relation.");
}

TEST_F(HubSocialTest, TheChatRoomsHistoryAndLinesReachTheMainScreenAsTheyCame) {
    auto* friends = show<FriendScene>(kSceneFriend);
    reply(225, {{64, "history"}});
    reply(289, {{4, "ann"}, {64, "hi"}});
    EXPECT_TRUE(friends->getRows().empty());

    auto* main = show<MainScene>(kSceneMain);
    ASSERT_NE(main, nullptr);
    reply(225, {{64, "ann;%s %d%n|dan;hey;0,0,255"}});
    EXPECT_EQ(main->calls(), Lines{"showChatHistory(ann;%s %d%n|dan;hey;0,0,255)"});
    const BoxChatRoomscene* box = main->getBoxChat();
    ASSERT_EQ(box->getLines().size(), 2u);
    EXPECT_EQ(chat_test::lineText(box->getLines()[0]), "ann:  %s %d%n");
    EXPECT_EQ(chat_test::nameColour(box->getLines()[1]), engine::Color3(0, 0, 255));
    reply(289, {{4, "bob"}, {64, "100% %s"}, {100, "10,200,30"}});
    EXPECT_EQ(chat_test::lineText(box->getLines().back()), "bob:  100% %s");
    EXPECT_EQ(chat_test::nameColour(box->getLines().back()), engine::Color3(10, 200, 30));
    reply(289, {{4, "cat"}, {64, "plain"}});
    EXPECT_EQ(chat_test::nameColour(box->getLines().back()), engine::Color3(0, 255, 0));
}

TEST(ChatColour, ReadsThreeNumbersToTheirLowBytesOrGivesGreen) {
    const engine::Color3 green(0, 255, 0);
    const struct {
        const char* text;
        engine::Color3 colour;
    } cases[] = {
        {"255,0,0", {255, 0, 0}},
        {"0,0,0", {0, 0, 0}},
        {"7,08,255", {7, 8, 255}},
        {"300,0,0", {44, 0, 0}},
        {"256,511,1", {0, 255, 1}},
        {"99999999999999999999,1,1", {255, 1, 1}},
        {"-1,2,3", {255, 2, 3}},
        {"1,a,3", {1, 0, 3}},
        {"1,2,3,", {1, 2, 3}},
        {"", green},
        {"255,0", green},
        {"255,0,", green},
        {"1,2,3,4", green},
        {"4294967296,1,1", {255, 1, 1}},
        {"-4294967296,1,1", {0, 1, 1}},
        {"2147483647,-2147483648,-2147483649", {255, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readChatColour(c.text), c.colour);
    }
}
