// The overlay's floating Tai Xiu against the game hall on the hall's clock: the overlay's join
// opens the window, the game's pushes and a bet's answer reach it, and the top list and a game's
// details open their boxes with what the hall sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Pacer.h"
#include "engine/Scene.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/TaiXiuMini.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"

namespace {

constexpr const char* kKey = "overlay-taixiu-key";
constexpr int64_t kCalendar = 20000LL * 86400;

class OverlayMiniTaiXiu : public testing_net::ConnectionFixture {
public:
    OverlayMiniTaiXiu() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        top = TopLayer::getInstance();
        rig.scene()->addChild(top);
        testing_hall::WirePeer peer(served.server.port());
        const std::string token = peer.registerAndSignIn("overlay_taixiu", "secret1", kKey);
        ASSERT_FALSE(token.empty());
        MpClientManager* manager = MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        manager->connect("lobby.test", served.server.port(), true);
        ASSERT_TRUE(
            quietUntil([manager] { return manager->getClientStatus() == MpClientStatus::Connected; }, 120));
        UserInfo::getInstance()->setTokenId(token);
    }
    // Hands what came to the overlay until nothing more comes for a few frames.
    void settle() {
        int idle = 0;
        while (idle < 10) {
            std::unique_ptr<mp::protocol::MpMessage> message = MpManager::getInstance()->takeMessenger();
            if (message) {
                top->executePacket(message.get());
                idle = 0;
            } else {
                ++idle;
            }
            quietFrame();
        }
    }
    void pass(int64_t by) {
        seconds += by;
        served.server.post(served.hall->tick());
        settle();
    }
    void send(mp::protocol::MpMessage* message) {
        message->addString(0, UserInfo::getInstance()->getTokenId());
        MpClientManager::getInstance()->sendMessage(message, true);
        settle();
    }

    std::atomic<int64_t> seconds{1000};
    testing_hall::ServedHall served{
        kKey, [this](testserver::HallSettings& settings) {
            settings.clock = [this] {
                return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
            };
            settings.wallClock = [] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(kCalendar));
            };
            settings.logLevel = testserver::LogLevel::Off;
            settings.minis.taiXiuBots = 0;
            settings.minis.taiXiuBigWin = 1000;
        }};
    TopLayer* top = nullptr;
};

}  // namespace

TEST_F(OverlayMiniTaiXiu, TheOverlaysJoinOpensTheWindowAndTheHallsGameReachesIt) {
    top->progressJoinMiniTaiXiu();
    settle();
    ASSERT_NE(miniGameTaiXiu, nullptr);
    EXPECT_TRUE(miniGameTaiXiu->isVisible());
    EXPECT_TRUE(miniGameTaiXiu->isGetInfoOn());
    EXPECT_TRUE(miniGameTaiXiu->isCountingDown());

    served.hall->fixNextMiniDice(1, {4, 4, 3});
    auto* bet = new mp::protocol::MpMessage(190);
    bet->addUInt8(54, 1);
    bet->addUInt8(94, 0);
    bet->addUInt32(53, 5000);
    send(bet);
    EXPECT_FALSE(miniGameTaiXiu->hasNoOwnBet());
    pass(47);
    EXPECT_FALSE(miniGameTaiXiu->getSideBox(TaiXiuMini::kTai)->isTouchEnabled());
    pass(3);
    // The gold window throws the gold dice and hears its own outcome: the net win.
    EXPECT_TRUE(miniGameTaiXiu->getDice()[0]->isVisible());
    EXPECT_FALSE(miniGameTaiXiu->isCountingDown());
    EXPECT_EQ(miniGameTaiXiu->getWinLabel()->getString(), "+5.000");
    pass(15);
    EXPECT_EQ(miniGameTaiXiu->getGameNumberLabel()->getString(), "#2");
    EXPECT_TRUE(miniGameTaiXiu->isCountingDown());
    // The window credits no win itself: the balance push carries what the hall stored.
    EXPECT_EQ(served.hall->accountNamed("overlay_taixiu").goldBalance, 25000u);

    top->progressLoadTopMiniGame(MINI_TAI_XIU, 1);
    settle();
    ASSERT_NE(top->getBoxTopMiniGame(), nullptr);
    // The hall's record: the time, the name, the bet, side 0 (Tai) and the game number.
    BoxTopMiniGame* list = top->getBoxTopMiniGame();
    EXPECT_EQ(list->getimageNameNow(), "spr_box_top_minigame_taixiu.png");
    EXPECT_EQ(list->getHeader()->getimageNameNow(), "img_btntoprubmini.png");
    EXPECT_EQ(list->getLabel(0, 0)->getString(), BoxHuInGame::stampText(std::to_string(kCalendar)));
    EXPECT_EQ(list->getLabel(0, 1)->getString(), "overlay_taixiu");
    EXPECT_EQ(list->getLabel(0, 2)->getString(), "5.000");
    EXPECT_EQ(list->getLabel(0, 3)->getString(),
              WXmlReader::getInstance()->getNodeTextByTagName("txt_taixiu_tai"));
    EXPECT_EQ(list->getLabel(0, 4)->getString(), "1");
    EXPECT_FALSE(list->getLabel(1, 0)->isVisible());

    // A played dot's request, sent as the dot sends it.
    auto* detail = new mp::protocol::MpMessage(531);
    detail->addUInt8(54, 1);
    detail->addUInt32(27, 1);
    send(detail);
    ASSERT_NE(top->getBoxHistoryTaiXiuMini(), nullptr);
    // The hall's record: the full name, the bet, the payout and the second of the day.
    BoxHistoryTaiXiuMini* box = top->getBoxHistoryTaiXiuMini();
    EXPECT_EQ(box->getGameNumberLabel()->getString(), "#1");
    ASSERT_EQ(box->rows(0).size(), 1u);
    EXPECT_TRUE(box->rows(1).empty());
    EXPECT_EQ(box->rows(0)[0].name->getString(), "overlay_taixiu");
    EXPECT_EQ(box->rows(0)[0].first->getString(), "5000");
    EXPECT_EQ(box->rows(0)[0].second->getString(), "10K");
    EXPECT_EQ(box->rows(0)[0].time->getString(), "00:00");
}
