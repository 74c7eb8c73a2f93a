// The card sprite: its setters and pictures, marks, opacity under direct calls and fade actions,
// the compact layout, the two glides and reuse.
#include "tables/common/CardItem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ActionInterval.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "state/UserInfo.h"

namespace {

using engine::Color3;
using engine::Vec2;

// Builds cards in a test scene and checks what each setter does to the parts of the card: ranks,
// suits, court picture, pips, marks and back. A test changes a card by direct calls, or by running
// frames for fades and moves, then reads the parts back. Number, suit, side, scale and hand flags
// decide together which parts show, so several tests set one before another on purpose. Room level
// and frame interval come from shared singletons.
class CardItemTest : public ::testing::Test {
protected:
    // The card goes into the scene so that the rig's frames reach its actions. Tests that loop add
    // a new card per case, and the earlier ones stay in the scene.
    CardItem* newCard() {
        CardItem* card = CardItem::create();
        m_rig.scene()->addChild(card);
        return card;
    }

    engine::TestRig m_rig;
};

TEST_F(CardItemTest, ANewCardIsFaceUpAndBlank) {
    CardItem* card = newCard();
    // Zero stands for a number or suit not set yet; it says nothing about the pictures, which
    // already show a card.
    EXPECT_EQ(card->getCardNumber(), 0);
    EXPECT_EQ(card->getCardType(), 0);
    EXPECT_FALSE(card->isFaceDown());
    EXPECT_EQ(card->getFrameName(), "img_card_bg.png");
    // The pictures of the king of suit 3 it was built with stay until the table sets the card.
    EXPECT_EQ(card->getTopRank()->getFrameName(), "img_card_13.png");
    EXPECT_EQ(card->getTopSuit()->getFrameName(), "img_card_0_3.png");
    EXPECT_EQ(card->getPips().size(), 10u);
}

// Numbers 1 to 13 are accepted. A refused 0 or 14 stores 0 instead of keeping the 7, while the
// pictures stay those of the 7, so number and picture then differ. From 11 up the court picture
// takes the place of the big suit.
TEST_F(CardItemTest, NumberSetter) {
    struct Case {
        int given;
        int number;
        const char* rank;
        bool court;
        bool bigSuit;
    };
    // The card starts as a 7, so a refused number keeps its rank pictures.
    const Case cases[] = {
        {0, 0, "img_card_7.png", false, true},    {14, 0, "img_card_7.png", false, true},
        {5, 5, "img_card_5.png", false, true},    {10, 10, "img_card_10.png", false, true},
        {11, 11, "img_card_11.png", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CardItem* card = newCard();
        card->setCardNumber(7);
        card->setCardNumber(c.given);
        EXPECT_EQ(card->getCardNumber(), c.number);
        EXPECT_EQ(card->getTopRank()->getFrameName(), c.rank);
        EXPECT_EQ(card->getBottomRank()->getFrameName(), c.rank);
        EXPECT_EQ(card->getCourt()->isVisible(), c.court);
        EXPECT_EQ(card->getBigSuit()->isVisible(), c.bigSuit);
    }
}

// Suits 1 to 4 are accepted, and a refused one is stored as 0. Suits 3 and 4 tint rank and pips
// black, while suit 2 uses white, which leaves a picture's own colours as they are.
TEST_F(CardItemTest, SuitSetter) {
    struct Case {
        int given;
        int suit;
        const char* picture;
        Color3 tint;
    };
    // The card starts as suit 3 (black tint); a refused suit changes no picture and no tint.
    const Case cases[] = {
        {0, 0, "img_card_0_3.png", Color3::black()},
        {5, 0, "img_card_0_3.png", Color3::black()},
        {2, 2, "img_card_0_2.png", Color3::white()},
        {4, 4, "img_card_0_4.png", Color3::black()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CardItem* card = newCard();
        // Starting from black with picture 3 makes a refused suit tell itself apart from suit 2,
        // which changes both.
        card->setCardType(3);
        card->setCardType(c.given);
        EXPECT_EQ(card->getCardType(), c.suit);
        EXPECT_EQ(card->getTopSuit()->getFrameName(), c.picture);
        EXPECT_EQ(card->getBigSuit()->getFrameName(), c.picture);
        EXPECT_EQ(card->getTopRank()->getColor(), c.tint);
        EXPECT_EQ(card->getPips()[0]->getColor(), c.tint);
    }
}

// The index is 2 x (number - 11) + 1 for suits 3 and 4, and one more for suits 1 and 2. The queen
// (12) of suit 4 gives 3 and of suit 1 gives 4; the king (13) of suit 2 gives 6. A number below 11
// falls back to picture 1 whatever the formula would say.
TEST_F(CardItemTest, CourtPictureIndex) {
    struct Case {
        int number;
        int suit;
        const char* court;
    };
    const Case cases[] = {
        {12, 4, "img_card_c_3.png"}, {12, 1, "img_card_c_4.png"}, {11, 2, "img_card_c_2.png"},
        {11, 3, "img_card_c_1.png"}, {13, 4, "img_card_c_5.png"}, {13, 2, "img_card_c_6.png"},
        {5, 2, "img_card_c_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.suit));
        CardItem* card = newCard();
        // The number is set first, so setting the suit afterwards has to choose the court picture
        // again.
        card->setCardNumber(c.number);
        card->setCardType(c.suit);
        EXPECT_EQ(card->getCourt()->getFrameName(), c.court);
    }
}

TEST_F(CardItemTest, MarksShowOnlyOnTheOwnHand) {
    CardItem* card = newCard();
    // The eat flag sets the deck flag as well. Both are stored at once, but their marks wait until
    // the card belongs to the own hand.
    card->setCardEat(true);
    EXPECT_TRUE(card->getCardEat());
    EXPECT_TRUE(card->getCardDeck());
    EXPECT_FALSE(card->getEatMark()->isVisible());
    EXPECT_FALSE(card->getDeckMark()->isVisible());
    // Flags set earlier take effect here; they need not be set again.
    card->setCardMain(true);
    EXPECT_TRUE(card->getEatMark()->isVisible());
    EXPECT_TRUE(card->getDeckMark()->isVisible());
    card->setCardEat(false);  // the deck mark stays until it is taken off itself
    EXPECT_FALSE(card->getEatMark()->isVisible());
    EXPECT_TRUE(card->getDeckMark()->isVisible());
    // Leaving the own hand hides the deck mark without the deck flag being taken off first.
    card->setCardMain(false);
    EXPECT_FALSE(card->getDeckMark()->isVisible());
}

// The side that does not show is held at 0. getOpacity reports the face, so a face-down card
// answers 0 even after setOpacity(128), and code that wants the visible value has to ask the back.
TEST_F(CardItemTest, OpacityGoesToTheSideThatShows) {
    struct Case {
        bool faceDown;
        int face;
        int back;
    };
    for (const Case& c : {Case{true, 0, 128}, Case{false, 128, 0}}) {
        SCOPED_TRACE(c.faceDown);
        CardItem* card = newCard();
        if (c.faceDown)
            card->downCard();
        card->setOpacity(128);
        EXPECT_EQ(card->getOpacity(), c.face);
        for (engine::Sprite* part : card->faceParts())
            EXPECT_EQ(part->getOpacity(), c.face);
        EXPECT_EQ(card->getBack()->getOpacity(), c.back);
    }
}

// The tables fade face-down cards in with the engine's own fade on the card and expect the back.
TEST_F(CardItemTest, FadesOfAFaceDownCardShowOnlyTheBack) {
    // Two cards take the two routes, the engine's action and the card's own fade, and must end
    // alike. Both start at 0 so that a rising back can be measured.
    CardItem* byAction = newCard();
    byAction->downCard();
    byAction->setOpacity(0);
    byAction->runAction(engine::FadeIn::create(0.25));
    CardItem* byCall = newCard();
    byCall->downCard();
    byCall->setOpacity(0);
    byCall->runOpacityFadeInOut(0.25f, true);
    // At forty frames a second this is 0.125 s, half of the fade, so the back must be strictly
    // between its ends.
    m_rig.frames(5);
    for (CardItem* card : {byAction, byCall}) {
        EXPECT_GT(card->getBack()->getOpacity(), 0);
        EXPECT_LT(card->getBack()->getOpacity(), 255);
    }
    // Fifteen frames in total, 0.375 s at that rate, are past the end of the 0.25 s fade.
    m_rig.frames(10);
    for (CardItem* card : {byAction, byCall}) {
        EXPECT_EQ(card->getBack()->getOpacity(), 255);
        // The face must stay at 0 to the end, or it would show through on a card lying face down.
        for (engine::Sprite* part : card->faceParts())
            EXPECT_EQ(part->getOpacity(), 0);
    }
}

TEST_F(CardItemTest, FadeOutOfAFaceUpCardFadesTheFace) {
    CardItem* card = newCard();
    card->runOpacityFadeInOut(0.25f, false);
    // Ten frames fill 0.25 s at forty a second; one more leaves room for the start of the action.
    m_rig.frames(11);
    EXPECT_EQ(card->getOpacity(), 0);
    EXPECT_EQ(card->getTopRank()->getOpacity(), 0);
    EXPECT_EQ(card->getBack()->getOpacity(), 0);
}

// The big suit stays white, so a highlight colour does not mix with the tint that belongs to the
// suit.
TEST_F(CardItemTest, ColourTintsBackgroundAndCourtOnly) {
    CardItem* card = newCard();
    const Color3 green(102, 255, 102);
    card->setColor(green);
    EXPECT_EQ(card->getColor(), green);
    EXPECT_EQ(card->getCourt()->getColor(), green);
    EXPECT_EQ(card->getBigSuit()->getColor(), Color3::white());
    EXPECT_EQ(card->getBack()->getColor(), Color3::white());
}

TEST_F(CardItemTest, ACompactLayoutOnlyForAChangedScale) {
    CardItem* card = newCard();
    card->setCardNumber(5);
    card->setScale(1);  // unchanged: the layout built by init stays
    EXPECT_FLOAT_EQ(card->getTopRank()->getScale(), 0.8f);
    EXPECT_TRUE(card->getBottomRank()->isVisible());
    EXPECT_TRUE(card->getBottomSuit()->isVisible());

    card->setScale(0.5f);
    EXPECT_FLOAT_EQ(card->getScale(), 0.5f);
    // The rank is scaled up against the card: 0.8 / 0.5 = 1.6. On screen it keeps 0.5 x 1.6 = 0.8,
    // so a small card can still be read.
    EXPECT_FLOAT_EQ(card->getTopRank()->getScale(), 1.6f);
    EXPECT_FALSE(card->getBottomRank()->isVisible());
    EXPECT_FALSE(card->getBottomSuit()->isVisible());
    EXPECT_TRUE(card->getBigSuit()->isVisible());
    // The corner suit is 0.9 of the displayed rank wide and sits below it.
    const float rankWidth = card->getTopRank()->getContentSize().width * 1.6f;
    const engine::Sprite* suit = card->getTopSuit();
    // The content size leaves out a sprite's own scale, so it is multiplied in.
    EXPECT_NEAR(suit->getContentSize().width * suit->getScale(), rankWidth * 0.9f, 0.01f);
    EXPECT_LT(suit->getPositionY(), card->getTopRank()->getPositionY());
    for (const auto& pip : card->getPips())
        EXPECT_FALSE(pip->isVisible());

    // A king has a court picture, so the compact layout must not bring back the big suit. The new
    // scale of 0.3 makes the layout run again with this number.
    card->setCardNumber(13);
    card->setScale(0.3f);
    EXPECT_FALSE(card->getBigSuit()->isVisible());
}

// One update of 0.025 s covers 30 of the 160 points and leaves 130. With moving switched off, a
// further update leaves the distance as it is.
TEST_F(CardItemTest, GlideStepsAtFortyFramesASecond) {
    CardItem* card = newCard();
    card->setPosition(Vec2(0, 0));
    card->setPositionPrivate(Vec2(160, 0));
    EXPECT_EQ(card->getPosition(), Vec2(0, 0));  // setting the target moves nothing
    card->update(0.025f);
    EXPECT_NEAR(card->getDistance(), 130, 0.001);
    card->setCardMove(false);
    card->update(0.025f);
    EXPECT_NEAR(card->getDistance(), 130, 0.001);
}

TEST_F(CardItemTest, GlideRunsAMoveActionBelowTwentyFourFramesASecond) {
    // 0.05 s a frame is twenty frames a second, under the limit of twenty-four, so the glide is
    // handed to an action.
    engine::Stage::instance().setFrameInterval(0.05);
    CardItem* card = newCard();
    card->setPosition(Vec2(0, 0));
    card->setPositionPrivate(Vec2(160, 0));
    card->update(0.05f);
    ASSERT_NE(card->getActionByTag(CardItem::kGlideActionTag), nullptr);
    // The update merely starts the move; the position changes when the rig runs frames.
    EXPECT_EQ(card->getPosition(), Vec2(0, 0));
    card->update(0.05f);  // the same target: the running move is kept
    // A second action for the same target would start the move afresh on each update, and the card
    // would lag behind.
    EXPECT_EQ(card->getNumberOfRunningActions(), 1u);
    m_rig.frame(0.05);
    // After the first 0.05 s half of the 0.1 s move is still to come.
    EXPECT_TRUE(card->isMove());
    m_rig.frame(0.05);  // 160 points take the longest move, 0.1 s
    EXPECT_EQ(card->getPosition(), Vec2(160, 0));
    EXPECT_FALSE(card->isMove());
    // A target within 5 points of the last one starts no new move.
    card->setPositionPrivate(Vec2(163, 0));
    // 163 is 3 points from the last target of 160, so no action is started.
    card->update(0.05f);
    EXPECT_EQ(card->getActionByTag(CardItem::kGlideActionTag), nullptr);
    // Back at a fast rate the step glide takes over and stops a running move.
    card->setPositionPrivate(Vec2(20, 0));
    // 20 is far from the last target, so a new move begins and there is one to stop below.
    card->update(0.05f);
    ASSERT_NE(card->getActionByTag(CardItem::kGlideActionTag), nullptr);
    engine::Stage::instance().setFrameInterval(1.0 / 40);
    card->update(0.025f);
    // Were the action left running, it and the step glide would both set the position.
    EXPECT_EQ(card->getActionByTag(CardItem::kGlideActionTag), nullptr);
}

// A card counts as moving when it is hidden or away from its target. At (50, 61) it is 11 points
// off the target of (50, 50).
TEST_F(CardItemTest, IsMove) {
    CardItem* card = newCard();
    card->setPositionPrivate(Vec2(50, 50));
    // Jumps to the target at once, without a glide or a frame.
    card->updatePositionNow();
    EXPECT_EQ(card->getPosition(), Vec2(50, 50));
    EXPECT_FALSE(card->isMove());
    card->setVisible(false);
    // The card stands on its target here, so being hidden is enough by itself.
    EXPECT_TRUE(card->isMove());
    card->setVisible(true);
    card->setPosition(Vec2(50, 61));
    EXPECT_TRUE(card->isMove());
}

// Most values are first moved away from what reset gives, so a field it forgot would show. Number
// and suit become 1, not the 0 of a new card, and the card lies face down.
TEST_F(CardItemTest, ResetGivesANeutralFaceDownCard) {
    CardItem* card = newCard();
    card->setCardMain(true);
    card->setCardEat(true);
    card->setCardLock(true);
    card->setCardMove(false);
    card->setCardNumber(12);
    card->setCardType(4);
    card->setOpacity(90);
    card->setPositionPrivate(Vec2(10, 20));
    card->setRaised(true);
    card->reset();
    // The raised mark belongs to the table's row: the table lowers the card itself.
    EXPECT_TRUE(card->isRaised());
    EXPECT_FALSE(card->getCardEat());
    EXPECT_FALSE(card->getCardDeck());
    EXPECT_FALSE(card->getCardMain());
    EXPECT_FALSE(card->getCardLock());
    EXPECT_TRUE(card->getCardMove());
    EXPECT_EQ(card->getCardNumber(), 1);
    EXPECT_EQ(card->getCardType(), 1);
    EXPECT_TRUE(card->isFaceDown());
    EXPECT_FALSE(card->getEatMark()->isVisible());
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_EQ(card->getBack()->getOpacity(), 255);
    // Face and back are both at 255 here, unlike after setOpacity, which holds the hidden side at
    // 0.
    for (engine::Sprite* part : card->faceParts())
        EXPECT_EQ(part->getOpacity(), 255);
    // The glide target survives reset, so a reused card keeps heading for its old place until it
    // is given a new one.
    EXPECT_EQ(card->getPositionPrivate(), Vec2(10, 20));
}

TEST_F(CardItemTest, BackByRoomLevelAndMoneyKind) {
    struct Case {
        int roomLevel;
        const char* back;
    };
    // Levels 1, 3 and 4 play for gold, 2 and 5 for the free currency; level 1 keeps the plain back.
    const Case cases[] = {{1, "img_card_up.png"},
                          {2, "img_card_up.png"},
                          {3, "img_card_up1.png"},
                          {4, "img_card_up1.png"},
                          {5, "img_card_up.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomLevel);
        // Set before the card is made, because the expected back is read straight after creation
        // with no later call to choose it.
        UserInfo::getInstance()->setRoomLevel(c.roomLevel);
        EXPECT_EQ(newCard()->getBack()->getFrameName(), c.back);
    }
}

TEST_F(CardItemTest, FlipBackSideTurnsTheBack) {
    CardItem* card = newCard();
    card->flipBackSide();
    // Half a turn about the vertical axis, which shows the back's picture mirrored.
    EXPECT_EQ(card->getBack()->getRotation3D(), engine::Vec3(0, 180, 0));
}

}  // namespace
