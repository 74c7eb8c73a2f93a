// The hand seat widget on the rig: its parts, a record bound and unbound on both forms, the hand's
// look-ups, swaps and re-sorting, the Xi Dzach points, the rings, the room-master entrance counted
// in frames, the 64-bit change money; and the hand card's index and fades.
#include "tables/betting/MauBinhAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/MotionStreak.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"

namespace {

using engine::Vec2;

// The widget keeps a pointer to the record it is given, so tests hold the result in a local, bind
// its address and change its fields afterwards. The balance, seat and level set here are the ones
// later expected as 1.234.567, 2 and the third VIP picture.
StructTaLaPlayer player(const std::vector<StructCard>& cards = {}) {
    StructTaLaPlayer p;
    p.userName = "lan";
    p.fullName = "Lan Pham";
    p.balance = 1234567;
    p.position = 2;
    p.vipLevel = 3;
    p.cards = cards;
    return p;
}

// 13 different cards: the numbers 1 to 13 of suits turning 1 to 4.
std::vector<StructCard> thirteen() {
    std::vector<StructCard> cards;
    // The third value is the running number i, so the card at position 9 is 10 of suit 2 with 9.
    // The swap test relies on this to see that whole cards change places.
    for (uint8_t i = 0; i < 13; ++i)
        cards.emplace_back(static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i % 4 + 1),
                           static_cast<uint8_t>(i));
    return cards;
}

class MauBinhAvatarTest : public ::testing::Test {
protected:
    MauBinhAvatarTest() {
        // The texts come first, since the points board is later checked for the wording behind its
        // string keys.
        WXmlReader::getInstance()->preload("strings.xml");
        m_rig.scene()->addChild(m_table);
    }

    MauBinhAvatar* seat(bool xidzach) {
        MauBinhAvatar* avatar = MauBinhAvatar::create();
        // The form is chosen once, right after creation and before the widget joins the table. A
        // plain seat simply skips this call and has neither a points board nor a countdown ring.
        if (xidzach)
            avatar->initXidzachAvatar();
        m_table->addChild(avatar);
        return avatar;
    }

    // A hand of sprites showing the cards, in this order, at depths 100 on and indexes 1 on.
    std::vector<MauBinhCard*> deal(MauBinhAvatar* avatar, const std::vector<StructCard>& cards) {
        std::vector<MauBinhCard*> sprites;
        for (size_t i = 0; i < cards.size(); ++i) {
            MauBinhCard* card = MauBinhCard::createCard();
            card->setCardNumber(cards[i].number);
            card->setCardType(cards[i].suit);
            // Indexes start at 1 here, whereas re-sorting numbers from 0.
            card->setIndex(static_cast<int>(i) + 1);
            card->setPosition(Vec2(100 + 20 * static_cast<float>(i), 50));
            // The sprite is a child of the table, and the avatar is merely told of it. Place,
            // index and depth all derive from i, so the sprite at 2 has x 140, index 3 and depth
            // 102, which the swap test reads back.
            m_table->addChild(card, 100 + static_cast<int>(i));
            avatar->pushCard(card);
            sprites.push_back(card);
        }
        return sprites;
    }

    // The rig has to stay declared before the table: members are initialised in this order, and
    // the table node is created with the engine already up.
    engine::TestRig m_rig;
    engine::Node* m_table = engine::Node::create();
};

TEST_F(MauBinhAvatarTest, ThePartsStandOnTheFrameAroundTheWidgetsCentre) {
    // The frame is 110 x 130 and the host mark 18 x 18 (the picture manifest).
    MauBinhAvatar* avatar = seat(false);
    EXPECT_EQ(avatar->getContentSize(), engine::Size(110, 130));
    EXPECT_EQ(avatar->getFrame()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(avatar->getFrame()->getShownPicture(), "img_game_avatar_bg.png");
    EXPECT_EQ(avatar->getAvatarPicture()->getPosition(), Vec2(55, 66));
    EXPECT_FLOAT_EQ(avatar->getAvatarPicture()->getScale(), 0.75f);
    EXPECT_EQ(avatar->getNameLabel()->getPosition(), Vec2(55, 130 - 16));
    EXPECT_EQ(avatar->getMoneyLabel()->getPosition(), Vec2(55, 16));
    // The label's scale is a text height of 17 over a font size of 45, the same as the name's when
    // it isn't squeezed.
    EXPECT_FLOAT_EQ(avatar->getMoneyLabel()->getScale(), 17.0f / 45.0f);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "0");
    EXPECT_EQ(avatar->getMoneyLabel()->getColor(), engine::Color3(255, 255, 0));
    EXPECT_EQ(avatar->getVipIcon()->getPosition(), Vec2(85, 65));
    EXPECT_EQ(avatar->getHostMark()->getPosition(), Vec2(14, 121));
    EXPECT_FLOAT_EQ(avatar->getTurnRing()->getPercentage(), 0);
    for (engine::Node* hidden : std::vector<engine::Node*>{avatar->getVipIcon(), avatar->getHostMark(),
                                                           avatar->getReadyMark(), avatar->getArrangedMark(),
                                                           avatar->getSameIpIcon(), avatar->getAddPlayer()})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(avatar->isXidzach());
    EXPECT_EQ(avatar->getPointsBoard(), nullptr);
    EXPECT_EQ(avatar->getCountDownRing(), nullptr);
    // A long name is drawn no wider than 95 units ("i" is 10 wide in the table font).
    avatar->setFullName(std::string(40, 'i'));
    // Forty letters are 400 units wide, so fitting them into 95 needs 95 / 400 = 0.2375, below the
    // usual 17 / 45 = 0.378. The smaller of the two applies.
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), 95.0f / 400.0f);
    avatar->setFullName("Lan");
    // The scale is worked out anew for each name, so a short name after a long one returns to full
    // size.
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), 17.0f / 45.0f);
    avatar->setMain(true);
    EXPECT_EQ(avatar->getFrame()->getShownPicture(), "img_game_avatarmain_bg.png");
}

TEST_F(MauBinhAvatarTest, ARecordShowsOnBothFormsAndANullOneLeavesOnlyTheAddPlayerButton) {
    for (bool xidzach : {false, true}) {
        SCOPED_TRACE(xidzach ? "xi dzach" : "plain");
        MauBinhAvatar* avatar = seat(xidzach);
        StructTaLaPlayer record = player();
        record.roomMaster = 0;
        record.ready = 1;
        avatar->setStructTaLaPlayer(&record);
        // The same address comes back: the record isn't copied, so it has to live as long as it is
        // bound.
        EXPECT_EQ(avatar->getInfo(), &record);
        EXPECT_EQ(avatar->getName(), "lan");
        EXPECT_EQ(avatar->getNameLabel()->getString(), "Lan Pham");
        EXPECT_EQ(avatar->getMoneyLabel()->getString(), "1.234.567");
        EXPECT_EQ(avatar->getPositionRoom(), 2);
        EXPECT_TRUE(avatar->getVipIcon()->isVisible());
        EXPECT_EQ(avatar->getVipIcon()->getShownPicture(), "ico_vip3.png");
        EXPECT_TRUE(avatar->getReadyMark()->isVisible());
        EXPECT_TRUE(avatar->getFrame()->isVisible());
        EXPECT_FALSE(avatar->getAddPlayer()->isVisible());
        avatar->showMark(16);
        // The same call shows a board on the Xi Dzach form and is ignored on the plain one, so
        // callers needn't ask for the form first.
        EXPECT_EQ(avatar->isShowMark(), xidzach);

        // Unbinding has to undo everything the record brought, including a board still showing its
        // points, or the empty seat would keep traces of the player who left.
        avatar->setStructTaLaPlayer(nullptr);
        EXPECT_EQ(avatar->getInfo(), nullptr);
        EXPECT_EQ(avatar->getPositionRoom(), MauBinhAvatar::kNoSeat);
        EXPECT_FALSE(avatar->isShowMark());
        EXPECT_TRUE(avatar->getAddPlayer()->isVisible());
        for (engine::Node* hidden :
             std::vector<engine::Node*>{avatar->getFrame(), avatar->getAvatarPicture(), avatar->getVipIcon(),
                                        avatar->getReadyMark(), avatar->getArrangedMark()})
            EXPECT_FALSE(hidden->isVisible());
        // refresh binds the same (null) record again.
        avatar->refresh();
        EXPECT_TRUE(avatar->getAddPlayer()->isVisible());
    }
}

TEST_F(MauBinhAvatarTest, VipZeroHidesTheIconAndKeepsItsPicture) {
    MauBinhAvatar* avatar = seat(false);
    // A real level first gives the icon a picture, so the loop can show that 0 and negative levels
    // hide it without loading another.
    avatar->setVipLevel(5);
    EXPECT_TRUE(avatar->getVipIcon()->isVisible());
    for (int level : {0, -1}) {
        avatar->setVipLevel(level);
        EXPECT_FALSE(avatar->getVipIcon()->isVisible());
        EXPECT_EQ(avatar->getVipIcon()->getShownPicture(), "ico_vip5.png");
    }
}

TEST_F(MauBinhAvatarTest, TheMarksFollowTheRecordTheArrangingAndTheSameAddressFlag) {
    MauBinhAvatar* avatar = seat(false);
    // Arranged without a record: only the member changes; binding shows it.
    avatar->sortComplete(true);
    EXPECT_FALSE(avatar->getArrangedMark()->isVisible());
    StructTaLaPlayer record = player();
    avatar->setStructTaLaPlayer(&record);
    // The arranged flag was set while no record was bound, and the binding neither clears it nor
    // needs a second call to show it.
    EXPECT_TRUE(avatar->getArrangedMark()->isVisible());
    avatar->sortComplete(false);
    EXPECT_FALSE(avatar->getArrangedMark()->isVisible());
    // A playing state of 2 is an arranged hand on the plain form only.
    record.state = 2;
    // Changing a field of the bound record shows nothing by itself; refresh reads it again through
    // the kept pointer.
    avatar->refresh();
    EXPECT_TRUE(avatar->isSortComplete());
    MauBinhAvatar* xidzach = seat(true);
    xidzach->setStructTaLaPlayer(&record);
    EXPECT_FALSE(xidzach->isSortComplete());

    struct Flag {
        int flag;
        bool shown;
    };
    avatar->setIsSameIp(1);
    // The order of the rows matters. 1 shows the icon and 0 hides it, while other numbers leave it
    // as it was: 2 and -1 follow a 1 and stay shown, 7 follows a 0 and stays hidden.
    for (const Flag& f : {Flag{2, true}, Flag{-1, true}, Flag{0, false}, Flag{7, false}, Flag{1, true}}) {
        avatar->setIsSameIp(f.flag);
        EXPECT_EQ(avatar->getSameIpIcon()->isVisible(), f.shown) << f.flag;
    }
}

TEST_F(MauBinhAvatarTest, TheHandAnswersNullOutsideItsPositions) {
    MauBinhAvatar* avatar = seat(false);
    std::vector<MauBinhCard*> hand = deal(avatar, {{1, 1}, {2, 2}, {3, 3}});
    struct Case {
        int i;
        MauBinhCard* card;
    };
    // Both ends are covered: -1 and the smallest int below, and 3, the first position past a hand
    // of three. A caller can pass a position it hasn't checked and test the answer for null.
    for (const Case& c : {Case{-1, nullptr}, Case{0, hand[0]}, Case{2, hand[2]}, Case{3, nullptr},
                          Case{std::numeric_limits<int>::min(), nullptr}})
        EXPECT_EQ(avatar->getCardatPositon(c.i), c.card) << c.i;
    EXPECT_EQ(avatar->countCard(), 3);
    // Clearing forgets the sprites without removing them from the table, so whoever dealt them
    // still has to take them away.
    avatar->clearCard();
    EXPECT_EQ(avatar->countCard(), 0);
    EXPECT_EQ(avatar->getCardatPositon(0), nullptr);
    // The sprites stay where they were.
    EXPECT_EQ(hand[1]->getParent(), m_table);
    EXPECT_EQ(hand[1]->getPosition(), Vec2(120, 50));
}

TEST_F(MauBinhAvatarTest, ARecordGivesTheSpritesItsCardsByPositionWithoutTurningThem) {
    MauBinhAvatar* avatar = seat(false);
    std::vector<MauBinhCard*> hand = deal(avatar, {{1, 1}, {1, 1}, {1, 1}});
    // One sprite is turned before binding, so the test can see that new card values leave its
    // face-down state alone.
    hand[1]->downCard();
    // Two record cards for three sprites: the third sprite keeps its card.
    StructTaLaPlayer record = player({{12, 4}, {7, 2}});
    // Binding walks sprites and record cards side by side and ends with the shorter list. Here
    // positions 0 and 1 are written, and position 2 still shows its 1.
    avatar->setStructTaLaPlayer(&record);
    EXPECT_EQ(hand[0]->getCardNumber(), 12);
    EXPECT_EQ(hand[0]->getCardType(), 4);
    EXPECT_EQ(hand[1]->getCardNumber(), 7);
    EXPECT_EQ(hand[1]->getCardType(), 2);
    EXPECT_EQ(hand[2]->getCardNumber(), 1);
    EXPECT_FALSE(hand[0]->isFaceDown());
    EXPECT_TRUE(hand[1]->isFaceDown());
}

TEST_F(MauBinhAvatarTest, SwapCardExchangesPlacesCardsIndexesAndDepthsAndMovesNoSprite) {
    MauBinhAvatar* avatar = seat(false);
    StructTaLaPlayer record = player(thirteen());
    std::vector<MauBinhCard*> hand = deal(avatar, record.cards);
    avatar->setStructTaLaPlayer(&record);
    avatar->swapCard(2, 9);
    EXPECT_EQ(avatar->getCardatPositon(2), hand[9]);
    EXPECT_EQ(avatar->getCardatPositon(9), hand[2]);
    // The record's cards change places together with the sprites, so the record and the hand keep
    // telling the same order after the swap.
    EXPECT_TRUE(record.cards[2].compare(StructCard(10, 2, 9)));
    EXPECT_TRUE(record.cards[9].compare(StructCard(3, 3, 2)));
    // Index and depth belong to the position, not to the sprite: whoever stands at position 2 has
    // index 3 and depth 102, so the overlap of the cards stays right after the swap.
    EXPECT_EQ(hand[9]->getIndex(), 3);
    EXPECT_EQ(hand[2]->getIndex(), 10);
    EXPECT_EQ(hand[9]->getZOrder(), 102);
    EXPECT_EQ(hand[2]->getZOrder(), 109);
    // Both sprites are still at their old x, 140 and 280, so the caller has to move them after the
    // swap.
    EXPECT_EQ(hand[2]->getPosition(), Vec2(140, 50));
    EXPECT_EQ(hand[9]->getPosition(), Vec2(280, 50));
    EXPECT_EQ(hand[2]->getCardNumber(), 3);
}

TEST_F(MauBinhAvatarTest, ASwapOutsideTheHandOrTheRecordsCardsDoesNothingButLogALine) {
    struct Case {
        const char* what;
        size_t recordCards;  // of the 13 dealt, -1 for no record
        int a, b;
    } cases[] = {
        {"a negative position", 13, -1, 3},  {"past the hand", 13, 0, 13},
        {"past both", 13, 20, 40},           {"past a short record's cards", 5, 2, 8},
        {"no record bound", SIZE_MAX, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied per case, so the line found at the end can't be left over from the
        // case before.
        m_rig.clearLog();
        MauBinhAvatar* avatar = seat(false);
        const std::vector<StructCard> all = thirteen();
        std::vector<MauBinhCard*> hand = deal(avatar, all);
        StructTaLaPlayer record = player(all);
        // SIZE_MAX marks the row without a record; the local one then stays unbound and has to
        // come out unchanged as well.
        if (c.recordCards != SIZE_MAX) {
            record.cards.resize(c.recordCards);
            avatar->setStructTaLaPlayer(&record);
        }
        const std::vector<StructCard> before = record.cards;
        avatar->swapCard(c.a, c.b);
        EXPECT_EQ(avatar->getCards(), hand);
        for (size_t i = 0; i < hand.size(); ++i) {
            EXPECT_EQ(hand[i]->getIndex(), static_cast<int>(i) + 1);
            EXPECT_EQ(hand[i]->getZOrder(), 100 + static_cast<int>(i));
        }
        ASSERT_EQ(record.cards.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(record.cards[i].compare(before[i]));
        EXPECT_NE(m_rig.logText().find("swapCard"), std::string::npos);
    }
}

TEST_F(MauBinhAvatarTest, ReSortOrdersAWholeHandAndOnlyRenumbersAShortOrMismatchedOne) {
    const std::vector<StructCard> all = thirteen();
    std::vector<StructCard> reversed(all.rbegin(), all.rend());
    std::vector<StructCard> shortHand(reversed.begin() + 9, reversed.end());  // 4 cards
    std::vector<StructCard> mismatched = reversed;
    // The suits turn with the numbers, so the dealt 13 has suit 1 and a 13 of suit 4 matches no
    // sprite. It replaces the 10 that stood at this place in the reversed order.
    mismatched[3] = StructCard(13, 4);  // no sprite shows it: the search stops at position 3
    struct Case {
        const char* what;
        std::vector<StructCard> dealt, record;
        bool reordered;
        int renumbered;  // record positions whose sprites took their index
    } cases[] = {
        {"a whole hand", all, reversed, true, 13},
        {"a short hand", std::vector<StructCard>(all.begin(), all.begin() + 4), shortHand, false, 4},
        {"a mismatched hand", all, mismatched, false, 3},
        {"more sprites than cards", all, shortHand, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is bound before the deal, as at the table, then the server's order comes.
        MauBinhAvatar* avatar = seat(false);
        StructTaLaPlayer record = player();
        avatar->setStructTaLaPlayer(&record);
        std::vector<MauBinhCard*> hand = deal(avatar, c.dealt);
        // The cards arrive after the binding on purpose: binding now would write them into the
        // sprites by position, and the hand would already match without any sorting.
        record.cards = c.record;
        avatar->reSortCard();
        if (c.reordered) {
            for (size_t i = 0; i < hand.size(); ++i) {
                // The record is the dealt hand backwards, so position 0 takes the sprite dealt
                // last, hand[12], with index 0.
                EXPECT_EQ(avatar->getCardatPositon(static_cast<int>(i)), hand[hand.size() - 1 - i]);
                EXPECT_EQ(hand[hand.size() - 1 - i]->getIndex(), static_cast<int>(i));
            }
            continue;
        }
        EXPECT_EQ(avatar->getCards(), hand);
        for (int r = 0; r < static_cast<int>(c.record.size()); ++r) {
            const StructCard& card = c.record[static_cast<size_t>(r)];
            for (size_t i = 0; i < hand.size(); ++i) {
                // The sprite is looked up by the card it was dealt. The card no sprite shows finds
                // none and so is checked by no line here.
                if (c.dealt[i] != card)
                    continue;
                // Before the stop a sprite has the record position r; after it, its dealt index.
                // In the mismatched hand the 9 stands at r = 4, past the stop at 3, and keeps
                // index 9.
                EXPECT_EQ(hand[i]->getIndex(), r < c.renumbered ? r : static_cast<int>(i) + 1) << r;
            }
        }
    }
}

TEST_F(MauBinhAvatarTest, TheXiDzachMarkShowsThePointsOnItsBoard) {
    MauBinhAvatar* avatar = seat(true);
    // Being the main seat changes the frame picture on the plain form; the loop below expects the
    // Xi Dzach form to keep the ordinary one.
    avatar->setMain(true);
    struct Case {
        int mark;
        bool board;
        std::string text;
        std::string key;
        bool pulse;
    } cases[] = {
        {15, true, "Thua", "", false},
        {16, true, "16 points", "txt_three_tree_mark_text", false},
        {21, true, "21 points", "txt_three_tree_mark_text", false},
        {22, true, "Bust", "txt_xidzach_out_card", false},
        {98, true, "Bust", "txt_xidzach_out_card", false},
        {99, true, "Five cards", "txt_xidzach_bingo0", true},
        {100, true, "Xi Dzach", "txt_xidzach_bingo1", true},
        {101, true, "Two aces", "txt_xidzach_bingo2", true},
        {0, false, "Two aces", "txt_xidzach_bingo2", false},
    };
    engine::Label* label = avatar->getMarkLabel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        avatar->showMark(c.mark);
        EXPECT_EQ(avatar->isShowMark(), c.board);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getTextKey(), c.key);
        EXPECT_EQ(avatar->getFrame()->getShownPicture(), "img_game_avatar_bg.png");
        if (!c.pulse) {
            // The label stands still, the pulse of a special hand before it stopped.
            m_rig.frames(3);
            EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
            continue;
        }
        // A special hand grows from 0 to 0.4 over 1 s, then pulses between 0.45 and 0.35.
        EXPECT_FLOAT_EQ(label->getScale(), 0);
        m_rig.advance(1.0 + m_rig.kFrame);
        EXPECT_NEAR(label->getScale(), 0.4f, 0.01f);
        // The start values lie outside the pulse on both sides, so the first frame replaces them.
        // The loop records the extremes over 80 frames, because the moment of a peak needn't fall
        // on a particular one.
        float low = 1, high = 0;
        for (int i = 0; i < 80; ++i) {
            m_rig.frame();
            low = std::min(low, label->getScale());
            high = std::max(high, label->getScale());
        }
        EXPECT_NEAR(high, 0.45f, 0.01f);
        EXPECT_NEAR(low, 0.35f, 0.01f);
    }
    // The plain form has no board.
    MauBinhAvatar* plain = seat(false);
    plain->showMark(16);
    EXPECT_FALSE(plain->isShowMark());
}

TEST_F(MauBinhAvatarTest, TheTurnRingAndTheCountdownRingRunDownAndStopAtZero) {
    MauBinhAvatar* avatar = seat(true);
    struct Ring {
        const char* what;
        engine::ProgressTimer* ring;
        std::function<void(float)> run;
        std::function<void()> stop;
    } rings[] = {
        {"turn", avatar->getTurnRing(), [avatar](float s) { avatar->runTime(s); },
         [avatar] { avatar->stopTime(); }},
        {"countdown", avatar->getCountDownRing(), [avatar](float s) { avatar->countDown(s); },
         [avatar] { avatar->stopCount(); }},
    };
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.what);
        r.run(10);
        m_rig.frame();
        EXPECT_NEAR(r.ring->getPercentage(), 100, 1);
        m_rig.advance(4);
        // 4 of 10 seconds gone leaves 60 percent. The single frame run before falls within the
        // tolerance of 1 percent, which is 0.1 s here.
        EXPECT_NEAR(r.ring->getPercentage(), 60, 1);
        m_rig.advance(7);
        // 11 seconds have now passed for a run of 10, and the ring rests at 0 without going below
        // it or starting again.
        EXPECT_FLOAT_EQ(r.ring->getPercentage(), 0);
        r.run(10);
        m_rig.advance(2);
        r.stop();
        EXPECT_FLOAT_EQ(r.ring->getPercentage(), 0);
        // Time goes on after the stop, to show that the countdown was ended and not just set to 0
        // for one frame.
        m_rig.advance(2);
        EXPECT_FLOAT_EQ(r.ring->getPercentage(), 0);
    }
    // The plain form has no countdown ring: the calls do nothing.
    MauBinhAvatar* plain = seat(false);
    plain->countDown(5);
    plain->stopCount();
    EXPECT_EQ(plain->getCountDownRing(), nullptr);
}

TEST_F(MauBinhAvatarTest, TheXiDzachRoomMasterArrivesAlongTheFrameInTwentyFiveFrames) {
    MauBinhAvatar* avatar = seat(true);
    auto* up = static_cast<engine::MotionStreak*>(avatar->getChildByTag(MauBinhAvatar::kStreakUp));
    auto* left = static_cast<engine::MotionStreak*>(avatar->getChildByTag(MauBinhAvatar::kStreakLeft));
    // The streaks are found by tag and cast without a check of their type, so a missing one ends
    // the test here, before it is used.
    ASSERT_NE(up, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(up->getPicture(), "img_light.png");
    EXPECT_FLOAT_EQ(up->getStroke(), 10);
    EXPECT_FALSE(up->isVisible());
    WSprite* icon = avatar->getHostMark();
    avatar->setRoomMaster(true);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(up->isVisible());
    EXPECT_EQ(up->getPosition(), Vec2(51, -48));
    EXPECT_EQ(left->getPosition(), Vec2(51, -48));
    // Frame by frame: one streak up the right edge then left along the top, the other left along
    // the bottom then up the left edge.
    struct Step {
        int frame;
        Vec2 up, left;
    };
    int done = 0;
    // Both streaks move 8 units a frame from (51, -48). The first needs 12 frames for the 96 units
    // up and 13 for the 104 along the top; the second goes 104 along the bottom and then 96 up.
    // Frame 12 has the first at its corner, and frame 13 brings the second to its own. Both paths
    // are 200 units, so they end together in frame 25.
    for (const Step& s : {Step{1, {51, -40}, {43, -48}}, Step{12, {51, 48}, {-45, -48}},
                          Step{13, {43, 48}, {-53, -48}}, Step{24, {-45, 48}, {-53, 40}}}) {
        // The rows give frame numbers counted from the start, so the rig runs the difference: 1,
        // 11, 1 and 11 frames.
        m_rig.frames(s.frame - done);
        done = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(up->getPosition(), s.up);
        EXPECT_EQ(left->getPosition(), s.left);
        EXPECT_TRUE(up->isVisible());
        EXPECT_TRUE(left->isVisible());
        EXPECT_FALSE(icon->isVisible());
    }
    m_rig.frame();  // the 25th: they meet at the top left
    EXPECT_EQ(up->getPosition(), Vec2(-53, 48));
    EXPECT_EQ(left->getPosition(), Vec2(-53, 48));
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(icon->isVisible());
    // The icon is made visible at scale 0, so being visible doesn't yet mean that it can be seen.
    EXPECT_FLOAT_EQ(icon->getScale(), 0);
    engine::ParticleSystem* stars = nullptr;
    // The burst is looked for by its type among the avatar's children, and the same search later
    // shows that it has removed itself.
    for (engine::Node* child : avatar->getChildren())
        if (auto* s = dynamic_cast<engine::ParticleSystem*>(child))
            stars = s;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getTotalParticles(), 40);
    EXPECT_EQ(stars->getPicture(), "img_star1.png");
    EXPECT_EQ(stars->getPosition(), Vec2(-46, 48));
    EXPECT_EQ(stars->getGravity(), Vec2(0, -200));
    EXPECT_FLOAT_EQ(stars->getSpeed(), 140);
    EXPECT_EQ(stars->getStartColor(), engine::Color4F(1, 1, 1, 0.8f));
    // The burst shares the frame's depth.
    EXPECT_EQ(stars->getZOrder(), avatar->getFrame()->getZOrder());
    // The icon grows to 1 over 1 s; the burst goes once it is over.
    m_rig.advance(1.0 + m_rig.kFrame);
    EXPECT_FLOAT_EQ(icon->getScale(), 1);
    m_rig.advance(2);
    for (engine::Node* child : avatar->getChildren())
        EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child), nullptr);
    // Host again: nothing starts once the icon shows.
    avatar->setRoomMaster(true);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(avatar->getRoomMaster());
    // Turned off it shrinks over 0.25 s and hides.
    avatar->setRoomMaster(false);
    // 6 frames fall inside the 0.25 s and catch the icon half shrunk; 5 more pass its end.
    m_rig.frames(6);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_GT(icon->getScale(), 0);
    EXPECT_LT(icon->getScale(), 1);
    m_rig.frames(5);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(avatar->getRoomMaster());
}

TEST_F(MauBinhAvatarTest, AnEntranceTurnedOffBeforeItEndsBringsNoIcon) {
    MauBinhAvatar* avatar = seat(true);
    avatar->setRoomMaster(true);
    m_rig.frames(10);
    avatar->setRoomMaster(false);
    // 10 and 40 frames lie well beyond the 25 of a full entrance, so an ending that was still
    // pending would have brought the icon by now.
    m_rig.frames(40);
    EXPECT_FALSE(avatar->getHostMark()->isVisible());
    EXPECT_FALSE(avatar->getChildByTag(MauBinhAvatar::kStreakUp)->isVisible());
    // The plain form shows and hides the icon at once.
    MauBinhAvatar* plain = seat(false);
    plain->setRoomMaster(true);
    EXPECT_TRUE(plain->getRoomMaster());
    plain->setRoomMaster(false);
    EXPECT_FALSE(plain->getRoomMaster());
}

TEST_F(MauBinhAvatarTest, TheChangeMoneyAddsFiveStagesOfSigned32BitAmountsWithoutOverflow) {
    MauBinhAvatar* avatar = seat(false);
    for (int32_t stage : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        // The setter replaces the amount, and the adding is left to the caller, so the total has
        // to be cleared between the two rounds.
        avatar->setChangeMoney(0);
        for (int i = 0; i < 5; ++i)
            avatar->setChangeMoney(avatar->getChangeMoney() + stage);
        // The stage is widened before multiplying, because 5 * 2147483647 = 10737418235 doesn't
        // fit 32 bits and the expected value itself would overflow.
        EXPECT_EQ(avatar->getChangeMoney(), int64_t{stage} * 5);
    }
    // 4000000000 lies above the largest signed 32-bit number, 2147483647, and would come back
    // negative from a signed field of that size.
    avatar->setNewBalance(4000000000u);
    EXPECT_EQ(avatar->getNewBalance(), 4000000000u);
    avatar->setStatusCard(-1);
    EXPECT_EQ(avatar->getStatusCard(), -1);
}

TEST_F(MauBinhAvatarTest, TheTouchCallbacksReachTheAddPlayerButtonAndTheFrame) {
    MauBinhAvatar* avatar = seat(false);
    avatar->setPosition(Vec2(400, 240));
    int added = 0, touched = 0;
    avatar->setOnTouch([&added] { ++added; });
    avatar->setOnTouchAvatar([&touched] { ++touched; });
    StructTaLaPlayer record = player();
    avatar->setStructTaLaPlayer(&record);
    m_rig.frame();
    // Which callback a tap reaches depends on the bound record: with one the frame is shown and
    // takes it, without one the add-player button does.
    EXPECT_TRUE(m_rig.tap(avatar->getFrame()));
    EXPECT_EQ(touched, 1);
    avatar->setStructTaLaPlayer(nullptr);
    m_rig.frame();
    EXPECT_TRUE(m_rig.tap(avatar->getAddPlayer()));
    EXPECT_EQ(added, 1);
    // The second tap has left the first counter alone, so the frame of an unbound seat no longer
    // answers.
    EXPECT_EQ(touched, 1);
}

TEST(MauBinhCard, ItStartsBlankOutOfTheHandAndItsFadesReachEveryPart) {
    engine::TestRig rig;
    MauBinhCard* card = MauBinhCard::createCard();
    rig.scene()->addChild(card);
    // -1 marks a card outside any hand. It can't clash with a position, as those start at 0 or 1.
    EXPECT_EQ(card->getIndex(), -1);
    EXPECT_EQ(card->getCardNumber(), 0);
    EXPECT_EQ(card->getCardType(), 0);
    card->setCardNumber(7);
    card->setCardType(2);
    for (bool faceDown : {false, true}) {
        SCOPED_TRACE(faceDown ? "face down" : "face up");
        // The fades are tried on both sides of the card, because the parts of the side not showing
        // have to follow as well; otherwise turning the card later would reveal an old opacity.
        faceDown ? card->downCard() : card->upCard();
        // Full opacity first, so the 90 that follows is a change in both rounds, whatever the
        // round before left behind.
        card->setFade(255);
        card->setFade(90);
        EXPECT_EQ(card->getOpacity(), 90);
        for (engine::Node* part : card->getChildren())
            EXPECT_EQ(part->getOpacity(), 90);
        // The fade starts from the present 90, so halfway it should be near 90 + 160 / 2 = 170.
        // The bounds 120 and 220 leave room for the extra frame.
        card->fadeTo(0.5f, 250);
        rig.frame();
        rig.advance(0.25);
        const int half = card->getOpacity();
        EXPECT_GT(half, 120);
        EXPECT_LT(half, 220);
        // The parts are compared with the card's own value at that moment, not with a fixed
        // number, so they have to move in step with it.
        for (engine::Node* part : card->getChildren())
            EXPECT_EQ(part->getOpacity(), half);
        rig.advance(0.5);
        EXPECT_EQ(card->getOpacity(), 250);
        for (engine::Node* part : card->getChildren())
            EXPECT_EQ(part->getOpacity(), 250);
    }
}

}  // namespace

// A seat redrawn every frame during its entrance lets the streaks run on: the icon still arrives
// after the 25 frames.
TEST_F(MauBinhAvatarTest, ARedrawDuringTheEntranceLetsItRunOn) {
    MauBinhAvatar* avatar = seat(true);
    avatar->setRoomMaster(true);
    engine::Node* left = avatar->getChildByTag(MauBinhAvatar::kStreakLeft);
    for (int i = 0; i < 24; ++i) {
        // If the repeated call started the entrance over, the streaks would be thrown back to the
        // corner each frame and never meet.
        avatar->setRoomMaster(true);
        m_rig.frame();
    }
    EXPECT_TRUE(left->isVisible());
    // The 25th frame ends the entrance; the second one run here is slack.
    m_rig.frames(2);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(avatar->getHostMark()->isVisible());
}

// The board of a seat at the top of the screen stands out under the frame, its mark near its
// bottom; back above, as made.
TEST_F(MauBinhAvatarTest, TheBoardMayStandUnderTheFrame) {
    MauBinhAvatar* avatar = seat(true);
    WSprite* board = avatar->getPointsBoard();
    // Both places are taken before the change, since the way back is checked against them and not
    // against fixed numbers.
    const engine::Vec2 above = board->getPosition();
    const engine::Vec2 markAbove = avatar->getMarkLabel()->getPosition();
    avatar->setMarkBelow(true);
    // The frame's lower edge is at 0 in the widget, so a negative height puts the board's position
    // beneath it.
    EXPECT_LT(board->getPositionY(), 0);
    EXPECT_FLOAT_EQ(avatar->getMarkLabel()->getPositionY(), 13);
    avatar->setMarkBelow(false);
    EXPECT_EQ(board->getPosition(), above);
    EXPECT_EQ(avatar->getMarkLabel()->getPosition(), markAbove);
    // The plain form has no board.
    seat(false)->setMarkBelow(true);
}
