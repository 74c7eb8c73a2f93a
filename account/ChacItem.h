// A row of the top-up and exchange lists: an exchange offer (kind 1), an in-app purchase or an
// SMS package. A stand-in that keeps its offer and runs its actions.
#pragma once

#include <functional>

#include "engine/Label.h"
#include "engine/Node.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class ChacItem : public engine::Node {
public:
    // The row kind of an exchange offer.
    static constexpr unsigned char kExchangeRow = 1;

    static ChacItem* create(unsigned char kind);
    bool init() override;

    // Fills the row from an offer: the icon of its place in the list and the price with dot
    // separators; its press runs the exchange action with the offer.
    void setExchangeInfo(unsigned char kind, unsigned char index, StructXMoney offer);
    void setFuncExchange(std::function<void(StructXMoney)> fn) { m_funcExchange = std::move(fn); }
    void setFuncReChac(std::function<void()> fn) { m_funcReChac = std::move(fn); }
    // An in-app purchase row's press, and an SMS row's.
    void itemClicked();
    void sendEtemetClicked();

    // A black-market row shows its offer but takes no action: a tap only clicks.
    void setIsBlackMarket(bool flag) { m_isBlackMarket = flag; }
    bool getIsBlackMarket() const { return m_isBlackMarket; }
    // The offer's value with dot separators, shown above its price.
    engine::Label* getAmountLabel() const { return m_amount; }

    unsigned char getKind() const { return m_kind; }
    const StructXMoney& getOffer() const { return m_offer; }
    engine::Label* getPriceLabel() const { return m_price; }

    explicit ChacItem(unsigned char kind) : m_kind(kind) {}

private:
    unsigned char m_kind;
    StructXMoney m_offer;
    WSprite* m_icon = nullptr;
    engine::Label* m_price = nullptr;
    WSprite* m_background = nullptr;
    engine::Label* m_amount = nullptr;
    bool m_isBlackMarket = false;
    std::function<void(StructXMoney)> m_funcExchange;
    std::function<void()> m_funcReChac;
};
