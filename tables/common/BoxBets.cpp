// The bet dialog.
#include "tables/common/BoxBets.h"

#include <cstdint>
#include <limits>

#include "engine/Stage.h"
#include "kit/SliderCustom.h"
#include "kit/WAudioControl.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"
#include "kit/WTextButton.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

constexpr const char* kFont = "font.fnt";
constexpr const char* kClickSound = "snd_button_clicked.mp3";
// setBoxIdByGame puts kTrack under the five-step slider of kind 1 and kTrackWide under the longer
// ranges; the host's slider over the bet levels uses the wide one too.
constexpr const char* kTrack = "img_progressbar_bet_bg.png";
constexpr const char* kTrackWide = "img_progressbar_bet_lieng_bg.png";
constexpr const char* kTitleOfBet = "img_txt_10.png";
constexpr const char* kTitleOfMultiple = "img_txt_22.png";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
// The slider's value (of 0 to 100) after a refused amount.
constexpr float kSliderAfterRefusal = 20;
// Horizontal spacing of the slider marks.
constexpr float kMarkSpacing = 108.5f;

// Hands back the same pointer with its own type, so a node can be created, anchored and stored in
// one expression. The node must not be null.
template <class T>
T* centred(T* node) {
    node->setAnchorPoint(kCentre);
    return node;
}

engine::Label* fontLabel(const std::string& text, float scale) {
    engine::Label* label = centred(engine::Label::createWithBMFont(kFont, text));
    label->setScale(scale);
    return label;
}

}  // namespace

// A bet that is not in the table gives 0, the same answer as the first level, so a caller cannot
// tell the two apart by the index.
size_t BetLevelTable::indexOf(unsigned bet) {
    for (size_t i = 0; i < kCount; ++i) {
        if (kLevels[i] == bet)
            return i;
    }
    return 0;
}

// initBox has to come before setBoxIdByGame, which works on the slider and the marks built there.
// Kind 1 is the starting kind; createOnTopLayer replaces it at once with the table's own.
BoxBets* BoxBets::create() {
    BoxBets* box = engine::makeNode<BoxBets>();
    box->initBox();
    box->setBoxIdByGame(1);
    return box;
}

// The box becomes a child of the overlay and not of the table that asks for it. It is hidden
// before it is added, so it neither shows nor takes touches until it is opened.
BoxBets* BoxBets::createOnTopLayer(int kind) {
    // The place on the overlay that every table gives its box.
    constexpr int kTableBoxZ = 5;
    BoxBets* box = create();
    box->setVisible(false);
    box->setPosition(0, 0);
    box->setBoxIdByGame(kind);
    TopLayer::getInstance()->addChild(box, kTableBoxZ);
    return box;
}

// True means that the back key was used up by closing the box; false leaves the key to whoever
// asked.
bool BoxBets::closeOnBack() {
    if (!isVisible())
        return false;
    setVisible(false);
    return true;
}

bool BoxBets::init() {
    if (!engine::LayerColor::init())
        return false;
    setColor4(engine::Color4(0, 0, 0, 200));
    setContentSize(engine::Stage::instance().getVisibleSize());
    // The box takes every touch that its parts leave while it is visible.
    m_listener = engine::TouchListener::create();
    // Swallowing works together with touchBegan: a touch that it claims stops here and does not
    // reach the table below. A cancelled touch takes the same path as an ended one, so an
    // interrupted drag is finished too.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnd(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { touchEnd(t, e); };
    engine::Stage::instance().input().addListener(m_listener.get(), this);
    return true;
}

// Hidden, the box declines the touch and lets it pass on to what lies beneath; without this test
// it would block the table even while closed.
bool BoxBets::touchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

// --- Building the box ---

void BoxBets::initBox() {
    // Builds every part once; later calls only show, hide and relabel them. The background comes
    // first because the radios and buttons are placed by its size, and the buttons come last
    // because setVisible takes a set m_btnOk as the sign that all other parts exist.
    const engine::Size size = getContentSize();
    m_background = centred(engine::Sprite::createWithSpriteFrameName("background_bets_box.png"));
    m_background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(m_background);
    const engine::Size bg = m_background->getContentSize();

    m_title = centred(WSprite::create());
    m_title->setPosition(engine::Vec2(bg.width / 2, bg.height - 30));
    m_background->addChild(m_title);

    const char* titleKey = "txt_box_bets_title_other_player";
    m_titleLabel = engine::Label::createWithBMFont(kFont, _text(titleKey) + ":");
    m_titleLabel->setTextKey(titleKey);
    m_titleLabel->setAnchorPoint(kLeftMiddle);
    m_titleLabel->setScale(0.5f);
    m_titleLabel->setPosition(engine::Vec2(20, bg.height - 100));
    m_background->addChild(m_titleLabel);

    m_editBox = engine::EditBox::create(engine::Size(338, 50), "editbox_bets.png");
    m_editBox->setFont("fonts/arial.ttf", 25);
    // This bounds only the number of characters; whether the number fits into a request is checked
    // by checkInputIsNumeric on confirming.
    m_editBox->setMaxLength(kMaxDigits);
    m_editBox->setInputMode(engine::EditBox::InputMode::Numeric);
    m_editBox->setAnchorPoint(kLeftMiddle);
    // The content size is unscaled, so it is multiplied by the label's scale. A label 160 wide at
    // scale 0.5 starts at 20 and has its centre at 20 + 40 = 60, which puts the field's left edge
    // at 110.
    const float labelCentreX = 20 + m_titleLabel->getContentSize().width * m_titleLabel->getScale() / 2;
    m_editBox->setPosition(engine::Vec2(labelCentreX + 50, m_titleLabel->getPositionY()));
    m_background->addChild(m_editBox);

    _buildRadios();

    m_valueBackground = centred(WSprite::create("img_bets_background.png"));
    m_valueBackground->setPosition(engine::Vec2(bg.width / 2, bg.height - 95));
    m_background->addChild(m_valueBackground);
    const engine::Size valueSize = m_valueBackground->getContentSize();
    m_valueLabel = fontLabel("0", 0.6f);
    m_valueLabel->setPosition(engine::Vec2(valueSize.width / 2, valueSize.height / 2));
    m_valueBackground->addChild(m_valueLabel);

    _buildSlider();
    _buildButtons();
    showBox(1, 0);
}

// Each radio is a picture, a marker inside it and a text beside it. Its tag is the multiple of the
// origin bet that it stands for, and radioButtonClicked calculates with it.
void BoxBets::_buildRadios() {
    const engine::Size bg = m_background->getContentSize();
    for (int i = 0; i < kRadioCount; ++i) {
        const int tag = kRadioTags[i];
        WSprite* radio = centred(WSprite::create("img_radio_button_bets_bg.png"));
        radio->setTag(tag);
        // The x positions run 90, 250, 410 and so on, 160 apart.
        radio->setPosition(engine::Vec2(160.0f * static_cast<float>(i + 1) - 70, bg.height / 2 - 25));
        // The tag is captured by value, as the loop variable is gone when the tap comes. The text
        // gets the same handler, so tapping either one chooses the radio.
        radio->setOnTouchFunc([this, tag] { radioButtonClicked(tag); });
        radio->registerTouch();
        m_background->addChild(radio);
        const engine::Size radioSize = radio->getContentSize();
        engine::Sprite* marker =
            centred(engine::Sprite::createWithSpriteFrameName("img_radio_button_bets_root.png"));
        marker->setPosition(engine::Vec2(radioSize.width / 2, radioSize.height / 2));
        marker->setVisible(i == 0);
        radio->addChild(marker);

        // Empty for now: showBox writes the amounts, which depend on the origin bet or on the
        // value passed in.
        WTextButton* label = WTextButton::createWithBMFont(kFont, "");
        label->setAnchorPoint(kLeftMiddle);
        label->setScale(0.6f);
        label->setPosition(
            engine::Vec2(radio->getPositionX() + radioSize.width / 2 + 15, radio->getPositionY()));
        label->setOnTouchFunc([this, tag] { radioButtonClicked(tag); });
        m_background->addChild(label);
        m_radios[i] = radio;
        m_radioMarkers[i] = marker;
        m_radioLabels[i] = label;
    }
}

void BoxBets::_buildSlider() {
    const engine::Size size = getContentSize();
    // Money type 1 adds a coin picture to the slider; otherwise the name is left empty.
    const bool goldRoom = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    m_slider = SliderCustom::create(kTrack, "img_progressbar_bet_root.png",
                                    goldRoom ? "img_progressbar_bet_coin.png" : "");
    centred(m_slider);
    m_slider->setPosition(engine::Vec2(size.width / 2, size.height / 2 - 17));
    addChild(m_slider);
    for (int i = 0; i < kMarkCount; ++i) {
        engine::Label* mark = fontLabel("X" + std::to_string(i + 1), 0.5f);
        // Marks are placed relative to the slider: X1 at 0, X2 at 108.5, X3 at 217.
        mark->setPosition(engine::Vec2(kMarkSpacing * static_cast<float>(i), -15));
        m_slider->addChild(mark);
        m_marks[i] = mark;
    }
}

void BoxBets::_buildButtons() {
    struct Spec {
        const char* picture;
        const char* key;
        WButtonSprite** button;
        // A pointer to the handler method and the address of the field to fill let one loop build
        // both buttons.
        void (BoxBets::*onTap)();
    };
    const Spec specs[] = {{"img_btn_2.png", "txt_dialog_ok", &m_btnOk, &BoxBets::btnAgreeClicked},
                          {"img_btn_3.png", "txt_dialog_cancel", &m_btnCancel, &BoxBets::btnIgnoreClicked}};
    for (const Spec& spec : specs) {
        WButtonSprite* button = centred(WButtonSprite::create(spec.picture, ""));
        button->setScale(0.8f);
        button->setEffect(2, 1.0f);
        // Copied out of the table because the callback runs long after the local specs array is
        // gone.
        auto onTap = spec.onTap;
        button->setOnTouchFunc([this, onTap] { (this->*onTap)(); });
        const engine::Size buttonSize = button->getContentSize();
        engine::Label* text = fontLabel("", 0.5f);
        WXmlReader::getInstance()->setTextOf(text, spec.key);
        text->setPosition(engine::Vec2(buttonSize.width / 2, buttonSize.height / 2));
        button->addChild(text);
        addChild(button);
        *spec.button = button;
    }
    const float bgX = m_background->getPositionX();
    const float bgBottom = m_background->getPositionY() - m_background->getContentSize().height / 2;
    const engine::Size ok = m_btnOk->getContentSize();
    // OK and Cancel stand one button width left and right of the background's centre, at the same
    // height. A button 100 high sits with its centre 0.8 * 100 - 15 = 65 above the lower edge.
    m_btnOk->setPosition(engine::Vec2(bgX - ok.width, bgBottom + ok.height * 0.8f - 15));
    m_btnCancel->setPosition(
        engine::Vec2(bgX + m_btnCancel->getContentSize().width, m_btnOk->getPositionY()));
}

// --- Modes ---

void BoxBets::_setTrack(const char* picture) {
    // The picture is swapped only when the slider's background really is a WSprite; otherwise the
    // track stays as it is.
    if (auto* track = dynamic_cast<WSprite*>(m_slider->getBackgroundSprite()))
        track->setFrame(picture, true);
}

// Sets the slider's range for the kind of game. The step value is the highest multiple less one,
// since step 0 already means X1: 49 for X50, 19 for X20, 4 for X5. The kind is also kept for
// btnAgreeClicked, which treats kind 1 differently from the rest.
void BoxBets::setBoxIdByGame(int kind) {
    for (engine::Label* mark : m_marks)
        mark->setVisible(true);
    m_boxId = static_cast<uint8_t>(kind);
    m_slider->setStepEnable(1);
    if (kind == 3) {
        m_slider->setStepValue(49);
        _setTrack(kTrackWide);
        m_marks[kMarkCount - 1]->setString("X50");
    } else if (kind == 2) {
        m_slider->setStepValue(19);
        _setTrack(kTrackWide);
        m_marks[kMarkCount - 1]->setString("X20");
    } else {
        m_slider->setStepValue(4);
        _setTrack(kTrack);
        m_marks[kMarkCount - 1]->setString("X5");
    }
    // Only the first and last marks stay, as the ones between would not fit the longer ranges. For
    // kind 1, showBox brings them back in mode 2.
    for (int i = 1; i < kMarkCount - 1; ++i)
        m_marks[i]->setVisible(false);
    // Puts back the multiple-based handler in case refreshDisplayBetForHost had replaced it with
    // the one for bet levels.
    m_slider->setValueChanged(
        [this](float step, int count) { valueChange(step, static_cast<float>(count)); });
}

// The markers are children of the radio pictures and move and hide with them, so only pictures and
// texts are handled here. The height is set even when hiding.
void BoxBets::_showRadios(bool shown, float y) {
    for (int i = 0; i < kRadioCount; ++i) {
        m_radios[i]->setVisible(shown);
        m_radios[i]->setPositionY(y);
        m_radioLabels[i]->setVisible(shown);
        m_radioLabels[i]->setPositionY(y);
    }
}

// Chooses what the box offers and shows the parts for it, but does not open the box: that takes
// setVisible(true). The value matters in mode 3 only, and an unknown mode leaves the current one
// in force.
void BoxBets::showBox(const int& mode, const unsigned& value) {
    const float bgHeight = m_background->getContentSize().height;
    m_title->setVisible(true);
    switch (mode) {
        case 1:
            m_mode = 1;
            m_title->setFrame(kTitleOfBet, true);
            m_titleLabel->setVisible(true);
            m_editBox->setVisible(true);
            _showRadios(true, bgHeight / 2 - 25);
            _setRadioLabelsForOrigin();
            break;
        case 2:
            m_mode = 2;
            m_title->setFrame(kTitleOfMultiple, true);
            // Mode 2 shows its parts without hiding those of mode 1; it counts on an earlier
            // setVisible(false) having cleared them.
            m_slider->setVisible(true);
            m_valueBackground->setVisible(true);
            if (m_boxId == 1) {
                for (engine::Label* mark : m_marks)
                    mark->setVisible(true);
            }
            break;
        case 3:
            m_mode3Value = value;
            m_mode = 3;
            m_title->setFrame(kTitleOfBet, true);
            m_title->setVisible(false);
            m_titleLabel->setVisible(false);
            m_editBox->setVisible(false);
            _showRadios(true, bgHeight / 2);
            // Three choices: the fourth radio, whose tag names no share, stays hidden.
            m_radios[kRadioCount - 1]->setVisible(false);
            m_radioLabels[kRadioCount - 1]->setVisible(false);
            // Whole-number division drops the rest: a value of 1001 offers 250, 500 and 1001.
            _setRadioLabel(0, value / 4);
            _setRadioLabel(1, value / 2);
            _setRadioLabel(2, value);
            // Applies the radio chosen earlier to the new value, so that m_mode3Amount does not
            // keep a share of the previous one. It needs m_mode and m_mode3Value set first, and it
            // plays the click sound as a tap would.
            radioButtonClicked(m_chosenRadio);
            break;
        default:
            break;
    }
}

// Turns the slider from multiples into a choice among the fixed bet levels: one step per level,
// radios, marks and input field hidden. The handler is swapped to match, and stays so until
// setBoxIdByGame is called.
void BoxBets::refreshDisplayBetForHost() {
    _showRadios(false, m_radios[0]->getPositionY());
    const size_t index = BetLevelTable::indexOf(m_betByHost);
    const engine::Size size = getContentSize();
    m_slider->setValueChanged(
        [this](float step, int count) { valueChangeForHost(step, static_cast<float>(count)); });
    // The range is set before the current step, so that the step is placed within the new range.
    // The last step is the number of levels less one.
    m_slider->setStepValue(static_cast<int>(BetLevelTable::kCount) - 1);
    m_slider->setNowStep(static_cast<int>(index));
    m_slider->setStepEnable(1);
    m_slider->setPosition(engine::Vec2(size.width / 2, size.height / 2 - 37));
    _setTrack(kTrackWide);
    for (engine::Label* mark : m_marks)
        mark->setVisible(false);
    m_slider->setVisible(true);
    // Written after the slider was moved, so a bet that is not among the levels is still displayed
    // as it is while the slider rests on the first step.
    _setValue(m_betByHost);
    m_valueBackground->setVisible(true);
    m_editBox->setVisible(false);
}

// Closing hides every part, but opening brings back only the two buttons; the rest is shown by
// showBox or refreshDisplayBetForHost for the wanted mode. The early return covers calls made
// before the parts are built.
void BoxBets::setVisible(bool visible) {
    engine::LayerColor::setVisible(visible);
    if (!m_btnOk)
        return;
    m_btnOk->setVisible(visible);
    m_btnCancel->setVisible(visible);
    if (visible)
        return;
    m_slider->setVisible(false);
    m_valueBackground->setVisible(false);
    m_titleLabel->setVisible(false);
    m_editBox->setVisible(false);
    _showRadios(false, m_radios[0]->getPositionY());
}

// Moves only the slider; the stored bets stay as they are.
void BoxBets::reset() {
    m_slider->setNowStep(0);
}

// --- Amounts ---

void BoxBets::_setRadioLabel(int i, unsigned amount) {
    m_radioLabels[i]->setString(WSupport::convertMoneyAndAddDot(amount));
    m_radioLabels[i]->setScale(0.6f);
}

void BoxBets::_setRadioLabelsForOrigin() {
    // The first radio is the origin bet itself, the others 10, 20, ... times it. An origin of 500
    // gives 500, 5000 and 10000 on the first three.
    for (int i = 0; i < kRadioCount; ++i)
        _setRadioLabel(i, i == 0 ? m_betOrigin : static_cast<unsigned>(i) * 10 * m_betOrigin);
}

// At most one marker stays visible, and a tag that no radio carries clears them all;
// _markRadioOfHostBet passes 0 for that.
void BoxBets::_markRadio(int tag) {
    for (int i = 0; i < kRadioCount; ++i)
        m_radioMarkers[i]->setVisible(kRadioTags[i] == tag);
}

bool BoxBets::isRadioMarked(int i) const {
    // The marker's visibility is itself the record of the choice.
    return m_radioMarkers[i]->isVisible();
}

void BoxBets::_markRadioOfHostBet() {
    // A join reply may carry an origin of 0: then no radio stands for the bet.
    if (m_betOrigin == 0) {
        _markRadio(0);
        return;
    }
    // With a host bet of 5000 and an origin of 500 the ratio is 10, which marks the radio tagged
    // 10. A ratio too big for an int becomes 0 instead of turning negative in the cast.
    const unsigned ratio = m_betByHost / m_betOrigin;
    _markRadio(ratio <= static_cast<unsigned>(std::numeric_limits<int>::max()) ? static_cast<int>(ratio) : 0);
}

// Changes the text only; the amount in m_value is set through _setValue.
void BoxBets::_setEditBoxAmount(unsigned amount) {
    m_editBox->setText(std::to_string(amount));
}

void BoxBets::_setValue(unsigned amount) {
    // Written from the number, never read back through a signed format.
    m_value = amount;
    m_valueLabel->setString(std::to_string(amount));
}

// Takes over the table's bet and keeps the own bet between one and five times it. With a new bet
// of 500, an own bet of 1000 stays and puts the slider on step 1, while 5000 is cut to 2500, step
// 4. With a new bet of 2000, an own bet of 1000 rises to 2000, step 0.
void BoxBets::setBet(unsigned bet) {
    m_betByHost = bet;
    if (bet < m_ownBet) {
        // Calculated in 64 bits, since five times a bet of 1000000000 no longer fits into 32. The
        // cast back loses nothing, as the result is below m_ownBet.
        const uint64_t fivefold = 5ull * bet;
        if (fivefold < m_ownBet)
            m_ownBet = static_cast<unsigned>(fivefold);
    } else {
        m_ownBet = bet;
    }
    _setEditBoxAmount(bet);
    _setRadioLabelsForOrigin();
    _setValue(m_ownBet);
    // A join reply may carry a bet of 0: then there is no step to put the slider on.
    if (bet != 0)
        m_slider->setNowStep(static_cast<int>(m_ownBet / bet) - 1);
    _markRadioOfHostBet();
}

// Accepts digits only, so a sign, a space or a separating dot refuses the text. Null is refused,
// while an empty text passes because the loop finds nothing wrong in it.
bool BoxBets::checkInputIsNumeric(const char* text) {
    if (!text)
        return false;
    uint64_t number = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // The limit is tested after each digit, so the number is at most 4294967295 before it is
        // multiplied and cannot overflow 64 bits however long the text is. 4294967295 passes,
        // 4294967296 does not.
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        // An amount beyond what the requests carry is no amount.
        if (number > std::numeric_limits<uint32_t>::max())
            return false;
    }
    return true;
}

void BoxBets::valueChange(float step, float) {
    if (!m_slider->getStepEnable())
        return;
    // Adding a half rounds to the nearest step, so 2.9999 counts as 3. Step 3 at a host bet of 500
    // then gives (3 + 1) * 500 = 2000.
    const int n = static_cast<int>(step + 0.5f);
    _setValue(static_cast<unsigned>(n + 1) * m_betByHost);
}

void BoxBets::valueChangeForHost(float step, float) {
    if (!m_slider->getStepEnable())
        return;
    // Rounded as in valueChange, then held within the table's bounds, because the result is used
    // as an array index.
    int n = static_cast<int>(step + 0.5f);
    if (n < 0)
        n = 0;
    if (n >= static_cast<int>(BetLevelTable::kCount))
        n = static_cast<int>(BetLevelTable::kCount) - 1;
    _setValue(BetLevelTable::kLevels[static_cast<size_t>(n)]);
}

// Writes the tag's multiple of the origin bet into the field. In mode 3 the tags stand for shares
// instead: of a value of 8000, tag 1 takes 2000, tag 10 takes 4000 and tag 20 all of it.
void BoxBets::radioButtonClicked(int tag) {
    m_chosenRadio = tag;
    _playClick();
    _markRadio(tag);
    _setEditBoxAmount(static_cast<unsigned>(tag) * m_betOrigin);
    if (m_mode != 3)
        return;
    if (tag == 1)
        m_mode3Amount = m_mode3Value / 4;
    else if (tag == 10)
        m_mode3Amount = m_mode3Value / 2;
    else if (tag == 20)
        m_mode3Amount = m_mode3Value;
}

// Reads the balance that belongs to the room's money: gold for type 1, otherwise the free money.
unsigned BoxBets::_balance() const {
    UserInfo* user = UserInfo::getInstance();
    return configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? user->getBalanceGold()
                                                                    : user->getBalanceFree();
}

// Checks the chosen amount and hands it to the callback of the current mode. The field's text is
// tested in every mode, even where the field is hidden, and a bad text is the only case that
// leaves the box open; all other outcomes, refusals included, end in closing it.
void BoxBets::btnAgreeClicked() {
    _playClick();
    if (!checkInputIsNumeric(m_editBox->getText().c_str())) {
        _toast(_text("txt_box_bets_money_invalid"));
        return;
    }
    const unsigned balance = _balance();
    // In the third mode the amount sent is the radio's share of the value, so the checks use it.
    const unsigned value = m_mode == 3 ? m_mode3Amount : m_value;
    if (m_mode == 1) {
        // Mode 1 asks for a new table bet. It must be at least the origin bet and at most the
        // balance, and an amount equal to the balance is accepted. An unchanged bet sends nothing.
        if (value == m_betByHost) {
            // Nothing to change.
        } else if (value < m_betOrigin) {
            _toast(_text("txt_box_bets_betmoney_over_range_bottom"));
            _setEditBoxAmount(m_betByHost);
        } else if (balance < value) {
            _toast(_text("txt_box_bets_betmoney_over_range_top") + WSupport::convertMoneyAndAddDot(balance));
            _setEditBoxAmount(m_betByHost);
            _markRadioOfHostBet();
        } else {
            if (m_funChangeTableInfo)
                m_funChangeTableInfo(value);
            // The table's bet changes only when the server confirms it (setBet).
            _setEditBoxAmount(m_betByHost);
            _markRadioOfHostBet();
        }
    } else if ((m_mode == 2 || m_mode == 3) && m_boxId == 1) {
        // For kind 1 the amount is the player's own bet, so it is compared with m_ownBet and not
        // with the host's.
        if (value == m_ownBet) {
            // Nothing to change.
        } else if (balance < value) {
            _toast(_text("txt_box_bets_not_enought_balance"));
            m_slider->setValue(kSliderAfterRefusal);
            // Set after the slider, so that the amount shown ends up as the own bet and not as
            // whatever the slider's position stands for.
            _setValue(m_ownBet);
        } else {
            // Stored at once, without waiting for an answer as the table's bet does, and before
            // the callback runs.
            m_ownBet = value;
            if (m_funChangeBets)
                m_funChangeBets(value);
        }
    } else if (m_mode == 2 || m_mode == 3) {
        // For the other kinds m_ownBet is left alone. The slider's amount is capped at the
        // balance, so 9000 with a balance of 6000 goes out as 6000; a mode 3 share goes out as
        // chosen.
        if (m_funChangeBets)
            m_funChangeBets(m_mode == 3 ? m_mode3Amount : std::min(value, balance));
    }
    setVisible(false);
}

// Puts the field and the radios back to the host's bet before closing, so an abandoned choice is
// not there at the next opening. No callback is called.
void BoxBets::btnIgnoreClicked() {
    _playClick();
    _setEditBoxAmount(m_betByHost);
    _markRadioOfHostBet();
    setVisible(false);
}

void BoxBets::_playClick() {
    WAudioControl::getInstance()->playEffectSound(kClickSound, false, nullptr);
}

std::string BoxBets::_text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void BoxBets::_toast(const std::string& text) {
    ToastLayer::getInstance()->push_back(text);
}
