// The bet dialog of the card and dice tables: the host sets the table's bet from the fixed bet
// levels, a player chooses an amount as a multiple of the table's bet (slider X5, X20 or X50) or
// among three radio choices. It never talks to the server: the table gives it the table's bet and
// the room's minimum bet and turns the chosen amount, handed to one of two callbacks, into its
// request.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

class SliderCustom;
class WButtonSprite;
class WSprite;
class WTextButton;

// The bet levels a host may choose, lowest first.
struct BetLevelTable {
    static constexpr size_t kCount = 8;
    static constexpr std::array<unsigned, kCount> kLevels = {500,   1000,  2000,  5000,
                                                             10000, 20000, 50000, 100000};
    // The index of the level, or 0 when it is none of them.
    static size_t indexOf(unsigned bet);
};

class BoxBets : public engine::LayerColor {
public:
    using AmountCallback = std::function<void(unsigned amount)>;
    static constexpr int kRadioCount = 4;
    static constexpr int kRadioTags[kRadioCount] = {1, 10, 20, 30};
    static constexpr int kMarkCount = 5;
    // The longest amount the edit box takes.
    static constexpr int kMaxDigits = 10;

    // Built with its parts (the first mode shown) and the X5 slider.
    static BoxBets* create();
    // The box a table keeps: built hidden at the origin with the slider kind of setBoxIdByGame, on
    // the overlay above the table's seats and chrome (the table takes it off when it exits).
    static BoxBets* createOnTopLayer(int kind = 1);
    // The back key closes an open box before it does anything else: true when it closed one.
    bool closeOnBack();
    bool init() override;

    virtual unsigned getBetOrigin() { return m_betOrigin; }
    virtual void setBetOrigin(unsigned origin) { m_betOrigin = origin; }
    virtual unsigned getBetByHost() { return m_betByHost; }
    virtual AmountCallback getFunChangeBets() { return m_funChangeBets; }
    virtual void setFunChangeBets(AmountCallback fn) { m_funChangeBets = std::move(fn); }
    virtual AmountCallback getFunChangeTableInfo() { return m_funChangeTableInfo; }
    virtual void setFunChangeTableInfo(AmountCallback fn) { m_funChangeTableInfo = std::move(fn); }
    unsigned getBetsByHost() const { return m_betByHost; }

    // The slider kind: 3 X50, 2 X20, any other X5.
    void setBoxIdByGame(int kind);
    // 1 the table's bet, 2 a multiple of it, 3 three choices of `value`.
    void showBox(const int& mode, const unsigned& value);
    // The host's chooser over the bet levels.
    void refreshDisplayBetForHost();
    // The table's bet changed.
    void setBet(unsigned bet);
    // Hiding also hides every part that showBox shows; showing shows the layer and its buttons.
    void setVisible(bool visible) override;
    // The slider at its first step.
    void reset();

    // Digits only (an empty text passes), and no more than the 32-bit range holds.
    static bool checkInputIsNumeric(const char* text);

    void valueChange(float step, float count);
    void valueChangeForHost(float step, float count);
    void radioButtonClicked(int tag);
    void btnAgreeClicked();
    void btnIgnoreClicked();

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch*, engine::Event*) {}
    void touchEnd(engine::Touch*, engine::Event*) {}

    // State and parts, for the tables and for tests.
    int getMode() const { return m_mode; }
    int getBoxId() const { return m_boxId; }
    unsigned getOwnBet() const { return m_ownBet; }
    // The amount the value label shows.
    unsigned getValue() const { return m_value; }
    int getChosenRadio() const { return m_chosenRadio; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Label* getValueLabel() const { return m_valueLabel; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    WSprite* getTitle() const { return m_title; }
    engine::EditBox* getEditBox() const { return m_editBox; }
    SliderCustom* getSlider() const { return m_slider; }
    WSprite* getValueBackground() const { return m_valueBackground; }
    WSprite* getRadio(int i) const { return m_radios[i]; }
    WTextButton* getRadioLabel(int i) const { return m_radioLabels[i]; }
    // Whether the radio carries the chosen marker.
    bool isRadioMarked(int i) const;
    engine::Label* getMark(int i) const { return m_marks[i]; }
    WButtonSprite* getBtnOk() const { return m_btnOk; }
    WButtonSprite* getBtnCancel() const { return m_btnCancel; }

    BoxBets() = default;

private:
    void initBox();
    void _buildRadios();
    void _buildSlider();
    void _buildButtons();
    // The radio labels of the first mode: the bet origin, then 10, 20 and 30 times it.
    void _setRadioLabelsForOrigin();
    void _setRadioLabel(int i, unsigned amount);
    // The marker on the radio of that tag only; none for a tag no radio has.
    void _markRadio(int tag);
    // The radio of the table's bet, when bet and origin allow a division.
    void _markRadioOfHostBet();
    void _setEditBoxAmount(unsigned amount);
    void _setValue(unsigned amount);
    void _showRadios(bool shown, float y);
    void _setTrack(const char* picture);
    unsigned _balance() const;
    void _playClick();
    // Every refusal the box shows.
    static void _toast(const std::string& text);
    static std::string _text(const char* key);

    unsigned m_betOrigin = 1;
    unsigned m_betByHost = 0;
    AmountCallback m_funChangeBets;
    AmountCallback m_funChangeTableInfo;
    unsigned m_ownBet = 0;
    uint8_t m_mode = 1;
    uint8_t m_boxId = 0;
    unsigned m_mode3Value = 0;
    unsigned m_mode3Amount = 0;
    int m_chosenRadio = 1;
    // The amount the value label shows, kept as a number.
    unsigned m_value = 0;

    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_valueLabel = nullptr;
    WButtonSprite* m_btnOk = nullptr;
    WButtonSprite* m_btnCancel = nullptr;
    engine::Sprite* m_background = nullptr;
    WSprite* m_valueBackground = nullptr;
    WSprite* m_title = nullptr;
    SliderCustom* m_slider = nullptr;
    std::array<WSprite*, kRadioCount> m_radios{};
    std::array<engine::Sprite*, kRadioCount> m_radioMarkers{};
    std::array<WTextButton*, kRadioCount> m_radioLabels{};
    std::array<engine::Label*, kMarkCount> m_marks{};
    engine::EditBox* m_editBox = nullptr;
    engine::RefPtr<engine::TouchListener> m_listener;
};
