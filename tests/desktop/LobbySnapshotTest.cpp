// The lobby's screens as the window paints them: the main screen with its game strip, jackpots and
// balances, a room screen with its bet rooms and the friends screen with its rows, each written to the
// snapshot folder, with their buttons painted where the player taps them; and the home screen's chat
// box closed and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChatRoomscene.h"
#include "lobby/FriendScene.h"
#include "lobby/ItemChatBox.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/MpMessage.h"
#include "overlay/BoxVip.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tests/support/UnansweredNames.h"

namespace {

class LobbySnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setBalanceFree(1250000);
        UserInfo::getInstance()->setBalanceGold(4200);
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
    }
    // Paints the last frame; whether the pixel under the node's centre differs from the screen's
    // backdrop there (the node was painted over it).
    bool painted(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre = node->getParent()->convertToWorldSpace(
            engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        const int x = static_cast<int>(std::floor(centre.x));
        const int y = static_cast<int>(std::floor(480 - centre.y));
        return snapshot.pixel(x, y) != kBackdrop;
    }

    static constexpr uint32_t kBackdrop = 0xFF182840;  // the stand-in screens' backdrop
    engine::TestRig rig;
    // No server: the screens' requests connect nowhere.
    testing_net::UnansweredNames names;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(LobbySnapshot, TheMainScreenAndARoomScreenShowTheirButtons) {
    rig.settings().setString("LG", "12,16,15,11,1,14,55,");
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = static_cast<MainScene*>(hub->getCurrentScene());
    main->setLstStateHuOfGame({14, 12});
    main->showEffect();
    main->reloadBalanceHuInGames("14:1500000|12:250000");
    // The last column has entered.
    rig.advance(1.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-main.png");
    for (IcoGame* icon : main->getListIcon())
        EXPECT_TRUE(painted(icon));

    IcoGame* sam = main->getListIcon().front();
    ASSERT_EQ(sam->getType(), 12);
    ASSERT_TRUE(rig.tap(sam));
    rig.frame();
    auto* room = static_cast<RoomScene*>(hub->getCurrentScene());
    std::vector<StructRoomBet> rooms;
    for (uint32_t bet : {1000u, 5000u, 10000u, 50000u, 100000u, 500000u}) {
        StructRoomBet r;
        r.roomId = bet / 1000;
        r.betAmount = bet;
        rooms.push_back(r);
    }
    room->loadTables(rooms);
    room->setMoney(1, 1250000);
    room->setMoney(2, 4200);
    // The bet rooms' reply closes the waiting indicator of their request.
    TopLayer::getInstance()->dialogHidden(-1);
    // The last row has risen and faded in.
    rig.advance(1);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-room.png");
    for (WButtonSprite* button : room->getRoomButtons())
        EXPECT_TRUE(painted(button));
    EXPECT_TRUE(painted(room->getQuickplayButton()));
}

// The home screen's chat box: closed with only its handle and the unread badge showing, then slid
// in with the room's lines beside the narrowed strip.
TEST_F(LobbySnapshot, TheHomeScreensChatBoxClosedWithItsBadgeAndOpenWithItsLines) {
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = static_cast<MainScene*>(hub->getCurrentScene());
    main->showChatHistory(
        "Minh Tran;chao ca nha;255,200,0|Thu Ha;ai choi Sam khong? :D;0,200,255|"
        "Quang Le;vao ban 5000 nhe;255,255,255");
    BoxChatRoomscene* box = main->getBoxChat();
    for (const char* text : {"minh oi, cho minh vao voi", "ok"}) {
        mp::protocol::MpMessage notice(289);
        notice.addString(4, "Lan Pham");
        notice.addString(64, text);
        notice.addString(100, "120,255,120");
        main->executeChatRoomNotify(notice);
    }
    rig.advance(1.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-chat-closed.png");
    EXPECT_TRUE(painted(box->getHandle()));
    EXPECT_TRUE(painted(box->getBadge()));
    EXPECT_EQ(box->getCounterLabel()->getString(), "2");

    ASSERT_TRUE(rig.tap(box->getHandle()));
    rig.advance(1.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-chat-open.png");
    EXPECT_FALSE(box->getBadge()->isVisible());
    EXPECT_TRUE(painted(box->getOpenButton()));
    for (ItemChatBox* line : box->getLines())
        EXPECT_TRUE(painted(line->getRichText())) << chat_test::lineText(line);
}

TEST_F(LobbySnapshot, TheVipListShowsReachedRowsAndBars) {
    UserInfo::getInstance()->setVipExp(300000);
    TopLayer::getInstance()->showBoxVip(0, 0);
    rig.frames(2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/vip-list.png");
    BoxVip* vip = TopLayer::getInstance()->getBoxVip();
    EXPECT_TRUE(painted(vip->getBackButton()));
    // The first level not reached, 4, sits inside the list's view.
    engine::Node* row = vip->getRows().at(3);
    const engine::Vec2 top = row->getParent()->convertToWorldSpace(row->getPosition());
    EXPECT_GT(top.y, 5);
    EXPECT_LT(top.y, 5 + BoxVip::kListHeight + row->getContentSize().height);
}

TEST_F(LobbySnapshot, TheFriendsScreenShowsItsTabsAndRows) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneFriend, 0, "");
    auto* friends = static_cast<FriendScene*>(hub->getCurrentScene());
    std::vector<StructFriend> list;
    const struct {
        const char* user;
        const char* name;
        uint8_t state;
        uint8_t online;
    } rows[] = {{"bob_player", "Bob Tran", 0, 1}, {"ann_le", "Ann Le", 1, 1}, {"cuong_vo", "Cuong Vo", 1, 0}};
    for (const auto& r : rows) {
        StructFriend f;
        f.userName = r.user;
        f.fullName = r.name;
        f.avatarId = 3;
        f.level = 12;
        f.balanceGold = 2500000;
        f.friendStatus = r.state;
        f.onlineStatus = r.online;
        list.push_back(f);
    }
    friends->setFriendLoad(list);
    rig.frames(2);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-friends.png");
    EXPECT_TRUE(painted(friends->getTabButton(FriendScene::kTabList)));
    EXPECT_TRUE(painted(friends->rowOf("ann_le")->getMoneyBox(1)));
    EXPECT_TRUE(painted(friends->rowOf("bob_player")->getAcceptButton()));

    // The search tab with the box and its button above the rows found.
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    friends->getSearchBox()->setText("ann");
    friends->setFriendFind({list[1]});
    rig.advance(FriendScene::kArrowSeconds);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-friends-search.png");
    EXPECT_TRUE(painted(friends->getSearchButton()));
    EXPECT_TRUE(painted(friends->rowOf("ann_le")->getMoneyBox(1)));
}

// The Tai Xiu chooser: its two rooms say which money each is played in.
TEST_F(LobbySnapshot, TheTaiXiuChooserShowsItsChipAndCoinRooms) {
    rig.settings().setString("LG", "12,14,");
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = static_cast<MainScene*>(hub->getCurrentScene());
    rig.advance(1.5);
    IcoGame* taiXiu = nullptr;
    for (IcoGame* icon : main->getListIcon())
        if (icon->getType() == 14)
            taiXiu = icon;
    ASSERT_NE(taiXiu, nullptr);
    ASSERT_TRUE(rig.tap(taiXiu));
    rig.advance(0.6);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-taixiu-chooser.png");
    const std::vector<std::string> pictures = rig.drawnPictures();
    for (const char* room : {"ico_level_taixiu0.png", "ico_level_taixiu1.png"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), room), pictures.end()) << room;
}
