// The cost of one frame step and of one touch through a busy scene: 2,000 nodes, 500 running
// actions, 200 timers and 200 touch listeners. A step must stay far below the 25 ms frame budget.
#include <benchmark/benchmark.h>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"

namespace {
using namespace engine;

// A node that draws a picture, as sprites do.
class Box : public Node {
protected:
    void draw(DrawList& list, const AffineTransform& world) override {
        list.add("sprite", *this, world).setPicture(m_picture);
    }

private:
    std::string m_picture = "img_card_back_large.png";
};

// Building this scene fills the rig's stage and lasts as long as the benchmark that holds it. The
// timers capture `this`, so the object must stay where it was built while they can still run.
struct BusyScene {
    TestRig rig{std::string()};
    int timerCalls = 0;

    BusyScene() {
        Log::setSilenced(true);
        constexpr int kLayers = 40;
        constexpr int kPerLayer = 49;  // 40 layers + 1,960 boxes = 2,000 nodes
        int made = 0;
        for (int l = 0; l < kLayers; ++l) {
            // The layers are boxes too, so each adds a draw item of its own besides those of its
            // 49 children.
            Node* layer = makeNode<Box>();
            layer->setContentSize(Size(800, 480));
            rig.scene()->addChild(layer, l);
            // `made` runs on across the layers while `i` restarts: box 3 of layer 2 has made = 2 *
            // 49 + 3 = 101.
            for (int i = 0; i < kPerLayer; ++i, ++made) {
                Node* box = makeNode<Box>();
                box->setContentSize(Size(60, 80));
                box->setAnchorPoint(Vec2(0.5f, 0.5f));
                // Multiplying and wrapping scatters the boxes the same way on every run: made =
                // 100 gives x = 3700 % 800 = 500 and y = 5300 % 480 = 20.
                box->setPosition(static_cast<float>((made * 37) % 800),
                                 static_cast<float>((made * 53) % 480));
                // The z-order cycles 0, 1, 2, 0 as children are added, so the order of adding
                // differs from the order by z.
                layer->addChild(box, i % 3);
                if (made < 500) {
                    // One round lasts 0.5 + 0.3 + 0.2 + 0.5 + 0.2 = 1.7 seconds. The two moves
                    // cancel and the opacity ends at 255, so the box does not drift however long
                    // the benchmark runs.
                    box->runAction(RepeatForever::create(
                        Sequence::create({MoveBy::create(0.5, Vec2(10, 5)), RotateBy::create(0.3, 15.0f),
                                          FadeTo::create(0.2, 128), MoveBy::create(0.5, Vec2(-10, -5)),
                                          FadeTo::create(0.2, 255)})));
                }
                // Every tenth of the 1,960 boxes gives 196 timers and as many listeners; the
                // timers alternate between interval 0 and 0.1.
                if (made % 10 == 0) {
                    box->schedule(
                        "tick", [this](float) { ++timerCalls; }, made % 20 == 0 ? 0 : 0.1);
                    auto* listener = TouchListener::create();
                    Node* self = box;
                    // The bounding box is in the parent's coordinates, so the touch is converted
                    // through the parent, not through the box itself.
                    listener->onTouchBegan = [self](Touch* touch, Event*) {
                        return self->getBoundingBox().contains(
                            self->getParent()->convertToNodeSpace(touch->getLocation()));
                    };
                    Stage::instance().input().addListener(listener, box);
                }
            }
        }
        // Run here so that the first frames' work stays outside the timed loop.
        rig.frames(2);
    }
    // This body runs before `rig` is destroyed, so logging is on again while the rig is torn down.
    ~BusyScene() { Log::setSilenced(false); }
};

void BM_StepBusyScene(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state)
        scene.rig.frame();
    state.counters["draws"] = static_cast<double>(scene.rig.draws().size());
    state.counters["actions"] = static_cast<double>(Stage::instance().actions().count());
}
BENCHMARK(BM_StepBusyScene)->Unit(benchmark::kMicrosecond);

void BM_TouchThroughBusyScene(benchmark::State& state) {
    BusyScene scene;
    Input& input = Stage::instance().input();
    for (auto _ : state) {
        // Each touch is ended under the same id before the next begins, and no frame runs between
        // them: only the dispatch is timed.
        input.touchBegan(0, Vec2(401, 233));
        input.touchEnded(0, Vec2(401, 233));
    }
}
BENCHMARK(BM_TouchThroughBusyScene)->Unit(benchmark::kMicrosecond);
}  // namespace

// A screenful of table furniture: 8,000 nodes, sprites with picture names and labels with texts,
// of which only a few hundred move. Most frames change nothing but those few.
struct FurnishedScene {
    TestRig rig{std::string()};

    FurnishedScene() {
        Log::setSilenced(true);
        constexpr int kLayers = 80;
        constexpr int kPerLayer = 99;  // 80 layers + 7,920 leaves = 8,000 nodes
        int made = 0;
        for (int l = 0; l < kLayers; ++l) {
            Node* layer = Node::create();
            layer->setContentSize(Size(800, 480));
            rig.scene()->addChild(layer, l);
            for (int i = 0; i < kPerLayer; ++i, ++made) {
                Node* leaf = nullptr;
                // A third of the leaves, 2,640, are labels with differing texts; the other 5,280
                // are boxes.
                if (made % 3 == 0) {
                    leaf = Label::createWithSystemFont("Player name " + std::to_string(made), "Arial", 14);
                } else {
                    leaf = makeNode<Box>();
                    leaf->setContentSize(Size(60, 80));
                }
                leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
                leaf->setPosition(static_cast<float>((made * 37) % 800),
                                  static_cast<float>((made * 53) % 480));
                layer->addChild(leaf, i % 3);
                // 7,920 / 20 = 396 leaves move, each returning to its start every second; the rest
                // stay still.
                if (made % 20 == 0)
                    leaf->runAction(RepeatForever::create(Sequence::create(
                        {MoveBy::create(0.5, Vec2(10, 5)), MoveBy::create(0.5, Vec2(-10, -5))})));
            }
        }
        rig.frames(2);
    }
    ~FurnishedScene() { Log::setSilenced(false); }
};

// Without timers or listeners, this shows what a large, mostly still tree costs per frame.
void BM_StepFurnishedScene(benchmark::State& state) {
    FurnishedScene scene;
    for (auto _ : state)
        scene.rig.frame();
    state.counters["draws"] = static_cast<double>(scene.rig.draws().size());
}
BENCHMARK(BM_StepFurnishedScene)->Unit(benchmark::kMicrosecond);
