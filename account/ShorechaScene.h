// The top-up screen: scratch cards, SMS packages, card payment, exchange offers, agents and
// transfers. A stand-in with its title, Back and the lists the hub hands it.
#pragma once

#include <vector>

#include "account/ExchangeScreen.h"
#include "mplib/Records.h"

class ShorechaScene : public ExchangeScreen {
public:
    static ShorechaScene* scene();

    void showRechacPromotion(std::vector<StructPromotion> steps);
    void setListEtemetInfo(std::vector<StructEtemetInfo> packages);
    void setListEtemetInfoTelco(std::vector<StructTelcoInfo> carriers);
    void setListvisaInfoChip(std::vector<StructVISAInfo> packages);
    void setListExchangeRubToCoin(std::vector<StructXMoney> offers);
    void createTabsEtemetInfo();
    void showVisaItems();
    void showExchangeItems();

public:
    ShorechaScene() : ExchangeScreen("txt_title_shorecha_scene") {}

private:
    std::vector<StructEtemetInfo> m_etemetInfo;
    std::vector<StructTelcoInfo> m_telcoInfo;
    std::vector<StructVISAInfo> m_visaInfo;
    std::vector<StructXMoney> m_exchangeOffers;
};
