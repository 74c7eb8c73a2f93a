// Ta La 8's U and seat swap end to end against the game hall served in the test, with its bots and
// the decks the tests give.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/BoxXuongU.h"
#include "tables/shedding/SheddingScene.h"

using namespace table_road;
using testserver::games::Card;
using testserver::games::Cards;

namespace {

Card card(int number, int suit) {
    return Card{static_cast<uint8_t>(number), static_cast<uint8_t>(suit), 0};
}

// The deck's first 25 cards: the own hand, the two bots' hands, the starter's (own) extra card;
// the rest of the deck follows in the hall's shuffle.
Cards deckOf(const Cards& own, const Cards& first, const Cards& second, const Card& extra) {
    Cards deck = own;
    deck.insert(deck.end(), first.begin(), first.end());
    deck.insert(deck.end(), second.begin(), second.end());
    deck.push_back(extra);
    return deck;
}

// Two bots' hands of nothing in particular, none of the cards the tests place.
const Cards kQuietFirst = {card(1, 3), card(3, 3),  card(5, 3),  card(7, 3),
                           card(9, 3), card(11, 3), card(13, 3), card(5, 1)};
const Cards kQuietSecond = {card(2, 3),  card(12, 1), card(6, 3),  card(8, 3),
                            card(10, 3), card(12, 3), card(11, 1), card(13, 1)};

class Tala8URoad : public TableRoad {
public:
    // The demo player at an eight-card table with `bots` bots, the seats laid out.
    SheddingScene* seated(int bots) {
        openHall(bots);
        if (HasFatalFailure())
            return nullptr;
        SheddingScene* at = sitAt<SheddingScene>(22);
        if (at && at->state().seatCount == 0) {
            // Until the join lays the seats out itself.
            at->_setMaxCounter(4);
            at->_setPlayerInfo(at->allPlayers());
        }
        return at;
    }
    // The table once the demo player has readied with its button and the deal is over.
    SheddingScene* dealt(const Cards& deck) {
        SheddingScene* at = seated(2);
        if (!at)
            return nullptr;
        fixNextDeal(deck);
        EXPECT_TRUE(rig.tap(at->screen().ready));
        EXPECT_TRUE(runUntil([&] { return at->dealNumber() > 0 && !at->state().dealing; })) << message();
        return at;
    }
    uint32_t hallChips() { return served->hall->accountNamed(testserver::Accounts::kDemoName).goldBalance; }
    static int positionOf(SheddingScene* at, const std::string& name) {
        for (const StructTaLaPlayer& p : at->allPlayers()) {
            if (p.userName == name)
                return p.position;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Tala8URoad, TheHallsSwapTradesTheTwoSeatsAndTheSeatsFollowAtTheNextSort) {
    SheddingScene* at = seated(2);
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), 3u);
    std::vector<std::string> bySeat(4);
    for (const StructTaLaPlayer& p : at->allPlayers())
        bySeat[p.position] = p.userName;
    ASSERT_EQ(positionOf(at, testserver::Accounts::kDemoName), 0);
    ASSERT_FALSE(bySeat[1].empty());
    ASSERT_FALSE(bySeat[2].empty());
    // Old seat 1, new seat 3.
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    served->server.post(served->hall->swapSeats(id, 1, 3));
    ASSERT_TRUE(runUntil([&] { return positionOf(at, bySeat[1]) == 3; })) << message();
    EXPECT_EQ(positionOf(at, bySeat[2]), 2);
    EXPECT_EQ(positionOf(at, testserver::Accounts::kDemoName), 0);
    EXPECT_EQ(at->_getPlayer(bySeat[1]), 1);
    at->_sortPlayer();
    EXPECT_EQ(at->_getPlayer(bySeat[1]), 3);
    EXPECT_EQ(at->_getPlayer(bySeat[2]), 2);
}

struct OwnU {
    const char* name;  // no digits only: the test discovery would take it for an index
    int choice;        // -1: confirmed at once
    uint8_t level;
    const char* ownSign;
    const char* flipsTo;  // "" none
    const char* othersSign;
};
const OwnU kOwnU[] = {
    {"ConfirmedAtOnce", -1, 12, "img_result_11.png", "", "img_result_4.png"},
    {"SixthChoiceNotHeld", 5, 17, "img_result_16.png", "img_result_17.png", "img_result_9.png"},
    {"ThirdChoiceHeld", 2, 14, "img_result_13.png", "", "img_result_4.png"},
};

class Tala8OwnURoad : public Tala8URoad, public ::testing::WithParamInterface<OwnU> {};

// The own player is dealt a U: A-2-3 of hearts, three fours, 7-8-9 of hearts (nine cards as the
// starter). The hall calls him to declare; the chooser takes his level and swallows the touches
// meant for the table under it.
TEST_P(Tala8OwnURoad, TheChooserSendsTheLevelAndTheOutcomeShowsAfterTheRipple) {
    const OwnU& c = GetParam();
    const Cards own = {card(1, 1), card(2, 1), card(3, 1), card(4, 4),
                       card(4, 3), card(4, 2), card(7, 1), card(8, 1)};
    SheddingScene* at = dealt(deckOf(own, kQuietFirst, kQuietSecond, card(9, 1)));
    ASSERT_NE(at, nullptr) << message();
    BoxXuongU* chooser = at->screen().chooser;
    ASSERT_TRUE(runUntil([&] { return chooser->isVisible(); })) << message();
    EXPECT_TRUE(at->state().uChoice);
    EXPECT_FALSE(at->screen().right->isVisible());
    run(0.5);
    EXPECT_FALSE(at->screen().right->isVisible());
    int began = 0;
    at->setFuncTouchBegan([&](engine::Touch*, engine::Event*) { return ++began, true; });
    rig.tap(at->ownHand().front()->getPosition());
    EXPECT_EQ(began, 0);
    const size_t before = hallSeen();
    if (c.choice >= 0) {
        ASSERT_TRUE(rig.tap(chooser->getChoiceButton(c.choice)));
    }
    ASSERT_TRUE(rig.tap(chooser->getConfirmButton()));
    EXPECT_FALSE(chooser->isVisible());
    const testserver::Received sent = awaitOn(180, before);
    EXPECT_EQ(sent.value(21), std::string(1, static_cast<char>(c.level)));
    // The outcome: the own seat's cards ripple first, the signs come once it is over.
    WSprite* ownSign = at->seatAt(0)->rankSign;
    ASSERT_TRUE(runUntil([&] { return ownSign->isVisible(); })) << message();
    EXPECT_EQ(ownSign->getShownPicture(), c.ownSign);
    for (int s = 1; s < 3; ++s) {
        EXPECT_TRUE(at->seatAt(s)->rankSign->isVisible()) << s;
        EXPECT_EQ(at->seatAt(s)->rankSign->getShownPicture(), c.othersSign) << s;
    }
    if (*c.flipsTo) {
        run(1.6);
        EXPECT_EQ(ownSign->getShownPicture(), c.flipsTo);
    }
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), hallChips());
    EXPECT_NE(hallChips(), testserver::Accounts::kStartGold);
}

INSTANTIATE_TEST_SUITE_P(Levels, Tala8OwnURoad, ::testing::ValuesIn(kOwnU),
                         [](const ::testing::TestParamInfo<OwnU>& info) {
                             return std::string(info.param.name);
                         });

// The first bot holds A-4 of spades, 6-8 of hearts and a king; the own player's discard of the
// nine of hearts lets it eat into a U of one leftover with an eaten card, which holds level 12
// alone: the bot declares 12 after its thinking time.
TEST_F(Tala8URoad, ABotsUShowsTheWaitingHolderAndItsSignTakesTheHoldersPlace) {
    const Cards own = {card(9, 1), card(2, 2),  card(4, 2),  card(6, 2),
                       card(8, 2), card(10, 2), card(12, 2), card(3, 3)};
    const Cards bot = {card(1, 4), card(2, 4), card(3, 4), card(4, 4),
                       card(6, 1), card(7, 1), card(8, 1), card(13, 2)};
    SheddingScene* at = dealt(deckOf(own, bot, kQuietSecond, card(5, 4)));
    ASSERT_NE(at, nullptr) << message();
    auto* put = new MpPutCardRequestMessage();
    put->setTokenId(UserInfo::getInstance()->getTokenId());
    put->setCardNumber(9);
    put->setCardFormat(1);
    MpClientManager::getInstance()->sendMessage(put, false);
    WSprite* holder = at->screen().waitHolder;
    ASSERT_TRUE(runUntil([&] { return holder->isVisible(); })) << message();
    EXPECT_EQ(holder->getTag(), 2);
    EXPECT_FALSE(at->screen().chooser->isVisible());
    EXPECT_FALSE(at->state().uChoice);
    EXPECT_EQ(holder->getPosition(), at->seatAt(1)->avatar->getPosition());
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Node* picture = holder->getChildren()[0];
    // Pictures 11 to 17 a quarter second each, and the pulse, while the bot thinks.
    std::vector<std::string> seen;
    float highest = 0;
    for (int f = 0; f < 200 && at->state().declaredLevel == -1; ++f) {
        const std::string now = picture->getShownPicture();
        if (!now.empty() && (seen.empty() || seen.back() != now))
            seen.push_back(now);
        highest = std::max(highest, holder->getScale());
        step();
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "img_result_11.png");
    EXPECT_EQ(seen[1], "img_result_12.png");
    EXPECT_EQ(seen[2], "img_result_13.png");
    EXPECT_GT(highest, 1.1f);
    WSprite* sign = at->seatAt(1)->rankSign;
    ASSERT_TRUE(runUntil([&] { return sign->isVisible(); })) << message();
    EXPECT_EQ(at->state().declaredLevel, 12);
    EXPECT_EQ(sign->getShownPicture(), "img_result_11.png");
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(picture->getShownPicture(), "img_result_11.png");
    // The star burst where the sign starts its jump.
    bool burst = false;
    for (engine::Node* child : at->getChildren())
        burst = burst || dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    EXPECT_TRUE(burst);
    run(2.1);
    EXPECT_NEAR(sign->getPositionY(), at->seatAt(1)->avatar->getPositionY() + 70, 1e-3f);
    EXPECT_EQ(at->seatAt(0)->rankSign->getShownPicture(), "img_result_4.png");
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), hallChips());
}
