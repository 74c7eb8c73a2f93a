// The SMS pages' carrier tabs and notes, and the scratch card form's checks.
#include "account/CarrierTabs.h"

#include <algorithm>

#include "account/ExchangeScreenParts.h"
#include "account/TopUpMoney.h"
#include "kit/TextFormat.h"

namespace carrier_tabs {

namespace {
// Builds the carrier tabs and changes their look, picks out one carrier's packages, fills in the
// note texts and checks a scratch card. The functions keep no state: the caller holds the tabs and
// the lists and passes them in. The child tags below tie makeTab, which sets them, to markChosen,
// which finds the bullet and the caption by them.
constexpr int kTabIcon = 1;
constexpr int kTabCaption = 2;
constexpr size_t kShortestCard = 8;
}  // namespace

WButtonSprite* makeTab(size_t i, const StructTelcoInfo& carrier, std::function<void()> tapped) {
    WButtonSprite* tab = WButtonSprite::create("icon_tab_bg_notpress_chargescene.png", "");
    tab->setAnchorPoint(exchange_parts::kCentre);
    tab->setTag(static_cast<int>(i));
    tab->setName(carrier.carrierCode);
    const engine::Size size = tab->getContentSize();
    WSprite* icon = exchange_parts::centred("icon_not_press_chargescene.png");
    icon->setTag(kTabIcon);
    // The bullet's centre stands one full bullet width from the left edge, so half a width stays
    // free before it: a bullet 20 wide covers 10 to 30.
    icon->setPosition(icon->getContentSize().width, size.height / 2);
    tab->addChild(icon);
    engine::Label* caption = exchange_parts::label(carrier.caption, 0.4f);
    caption->setTag(kTabCaption);
    caption->setPosition(size.width / 2 + 10, size.height / 2);
    tab->addChild(caption);
    tab->setOnTouchFunc(std::move(tapped));
    return tab;
}

void markChosen(const std::vector<WButtonSprite*>& tabs, unsigned char chosen) {
    for (WButtonSprite* tab : tabs) {
        // The tag is the carrier's list index as makeTab set it. A value that matches no tag
        // leaves every tab plain.
        const bool pressed = tab->getTag() == chosen;
        const std::string background =
            pressed ? "icon_tab_bg_pressed_chargescene.png" : "icon_tab_bg_notpress_chargescene.png";
        tab->setFrame(background, background, true);
        // The cast gives null for a missing child as well as for one of another type, so a tab
        // without a bullet is passed over.
        if (auto* icon = dynamic_cast<WSprite*>(tab->getChildByTag(kTabIcon)))
            icon->setFrame(pressed ? "icon_pressed_chargescene.png" : "icon_not_press_chargescene.png");
        if (engine::Node* caption = tab->getChildByTag(kTabCaption))
            caption->setColor(pressed ? exchange_parts::kYellow : exchange_parts::kWhite);
    }
}

size_t chosenFirst(const std::vector<StructTelcoInfo>& carriers) {
    size_t chosen = 0;
    for (size_t i = 0; i < carriers.size(); ++i) {
        // The loop runs on after a hit, so flags 0, 1, 1 give 2. An empty list gives 0 too, so the
        // caller must rule that out before it indexes with the result.
        if (carriers[i].defaultFlag == 1)
            chosen = i;
    }
    return chosen;
}

std::vector<StructEtemetInfo> packagesOf(const std::vector<StructEtemetInfo>& packages,
                                         const std::string& code) {
    std::vector<StructEtemetInfo> kept;
    std::copy_if(packages.begin(), packages.end(), std::back_inserter(kept),
                 [&code](const StructEtemetInfo& p) { return p.carrierCode == code; });
    return kept;
}

std::string carrierNote(const std::string& caption, const std::string& amount) {
    return TextFormat::fill(exchange_parts::text("txt_rechac_note_up_1"), caption, amount);
}

std::string carrierNoteBelow() {
    return exchange_parts::text("txt_rechac_note_down_1");
}

std::string rowNote(const std::string& first, const std::string& second) {
    return TextFormat::fill(exchange_parts::text("txt_rechac_note_up_2"), first, second);
}

std::string rowNoteBelow(const std::string& price) {
    return TextFormat::fill(exchange_parts::text("txt_rechac_note_down_2"), price);
}

const char* cardRefusal(const std::string& number, const std::string& serial) {
    if (serial.size() < kShortestCard)
        return "txt_charge_serial_number_invalid";
    if (number.size() < kShortestCard)
        return "txt_charge_card_number_invalid";
    // Only the number has to be digits; the serial may hold other characters.
    if (!topup::isDigits(number))
        return "txt_charge_card_number_invalid2";
    return nullptr;
}

}  // namespace carrier_tabs
