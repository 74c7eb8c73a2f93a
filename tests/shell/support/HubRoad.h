// What the hub's end-to-end tests share: the rig, the hub on its login screen with the real
// connection manager, its worker and the resolver towards the scripted loopback server; the
// overlay's message box read as text; a bounded wait for a request the server saw; a check that
// no secret reached the log; and, in HallRoad, the same road towards the game hall program on
// free ports. Only the threaded tests, which link the hall program's starter, use it; the bodies
// live in the hub road's support library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mplib/support/ConnectionFixture.h"
#include "shell/SceneType.h"

class BaseScene;
class BoxDialog;
namespace engine {
class Node;
}
namespace platform {
class ScriptedHost;
}
namespace testing_hall {
class HallProcess;
}

namespace hub_road {

// The tags of a request the scripted server saw, in order.
std::vector<int32_t> tagsOf(const testserver::Received& message);

// How often the hall program's log shows a request of the type coming in.
int requestsIn(const std::string& log, int type);

// A screen's record (a stand-in's, or a screen that keeps the hub's calls) as one text, each call
// ended by ";".
template <class Screen>
std::string calledText(const Screen* screen) {
    std::string all;
    for (const std::string& call : screen->calls())
        all += call + ";";
    return all;
}

class HubRoad : public testing_net::ConnectionFixture {
public:
    // `signingKey`: the key the client signs with (and the hall checks, in HallRoad).
    explicit HubRoad(std::string signingKey);
    ~HubRoad() override;

    void SetUp() override;

    const std::string& signingKey() const { return m_signingKey; }
    void serveOn(uint16_t port);
    // Points the client at a hall on this machine. The hall names its game server by address:
    // the system's resolver reads it as it is.
    void useHallAt(uint16_t port);
    int screen() const;
    // The hub's current screen.
    engine::Node* currentScreen() const;
    // The current screen as that class; null when it is another.
    template <class Screen>
    Screen* shown() const {
        return dynamic_cast<Screen*>(currentScreen());
    }
    BoxDialog* box() const;
    std::string message() const;
    static std::string text(const std::string& key);
    // Steps until the scripted server has seen a message of the type after its first `after`
    // ones; that message.
    testserver::Received awaitType(uint32_t type, size_t after = 0) { return awaitType(server, type, after); }
    // The same on another server of the test (one that keeps its records).
    testserver::Received awaitType(const testserver::TestServer& on, uint32_t type, size_t after);
    // One screen callback's road against the scripted server: the screen opened from the main
    // screen (what opening it asked for answered), the callback pressed, the request it sent with
    // its tags in order and the token first, then the effect of `answer`.
    struct ScreenCase {
        const char* what;
        SceneType type;
        std::function<void(engine::Node*)> press;
        uint32_t request;
        std::vector<int32_t> tags;
        std::map<int32_t, std::string> values;
        testserver::Packet answer;
        std::function<void(engine::Node*)> check;
    };
    // `answers`: what the test's responders answer by request type; `hideAfter` closes the
    // message box after each case.
    void runScreenCases(const std::vector<ScreenCase>& cases, std::map<uint32_t, testserver::Packet>& answers,
                        const std::string& token, bool hideAfter);
    void expectNoSecretLogged(const std::vector<std::string>& secrets) const;

    platform::ScriptedHost* host = nullptr;
    BaseScene* hub = nullptr;

private:
    std::string m_signingKey;
};

// The road towards the game hall program: its own accounts, signature check and log.
class HallRoad : public HubRoad {
public:
    HallRoad(std::string signingKey, std::vector<std::string> options);
    ~HallRoad() override;

    void SetUp() override;
    // Starts the hall over the data folder (again, after a stop: it keeps what it stored) and
    // points the client at its new port; `more` options follow the road's own.
    void startHall(const std::string& folder = "hall", const std::vector<std::string>& more = {});
    // Stops the hall; its log.
    std::string hallLog();

    std::string keyFile;
    std::unique_ptr<testing_hall::HallProcess> hall;
    std::string demoPassword;

private:
    std::vector<std::string> m_options;
};

}  // namespace hub_road
