// The lottery screen's build, its tabs, the number and money boxes, betting and the bet slots.
#include "tables/dice/XosoScene.h"

#include <algorithm>
#include <limits>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/ParticleSystem.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WNodeCutted.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {
// Builds a betting screen: the player picks one of five tabs, types two-digit numbers and a stake,
// and the bet leaves through a callback. When editing of the money box ends, its text becomes a
// held amount; betXoso packs that with the numbers into the pending bet, and succesBet later takes
// the stake off the balance and shows the bet in the current tab's list. m_tab decides which
// slots, list and number boxes are in play, and choosing a tab drops the held amount and lowers a
// raised slot. The views have to be built first, since the tab and money methods use their
// pointers unchecked.
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr const char* kFont = "font.fnt";
constexpr const char* kBoxFont = "fonts/arial.ttf";
constexpr const char* kTab = "img_btn_tab_soxo1.png";
constexpr const char* kChosenTab = "img_btn_tab_soxo2.png";
constexpr const char* kStar = "img_star1.png";
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kBlack(0, 0, 0);
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLowerLeft(0, 0);

// The keep-alive, which wants no answer.
constexpr unsigned int kKeepAlive = 32;
// The overlay's client messages of the screen.
constexpr int kAmountInvalid = 108;
constexpr int kNumbersMissing = 129;
constexpr int kCombinationAmountInvalid = 130;

// The left column: the tabs, the number boxes, the money box and the bet list's panel.
constexpr float kTabsX = 20;
constexpr float kTabsY = 398;
constexpr float kNumbersY = 262;
constexpr float kNumbersCentre = 287;
// A step of 73 leaves 10 between neighbouring boxes that are 63 wide.
constexpr float kNumberStep = 73;
constexpr float kNumberSide = 63;
constexpr float kMoneyY = 180;
constexpr float kListWidth = 460;
constexpr float kListHeight = 60;
// createBetObject places slots with this gap and _sizeList adds it to the content width. The two
// have to agree, or the last slots would lie outside the part that scrolls.
constexpr float kSlotGap = 2;
constexpr float kSlotY = 6;
constexpr float kRaisedY = 16;
constexpr float kScrollSeconds = 0.02f;
// The first empty rows of each tab's list are faint.
constexpr uint8_t kEmptyOpacity = 55;
// Both the particle total and the emission rate of _starBurst come from this number.
constexpr int kStars = 30;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

engine::Label* label(const std::string& shown, float scale) {
    engine::Label* made = engine::Label::createWithBMFont(kFont, shown);
    made->setScale(scale);
    return made;
}

WButtonSprite* button(const std::string& picture) {
    WButtonSprite* made = WButtonSprite::create(picture, "");
    made->setEffect(2, 1.0f);
    return made;
}

// The hint names the stake step, so the text under this key needs one place for a formatted
// amount. Taking it from kStakeStep keeps the hint in line with the rounding in _takeMoney.
std::string placeholder() {
    return TextFormat::fill(text("txt_insert_money_xoso"),
                            WSupport::convertMoneyAndAddDot(XosoScene::kStakeStep));
}

// Gives the bet's four separate number fields an index. i is not checked here and has to be 0 to
// 3, which the loop in _fillSlot keeps by stopping at kNumberBoxes.
int numberOf(const StructXoso& bet, int i) {
    const int32_t numbers[] = {bet.number1, bet.number2, bet.number3, bet.number4};
    return numbers[i];
}
}  // namespace

// The index is the record's position in the result text: record j goes to label j in updateResult.
// From the top, the rows hold 1, 1, 2, 3, 3, 4, 3, 3, 3 and 4 labels, 27 together, so reordering
// entries would move prizes to other rows.
const engine::Vec2 XosoScene::LIST_POS[kPrizes] = {
    {135, 87},  {135, 119}, {97, 148},  {191, 148}, {64, 180},  {138, 180}, {208, 180},
    {64, 211},  {138, 211}, {208, 211}, {58, 241},  {110, 241}, {166, 241}, {219, 241},
    {66, 272},  {135, 272}, {211, 272}, {66, 303},  {135, 303}, {211, 303}, {66, 334},
    {135, 334}, {211, 334}, {58, 365},  {110, 365}, {166, 365}, {219, 365}};

XosoScene* XosoScene::scene() {
    return engine::makeNode<XosoScene>();
}

// Tabs 0 and 1 both take one number, while tabs 2, 3 and 4 take as many as their index. The result
// sets the visible boxes, the numbers betXoso reads and the slot picture's name.
int XosoScene::getCountByTab(int tab) {
    return std::max(tab, 1);
}

bool XosoScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    WSprite* background = WSprite::create("background_shopscene.png");
    background->setAnchorPoint(kCentre);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    _buildHeader();
    _buildResultPanel();
    _buildBetPanel();
    // Every 10 s while the screen lives: a table's keep-alive, as the lobby sends none.
    schedule(
        "keep-alive",
        [](float) {
            auto* message = new mp::protocol::MpMessage(kKeepAlive);
            message->addString(0, UserInfo::getInstance()->getTokenId());
            MpClientManager::getInstance()->sendMessage(message, false);
        },
        kKeepAliveSeconds);
    // The first tab and today's result once the hub has handed its callbacks over.
    scheduleOnce(
        "first-day",
        [this](float) {
            // chooseTab marks the tab as loaded even when no load callback is set. Run straight
            // from init, it would use up the first tab's only request before the callback is
            // there.
            chooseTab(0);
            const int64_t now = _now();
            // The shown day is set before the request, because updateResult dates and stores its
            // text by m_dayShown. The request itself carries the current second, not the midnight.
            m_dayShown = midnightOf(now);
            if (m_funcGetResult)
                m_funcGetResult(static_cast<int>(now));
        },
        0);
    return true;
}

void XosoScene::_buildHeader() {
    const engine::Size& size = getVisibleSize();
    WSprite* header = WSprite::create("headerbar_background.png");
    header->setAnchorPoint(kCentre);
    const engine::Size bar = header->getContentSize();
    header->setPosition(size.width / 2, size.height - bar.height / 2);
    addChild(header, 5);
    const float middle = bar.height / 2;

    WSprite* title = WSprite::create("img_title_xoso.png");
    title->setAnchorPoint(kCentre);
    title->setPosition(bar.width / 2, middle);
    header->addChild(title);

    m_backButton = button("btn_main_exit.png");
    m_backButton->setAnchorPoint(kCentre);
    m_backButton->setPosition(m_backButton->getContentSize().width / 2 + 5, middle);
    m_backButton->setOnTouchFunc([this] { onKeyBack(); });
    header->addChild(m_backButton);

    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    WSprite* balance = WSprite::create(gold ? "img_balance_chip_bg.png" : "img_balance_xu_bg.png");
    balance->setAnchorPoint(kCentre);
    balance->setPosition(160, middle);
    header->addChild(balance);
    m_balanceLabel = label("0", 0.4f);
    m_balanceLabel->setColor(kYellow);
    m_balanceLabel->setAnchorPoint(kCentre);
    m_balanceLabel->setPosition(balance->getContentSize().width / 2 + 10,
                                balance->getContentSize().height / 2);
    balance->addChild(m_balanceLabel);
    // Replaces the "0" the label was made with. It has to follow the label's creation, as
    // reloadMoney does nothing while the pointer is null.
    reloadMoney();

    WButtonSprite* add = button("btn_add_balance_chip.png");
    add->setAnchorPoint(kCentre);
    add->setPosition(balance->getPositionX() + balance->getContentSize().width / 2 + 22, middle);
    add->setOnTouchFunc([] {
        WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
        BoxRechacIngame* box = TopLayer::getInstance()->getBoxRechacInGame();
        if (!box)
            return;
        box->showNodeRechargeGold();
        box->setPosition(0, 0);
        box->setVisible(true);
    });
    header->addChild(add);

    m_historyButton = button("img_btn_history_xoso.png");
    m_historyButton->setAnchorPoint(kCentre);
    m_historyButton->setPosition(bar.width - 110, middle);
    m_historyButton->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
        openHistory();
    });
    header->addChild(m_historyButton);

    WButtonSprite* settings = button("btn_main_setting.png");
    settings->setAnchorPoint(kCentre);
    settings->setPosition(bar.width - settings->getContentSize().width / 2 - 5, middle);
    settings->setOnTouchFunc([] {
        WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
        TopLayer::getInstance()->showBoxSetting();
    });
    header->addChild(settings);
}

void XosoScene::_buildBetPanel() {
    for (int i = 0; i < kTabs; ++i) {
        WButtonSprite* tab = button(kTab);
        tab->setAnchorPoint(engine::Vec2(0, 0.5f));
        tab->setPosition(kTabsX + static_cast<float>(i) * tab->getContentSize().width, kTabsY);
        WSprite* title = WSprite::create(TextFormat::fill("img_txt_soxo%d.png", i + 1));
        title->setAnchorPoint(kCentre);
        title->setPosition(tab->getContentSize().width / 2, tab->getContentSize().height / 2);
        // chooseTab finds the title by this tag to recolour it.
        title->setTag(1);
        tab->addChild(title);
        tab->setOnTouchFunc([this, i] {
            WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
            chooseTab(i);
        });
        addChild(tab, 2);
        m_tabButtons[static_cast<size_t>(i)] = tab;
    }

    WSprite* notice = WSprite::create("img_title_notice_xoso.png");
    notice->setAnchorPoint(kCentre);
    notice->setPosition(kNumbersCentre, 335);
    addChild(notice, 1);

    for (int i = 0; i < kNumberBoxes; ++i) {
        engine::EditBox* box = engine::EditBox::create(
            engine::Size(kNumberSide, kNumberSide), engine::Scale9Sprite::create("img_edt_number_xoso.png"));
        box->setAnchorPoint(kCentre);
        box->setFont(kBoxFont, 28);
        box->setPlaceholderFont(kBoxFont, 28);
        box->setFontColor(kWhite);
        box->setPlaceholderFontColor(kWhite);
        box->setPlaceHolder("_ _");
        // Two characters at most, but not surely two digits: editBoxEditingDidEnd clears whatever
        // is not exactly two digits.
        box->setMaxLength(2);
        box->setInputMode(engine::EditBox::InputMode::Numeric);
        box->setDelegate(this);
        box->setName("xoso_number_" + std::to_string(i));
        addChild(box, 2);
        m_numberBoxes[static_cast<size_t>(i)] = box;
    }

    m_moneyBox =
        engine::EditBox::create(engine::Size(260, 51), engine::Scale9Sprite::create("img_edt_bet.png"));
    m_moneyBox->setAnchorPoint(kCentre);
    m_moneyBox->setPosition(215, kMoneyY);
    m_moneyBox->setFont(kBoxFont, 18);
    m_moneyBox->setPlaceholderFont(kBoxFont, 16);
    m_moneyBox->setFontColor(kWhite);
    // Thirty digits are more than 64 bits can hold, which is why readAmount saturates instead of
    // wrapping.
    m_moneyBox->setMaxLength(30);
    m_moneyBox->setInputMode(engine::EditBox::InputMode::Numeric);
    m_moneyBox->setDelegate(this);
    m_moneyBox->setName("xoso_money");
    addChild(m_moneyBox, 2);
    m_moneyLabel = label("", 0.45f);
    m_moneyLabel->setAnchorPoint(kCentre);
    m_moneyLabel->setColor(kYellow);
    // The label shares the box's place and is added one layer above it, so the held amount reads
    // as if it were the box's own text.
    m_moneyLabel->setPosition(m_moneyBox->getPosition());
    addChild(m_moneyLabel, 3);

    m_betButton = button("img_btn_bet_xoso.png");
    m_betButton->setAnchorPoint(kCentre);
    m_betButton->setPosition(425, kMoneyY);
    m_betButton->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound("snd_click.mp3", false, nullptr);
        betXoso();
    });
    addChild(m_betButton, 2);

    WSprite* panel = WSprite::create("img_box_soxo.png");
    panel->setAnchorPoint(kLowerLeft);
    panel->setPosition(15, 20);
    addChild(panel, 1);
    const engine::Size area = panel->getContentSize();
    WNodeCutted* clip = WNodeCutted::create(engine::Rect(0, 0, kListWidth, kListHeight));
    clip->setPosition((area.width - kListWidth) / 2, (area.height - kListHeight) / 2);
    panel->addChild(clip);
    for (int tab = 0; tab < kTabs; ++tab) {
        engine::ScrollView* list = engine::ScrollView::create(engine::Size(kListWidth, kListHeight));
        list->setDirection(engine::ScrollView::Direction::Horizontal);
        list->setBounceable(true);
        clip->addChild(list);
        m_lists[static_cast<size_t>(tab)] = list;
        // A default bet has count 0, so each call appends an empty slot instead of looking for one
        // to fill. Later bets take these rows from the left before the list grows.
        for (int row = 0; row < kFirstRows; ++row)
            createBetObject(StructXoso{}, tab);
        // Only these first rows are faint; _fillSlot brings a row back to full opacity when a bet
        // lands in it.
        for (Slot& slot : m_slots[static_cast<size_t>(tab)])
            slot.picture->setOpacity(kEmptyOpacity);
    }
    // Sets the hint and the empty state through the same path as later resets. It needs both the
    // money box and its label to exist.
    _emptyMoney();
}

void XosoScene::onKeyBack() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    if (m_funcBack)
        m_funcBack();
}

void XosoScene::reloadMoney() {
    if (m_balanceLabel)
        m_balanceLabel->setString(
            WSupport::convertMoneyAndAddText(UserInfo::getInstance()->getBalanceGold()));
}

// --- Tabs and the number boxes ---

void XosoScene::chooseTab(int tab) {
    if (tab < 0 || tab >= kTabs)
        return;
    // Choosing a tab, even the one already chosen, discards the held amount, so an amount entered
    // under one kind of bet is not carried to another.
    _emptyMoney();
    m_tab = tab;
    // m_raised is an index into the current tab's slots and would point at an unrelated slot after
    // the change, so everything is lowered and the index reset.
    _lowerSlots();
    for (int i = 0; i < kTabs; ++i) {
        WButtonSprite* button = m_tabButtons[static_cast<size_t>(i)];
        button->setFrame(i == tab ? kChosenTab : kTab, "", true);
        if (engine::Node* title = button->getChildByTag(1))
            title->setColor(i == tab ? kYellow : kWhite);
        m_lists[static_cast<size_t>(i)]->setVisible(i == tab);
    }
    _layoutNumberBoxes();
    // Scrolls the chosen list back to its start, whereas an appended slot scrolls it to the end.
    _sizeList(tab, false);
    if (!m_loaded[static_cast<size_t>(tab)]) {
        // Set before the callback runs, so that choosing the tab again, even from within the
        // callback, does not request the bets twice and list them double.
        m_loaded[static_cast<size_t>(tab)] = true;
        if (m_funcLoadBetted)
            m_funcLoadBetted(tab);
    }
}

void XosoScene::_layoutNumberBoxes() {
    // The boxes are centred as a group on kNumbersCentre. The product is formed before the
    // halving: for two boxes 73 * 1 / 2 gives 36 and the first stands at 251; for four, 73 * 3 / 2
    // gives 109 and the first stands at 178.
    const int count = getCountByTab(m_tab);
    // The half step truncated towards zero: 287; 251, 324; 214, 287, 360; 178, 251, 324, 397.
    const int first = static_cast<int>(kNumbersCentre) - static_cast<int>(kNumberStep) * (count - 1) / 2;
    for (int i = 0; i < kNumberBoxes; ++i) {
        engine::EditBox* box = m_numberBoxes[static_cast<size_t>(i)];
        box->setVisible(i < count);
        box->setPosition(static_cast<float>(first + static_cast<int>(kNumberStep) * i), kNumbersY);
    }
}

// --- The money box ---

bool XosoScene::readAmount(const std::string& typed, uint64_t& amount) {
    if (typed.empty())
        return false;
    // The amount is written while reading, so a text refused halfway leaves a partial value: "12x"
    // returns false with 12 in it. Callers have to go by the return value.
    amount = 0;
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    for (char c : typed) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // The test comes before the multiplication, so nothing wraps. With 1844674407370955161
        // read so far, a next digit 5 still fits and gives the 64-bit maximum, while a 6 saturates
        // to it. Once saturated, further digits leave it there.
        amount = amount > (kMost - digit) / 10 ? kMost : amount * 10 + digit;
    }
    return true;
}

// Puts the money entry back to nothing held: amount, flag, label and box are cleared together and
// the yellow hint returns. The label's visibility is left alone, so callers that hid it have to
// show it again.
void XosoScene::_emptyMoney() {
    m_heldMoney = 0;
    m_holding = false;
    m_moneyLabel->setString("");
    m_moneyBox->setText("");
    m_moneyBox->setPlaceHolder(placeholder());
    m_moneyBox->setPlaceholderFontColor(kYellow);
}

// Turns the typed text into the held amount. An empty or non-numeric text drops an amount held
// before, so opening the box and leaving it blank cancels the stake.
void XosoScene::_takeMoney() {
    uint64_t amount = 0;
    if (!readAmount(m_moneyBox->getText(), amount)) {
        _emptyMoney();
        return;
    }
    amount = std::min<uint64_t>(amount, UserInfo::getInstance()->getBalanceGold());
    // Capped to the balance first, then rounded down to the step. With 25500 in the balance,
    // typing 30000 gives 25500 and then 25000. Rounding before the cap could leave an amount that
    // is no multiple of 1000.
    amount -= amount % kStakeStep;
    // Reached by a typed 0, by anything under 1000, or by a balance under 1000. The notice depends
    // on whether the first tab or another one is chosen.
    if (amount == 0) {
        TopLayer::getInstance()->notificationInClient(m_tab == 0 ? kAmountInvalid : kCombinationAmountInvalid,
                                                      nullptr, nullptr);
        _emptyMoney();
        return;
    }
    m_heldMoney = amount;
    m_holding = true;
    m_moneyLabel->setString(TextFormat::fill("%lld Xu", static_cast<long long>(amount)));
    m_moneyLabel->setVisible(true);
    // The amount now lives in m_heldMoney and the label, so the box is emptied and the next edit
    // starts from nothing.
    m_moneyBox->setText("");
    // The label shows the amount over the box: its hint would stand under it.
    m_moneyBox->setPlaceHolder("");
    m_moneyBox->setPlaceholderFontColor(kBlack);
}

void XosoScene::editBoxEditingDidBegin(engine::EditBox* box) {
    if (box != m_moneyBox)
        return;
    // The label lies over the box and would cover what is typed. The held amount itself stays
    // until editing ends and _takeMoney replaces or drops it.
    m_moneyLabel->setVisible(false);
    m_moneyBox->setPlaceHolder(placeholder());
    m_moneyBox->setPlaceholderFontColor(kYellow);
}

void XosoScene::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    // Only typing hides it: the box emptied as editing ends is reported as a change too.
    if (box == m_moneyBox && box->isEditing())
        m_moneyLabel->setVisible(false);
}

void XosoScene::editBoxEditingDidEnd(engine::EditBox* box) {
    if (box == m_moneyBox) {
        // Shown again before the text is taken, because the path through _emptyMoney does not
        // touch visibility.
        m_moneyLabel->setVisible(true);
        _takeMoney();
        return;
    }
    // A number box keeps its text only if it is exactly two digits: "07" stays, while "7" is
    // cleared. betXoso relies on this and checks no more than the length.
    const std::string& typed = box->getText();
    const bool twoDigits =
        typed.size() == 2 && typed[0] >= '0' && typed[0] <= '9' && typed[1] >= '0' && typed[1] <= '9';
    if (!twoDigits)
        box->setText("");
}

void XosoScene::editBoxReturn(engine::EditBox*) {}

// --- Betting ---

void XosoScene::betXoso() {
    const int count = getCountByTab(m_tab);
    bool numbers = true;
    int32_t chosen[kNumberBoxes] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const std::string& typed = m_numberBoxes[static_cast<size_t>(i)]->getText();
        // Once one box fails, numbers stays false and the boxes after it are not converted. Boxes
        // beyond the tab's count are not looked at, so their numbers stay 0 in the bet.
        numbers = numbers && typed.size() == 2;
        if (numbers)
            chosen[i] = WSupport::convertStringToInt(typed);
    }
    if (m_holding && numbers) {
        StructXoso bet;
        bet.number1 = chosen[0];
        bet.number2 = chosen[1];
        bet.number3 = chosen[2];
        bet.number4 = chosen[3];
        bet.count = count;
        bet.kind = m_tab;
        // The held amount is 64 bits wide and the stake 32. Taking the smaller value first keeps
        // the cast from cutting off high bits and sending an unrelated stake.
        bet.stake =
            static_cast<uint32_t>(std::min<uint64_t>(m_heldMoney, std::numeric_limits<uint32_t>::max()));
        if (bet.stake == 0) {
            TopLayer::getInstance()->notificationInClient(kAmountInvalid, nullptr, nullptr);
        } else {
            // Kept before the callback runs, since succesBet has only this copy to tell which bet
            // was accepted, even if the answer comes at once.
            m_pendingBet = bet;
            if (m_funcBet)
                m_funcBet(bet);
        }
    } else {
        TopLayer::getInstance()->notificationInClient(kNumbersMissing, nullptr, nullptr);
    }
    // The label and the box are emptied whatever came of it; the amount goes with its label, so
    // that no later press bets an amount the screen no longer shows.
    _emptyMoney();
}

void XosoScene::succesBet() {
    // The pending bet is copied out and cleared first, so a second call finds stake 0 and count 0:
    // it takes nothing from the balance and adds no slot.
    const StructXoso bet = m_pendingBet;
    m_pendingBet = StructXoso{};
    _emptyMoney();
    for (engine::EditBox* box : m_numberBoxes)
        box->setText("");
    UserInfo* user = UserInfo::getInstance();
    const uint32_t gold = user->getBalanceGold();
    // A stake above the balance leaves nothing rather than wrapping round.
    user->setBalanceGold(gold >= bet.stake ? gold - bet.stake : 0);
    reloadMoney();
    // Count 0 means no bet was pending. createBetObject would append an empty slot for it.
    if (bet.count <= 0)
        return;
    // The row is looked up again by index for the burst, because adding a slot may have moved the
    // vector's elements.
    const int row = createBetObject(bet, m_tab);
    if (row >= 0)
        _starBurst(m_slots[static_cast<size_t>(m_tab)][static_cast<size_t>(row)], m_tab);
}

void XosoScene::_starBurst(const Slot& slot, int tab) {
    engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(kStars);
    stars->setPicture(kStar);
    stars->setEmitterMode(engine::ParticleSystem::EmitterMode::Gravity);
    stars->setDuration(0.1f);
    // 30 stars in 0.1 s make a rate of 300 per second, so the whole total leaves within the short
    // duration.
    stars->setEmissionRate(kStars / 0.1f);
    stars->setAngleVar(360);
    stars->setGravity(engine::Vec2(0, -200));
    stars->setSpeed(140);
    stars->setLife(0.5f);
    // A life of 0.5 s varied by 0.5 s spreads the stars' ends between 0 and 1 s.
    stars->setLifeVar(0.5f);
    stars->setStartColor(engine::Color4F(1, 1, 1, 0.8f));
    stars->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    stars->setEndColor(engine::Color4F(1, 1, 1, 0.8f));
    stars->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    stars->setAutoRemoveOnFinish(true);
    const engine::Size size = slot.picture->getContentSize();
    // The slot is anchored at its lower left corner, so half its size is added to reach the
    // middle. The stars join the list's container and so scroll along with the slot.
    stars->setPosition(slot.picture->getPositionX() + size.width / 2,
                       slot.picture->getPositionY() + size.height / 2);
    stars->setName("xoso_stars");
    m_lists[static_cast<size_t>(tab)]->getContainer()->addChild(stars, 10);
}

// --- The bet slots ---

std::string XosoScene::_slotPicture(int tab, int state) {
    // State 0 is an empty slot, 1 a filled one and 2 the raised one. The first number in the name
    // is the count of numbers, not the tab: tabs 0 and 1 share pictures, and tab 3 raised gives
    // "img_view_betted3_2.png".
    return TextFormat::fill("img_view_betted%d_%d.png", getCountByTab(tab), state);
}

int XosoScene::createBetObject(const StructXoso& bet, int tab) {
    if (tab < 0 || tab >= kTabs)
        return -1;
    std::vector<Slot>& slots = m_slots[static_cast<size_t>(tab)];
    // A real bet takes the first empty slot, and its row is returned without resizing or scrolling
    // the list. A bet with count 0 skips the search and is always appended.
    if (bet.count > 0) {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].bet.count == 0) {
                slots[i].bet = bet;
                _fillSlot(slots[i], tab);
                return static_cast<int>(i);
            }
        }
    }
    Slot slot;
    slot.picture = WSprite::create(_slotPicture(tab, 0));
    slot.picture->setAnchorPoint(kLowerLeft);
    const engine::Size size = slot.picture->getContentSize();
    // Slots of one tab share a picture size, so the place follows from the number already there:
    // the third slot starts at twice the width plus gap.
    slot.picture->setPosition(static_cast<float>(slots.size()) * (size.width + kSlotGap), kSlotY);
    engine::Label* numbers = label("", 0.4f);
    numbers->setColor(kYellow);
    numbers->setAnchorPoint(kCentre);
    numbers->setPosition(size.width / 2, size.height / 2);
    numbers->setTag(1);
    slot.picture->addChild(numbers);
    // An empty slot takes no touches until _fillSlot turns them on.
    slot.picture->enableTouch(false);
    m_lists[static_cast<size_t>(tab)]->getContainer()->addChild(slot.picture);
    slot.bet = bet;
    slots.push_back(slot);
    // The stored element is passed, not the local slot, because _fillSlot works out the index from
    // the element's address inside the vector.
    if (bet.count > 0)
        _fillSlot(slots.back(), tab);
    _sizeList(tab, true);
    return static_cast<int>(slots.size()) - 1;
}

// Dresses a slot for the bet it already holds. The slot has to be an element of this tab's vector,
// and its bet has to be set before the call.
void XosoScene::_fillSlot(Slot& slot, int tab) {
    std::string shown;
    // Numbers are padded to two digits and joined with "x": 7 and 23 show as "07x23".
    for (int i = 0; i < slot.bet.count && i < kNumberBoxes; ++i)
        shown += (i > 0 ? "x" : "") + TextFormat::fill("%02d", numberOf(slot.bet, i));
    slot.picture->setFrame(_slotPicture(tab, 1), true);
    slot.picture->setOpacity(255);
    if (auto* numbers = dynamic_cast<engine::Label*>(slot.picture->getChildByTag(1)))
        numbers->setString(shown);
    // The stake label is made once and stays hidden until chooseBetView raises the slot.
    if (!slot.picture->getChildByTag(2)) {
        // Under the slot, in the room its rise leaves below it.
        engine::Label* money = label(WSupport::convertMoneyAndAddText(slot.bet.stake), 0.35f);
        money->setColor(kWhite);
        money->setAnchorPoint(engine::Vec2(0.5f, 1));
        money->setPosition(slot.picture->getContentSize().width / 2, 1);
        money->setVisible(false);
        money->setTag(2);
        slot.picture->addChild(money);
    }
    slot.picture->enableTouch(true);
    slot.picture->enableSwallow(false);
    slot.picture->registerTouch();
    std::vector<Slot>& slots = m_slots[static_cast<size_t>(tab)];
    const int index = static_cast<int>(&slot - slots.data());
    // The handler keeps the index, not a reference to the slot: a later push_back may move the
    // elements, while indexes hold because slots are only appended.
    slot.picture->setOnTouchFunc([this, index] { chooseBetView(index); });
}

void XosoScene::_sizeList(int tab, bool toEnd) {
    engine::ScrollView* list = m_lists[static_cast<size_t>(tab)];
    float width = 0;
    for (const Slot& slot : m_slots[static_cast<size_t>(tab)])
        width += slot.picture->getContentSize().width + kSlotGap;
    // The content size is set before the end offset is asked for, so that the offset takes a slot
    // just added into account.
    list->setContentSize(engine::Size(width, kListHeight));
    list->setContentOffsetInDuration(toEnd ? list->minContainerOffset() : engine::Vec2(0, 0), kScrollSeconds);
}

void XosoScene::_lowerSlots() {
    for (int tab = 0; tab < kTabs; ++tab) {
        for (Slot& slot : m_slots[static_cast<size_t>(tab)]) {
            slot.picture->setPositionY(kSlotY);
            // The picture is chosen again from the bet, which also turns a raised slot's picture
            // back into the plain filled one. The slots of all tabs are reset, not just the
            // current tab's.
            slot.picture->setFrame(_slotPicture(tab, slot.bet.count > 0 ? 1 : 0), true);
            if (engine::Node* money = slot.picture->getChildByTag(2))
                money->setVisible(false);
        }
    }
    m_raised = -1;
}

void XosoScene::chooseBetView(int index) {
    std::vector<Slot>& slots = m_slots[static_cast<size_t>(m_tab)];
    if (index < 0 || static_cast<size_t>(index) >= slots.size() ||
        slots[static_cast<size_t>(index)].bet.count == 0)
        return;
    // Read before _lowerSlots, which resets m_raised to -1. Touching the raised slot therefore
    // only lowers it, and touching another moves the rise there, so at most one slot stands
    // raised.
    const bool wasRaised = m_raised == index;
    _lowerSlots();
    if (wasRaised)
        return;
    Slot& slot = slots[static_cast<size_t>(index)];
    slot.picture->setPositionY(kRaisedY);
    slot.picture->setFrame(_slotPicture(m_tab, 2), true);
    if (engine::Node* money = slot.picture->getChildByTag(2))
        money->setVisible(true);
    m_raised = index;
}
