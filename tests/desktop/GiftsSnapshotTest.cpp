// The gifts screen as the window paints it: the menu with the free-turn badge, the card box dealing,
// ready, picked and showing a prize of each kind, the list of three daily tasks, and the share box
// with a long link and in its linked form, written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/LuckyScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Drives LuckyScene on a test stage and hands it directly what it is to show: a free-turn count, a
// prize, a task list or a share link. SetUp builds the scene with the message overlay on top, the
// tests then tap or call into it, and write() lets time pass, paints the current draws and saves
// them as a PNG. The assertions cover taps, readiness of the cards and the saving of files, not
// the look of the pictures.
StructTaskInfo task(uint32_t id, const char* name, uint32_t progress, uint32_t target, uint32_t coins,
                    uint32_t gold, uint8_t state) {
    StructTaskInfo t;
    t.taskId = id;
    t.name = name;
    t.progress = progress;
    t.target = target;
    t.rewardFree = coins;
    t.rewardGold = gold;
    t.state = state;
    return t;
}

class GiftsSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setGiftCounter(3);
        user->setGiftCodeStatus(1);
        ASSERT_TRUE(snapshot.isValid());
        screen = LuckyScene::scene();
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 2000);
        screen->setFreeTurn(3);
        rig.frame();
    }
    // The delay picks the moment of an animation that is painted, as the clock moves before the
    // draws are taken. A failed assertion here returns from write() only, so the calling test goes
    // on to its next step.
    void write(const char* name, double after = 0.2) {
        rig.advance(after);
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }
    BoxLucky* cards() const { return screen->getBoxLucky(); }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    LuckyScene* screen = nullptr;
};

}  // namespace

TEST_F(GiftsSnapshot, TheMenuAndTheCardBoxFromTheDealToEachPrize) {
    write("gifts-menu.png");
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kCardItem)));
    write("gifts-cards-dealing.png", 0.45);
    ASSERT_TRUE(rig.runUntil([this] { return cards()->cardsReady(); }, 80));
    write("gifts-cards-ready.png", 0.5);
    const struct {
        const char* name;
        uint8_t item;
        uint32_t amount;
    } kPrizes[] = {{"gifts-prize-coins.png", 1, 2000},
                   {"gifts-prize-gold.png", 2, 5},
                   {"gifts-prize-item.png", 3, 1},
                   {"gifts-prize-nothing.png", 0, 0}};
    // One turn for each of the four prizes below; the three from SetUp would be one short.
    screen->setFreeTurn(4);
    for (const auto& prize : kPrizes) {
        SCOPED_TRACE(prize.name);
        // The first pass finds the cards ready from the wait above. Later passes wait here until
        // the box can be picked from again after the previous prize.
        ASSERT_TRUE(rig.runUntil([this] { return cards()->cardsReady(); }, 200));
        ASSERT_TRUE(rig.tap(cards()->getFront(1)));
        // Painted between the tap and the result, so the picked card is seen before its prize is
        // known. One such picture is enough, so the other passes skip it.
        if (prize.item == 1)
            write("gifts-cards-picked.png", 0.3);
        screen->setResultOpenCard(prize.item, prize.amount);
        write(prize.name, 0.6);
    }
}

TEST_F(GiftsSnapshot, TheTaskListOfThree) {
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kTaskItem)));
    write("gifts-tasks-waiting.png");
    // The rows cover a reward in coins, in gold and in both, with progress of 1/1, 0/1 and 4/10.
    // Task 1 is the one marked done, and the one completed below.
    screen->updateListTask({task(1, "Daily visit", 1, 1, 5000, 0, LuckyScene::kTaskDone),
                            task(2, "First win", 0, 1, 0, 5, LuckyScene::kTaskDoing),
                            task(3, "Ten wins", 4, 10, 20000, 10, LuckyScene::kTaskDoing)});
    write("gifts-tasks.png", 1.5);
    screen->completeTask("1");
    write("gifts-tasks-rewarded.png");
}

TEST_F(GiftsSnapshot, TheShareBoxWithALongLinkAndLinked) {
    std::string link = "https://pages.tablora.invalid/invite/";
    // The start of the link has 37 characters, so 83 letters follow to reach 120. The first is
    // 'l', as 37 % 26 is 11.
    while (link.size() < 120)
        link += static_cast<char>('a' + link.size() % 26);
    screen->showBoxShare(0, link, 40);
    write("gifts-share.png");
    rig.typeText(screen->getBoxShare()->getEditBox(), "brought_by1\n");
    write("gifts-share-typed.png");
    screen->showBoxShare(1, "", 101);
    write("gifts-share-linked.png");
}
