// The Xi Dzach table end to end against the hall served in the test, with its bots and a deck the
// test gives: as a player beside a guest who hosts (the deal, drawing, standing, the host's versus
// of one and of all), as the host settling with the bots through the versus buttons, the auto-ready
// countdown after the result, the new host's entrance when the host leaves, a rejoin in the middle
// of the turns played on to the result, and an arrival during a game dealt into the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/XidzachScene.h"
#include "tables/common/support/TableRoad.h"

using namespace table_road;
using testing_hall::WirePeer;
using testserver::games::Card;

namespace {

constexpr int kXiDzach = XidzachScene::kGameId;

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

class XidzachRoad : public TableRoad {
public:
    XidzachScene* at() { return tableAs<XidzachScene>(); }
    static std::string own() { return UserInfo::getInstance()->getUserName(); }

    void quickHall(int bots, bool botHosts = false) {
        openHall(bots, [botHosts](testserver::HallSettings& s) {
            s.games.turnSeconds = 20;
            s.games.botThink = std::chrono::milliseconds(600);
            s.games.xiDzachDealSeconds = 2;
            s.games.xiDzachBotHosts = botHosts;
        });
    }

    // The players' names in server seat order (the records hold screen seats, which keep it).
    std::vector<std::string> bySeat() {
        std::vector<std::pair<int, std::string>> seats;
        const int own = at()->state().ownServerSeat;
        for (const auto& p : at()->getPlayers())
            seats.emplace_back((p->position + own) % XidzachScene::kSeats, p->userName);
        std::sort(seats.begin(), seats.end());
        std::vector<std::string> names;
        for (const auto& s : seats)
            names.push_back(s.second);
        return names;
    }

    // The next deal: each player's two cards in seat order, then the cards drawn, in order.
    void dealHands(const std::map<std::string, std::vector<Card>>& hands, const std::vector<Card>& draws) {
        std::vector<Card> deck;
        for (const std::string& name : bySeat()) {
            const auto hand = hands.find(name);
            ASSERT_NE(hand, hands.end()) << name;
            deck.insert(deck.end(), hand->second.begin(), hand->second.end());
        }
        deck.insert(deck.end(), draws.begin(), draws.end());
        fixNextDeal(deck);
    }

    std::string botName() {
        for (const auto& p : at()->getPlayers()) {
            if (p->userName.rfind("bot", 0) == 0)
                return p->userName;
        }
        return "";
    }

    bool ownTurn() { return at()->leftButton()->isVisible() && at()->leftKey() == "txt_gaming_get_card"; }

    // The seats' money and the own balance hold what the hall's accounts hold (the bots keep
    // their money at the table).
    void balancesAgree() {
        size_t accounts = 0;
        for (const auto& p : at()->getPlayers()) {
            const testserver::Account account = served->hall->accountNamed(p->userName);
            if (account.name.empty())
                continue;
            ++accounts;
            MauBinhAvatar* avatar = at()->getAvatarByName(p->userName);
            ASSERT_NE(avatar, nullptr) << p->userName;
            EXPECT_EQ(p->balance, account.goldBalance) << p->userName;
            EXPECT_EQ(avatar->getMoneyLabel()->getString(), WSupport::convertMoneyAndAddDot(account.goldBalance))
                << p->userName;
        }
        EXPECT_GE(accounts, 1u);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), served->hall->accountNamed(own()).goldBalance);
    }
};

// As a player: the guest hosts, a bot sits between. The deal in two passes, the own draw (44, the
// card face up on the own seat) and stand (41), the host's versus with the own player alone (the
// game goes on) and then with all, the balances as the hall keeps them.
TEST_F(XidzachRoad, APlayerDrawsStandsAndIsSettledFirstAloneThenTheRest) {
    quickHall(1);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kXiDzach)), 1), 0u);
    XidzachScene* table = sitAt<XidzachScene>(kXiDzach);
    ASSERT_NE(table, nullptr) << message();
    ASSERT_EQ(table->getPlayers().size(), 3u);
    EXPECT_EQ(table->getAvatarByName(own()), table->seats()[0].avatar);
    EXPECT_FALSE(table->isHost());
    const std::string bot = botName();
    ASSERT_FALSE(bot.empty());
    // Own 5-6 (11), the bot 10-7 (stands), the host 10-8; the own draw a 9.
    dealHands({{own(), {{5, 1}, {6, 2}}}, {bot, {{10, 3}, {7, 3}}}, {"host_one", {{10, 1}, {8, 2}}}},
              {{9, 4}});
    ASSERT_FALSE(HasFatalFailure());
    host->ready();
    ASSERT_TRUE(table->leftButton()->isVisible());
    ASSERT_TRUE(rig.tap(table->leftButton()));
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 3; })) << message();
    run(1.0);
    for (const auto& p : table->getPlayers())
        EXPECT_EQ(table->getAvatarByName(p->userName)->countCard(), 2) << p->userName;
    MauBinhAvatar* self = table->seats()[0].avatar;
    EXPECT_FALSE(self->getCardatPositon(0)->isFaceDown());
    EXPECT_EQ(self->getCardatPositon(1)->getCardNumber(), 6);
    EXPECT_TRUE(table->getAvatarByName(bot)->getCardatPositon(0)->isFaceDown());

    // The bot stands, then the own turn: 11 draws only.
    ASSERT_TRUE(runUntil([&] { return ownTurn(); })) << message();
    EXPECT_GT(self->getCountDownRing()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(table->rightButton()->isVisible());
    size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->leftButton()));
    awaitOn(44, before);
    ASSERT_TRUE(runUntil([&] { return self->countCard() == 3; })) << message();
    run(1.0);
    EXPECT_FALSE(self->getCardatPositon(2)->isFaceDown());
    EXPECT_EQ(self->getCardatPositon(2)->getCardNumber(), 9);
    ASSERT_TRUE(table->rightButton()->isVisible());
    EXPECT_EQ(table->rightKey(), "txt_xidzach_complete_card");
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->rightButton()));
    awaitOn(41, before);

    // The host settles with the own player alone: 20 beats 18; the game goes on.
    ASSERT_TRUE(runUntil([&] {
        return table->getAvatarByName("host_one")->getCountDownRing()->getNumberOfRunningActions() > 0;
    })) << message();
    host->send(78, [&](testserver::Packet& p) { p.text(4, own()); });
    ASSERT_TRUE(runUntil([&] { return table->seats()[0].win && table->seats()[0].win->isVisible(); }))
        << message();
    const uint32_t bet = table->getBetBox()->getBetByHost();
    EXPECT_EQ(table->seats()[0].win->getString(), "+" + std::to_string(bet));
    EXPECT_EQ(table->state().gameState, 4);
    EXPECT_EQ(self->getMarkLabel()->getString(), "20 " + textOf("txt_three_tree_mark_text"));
    EXPECT_FALSE(table->getAvatarByName(bot)->isShowMark());
    balancesAgree();

    // Then with everyone left: the final result, the bot's 17 loses to 18.
    host->send(78);
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 2; })) << message();
    MauBinhAvatar* botSeat = table->getAvatarByName(bot);
    EXPECT_TRUE(botSeat->isShowMark());
    EXPECT_EQ(botSeat->getMarkLabel()->getString(), "17 " + textOf("txt_three_tree_mark_text"));
    for (MauBinhCard* card : botSeat->getCards())
        EXPECT_FALSE(card->isFaceDown());
    EXPECT_FALSE(table->isPlaying());
    balancesAgree();
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 1; }, 40 * 4)) << message();
    EXPECT_TRUE(table->leftButton()->isVisible());
}

// As the host: two bots; the versus buttons on the playing seats only, one versus, then all; the
// auto-ready countdown restarts after the final result and sends 40 on its 15th tick.
TEST_F(XidzachRoad, TheHostSettlesWithOneBotThenAllAndTheCountdownReadiesHim) {
    quickHall(2);
    ASSERT_FALSE(HasFatalFailure());
    XidzachScene* table = sitAt<XidzachScene>(kXiDzach);
    ASSERT_NE(table, nullptr) << message();
    ASSERT_EQ(table->getPlayers().size(), 3u);
    EXPECT_TRUE(table->isHost());
    const std::vector<std::string> seats = bySeat();
    ASSERT_EQ(seats[0], own());
    const std::string first = seats[1], second = seats[2];
    // Own 10-7; the first bot 10-9 stands; the second 10-5 draws a king and busts.
    dealHands({{own(), {{10, 1}, {7, 1}}}, {first, {{10, 2}, {9, 2}}}, {second, {{10, 3}, {5, 3}}}},
              {{13, 4}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(rig.tap(table->leftButton()));
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 3; })) << message();
    EXPECT_FALSE(table->isHost());
    ASSERT_TRUE(runUntil([&] { return ownTurn(); }, kWait * 2)) << message();
    EXPECT_EQ(table->getAvatarByName(second)->countCard(), 3);
    EXPECT_EQ(table->rightKey(), "txt_xidzach_versusall");
    MauBinhAvatar* firstSeat = table->getAvatarByName(first);
    XidzachSeat* firstSlot = nullptr;
    int shown = 0;
    for (XidzachSeat& seat : table->seats()) {
        shown += seat.versus && seat.versus->isVisible();
        if (seat.avatar == firstSeat)
            firstSlot = &seat;
    }
    EXPECT_EQ(shown, 2);
    ASSERT_NE(firstSlot, nullptr);
    ASSERT_TRUE(firstSlot->versus && firstSlot->versus->isVisible());
    EXPECT_FALSE(table->seats()[0].versus && table->seats()[0].versus->isVisible());

    size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(firstSlot->versus));
    EXPECT_EQ(awaitOn(78, before).value(4), first);
    ASSERT_TRUE(runUntil([&] { return firstSlot->lose && firstSlot->win && (firstSlot->win->isVisible()); }))
        << message();
    EXPECT_EQ(table->state().gameState, 4);
    EXPECT_EQ(firstSeat->getMarkLabel()->getString(), "19 " + textOf("txt_three_tree_mark_text"));
    // The own hand stays as dealt.
    EXPECT_EQ(table->seats()[0].avatar->getCardatPositon(0)->getCardNumber(), 10);
    EXPECT_EQ(table->seats()[0].avatar->getCardatPositon(1)->getCardNumber(), 7);
    balancesAgree();

    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->rightButton()));
    EXPECT_FALSE(awaitOn(78, before).has(4));
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 2; })) << message();
    EXPECT_EQ(table->getAvatarByName(second)->getMarkLabel()->getString(), textOf("txt_xidzach_out_card"));
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    balancesAgree();
    before = hallSeen();
    run(14.0);
    EXPECT_EQ(countOn(40, before), 0u);
    run(1.2);
    awaitOn(40, before);
    EXPECT_EQ(countOn(40, before), 1u);
}

// The host leaves between games: the own player is the new host, with the toast and the icon's
// entrance along the streaks.
TEST_F(XidzachRoad, TheNewHostsIconComesInWhenTheHostLeaves) {
    quickHall(0);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kXiDzach)), 1), 0u);
    XidzachScene* table = sitAt<XidzachScene>(kXiDzach);
    ASSERT_NE(table, nullptr) << message();
    EXPECT_FALSE(table->isHost());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    host->leave();
    MauBinhAvatar* self = table->seats()[0].avatar;
    ASSERT_TRUE(runUntil([&] { return table->isHost(); })) << message();
    EXPECT_TRUE(self->getChildByTag(MauBinhAvatar::kStreakLeft)->isVisible());
    EXPECT_FALSE(self->getHostMark()->isVisible());
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().empty()
                  ? ToastLayer::getInstance()->getLabel()->getString()
                  : ToastLayer::getInstance()->getQueue().back(),
              TextFormat::fill(textOf("txt_maubinh_new_host"), self->getInfo()->fullName));
    run(1.5);
    EXPECT_TRUE(self->getHostMark()->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->getPlayers().size(), 1u);
}

// The connection drops in the turns; signed in again, the own cards lie face up, the others' as
// their shown byte says, the running turn's ring from tags 4 and 47; then played on.
TEST_F(XidzachRoad, ARejoinInTheTurnsLaysTheHandsOutAndPlaysOn) {
    quickHall(0);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kXiDzach)), 1), 0u);
    XidzachScene* table = sitAt<XidzachScene>(kXiDzach);
    ASSERT_NE(table, nullptr) << message();
    dealHands({{own(), {{4, 1}, {5, 1}}}, {"host_one", {{10, 1}, {9, 2}}}}, {{8, 3}});
    ASSERT_FALSE(HasFatalFailure());
    host->ready();
    ASSERT_TRUE(rig.tap(table->leftButton()));
    ASSERT_TRUE(runUntil([&] { return ownTurn(); }, kWait * 2)) << message();

    table = signInAgain<XidzachScene>(tableId(kXiDzach));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(table->state().gameState, 4);
    run(0.6);
    MauBinhAvatar* self = table->seats()[0].avatar;
    ASSERT_EQ(self->countCard(), 2);
    for (MauBinhCard* card : self->getCards())
        EXPECT_FALSE(card->isFaceDown());
    MauBinhAvatar* hostSeat = table->getAvatarByName("host_one");
    ASSERT_NE(hostSeat, nullptr);
    ASSERT_EQ(hostSeat->countCard(), 2);
    for (MauBinhCard* card : hostSeat->getCards())
        EXPECT_TRUE(card->isFaceDown());
    EXPECT_GT(self->getCountDownRing()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(ownTurn());
    EXPECT_FALSE(table->rightButton()->isVisible());

    size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->leftButton()));
    awaitOn(44, before);
    ASSERT_TRUE(runUntil([&] { return table->rightButton()->isVisible(); })) << message();
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->rightButton()));
    awaitOn(41, before);
    host->send(78);
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 2; })) << message();
    // 17 loses to 19.
    EXPECT_TRUE(table->seats()[0].lose->isVisible());
    EXPECT_EQ(hostSeat->getMarkLabel()->getString(), "19 " + textOf("txt_three_tree_mark_text"));
    balancesAgree();
}

// The own player comes to a table whose game runs: he sits, is told to wait, and is dealt the
// next game.
TEST_F(XidzachRoad, AnArrivalDuringAGameSitsWaitsAndIsDealtTheNext) {
    openHall(1, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 2;
        s.games.botThink = std::chrono::milliseconds(300);
        s.games.xiDzachDealSeconds = 1;
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kXiDzach)), 1), 0u);
    host->ready();
    ASSERT_EQ(host->nextOfType(260).type(), 260);
    XidzachScene* table = joinTable<XidzachScene>(tableId(kXiDzach));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_EQ(table->getPlayers().size(), 3u);
    EXPECT_EQ(table->seats()[0].avatar->getInfo()->userName, own());
    EXPECT_FALSE(table->isPlaying());
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 0);
    const auto& queue = ToastLayer::getInstance()->getQueue();
    EXPECT_TRUE(std::find(queue.begin(), queue.end(), textOf("txt_gaming_playing")) != queue.end() ||
                ToastLayer::getInstance()->getLabel()->getString() == textOf("txt_gaming_playing"));
    // The game ends by time-outs; the next one deals him in.
    ASSERT_TRUE(runUntil([&] { return table->state().gameState == 1 && table->leftButton()->isVisible(); },
                         kWait * 2))
        << message();
    host->ready();
    ASSERT_TRUE(rig.tap(table->leftButton()));
    ASSERT_TRUE(runUntil([&] { return table->isPlaying(); })) << message();
    run(1.0);
    EXPECT_EQ(table->seats()[0].avatar->countCard(), 2);
}

}  // namespace
