// The in-game top-up at a table of the game hall, through the mouse: in a gold room the table's
// top-up button opens the card page, whose checks stop a bad card before anything is sent and let
// a good test card through to the hall, which pushes the new balance; in a chip room the button
// asks for the exchange offers, and a confirmed offer is exchanged with both balances stored.
#include <gtest/gtest.h>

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
#include "overlay/BoxRechacIngame.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

namespace {

// Given both to the client as its signing key and to the hall below; the two sides must hold the
// same value.
constexpr const char* kKey = "top-up-table-key";
constexpr int kWait = 800;
// Room levels whose money is gold (1) and chips (2).
constexpr int kGoldRoom = 1;
constexpr int kChipRoom = 2;

// Expected texts come from the same string table the client uses, so rewording an entry does not
// break the tests. SetUp has to preload the table first.
std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Brings each test to a real table before it starts: log in at the hall, open a game, enter its
// first room. The hall writes its requests to a log the tests search, which shows what really
// crossed the connection and not just what the client displays.
class TopUpAtTable : public testing_net::ConnectionFixture {
public:
    // The count has to match the awaitWaiting(2) in SetUp.
    TopUpAtTable() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", kKey);
        WXmlReader::getInstance()->preload("strings.xml");
        platform::ScriptedHost::install().answer("isNetwork", "1");
        BaseScene* hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        // Both background threads must have come to rest before the first frame runs.
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
        // Host and port are only known now, as the hall picks its port at run time. The
        // configuration is dropped, the values are set, and only then is it built again, so the
        // new instance can take them up before the login connects.
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(served.server.port()));
        configuration::Config::getInstance();
        top = TopLayer::getInstance();
        topUp = top->getBoxRechacInGame();
        hub->progressLogin("demo_player", served.demoPassword);
        // The game's label appearing is the sign that the login went through; on failure the
        // dialog's text is printed as the reason.
        ASSERT_TRUE(quietUntil([this] { return rig.findByText("Lieng") != nullptr; }, kWait)) << message();
        ASSERT_TRUE(rig.tap(rig.findByText("Lieng")));
        auto* room = dynamic_cast<RoomScene*>(hub->getCurrentScene());
        ASSERT_NE(room, nullptr);
        // Waits for the room list as well as for the end of the waiting box: front() on an empty
        // list would be undefined.
        ASSERT_TRUE(quietUntil([&] { return !room->getRoomButtons().empty() && !waiting(); }, kWait));
        ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    }
    // Looks at the running scene on every call and gives null while that is not a table, so it
    // also serves as the test for having arrived.
    BaseGameScene* table() { return dynamic_cast<BaseGameScene*>(rig.scene()); }
    BoxDialog* box() const { return top->getBoxDialog(); }
    // The same dialog serves for waiting and for messages; only the process flag tells the two
    // apart.
    bool waiting() const { return box()->isVisible() && box()->isEnableProcess(); }
    // Empty while the dialog is hidden, so a text left in the label is not mistaken for a message
    // on screen.
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    // Whether one line of the hall's log holds every part.
    bool logged(const std::vector<std::string>& parts) {
        // The hall's log callback may append from another thread while the test searches.
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : hallLog) {
            // All parts have to be in one and the same line; matches spread over several lines do
            // not count.
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }
    // The vector type is spelled out to reach the overload above; a bare braced list could be read
    // as a string again.
    bool logged(const std::string& part) { return logged(std::vector<std::string>{part}); }
    // Empties both fields first, so nothing of the card tried before mixes with this one.
    void typeCard(const std::string& serial, const std::string& number) {
        topUp->resetEdittext();
        rig.typeText(topUp->getSerialField(), serial);
        rig.typeText(topUp->getNumberField(), number);
    }
    // Writes a number the way the hall's log shows it, as eight hex digits with leading zeros: 255
    // gives 000000ff. The ninth byte holds the terminator.
    static std::string hex32(uint32_t value) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", value);
        return digits;
    }

    // The mutex and the log must stay declared before the hall: members are destroyed in reverse
    // order, so both outlive the hall whose callback uses them.
    std::mutex logMutex;
    std::vector<std::string> hallLog;
    testing_hall::ServedHall served{kKey, [this](testserver::HallSettings& settings) {
                                        settings.topUpDelay = std::chrono::milliseconds(0);
                                        // The searches for lines such as "<- 89" depend on
                                        // requests being logged.
                                        settings.logLevel = testserver::LogLevel::Requests;
                                        settings.log = [this](const std::string& line) {
                                            std::lock_guard<std::mutex> lock(logMutex);
                                            hallLog.push_back(line);
                                        };
                                    }};
    TopLayer* top = nullptr;
    BoxRechacIngame* topUp = nullptr;
};

}  // namespace

TEST_F(TopUpAtTable, InAGoldRoomTheCardPageChecksTheCardAndAGoodOneBringsTheNewBalance) {
    // Set before the tap, because the room level decides whether the button opens the card page or
    // asks for offers.
    UserInfo::getInstance()->setRoomLevel(kGoldRoom);
    ASSERT_TRUE(rig.tap(table()->getTopUpButton()));
    ASSERT_TRUE(topUp->isVisible());
    EXPECT_EQ(topUp->getPosition(), engine::Vec2());
    EXPECT_EQ(topUp->getNodeRechargeGold()->getPosition(), engine::Vec2());

    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    // The test never chooses a telco on the page, so the first test card has to be a VTT one.
    ASSERT_EQ(card.telco, "VTT");
    struct Refused {
        std::string serial;
        std::string number;
        const char* key;
    };
    // Each row spoils one thing and keeps the other field good, so its own check has to catch it:
    // a serial of 7 characters, a number of 7, and a number of 12 that has a letter among its
    // digits.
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
    // Gives a request sent by mistake time to reach the hall; without the pause its absence from
    // the log would prove little.
    quietSeconds(0.2);
    EXPECT_FALSE(logged("<- 89"));

    typeCard(card.serial, card.number);
    ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
    // Checked right after the tap with no wait in between: the message comes up and the page
    // closes without the hall's answer.
    EXPECT_EQ(message(), text("txt_charge_notify_rechac_success"));
    EXPECT_FALSE(topUp->isVisible());
    const uint32_t gold = testserver::Accounts::kStartGold + card.gold;
    // The hall's balance push names the player and carries the gold the card added.
    const std::vector<std::string> push = {"-> 275", "4=\"demo_player\"", "80=" + hex32(gold)};
    // The push comes on its own after the request, so it has to be waited for. Name and balance
    // must be in the same line as the type.
    ASSERT_TRUE(quietUntil([&] { return logged(push); }, kWait));
    EXPECT_TRUE(logged("<- 89"));
    // The table took the push from the queue.
    quietSeconds(0.2);
    // An empty queue shows that the table's poller took the push, and the next check that doing so
    // did not leave the table.
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
    EXPECT_NE(table(), nullptr);
}

TEST_F(TopUpAtTable, InAChipRoomAConfirmedOfferIsExchangedAndBothBalancesStored) {
    UserInfo* user = UserInfo::getInstance();
    user->setRoomLevel(kChipRoom);
    ASSERT_TRUE(rig.tap(table()->getTopUpButton()));
    // Unlike the card page, the offers have to be fetched first, so the tap leads to the waiting
    // box and the top-up box follows with the answer.
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(quietUntil([&] { return topUp->isVisible() && !waiting(); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 158"));
    EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2());
    const std::vector<engine::Node*> rows = topUp->getOfferView()->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), std::size(testserver::topup::kExchangeOffers));

    // Rows are laid out in the order the hall lists its offers, so the first row stands for the
    // first entry.
    const testserver::topup::ExchangeOffer& offer = testserver::topup::kExchangeOffers[0];
    ASSERT_TRUE(rig.tap(rows[0]));
    EXPECT_FALSE(topUp->isVisible());
    // The chips to pay come first and the coins to receive second, both with dots between the
    // thousands.
    EXPECT_EQ(message(), TextFormat::fill(text("txt_exchange_exchange_confirm_Rub"),
                                          WSupport::convertMoneyAndAddDot(offer.chips),
                                          WSupport::convertMoneyAndAddDot(offer.coins)));
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    // The dialog still shows the question at first, so the wait is for its text to change and not
    // just for a visible box.
    ASSERT_TRUE(quietUntil([&] { return message() == text("txt_exchange_success"); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 160"));
    // Computed from the account's starting balances, so it holds only if nothing else has moved
    // the player's money since the login: the chips are taken off one balance and the coins added
    // to the other.
    EXPECT_EQ(user->getBalanceFree(), testserver::Accounts::kStartFree - offer.chips);
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold + offer.coins);
}
