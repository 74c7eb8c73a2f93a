// The connection tests' fixture: the fake resolver's names, the configuration pointing at the
// loopback test server, and frames stepped once every worker rests.
#include "mplib/support/ConnectionFixture.h"

#include "engine/Pacer.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpManager.h"

namespace testing_net {

// Frees a worker still held in the slow lookup, which could otherwise never return.
FakeNames::~FakeNames() {
    release();
}

configuration::HostResolver::Lookup FakeNames::lookup() {
    // The closure holds its own share of the state rather than this object, so a worker woken by
    // the destructor still finds a live mutex and map.
    return [state = m_state](const std::string& host, std::string& address, std::string& error) {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (host == "slow.test") {
            state->slowAsked = true;
            state->changed.notify_all();
            // Waiting gives up the mutex, so release() and other lookups can proceed. The flag
            // stays set: a lookup asked after release() passes straight through.
            state->changed.wait(lock, [&] { return state->released; });
        }
        auto it = state->answers.find(host);
        if (it == state->answers.end()) {
            error = "Name or service not known";
            return false;
        }
        address = it->second;
        return true;
    };
}

bool FakeNames::awaitSlowLookup() {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // False after ten seconds without the lookup being asked; true at once if it was asked
    // earlier, since the flag is never cleared.
    return m_state->changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_state->slowAsked; });
}

void FakeNames::release() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->released = true;
    m_state->changed.notify_all();
}

ConnectionFixture::~ConnectionFixture() = default;

void ConnectionFixture::SetUp() {
    ASSERT_TRUE(server.ok());
    configuration::Config::setLookup(names.lookup());
    configuration::Config::setDeploymentValue("host", "lobby.test");
    configuration::Config::setDeploymentValue("port", std::to_string(server.port()));
    configuration::Config::getInstance();
}

void ConnectionFixture::TearDown() {
    EXPECT_TRUE(server.problems().empty());  // everything the client sent decoded
}

void ConnectionFixture::quietFrame() {
    // A failed assertion returns from this function alone, before the frame is stepped;
    // quietFrames and quietUntil therefore look at HasFatalFailure to stop their loops.
    ASSERT_TRUE(engine::Pacer::awaitWaiting(m_workers));
    rig.frame();
}

void ConnectionFixture::quietFrames(int n) {
    for (int i = 0; i < n && !HasFatalFailure(); ++i)
        quietFrame();
}

std::vector<uint32_t> ConnectionFixture::drainIncoming() {
    std::vector<uint32_t> types;
    // Each message is owned by the loop variable and freed once its type is noted; a null ends the
    // loop.
    while (std::unique_ptr<mp::protocol::MpMessage> message = MpManager::getInstance()->takeMessenger())
        types.push_back(message->getType());
    return types;
}

std::vector<uint32_t> ConnectionFixture::typesOn(int connection) const {
    std::vector<uint32_t> types;
    for (const auto& message : server.received()) {
        if (message.connection == connection)
            types.push_back(message.type);
    }
    return types;
}

void ConnectionFixture::endNewest(testserver::Ending ending) {
    ASSERT_TRUE(server.push(testserver::Output::close(ending)));
}

void ConnectionFixture::pushNewest(std::vector<testserver::Packet> packets) {
    ASSERT_TRUE(server.push(testserver::Output::batch(packets)));
}

}  // namespace testing_net
