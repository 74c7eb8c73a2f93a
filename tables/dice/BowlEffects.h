// What the bowl tables show alike around their bowl: the jiggle of a bowl being shaken, the
// rocking shake hint and the sliding open hint of the host, and the trail the shake hint leaves.
#pragma once

#include <functional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "kit/WSprite.h"

namespace bowl_effects {

// The jiggle's radius range and speed, in design units.
constexpr int kJiggleNearest = 10;
constexpr int kJiggleFarthest = 14;
constexpr float kJiggleSpeed = 800;

// One step of the jiggle and every step after it: `sound` is called, then the bowl moves at
// kJiggleSpeed to a random point 10 to 14 units from `centre` (in its parent's frame) in a random
// whole direction of 0 to 359 degrees, and on arrival the next step starts. The step's action
// carries `tag`, so stopping that tag on the bowl ends the jiggle.
void jiggle(engine::Node* bowl, const engine::Vec2& centre, int tag, std::function<void()> sound);

}  // namespace bowl_effects

// The host's two hints and the shake hint's trail, made on first use as children of the table.
class BowlHints {
public:
    static constexpr int kZ = 991;
    static constexpr const char* kShakePicture = "img_sugget_shake.png";
    static constexpr const char* kOpenPicture = "img_suggest_open_tcc.png";

    explicit BowlHints(engine::Node* table) : m_table(table) {}

    // The shake hint at `at`, rocking for ever (to 20 degrees in 0.4 s, then to -40 in 0.4 s);
    // hidden, it stands still.
    void showShake(bool shown, const engine::Vec2& at);
    // The open hint from `centre`, moving right 150 in 1.5 s and jumping back, for ever.
    void showOpen(bool shown, const engine::Vec2& centre);
    // One trail step (every 0.1 s): while the shake hint shows, a copy of it one depth below,
    // fading out over 0.25 s and hiding; copies are reused once hidden.
    void trail();

    WSprite* shake() const { return m_shake; }
    WSprite* open() const { return m_open; }
    const std::vector<WSprite*>& trailCopies() const { return m_copies; }

private:
    engine::Node* m_table;
    WSprite* m_shake = nullptr;
    WSprite* m_open = nullptr;
    std::vector<WSprite*> m_copies;
};
