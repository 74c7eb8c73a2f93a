// The overlay's traffic against the game hall, signed in as the demo player with the hub polling:
// the sign-in notice in its colour on the notice strip, the social invitations (142 and 143 open
// the box, the friends the platform reports invited go as 136, 137 pays the reward), the report that reaches
// the hall's log, and the card top-up whose serial and number reach no log; and, seated at a
// table, the in-game top-up box through the mouse: in a gold room the card page, whose checks stop
// a bad card before anything is sent and let a good test card through to the hall's balance push;
// in a chip room the offers, one of them confirmed and exchanged with both balances stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/RoomScene.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/SceneType.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/TableStandIn.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

namespace {

constexpr const char* kKey = "overlay-hall-key";
constexpr const char* kNotice = "Welcome to the hall: tonight's tournament starts at 20:00.";
constexpr uint32_t kNoticeColour = 255128000;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

class OverlayHall : public testing_net::ConnectionFixture {
public:
    OverlayHall() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", kKey);
        WXmlReader::getInstance()->preload("strings.xml");
        host = &platform::ScriptedHost::install();
        host->answer("isNetwork", "1");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(served.server.port()));
        configuration::Config::getInstance();
        top = TopLayer::getInstance();
        hub->progressLogin("demo_player", served.demoPassword);
        ASSERT_TRUE(quietUntil(
            [this] { return hub->getCurrentScene() && hub->getCurrentScene()->getTag() == kSceneMain; },
            800));
    }
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex);
        return std::any_of(hallLog.begin(), hallLog.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }

    std::mutex logMutex;
    std::vector<std::string> hallLog;
    testing_hall::ServedHall served{kKey, [this](testserver::HallSettings& settings) {
                                        settings.signInNotice = kNotice;
                                        settings.signInNoticeColour = kNoticeColour;
                                        settings.logLevel = testserver::LogLevel::Requests;
                                        // A card's balance push follows its answer at once.
                                        settings.topUpDelay = std::chrono::milliseconds(0);
                                        settings.log = [this](const std::string& line) {
                                            std::lock_guard<std::mutex> lock(logMutex);
                                            hallLog.push_back(line);
                                        };
                                    }};
    BaseScene* hub = nullptr;
    TopLayer* top = nullptr;
    platform::ScriptedHost* host = nullptr;
};

}  // namespace

TEST_F(OverlayHall, TheSignInNoticeScrollsThroughTheStripInItsColour) {
    NotificationLayer* strip = NotificationLayer::getInstance();
    ASSERT_TRUE(quietUntil([strip] { return !strip->getRunning().empty(); }, 200));
    const engine::Label* label = strip->getRunning().front().get();
    EXPECT_EQ(label->getString(), kNotice);
    EXPECT_EQ(label->getColor(), engine::Color3(255, 128, 0));
    EXPECT_TRUE(strip->isVisible());
    const float start = label->getPositionX();
    quietSeconds(2);
    EXPECT_LT(label->getPositionX(), start - 150);
}

TEST_F(OverlayHall, SocialInvitationsOpenTheBoxAndPayTheReward) {
    top->showBoxInviteFacebook();
    EXPECT_TRUE(top->getBoxDialog()->isEnableProcess());
    BoxInviteFacebook* invite = top->getBoxInviteFacebook();
    ASSERT_TRUE(quietUntil([invite] { return invite->isVisible(); }, 200));
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
    EXPECT_EQ(invite->getPosition(), engine::Vec2(400, 240));

    // The platform's friends fill the box; both are ticked and invited, and the platform's
    // reports of the invitations it sent reach the hall as one request.
    using engine::PlatformArgs;
    for (const char* id : {"fb-friend-1", "fb-friend-2"})
        ASSERT_TRUE(host->fireFromThread(
            "callbackInviteFacebook",
            PlatformArgs({true, std::string(id), std::string(), std::string("Friend")})));
    ASSERT_TRUE(host->fireFromThread("callbackInviteFacebook",
                                     PlatformArgs({true, std::string(), std::string(), std::string()})));
    ASSERT_TRUE(quietUntil([invite] { return invite->getFriendCount() == 2; }, 50));
    ASSERT_TRUE(rig.tap(invite->getCheckAllBox()));
    ASSERT_TRUE(rig.tap(invite->getInviteButton()));
    EXPECT_EQ(host->callsOf("addListFriend").size(), 3u);
    const uint32_t before = UserInfo::getInstance()->getBalanceFree();
    for (const char* id : {"fb-friend-1", "fb-friend-2"})
        ASSERT_TRUE(host->fireFromThread("callbackInvited", PlatformArgs({false, std::string(id), true})));
    ASSERT_TRUE(host->fireFromThread("callbackInvited", PlatformArgs({true, std::string(), false})));
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getBalanceFree() != before; }, 200));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), before + 2000);
    EXPECT_EQ(lastToast(), "You have invited 2 of 5 friends and received 2000 coins.");
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
}

TEST_F(OverlayHall, TheReportReachesTheHallsLogWithItsNamesAndReason) {
    top->getBoxReport()->getFuncReport()("bo_cheater", 2);
    EXPECT_EQ(top->getBoxDialog()->getMessageLabel()->getString(), text("txt_boxreport_report_success"));
    ASSERT_TRUE(quietUntil([this] { return logged("report: "); }, 200));
    EXPECT_TRUE(logged("report: \"demo_player\" reports \"bo_cheater\" for reason 2"));
}

TEST_F(OverlayHall, AProfileFromTheLobbyOpensThePlayerBoxAndAddFriendReachesTheHall) {
    testing_hall::WirePeer other(served.server.port());
    ASSERT_FALSE(other.registerAndSignIn("lan_pham", "secret1", kKey).empty());
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    std::vector<int> changes;
    info->funcFriendChanged = [&changes](int event) { changes.push_back(event); };
    // Type 1: the profile is asked for the box.
    hub->progressLoadPlayerInfo(1, "lan_pham", 0);
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, 200));
    EXPECT_EQ(info->getLabelName()->getString(), "lan_pham");
    EXPECT_EQ(info->getFirstAction(), BoxPlayerInfo::Action::Details);
    ASSERT_EQ(info->getSecondAction(), BoxPlayerInfo::Action::AddFriend);
    EXPECT_EQ(BoxPlayerInfo::buttonLabel(info->getButtonSecond())->getString(),
              text("txt_boc_player_info_them_ban"));
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(changes, std::vector<int>{1});
    ASSERT_TRUE(quietUntil([this] { return lastToast() == text("txt_add_friend_request"); }, 200));
    EXPECT_TRUE(logged(" <- 110"));
}

TEST_F(OverlayHall, TheTopUpCardsSerialAndNumberReachNoLog) {
    top->getBoxRechacInGame()->getFuncRechacInGame()("VTT", "SER-5550123", "NUM-7770456");
    EXPECT_EQ(top->getBoxDialog()->getMessageLabel()->getString(), text("txt_charge_notify_rechac_success"));
    ASSERT_TRUE(quietUntil([this] { return logged(" <- 89"); }, 200));
    EXPECT_TRUE(logged("77=<hidden> 89=\"VTT\""));
    for (const char* secret : {"SER-5550123", "NUM-7770456"}) {
        EXPECT_FALSE(logged(secret)) << secret;
        EXPECT_EQ(rig.logText().find(secret), std::string::npos) << secret;
    }
}

namespace {

constexpr int kWait = 800;
// Room levels whose money is gold (1) and chips (2).
constexpr int kGoldRoom = 1;
constexpr int kChipRoom = 2;

// The same, seated at a Lieng table of the hall with the mouse, for the in-game top-up box.
class OverlayHallTable : public OverlayHall {
public:
    void SetUp() override {
        OverlayHall::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        topUp = top->getBoxRechacInGame();
        // Lieng's icon on the home screen's strip.
        ASSERT_TRUE(quietUntil([this] { return rig.findByPicture("ico_game_0_9.png") != nullptr; }, kWait))
            << message();
        ASSERT_TRUE(rig.tap(rig.findByPicture("ico_game_0_9.png")));
        auto* room = dynamic_cast<RoomScene*>(hub->getCurrentScene());
        ASSERT_NE(room, nullptr);
        // The rooms take taps once they stand in full.
        ASSERT_TRUE(quietUntil(
            [&] {
                return !room->getRoomButtons().empty() &&
                       room->getRoomButtons().back()->getOpacity() == 255 && !waiting();
            },
            kWait));
        ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    }
    TableStandInLook* table() { return dynamic_cast<TableStandInLook*>(rig.scene()); }
    BoxDialog* box() const { return top->getBoxDialog(); }
    bool waiting() const { return box()->isVisible() && box()->isEnableProcess(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    void typeCard(const std::string& serial, const std::string& number) {
        topUp->resetEdittext();
        rig.typeText(topUp->getSerialField(), serial);
        rig.typeText(topUp->getNumberField(), number);
    }
    static std::string hex32(uint32_t value) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", value);
        return digits;
    }

    BoxRechacIngame* topUp = nullptr;
};

}  // namespace

TEST_F(OverlayHallTable, InAGoldRoomTheCardPageChecksTheCardAndAGoodOneBringsTheNewBalance) {
    UserInfo::getInstance()->setRoomLevel(kGoldRoom);
    ASSERT_TRUE(rig.tap(table()->getTopUpButton()));
    ASSERT_TRUE(topUp->isVisible());
    EXPECT_EQ(topUp->getPosition(), engine::Vec2());
    EXPECT_EQ(topUp->getNodeRechargeGold()->getPosition(), engine::Vec2());

    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    ASSERT_EQ(card.telco, "VTT");
    struct Refused {
        std::string serial;
        std::string number;
        const char* key;
    };
    const Refused kRefused[] = {
        {card.serial.substr(0, 7), card.number, "txt_charge_serial_number_invalid"},
        {card.serial, card.number.substr(0, 7), "txt_charge_card_number_invalid"},
        {card.serial, "1111X2223333", "txt_charge_card_number_invalid2"},
    };
    for (const Refused& r : kRefused) {
        SCOPED_TRACE(r.key);
        typeCard(r.serial, r.number);
        ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
        EXPECT_EQ(lastToast(), text(r.key));
        EXPECT_TRUE(topUp->isVisible());
    }
    quietSeconds(0.2);
    EXPECT_FALSE(logged("<- 89"));

    typeCard(card.serial, card.number);
    ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
    EXPECT_EQ(message(), text("txt_charge_notify_rechac_success"));
    EXPECT_FALSE(topUp->isVisible());
    const uint32_t gold = testserver::Accounts::kStartGold + card.gold;
    // The hall's balance push names the player and carries the gold the card added.
    const std::string push =
        "-> 275 (balance push) 4=\"demo_player\" 54=00 18=" + hex32(testserver::Accounts::kStartFree) +
        " 80=" + hex32(gold);
    ASSERT_TRUE(quietUntil([&] { return logged(push); }, kWait)) << push;
    EXPECT_TRUE(logged("<- 89"));
    // The table took the push from the queue.
    quietSeconds(0.2);
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
    EXPECT_NE(table(), nullptr);
}

TEST_F(OverlayHallTable, InAChipRoomAConfirmedOfferIsExchangedAndBothBalancesStored) {
    UserInfo* user = UserInfo::getInstance();
    user->setRoomLevel(kChipRoom);
    ASSERT_TRUE(rig.tap(table()->getTopUpButton()));
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(quietUntil([&] { return topUp->isVisible() && !waiting(); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 158"));
    EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2());
    const std::vector<engine::Node*> rows = topUp->getOfferView()->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), std::size(testserver::topup::kExchangeOffers));

    const testserver::topup::ExchangeOffer& offer = testserver::topup::kExchangeOffers[0];
    ASSERT_TRUE(rig.tap(rows[0]));
    EXPECT_FALSE(topUp->isVisible());
    EXPECT_EQ(message(), TextFormat::fill(text("txt_exchange_exchange_confirm_Rub"),
                                          WSupport::convertMoneyAndAddDot(offer.price),
                                          WSupport::convertMoneyAndAddDot(offer.value)));
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil([&] { return message() == text("txt_exchange_success"); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 160"));
    EXPECT_EQ(user->getBalanceFree(), testserver::Accounts::kStartFree + offer.value);
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold - offer.price);
}
