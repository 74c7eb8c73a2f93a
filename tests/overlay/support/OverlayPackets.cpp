// The overlay's traffic fixture: connected once set up, every received message handed to the overlay.
#include "overlay/support/OverlayPackets.h"

#include <memory>

#include "engine/Label.h"
#include "engine/Pacer.h"
#include "engine/Scene.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace overlay_test {

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void OverlayPackets::SetUp() {
    ConnectionFixture::SetUp();
    WXmlReader::getInstance()->preload("strings.xml");
    top = TopLayer::getInstance();
    rig.scene()->addChild(top);
    rig.scene()->addChild(ToastLayer::getInstance());
    rig.scene()->addChild(NotificationLayer::getInstance());
    box = top->getBoxDialog();
    MpClientManager* manager = MpClientManager::getInstance();
    ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    manager->connect("lobby.test", server.port(), true);
    ASSERT_TRUE(
        quietUntil([manager] { return manager->getClientStatus() == MpClientStatus::Connected; }, 120));
    // A TCP client can be connected before the server has accepted it, so the server's side is
    // awaited as well.
    ASSERT_TRUE(server.waitForConnections(1));
    UserInfo::getInstance()->setTokenId("token-1");
}

unsigned int OverlayPackets::poll() {
    // Takes one message at most. It is owned here and freed on return, so the overlay is lent the
    // pointer for the call only.
    std::unique_ptr<mp::protocol::MpMessage> message = MpManager::getInstance()->takeMessenger();
    if (!message)
        return 0;
    top->executePacket(message.get());
    return message->getType();
}

void OverlayPackets::arrive(const Packet& packet) {
    ASSERT_TRUE(server.push(Output::message(packet)));
    unsigned int handed = 0;
    // Stops at the first message handed over, whatever its type. One still waiting from before the
    // push would end the loop and fail the type check below.
    ASSERT_TRUE(quietUntil([&] { return (handed = poll()) != 0; }, 200))
        << "message " << packet.type() << " never arrived";
    EXPECT_EQ(handed, packet.type());
}

Received OverlayPackets::sent(size_t before) {
    // Pass the count of received messages taken before the action: with 3 before, this waits for a
    // fourth. It polls on each step so that answers keep reaching the overlay. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(quietUntil(
        [&] {
            poll();
            return server.received().size() > before;
        },
        200))
        << "nothing sent";
    // One copy serves both the count and the last element. After a timeout the result is a default
    // Received.
    const std::vector<Received> seen = server.received();
    return seen.size() > before ? seen.back() : Received();
}

std::string OverlayPackets::message() const {
    return box->isVisible() ? box->getMessageLabel()->getString() : "";
}

bool OverlayPackets::waiting() const {
    // The flag counts only while the box is shown.
    return box->isVisible() && box->isEnableProcess();
}

std::string OverlayPackets::lastToast() const {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    // An empty queue reads as "", since back() needs an element.
    return queue.empty() ? "" : queue.back();
}

size_t OverlayPackets::toasts() const {
    return ToastLayer::getInstance()->getQueue().size();
}

}  // namespace overlay_test
