// Ta La end to end against the game hall served in the test, with a bot and a deck the test gives:
// the demo player plays through the buttons and taps from the deal to the result, a U straight
// from the deal, and a result of type 1 during a deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "support/TaLaPlayer.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;

namespace {

class TaLaRoad : public TaLaPlayer {};

TEST_F(TaLaRoad, AGameFromTheDealToThePlacesThroughTheButtons) {
    SheddingScene* at = dealtAt(15, deckOf(kTaLaDeck));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->ownHand().size(), 10u);
    const Played played = play(at);
    ASSERT_EQ(at->state().ownState, OwnState::Finished) << message();
    EXPECT_TRUE(played.eatOffered);
    EXPECT_TRUE(played.layDownRaised);
    EXPECT_TRUE(played.sendRaised);
    EXPECT_EQ(played.requests, (std::vector<unsigned int>{43, 45, 43, 44, 43, 44, 43, 44, 41, 49, 43}));
    // Discards carry the suit before the number; the lay-down its melds and the send its card.
    using Tags = std::vector<int32_t>;
    for (size_t i = 0; i < played.requests.size(); ++i) {
        const unsigned int type = played.requests[i];
        Tags expected{0};
        if (type == 43)
            expected = Tags{0, 51, 50};
        else if (type == 41 || type == 49)
            expected = Tags{0, 46};
        EXPECT_EQ(played.tags[i], expected) << i;
    }
    // The demo player laid down the run with the eaten six and the sevens and sent his ace.
    EXPECT_EQ(at->seatSlots()[0].laidDown.size(), 7u);
    EXPECT_EQ(at->seatSlots()[1].laidDown.size(), 7u);
    // The eaten six went down in the run, never discarded or sent.
    const auto& laid = at->seatSlots()[0].laidDown;
    EXPECT_TRUE(std::any_of(laid.begin(), laid.end(), [](CardItem* c) {
        return c->getCardNumber() == 6 && c->getCardType() == 1 && c->getCardEat();
    }));
    // The bot's last cards are shown face up.
    const auto& botHand = at->seatSlots()[1].hand;
    EXPECT_EQ(std::count_if(botHand.begin(), botHand.end(), [](CardItem* c) { return !c->isFaceDown(); }), 3);
    // First place in the centre, the bot second at his seat.
    EXPECT_EQ(at->seatSlots()[0].rankSign->getimageNameNow(), "img_result_1.png");
    EXPECT_EQ(at->seatSlots()[1].rankSign->getimageNameNow(), "img_result_2.png");
    // The balance shown is the hall's.
    testserver::Accounts accounts(served->folder.path() + "data");
    const testserver::Account* demo = accounts.find(testserver::Accounts::kDemoName);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo->goldBalance);
    EXPECT_GT(demo->goldBalance, testserver::Accounts::kStartGold);
}

TEST_F(TaLaRoad, WithoutAMeldTheLayDownTurnLaysDownNothingAndSendsNothing) {
    // The demo player never holds a meld; the bot holds the aces and the twos.
    SheddingScene* at = dealtAt(15, deckOf("1/1 3/2 5/3 7/4 9/1 11/2 13/3 2/4 4/1 "
                                           "1/2 1/3 1/4 2/1 2/2 2/3 8/4 10/3 12/1 "
                                           "6/2 "
                                           "13/4 8/1 12/4 10/2 11/4 13/1 9/4"));
    ASSERT_NE(at, nullptr) << message();
    const Played played = play(at);
    ASSERT_EQ(at->state().ownState, OwnState::Finished) << message();
    // The empty lay-down and the send of nothing go out by themselves, without tag 46.
    EXPECT_EQ(played.requests, (std::vector<unsigned int>{43, 44, 43, 44, 43, 44, 41, 49, 43}));
    ASSERT_EQ(played.tags.size(), 9u);
    EXPECT_EQ(played.tags[6], std::vector<int32_t>{0});
    EXPECT_EQ(played.tags[7], std::vector<int32_t>{0});
    EXPECT_FALSE(played.layDownRaised);
    EXPECT_EQ(at->seatSlots()[0].rankSign->getimageNameNow(), "img_result_5.png");
    EXPECT_EQ(at->seatSlots()[1].rankSign->getimageNameNow(), "img_result_1.png");
}

TEST_F(TaLaRoad, AUStraightFromTheDeal) {
    // The starter's ten cards make three melds and one more card: a U before the first discard.
    SheddingScene* at = dealtAt(15, deckOf("1/1 2/1 3/1 5/2 5/3 5/4 9/4 10/4 11/4 "
                                           "1/2 3/2 6/2 8/2 10/2 12/2 1/3 4/3 7/3 "
                                           "13/1"));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_TRUE(runUntil([&] { return at->state().ownState == OwnState::Finished; })) << message();
    EXPECT_EQ(at->seatSlots()[0].rankSign->getimageNameNow(), "img_result_6.png");
    EXPECT_EQ(at->getResultGlow()->getParent(), at->seatSlots()[0].rankSign);
    EXPECT_EQ(at->seatSlots()[1].rankSign->getimageNameNow(), "img_result_4.png");
}

// Ta La 8: the demo player's four discards open his lay-down turn; he raises a stray with the
// melds, which stays in his hand. The bot holds the aces and the twos.
constexpr const char* kTaLa8Deck =
    "3/1 4/1 5/1 7/2 7/3 7/4 13/4 12/3 "
    "1/1 1/2 1/3 2/1 2/2 2/3 3/4 4/2 "
    "11/2 "
    "6/3 10/4 8/1 9/1 9/3 13/2 10/1 12/1 11/1";

TEST_F(TaLaRoad, AnEightCardGameWithAPartialLayDown) {
    SheddingScene* at = dealtAt(22, deckOf(kTaLa8Deck));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->ownHand().size(), 9u);
    const Played played = play(at);
    ASSERT_EQ(at->state().ownState, OwnState::Finished) << message();
    EXPECT_FALSE(played.eatOffered);
    EXPECT_TRUE(played.layDownRaised);
    EXPECT_EQ(played.requests, (std::vector<unsigned int>{43, 44, 43, 44, 43, 44, 43, 44, 41, 49, 43}));
    EXPECT_EQ(at->seatSlots()[0].laidDown.size(), 6u);
    ASSERT_NE(played.strayKept, nullptr);
    EXPECT_TRUE(played.strayStayed);
    EXPECT_EQ(at->seatSlots()[1].rankSign->getimageNameNow(), "img_result_1.png");
    EXPECT_EQ(at->seatSlots()[0].rankSign->getimageNameNow(), "img_result_2.png");
}

TEST_F(TaLaRoad, AResultOfTypeOneDuringADealResetsTheTableAtOnce) {
    openHall(0);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(15);
    ASSERT_NE(at, nullptr) << message();
    auto second = guest("guest_one");
    second->sit(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    ASSERT_TRUE(runUntil([&] { return at->allPlayers().size() == 2; })) << message();
    second->ready();
    auto* ready = new MpReadyRequestMessage();
    ready->setTokenId(UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(ready, false);
    ASSERT_TRUE(runUntil([&] { return at->state().dealing; })) << message();
    second->leave();
    ASSERT_TRUE(runUntil([&] { return at->state().roomState == RoomState::Waiting; }, 20)) << message();
    EXPECT_FALSE(at->state().dealing);
    EXPECT_EQ(at->state().ownState, OwnState::Waiting);
    EXPECT_TRUE(at->ownHand().empty());
    EXPECT_TRUE(at->screen().ready->isVisible());
}

TEST_F(TaLaRoad, ATournamentResultRunsTheMatchClockFromItsTag) {
    // A tournament Ta La table of the scripted server, the demo player seated beside a bot.
    SheddingScene* at = scriptedTable<SheddingScene>(15005001, tournamentReply(15, 0, 2, true, 0));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_TRUE(at->isTournament());
    const std::string record = std::string(testserver::Accounts::kDemoName) + '\0' +
                               testserver::bigEndian(20100, 4) + testserver::bigEndian(100, 4);
    server.push(testserver::Output::message(testserver::Packet(265).u8(48, 0).bytes(49, record).u32(107, 75)),
                testserver::Listener::Game);
    ASSERT_TRUE(quietUntil([&] { return at->state().ownState == OwnState::Finished; }, kWait)) << message();
    EXPECT_EQ(at->screen().readyNumber->getString(), "01:15");
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    EXPECT_TRUE(at->isScheduled(SheddingScene::kMatchTimer));
    EXPECT_FALSE(at->isScheduled(SheddingScene::kAutoReadyTimer));
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "01:14");
}

}  // namespace
