// Chat end to end against the game hall program: at a Lieng table with a second player on his own
// connection, the player's line goes out as table chat and shows only when the hall sends it
// back, the second player's line stands in the list and as a bubble at his seat and is counted
// while the panel is closed; after the table a notice finds no seat lookup, and a line typed as
// the table went is not sent. On the home screen a line goes out as lobby chat and a room notice
// is a green line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/RichText.h"
#include "kit/WButtonSprite.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "lobby/IcoGame.h"
#include "lobby/ItemChatBox.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "support/HubRoad.h"
#include "tables/betting/LiengScene.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"

namespace {

constexpr const char* kKey = "chat-road-key";
constexpr int kWait = 800;
constexpr int kLieng = 9;

class ChatRoad : public hub_road::HallRoad {
public:
    ChatRoad() : HallRoad(kKey, {"--bots", "0"}) {}

    void SetUp() override {
        HallRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        hub->progressLogin("demo_player", demoPassword);
        ASSERT_TRUE(quietUntil([this] { return onScreen(kSceneMain); }, kWait)) << message();
    }
    bool onScreen(int type) {
        BaseScene* current = BaseScene::existing();
        return current && current->getCurrentScene() && current->getCurrentScene()->getTag() == type &&
               rig.scene() == current;
    }
    IcoGame* liengIcon() {
        auto* main = dynamic_cast<MainScene*>(BaseScene::existing()->getCurrentScene());
        for (IcoGame* icon : main ? main->getListIcon() : std::vector<IcoGame*>{}) {
            if (icon->getType() == kLieng)
                return icon;
        }
        return nullptr;
    }
    LiengScene* table() { return dynamic_cast<LiengScene*>(rig.scene()); }
    // From the home screen to a Lieng table, with a second player seated there.
    void sitWithAGuest() {
        ASSERT_TRUE(quietUntil([this] { return liengIcon() != nullptr; }, kWait));
        ASSERT_TRUE(rig.tap(liengIcon()));
        auto* room = dynamic_cast<RoomScene*>(BaseScene::existing()->getCurrentScene());
        // The rooms are tapped once they have faded in and the list's wait is over.
        ASSERT_TRUE(quietUntil(
            [&] {
                return room && !room->getRoomButtons().empty() &&
                       room->getRoomButtons().back()->getOpacity() == 255 &&
                       (!box()->isVisible() || !box()->isEnableProcess());
            },
            kWait))
            << message();
        ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
        lobbyGuest = std::make_unique<testing_hall::WirePeer>(hall->lobbyPort());
        guestToken = lobbyGuest->registerAndSignIn("chat_guest", "secret1", kKey);
        ASSERT_FALSE(guestToken.empty());
        seatedGuest = std::make_unique<testing_hall::WirePeer>(hall->gamePort());
        const auto tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
        ASSERT_TRUE(seatedGuest->send(testserver::Packet(30).text(0, guestToken).u32(32, tableId)));
        ASSERT_TRUE(quietUntil([this] { return table()->getPlayers().size() == 2; }, kWait));
    }
    BoxChat* chat() const { return TopLayer::getInstance()->getBoxChat(); }
    BoxChatNew* panel() const { return chat()->getBoxChatNew(); }
    // The texts of the newest line.
    std::string lastLine() const {
        return panel()->getLines().empty() ? "" : chat_test::lineText(panel()->getLines().back());
    }
    // Types the line into the open panel and taps send.
    void say(const std::string& text) {
        chat()->setVisible(true, false);
        rig.typeText(panel()->getInput(), text);
        ASSERT_TRUE(rig.tap(panel()->getSendButton()));
    }
    static size_t queuedOfType(unsigned int type) {
        size_t n = 0;
        for (const auto& message : MpClientManager::getInstance()->getQueuedMessages())
            n += message->getType() == type;
        return n;
    }
    // The hall's log lines that hold `part`.
    std::vector<std::string> logLinesWith(const std::string& log, const std::string& part) const {
        std::vector<std::string> found;
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos)
                end = log.size();
            const std::string line = log.substr(start, end - start);
            if (line.find(part) != std::string::npos)
                found.push_back(line);
            start = end + 1;
        }
        return found;
    }

    std::unique_ptr<testing_hall::WirePeer> lobbyGuest;
    std::unique_ptr<testing_hall::WirePeer> seatedGuest;
    std::string guestToken;
};

}  // namespace

TEST_F(ChatRoad, TableChatGoesThroughTheHallAndShowsLinesBubblesAndTheUnreadCount) {
    sitWithAGuest();
    ASSERT_FALSE(HasFatalFailure());
    say("xin chao :)");
    // Not yet sent, and nothing shown before the hall's notice.
    EXPECT_EQ(queuedOfType(80), 0u);
    rig.advance(0.1);
    EXPECT_EQ(queuedOfType(80), 0u);
    EXPECT_TRUE(panel()->getLines().empty());
    ASSERT_TRUE(quietUntil([this] { return !panel()->getLines().empty(); }, kWait));
    EXPECT_NE(lastLine().find(":  xin chao"), std::string::npos) << lastLine();
    EXPECT_EQ(table()->getUnreadChatCount(), 0u);
    EXPECT_EQ(testing_hall::WirePeer::value(seatedGuest->nextOfType(80), 64), "xin chao :)");

    // The second player's line while the panel is closed.
    chat()->setVisible(false, false);
    ASSERT_TRUE(seatedGuest->send(testserver::Packet(80).text(0, guestToken).text(64, "chao ban")));
    ASSERT_TRUE(quietUntil([this] { return panel()->getLines().size() == 2; }, kWait));
    EXPECT_NE(lastLine().find("chao ban"), std::string::npos) << lastLine();
    // Each seated speaker's bubble stands at his seat: the own line's and the guest's.
    ASSERT_EQ(panel()->getBubbles().size(), 2u);
    const auto guestBubble = std::find_if(
        panel()->getBubbles().begin(), panel()->getBubbles().end(),
        [this](auto* b) { return b->getPosition() == table()->getPositionByUserName("chat_guest"); });
    ASSERT_NE(guestBubble, panel()->getBubbles().end());
    EXPECT_EQ((*guestBubble)->getBubbleLabel()->getString(), "chao ban");
    // A seated player's line counts nothing on the table's notice.
    EXPECT_EQ(table()->getUnreadChatCount(), 0u);
    // The chat button opens the panel and the count starts again.
    ASSERT_TRUE(rig.tap(table()->getChatButton()));
    EXPECT_EQ(table()->getUnreadChatCount(), 0u);
    quietSeconds(0.4);
    EXPECT_TRUE(chat()->isVisible());
    chat()->setVisible(false, false);

    // A line typed just before the table goes is not sent.
    say("bye all");
    chat()->setVisible(false, false);
    ASSERT_TRUE(rig.tap(table()->getLeaveButton()));
    ASSERT_TRUE(quietUntil([this] { return onScreen(kSceneRoom); }, kWait)) << message();
    quietSeconds(0.3);
    EXPECT_EQ(chat()->getFuncGetPositionPlayer(), nullptr);
    // A table chat notice after the table: a line, no bubble, no lookup of the gone table.
    auto* late = new mp::protocol::MpMessage(80);
    late->addString(4, "chat_guest");
    late->addString(64, "still here?");
    MpManager::getInstance()->push_back(late);
    ASSERT_TRUE(quietUntil([this] { return panel()->getLines().size() == 1; }, kWait));
    EXPECT_TRUE(panel()->getBubbles().empty());

    const std::string log = hallLog();
    const std::vector<std::string> sent = logLinesWith(log, "<- 80 (chat)");
    ASSERT_EQ(sent.size(), 2u) << log;
    // The player's own line carries the token and the text only.
    EXPECT_NE(sent[0].find(" 0=<hidden> 64="), std::string::npos) << sent[0];
    EXPECT_EQ(sent[0].substr(sent[0].find(" 0=")), " 0=<hidden> 64=\"xin chao :)\"") << sent[0];
    EXPECT_TRUE(logLinesWith(log, "bye all").empty()) << log;
}

TEST_F(ChatRoad, OnTheHomeScreenLinesGoOutAsLobbyChatAndRoomNoticesAreGreen) {
    EXPECT_FALSE(chat()->getIsChatInGame());
    say("hello lobby");
    // The hall's room sends the line back to the player as a room notice.
    ASSERT_TRUE(quietUntil([this] { return !panel()->getLines().empty(); }, kWait));
    EXPECT_EQ(lastLine(), "Demo Player:  hello lobby");
    auto* notice = new mp::protocol::MpMessage(289);
    notice->addString(4, "Bo Nguyen");
    notice->addString(64, "welcome");
    notice->addString(100, "255,0,0");
    MpManager::getInstance()->push_back(notice);
    ASSERT_TRUE(quietUntil([this] { return panel()->getLines().size() == 2; }, kWait));
    EXPECT_EQ(lastLine(), "Bo Nguyen:  welcome");
    RichTextCustom* rich = panel()->getLines().back()->getRichText();
    EXPECT_EQ(rich->getElement(0)->getColor(), engine::Color3(0, 255, 0));

    const std::string log = hallLog();
    const std::vector<std::string> sent = logLinesWith(log, "<- 223");
    ASSERT_EQ(sent.size(), 1u) << log;
    EXPECT_EQ(sent[0].substr(sent[0].find(" 0=")), " 0=<hidden> 64=\"hello lobby\"") << sent[0];
}
