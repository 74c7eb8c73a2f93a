// The row of every top-up list: a card with a currency picture, its amount, a price plate under
// it and a bonus badge. An SMS package row turns over for about seven seconds to show its SMS text
// and hands the two texts to the platform's top-up page from its back; a card-payment row starts
// the platform's purchase; an exchange row checks the gold and hands its offer to the owner. A
// black-market row shows its offer and takes no action.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class ChacItem : public WSprite {
public:
    // The face types of `create`: the SMS face, and the face of every other row.
    static constexpr unsigned char kSmsFace = 0;
    static constexpr unsigned char kCardFace = 1;
    // The row kinds: an SMS package, and a card-payment or exchange row.
    static constexpr unsigned char kSmsRow = 1;
    static constexpr unsigned char kPaidRow = 2;
    // The currency kind of `setExchangeInfo` that shows coin pictures.
    static constexpr unsigned char kCoinOffer = 1;
    // An SMS row turned over: it takes taps again this long after the tap that turned it.
    static constexpr double kTurnSeconds = 0.3;
    static constexpr double kBackShowsAfter = 0.15;
    static constexpr double kTurnsBackAfter = 7.0;
    static constexpr double kBackHidesAfter = 7.15;
    static constexpr double kTurnedSeconds = 7.3;
    // The client message that offers a top-up when the gold does not reach an offer's price.
    static constexpr int kNotEnoughGold = 49;
    static constexpr const char* kNotAvailableKey = "txt_platform_not_available";

    static ChacItem* create(unsigned char faceType);
    bool init() override;

    // The number of the currency picture for a picture index: (index + 1) modulo 256, at most 5.
    static int pictureNumber(unsigned char index);

    void setEtemetInfo(unsigned char index, bool chip, StructEtemetInfo package);
    void setVisaInfo(unsigned char index, bool chip, StructVISAInfo package);
    void setExchangeInfo(unsigned char kind, unsigned char index, StructXMoney offer);

    virtual std::function<void(StructXMoney)> getFuncExchange() const { return m_funcExchange; }
    virtual void setFuncExchange(std::function<void(StructXMoney)> fn) { m_funcExchange = std::move(fn); }
    virtual std::function<void()> getFuncReChac() const { return m_funcReChac; }
    virtual void setFuncReChac(std::function<void()> fn) { m_funcReChac = std::move(fn); }
    virtual std::function<void(std::string, std::string, std::string)> getFuncShowSyntax() const {
        return m_funcShowSyntax;
    }
    virtual void setFuncShowSyntax(std::function<void(std::string, std::string, std::string)> fn) {
        m_funcShowSyntax = std::move(fn);
    }
    virtual std::function<void()> getFuncRoolBack() const { return m_funcRoolBack; }
    virtual void setFuncRoolBack(std::function<void()> fn) { m_funcRoolBack = std::move(fn); }
    virtual bool getIsBlackMarket() const { return m_isBlackMarket; }
    virtual void setIsBlackMarket(bool flag) { m_isBlackMarket = flag; }

    // The tap on the card face, the tap on an SMS row's back, and putting an SMS row back on its
    // face at once.
    void itemClicked();
    void sendEtemetClicked();
    void itemUnClicked();

    // What the row shows (tests and the lists that place rows).
    unsigned char getKind() const { return m_kind; }
    bool isExchange() const { return m_exchange; }
    const StructXMoney& getOffer() const { return m_offer; }
    const StructEtemetInfo& getEtemetInfo() const { return m_etemet; }
    const StructVISAInfo& getVisaInfo() const { return m_visa; }
    WButtonSprite* getFace() const { return m_face; }
    WButtonSprite* getBack() const { return m_back; }
    WSprite* getCurrencyPicture() const { return m_picture; }
    WSprite* getCurrencyIcon() const { return m_icon; }
    WSprite* getPricePlate() const { return m_plate; }
    WSprite* getPlateIcon() const { return m_plateIcon; }
    WSprite* getBadge() const { return m_badge; }
    engine::Label* getAmountLabel() const { return m_amount; }
    engine::Label* getPriceLabel() const { return m_price; }
    engine::Label* getBonusLabel() const { return m_bonus; }
    engine::Label* getBackLabel() const { return m_backLabel; }

    explicit ChacItem(unsigned char faceType) : m_faceType(faceType) {}

private:
    void _showPicture(bool chip, unsigned char index);
    void _showBonus(unsigned char percent);
    // Tells the player the platform did not take the call.
    static void _notAvailable();

    unsigned char m_faceType;
    unsigned char m_kind = kSmsRow;
    bool m_exchange = false;
    bool m_isBlackMarket = false;
    StructXMoney m_offer;
    StructEtemetInfo m_etemet;
    StructVISAInfo m_visa;
    std::function<void(StructXMoney)> m_funcExchange;
    std::function<void()> m_funcReChac;
    std::function<void(std::string, std::string, std::string)> m_funcShowSyntax;
    std::function<void()> m_funcRoolBack;

    WButtonSprite* m_face = nullptr;
    WSprite* m_picture = nullptr;
    WSprite* m_icon = nullptr;
    engine::Label* m_amount = nullptr;
    WSprite* m_plate = nullptr;
    WSprite* m_plateIcon = nullptr;
    engine::Label* m_price = nullptr;
    WSprite* m_badge = nullptr;
    engine::Label* m_bonus = nullptr;
    WButtonSprite* m_back = nullptr;
    engine::Label* m_backLabel = nullptr;
};
