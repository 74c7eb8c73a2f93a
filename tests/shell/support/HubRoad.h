// What the hub's end-to-end tests share: the rig, the hub on its login screen with the real
// connection manager, its worker and the resolver towards the scripted loopback server; the
// overlay's message box read as text; a bounded wait for a request the server saw; a check that
// no secret reached the log; and, in HallRoad, the same road towards the game hall program on
// free ports. Header only: only the threaded tests, which link the hall program's starter, use it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/StandInScreen.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/BerWriter.h"

namespace hub_road {

// The tags of a request the scripted server saw, in order.
inline std::vector<int32_t> tagsOf(const testserver::Received& message) {
    std::vector<int32_t> tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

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
    explicit HubRoad(std::string signingKey) : ConnectionFixture(2), m_signingKey(std::move(signingKey)) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", m_signingKey);
        WXmlReader::getInstance()->preload("strings.xml");
        host = &platform::ScriptedHost::install();
        host->answer("isNetwork", "1");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
    }

    const std::string& signingKey() const { return m_signingKey; }
    void serveOn(uint16_t port) { configuration::Config::setDeploymentValue("port", std::to_string(port)); }
    // Points the client at a hall on this machine. The hall names its game server by address:
    // the system's resolver reads it as it is.
    void useHallAt(uint16_t port) {
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        serveOn(port);
        configuration::Config::getInstance();
    }
    int screen() const { return hub->getCurrentScene() ? hub->getCurrentScene()->getTag() : -1; }
    // The current screen as that class; null when it is another.
    template <class Screen>
    Screen* shown() const {
        return dynamic_cast<Screen*>(hub->getCurrentScene());
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // Steps until the scripted server has seen a message of the type after its first `after`
    // ones; that message.
    testserver::Received awaitType(uint32_t type, size_t after = 0) { return awaitType(server, type, after); }
    // The same on another server of the test (one that keeps its records).
    testserver::Received awaitType(const testserver::TestServer& on, uint32_t type, size_t after) {
        testserver::Received found;
        EXPECT_TRUE(quietUntil(
            [&] {
                const std::vector<testserver::Received> seen = on.received();
                for (size_t i = after; i < seen.size(); ++i) {
                    if (seen[i].type == type) {
                        found = seen[i];
                        return true;
                    }
                }
                return false;
            },
            800))
            << "no message " << type;
        return found;
    }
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
                        const std::string& token, bool hideAfter) {
        TopLayer* top = TopLayer::getInstance();
        for (const ScreenCase& c : cases) {
            SCOPED_TRACE(c.what);
            hub->replaceScene(kSceneMain, 0, "");
            hub->replaceScene(c.type, 0, "lan_pham");
            quietFrames(20);
            top->dialogHidden(-1);
            if (auto* screen = dynamic_cast<StandInScreen*>(hub->getCurrentScene()))
                screen->clearCalls();
            answers.emplace(c.request, c.answer);
            const size_t before = server.received().size();
            c.press(hub->getCurrentScene());
            const testserver::Received sent = awaitType(c.request, before);
            EXPECT_EQ(tagsOf(sent), c.tags);
            EXPECT_EQ(sent.value(0), token);
            for (const auto& [tag, bytes] : c.values)
                EXPECT_EQ(sent.value(tag), bytes) << "tag " << tag;
            c.check(hub->getCurrentScene());
            answers.erase(c.request);
            if (hideAfter)
                top->dialogHidden(-1);
        }
    }
    void expectNoSecretLogged(const std::vector<std::string>& secrets) const {
        for (const std::string& line : rig.logLines()) {
            for (const std::string& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    platform::ScriptedHost* host = nullptr;
    BaseScene* hub = nullptr;

private:
    std::string m_signingKey;
};

// The road towards the game hall program: its own accounts, signature check and log.
class HallRoad : public HubRoad {
public:
    HallRoad(std::string signingKey, std::vector<std::string> options)
        : HubRoad(std::move(signingKey)), m_options(std::move(options)) {}

    void SetUp() override {
        HubRoad::SetUp();
        keyFile = rig.writableFolder() + "signing.key";
        ASSERT_TRUE(engine::Files::writeAll(keyFile, signingKey(), 0600));
        startHall();
        ASSERT_FALSE(HasFatalFailure());
        demoPassword = hall->demoPassword();
        useHallAt(hall->lobbyPort());
    }
    // Starts the hall over the data folder (again, after a stop: it keeps what it stored) and
    // points the client at its new port; `more` options follow the road's own.
    void startHall(const std::string& folder = "hall", const std::vector<std::string>& more = {}) {
        std::vector<std::string> options = m_options;
        options.insert(options.end(), more.begin(), more.end());
        hall = std::make_unique<testing_hall::HallProcess>(TABLORA_TESTSERVER_PROGRAM,
                                                           rig.writableFolder() + folder, keyFile, options);
        ASSERT_TRUE(hall->started()) << hall->errors();
        serveOn(hall->lobbyPort());
    }
    // Stops the hall; its log.
    std::string hallLog() {
        std::string log;
        hall->stop(&log);
        return log;
    }

    std::string keyFile;
    std::unique_ptr<testing_hall::HallProcess> hall;
    std::string demoPassword;

private:
    std::vector<std::string> m_options;
};

}  // namespace hub_road
