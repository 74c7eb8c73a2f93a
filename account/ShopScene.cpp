// The shop screen.
#include "account/ShopScene.h"

#include <algorithm>

#include "account/RewardItem.h"
#include "account/ShopItem.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BalancePanels.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::text;
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
constexpr float kCaptionScale = 0.4f;
constexpr float kLeftColumnWidth = 192;
constexpr float kTabStep = 80;
constexpr float kCellStep = 193.125f;
constexpr float kShopCellY = 105;
constexpr float kRewardCellY = 110;
constexpr int kCaptionTag = 2;
// Where the card panel of reward mode stands on the background.
const engine::Vec2 kCardPanelAt(200, 50);

WButtonSprite* button(const std::string& picture, const engine::Vec2& at) {
    WButtonSprite* made = centred(WButtonSprite::create(picture, ""));
    made->setPosition(at);
    return made;
}

// The label starts empty and gets its text by key. It is handed back so that a caller can adjust
// it further, as the settings button does to fit its width.
engine::Label* caption(engine::Node* parent, const char* key, const engine::Vec2& at) {
    engine::Label* label = box_parts::fontLabel("", kCaptionScale, engine::Vec2(0.5f, 0.5f));
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// A balance after a purchase or a claim the server confirmed: the client's balance may be older
// than the server's, so it goes no lower than nothing.
uint32_t charged(uint32_t balance, uint32_t price) {
    // A balance of 500 and a price of 300 leave 200. With 200 and 300 the plain unsigned
    // subtraction would wrap round to 4294967196, so the answer is 0.
    return balance >= price ? balance - price : 0;
}
}  // namespace

ShopScene* ShopScene::scene() {
    return engine::makeNode<ShopScene>();
}

// The table holds this screen as its data source. The link is cut here so that a table still alive
// for a moment can't ask a destroyed screen for cells. The pointer is null when init stopped
// early.
ShopScene::~ShopScene() {
    if (m_table)
        m_table->setDataSource(nullptr);
}

void ShopScene::click() {
    box_parts::clickSound();
}

bool ShopScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    const float w = size.width;
    const float h = size.height;
    m_itemCount = kAvatars;

    m_boxItem = BoxItem::create(3);
    m_boxItem->setVisible(false);
    m_boxItem->setPosition(0, 0);
    addChild(m_boxItem, kBoxOrder);
    m_boxReward = BoxReward::create();
    m_boxReward->setVisible(false);
    m_boxReward->setPosition(w, 0);
    // The callback is looked up when the box reports a claim, not now, so the hub can bind it
    // after the screen has been built. An unbound one is skipped.
    m_boxReward->setfuncReward([this](unsigned char type, StructTakeReward form) {
        if (m_FuncTakeReward)
            m_FuncTakeReward(type, std::move(form));
    });
    addChild(m_boxReward, 2);

    m_background = centred(WSprite::create("background_shopscene.png"));
    m_background->setPosition(w / 2, h / 2);
    addChild(m_background);

    m_table = engine::TableView::create(this, engine::Size(kRowWidth, kTableHeight));
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setTouchEnabled(false);
    m_table->setPosition(kLeftColumnWidth, 0);
    m_background->addChild(m_table);
    // A new screen is in reward mode on tab 1 with an empty card list, so this reload yields no
    // rows, although m_itemCount already holds the avatar count.
    m_table->reloadData();

    buildLeftColumn();
    buildTopBar();

    buildCardPanel();
    return true;
}

void ShopScene::buildLeftColumn() {
    engine::ClippingRect* clip =
        engine::ClippingRect::create(engine::Rect(0, 0, kLeftColumnWidth, kTableHeight));
    clip->setPosition(0, 0);
    m_background->addChild(clip, 2);
    WSprite* column = centred(WSprite::create("bg_shop_tableft.png"));
    const engine::Size own = column->getContentSize();
    column->setPosition(own.width / 2, own.height / 2);
    column->setOpacity(100);
    clip->addChild(column);

    const char* const keys[3] = {"txt_charge_text_button_card", "txt_shop_item", "txt_shop_text_reward"};
    // The middle tab stands level with the column's centre, the others one step above and below.
    // In a column 380 high the centres are at 270, 190 and 110.
    const engine::Vec2 first(own.width / 2 - 6, own.height / 2 + 80);
    for (int i = 0; i < 3; ++i) {
        WButtonSprite* tab = button(i == 0 ? kTabPressed : kTabNormal, first - engine::Vec2(0, kTabStep * i));
        _setTextForButton(tab, text(keys[i]));
        // Only the first tab starts visible. The others are built all the same, because pressTab
        // and the mode switches reach all three by index.
        tab->setVisible(i == 0);
        column->addChild(tab);
        m_tabs[i] = tab;
    }
    // The caption is found by the tag that _setTextForButton gave it, so this has to come after
    // the loop.
    static_cast<engine::Label*>(m_tabs[0]->getChildByTag(kCaptionTag))->setColor(kYellow);
    m_tabs[0]->setOnTouchFunc([this] { btnAvatarClicked(); });
    m_tabs[1]->setOnTouchFunc([this] { btnItemClicked(); });
    m_tabs[2]->setOnTouchFunc([this] { btnSupportClicked(); });

    m_marker = centred(WSprite::create("img_shop_arrow.png"));
    m_marker->setPosition(first.x + m_tabs[0]->getContentSize().width / 2 + 15, first.y);
    m_marker->setVisible(false);
    column->addChild(m_marker);
}

void ShopScene::buildTopBar() {
    const engine::Size& size = getVisibleSize();
    WSprite* bar = centred(WSprite::create("img_underlinebg_top.png"));
    bar->setPosition(size.width / 2, size.height - 70);
    bar->registerTouch();
    addChild(bar, kTopBarOrder);
    const engine::Size barSize = bar->getContentSize();

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setEffect(2, 1.0f);
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    caption(m_backButton, "txt_btn_back", engine::Vec2(m_backButton->getContentSize().width / 2, -10));
    bar->addChild(m_backButton);
    const float barY = m_backButton->getPositionY();

    m_shopSwitch = button("img_room_top_moneybg.png", engine::Vec2());
    // The button is made at the origin first, because its place depends on its own width, known
    // only once the picture is loaded.
    m_shopSwitch->setPosition(m_backButton->getPositionX2() + 2 + m_shopSwitch->getContentSize().width / 2,
                              barY);
    m_shopSwitch->setVisible(false);
    m_shopSwitch->addChild(centred(WSprite::create("img_txt_26.png")));
    // The last child is the picture added on the line before. Nothing may be added to the button
    // between the two lines.
    m_shopSwitch->getChildren().back()->setPosition(box_parts::centreOf(m_shopSwitch));
    m_shopSwitch->setOnTouchFunc([this] { switchToShop(); });
    bar->addChild(m_shopSwitch, 1);

    WButtonSprite* coinPlate = button("img_charge_my_coin.png", m_shopSwitch->getPosition());
    // The plate stays hidden, but its label is still needed: buyItemSuccess writes the new free
    // balance into it.
    coinPlate->setVisible(false);
    const engine::Vec2 coinCentre = box_parts::centreOf(coinPlate);
    m_coinLabel =
        box_parts::fontLabel(WSupport::convertMoneyAndAddText(UserInfo::getInstance()->getBalanceFree()),
                             0.5f, engine::Vec2(0.5f, 0.5f));
    m_coinLabel->setVisible(false);
    m_coinLabel->setColor(kYellow);
    m_coinLabel->setPosition(coinCentre + engine::Vec2(10, 2));
    coinPlate->addChild(m_coinLabel);
    WSprite* coinIcon = centred(WSprite::create("img_main_swap_21.png"));
    coinIcon->setVisible(false);
    coinIcon->setPosition(coinCentre);
    coinPlate->addChild(coinIcon);
    bar->addChild(coinPlate);

    WSprite* plate = centred(WSprite::create("img_room_top_center.png"));
    plate->setPosition(barSize.width / 2, 43);
    bar->addChild(plate);
    WSprite* title = centred(WSprite::create("img_reward_title2.png"));
    title->setPosition(box_parts::centreOf(plate));
    plate->addChild(title);

    m_settingsButton = button("btn_main_setting.png", engine::Vec2(776, 46));
    m_settingsButton->setEffect(2, 1.0f);
    caption(m_settingsButton, "txt_main_btn_setting",
            engine::Vec2(m_settingsButton->getContentSize().width / 2, -10))
        ->shrinkToFit(kSettingsCaptionWidth);
    m_settingsButton->setOnTouchFunc([] {
        click();
        TopLayer::getInstance()->showBoxSetting();
    });
    bar->addChild(m_settingsButton, 2);

    m_rewardSwitch = button("img_room_top_moneybg.png", engine::Vec2());
    m_rewardSwitch->setPosition(barSize.width - m_rewardSwitch->getContentSize().width - 40, barY);
    m_rewardSwitch->setVisible(false);
    m_rewardSwitch->addChild(centred(WSprite::create("img_txt_27.png")));
    m_rewardSwitch->getChildren().back()->setPosition(box_parts::centreOf(m_rewardSwitch));
    m_rewardSwitch->setOnTouchFunc([this] { switchToReward(); });
    bar->addChild(m_rewardSwitch, 1);

    WButtonSprite* goldPlate = button("img_balance_chip_bg.png", engine::Vec2());
    goldPlate->setPosition(barSize.width - goldPlate->getContentSize().width / 2 - 75, barY);
    // Hidden like the coin plate, and needed for the same reason: both success handlers write the
    // gold balance into its label.
    goldPlate->setVisible(false);
    m_goldLabel =
        box_parts::fontLabel(WSupport::convertMoneyAndAddText(UserInfo::getInstance()->getBalanceGold()),
                             0.4f, engine::Vec2(0.5f, 0.5f));
    m_goldLabel->setColor(kYellow);
    m_goldLabel->setPosition(box_parts::centreOf(goldPlate) + engine::Vec2(10, 0));
    goldPlate->addChild(m_goldLabel);
    WSprite* goldIcon = centred(WSprite::create("img_main_swap_11.png"));
    goldIcon->setPosition(goldPlate->getContentSize().width - goldIcon->getContentSize().width / 2 - 10,
                          goldPlate->getContentSize().height / 2);
    goldPlate->addChild(goldIcon);
    bar->addChild(goldPlate);
}

void ShopScene::_setTextForButton(engine::Node* button, const std::string& caption) {
    // The old caption goes with any other child the button has. The new label carries no chosen
    // colour yet, which is why the mode switches call pressTab after changing captions.
    button->removeAllChildren();
    engine::Label* label = box_parts::fontLabel(caption, kCaptionScale, engine::Vec2(0.5f, 0.5f));
    label->setPosition(box_parts::centreOf(button));
    button->addChild(label, 0, kCaptionTag);
}

// --- Modes and tabs ---

void ShopScene::showShop() {
    note("showShop()");
    // The hub's call runs the handler of the hidden switch button, so both roads into shop mode
    // share switchToShop. The handler is installed in buildTopBar.
    m_shopSwitch->getFunction()();
}

void ShopScene::switchToShop() {
    UserInfo* user = UserInfo::getInstance();
    // Only the click sound depends on the reward status; the switch itself goes ahead with any
    // status.
    if (user->getRewardStatus() == 1)
        click();
    m_table->setTouchEnabled(true);
    m_shopMode = true;
    m_shopSwitch->setVisible(false);
    m_rewardSwitch->setVisible(false);
    m_tabs[1]->setVisible(false);
    m_tabs[0]->setVisible(true);
    m_marker->setVisible(true);
    _setTextForButton(m_tabs[0], text("txt_shop_avatar"));
    _setTextForButton(m_tabs[2], text("txt_shop_support"));
    // This comes after the new captions, to colour them, and before the reload, because the data
    // source reads the current tab to count and build rows.
    pressTab(1);
    m_itemCount = kAvatars;
    m_table->reloadData();
    showTable(kLeftColumnWidth);
    // The drop list belongs to the card panel, which shop mode moves away. The chooser's tag tells
    // whether the list is open, and if so the chooser's own click handler is run.
    if (m_chooser->getTag() == kListOpen)
        btnChooseCardClicked();
}

// Takes 1 to 3, while m_tabs counts from 0. It changes only the look and m_currentTab; the caller
// sets m_itemCount, moves the table or the panel, and reloads.
void ShopScene::pressTab(int tab) {
    for (int i = 1; i <= 3; ++i) {
        WButtonSprite* own = m_tabs[i - 1];
        own->setFrame(i == tab ? kTabPressed : kTabNormal, "", true);
        if (auto* label = static_cast<engine::Label*>(own->getChildByTag(kCaptionTag)))
            label->setColor(i == tab ? kYellow : kWhite);
    }
    // The tabs share one x, so the marker only needs the new height.
    m_marker->setPositionY(m_tabs[tab - 1]->getPositionY());
    m_currentTab = static_cast<uint8_t>(tab);
}

void ShopScene::showTable(float x) {
    // The card panel and the table take turns in the same area. The one not wanted is parked at x
    // = screen width, just past the right edge, and hideTable does the reverse.
    m_cardPanel->setPosition(getVisibleSize().width, kCardPanelAt.y);
    m_table->setPosition(x, 0);
    m_table->setTouchEnabled(true);
}

void ShopScene::hideTable() {
    m_cardPanel->setPosition(kCardPanelAt);
    m_table->setPosition(getVisibleSize().width, 0);
    m_table->setTouchEnabled(false);
}

void ShopScene::btnAvatarClicked() {
    click();
    // A tap on the current tab stops before the reload, so the grid is not rebuilt for nothing.
    if (m_currentTab == 1)
        return;
    pressTab(1);
    if (m_shopMode) {
        m_itemCount = kAvatars;
        showTable(200);
        m_table->reloadData();
    } else {
        // In reward mode the first tab is the card panel and not a grid.
        hideTable();
    }
}

void ShopScene::btnItemClicked() {
    click();
    if (m_currentTab == 2)
        return;
    pressTab(2);
    if (m_shopMode) {
        // The shop's item tab has a single cell, which tableCellAtIndex gives the id 201.
        m_itemCount = 1;
        showTable(200);
        m_table->reloadData();
        return;
    }
    // Without a list the hub is asked for type 1 and the grid is left alone. Tab 2 is already
    // current, so reloadTableView will pick the item list once it has been set; a second tap on
    // the tab does not ask again.
    if (m_listItemReward.empty()) {
        if (m_FuncLoadListReward)
            m_FuncLoadListReward(1);
        return;
    }
    m_itemCount = m_listItemReward.size();
    m_table->reloadData();
    showTable(200);
}

void ShopScene::btnSupportClicked() {
    click();
    if (m_currentTab == 3)
        return;
    pressTab(3);
    // The third tab has no cells: numberOfCellsInTableView returns 0 for it in both modes.
    m_itemCount = 0;
    m_table->reloadData();
}

void ShopScene::btnBackClicked() {
    click();
    if (m_FuncBack)
        m_FuncBack();
}

void ShopScene::onKeyBack() {
    // An open detail box closes by its own road first, as every box does on the back key.
    if (m_boxItem->isVisible()) {
        m_boxItem->btnIgnoreClicked();
        return;
    }
    // One key press closes one box. The screen itself is left only when neither box is visible.
    if (m_boxReward && m_boxReward->isVisible()) {
        m_boxReward->btnCloseClicked();
        return;
    }
    btnBackClicked();
}

// --- The grid ---

engine::Size ShopScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kRowWidth, kRowHeight);
}

ssize_t ShopScene::numberOfCellsInTableView(engine::TableView*) {
    // Rounds up to full rows of three: 33 cells take 11 rows, 34 take 12, and none take 0.
    const auto rows = [](size_t cells) { return static_cast<ssize_t>((cells + 2) / 3); };
    if (m_currentTab > 2)
        return 0;
    // Shop mode counts rows from fixed numbers, while tableCellAtIndex stops at m_itemCount. The
    // tab handlers must keep the two in step: kAvatars on tab 1, one item on tab 2.
    if (m_shopMode)
        return m_currentTab == 1 ? rows(kAvatars) : 1;
    return rows(m_currentTab == 1 ? m_listCardReward.size() : m_listItemReward.size());
}

engine::TableViewCell* ShopScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still holds the row it showed before, with that row's tap handlers, so it is
    // emptied before it is filled again.
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    WSprite* row = centred(WSprite::create("bg_shop_item.png"));
    row->setOpacity(0);
    // The x of 309 is half of kRowWidth, which centres the row in the cell.
    row->setPosition(309, 135);
    cell->addChild(row);
    // Upper rows draw above lower ones: a name plate hangs below its card.
    cell->setZOrder(100 - static_cast<int>(idx));
    const std::vector<StructRewardVIP>& rewards = m_currentTab == 1 ? m_listCardReward : m_listItemReward;
    for (int c = 0; c < 3; ++c) {
        // Cells are numbered from 1 across the whole grid: row 2, column 1 gives 3 * 2 + 1 + 1 =
        // 8. In the last row the loop ends at the first number past m_itemCount.
        const int n = 3 * static_cast<int>(idx) + c + 1;
        if (static_cast<size_t>(n) > m_itemCount)
            break;
        // The three columns stand at 110, 303.125 and 496.25.
        const float x = 110 + kCellStep * static_cast<float>(c);
        if (m_shopMode) {
            // On the avatar tab the cell number is the id itself, so avatars start at 1. On the
            // item tab cell 1 becomes id 201.
            const int id = m_currentTab == 1 ? n : 200 + n;
            ShopItem* item = ShopItem::create(id);
            item->setPosition(x, kShopCellY);
            item->setOnTouchFunc([this, id] { _itemClicked(id); });
            row->addChild(item);
        } else if (static_cast<size_t>(n) <= rewards.size()) {
            // m_itemCount is set apart from the lists and can be larger than the one shown. The
            // check above leaves such a place empty and does not read past the end.
            RewardItem* reward =
                RewardItem::create(m_currentTab == 1 ? 0 : 1, rewards[static_cast<size_t>(n - 1)]);
            reward->setPosition(x, kRewardCellY);
            // The index is one byte: from the 256th reward on it stays at its top value.
            const auto index = static_cast<unsigned char>(std::min(n - 1, 255));
            // The handler keeps only the index, and rewardItemClicked looks it up in the list held
            // at the time of the tap. After setting a new list, reload the table so that cells and
            // offers agree.
            reward->setOnTouchFunc([this, index] { rewardItemClicked(index); });
            row->addChild(reward);
        }
    }
    return cell;
}

// --- Buying ---

void ShopScene::_itemClicked(int id) {
    click();
    // The tap opens nothing by itself. The hub is told the id, and the box appears when
    // showItemDetail is called with the price and duration.
    if (m_FuncItemClicked)
        m_FuncItemClicked(id);
    m_boxItem->setItemId(id);
    // The buy callback is passed on at each tap, so the box gets whatever the hub has bound by
    // then.
    m_boxItem->setFuncBuyItem(m_FuncBuyItem);
    m_itemChoosed = static_cast<unsigned int>(id);
}

void ShopScene::showItemDetail(int price, int duration, bool gold) {
    note("showItemDetail(" + std::to_string(price) + "," + std::to_string(duration) + "," +
         (gold ? "true" : "false") + ")");
    // Kept for buyItemSuccess, which has to know which of the two balances to charge.
    m_goldItem = gold;
    // The price given here goes only to the box. The amount charged later is m_priceItemChoosed,
    // which the hub sets through setPriceItemChoosed and must have set before it reports success.
    m_boxItem->showBox(static_cast<int>(m_itemChoosed), price, duration, gold);
    m_boxItem->setVisible(true);
}

void ShopScene::buyItemSuccess() {
    note("buyItemSuccess()");
    UserInfo* user = UserInfo::getInstance();
    if (m_goldItem) {
        // The balance is stored first and then read back for the label, so the two show the same
        // figure.
        user->setBalanceGold(charged(user->getBalanceGold(), m_priceItemChoosed));
        m_goldLabel->setString(WSupport::convertMoneyAndAddText(user->getBalanceGold()));
    } else {
        user->setBalanceFree(charged(user->getBalanceFree(), m_priceItemChoosed));
        m_coinLabel->setString(WSupport::convertMoneyAndAddText(user->getBalanceFree()));
    }
    m_boxItem->setVisible(false);
    m_boxItem->hideButton();
    if (m_currentTab == 1) {
        // Avatar ids from the grid run from 1 to 33, so the chosen id fits in one byte.
        user->setAvatar(static_cast<uint8_t>(m_itemChoosed));
        TopLayer::getInstance()->notificationInClient(kAvatarInUse, nullptr, nullptr);
    } else {
        TopLayer::getInstance()->notificationInClient(kItemBought, nullptr, nullptr);
    }
}

// --- Reward mode ---

void ShopScene::rewardItemClicked(unsigned char index) {
    click();
    const bool cards = m_currentTab == 1;
    const std::vector<StructRewardVIP>& rewards = cards ? m_listCardReward : m_listItemReward;
    // The list may have become shorter since the cell was built; a tap on a place that no longer
    // exists does nothing beyond the click.
    if (index >= rewards.size())
        return;
    const StructRewardVIP& reward = rewards[index];
    // Remembered now because rewardItemSuccess gets no price and charges this one.
    m_priceItemChoosed = reward.price;
    if (cards) {
        // In reward mode this holds the place in the card list, while in shop mode it holds an
        // item id.
        m_itemChoosed = index;
        // The code is copied because the confirmation may outlive this call, and a list set
        // meanwhile would leave the reference pointing at nothing.
        const std::string code = reward.code;
        // The value is widened before it is multiplied: 5000000 * 1000 = 5000000000 would not fit
        // in 32 bits.
        confirmCard(uint64_t{reward.value} * 1000, reward.price, [this, code] { claimCard(code); });
        return;
    }
    // An item reward is not confirmed here. The reward box shows it, and a claim made there comes
    // back through the callback installed in init.
    m_boxReward->showItemDetail(reward);
}

void ShopScene::rewardItemSuccess() {
    note("rewardItemSuccess()");
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceGold(charged(user->getBalanceGold(), m_priceItemChoosed));
    m_goldLabel->setString(WSupport::convertMoneyAndAddText(user->getBalanceGold()));
    m_boxReward->park();
}

void ShopScene::reloadTableView() {
    // The count comes first, since building the cells stops at it. The current tab chooses the
    // list, so the hub should have set that list before calling this.
    m_itemCount = m_currentTab == 1 ? m_listCardReward.size() : m_listItemReward.size();
    showTable(200);
    m_table->reloadData();
}

void ShopScene::switchToReward() {
    click();
    m_shopSwitch->setVisible(false);
    m_rewardSwitch->setVisible(false);
    // Cleared before any later reload, because the data source picks shop items or reward lists by
    // this flag.
    m_shopMode = false;
    _setTextForButton(m_tabs[0], text("txt_charge_text_button_card"));
    _setTextForButton(m_tabs[2], text("txt_shop_text_reward"));
    pressTab(1);
    // With no cards yet the hub is asked for type 0. With a list already held no request is made,
    // and the drop list is filled from it straight away.
    if (m_listCardReward.empty()) {
        if (m_FuncLoadListReward)
            m_FuncLoadListReward(0);
    } else {
        createDropBox();
    }
    // Reward mode opens on the card tab, so the panel takes the area and the table is parked with
    // its touches off.
    hideTable();
}
