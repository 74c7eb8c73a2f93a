// A Lieng table as the window paints it: its centre picture, the seated players' names and money,
// and the leave, top-up and jackpot buttons where the player taps them; the throw fan, a flight and
// the open jackpot box, the chat panel with a seat's bubble, the Sam result board, the shedding
// tables' screens, and a toast beside the leave question, written to the snapshot folder.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/Snapshot.h"
#include "desktop/support/WorldBox.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "lobby/ItemChatBox.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tests/support/UnansweredNames.h"

namespace {

using snapshot_geometry::worldBox;

StructTaLaPlayer player(const std::string& userName, const std::string& fullName, uint32_t balance,
                        bool host) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.balance = balance;
    p.roomMaster = host ? 1 : 0;
    return p;
}

// The table of the game with three players, reached from its room screen as the player reaches it.
// With `bySeat` the three sit at seats 1, 0 and 2 (a betting table draws each at his own seat).
template <class JoinReply>
engine::Scene* sitAt(engine::TestRig& rig, int gameId, bool bySeat = false) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    UserInfo::getInstance()->setGameId(gameId);
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    hub->replaceScene(kSceneRoom, gameId, "1");
    TopLayer::getInstance()->dialogHidden(-1);
    auto* reply = new JoinReply();
    reply->setErrorCode(0);
    std::vector<StructTaLaPlayer> players = {player("ann", "Ann Tran", 125000, true),
                                             player("demo_player", "Demo Player", 20000, false),
                                             player("binh", "Binh Le", 4500, false)};
    if (bySeat) {
        const uint8_t seats[] = {1, 0, 2};
        for (size_t i = 0; i < players.size(); ++i)
            players[i].position = seats[i];
    }
    reply->setLstPlayer(players);
    // The table's jackpot, as the hall writes it after the players.
    reply->addUInt32(BaseGameScene::kJackpotTag, 2450000);
    MpManager::getInstance()->push_back(reply);
    rig.advance(BaseScene::kPollSeconds);
    rig.frame();
    return rig.scene();
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

LiengScene* seatAtLieng(engine::TestRig& rig) {
    UserInfo::getInstance()->setRechacInGameStatus(1);
    return dynamic_cast<LiengScene*>(sitAt<MpJoinTableLiengResponseMessage>(rig, 9, true));
}

}  // namespace

TEST(TableSnapshot, ATableShowsItsGameItsPlayersAndItsButtons) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    auto* table = seatAtLieng(rig);
    ASSERT_NE(table, nullptr);
    rig.frame();
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-lieng.png");
    const std::vector<std::string> texts = rig.drawnTexts();
    EXPECT_TRUE(rig.findByPicture("img_bg_center_9.png"));
    for (const char* line : {"Ann Tran", "125.000", "Demo Player", "20.000", "Binh Le", "4.500"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    EXPECT_TRUE(table->seatOf("ann")->avatar->isRoomMaster());
    // The buttons are painted where they stand and take a tap.
    for (engine::Node* button : {static_cast<engine::Node*>(table->getLeaveButton()),
                                 static_cast<engine::Node*>(table->getTopUpButton()),
                                 static_cast<engine::Node*>(table->jackpotIcon())}) {
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        EXPECT_NE(snapshot.pixel(static_cast<int>(at.x), static_cast<int>(480 - at.y)), 0xFF124630u);
    }
    ASSERT_TRUE(rig.tap(table->getLeaveButton()));
    // The hall lets the player go.
    MpManager::getInstance()->push_back(new MpAskLeaveTableResponseMessage());
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.scene(), BaseScene::existing());
}

TEST(TableSnapshot, TheThrowFanAFlightAndTheOpenJackpotBox) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    auto* table = seatAtLieng(rig);
    ASSERT_NE(table, nullptr);
    LayerThrowItem* layer = table->getLayerThrowItem();
    ASSERT_NE(layer, nullptr);
    layer->showAtPosition(engine::Vec2(480, 110));
    layer->effectStart(2, table->getPositionByUserName("demo_player"), engine::Vec2(800, 300));
    table->jackpotIcon()->btnArrowclicked();
    for (int i = 0; i < 20; ++i)
        rig.frame(0.02);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-items.png");
    // Every item of the fan is painted where it stands.
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        const engine::Vec2 at = layer->getItem(i)->getPosition();
        EXPECT_NE(snapshot.pixel(static_cast<int>(at.x), static_cast<int>(480 - at.y)), 0xFF124630u) << i;
    }
    EXPECT_TRUE(table->jackpotIcon()->isOpen());
    EXPECT_EQ(table->jackpotIcon()->getAmountLabel()->getString(), "2.450.000");
}

// The Sam result board over the table: a row per player with the name, the cards left and the
// change.
TEST(TableSnapshot, TheSamResultBoard) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    auto* table = dynamic_cast<BaseGameScene*>(sitAt<MpJoinTableSamResponseMessage>(rig, 12));
    ASSERT_NE(table, nullptr);
    std::vector<StructTaLaPlayer> result(3);
    const char* names[] = {"ann", "demo_player", "binh"};
    for (size_t p = 0; p < result.size(); ++p) {
        result[p].userName = names[p];
        for (uint8_t c = 0; c < 4 * p + 2; ++c)
            result[p].cards.emplace_back(static_cast<uint8_t>(c % 13 + 1), static_cast<uint8_t>(c % 4 + 1));
    }
    table->showBoxResult(result, {{"ann", 126000, 1000}, {"demo_player", 19500, -500}, {"binh", 4000, -500}});
    rig.frame();
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-sam-result.png");
    const std::vector<std::string> texts = rig.drawnTexts();
    for (const char* line : {"Ann Tran", "Demo Player", "Binh Le", "+1.000", "-500"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    }
}

// Each shedding table's screen between games: the felt and the game's centre picture, the top
// bar, the action buttons and, at Ta La 8, the U chooser opened over the table.
TEST(TableSnapshot, TheSheddingTablesScreens) {
    struct Case {
        int gameId;
        engine::Scene* (*sit)(engine::TestRig&);
    };
    const Case cases[] = {
        {12, [](engine::TestRig& rig) { return sitAt<MpJoinTableSamResponseMessage>(rig, 12); }},
        {16, [](engine::TestRig& rig) { return sitAt<MpJoinTableTLMNResponseMessage>(rig, 16); }},
        // Its reply travels as 177, which a built view cannot stamp: the table is opened as the hub
        // opens it, over the Tien len reply's players.
        {20,
         [](engine::TestRig& rig) {
             sitAt<MpJoinTableTLMNResponseMessage>(rig, 16);
             TLMN123Scene* table = TLMN123Scene::scene();
             table->enterTable(static_cast<SheddingScene*>(rig.scene())->allPlayers(), 0);
             rig.stage().replaceScene(table);
             rig.frame();
             return static_cast<engine::Scene*>(table);
         }},
        {15, [](engine::TestRig& rig) { return sitAt<MpJoinTableTalaResponseMessage>(rig, 15); }},
        {22, [](engine::TestRig& rig) { return sitAt<MpJoinTableTaLa8CardResponseMessage>(rig, 22); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId);
        engine::TestRig rig;
        testing_net::UnansweredNames noServer;
        desktop::Snapshot snapshot;
        ASSERT_TRUE(snapshot.isValid());
        UserInfo::getInstance()->setRoomLevel(3);
        auto* table = dynamic_cast<SheddingScene*>(c.sit(rig));
        ASSERT_NE(table, nullptr);
        if (BoxXuongU* chooser = table->screen().chooser)
            chooser->showBox();
        rig.advance(0.5);
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR) + "/table-shedding-" + std::to_string(c.gameId) +
                          ".png");
        const std::vector<std::string> pictures = rig.drawnPictures();
        for (const std::string& picture : {std::string("img_table_bg_3.png"), std::string("img_btn_exit.png"),
                                           "img_bg_center_" + std::to_string(c.gameId) + ".png"})
            EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;
    }
}

// The chat panel open over the table with its lines, and a speech bubble at a player's seat.
TEST(TableSnapshot, TheChatPanelAndASeatBubble) {
    engine::TestRig rig;
    testing_net::UnansweredNames noServer;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    auto* table = seatAtLieng(rig);
    ASSERT_NE(table, nullptr);
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    const struct {
        const char* user;
        const char* name;
        const char* text;
        const char* colour;
    } lines[] = {{"ann", "Ann Tran", "xin chao :)", "255,200,0"},
                 {"binh", "Binh Le", "Good game! (y)", ""},
                 {"ann", "Ann Tran", "one more round?", "255,200,0"}};
    for (const auto& line : lines) {
        mp::protocol::MpMessage notice(80);
        notice.addString(4, line.user);
        notice.addString(15, line.name);
        notice.addString(64, line.text);
        notice.addString(100, line.colour);
        chat->excuteChatNotify(notice);
    }
    chat->setVisible(true, false);
    for (int i = 0; i < 20; ++i)
        rig.frame(0.02);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-chat.png");
    BoxChatNew* panel = chat->getBoxChatNew();
    ASSERT_EQ(panel->getLines().size(), 3u);
    // A bubble at each speaker's seat.
    ASSERT_EQ(panel->getBubbles().size(), 2u);
    std::vector<engine::Vec2> bubbles;
    for (auto* bubble : panel->getBubbles())
        bubbles.push_back(bubble->getPosition());
    EXPECT_NE(std::find(bubbles.begin(), bubbles.end(), table->getPositionByUserName("ann")), bubbles.end());
    EXPECT_NE(std::find(bubbles.begin(), bubbles.end(), table->getPositionByUserName("binh")), bubbles.end());
    const std::vector<std::string> texts = rig.drawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "one more round?"), texts.end());
    // The panel is painted over the bottom of the table.
    EXPECT_NE(snapshot.pixel(400, 480 - 40), 0xFF124630u);

    // Closed, the bubbles stay at the seats.
    chat->setVisible(false, false);
    mp::protocol::MpMessage notice(80);
    notice.addString(4, "binh");
    notice.addString(64, "Vietnamese: ch\xc3\xa0o c\xe1\xba\xa3 nh\xc3\xa0 :D");
    chat->excuteChatNotify(notice);
    for (int i = 0; i < 20; ++i)
        rig.frame(0.02);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-chat-bubble.png");
    EXPECT_EQ(panel->getBubbles().size(), 2u);
}

// A toast that comes while the leave question is up (a refusal, a table notice) stands clear of
// the question's box and its buttons and inside the screen, whatever the lines of either.
TEST(TableSnapshot, AToastStaysClearOfTheLeaveQuestionsButtons) {
    struct Case {
        const char* name;
        uint32_t code;         // the hall's answer to the leave request
        const char* question;  // the hall's own text (900 has no row in the code table)
        int questionLines;
        const char* toast;
        int toastLines;
    };
    const char* longQuestion =
        "You are playing a tournament game. If you leave this table now the game counts as lost and your "
        "seat goes to a bot. Leave?";
    const char* threeLines = "You will leave the table when this game is over, your seat goes on.";
    const char* fourLines =
        "You will leave the table when this game is over, and your seat goes to the next player in line.";
    const Case cases[] = {
        {"one-line question, short toast", 900, "Leave this table now?", 1, "Binh Le left the table.", 1},
        {"one-line question, four-line toast", 900, "Leave this table now?", 1, fourLines, 4},
        {"penalty question, short toast", 44, "", 2, "You cannot leave while the game is running.", 2},
        {"penalty question, three-line toast", 44, "", 2, threeLines, 3},
        {"penalty question, four-line toast", 44, "", 2, fourLines, 4},
        {"three-line question, short toast", 900, longQuestion, 3, "Binh Le left the table.", 1},
        {"three-line question, three-line toast", 900, longQuestion, 3, threeLines, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TestRig rig;
        testing_net::UnansweredNames noServer;
        auto* table = dynamic_cast<BaseGameScene*>(sitAt<MpJoinTableSamResponseMessage>(rig, 12));
        ASSERT_NE(table, nullptr);
        table->btnBackClick();
        auto* answer = new MpAskLeaveTableResponseMessage();
        answer->setErrorCode(c.code);
        if (c.code == 44)
            answer->addUInt32(18, 1200);
        else
            answer->setErrorDescription(c.question);
        MpManager::getInstance()->push_back(answer);
        rig.frame();
        rig.frame();
        const BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
        ASSERT_TRUE(box->isVisible());
        ToastLayer* toast = ToastLayer::getInstance();
        toast->push_back(c.toast);
        rig.advance(0.5);
        ASSERT_EQ(toast->getLabel()->getString(), c.toast);
        // The lines as the fixture means them.
        const engine::Label* message = box->getMessageLabel();
        EXPECT_NEAR(message->getContentSize().height * message->getScaleY(), 30.0f * c.questionLines, 1.0f);
        EXPECT_NEAR(worldBox(toast->getLabel()).size.height, 20.0f * c.toastLines, 1.0f);

        const engine::Rect toastBox = worldBox(toast->getBox());
        EXPECT_GE(toastBox.origin.y, 0);
        EXPECT_LE(toastBox.origin.y + toastBox.size.height, 480);
        for (int i = 1; i <= 3; ++i) {
            if (box->getButton(i)->isVisible()) {
                EXPECT_FALSE(overlap(toastBox, worldBox(box->getButton(i)))) << "button " << i;
            }
        }
        for (const engine::Node* piece : {static_cast<const engine::Node*>(box->getTopPiece()),
                                          static_cast<const engine::Node*>(box->getBottomPiece())})
            EXPECT_FALSE(overlap(toastBox, worldBox(piece)));
        const engine::Rect frame = box->getWorldFrame();
        EXPECT_FALSE(overlap(toastBox, frame));

        if (c.questionLines == 2 && c.toastLines == 4) {
            desktop::Snapshot snapshot;
            ASSERT_TRUE(snapshot.isValid());
            snapshot.paint(rig.draws());
            snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-leave-question-toast.png");
            // The toast's text shows in white.
            const engine::Rect label = worldBox(toast->getLabel());
            bool white = false;
            for (int y = int(480 - label.origin.y - label.size.height); y < int(480 - label.origin.y); ++y)
                for (int x = int(label.origin.x); x < int(label.origin.x + label.size.width); ++x)
                    white = white || (snapshot.pixel(x, y) & 0xC0C0C0u) == 0xC0C0C0u;
            EXPECT_TRUE(white);
        }
        // Once the question is answered the toast goes back to its usual place.
        TopLayer::getInstance()->dialogHidden(-1);
        rig.advance(ToastLayer::kTickSeconds);
        const engine::Rect back = worldBox(toast->getBox());
        EXPECT_FLOAT_EQ(back.origin.y + back.size.height / 2, ToastLayer::kBoxY);
    }
}
