// The road from the home screen through a game's bet rooms to its table, against the game hall
// served in the test: the Sam icon's rooms, a room joined on the game port that the rooms' answer
// named, quick play, the four filter pairs and their room levels, the filters after a table is
// left and after the top-up screen's Back, a balance push, Back and the back key; and, against
// the scripted server, a refused room list that leaves the filters usable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Sprite.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

constexpr const char* kKey = "lobby-rooms-key";
constexpr int kSam = 12;
constexpr int kWait = 800;

std::string frameOf(engine::Node* node) {
    return static_cast<engine::Sprite*>(node)->getFrameName();
}

// The hub of the moment: a table replaces it and leaving the table builds a new one.
class BetRoomsRoad : public hub_road::HubRoad {
public:
    BetRoomsRoad() : HubRoad(kKey) {}

    int shownScreen() const {
        BaseScene* current = BaseScene::existing();
        return current && current->getCurrentScene() ? current->getCurrentScene()->getTag() : -1;
    }
    RoomScene* room() const {
        BaseScene* current = BaseScene::existing();
        return current ? dynamic_cast<RoomScene*>(current->getCurrentScene()) : nullptr;
    }
    bool waiting() const { return box()->isVisible() && box()->isEnableProcess(); }
    // Until the room screen shows a list whose rooms stand in full (they take taps only then).
    bool roomsStand(size_t count = testserver::HallCatalogue::kRooms) {
        return quietUntil(
            [&] {
                RoomScene* r = room();
                return r && r->getRoomButtons().size() == count && !waiting() &&
                       r->getRoomButtons().back()->getOpacity() == 255;
            },
            kWait);
    }
    // The filter pictures in the order chip, coin, four, two.
    std::vector<std::string> filters() const {
        RoomScene* r = room();
        return {frameOf(r->getChipButton()), frameOf(r->getCoinButton()), frameOf(r->getFourButton()),
                frameOf(r->getTwoButton())};
    }
    size_t countOf(const testserver::TestServer& on, uint32_t type) const {
        size_t n = 0;
        for (const Received& message : on.received())
            n += message.type == type;
        return n;
    }
};

class BetRoomsHall : public BetRoomsRoad {
public:
    void SetUp() override {
        BetRoomsRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        served = std::make_unique<testing_hall::ServedHall>(kKey);
        served->server.keepRecords(true);
        // The hall names its game server by address: the system's resolver reads it as it is.
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        serveOn(served->server.port());
        configuration::Config::getInstance();
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return shownScreen() == kSceneMain && !box()->isVisible(); }, kWait))
            << message();
    }
    // The home screen's Sam icon, once the strip has entered; the room screen's first list.
    void openSam() {
        ASSERT_TRUE(quietUntil([this] { return rig.findByPicture("ico_game_0_12.png") != nullptr; }, kWait));
        quietSeconds(1.5);
        ASSERT_TRUE(rig.tap(rig.findByPicture("ico_game_0_12.png")));
        ASSERT_EQ(shownScreen(), kSceneRoom);
        ASSERT_TRUE(roomsStand()) << message();
    }
    const testserver::TestServer& hall() const { return served->server; }
    Received awaitOn(uint32_t type, size_t after) { return awaitType(hall(), type, after); }
    SamScene* sam() { return dynamic_cast<SamScene*>(rig.scene()); }
    // Taps the filter and waits for its list: the level the request asked for.
    int filterLevel(WButtonSprite* button) {
        const size_t before = hall().received().size();
        EXPECT_TRUE(rig.tap(button));
        const Received sent = awaitOn(184, before);
        EXPECT_TRUE(roomsStand()) << message();
        return sent.value(28).empty() ? -1 : sent.value(28)[0];
    }

    std::unique_ptr<testing_hall::ServedHall> served;
};

}  // namespace

TEST_F(BetRoomsHall, TheSamIconsRoomsJoinATableOnTheGamePortNamedByTheRooms) {
    openSam();
    const Received rooms = awaitOn(184, 0);
    EXPECT_EQ(rooms.value(27), std::string(1, char(kSam)));
    EXPECT_EQ(rooms.value(28), std::string(1, char(3)));
    EXPECT_EQ(rooms.listener, Listener::Lobby);
    for (int i = 0; i < testserver::HallCatalogue::kRooms; ++i) {
        SCOPED_TRACE(i);
        const std::string bet = WSupport::convertMoneyAndAddDot(testserver::HallCatalogue::bet(i + 1));
        EXPECT_EQ(
            static_cast<engine::Label*>(room()->getRoomButtons()[i]->getChildren().front())->getString(),
            bet);
    }
    EXPECT_EQ(UserInfo::getInstance()->getGamePort(), std::to_string(hall().port(Listener::Game)));

    const size_t before = hall().received().size();
    ASSERT_TRUE(rig.tap(room()->getRoomButtons()[1]));
    const Received join = awaitOn(186, before);
    EXPECT_EQ(join.listener, Listener::Game);
    EXPECT_EQ(join.value(12), testserver::bigEndian(testserver::HallCatalogue::roomId(kSam, 3, 2), 4));
    const Received sit = awaitOn(30, before);
    EXPECT_EQ(sit.listener, Listener::Game);
    EXPECT_FALSE(sit.has(54));
    ASSERT_TRUE(quietUntil([this] { return sam() != nullptr; }, kWait)) << message();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    const uint32_t table = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    EXPECT_EQ(sit.value(32), testserver::bigEndian(table, 4));
    EXPECT_EQ(table / 100000, 123u);  // a Sam table of level 3
    ASSERT_EQ(sam()->allPlayers().size(), 1u);
    EXPECT_EQ(sam()->allPlayers()[0].userName, testserver::Accounts::kDemoName);
}

TEST_F(BetRoomsHall, QuickPlaySitsAtASamTableWithTheTypeTag) {
    openSam();
    const size_t before = hall().received().size();
    ASSERT_TRUE(rig.tap(room()->getQuickplayButton()));
    awaitOn(98, before);
    const Received sit = awaitOn(30, before);
    EXPECT_EQ(sit.value(54), std::string(1, '\x01'));
    ASSERT_TRUE(quietUntil([this] { return sam() != nullptr; }, kWait)) << message();
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), kSam);
}

TEST_F(BetRoomsHall, TheFourFilterPairsAskForTheirLevelsAndTheScreenShowsTheListsFilter) {
    openSam();
    const struct {
        const char* what;
        WButtonSprite* (RoomScene::*button)() const;
        int level;
        std::vector<std::string> pictures;
        const char* room;
    } kSteps[] = {
        {"coin, four",
         &RoomScene::getCoinButton,
         2,
         {"btn_tablegold_room_0.png", "btn_tablexu_room_1.png", "btn_playfour_1.png", "btn_playtwo_0.png"},
         "img_roomxu.png"},
        {"coin, two",
         &RoomScene::getTwoButton,
         5,
         {"btn_tablegold_room_0.png", "btn_tablexu_room_1.png", "btn_playfour_0.png", "btn_playtwo_1.png"},
         "img_roomxu.png"},
        {"chip, two",
         &RoomScene::getChipButton,
         1,
         {"btn_tablegold_room_1.png", "btn_tablexu_room_0.png", "btn_playfour_0.png", "btn_playtwo_1.png"},
         "img_roomgold.png"},
        {"chip, four",
         &RoomScene::getFourButton,
         3,
         {"btn_tablegold_room_1.png", "btn_tablexu_room_0.png", "btn_playfour_1.png", "btn_playtwo_0.png"},
         "img_roomgold.png"},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(filterLevel((room()->*step.button)()), step.level);
        EXPECT_EQ(filters(), step.pictures);
        EXPECT_EQ(frameOf(room()->getRoomButtons().front()), step.room);
    }
    // The active filter asks nothing, nor does a tap while a request is out (the waiting
    // indicator covers the screen then; the filters' own lock holds too).
    const size_t lists = countOf(hall(), 184);
    ASSERT_TRUE(rig.tap(room()->getChipButton()));
    ASSERT_TRUE(rig.tap(room()->getFourButton()));
    ASSERT_TRUE(rig.tap(room()->getCoinButton()));
    EXPECT_TRUE(waiting());
    room()->btnPlayTwoClicked();
    room()->btnChipClicked();
    ASSERT_TRUE(roomsStand()) << message();
    quietFrames(20);
    EXPECT_EQ(countOf(hall(), 184), lists + 1);
    EXPECT_EQ(frameOf(room()->getRoomButtons().front()), "img_roomxu.png");
}

TEST_F(BetRoomsHall, AfterATableAndAfterTheTopUpsBackTheFiltersAreThoseOfTheListShown) {
    openSam();
    EXPECT_EQ(filterLevel(room()->getCoinButton()), 2);
    ASSERT_TRUE(rig.tap(room()->getRoomButtons().front()));
    ASSERT_TRUE(quietUntil([this] { return sam() != nullptr; }, kWait)) << message();
    ASSERT_TRUE(rig.tap(sam()->screen().exit));
    ASSERT_TRUE(quietUntil(
        [this] { return shownScreen() == kSceneRoom && rig.scene() == BaseScene::existing(); }, kWait))
        << message();
    ASSERT_TRUE(roomsStand()) << message();
    // The new screen shows the coin rooms it was given, and a tap on chip reloads.
    EXPECT_EQ(filters()[1], "btn_tablexu_room_1.png");
    EXPECT_EQ(frameOf(room()->getRoomButtons().front()), "img_roomxu.png");
    EXPECT_EQ(filterLevel(room()->getChipButton()), 3);
    EXPECT_EQ(filterLevel(room()->getCoinButton()), 2);

    // The top-up screen's Back comes with the text "1": the chip rooms, under chip pictures.
    ASSERT_TRUE(rig.tap(rig.findByPicture("btn_add_balance_xu.png")));
    ASSERT_EQ(shownScreen(), kSceneShorecha);
    quietFrames(20);
    TopLayer::getInstance()->dialogHidden(-1);
    const size_t before = hall().received().size();
    BaseScene::existing()->onKeyBack();
    ASSERT_EQ(shownScreen(), kSceneRoom);
    EXPECT_EQ(awaitOn(184, before).value(28), std::string(1, char(3)));
    ASSERT_TRUE(roomsStand()) << message();
    EXPECT_EQ(frameOf(room()->getRoomButtons().front()), "img_roomgold.png");
    EXPECT_EQ(filters()[0], "btn_tablegold_room_1.png");
    EXPECT_EQ(UserInfo::getInstance()->getCoinType(), 1);
}

TEST_F(BetRoomsHall, ABalancePushRefreshesBothLabelsAndBackReturnsHome) {
    openSam();
    served->server.post(served->hall->pushBalanceChange(testserver::Accounts::kDemoName,
                                                        Packet(0).u32(18, 7654321).u32(80, 4321)));
    ASSERT_TRUE(quietUntil([this] { return room()->getCoinLabel()->getString() == "7654.32K"; }, kWait));
    EXPECT_EQ(room()->getChipLabel()->getString(), "4321");
    ASSERT_TRUE(rig.tap(room()->getExitButton()));
    EXPECT_EQ(shownScreen(), kSceneMain);
    quietFrames(10);
    openSam();
    rig.keyDown(engine::kKeyBack);
    rig.keyUp(engine::kKeyBack);
    EXPECT_EQ(shownScreen(), kSceneMain);
}

// A refused room list, from the scripted server: the server's text shows, the grid stays, and
// the filters are not left locked: the same tap asks again.
TEST_F(BetRoomsRoad, ARefusedRoomListShowsTheServersTextAndTheSameTapAsksAgain) {
    UserInfo::getInstance()->setTokenId("token-7");
    int asked = 0;
    server.respond(184, [&asked](const Received&) {
        // A code of the server's own, beyond the overlay's table: its text is the server's.
        if (++asked == 2)
            return std::vector<Output>{
                Output::message(Packet(185).u32(1, 900).text(2, "No rooms just now."))};
        std::string records;
        for (uint32_t id : {7u, 8u})
            records += testserver::bigEndian(id, 4) + testserver::bigEndian(id * 1000, 4) +
                       testserver::bigEndian(0, 4) + std::string(1, '\0');
        return std::vector<Output>{Output::message(Packet(185).u32(1, 0).bytes(30, records))};
    });
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneRoom, kSam, "1");
    ASSERT_TRUE(roomsStand(2)) << message();
    size_t before = server.received().size();
    ASSERT_TRUE(rig.tap(room()->getCoinButton()));
    awaitType(184, before);
    ASSERT_TRUE(quietUntil([this] { return message() == "No rooms just now."; }, kWait)) << message();
    EXPECT_EQ(room()->isReady(), 1);
    EXPECT_EQ(room()->getRoomButtons().size(), 2u);
    EXPECT_EQ(filters()[0], "btn_tablegold_room_1.png");
    TopLayer::getInstance()->dialogHidden(-1);
    before = server.received().size();
    ASSERT_TRUE(rig.tap(room()->getCoinButton()));
    EXPECT_EQ(awaitType(184, before).value(28), std::string(1, char(2)));
    ASSERT_TRUE(roomsStand(2)) << message();
    EXPECT_EQ(frameOf(room()->getRoomButtons().front()), "img_roomxu.png");
}
