// What the Tom Cua Ca table's rig tests share: the table made as the hub makes it from a join
// reply of the test's (the own player "me" and the others), the hall's pushes as typed messages,
// and looks at what the table sent and played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "tables/dice/TomCuaCaScene.h"

namespace tomcuaca_test {

using Message = mp::protocol::MpMessage;

StructTaLaPlayer player(const std::string& userName, bool host = false, uint32_t balance = 100000,
                        uint8_t playing = 0);

struct Join {
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    uint32_t stake = 1000;
    uint32_t factor = 100;
    uint32_t match = 7;
    std::vector<int> doors;
    std::vector<int> dice;
};

class TomCuaCaRig : public ::testing::Test {
public:
    void SetUp() override;
    // The table entered with the join reply, running, one frame stepped.
    TomCuaCaScene* enter(const Join& join, int roomLevel = 2);
    // A push handed to the table, and one frame.
    void push(std::unique_ptr<Message> message);

    static std::unique_ptr<Message> start(uint32_t match = 8);
    static std::unique_ptr<Message> shaken(uint32_t seconds = 15);
    static std::unique_ptr<Message> bet(const std::string& who, uint32_t amount, uint8_t door);
    static std::unique_ptr<Message> dice(std::vector<int> faces);
    static std::unique_ptr<Message> result(std::vector<StructPlayerResult> results);
    static std::unique_ptr<Message> ready(const std::string& who);
    static std::unique_ptr<Message> arrival(const std::string& who, uint32_t balance = 50000);
    static std::unique_ptr<Message> leave(const std::string& who);
    static std::unique_ptr<Message> newHost(const std::string& who);
    static std::unique_ptr<Message> stake(uint32_t stake);

    // The requests queued for the hall since the last forgetSent, oldest first.
    std::vector<unsigned int> sentTypes() const;
    size_t sentOf(unsigned int type) const;
    // The newest queued request of a type, or null.
    const Message* lastSent(unsigned int type) const;
    void forgetSent();
    size_t playsOf(const std::string& file) const;
    // The toasts queued, oldest first.
    std::vector<std::string> toasts() const;

    engine::TestRig rig;
    TomCuaCaScene* table = nullptr;

private:
    size_t m_forgotten = 0;
};

}  // namespace tomcuaca_test
