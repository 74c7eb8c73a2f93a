// The money tests' road: the hub towards the scripted loopback server, opening the top-up, reward
// and older top-up screens from the main screen.
#pragma once

#include <string>

#include "lobby/StandInScreen.h"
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
    StandInScreen* open(SceneType type) {
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, "");
        quietFrames(20);
        TopLayer::getInstance()->dialogHidden(-1);
        auto* screen = dynamic_cast<StandInScreen*>(hub->getCurrentScene());
        if (screen)
            screen->clearCalls();
        return screen;
    }
    bool shows(const std::string& text, int frames = 400) {
        return quietUntil([&] { return message() == text; }, frames);
    }
};

}  // namespace top_up_road
