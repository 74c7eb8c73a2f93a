// The top-up and reward screen: the frame of both tab sets, the exchange page and the transfer page.
#include "account/ExchangeScreen.h"

#include <algorithm>
#include <limits>

#include "account/ExchangeScreenParts.h"
#include "account/TopUpMoney.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

using exchange_parts::centred;
using exchange_parts::kCentre;
using exchange_parts::kClick;
using exchange_parts::keyLabel;
using exchange_parts::kLeftMiddle;
using exchange_parts::kPlaceholder;
using exchange_parts::kWhite;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

constexpr float kCaptionScale = 0.4f;
constexpr int kTopBarOrder = 20;
// Order among the bottom panel's children: the pages are added there without an order of their
// own, so the tabs stay in front of whatever a page draws.
constexpr int kTabOrder = 10;
// Added to the screen itself, where the top bar has order 20, so an open reward box lies over the
// bar as well as over the pages.
constexpr int kBoxOrder = 200;

// The exchange page's clipped strip of offers.
const engine::Rect kExchangeArea(0, 10, 800, 310);
constexpr float kScrollBackSeconds = 0.1f;

// The transfer form's boxes.
const engine::Size kBoxSize(258, 54);
constexpr float kBoxX = 150;
constexpr float kReceiverY = 270;
constexpr float kBoxGap = 5;
// For a player with a Facebook or Google id the password box is hidden, and the confirm button
// moves into its place in the left column instead of standing at 530.
constexpr float kSocialConfirmX = 150;
constexpr float kConfirmX = 530;

// A top-bar button with its caption 10 below its lower edge.
WButtonSprite* barButton(const char* picture, const char* captionKey) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->setEffect(2, 1.0f);
    engine::Label* caption = keyLabel(captionKey, kCaptionScale);
    caption->setPosition(button->getContentSize().width / 2, -10);
    button->addChild(caption);
    return button;
}

}  // namespace

ExchangeScreen::~ExchangeScreen() = default;

// The order matters. The bottom panel must exist before _buildTabs hangs tabs and pages on it, and
// _buildTabs must run before the page builders, which look their page up in m_pages by tab number.
// The builders of the other set never run, so that set's widget pointers stay null; methods that
// may be called on either set test for this.
bool ExchangeScreen::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    WSprite* background = centred("background_shopscene.png");
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    m_bottomPanel = centred("img_shorecha_bgbot.png");
    // Half the panel's own height plus 5 puts its lower edge 5 above the bottom of the screen.
    m_bottomPanel->setPosition(size.width / 2, m_bottomPanel->getContentSize().height / 2 + 5);
    addChild(m_bottomPanel);
    _buildTopBar();
    _buildTabs();
    if (m_tabSet == TabSet::TopUp) {
        _buildTelcoPage();
        _buildSmsPage();
        _buildVisaPage();
        _buildExchangePage();
    } else {
        _buildRewardPages();
        _buildTransferPage();
        // Exists in the reward set alone; in the top-up set m_boxReward stays null, which is why
        // onKeyBack tests the pointer first. It starts hidden, one screen width to the right.
        m_boxReward = BoxReward::create();
        m_boxReward->setVisible(false);
        m_boxReward->setPosition(size.width, 0);
        // The callback is looked up when a claim is made, not when the box is built, so the hub
        // may bind it after init. With nothing bound the claim is dropped.
        m_boxReward->setfuncReward([this](unsigned char type, StructTakeReward claim) {
            if (m_FuncTakeReward)
                m_FuncTakeReward(type, std::move(claim));
        });
        addChild(m_boxReward, kBoxOrder);
    }
    m_columns = {engine::Vec2(115, 35), engine::Vec2(300, 35), engine::Vec2(495, 35), engine::Vec2(720, 35)};
    return true;
}

// Everything is placed in the bar's own coordinates. The balance labels are siblings of their
// bars, not children, and are added at order 1 to lie over them; _showMoney then derives their
// position from the bars, so the bars must be placed before its first call.
void ExchangeScreen::_buildTopBar() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    m_topBar = centred("img_underlinebg_top.png");
    m_topBar->setPosition(size.width / 2, size.height - 70);
    // Taps on the bar stop there, not on a page under it.
    m_topBar->registerTouch();
    addChild(m_topBar, kTopBarOrder);

    m_avatar = Avatar::create();
    m_avatar->setScale(0.7f);
    m_avatar->setPosition(130, 38);
    m_avatar->setName(user->getFullName());
    m_avatar->setVipLevel(user->getVipLevel());
    m_avatar->setAvatarId(user->getAvatar(), user->getFacebookId(), "");
    m_avatar->showInfor(true);
    m_avatar->enableTouch(true);
    // A tap on the avatar gives the click sound and nothing else on this screen.
    m_avatar->setFuncShowInfo([this] { _click(); });
    m_topBar->addChild(m_avatar, 1);
    m_avatar->resetPostionNameAndVipIcon();
    m_levelLabel = label("Level: " + std::to_string(user->getLevel()), 0.4f);
    m_levelLabel->setAnchorPoint(kLeftMiddle);
    m_levelLabel->setColor(kWhite);
    m_levelLabel->setPosition(m_avatar->getPositionX() + m_avatar->getContentSize().width / 2 - 3,
                              m_avatar->getPositionY() - 15);
    m_topBar->addChild(m_levelLabel);

    // Makes one balance bar with its currency icon 7 in from the left edge and adds it to the top
    // bar. The caller sets the position afterwards, because the offsets need the bar's width.
    const auto bar = [&](const char* icon) {
        WSprite* made = centred("img_balancebg_mainscene.png");
        WSprite* currency = centred(icon);
        currency->setPosition(currency->getContentSize().width / 2 + 7, made->getContentSize().height / 2);
        made->addChild(currency);
        m_topBar->addChild(made);
        return made;
    };
    m_coinBar = bar("img_task_1.png");
    const float barWidth = m_coinBar->getContentSize().width;
    // The offsets leave a gap of 3 between the two bars: the coin bar's right edge falls at the
    // middle plus 82 (87 less 5), the gold bar's left edge at the middle plus 85.
    m_coinBar->setPosition(size.width / 2 - barWidth / 2 - 5 + 87, 35);
    m_goldBar = bar("img_task_2.png");
    m_goldBar->setPosition(size.width / 2 + barWidth / 2 + 85, 35);
    m_coinLabel = label("0", 0.425f);
    m_topBar->addChild(m_coinLabel, 1);
    m_goldLabel = label("0", 0.425f);
    m_goldLabel->setColor(kYellow);
    m_topBar->addChild(m_goldLabel, 1);
    // Writes through _showMoney rather than setMoney, so that building the screen leaves no entry
    // in the record of the hub's calls.
    _showMoney(1, user->getBalanceFree());
    _showMoney(2, user->getBalanceGold());

    m_settingsButton = barButton("btn_main_setting.png", "txt_main_btn_setting");
    m_settingsButton->setPosition(776, 46);
    // barButton hands back the button without its caption, so the caption is found here by type
    // and narrowed to at most 46.
    for (engine::Node* child : m_settingsButton->getChildren())
        if (auto* caption = dynamic_cast<engine::Label*>(child))
            caption->shrinkToFit(46);
    m_settingsButton->setOnTouchFunc([this] {
        _click();
        TopLayer::getInstance()->showBoxSetting();
    });
    m_topBar->addChild(m_settingsButton, 2);
    m_backButton = barButton("btn_main_exit.png", "txt_btn_back");
    // Subtracting half the height keeps the button's upper edge at 65 whatever the height of its
    // picture.
    m_backButton->setPosition(60, 65 - m_backButton->getContentSize().height / 2);
    m_backButton->setOnTouchFunc([this] {
        _click();
        if (m_FuncBack)
            m_FuncBack();
    });
    m_topBar->addChild(m_backButton, 2);
}

// Makes one tab and one empty page per number, in step, so m_tabs[i] and m_pages[i] belong
// together. Pages start hidden and one screen width to the right; showTab brings one in. No tab is
// chosen here: the screen shows no page until showTab is called.
void ExchangeScreen::_buildTabs() {
    const bool topUp = m_tabSet == TabSet::TopUp;
    const std::string picture = _tabPicture(false);
    const char* captionKey = topUp ? "txt_charge_tab%d" : "txt_shop_tab%d";
    const float panelHeight = m_bottomPanel->getContentSize().height;
    const float W = getVisibleSize().width;
    for (size_t i = 0; i < tabCount(); ++i) {
        WButtonSprite* tab = WButtonSprite::create(picture, "");
        tab->setAnchorPoint(kCentre);
        const engine::Size button = tab->getContentSize();
        // Neighbours overlap by one percent of their width: with a picture 100 wide the centres
        // fall at 51, 150 and 249. The upper edge of each tab meets the top of the panel.
        tab->setPosition(button.width / 2 + static_cast<float>(i) * (button.width * 0.99f) + 1,
                         panelHeight - button.height / 2);
        // The text keys count from 1 while tabs and pages count from 0, so tab 0 takes the key
        // ending in tab1.
        const std::string key = TextFormat::fill(captionKey, static_cast<int>(i + 1));
        engine::Label* caption = label(text(key.c_str()), 0.45f);
        caption->setTextKey(key);
        caption->setPosition(button.width / 2, button.height / 2);
        caption->shrinkToFit(button.width - 8);
        tab->addChild(caption);
        // The tabs play no click of their own.
        tab->setOnTouchFunc([this, i] { showTab(static_cast<unsigned char>(i)); });
        m_bottomPanel->addChild(tab, kTabOrder);
        m_tabs.push_back(tab);
        engine::Node* page = engine::Node::create();
        // showTab finds the page to show by this tag, so it must stay equal to the tab's number.
        page->setTag(static_cast<int>(i));
        page->setPosition(W, 0);
        page->setVisible(false);
        m_bottomPanel->addChild(page);
        m_pages.push_back(page);
    }
}

// Reads the state back from the picture on the tab instead of a stored flag, so it reports what
// _chooseTab last set. A number past the last tab gives false.
bool ExchangeScreen::isTabChosen(size_t tab) const {
    if (tab >= m_tabs.size())
        return false;
    return m_tabs[tab]->getShownPicture() == _tabPicture(true);
}

// The ending 1 is the chosen picture and 0 the other. _chooseTab and isTabChosen both take the
// name from here, which keeps their comparison valid.
std::string ExchangeScreen::_tabPicture(bool chosen) const {
    return TextFormat::fill(m_tabSet == TabSet::TopUp ? "btn_shop_tab_%d.png" : "btn_charge_tab_%d.png",
                            chosen ? 1 : 0);
}

// Does not check the number: the tab must be below tabCount().
void ExchangeScreen::_chooseTab(size_t tab, bool chosen) {
    const std::string picture = _tabPicture(chosen);
    m_tabs[tab]->setFrame(picture, picture, true);
}

// --- Tabs ---

void ExchangeScreen::showTab(unsigned char tab) {
    m_tab = tab;
    const float W = getVisibleSize().width;
    // The number 6 is no index into m_pages, so it has to be handled before the general loop.
    // singlePage() picks the page: card payment in the top-up set, transfer in the reward set.
    if (tab == kStoreClosedTab) {
        const unsigned char only = singlePage();
        m_tabs[only]->setPositionX(W / 2);
        // First everything is hidden, then the single page and its tab are brought back; the other
        // order would hide them again.
        for (size_t i = 0; i < m_pages.size(); ++i) {
            m_pages[i]->setPosition(W, 0);
            m_pages[i]->setVisible(false);
            m_tabs[i]->setVisible(false);
        }
        m_pages[only]->setPosition(0, 0);
        m_pages[only]->setVisible(true);
        m_tabs[only]->setVisible(true);
        _chooseTab(only, true);
        // _askForPage has no case for number 6, so the card-payment page's request is made here.
        // The transfer page needs no data from the hub to open.
        if (m_tabSet == TabSet::TopUp && m_FuncLoadVisaInfo)
            m_FuncLoadVisaInfo(1);
        return;
    }
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const bool shown = m_pages[i]->getTag() == tab;
        m_pages[i]->setPosition(shown ? 0 : W, 0);
        m_pages[i]->setVisible(shown);
        _chooseTab(i, shown);
    }
    _askForPage(tab);
}

// Page numbers overlap between the sets (0 is the telco page in one and card rewards in the
// other), so the set is decided before the number. A request whose callback is not bound is
// skipped, and the page keeps what it showed before.
void ExchangeScreen::_askForPage(unsigned char tab) {
    if (m_tabSet == TabSet::TopUp) {
        switch (tab) {
            case kTelcoTab:
                // Local state is put back before the request, so the page does not come up with
                // the list from an earlier visit still open.
                _closeCarrierList();
                if (m_FuncLoadRechargeRate)
                    m_FuncLoadRechargeRate();
                break;
            case kSmsTab:
                if (m_FuncLoadEtemetInfo)
                    m_FuncLoadEtemetInfo(1);
                break;
            case kCardPaymentTab:
                if (m_FuncLoadVisaInfo)
                    m_FuncLoadVisaInfo(1);
                break;
            case kExchangeTab:
                if (m_FuncLoadExchangeRate)
                    m_FuncLoadExchangeRate(0);
                break;
            default:
                break;
        }
        return;
    }
    switch (tab) {
        case kCardRewardTab:
        case kItemRewardTab:
            // Both reward pages share one callback; the tab number passed on, 0 for cards or 1 for
            // items, tells the hub which list is wanted.
            if (m_FuncLoadListReward)
                m_FuncLoadListReward(tab);
            break;
        case kAgentsTab:
            if (m_FuncLoadAgents)
                m_FuncLoadAgents();
            break;
        case kHistoryTab:
            if (m_FuncLoadHisstoryReward)
                m_FuncLoadHisstoryReward();
            break;
        case kTransferTab:
            // The transfer page has nothing to load; opening it empties the form, so input from an
            // earlier visit is gone.
            _clearTransferForm();
            break;
        default:
            break;
    }
}

void ExchangeScreen::onKeyBack() {
    // An open reward box closes by its own road first, as every box does on the back key; what was
    // typed in it is not lost with the screen.
    if (m_boxReward && m_boxReward->isVisible()) {
        m_boxReward->btnCloseClicked();
        return;
    }
    if (m_FuncBack)
        m_FuncBack();
}

void ExchangeScreen::_click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

// --- Balances ---

void ExchangeScreen::setMoney(int kind, int value) {
    note("setMoney(" + std::to_string(kind) + "," + std::to_string(value) + ")");
    _showMoney(kind, static_cast<unsigned int>(value));
}

// Changes the label and its place, not the balance kept in UserInfo; callers that change the
// balance do so first, as rewardItemSuccess does. Kind 1 is coins, anything else gold.
void ExchangeScreen::_showMoney(int kind, unsigned int value) {
    const bool coin = kind == 1;
    engine::Label* shown = coin ? m_coinLabel : m_goldLabel;
    const WSprite* bar = coin ? m_coinBar : m_goldBar;
    shown->setAnchorPoint(kCentre);
    shown->setString(WSupport::convertMoneyAndAddText(value));
    // The gold text sits at its bar's centre. The coin text is centred 100 short of its bar's
    // right edge, so the two agree only for a bar 200 wide.
    shown->setPosition(
        coin ? bar->getPositionX() - 100 + bar->getContentSize().width / 2 : bar->getPositionX(),
        bar->getPositionY());
}

// Takes the price stored by setPriceItemChoosed off the gold balance, so that price must still be
// the claimed reward's when the answer arrives.
void ExchangeScreen::rewardItemSuccess() {
    note("rewardItemSuccess()");
    // The balance here may be older than the server's: it never goes below nothing.
    UserInfo* user = UserInfo::getInstance();
    const uint32_t gold = user->getBalanceGold();
    // The values are unsigned, so a plain subtraction below zero would wrap to a huge number. With
    // 1000 gold and a price of 300 this leaves 700; with 200 gold and the same price it leaves 0.
    user->setBalanceGold(gold > m_priceItemChoosed ? gold - m_priceItemChoosed : 0);
    _showMoney(2, user->getBalanceGold());
}

// --- The lists the hub fills; the telco card, SMS and card-payment pages are in
// ExchangeScreenTopUp.cpp, the reward, agents and history pages in ExchangeScreenRewards.cpp ---

void ExchangeScreen::setListEtemetInfo(std::vector<StructEtemetInfo> packages) {
    note("setListEtemetInfo(" + std::to_string(packages.size()) + ")");
    m_etemetInfo = std::move(packages);
}

void ExchangeScreen::setListEtemetInfoTelco(std::vector<StructTelcoInfo> carriers) {
    note("setListEtemetInfoTelco(" + std::to_string(carriers.size()) + ")");
    m_telcoInfo = std::move(carriers);
}

void ExchangeScreen::setListvisaInfoChip(std::vector<StructVISAInfo> packages) {
    note("setListvisaInfoChip(" + std::to_string(packages.size()) + ")");
    m_visaInfo = std::move(packages);
}

// Has to come before showExchangeItems, which builds its rows from this stored list and does not
// refresh by itself when the list changes.
void ExchangeScreen::setListExchangeRubToCoin(std::vector<StructXMoney> offers) {
    note("setListExchangeRubToCoin(" + std::to_string(offers.size()) + ")");
    m_exchangeOffers = std::move(offers);
}

// --- The exchange page ---

void ExchangeScreen::_buildExchangePage() {
    m_exchangeView = _buildRowList(m_pages[kExchangeTab], engine::ScrollView::Direction::Horizontal);
    // The cast holds because _buildRowList adds the view directly to the clip it creates. Putting
    // another node between the two would break it.
    m_exchangeClip = static_cast<engine::ClippingRect*>(m_exchangeView->getParent());
}

// Hangs a clip on the page and a scroll view inside it, both covering the same area, so rows are
// cut off at its edges. Returns the view; the clip can be reached as its parent.
engine::ScrollView* ExchangeScreen::_buildRowList(engine::Node* page,
                                                  engine::ScrollView::Direction direction) {
    engine::ClippingRect* clip = engine::ClippingRect::create(kExchangeArea);
    page->addChild(clip);
    engine::ScrollView* view = engine::ScrollView::create(kExchangeArea.size);
    view->setPosition(kExchangeArea.origin);
    view->setDirection(direction);
    view->setBounceable(false);
    // There are no rows yet, so the content has no width. Whoever fills the list has to set the
    // size, as showExchangeItems does.
    view->setContentSize(engine::Size(0, kExchangeArea.size.height));
    clip->addChild(view);
    return view;
}

// A view that was never built, as in the other tab set, gives an empty list. Children that are not
// ChacItem are left out.
std::vector<ChacItem*> ExchangeScreen::_rowsOf(engine::ScrollView* view) {
    std::vector<ChacItem*> rows;
    if (!view)
        return rows;
    for (engine::Node* child : view->getContainer()->getChildren()) {
        if (auto* row = dynamic_cast<ChacItem*>(child))
            rows.push_back(row);
    }
    return rows;
}

std::vector<ChacItem*> ExchangeScreen::getExchangeRows() const {
    return _rowsOf(m_exchangeView);
}

// Rebuilds the rows from m_exchangeOffers: scrolls back to the start, drops the old rows, adds one
// per offer and sizes the content to fit. An empty list leaves an empty page. In the reward set
// there is no view, so the call is recorded and nothing more happens.
void ExchangeScreen::showExchangeItems() {
    note("showExchangeItems()");
    if (!m_exchangeView)
        return;
    // Only x goes to 0, the height offset is kept, so a new list opens at its first offer even if
    // the old one had been scrolled.
    m_exchangeView->setContentOffsetInDuration(engine::Vec2(0, m_exchangeView->getContentOffset().y),
                                               kScrollBackSeconds);
    m_exchangeView->getContainer()->removeAllChildren();
    for (size_t i = 0; i < m_exchangeOffers.size(); ++i) {
        ChacItem* row = ChacItem::create(ChacItem::kCardFace);
        // Rows stand 174 apart (145 times 1.2): the first three at x 72, 246 and 420.
        row->setPosition(72 + static_cast<float>(i) * kRowStep, kRowY);
        row->setFuncExchange([this](StructXMoney offer) { showConfirmExchange(std::move(offer)); });
        row->setFuncReChac([this] { showTab(kTelcoTab); });
        // The index is one byte: from the 256th offer on it stays at its top value.
        const size_t index = std::min<size_t>(i, std::numeric_limits<unsigned char>::max());
        row->setExchangeInfo(ChacItem::kCoinOffer, static_cast<unsigned char>(index), m_exchangeOffers[i]);
        m_exchangeView->addChild(row, 0, kExchangeRowTag);
    }
    // One step of width per offer: four offers take 696 and fit the 800 wide strip, five take 870
    // and have to be scrolled.
    m_exchangeView->setContentSize(
        engine::Size(static_cast<float>(m_exchangeOffers.size()) * kRowStep, kExchangeArea.size.height));
}

// Asks before exchanging: the message is filled with the price first and the value second, both
// with separators, and the request goes out from the notice's first callback.
void ExchangeScreen::showConfirmExchange(StructXMoney offer) {
    _click();
    const std::string message = TextFormat::fill(text("txt_exchange_exchange_confirm_Rub"),
                                                 WSupport::convertMoneyAndAddDot(offer.price),
                                                 WSupport::convertMoneyAndAddDot(offer.value));
    // The closure outlives this call, so it keeps its own copy of the id; a reference into offer
    // would dangle by the time the player answers.
    const std::string id = offer.offerId;
    TopLayer::getInstance()->notificationInClient(
        kConfirmExchange, message,
        [this, id] {
            if (m_FuncExchange)
                m_FuncExchange(id);
        },
        nullptr);
}

// --- The transfer page ---

bool ExchangeScreen::_hasSocialAccount() const {
    UserInfo* user = UserInfo::getInstance();
    return !user->getFacebookId().empty() || !user->getGoogleId().empty();
}

void ExchangeScreen::_buildTransferPage() {
    engine::Node* page = m_pages[kTransferTab];
    const bool social = _hasSocialAccount();
    // Makes a box with the settings the four have in common, adds it to the page and makes this
    // screen its delegate, so their events arrive in editBoxTextChanged and editBoxReturn. Input
    // flag and mode are defaults that the password and amount boxes override afterwards.
    const auto box = [&](int tag, const char* name, const char* placeholderKey, int maxLength, float y) {
        engine::EditBox* made = engine::EditBox::create(kBoxSize, "editbox_small.png");
        made->setAnchorPoint(kCentre);
        made->setPosition(kBoxX, y);
        made->setTag(tag);
        made->setName(name);
        made->setFont("fonts/arial.ttf", 18);
        made->setPlaceholderFont("fonts/arial.ttf", 18);
        made->setFontColor(kWhite);
        made->setPlaceholderFontColor(kPlaceholder);
        made->setMaxLength(maxLength);
        made->setInputFlag(engine::EditBox::InputFlag::Sensitive);
        made->setInputMode(engine::EditBox::InputMode::Any);
        made->setPlaceHolder(text(placeholderKey));
        made->setDelegate(this);
        page->addChild(made);
        return made;
    };
    m_receiverBox =
        box(kReceiverBox, "transfer_receiver", "txt_hint_balance_tranfer_inputname", 15, kReceiverY);
    // Created at height 0 and placed later, because its height depends on the reason box, which
    // does not exist yet.
    m_passwordBox = box(kPasswordBox, "transfer_password", "txt_hint_balance_tranfer_inputpass", 20, 0);
    m_passwordBox->setInputFlag(engine::EditBox::InputFlag::Password);
    if (social) {
        // The box is hidden and disabled but still created, so _clearTransferForm and
        // confirmTransfer can use it without a null test; its text then goes out as it stands,
        // empty unless code fills it.
        m_passwordBox->setVisible(false);
        m_passwordBox->setEnabled(false);
    }
    const float amountY = kReceiverY - kBoxSize.height - kBoxGap;
    m_amountBox = box(kAmountBox, "transfer_amount", "txt_hint_balance_tranfer", 20, amountY);
    m_amountBox->setInputMode(engine::EditBox::InputMode::Numeric);

    const float captionY = amountY - kBoxSize.height;
    engine::Label* caption = keyLabel("txt_hint_balance_tranfer_receive", 0.4f);
    caption->setAnchorPoint(kLeftMiddle);
    caption->setPosition(kBoxX - kBoxSize.width / 2, captionY);
    page->addChild(caption);
    m_receivedLabel = label(" Gold", 0.4f);
    m_receivedLabel->setColor(kYellow);
    m_receivedLabel->setPositionY(captionY);
    page->addChild(m_receivedLabel);
    // Must follow the creation of the amount box and the label, since the position is worked out
    // from both.
    _showReceived(" Gold");

    const float reasonY = captionY - kBoxSize.height;
    m_reasonBox = box(kReasonBox, "transfer_reason", "txt_hint_reason_tranfer", 20, reasonY);
    m_passwordBox->setPositionY(reasonY - kBoxSize.height - kBoxGap);

    m_confirmButton = WButtonSprite::create("img_btn_1.png", "");
    m_confirmButton->setAnchorPoint(kCentre);
    m_confirmButton->setTag(kConfirmTag);
    const engine::Size button = m_confirmButton->getContentSize();
    // The button's upper edge comes to 71 (103 less 27 less 5), level with the password box's
    // upper edge at 44 plus 27. It thus lines up beside that box, or fills its place when the box
    // is hidden.
    m_confirmButton->setPosition(social ? kSocialConfirmX : kConfirmX,
                                 reasonY - kBoxSize.height / 2 - kBoxGap - button.height / 2);
    engine::Label* confirmCaption = keyLabel("txt_tranfer_confirm", 0.4f);
    confirmCaption->setPosition(button.width / 2, button.height / 2);
    m_confirmButton->addChild(confirmCaption);
    m_confirmButton->setOnTouchFunc([this] { confirmTransfer(); });
    page->addChild(m_confirmButton);

    m_introBox = centred("img_box_intro_tranfer.png");
    const engine::Size intro = m_introBox->getContentSize();
    m_introBox->setPosition(800 - intro.width / 2 - 20, 310 - intro.height / 2 - 20);
    page->addChild(m_introBox);
    engine::Label* feeCaption = keyLabel("txt_tranfer_fee", 0.4f);
    feeCaption->setAnchorPoint(engine::Vec2(1, 0.5f));
    feeCaption->setPosition(108, 162);
    m_introBox->addChild(feeCaption);
    // A starting text; showPheTranfer replaces it when the hub passes on a fee.
    m_feeLabel = label("2%", 0.4f);
    m_feeLabel->setAnchorPoint(kLeftMiddle);
    m_feeLabel->setColor(kYellow);
    m_feeLabel->setPosition(113, 162);
    m_introBox->addChild(m_feeLabel);
    engine::Label* introText = keyLabel("txt_tranfer_intro", 0.4f);
    introText->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The wrap width is counted before scaling, hence the division: a box 330 wide gives 750,
    // which at scale 0.4 covers 300 and leaves 15 free on either side.
    introText->setWidth((intro.width - 30) / 0.4f);
    introText->setPosition(intro.width / 2, 135);
    m_introBox->addChild(introText);
}

void ExchangeScreen::_showReceived(const std::string& shown) {
    m_receivedLabel->setString(shown);
    m_receivedLabel->setPositionX(m_amountBox->getPositionX() + kBoxSize.width / 2 -
                                  m_receivedLabel->getContentSize().width / 2 * m_receivedLabel->getScaleX());
}

void ExchangeScreen::_clearTransferForm() {
    // m_amountBox stands for the whole form: the boxes are built together in the reward set and
    // are null together in the top-up set.
    if (!m_amountBox)
        return;
    m_amountBox->setText("");
    m_passwordBox->setText("");
    m_reasonBox->setText("");
    m_receiverBox->setText("");
    _showReceived("Gold");
}

void ExchangeScreen::resetBoxTranfer() {
    note("resetBoxTranfer()");
    _clearTransferForm();
}

void ExchangeScreen::showPheTranfer(unsigned char fee) {
    note("showPheTranfer(" + std::to_string(fee) + ")");
    if (m_feeLabel)
        m_feeLabel->setString(TextFormat::fill("%d%%", static_cast<int>(fee)));
}

void ExchangeScreen::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    box->setText(typed);
}

// On success fills amount and returns true. Otherwise it shows the notice, empties the box and
// leaves amount untouched, so callers must stop on false. wholeText goes straight to
// topup::amountOf: editBoxReturn passes true, confirmTransfer false.
bool ExchangeScreen::_readAmount(bool wholeText, uint32_t& amount) {
    const std::optional<uint32_t> read = topup::amountOf(m_amountBox->getText(), wholeText);
    if (read) {
        amount = *read;
        return true;
    }
    TopLayer::getInstance()->notificationInClient(kAmountInvalid, text("txt_box_bets_money_invalid"), nullptr,
                                                  nullptr);
    m_amountBox->setText("");
    return false;
}

// Called for any box that has this screen as its delegate, so it first sorts out which box it was
// and whether its page is in front, at x 0. Events from other boxes, or from a page that has been
// moved away, do nothing.
void ExchangeScreen::editBoxReturn(engine::EditBox* box) {
    // Return in the serial box goes on to the card number, while the telco card page shows.
    if (box && box == m_serialBox && m_pages[kTelcoTab]->getPositionX() == 0) {
        m_cardNumberBox->openKeyboard();
        return;
    }
    if (!m_amountBox || box != m_amountBox || m_pages[kTransferTab]->getPositionX() != 0)
        return;
    uint32_t amount = 0;
    if (!_readAmount(true, amount))
        return;
    const uint32_t limit = UserInfo::getInstance()->getBalanceLimitTranfer();
    // The amount is cut to the player's limit and the box rewritten, so the received sum matches
    // the number on view: with a limit of 5000, typing 8000 leaves 5000 in the box and 5000 goes
    // into the fee calculation.
    if (amount > limit) {
        amount = limit;
        m_amountBox->setText(std::to_string(limit));
    }
    const uint32_t received = topup::afterFee(amount, UserInfo::getInstance()->getExchangeRate());
    _showReceived(std::to_string(received) + " Gold");
}

void ExchangeScreen::confirmTransfer() {
    // Without a bound callback nothing is read, so the player gets no notice about the amount
    // either.
    if (!m_FuncTranferMoney || !m_amountBox)
        return;
    uint32_t amount = 0;
    // A number too large for an amount is not sent as another amount.
    if (!_readAmount(false, amount))
        return;
    StructTranferMoney form;
    form.password = m_passwordBox->getText();
    form.receiver = m_receiverBox->getText();
    form.note = m_reasonBox->getText();
    form.amount = amount;
    // Despite its name, the flag is also true for a player who has just a Google id.
    form.signedInWithFacebook = _hasSocialAccount();
    m_FuncTranferMoney(form);
}
