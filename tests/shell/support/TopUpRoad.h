// The money tests' road: the hub towards the scripted loopback server, opening the top-up, reward
// and older top-up screens from the main screen.
#pragma once

#include <string>

#include "lobby/StandInScreen.h"
#include "overlay/StandInJournal.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"

namespace top_up_road {

constexpr const char* kKey = "top-up-road-key";

class TopUpRoad : public hub_road::HubRoad {
public:
    TopUpRoad() : HubRoad(kKey) {}

    // Opens the screen from the main screen, lets what opening it asked for be answered, and
    // empties its record and the message box.
    engine::Node* open(SceneType type) {
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, "");
        quietFrames(20);
        engine::Node* screen = hub->getCurrentScene();
        // The answers to what the first page asked for may come one after another: until the
        // record stands still.
        for (size_t seen = 0, i = 0; i < 40; ++i) {
            const size_t now = recordSize(screen);
            if (i > 0 && now == seen)
                break;
            seen = now;
            quietFrames(10);
        }
        TopLayer::getInstance()->dialogHidden(-1);
        if (auto* standIn = dynamic_cast<StandInScreen*>(screen))
            standIn->clearCalls();
        if (auto* journal = dynamic_cast<StandInJournal*>(screen))
            journal->clearCalls();
        return screen;
    }
    static size_t recordSize(engine::Node* screen) {
        if (auto* standIn = dynamic_cast<StandInScreen*>(screen))
            return standIn->calls().size();
        if (auto* journal = dynamic_cast<StandInJournal*>(screen))
            return journal->calls().size();
        return 0;
    }
    bool shows(const std::string& text, int frames = 400) {
        return quietUntil([&] { return message() == text; }, frames);
    }
};

}  // namespace top_up_road
