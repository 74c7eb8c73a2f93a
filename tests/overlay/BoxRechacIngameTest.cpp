// The in-game top-up box through the mouse: the card checks in their order, the longest card
// number, the operator choice, closing; the offer list (empty, and longer than 255 offers laid out
// in order) and confirming an offer with and without the overlay's exchange action.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "account/ChacItem.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/ToastLayer.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;

namespace {

// Expected toasts are looked up in the reader that SetUp fills from strings.xml, so the tests
// compare the text shown and not its key.
std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Drives the box with typed text and mouse taps and records what leaves it: accepted cards land in
// handed, confirmed offers in exchanged. Both callbacks are set on the box taken from the
// inherited overlay, so a test opens a page, acts on it and then reads the two lists. An action
// that must send nothing is checked by a list that has not grown.
class BoxRechacIngameTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        topUp = top->getBoxRechacInGame();
        topUp->setFuncRechacInGame([this](std::string telco, std::string serial, std::string number) {
            handed.emplace_back(telco, serial, number);
        });
        topUp->setFuncExchange([this](std::string id) { exchanged.push_back(id); });
        // Gold for every offer of the tests; a row checks it before it asks to confirm.
        UserInfo::getInstance()->setBalanceGold(1000000);
    }
    // The page is chosen before the overlay shows the box; the frame that follows lets it take its
    // place before a tap.
    void openCardPage() {
        topUp->showNodeRechargeGold();
        top->showRechacInGame();
        rig.frame();
    }
    // Offer i has the id "X" + i and the amounts 100000 + i and 1000 + i, so a row or a message
    // can be traced back to its index. The dearest offer of the tests, 100299 at index 299, stays
    // below the gold set in SetUp.
    void openOffers(size_t count) {
        std::vector<StructXMoney> offers;
        for (size_t i = 0; i < count; ++i)
            offers.push_back({"X" + std::to_string(i), uint32_t(100000 + i), uint32_t(1000 + i)});
        // The list is set before the items are shown, so a second call shows its own offers and
        // not those of the call before.
        topUp->showNodeRechargeXu();
        topUp->setListExchangeRubToCoin(offers);
        topUp->showExchangeItems();
        top->showRechacInGame();
        rig.advance(0.2);
    }
    // Typing through the rig, instead of setting the text, keeps the fields' own limits in play;
    // the fifteen-digit test depends on that.
    void typeCard(const std::string& serial, const std::string& number) {
        rig.typeText(topUp->getSerialField(), serial);
        rig.typeText(topUp->getNumberField(), number);
    }
    // Reads the back of the queue; with no toast yet the empty string matches no refusal text.
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    // Returns the rows in the order of the container's children, which the tests take as offer
    // order. The cast is unchecked, so the container may hold nothing but ChacItem nodes.
    std::vector<ChacItem*> rows() const {
        std::vector<ChacItem*> found;
        for (engine::Node* child : topUp->getOfferView()->getContainer()->getChildren())
            found.push_back(static_cast<ChacItem*>(child));
        return found;
    }
    static std::string iconOf(const ChacItem* row) { return row->getCurrencyPicture()->getShownPicture(); }

    BoxRechacIngame* topUp = nullptr;
    // Telco, serial and number in the callback's order, so std::get<0> is the operator.
    std::vector<std::tuple<std::string, std::string, std::string>> handed;
    std::vector<std::string> exchanged;
};

}  // namespace

TEST_F(BoxRechacIngameTest, TheCardChecksStopAtTheFirstFailureAndKeepWhatWasTyped) {
    struct Case {
        const char* serial;
        const char* number;
        const char* refusal;
    };
    // The rows pin both order and limits. In the first, serial and number are both seven
    // characters long and the serial is the one refused. An eight-character serial passes, which
    // lets the seven-digit number fail on length. "1234567A" and "-1234567" are long enough and
    // fail on a character that is not a digit.
    const Case kCases[] = {
        {"1234567", "7654321", "txt_charge_serial_number_invalid"},
        {"", "", "txt_charge_serial_number_invalid"},
        {"SER12345", "7654321", "txt_charge_card_number_invalid"},
        {"SER12345", "1234567A", "txt_charge_card_number_invalid2"},
        {"SER12345", "-1234567", "txt_charge_card_number_invalid2"},
    };
    openCardPage();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.serial) + " / " + c.number);
        // A refusal leaves the typed text in place, so each row has to clear the fields first.
        topUp->resetEdittext();
        typeCard(c.serial, c.number);
        ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
        EXPECT_EQ(lastToast(), text(c.refusal));
        EXPECT_EQ(topUp->getSerialField()->getText(), c.serial);
        EXPECT_EQ(topUp->getNumberField()->getText(), c.number);
        EXPECT_TRUE(topUp->isVisible());
    }
    EXPECT_TRUE(handed.empty());
}

TEST_F(BoxRechacIngameTest, AGoodCardGoesOnWithTheChosenOperatorAndEmptiesTheFields) {
    openCardPage();
    // Fifteen digits are taken; the sixteenth is not.
    typeCard("SER-ABCD-1234", "1234567890123456");
    EXPECT_EQ(topUp->getNumberField()->getText(), "123456789012345");
    ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
    ASSERT_EQ(handed.size(), 1u);
    // No operator has been tapped yet, so VTT is the box's default.
    EXPECT_EQ(handed[0], std::make_tuple("VTT", "SER-ABCD-1234", "123456789012345"));
    EXPECT_EQ(topUp->getSerialField()->getText(), "");
    EXPECT_EQ(topUp->getNumberField()->getText(), "");
    // The box leaves closing to the overlay's request.
    EXPECT_TRUE(topUp->isVisible());

    // The third operator's caption chooses it as its button does; the choice survives closing.
    ASSERT_TRUE(rig.tap(topUp->getOperator(2)->getChildByTag(BoxRechacIngame::kCaptionTag)));
    // Checking all the operators, and not just the third, shows that the earlier choice lost both
    // its mark and its yellow caption.
    for (int i = 0; i < BoxRechacIngame::kOperatorCount; ++i) {
        engine::Node* choice = topUp->getOperator(i);
        EXPECT_EQ(choice->getChildByTag(BoxRechacIngame::kMarkTag)->isVisible(), i == 2);
        EXPECT_EQ(choice->getChildByTag(BoxRechacIngame::kCaptionTag)->getColor(),
                  i == 2 ? engine::Color3(255, 255, 0) : engine::Color3(255, 255, 255));
    }
    typeCard("SER12345", "87654321");
    ASSERT_TRUE(rig.tap(topUp->getIgnoreButton()));
    EXPECT_FALSE(topUp->isVisible());
    // Closing also moves the box to x = 800, the place where a page that is not shown stands.
    EXPECT_EQ(topUp->getPosition(), engine::Vec2(800, 0));
    EXPECT_EQ(topUp->getSerialField()->getText(), "");
    openCardPage();
    ASSERT_TRUE(rig.tap(topUp->getOperator(1)));
    typeCard("SER12345", "87654321");
    ASSERT_TRUE(rig.tap(topUp->getAgreeButton()));
    // Two in total: the valid card typed before the ignore button was tapped was dropped, not
    // handed over.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(std::get<0>(handed[1]), "VMS");
}

TEST_F(BoxRechacIngameTest, EachPageShowsAloneAndAVisibleBoxTakesEveryTouch) {
    openCardPage();
    EXPECT_EQ(topUp->getNodeRechargeGold()->getPosition(), engine::Vec2());
    EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2(800, 0));
    openOffers(2);
    EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2());
    engine::Touch touch;
    // Called directly and without an event, so the answer can depend only on the box: true while
    // it shows, false once closed.
    EXPECT_TRUE(topUp->onTouchBegan(&touch, nullptr));
    ASSERT_TRUE(rig.tap(topUp->getCloseButton()));
    EXPECT_FALSE(topUp->isVisible());
    EXPECT_FALSE(topUp->onTouchBegan(&touch, nullptr));
}

TEST_F(BoxRechacIngameTest, AnEmptyOfferListLeavesAnEmptyView) {
    // Three offers come first, so the empty list has to remove rows that are already there.
    openOffers(3);
    openOffers(0);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(topUp->getOfferView()->getContentSize().width, 0);
    EXPECT_TRUE(topUp->isVisible());
}

TEST_F(BoxRechacIngameTest, MoreThan255OffersAreLaidOutInOrderWithoutTheIndexWrapping) {
    openOffers(300);
    const std::vector<ChacItem*> laid = rows();
    ASSERT_EQ(laid.size(), 300u);
    // 0.7 * 145 * 1.2 = 121.8 between neighbours. The first row stands at 50.75 + 10 = 60.75, the
    // second at 182.55.
    const float step = 0.7f * 145 * 1.2f;
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laid[i]->getOffer().offerId, "X" + std::to_string(i));
        EXPECT_FLOAT_EQ(laid[i]->getPositionX(), 0.7f * 145 / 2 + step * float(i) + 10);
        EXPECT_EQ(laid[i]->getScale(), 0.7f);
    }
    EXPECT_EQ(iconOf(laid[0]), "img_charge_coin1.png");
    EXPECT_EQ(iconOf(laid[4]), "img_charge_coin5.png");
    // Offers 4 and 254 are 250 apart and share a picture, so the cycle is still intact just below
    // the limit.
    EXPECT_EQ(iconOf(laid[254]), "img_charge_coin5.png");
    // The index held at 255 gives the picture of 255, on every offer from there on.
    EXPECT_EQ(iconOf(laid[255]), "img_charge_coin0.png");
    // In eight bits 256 would wrap to 0 and show coin1 as the first offer does; coin0 tells a held
    // index from a wrapped one.
    EXPECT_EQ(iconOf(laid[256]), "img_charge_coin0.png");
    EXPECT_FLOAT_EQ(topUp->getOfferView()->getContentSize().width, 145 * 300 * 1.2f * 0.7f);
    EXPECT_EQ(topUp->getOfferView()->getContentOffset().x, 0);
}

TEST_F(BoxRechacIngameTest, PickingAnOfferAsksToConfirmAndOkHandsItsIdOn) {
    openOffers(3);
    ASSERT_TRUE(rig.tap(rows()[1]));
    EXPECT_FALSE(topUp->isVisible());
    EXPECT_EQ(topUp->getPosition(), engine::Vec2(800, 0));
    // Offer 1 carries 100001 and 1001; the message groups the thousands with dots.
    EXPECT_EQ(message(), "Exchange 100.001 gold for 1.001 coins?");
    // The pick alone sends nothing; the id goes out only on OK, which is button 1 of the message.
    // Button 2 is Cancel.
    EXPECT_TRUE(exchanged.empty());
    press(1);
    EXPECT_EQ(exchanged, std::vector<std::string>{"X1"});
    EXPECT_FALSE(topUp->isVisible());

    // Cancel sends nothing; without the exchange action OK sends nothing either.
    openOffers(3);
    ASSERT_TRUE(rig.tap(rows()[0]));
    press(2);
    topUp->setFuncExchange(nullptr);
    openOffers(3);
    ASSERT_TRUE(rig.tap(rows()[2]));
    press(1);
    // One check covers both cases above: X0 was cancelled, and X2 was confirmed with no action
    // set.
    EXPECT_EQ(exchanged, std::vector<std::string>{"X1"});
    EXPECT_FALSE(topUp->isVisible());
}

TEST_F(BoxRechacIngameTest, DraggingTheListBringsLaterOffersUnderTheMouse) {
    openOffers(8);
    engine::ScrollView* view = topUp->getOfferView();
    // The last of eight rows has its centre at 60.75 + 7 * 121.8 = 913.35, outside the view until
    // the list moves. Without this check the drag would prove nothing.
    EXPECT_FALSE(view->isNodeVisible(rows()[7]));
    const engine::Vec2 middle = view->convertToWorldSpace(engine::Vec2(400, 100));
    rig.drag(middle, middle - engine::Vec2(350, 0), 10);
    // Time for the list to come to rest, so that the offset is read, and the row tapped, after any
    // movement that follows the release.
    rig.advance(1.0);
    EXPECT_LT(view->getContentOffset().x, 0);
    EXPECT_GE(view->getContentOffset().x, view->minContainerOffset().x);
    ASSERT_TRUE(view->isNodeVisible(rows()[7]));
    ASSERT_TRUE(rig.tap(rows()[7]));
    press(1);
    EXPECT_EQ(exchanged, std::vector<std::string>{"X7"});
}
