// Xi To played end to end: the demo player at a table of the hall served in the test with its bots
// and a deck the test fixes, from the Ready button through the deal, the ante, the pick by a tap,
// the others' shown cards, the three face-up deals with a round after each (a raise that makes a
// bot fold at the second deal) to the result with every hole card turned and each category, the
// balances the hall keeps; and restores played on to the result: a watcher at the second deal, a
// rejoin before the pick and after the second deal, and a seat taken while a hand runs.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/XiToScene.h"
#include "tables/betting/support/BettingHallRoad.h"
#include "testserver/support/WirePeer.h"

using namespace table_road;
using testing_hall::WirePeer;
using testserver::games::Card;
using testserver::games::Cards;

namespace {

constexpr int kXiTo = 17;

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

bool toasted(const std::string& shown) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), shown) != queue.end() ||
           ToastLayer::getInstance()->getLabel()->getString() == shown;
}

class XiToRoad : public betting_hall::BettingHallRoad {
public:
    // The deck of the next hand: each player's two first cards by server seat, then one card of
    // each street for every player still in (a player who folds before a street takes none).
    static Cards deckOf(const XiToScene* t, const std::map<std::string, Cards>& hands,
                        const std::map<std::string, int>& foldsBefore = {}) {
        std::vector<StructTaLaPlayer> bySeat = t->getPlayers();
        std::sort(bySeat.begin(), bySeat.end(), [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) {
            return a.position < b.position;
        });
        Cards deck;
        for (const StructTaLaPlayer& p : bySeat) {
            const Cards& hand = hands.at(p.userName);
            deck.insert(deck.end(), hand.begin(), hand.begin() + 2);
        }
        for (size_t street = 2; street < 5; ++street) {
            for (const StructTaLaPlayer& p : bySeat) {
                const auto fold = foldsBefore.find(p.userName);
                if (fold != foldsBefore.end() && static_cast<int>(street) >= fold->second)
                    continue;
                deck.push_back(hands.at(p.userName)[street]);
            }
        }
        for (uint8_t suit = 1; suit <= 4; ++suit) {
            for (uint8_t number = 1; number <= 13; ++number) {
                const Card card{number, suit, 0};
                if (std::find(deck.begin(), deck.end(), card) == deck.end())
                    deck.push_back(card);
            }
        }
        return deck;
    }

    // Taps the offered card at the panel's left and waits for the own pick notify.
    StructCard pickLeft(XiToScene* t) {
        EXPECT_TRUE(runUntil([&] { return t->pickPanelShown(); }, 40 * 10)) << "the pick panel";
        run(0.4);
        CardItem* left = t->ownHand().at(0);
        const StructCard card(static_cast<uint8_t>(left->getCardNumber()),
                              static_cast<uint8_t>(left->getCardType()));
        const size_t before = hallSeen();
        EXPECT_TRUE(rig.tap(left));
        const testserver::Received sent = awaitOn(54, before);
        EXPECT_EQ(sent.value(50), testserver::bigEndian(card.number, 1));
        EXPECT_EQ(sent.value(51), testserver::bigEndian(card.suit, 1));
        EXPECT_TRUE(runUntil([&] { return !t->pickPanelShown(); }, 40 * 5)) << "the own pick notify";
        run(0.4);
        return card;
    }

    // Steps until the result: on each own turn a raise at `raiseAt` deals (once), else a call.
    // Checks at each own turn that the caption reads Check exactly when nobody acted before him
    // in the round.
    bool playToResult(XiToScene* t, int raiseAt = -1) {
        bool turn = false;
        bool raised = false;
        int deals = t->dealCount();
        std::vector<bool> shown(6, false);
        bool othersActed = false;
        for (int i = 0; i < 40 * 180; ++i) {
            if (t->state().gameOver)
                return true;
            if (t->dealCount() != deals) {
                deals = t->dealCount();
                othersActed = false;
            }
            for (int s = 1; s < 6; ++s) {
                const BettingSeat* seat = t->seatAt(s);
                const bool now = seat && seat->avatar && seat->avatar->isVisible() &&
                                 seat->avatar->getStatePlate()->isVisible();
                othersActed = othersActed || (now && !shown[static_cast<size_t>(s)]);
                shown[static_cast<size_t>(s)] = now;
            }
            const bool now = t->screen().fold->isVisible();
            if (now && !turn) {
                step();
                ++turns;
                const std::string caption = t->screen().callCaption->getString();
                EXPECT_EQ(caption, textOf(othersActed ? "txt_lieng_follow" : "txt_lieng_give_increase"))
                    << "deal " << t->dealCount();
                EXPECT_EQ(t->screen().call->getOpacity(), 255);
                const size_t before = hallSeen();
                if (t->dealCount() == raiseAt && !raised) {
                    EXPECT_TRUE(rig.tap(t->screen().raise));
                    BoxBets* box = t->getBetBox();
                    box->valueChange(1, 0);
                    EXPECT_TRUE(rig.tap(box->getBtnOk()));
                    EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(2, 1));
                    raised = true;
                } else {
                    EXPECT_TRUE(rig.tap(t->screen().call));
                    EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(1, 1));
                }
                if (HasFatalFailure())
                    return false;
            }
            turn = now;
            step();
        }
        return t->state().gameOver;
    }

    // Every seat in the result: its hole card turned, and with five cards its category shown.
    void categoriesShown(XiToScene* t, const std::map<std::string, const char*>& pictures) {
        for (const auto& [name, picture] : pictures) {
            const int s = t->screenSeatOfUser(name);
            ASSERT_GE(s, 0) << name;
            for (CardItem* card : t->poolOf(s))
                EXPECT_FALSE(card->isFaceDown()) << name;
            EXPECT_EQ(t->seatAt(s)->handMark->getFrameName(), picture) << name;
            EXPECT_TRUE(t->seatAt(s)->handMark->isVisible()) << name;
        }
    }

    int turns = 0;
};

// Ready to the result against two bots: two cards in two passes, the ante, the pick of the left
// card (the second dealt) by a tap, the bots' shown cards, three deals with a round after each,
// a raise at the second deal that makes the weak bot fold (four cards turned down in place), the
// showdown's hole cards and categories, and the balances equal to the hall's.
TEST_F(XiToRoad, AHandFromTheReadyButtonToTheResult) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<XiToScene>(kXiTo);
    ASSERT_NE(t, nullptr) << message();
    // The demo player makes three queens; bot_2 a pair of twos and shows its first card, the king
    // (it calls); bot_3 nothing (it folds to the raise at the second deal).
    fixNextDeal(deckOf(t,
                       {{own(), {{12, 1, 0}, {12, 2, 0}, {12, 3, 0}, {4, 4, 0}, {9, 1, 0}}},
                        {"bot_2", {{13, 1, 0}, {2, 2, 0}, {2, 3, 0}, {6, 4, 0}, {10, 1, 0}}},
                        {"bot_3", {{3, 1, 0}, {5, 2, 0}, {8, 3, 0}, {11, 4, 0}, {7, 2, 0}}}},
                       {{"bot_3", 4}}));
    const uint32_t gold = UserInfo::getInstance()->getBalanceGold();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    EXPECT_EQ(t->handPlayerCount(), 3);
    ASSERT_EQ(t->ownHand().size(), 2u);
    for (CardItem* card : t->ownHand())
        EXPECT_GE(card->getTag(), XiToScene::kOwnTagBase);
    // The left card is the second dealt.
    const StructCard left = pickLeft(t);
    EXPECT_EQ(left, StructCard(12, 2));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), gold - t->state().stake);
    const std::vector<CardItem*> mine = t->poolOf(0);
    ASSERT_EQ(mine.size(), 2u);
    CardItem* shownCard = t->ownHand()[0];
    CardItem* hole = t->ownHand()[1];
    EXPECT_EQ(shownCard->getPosition(), t->ownPlace(2));
    EXPECT_EQ(hole->getPosition(), t->ownPlace(1));
    EXPECT_EQ(shownCard->getColor(), engine::Color3(255, 255, 255));
    EXPECT_EQ(hole->getColor(), engine::Color3(255, 204, 102));
    EXPECT_GT(shownCard->getZOrder(), hole->getZOrder());
    EXPECT_FALSE(shownCard->isFaceDown());
    EXPECT_FALSE(hole->isFaceDown());
    // The bots show their higher card on their later sprite.
    ASSERT_TRUE(runUntil([&] {
        return !t->poolOf(t->screenSeatOfUser("bot_2"))[1]->isFaceDown() &&
               !t->poolOf(t->screenSeatOfUser("bot_3"))[1]->isFaceDown();
    })) << message();
    // The hall names the card it shows: the king, not the card left hidden.
    EXPECT_EQ(t->poolOf(t->screenSeatOfUser("bot_2"))[1]->getCardNumber(), 13);
    EXPECT_EQ(t->poolOf(t->screenSeatOfUser("bot_2"))[1]->getCardType(), 1);
    EXPECT_EQ(t->poolOf(t->screenSeatOfUser("bot_3"))[1]->getCardNumber(), 5);
    EXPECT_TRUE(t->poolOf(t->screenSeatOfUser("bot_3"))[0]->isFaceDown());

    // The fold at the second deal: exactly bot_3's four cards down where they lay.
    const int weak = t->screenSeatOfUser("bot_3");
    ASSERT_TRUE(playToResult(t, 2)) << message();
    EXPECT_GE(turns, 4);
    EXPECT_EQ(t->dealCount(), 3);
    const std::vector<CardItem*> folded = t->poolOf(weak);
    ASSERT_EQ(folded.size(), 4u);
    for (size_t i = 0; i < folded.size(); ++i) {
        EXPECT_TRUE(folded[i]->isFaceDown()) << i;
        EXPECT_EQ(folded[i]->getPosition(), t->cardTarget(weak, static_cast<int>(i) + 1)) << i;
    }
    EXPECT_FALSE(t->seatAt(weak)->handMark->isVisible());
    run(0.5);
    categoriesShown(t, {{own(), "img_samco.png"}, {"bot_2", "img_doi.png"}});
    EXPECT_EQ(t->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_maubinh_group4"));
    // bot_2's hole card turned: the two of the pair.
    EXPECT_EQ(t->poolOf(t->screenSeatOfUser("bot_2"))[0]->getCardNumber(), 2);
    EXPECT_EQ(t->poolOf(t->screenSeatOfUser("bot_2"))[0]->getCardType(), 2);
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    run(2.0);
    balancesAreTheHalls(t);
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
}

// A watcher coming in at the second deal sees every hand's cards laid, and the next deal at
// position 5 (under at the left-laying seats); he watches to the result with its categories. The
// hand is a player's and four bots' over a deck where nobody raises, so everybody checks through.
TEST_F(XiToRoad, AWatcherAtTheSecondDealSeesTheNextDealAndTheResult) {
    // Counted by the hall's log, which may still write as the hall ends after the test.
    auto deals = std::make_shared<std::atomic<int>>(0);
    openHall(4, [deals](testserver::HallSettings& s) {
        s.games.turnSeconds = 1;
        s.games.showSeconds = 1;
        s.games.botThink = std::chrono::milliseconds(1200);
        s.logLevel = testserver::LogLevel::Requests;
        s.log = [deals](const std::string& line) {
            if (line.find("-> 271") != std::string::npos)
                ++*deals;
        };
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(kXiTo)), 1), 0u);
    // Seats 0 to 4 hold five cards each with no pair, no straight and no flush among them.
    Cards deck;
    for (int i = 0; i < 5; ++i) {
        for (int p = 0; p < 5; ++p) {
            const int index = i * 5 + p;
            deck.push_back(Card{static_cast<uint8_t>(index / 4 + 1), static_cast<uint8_t>(index % 4 + 1), 0});
        }
    }
    // The deal takes each seat's first two cards, then a card a seat for each street.
    Cards order;
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 2; ++i)
            order.push_back(deck[static_cast<size_t>(i * 5 + p)]);
    for (int i = 2; i < 5; ++i)
        for (int p = 0; p < 5; ++p)
            order.push_back(deck[static_cast<size_t>(i * 5 + p)]);
    served->hall->fixNextDeal(tableId(kXiTo), order);
    player->ready();
    ASSERT_TRUE(runUntil([&] { return deals->load() >= 2; }, 40 * 60)) << message();
    auto* t = joinTable<XiToScene>(tableId(kXiTo));
    ASSERT_NE(t, nullptr) << message();
    ASSERT_FALSE(t->state().seated);
    ASSERT_EQ(t->dealCount(), 2);
    ASSERT_EQ(t->handPlayerCount(), 5);
    for (const StructTaLaPlayer& p : t->getPlayers()) {
        const std::vector<CardItem*> held = t->poolOf(t->screenSeatOfUser(p.userName));
        ASSERT_EQ(held.size(), 4u) << p.userName;
        EXPECT_TRUE(held[0]->isFaceDown()) << p.userName;
        for (size_t i = 1; i < 4; ++i)
            EXPECT_FALSE(held[i]->isFaceDown()) << p.userName;
    }
    const int first = t->nextPoolCard();
    ASSERT_TRUE(runUntil([&] { return t->dealCount() == 3 || t->state().gameOver; }, 40 * 30)) << message();
    ASSERT_EQ(t->dealCount(), 3);
    run(0.5);
    ASSERT_EQ(t->nextPoolCard(), first + 5);
    bool leftSeen = false;
    for (int k = first; k < t->nextPoolCard(); ++k) {
        CardItem* card = t->pool()[static_cast<size_t>(k)];
        const int s = card->getTag();
        EXPECT_EQ(card->getPosition(), t->cardTarget(s, 5)) << k;
        const bool left = s == 1 || s == 2;
        leftSeen = leftSeen || left;
        EXPECT_EQ(card->getZOrder(), left ? 100 - k : 100 + k) << k;
    }
    EXPECT_TRUE(leftSeen);
    ASSERT_TRUE(runUntil([&] { return t->state().gameOver; }, 40 * 30)) << message();
    run(0.5);
    for (const StructTaLaPlayer& p : t->getPlayers()) {
        const std::vector<CardItem*> held = t->poolOf(t->screenSeatOfUser(p.userName));
        ASSERT_EQ(held.size(), 5u) << p.userName;
        for (CardItem* card : held)
            EXPECT_FALSE(card->isFaceDown()) << p.userName;
        EXPECT_TRUE(t->seatOf(p.userName)->handMark->isVisible()) << p.userName;
    }
}

// Signed in again before his pick: the panel opens at once and the pick is made; signed in again
// after the second deal: his hole card tinted and the cards face up; both hands played on to the
// result with the hall's balances.
TEST_F(XiToRoad, RejoinsBeforeThePickAndAfterTheSecondDealPlayOn) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 20;
        s.games.showSeconds = 30;
        s.games.botThink = std::chrono::milliseconds(2000);
    });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<XiToScene>(kXiTo);
    ASSERT_NE(t, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    const std::map<std::string, Cards> hands = {
        {own(), {{1, 1, 0}, {9, 2, 0}, {1, 3, 0}, {4, 4, 0}, {9, 1, 0}}},
        {"bot_2", {{13, 1, 0}, {13, 2, 0}, {2, 3, 0}, {6, 4, 0}, {10, 1, 0}}},
        {"bot_3", {{12, 3, 0}, {12, 4, 0}, {8, 3, 0}, {11, 4, 0}, {7, 2, 0}}}};
    fixNextDeal(deckOf(t, hands));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(0.5);
    t = signInAgain<XiToScene>(id);
    ASSERT_NE(t, nullptr) << message();
    ASSERT_TRUE(t->state().seated);
    EXPECT_TRUE(t->pickPanelShown());
    ASSERT_EQ(t->ownHand().size(), 2u);
    pickLeft(t);
    EXPECT_EQ(t->poolOf(0).size(), 2u);
    ASSERT_TRUE(playToResult(t)) << message();
    run(0.5);
    categoriesShown(t, {{own(), "img_thu.png"}, {"bot_2", "img_doi.png"}, {"bot_3", "img_doi.png"}});
    run(2.0);
    balancesAreTheHalls(t);

    // The next hand: signed in again after the second deal.
    run(1.5);
    fixNextDeal(deckOf(t, hands));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    pickLeft(t);
    turns = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (t->screen().fold->isVisible() && t->dealCount() < 2) {
                EXPECT_TRUE(rig.tap(t->screen().call));
                run(0.2);
            }
            return t->dealCount() == 2;
        },
        40 * 60))
        << message();
    t = signInAgain<XiToScene>(id);
    ASSERT_NE(t, nullptr) << message();
    EXPECT_EQ(t->dealCount(), 2);
    const std::vector<CardItem*> mine = t->poolOf(0);
    ASSERT_EQ(mine.size(), 4u);
    for (CardItem* card : mine)
        EXPECT_FALSE(card->isFaceDown());
    EXPECT_EQ(mine[0]->getColor(), engine::Color3(255, 204, 102));
    EXPECT_EQ(mine[1]->getColor(), engine::Color3(255, 255, 255));
    EXPECT_FALSE(t->pickPanelShown());
    ASSERT_TRUE(playToResult(t)) << message();
    run(0.5);
    categoriesShown(t, {{own(), "img_thu.png"}});
    run(2.0);
    balancesAreTheHalls(t);
}

// A watcher who sits while a hand runs holds no cards: told so, not playing, the pick gate shut;
// the hand runs to its result without him; he readies, and the next hand's panel opens for him.
TEST_F(XiToRoad, ASeatTakenWhileAHandRunsWaitsForTheNextHand) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 2;
        s.games.showSeconds = 8;
        s.games.botThink = std::chrono::milliseconds(1500);
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(kXiTo)), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    auto* t = joinTable<XiToScene>(tableId(kXiTo));
    ASSERT_NE(t, nullptr) << message();
    ASSERT_TRUE(t->screen().sit->isVisible());
    ASSERT_TRUE(rig.tap(t->screen().sit));
    ASSERT_TRUE(runUntil([&] { return t->state().seated; })) << message();
    EXPECT_FALSE(t->state().playing);
    EXPECT_TRUE(toasted(textOf("txt_gaming_playing")));
    EXPECT_FALSE(t->pickGate());
    EXPECT_TRUE(t->poolOf(0).empty());
    ASSERT_TRUE(runUntil([&] { return t->state().gameOver; }, 40 * 90)) << message();
    run(3.2);
    player->ready();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    // His own ready notify came before the start: the gate is open and the panel comes.
    EXPECT_TRUE(t->pickGate());
    pickLeft(t);
    EXPECT_EQ(t->poolOf(0).size(), 2u);
    ASSERT_TRUE(playToResult(t)) << message();
}

}  // namespace
