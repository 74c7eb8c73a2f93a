// The modal box that shows one shop item or avatar in detail: its picture, name, price, how long
// it lasts and an information line, with a buy button and an ignore button. The shop buys from
// it through its callback; the profile shows owned items in it read-only (hideButton). It sends
// nothing itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "account/ShopItem.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BoxItem : public engine::LayerColor {
public:
    // Four rows of caption and value in the information panel.
    enum Row { kName, kPrice, kDuration, kInfo, kRows };
    static constexpr const char* kBuyPicture = "img_btn_1.png";
    static constexpr const char* kIgnorePicture = "img_btn_2.png";
    static constexpr const char* kClosePicture = "img_btn_3.png";
    static constexpr float kButtonScale = 0.8f;

    static BoxItem* create(int itemId);
    bool init() override;

    // Fills the box for the item, shows it and places it at (0, 0). The price is the server's
    // unsigned 32-bit amount as it arrived: 0 shows "_", any other amount itself.
    void showBox(int itemId, int price, int duration, bool gold);
    // The read-only form: no buy button, and the ignore button closes.
    void hideButton();
    // The price value as the box shows it.
    static std::string priceText(uint32_t price);

    void btnBuyClicked(int);
    void btnIgnoreClicked();
    static void setTextForButton(engine::Node* node, const std::string& text);

    // A visible box takes every touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
    virtual int getItemId() const { return m_itemId; }
    virtual void setItemId(int id) { m_itemId = id; }
    virtual std::function<void(int)> getFuncBuyItem() const { return m_funcBuyItem; }
    virtual void setFuncBuyItem(std::function<void(int)> fn) { m_funcBuyItem = std::move(fn); }

    // The pieces, for tests.
    WSprite* getBackground() const { return m_background; }
    ShopItem* getPicture() const { return m_picture; }
    engine::Label* getValue(Row row) const { return m_values[row]; }
    WButtonSprite* getBuyButton() const { return m_buyButton; }
    WButtonSprite* getIgnoreButton() const { return m_ignoreButton; }

    explicit BoxItem(int itemId) : m_itemId(itemId) {}

private:
    void initBox();
    WButtonSprite* addButton(const char* picture, const char* key, engine::Node* parent);

    int m_itemId;
    std::function<void(int)> m_funcBuyItem;
    engine::Size m_windowSize;
    WSprite* m_background = nullptr;
    ShopItem* m_picture = nullptr;
    engine::LayerColor* m_panel = nullptr;
    engine::Label* m_values[kRows] = {nullptr, nullptr, nullptr, nullptr};
    WButtonSprite* m_buyButton = nullptr;
    WButtonSprite* m_ignoreButton = nullptr;
};
