// The lucky card box on the test rig's clock: the deal and when the cards take touches, a pick and
// its turn, the flip to each kind of prize with the balance it raises (held at the 32-bit top),
// the redeal while turns remain, the free-turn setter's flag, calls ignored while the box runs an
// action, and the close on a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "account/BoxLucky.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"

namespace {

class BoxLuckyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        user = UserInfo::getInstance();
        user->setBalanceFree(1000);
        user->setBalanceGold(20);
        box = BoxLucky::create();
        box->funcOpenCard = [this] { ++draws; };
        box->setFuncCallBack([this] { ++afterPicks; });
        rig.scene()->addChild(box);
        box->setVisible(false, false);
        rig.frame();
    }
    // Shows the box with the turns and waits for the dealt cards.
    void open(int turns) {
        box->setFreeTurn(turns);
        user->setGiftCounter(static_cast<uint32_t>(turns));
        box->setVisible(true, true);
        ASSERT_TRUE(rig.runUntil([this] { return box->cardsReady(); }, 80));
    }
    // Picks the card by touch, and the server's prize comes back.
    void pickAndWin(int card, uint8_t item, uint32_t amount) {
        ASSERT_TRUE(rig.tap(box->getFront(card)));
        rig.frame();
        box->setItemIdResult(item, amount);
        rig.advance(0.5);
    }
    std::string title() const { return box->getTitle()->getimageNameNow(); }
    // A touch at the node's centre whether or not it takes it.
    void touchAt(engine::Node* node) { rig.tap(node->getParent()->convertToWorldSpace(node->getPosition())); }
    int clicks() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find("snd_button_clicked") != std::string::npos;
        }));
    }

    engine::TestRig rig;
    UserInfo* user = nullptr;
    BoxLucky* box = nullptr;
    int draws = 0;
    int afterPicks = 0;
};

}  // namespace

TEST_F(BoxLuckyTest, TheCardsTakeTouchesHalfASecondAfterTheDealStarts) {
    box->setFreeTurn(3);
    box->setVisible(true, true);
    EXPECT_TRUE(box->isVisible());
    // The dialog slides in for 0.18 s, then the deal starts.
    rig.advance(0.18 + 0.45);
    EXPECT_FALSE(box->cardsReady());
    touchAt(box->getFront(0));
    EXPECT_EQ(draws, 0);
    rig.advance(0.1);
    EXPECT_TRUE(box->cardsReady());
    ASSERT_TRUE(rig.tap(box->getFront(2)));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(box->getPickedCard(), 2);
    // Picked: the cards and the close button are locked until the prize comes.
    EXPECT_FALSE(box->cardsReady());
    EXPECT_FALSE(box->getCloseButton()->isTouchEnabled());
    rig.advance(0.5);
    EXPECT_EQ(box->getFront(0)->getimageNameNow(), "img_lucky_card_1_0.png");
    EXPECT_EQ(box->getFront(2)->getimageNameNow(), "img_lucky_card_3.png");
    // The backs that dealt the cards have gone up and out.
    for (int i = 0; i < BoxLucky::kCards; ++i) {
        EXPECT_EQ(box->getBack(i)->getPosition(), engine::Vec2(BoxLucky::kCardXs[i], BoxLucky::kCardY + 50))
            << i;
        EXPECT_EQ(box->getBack(i)->getOpacity(), 0) << i;
    }
}

TEST_F(BoxLuckyTest, APickCountsATurnAndTheCardsComeAgainWhileTurnsRemain) {
    const struct {
        int turns;
        bool dealtAgain;
    } kCases[] = {{1, false}, {2, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.turns);
        open(c.turns);
        afterPicks = 0;
        pickAndWin(1, BoxLucky::kCoins, 500);
        EXPECT_EQ(box->getTurnsLabel()->getString(), std::to_string(c.turns - 1));
        EXPECT_EQ(user->getGiftCounter(), static_cast<uint32_t>(c.turns - 1));
        EXPECT_EQ(afterPicks, 1);
        EXPECT_TRUE(box->getCloseButton()->isTouchEnabled());
        // Just before the 3 s the prize still shows; after them the cards are dealt again or
        // the result stays.
        rig.advance(BoxLucky::kRedealDelay - 0.6);
        EXPECT_EQ(box->getPrizePicture()->getParent(), box->getFront(1));
        rig.advance(0.2 + 0.18 + BoxLucky::kDealSeconds + 0.1);
        EXPECT_EQ(box->cardsReady(), c.dealtAgain);
        EXPECT_EQ(box->getPrizePicture()->getParent() == nullptr, c.dealtAgain);
        EXPECT_EQ(title(), c.dealtAgain ? "txt_lucky_1.png" : "txt_lucky_3.png");
        box->setVisible(false, false);
        rig.frame();
    }
}

TEST_F(BoxLuckyTest, EachPrizeShowsItsPictureAndAmountAndOnlyCoinsAndGoldRaiseABalance) {
    constexpr uint32_t kTop = 4294967295u;
    const struct {
        const char* what;
        uint8_t item;
        uint32_t amount;
        uint32_t coinsBefore;
        uint32_t coins;
        uint32_t gold;
        bool label;
        const char* title;
    } kCases[] = {
        {"coins", 1, 2000, 1000, 3000, 20, true, "txt_lucky_3.png"},
        {"gold", 2, 5, 1000, 1000, 25, true, "txt_lucky_3.png"},
        {"an item", 3, 500, 1000, 1000, 20, true, "txt_lucky_2.png"},
        {"nothing", 0, 0, 1000, 1000, 20, false, "txt_lucky_2.png"},
        // The balance holds at the top instead of wrapping round to a few coins.
        {"coins at the top", 1, 2000, kTop - 500, kTop, 20, true, "txt_lucky_3.png"},
        {"coins to the top", 1, 500, kTop - 500, kTop, 20, true, "txt_lucky_3.png"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        user->setBalanceFree(c.coinsBefore);
        user->setBalanceGold(20);
        open(1);
        pickAndWin(0, c.item, c.amount);
        EXPECT_EQ(box->getPrizePicture()->getimageNameNow(),
                  "img_lucky_item_" + std::to_string(c.item) + ".png");
        EXPECT_EQ(box->getPrizePicture()->getParent(), box->getFront(0));
        EXPECT_EQ(box->getPrizeLabel()->isVisible(), c.label);
        EXPECT_EQ(box->getPrizeLabel()->getString(), "+" + std::to_string(c.amount));
        EXPECT_EQ(user->getBalanceFree(), c.coins);
        EXPECT_EQ(user->getBalanceGold(), c.gold);
        EXPECT_EQ(title(), c.title);
        // The card has turned over: its prize, mirrored on it, reads the right way round.
        EXPECT_FLOAT_EQ(box->getFront(0)->getRotation3D().y, 180);
        EXPECT_FLOAT_EQ(box->getPrizePicture()->getScaleX(), -1);
        box->setVisible(false, false);
        rig.frame();
    }
}

TEST_F(BoxLuckyTest, TheFreeTurnFlagAndAPickWithoutATurn) {
    for (const auto& [turns, first] : {std::pair{3, true}, {1, true}, {0, false}, {-1, false}}) {
        SCOPED_TRACE(turns);
        box->setFreeTurn(turns);
        EXPECT_EQ(box->getFirstRule(), first);
        EXPECT_EQ(box->getTotalRule(), turns);
        EXPECT_EQ(box->getTurnsLabel()->getString(), std::to_string(turns));
    }
    open(0);
    const int before = clicks();
    ASSERT_TRUE(rig.tap(box->getFront(1)));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(afterPicks, 0);
    EXPECT_TRUE(box->cardsReady());
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(BoxLuckyTest, ACallWhileTheBoxRunsAnActionIsIgnored) {
    // A hide under way: the show that follows at once does nothing.
    open(2);
    box->setVisible(false, true);
    rig.frame();
    box->setVisible(true, true);
    rig.advance(0.5);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FLOAT_EQ(box->getPositionY(), rig.stage().getVisibleSize().height);

    // The 3 s before the redeal: the close button's hide is ignored.
    open(2);
    pickAndWin(2, BoxLucky::kGold, 5);
    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    rig.advance(0.5);
    EXPECT_TRUE(box->isVisible());
    rig.advance(BoxLucky::kRedealDelay);
    EXPECT_TRUE(box->cardsReady());
    // Once the box runs nothing, it closes.
    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    rig.advance(0.5);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(BoxLuckyTest, ARefusedDrawClosesTheBoxAndKeepsTheTurnItCounted) {
    open(3);
    ASSERT_TRUE(rig.tap(box->getFront(0)));
    rig.advance(0.4);
    box->stopRule();
    rig.advance(0.5);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getTotalRule(), 2);
    EXPECT_EQ(user->getGiftCounter(), 2u);
    // Opened again, it deals afresh.
    box->setVisible(true, true);
    ASSERT_TRUE(rig.runUntil([this] { return box->cardsReady(); }, 80));
    EXPECT_EQ(box->getFront(1)->getimageNameNow(), "img_lucky_card_2.png");
    EXPECT_EQ(title(), "txt_lucky_1.png");
}
