// One cell of the shop's avatar and item grids, of the item detail box and of the profile's item
// grid: the picture of an avatar (ids up to 199) or of an item (201 to 399) on a card, and the
// item's name on a plate hanging below it. The owner places it and installs the tap.
#pragma once

#include <string>

#include "engine/Label.h"
#include "kit/WSprite.h"

class ShopItem : public WSprite {
public:
    static constexpr const char* kCard = "img_rewarditem_bg_ver.png";
    static constexpr const char* kFooter = "img_charge_item_money_bg_shop.png";

    static ShopItem* create(int id);
    bool init() override;

    // The picture an id shows: "img_avatar_%d.png" up to 199 (200 shows avatar 0),
    // "img_shop_item_%d.png" of id - 200 from 201 to 399 (400 keeps its own number), none above.
    static std::string pictureOf(int id);
    // The text key of an id's name.
    static std::string nameKeyOf(int id);

    // Hides the name plate: the detail box shows the bare picture.
    void hideFooter();

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }

    WSprite* getFooter() const { return m_footer; }
    WSprite* getPicture() const { return m_picture; }
    engine::Label* getNameLabel() const { return m_name; }

    explicit ShopItem(int id) : m_id(id) {}

private:
    int m_id;
    WSprite* m_footer = nullptr;
    WSprite* m_picture = nullptr;
    engine::Label* m_name = nullptr;
};
