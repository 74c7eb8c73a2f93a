// The hub on the login screen connected to the loopback server, for the friends, mail and chat
// room tests: a marker request that tells what went out before it, and the dialog's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mplib/support/ConnectionFixture.h"
#include "shell/BaseScene.h"

class BoxDialog;

namespace social_road {

constexpr const char* kKey = "social-road-key";
// A request no server answers: once the server has it, everything queued before it went out.
constexpr uint32_t kMarker = 600;

using Tags = std::vector<int32_t>;

Tags tagsOf(const testserver::Received& message);

// The hub on the login screen, connected to the loopback server.
class SocialRoad : public testing_net::ConnectionFixture {
public:
    SocialRoad() : ConnectionFixture(2) {}

    void SetUp() override;
    template <class Screen>
    Screen* screen() const {
        return dynamic_cast<Screen*>(hub->getCurrentScene());
    }
    // Sends the marker and steps until the server has it; the messages that came before it since
    // the last marker.
    std::vector<testserver::Received> sentSinceMarker();
    std::vector<uint32_t> typesSinceMarker();
    BoxDialog* box() const;
    std::string message() const;

    BaseScene* hub = nullptr;

private:
    int m_markers = 0;
    size_t m_seen = 0;
};

}  // namespace social_road
