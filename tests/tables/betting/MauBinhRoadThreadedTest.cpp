// The Mau Binh table end to end: the demo player comes through the hub to a table of the hall
// served in the test with its bots and a deck the test gives, and plays on the test's clock: the
// deal, arranging by taps on his cards, the question of an arrangement out of order, finishing,
// reopening, declaring a special hand, the bots' finishes and the hall's result; signing in again
// during the arranging, watching a running game and sitting down during one. The card pool holds
// after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/support/MauBinhMessages.h"
#include "tables/common/support/TableRoad.h"

using namespace table_road;
using testing_hall::WirePeer;

namespace {

constexpr int kMauBinh = 10;

std::vector<testserver::games::Card> deckOf(const std::vector<StructCard>& hand) {
    std::vector<testserver::games::Card> deck;
    for (const StructCard& card : hand)
        deck.push_back(testserver::games::Card{card.number, card.suit, 0});
    return deck;
}

bool toasted(const std::string& shown) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), shown) != queue.end() ||
           ToastLayer::getInstance()->getLabel()->getString() == shown;
}

class MauBinhRoad : public TableRoad {
public:
    MauBinhScene* at() { return tableAs<MauBinhScene>(); }
    std::string own() const { return UserInfo::getInstance()->getUserName(); }

    static void quickBots(testserver::HallSettings& s) {
        s.games.botThink = std::chrono::milliseconds(20000);
    }

    // Seated with the bots, the next deal fixed to give him `hand`, readied by his button; until
    // the arranging opens with his hand enlarged.
    MauBinhScene* arranging(int bots, const std::vector<StructCard>& hand) {
        openHall(bots, quickBots);
        if (HasFatalFailure())
            return nullptr;
        MauBinhScene* table = sitAt<MauBinhScene>(kMauBinh);
        if (!table)
            return nullptr;
        fixNextDeal(deckOf(hand));
        EXPECT_TRUE(rig.tap(table->screen().ready));
        EXPECT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kDealing; }))
            << message();
        EXPECT_TRUE(runUntil([&] {
            return table->state().roomState == MauBinhScene::kArranging && table->state().enlarged &&
                   table->screen().main->isVisible();
        })) << message();
        // The clock shows from its first tick.
        run(1.1);
        return table;
    }

    bool tapCard(MauBinhScene* table, int position) {
        MauBinhCard* card = table->avatarAt(0)->getCardatPositon(position);
        return card && rig.tap(card);
    }

    const BoxDialog* dialog() { return TopLayer::getInstance()->shownDialog(); }
    void comeDuringTheGame(int bots);
};

// Four seats in arrival order with the own one first; the deal and the arranging; two taps swap
// two cards at the hall; finishing out of order asks (cancelled, then in order it finishes at
// once); reopening; the bots' finishes; the hall's result, after which the table waits again.
TEST_F(MauBinhRoad, WithBotsTheDealArrangingFinishingAndTheResult) {
    MauBinhScene* table = arranging(3, maubinh_messages::unorderedHand());
    ASSERT_NE(table, nullptr) << message();
    ASSERT_EQ(table->getPlayers().size(), 4u);
    EXPECT_EQ(table->playerAt(0)->userName, own());
    for (int s = 0; s < MauBinhScene::kSeats; ++s) {
        EXPECT_EQ(table->avatarAt(s)->countCard(), 13) << s;
        EXPECT_EQ(table->avatarAt(s)->getInfo(), table->playerAt(s));
    }
    EXPECT_TRUE(table->checkCardPool());
    EXPECT_TRUE(table->screen().clock->isVisible());
    EXPECT_GT(std::stoi(table->screen().clockLabel->getString()), 50);
    EXPECT_FALSE(table->arrangement().valid);

    // Out of order: the question, cancelled, leaves the arranging open.
    size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().main));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(rig.tap(dialog()->getButton(2)));
    run(0.2);
    EXPECT_EQ(countOn(56, before), 0u);
    EXPECT_TRUE(table->state().enlarged);

    // The queen and the king change places.
    ASSERT_TRUE(tapCard(table, 4));
    EXPECT_EQ(table->avatarAt(0)->getCardatPositon(4)->getColor(), engine::Color3(102, 255, 102));
    run(0.1);
    ASSERT_TRUE(tapCard(table, 9));
    const testserver::Received swap = awaitOn(55, before);
    EXPECT_EQ(swap.value(58), std::string(1, '\4'));
    EXPECT_EQ(swap.value(59), std::string(1, '\11'));
    EXPECT_TRUE(table->arrangement().valid);
    run(0.4);

    // In order: finished at once, compact; the own 272 marks his seat.
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().main));
    const testserver::Received done = awaitOn(56, before);
    EXPECT_EQ(done.value(54), std::string(1, '\0'));
    EXPECT_FALSE(table->state().enlarged);
    ASSERT_TRUE(runUntil([&] { return table->avatarAt(0)->isSortComplete(); })) << message();

    // Reopened: 56 with 54 = 1, the own 272 enlarges the hand again; then finished again.
    before = hallSeen();
    run(0.3);
    ASSERT_TRUE(rig.tap(table->screen().main));
    EXPECT_EQ(awaitOn(56, before).value(54), std::string(1, '\1'));
    ASSERT_TRUE(runUntil([&] { return table->state().enlarged && table->screen().main->isVisible(); }))
        << message();
    EXPECT_FALSE(table->avatarAt(0)->isSortComplete());
    run(0.3);
    ASSERT_TRUE(rig.tap(table->screen().main));

    // The bots finish, each seat marked; then the hall's result.
    ASSERT_TRUE(runUntil(
        [&] {
            return table->state().roomState == MauBinhScene::kResult ||
                   (table->avatarAt(1)->isSortComplete() && table->avatarAt(2)->isSortComplete() &&
                    table->avatarAt(3)->isSortComplete());
        },
        40 * 30))
        << message();
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kResult; }, 40 * 10))
        << message();
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kWaiting; }, 40 * 25))
        << message();
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_TRUE(table->checkCardPool());
}

// A hand finished out of order after the question: the hall settles it as a mis-set, which the
// own seat shows (status -1), and the own balance is the hall's account.
TEST_F(MauBinhRoad, AHandFinishedOutOfOrderIsSettledByTheHallAsAMisSet) {
    MauBinhScene* table = arranging(3, maubinh_messages::unorderedHand());
    ASSERT_NE(table, nullptr) << message();
    ASSERT_FALSE(table->arrangement().valid);
    const auto start = table->playerAt(0)->balance;
    const size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().main));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    EXPECT_EQ(awaitOn(56, before).value(54), std::string(1, '\0'));
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kResult; }, 40 * 40))
        << message();
    EXPECT_EQ(table->avatarAt(0)->getStatusCard(), -1);
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kWaiting; }, 40 * 25))
        << message();
    // A mis-set pays every seat that is not: the own balance falls, to the hall's account, and the
    // totals sound the loss.
    size_t losses = 0, wins = 0;
    for (const engine::AudioCall& call : rig.audio().calls()) {
        losses += call.what == "play" && call.file == "snd_lose.mp3";
        wins += call.what == "play" && call.file == "snd_win.mp3";
    }
    EXPECT_EQ(losses, 1u);
    EXPECT_EQ(wins, 0u);
    EXPECT_LT(table->playerAt(0)->balance, start);
    EXPECT_EQ(table->playerAt(0)->balance, served->hall->accountNamed(own()).goldBalance);
    EXPECT_TRUE(table->checkCardPool());
}

// A special hand dealt: the offer, the declare button, 74 at the hall and the own mark; the hall's
// settlement of it.
TEST_F(MauBinhRoad, ASpecialHandIsDeclaredAtTheHall) {
    MauBinhScene* table = arranging(1, maubinh_messages::sixPairs());
    ASSERT_NE(table, nullptr) << message();
    ASSERT_TRUE(table->screen().badge->isVisible());
    ASSERT_TRUE(table->screen().declare->isVisible());
    const size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().declare));
    EXPECT_EQ(awaitOn(74, before).type, 74u);
    ASSERT_TRUE(runUntil([&] { return table->avatarAt(0)->isSortComplete(); })) << message();
    EXPECT_FALSE(table->state().enlarged);
    EXPECT_EQ(table->mainMode(), MauBinhMain::Reopen);
    // The hall settles the declared hand: its status on the seat, its banner at the special stage.
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kResult; }, 40 * 30))
        << message();
    EXPECT_EQ(table->avatarAt(0)->getStatusCard(), 14);
    run(1.6);
    ASSERT_NE(table->screen().banner, nullptr);
    EXPECT_EQ(table->screen().banner->getFrameName(), "img_level_group_maubinh14.png");
    EXPECT_GT(table->avatarAt(0)->getChangeMoney(), 0);
}

// Signing in again during the arranging: the own hand at once with the markers, arranging open;
// after finishing, signing in again shows it done with the main button reopening.
TEST_F(MauBinhRoad, SigningInAgainDuringTheArranging) {
    MauBinhScene* table = arranging(2, maubinh_messages::unorderedHand());
    ASSERT_NE(table, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    ASSERT_TRUE(tapCard(table, 4));
    run(0.1);
    ASSERT_TRUE(tapCard(table, 9));
    run(0.5);

    table = signInAgain<MauBinhScene>(id);
    ASSERT_NE(table, nullptr) << message();
    EXPECT_EQ(table->state().roomState, MauBinhScene::kArranging);
    ASSERT_EQ(table->avatarAt(0)->countCard(), 13);
    // The hall kept the swap: the king behind, the queen in the middle.
    EXPECT_EQ(table->avatarAt(0)->getInfo()->cards[4].number, 13);
    EXPECT_TRUE(table->arrangement().valid);
    EXPECT_TRUE(table->screen().markers[0]->isVisible());
    EXPECT_FALSE(table->state().done);
    EXPECT_TRUE(table->state().enlarged);
    EXPECT_EQ(table->mainMode(), MauBinhMain::Finish);
    for (int s = 1; s < 3; ++s)
        EXPECT_EQ(table->avatarAt(s)->countCard(), 13) << s;
    EXPECT_TRUE(table->checkCardPool());

    run(0.3);
    ASSERT_TRUE(rig.tap(table->screen().main));
    ASSERT_TRUE(runUntil([&] { return table->avatarAt(0)->isSortComplete(); })) << message();
    table = signInAgain<MauBinhScene>(id);
    ASSERT_NE(table, nullptr) << message();
    EXPECT_TRUE(table->state().done);
    EXPECT_FALSE(table->state().enlarged);
    EXPECT_EQ(table->mainMode(), MauBinhMain::Reopen);
    EXPECT_TRUE(table->screen().main->isVisible());
    EXPECT_TRUE(table->avatarAt(0)->isSortComplete());
    EXPECT_TRUE(table->checkCardPool());
}

// A running game seen by someone who comes to the table: at a full table he watches, backs on
// every playing seat and no own hand; at a table with a free seat he sits and is told he plays the
// next game, without cards. A player leaving keeps the pool whole.
void MauBinhRoad::comeDuringTheGame(int bots) {
    openHall(bots, quickBots);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(kMauBinh)), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    MauBinhScene* table = joinTable<MauBinhScene>(tableId(kMauBinh));
    ASSERT_NE(table, nullptr) << message();
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kArranging; })) << message();
    run(0.5);
    EXPECT_FALSE(table->state().seated);
    int dealt = 0;
    for (int s = 0; s < MauBinhScene::kSeats; ++s) {
        if (!table->playerAt(s))
            continue;
        ASSERT_EQ(table->avatarAt(s)->countCard(), 13) << table->playerAt(s)->userName;
        EXPECT_TRUE(table->avatarAt(s)->getCardatPositon(0)->isFaceDown());
        ++dealt;
    }
    EXPECT_EQ(dealt, bots + 1);
    EXPECT_EQ(table->screen().join->isVisible(), bots < 3);
    if (bots < 3) {
        // He sits during the arranging: seat 0, no cards, told he plays the next game.
        const size_t before = hallSeen();
        ASSERT_TRUE(rig.tap(table->screen().join));
        awaitOn(30, before);
        ASSERT_TRUE(runUntil([&] { return table->state().seated; })) << message();
        EXPECT_EQ(table->playerAt(0)->userName, own());
        EXPECT_EQ(table->avatarAt(0)->countCard(), 0);
        EXPECT_TRUE(toasted(WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_playing")));
        EXPECT_FALSE(table->screen().main->isVisible());
        EXPECT_FALSE(table->screen().join->isVisible());
        for (int s = 1; s < MauBinhScene::kSeats; ++s) {
            if (table->playerAt(s)) {
                EXPECT_EQ(table->avatarAt(s)->countCard(), 13) << s;
            }
        }
    }
    EXPECT_TRUE(table->checkCardPool());
    player->leave();
    ASSERT_TRUE(runUntil([&] { return table->seatOf("player_one") < 0; })) << message();
    EXPECT_TRUE(table->checkCardPool());
}

TEST_F(MauBinhRoad, AWatcherOfAFullTableSeesBacksOnEveryPlayingSeat) {
    comeDuringTheGame(3);
}

TEST_F(MauBinhRoad, APlayerSittingDuringTheArrangingGetsNoCards) {
    comeDuringTheGame(2);
}

// A whole game to the next deal: the bots finish quickly, the own finish brings the result; its
// stages run on the clock to the totals, the own balance equals the hall's account,
// the countdown readies the player and the next game deals from a whole pool.
TEST_F(MauBinhRoad, AWholeGameSettlesInStagesAndTheNextDeals) {
    std::vector<StructCard> hand = maubinh_messages::unorderedHand();
    std::swap(hand[4], hand[9]);
    openHall(3, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(500); });
    ASSERT_FALSE(HasFatalFailure());
    MauBinhScene* table = sitAt<MauBinhScene>(kMauBinh);
    ASSERT_NE(table, nullptr) << message();
    fixNextDeal(deckOf(hand));
    ASSERT_TRUE(rig.tap(table->screen().ready));
    ASSERT_TRUE(runUntil([&] {
        return table->state().roomState == MauBinhScene::kArranging && table->screen().main->isVisible() &&
               table->state().enlarged;
    })) << message();
    run(0.5);
    ASSERT_TRUE(table->arrangement().valid);
    ASSERT_TRUE(rig.tap(table->screen().main));
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kResult; })) << message();
    // The first stage at 1.5 s: some seat's cards come face up.
    run(1.4);
    for (int s = 1; s < MauBinhScene::kSeats; ++s)
        EXPECT_TRUE(table->avatarAt(s)->getCardatPositon(0)->isFaceDown()) << s;
    run(0.2);
    bool shown = false;
    for (int s = 1; s < MauBinhScene::kSeats; ++s) {
        for (const MauBinhCard* card : table->avatarAt(s)->getCards())
            shown |= !card->isFaceDown();
    }
    EXPECT_TRUE(shown);
    // At least the three groups: the totals no sooner than 10.5 s.
    run(8.8);
    EXPECT_EQ(table->state().roomState, MauBinhScene::kResult);
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kWaiting; }, 40 * 15))
        << message();
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    // The own balance on the seat and in the player state is the hall's account (the bots keep no
    // account).
    EXPECT_EQ(table->playerAt(0)->balance, served->hall->accountNamed(own()).goldBalance);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), served->hall->accountNamed(own()).goldBalance);
    EXPECT_TRUE(table->checkCardPool());
    // The countdown readies him; the bots are ready; the next game deals.
    const size_t before = hallSeen();
    ASSERT_TRUE(runUntil([&] { return countOn(40, before) > 0; }, 40 * 17)) << message();
    ASSERT_TRUE(runUntil([&] { return table->state().roomState == MauBinhScene::kDealing; })) << message();
    EXPECT_TRUE(table->checkCardPool());
    EXPECT_EQ(table->pool().size(), 0u);
    for (int s = 1; s < MauBinhScene::kSeats; ++s)
        EXPECT_TRUE(table->avatarAt(s)->getCardatPositon(0)->isFaceDown()) << s;
}

// A tournament table of the scripted server: the result shows tag 107 as minutes and seconds at
// once, the panel at the totals, and no ready request is ever sent.
TEST_F(MauBinhRoad, ATournamentResultCountsTheMatchClockAndNeverReadies) {
    const uint32_t id = static_cast<uint32_t>(kMauBinh) * 1000000 + 5001;
    MauBinhScene* table = scriptedTable<MauBinhScene>(id, tournamentReply(kMauBinh, 0, 3, true, 0));
    ASSERT_NE(table, nullptr) << message();
    ASSERT_TRUE(table->state().tournament);
    EXPECT_FALSE(table->screen().ready->isVisible());
    const std::string demo = testserver::Accounts::kDemoName;
    std::vector<StructCard> hand = maubinh_messages::unorderedHand();
    std::swap(hand[4], hand[9]);
    table->executePacket(maubinh_messages::start({"bot_1", demo}, hand, 0));
    quietSeconds(2.5);
    table->executePacket(maubinh_messages::start({"bot_1", demo}, {}, 1, 60));
    quietSeconds(0.5);
    table->btnMainClicked();
    auto result = maubinh_messages::settlement(
        {{demo, 0, hand}, {"bot_1", 0, maubinh_messages::sixPairs()}},
        {{60, {{demo, 1100, 100}, {"bot_1", 900, -100}}}, {2167, {{demo, 1100, 100}, {"bot_1", 900, -100}}}});
    result->addUInt32(107, 90);
    table->executePacket(std::move(result));
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:30");
    EXPECT_EQ(table->chrome().countdown->getFrameName(), "img_autoready_ingame_for_match.png");
    for (int i = 0; i < 5; ++i)
        rig.frame(1.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:25");
    EXPECT_EQ(table->state().roomState, MauBinhScene::kWaiting);
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    for (int i = 0; i < 90; ++i)
        rig.frame(1.0);
    quietSeconds(0.5);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "00:00");
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    for (const testserver::Received& received : server.received())
        EXPECT_NE(received.type, 40u);
}

}  // namespace
