// The shop's reward mode: the card panel with its network radios and the drop list of card values,
// and the card claims.
#include <algorithm>

#include "account/ShopScene.h"
#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WTextButton.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::text;
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Vec2 kCardPanelAt(200, 50);
constexpr float kPanelScale = 0.45f;
constexpr float kValueScale = 0.5f;
// radioClicked fetches a radio's dot and name by these tags, so buildCardPanel must set both on
// each radio.
constexpr int kDotTag = 1;
constexpr int kNameTag = 2;
// The order is that of networkOf: entry i is the name shown for the index i that radioClicked
// receives.
const char* const kNetworkNames[ShopScene::kNetworks] = {"Viettel", "Mobiphone", "Vinaphone"};
constexpr double kOpenSeconds = 0.2;
constexpr double kCloseSeconds = 0.1;

engine::Label* panelLabel(const std::string& shown, float scale) {
    return box_parts::fontLabel(shown, scale, kLeftMiddle);
}

// A card's face value as the panel writes it: in dongs with dots, then the currency's text.
std::string valueText(uint64_t amount) {
    return WSupport::convertMoneyAndAddDot64(amount) + text("txt_rechac_vnd");
}

// Works on its own copy, so the caller's string stays as it was. The lambda takes an unsigned char
// because tolower is undefined for the negative values a plain char can hold.
std::string lowered(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}
}  // namespace

// Gives the lower-case word looked for inside card names, so callers lower the name first. An
// index other than 0 and 1 gives "vinaphone".
std::string ShopScene::networkOf(unsigned char index) {
    return index == 0 ? "viettel" : index == 1 ? "mobiphone" : "vinaphone";
}

// Builds the panel's nodes under m_background, which must exist, and keeps pointers to those
// changed later. The drop list is left without entries; createDropBox fills it and sets the price
// and value texts. A second call would append more radios to m_radios.
void ShopScene::buildCardPanel() {
    m_cardPanel = engine::Node::create();
    m_cardPanel->setPosition(kCardPanelAt);
    m_background->addChild(m_cardPanel);

    engine::Label* choose = panelLabel(text("txt_choose_cac_ex"), kPanelScale);
    choose->setTextKey("txt_choose_cac_ex");
    choose->setPosition(75, 190);
    m_cardPanel->addChild(choose);
    engine::Label* similar = panelLabel(text("txt_rub_exchan_similar"), kPanelScale);
    similar->setTextKey("txt_rub_exchan_similar");
    similar->setPosition(75, 110);
    m_cardPanel->addChild(similar);
    m_priceLabel = panelLabel("1.450 Chip", kPanelScale);
    m_priceLabel->setColor(kYellow);
    // The price starts 20 past the end of the text before it. The width is multiplied by the
    // label's scale: a width of 200 gives x = 75 + 90 + 20 = 185.
    m_priceLabel->setPosition(similar->getPositionX() + similar->getContentSize().width * kPanelScale + 20,
                              similar->getPositionY());
    m_cardPanel->addChild(m_priceLabel);

    m_exchangeButton = centred(WButtonSprite::create("img_btn_recharging.png", ""));
    m_exchangeButton->setPosition(283, 15);
    m_exchangeButton->setEffect(2, 1.0f);
    _setTextForButton(m_exchangeButton, text("txt_charge_btn_exchange_xu"));
    m_exchangeButton->setOnTouchFunc([this] { btnRewardClicked(); });
    m_cardPanel->addChild(m_exchangeButton);

    for (int i = 0; i < kNetworks; ++i) {
        const auto index = static_cast<unsigned char>(i);
        WButtonSprite* radio = centred(WButtonSprite::create("img_radio_button_bets_bg.png", ""));
        radio->setTag(i);
        // The three radios stand at x 75, 250 and 425.
        radio->setPosition(75 + 175 * static_cast<float>(i), 300);
        const engine::Vec2 centre = box_parts::centreOf(radio);
        WSprite* dot = centred(WSprite::create("img_radio_button_bets_root.png"));
        dot->setTag(kDotTag);
        dot->setPosition(centre);
        // Radio 0 starts lit. radioClicked ignores the index m_telcoIndex already holds, so this
        // first look must agree with that field's starting value.
        dot->setVisible(i == 0);
        radio->addChild(dot);
        WTextButton* name = WTextButton::createWithBMFont("font.fnt", kNetworkNames[i]);
        name->setTag(kNameTag);
        name->setScale(kPanelScale);
        name->setAnchorPoint(kLeftMiddle);
        name->setPosition(centre.x + 20, centre.y);
        name->setColor(i == 0 ? kYellow : kWhite);
        name->setOnTouchFunc([this, index] { radioClicked(index); });
        radio->addChild(name);
        // The name beside the radio has the same handler, so a tap on either one chooses the
        // network.
        radio->setOnTouchFunc([this, index] { radioClicked(index); });
        m_cardPanel->addChild(radio);
        m_radios.push_back(radio);
    }

    m_chooser = centred(WButtonSprite::create("img_recharge_cardtype.png", ""));
    // The chooser's tag holds whether the drop list is open or closed; btnChooseCardClicked reads
    // and flips it.
    m_chooser->setTag(kListClosed);
    m_chooser->setPosition(385, 190);
    m_chooser->setOnTouchFunc([this] { btnChooseCardClicked(); });
    m_cardPanel->addChild(m_chooser);
    const engine::Size chooser = m_chooser->getContentSize();
    m_valueLabel = box_parts::fontLabel(valueText(20000), kValueScale, engine::Vec2(0.5f, 0.5f));
    m_valueLabel->setColor(kYellow);
    m_valueLabel->setPosition(chooser.width / 2 - 30, chooser.height / 2);
    m_chooser->addChild(m_valueLabel);
    m_arrow = centred(WSprite::create("img_main_arrow.png"));
    m_arrow->setRotation(90);
    m_chooser->addChild(m_arrow);
    placeArrow(true);
    m_dropList = WSprite::create("img_charge_boxcard_bg.png");
    // Anchored at the middle of its top edge, the list unrolls downwards from the chooser when its
    // vertical scale grows from 0 to 1.
    m_dropList->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_dropList->setPosition(chooser.width / 2 - 25, -2);
    m_dropList->setScaleY(0);
    // Closed, the list takes no tap: flattened, it would still lie over the exchange button.
    m_dropList->setVisible(false);
    m_chooser->addChild(m_dropList);
}

// Puts the arrow at its resting place, and starts the bounce if asked. The old actions are stopped
// first, or a running bounce would go on moving the arrow from the new position.
void ShopScene::placeArrow(bool bouncing) {
    const engine::Size chooser = m_chooser->getContentSize();
    m_arrow->stopAllActions();
    // The arrow is turned by 90 degrees, so its height lies along x. With a chooser 200 wide and
    // an arrow 30 high, x is 200 - 15 - 10 = 175, which leaves 10 free at the right edge.
    m_arrow->setPosition(chooser.width - m_arrow->getContentSize().height / 2 - 10,
                         chooser.height / 2 + (bouncing ? 5 : 0));
    // The bounce runs from 5 above the middle to 5 below and back. The two moves cancel out, so
    // the arrow doesn't drift however long it repeats.
    if (bouncing)
        m_arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.4, engine::Vec2(0, -10)),
                                      engine::MoveBy::create(0.2, engine::Vec2(0, 10))})));
}

// Picks the buttons out of the list's children, in child order. The list holds the entries and
// createDropBox removes them, so the pointers shouldn't be kept across a rebuild.
std::vector<WButtonSprite*> ShopScene::getDropEntries() const {
    std::vector<WButtonSprite*> entries;
    for (engine::Node* child : m_dropList->getChildren())
        if (auto* entry = dynamic_cast<WButtonSprite*>(child))
            entries.push_back(entry);
    return entries;
}

// Switches the network: moves the dot and the yellow name to the tapped radio, then rebuilds the
// list. A tap on the current network returns early and so keeps the card already chosen.
void ShopScene::radioClicked(unsigned char index) {
    if (index == m_telcoIndex)
        return;
    m_telcoIndex = index;
    for (WButtonSprite* radio : m_radios) {
        const bool chosen = radio->getTag() == index;
        radio->getChildByTag(kDotTag)->setVisible(chosen);
        static_cast<engine::Label*>(radio->getChildByTag(kNameTag))->setColor(chosen ? kYellow : kWhite);
    }
    createDropBox();
}

// Rebuilds the drop list for the current network and chooses its first card, setting price,
// amount, code and both labels together. Run it again after m_listCardReward or m_telcoIndex
// changes, or the panel shows the old cards.
void ShopScene::createDropBox() {
    m_shopMode = false;
    m_dropList->removeAllChildren();
    const std::string network = networkOf(m_telcoIndex);
    // These pointers lead into m_listCardReward, so that list must not grow or shrink while they
    // are in use.
    std::vector<const StructRewardVIP*> cards;
    for (StructRewardVIP& card : m_listCardReward) {
        // The lower-case name is written back into the stored record, not just used for the
        // comparison.
        card.name = lowered(card.name);
        if (card.name.find(network) != std::string::npos)
            cards.push_back(&card);
    }
    // No card of the network: nothing is chosen, and the exchange button claims nothing.
    const StructRewardVIP* first = cards.empty() ? nullptr : cards.front();
    m_priceItemChoosed = first ? first->price : 0;
    m_chosenCardAmount = first ? first->value * 1000u : 0;
    m_chosenCardCode = first ? first->code : "";
    m_priceLabel->setString(WSupport::convertMoneyAndAddDot(m_priceItemChoosed) + " Xu");
    m_valueLabel->setString(valueText(first ? uint64_t{first->value} * 1000 : 0));
    const engine::Size list = m_dropList->getContentSize();
    for (size_t k = 0; k < cards.size(); ++k) {
        WButtonSprite* entry = centred(WButtonSprite::create("img_background_charge_choosecard.png", ""));
        entry->setEffect(2, 1.0f);
        // Row k lies k steps of 1.06 entry heights below the first, which is 25 under the top.
        // With entries 50 high the rows are 25, 78 and 131 down.
        entry->setPosition(list.width / 2,
                           list.height - static_cast<float>(k) * entry->getContentSize().height * 1.06f - 25);
        engine::Label* shown = box_parts::fontLabel(valueText(uint64_t{cards[k]->value} * 1000), kValueScale,
                                                    engine::Vec2(0.5f, 0.5f));
        shown->setColor(kYellow);
        shown->setPosition(box_parts::centreOf(entry));
        entry->addChild(shown);
        // The handler keeps the value, not a pointer to the record; btnTelcoClicked looks the card
        // up again when the entry is tapped.
        const unsigned int value = cards[k]->value;
        entry->setOnTouchFunc([this, value] { btnTelcoClicked(value); });
        m_dropList->addChild(entry);
    }
}

// Opens a closed list and closes an open one. Taps during the animation are dropped, so a second
// scaling can't start over the first.
void ShopScene::btnChooseCardClicked() {
    click();
    if (m_dropListBusy)
        return;
    m_dropListBusy = true;
    const bool open = m_chooser->getTag() == kListClosed;
    m_chooser->setTag(open ? kListOpen : kListClosed);
    if (open)
        m_dropList->setVisible(true);
    // Only the vertical scale changes. The list is made visible before it opens, but hidden only
    // once closing has ended, so both movements can be seen.
    m_dropList->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(open ? kOpenSeconds : kCloseSeconds, 1, open ? 1 : 0),
         engine::CallFunc::create([this, open] {
             m_dropListBusy = false;
             m_dropList->setVisible(open);
         })}));
    // The arrow bounces while the list is closed and rests while it is open.
    placeArrow(!open);
}

// Chooses the first card with this value in the current network and updates the same fields and
// labels as createDropBox. If no card matches, the earlier choice stays.
void ShopScene::btnTelcoClicked(unsigned int value) {
    const std::string network = networkOf(m_telcoIndex);
    const auto card =
        std::find_if(m_listCardReward.begin(), m_listCardReward.end(), [&](const StructRewardVIP& c) {
            return lowered(c.name).find(network) != std::string::npos && c.value == value;
        });
    if (card != m_listCardReward.end()) {
        m_chosenCardCode = card->code;
        m_valueLabel->setString(valueText(uint64_t{value} * 1000));
        m_chosenCardAmount = card->value * 1000u;
        m_priceItemChoosed = card->price;
        m_priceLabel->setString(WSupport::convertMoneyAndAddDot(card->price) + " Xu");
    }
    // The entry was tapped in an open list, so this toggle closes it.
    btnChooseCardClicked();
}

void ShopScene::btnRewardClicked() {
    // Without a card of the network there is nothing to claim.
    if (m_chosenCardCode.empty())
        return;
    confirmCard(m_chosenCardAmount, m_priceItemChoosed, [this] { performRewardCard(); });
}

// Asks before a card is bought. A balance below the price ends in a toast and `ok` is dropped; a
// balance equal to the price is enough. Otherwise `ok` is handed to the notification box.
void ShopScene::confirmCard(uint64_t amount, unsigned int price, std::function<void()> ok) {
    const std::string message =
        TextFormat::fill(text("txt_box_reward_confirm_reward_card"),
                         WSupport::convertMoneyAndAddDot64(amount), WSupport::convertMoneyAndAddDot(price));
    if (UserInfo::getInstance()->getBalanceGold() < price) {
        ToastLayer::getInstance()->push_back(text("txt_box_reward_not_enought_gem_for_card"));
        return;
    }
    TopLayer::getInstance()->notificationInClient(kConfirmCard, message, std::move(ok), nullptr);
}

// Passes the card's code on as the reward id through m_FuncTakeReward. With no handler set,
// nothing happens.
void ShopScene::claimCard(const std::string& code) {
    StructTakeReward claim;
    claim.rewardId = code;
    if (m_FuncTakeReward)
        m_FuncTakeReward(0, claim);
}

void ShopScene::performRewardCard() {
    claimCard(m_chosenCardCode);
}
