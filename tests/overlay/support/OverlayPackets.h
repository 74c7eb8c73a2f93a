// What the overlay's traffic tests share: the overlay on the rig's scene, connected to the
// loopback test server, with the messages it receives handed to TopLayer::executePacket as a
// table's poller does, and looks at the message box and the toasts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "mplib/support/ConnectionFixture.h"

class BoxDialog;
class TopLayer;

namespace overlay_test {

using Calls = std::vector<std::string>;

// The text of the key in the loaded table.
std::string text(const std::string& key);

class OverlayPackets : public testing_net::ConnectionFixture {
public:
    OverlayPackets() : ConnectionFixture(2) {}

    void SetUp() override;

    // Hands what was received to the overlay; the type handed, 0 when nothing was waiting.
    unsigned int poll();
    // The server sends the packet; once it is received it goes to the overlay.
    void arrive(const testserver::Packet& packet);
    // Steps until the server has seen `count` more messages than `before`, handing any answer to
    // the overlay; the last of them.
    testserver::Received sent(size_t before);
    std::string message() const;
    bool waiting() const;
    std::string lastToast() const;
    size_t toasts() const;
    engine::Vec2 centre() const { return engine::Vec2(400, 240); }

    TopLayer* top = nullptr;
    BoxDialog* box = nullptr;
};

}  // namespace overlay_test
