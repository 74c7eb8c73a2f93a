// Ta La end to end against the game hall served in the test, with a bot and a deck the test gives:
// the demo player plays through the buttons and taps from the deal to the result, a U straight
// from the deal, and a result of type 1 during a deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "support/TableRoad.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;
using testserver::games::Card;
using testserver::games::Cards;

namespace {

Cards deckOf(const std::string& text) {
    Cards deck;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string token = text.substr(at, end - at);
        at = end + 1;
        if (token.empty())
            continue;
        const size_t slash = token.find('/');
        deck.push_back(Card{static_cast<uint8_t>(std::stoi(token.substr(0, slash))),
                            static_cast<uint8_t>(std::stoi(token.substr(slash + 1))), 0});
    }
    return deck;
}

// What the demo player did and saw in a game.
struct Played {
    std::vector<unsigned int> requests;      // the game requests the table sent, in order
    std::vector<std::vector<int32_t>> tags;  // and the tags of each
    bool eatOffered = false;
    bool layDownRaised = false;     // the lay-down turn began with melds raised
    bool sendRaised = false;        // the send suggestion raised a card
    CardItem* strayKept = nullptr;  // Ta La 8: the stray raised with the melds
    bool strayStayed = false;       // and still in the hand after the lay-down
    int result = -1;
};

class TaLaRoad : public TableRoad {
public:
    // Sits the demo player at the game's table with one bot, fixes the next deal and readies; the
    // table once it has dealt, or null.
    SheddingScene* dealtAt(int game, const Cards& deck) {
        openHall(1);
        if (HasFatalFailure())
            return nullptr;
        SheddingScene* at = sitAt(game);
        if (!at)
            return nullptr;
        fixNextDeal(deck);
        auto* ready = new MpReadyRequestMessage();
        ready->setTokenId(UserInfo::getInstance()->getTokenId());
        MpClientManager::getInstance()->sendMessage(ready, false);
        EXPECT_TRUE(runUntil([&] { return at->state().roomState == 3 && !at->state().dealing; }))
            << message();
        return at;
    }

    static bool settled(SheddingScene* at) {
        return std::none_of(at->ownHand().begin(), at->ownHand().end(),
                            [](CardItem* c) { return c->isMove(); });
    }
    // The own card to discard: the highest leftover the table lets go.
    static CardItem* choice(SheddingScene* at) {
        std::vector<StructCard> hand;
        for (CardItem* card : at->ownHand())
            hand.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                              static_cast<uint8_t>(card->getCardType()), card->getCardEat() ? 1 : 0);
        const auto split = at->variant().bit == kBitTala8
                               ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand)
                               : TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
        CardItem* chosen = nullptr;
        for (CardItem* card : at->ownHand()) {
            const StructCard c(static_cast<uint8_t>(card->getCardNumber()),
                               static_cast<uint8_t>(card->getCardType()));
            const bool left =
                split.empty() || std::find(split.back().begin(), split.back().end(), c) != split.back().end();
            if (left && at->_isPutCardUser(card) &&
                (!chosen || card->getCardNumber() > chosen->getCardNumber()))
                chosen = card;
        }
        return chosen;
    }
    // Taps a card to raise it (a raised one stays), then the right button.
    void discard(SheddingScene* at) {
        CardItem* card = choice(at);
        ASSERT_NE(card, nullptr);
        for (CardItem* other : at->ownHand()) {
            if (other != card && other->getTag() == 1)
                at->_taLaLower(other);
        }
        if (card->getTag() != 1) {
            EXPECT_TRUE(rig.tap(card));
            EXPECT_EQ(card->getTag(), 1);
        }
        EXPECT_TRUE(rig.tap(at->screen().right));
    }

    // Plays the demo player's turns by the buttons until the result comes.
    Played play(SheddingScene* at) {
        Played played;
        const size_t first = hallSeen();
        int lastMode = -1;
        for (int frame = 0; frame < 40 * 200 && !HasFatalFailure(); ++frame) {
            step();
            if (at->state().ownState == 5)
                break;
            const SheddingState& st = at->state();
            if (st.dealing || st.currentSeat != 0 || !settled(at))
                continue;
            const int mode = st.ownState;
            // The buttons follow the state on the frame after it changed.
            const bool sending = mode == 4 && st.sendPhase;
            if (!(sending ? at->screen().left : at->screen().right)->isVisible())
                continue;
            const size_t before = hallSeen();
            if (mode == 0) {
                played.eatOffered = true;
                EXPECT_TRUE(rig.tap(at->screen().right));
            } else if (mode == 1) {
                EXPECT_TRUE(rig.tap(at->screen().right));
            } else if (mode == 2) {
                discard(at);
            } else if (mode == 3) {
                played.layDownRaised = played.layDownRaised || lastMode != 3;
                // At Ta La 8 a stray card goes up with the melds: it stays in the hand.
                if (at->variant().bit == kBitTala8 && !played.strayKept) {
                    played.strayKept = choice(at);
                    EXPECT_TRUE(rig.tap(played.strayKept));
                }
                EXPECT_TRUE(rig.tap(at->screen().right));
            } else if (sending) {
                played.sendRaised = true;
                EXPECT_TRUE(rig.tap(at->screen().left));
            } else if (mode == 4) {
                discard(at);
            } else {
                continue;
            }
            lastMode = mode;
            // The hall answers within a few frames; the next turn state comes with its notify.
            runUntil([&] { return hallSeen() > before; }, 40);
            runUntil([&] { return at->state().ownState != mode || at->state().currentSeat != 0; }, 80);
            if (mode == 3 && played.strayKept)
                played.strayStayed = std::find(at->ownHand().begin(), at->ownHand().end(),
                                               played.strayKept) != at->ownHand().end();
        }
        const std::vector<testserver::Received> seen = served->server.received();
        for (size_t i = first; i < seen.size(); ++i) {
            if (seen[i].type == 41 || seen[i].type == 43 || seen[i].type == 44 || seen[i].type == 45 ||
                seen[i].type == 49) {
                played.requests.push_back(seen[i].type);
                std::vector<int32_t> tags;
                for (const testserver::ReceivedParam& param : seen[i].params)
                    tags.push_back(param.tag);
                played.tags.push_back(tags);
            }
        }
        return played;
    }
};

// The demo player (seat 0, the starter) holds the run 3-4-5 of hearts, the sevens and strays;
// the bot holds the aces and the twos and low strays. The bot's first discard, the six of hearts,
// fits the run; the demo player's ace of spades goes onto the bot's aces once both laid down.
constexpr const char* kTaLaDeck =
    "3/1 4/1 5/1 7/2 7/3 7/4 13/4 12/3 11/2 "
    "1/1 1/2 1/3 2/1 2/2 2/3 3/4 4/2 5/3 "
    "1/4 "
    "6/1 9/2 10/4 8/3 9/4 13/1 12/4";

TEST_F(TaLaRoad, AGameFromTheDealToThePlacesThroughTheButtons) {
    SheddingScene* at = dealtAt(15, deckOf(kTaLaDeck));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->ownHand().size(), 10u);
    const Played played = play(at);
    ASSERT_EQ(at->state().ownState, 5) << message();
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
    ASSERT_EQ(at->state().ownState, 5) << message();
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
    ASSERT_TRUE(runUntil([&] { return at->state().ownState == 5; })) << message();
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
    ASSERT_EQ(at->state().ownState, 5) << message();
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
    SheddingScene* at = sitAt(15);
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
    ASSERT_TRUE(runUntil([&] { return at->state().roomState == 0; }, 20)) << message();
    EXPECT_FALSE(at->state().dealing);
    EXPECT_EQ(at->state().ownState, 1);
    EXPECT_TRUE(at->ownHand().empty());
    EXPECT_TRUE(at->screen().ready->isVisible());
}

TEST_F(TaLaRoad, ATournamentResultRunsTheMatchClockFromItsTag) {
    // A tournament Ta La table of the scripted server, the demo player seated beside a bot.
    SheddingScene* at = scriptedTable(15005001, tournamentReply(15, 0, 2, true, 0));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_TRUE(at->isTournament());
    const std::string record = std::string(testserver::Accounts::kDemoName) + '\0' +
                               testserver::bigEndian(20100, 4) + testserver::bigEndian(100, 4);
    server.push(testserver::Output::message(testserver::Packet(265).u8(48, 0).bytes(49, record).u32(107, 75)),
                testserver::Listener::Game);
    ASSERT_TRUE(quietUntil([&] { return at->state().ownState == 5; }, kWait)) << message();
    EXPECT_EQ(at->screen().readyNumber->getString(), "01:15");
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    EXPECT_TRUE(at->isScheduled(SheddingScene::kMatchTimer));
    EXPECT_FALSE(at->isScheduled(SheddingScene::kAutoReadyTimer));
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "01:14");
}

}  // namespace
