// A Sam table whose hall hangs with the connection open: the table's keep-alive goes unanswered
// and the lost-connection message shows within the keep-alive's period and five seconds, with
// nothing touched; while the hall answers, keep-alives keep the table as it is.
#include <gtest/gtest.h>

#include <string>

#include "engine/Stage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

namespace {

class TableSilence : public table_road::TableRoad {
public:
    double now() { return rig.stage().getTime(); }
    size_t keepAlivesSince(size_t after) const { return countOn(MpClientManager::kKeepAliveType, after); }
};

}  // namespace

TEST_F(TableSilence, AHallThatHangsIsFoundByTheTablesKeepAliveWithinItsPeriodAndFiveSeconds) {
    openHall(1);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(12);
    ASSERT_NE(at, nullptr) << message();
    // Two keep-alives answered: nothing shows.
    const size_t seated = hallSeen();
    ASSERT_TRUE(runUntil([&] { return keepAlivesSince(seated) == 2; }, 25 * 40));
    run(1.0);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(table(), at);

    served->server.silence(true);
    const double silentAt = now();
    const size_t before = hallSeen();
    ASSERT_TRUE(runUntil([&] { return message() == text("txt_cannot_connect"); },
                         static_cast<int>((BaseGameScene::kKeepAliveSeconds + 6) * 40)))
        << message();
    const double shownAfter = now() - silentAt;
    std::printf("[ figures  ] a silent hall at a Sam table: the loss shown %.2f s after it fell silent\n",
                shownAfter);
    EXPECT_LE(shownAfter, BaseGameScene::kKeepAliveSeconds + MpClientManager::kKeepAliveAnswerSeconds + 0.1);
    // Found by a keep-alive that went out while the hall was silent, five seconds after it.
    EXPECT_GE(shownAfter, MpClientManager::kKeepAliveAnswerSeconds);
    EXPECT_EQ(keepAlivesSince(before), 1u);
    EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Idle);
    // The OK leaves the table for the login screen.
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil([&] { return BaseScene::existing() && rig.scene() == BaseScene::existing(); }));
    EXPECT_EQ(BaseScene::existing()->getCurrentScene()->getTag(), kSceneLogin);
    served->server.silence(false);
}
