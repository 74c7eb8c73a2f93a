// One frame of the Tai Xiu board as a person's window runs it, the engine's step and the
// off-screen paint, with 1,000 chips on the table and 200 in flight, beside the home screen's
// frame measured the same way in the same run (compare the medians).
#include <benchmark/benchmark.h>

#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "mplib/MpViews.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/dice/TaiXiuScene.h"

namespace {

void prepare(engine::TestRig&) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setBalanceFree(1000000);
    UserInfo::getInstance()->setBalanceGold(20000);
}

// Others' bets on every area in turn, `count` codes.
void othersBet(TaiXiuScene* table, int count, int from) {
    std::vector<int> codes;
    for (int i = from; i < from + count; ++i) {
        const int type = 1 + i % 7;
        codes.push_back(static_cast<int>(taixiu::codeOf({type, (i / 7) % taixiu::buttonCount(type)})));
    }
    MpBetMoneyTaiXiuNotifyMessage m;
    m.setBalance(codes);
    m.setCounterPlayer(40);
    m.setTotalBalance(9876543);
    table->executeBetMySelf(m);
}

// A new period with 1,000 chips landed and 200 leaving for their areas.
void fillBoard(engine::TestRig& rig, TaiXiuScene* table) {
    MpStartGameSicboNotifyMessage start;
    start.setTime(30);
    table->excuteStartGame(start);
    othersBet(table, 1000, 0);
    rig.advance(1.0);
    othersBet(table, 200, 1000);
    rig.frame();
}

void BM_HomeScreenFrame(benchmark::State& state) {
    engine::TestRig rig(TABLORA_RESOURCES_DIR);
    prepare(rig);
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    hub->replaceScene(kSceneMain, 0, "");
    static_cast<MainScene*>(hub->getCurrentScene())->setListGame({12, 16, 15, 11, 1, 14, 55});
    rig.frame();
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());  // the pictures and letters are made once, outside the timing
    for (auto _ : state) {
        rig.frame();
        snapshot.paint(rig.draws());
    }
    state.counters["items"] = static_cast<double>(rig.draws().size());
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TaiXiuBoardFrame(benchmark::State& state) {
    engine::TestRig rig(TABLORA_RESOURCES_DIR);
    prepare(rig);
    UserInfo::getInstance()->setRoomLevel(1);
    engine::Log::setSilenced(true);
    TaiXiuScene* table = TaiXiuScene::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    fillBoard(rig, table);
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());
    int frames = 0;
    size_t chips = 0;
    for (auto _ : state) {
        // The flights last 0.8 s (32 frames): before they end the board is filled again.
        if (++frames == 30) {
            state.PauseTiming();
            fillBoard(rig, table);
            frames = 0;
            state.ResumeTiming();
        }
        rig.frame();
        snapshot.paint(rig.draws());
        chips = table->chipsOnTable().size();
    }
    engine::Log::setSilenced(false);
    state.counters["chips"] = static_cast<double>(chips);
    state.counters["items"] = static_cast<double>(rig.draws().size());
}
BENCHMARK(BM_TaiXiuBoardFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
