// The tappable picture of one game on the home screen's strip: a two-frame button that knows its
// game and its picture set, and switches sets at once or with a short cross-fade.
#pragma once

#include <string>

#include "kit/WButtonSprite.h"

class IcoGame : public WButtonSprite {
public:
    // The cross-fade of an animated switch; the icon takes no taps while it runs.
    static constexpr double kFadeSeconds = 0.3;
    // The action tag of the icon's own fade-out during the cross-fade.
    static constexpr int kFadeTag = 99;

    static IcoGame* create(int gameId);
    // No picture until the first setMode.
    bool init() override;

    int getType() const { return m_type; }
    int getMode() const { return m_mode; }
    // Shows picture set `mode`; the same mode again changes nothing.
    void setMode(int mode, bool animate);
    void update() {}

    // The picture of a picture set and a game: "ico_game_<mode>_<game>.png".
    static std::string pictureOf(int mode, int gameId);

    IcoGame() = default;

private:
    void _finishFade(WSprite* fresh, const std::string& name);

    int m_type = -1;
    int m_mode = -1;
};
