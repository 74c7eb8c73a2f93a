// The shop as the window paints it: the avatar grid at its top and scrolled to its last row, the
// detail box with a coin price, a gold price, a price of 0 and read-only, and the reward grids'
// cells of both kinds with the placeholder and with a downloaded picture, written to the
// snapshot folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ShopScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TableView.h"
#include "engine/TestRig.h"
#include "kit/ImageDownloadManager.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

namespace {

StructRewardVIP offer(const std::string& code, const std::string& name, uint32_t price) {
    StructRewardVIP reward;
    reward.code = code;
    reward.imageUrl = "http://pictures.test/" + code + ".png";
    reward.name = name;
    reward.price = price;
    reward.value = 50;
    return reward;
}

class ShopSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setRewardStatus(1);
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        hub->replaceScene(kSceneMain, 0, "");
    }
    ShopScene* open(const std::string& flag) {
        hub->replaceScene(kSceneShop, 0, flag);
        rig.advance(0.5);
        return static_cast<ShopScene*>(hub->getCurrentScene());
    }
    void write(const char* name) {
        // No hall answers here: the notice that none can be reached goes.
        TopLayer::getInstance()->dialogHidden(-1);
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(ShopSnapshot, TheAvatarGridAndTheDetailBoxWithEachKindOfPrice) {
    ShopScene* shop = open("pemrol");
    ASSERT_TRUE(shop->isShopShown());
    write("shop-grid.png");
    engine::TableView* table = shop->getTable();
    table->setContentOffset(table->maxContainerOffset(), false);
    write("shop-grid-last.png");

    struct Case {
        unsigned int id;
        int price;
        bool gold;
        const char* name;
    };
    const Case cases[] = {{9, 10000, false, "shop-box-coin.png"},
                          {10, 100, true, "shop-box-gold.png"},
                          {2, 0, false, "shop-box-free.png"}};
    for (const Case& c : cases) {
        shop->setItemChoosed(c.id);
        shop->showItemDetail(c.price, 30, c.gold);
        write(c.name);
    }
    // As the profile shows an item it owns: no buy button, the second one closes.
    shop->setItemChoosed(ShopScene::kFirstItem);
    shop->showItemDetail(50, 7, true);
    shop->getBoxItem()->hideButton();
    write("shop-box-read-only.png");
}

TEST_F(ShopSnapshot, RewardCellsOfBothKindsWithThePlaceholderAndWithTheirPicture) {
    ShopScene* shop = open("");
    ASSERT_FALSE(shop->isShopShown());
    shop->setListCardReward({offer("CARD20", "Viettel 20.000", 200), offer("CARD50", "MOBIPHONE 50.000", 500),
                             offer("CARD0", "Free card", 0)});
    shop->setListItemReward({offer("SHIRT", "Tablora T-shirt", 2000), offer("CUP", "Tablora cup", 800),
                             offer("CAP", "Tablora cap", 1500000)});
    shop->reloadTableView();
    write("shop-rewards-cards.png");
    // One picture arrives: both cells of it show it, the others keep the placeholder.
    ImageDownloadManager::getInstances()->downloadComplete(true, "CARD50",
                                                           TABLORA_PICTURES_DIR "/img_shop_item_2.png");
    write("shop-rewards-cards-picture.png");
    shop->btnItemClicked();
    ImageDownloadManager::getInstances()->downloadComplete(true, "CUP",
                                                           TABLORA_PICTURES_DIR "/img_shop_item_3.png");
    write("shop-rewards-items.png");
}
