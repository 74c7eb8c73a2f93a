// A one-line text field: a background, the text or a placeholder, a font and colours, a maximum
// length, an input mode and flag, and a delegate told when editing begins and ends, the text
// changes and the return key is pressed.
//
// One box at a time has the focus. A tap on a box opens editing there; opening one box closes
// the editing of the one before. Typed text (from the back end or from the test rig) goes to the
// box being edited; setting the text from code tells the delegate nothing. The input mode picks
// a keyboard and never filters what is typed; the maximum length cuts it (in characters).
#pragma once

#include <string>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public Node {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class ReturnType { Default, Done, Send, Search, Go };

    static constexpr int kNoMaxLength = -1;
    // What a password box shows for each character.
    static constexpr const char* kPasswordMark = "\xE2\x80\xA2";

    // The background may be null (no background).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    // The background from a frame or picture name.
    static EditBox* create(const Size& size, const std::string& background);

    Scale9Sprite* getBackground() const { return m_background.get(); }

    // --- Text ---
    // Tells the delegate nothing. Not cut to the maximum length.
    void setText(const std::string& text) { m_text = text; }
    const std::string& getText() const { return m_text; }
    // The text as shown: password marks for a password box, else the text.
    std::string getDisplayText() const;
    void setPlaceHolder(const std::string& text) { m_placeholder = text; }
    const std::string& getPlaceHolder() const { return m_placeholder; }
    // Whether the placeholder shows (empty text).
    bool isShowingPlaceHolder() const { return m_text.empty(); }

    // --- Look ---
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name) { m_fontName = name; }
    void setFontSize(float size) { m_fontSize = size; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color4& color) { m_fontColor = color; }
    void setFontColor(const Color3& color) { m_fontColor = Color4(color, 255); }
    const Color4& getFontColor() const { return m_fontColor; }
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontName(const std::string& name) { m_placeholderFontName = name; }
    void setPlaceholderFontSize(float size) { m_placeholderFontSize = size; }
    const std::string& getPlaceholderFontName() const { return m_placeholderFontName; }
    float getPlaceholderFontSize() const { return m_placeholderFontSize; }
    void setPlaceholderFontColor(const Color4& color) { m_placeholderColor = color; }
    void setPlaceholderFontColor(const Color3& color) { m_placeholderColor = Color4(color, 255); }
    const Color4& getPlaceholderFontColor() const { return m_placeholderColor; }

    // --- Input ---
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag) { m_inputFlag = flag; }
    InputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(ReturnType type) { m_returnType = type; }
    ReturnType getReturnType() const { return m_returnType; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    // A disabled box takes no tap.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // --- Editing ---
    // Takes the focus (the box edited before ends first) and tells the delegate editing began.
    void openKeyboard();
    // Ends editing here, when this box has the focus. A box leaving the running scene loses the
    // focus without telling its delegate.
    void closeKeyboard();
    bool isEditing() const;
    // The box being edited, or null.
    static EditBox* focused();
    // Ends the editing of whichever box has the focus.
    static void closeAllKeyboards();

    // Typed text: opens editing here when it is not open, then takes each character in turn:
    // "\n" is the return key (the delegate hears of it, then editing ends), "\b" deletes the last
    // character, anything else is appended while the maximum length allows. The delegate hears
    // of each change of the text.
    void insertText(const std::string& typed);

    void setContentSize(const Size& size) override;
    void onExit() override;

    EditBox() = default;

    std::string getShownText() const override {
        return isShowingPlaceHolder() ? m_placeholder : getDisplayText();
    }

protected:
    ~EditBox() override;
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    bool initWithSize(const Size& size, Scale9Sprite* background);
    void flushChange(const std::string& before);

    RefPtr<Scale9Sprite> m_background;
    std::string m_text;
    std::string m_placeholder;
    std::string m_shownMarks;  // a password box's marks as last drawn
    std::string m_fontName;
    float m_fontSize = 20;
    Color4 m_fontColor;
    std::string m_placeholderFontName;
    float m_placeholderFontSize = 20;
    Color4 m_placeholderColor{127, 127, 127, 255};
    int m_maxLength = kNoMaxLength;
    InputMode m_inputMode = InputMode::SingleLine;
    InputFlag m_inputFlag = InputFlag::InitialCapsAllCharacters;
    ReturnType m_returnType = ReturnType::Default;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_enabled = true;
};

}  // namespace engine
