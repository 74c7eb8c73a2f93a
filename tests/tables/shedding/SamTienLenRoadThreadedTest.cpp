// Sam and both Tien len tables end to end against the game hall served in the test, with one bot
// and a deck the test gives: the demo player plays whole games through the buttons (quick play,
// play, pass; at Sam the declaration window), from the deal to the hall's result, and the
// balances on the seats and in the player state are then the hall's accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "support/TableRoad.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;
using testserver::games::Card;
using testserver::games::Cards;

namespace {

// Two Tien len hands without a winning deal: 3 3 4 5 6 7 8 9 9 J Q K 2 and 4 5 6 7 8 10 10 J Q K
// A A 2.
const Cards kTienLenHands = {{3, 1},  {3, 2},  {4, 3},  {5, 4},  {6, 1},  {7, 2}, {8, 3}, {9, 4}, {9, 1},
                             {11, 2}, {12, 3}, {13, 4}, {2, 1},  {4, 1},  {5, 2}, {6, 3}, {7, 4}, {8, 1},
                             {10, 2}, {10, 3}, {11, 4}, {12, 1}, {13, 2}, {1, 3}, {1, 4}, {2, 2}};
// Sam hands of ten without a winning deal: a nine-card straight from 3 with a king, which the
// bot leads down to its last card; and a hand that cannot beat it.
const Cards kSamStraight = {{3, 4}, {4, 3}, {5, 1},  {6, 2},  {7, 1},
                            {8, 3}, {9, 2}, {10, 1}, {11, 4}, {13, 1}};
const Cards kSamWeak = {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {9, 1}, {10, 2}, {12, 3}, {12, 4}, {1, 1}, {2, 2}};

class SamTienLenRoad : public TableRoad {
public:
    // The hall's account of a player as its file now reads.
    testserver::Account account(const std::string& name) {
        testserver::Accounts accounts(served->folder.path() + "data");
        const testserver::Account* found = accounts.find(name);
        return found ? *found : testserver::Account();
    }
    static WButtonSprite* playButton(SheddingScene* t) {
        return t->variant().bit == kBitSam ? t->screen().left : t->screen().right;
    }
    static WButtonSprite* passButton(SheddingScene* t) {
        return t->variant().bit == kBitSam ? t->screen().right : t->screen().left;
    }
    static std::vector<StructCard> raised(SheddingScene* t) {
        std::vector<StructCard> cards;
        for (CardItem* card : t->ownHand()) {
            if (card->isRaised())
                cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                                   static_cast<uint8_t>(card->getCardType()));
        }
        return cards;
    }
    // Sits the demo player with one bot at the game's table.
    SheddingScene* seatedAt(int game) {
        openHall(1);
        if (HasFatalFailure())
            return nullptr;
        return sitAt(game);
    }
    // The deck of two hands, dealt in seat order: the own one and the other player's.
    static Cards deckOf(SheddingScene* at, const Cards& own, const Cards& other) {
        uint8_t ownSeat = 0, otherSeat = 0;
        for (const StructTaLaPlayer& p : at->allPlayers())
            (p.userName == UserInfo::getInstance()->getUserName() ? ownSeat : otherSeat) = p.position;
        const bool ownFirst = ownSeat < otherSeat;
        Cards deck = ownFirst ? own : other;
        const Cards& second = ownFirst ? other : own;
        deck.insert(deck.end(), second.begin(), second.end());
        return deck;
    }
    // The next deal fixed and the ready button tapped; steps until the deal is over.
    bool dealt(SheddingScene* at, const Cards& deck) {
        fixNextDeal(deck);
        const unsigned deals = at->dealNumber();
        if (!runUntil([&] { return at->screen().ready->isVisible(); }, 80))
            return false;
        step();
        EXPECT_TRUE(rig.tap(at->screen().ready));
        return runUntil([&] { return at->dealNumber() > deals && !at->state().dealing; });
    }
    struct Played {
        int plays = 0;
        int passes = 0;
        bool clearedOnNewTurn = false;
        // Sam: the last card of another player wiggling (274).
        bool wiggled = false;
    };
    static void watch(SheddingScene* at, Played& played) {
        for (int s = 1; s < at->state().seatCount; ++s) {
            for (CardItem* card : at->seatAt(s)->cards)
                played.wiggled = played.wiggled || card->getActionByTag(99) != nullptr;
        }
    }
    // Plays the own turns until the result: quick play, then play; a pass when nothing is
    // suggested or the play is refused. Checks what went to the hall and what came back.
    Played playToResult(SheddingScene* at) {
        Played played;
        for (int turn = 0; turn < 100 && !HasFatalFailure(); ++turn) {
            const bool moved = runUntil(
                [&] {
                    return at->state().afterResult || (at->state().currentSeat == 0 && !at->state().dealing);
                },
                40 * 30);
            if (!moved || at->state().afterResult)
                break;
            // The buttons follow the turn on the next frame.
            step();
            if (at->tablePile().empty() && turn > 0)
                played.clearedOnNewTurn = true;
            const size_t before = hallSeen();
            EXPECT_TRUE(rig.tap(at->screen().quickPlay));
            const std::vector<StructCard> chosen = raised(at);
            if (!chosen.empty()) {
                const size_t toasts = ToastLayer::getInstance()->getQueue().size();
                EXPECT_TRUE(rig.tap(playButton(at)));
                // Sent, or refused with a toast.
                runUntil(
                    [&] {
                        return countOn(43, before) == 1 ||
                               ToastLayer::getInstance()->getQueue().size() > toasts;
                    },
                    200);
                if (countOn(43, before) == 1) {
                    ++played.plays;
                    EXPECT_EQ(cardsIn(awaitOn(43, before).value(46)), chosen);
                    // The hall's notify moves them to the table.
                    EXPECT_TRUE(runUntil([&] {
                        return SheddingScene::_getStructCard(at->tablePile()) == chosen ||
                               at->state().afterResult;
                    })) << message();
                    continue;
                }
            }
            if (!passButton(at)->isVisible()) {
                ADD_FAILURE() << "no play and no pass button: " << at->ownHand().size() << " cards against "
                              << at->tablePile().size();
                break;
            }
            const uint32_t id = at->state().messageId;
            EXPECT_TRUE(rig.tap(passButton(at)));
            const std::string echoed = awaitOn(41, before).value(119);
            EXPECT_EQ(echoed, std::string({static_cast<char>(id >> 24), static_cast<char>(id >> 16),
                                           static_cast<char>(id >> 8), static_cast<char>(id)}));
            ++played.passes;
            runUntil([&] {
                watch(at, played);
                return at->state().currentSeat != 0 || at->state().afterResult;
            });
        }
        return played;
    }
    // The own balance in the player state and on the own seat, and every seat's, are the hall's.
    void balancesAreTheHalls(SheddingScene* at) {
        const testserver::Account own = account(testserver::Accounts::kDemoName);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), own.goldBalance);
        for (int s = 0; s < at->state().seatCount; ++s) {
            SheddingAvatar* avatar = at->seatAt(s)->avatar;
            if (!avatar || !avatar->isVisible())
                continue;
            const testserver::Account held = account(avatar->getName());
            if (held.name.empty())
                continue;  // a bot holds no account
            EXPECT_EQ(avatar->getMoneyLabel()->getString(), WSupport::convertMoneyAndAddDot(held.goldBalance))
                << avatar->getName();
        }
    }
    size_t playsOf(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }
    // The cards of a request's card list: number, suit and flag byte each.
    static std::vector<StructCard> cardsIn(const std::string& bytes) {
        std::vector<StructCard> cards;
        for (size_t i = 0; i + 2 < bytes.size(); i += 3)
            cards.emplace_back(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]),
                               static_cast<uint8_t>(bytes[i + 2]));
        return cards;
    }
};

}  // namespace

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
    SheddingScene* at = scriptedTable(16005001, tournamentReply(16, 0, 2, true, 0));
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
