// The older top-up screen: its frame, the modes and pages, the package table, the carrier tabs and
// notes, its own messages 237, 238 and 240, and the transfer box.
#include "account/ChacScene.h"

#include <algorithm>
#include <limits>

#include "account/CarrierTabs.h"
#include "account/ExchangeScreenParts.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

using exchange_parts::centred;
using exchange_parts::kCentre;
using exchange_parts::kClick;
using exchange_parts::keyLabel;
using exchange_parts::kLeftMiddle;
using exchange_parts::kWhite;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

// Builds a top-up screen under one root sprite and switches what it shows. The mode (top-up or
// exchange), the page (SMS, card or Visa) and the exchange direction are the shared state. The
// button handlers change it, slide the card form and the table page in or out, set the cell count
// and reload the table, which then asks this class for its rows. Lists that are still empty are
// requested through the owner's callbacks. Packages and carriers must both be set before
// createTabsEtemetInfo, which chooses a carrier and filters at once.
const engine::Color3 kGrey(128, 128, 128);
constexpr const char* kChosenPage = "img_btnClicked_charge.png";
constexpr const char* kOtherPage = "img_btnNormal_charge.png";
constexpr const char* kChosenDirection = "img_btnClicked_charge1.png";
constexpr const char* kOtherDirection = "img_btnNormal_charge1.png";
// The handlers find a side button's caption by this tag to recolour it, so a caption added without
// it would leave them with a null child.
constexpr int kCaptionTag = 2;
// Where the table page stands while it shows, and the table on it.
const engine::Vec2 kTablePageAt(200, 0);
const engine::Size kTableSize(590, 380);
const engine::Vec2 kRowAt(70, 220);
const engine::Vec2 kCardFormAt(0, 50);
constexpr int kBoxOrder = 100;

// Indexes and cell counts are cut off at 255 and do not wrap: a list of 300 shows 255 rows, where
// a plain cast would give 44.
unsigned char rowIndex(ssize_t i) {
    return static_cast<unsigned char>(std::min<ssize_t>(i, std::numeric_limits<unsigned char>::max()));
}

bool purchasesOpen() {
    // Read anew at each call and not kept, so the handlers go by the value of the moment.
    return UserInfo::getInstance()->getPurcharseStatus() != 0;
}

}  // namespace

ChacScene* ChacScene::scene() {
    return engine::makeNode<ChacScene>();
}

ChacScene::~ChacScene() = default;

void ChacScene::_click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

void ChacScene::_setFrames(WButtonSprite* button, const char* picture) {
    button->setFrame(picture, picture, true);
}

void ChacScene::_setTextForButton(engine::Node* node, const std::string& shown, float scale) {
    // Everything the node holds is removed, not just an old caption. The side buttons carry an
    // icon as well and must not be passed here.
    node->removeAllChildren();
    engine::Label* caption = label(shown, scale);
    caption->setTag(kCaptionTag);
    caption->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
    node->addChild(caption);
}

// The parts are built before a page is opened, because btnCacClicked and btnVidaClicked move and
// recolour the card form, the table page and the page buttons without testing them for null.
bool ChacScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    WSprite* background = centred("background_shopscene.png");
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    m_root = centred("background_chargescene_root.png");
    m_root->setPosition(size.width / 2, size.height / 2);
    addChild(m_root);
    _buildHeader();
    _buildSideButtons();
    _buildCardForm();
    _buildTablePage();
    _buildPageButtons();
    // The screen opens on the card form when purchases are open. btnCacClicked returns at once if
    // the card page is already the current one, so the page is first set to a different one.
    if (purchasesOpen()) {
        // The SMS and card-payment buttons stay: hidden here, nothing would show them again.
        m_page = kSmsPage;
        btnCacClicked(false);
    } else {
        btnVidaClicked(false);
        m_smsButton->setVisible(false);
        m_cardButton->setVisible(false);
        // _buildPageButtons hid all three buttons because purchases are closed, so the one page
        // that remains has to be shown again here.
        m_visaButton->setVisible(true);
    }
    m_transferBox = BoxTranferMoney::createBox();
    m_transferBox->setAnchorPoint(engine::Vec2(0, 0));
    // With its anchor at the lower left corner, this places the box wholly beyond the top right of
    // the screen. It waits there until btnTranferClicked moves it to the origin.
    m_transferBox->setPosition(size.width, size.height);
    addChild(m_transferBox, kBoxOrder);

    // The answer arrives in executePacket as kAccountInfoReply and brings the coin balance and
    // whether a PIN is set.
    auto* account = new mp::protocol::MpMessage(kAccountInfo);
    account->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(account, false);
    return true;
}

void ChacScene::_buildHeader() {
    const engine::Size& size = getVisibleSize();
    WSprite* bar = centred("headerbar_background.png");
    const engine::Size barSize = bar->getContentSize();
    bar->setPosition(size.width / 2, size.height - barSize.height / 2);
    m_root->addChild(bar);
    WSprite* plate = centred("img_room_top_center.png");
    plate->setPosition(barSize.width / 2, barSize.height / 2 + 3);
    bar->addChild(plate);
    WSprite* title = centred("img_txt_3.png");
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2 + 5);
    plate->addChild(title);
    WButtonSprite* exit = WButtonSprite::create("btn_main_exit.png", "");
    exit->setAnchorPoint(kCentre);
    exit->setEffect(2, 1.0f);
    exit->setPosition(exit->getContentSize().width / 2, barSize.height / 2);
    exit->setOnTouchFunc([this] { btnBackClicked(); });
    bar->addChild(exit);

    // The label comes in as a reference to the member pointer, so the lambda stores the new label
    // straight in the field that the balance updates use later.
    const auto pill = [&](const char* picture, float x, engine::Label*& value) {
        WSprite* made = centred(picture);
        made->setPosition(x, barSize.height / 2);
        bar->addChild(made);
        value = label("0", 0.4f);
        value->setColor(kYellow);
        value->setPosition(made->getContentSize().width / 2 + 10, made->getContentSize().height / 2);
        made->addChild(value);
    };
    pill("img_balance_gold_bg.png", barSize.width / 2 - 220, m_coinLabel);
    pill("img_balance_chip_bg.png", barSize.width / 2 + 220, m_goldLabel);
    // The gold is taken from UserInfo at once, while the coin label keeps its "0" until the
    // account reply comes.
    _showBalance(m_goldLabel, UserInfo::getInstance()->getBalanceGold());
}

void ChacScene::_showBalance(engine::Label* shown, uint32_t value) {
    shown->setString(WSupport::convertMoneyAndAddText(value));
}

void ChacScene::_buildSideButtons() {
    // Makes a side button but leaves its position and tap handler to the code below. The caption
    // starts after the icon: with the icon at 35, an icon 40 wide and a gap of 10, its left edge
    // is at 65.
    const auto side = [&](const char* icon, float iconX, const char* captionKey, float gap) {
        WButtonSprite* button = WButtonSprite::create("img_bg_topitem_left.png", "");
        button->setAnchorPoint(kCentre);
        const engine::Size size = button->getContentSize();
        WSprite* picture = centred(icon);
        picture->setPosition(iconX, size.height / 2);
        button->addChild(picture);
        engine::Label* caption = keyLabel(captionKey, 0.4f);
        caption->setTag(kCaptionTag);
        caption->setAnchorPoint(kLeftMiddle);
        caption->setPosition(iconX + picture->getContentSize().width / 2 + gap, size.height / 2);
        button->addChild(caption);
        m_root->addChild(button, 1);
        return button;
    };
    m_exchangeSide = side("img_chargescene_exchange1.png", 50, "txt_charge_btn_exchange_xu", 10);
    const engine::Size size = m_exchangeSide->getContentSize();
    // This button is the middle of the column, and the others stand one button height and 5 units
    // away. With buttons 60 high the centres are at 332, 267 and 202.
    m_exchangeSide->setPosition(size.width / 2, 267);
    m_exchangeSide->setOnTouchFunc([this] { btnExchangeSideClicked(); });
    m_transferSide = side("img_charge_tranfer_icon.png", 35, "txt_charge_btn_tranfer", 10);
    m_transferSide->setPosition(size.width / 2, 267 - size.height - 5);
    // The tap does not open the box. It asks the owner, and the box appears when btnTranferClicked
    // is called.
    m_transferSide->setOnTouchFunc([this] {
        _click();
        if (m_FuncGetInfoTranferMoney)
            m_FuncGetInfoTranferMoney();
    });
    m_buySide = side("img_task_2.png", 35, "txt_charge_btn_buy_ruby", 15);
    m_buySide->setPosition(size.width / 2, 267 + size.height + 5);
    m_buySide->setOnTouchFunc([this] {
        _click();
        btnNapChipClicked();
    });
    // With purchases closed the buy button is the only one left in the column.
    const bool open = purchasesOpen();
    m_exchangeSide->setVisible(open);
    m_transferSide->setVisible(open);
}

void ChacScene::_buildTablePage() {
    const engine::Size& size = getVisibleSize();
    m_tablePage = engine::Node::create();
    // The page starts one screen width to the right, out of sight, and _showTablePage brings it
    // in.
    m_tablePage->setPosition(size.width, 0);
    m_root->addChild(m_tablePage, 1);
    // The scene is the table's data source, so reloads come back to numberOfCellsInTableView,
    // tableCellSizeForIndex and tableCellAtIndex.
    m_table = engine::TableView::create(this, kTableSize);
    m_table->setDirection(engine::ScrollView::Direction::Horizontal);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(0, -15);
    m_tablePage->addChild(m_table);
    m_table->reloadData();

    // The two directions stand at the top right of the table's page, inside the screen.
    const auto direction = [&](const char* picture, const char* captionKey) {
        WButtonSprite* button = WButtonSprite::create(picture, "");
        button->setAnchorPoint(kCentre);
        button->enableSwallow(true);
        _setTextForButton(button, text(captionKey), 0.45f);
        m_tablePage->addChild(button, 2);
        return button;
    };
    m_coinDirection = direction(kChosenDirection, "txt_charge_btn_exchange_coin");
    const float width = m_coinDirection->getContentSize().width;
    // Children count from the page's origin, which stands at x 200 while the page shows, so the
    // screen's right edge lies at the width less 200. On a screen 960 wide that is 760, and
    // buttons 150 wide get their centres at 675 and 516.
    const float right = size.width - kTablePageAt.x;
    m_coinDirection->setPosition(right - width / 2 - 10, 383);
    m_coinDirection->setOnTouchFunc([this] { btnExchangeCLicked(1); });
    m_rubyDirection = direction(kOtherDirection, "txt_charge_btn_exchange_ruby");
    m_rubyDirection->setPosition(right - width * 1.5f - 19, 383);
    m_rubyDirection->setOnTouchFunc([this] { btnExchangeCLicked(0); });
    // They belong to the exchange mode, which shows them.
    m_coinDirection->setVisible(false);
    m_rubyDirection->setVisible(false);
}

void ChacScene::_buildPageButtons() {
    const engine::Size& size = getVisibleSize();
    m_pageButtons = centred("img_charge_black_layer.png");
    // At zero opacity the layer's own picture is not seen; it is there as the common parent of the
    // page buttons.
    m_pageButtons->setOpacity(0);
    m_pageButtons->setPosition(size.width / 2, m_pageButtons->getContentSize().height / 2);
    m_root->addChild(m_pageButtons, 2);
    const auto page = [&](engine::Node* parent, const char* picture, const std::string& caption) {
        WButtonSprite* button = WButtonSprite::create(picture, "");
        button->setAnchorPoint(kCentre);
        button->enableSwallow(true);
        _setTextForButton(button, caption, 0.45f);
        parent->addChild(button, 3);
        return button;
    };
    // Without this status the SMS and Visa buttons are still built and placed, but get no tap
    // handler.
    const bool rewards = UserInfo::getInstance()->getRewardStatus() == 1;
    // On the layer with the other two, so that the exchange mode hides all three.
    m_smsButton = page(m_pageButtons, kOtherPage, text("txt_rechac_etemet"));
    const float b = m_smsButton->getContentSize().width;
    const float y = size.height - 97;
    // The three buttons stand side by side against the right edge. On a screen 960 wide with
    // buttons 150 wide the centres are at 587 for SMS, 737 for card and 885 for Visa.
    m_smsButton->setPosition(size.width - 2.5f * b + 2, y);
    if (rewards)
        m_smsButton->setOnTouchFunc([this] { btnEtemetClicked(true); });
    m_cardButton = page(m_pageButtons, kChosenPage, text("txt_charge_text_button_card"));
    m_cardButton->setPosition(m_smsButton->getPositionX() + b / 2 + b / 2, y);
    m_cardButton->setOnTouchFunc([this] { btnCacClicked(true); });
    m_visaButton = page(m_pageButtons, kOtherPage, "Visa");
    m_visaButton->setPosition(size.width - b / 2, y);
    if (rewards)
        m_visaButton->setOnTouchFunc([this] { btnVidaClicked(true); });
    const bool open = purchasesOpen();
    m_smsButton->setVisible(open);
    m_cardButton->setVisible(open);
    m_visaButton->setVisible(open);
}

// --- Modes and pages ---

void ChacScene::_showCardForm(bool shown) {
    // The form is moved one screen width to the right and not made invisible, so its position
    // alone tells whether it shows.
    m_cardForm->setPosition(shown ? kCardFormAt : engine::Vec2(getVisibleSize().width, 0));
}

void ChacScene::_showTablePage(bool shown, float parkedY) {
    // The parked height matters only for a page that goes out of sight; a shown page ignores it.
    m_tablePage->setPosition(shown ? kTablePageAt : engine::Vec2(getVisibleSize().width, parkedY));
}

void ChacScene::_showTabsAndNotes(bool shown) {
    // The notes are made together with the tabs, so without tabs there is nothing to show or hide.
    if (m_smsTabs.empty())
        return;
    for (WButtonSprite* tab : m_smsTabs)
        tab->setVisible(shown);
    if (m_upperNote) {
        m_upperNote->setVisible(shown);
        m_lowerNote->setVisible(shown);
    }
}

// Returns to the top-up mode on its card page. The page is set here directly, because
// btnCacClicked would return early if the card page were already current or purchases were closed.
void ChacScene::btnNapChipClicked() {
    m_buySide->setColor(kGrey);
    m_buySide->getChildByTag(kCaptionTag)->setColor(kYellow);
    m_exchangeSide->setColor(kWhite);
    m_exchangeSide->getChildByTag(kCaptionTag)->setColor(kWhite);
    m_mode = kTopUpMode;
    m_page = kCardPage;
    _showCardForm(true);
    _showTablePage(false, 50);
    _setFrames(m_cardButton, kChosenPage);
    _setFrames(m_visaButton, kOtherPage);
    m_pageButtons->setVisible(true);
    _showTabsAndNotes(true);
    if (purchasesOpen()) {
        m_cardButton->setVisible(true);
        m_visaButton->setVisible(true);
        return;
    }
    // With purchases closed the card page gives way to Visa. The page was set to the card page
    // above, so the early return in btnVidaClicked does not apply, and the call puts the table
    // back in place of the form.
    btnVidaClicked(false);
    m_smsButton->setVisible(false);
    m_cardButton->setVisible(false);
    m_visaButton->setVisible(true);
}

// Enters the exchange mode: the table page comes in with its two direction buttons, and the card
// form, the page buttons and the carrier tabs go out of sight.
void ChacScene::btnNapXuClicked() {
    _closeChooser();
    m_exchangeSide->setColor(kGrey);
    m_exchangeSide->getChildByTag(kCaptionTag)->setColor(kYellow);
    m_buySide->setColor(kWhite);
    m_buySide->getChildByTag(kCaptionTag)->setColor(kWhite);
    m_mode = kExchangeMode;
    _showTablePage(true, 0);
    _showCardForm(false);
    m_coinDirection->setVisible(true);
    m_rubyDirection->setVisible(true);
    m_pageButtons->setVisible(false);
    _showTabsAndNotes(false);
    // What was typed on the card form is dropped, so it is not there when the player comes back to
    // it.
    m_cardNumberField->setText("");
    m_serialField->setText("");
    btnExchangeCLicked(0);
}

void ChacScene::btnCacClicked(bool sound) {
    if (m_page == kCardPage)
        return;
    if (sound)
        _click();
    // The click has sounded by now, but with purchases closed the page stays as it was.
    if (!purchasesOpen())
        return;
    m_page = kCardPage;
    _setFrames(m_cardButton, kChosenPage);
    _setFrames(m_visaButton, kOtherPage);
    _showTablePage(false, 0);
    // This page has no rows, so unlike the other two it leaves the table's count and contents
    // alone.
    _showCardForm(true);
}

void ChacScene::btnEtemetClicked(bool sound) {
    if (m_page == kSmsPage)
        return;
    _closeChooser();
    // With purchases closed the tap becomes a request to the owner to open a link, and the current
    // page does not change.
    if (!purchasesOpen()) {
        if (m_FuncOpenLink)
            m_FuncOpenLink(1);
        return;
    }
    if (sound)
        _click();
    m_page = kSmsPage;
    _setFrames(m_smsButton, kChosenPage);
    _setFrames(m_cardButton, kOtherPage);
    _setFrames(m_visaButton, kOtherPage);
    _showTablePage(true, 0);
    _showCardForm(false);
    // The exchange mode's directions have no place over the SMS packages.
    m_coinDirection->setVisible(false);
    m_rubyDirection->setVisible(false);
    _showTabsAndNotes(true);
    // The page's rows belong to the top-up mode; in the exchange mode the table is left as it is.
    if (m_mode != kTopUpMode)
        return;
    // The full list decides whether packages must be requested, while the rows come from the
    // chosen carrier's part of it, which showEtemetView fills. A carrier without packages
    // therefore shows an empty table and starts no new request.
    if (m_etemetInfo.empty()) {
        // An empty table until the packages come.
        m_numberOfCell = 0;
        reloadTableView();
        if (m_FuncLoadEtemetInfo)
            m_FuncLoadEtemetInfo(1);
        return;
    }
    // The count has to be set before the reload, because the reload asks numberOfCellsInTableView
    // for it.
    m_numberOfCell = rowIndex(static_cast<ssize_t>(m_carrierPackages.size()));
    reloadTableView();
}

// Unlike the SMS and card handlers, this one does not ask whether purchases are open: init and
// btnNapChipClicked rely on it to open the one page left when they are closed.
void ChacScene::btnVidaClicked(bool sound) {
    if (m_page == kVisaPage)
        return;
    _closeChooser();
    if (sound)
        _click();
    m_page = kVisaPage;
    _setFrames(m_visaButton, kChosenPage);
    _setFrames(m_cardButton, kOtherPage);
    _setFrames(m_smsButton, kOtherPage);
    _showTablePage(true, 0);
    _showCardForm(false);
    m_coinDirection->setVisible(false);
    m_rubyDirection->setVisible(false);
    _showTabsAndNotes(false);
    if (m_mode != kTopUpMode)
        return;
    if (m_visaInfo.empty()) {
        // An empty table until the packages come.
        m_numberOfCell = 0;
        reloadTableView();
        if (m_FuncLoadVisaInfo)
            m_FuncLoadVisaInfo(1);
        return;
    }
    m_numberOfCell = rowIndex(static_cast<ssize_t>(m_visaInfo.size()));
    reloadTableView();
}

// Direction 0 lights the ruby button and reads m_coinToRub; any other value lights the coin button
// and reads m_rubToCoin. A tap on the current direction does nothing.
void ChacScene::btnExchangeCLicked(unsigned char direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    _setFrames(m_coinDirection, direction == 0 ? kOtherDirection : kChosenDirection);
    _setFrames(m_rubyDirection, direction == 0 ? kChosenDirection : kOtherDirection);
    const std::vector<StructListXMoney>& list = direction == 0 ? m_coinToRub : m_rubToCoin;
    if (list.empty()) {
        m_numberOfCell = 0;
        reloadTableView();
        // The direction goes along with the request, so the owner knows which of the two lists is
        // wanted.
        if (m_FuncLoadExchangeRate)
            m_FuncLoadExchangeRate(direction);
        return;
    }
    m_numberOfCell = rowIndex(static_cast<ssize_t>(list.size()));
    reloadTableView();
}

// Here 1 means the exchange mode and 2 the top-up mode; any other number changes nothing.
void ChacScene::changeTab(unsigned char tab) {
    note("changeTab(" + std::to_string(tab) + ")");
    if (tab == 1)
        btnNapXuClicked();
    else if (tab == 2)
        btnNapChipClicked();
}

void ChacScene::btnBackClicked() {
    _click();
    if (m_FuncBack)
        m_FuncBack();
}

// The back key takes the same way as the exit button, sound and callback included.
void ChacScene::onKeyBack() {
    btnBackClicked();
}

// --- The package table ---

void ChacScene::reloadTableView() {
    note("reloadTableView()");
    m_table->reloadData();
}

ssize_t ChacScene::numberOfCellsInTableView(engine::TableView*) {
    return m_numberOfCell;
}

engine::Size ChacScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kCellWidth, kCellHeight);
}

engine::TableViewCell* ChacScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // A reused cell is emptied and let go: every cell is made afresh.
    if (engine::TableViewCell* old = table->dequeueCell())
        old->removeAllChildren();
    engine::TableViewCell* cell = engine::TableViewCell::create();
    ChacItem* row = ChacItem::create(0);
    row->setPosition(kRowAt);
    cell->addChild(row, 0, kRowTag);
    if (m_mode != kTopUpMode)
        return cell;
    const auto i = static_cast<size_t>(idx);
    // The count is kept apart from the lists, so a list may have become shorter since it was set.
    // The bound check then leaves the row unfilled, where indexing would read past the end.
    if (m_page == kSmsPage && i < m_carrierPackages.size()) {
        row->setEtemetInfo(rowIndex(idx), true, m_carrierPackages[i]);
        // The row calls this when it is tapped and the next callback once it has turned back, so
        // the notes show the row's texts for as long as its back is up.
        row->setFuncShowSyntax([this](std::string first, std::string second, std::string price) {
            showSyntaxEtemet(std::move(first), std::move(second), std::move(price));
        });
        row->setFuncRoolBack([this] { rollBackState(); });
    } else if (m_page == kVisaPage && i < m_visaInfo.size()) {
        row->setVisaInfo(rowIndex(idx), true, m_visaInfo[i]);
    }
    return cell;
}

std::vector<ChacItem*> ChacScene::getRows() const {
    std::vector<ChacItem*> rows;
    // Only the cells the table shows at the moment are visited, so rows scrolled out of sight are
    // not in the result.
    for (ssize_t i : m_table->getShownIndexes()) {
        if (engine::TableViewCell* cell = m_table->cellAtIndex(i)) {
            if (auto* row = dynamic_cast<ChacItem*>(cell->getChildByTag(kRowTag)))
                rows.push_back(row);
        }
    }
    return rows;
}

// Stores the packages of all carriers and leaves the table alone. showEtemetView filters them
// later, so they have to be here before a carrier is chosen.
void ChacScene::setListEtemetInfo(std::vector<StructEtemetInfo> list) {
    note("setListEtemetInfo(" + std::to_string(list.size()) + ")");
    m_etemetInfo = std::move(list);
}

void ChacScene::setListEtemetInfoTelco(std::vector<StructTelcoInfo> list) {
    note("setListEtemetInfoTelco(" + std::to_string(list.size()) + ")");
    m_telcoInfo = std::move(list);
}

void ChacScene::setListvisaInfoChip(std::vector<StructVISAInfo> list) {
    note("setListvisaInfoChip(" + std::to_string(list.size()) + ")");
    m_visaInfo = std::move(list);
}

// --- Carrier tabs and notes ---

void ChacScene::createTabsEtemetInfo() {
    note("createTabsEtemetInfo()");
    // An empty list must stop here: chosenFirst answers 0 even then, and the last line would index
    // a carrier that does not exist.
    if (m_telcoInfo.empty()) {
        m_numberOfCell = 0;
        reloadTableView();
        return;
    }
    // A list that comes again replaces the tabs and notes of the one before.
    for (WButtonSprite* tab : m_smsTabs)
        tab->removeFromParent();
    m_smsTabs.clear();
    // The loop goes over the addresses of the members, so that the members themselves become null.
    // _showCarrierNotes and showSyntaxEtemet test for null and would otherwise write to a removed
    // label.
    for (engine::Label** note : {&m_upperNote, &m_lowerNote}) {
        if (*note)
            (*note)->removeFromParent();
        *note = nullptr;
    }
    for (size_t i = 0; i < m_telcoInfo.size(); ++i) {
        const unsigned char index = rowIndex(static_cast<ssize_t>(i));
        // Index and code are copied into the tap handler, since the loop variable is gone by the
        // time of a tap and the carrier list may have been replaced.
        const std::string code = m_telcoInfo[i].carrierCode;
        WButtonSprite* tab =
            carrier_tabs::makeTab(i, m_telcoInfo[i], [this, index, code] { showEtemetView(index, code); });
        // Each step is a little less than a tab's width, so neighbours overlap slightly. Tabs 160
        // wide get their centres at 78, 234 and 390.
        tab->setPosition(static_cast<float>(i + 1) * tab->getContentSize().width * 0.975f - 78, 325);
        m_tablePage->addChild(tab, 2);
        m_smsTabs.push_back(tab);
    }
    const float x = getVisibleSize().width / 2 - 90;
    // Both texts are placeholders: showEtemetView, called at the end, replaces them. The notes
    // must therefore be made before that call.
    m_upperNote = label("Note", 0.4f);
    m_upperNote->setColor(kYellow);
    m_upperNote->setPosition(x, 55);
    m_tablePage->addChild(m_upperNote, 2);
    m_lowerNote = label("Note down", 0.4f);
    m_lowerNote->setColor(kYellow);
    m_lowerNote->setPosition(x, 35);
    m_tablePage->addChild(m_lowerNote, 2);
    // The tabs belong to the SMS page: elsewhere they wait hidden.
    _showTabsAndNotes(m_mode == kTopUpMode && m_page == kSmsPage);
    const size_t chosen = carrier_tabs::chosenFirst(m_telcoInfo);
    showEtemetView(rowIndex(static_cast<ssize_t>(chosen)), m_telcoInfo[chosen].carrierCode);
}

// Makes one carrier the current one, both when the tabs are built and when a tab is tapped: it
// marks the tab, filters the packages, rewrites the notes and reloads the table.
void ChacScene::showEtemetView(unsigned char tab, std::string code) {
    m_carrierCode = std::move(code);
    carrier_tabs::markChosen(m_smsTabs, tab);
    m_carrierPackages = carrier_tabs::packagesOf(m_etemetInfo, m_carrierCode);
    const auto carrier =
        std::find_if(m_telcoInfo.begin(), m_telcoInfo.end(),
                     [this](const StructTelcoInfo& c) { return c.carrierCode == m_carrierCode; });
    // A code that no carrier has leaves the caption and the amount text as they were.
    if (carrier != m_telcoInfo.end()) {
        m_carrierCaption = carrier->caption;
        m_carrierAmount = WSupport::convertMoneyAndAddText(carrier->amount);
    }
    _showCarrierNotes();
    m_numberOfCell = rowIndex(static_cast<ssize_t>(m_carrierPackages.size()));
    reloadTableView();
}

void ChacScene::_showCarrierNotes() {
    // There are no notes until the tabs have been built. The two are made and dropped together, so
    // testing the upper one covers both.
    if (!m_upperNote)
        return;
    m_upperNote->setString(carrier_tabs::carrierNote(m_carrierCaption, m_carrierAmount));
    m_lowerNote->setString(carrier_tabs::carrierNoteBelow());
}

// Puts a turned row's SMS texts and price in place of the carrier's notes. Nothing is stored, so
// rollBackState can rebuild the earlier texts from the carrier's caption and amount.
void ChacScene::showSyntaxEtemet(std::string first, std::string second, std::string price) {
    if (!m_upperNote)
        return;
    m_upperNote->setString(carrier_tabs::rowNote(first, second));
    m_lowerNote->setString(carrier_tabs::rowNoteBelow(price));
}

void ChacScene::rollBackState() {
    _showCarrierNotes();
}

// --- The hub's answers and the screen's own ---

void ChacScene::setTabString(std::vector<std::string> labels) {
    note("setTabString(" + std::to_string(labels.size()) + ")");
    // A label is used only if another one follows it in the list: two labels change the SMS button
    // alone, three change the card button as well. An empty label keeps the caption the button
    // has.
    if (labels.size() >= 2 && !labels[0].empty())
        _setTextForButton(m_smsButton, labels[0], 0.45f);
    if (labels.size() >= 3 && !labels[1].empty())
        _setTextForButton(m_cardButton, labels[1], 0.45f);
}

void ChacScene::executePacket(const mp::protocol::MpMessage* message) {
    note("executePacket(" + std::to_string(message ? message->getType() : 0) + ")");
    if (!message)
        return;
    switch (message->getType()) {
        case kAccountInfoReply: {
            // A reply that says nothing of the coins leaves them as they were.
            uint32_t coins = 0;
            if (message->getUInt32(80, coins)) {
                UserInfo::getInstance()->setBalanceFree(coins);
                _showBalance(m_coinLabel, coins);
            }
            uint8_t pin = 0;
            // The read is tested before the value, so a reply without this field counts as no PIN
            // set.
            m_pinSet = message->getUInt8(5, pin) && pin != 0;
            break;
        }
        case kExchangeDone:
            // Kind 0 refreshes the gold label alone.
            exchangeSuccess(0);
            break;
        case kPinSetUpReply: {
            TopLayer* top = TopLayer::getInstance();
            top->dialogHidden(-1);
            uint32_t code = 0;
            message->getUInt32(1, code);
            // The code keeps its 0 if the reply has no such field, so a missing code counts as
            // success. On an error the server's text is shown and the method ends, with the mode
            // and the PIN flag unchanged.
            if (code != 0) {
                top->notificationFromServer(static_cast<int>(code), message->getString(2, ""), nullptr,
                                            nullptr, nullptr);
                return;
            }
            ToastLayer::getInstance()->push_back(text("txt_insert_PIN_success"));
            // A PIN that has just been set leads the player straight to the exchange mode.
            btnNapXuClicked();
            m_pinSet = true;
            break;
        }
        default:
            break;
    }
}

// The amounts are read from UserInfo, so the new balances must be stored there before this is
// called. The coin label follows only for kind 1, the gold label for every kind.
void ChacScene::exchangeSuccess(int kind) {
    UserInfo* user = UserInfo::getInstance();
    if (kind == 1)
        _showBalance(m_coinLabel, user->getBalanceFree());
    _showBalance(m_goldLabel, user->getBalanceGold());
}

void ChacScene::showConfirmExchange(StructListXMoney) {
    _click();
}

// --- The transfer box ---

void ChacScene::setFuncTranfer(std::function<void(StructTranferMoney)> fn) {
    // The box keeps the callback itself, so this works only after init has made the box; the
    // getter below has the same condition.
    m_transferBox->setFuncTranferMoney(std::move(fn));
}

std::function<void(StructTranferMoney)> ChacScene::getFuncTranfer() const {
    return m_transferBox->getFuncTranferMoney();
}

void ChacScene::btnTranferClicked(bool) {
    note("btnTranferClicked()");
    // Brings the box in from the place beyond the corner where init parked it; without this it
    // would open out of sight.
    m_transferBox->setPosition(0, 0);
    m_transferBox->showBox();
}

void ChacScene::resetBoxTranfer() {
    note("resetBoxTranfer()");
    m_transferBox->resetBox();
    m_transferBox->closeBox();
}
