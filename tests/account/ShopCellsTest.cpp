// The shop's and the reward catalogue's cells and the item detail box: pictures and names by id,
// the reward cell's two forms, its cached picture and the rule that lets a reward code name a
// file, and the box's price, duration, buttons and touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxItem.h"
#include "account/RewardItem.h"
#include "account/ShopItem.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/Pictures.h"
#include "kit/ImageDownloadManager.h"
#include "kit/WXmlReader.h"
#include "platform/ScriptedHost.h"

namespace {

// Looks a caption up in the strings that SetUp has loaded, so an expectation names a key and keeps
// holding when the wording in strings.xml changes.
std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Only the code and the price matter to these tests. The code goes into the address unchanged,
// even one like "../x", so a refused file name still leaves a complete reward to download.
StructRewardVIP reward(const std::string& code, uint32_t price = 25000) {
    StructRewardVIP offer;
    offer.code = code;
    offer.imageUrl = "http://pictures.test/" + code + ".png";
    offer.name = "Reward";
    offer.price = price;
    offer.value = 50;
    return offer;
}

class ShopCells : public ::testing::Test {
protected:
    // The strings must be loaded before a test builds a cell or a box, because their captions are
    // compared with lookups in the same strings.
    void SetUp() override { WXmlReader::getInstance()->preload("strings.xml"); }
    // Returns the node it was given, with its own type, so a test can create a cell, put it in the
    // scene and keep the pointer in one expression.
    template <class T>
    T* placed(T* node) {
        rig.scene()->addChild(node);
        return node;
    }
    engine::TestRig rig;
};

}  // namespace

TEST_F(ShopCells, AShopCellShowsThePictureAndTheNameOfItsId) {
    struct Case {
        int id;
        const char* picture;
    };
    // The ids sit on the borders between the groups: 200 still gives an avatar picture, number 0,
    // 201 is the first item and counts from 1 again, 400 keeps its whole number in the name, and
    // 401 has no picture, which is reported as an empty name.
    const Case cases[] = {{1, "img_avatar_1.png"},        {15, "img_avatar_15.png"},
                          {33, "img_avatar_33.png"},      {200, "img_avatar_0.png"},
                          {201, "img_shop_item_1.png"},   {203, "img_shop_item_3.png"},
                          {400, "img_shop_item_400.png"}, {401, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ShopItem::pictureOf(c.id), c.picture);
    }
    for (int id : {15, 203}) {
        SCOPED_TRACE(id);
        ShopItem* cell = placed(ShopItem::create(id));
        EXPECT_EQ(cell->getimageNameNow(), ShopItem::kCard);
        EXPECT_EQ(cell->getPicture()->getimageNameNow(), ShopItem::pictureOf(id));
        EXPECT_EQ(cell->getNameLabel()->getString(), text("txt_shop_avatar_" + std::to_string(id)));
        // Two empty texts would also pass the comparison above, so this line makes sure that the
        // key really has a caption.
        EXPECT_FALSE(cell->getNameLabel()->getString().empty());
        // The plate hangs below the card's lower edge; hidden, the bare picture stays.
        EXPECT_LT(cell->getFooter()->getPositionY(), 0);
        EXPECT_TRUE(cell->getFooter()->isVisible());
        cell->hideFooter();
        EXPECT_FALSE(cell->getFooter()->isVisible());
        EXPECT_TRUE(cell->getPicture()->isVisible());
    }
}

TEST_F(ShopCells, ARewardCellIsHorizontalForKindZeroAndVerticalForAnyOtherWithItsPriceInGold) {
    struct Case {
        unsigned char kind;
        uint32_t price;
        const char* card;
        const char* shown;
    };
    // Kind 5 stands for the kinds beyond 1: whatever is not 0 takes the vertical card. The prices
    // cover no separator, one and two, and a price of 0 is shown as "0", not left out.
    const Case cases[] = {{0, 25000, RewardItem::kHorizontal, "25.000"},
                          {1, 0, RewardItem::kVertical, "0"},
                          {5, 1500000, RewardItem::kVertical, "1.500.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        RewardItem* cell = placed(RewardItem::create(c.kind, reward("CARD50", c.price)));
        EXPECT_EQ(cell->getimageNameNow(), c.card);
        EXPECT_EQ(cell->getPriceLabel()->getString(), c.shown);
        EXPECT_EQ(cell->getFooter()->getZOrder(), -1);
        const float footer = cell->getFooter()->getContentSize().height;
        // The horizontal card places its footer by half the footer's height, the vertical one by
        // the whole height. With a footer 60 high, for example, that is 10 - 30 = -20 against 34 -
        // 60 = -26.
        EXPECT_FLOAT_EQ(cell->getFooter()->getPositionY(), c.kind == 0 ? 10 - footer / 2 : 34 - footer);
        EXPECT_EQ(cell->getPicture()->getPosition(),
                  engine::Vec2(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
    }
}

TEST_F(ShopCells, ACodeNamesAPictureFileOnlyWhenItIsPlainAndShort) {
    struct Case {
        std::string code;
        std::string file;
    };
    // Letters of both cases, digits, "-" and "_" pass. A dot, a blank, a slash or an empty code
    // gives no file name, and the length limit lies between 64, still accepted, and 65.
    const std::vector<Case> cases = {{"CARD50", "img_CARD50.load"},
                                     {"a-b_C9", "img_a-b_C9.load"},
                                     {std::string(64, 'x'), "img_" + std::string(64, 'x') + ".load"},
                                     {std::string(65, 'x'), ""},
                                     {"../x", ""},
                                     {"a b", ""},
                                     {"a/b", ""},
                                     {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(RewardItemImg::cachedFile(c.code, RewardItem::kCachedSuffix), c.file);
    }
    // The suffix is appended as given, dot included, so the caller decides which kind of file is
    // looked for.
    EXPECT_EQ(RewardItemImg::cachedFile("CARD50", ".png"), "img_CARD50.png");
}

TEST_F(ShopCells, ACachedPictureShowsAtOnceAndAnyOtherCodeIsAskedForByItsKeyAlone) {
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    // The expected picture name carries no folder, so the writable folder has to be on the search
    // path for the file to be found by that bare name.
    engine::Files::instance().addSearchPath(rig.writableFolder());
    // The file has to exist before the cell is created, since the cell picks its picture while it
    // is being built.
    testsupport::writePngHeader(rig.writableFolder() + "img_CARD50.load", 120, 120);
    RewardItem* cached = placed(RewardItem::create(0, reward("CARD50")));
    EXPECT_EQ(cached->getPicture()->getimageNameNow(), "img_CARD50.load");
    EXPECT_TRUE(host.callsOf("preloadImageUrl").empty());

    // A picture lying where "../x" would lead is not taken: the code is only the download's key.
    testsupport::writePngHeader(rig.writableFolder() + "x.load", 120, 120);
    // Each of these codes breaks a different part of the file name rule: the path characters, the
    // blank and the length of 65. None may reach the disk, yet each still has to be downloaded.
    const std::vector<std::string> codes = {"../x", "a b", std::string(65, 'c')};
    for (const std::string& code : codes)
        placed(RewardItem::create(1, reward(code)));
    const auto asked = host.callsOf("preloadImageUrl");
    ASSERT_EQ(asked.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        // The first argument of the request is the key. It must equal the code letter for letter,
        // because the platform's answer is matched to the waiting pictures by it.
        EXPECT_EQ(engine::platformText(asked[i].args, 0), codes[i]);
        EXPECT_EQ(ImageDownloadManager::getInstances()->waiting()[i].sprite->getimageNameNow(),
                  ImageDownloadManager::kPlaceholder);
    }
}

// --- The item detail box ---

class ItemBox : public ShopCells {
protected:
    // The base SetUp runs first so that the strings are there when the box is created. The buy
    // callback only records the id, which lets a test see what the box handed on.
    void SetUp() override {
        ShopCells::SetUp();
        box = placed(BoxItem::create(3));
        box->setFuncBuyItem([this](int id) { bought.push_back(id); });
    }
    std::vector<int> bought;
    BoxItem* box = nullptr;
};

TEST_F(ItemBox, ThePriceShowsAsTheUnsignedAmountWithItsDurationAndName) {
    struct Case {
        int64_t price;
        const char* shown;
    };
    // 3,000,000,000 is above the largest int, 2,147,483,647, and arrives in the box as
    // -1,294,967,296. The box has to read it as unsigned again to show the right amount. A price
    // of 0 shows "_" without a currency.
    const Case cases[] = {{0, "_"}, {1500000, "1.500.000  Xu"}, {3000000000LL, "3.000.000.000  Xu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The hub hands the price on as the int it was given.
        box->showBox(9, static_cast<int>(static_cast<uint32_t>(c.price)), 30, false);
        EXPECT_EQ(box->getValue(BoxItem::kPrice)->getString(), c.shown);
        EXPECT_EQ(box->getValue(BoxItem::kDuration)->getString(), "30 " + text("txt_boxitem_date"));
        EXPECT_EQ(box->getValue(BoxItem::kName)->getString(), text("txt_shop_avatar_9"));
        EXPECT_EQ(box->getValue(BoxItem::kInfo)->getString(), text("txt_box_info_infomation_label"));
        // The box's picture is a cell with a picture and a footer of its own, hence the two calls.
        // Its footer stays hidden, as the box shows the name in its own field.
        EXPECT_EQ(box->getPicture()->getPicture()->getimageNameNow(), "img_avatar_9.png");
        EXPECT_FALSE(box->getPicture()->getFooter()->isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->getPosition(), engine::Vec2(0, 0));
    }
}

TEST_F(ItemBox, WhileShownItTakesEveryTouchAndOnceHiddenNone) {
    WSprite* below = placed(WSprite::create("img_btn_1.png"));
    below->setPosition(100, 100);
    below->registerTouch();
    int taps = 0;
    below->setOnTouchFunc([&] { ++taps; });
    // The sprite was added after the box, so the box needs the higher order to lie on top of it
    // and receive the tap first.
    box->setZOrder(10);
    box->showBox(9, 10000, 30, false);
    rig.frame();
    rig.tap(engine::Vec2(100, 100));
    EXPECT_EQ(taps, 0);
    rig.tap(box->getIgnoreButton());
    rig.frame();
    EXPECT_FALSE(box->isVisible());
    // Hiding also moves the box one screen width to the right, and showing it brings it back to 0,
    // 0.
    EXPECT_EQ(box->getPosition(), engine::Vec2(rig.stage().getVisibleSize().width, 0));
    rig.tap(engine::Vec2(100, 100));
    // The same point now reaches the sprite, which proves that the earlier tap was held back by
    // the box and did not simply miss.
    EXPECT_EQ(taps, 1);
}

TEST_F(ItemBox, ReadOnlyThenShownAgainHasBothButtonsTheSecondClosing) {
    // Hiding the buy button must not outlast the next showBox, which has to bring both buttons
    // back.
    box->hideButton();
    EXPECT_FALSE(box->getBuyButton()->isVisible());
    box->showBox(9, 10000, 30, false);
    EXPECT_TRUE(box->getBuyButton()->isVisible());
    EXPECT_TRUE(box->getIgnoreButton()->isVisible());
    EXPECT_EQ(box->getIgnoreButton()->getimageNameNow(), BoxItem::kClosePicture);
    // The caption is the button's child with tag 1. A missing child stays null through the cast
    // and is caught by the assertion before it is used.
    auto* caption = static_cast<engine::Label*>(box->getIgnoreButton()->getChildByTag(1));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), text("txt_setting_close"));
}

TEST_F(ItemBox, BuyHandsOnTheStoredIdWhateverTheBoxShows) {
    // The stored id and the id given to showBox differ on purpose: showBox(9) chooses the texts
    // and the picture, while buying hands on 10.
    box->setItemId(10);
    box->showBox(9, 10000, 30, false);
    EXPECT_EQ(box->getValue(BoxItem::kName)->getString(), text("txt_shop_avatar_9"));
    rig.frame();
    rig.tap(box->getBuyButton());
    EXPECT_EQ(bought, std::vector<int>{10});
    // The box stays open: its owner closes it when the purchase goes through.
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
    // Without a callback the button only clicks.
    box->setFuncBuyItem(nullptr);
    // An empty callback must be checked before it is called. The list keeping its single entry
    // shows that nothing was handed on.
    rig.tap(box->getBuyButton());
    EXPECT_EQ(bought.size(), 1u);
}
