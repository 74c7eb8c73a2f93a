// How each thrown item's hit animation plays: how many frames it has and how often it repeats.
#pragma once

#include <string>

struct ThrowItemAnimTable {
    // The items of the throw fan.
    static constexpr int kItems = 6;
    // Seconds a hit frame shows.
    static constexpr float kFrameSeconds = 0.1f;

    int repeats;
    int frames;

    // The animation of item 0 to 5; any other index plays one frame once.
    static ThrowItemAnimTable of(int item);
    // The item's button and flying picture ("icon_throw<n>.png", n = item + 1).
    static std::string picture(int item);
    // The printf pattern of the item's hit frames, with one %d for the frame number from 1.
    static std::string framePattern(int item);
    // How long the hit plays, in seconds.
    float seconds() const { return static_cast<float>(repeats * frames) * kFrameSeconds; }
};
