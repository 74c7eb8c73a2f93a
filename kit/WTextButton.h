// A label that can be tapped (the text links of the screens). Its gate is weaker than the
// sprites': the label itself must be visible and touch-enabled; ancestors and opacity play no part.
#pragma once

#include <functional>
#include <string>

#include "engine/Input.h"
#include "engine/Label.h"

class WTextButton : public engine::Label {
public:
    // Each creation form builds the label and registers its touch listener; a font or character
    // map that cannot be set gives none.
    static WTextButton* createWithBMFont(const std::string& fontFile, const std::string& text,
                                         engine::TextHAlignment h = engine::TextHAlignment::Left,
                                         float maxLineWidth = 0,
                                         const engine::Vec2& imageOffset = engine::Vec2());
    static WTextButton* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                      const engine::Size& dimensions = engine::Size(),
                                      engine::TextHAlignment h = engine::TextHAlignment::Left,
                                      engine::TextVAlignment v = engine::TextVAlignment::Top);
    static WTextButton* createWithTTF(const engine::TTFConfig& config, const std::string& text,
                                      engine::TextHAlignment h = engine::TextHAlignment::Left,
                                      float maxLineWidth = 0);
    static WTextButton* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                             const engine::Size& dimensions = engine::Size(),
                                             engine::TextHAlignment h = engine::TextHAlignment::Left,
                                             engine::TextVAlignment v = engine::TextVAlignment::Top);
    // A TrueType label when a file of that name exists, else a system-font one.
    static WTextButton* create(const std::string& text, const std::string& font, float fontSize,
                               const engine::Size& dimensions = engine::Size(),
                               engine::TextHAlignment h = engine::TextHAlignment::Left,
                               engine::TextVAlignment v = engine::TextVAlignment::Top);
    static WTextButton* createWithCharMap(const std::string& picture, int itemWidth, int itemHeight,
                                          int startChar);
    static WTextButton* createWithCharMap(engine::Texture* texture, int itemWidth, int itemHeight,
                                          int startChar);
    // The engine reads no character-map description files: none, with a log line.
    static WTextButton* createWithCharMap(const std::string& descriptionFile);

    void setOnTouchFunc(std::function<void()> fn) { m_onTouch = std::move(fn); }
    // Kinds 1 to 6 (absolute scales, the rest scale being 1); a value of 1.0 stands for the
    // kind's default amount.
    void setEffect(int kind, float value);
    void enableTouch(bool enabled) { m_touchEnabled = enabled; }
    void enableSwallow(bool swallow);
    // Turning it on also drops the effect (kind 0, value 1.0).
    void enableOneClick(bool enabled);
    // The content rectangle relative to the anchor point.
    engine::Rect getRect() const;

    WTextButton() = default;

private:
    // Builds the button, lets `setUp` give it its font and text, registers the listener; none
    // when the set-up fails (the half-built label is freed).
    template <class SetUp>
    static WTextButton* make(SetUp setUp);
    void _registerTouch();
    bool _passesGate() const { return isVisible() && m_touchEnabled; }
    bool _isTouched(const engine::Touch* touch) const;
    bool _onTouchBegan(engine::Touch* touch);
    void _onTouchEnded(engine::Touch* touch);
    void _pressEffect();
    void _endEffect();
    float _amount(float defaultValue) const { return m_effectValue == 1.0f ? defaultValue : m_effectValue; }

    std::function<void()> m_onTouch;
    engine::Vec2 m_beginPoint;
    engine::Vec2 m_endPoint;
    int m_effectKind = 0;
    float m_effectValue = 1;
    bool m_touchEnabled = true;
    bool m_oneClick = false;
    engine::RefPtr<engine::TouchListener> m_listener;
};
