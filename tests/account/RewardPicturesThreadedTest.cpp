// The reward rows' pictures through the download queue, answered by the platform from another
// thread: the placeholder while downloading, the picture when it arrives, one download for the
// cells of one reward, and a row destroyed meanwhile leaving the queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxReward.h"
#include "account/RewardItem.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "engine/support/Pictures.h"
#include "engine/support/TempFolder.h"
#include "kit/ImageDownloadManager.h"
#include "platform/ScriptedHost.h"

namespace {
StructRewardVIP offer(const std::string& code) {
    StructRewardVIP reward;
    reward.code = code;
    reward.imageUrl = "http://pictures.test/" + code + ".png";
    reward.name = "Reward " + code;
    reward.price = 25000;
    return reward;
}
}  // namespace

TEST(RewardPictures, RowsAndTheDetailBoxShowTheDownloadedPictureAndARowGoneLeavesTheQueue) {
    testsupport::TempFolder folder;
    engine::TestRig rig;
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    RewardItem* row = RewardItem::create(0, offer("r1"));
    RewardItem* gone = RewardItem::create(1, offer("r2"));
    BoxReward* box = BoxReward::create();
    for (engine::Node* node :
         {static_cast<engine::Node*>(row), static_cast<engine::Node*>(gone), static_cast<engine::Node*>(box)})
        rig.scene()->addChild(node);
    box->showItemDetail(offer("r1"));
    EXPECT_EQ(row->getPicture()->getimageNameNow(), RewardItemImg::kPlaceholder);
    EXPECT_EQ(box->getPicture()->getimageNameNow(), RewardItemImg::kPlaceholder);
    // The box's picture of r1 waits for the row's download of it.
    ASSERT_EQ(host.callsOf("preloadImageUrl").size(), 2u);
    EXPECT_EQ(
        host.callsOf("preloadImageUrl")[0].args,
        (engine::PlatformArgs{std::string("r1"), std::string("http://pictures.test/r1.png"), std::string()}));

    gone->removeFromParent();
    rig.frame();
    EXPECT_EQ(ImageDownloadManager::getInstances()->waiting().size(), 2u);

    const std::string path = folder.path() + "r1.png";
    testsupport::writePngHeader(path, 120, 120);
    ASSERT_TRUE(host.fireFromThread("callbackImageUrlDownload", {true, std::string("r1"), path}));
    ASSERT_TRUE(host.fireFromThread("callbackImageUrlDownload", {true, std::string("r2"), path}));
    rig.frame();
    EXPECT_EQ(row->getPicture()->getimageNameNow(), path);
    EXPECT_EQ(box->getPicture()->getimageNameNow(), path);
    EXPECT_TRUE(ImageDownloadManager::getInstances()->waiting().empty());
}

TEST(RewardPictures, CellsOfOneRewardShareOneDownloadAndACellGoneBeforeTheAnswerIsSkipped) {
    testsupport::TempFolder folder;
    engine::TestRig rig;
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    std::vector<RewardItem*> cells;
    for (unsigned char kind : {0, 1, 1}) {
        cells.push_back(RewardItem::create(kind, offer("CARD50")));
        rig.scene()->addChild(cells.back());
    }
    ASSERT_EQ(host.callsOf("preloadImageUrl").size(), 1u);
    for (RewardItem* cell : cells)
        EXPECT_EQ(cell->getPicture()->getimageNameNow(), RewardItemImg::kPlaceholder);
    // A table's reload frees a cell while its picture is still on the way.
    cells.back()->removeFromParent();
    cells.pop_back();
    rig.frame();
    EXPECT_EQ(ImageDownloadManager::getInstances()->waiting().size(), 2u);

    const std::string path = folder.path() + "card50.png";
    testsupport::writePngHeader(path, 120, 120);
    ASSERT_TRUE(host.fireFromThread("callbackImageUrlDownload", {true, std::string("CARD50"), path}));
    rig.frame();
    for (RewardItem* cell : cells)
        EXPECT_EQ(cell->getPicture()->getimageNameNow(), path);
    EXPECT_TRUE(ImageDownloadManager::getInstances()->waiting().empty());
    // A later cell of the reward takes the picture at once and asks nothing.
    RewardItem* later = RewardItem::create(1, offer("CARD50"));
    rig.scene()->addChild(later);
    EXPECT_EQ(later->getPicture()->getimageNameNow(), path);
    EXPECT_EQ(host.callsOf("preloadImageUrl").size(), 1u);
}
