// The floating Tai Xiu window: its layout, the game's messages, the bet panel with its chips and
// typed amount, the countdown, the dice and the history dots.
#include "tables/dice/minigames/TaiXiuMini.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Plays betting rounds on messages from the server. A join answer sets up the whole window: own
// bet, phase, countdown, dice and history. After that executePacket passes start, closing, result
// and outcome messages to their handlers. A tap on a side opens the panel, chips or typing fill
// that side's entry label, and the agree button reads the label back and sends the bet; own bet
// and balance change only when the answer accepts it. m_side is the side being chosen, m_betSide
// the side of the request under way. Currency 1 is Gold and 0 is Xu; a switch takes effect with
// its info answer.
constexpr unsigned int kJoinRequest = 196;
constexpr unsigned int kJoinReply = 197;
constexpr unsigned int kInfoRequest = 188;
constexpr unsigned int kInfoAnswer = 189;
constexpr unsigned int kBetRequest = 190;
constexpr unsigned int kBetAnswer = 191;
constexpr unsigned int kStarted = 282;
constexpr unsigned int kXuResult = 283;
constexpr unsigned int kGoldResult = 284;
constexpr unsigned int kClosed = 285;
constexpr unsigned int kOwnOutcome = 286;
constexpr unsigned int kDetailRequest = 531;

constexpr unsigned int kTokenTag = 0;
constexpr unsigned int kStatusTag = 1;
constexpr unsigned int kTextTag = 2;
constexpr unsigned int kCurrencyTag = 54;
constexpr unsigned int kOwnBetTag = 18;
constexpr unsigned int kStateTag = 105;
constexpr unsigned int kSecondsTag = 47;
constexpr unsigned int kDieTags[3] = {131, 132, 133};
constexpr unsigned int kNumberTag = 175;
constexpr unsigned int kNumbersTag = 179;
constexpr unsigned int kDigitsTag = 117;
constexpr unsigned int kTotalTags[2] = {127, 128};
constexpr unsigned int kPlayerTags[2] = {129, 130};
constexpr unsigned int kSideTag = 94;
constexpr unsigned int kAmountTag = 53;
constexpr unsigned int kWonTag = 54;
constexpr unsigned int kWinTag = 97;
constexpr unsigned int kGameTag = 27;

constexpr uint32_t kBelowAmount = 26;
constexpr uint32_t kNoSuchCurrency = 78;
constexpr uint32_t kOtherSide = 79;
constexpr uint32_t kMaintenance = 80;
constexpr uint32_t kCannotPlay = 81;

constexpr int kRedFrom = 5;
const char* const kBoxPlain = "img_mini_taixiu_edittext.png";
const char* const kBoxChosen = "img_mini_taixiu_edittext1.png";
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kYellow(255, 221, 0);
const engine::Color3 kRed(255, 40, 40);

void clicked() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

// Only builds the action: the caller has to run it on a node, and stopping that node's actions
// cancels the call.
engine::Action* after(double seconds, std::function<void()> fn) {
    return engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))});
}

engine::Action* decelerating(engine::Action* action) {
    return engine::Ease::create(action, engine::Easing::Out, 2);
}

// A number of 1, 2, 4 or 8 bytes held to what the labels show.
uint32_t held(int64_t value) {
    // A negative value, such as an 8-byte number with its top bit set, counts as too large rather
    // than as 0: it becomes 4294967295, like a value above 32 bits.
    return value < 0 ? std::numeric_limits<uint32_t>::max()
                     : static_cast<uint32_t>(std::min<int64_t>(value, std::numeric_limits<uint32_t>::max()));
}

uint32_t numberOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    return held(message.getInt(tag));
}

std::string dotPicture(int digit) {
    return TextFormat::fill("icon_mini_taixiu_dot_%d.png", digit);
}

std::string dicePicture(int value) {
    return TextFormat::fill("icon_sicbo_%d.png", value);
}

std::string playersText(uint32_t count) {
    return "(" + WSupport::convertMoneyAndAddText(count) + ")";
}

// Own bets add up in 64 bits while the formatter is given 32, so a larger sum is shown as
// 4294967295 instead of wrapping round to a small one.
std::string moneyText(uint64_t amount) {
    return WSupport::convertMoneyAndAddDot(
        static_cast<uint32_t>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max())));
}

}  // namespace

// --- Tables and texts ---

uint32_t TaiXiuMini::chipValue(unsigned char currency, int chip) {
    // The 0 at the end belongs to the clear button, and btnValueBetClicked takes it as a reset.
    // The rows must keep the order of the texts in chipText, because both are read with the same
    // chip index.
    static constexpr uint32_t kGold[kChips] = {1000, 5000, 10000, 50000, 100000, 200000, 500000, 0};
    static constexpr uint32_t kXu[kChips] = {1000, 10000, 50000, 100000, 200000, 500000, 1000000, 0};
    if (chip < 0 || chip >= kChips)
        return 0;
    return currency == 1 ? kGold[chip] : kXu[chip];
}

std::string TaiXiuMini::chipText(unsigned char currency, int chip) {
    static const char* const kGold[kChips] = {"1K", "5K", "10K", "50K", "100K", "200K", "500K", ""};
    static const char* const kXu[kChips] = {"1K", "10K", "50K", "100K", "200K", "500K", "1M", ""};
    if (chip < 0 || chip >= kChips)
        return "";
    return currency == 1 ? kGold[chip] : kXu[chip];
}

// Empty text passes, since all_of holds when there is nothing to test; readAmount checks for it
// separately.
bool TaiXiuMini::isNumeric(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TaiXiuMini::readAmount(const std::string& text, uint64_t& amount) {
    // Nineteen digits reach at most 9999999999999999999, which fits in 64 bits, while twenty could
    // overflow. On failure amount keeps the value it had.
    if (text.empty() || text.size() > 19 || !isNumeric(text))
        return false;
    uint64_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<uint64_t>(c - '0');
    amount = value;
    return true;
}

// The sum runs from 3 to 18 and is split after 10: 4 + 4 + 3 = 11 gives kTai, 6 + 3 + 1 = 10 gives
// kXiu. The result also serves as an array index and as the number of the history dot's picture.
uint8_t TaiXiuMini::sideOf(int die1, int die2, int die3) {
    return die1 + die2 + die3 > 10 ? kTai : kXiu;
}

std::string TaiXiuMini::clockText(int seconds) {
    char text[24];
    // Negative seconds count as 0: -1 gives 00:00, and 7 gives 00:07.
    std::snprintf(text, sizeof text, "00:%02d", std::max(seconds, 0));
    return text;
}

// Turns a comma-separated list into exactly kDots game numbers, newest last. Entries that are not
// numbers or exceed 32 bits are dropped, a surplus is cut from the front, and a short list is
// filled at the front with 1. padded tells how many were filled in, so btnHistoryClicked can
// refuse them: with kDots - 2 real numbers it is 2 and the real ones start at index 2.
std::vector<uint32_t> TaiXiuMini::historyNumbers(const std::string& text, int& padded) {
    std::vector<uint32_t> numbers;
    for (const std::string& entry : BoxHuInGame::split(text, ',')) {
        uint64_t value = 0;
        if (readAmount(entry, value) && value <= std::numeric_limits<uint32_t>::max())
            numbers.push_back(static_cast<uint32_t>(value));
    }
    if (numbers.size() > static_cast<size_t>(kDots))
        numbers.erase(numbers.begin(), numbers.end() - kDots);
    padded = kDots - static_cast<int>(numbers.size());
    numbers.insert(numbers.begin(), static_cast<size_t>(padded), 1u);
    return numbers;
}

// Skips characters other than 0 and 1 and keeps the last kDots of the rest. A short history is not
// padded here; showHistory copes with fewer digits than dots.
std::vector<int> TaiXiuMini::historyDigits(const std::string& text) {
    std::vector<int> digits;
    for (char c : text) {
        if (c == '0' || c == '1')
            digits.push_back(c - '0');
    }
    if (digits.size() > static_cast<size_t>(kDots))
        digits.erase(digits.begin(), digits.end() - kDots);
    return digits;
}

// --- Layout ---

TaiXiuMini* TaiXiuMini::create() {
    // The frame is set up first, because buildParts places its parts by the window's size.
    TaiXiuMini* window = engine::makeNode<TaiXiuMini>();
    window->initFrame({MINI_TAI_XIU, "background_mini_taixiu.png", 55, 20, 0.35f, 0.4f, kInfoSeconds});
    window->buildParts();
    return window;
}

void TaiXiuMini::buildParts() {
    const engine::Size size = getContentSize();
    const float w = size.width;
    // An empty node that carries the delayed reveal and the delayed win text, so a join can cancel
    // both without touching other animations.
    m_clock = engine::Node::create();
    addChild(m_clock);

    const engine::Vec2 pictureAt[2] = {engine::Vec2(140, 207), engine::Vec2(405, 207)};
    const char* const pictures[2] = {"img_mini_tai.png", "img_mini_xiu.png"};
    const char* const placeholders[2] = {"btn_mini_cuoctai.png", "btn_mini_cuocxiu.png"};
    const engine::Vec2 boxAt[2] = {engine::Vec2(126, 93), engine::Vec2(420, 93)};
    const engine::Vec2 totalAt[2] = {engine::Vec2(114, 128), engine::Vec2(430, 128)};
    // The side is used directly as an index into these two-element arrays, so kTai and kXiu have
    // to stay 0 and 1.
    for (uint8_t side : {kTai, kXiu}) {
        m_sidePictures[side] = MiniGameWindow::centred(WSprite::create(pictures[side]));
        m_sidePictures[side]->setPosition(pictureAt[side]);
        addChild(m_sidePictures[side]);

        m_players[side] = makeLabel("font.fnt", "(0)", 0.4f);
        m_players[side]->setAnchorPoint(engine::Vec2(side == kTai ? 0.0f : 1.0f, 0.5f));
        m_players[side]->setPosition(side == kTai ? 84 : 460, 167);
        addChild(m_players[side]);

        WButtonSprite* box = MiniGameWindow::centred(WButtonSprite::create(kBoxPlain, ""));
        box->setScale(0.9f);
        box->setEffect(2, 1.0f);
        box->setPosition(boxAt[side]);
        box->setOnTouchFunc([this, side] {
            clicked();
            btnBetClicked(side);
        });
        addChild(box);
        m_boxes[side] = box;
        const engine::Size boxSize = box->getContentSize();
        m_placeholders[side] = MiniGameWindow::centred(WSprite::create(placeholders[side]));
        m_placeholders[side]->setPosition(boxSize.width / 2, boxSize.height / 2);
        box->addChild(m_placeholders[side]);
        m_entries[side] = makeLabel("font.fnt", "", 0.6f);
        m_entries[side]->setPosition(boxSize.width / 2, boxSize.height / 2);
        box->addChild(m_entries[side]);

        m_totals[side] = makeLabel("font.fnt", "0", 0.4f);
        m_totals[side]->setColor(kYellow);
        m_totals[side]->setPosition(totalAt[side]);
        addChild(m_totals[side]);

        m_ownLabels[side] = makeLabel("font.fnt", "0", 0.4f);
        m_ownLabels[side]->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        // The box is drawn at 0.9, so half its height on screen is boxSize.height * 0.9 / 2. The
        // label hangs by its top edge from the box's lower edge, overlapping it by 2.
        m_ownLabels[side]->setPosition(boxAt[side].x, boxAt[side].y - boxSize.height * 0.9f / 2 + 2);
        addChild(m_ownLabels[side]);
    }

    m_countdownLabel = makeLabel("font.fnt", clockText(0), 1.2f);
    m_countdownLabel->setColor(kWhite);
    m_countdownLabel->setPosition(w / 2, 130);
    m_countdownLabel->setVisible(false);
    addChild(m_countdownLabel);
    m_countdown.setDisplay(m_countdownLabel, nullptr, [](int seconds) { return clockText(seconds); });
    // Only turns the label red; startCountdown and the end handler bring white back.
    m_countdown.setOnTick([this](int left) {
        if (left <= kRedFrom)
            m_countdownLabel->setColor(kRed);
    });
    m_countdown.setOnEnd([this] {
        m_countdownLabel->setVisible(false);
        m_countdownLabel->setColor(kWhite);
    });

    WSprite* holder = MiniGameWindow::centred(WSprite::create("box_result_maubinh.png"));
    holder->setPosition(w / 2, -5);
    addChild(holder, -2);
    m_gameNumberLabel = makeLabel("font.fnt", "#0", 0.4f);
    m_gameNumberLabel->setColor(kYellow);
    m_gameNumberLabel->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    m_gameNumberLabel->setPosition(holder->getContentSize().width / 2, 17);
    holder->addChild(m_gameNumberLabel);

    const engine::Vec2 diceAt[3] = {engine::Vec2(w / 2 - 25, 145), engine::Vec2(w / 2 + 35, 145),
                                    engine::Vec2(w / 2 + 5, 125)};
    // Tilts in degrees; the two full turns in showResult end at the same tilt.
    const float turns[3] = {340, 20, 0};
    for (int k = 0; k < 3; ++k) {
        WSprite* die = MiniGameWindow::centred(WSprite::create(dicePicture(k + 1)));
        die->setScale(0.7f);
        die->setRotation(turns[k]);
        die->setPosition(diceAt[k]);
        die->setVisible(false);
        addChild(die);
        m_dice.push_back(die);
    }

    WSprite* strip = MiniGameWindow::centred(WSprite::create("img_taixiumini_hisbg.png"));
    strip->setPosition(w / 2, 20);
    addChild(strip);
    const float stripHeight = strip->getContentSize().height;
    for (int i = 1; i <= kDots; ++i) {
        // The picture is random until a join answer brings the history.
        WButtonSprite* dot = WButtonSprite::create(dotPicture(engine::Random::nextInt(0, 1)), "");
        dot->setAnchorPoint(engine::Vec2(0, 0.5f));
        dot->setScale(1.05f);
        dot->setPosition(static_cast<float>(i) * dot->getContentSize().width * 1.05f - 10, stripHeight / 2);
        dot->setOnTouchFunc([this, i] {
            clicked();
            // The loop counts from 1 for the spacing, while the game numbers are indexed from 0.
            btnHistoryClicked(i - 1);
        });
        strip->addChild(dot);
        m_dots.push_back(dot);
    }
    m_gameNumbers.assign(kDots, 1u);

    m_winLabel = makeLabel(m_winFont.c_str(), "", 1.0f);
    m_winLabel->setPosition(w / 2, 110);
    m_winLabel->setVisible(false);
    addChild(m_winLabel, 3);

    m_tray = MiniGameWindow::centred(WSprite::create("img_taixiumini_boxbetbtn.png"));
    const float trayHeight = m_tray->getContentSize().height;
    // Without kTrayDrop the tray's top edge would meet the strip's lower edge, which is its open
    // place. Adding it gives the closed place, higher up and behind the window at depth -1;
    // btnBetClicked slides the tray down by the same amount.
    m_trayRestY = strip->getPositionY() - stripHeight / 2 - trayHeight / 2 + kTrayDrop;
    m_tray->setPosition(w / 2, m_trayRestY);
    addChild(m_tray, -1);
    for (int k = 0; k < kChips; ++k) {
        const bool clear = k == kChips - 1;
        WButtonSprite* chip = MiniGameWindow::centred(
            WButtonSprite::create(clear ? "btn_taixiumini_clear.png" : "btn_taixiumini_betbg.png", ""));
        chip->setEffect(2, 1.0f);
        // Chips 0 to 3 make the upper row and the rest the lower one: k = 5 gives column 2 at
        // height 28.
        const int column = k % 4 + 1;
        chip->setPosition(static_cast<float>(column) * chip->getContentSize().width * 1.15f - 50,
                          k < 4 ? 76 : 28);
        chip->setOnTouchFunc([this, k] {
            clicked();
            // The currency is read at the moment of the tap, so a chip's value follows a currency
            // switch without a new handler.
            btnValueBetClicked(chipValue(m_currentGameType, k));
        });
        m_tray->addChild(chip);
        m_chips.push_back(chip);
        // The clear button has its own picture and no label, so m_chipLabels is one shorter than
        // m_chips and must be looped over by its own size.
        if (!clear) {
            engine::Label* label = makeLabel("font.fnt", "", 0.5f);
            label->setPosition(chip->getContentSize().width / 2, chip->getContentSize().height / 2);
            chip->addChild(label);
            m_chipLabels.push_back(label);
        }
    }
    relabelChips(false);

    m_panel = MiniGameWindow::centred(WSprite::create("img_taixiumini_hisbg_black.png"));
    m_panel->setOpacity(0);
    m_panel->enableOpacity(true);
    m_panelRestY = 20;
    m_panel->setPosition(w / 2, m_panelRestY);
    m_panel->setVisible(false);
    m_panel->setOnTouchFunc([] {});
    addChild(m_panel, 1);
    const engine::Size panel = m_panel->getContentSize();
    m_agree = MiniGameWindow::centred(WButtonSprite::create("btn_agree_taixiumini.png", ""));
    m_cancel = MiniGameWindow::centred(WButtonSprite::create("btn_cancel_taixiumini.png", ""));
    for (WButtonSprite* button : {m_agree, m_cancel}) {
        button->setScale(0.7f);
        button->setEffect(2, 1.0f);
        m_panel->addChild(button);
    }
    const float agreeWidth = m_agree->getContentSize().width * 0.7f;
    const float cancelWidth = m_cancel->getContentSize().width * 0.7f;
    m_agree->setPosition(panel.width / 2 - agreeWidth / 2 - 2, panel.height / 2);
    m_cancel->setPosition(panel.width / 2 + cancelWidth / 2 + 2, panel.height / 2);
    m_agree->setOnTouchFunc([this] {
        clicked();
        btnAgreeClicked();
    });
    m_cancel->setOnTouchFunc([this] {
        clicked();
        btnCancelClicked();
    });

    m_amountHolder = MiniGameWindow::centred(WSprite::create("btn_enternumber_taixiumini.png"));
    m_amountHolder->setScale(0.6f);
    m_amountHolder->setPosition(panel.width / 2 + 100, panel.height / 2 - 7);
    m_amountHolder->setVisible(false);
    m_panel->addChild(m_amountHolder);
    // The field keeps its 83 x 30 on screen over the holder drawn at 0.6.
    m_amountField = engine::EditBox::create(engine::Size(83, 30), nullptr);
    m_amountField->setName("taixiumini_amount");
    m_amountField->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_amountField->setScale(1 / 0.6f);
    m_amountField->setPosition(m_amountHolder->getContentSize().width / 2,
                               m_amountHolder->getContentSize().height / 2);
    m_amountField->setInputMode(engine::EditBox::InputMode::Numeric);
    // Ten digits can still pass the 32-bit limit of 4294967295, so btnAgreeClicked checks the
    // value again.
    m_amountField->setMaxLength(10);
    m_amountField->setFont("fonts/arial.ttf", 20);
    m_amountField->setFontColor(kWhite);
    m_amountField->setPlaceholderFontColor(engine::Color3(125, 125, 125));
    m_amountField->setPlaceHolder(textOf("txt_minigame_taixiu_amount"));
    m_amountField->setDelegate(this);
    m_amountHolder->addChild(m_amountField);

    m_allIn = MiniGameWindow::centred(WButtonSprite::create("img_tattay_taixiumini.png", ""));
    m_allIn->setScale(0.6f);
    m_allIn->setEffect(2, 1.0f);
    m_allIn->setPosition(panel.width / 2 - 100, panel.height / 2);
    m_allIn->setVisible(false);
    m_allIn->setOnTouchFunc([this] {
        clicked();
        btnAllInTapped();
    });
    m_panel->addChild(m_allIn);

    plainBoxes();
}

// Writes the chip texts for m_currentGameType, which must hold the new currency before the call.
// With ripple, chip k changes 0.05 * k seconds later and dips in size at the same moment: the
// eighth chip starts at 0.35 s and is back at full size at 0.9 s.
void TaiXiuMini::relabelChips(bool ripple) {
    const unsigned char currency = m_currentGameType;
    const engine::Color3 colour = currency == 1 ? kYellow : kWhite;
    for (size_t k = 0; k < m_chipLabels.size(); ++k) {
        engine::Label* label = m_chipLabels[k];
        const std::string text = chipText(currency, static_cast<int>(k));
        if (!ripple) {
            label->setString(text);
            label->setColor(colour);
            continue;
        }
        // Text and colour are captured by value, because the call runs after this loop has ended.
        label->runAction(after(0.05 * static_cast<double>(k), [label, text, colour] {
            label->setString(text);
            label->setColor(colour);
        }));
    }
    if (!ripple)
        return;
    for (size_t k = 0; k < m_chips.size(); ++k) {
        WButtonSprite* chip = m_chips[k];
        // A ripple cut short can leave a chip below full size, so the new one starts from 1.0.
        chip->stopAllActions();
        chip->setScale(1.0f);
        chip->runAction(engine::Sequence::create({engine::DelayTime::create(0.05 * static_cast<double>(k)),
                                                  engine::ScaleTo::create(0.05, 0.9f),
                                                  engine::ScaleTo::create(0.5, 1.0f)}));
    }
}

// --- The state shown ---

bool TaiXiuMini::isPanelOpen() const {
    return m_panel->isVisible();
}

void TaiXiuMini::enableSides(bool enabled) {
    for (WButtonSprite* box : m_boxes)
        box->enableTouch(enabled);
}

void TaiXiuMini::plainBoxes() {
    for (uint8_t side : {kTai, kXiu}) {
        m_boxes[side]->setFrame(kBoxPlain, "", true);
        m_placeholders[side]->setVisible(true);
        m_entries[side]->setVisible(false);
    }
}

// Ends any slide at once and puts panel and tray in their closed places, so the next opening
// starts from known positions. It also drops the chip sums. m_side and the box pictures stay as
// they are; a caller that wants the boxes plain calls plainBoxes as well.
void TaiXiuMini::closePanel() {
    m_panel->stopAllActions();
    m_panel->setVisible(false);
    m_panel->setPosition(getContentSize().width / 2, m_panelRestY);
    m_agree->setVisible(false);
    m_cancel->setVisible(false);
    m_tray->stopAllActions();
    m_tray->setPosition(getContentSize().width / 2, m_trayRestY);
    m_chipTai = m_chipXiu = 0;
    m_amountField->closeKeyboard();
}

// The label is where the amount to bet is kept: btnAgreeClicked parses its text. Write plain
// digits here, without separators or units, or the bet will be refused as invalid.
void TaiXiuMini::setEntry(uint8_t side, const std::string& text) {
    m_entries[side]->setString(text);
}

void TaiXiuMini::showGameNumber() {
    m_gameNumberLabel->setString("#" + std::to_string(m_gameNumber));
}

void TaiXiuMini::startCountdown(int seconds) {
    // The tick handler colours the label only on a tick, so a countdown joined late, say at 4
    // seconds, has to start red here. A start at 0 stays white.
    m_countdownLabel->setColor(seconds <= kRedFrom && seconds > 0 ? kRed : kWhite);
    m_countdownLabel->setString(clockText(seconds));
    m_countdownLabel->setVisible(true);
    m_countdown.start(seconds);
}

void TaiXiuMini::stopCountdown() {
    m_countdown.stop();
}

// Clears bets, entries, win text and dice and lets the side boxes take touches again. A caller
// that joins outside the betting phase must therefore disable the boxes after this call, not
// before.
void TaiXiuMini::resetGame() {
    m_lastBet = 0;
    m_ownTai = m_ownXiu = 0;
    m_chipTai = m_chipXiu = 0;
    for (uint8_t side : {kTai, kXiu}) {
        m_ownLabels[side]->setString("0");
        setEntry(side, "");
    }
    m_winLabel->stopAllActions();
    m_winLabel->setVisible(false);
    for (WSprite* die : m_dice) {
        die->stopAllActions();
        die->setVisible(false);
    }
    enableSides(true);
}

// --- Messages ---

void TaiXiuMini::executePacket(const mp::protocol::MpMessage* message) {
    if (!message)
        return;
    // Results for the two currencies come as separate types, and only the one for the currency on
    // show is played. Join answers are not handled here but in executeJoinGame.
    switch (message->getType()) {
        case kInfoAnswer:
            executeGetInfo(*message);
            break;
        case kBetAnswer:
            executeBetMySelf(*message);
            break;
        case kStarted:
            excuteStartGame(*message);
            break;
        case kXuResult:
            if (m_currentGameType == 0)
                excuteResultNotify(*message);
            break;
        case kGoldResult:
            if (m_currentGameType == 1)
                excuteResultNotify(*message);
            break;
        case kClosed:
            executeBettingClosed();
            break;
        case kOwnOutcome:
            executeOwnOutcome(*message);
            break;
        default:
            break;
    }
}

void TaiXiuMini::executeJoinGame(const mp::protocol::MpMessage& message) {
    if (message.getType() != kJoinReply)
        return;
    const uint32_t status = numberOf(message, kStatusTag);
    if (status != 0) {
        // When the server does not know the currency, the window falls back to Xu: pictures,
        // balance and chips are changed first, then a join for currency 0 is sent, whose answer
        // fills the rest. Other failures leave the window as it is.
        if (status == kNoSuchCurrency) {
            m_currentGameType = 0;
            m_btnConvert->setFrame(currencyPicture(0), "", true);
            m_currencyIcon->setFrame(currencyPicture(0));
            reloadBalanceDisplay();
            relabelChips(false);
            sendJoin(0);
        }
        return;
    }
    // A reveal still waiting from an earlier result would shift the history and append its game to
    // the one this answer brings.
    m_clock->stopAllActions();
    resetGame();
    m_btnConvert->setFrame(currencyPicture(m_currentGameType), "", true);
    m_currencyIcon->setFrame(currencyPicture(m_currentGameType));
    closePanel();
    plainBoxes();
    m_side = kNoSide;

    m_switchPending = false;
    m_noOwnBet = true;
    m_switchAllowed = true;
    uint8_t ownSide = 0;
    // An own side in the answer means a bet is already placed in this round, so it is restored and
    // the currency switch stays blocked. The amount must be written after resetGame, which sets
    // both own bets to 0.
    if (message.getUInt8(kCurrencyTag, ownSide) && ownSide <= kXiu) {
        m_noOwnBet = false;
        m_side = ownSide;
        ownBet(ownSide) = numberOf(message, kOwnBetTag);
        m_ownLabels[ownSide]->setString(moneyText(ownBet(ownSide)));
    }
    for (uint8_t side : {kTai, kXiu})
        m_players[side]->setString(playersText(numberOf(message, kPlayerTags[side])));

    const uint32_t state = numberOf(message, kStateTag);
    stopCountdown();
    m_countdownLabel->setVisible(false);
    // State 0 is the phase in which bets are taken: the countdown runs and the boxes stay enabled.
    // In any other state they are disabled, and from 2 on the dice in the message are shown at
    // once, without the throw.
    if (state == 0) {
        startCountdown(static_cast<int>(numberOf(message, kSecondsTag)));
    } else {
        enableSides(false);
        if (state >= 2) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t value = numberOf(message, kDieTags[k]);
                // A value outside 1 to 6 leaves that die hidden, as resetGame left it.
                if (value >= 1 && value <= 6) {
                    m_dice[static_cast<size_t>(k)]->setFrame(dicePicture(static_cast<int>(value)));
                    m_dice[static_cast<size_t>(k)]->setVisible(true);
                }
            }
        }
    }
    m_gameNumber = numberOf(message, kNumberTag);
    showGameNumber();

    std::string numbers;
    message.getString(kNumbersTag, numbers);
    m_gameNumbers = historyNumbers(numbers, m_padded);
    std::string digits;
    message.getString(kDigitsTag, digits);
    showHistory(historyDigits(digits));

    scheduleGetInfo();
    reloadBalanceDisplay();
}

// Fills from the right, so the newest digit is on the last dot: with 3 digits only the last three
// dots change. Taking the smaller of the two sizes keeps both indices in range.
void TaiXiuMini::showHistory(const std::vector<int>& digits) {
    const size_t shown = std::min(digits.size(), m_dots.size());
    for (size_t i = 0; i < shown; ++i) {
        WButtonSprite* dot = m_dots[m_dots.size() - 1 - i];
        dot->setFrame(dotPicture(digits[digits.size() - 1 - i]), "", true);
    }
}

void TaiXiuMini::executeGetInfo(const mp::protocol::MpMessage& message) {
    for (uint8_t side : {kTai, kXiu}) {
        m_totals[side]->setString(WSupport::convertMoneyAndAddDot(numberOf(message, kTotalTags[side])));
        m_players[side]->setString(playersText(numberOf(message, kPlayerTags[side])));
    }
    // While a switch is pending, this answer is taken as the one for the other currency, so the
    // window flips now, with the new totals already in place. flipCurrency has to run before
    // relabelChips, which reads the current currency.
    if (!m_switchPending)
        return;
    flipCurrency();
    relabelChips(true);
}

void TaiXiuMini::btnConvertClicked() {
    clicked();
    if (m_switchPending || !m_switchAllowed)
        return;
    // With a bet in this round the window has to stay on its currency, or the result for that bet
    // would be ignored by executePacket.
    if (!m_noOwnBet) {
        showToast(textOf("txt_minigame_wait_end_game"));
        return;
    }
    // Only the request goes out here; the window flips in executeGetInfo. m_switchAllowed stays
    // false after that, and a new round or a join answer sets it again.
    m_switchPending = true;
    m_switchAllowed = false;
    sendInfo(m_currentGameType == 1 ? 0 : 1);
}

void TaiXiuMini::progressGetGameInfo(float) {
    // No polling during a switch: an answer for the old currency would be taken for the switch
    // answer.
    if (!m_switchPending)
        sendInfo(m_currentGameType);
}

// The currency asked for can differ from the one on show, because a switch requests the other one
// before flipping.
void TaiXiuMini::sendInfo(unsigned char currency) {
    auto* message = new mp::protocol::MpMessage(kInfoRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(kCurrencyTag, currency);
    sendRequest(message);
}

void TaiXiuMini::sendJoin(unsigned char currency) {
    auto* message = new mp::protocol::MpMessage(kJoinRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(kCurrencyTag, currency);
    sendRequest(message);
}

// One call takes one step of the countdown; colour and hiding follow from the handlers set in
// buildParts.
void TaiXiuMini::timeCountDown(float) {
    m_countdown.tick();
}

// --- The bet panel ---

void TaiXiuMini::btnBetClicked(uint8_t side) {
    if (side > kXiu)
        return;
    // A second tap on the chosen side must not wipe the amount already entered.
    if (isPanelOpen() && m_side == side)
        return;
    m_amountField->setText("");
    m_side = side;
    // The sums start again with each change of side, so chips laid on one side do not carry over
    // to the other.
    m_chipTai = m_chipXiu = 0;
    const uint8_t other = side == kTai ? kXiu : kTai;
    m_boxes[side]->setFrame(kBoxChosen, "", true);
    m_boxes[other]->setFrame(kBoxPlain, "", true);
    m_placeholders[side]->setVisible(false);
    setEntry(side, "0");
    m_entries[side]->setVisible(true);
    m_placeholders[other]->setVisible(true);
    m_entries[other]->setVisible(false);
    // If the panel is already open, only the side changes; sliding it in again would make it jump.
    if (isPanelOpen())
        return;
    const float x = getContentSize().width / 2;
    m_panel->stopAllActions();
    // Both parts are set to their starting places before they move, since an interrupted slide
    // could have left them anywhere between. Panel and tray then arrive together after 0.2 s.
    m_panel->setPosition(x, m_panelRestY + kPanelDrop);
    m_panel->setVisible(true);
    m_agree->setVisible(true);
    m_cancel->setVisible(true);
    m_panel->runAction(decelerating(engine::MoveTo::create(0.2, engine::Vec2(x, m_panelRestY))));
    m_tray->stopAllActions();
    m_tray->setPosition(x, m_trayRestY);
    m_tray->runAction(decelerating(engine::MoveTo::create(0.2, engine::Vec2(x, m_trayRestY - kTrayDrop))));
    // executeBettingClosed hides these two, so each opening shows them again.
    m_amountHolder->setVisible(true);
    m_allIn->setVisible(true);
}

void TaiXiuMini::btnValueBetClicked(uint32_t value) {
    if (m_side > kXiu)
        return;
    if (value == 0) {
        m_chipTai = m_chipXiu = 0;
        setEntry(m_side, "0");
        return;
    }
    // The sum counts chips only. Two taps on 5000 show 10000, but after typing 7000 a first tap on
    // 1000 shows 1000, not 8000.
    uint64_t& sum = chipSum(m_side);
    sum += value;
    setEntry(m_side, std::to_string(sum));
}

void TaiXiuMini::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    if (m_side > kXiu)
        return;
    if (!isNumeric(text)) {
        showToast(textOf("txt_box_bets_money_invalid"));
        return;
    }
    uint64_t value = 0;
    // An empty field passes isNumeric but fails readAmount, so clearing it leaves the entry as it
    // was. Numbers below kLeastTyped, such as the first digits of a longer one, are not taken over
    // either.
    if (readAmount(text, value) && value >= kLeastTyped)
        setEntry(m_side, std::to_string(value));
}

void TaiXiuMini::btnAgreeClicked() {
    if (m_side > kXiu)
        return;
    // Chips and typing both end in this label, so one check covers both ways of entering an
    // amount.
    const std::string text = m_entries[m_side]->getString();
    uint64_t value = 0;
    // Tag 53 holds 32 bits: a larger entry would reach the server as another amount.
    if (!readAmount(text, value) || value == 0 || value > std::numeric_limits<uint32_t>::max()) {
        showToast(textOf("txt_minigame_input_invalid"));
    } else {
        // Stored before sending, because the bet answer is booked with this amount.
        m_lastBet = value;
        progressBetRequest(value);
        setEntry(kTai, "");
        setEntry(kXiu, "");
    }
    // The panel closes after a refused amount too, so a new try starts with a tap on a side.
    closePanel();
}

void TaiXiuMini::btnCancelClicked() {
    closePanel();
    plainBoxes();
}

// Nothing is bet yet: the handler runs on confirmation and reads the balance only then.
void TaiXiuMini::btnAllInTapped() {
    TopLayer::getInstance()->notificationInClient(
        kAllInConfirm, [this] { btnBetAllClicked(); }, nullptr);
}

void TaiXiuMini::btnBetAllClicked() {
    const uint32_t all = balance();
    // A balance of exactly kLeastAllIn is refused as well; it has to be higher.
    if (all <= kLeastAllIn) {
        showToast(textOf("txt_minigame_taixiu_betall_not_enought_limit"));
        return;
    }
    m_lastBet = all;
    progressBetRequest(all);
    setEntry(kTai, "");
    setEntry(kXiu, "");
}

void TaiXiuMini::progressBetRequest(uint64_t amount) {
    // The last check before sending, shared by typed bets and all-in. A missing side gives the
    // same message as too small a balance, and in both cases the boxes go back to plain and
    // nothing is sent.
    if (uint64_t{balance()} < amount || m_side > kXiu) {
        showToast(textOf("txt_minigame_balance_not_enought"));
        for (uint8_t side : {kTai, kXiu}) {
            m_placeholders[side]->setVisible(true);
            m_boxes[side]->setFrame(kBoxPlain, "", true);
        }
        return;
    }
    // The player can choose the other side before the answer comes, so the side of this request is
    // kept apart from m_side.
    m_betSide = m_side;
    auto* message = new mp::protocol::MpMessage(kBetRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(kCurrencyTag, m_currentGameType);
    message->addUInt8(kSideTag, m_side);
    // The cast loses nothing: an amount that gets this far is no larger than the balance, which is
    // held in 32 bits.
    message->addUInt32(kAmountTag, static_cast<uint32_t>(amount));
    sendRequest(message);
}

void TaiXiuMini::executeBetMySelf(const mp::protocol::MpMessage& message) {
    m_chipTai = m_chipXiu = 0;
    const uint32_t status = numberOf(message, kStatusTag);
    if (status == 0) {
        // Uses the side the request was sent for and falls back to the chosen one if none is
        // recorded.
        const uint8_t side = m_betSide <= kXiu ? m_betSide : m_side;
        m_noOwnBet = false;
        if (side <= kXiu) {
            // Added rather than set, because further bets on the same side pile up: 5000 and then
            // 10000 show 15000.
            ownBet(side) += m_lastBet;
            m_ownLabels[side]->setString(moneyText(ownBet(side)));
        }
        const uint32_t had = balance();
        // Held at 0, since an unsigned difference would wrap: 30000 less 10000 leaves 20000, while
        // 5000 less 10000 gives 0.
        setBalance(had > m_lastBet ? static_cast<uint32_t>(had - m_lastBet) : 0u);
        reloadBalanceDisplay();
        loadMoney();
    } else if (status == kBelowAmount) {
        showToast(textOf("txt_minigame_balance_not_enought"));
        for (WButtonSprite* box : m_boxes)
            box->setFrame(kBoxPlain, "", true);
    } else if (status == kNoSuchCurrency) {
        showToast(textOf("txt_minigame_taixiu_invalid_game_type"));
    } else if (status == kOtherSide) {
        showToast(textOf("txt_minigame_taixiu_one_gate"));
    } else if (status == kMaintenance) {
        showToast(textOf("txt_minigame_server_maintain"));
    } else if (status == kCannotPlay) {
        std::string text;
        message.getString(kTextTag, text);
        ToastLayer::getInstance()->push_back(textOf("txt_minigame_cantplay_taixiu") + text +
                                             (m_currentGameType == 1 ? " Gold" : " Xu"));
    }
    // The request is answered, whatever the status, so its side must not be used for a later one.
    m_betSide = kNoSide;
    closePanel();
    for (WSprite* placeholder : m_placeholders)
        placeholder->setVisible(true);
}

void TaiXiuMini::excuteStartGame(const mp::protocol::MpMessage& message) {
    // A new round carries no own bet, so the currency may be switched again and an unanswered
    // switch is dropped.
    m_noOwnBet = true;
    m_switchPending = false;
    m_switchAllowed = true;
    for (WSprite* picture : m_sidePictures) {
        // Stopping a blink halfway can leave the winning picture hidden, so both pictures are
        // shown again.
        picture->stopAllActions();
        picture->setVisible(true);
    }
    for (WSprite* placeholder : m_placeholders)
        placeholder->setVisible(true);
    // Clears the last round and enables the boxes that the closing message had disabled, so bets
    // can be placed as soon as the countdown starts.
    resetGame();
    for (engine::Label* total : m_totals)
        total->setString("0");
    startCountdown(static_cast<int>(numberOf(message, kSecondsTag)));
    m_gameNumber = numberOf(message, kNumberTag);
    showGameNumber();
    scheduleGetInfo();
}

void TaiXiuMini::executeBettingClosed() {
    // Disabled first, so no tap opens the panel again after it is closed below. resetGame enables
    // the boxes with the next round or join.
    enableSides(false);
    showToast(textOf("txt_minigame_taixiu_cancua"));
    m_amountHolder->setVisible(false);
    m_allIn->setVisible(false);
    closePanel();
    plainBoxes();
    // A pending all-in confirmation goes with the dialog.
    TopLayer::getInstance()->dialogHidden(-1);
}

void TaiXiuMini::excuteResultNotify(const mp::protocol::MpMessage& message) {
    // The round is over, so its bet no longer blocks a currency switch.
    m_noOwnBet = true;
    closePanel();
    plainBoxes();
    m_countdownLabel->setVisible(false);
    m_countdownLabel->setString(clockText(0));
    m_countdownLabel->setColor(kWhite);
    stopCountdown();
    // Polling stops with the round; excuteStartGame schedules it again.
    disableGetInfo();
    int dice[3] = {1, 1, 1};
    for (int k = 0; k < 3; ++k) {
        const uint32_t value = numberOf(message, kDieTags[k]);
        // showResult needs three faces, so a value outside 1 to 6 is played as 1.
        dice[k] = value >= 1 && value <= 6 ? static_cast<int>(value) : 1;
    }
    showResult(dice[0], dice[1], dice[2]);
}

void TaiXiuMini::showResult(int die1, int die2, int die3) {
    const int values[3] = {die1, die2, die3};
    for (size_t k = 0; k < m_dice.size(); ++k) {
        WSprite* die = m_dice[k];
        die->stopAllActions();
        die->setVisible(true);
        // Each die waits 0 to 0.5 s and jumps for 2 s, so they land one after another between 2.0
        // and 2.5 s. The random height makes the throws differ.
        const double delay = 0.1 * engine::Random::nextInt(0, 5);
        const float height = static_cast<float>(engine::Random::nextInt(30, 49));
        const std::string picture = dicePicture(values[k]);
        die->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::JumpBy::create(2.0, engine::Vec2(0, 0), height, 2),
             engine::CallFunc::create([die, picture] { die->setFrame(picture); })}));
        // Runs beside the jump with the same delay. 720 degrees are two full turns, so the die
        // keeps its tilt.
        die->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay), engine::RotateBy::create(2.0, 720)}));
    }
    const uint8_t side = sideOf(die1, die2, die3);
    // Kept by value: a new round may have changed m_gameNumber by the time the reveal runs, and
    // the dot must name the game that was played.
    const uint32_t number = m_gameNumber;
    m_clock->runAction(after(kRevealAt, [this, side, number] {
        WSprite* winner = m_sidePictures[side];
        winner->stopAllActions();
        winner->setVisible(true);
        // Show comes last so that the picture is visible when the blinking ends.
        winner->runAction(engine::Sequence::create({engine::Blink::create(5.0, 15), engine::Show::create()}));
        // Shifts the history one dot to the left. Going upwards matters: each dot takes its right
        // neighbour's picture before that one is overwritten.
        for (size_t i = 0; i + 1 < m_dots.size(); ++i)
            m_dots[i]->setFrame(m_dots[i + 1]->getimageNameNow(), "", true);
        WButtonSprite* newest = m_dots.back();
        newest->setFrame(dotPicture(side), "", true);
        newest->stopAllActions();
        newest->runAction(engine::JumpBy::create(3.0, engine::Vec2(0, 0), 15, 6));
        // The numbers shift along with the dots, one in at the end and one out at the front, so an
        // index still names the game its dot shows.
        m_gameNumbers.push_back(number);
        m_gameNumbers.erase(m_gameNumbers.begin());
        // The number dropped at the front was a filled-in one as long as there are any: with 2
        // before, only index 0 is still filled in afterwards.
        if (m_padded > 0)
            --m_padded;
    }));
}

void TaiXiuMini::executeOwnOutcome(const mp::protocol::MpMessage& message) {
    const uint32_t amount = numberOf(message, kWinTag);
    // No amount means nothing to show, so a label from before is left alone.
    if (amount == 0)
        return;
    const bool won = numberOf(message, kWonTag) == 1;
    // Wins and losses have fonts of their own; a flag other than 1 counts as a loss and puts a
    // minus before the amount.
    m_winFont = won ? "font_score_1.fnt" : "font_score_2.fnt";
    m_winLabel->setBMFontFilePath(m_winFont);
    m_winLabel->setString((won ? "+" : "-") + WSupport::convertMoneyAndAddDot(amount));
    // Text and font are set now but shown only after kOutcomeAt, so the label does not appear the
    // moment the message arrives. It then shrinks from 4.0 past its size to 0.8 and settles at 1.0
    // within 0.3 s.
    m_clock->runAction(after(kOutcomeAt, [this] {
        m_winLabel->stopAllActions();
        m_winLabel->setVisible(true);
        m_winLabel->setScale(4.0f);
        m_winLabel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.25, 0.8f), engine::ScaleTo::create(0.05, 1.0f)}));
    }));
}

// index counts the dots from the left, oldest first. With m_padded at 2, taps on dots 0 and 1 do
// nothing and dot 2 asks for the oldest game known. The request names the game and the currency on
// show.
void TaiXiuMini::btnHistoryClicked(int index) {
    // A dot that shows a padded number names no game of the history.
    if (m_gameNumbers.size() != static_cast<size_t>(kDots) || index < m_padded || index >= kDots)
        return;
    TopLayer::getInstance()->showProcess();
    auto* message = new mp::protocol::MpMessage(kDetailRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(kCurrencyTag, m_currentGameType);
    message->addUInt32(kGameTag, m_gameNumbers[static_cast<size_t>(index)]);
    MpClientManager::getInstance()->sendMessage(message, true);
}
