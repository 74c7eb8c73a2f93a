// The layer through which a player throws an item at another player's seat: a fan of six item
// buttons opened around the seat, a 5-second lock after each throw, and the flight of a thrown
// item from seat to seat with its hit animation. A touch anywhere else closes the open fan and
// goes no further.
#pragma once

#include <functional>

#include "engine/Input.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "kit/WButtonSprite.h"
#include "tables/common/ThrowItemAnimTable.h"

class LayerThrowItem : public engine::LayerColor {
public:
    // The item buttons' tags: 100 + item.
    static constexpr int kItemTag = 100;
    // How far from the seat the items fan out, and how long they take to get there and back.
    static constexpr float kFanRadius = 85;
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.1f;
    // The fan's spread: one item every 36 degrees over half a circle.
    static constexpr float kItemStep = 36;
    // How long the items stay locked after a throw, and how dim their countdown shows.
    static constexpr float kLockSeconds = 5;
    static constexpr uint8_t kCountdownOpacity = 155;
    // The flight's speed, in points a second.
    static constexpr float kFlightSpeed = 800;
    static constexpr const char* kCountdownPicture = "count_down_throw_item.png";
    static constexpr const char* kInfoPicture = "btn_info_throw_item.png";

    static LayerThrowItem* createLayer();
    bool init() override;
    void initLayerThrowItem();

    // Run with the item 0 to 5 that was chosen.
    void setOnTouchThrowItem(std::function<void(int)> callback) { m_onThrow = std::move(callback); }
    void setOnTouchButtonInfo(std::function<void()> callback);

    // Opens the fan around a seat, facing the centre of the screen.
    void showAtPosition(engine::Vec2 seat);
    // The items glide back to the seat and hide, then the layer hides.
    void close();
    // A throw: the item flies from `from` to `to` on the layer's parent, plays its hit and goes.
    void effectStart(int item, engine::Vec2 from, engine::Vec2 to);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The widgets (tests).
    WButtonSprite* getItem(int item) const;
    engine::ProgressTimer* getCountdown(int item) const;
    WButtonSprite* getInfoButton() const { return m_info; }
    const engine::Vec2& getSeat() const { return m_seat; }
    // Whether the items are locked after a throw.
    bool isLocked() const { return m_locked; }

    LayerThrowItem() = default;

private:
    void chooseItem(int item);
    void unlock();

    WButtonSprite* m_items[ThrowItemAnimTable::kItems] = {};
    engine::ProgressTimer* m_countdowns[ThrowItemAnimTable::kItems] = {};
    WButtonSprite* m_info = nullptr;
    engine::Vec2 m_seat;
    std::function<void(int)> m_onThrow;
    engine::RefPtr<engine::TouchListener> m_listener;
    bool m_locked = false;
};
