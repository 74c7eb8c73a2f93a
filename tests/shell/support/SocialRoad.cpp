// The hub on the login screen connected to the loopback server, for the social tests.
#include "shell/support/SocialRoad.h"

#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"

using testserver::Received;

namespace social_road {

// Connects the hub to the loopback server and tells tests what the client sent between two
// markers. SetUp brings up the hub and waits for the workers; sentSinceMarker() then sends a
// marker and cuts the server's growing record at it, with m_markers and m_seen carrying the
// position from one call to the next.
Tags tagsOf(const Received& message) {
    Tags tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

void SocialRoad::SetUp() {
    ConnectionFixture::SetUp();
    configuration::Config::setDeploymentValue("signing_key", kKey);
    WXmlReader::getInstance()->preload("strings.xml");
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    MpClientManager::getInstance();
    ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    rig.frame();
}

std::vector<Received> SocialRoad::sentSinceMarker() {
    MpClientManager::getInstance()->sendMessage(new mp::protocol::MpMessage(kMarker), false);
    std::vector<Received> since;
    EXPECT_TRUE(quietUntil(
        [&] {
            const std::vector<Received> seen = server.received();
            int markers = 0;
            for (const Received& message : seen)
                markers += message.type == kMarker ? 1 : 0;
            // Earlier markers stay in the server's record, so only a count above the last one
            // shows that this call's marker has arrived.
            if (markers <= m_markers)
                return false;
            m_markers = markers;
            // With A, B, marker recorded and m_seen at 0, this takes A and B and sets m_seen to 3;
            // after C and another marker, the next call takes only C.
            since.assign(seen.begin() + static_cast<std::ptrdiff_t>(m_seen), seen.end() - 1);
            m_seen = seen.size();
            return true;
        },
        400));
    return since;
}

// Sends a marker of its own through sentSinceMarker(), so these messages are used up and a
// following call won't return them again.
std::vector<uint32_t> SocialRoad::typesSinceMarker() {
    std::vector<uint32_t> types;
    for (const Received& message : sentSinceMarker())
        types.push_back(message.type);
    return types;
}

BoxDialog* SocialRoad::box() const {
    return TopLayer::getInstance()->getBoxDialog();
}

std::string SocialRoad::message() const {
    return box()->isVisible() ? box()->getMessageLabel()->getString() : "";
}

}  // namespace social_road
