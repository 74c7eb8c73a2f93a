// What the mini games' tests share: the rig with the overlay on its scene and the shipped text
// table, a window opened by its join answer as the overlay opens it, the requests the windows
// queued (no connection: they stay in the outgoing queue), and the server's answers built as the
// hall builds them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "mplib/MpMessage.h"

class MiniGameSpinWindow;
class TaiXiuMini;
class TopLayer;

namespace mini_rig {

// One queued request: its type and the values of the tags the windows send.
struct Sent {
    unsigned int type = 0;
    std::string token;
    int currency = -1;  // tag 54, -1 when absent
    int level = -1;     // tag 18
};

// The spin result of the hall: status 0, the level, the win flag, the win, the new balance and
// the card text.
std::unique_ptr<mp::protocol::MpMessage> spinResult(unsigned int type, uint8_t level, uint8_t flag,
                                                    uint32_t win, uint32_t balance, const std::string& cards);
// A refused spin: the status and its text.
std::unique_ptr<mp::protocol::MpMessage> refusal(unsigned int type, uint32_t status,
                                                 const std::string& text = "");
// The join or info answer with the jackpot fund.
std::unique_ptr<mp::protocol::MpMessage> fund(unsigned int type, uint32_t amount);

class MiniRig : public ::testing::Test {
public:
    void SetUp() override;

    // The window of the game (2 Poker, 3 Ba Cay), opened by its join answer and slid in.
    MiniGameSpinWindow* open(unsigned char id);
    // The Tai Xiu window, opened by this join answer and slid in.
    TaiXiuMini* openTaiXiu(const mp::protocol::MpMessage& join);
    // The requests queued so far, oldest first; and the count of those of a type.
    std::vector<Sent> sent() const;
    size_t sentOf(unsigned int type) const;
    // The latest request of the type queued since the last clearSent(), or null.
    const mp::protocol::MpMessage* lastSent(unsigned int type) const;
    // From now on sent() shows only later requests.
    void clearSent();
    // The text of a key in the shipped table.
    static std::string text(const std::string& key);

    engine::TestRig rig;
    TopLayer* top = nullptr;

private:
    size_t m_seen = 0;
};

}  // namespace mini_rig
