// Sam and both Tien len tables end to end against the game hall served in the test, with one bot
// and a deck the test gives: the demo player plays whole games through the buttons (quick play,
// play, pass; at Sam the declaration window), from the deal to the hall's result, and the
// balances on the seats and in the player state are then the hall's accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "support/SamTienLenRoad.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;

class TienLenPlayRoad : public SamTienLenRoad, public ::testing::WithParamInterface<int> {};

TEST_P(TienLenPlayRoad, AGameIsPlayedThroughTheButtonsToTheHallsResult) {
    SheddingScene* at = seatedAt(GetParam());
    ASSERT_NE(at, nullptr) << message();
    ASSERT_TRUE(dealt(at, kTienLenHands)) << message();
    const Played played = playToResult(at);
    ASSERT_TRUE(at->state().afterResult) << message();
    EXPECT_GT(played.plays, 0);
    EXPECT_GT(played.passes, 0);
    EXPECT_TRUE(played.clearedOnNewTurn);
    EXPECT_TRUE(at->checkCardPool());
    balancesAreTheHalls(at);
    EXPECT_NE(UserInfo::getInstance()->getBalanceGold(), testserver::Accounts::kStartGold);
    // The rank signs: win and loss at TLMN, the places at TLMN123.
    const std::string sign = at->seatAt(0)->rankSign->getShownPicture();
    if (GetParam() == 20)
        EXPECT_TRUE(sign == "img_result_1.png" || sign == "img_result_2.png") << sign;
    else
        EXPECT_TRUE(sign == "img_result_9.png" || sign == "img_result_10.png") << sign;
    EXPECT_TRUE(at->seatAt(0)->rankSign->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tables, TienLenPlayRoad, ::testing::Values(16, 20));

TEST_F(SamTienLenRoad, SamIsDeclinedThenDeclaredAndPlayedToTheHallsResults) {
    SheddingScene* at = seatedAt(12);
    ASSERT_NE(at, nullptr) << message();
    for (bool declare : {false, true}) {
        SCOPED_TRACE(declare ? "declared" : "declined");
        // First the bot leads its straight down to one card; then the own player holds it.
        ASSERT_TRUE(
            dealt(at, declare ? deckOf(at, kSamStraight, kSamWeak) : deckOf(at, kSamWeak, kSamStraight)))
            << message();
        ASSERT_TRUE(runUntil([&] { return at->state().ownState == OwnState::Declaring; })) << message();
        step();
        const size_t before = hallSeen();
        rig.audio().clear();
        if (declare) {
            ASSERT_TRUE(rig.tap(at->screen().left));
            BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(box->getMessageLabel()->getString(),
                      WXmlReader::getInstance()->getNodeTextByTagName("txt_baosam_confirm"));
            ASSERT_TRUE(rig.tap(box->getButton(1)));
        } else {
            ASSERT_TRUE(rig.tap(at->screen().right));
        }
        EXPECT_EQ(awaitOn(77, before).value(54), std::string(1, declare ? '\1' : '\0'));
        EXPECT_EQ(at->state().ownState, OwnState::Playing);
        // The hall's answer marks the declarer, and only him.
        EXPECT_EQ(runUntil([&] { return at->seatAt(0)->avatar->getSamState(); }, 80), declare) << message();
        const Played played = playToResult(at);
        ASSERT_TRUE(at->state().afterResult) << message();
        EXPECT_GT(played.plays + played.passes, 0);
        // The bot's straight leaves it one card, which wiggles (274).
        EXPECT_TRUE(declare || played.wiggled);
        balancesAreTheHalls(at);
        WSprite* centre = at->centreSign();
        const bool won = at->seatAt(0)->rankSign->getShownPicture() == "img_result_9.png";
        EXPECT_TRUE(at->seatAt(0)->rankSign->isVisible());
        EXPECT_EQ(playsOf(won ? "snd_win.mp3" : "snd_lose.mp3"), 1u);
        if (!declare) {
            EXPECT_FALSE(centre->isVisible());
        } else if (won) {
            // Type 7 won by the own player: no centre sign.
            EXPECT_FALSE(centre->isVisible());
        } else {
            // Type 8, the declarer stopped: his centre sign.
            EXPECT_TRUE(centre->isVisible());
            EXPECT_EQ(centre->getShownPicture(), "img_sam_lose.png");
        }
        EXPECT_TRUE(at->checkCardPool());
    }
}

TEST_F(SamTienLenRoad, AScriptedTournamentResultRunsTheMatchClockFromTheLowByteOfTag107) {
    SheddingScene* at = scriptedTable<SheddingScene>(16005001, tournamentReply(16, 0, 2, true, 0));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_TRUE(at->isTournament());
    // The demo player wins 1.000 from bot_1; tag 107 = 300 is cut to its low byte, 44.
    const std::string money = std::string(testserver::Accounts::kDemoName) + '\0' +
                              std::string("\0\0\x17\x70", 4) + std::string("\0\0\x03\xE8", 4) + "bot_1" +
                              '\0' + std::string("\0\0\x0F\xA0", 4) + std::string("\xFF\xFF\xFC\x18", 4);
    ASSERT_TRUE(server.push(
        testserver::Output::message(testserver::Packet(265).u8(48, 0).bytes(49, money).u32(107, 300)),
        testserver::Listener::Game));
    ASSERT_TRUE(quietUntil([&] { return at->state().afterResult; }, kWait)) << message();
    EXPECT_EQ(at->screen().readyNumber->getString(), "00:44");
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    EXPECT_EQ(at->seatAt(0)->avatar->getMoneyLabel()->getString(), "6.000");
    // On a tournament table the own balance stays as the hall keeps it elsewhere.
    EXPECT_NE(UserInfo::getInstance()->getBalanceGold(), 6000u);
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "00:43");
}
