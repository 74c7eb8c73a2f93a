// The item shop: items, their details and purchase, and the VIP rewards. A stand-in with its
// title, Back and what the hub hands it.
#pragma once

#include "lobby/StandInScreen.h"
#include "shell/LobbyForms.h"

class ShopScene : public StandInScreen {
    SCREEN_CALLBACK(FuncItemClicked, void(int itemId))
    SCREEN_CALLBACK(FuncBuyItem, void(int itemId))
    SCREEN_CALLBACK(FuncLoadListReward, void(unsigned char type))
    SCREEN_CALLBACK(FuncTakeReward, void(unsigned char type, StructTakeReward form))

public:
    static ShopScene* scene();

    // As if the shop button had been pressed: the item list shows.
    void showShop();
    void showItemDetail(int price, int lifetime, bool canBuy);
    void setPriceItemChoosed(unsigned int price) { m_priceItemChoosed = price; }
    // Takes the stored price from the gold balance and shows the balances.
    void buyItemSuccess();

    bool isShopShown() const { return m_shopShown; }

public:
    ShopScene() : StandInScreen("txt_title_shop_scene") {}

private:
    unsigned int m_priceItemChoosed = 0;
    bool m_shopShown = false;
};
