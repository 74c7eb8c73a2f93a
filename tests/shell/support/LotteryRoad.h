// The lottery, tournament and invitation tests' road: the hub towards the scripted loopback
// server with waits on what the screens and the box show, and the same hub against the game hall
// served in the test on a calendar of the test's.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/Clock.h"
#include "shell/support/HubRoad.h"

class StandInScreen;
class UserInfo;
namespace testing_hall {
class ServedHall;
}

namespace lottery_road {

constexpr const char* kKey = "lottery-road-key";
// The hall's calendar starts where the client's manual clock does: seven in the morning on the
// hall's day (midnight UTC+7), before the day's draw, while bets are taken.
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kNow = engine::Clock::kManualStartSeconds;

// A value the test changes between requests and the scripted server's answers read on its thread.
template <class T>
class Shared {
public:
    explicit Shared(T value) : m_value(std::move(value)) {}
    void set(T value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    T get() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

// The hub's road to the scripted server, with waits on what the screens and the box show.
class LotteryRoad : public hub_road::HubRoad {
public:
    LotteryRoad() : HubRoad(kKey) {}

    // Quiet frames until the screen was told `call` (its last call), or the time runs out.
    bool untilCalled(StandInScreen* screen, const std::string& call);
    bool untilMessage(const std::string& wanted);
};

// The same hub against the game hall served here, on a calendar of the test's, signed in as its
// demo player.
class LotteryHall : public LotteryRoad {
public:
    LotteryHall();
    ~LotteryHall() override;

    void SetUp() override;
    // The gold the hall keeps for the account.
    uint32_t hallGold(const std::string& name) const;
    // The hall's calendar moves to the second, and the hall does what fell due (a draw).
    void moveHallTo(int64_t second);

    std::atomic<int64_t> hallNow{kNow};

    std::unique_ptr<testing_hall::ServedHall> served;
    UserInfo* user = nullptr;
};

}  // namespace lottery_road
