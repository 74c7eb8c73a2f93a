// The overlay's traffic against the game hall: the hub signed in as the demo player with the hub
// polling, the hall's log kept and its sign-in notice set, and the same seated at a Lieng table
// of the hall with the mouse, for the in-game top-up box.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "mplib/support/ConnectionFixture.h"
#include "testserver/support/ServedHall.h"

class BaseScene;
class BoxDialog;
class BoxRechacIngame;
class LiengScene;
class TopLayer;
namespace platform {
class ScriptedHost;
}

namespace overlay_hall {

constexpr const char* kKey = "overlay-hall-key";
constexpr const char* kNotice = "Welcome to the hall: tonight's tournament starts at 20:00.";
constexpr uint32_t kNoticeColour = 255128000;
std::string text(const std::string& key);

class OverlayHall : public testing_net::ConnectionFixture {
public:
    OverlayHall();

    void SetUp() override;
    bool logged(const std::string& part);
    std::string lastToast() const;

    std::mutex logMutex;
    std::vector<std::string> hallLog;
    testing_hall::ServedHall served;
    BaseScene* hub = nullptr;
    TopLayer* top = nullptr;
    platform::ScriptedHost* host = nullptr;
};

constexpr int kWait = 800;
// Room levels whose money is gold (1) and chips (2).
constexpr int kGoldRoom = 1;
constexpr int kChipRoom = 2;
// The same, seated at a Lieng table of the hall with the mouse, for the in-game top-up box.
class OverlayHallTable : public OverlayHall {
public:
    void SetUp() override;
    // The Lieng table the player sits at, or null.
    LiengScene* table();
    BoxDialog* box() const;
    bool waiting() const;
    std::string message() const;
    void typeCard(const std::string& serial, const std::string& number);
    static std::string hex32(uint32_t value);

    BoxRechacIngame* topUp = nullptr;
};

}  // namespace overlay_hall
