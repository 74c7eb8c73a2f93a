// Input: touches front to back with claims and swallowing, listener lifetimes, keys, accelerometer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"

using namespace engine;

namespace {
// A layer of the given z that records the touch events its listener sees.
struct Layer {
    Node* node = nullptr;
    TouchListener* listener = nullptr;
};

// Builds one layer and hooks it to the running input. The handlers write the name plus a mark: "+"
// for began, "~" for moved, "-" for ended, "x" for cancelled, then a space, so a whole gesture
// reads as one string.
Layer addLayer(Node* parent, const std::string& name, int z, bool claims, bool swallows, std::string* log) {
    Layer layer;
    layer.node = Node::create();
    layer.node->setName(name);
    parent->addChild(layer.node, z);
    layer.listener = TouchListener::create();
    layer.listener->setSwallowTouches(swallows);
    // Captured by value: name and layer are gone or changed once addLayer returns. The log is a
    // pointer, so the copies still append to the test's own string, which must live as long as
    // touches can arrive. A "?" after the "+" shows that the event named some other node as its
    // target.
    layer.listener->onTouchBegan = [=](Touch*, Event* e) {
        *log += name + "+" + (e->getCurrentTarget() == layer.node ? "" : "?") + " ";
        return claims;
    };
    layer.listener->onTouchMoved = [=](Touch*, Event*) { *log += name + "~ "; };
    layer.listener->onTouchEnded = [=](Touch*, Event*) { *log += name + "- "; };
    layer.listener->onTouchCancelled = [=](Touch*, Event*) { *log += name + "x "; };
    Stage::instance().input().addListener(layer.listener, layer.node);
    return layer;
}
}  // namespace

TEST(Input, TouchClaimsAndSwallowingAcrossOverlappingLayers) {
    struct Case {
        const char* name;
        // The back layer always claims and never swallows, so these four flags are all that
        // varies.
        bool frontClaims, frontSwallows, middleClaims, middleSwallows;
        const char* expected;
    };
    // Layers: "back" (z 0, claims), "middle" (z 1), "front" (z 2, child of middle, so drawn later).
    static const Case kCases[] = {
        {"nobody in front claims", false, false, false, false, "front+ middle+ back+ back~ back- "},
        {"front claims, passes on", true, false, false, false,
         "front+ middle+ back+ front~ back~ front- back- "},
        {"front swallows", true, true, true, false, "front+ front~ front- "},
        {"middle swallows", true, false, true, true, "front+ middle+ front~ middle~ front- middle- "},
        {"declining never swallows", false, true, false, true, "front+ middle+ back+ back~ back- "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new rig and log for each case, so no layer of an earlier case hears the touch.
        TestRig rig;
        std::string log;
        addLayer(rig.scene(), "back", 0, true, false, &log);
        Layer middle = addLayer(rig.scene(), "middle", 1, c.middleClaims, c.middleSwallows, &log);
        addLayer(middle.node, "front", 0, c.frontClaims, c.frontSwallows, &log);
        // The handlers never look at the position. The move and the end go just to the layers that
        // claimed the touch, in the order they were asked: when the front claims and the middle
        // declines, "front~ back~" follows.
        rig.touchDown(Vec2(10, 10));
        rig.touchMove(Vec2(12, 10));
        rig.touchUp(Vec2(14, 10));
        EXPECT_EQ(log, c.expected);
    }
}

// All three layers decline, so the touch is offered to each in turn and the log shows the full
// order, the reverse of the drawing order.
TEST(Input, NegativeZChildrenAreBehindTheirParent) {
    TestRig rig;
    std::string log;
    Layer parent = addLayer(rig.scene(), "parent", 0, false, false, &log);
    addLayer(parent.node, "under", -1, false, false, &log);
    addLayer(parent.node, "over", 0, false, false, &log);
    rig.tap(Vec2(1, 1));
    EXPECT_EQ(log, "over+ parent+ under+ ");
}

TEST(Input, ListenersOffTheRunningSceneAreInactiveAndDieWithTheirNode) {
    TestRig rig;
    std::string log;
    Layer kept = addLayer(rig.scene(), "kept", 0, true, false, &log);
    Layer gone = addLayer(rig.scene(), "gone", 1, true, false, &log);
    // A node built for a scene that does not run yet.
    Scene* waiting = Scene::create();
    // Holds the scene until the stage runs it further down.
    RefPtr<Scene> keepWaiting = waiting;
    addLayer(waiting, "waiting", 0, true, false, &log);

    rig.touchDown(Vec2(1, 1));
    // Held so that the listener can still be asked about its registration after its node has gone.
    RefPtr<TouchListener> goneListener = gone.listener;
    gone.node->removeFromParent();  // mid-touch: it hears nothing more
    rig.touchUp(Vec2(1, 1));
    // Both layers claimed the touch, as "gone" does not swallow, yet just "kept" hears its end.
    EXPECT_EQ(log, "gone+ kept+ kept- ");
    EXPECT_FALSE(goneListener->isRegistered());

    log.clear();
    RefPtr<Node> keepKept = kept.node;
    kept.node->removeFromParent(Cleanup::No);  // detached without cleanup: kept but inactive
    rig.tap(Vec2(1, 1));
    EXPECT_EQ(log, "");
    // The scene swap wakes the listener added to "waiting" long before. "kept" stays silent
    // because its node has no scene, although it is still registered.
    rig.stage().replaceSceneNow(waiting);
    rig.tap(Vec2(1, 1));
    EXPECT_EQ(log, "waiting+ waiting- ");
    EXPECT_TRUE(kept.listener->isRegistered());
}

TEST(Input, SwallowFlagIsReadWhenTheTouchIsClaimedAndCancelGoesToClaimers) {
    TestRig rig;
    std::string log;
    addLayer(rig.scene(), "back", 0, true, false, &log);
    Layer front = addLayer(rig.scene(), "front", 1, true, false, &log);
    // Replaces the handler that addLayer set; the cancel handler from addLayer stays and writes
    // the "x". front is captured by value, the log by reference.
    front.listener->onTouchBegan = [&, front](Touch*, Event*) {
        log += "front+ ";
        // addLayer was told not to swallow. Were the flag read before this handler runs, "back+"
        // would show up in the log.
        front.listener->setSwallowTouches(true);  // decided while handling the touch
        return true;
    };
    // The id ties the cancel below to this touch.
    rig.touchDown(Vec2(1, 1), 3);
    rig.touchCancel(3);
    EXPECT_EQ(log, "front+ frontx ");
    // A cancel must also forget the touch, not just tell the listeners.
    EXPECT_EQ(rig.stage().input().activeTouchCount(), 0u);
}

TEST(Input, MultiTouchListenersSeeEveryTouchNotSwallowed) {
    TestRig rig;
    std::string log;
    Node* view = Node::create();
    rig.scene()->addChild(view);
    MultiTouchListener* pinch = MultiTouchListener::create();
    // Each handler logs just the first touch of its list; the expected text has one entry for each
    // event sent, so two fingers moving in turn give two calls.
    pinch->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
        log += "b" + std::to_string(t[0]->getId()) + " ";
    };
    pinch->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) {
        // The delta is measured from the same finger's last position: finger 0 goes from 100 to
        // 90, giving -10, and finger 1 from 200 to 215, giving 15. Mixing up the fingers would
        // give other numbers.
        log += "m" + std::to_string(t[0]->getId()) + ":" + std::to_string(int(t[0]->getDelta().x)) + " ";
    };
    pinch->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) {
        log += "e" + std::to_string(t[0]->getId()) + " ";
    };
    rig.stage().input().addListener(pinch, view);
    rig.touchDown(Vec2(100, 100), 0);
    rig.touchDown(Vec2(200, 100), 1);
    rig.touchMove(Vec2(90, 100), 0);
    rig.touchMove(Vec2(215, 100), 1);
    rig.touchUp(Vec2(90, 100), 0);
    rig.touchUp(Vec2(215, 100), 1);
    EXPECT_EQ(log, "b0 b1 m0:-10 m1:15 e0 e1 ");
}

TEST(Input, KeysAndAccelerometer) {
    TestRig rig;
    std::string log;
    KeyListener* keys = KeyListener::create();
    keys->onKeyPressed = [&](int code, Event*) { log += "down" + std::to_string(code) + " "; };
    keys->onKeyReleased = [&](int code, Event*) { log += "up" + std::to_string(code) + " "; };
    // Tied to the running scene, since a listener whose node is off it stays inactive.
    rig.stage().input().addListener(keys, rig.scene());
    AccelerationListener* tilt = AccelerationListener::create();
    tilt->onAcceleration = [&](const Acceleration& a, Event*) {
        log += "tilt" + std::to_string(int(a.x)) + " ";
    };
    rig.stage().input().addListener(tilt, rig.scene());

    rig.keyDown(kKeyBack);
    rig.keyUp(kKeyBack);
    rig.tilt(3, 0, 0);  // the accelerometer is off
    rig.stage().input().setAccelerometerEnabled(true);
    rig.tilt(4, 0, 0);
    // No "tilt3": the reading sent while the accelerometer was off is dropped, not kept for later.
    // The 6 is the value of kKeyBack.
    EXPECT_EQ(log, "down6 up6 tilt4 ");
}

TEST(Input, HandlersMayRemoveTheirOwnNode) {
    TestRig rig;
    std::string log;
    Layer self = addLayer(rig.scene(), "self", 0, true, false, &log);
    // A weak pointer watches the node without keeping it alive.
    Weak<Node> weak = self.node;
    self.listener->onTouchEnded = [&, self](Touch*, Event*) {
        // The handler goes on to use its captures after this call, so the removal must not destroy
        // the running closure.
        self.node->removeFromParent();
        log += "removed ";
    };
    rig.tap(Vec2(1, 1));
    EXPECT_EQ(log, "self+ removed ");
    EXPECT_TRUE(weak);  // released only at the end of the frame
    rig.frame();
    EXPECT_FALSE(weak);
}

// Typed text goes to the focused edit box; while a modal node shows, its handler sees it first
// and a box outside the node gets nothing.
TEST(Input, TypedTextGoesToTheFocusedBoxOrToTheModalNodeThatShows) {
    TestRig rig;
    Input& input = rig.stage().input();
    EditBox* behind = EditBox::create(Size(100, 30), nullptr);
    rig.scene()->addChild(behind);
    Node* modal = Node::create();
    rig.scene()->addChild(modal);
    EditBox* inside = EditBox::create(Size(100, 30), nullptr);
    modal->addChild(inside);
    // Dropped, not saved for the next box to get the focus: the text below is "ab", not "lostab".
    input.typeText("lost");  // no box has the focus
    behind->openKeyboard();
    input.typeText("ab");
    EXPECT_EQ(behind->getText(), "ab");

    bool shows = true;
    std::vector<std::string> handled;
    // The first function is asked which node shows now, null meaning none. The second gets the
    // text first and returns true to use it up. Both read the test's variables by reference, so
    // changing shows later takes effect.
    input.setModal([&] { return shows ? modal : nullptr; },
                   [&](const std::string& text) {
                       handled.push_back(text);
                       return text == "\n";
                   });
    // The handler declines "c", but the focused box lies outside the modal node, so the text goes
    // nowhere. The newline is used up by the handler itself.
    input.typeText("c");
    input.typeText("\n");
    EXPECT_EQ(behind->getText(), "ab");
    EXPECT_EQ(handled, (std::vector<std::string>{"c", "\n"}));
    // Moves the focus into the modal node. The handler sees "d" first and declines it, and then
    // the box receives it.
    inside->openKeyboard();
    input.typeText("d");
    EXPECT_EQ(inside->getText(), "d");
    shows = false;
    // The focus went to the inner box above, so it has to be taken back.
    behind->openKeyboard();
    input.typeText("e");
    EXPECT_EQ(behind->getText(), "abe");
    // "e" is absent: once the modal node is hidden, its handler is no longer asked.
    EXPECT_EQ(handled, (std::vector<std::string>{"c", "\n", "d"}));
}
