// The hub's end-to-end road: the hub set up on its login screen, the waits on the scripted server,
// the screen cases and the road towards the game hall program.
#include "shell/support/HubRoad.h"

#include <sstream>

#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/StandInScreen.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/StandInJournal.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "testserver/support/HallProcess.h"

namespace hub_road {

// Drives the client hub end to end in tests, against the scripted server or, through HallRoad,
// against a hall run as its own process. HubRoad's SetUp puts the hub on the stage and waits for
// the background workers; later waits step quiet frames until a server's records show the expected
// request, and the checks read the screen, the message box or the log. HallRoad's SetUp builds on
// that: it writes the key file, starts the hall and last points the configuration at the hall's
// port, which is known only once the hall runs.
std::vector<int32_t> tagsOf(const testserver::Received& message) {
    std::vector<int32_t> tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

HubRoad::HubRoad(std::string signingKey) : ConnectionFixture(2), m_signingKey(std::move(signingKey)) {}

HubRoad::~HubRoad() = default;

void HubRoad::SetUp() {
    ConnectionFixture::SetUp();
    // The signing key and the scripted host's answer go in before the hub and the connection
    // manager are first asked for, so that both start with them in place.
    configuration::Config::setDeploymentValue("signing_key", m_signingKey);
    WXmlReader::getInstance()->preload("strings.xml");
    host = &platform::ScriptedHost::install();
    host->answer("isNetwork", "1");
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    MpClientManager::getInstance();
    // Two waiters are expected here, the connection's worker and the resolver; the first frame
    // runs only once both are idle.
    ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    rig.frame();
}

void HubRoad::serveOn(uint16_t port) {
    configuration::Config::setDeploymentValue("port", std::to_string(port));
}

void HubRoad::useHallAt(uint16_t port) {
    // The old configuration goes first, so that the getInstance() at the end builds a new one from
    // the host and port set in between.
    configuration::Config::destroyInstance();
    configuration::Config::setLookup(nullptr);
    configuration::Config::setDeploymentValue("host", "127.0.0.1");
    serveOn(port);
    configuration::Config::getInstance();
}

int HubRoad::screen() const {
    return hub->getCurrentScene() ? hub->getCurrentScene()->getTag() : -1;
}

engine::Node* HubRoad::currentScreen() const {
    return hub->getCurrentScene();
}

BoxDialog* HubRoad::box() const {
    return TopLayer::getInstance()->getBoxDialog();
}

std::string HubRoad::message() const {
    return box()->isVisible() ? box()->getMessageLabel()->getString() : "";
}

std::string HubRoad::text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Scans the server's records from index `after` on at each step, for at most 800 frames, and
// returns the first match. On a timeout the test is marked failed but goes on, with a default-made
// message returned.
testserver::Received HubRoad::awaitType(const testserver::TestServer& on, uint32_t type, size_t after) {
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

void HubRoad::runScreenCases(const std::vector<ScreenCase>& cases,
                             std::map<uint32_t, testserver::Packet>& answers, const std::string& token,
                             bool hideAfter) {
    TopLayer* top = TopLayer::getInstance();
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(c.type, 0, "lan_pham");
        quietFrames(20);
        top->dialogHidden(-1);
        if (auto* screen = dynamic_cast<StandInScreen*>(hub->getCurrentScene()))
            screen->clearCalls();
        if (auto* journal = dynamic_cast<StandInJournal*>(hub->getCurrentScene()))
            journal->clearCalls();
        // The answer must be in the map before the press, as the request may arrive right after
        // it. emplace keeps an entry that is already there, which is why the case erases its own
        // at the end.
        answers.emplace(c.request, c.answer);
        // Counted after the screen has opened, so a request of the same type sent by the opening
        // can't be taken for the one the press sends.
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

// Counts lines, not marks: only the first mark in a line is looked at. The number must end the
// line or be followed by a space, so for type 60 " <- 60" and " <- 60 x" count, while " <- 601"
// does not.
int requestsIn(const std::string& log, int type) {
    std::istringstream lines(log);
    std::string line;
    int count = 0;
    const std::string mark = " <- " + std::to_string(type);
    while (std::getline(lines, line)) {
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t end = at + mark.size();
        if (end == line.size() || line[end] == ' ')
            ++count;
    }
    return count;
}

// Checks each log line against each secret. An empty secret would be found at position 0 of any
// line and fail the check, so pass only non-empty ones.
void HubRoad::expectNoSecretLogged(const std::vector<std::string>& secrets) const {
    for (const std::string& line : rig.logLines()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

HallRoad::HallRoad(std::string signingKey, std::vector<std::string> options)
    : HubRoad(std::move(signingKey)), m_options(std::move(options)) {}

HallRoad::~HallRoad() = default;

void HallRoad::SetUp() {
    HubRoad::SetUp();
    keyFile = rig.writableFolder() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, signingKey(), 0600));
    startHall();
    // A failed ASSERT inside startHall() returns only from startHall(); this check stops SetUp as
    // well, before the hall is asked for its password and port.
    ASSERT_FALSE(HasFatalFailure());
    demoPassword = hall->demoPassword();
    useHallAt(hall->lobbyPort());
}

// The new process is created before the assignment releases the old one, so a running hall has to
// be stopped with hallLog() before a restart over the same folder.
void HallRoad::startHall(const std::string& folder, const std::vector<std::string>& more) {
    std::vector<std::string> options = m_options;
    options.insert(options.end(), more.begin(), more.end());
    hall = std::make_unique<testing_hall::HallProcess>(TABLORA_TESTSERVER_PROGRAM,
                                                       rig.writableFolder() + folder, keyFile, options);
    ASSERT_TRUE(hall->started()) << hall->errors();
    serveOn(hall->lobbyPort());
}

// Reading the log ends the hall, so call this after the last exchange with it; startHall() brings
// up another.
std::string HallRoad::hallLog() {
    std::string log;
    hall->stop(&log);
    return log;
}

}  // namespace hub_road
