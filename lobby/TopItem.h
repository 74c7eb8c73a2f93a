// The one cell of the ranking screens, in three forms: a category button (an icon and a title by
// category code), a heading cell of a ranking (icon, title, cup and the category's name) and a
// ranking row (rank medal, player picture, name and the ranked value). The cell takes taps through
// its sprite base, without swallowing them, so the table under it still scrolls; its owner decides
// what a tap means.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "kit/Avatar.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class TopItem : public WSprite {
public:
    // The fixed categories; any other code is a game id.
    static constexpr unsigned char kChipBalance = 100;
    static constexpr unsigned char kLevel = 101;
    static constexpr unsigned char kCoinBalance = 102;
    static constexpr unsigned char kPlayTime = 103;
    // The row kinds.
    static constexpr int kMoneyRow = 1;
    static constexpr int kNumberRow = 2;
    // The right edge of a row's money column.
    static constexpr float kRowWidth = 590;

    // A category button; the flag is not used (a button always starts unselected).
    static TopItem* create(unsigned char code, bool selected);
    // A heading cell of a ranking; `wide` moves the cup to the right part of the cell.
    static TopItem* create(const StructTop_Header& header, bool wide);
    // A ranking row: `kind` 1 shows money (`alternative`: the coin icon, else the chip icon), 2 a
    // number ("EXP:" with `alternative`, else "Level:"; `far` moves it right; `duration` shows it
    // as a play time); `noValue` shows the medal, picture and name only.
    static TopItem* create(int rank, int avatarId, const std::string& name, const std::string& socialId,
                           int value, int kind, bool noValue, bool alternative, bool far, bool duration);

    bool initItem(unsigned char code, bool selected);
    bool initItem(const StructTop_Header& header, bool wide);
    bool initItem(int rank, int avatarId, const std::string& name, const std::string& socialId, int value,
                  int kind, bool noValue, bool alternative, bool far, bool duration);

    // The icon's double jump; a call while it plays does nothing.
    void runEffect();

    virtual unsigned char getGameID() const { return m_GameID; }
    virtual void setGameID(unsigned char code) { m_GameID = code; }
    virtual bool getCanChangeColor() const { return m_CanChangeColor; }
    virtual void setCanChangeColor(bool can) { m_CanChangeColor = can; }

    // The number with at least two digits (5 gives "05").
    static std::string itos(int n);
    // A play time in seconds as the text table's day, hour or minute form.
    static std::string durationText(uint32_t seconds);
    // The picture and the text key of a category button and of a heading cell.
    static std::string buttonIcon(unsigned char code);
    static std::string buttonTitleKey(unsigned char code);
    static std::string headingIcon(unsigned char code);

    // The parts shown (tests); absent parts are null.
    WSprite* getIcon() const { return m_icon; }
    engine::Label* getTitle() const { return m_title; }
    WSprite* getMedal() const { return m_medal; }
    engine::Label* getMedalNumber() const { return m_medalNumber; }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getNameLabel() const { return m_name; }
    WSprite* getCurrencyIcon() const { return m_currency; }
    engine::Label* getCaption() const { return m_caption; }
    engine::Label* getValueLabel() const { return m_value; }
    WSprite* getCup() const { return m_cup; }
    bool isEffectRunning() const { return m_effectRunning; }

    TopItem() = default;

private:
    template <class... Args>
    static TopItem* _make(Args&&... args);
    void _background(const char* picture);
    engine::Label* _label(const std::string& text, float scale, const engine::Vec2& anchor,
                          const engine::Vec2& position);

    unsigned char m_GameID = 0;
    bool m_CanChangeColor = false;
    bool m_effectRunning = false;
    WSprite* m_icon = nullptr;
    engine::Label* m_title = nullptr;
    WSprite* m_medal = nullptr;
    engine::Label* m_medalNumber = nullptr;
    Avatar* m_avatar = nullptr;
    engine::Label* m_name = nullptr;
    WSprite* m_currency = nullptr;
    engine::Label* m_caption = nullptr;
    engine::Label* m_value = nullptr;
    WSprite* m_cup = nullptr;
};
