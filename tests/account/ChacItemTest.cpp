// The top-up row on the test rig: its three kinds filled from their records, the pictures by
// index and currency, the bonus badge, the prices, the exchange row's gold check, the SMS row's
// turn on the manual clock, the platform's roads through a scripted host and the toast when the
// platform has no such road, and the black-market row that only clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/ChacItem.h"
#include "engine/Audio.h"
#include "engine/NodeQuery.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "state/UserInfo.h"

namespace {

// Fills top-up rows from three sample records, then checks what they show and where a tap on them
// leads. place() puts a row into the running scene for the tests that touch it; rows read just for
// their pictures can stay outside. The outcome of a tap is read from the row's callbacks, from the
// calls recorded by the scripted host, or from TopLayer's dialog and the toast queue. UserInfo
// takes part too: its name goes along with a purchase, and its gold decides whether an exchange
// goes through.
const StructEtemetInfo kSms{"VTT", "TB 50 demo_player", "8736", 15000, 5000, 5};
// The price is in hundredths, so 1999 shows as 19.99 $; the 120000 after it is the amount bought,
// and the bonus of 0 leaves the badge hidden.
const StructVISAInfo kCard{"CARD_1", 1999, 120000, 0};
// 5000 is the price in gold, 550000 the amount it buys.
const StructXMoney kOffer{"X5K", 5000, 550000};

class ChacItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        // Installed before any row exists, so that every platform call a row makes lands in this
        // host's record.
        host = &platform::ScriptedHost::install();
        UserInfo::getInstance()->setUserName("demo_player");
        rig.scene()->addChild(TopLayer::getInstance(), 1000);
    }
    // Every placed row gets the same spot, so rows placed together overlap; the frame lets a new
    // row settle before it is touched.
    ChacItem* place(ChacItem* row) {
        row->setPosition(400, 260);
        rig.scene()->addChild(row);
        rig.frame();
        return row;
    }
    // Counts over the whole audio log, which keeps growing during a test; compare a count from
    // before the tap with one from after it.
    int clicks() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find("snd_button_clicked") != std::string::npos;
        }));
    }
    // An empty result means that no toast is waiting.
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    BoxDialog* dialog() const { return TopLayer::getInstance()->getBoxDialog(); }

    engine::TestRig rig;
    platform::ScriptedHost* host = nullptr;
};

}  // namespace

TEST_F(ChacItemTest, ThePictureNumberIsTheIndexPlusOneHeldAtFiveAndWrappingAt255) {
    // The sum is made in 8 bits before the cap: 7 gives 8, held at 5, and 254 gives 255, held at 5
    // as well, but 255 comes round to 0, which is under the cap and stays 0.
    const struct {
        unsigned char index;
        int number;
    } kCases[] = {{0, 1}, {3, 4}, {4, 5}, {7, 5}, {254, 5}, {255, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.index));
        EXPECT_EQ(ChacItem::pictureNumber(c.index), c.number);
        ChacItem* row = ChacItem::create(ChacItem::kCardFace);
        row->setExchangeInfo(ChacItem::kCoinOffer, c.index, kOffer);
        EXPECT_EQ(row->getCurrencyPicture()->getShownPicture(),
                  "img_charge_coin" + std::to_string(c.number) + ".png");
    }
}

TEST_F(ChacItemTest, EachFillShowsItsCurrencyItsAmountsAndItsBadge) {
    const struct {
        const char* what;
        std::function<void(ChacItem*)> fill;
        unsigned char kind;
        const char* picture;
        const char* icon;  // null: hidden
        const char* amount;
        // A string rather than a literal, because the SMS prices end in a currency text looked up
        // from the string table.
        std::string price;
        const char* bonus;  // null: no badge
    } kCases[] = {
        {"SMS in chips", [](ChacItem* r) { r->setEtemetInfo(1, true, kSms); }, ChacItem::kSmsRow,
         "img_charge_chip2.png", nullptr, "5.000", "15.000" + text("txt_rechac_vnd"), "+5%"},
        {"SMS in coins, no bonus",
         [](ChacItem* r) {
             // The shared record is constant, so the case changes a copy; a bonus of 0 must hide
             // the badge, not show "+0%".
             StructEtemetInfo plain = kSms;
             plain.bonus = 0;
             r->setEtemetInfo(0, false, plain);
         },
         ChacItem::kSmsRow, "img_charge_coin1.png", nullptr, "5.000", "15.000" + text("txt_rechac_vnd"),
         nullptr},
        {"card payment in chips", [](ChacItem* r) { r->setVisaInfo(4, true, kCard); }, ChacItem::kPaidRow,
         "img_charge_chip5.png", "img_task_2.png", "120.000", "19.99 $", nullptr},
        {"card payment of 5 hundredths in coins",
         [](ChacItem* r) {
             // A price under ten hundredths checks the padding: 5 has to read 0.05 $, not 0.5 $.
             StructVISAInfo cheap = kCard;
             cheap.price = 5;
             cheap.bonus = 5;
             r->setVisaInfo(2, false, cheap);
         },
         ChacItem::kPaidRow, "img_charge_coin3.png", "img_charge_coin_icon.png", "120.000", "0.05 $", "+5%"},
        {"an exchange into coins", [](ChacItem* r) { r->setExchangeInfo(1, 2, kOffer); }, ChacItem::kPaidRow,
         "img_charge_coin3.png", nullptr, "550.000", "5.000", nullptr},
        {"an exchange into chips", [](ChacItem* r) { r->setExchangeInfo(2, 7, kOffer); }, ChacItem::kPaidRow,
         "img_charge_chip5.png", nullptr, "550.000", "5.000", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the card face, even the SMS ones: the kind comes from the fill,
        // not from the face given to create().
        ChacItem* row = place(ChacItem::create(ChacItem::kCardFace));
        c.fill(row);
        EXPECT_EQ(row->getKind(), c.kind);
        EXPECT_EQ(row->getCurrencyPicture()->getShownPicture(), c.picture);
        // Only the card payment cases show this icon; the SMS and exchange fills must hide it.
        EXPECT_EQ(row->getCurrencyIcon()->isVisible(), c.icon != nullptr);
        if (c.icon) {
            EXPECT_EQ(row->getCurrencyIcon()->getShownPicture(), c.icon);
        }
        EXPECT_EQ(row->getAmountLabel()->getString(), c.amount);
        EXPECT_EQ(row->getPriceLabel()->getString(), c.price);
        EXPECT_EQ(row->getBadge()->isVisible(), c.bonus != nullptr);
        if (c.bonus) {
            EXPECT_EQ(row->getBonusLabel()->getString(), c.bonus);
        }
    }
    // The exchange row's plate carries the icon of the gold it costs; the faces by face type.
    ChacItem* offer = ChacItem::create(ChacItem::kCardFace);
    // Kind 1 gives coins and kind 2 chips, but both are paid in gold.
    offer->setExchangeInfo(1, 0, kOffer);
    EXPECT_EQ(offer->getPlateIcon()->getShownPicture(), "img_task_2.png");
    EXPECT_EQ(offer->getFace()->getShownPicture(), "img_charge_item_bg_normal.png");
    EXPECT_EQ(ChacItem::create(ChacItem::kSmsFace)->getFace()->getShownPicture(),
              "img_charge_item_bg_normal_sms.png");
}

TEST_F(ChacItemTest, AnExchangeRowHandsItsOfferOnWhenTheGoldReachesThePriceAndOffersATopUpBelowIt) {
    std::vector<std::string> exchanged;
    int topUps = 0;
    ChacItem* row = place(ChacItem::create(ChacItem::kCardFace));
    row->setExchangeInfo(ChacItem::kCoinOffer, 0, kOffer);
    row->setFuncExchange([&](StructXMoney offer) { exchanged.push_back(offer.offerId); });
    row->setFuncReChac([&] { ++topUps; });

    // The boundary itself: a balance of exactly 5000 covers the price of 5000, and 4999 below does
    // not.
    UserInfo::getInstance()->setBalanceGold(kOffer.price);
    ASSERT_TRUE(rig.tap(row->getFace()));
    EXPECT_EQ(exchanged, std::vector<std::string>{"X5K"});
    EXPECT_FALSE(dialog()->isVisible());

    UserInfo::getInstance()->setBalanceGold(kOffer.price - 1);
    ASSERT_TRUE(rig.tap(row->getFace()));
    // Still one exchange: the short balance led to the dialog instead of the callback.
    EXPECT_EQ(exchanged.size(), 1u);
    ASSERT_TRUE(dialog()->isVisible());
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ChacItem::kNotEnoughGold);
    EXPECT_EQ(dialog()->getMessageLabel()->getString(), text("txt_exchange_not_enought_chip"));
    // Button 1 of the notice leads on to the row's top-up callback.
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    EXPECT_EQ(topUps, 1);
}

TEST_F(ChacItemTest, AnSmsRowTurnsForItsTextAndTakesTapsAgainExactlySevenPointThreeSecondsLater) {
    std::vector<std::string> shown;
    int turnedBack = 0;
    ChacItem* row = place(ChacItem::create(ChacItem::kSmsFace));
    row->setEtemetInfo(0, true, kSms);
    // Joins the three texts into one string, so a single comparison covers their order as well as
    // their content.
    row->setFuncShowSyntax([&](std::string first, std::string second, std::string price) {
        shown.push_back(first + "|" + second + "|" + price);
    });
    row->setFuncRoolBack([&] { ++turnedBack; });

    ASSERT_TRUE(rig.tap(row->getFace()));
    EXPECT_EQ(shown, std::vector<std::string>{"TB 50 demo_player|8736|15.000"});
    // The face goes deaf with the tap itself, before the turn has finished, so a quick second tap
    // cannot start another turn.
    EXPECT_FALSE(row->getFace()->isTouchEnabled());
    rig.advance(0.3);
    EXPECT_TRUE(row->getBack()->isVisible());
    EXPECT_EQ(row->getBackLabel()->getString(), "8736");
    // Turned over, the back takes the tap: the platform's top-up page with both texts.
    ASSERT_TRUE(rig.tap(row->getBack()));
    const auto calls = host->callsOf("showTopUp");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(engine::platformText(calls[0].args, 0), "TB 50 demo_player");
    EXPECT_EQ(engine::platformText(calls[0].args, 1), "8736");
    // The tap on the back went to the platform alone and did not ask for the syntax again.
    EXPECT_EQ(shown.size(), 1u);

    // Back on its face after 7.15 s but still deaf until 7.3 s after the tap.
    rig.advance(7.2 - 0.3);
    EXPECT_FALSE(row->getBack()->isVisible());
    ASSERT_TRUE(rig.tap(row->getFace()));
    EXPECT_EQ(shown.size(), 1u);
    // The turn-back callback belongs to the end of the whole wait, not to the moment the face
    // shows again.
    EXPECT_EQ(turnedBack, 0);
    // Moves the clock from 7.2 s to exactly kTurnedSeconds after the tap.
    rig.advance(ChacItem::kTurnedSeconds - 7.2);
    EXPECT_EQ(turnedBack, 1);
    EXPECT_TRUE(row->getFace()->isTouchEnabled());
    ASSERT_TRUE(rig.tap(row->getFace()));
    EXPECT_EQ(shown.size(), 2u);
    // Put back on its face at once.
    row->itemUnClicked();
    rig.frame();
    // The second turn has only just begun here, so the face is back through itemUnClicked() and
    // not through the wait running out.
    EXPECT_FALSE(row->getBack()->isVisible());
    EXPECT_TRUE(row->getFace()->isTouchEnabled());
}

TEST_F(ChacItemTest, TheCardPaymentAndTheSmsBackReachThePlatformOrSayItIsNotAvailable) {
    ChacItem* card = place(ChacItem::create(ChacItem::kCardFace));
    card->setVisaInfo(0, true, kCard);
    ChacItem* sms = place(ChacItem::create(ChacItem::kSmsFace));
    sms->setEtemetInfo(0, true, kSms);
    // Kept to compare at the end, after purchases that reached the platform and ones that did not.
    const uint32_t gold = UserInfo::getInstance()->getBalanceGold();

    // The handlers are called directly, as the two rows lie on the same spot and a tap there could
    // not pick between them.
    card->itemClicked();
    const auto purchases = host->callsOf("purchaseItem");
    ASSERT_EQ(purchases.size(), 1u);
    // The platform's purchase takes the package code first, then the user name.
    EXPECT_EQ(engine::platformText(purchases[0].args, 0), "CARD_1");
    EXPECT_EQ(engine::platformText(purchases[0].args, 1), "demo_player");
    EXPECT_EQ(lastToast(), "");

    host->makeMissing("purchaseItem");
    host->makeMissing("showTopUp");
    card->itemClicked();
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));
    // Once that toast has gone, the SMS back says the same.
    rig.advance(10);
    // Both toasts carry the same text, so the queue must be empty first or the old one would pass
    // for the new.
    ASSERT_TRUE(ToastLayer::getInstance()->getQueue().empty());
    sms->sendEtemetClicked();
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));
    // Nothing is credited by the program itself.
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), gold);
}

TEST_F(ChacItemTest, ABlackMarketRowOfEachKindOnlyClicks) {
    // One flag for both callbacks across the three rows: once set, it would fail every later check
    // too.
    bool acted = false;
    const std::function<void(ChacItem*)> kFills[] = {
        [](ChacItem* r) { r->setEtemetInfo(0, true, kSms); },
        [](ChacItem* r) { r->setVisaInfo(0, true, kCard); },
        [](ChacItem* r) { r->setExchangeInfo(1, 0, kOffer); },
    };
    // Far above the offer's price of 5000, so that a lack of gold cannot be what holds the
    // exchange back.
    UserInfo::getInstance()->setBalanceGold(1000000);
    for (size_t i = 0; i < std::size(kFills); ++i) {
        SCOPED_TRACE(i);
        ChacItem* row = place(ChacItem::create(ChacItem::kCardFace));
        kFills[i](row);
        row->setIsBlackMarket(true);
        row->setFuncExchange([&](StructXMoney) { acted = true; });
        row->setFuncShowSyntax([&](std::string, std::string, std::string) { acted = true; });
        const int before = clicks();
        ASSERT_TRUE(rig.tap(row->getFace()));
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(acted);
        // An SMS row that had acted would have locked its face and begun to turn.
        EXPECT_TRUE(row->getFace()->isTouchEnabled());
        EXPECT_FALSE(row->getBack()->isVisible());
        // The next row goes to the same spot, so this one must leave or it could take the tap.
        row->removeFromParent();
    }
    // Covers the three rows together: neither the purchase nor the top-up page was asked for.
    EXPECT_TRUE(host->calls().empty());
}
