// The label button.
#include "kit/WTextButton.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/TextureCache.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"

namespace {
// Length of one scaling step; a sequence of four steps takes 0.4 seconds.
constexpr double kEffectSeconds = 0.1;
}  // namespace

// Shared path of the creation forms. The set-up runs before the listener is registered, so a
// button whose font fails never reaches the input system. It also runs before make returns, which
// is why the callers' lambdas may capture their arguments by reference.
template <class SetUp>
WTextButton* WTextButton::make(SetUp setUp) {
    auto* button = new WTextButton();
    if (!button->init() || !setUp(*button)) {
        // The new object is still held by its creation reference, so a failed one must be released
        // here; a finished one is handed to the autorelease pool instead.
        button->release();
        return nullptr;
    }
    button->_registerTouch();
    button->autorelease();
    return button;
}

WTextButton* WTextButton::createWithBMFont(const std::string& fontFile, const std::string& text,
                                           engine::TextHAlignment h, float maxLineWidth,
                                           const engine::Vec2& imageOffset) {
    return make([&](WTextButton& b) {
        // The font is set first because it is the step that can fail; returning false makes the
        // whole creation return null.
        if (!b.setBMFontFilePath(fontFile, imageOffset))
            return false;
        b.setAlignment(h);
        b.setMaxLineWidth(maxLineWidth);
        b.setString(text);
        return true;
    });
}

WTextButton* WTextButton::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                        const engine::Size& dimensions, engine::TextHAlignment h,
                                        engine::TextVAlignment v) {
    return make([&](WTextButton& b) {
        if (!b.setTTFConfig(engine::TTFConfig(fontFile, fontSize)))
            return false;
        // This form lays the text out in a fixed box, while the form taking a TTFConfig limits the
        // line width instead.
        b.setDimensions(dimensions.width, dimensions.height);
        b.setAlignment(h, v);
        b.setString(text);
        return true;
    });
}

WTextButton* WTextButton::createWithTTF(const engine::TTFConfig& config, const std::string& text,
                                        engine::TextHAlignment h, float maxLineWidth) {
    return make([&](WTextButton& b) {
        if (!b.setTTFConfig(config))
            return false;
        b.setAlignment(h, engine::TextVAlignment::Top);
        b.setMaxLineWidth(maxLineWidth);
        b.setString(text);
        return true;
    });
}

WTextButton* WTextButton::createWithSystemFont(const std::string& text, const std::string& font,
                                               float fontSize, const engine::Size& dimensions,
                                               engine::TextHAlignment h, engine::TextVAlignment v) {
    return make([&](WTextButton& b) {
        b.setSystemFontName(font);
        b.setSystemFontSize(fontSize);
        b.setDimensions(dimensions.width, dimensions.height);
        b.setAlignment(h, v);
        b.setString(text);
        // No step here reports failure, so this form gives null only when init fails.
        return true;
    });
}

WTextButton* WTextButton::create(const std::string& text, const std::string& font, float fontSize,
                                 const engine::Size& dimensions, engine::TextHAlignment h,
                                 engine::TextVAlignment v) {
    // The same argument serves as a file name or a system font name, and the file wins when both
    // would fit.
    if (engine::Files::instance().exists(font))
        return createWithTTF(text, font, fontSize, dimensions, h, v);
    return createWithSystemFont(text, font, fontSize, dimensions, h, v);
}

WTextButton* WTextButton::createWithCharMap(const std::string& picture, int itemWidth, int itemHeight,
                                            int startChar) {
    // No text is set here; the caller gives it afterwards.
    return make([&](WTextButton& b) { return b.setCharMap(picture, itemWidth, itemHeight, startChar); });
}

WTextButton* WTextButton::createWithCharMap(engine::Texture* texture, int itemWidth, int itemHeight,
                                            int startChar) {
    if (!texture)
        return nullptr;
    // The texture's name is passed on as the picture name, so the map is set up by name and not
    // from the pointer itself.
    return createWithCharMap(texture->getName(), itemWidth, itemHeight, startChar);
}

WTextButton* WTextButton::createWithCharMap(const std::string& descriptionFile) {
    engine::Log::print("WTextButton: character-map description files are not supported: %s\n",
                       descriptionFile.c_str());
    return nullptr;
}

// --- Touches ---

void WTextButton::_registerTouch() {
    // Kept in a member so that enableSwallow and the distance rule in _onTouchEnded can reach it
    // later. The callbacks hold a plain this, so they may run only while the button lives.
    m_listener = engine::TouchListener::create();
    m_listener->setSwallowTouches(true);
    // Only begin and end: a cancelled touch is simply dropped.
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return _onTouchBegan(t); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { _onTouchEnded(t); };
    engine::Stage::instance().input().addListener(m_listener.get(), this);
}

void WTextButton::setEffect(int kind, float value) {
    // Press and release both read these fields, so change them between touches: kinds 5 and 6 undo
    // their shift by computing it again.
    m_effectKind = kind;
    m_effectValue = value;
}

void WTextButton::enableSwallow(bool swallow) {
    if (m_listener)
        m_listener->setSwallowTouches(swallow);
}

void WTextButton::enableOneClick(bool enabled) {
    m_oneClick = enabled;
    // A one-click touch goes straight to _onTouchEnded without a press effect. With kind 5 still
    // set, the label would slide down at each tap. Turning one-click off does not bring the old
    // effect back.
    if (enabled)
        setEffect(0, 1.0f);
}

engine::Rect WTextButton::getRect() const {
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    // The origin is the anchor point: a 100 by 40 label anchored at its middle gives (-50, -20,
    // 100, 40).
    return engine::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
}

bool WTextButton::_isTouched(const engine::Touch* touch) const {
    // The touch is converted to a space that also starts at the anchor, so it fits getRect without
    // a further offset.
    return getRect().contains(convertToNodeSpaceAnchored(touch->getLocation()));
}

bool WTextButton::_onTouchBegan(engine::Touch* touch) {
    // Stored before the checks, so a refused touch changes it too.
    m_beginPoint = touch->getLocation();
    if (!_passesGate() || !_isTouched(touch))
        return false;
    if (m_oneClick) {
        // The tap runs with begin and end at the same point, so the distance rule cannot stop it.
        // The touch is then not claimed, as its end has already been handled.
        _onTouchEnded(touch);
        return false;
    }
    _pressEffect();
    return true;
}

void WTextButton::_onTouchEnded(engine::Touch* touch) {
    m_endPoint = touch->getLocation();
    // Checked again because the label may have been hidden or disabled since the touch began.
    if (_passesGate()) {
        const bool passesThrough = m_listener && !m_listener->isSwallowTouches();
        // Only a label that lets touches through has a distance limit; a swallowing one just needs
        // the touch to end inside it. Exactly 20 points still counts as a tap: (0, 0) to (12, 16)
        // passes.
        const bool tooFar =
            passesThrough && WSupport::countDistance(m_beginPoint, m_endPoint) > WSprite::kTapDistance;
        if (!tooFar && _isTouched(touch)) {
            // Running a copy lets the callback replace m_onTouch without destroying the function
            // being executed. An unset callback is skipped.
            if (std::function<void()> fn = m_onTouch)
                fn();
        }
    }
    // Outside the checks on purpose: a press that ends without a tap must still return to rest.
    _endEffect();
}

// --- Effects ---

void WTextButton::_pressEffect() {
    const float height = getContentSize().height;
    switch (m_effectKind) {
        case 1:
        case 3:
            // The amount is the target scale itself, not a factor on the present scale.
            runAction(engine::ScaleTo::create(kEffectSeconds, _amount(1.1f)));
            break;
        case 2:
        case 4:
            runAction(engine::ScaleTo::create(kEffectSeconds, _amount(0.9f)));
            break;
        case 5:
            // Here the amount is a share of the height: a label 40 high moves up 4 points by
            // default. The shift is immediate, unlike the timed scaling of kinds 1 to 4.
            setPosition(getPosition() + engine::Vec2(0, _amount(0.1f) * height));
            break;
        case 6:
            setPosition(getPosition() - engine::Vec2(0, _amount(0.1f) * height));
            break;
        default:
            break;
    }
}

void WTextButton::_endEffect() {
    const float height = getContentSize().height;
    auto scale = [](float to) { return engine::ScaleTo::create(kEffectSeconds, to); };
    // Kinds 3 and 4 both use this as the base of their bounce, with 1.1 as the default, although
    // kind 4 is pressed to 0.9.
    const float v = _amount(1.1f);
    switch (m_effectKind) {
        case 1:
        case 2:
            // The target is scale 1 whatever the label had before the press.
            runAction(scale(1));
            break;
        case 3:
            runAction(
                engine::Sequence::create({scale(1.5f * v), scale(0.8f * v), scale(1.1f * v), scale(1)}));
            break;
        case 4:
            runAction(
                engine::Sequence::create({scale(0.7f * v), scale(1.2f * v), scale(0.9f * v), scale(1)}));
            break;
        case 5:
            // Must mirror the shift in _pressEffect with the same default, or the label would
            // drift a little with each touch.
            setPosition(getPosition() - engine::Vec2(0, _amount(0.1f) * height));
            break;
        case 6:
            setPosition(getPosition() + engine::Vec2(0, _amount(0.1f) * height));
            break;
        default:
            break;
    }
}
