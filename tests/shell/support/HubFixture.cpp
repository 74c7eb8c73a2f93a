// The hub tests' fixture.
#include "shell/support/HubFixture.h"

#include <algorithm>

#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"

namespace hub_test {

// The texts are loaded before the hub is created, and the log is cleared last, so calls() starts
// with the test's own lines and not those of the start.
void HubFixture::SetUp() {
    WXmlReader::getInstance()->preload("strings.xml");
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    ASSERT_EQ(rig.scene(), hub);
    rig.clearLog();
}

void HubFixture::tick() {
    rig.advance(BaseScene::kPollSeconds);
}

std::vector<std::string> HubFixture::calls() const {
    std::vector<std::string> found;
    for (const std::string& line : rig.logLines()) {
        // A position of 0 accepts the prefix at the start of the line only, not further in.
        if (line.rfind("BaseScene::", 0) == 0 || line.rfind("TopLayer::executePacket", 0) == 0)
            found.push_back(line);
    }
    return found;
}

bool HubFixture::called(const std::string& line) const {
    return count(line) > 0;
}

int HubFixture::count(const std::string& line) const {
    const std::vector<std::string> lines = calls();
    // Whole lines are compared, so "TopLayer::executePacket 1" does not count
    // "TopLayer::executePacket 12".
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<unsigned int> HubFixture::sentTypes() {
    std::vector<unsigned int> types;
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    // The queue keeps its newest message at the front, so walking it backwards gives the order of
    // sending.
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
        types.push_back((*it)->getType());
    return types;
}

const mp::protocol::MpMessage* HubFixture::lastSent(unsigned int type) {
    // Walking from the front, the first match is the newest. The queue keeps ownership, so use the
    // pointer before forgetSent().
    for (const auto& message : MpClientManager::getInstance()->getQueuedMessages()) {
        if (message->getType() == type)
            return message.get();
    }
    return nullptr;
}

void HubFixture::forgetSent() {
    MpClientManager::getInstance()->disconnect(false);
}

}  // namespace hub_test
