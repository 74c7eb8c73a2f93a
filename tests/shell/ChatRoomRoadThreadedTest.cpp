// The lobby chat room end to end against the game hall program, with a second player on his own
// connection: the home screen's box shows the room's history after sign-in; the handle slides it
// in (and rests a second); the player's line typed in the panel that the box opens comes back
// from the hall into the box; the other player's lines sound and count only while the box is
// closed. The room screen leaves the room, so its lines pass the player by until the home screen
// joins again and its history brings them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "lobby/BoxChatRoomscene.h"
#include "lobby/IcoGame.h"
#include "lobby/ItemChatBox.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "lobby/support/ChatLineText.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "support/HubRoad.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"

namespace {

constexpr const char* kKey = "chat-room-road-key";
constexpr int kWait = 800;
constexpr int kLieng = 9;

using testing_hall::WirePeer;

class ChatRoomRoad : public hub_road::HallRoad {
public:
    ChatRoomRoad() : HallRoad(kKey, {"--bots", "0"}) {}

    void SetUp() override {
        HallRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The second player is in the room first and has said a line.
        guest = std::make_unique<WirePeer>(hall->lobbyPort());
        guestToken = guest->registerAndSignIn("room_guest", "secret1", kKey);
        ASSERT_FALSE(guestToken.empty());
        ASSERT_TRUE(guest->send(testserver::Packet(224).text(0, guestToken)));
        ASSERT_EQ(WirePeer::value(guest->nextOfType(225), 64), "");
        guestSays("early bird");

        hub->progressLogin("demo_player", demoPassword);
        ASSERT_TRUE(quietUntil([this] { return main() != nullptr && rig.scene() == hub; }, kWait))
            << message();
    }
    // The guest's line, once the hall has sent it back to him.
    void guestSays(const std::string& text) {
        ASSERT_TRUE(guest->send(testserver::Packet(223).text(0, guestToken).text(64, text)));
        ASSERT_EQ(WirePeer::value(guest->nextOfType(289), 64), text);
    }
    MainScene* main() const { return shown<MainScene>(); }
    BoxChatRoomscene* chatBox() const { return main()->getBoxChat(); }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ItemChatBox* line : chatBox()->getLines())
            texts.push_back(chat_test::lineText(line));
        return texts;
    }
    std::string newestInBox() const {
        return chatBox()->getLines().empty() ? "" : chat_test::lineText(chatBox()->getLines().back());
    }
    int newMessageSounds() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file == BoxChatRoomscene::kNewMessageSound;
        }));
    }
    BoxChat* chat() const { return TopLayer::getInstance()->getBoxChat(); }
    // The hall's log lines that hold every part.
    std::vector<std::string> logLinesWith(const std::string& log,
                                          const std::vector<std::string>& parts) const {
        std::vector<std::string> found;
        size_t start = 0;
        while (start < log.size()) {
            const size_t end = std::min(log.find('\n', start), log.size());
            const std::string line = log.substr(start, end - start);
            if (std::all_of(parts.begin(), parts.end(),
                            [&](const std::string& part) { return line.find(part) != std::string::npos; }))
                found.push_back(line);
            start = end + 1;
        }
        return found;
    }

    std::unique_ptr<WirePeer> guest;
    std::string guestToken;
};

}  // namespace

TEST_F(ChatRoomRoad, TheBoxShowsTheHistoryTheHandleSlidesItAndLinesComeBackFromTheHall) {
    ASSERT_TRUE(quietUntil([this] { return !chatBox()->getLines().empty(); }, kWait));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"room_guest:  early bird"});
    EXPECT_EQ(newMessageSounds(), 0);
    EXPECT_FALSE(chatBox()->getBadge()->isVisible());

    // A line of the other player while the box is closed sounds, counts and shows the badge.
    guestSays("anyone here?");
    ASSERT_TRUE(quietUntil([this] { return chatBox()->getLines().size() == 2; }, kWait));
    EXPECT_EQ(newestInBox(), "room_guest:  anyone here?");
    EXPECT_EQ(newMessageSounds(), 1);
    EXPECT_TRUE(chatBox()->getBadge()->isVisible());
    EXPECT_EQ(chatBox()->getCounterLabel()->getString(), "1");

    // The handle slides the box in with the strip narrowed, hides the badge and starts the count
    // again; a second tap within the second changes nothing.
    const float half = chatBox()->getContentSize().width / 2;
    ASSERT_TRUE(rig.tap(chatBox()->getHandle()));
    EXPECT_FALSE(chatBox()->getBadge()->isVisible());
    EXPECT_EQ(chatBox()->getUnread(), 0);
    EXPECT_EQ(main()->getGameArea()->getRect().size.width, 590);
    EXPECT_EQ(main()->getGameScrollView()->getViewSize().width, 590);
    quietSeconds(0.5);
    ASSERT_TRUE(rig.tap(chatBox()->getHandle()));
    quietSeconds(1.2);
    EXPECT_EQ(chatBox()->getPositionX(), half);
    EXPECT_EQ(main()->getGameArea()->getRect().size.width, 590);
    EXPECT_EQ(main()->getGameArea()->getPosition(), engine::Vec2(200, 68));

    // While it is open the other player's line neither sounds nor counts.
    guestSays("hello demo");
    ASSERT_TRUE(quietUntil([this] { return chatBox()->getLines().size() == 3; }, kWait));
    EXPECT_EQ(newMessageSounds(), 1);
    EXPECT_EQ(chatBox()->getUnread(), 0);
    EXPECT_FALSE(chatBox()->getBadge()->isVisible());

    // The box's button opens the panel; the typed line goes out and shows once the hall sends it
    // back, to both players.
    ASSERT_TRUE(rig.tap(chatBox()->getOpenButton()));
    quietSeconds(0.5);
    ASSERT_TRUE(chat()->isVisible());
    BoxChatNew* panel = chat()->getBoxChatNew();
    rig.typeText(panel->getInput(), "hi room");
    ASSERT_TRUE(rig.tap(panel->getSendButton()));
    EXPECT_EQ(chatBox()->getLines().size(), 3u);
    ASSERT_TRUE(quietUntil([this] { return chatBox()->getLines().size() == 4; }, kWait));
    EXPECT_EQ(newestInBox(), "Demo Player:  hi room");
    EXPECT_EQ(WirePeer::value(guest->nextOfType(289), 64), "hi room");

    // With the panel put away and the box closed again, the box counts from 1.
    chat()->setVisible(false, false);
    ASSERT_TRUE(rig.tap(chatBox()->getHandle()));
    quietSeconds(1.5);
    EXPECT_EQ(chatBox()->getPositionX(), -half);
    EXPECT_EQ(main()->getGameArea()->getRect().size.width, 800);
    guestSays("bye");
    ASSERT_TRUE(quietUntil([this] { return chatBox()->getLines().size() == 5; }, kWait));
    EXPECT_EQ(newMessageSounds(), 2);
    EXPECT_EQ(chatBox()->getCounterLabel()->getString(), "1");

    const std::string log = hallLog();
    const std::vector<std::string> said = logLinesWith(log, {"<- 223", "hi room"});
    ASSERT_EQ(said.size(), 1u) << log;
    EXPECT_NE(said[0].find(" 0=<hidden> 64=\"hi room\""), std::string::npos) << said[0];
}

TEST_F(ChatRoomRoad, TheRoomScreenLeavesTheRoomAndTheHomeScreenJoinsAgainWithTheLinesMissed) {
    ASSERT_TRUE(quietUntil([this] { return !chatBox()->getLines().empty(); }, kWait));
    IcoGame* lieng = nullptr;
    ASSERT_TRUE(quietUntil(
        [&] {
            for (IcoGame* icon : main()->getListIcon())
                lieng = icon->getType() == kLieng ? icon : lieng;
            return lieng != nullptr;
        },
        kWait));
    ASSERT_TRUE(rig.tap(lieng));
    ASSERT_TRUE(quietUntil([this] { return shown<RoomScene>() != nullptr; }, kWait));
    quietSeconds(0.5);
    guestSays("while you were away");
    guestSays("and one more");
    quietSeconds(0.5);

    ASSERT_TRUE(rig.tap(shown<RoomScene>()->getExitButton()));
    ASSERT_TRUE(quietUntil([this] { return main() != nullptr && chatBox()->getLines().size() == 3; }, kWait))
        << message();
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"room_guest:  early bird", "room_guest:  while you were away",
                                        "room_guest:  and one more"}));
    // History lines neither sound nor count.
    EXPECT_EQ(newMessageSounds(), 0);
    EXPECT_FALSE(chatBox()->getBadge()->isVisible());

    // The hall sent the lines said while the player was away to the guest alone.
    const std::string log = hallLog();
    const std::vector<std::string> leaves = logLinesWith(log, {"<- 226"});
    EXPECT_EQ(leaves.size(), 1u) << log;
    const std::vector<std::string> away = logLinesWith(log, {"-> 289", "while you were away"});
    ASSERT_EQ(away.size(), 1u) << log;
    EXPECT_EQ(away[0].rfind("#", 0), 0u);
    EXPECT_EQ(logLinesWith(log, {"-> 289", "early bird"}).size(), 1u) << log;
    EXPECT_EQ(logLinesWith(log, {"<- 224"}).size(), 3u) << log;
}
