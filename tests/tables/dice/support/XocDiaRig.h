// What the Xoc Dia table's rig tests share: the table made as the hub makes it from a join reply
// of the test's (the own player "me" and the others at given seats), the hall's pushes as typed
// messages, and looks at what the table sent and played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "tables/dice/XocDiaScene.h"
#include "tables/dice/Xocdia2Scene.h"

namespace xocdia_test {

using Message = mp::protocol::MpMessage;

StructTaLaPlayer player(const std::string& userName, uint8_t seat, bool host = false,
                        uint32_t balance = 100000);

struct Join {
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    uint32_t stake = 1000;
    uint32_t seconds = 15;
    std::vector<int> doors;
    std::vector<int> coins;
    // The door-selling table's: the amounts on sale (tag 94), the buyers (19), the game number.
    std::vector<int> onSale;
    std::vector<StructPlayerGaming> buyers;
    uint32_t gameNumber = 0;
};

class XocDiaRig : public ::testing::Test {
public:
    void SetUp() override;
    // The table entered with the join reply, running, one frame stepped.
    XocDiaScene* enter(const Join& join, int roomLevel = 3);
    // The door-selling table entered with its join reply (179), as the hub makes it.
    Xocdia2Scene* enterDoors(const Join& join, int roomLevel = 3);
    // A push through the table's queue, and the frame that hands it over.
    void push(std::unique_ptr<Message> message);

    static std::unique_ptr<Message> start(const std::vector<std::string>& players);
    static std::unique_ptr<Message> shaken(uint32_t seconds);
    static std::unique_ptr<Message> bet(const std::string& who, uint32_t amount, uint8_t door);
    static std::unique_ptr<Message> coins(std::vector<int> coins);
    static std::unique_ptr<Message> result(std::vector<StructPlayerResult> results, uint8_t type = 0);
    static std::unique_ptr<Message> ready(const std::string& who);
    static std::unique_ptr<Message> arrival(const StructTaLaPlayer& who);
    static std::unique_ptr<Message> leave(const std::string& who);
    static std::unique_ptr<Message> newHost(const std::string& who);
    static std::unique_ptr<Message> stake(uint32_t stake);
    // The door-selling table's pushes: the start with its game number, a bet, sale or purchase
    // (tag 34), and a stage (tag 105) with its seconds and coins.
    static std::unique_ptr<Message> startNumbered(const std::vector<std::string>& players, uint32_t number);
    static std::unique_ptr<Message> doorBet(const std::string& who, uint32_t amount, uint8_t door,
                                            Xocdia2Scene::BetKind kind);
    static std::unique_ptr<Message> stage(uint8_t state, uint32_t seconds, std::vector<int> coins = {});

    // The types of the requests queued for the hall, oldest first; and how many of one type.
    std::vector<unsigned int> sentTypes() const;
    size_t sentOf(unsigned int type) const;
    const Message* lastSent(unsigned int type) const;
    // What was queued so far is left out of the three above.
    void forgetSent();
    // How often a sound has been started since the rig began or its record was cleared.
    size_t playsOf(const std::string& file) const;

    engine::TestRig rig;
    XocDiaScene* table = nullptr;
    Xocdia2Scene* doors = nullptr;

private:
    size_t m_forgotten = 0;
};

}  // namespace xocdia_test
