// The top-up screens' road through the hub against the game hall served in the test on the
// test's clock: the demo player signed in, the rig stepped with the hall's clock in step (what
// fell due on it, such as a top-up's balance push, sent), the hall's record of what it received.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"

namespace served_top_up {

constexpr const char* kKey = "served-top-up-road-key";
constexpr int kWait = 800;
constexpr int kFrameMillis = 25;

class ServedTopUpRoad : public hub_road::HubRoad {
public:
    ServedTopUpRoad() : HubRoad(kKey) {}

    void SetUp() override {
        HubRoad::SetUp();
        served = std::make_unique<testing_hall::ServedHall>(kKey, [this](testserver::HallSettings& s) {
            s.clock = [this] {
                return std::chrono::steady_clock::time_point(std::chrono::milliseconds(millis.load()));
            };
            if (hallAdjust)
                hallAdjust(s);
        });
        served->server.keepRecords(true);
        useHallAt(served->server.port());
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, kWait))
            << message();
        user = UserInfo::getInstance();
    }
    // One frame, the hall's clock moved with the rig's and what fell due on it sent.
    void step() {
        millis += kFrameMillis;
        served->server.post(served->hall->tick());
        quietFrame();
    }
    template <class Pred>
    bool runUntil(Pred pred, int frames = kWait) {
        for (int i = 0; i < frames && !pred(); ++i)
            step();
        return pred();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i)
            step();
    }
    size_t seen() const { return served->server.received().size(); }
    size_t countOf(uint32_t type, size_t after = 0) const {
        const std::vector<testserver::Received> all = served->server.received();
        size_t n = 0;
        for (size_t i = after; i < all.size(); ++i)
            n += all[i].type == type;
        return n;
    }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    int code() const { return TopLayer::getInstance()->getErrorCode(); }

    std::atomic<int64_t> millis{0};
    // What a fixture changes in the hall's settings before it starts (set in its constructor).
    std::function<void(testserver::HallSettings&)> hallAdjust;
    std::unique_ptr<testing_hall::ServedHall> served;
    UserInfo* user = nullptr;
};

}  // namespace served_top_up
