// The card spins against the game hall, played with the mouse: from the home screen the launcher
// opens Poker, which spins at each bet level in both currencies with the hall's hands and closes;
// at a Sam table entered through the hub, Ba Cay opens, spins while the table runs and closes, the
// seat's money following it; the top-list buttons open the box with the hall's lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/CardItem.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/shedding/SheddingAvatar.h"
#include "tables/shedding/SheddingScene.h"
#include "testserver/support/GameDesk.h"
#include "tools/testserver/games/MiniSpins.h"

namespace {

using table_road::TableRoad;
using testserver::Received;
using testserver::games::SpinGame;

class MiniSpinRoad : public TableRoad {
public:
    void SetUp() override {
        TableRoad::SetUp();
        openHall(3, adjust);
        top = TopLayer::getInstance();
        launcher = top->getMiniHomeIcon();
    }
    testserver::Account demo() { return served->hall->accountNamed(testserver::Accounts::kDemoName); }
    uint32_t hallBalance(unsigned char currency) {
        const testserver::Account account = demo();
        return currency == 1 ? account.goldBalance : account.freeBalance;
    }
    uint32_t ownBalance(unsigned char currency) const {
        return currency == 1 ? UserInfo::getInstance()->getBalanceGold()
                             : UserInfo::getInstance()->getBalanceFree();
    }
    // Opens the ring with a tap and waits out its animation.
    void openRing() {
        ASSERT_TRUE(rig.tap(launcher));
        run(0.45);
        ASSERT_TRUE(launcher->isOpen());
    }
    // The game's window, joined from the launcher's icon and slid in.
    MiniGameSpinWindow* join(unsigned char id) {
        const uint32_t type = id == MINI_POKER ? 198 : 204;
        openRing();
        const size_t before = hallSeen();
        EXPECT_TRUE(rig.tap(launcher->getGameIcons()[id - 1u]));
        const Received request = awaitOn(type, before);
        EXPECT_EQ(request.value(54), std::string(1, '\x01'));
        EXPECT_TRUE(runUntil([&] { return top->checkMiniGameIsVisible(static_cast<MiniGameId>(id)); }));
        run(0.85);
        return id == MINI_POKER ? static_cast<MiniGameSpinWindow*>(miniGamePoker)
                                : static_cast<MiniGameSpinWindow*>(miniGameBaCay);
    }
    // One spin with the hall's hand: the lever tapped, the request's tags, the local debit, the
    // reveal on the clock, and the balance the hall keeps.
    void spin(MiniGameSpinWindow* window, SpinGame game, const std::string& hand) {
        served->hall->fixNextSpin(game, testing_hall::cards(hand));
        const unsigned char currency = window->getCurrentGameType();
        const uint32_t stake = MiniGameSpinWindow::stakeOf(currency, window->getCurrentBetBalance());
        const uint32_t before = ownBalance(currency);
        const size_t seen = hallSeen();
        ASSERT_TRUE(rig.tap(window->getLever()));
        EXPECT_EQ(ownBalance(currency), before - stake);
        const Received request = awaitOn(window->look().spinRequest, seen);
        std::vector<int32_t> tags;
        for (const auto& param : request.params)
            tags.push_back(param.tag);
        EXPECT_EQ(tags, (std::vector<int32_t>{0, 54, 18}));
        EXPECT_EQ(request.value(54), std::string(1, static_cast<char>(currency)));
        EXPECT_EQ(request.value(18), std::string(1, static_cast<char>(window->getCurrentBetBalance())));
        ASSERT_TRUE(runUntil([&] { return window->isSpinAllowed(); }));
        // The hall's answer is in: the cards at 1.5 s, the win at 4.0 s, the balance at 5.4 s.
        EXPECT_EQ(ownBalance(currency), hallBalance(currency));
        run(1.6);
        const std::vector<testserver::games::Card> dealt = testing_hall::cards(hand);
        for (size_t i = 0; i < dealt.size(); ++i) {
            EXPECT_EQ(window->getCards()[i]->getCardNumber(), dealt[i].number) << i;
            EXPECT_EQ(window->getCards()[i]->getCardType(), dealt[i].suit) << i;
        }
        EXPECT_FALSE(window->getWinLabel()->isVisible());
        run(2.5);
        EXPECT_TRUE(window->getWinLabel()->isVisible());
        run(1.4);
        EXPECT_TRUE(window->isLeverReady());
        EXPECT_EQ(ownBalance(currency), hallBalance(currency));
    }

    // Frames until the hall has seen one more request of the type than `count`, in seconds.
    double secondsUntilAnother(uint32_t type, size_t count) {
        int frames = 0;
        EXPECT_TRUE(runUntil([&] { return countOn(type) > count || (++frames, false); }, 600));
        return frames / 40.0;
    }

    std::function<void(testserver::HallSettings&)> adjust;
    TopLayer* top = nullptr;
    MiniHomeIcon* launcher = nullptr;
};

// The same hall with Poker switched off in gold.
class MiniSpinRoadOff : public MiniSpinRoad {
public:
    MiniSpinRoadOff() {
        adjust = [](testserver::HallSettings& s) { s.minis.poker.gold = false; };
    }
};

}  // namespace

TEST_F(MiniSpinRoad, FromTheHomeScreenPokerOpensSpinsInBothCurrenciesAndCloses) {
    ASSERT_EQ(screen(), kSceneMain);
    EXPECT_TRUE(launcher->isVisible());
    // A second tap within the ring's 0.4 s is ignored.
    ASSERT_TRUE(rig.tap(launcher));
    run(0.2);
    ASSERT_TRUE(rig.tap(launcher));
    run(0.25);
    EXPECT_TRUE(launcher->isOpen());
    ASSERT_TRUE(rig.tap(launcher));
    run(0.35);

    MiniGameSpinWindow* window = join(MINI_POKER);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 240));
    std::vector<std::string> icons;
    for (WButtonSprite* icon : launcher->getGameIcons())
        icons.push_back(icon->getimageNameNow());
    EXPECT_EQ(icons,
              (std::vector<std::string>{"icon_mini_1_0.png", "icon_mini_2_1.png", "icon_mini_3_0.png"}));
    // Its icon again: nothing sent, the ring stays open.
    openRing();
    const size_t joins = countOn(198);
    ASSERT_TRUE(rig.tap(launcher->getGameIcons()[1]));
    run(0.5);
    EXPECT_EQ(countOn(198), joins);
    EXPECT_TRUE(launcher->isOpen());
    ASSERT_TRUE(rig.tap(launcher));
    run(0.35);

    MainScene* home = shown<MainScene>();
    ASSERT_NE(home, nullptr);
    const char* const kHands[] = {"2/1 5/2 7/3 9/4 13/1", "11/1 11/2 7/3 9/4 2/1", "3/1 3/2 3/3 9/4 13/1"};
    for (unsigned char currency : {1, 0}) {
        if (window->getCurrentGameType() != currency) {
            const size_t seen = hallSeen();
            ASSERT_TRUE(rig.tap(window->getConvertButton()));
            awaitOn(192, seen);
            ASSERT_TRUE(runUntil([&] { return window->getCurrentGameType() == currency; }));
            run(0.4);
        }
        for (unsigned char level = 0; level < 3; ++level) {
            SCOPED_TRACE("currency " + std::to_string(currency) + " level " + std::to_string(level));
            if (level != window->getCurrentBetBalance()) {
                ASSERT_TRUE(rig.tap(window->getBetButtons()[level]));
            }
            EXPECT_EQ(window->getCurrentBetBalance(), level);
            const size_t reloads = std::count(home->calls().begin(), home->calls().end(), "reloadMoney()");
            spin(window, SpinGame::Poker, kHands[level]);
            // Debited, then shown with the hall's balance: the home screen was told both times.
            EXPECT_GE(std::count(home->calls().begin(), home->calls().end(), "reloadMoney()"), reloads + 2);
        }
    }

    // The close button: behind the others at once, out of sight after the slide, its icon closed.
    ASSERT_TRUE(rig.tap(window->getCloseButton()));
    EXPECT_EQ(window->getZOrder(), 11);
    run(0.8);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(launcher->getGameIcons()[1]->getimageNameNow(), "icon_mini_2_0.png");
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), demo().freeBalance);
}

TEST_F(MiniSpinRoad, TheLauncherDimsFiveSecondsAfterItsRingCloses) {
    openRing();
    ASSERT_TRUE(rig.tap(launcher));
    run(4.9);
    EXPECT_EQ(launcher->getOpacity(), 255);
    run(0.2);
    EXPECT_EQ(launcher->getOpacity(), 100);
}

TEST_F(MiniSpinRoad, AtASamTableBaCayOpensSpinsWhileTheTableRunsAndCloses) {
    SheddingScene* table = sitAt<SheddingScene>(12);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(launcher->isVisible());
    MiniGameSpinWindow* window = join(MINI_BA_CAY);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 240));
    const int own = table->_getPlayer(testserver::Accounts::kDemoName);
    ASSERT_NE(table->seatAt(own), nullptr);
    for (const char* hand : {"2/1 5/1 9/1", "2/1 3/2 9/3"}) {
        spin(window, SpinGame::BaCay, hand);
        // The table's room is in gold: its seat shows the window's balance.
        EXPECT_EQ(table->seatAt(own)->avatar->getMoneyLabel()->getString(),
                  WSupport::convertMoneyAndAddDot(UserInfo::getInstance()->getBalanceGold()));
        EXPECT_EQ(tableAs<SheddingScene>(), table);
    }
    ASSERT_TRUE(rig.tap(window->getCloseButton()));
    run(0.8);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tableAs<SheddingScene>(), table);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
}

TEST_F(MiniSpinRoad, TheTopListButtonsFillTheBoxWithTheHallsListsInBothCurrencies) {
    for (unsigned char id : {MINI_POKER, MINI_BA_CAY}) {
        SCOPED_TRACE(int(id));
        MiniGameSpinWindow* window = join(id);
        const SpinGame game = id == MINI_POKER ? SpinGame::Poker : SpinGame::BaCay;
        // A big win for the list: a full house, three of a kind.
        spin(window, game, id == MINI_POKER ? "3/1 3/2 3/3 9/4 9/1" : "5/1 5/2 5/3");
        for (unsigned char currency : {1, 0}) {
            if (window->getCurrentGameType() != currency) {
                ASSERT_TRUE(rig.tap(window->getConvertButton()));
                ASSERT_TRUE(runUntil([&] { return window->getCurrentGameType() == currency; }));
                run(0.4);
            }
            const size_t seen = hallSeen();
            ASSERT_TRUE(rig.tap(window->getTopButton()));
            const Received request = awaitOn(id == MINI_POKER ? 208 : 210, seen);
            EXPECT_EQ(request.value(54), std::string(1, static_cast<char>(currency)));
            ASSERT_TRUE(
                runUntil([&] { return top->getBoxTopMiniGame() && top->getBoxTopMiniGame()->isVisible(); }));
            run(0.6);
            BoxTopMiniGame* box = top->getBoxTopMiniGame();
            EXPECT_FLOAT_EQ(box->getScaleY(), 1.0f);
            EXPECT_EQ(box->getHeader()->getimageNameNow(),
                      currency == 1 ? "img_btntoprubmini.png" : "img_btntopxumini.png");
            if (currency == 1) {
                EXPECT_EQ(box->getLabel(0, 1)->getString(), demo().name);
                EXPECT_EQ(box->getLabel(0, 4)->getString(),
                          WXmlReader::getInstance()->getNodeTextByTagName(
                              id == MINI_POKER ? "txt_maubinh_group7" : "txt_minigame_bacay_rs6"));
            } else {
                EXPECT_FALSE(box->getLabel(0, 0)->isVisible());
            }
            ASSERT_TRUE(rig.tap(box->getCloseButton()));
            run(0.6);
            EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
        }
        ASSERT_TRUE(rig.tap(window->getCloseButton()));
        run(0.8);
    }
}

TEST_F(MiniSpinRoad, AutoPlayPullsAgainAfterTheHallsAnswersAndTheJackpotHandStopsIt) {
    MiniGameSpinWindow* window = join(MINI_POKER);
    ASSERT_TRUE(rig.tap(window->getAutoBox()));
    ASSERT_TRUE(window->isAutoPlay());
    // A pair of jacks wins: the next pull 7.4 s after the answer.
    served->hall->fixNextSpin(SpinGame::Poker, testing_hall::cards("11/1 11/2 7/3 9/4 2/1"));
    ASSERT_TRUE(rig.tap(window->getLever()));
    ASSERT_TRUE(runUntil([&] { return countOn(194) == 1 && window->isSpinAllowed(); }));
    served->hall->fixNextSpin(SpinGame::Poker, testing_hall::cards("2/1 5/2 7/3 9/4 13/1"));
    const double afterWin = secondsUntilAnother(194, 1);
    EXPECT_GE(afterWin, 7.35);
    EXPECT_LE(afterWin, 7.7);
    // A loss: 5.4 s.
    ASSERT_TRUE(runUntil([&] { return window->isSpinAllowed(); }));
    served->hall->fixNextSpin(SpinGame::Poker, testing_hall::cards("10/4 11/4 12/4 13/4 1/4"));
    const double afterLoss = secondsUntilAnother(194, 2);
    EXPECT_GE(afterLoss, 5.35);
    EXPECT_LE(afterLoss, 5.7);
    // The jackpot hand: automatic play off at once, the overlay's jackpot effect at 4.0 s with the
    // win, the level picture blinking, and no further pull.
    ASSERT_TRUE(runUntil([&] { return window->isSpinAllowed(); }));
    EXPECT_FALSE(window->isAutoPlay());
    EXPECT_EQ(window->getLevelPicture()->getimageNameNow(), "img_minigame_nohu.png");
    run(4.1);
    EXPECT_NE(rig.findByPicture("img_nohumini_black.png"), nullptr);
    int changes = 0;
    bool shown = window->getLevelPicture()->isVisible();
    for (int i = 0; i < 40; ++i) {
        step();
        changes += window->getLevelPicture()->isVisible() != shown ? 1 : 0;
        shown = window->getLevelPicture()->isVisible();
    }
    EXPECT_GE(changes, 8);
    run(8);
    EXPECT_EQ(countOn(194), 3u);
    EXPECT_TRUE(window->isLeverReady());
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
    // The fund was asked for every 5 s all along.
    EXPECT_GE(countOn(192), 4u);
}

TEST_F(MiniSpinRoad, TheHallsStatusTwentySixShowsTheToastAndFreesTheLever) {
    MiniGameSpinWindow* window = join(MINI_POKER);
    ASSERT_TRUE(rig.tap(window->getBetButtons()[2]));
    // Four losing spins of 5,000 take the hall's 20,000 gold.
    for (int i = 0; i < 4; ++i)
        spin(window, SpinGame::Poker, "2/1 5/2 7/3 9/4 13/1");
    ASSERT_EQ(demo().goldBalance, 0u);
    // The client is told of more than the hall keeps; its spin is refused with 26.
    served->server.post(served->hall->pushBalanceChange(testserver::Accounts::kDemoName,
                                                        testserver::Packet(0).u32(80, 100000)));
    ASSERT_TRUE(runUntil([] { return UserInfo::getInstance()->getBalanceGold() == 100000; }));
    ASSERT_TRUE(rig.tap(window->getLever()));
    ASSERT_TRUE(runUntil([&] { return window->isSpinAllowed(); }));
    EXPECT_TRUE(window->isLeverReady());
    EXPECT_TRUE(window->getToastBox()->isVisible());
    EXPECT_EQ(window->getToastLabel()->getString(),
              WXmlReader::getInstance()->getNodeTextByTagName("txt_minigame_balance_not_enought"));
    // The local debit stays, as the hall's 26 says its balance is below the stake anyway.
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 95000u);
    run(3.1);
    EXPECT_FALSE(window->getToastBox()->isVisible());
}

TEST_F(MiniSpinRoadOff, TheHallsStatusEightyOneShowsItsTextAndGivesTheStakeBack) {
    MiniGameSpinWindow* window = join(MINI_POKER);
    const uint32_t before = UserInfo::getInstance()->getBalanceGold();
    ASSERT_TRUE(rig.tap(window->getLever()));
    ASSERT_TRUE(runUntil([&] { return window->isSpinAllowed(); }));
    EXPECT_TRUE(window->isLeverReady());
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), before);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), demo().goldBalance);
    const std::string expected =
        WXmlReader::getInstance()->getNodeTextByTagName("txt_minigame_cantplay_poker") +
        "the game is switched off in Gold";
    const ToastLayer* toasts = ToastLayer::getInstance();
    EXPECT_TRUE(toasts->getLabel()->getString() == expected ||
                std::find(toasts->getQueue().begin(), toasts->getQueue().end(), expected) !=
                    toasts->getQueue().end());
    // In xu it plays.
    ASSERT_TRUE(rig.tap(window->getConvertButton()));
    ASSERT_TRUE(runUntil([&] { return window->getCurrentGameType() == 0; }));
    run(0.4);
    spin(window, SpinGame::Poker, "2/1 5/2 7/3 9/4 13/1");
}
