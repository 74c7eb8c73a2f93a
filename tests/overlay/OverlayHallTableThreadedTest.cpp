// The overlay's traffic against the game hall, seated at a table, the in-game top-up box through
// the mouse: in a gold room the card page, whose checks stop a bad card before anything is sent
// and let a good test card through to the hall's balance push; in a chip room the offers, one of
// them confirmed and exchanged with both balances stored.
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
#include "overlay/support/OverlayHallRoad.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/SceneType.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/common/BaseGameScene.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

using namespace overlay_hall;

// Both tests drive the top-up box by taps and check each step from two sides: what the overlay
// shows and what the hall wrote to its log. The room level decides which page the box opens with,
// so it is set before the table's button is tapped. What the hall sends comes later, so the tests
// wait for it with quietUntil and check that something did not happen only after some quiet time.
// The expected balances are worked out from the hall's own start balances and its card and offer
// tables.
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
    // Each row spoils one thing and keeps the rest good, so the toast shows which check stopped
    // it: a serial cut to seven characters, a number cut to seven, then a number of twelve
    // characters with a letter in it.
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
        // The box stays open after a refusal, which lets the next row type into it again.
        EXPECT_TRUE(topUp->isVisible());
    }
    // A request sent by mistake needs time to reach the hall's log; checked at once, its absence
    // would prove nothing.
    quietSeconds(0.2);
    EXPECT_FALSE(logged("<- 89"));

    typeCard(card.serial, card.number);
    ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
    // There is no wait after the tap: the notice and the closed box mean the card was sent, and
    // the new balance comes only with the push below.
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
    // A null message means the queue is empty, so the push was not left lying there.
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
    EXPECT_NE(table(), nullptr);
}

TEST_F(OverlayHallTable, InAChipRoomAConfirmedOfferIsExchangedAndBothBalancesStored) {
    UserInfo* user = UserInfo::getInstance();
    user->setRoomLevel(kChipRoom);
    ASSERT_TRUE(rig.tap(table()->getTopUpButton()));
    EXPECT_TRUE(waiting());
    // The offers come from the hall, so the wait shows first and the box only when the answer is
    // in; both conditions must hold before the rows are read.
    ASSERT_TRUE(quietUntil([&] { return topUp->isVisible() && !waiting(); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 158"));
    EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2());
    const std::vector<engine::Node*> rows = topUp->getOfferView()->getContainer()->getChildren();
    // This has to stop the test on a mismatch, since the first row is taken by index below.
    ASSERT_EQ(rows.size(), std::size(testserver::topup::kExchangeOffers));

    const testserver::topup::ExchangeOffer& offer = testserver::topup::kExchangeOffers[0];
    ASSERT_TRUE(rig.tap(rows[0]));
    EXPECT_FALSE(topUp->isVisible());
    // The price goes into the text first and the value second.
    EXPECT_EQ(message(), TextFormat::fill(text("txt_exchange_exchange_confirm_Rub"),
                                          WSupport::convertMoneyAndAddDot(offer.price),
                                          WSupport::convertMoneyAndAddDot(offer.value)));
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil([&] { return message() == text("txt_exchange_success"); }, kWait)) << message();
    EXPECT_TRUE(logged("<- 160"));
    // The free balance grows by the offer's value and the gold falls by its price. Both are read
    // with no further wait, so they must be stored by the time the success message shows.
    EXPECT_EQ(user->getBalanceFree(), testserver::Accounts::kStartFree + offer.value);
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold - offer.price);
}
