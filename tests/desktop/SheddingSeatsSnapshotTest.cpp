// Each shedding table with its players on their seats (a full table, and some with empty seats), as the
// window paints it: every seat on the screen, no seat over another, each player's name and balance and the
// stake drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"

namespace {

// Seats made-up players at each shedding table and checks what a frame then draws. For each case
// the test builds a fresh rig, puts the game's scene on the stage, gives it a list of players and
// a balance, and lets half a second pass. The frame is written as a picture; the seats' boxes and
// the drawn texts are then checked against that same player list.
StructTaLaPlayer seated(int seat) {
    // One name for each seat of the largest table, so seat must lie in 0 to 4.
    static const char* const kNames[] = {"Ann Tran", "Demo Player", "Binh Le", "Chi Nguyen Thi Minh",
                                         "Dung Vo"};
    StructTaLaPlayer p;
    p.fullName = kNames[seat];
    // Seat 1 carries the user name the test signs in with, which makes that player the table's own
    // user.
    p.userName = seat == 1 ? "demo_player" : "bot_" + std::to_string(seat);
    // Each seat gets a different amount, so no two players share a balance text: seat 0 has 1500,
    // seat 1 has 124957.
    p.balance = 1500u + 123457u * static_cast<unsigned>(seat);
    p.position = static_cast<uint8_t>(seat);
    p.roomMaster = seat == 0;
    return p;
}

// Game 22 has no label of its own and is built by the default, as would be any id added to the
// cases without one here.
SheddingScene* make(int gameId) {
    switch (gameId) {
        case 12:
            return SamScene::scene();
        case 16:
            return TLMNScene::scene();
        case 20:
            return TLMN123Scene::scene();
        case 15:
            return TalaScene::scene();
        default:
            return Tala8CardScene::scene();
    }
}

}  // namespace

TEST(SheddingSeatsSnapshot, EveryPlayerShowsOnHisOwnSeat) {
    struct Case {
        int gameId;
        int roomLevel;
        bool tournament;
        const char* file;
        // Fewer players than seats: the empty seats show their invite buttons.
        int players = 0;
    };
    // A case that leaves out the last value keeps players at 0, which means a full table. The file
    // part must differ from case to case, since it names the picture written.
    const Case cases[] = {
        {12, 3, false, "sam"},      {12, 3, true, "sam-tournament"}, {16, 3, false, "tlmn"},
        {20, 2, false, "tlmn123"},  {15, 3, false, "tala"},          {22, 3, false, "tala8"},
        {16, 1, false, "tlmn-two"}, {12, 3, false, "sam-three", 3},  {15, 3, false, "tala-two", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::TestRig rig;
        desktop::Snapshot snapshot;
        ASSERT_TRUE(snapshot.isValid());
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName("demo_player");
        user->setGameId(c.gameId);
        user->setRoomLevel(c.roomLevel);
        SheddingScene* table = make(c.gameId);
        rig.stage().replaceScene(table);
        rig.frame();
        table->state().seated = true;
        table->state().tournament = c.tournament;
        // Room level 1 seats two whatever the game; otherwise game 12 seats five, or four in a
        // tournament, and the other games four.
        const int full = c.roomLevel == 1 ? 2 : c.gameId == 12 ? (c.tournament ? 4 : 5) : 4;
        const int count = c.players ? c.players : full;
        table->_setMaxCounter(c.roomLevel == 1 ? 2 : table->variant().seats);
        std::vector<StructTaLaPlayer> players;
        for (int s = 0; s < count; ++s)
            players.push_back(seated(s));
        table->_setPlayerInfo(players);
        table->_setBalanceMoney(250000);
        rig.advance(0.5);
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR) + "/table-seats-" + c.file + ".png");

        std::vector<engine::Rect> boxes;
        for (const StructTaLaPlayer& p : players) {
            // The seat is looked up by user name because it need not equal the position:
            // demo_player has position 1 and is expected on seat 0.
            const int s = table->_getPlayer(p.userName);
            const SheddingSeat* seat = table->seatAt(s);
            ASSERT_TRUE(seat && seat->avatar) << p.userName;
            EXPECT_TRUE(seat->avatar->isVisible()) << p.userName;
            const engine::Rect box = seat->avatar->getBoundingBox();
            EXPECT_GE(box.minX(), 0) << p.userName;
            EXPECT_GE(box.minY(), 0) << p.userName;
            EXPECT_LE(box.maxX(), 800) << p.userName;
            // The tournament layout's top seat stands 52 below the top edge: the frame's upper rim
            // passes it, the name under it stays on the screen.
            const engine::Vec2 name =
                seat->avatar->convertToWorldSpace(seat->avatar->getNameLabel()->getPosition());
            EXPECT_LE(c.tournament ? name.y + 10 : box.maxY(), 480) << p.userName;
            for (const engine::Rect& other : boxes) {
                // Boxes that only share an edge count as apart. Each box is compared with those
                // before it, which covers every pair once.
                const bool apart = box.maxX() <= other.minX() || other.maxX() <= box.minX() ||
                                   box.maxY() <= other.minY() || other.maxY() <= box.minY();
                EXPECT_TRUE(apart) << p.userName << " covers another seat";
            }
            boxes.push_back(box);
        }
        EXPECT_EQ(table->_getPlayer("demo_player"), 0);
        const std::vector<std::string> texts = rig.drawnTexts();
        // The balance of 250000 set above, as it is drawn with dots.
        std::vector<std::string> wanted = {"250.000"};
        for (const StructTaLaPlayer& p : players) {
            wanted.push_back(p.fullName);
            wanted.push_back(WSupport::convertMoneyAndAddDot(p.balance));
        }
        for (const std::string& text : wanted)
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
}
