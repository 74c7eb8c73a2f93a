// The round floating launcher of the three mini games: a tap opens a ring of the three game
// icons around it (and closes it again), a game icon asks the overlay to join that game, the icon
// of the open game is lit, and a drag moves the launcher within the screen. It takes touches at
// any opacity, so it can be dimmed while closed.
#pragma once

#include <functional>
#include <vector>

#include "kit/WButtonSprite.h"

class MiniHomeIcon : public WButtonSprite {
public:
    // A movement shorter than this (squared, in points) between touch-begin and touch-end is a
    // tap.
    static constexpr float kTapDistanceSquared = 2000;
    static constexpr float kMinX = 40;
    static constexpr float kMaxX = 760;
    static constexpr float kMinY = 40;
    static constexpr float kMaxY = 440;
    static constexpr double kOpenSeconds = 0.4;
    static constexpr double kCloseSeconds = 0.3;
    // The launcher dims this long after its ring closed.
    static constexpr double kDimSeconds = 5.0;
    static constexpr uint8_t kDimmed = 100;
    static constexpr float kRadius = 76;

    static MiniHomeIcon* create();
    bool initIcon();

    virtual std::function<void()> getFuncJoinGameTaixiu() const { return m_joinTaiXiu; }
    virtual void setFuncJoinGameTaixiu(std::function<void()> fn) { m_joinTaiXiu = std::move(fn); }
    virtual std::function<void()> getFuncJoinGamePoker() const { return m_joinPoker; }
    virtual void setFuncJoinGamePoker(std::function<void()> fn) { m_joinPoker = std::move(fn); }
    virtual std::function<void()> getFuncJoinGameBaCay() const { return m_joinBaCay; }
    virtual void setFuncJoinGameBaCay(std::function<void()> fn) { m_joinBaCay = std::move(fn); }

    // Opens and closes the ring.
    void showGames();
    void hideGames();
    // A game icon was tapped: joins that game unless its window shows already.
    void iconClicked(int id);
    // Shows icon id as open and the other two as closed.
    void joinGameSuccess(unsigned char id);
    // Puts icon id back to its closed picture.
    void resetState(unsigned char id);
    // The same for every icon.
    void resetStateAll();
    // The button, the ring and the glow.
    void changeOpacity(uint8_t value);

    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    bool isReady() const { return m_ready; }
    // 1 open, 0 closed (the launcher's own tag).
    bool isOpen() const { return getTag() == 1; }
    WSprite* getRing() const { return m_ring; }
    WSprite* getGlow() const { return m_glow; }
    const std::vector<WButtonSprite*>& getGameIcons() const { return m_icons; }

    MiniHomeIcon() = default;

private:
    void startPulses();
    void setIcon(unsigned char id, bool lit);

    WSprite* m_ring = nullptr;
    WSprite* m_glow = nullptr;
    std::vector<WButtonSprite*> m_icons;
    bool m_ready = true;
    std::function<void()> m_joinTaiXiu;
    std::function<void()> m_joinPoker;
    std::function<void()> m_joinBaCay;
};
