// The top-up screen's stand-in.
#include "account/ShorechaScene.h"

ShorechaScene* ShorechaScene::scene() {
    return engine::makeNode<ShorechaScene>();
}

void ShorechaScene::showRechacPromotion(std::vector<StructPromotion> steps) {
    note("showRechacPromotion(" + std::to_string(steps.size()) + ")");
}

void ShorechaScene::setListEtemetInfo(std::vector<StructEtemetInfo> packages) {
    note("setListEtemetInfo(" + std::to_string(packages.size()) + ")");
    m_etemetInfo = std::move(packages);
}

void ShorechaScene::setListEtemetInfoTelco(std::vector<StructTelcoInfo> carriers) {
    note("setListEtemetInfoTelco(" + std::to_string(carriers.size()) + ")");
    m_telcoInfo = std::move(carriers);
}

void ShorechaScene::setListvisaInfoChip(std::vector<StructVISAInfo> packages) {
    note("setListvisaInfoChip(" + std::to_string(packages.size()) + ")");
    m_visaInfo = std::move(packages);
}

void ShorechaScene::setListExchangeRubToCoin(std::vector<StructXMoney> offers) {
    note("setListExchangeRubToCoin(" + std::to_string(offers.size()) + ")");
    m_exchangeOffers = std::move(offers);
}

void ShorechaScene::createTabsEtemetInfo() {
    note("createTabsEtemetInfo()");
}

void ShorechaScene::showVisaItems() {
    note("showVisaItems()");
}

void ShorechaScene::showExchangeItems() {
    note("showExchangeItems()");
}
