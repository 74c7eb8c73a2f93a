// The Mau Binh settlement on the rig, from results built by the test: the stages' times, what a
// group stage shows, the special stage's rule, the mis-set and special boxes, the totals and the
// next countdown, the money texts in 64 bits, the label placement, the pool of eight boxes, the
// banner's entrances, records naming no seat, and the pool after a result.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "kit/WSupport.h"
#include "state/UserInfo.h"
#include "tables/betting/support/MauBinhRig.h"

namespace {

using namespace maubinh_rig;

const std::vector<StructCard> kOther = {card(10, 1), card(10, 2), card(10, 3), card(6, 1), card(6, 2),
                                        card(9, 1),  card(9, 2),  card(4, 3),  card(4, 4), card(13, 2),
                                        card(8, 3),  card(8, 4),  card(1, 1)};

// The unordered hand with its queen and king exchanged: in order.
std::vector<StructCard> ordered() {
    std::vector<StructCard> hand = unorderedHand();
    std::swap(hand[4], hand[9]);
    return hand;
}

class MauBinhResultTest : public MauBinhRig {
public:
    MauBinhScene* played() {
        MauBinhScene* scene = arranging(ordered(), {"ann"});
        scene->btnMainClicked();
        push(scene, swapDone(kOwn, 0));
        return scene;
    }

    static std::vector<Hand> hands(uint8_t ownStatus = 0, uint8_t annStatus = 0) {
        return {{kOwn, ownStatus, ordered()}, {"ann", annStatus, kOther}};
    }

    static std::vector<std::pair<unsigned, std::vector<Settled>>> groups() {
        return {{60, {{kOwn, 1100, 100}, {"ann", 900, -100}}},
                {61, {{kOwn, 1000, -100}, {"ann", 1000, 100}}},
                {62, {{kOwn, 1100, 100}, {"ann", 900, -100}}},
                {2167, {{kOwn, 1100, 100}, {"ann", 900, -100}}}};
    }

    // The seconds from now at which the room state changes to `state`.
    double whenState(MauBinhScene* scene, uint8_t state, double limit = 20) {
        double t = 0;
        while (scene->state().roomState != state && t < limit) {
            rig.advance(0.05);
            t += 0.05;
        }
        return t;
    }
};

TEST_F(MauBinhResultTest, TheStagesTimesWithAndWithoutSpecialsAndEmptyLists) {
    struct Case {
        const char* name;
        std::vector<unsigned> lists;
        double totals;
    };
    const Case cases[] = {
        {"three groups", {60, 61, 62}, 10.5},
        {"specials and three groups", {49, 60, 61, 62}, 13.5},
        {"one group empty", {60, 62}, 7.5},
        {"groups, sweeps and mis-sets", {60, 61, 62, 63, 157}, 16.5},
        {"nothing", {}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MauBinhScene* scene = played();
        std::vector<std::pair<unsigned, std::vector<Settled>>> lists;
        for (unsigned tag : c.lists)
            lists.push_back({tag, {{kOwn, 1000, 0}, {"ann", 1000, 0}}});
        auto message = settlement(hands(), lists);
        scene->executePacket(std::move(message));
        EXPECT_EQ(scene->state().roomState, MauBinhScene::kResult);
        // The totals restart the countdown; waiting comes half a second later.
        double t = 0;
        while (!scene->chrome().countdown->isVisible() && t < 20) {
            rig.advance(0.05);
            t += 0.05;
        }
        EXPECT_NEAR(t, c.totals, 0.06);
        EXPECT_NEAR(whenState(scene, MauBinhScene::kWaiting), 0.5, 0.06);
        EXPECT_EQ(scene->chrome().countdownNumber->getString(), "15");
        EXPECT_TRUE(scene->checkCardPool());
    }
}

// A group stage: that group's cards white and face up, the others grey, another seat's shrinking
// to 0.2 with a box of its group's level; the own floating label and the level banner.
TEST_F(MauBinhResultTest, AGroupStageShowsItsCardsBoxesLabelAndBanner) {
    MauBinhScene* scene = played();
    scene->executePacket(settlement(hands(), groups()));
    rig.advance(1.5 + 3.0 + 0.3);  // into the middle group's stage
    MauBinhAvatar* ann = scene->avatarAt(1);
    for (int p = 0; p < 13; ++p) {
        const bool middle = p >= 5 && p < 10;
        EXPECT_EQ(ann->getCardatPositon(p)->getColor(),
                  middle ? engine::Color3(255, 255, 255) : engine::Color3(204, 204, 204))
            << p;
        if (middle) {
            EXPECT_FALSE(ann->getCardatPositon(p)->isFaceDown()) << p;
            EXPECT_FLOAT_EQ(ann->getCardatPositon(p)->getScale(), 0.2f) << p;
        }
    }
    // Ann's middle group: 9-9-4-4-K, two pairs (level 3), shown in display order with the pairs first.
    bool boxed = false;
    for (WSprite* box : scene->resultBoxes()) {
        if (box->isVisible() && box->getPositionY() > ann->getPositionY() - 11)
            boxed = static_cast<WSprite*>(box->getChildByTag(1))->getFrameName() == "img_txt_maubinh3.png";
    }
    EXPECT_TRUE(boxed);
    EXPECT_EQ(ann->getChangeMoney(), 0);  // -100 then +100
    // The own middle group 7-7-3-3-Q: the banner shows two pairs.
    ASSERT_NE(scene->screen().banner, nullptr);
    EXPECT_EQ(scene->screen().banner->getFrameName(), "img_level_group_maubinh3.png");
    EXPECT_EQ(scene->avatarAt(0)->getChangeMoney(), 0);
    // The totals: money labels on both seats, the balances from the final list.
    rig.advance(6.0);
    EXPECT_TRUE(scene->gainLabel(0)->isVisible());
    EXPECT_EQ(scene->gainLabel(0)->getString(), "+100");
    EXPECT_TRUE(scene->lossLabel(1)->isVisible());
    EXPECT_EQ(scene->lossLabel(1)->getString(), "-100");
    EXPECT_EQ(scene->playerAt(0)->balance, 1100u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 1100u);
}

// The display levels of the banner: a full house in the middle shows 10, three of a kind in front 11.
TEST_F(MauBinhResultTest, TheBannerRaisesAMiddleFullHouseAndFrontThrees) {
    const std::vector<StructCard> hand = {card(1, 1),  card(1, 2),  card(1, 3),  card(1, 4), card(2, 1),
                                          card(12, 1), card(12, 2), card(12, 3), card(5, 1), card(5, 2),
                                          card(9, 1),  card(9, 2),  card(9, 3)};
    MauBinhScene* scene = arranging(hand, {"ann"});
    scene->btnMainClicked();
    scene->executePacket(settlement({{kOwn, 0, hand}, {"ann", 0, kOther}}, groups()));
    rig.advance(1.5 + 3.0 + 0.1);
    EXPECT_EQ(scene->screen().banner->getFrameName(), "img_level_group_maubinh10.png");
    rig.advance(3.0);
    EXPECT_EQ(scene->screen().banner->getFrameName(), "img_level_group_maubinh11.png");
}

// The special stage turns a seat's cards up when it holds a special, or when seat 0's player is
// not playing or holds one himself; a special shows its box, a plain hand its money label.
TEST_F(MauBinhResultTest, TheSpecialStagesRule) {
    struct Case {
        uint8_t ownStatus;
        uint8_t annStatus;
        bool shown;
        const char* box;  // "" for the money label
    };
    const Case cases[] = {
        {0, 14, true, "img_txt_maubinh14.png"},
        {14, 0, true, ""},
        {0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.ownStatus) << " " << int(c.annStatus));
        MauBinhScene* scene = played();
        scene->executePacket(
            settlement(hands(c.ownStatus, c.annStatus),
                       {{49, {{kOwn, 1000, 0}, {"ann", 1000, 0}}}, {2167, {{kOwn, 1000, 0}}}}));
        rig.advance(1.6);
        EXPECT_EQ(!scene->avatarAt(1)->getCardatPositon(0)->isFaceDown(), c.shown);
        bool boxShown = false;
        for (WSprite* box : scene->resultBoxes())
            boxShown |=
                box->isVisible() && static_cast<WSprite*>(box->getChildByTag(1))->getFrameName() == c.box;
        EXPECT_EQ(boxShown, std::string(c.box) != "");
        EXPECT_EQ(scene->gainLabel(1)->isVisible(), c.shown && std::string(c.box).empty());
        if (c.ownStatus > 0)
            EXPECT_EQ(scene->screen().banner->getFrameName(), "img_level_group_maubinh14.png");
    }
}

TEST_F(MauBinhResultTest, AMisSetShowsItsBoxAndTheSweepsTheirStageBoxes) {
    MauBinhScene* scene = played();
    scene->executePacket(settlement(hands(0, 255), {{60, {{"ann", 900, -100}}},
                                                    {63, {{"ann", 800, -100}}},
                                                    {157, {{"ann", 700, -100}}},
                                                    {2167, {{"ann", 700, -300}}}}));
    EXPECT_EQ(scene->avatarAt(1)->getStatusCard(), -1);
    auto framesShown = [&] {
        std::vector<std::string> frames;
        for (WSprite* box : scene->resultBoxes()) {
            if (box->isVisible())
                frames.push_back(static_cast<WSprite*>(box->getChildByTag(1))->getFrameName());
        }
        return frames;
    };
    rig.advance(1.6);
    EXPECT_EQ(framesShown(), std::vector<std::string>{"img_txt_maubinh0.png"});
    rig.advance(3.0);  // the sweeps at 4.5 s
    EXPECT_EQ(framesShown(), std::vector<std::string>{"img_txt_maubinh_0.png"});
    EXPECT_EQ(scene->avatarAt(1)->getChangeMoney(), -200);
}

TEST_F(MauBinhResultTest, MoneyTextsTakeTheMagnitudeIn64Bits) {
    struct Case {
        int64_t change;
        const char* text;
    };
    const Case cases[] = {{0, "+0"},
                          {1500, "+1.500"},
                          {-1500, "-1.500"},
                          {INT32_MIN, "-2.147.483.648"},
                          {static_cast<int64_t>(INT32_MIN) * 5, "-10.737.418.240"},
                          {INT64_MIN, "-9.223.372.036.854.775.808"}};
    for (const Case& c : cases)
        EXPECT_EQ(MauBinhScene::moneyText(c.change), c.text);
    // Five stages of the lowest change add up on the seat.
    MauBinhScene* scene = played();
    std::vector<std::pair<unsigned, std::vector<Settled>>> lists;
    for (unsigned tag : {49u, 60u, 61u, 62u, 63u})
        lists.push_back({tag, {{"ann", 0, INT32_MIN}}});
    scene->executePacket(settlement(hands(), lists));
    rig.advance(14.0);
    EXPECT_EQ(scene->avatarAt(1)->getChangeMoney(), static_cast<int64_t>(INT32_MIN) * 5);
}

TEST_F(MauBinhResultTest, TheMoneyLabelsPlaces) {
    struct Case {
        bool seated;
        int seat;
        float dx;  // from the hand box for seat 0, else from the seat
    };
    for (const Case& c : {Case{true, 0, -60}, Case{false, 0, -30}, Case{true, 1, 0}, Case{true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.seated << " " << c.seat);
        std::vector<Player> players = {other("ann"), other("binh"), other("chi")};
        if (c.seated)
            players.insert(players.begin(), own());
        MauBinhScene* scene = enter(players);
        scene->showTextNumResult(c.seat, 2500);
        engine::Label* label = scene->gainLabel(c.seat);
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->getString(), "+2.500");
        const WSprite* box = scene->screen().handBox;
        const engine::Vec2 expected =
            c.seat == 0 ? engine::Vec2(box->getPositionX() + c.dx,
                                       box->getPositionY() + box->getContentSize().height / 2)
                        : scene->avatarAt(c.seat)->getPosition() - engine::Vec2(0, 10);
        EXPECT_EQ(label->getPosition(), expected);
        EXPECT_FLOAT_EQ(label->getScale(), 0.1f);
        rig.advance(0.25);
        EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        rig.advance(5.0);
        EXPECT_FALSE(label->isVisible());
    }
    // A wide amount is drawn 150 units wide and kept on the screen.
    MauBinhScene* scene = enter({own(), other("ann")});
    scene->showTextNumResult(1, INT64_MIN);
    rig.advance(0.3);
    engine::Label* wide = scene->lossLabel(1);
    EXPECT_NEAR(wide->getContentSize().width * wide->getScale(), 150, 0.5);
    EXPECT_LE(wide->getPositionX() + 75, scene->getVisibleSize().width + 20 + 0.5f);
}

TEST_F(MauBinhResultTest, ThePoolOfEightBoxes) {
    MauBinhScene* scene = enter({own(), other("ann")});
    for (int i = 0; i < 10; ++i)
        scene->showBoxresult(i % 2 ? -i : i, engine::Vec2(400, 240), std::to_string(i % 5));
    ASSERT_EQ(scene->resultBoxes().size(), 8u);
    for (WSprite* box : scene->resultBoxes()) {
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->getOpacity(), 188);
    }
    const auto* amount = static_cast<engine::Label*>(scene->resultBoxes()[1]->getChildByTag(2));
    EXPECT_EQ(amount->getString(), "-1");
    EXPECT_EQ(amount->getColor(), engine::Color3(42, 179, 218));
    rig.advance(3.1);
    for (WSprite* box : scene->resultBoxes())
        EXPECT_FALSE(box->isVisible());
    scene->showBoxresult(5, engine::Vec2(100, 100), "_1");
    EXPECT_EQ(scene->resultBoxes().size(), 8u);
    EXPECT_EQ(scene->resultBoxes()[0]->getPosition(), engine::Vec2(100, 90));
}

TEST_F(MauBinhResultTest, TheBannersEntrancesByLevelAndRandomChoice) {
    MauBinhScene* scene = enter({own(), other("ann")});
    for (int level : {1, 2, 3})
        EXPECT_EQ(scene->showTextGroup(level), MauBinhScene::kBannerSlide) << level;
    for (int level : {8, 9, 11, 16})
        EXPECT_EQ(scene->showTextGroup(level), MauBinhScene::kBannerPulses) << level;
    // Levels 4 to 7 draw their entrance from the seeded source: the same seed, the same choices,
    // and over many draws each of the three.
    std::vector<int> first;
    std::vector<int> again;
    engine::Random::seed(42);
    for (int i = 0; i < 30; ++i)
        first.push_back(scene->showTextGroup(4 + i % 4));
    engine::Random::seed(42);
    for (int i = 0; i < 30; ++i)
        again.push_back(scene->showTextGroup(4 + i % 4));
    EXPECT_EQ(first, again);
    for (int entrance : {MauBinhScene::kBannerSlide, MauBinhScene::kBannerJump, MauBinhScene::kBannerGrow})
        EXPECT_NE(std::find(first.begin(), first.end(), entrance), first.end()) << entrance;
    engine::Random::reset();
    // The pulses: grown to 1.2 in 0.2 s, ten pulses, then hidden.
    scene->showTextGroup(9);
    rig.advance(0.2);
    EXPECT_NEAR(scene->screen().banner->getScale(), 1.2f, 0.02f);
    rig.advance(4.1);
    EXPECT_FALSE(scene->screen().banner->isVisible());
}

// Records naming nobody at the table change nothing; a hand of other than 13 cards leaves the
// seat's cards as they are; the next game deals from a whole pool.
TEST_F(MauBinhResultTest, StrangersAndShortHandsAreSkippedAndTheNextDealHasAWholePool) {
    MauBinhScene* scene = played();
    const int before = scene->avatarAt(1)->getCardatPositon(0)->getCardNumber();
    scene->executePacket(
        settlement({{"ann", 0, {card(5, 1), card(6, 1)}}, {"nobody", 0, kOther}},
                   {{60, {{"nobody", 5, 500}, {"ann", 900, -100}}}, {2167, {{"nobody", 5, 500}}}}));
    EXPECT_EQ(scene->avatarAt(1)->getCardatPositon(0)->getCardNumber(), before);
    rig.advance(2.0);
    EXPECT_EQ(scene->seatOf("nobody"), -1);
    EXPECT_EQ(scene->avatarAt(1)->getChangeMoney(), -100);
    rig.advance(3.0);
    EXPECT_TRUE(scene->checkCardPool());
    push(scene, start({kOwn, "ann"}, unorderedHand(), 0));
    EXPECT_TRUE(scene->checkCardPool());
    EXPECT_EQ(scene->pool().size(), 52u - 26u);
    EXPECT_EQ(scene->avatarAt(1)->getCardatPositon(0)->getColor(), engine::Color3(255, 255, 255));
    push(scene, named(257, "ann"));
    EXPECT_TRUE(scene->checkCardPool());
}

}  // namespace
