// The item shop's stand-in.
#include "account/ShopScene.h"

#include "state/UserInfo.h"

ShopScene* ShopScene::scene() {
    return engine::makeNode<ShopScene>();
}

void ShopScene::showShop() {
    note("showShop()");
    m_shopShown = true;
}

void ShopScene::showItemDetail(int price, int lifetime, bool canBuy) {
    note("showItemDetail(" + std::to_string(price) + "," + std::to_string(lifetime) + "," +
         (canBuy ? "true" : "false") + ")");
}

void ShopScene::buyItemSuccess() {
    note("buyItemSuccess()");
    UserInfo* user = UserInfo::getInstance();
    const uint32_t gold = user->getBalanceGold();
    // A price above the balance leaves nothing rather than wrapping round.
    user->setBalanceGold(gold >= m_priceItemChoosed ? gold - m_priceItemChoosed : 0);
}
