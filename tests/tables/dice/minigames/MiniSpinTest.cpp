// The card spins on the manual clock: the lever's request and debit, the timed reveal of both
// games, the level pictures, points and win labels, automatic play, the currency switch, the
// refusals, the card text and the drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/CardItem.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/support/MiniRig.h"

using mini_rig::MiniRig;
using mini_rig::refusal;
using mini_rig::spinResult;

namespace {

// Drives real spin windows through a rig: a test opens a window, pulls the lever, hands the window
// a hand-built result packet and then moves the clock by small steps. No server takes part, so an
// answer arrives exactly when the test calls executePacket, and the times in the assertions count
// from that moment. Both balances are set before a test starts, which is what makes labels such as
// 99.90K predictable. Checks come in pairs just before and just after a moment, so an event that
// comes early fails as surely as one that comes late.
class MiniSpin : public MiniRig {
public:
    void SetUp() override {
        MiniRig::SetUp();
        UserInfo::getInstance()->setBalanceGold(100000);
        UserInfo::getInstance()->setBalanceFree(200000);
        // Counts the calls for a balance refresh, so that a test can tell one debit from a debit
        // followed by a refund.
        top->setFuncReloadBalance([this] { ++reloads; });
    }
    // Pulls the lever and answers it with the result; the clock stands at the arrival.
    void spin(MiniGameSpinWindow* window, uint8_t level, uint8_t flag, uint32_t win, uint32_t balance,
              const std::string& cards) {
        // The lever must be ready here, because a locked lever sends nothing and debits nothing.
        // With the first gold level the pull takes 100 from the balance before the answer comes.
        window->btnGatClicked();
        // The packet type comes from the window's own look, so one helper serves both games. The
        // packet stays owned here and is handed over as a plain pointer for the length of the
        // call.
        const auto result = spinResult(window->look().spinResult, level, flag, win, balance, cards);
        window->executePacket(result.get());
    }
    // Reads the card numbers in the window's card order, so a whole hand compares with one vector.
    // Suits are left out and need their own check.
    std::vector<int> numbers(const MiniGameSpinWindow* window) const {
        std::vector<int> shown;
        for (CardItem* card : window->getCards())
            shown.push_back(card->getCardNumber());
        return shown;
    }
    // Runs on through a test, so a check inside a loop compares it with a value saved just before
    // the action.
    int reloads = 0;
};

}  // namespace

TEST_F(MiniSpin, EachBetLevelInBothCurrenciesSendsItsSpinAndDebitsItsStake) {
    struct Case {
        unsigned char currency;
        unsigned char level;
        uint32_t stake;
    };
    // Grouped by currency, so the switch below is needed only where a case differs from the
    // currency the window already shows.
    const Case kCases[] = {{1, 0, 100},  {1, 1, 1000}, {1, 2, 5000},
                           {0, 0, 1000}, {0, 1, 5000}, {0, 2, 20000}};
    for (unsigned char id : {MINI_POKER, MINI_BA_CAY}) {
        MiniGameSpinWindow* window = open(id);
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::to_string(id) + " currency " + std::to_string(c.currency) + " level " +
                         std::to_string(c.level));
            // Pressing the button merely asks for the switch; the currency flips when the fund
            // answer arrives. The 0.35 s then covers the button's animation, during which another
            // switch is not allowed.
            if (window->getCurrentGameType() != c.currency) {
                window->btnConvertClicked();
                const auto answer = mini_rig::fund(window->look().infoAnswer, 1);
                window->executePacket(answer.get());
                rig.advance(0.35);
            }
            window->btnBetClicked(c.level);
            // Choosing a level can send a fund request of its own, and the last case's wait can
            // leave polls in the list. Clearing after the choice leaves the pull as the one thing
            // counted.
            clearSent();
            // Read anew for each case because the balances run on through both games. Gold goes
            // 100000, 99900, 98900, 93900 in the first game, and the second game starts from
            // 93900.
            const uint32_t before = c.currency == 1 ? UserInfo::getInstance()->getBalanceGold()
                                                    : UserInfo::getInstance()->getBalanceFree();
            const int reloadsBefore = reloads;
            window->btnGatClicked();
            const std::vector<mini_rig::Sent> sent = this->sent();
            // Stops the test here on a wrong count, since the lines below index the first entry.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].type, window->look().spinRequest);
            EXPECT_EQ(sent[0].token, "token-mini");
            EXPECT_EQ(sent[0].currency, c.currency);
            EXPECT_EQ(sent[0].level, c.level);
            const uint32_t after = c.currency == 1 ? UserInfo::getInstance()->getBalanceGold()
                                                   : UserInfo::getInstance()->getBalanceFree();
            EXPECT_EQ(after, before - c.stake);
            EXPECT_EQ(window->getStake(), c.stake);
            EXPECT_EQ(reloads, reloadsBefore + 1);
            EXPECT_FALSE(window->isSpinAllowed());
            EXPECT_FALSE(window->isLeverReady());
            // The lever is locked until the reveal lets it go.
            window->btnGatClicked();
            EXPECT_EQ(this->sent().size(), 1u);
            // The result carries the already debited balance, so the next case starts from what
            // this one left. The empty card text leaves the cards as they are.
            const auto result = spinResult(window->look().spinResult, 0, 0, 0, after, "");
            window->executePacket(result.get());
            // Passes the release of the lever, which comes by 5.45 s after a result. A shorter
            // wait would leave the next case pulling a locked lever.
            rig.advance(5.5);
            EXPECT_TRUE(window->isLeverReady());
        }
    }
}

TEST_F(MiniSpin, TheBaCayRevealRunsOnItsClock) {
    MiniGameSpinWindow* window = open(MINI_BA_CAY);
    // The balance adds up: 100000 less the stake of 100 plus the win of 300 is 100200. The cards
    // 5, 3 and 1 make the 9 points whose picture is checked further down.
    spin(window, 3, 1, 300, 100200, "5|1;3|2;1|4");
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 100200u);
    // The stored balance takes the server's value at once, while the label still shows the debited
    // 99900. That keeps the outcome from being given away before the cards are.
    EXPECT_EQ(window->getBalanceLabel()->getString(), "99.90K");
    rig.advance(1.45);
    // The new hand must not show yet; it is put on the cards between 1.45 and 1.55 s.
    EXPECT_NE(numbers(window), (std::vector<int>{5, 3, 1}));
    rig.advance(0.1);
    EXPECT_EQ(numbers(window), (std::vector<int>{5, 3, 1}));
    // The second half of an entry is the suit, so "3|2" gives the middle card number 3 and suit 2.
    EXPECT_EQ(window->getCards()[1]->getCardType(), 2);
    EXPECT_FALSE(window->getCards()[0]->isFaceDown());
    rig.advance(0.5);  // 2.05
    // By now the cards have turned half round and show their backs, with the covers out. The hand
    // set at 1.55 s is hidden again until the second turn.
    for (CardItem* card : window->getCards()) {
        EXPECT_TRUE(card->isFaceDown());
        EXPECT_FLOAT_EQ(card->getRotation3D().y, 180);
    }
    EXPECT_TRUE(window->getCovers()[0]->isVisible());
    rig.advance(1.05);  // 3.1: turning
    // The turn goes on from 180 towards 360 instead of back to 0. At 3.1 s it has begun but the
    // back still shows, and the face is there by 3.2 s.
    const float turning = window->getCards()[0]->getRotation3D().y;
    EXPECT_GT(turning, 180);
    EXPECT_LT(turning, 360);
    EXPECT_TRUE(window->getCards()[0]->isFaceDown());
    EXPECT_FALSE(window->getCovers()[0]->isVisible());
    rig.advance(0.1);  // 3.2
    EXPECT_FALSE(window->getCards()[0]->isFaceDown());
    rig.advance(0.75);  // 3.95
    EXPECT_FALSE(window->getWinLabel()->isVisible());
    rig.advance(0.1);  // 4.05
    // The win label and the level picture come in together, between 3.95 and 4.05 s.
    EXPECT_TRUE(window->getWinLabel()->isVisible());
    EXPECT_TRUE(window->getLevelPicture()->isVisible());
    EXPECT_EQ(window->getLevelPicture()->getimageNameNow(), "img_9diem.png");
    rig.advance(1.3);  // 5.35
    EXPECT_EQ(window->getBalanceLabel()->getString(), "99.90K");
    EXPECT_FALSE(window->isLeverReady());
    rig.advance(0.1);  // 5.45
    // The label catches up with the stored balance in the same 0.1 s in which the lever is freed,
    // so the player sees the new sum before the next debit.
    EXPECT_EQ(window->getBalanceLabel()->getString(), "100.20K");
    EXPECT_FLOAT_EQ(window->getWinLabel()->getPositionY(), MiniGameSpinWindow::kWinDropY);
    EXPECT_TRUE(window->isLeverReady());
    EXPECT_EQ(window->getLever()->getimageNameNow(), "icon_minigame_gat1_1.png");
}

TEST_F(MiniSpin, ThePokerCoversFallAndLiftAgainAtThreeSeconds) {
    MiniGameSpinWindow* window = open(MINI_POKER);
    // Taken before the spin, while the covers are still in place. One cover's height stands for
    // the whole row, as the later checks compare the five with it.
    const float rest = window->getCovers()[4]->getPositionY();
    spin(window, 2, 1, 200, 100100, "1|1;1|2;12|3;12|4;7|1");
    rig.advance(0.9);
    for (WSprite* cover : window->getCovers()) {
        EXPECT_TRUE(cover->isVisible());
        EXPECT_FLOAT_EQ(cover->getPositionY(), rest - 100);
    }
    // The hand is set behind the lowered covers. Unlike the three-card game, the cards here are
    // not face down while they wait; the covers do the hiding.
    rig.advance(0.65);  // 1.55
    EXPECT_EQ(numbers(window), (std::vector<int>{1, 1, 12, 12, 7}));
    rig.advance(1.4);  // 2.95
    EXPECT_FLOAT_EQ(window->getCovers()[0]->getPositionY(), rest - 100);
    for (CardItem* card : window->getCards())
        EXPECT_FALSE(card->isFaceDown());
    // The covers are still 100 below their place at 2.95 s and back at rest by 3.35 s, so the hand
    // is uncovered before the level picture and the win label come at 4.05 s.
    rig.advance(0.4);  // 3.35
    for (WSprite* cover : window->getCovers())
        EXPECT_FLOAT_EQ(cover->getPositionY(), rest);
    rig.advance(0.7);  // 4.05
    EXPECT_EQ(window->getLevelPicture()->getimageNameNow(), "img_level_group_maubinh3.png");
    EXPECT_TRUE(window->getWinLabel()->isVisible());
}

TEST_F(MiniSpin, ResultsShowTheirLevelPictureAndWinLabel) {
    struct Case {
        const char* what;
        unsigned char game;
        uint8_t level;
        uint8_t flag;
        uint32_t win;
        const char* cards;
        const char* picture;
        const char* label;
        const char* font;
    };
    // The label's sign and font follow the flag, not the amount. With flag 0 and a win of 0 it
    // shows the stake, "-100"; with flag 0 and 700 it shows "-700". Most rows leave the cards
    // empty because their picture follows from the level alone, but levels 1 and 3 of the
    // three-card game take it from the points: 5+3+2 gives 10, and 9+9+1 is 19, which gives 9.
    const Case kCases[] = {
        {"poker 0 keeps the picture", MINI_POKER, 0, 0, 0, "2|1;5|2;7|3;9|4;11|1",
         "img_level_group_maubinh8.png", "-100", "font_score_2.fnt"},
        {"poker pair", MINI_POKER, 1, 1, 100, "11|1;11|2;7|3;9|4;2|1", "img_pokermini_doij.png", "+100",
         "font_score_1.fnt"},
        {"poker two pairs", MINI_POKER, 2, 1, 200, "", "img_level_group_maubinh3.png", "+200",
         "font_score_1.fnt"},
        {"poker three", MINI_POKER, 3, 1, 300, "", "img_level_group_maubinh4.png", "+300",
         "font_score_1.fnt"},
        {"poker straight", MINI_POKER, 4, 1, 500, "", "img_level_group_maubinh5.png", "+500",
         "font_score_1.fnt"},
        {"poker flush", MINI_POKER, 5, 1, 800, "", "img_level_group_maubinh6.png", "+800",
         "font_score_1.fnt"},
        {"poker full house", MINI_POKER, 6, 1, 1200, "", "img_level_group_maubinh7.png", "+1.200",
         "font_score_1.fnt"},
        {"poker four", MINI_POKER, 7, 1, 2500, "", "img_level_group_maubinh8.png", "+2.500",
         "font_score_1.fnt"},
        {"poker straight flush", MINI_POKER, 8, 1, 6000, "", "img_level_group_maubinh9.png", "+6.000",
         "font_score_1.fnt"},
        {"poker jackpot", MINI_POKER, 9, 1, 123456, "", "img_minigame_nohu.png", "+123.456",
         "font_score_1.fnt"},
        {"a win flagged 0 is a loss", MINI_POKER, 1, 0, 700, "", "img_pokermini_doij.png", "-700",
         "font_score_2.fnt"},
        {"ba cay points of 5, 3, 2", MINI_BA_CAY, 1, 0, 0, "5|1;3|2;2|3", "img_10diem.png", "-100",
         "font_score_2.fnt"},
        {"ba cay points of 9, 9, 1", MINI_BA_CAY, 3, 1, 200, "9|1;9|2;1|3", "img_9diem.png", "+200",
         "font_score_1.fnt"},
        {"ba cay suited", MINI_BA_CAY, 2, 1, 300, "", "txt_bacaymini_dongchat.png", "+300",
         "font_score_1.fnt"},
        {"ba cay suited run", MINI_BA_CAY, 4, 1, 1000, "", "txt_bacaymini_lientiepdongchat.png", "+1.000",
         "font_score_1.fnt"},
        {"ba cay ten with the ace of hearts", MINI_BA_CAY, 5, 1, 2000, "", "img_10atcu.png", "+2.000",
         "font_score_1.fnt"},
        {"ba cay three of a kind", MINI_BA_CAY, 6, 1, 4000, "", "img_sap.png", "+4.000", "font_score_1.fnt"},
        {"ba cay jackpot", MINI_BA_CAY, 7, 1, 99000, "", "img_minigame_nohu.png", "+99.000",
         "font_score_1.fnt"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MiniGameSpinWindow* window = open(c.game);
        // Puts a known picture in place, so that the level 0 row can show that the spin left it
        // alone.
        window->getLevelPicture()->setFrame("img_level_group_maubinh8.png");
        spin(window, c.level, c.flag, c.win, 100000, c.cards);
        rig.advance(4.05);
        EXPECT_EQ(window->getLevelPicture()->getimageNameNow(), c.picture);
        EXPECT_EQ(window->getWinLabel()->getString(), c.label);
        EXPECT_EQ(window->getWinFont(), c.font);
        EXPECT_EQ(window->getWinLabel()->getFontName(), c.font);
        // Only a won spin brings its level picture in, from scale 5 at opacity 50.
        if (c.level != window->look().jackpotLevel) {
            // The jackpot level is left out because its picture blinks, and whether it is visible
            // depends on the moment of the check.
            EXPECT_EQ(window->getLevelPicture()->isVisible(), c.flag != 0);
        }
        if (c.flag != 0) {
            // At 4.05 s the picture is still shrinking; another 0.35 s brings it to its normal
            // size.
            EXPECT_GT(window->getLevelPicture()->getScale(), 1.0f);
            rig.advance(0.35);
            EXPECT_FLOAT_EQ(window->getLevelPicture()->getScale(), 1.0f);
        }
        // Runs past the release of the lever before the window is closed, so the next row does not
        // begin in the middle of this spin.
        rig.advance(4);
        top->closeMiniGame(static_cast<MiniGameId>(c.game));
        rig.advance(1);
    }
}

TEST_F(MiniSpin, AutoPlayPullsAgainAfterAWinLaterThanAfterALoss) {
    for (unsigned char id : {MINI_POKER, MINI_BA_CAY}) {
        SCOPED_TRACE(int(id));
        MiniGameSpinWindow* window = open(id);
        // Making the tick visible is enough to turn automatic play on; no tap is needed.
        window->getAutoTick()->setVisible(true);
        clearSent();
        spin(window, 1, 0, 0, 100000, "");
        // After a loss the next pull falls between 5.35 and 5.45 s, the same moment at which the
        // lever is freed without automatic play.
        rig.advance(5.35);
        EXPECT_EQ(sentOf(window->look().spinRequest), 1u);
        rig.advance(0.1);
        EXPECT_EQ(sentOf(window->look().spinRequest), 2u);
        // Automatic play has already pulled, so this answers that request directly. Going through
        // spin() would press the lever again.
        const auto won = spinResult(window->look().spinResult, 2, 1, 300, 100000, "");
        window->executePacket(won.get());
        // A win holds the next pull back by two more seconds, to between 7.35 and 7.45 s. Until
        // then a spin is allowed but the lever stays locked, so the two states have to be read
        // separately.
        rig.advance(7.35);
        EXPECT_EQ(sentOf(window->look().spinRequest), 2u);
        EXPECT_TRUE(window->isSpinAllowed());
        EXPECT_FALSE(window->isLeverReady());
        rig.advance(0.1);
        EXPECT_EQ(sentOf(window->look().spinRequest), 3u);
        // Untapped, the tick stops it.
        window->getAutoBox()->getFunction()();
        EXPECT_FALSE(window->isAutoPlay());
        const auto lost = spinResult(window->look().spinResult, 0, 0, 0, 100000, "");
        window->executePacket(lost.get());
        // Longer than both the loss and the win delay, so a pull that was still waiting would show
        // up in the count.
        rig.advance(8);
        EXPECT_EQ(sentOf(window->look().spinRequest), 3u);
        EXPECT_TRUE(window->isLeverReady());
        top->closeMiniGame(static_cast<MiniGameId>(id));
        rig.advance(1);
    }
}

TEST_F(MiniSpin, AJackpotStopsAutoPlayBlinksAndCallsTheJackpotEffect) {
    for (unsigned char id : {MINI_POKER, MINI_BA_CAY}) {
        SCOPED_TRACE(int(id));
        MiniGameSpinWindow* window = open(id);
        std::vector<std::pair<uint32_t, unsigned char>> jackpots;
        // The callback keeps a reference to this round's vector, so each window is given its own
        // after it opens.
        window->setFuncNoHu(
            [&jackpots](uint32_t win, unsigned char currency) { jackpots.emplace_back(win, currency); });
        window->getAutoTick()->setVisible(true);
        clearSent();
        spin(window, window->look().jackpotLevel, 1, 150000, 250000, "");
        // Automatic play ends when the result arrives, well before the jackpot is shown.
        EXPECT_FALSE(window->isAutoPlay());
        rig.advance(3.9);
        EXPECT_TRUE(jackpots.empty());
        rig.advance(0.2);
        // One call, between 3.9 and 4.1 s, with the amount won and the currency of the spin, here
        // 1 for gold.
        EXPECT_EQ(jackpots, (std::vector<std::pair<uint32_t, unsigned char>>{{150000, 1}}));
        // Five blinks a second, for ever.
        int changes = 0;
        // Five blinks a second are ten changes of visibility a second, so the 18 asked for below
        // need nearly two seconds of steady blinking. A lower bound is used because the first
        // change can fall anywhere between frames.
        bool shown = window->getLevelPicture()->isVisible();
        for (int i = 0; i < 80; ++i) {
            rig.frame();
            changes += window->getLevelPicture()->isVisible() != shown ? 1 : 0;
            shown = window->getLevelPicture()->isVisible();
        }
        EXPECT_GE(changes, 18);
        rig.advance(10);
        EXPECT_EQ(sentOf(window->look().spinRequest), 1u);
        EXPECT_TRUE(window->isLeverReady());
        top->closeMiniGame(static_cast<MiniGameId>(id));
        rig.advance(1);
    }
}

TEST_F(MiniSpin, TheFundIsAskedForEveryFiveSecondsAndShown) {
    MiniGameSpinWindow* window = open(MINI_BA_CAY);
    EXPECT_EQ(window->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "150.000");
    // The join started the poll 0.9 s ago.
    clearSent();
    // With the 0.9 s already gone this stands at 4.8 s, and the next step reaches 5.0 s, when the
    // poll is due.
    rig.advance(3.9);
    EXPECT_EQ(sentOf(200), 0u);
    rig.advance(0.2);
    ASSERT_EQ(sentOf(200), 1u);
    EXPECT_EQ(sent()[0].currency, 1);
    EXPECT_EQ(sent()[0].level, 0);
    rig.advance(5);
    EXPECT_EQ(sentOf(200), 2u);
    // 201 is the answer to this game's fund request, 200. The amount is shown with a dot between
    // thousands, 2345678 as 2.345.678.
    const auto answer = mini_rig::fund(201, 2345678);
    window->executePacket(answer.get());
    EXPECT_EQ(window->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "2.345.678");
    // Closed, it asks no more.
    window->getCloseButton()->getFunction()();
    // Two poll intervals and a little more, so a poll that outlived the window would be counted.
    rig.advance(11);
    EXPECT_EQ(sentOf(200), 2u);
}

TEST_F(MiniSpin, TheCurrencySwitchIsOneRequestAndHappensOnItsAnswer) {
    MiniGameSpinWindow* window = open(MINI_POKER);
    // Starts from the highest level, so that the fall back to level 0 on the switch can be seen.
    window->btnBetClicked(2);
    clearSent();
    // During a spin nothing is sent.
    window->btnGatClicked();
    window->btnConvertClicked();
    EXPECT_EQ(sentOf(192), 0u);
    // 95000 is the 100000 of gold less the 5000 staked at level 2.
    const auto lost = spinResult(195, 0, 0, 0, 95000, "");
    window->executePacket(lost.get());
    rig.advance(5.5);
    // Twice quickly: one request, for the other currency at level 0; the polls wait.
    clearSent();
    window->btnConvertClicked();
    window->btnConvertClicked();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].type, 192u);
    EXPECT_EQ(sent()[0].currency, 0);
    EXPECT_EQ(sent()[0].level, 0);
    EXPECT_EQ(window->getCurrentGameType(), 1);
    // Longer than the five seconds between polls. A poll sent now would bring an answer of the
    // same type, which the window takes as the answer to the switch.
    rig.advance(6);
    EXPECT_EQ(sent().size(), 1u);
    // The answer flips it: the xu balance, the pictures, level 0.
    const auto answer = mini_rig::fund(193, 1000);
    window->executePacket(answer.get());
    // The fund answer completes a pending switch. The free balance was not touched by the gold
    // spin, so the label shows the full 200K.
    EXPECT_EQ(window->getCurrentGameType(), 0);
    EXPECT_EQ(window->getCurrentBetBalance(), 0);
    EXPECT_EQ(window->getBalanceLabel()->getString(), "200K");
    EXPECT_EQ(window->getCurrencyIcon()->getimageNameNow(), "img_task_1.png");
    // The last digit in these names tells the chosen level, 1, from the others, 0.
    EXPECT_EQ(window->getBetButtons()[0]->getimageNameNow(), "icon_minigame0_1_1.png");
    EXPECT_EQ(window->getBetButtons()[2]->getimageNameNow(), "icon_minigame0_3_0.png");
    EXPECT_FALSE(window->isSwitchAllowed());
    rig.advance(0.1);
    // The button keeps its old picture at 0.1 s and has the new one by 0.2 s, while it is still
    // above its resting height. It settles at 0.35 s, and only then may the player switch again.
    EXPECT_EQ(window->getConvertButton()->getimageNameNow(), "img_task_2.png");
    rig.advance(0.1);
    EXPECT_EQ(window->getConvertButton()->getimageNameNow(), "img_task_1.png");
    EXPECT_GT(window->getConvertButton()->getPositionY(), 233);
    rig.advance(0.15);
    EXPECT_TRUE(window->isSwitchAllowed());
    EXPECT_FLOAT_EQ(window->getConvertButton()->getPositionY(), 233);
    EXPECT_FLOAT_EQ(window->getConvertButton()->getScale(), 1.0f);
    // An answer without a switch keeps the level chosen; the level already chosen sends nothing.
    window->btnBetClicked(1);
    // The same packet type as the answer above, but with no switch pending, so neither the
    // currency nor the level may move.
    const auto poll = mini_rig::fund(193, 2000);
    window->executePacket(poll.get());
    EXPECT_EQ(window->getCurrentBetBalance(), 1);
    EXPECT_EQ(window->getCurrentGameType(), 0);
    clearSent();
    window->btnBetClicked(1);
    EXPECT_TRUE(sent().empty());
    window->btnBetClicked(2);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].type, 192u);
    EXPECT_EQ(sent()[0].currency, 0);
    EXPECT_EQ(sent()[0].level, 2);
}

TEST_F(MiniSpin, RefusalsShowTheirToastsAndFreeTheLever) {
    for (unsigned char id : {MINI_POKER, MINI_BA_CAY}) {
        SCOPED_TRACE(int(id));
        MiniGameSpinWindow* window = open(id);
        // The round before left its own debits behind, so the sums below need a fresh start.
        UserInfo::getInstance()->setBalanceGold(100000);
        // 26: the window's toast; the local debit stays.
        window->btnGatClicked();
        auto answer = refusal(window->look().spinResult, 26, "100");
        window->executePacket(answer.get());
        EXPECT_TRUE(window->isLeverReady());
        EXPECT_TRUE(window->isSpinAllowed());
        EXPECT_TRUE(window->getToastBox()->isVisible());
        EXPECT_EQ(window->getToastLabel()->getString(), text("txt_minigame_balance_not_enought"));
        // 100000 less the one stake of 100; this refusal gives nothing back.
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 99900u);
        // 81: the overlay's toast with the server's text and the currency; the stake comes back.
        const int reloadsBefore = reloads;
        window->btnGatClicked();
        answer = refusal(window->look().spinResult, 81, "the game is switched off in");
        window->executePacket(answer.get());
        EXPECT_TRUE(window->isLeverReady());
        // The pull takes 99900 to 99800 and the refusal puts the 100 back. That makes two
        // refreshes, one for the debit and one for the refund.
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 99900u);
        EXPECT_EQ(reloads, reloadsBefore + 2);
        EXPECT_EQ(window->getBalanceLabel()->getString(), "99.90K");
        const char* key = id == MINI_POKER ? "txt_minigame_cantplay_poker" : "txt_minigame_cantplay_bacay";
        // Checked first because back() on an empty queue is undefined.
        ASSERT_FALSE(ToastLayer::getInstance()->getQueue().empty());
        EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(),
                  text(key) + "the game is switched off in Gold");
        // Another status leaves the lever locked until the next join.
        window->btnGatClicked();
        answer = refusal(window->look().spinResult, 5);
        window->executePacket(answer.get());
        // A spin is allowed again here although the lever stays locked; opening the window once
        // more is what frees it.
        EXPECT_FALSE(window->isLeverReady());
        EXPECT_TRUE(window->isSpinAllowed());
        open(id);
        EXPECT_TRUE(window->isLeverReady());
        // Below the stake on the client: nothing sent, the toast for 3 s.
        UserInfo::getInstance()->setBalanceGold(99);
        clearSent();
        // The toast from the first refusal may still be up. Hiding it makes the check below prove
        // that this pull shows it anew.
        window->getToastBox()->setVisible(false);
        window->btnGatClicked();
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(window->isLeverReady());
        EXPECT_TRUE(window->getToastBox()->isVisible());
        rig.advance(2.95);
        EXPECT_TRUE(window->getToastBox()->isVisible());
        rig.advance(0.1);
        EXPECT_FALSE(window->getToastBox()->isVisible());
        top->closeMiniGame(static_cast<MiniGameId>(id));
        rig.advance(1);
    }
}

TEST_F(MiniSpin, TheCardTextSetsOnlyTheEntriesThatRead) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> numbers;  // 0: the card as it was
        std::vector<int> suits;
    };
    // A number must lie in 1 to 13 and a suit in 1 to 4, and an entry counts as a whole: "5|5" has
    // a good number but changes nothing. The long entry is refused for its length, although its
    // digits come to 1. An empty entry still takes up a place, so in "1|1;;3|3" the last one goes
    // to the third card.
    const Case kCases[] = {
        {"three cards", "1|1;13|4;7|2", {1, 13, 7}, {1, 4, 2}},
        {"empty", "", {0, 0, 0}, {0, 0, 0}},
        {"an entry without a bar", "1|1;13;7|2", {1, 0, 7}, {1, 0, 2}},
        {"numbers and suits outside", "0|1;14|2;5|5", {0, 0, 0}, {0, 0, 0}},
        {"signs, blanks and letters", "-1|1; 2|1;3|x", {0, 0, 0}, {0, 0, 0}},
        {"too long a number", "00000000001|1;2|2;3|3", {0, 2, 3}, {0, 2, 3}},
        {"fewer entries", "9|3", {9, 0, 0}, {3, 0, 0}},
        {"more entries", "1|1;2|2;3|3;4|4;5|1", {1, 2, 3}, {1, 2, 3}},
        {"two adjacent separators", "1|1;;3|3", {1, 0, 3}, {1, 0, 3}},
    };
    MiniGameSpinWindow* window = open(MINI_BA_CAY);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The window is shared by the cases, so the cards still carry the last hand. An entry that
        // does not read must leave what was there before this pull.
        std::vector<int> before;
        std::vector<int> suitsBefore;
        for (CardItem* card : window->getCards()) {
            before.push_back(card->getCardNumber());
            suitsBefore.push_back(card->getCardType());
        }
        spin(window, 0, 0, 0, 100000, c.text);
        // Lets the lever go before the next case pulls it, and gives the shuffle time to end
        // before the cards are read.
        rig.advance(5.5);
        for (size_t i = 0; i < 3; ++i) {
            // A 0 in the table stands for the saved value, which works because 0 is neither a card
            // number nor a suit.
            EXPECT_EQ(window->getCards()[i]->getCardNumber(), c.numbers[i] ? c.numbers[i] : before[i]) << i;
            EXPECT_EQ(window->getCards()[i]->getCardType(), c.suits[i] ? c.suits[i] : suitsBefore[i]) << i;
        }
    }
}

TEST_F(MiniSpin, TheStakeTableAndThePoints) {
    EXPECT_EQ(MiniGameSpinWindow::stakeOf(1, 0), 100u);
    EXPECT_EQ(MiniGameSpinWindow::stakeOf(0, 2), 20000u);
    // A level or currency outside the table has a stake of 0 instead of reading past its end.
    EXPECT_EQ(MiniGameSpinWindow::stakeOf(0, 3), 0u);
    EXPECT_EQ(MiniGameSpinWindow::stakeOf(2, 0), 0u);
    EXPECT_EQ(BaCayMini::points({5, 3, 2}), 10);
    EXPECT_EQ(BaCayMini::points({9, 9, 1}), 9);
    // 13+12+1 is 26, and the last digit counts, so 6 points. A sum of 10 stays 10 and does not
    // become 0.
    EXPECT_EQ(BaCayMini::points({13, 12, 1}), 6);
    // An empty piece in the middle is kept, so later pieces hold their places; a separator at the
    // very end adds none.
    EXPECT_EQ(MiniGameSpinWindow::split("a;;b;", ';'), (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(MiniSpin, AWindowDraggedPastTheClampsStopsAtThem) {
    struct Case {
        engine::Vec2 by;
        engine::Vec2 at;
    };
    // From (400, 240) a drag by -700 would end at x -300 and stops at -150, and one by 700 would
    // reach 1100 and stops at 980. The heights stop at -100 and 580. The last case stays inside
    // the limits and moves by the full distance.
    const Case kCases[] = {{{-700, 0}, {-150, 240}},
                           {{700, 0}, {980, 240}},
                           {{0, -500}, {400, -100}},
                           {{0, 500}, {400, 580}},
                           {{100, 50}, {500, 290}}};
    MiniGameSpinWindow* window = open(MINI_POKER);
    for (const Case& c : kCases) {
        // Every case starts from the same place, so an earlier drag does not add to this one.
        window->setPosition(400, 240);
        // From a bare place of the window (left of the lever, under the close button).
        const engine::Vec2 from(400 + 40, 240 + 80);
        rig.touchDown(from);
        for (int step = 1; step <= 20; ++step) {
            // Each step is measured from the starting point, not from the last step, so rounding
            // does not build up and the twentieth lands on the full distance.
            rig.touchMove(from + c.by * (step / 20.0f));
            rig.frame();
        }
        rig.touchUp(from + c.by);
        // A small tolerance, since the position is the result of many float steps.
        EXPECT_NEAR(window->getPositionX(), c.at.x, 0.01) << c.by.x << "," << c.by.y;
        EXPECT_NEAR(window->getPositionY(), c.at.y, 0.01) << c.by.x << "," << c.by.y;
    }
}
