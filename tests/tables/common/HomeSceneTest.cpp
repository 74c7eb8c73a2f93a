// The card-check screen, driven by synthetic taps: editing cards with the picker and the suit
// and eaten buttons, the meld and eat questions, and a second screen after a first one.
#include "tables/common/HomeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "tables/common/CardItem.h"

namespace {

struct Card {
    int number;
    int suit;
    bool eaten;
};

class HomeSceneTest : public ::testing::Test {
protected:
    HomeSceneTest() { show(); }

    void show() {
        m_screen = HomeScene::scene();
        engine::Stage::instance().replaceScene(m_screen);
        m_rig.frame();
    }

    // Sets entry i as a person would: tap it, pick the number, step the suit, flip the mark.
    void setCard(int i, const Card& card) {
        CardItem* item = m_screen->getListItem()[static_cast<size_t>(i)];
        ASSERT_TRUE(m_rig.tap(item));
        ASSERT_TRUE(m_rig.tap(m_screen->getListChoose()[static_cast<size_t>(card.number - 1)]));
        while (item->getCardType() != card.suit)
            ASSERT_TRUE(m_rig.tap(m_screen->getSuitButton(i)));
        if (item->getCardEat() != card.eaten) {
            ASSERT_TRUE(m_rig.tap(m_screen->getEatButton(i)));
        }
    }
    void setHand(const std::vector<Card>& hand) {
        for (size_t i = 0; i < hand.size(); ++i)
            setCard(static_cast<int>(i), hand[i]);
    }
    std::string label() const { return m_screen->getLabel()->getString(); }

    engine::TestRig m_rig;
    HomeScene* m_screen = nullptr;
};

// A set of nines and the five and six of suit 1, which the seven of suit 1 completes.
const std::vector<Card> kHand = {{9, 1, false}, {9, 2, false}, {9, 3, false},  {5, 1, false}, {6, 1, false},
                                 {2, 2, false}, {4, 3, false}, {11, 4, false}, {13, 2, false}};

TEST_F(HomeSceneTest, LayoutAsBuilt) {
    ASSERT_EQ(m_screen->getListChoose().size(), 13u);
    ASSERT_EQ(m_screen->getListItem().size(), 10u);
    ASSERT_EQ(m_screen->getListShow().size(), 10u);
    for (CardItem* picker : m_screen->getListChoose())
        EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(m_screen->getListItem()[0]->getPosition(), engine::Vec2(90, 400));
    EXPECT_EQ(m_screen->getListItem()[9]->getPosition(), engine::Vec2(690, 400));
    EXPECT_EQ(m_screen->getListShow()[9]->getPosition(), engine::Vec2(600, 100));
    EXPECT_NE(m_screen->getListItem()[9]->getColor(), engine::Color3::white());
}

TEST_F(HomeSceneTest, EditingACard) {
    CardItem* item = m_screen->getListItem()[3];
    ASSERT_TRUE(m_rig.tap(item));
    EXPECT_EQ(m_screen->getChoosedCard(), item);
    EXPECT_EQ(item->getColor(), engine::Color3(102, 255, 102));
    EXPECT_EQ(m_screen->getListItem()[9]->getColor(), engine::Color3::white());
    for (CardItem* picker : m_screen->getListChoose())
        EXPECT_TRUE(picker->isVisible());
    // The suit of the edited card goes to the picker too.
    ASSERT_TRUE(m_rig.tap(m_screen->getSuitButton(3)));
    EXPECT_EQ(item->getCardType(), 2);
    EXPECT_EQ(m_screen->getListChoose()[0]->getCardType(), 2);
    ASSERT_TRUE(m_rig.tap(m_screen->getListChoose()[11]));
    EXPECT_EQ(item->getCardNumber(), 12);
    EXPECT_EQ(item->getColor(), engine::Color3::white());
    EXPECT_FALSE(m_screen->getListChoose()[0]->isVisible());
    // Suits go round; another card's suit button leaves the picker alone.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_rig.tap(m_screen->getSuitButton(3)));
    EXPECT_EQ(item->getCardType(), 1);
    ASSERT_TRUE(m_rig.tap(m_screen->getSuitButton(5)));
    EXPECT_EQ(m_screen->getListChoose()[0]->getCardType(), 1);
    // The eaten button marks the card eaten and as one of the own hand, so the mark shows.
    ASSERT_TRUE(m_rig.tap(m_screen->getEatButton(3)));
    EXPECT_TRUE(item->getCardEat());
    EXPECT_TRUE(item->getEatMark()->isVisible());
    ASSERT_TRUE(m_rig.tap(m_screen->getEatButton(3)));
    EXPECT_FALSE(item->getCardEat());
    EXPECT_FALSE(item->getEatMark()->isVisible());
}

TEST_F(HomeSceneTest, DuplicatesAnswerBothQuestions) {
    // Every entry starts as the ace of suit 1.
    ASSERT_TRUE(m_rig.tap(m_screen->getMeldButton()));
    EXPECT_EQ(label(), "Co quan trung");
    setHand(kHand);
    ASSERT_TRUE(m_rig.tap(m_screen->getMeldButton()));
    EXPECT_EQ(label(), "");
    // The candidate is one of the hand's cards.
    setCard(9, {9, 2, false});
    ASSERT_TRUE(m_rig.tap(m_screen->getEatCheckButton()));
    EXPECT_EQ(label(), "Co quan trung");
}

TEST_F(HomeSceneTest, MeldButtonShowsTheArrangement) {
    setHand(kHand);
    ASSERT_TRUE(m_rig.tap(m_screen->getMeldButton()));
    // One meld of three nines; the six others are left over.
    int melded = 0;
    for (int i = 0; i < HomeScene::kHandCount; ++i) {
        CardItem* shown = m_screen->getListShow()[static_cast<size_t>(i)];
        if (shown->getCardDeck()) {
            ++melded;
            EXPECT_EQ(shown->getCardNumber(), 9);
            EXPECT_TRUE(shown->getCardMain());
            EXPECT_TRUE(shown->getDeckMark()->isVisible());
        }
    }
    EXPECT_EQ(melded, 3);
    EXPECT_TRUE(m_screen->getListShow()[0]->getCardDeck());
    EXPECT_FALSE(m_screen->getListShow()[8]->getCardDeck());
}

TEST_F(HomeSceneTest, EatButton) {
    struct Case {
        const char* name;
        Card candidate;
        const char* answer;
    };
    const Case cases[] = {
        {"eaten, completes the run", {7, 1, true}, "An duoc"},
        {"not eaten, completes the run", {7, 1, false}, "An duoc"},
        {"eaten, no place in a meld", {1, 4, true}, "Ko an duoc"},
        {"not eaten, no place in a meld", {1, 4, false}, ""},
    };
    setHand(kHand);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen->getLabel()->setString("stale");
        setCard(9, c.candidate);
        ASSERT_TRUE(m_rig.tap(m_screen->getEatCheckButton()));
        EXPECT_EQ(label(), c.answer);
    }
    // The last answer's melds over the ten cards: the nines and nothing else.
    int melded = 0;
    for (CardItem* shown : m_screen->getListShow())
        melded += shown->getCardDeck() ? 1 : 0;
    EXPECT_EQ(melded, 3);
}

// A hand without melds: a candidate that makes none either leaves the label alone.
TEST_F(HomeSceneTest, EatButtonWithoutAnyMeldChangesNothing) {
    setHand({{1, 1, false},
             {3, 2, false},
             {5, 3, false},
             {7, 4, false},
             {9, 1, false},
             {11, 2, false},
             {13, 3, false},
             {2, 4, false},
             {4, 1, false}});
    setCard(9, {6, 2, false});
    m_screen->getLabel()->setString("stale");
    ASSERT_TRUE(m_rig.tap(m_screen->getEatCheckButton()));
    EXPECT_EQ(label(), "stale");
}

TEST_F(HomeSceneTest, ASecondScreenHasItsOwnCards) {
    HomeScene* first = m_screen;
    CardItem* firstCard = first->getListItem()[0];
    show();
    m_rig.frames(2);  // the first screen is gone
    ASSERT_NE(m_screen, first);
    ASSERT_EQ(m_screen->getListItem().size(), 10u);
    EXPECT_NE(m_screen->getListItem()[0], firstCard);
    setCard(0, {5, 3, false});
    EXPECT_EQ(m_screen->getListItem()[0]->getCardNumber(), 5);
    EXPECT_EQ(m_screen->getChoosedCard(), m_screen->getListItem()[0]);
}

TEST(HomeSceneLists, DuplicatesAndCounts) {
    const std::vector<StructCard> list{{5, 1, 0}, {5, 1, 1}, {6, 2, 0}};
    EXPECT_EQ(HomeScene::getCountCardSame(StructCard(5, 1), list), 2);  // the flag takes no part
    EXPECT_EQ(HomeScene::getCountCardSame(StructCard(7, 1), list), 0);
    EXPECT_TRUE(HomeScene::isDuplicates(list));
    EXPECT_FALSE(HomeScene::isDuplicates({{5, 1, 0}, {6, 2, 0}}));
    EXPECT_FALSE(HomeScene::isDuplicates({}));
}

}  // namespace
