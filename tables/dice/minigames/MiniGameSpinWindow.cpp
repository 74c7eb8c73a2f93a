// The card spins' window: its layout, bet levels, currency switch, lever, reveal and automatic play.
#include "tables/dice/minigames/MiniGameSpinWindow.h"

#include <cerrno>
#include <cstdlib>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WNodeCutted.h"
#include "kit/WSupport.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/common/CardItem.h"

namespace {

// Runs a card spin from the pull of the lever to the shown result, with the server deciding the
// cards. btnGatClicked takes the stake, locks the lever and sends the request; executePacket
// passes the answer to excuteResultNotify, which queues the new cards, the reveal, the balance and
// the lever's release as delayed steps on m_clock. executeJoinGame stops those steps and opens the
// locks again. A currency switch takes effect only with the info answer to it. A subclass adds the
// look table, the level picture and the turning of the cards.
constexpr int kTokenTag = 0;
constexpr int kStatusTag = 1;
constexpr int kTextTag = 2;
constexpr int kFundTag = 18;
constexpr int kLevelTag = 117;
constexpr int kWinFlagTag = 54;
constexpr int kWinTag = 97;
// Tag 18 depends on the message: the fund in a join or info answer, the balance in a spin result,
// the bet level in a request. Tag 54 likewise is the win flag in a result and the currency in a
// request.
constexpr int kBalanceTag = 18;
constexpr int kCardsTag = 46;
constexpr uint32_t kBelowStake = 26;
constexpr uint32_t kCannotPlay = 81;
const char* const kLeverIdle = "icon_minigame_gat1_1.png";
const engine::Color3 kYellow(255, 221, 0);

void clicked() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

// Each call gives an independent action, so several can wait on one node side by side, and
// stopping that node's actions cancels them all.
engine::Action* after(double seconds, std::function<void()> fn) {
    return engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))});
}

engine::Action* decelerating(engine::Action* action) {
    return engine::Ease::create(action, engine::Easing::Out, 2);
}

// Keeps only the low 32 bits, so it suits values that fit them; fundText reads the fund in full
// instead.
uint32_t numberOf(const mp::protocol::MpMessage& message, int tag) {
    return static_cast<uint32_t>(message.getInt(tag));
}

std::string fundText(const mp::protocol::MpMessage& message) {
    // A fund wider than 32 bits is shown as the largest amount the label's format holds.
    const int64_t fund = message.getInt(kFundTag);
    // A negative fund is shown as 0, because the cast alone would turn -1 into 4,294,967,295.
    const uint32_t shown = fund < 0                     ? 0
                           : fund > int64_t{UINT32_MAX} ? UINT32_MAX
                                                        : static_cast<uint32_t>(fund);
    return MiniGameWindow::textOf("txt_minigame_poker_quy") + WSupport::convertMoneyAndAddDot(shown);
}

}  // namespace

uint32_t MiniGameSpinWindow::stakeOf(unsigned char currency, unsigned char level) {
    static constexpr uint32_t kGold[kBetLevels] = {100, 1000, 5000};
    static constexpr uint32_t kXu[kBetLevels] = {1000, 5000, 20000};
    // Currency 1 is Gold and 0 is Xu, so level 2 costs 5000 Gold or 20000 Xu. Outside the tables
    // the stake is 0, which any balance covers, so callers have to keep the level below
    // kBetLevels.
    if (level >= kBetLevels || currency > 1)
        return 0;
    return currency == 1 ? kGold[level] : kXu[level];
}

std::vector<std::string> MiniGameSpinWindow::split(const std::string& text, char separator) {
    return BoxHuInGame::split(text, separator);
}

// Reads "number|suit": "11|3" gives 11 and 3, while "14|2", "5" and "5|2|1" are refused. On
// refusal the two outputs keep their values, and excuteResultNotify relies on this to leave a card
// as it was.
bool MiniGameSpinWindow::readCard(const std::string& entry, int& number, int& suit) {
    const size_t bar = entry.find('|');
    if (bar == std::string::npos)
        return false;
    auto decimal = [](const std::string& field, int lo, int hi, int& out) {
        // At most four digits keep the value under 10000, so the sum below cannot overflow.
        if (field.empty() || field.size() > 4)
            return false;
        int value = 0;
        for (char c : field) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        if (value < lo || value > hi)
            return false;
        out = value;
        return true;
    };
    // Both parts go into locals first, so a good number with a bad suit changes neither output.
    int n = 0;
    int s = 0;
    if (!decimal(entry.substr(0, bar), 1, 13, n) || !decimal(entry.substr(bar + 1), 1, 4, s))
        return false;
    number = n;
    suit = s;
    return true;
}

// --- Layout ---

void MiniGameSpinWindow::initSpin() {
    // buildSpinParts reads the window's size and the rules button's position, so the frame is set
    // up before it.
    initFrame({m_look.id, m_look.background, 61, 87, 0.41f, 0.6f, kInfoSeconds});
    buildSpinParts();
    scheduleGetInfo();
}

void MiniGameSpinWindow::buildSpinParts() {
    const engine::Size size = getContentSize();
    // An empty node that carries the delayed steps of a result. Having them apart lets a join
    // cancel them all without touching the actions of the visible parts.
    m_clock = engine::Node::create();
    addChild(m_clock);

    WSprite* cardBackground = MiniGameWindow::centred(WSprite::create(m_look.cardBackground));
    // A negative height in the look table stands for the middle of the window.
    cardBackground->setPosition(size.width / 2,
                                m_look.cardBackgroundY < 0 ? size.height / 2 : m_look.cardBackgroundY);
    cardBackground->setScaleX(m_look.cardBackgroundScaleX);
    addChild(cardBackground, -10);

    m_jackpotLabel = makeLabel("font.fnt", textOf("txt_minigame_poker_quy") + "0", 0.45f);
    m_jackpotLabel->setColor(kYellow);
    m_jackpotLabel->setPosition(size.width / 2, 209);
    addChild(m_jackpotLabel);

    m_lever = MiniGameWindow::centred(WButtonSprite::create(kLeverIdle, ""));
    m_lever->setPosition(483, 133);
    m_lever->setOnTouchFunc([this] { btnGatClicked(); });
    addChild(m_lever);

    m_clip = WNodeCutted::create(m_look.clip);
    m_clip->setPosition(m_look.clipAt);
    addChild(m_clip);

    std::vector<int> numbers;
    // Each card takes one number out of this list and a draw needs at least two left, so the list
    // has to be longer than the number of cards.
    for (int n = 1; n <= m_look.highestPlaceholder; ++n)
        numbers.push_back(n);
    for (int i = 0; i < m_look.cards; ++i) {
        CardItem* card = CardItem::create();
        const float width = card->getContentSize().width;
        card->setCardMove(false);
        card->setScale(m_look.cardScale);
        card->setPosition(width * m_look.cardStep * i + m_look.cardX, m_look.cardY);
        card->flipBackSide();
        // The placeholder hand comes from the program's seeded random, so a snapshot repeats; the
        // list's first number is never drawn.
        const int at = engine::Random::nextInt(1, static_cast<int>(numbers.size()) - 1);
        card->setCardNumber(numbers[static_cast<size_t>(at)]);
        // A drawn number leaves the list, so no two cards of the placeholder hand share one.
        numbers.erase(numbers.begin() + at);
        card->setCardType(engine::Random::nextInt(0, 3));
        // The cards at -5 lie over their background at -10 and under the glows at -3.
        addChild(card, -5);
        m_cards.push_back(card);

        WSprite* glow = MiniGameWindow::centred(WSprite::create("img_main_box_0_1.png"));
        glow->setPosition(card->getPosition());
        glow->setScale(m_look.glowScale);
        glow->setVisible(false);
        // The glow turns all the time, even while hidden; a result only shows and hides it.
        // Stopping its actions would end the turning for good.
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0, 180)));
        addChild(glow, -3);
        m_glows.push_back(glow);

        WSprite* cover = MiniGameWindow::centred(WSprite::create("img_card_up.png"));
        // Covers are children of the clip and are placed relative to it, while the cards belong to
        // the window. That is why the look table has separate positions for the two.
        cover->setPosition(width * m_look.cardStep * i + m_look.coverX, m_look.coverY);
        cover->setScale(m_look.cardScale);
        m_clip->addChild(cover);
        m_covers.push_back(cover);
    }

    for (int i = 0; i < kBetLevels; ++i) {
        WButtonSprite* button = MiniGameWindow::centred(
            WButtonSprite::create(TextFormat::fill("icon_minigame%d_%d_0.png", 1, i + 1), ""));
        button->setScale(0.7f);
        const float height = button->getContentSize().height;
        // The buttons go downwards from 185, the middle one 17 further left than the others.
        button->setPosition(i == 1 ? 63 : 80, 185 - i * height * 0.95f);
        // The index is captured by value, so each button keeps its own bet level after the loop
        // has moved on.
        button->setOnTouchFunc([this, i] { btnBetClicked(static_cast<unsigned char>(i)); });
        addChild(button);
        m_betButtons.push_back(button);
    }
    // The buttons were made with fixed pictures; this call sets those of the current currency and
    // level.
    showBetButtons();

    m_levelPicture = MiniGameWindow::centred(WSprite::create("img_level_group_maubinh8.png"));
    // levelRest takes its height from the first card, so the cards have to exist by now.
    m_levelPicture->setPosition(levelRest());
    m_levelPicture->setVisible(false);
    m_levelPicture->setScale(0);
    addChild(m_levelPicture);

    m_winLabel = makeLabel(m_winFont.c_str(), "10.000", kWinScale);
    m_winLabel->setPosition(winRest());
    m_winLabel->setVisible(false);
    addChild(m_winLabel);

    m_autoBox = MiniGameWindow::centred(WButtonSprite::create("img_mini_checkbg.png", ""));
    m_autoBox->setPosition(422, m_btnRules->getPositionY() - 7);
    const engine::Size box = m_autoBox->getContentSize();
    // The tick is itself the setting: isAutoPlay reads its visibility, and no separate flag is
    // kept.
    m_autoTick = MiniGameWindow::centred(WSprite::create("img_cbox_tick.png"));
    m_autoTick->setPosition(box.width / 2, box.height / 2);
    m_autoTick->setVisible(false);
    m_autoBox->addChild(m_autoTick);
    engine::Label* caption = makeLabel("font.fnt", textOf("txt_minigame_auto_play"), 0.41f);
    caption->setAnchorPoint(engine::Vec2(1, 0.5f));
    caption->setPosition(-5, box.height / 2 - 3);
    m_autoBox->addChild(caption);
    m_autoBox->setOnTouchFunc([this] {
        clicked();
        m_autoTick->setVisible(!m_autoTick->isVisible());
    });
    addChild(m_autoBox);
}

// The place from which the win text drops. revealResult moves the label to kWinDropY, so each
// accepted pull puts it back here.
engine::Vec2 MiniGameSpinWindow::winRest() const {
    return engine::Vec2(getContentSize().width / 2, m_look.winY);
}

engine::Vec2 MiniGameSpinWindow::levelRest() const {
    const float y = m_cards.empty() ? m_look.cardY : m_cards.front()->getPositionY();
    return engine::Vec2(getContentSize().width / 2, y);
}

void MiniGameSpinWindow::showBetButtons() {
    for (size_t i = 0; i < m_betButtons.size(); ++i) {
        // The chosen level gets the picture ending in 1: with currency 1 and level 2 the third
        // button shows icon_minigame1_3_1.png. This has to be called after a change of currency or
        // level.
        const char* format =
            i == m_currentBetBalance ? "icon_minigame%d_%d_1.png" : "icon_minigame%d_%d_0.png";
        m_betButtons[i]->setFrame(
            TextFormat::fill(format, static_cast<int>(m_currentGameType), static_cast<int>(i + 1)), "", true);
    }
}

// --- Messages ---

void MiniGameSpinWindow::executePacket(const mp::protocol::MpMessage* message) {
    if (!message)
        return;
    // Any type other than the two of the look table is ignored.
    if (message->getType() == m_look.infoAnswer)
        executeGetInfo(*message);
    else if (message->getType() == m_look.spinResult)
        excuteResultNotify(*message);
}

void MiniGameSpinWindow::executeJoinGame(const mp::protocol::MpMessage& message) {
    // Steps still waiting from a spin before the join would otherwise reveal an old result or
    // release the lever later. The balance step is lost with them, so the display is refreshed at
    // the end.
    m_clock->stopAllActions();
    m_winLabel->setVisible(false);
    m_levelPicture->stopAllActions();
    m_levelPicture->setVisible(false);
    // A join opens all the locks, whatever an unanswered spin or switch left behind.
    m_switchAllowed = true;
    m_spinAllowed = true;
    m_leverReady = true;
    m_switchPending = false;
    m_lever->stopAllActions();
    m_lever->setFrame(kLeverIdle, "", true);
    disableAutoPlay();
    m_jackpotLabel->setString(fundText(message));
    scheduleGetInfo();
    reloadBalanceDisplay();
}

void MiniGameSpinWindow::executeGetInfo(const mp::protocol::MpMessage& message) {
    m_jackpotLabel->setString(fundText(message));
    // Only the answer to a switch flips the currency and puts the bet level back to 0; the poll's
    // answers keep the level the player chose.
    if (!m_switchPending)
        return;
    // The currency and level are both settled before showBetButtons, as its pictures depend on the
    // two.
    flipCurrency();
    m_currentBetBalance = 0;
    showBetButtons();
}

// --- Buttons ---

void MiniGameSpinWindow::progressGetGameInfo(float) {
    // Nothing is asked while a switch waits, because executeGetInfo would take the poll's answer
    // for the switch's and flip the currency early.
    if (!m_switchPending)
        sendInfo(m_currentGameType, m_currentBetBalance);
}

// Currency and level are parameters because a switch asks about the other currency while the
// window still shows the present one.
void MiniGameSpinWindow::sendInfo(unsigned char currency, unsigned char level) {
    auto* message = new mp::protocol::MpMessage(m_look.infoRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(54, currency);
    message->addUInt8(18, level);
    sendRequest(message);
}

void MiniGameSpinWindow::btnBetClicked(unsigned char level) {
    clicked();
    if (level == m_currentBetBalance || level >= kBetLevels)
        return;
    m_currentBetBalance = level;
    showBetButtons();
    // The new level's fund is asked for at once instead of at the next poll.
    progressGetGameInfo(0);
}

void MiniGameSpinWindow::btnConvertClicked() {
    clicked();
    // A switch is refused until the lever is released, so a running spin ends in the currency it
    // was paid in.
    if (m_switchPending || !m_switchAllowed || !m_leverReady)
        return;
    m_switchAllowed = false;
    m_switchPending = true;
    // Level 0 is asked for because executeGetInfo puts the window on that level when the answer
    // comes. Until then the old currency stays in use.
    sendInfo(m_currentGameType == 1 ? 0 : 1, 0);
}

void MiniGameSpinWindow::closeTapped() {
    MiniGameWindow::closeTapped();
    loadMoney();
}

bool MiniGameSpinWindow::isAutoPlay() const {
    return m_autoTick->isVisible();
}

void MiniGameSpinWindow::disableAutoPlay() {
    // The tick does not exist until buildSpinParts has run, so this can be called before that.
    if (m_autoTick)
        m_autoTick->setVisible(false);
}

// --- The lever ---

void MiniGameSpinWindow::btnGatClicked() {
    // The two locks open at different times: m_spinAllowed when the answer arrives, m_leverReady
    // only when the result has been shown. A pull in between is refused.
    if (!m_spinAllowed || !m_leverReady)
        return;
    // Cards with actions of their own may still be turning or scaling from the last reveal. They
    // are stopped so that they do not act in the new spin, and the scale is reset in case one
    // stopped halfway.
    if (m_look.stopsOnPull) {
        m_levelPicture->stopAllActions();
        for (CardItem* card : m_cards) {
            card->stopAllActions();
            card->setScale(m_look.cardScale);
        }
    }
    const uint32_t stake = stakeOf(m_currentGameType, m_currentBetBalance);
    // The check comes before any lock or balance changes, so a refused pull leaves both as they
    // were. In automatic play the run of pulls ends here too.
    if (balance() < stake) {
        showToast(textOf("txt_minigame_balance_not_enought"));
        return;
    }
    // The player can choose another bet level before the answer comes, so the amount paid is kept
    // for the refund and the loss text.
    m_stake = stake;
    // The stake goes off at once, without waiting for the server: 1500 with a stake of 1000
    // becomes 500. The check above keeps the unsigned subtraction from wrapping.
    setBalance(balance() - stake);
    reloadBalanceDisplay();
    loadMoney();
    m_spinAllowed = false;
    m_leverReady = false;
    m_lever->setFrame("icon_minigame_gat1.png", "", true);
    m_lever->runAction(WSupport::createAnimateFrom("icon_minigame_gat%d.png", 1, 5, 0.05f, false));
    m_levelPicture->setVisible(false);
    m_levelPicture->setScale(0);
    m_levelPicture->setPosition(levelRest());
    m_winLabel->setVisible(false);
    // The label's last drop is stopped before the label is put back, or it would go on moving it.
    m_winLabel->stopAllActions();
    m_winLabel->setPosition(winRest());
    progressStartGame();
}

// The request names the currency and level but no amount, so the sums in stakeOf have to agree
// with the server's.
void MiniGameSpinWindow::progressStartGame() {
    auto* message = new mp::protocol::MpMessage(m_look.spinRequest);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt8(54, m_currentGameType);
    message->addUInt8(18, m_currentBetBalance);
    sendRequest(message);
}

// Frees the lever without pulling it again. Refused spins use this, so automatic play does not
// repeat them.
void MiniGameSpinWindow::resetLever() {
    m_leverReady = true;
    m_lever->stopAllActions();
    m_lever->setFrame(kLeverIdle, "", true);
}

void MiniGameSpinWindow::releaseLever() {
    // The lever is reset first, since btnGatClicked returns at once while m_leverReady is false.
    resetLever();
    if (isAutoPlay())
        btnGatClicked();
}

// --- The result ---

void MiniGameSpinWindow::excuteResultNotify(const mp::protocol::MpMessage& message) {
    m_spinAllowed = true;
    const uint32_t status = numberOf(message, kStatusTag);
    if (status != 0) {
        if (status == kBelowStake) {
            showToast(textOf("txt_minigame_balance_not_enought"));
            resetLever();
        } else if (status == kCannotPlay) {
            std::string text;
            message.getString(kTextTag, text);
            ToastLayer::getInstance()->push_back(textOf(m_look.cantPlayKey) + text +
                                                 (m_currentGameType == 1 ? " Gold" : " Xu"));
            resetLever();
            // The refund is added in 64 bits and capped: 4,294,967,000 plus 1000 becomes
            // 4,294,967,295 instead of wrapping round to a small balance.
            setBalance(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{balance()} + m_stake, UINT32_MAX)));
            reloadBalanceDisplay();
            loadMoney();
        }
        // Any other status leaves the lever locked until the next join.
        return;
    }
    const uint8_t level = static_cast<uint8_t>(numberOf(message, kLevelTag));
    const bool won = numberOf(message, kWinFlagTag) == 1;
    // The sign of the win text needs the flag to be exactly 1, while the level picture is shown
    // for any flag other than 0.
    const bool flagged = numberOf(message, kWinFlagTag) != 0;
    const uint32_t win = numberOf(message, kWinTag);
    const uint32_t newBalance = numberOf(message, kBalanceTag);
    std::string cardText;
    message.getString(kCardsTag, cardText);
    // The new balance is stored now but displayed only at kBalanceAt, so the stored and shown
    // amounts differ until then.
    setBalance(newBalance);

    // The cards as they will stand: an entry that does not read leaves its card as it was.
    const std::vector<std::string> entries = split(cardText, ';');
    std::vector<int> numbers;
    std::vector<std::pair<int, int>> shown;
    // levelPicture needs the new numbers now, but the cards keep their old ones until kCardsSetAt,
    // so the hand is worked out apart from them.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        int number = m_cards[i]->getCardNumber();
        int suit = m_cards[i]->getCardType();
        if (i < entries.size())
            readCard(entries[i], number, suit);
        numbers.push_back(number);
        shown.emplace_back(number, suit);
    }
    // The list is copied into the action, which runs after this method has returned.
    m_clock->runAction(after(kCardsSetAt, [this, shown] {
        for (size_t i = 0; i < m_cards.size() && i < shown.size(); ++i) {
            m_cards[i]->setCardNumber(shown[i].first);
            m_cards[i]->setCardType(shown[i].second);
        }
    }));

    // An empty name leaves the picture on its earlier frame.
    const std::string picture = levelPicture(level, numbers);
    if (!picture.empty())
        m_levelPicture->setFrame(picture);
    // A jackpot ends automatic play. This comes before the release time is chosen below, which
    // depends on isAutoPlay.
    if (level == m_look.jackpotLevel)
        disableAutoPlay();

    // With nothing won the text shows the stake as lost, so a spin of 1000 reads as minus that
    // amount. Otherwise it shows the server's amount, with a plus only when the flag is 1.
    if (win == 0) {
        m_winFont = "font_score_2.fnt";
        m_winLabel->setString("-" + WSupport::convertMoneyAndAddDot(m_stake));
    } else if (won) {
        m_winFont = "font_score_1.fnt";
        m_winLabel->setString("+" + WSupport::convertMoneyAndAddDot(win));
    } else {
        m_winFont = "font_score_2.fnt";
        m_winLabel->setString("-" + WSupport::convertMoneyAndAddDot(win));
    }
    m_winLabel->setBMFontFilePath(m_winFont);

    m_clock->runAction(after(kRevealAt, [this, level, flagged, win] { revealResult(level, flagged, win); }));
    m_clock->runAction(after(kBalanceAt, [this] {
        reloadBalanceDisplay();
        loadMoney();
    }));
    // Automatic play is read here to choose the time and again in releaseLever, so taking the tick
    // away in between still prevents the next pull.
    const double release = isAutoPlay() && won ? kWonReleaseAt : kBalanceAt;
    m_clock->runAction(after(release, [this] { releaseLever(); }));
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const double k = static_cast<double>(i);
        WSprite* glow = m_glows[i];
        // The glows follow one another 0.15 s apart for 0.4 s each: the third shows from 1.3 to
        // 1.7 s.
        glow->runAction(
            engine::Sequence::create({engine::DelayTime::create(1.0 + 0.15 * k), engine::Show::create(),
                                      engine::DelayTime::create(0.4), engine::Hide::create()}));
        // runCover stops the cover's actions, so it has to come before revealCard, which may queue
        // more on the same cover.
        runCover(i);
        revealCard(i);
    }
}

void MiniGameSpinWindow::runCover(size_t i) {
    WSprite* cover = m_covers[i];
    const double k = static_cast<double>(i);
    const engine::Vec2 rest(cover->getPositionX(), m_look.coverY);
    // The fall is a relative move, so leftovers are stopped and the cover starts from its rest
    // place; otherwise it would end lower with each spin.
    cover->stopAllActions();
    cover->setPosition(rest);
    cover->setScale(m_look.cardScale);
    cover->setVisible(true);
    // The fall and the pulse are separate sequences, one for the position and one for the scale.
    // The third cover falls from 0.14 to 0.44 s and pulses from 1.34 to 1.49 s.
    cover->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.07 * k),
         decelerating(engine::MoveBy::create(0.3, engine::Vec2(0, -m_look.coverDrop)))}));
    cover->runAction(engine::Sequence::create({engine::DelayTime::create(1.0 + 0.17 * k),
                                               engine::ScaleTo::create(0.05, m_look.coverPulse),
                                               engine::ScaleTo::create(0.1, m_look.cardScale)}));
}

void MiniGameSpinWindow::revealResult(uint8_t level, bool won, uint32_t win) {
    // A jackpot's blinking from an earlier result ends with the next reveal.
    m_levelPicture->stopAllActions();
    // A stopped blink may leave the picture shown or hidden, so it is hidden here and shown again
    // below only for a set win flag.
    m_levelPicture->setVisible(false);
    if (level == m_look.jackpotLevel) {
        if (m_funcNoHu)
            m_funcNoHu(win, m_currentGameType);
        // Five blinks a second, without an end of their own.
        m_levelPicture->runAction(engine::RepeatForever::create(engine::Blink::create(1.0, 5)));
    }
    m_winLabel->stopAllActions();
    m_winLabel->setVisible(true);
    // The drop starts from winRest, where the pull left the label, and lasts 1 s with a bounce at
    // the end.
    m_winLabel->runAction(
        engine::Ease::create(engine::MoveTo::create(1.0, engine::Vec2(m_winLabel->getPositionX(), kWinDropY)),
                             engine::Easing::BounceOut));
    if (won) {
        m_levelPicture->setVisible(true);
        m_levelPicture->setOpacity(50);
        // The pull left the scale at 0. The picture starts five times too large and nearly
        // transparent, then shrinks and fades in together over 0.3 s.
        m_levelPicture->setScale(5.0f);
        m_levelPicture->runAction(engine::ScaleTo::create(0.3, 1.0f));
        m_levelPicture->runAction(engine::FadeTo::create(0.3, 255));
    }
}
