// The queued table: one message a frame, oldest first; a result of type 1 overtakes the queue;
// the queue stands still while the table holds it; every message freed once, those still waiting
// with the table. Beside it the screen-seat order and the money texts every queued table shows.
#include "tables/common/QueuedTableScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "tables/common/SeatOrder.h"

namespace {

using Message = mp::protocol::MpMessage;

// A message that counts its frees and remembers its number.
struct Counted : Message {
    // Keeps a reference to freed, so that vector must outlive the message.
    Counted(unsigned int type, int number, std::vector<int>& freed)
        : Message(type), number(number), freed(freed) {}
    // Runs when the owning pointer to the base lets go; a message freed twice would put its number
    // in the list twice, and a leaked one would be absent.
    ~Counted() override { freed.push_back(number); }
    int number;
    std::vector<int>& freed;
};

// A table that notes the number of each handled message and lets a test hold its queue through
// holding.
class Recorder : public QueuedTableScene {
public:
    static Recorder* create() { return engine::makeNode<Recorder>(); }
    void executeNotWaitPacket(const Message& message) override {
        // The cast is unchecked: whatever is given to this table must be a Counted, as result()
        // also builds.
        handled.push_back(static_cast<const Counted&>(message).number);
    }
    // Takes the place of the base update and works the queue once a frame; the scheduleUpdate in
    // init is what gets it called.
    void update(float) override { _frameQueue(); }
    bool queueHolds() const override { return holding; }
    bool init() override {
        if (!QueuedTableScene::init())
            return false;
        scheduleUpdate();
        return true;
    }

    std::vector<int> handled;
    bool holding = false;
};

// Builds a result message whose type sits in a one-byte field under kResultTypeTag; the wire type
// is the same for every value.
std::unique_ptr<Message> result(uint8_t type, int number, std::vector<int>& freed) {
    auto message = std::make_unique<Counted>(MpResultGameNotifyMessage::kWireType, number, freed);
    message->addUInt8(QueuedTableScene::kResultTypeTag, type);
    return message;
}

TEST(QueuedTableScene, OneMessageAFrameOldestFirstAndAResultOfTypeOneOvertakes) {
    engine::TestRig rig;
    std::vector<int> freed;
    Recorder* table = Recorder::create();
    rig.stage().replaceScene(table);
    table->executePacket(std::make_unique<Counted>(256, 1, freed));
    table->executePacket(std::make_unique<Counted>(269, 2, freed));
    // Same wire type as the next message, but type 0 has no right of way and queues behind 1 and
    // 2.
    table->executePacket(result(0, 3, freed));
    table->executePacket(result(1, 4, freed));
    // The type-1 result ran before anything queued and was freed once handled.
    EXPECT_EQ(table->handled, (std::vector<int>{4}));
    EXPECT_EQ(freed, (std::vector<int>{4}));
    EXPECT_EQ(table->queuedCount(), 3u);
    for (int frame = 1; frame <= 3; ++frame) {
        rig.frame();
        // One more than the frame number, since message 4 was handled before the first frame: 2,
        // 3, then 4 handled.
        EXPECT_EQ(table->handled.size(), static_cast<size_t>(frame + 1));
    }
    EXPECT_EQ(table->handled, (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(freed, (std::vector<int>{4, 1, 2, 3}));
    // A frame with an empty queue handles nothing and repeats nothing.
    rig.frame();
    EXPECT_EQ(table->handled.size(), 4u);
}

TEST(QueuedTableScene, AHeldQueueStandsStillAndWhatWaitsIsFreedOnceWithTheTable) {
    // Declared outside the block because messages still waiting write to it while the table and
    // the rig are torn down.
    std::vector<int> freed;
    {
        engine::TestRig rig;
        Recorder* table = Recorder::create();
        rig.stage().replaceScene(table);
        table->holding = true;
        for (int i = 1; i <= 3; ++i)
            table->executePacket(std::make_unique<Counted>(280, i, freed));
        // Three frames would have emptied the queue if it were not held.
        rig.frames(3);
        EXPECT_TRUE(table->handled.empty());
        table->holding = false;
        rig.frame();
        EXPECT_EQ(table->handled, (std::vector<int>{1}));
        EXPECT_EQ(freed, (std::vector<int>{1}));
        // The table leaves the stage with two still waiting.
        rig.stage().replaceScene(engine::Scene::create());
        // The replaced table may be gone from here on, so the rest reads only freed and never the
        // table pointer.
        rig.frame();
    }
    // Message 1 was freed after handling, 2 and 3 unhandled along with the table, in queue order.
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
}

StructTaLaPlayer at(const std::string& name, uint8_t seat) {
    StructTaLaPlayer p;
    p.userName = name;
    p.position = seat;
    return p;
}

// A screen seat is the player's seat less that of the first player in the order. With turn set,
// the own player comes first and those in lower seats move behind the rest, with add put on their
// seats: own 3, b 5, a 0 and add 6 give 0, 5 - 3 = 2 and 0 + 6 - 3 = 3. Without turn, or with the
// own player absent, the lowest seat stays first: seats 2 and 5 give 0 and 3. The last case needs
// int: 7 + 6 - 253 = -240, which a byte would wrap to 16.
TEST(SeatOrder, SortsBySeatTurnsToTheOwnPlayerAndKeepsSeatsInInt) {
    struct Case {
        const char* what;
        std::vector<StructTaLaPlayer> all;
        bool turn;
        int add;
        std::vector<std::string> order;
        std::vector<int> screen;
    } const cases[] = {
        {"own first", {at("b", 5), at("own", 3), at("a", 0)}, true, 6, {"own", "b", "a"}, {0, 2, 3}},
        {"own lowest", {at("b", 4), at("own", 1)}, true, 2, {"own", "b"}, {0, 3}},
        {"watcher", {at("b", 5), at("a", 0)}, false, 6, {"a", "b"}, {0, 5}},
        {"own absent", {at("b", 5), at("a", 2)}, true, 6, {"a", "b"}, {0, 3}},
        {"seat bytes near the top",
         {at("x", 254), at("own", 253), at("y", 7)},
         true,
         6,
         {"own", "x", "y"},
         {0, 1, -240}},
    };
    for (const Case& c : cases) {
        SeatOrder order;
        order.sort(c.all, "own", c.turn, c.add);
        std::vector<std::string> names;
        std::vector<int> screen;
        for (size_t i = 0; i < order.players.size(); ++i) {
            names.push_back(order.players[i].userName);
            screen.push_back(order.screenSeatAt(i));
        }
        EXPECT_EQ(names, c.order) << c.what;
        EXPECT_EQ(screen, c.screen) << c.what;
        // An index one past the last player answers -1 instead of reading beyond the list, and so
        // does an unknown name.
        EXPECT_EQ(order.screenSeatAt(order.players.size()), -1) << c.what;
        EXPECT_EQ(order.screenSeatOf("nobody"), -1) << c.what;
        // Looking up by name must agree with looking up by index.
        EXPECT_EQ(order.screenSeatOf(c.order.back()), c.screen.back()) << c.what;
    }
}

// Zero counts as a gain and gets a plus. INT_MIN is the edge: its magnitude, 2147483648, is one
// more than INT_MAX, so negating it as an int would overflow.
TEST(QueuedTableScene, AChangesMoneyTextIsSignedAndDottedOverTheWholeIntRange) {
    struct Case {
        int change;
        const char* text;
    } const cases[] = {{0, "+0"},
                       {1500, "+1.500"},
                       {-1500, "-1.500"},
                       {INT_MAX, "+2.147.483.647"},
                       {INT_MIN, "-2.147.483.648"}};
    for (const Case& c : cases)
        EXPECT_EQ(QueuedTableScene::_moneyText(c.change), c.text) << c.change;
}

}  // namespace
