// The text field and the one focus.
#include "engine/EditBox.h"

#include "engine/Stage.h"
#include "engine/Utf8.h"

namespace engine {
namespace {
// The box being edited. Weak, so a box that dies while edited leaves no dangling focus.
Weak<EditBox>& focus() {
    static Weak<EditBox> box;
    return box;
}
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    if (!box->initWithSize(size, background)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox* EditBox::create(const Size& size, const std::string& background) {
    return create(size, Scale9Sprite::create(background));
}

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    if (background) {
        // Stored before setContentSize() below, which passes the size on to the background.
        m_background = background;
        background->setAnchorPoint(Vec2());
        Node::addChild(background, -1, kNoTag);
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The touch is tested in the box's own space, so the check follows any move or scale of the
    // node. A disabled box, or one under a hidden ancestor, does not claim the touch.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        return m_enabled && isVisibleWithAncestors() &&
               Rect(Vec2(), getContentSize()).contains(convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The finger must also lift inside the box; sliding off before release leaves the keyboard
        // closed.
        if (Rect(Vec2(), getContentSize()).contains(convertToNodeSpace(touch->getLocation())))
            openKeyboard();
    };
    Stage::instance().input().addListener(listener, this);
    return true;
}

EditBox::~EditBox() = default;

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The background is optional, and none is set yet if the size is changed before
    // initWithSize().
    if (m_background)
        m_background->setPreferredSize(size);
}

std::string EditBox::getDisplayText() const {
    if (m_inputFlag != InputFlag::Password)
        return m_text;
    std::string marks;
    // Counts code points, not bytes: a two-letter text whose second letter takes two bytes shows
    // two marks, not three.
    for (size_t i = utf8::length(m_text); i > 0; --i)
        marks += kPasswordMark;
    return marks;
}

void EditBox::setFont(const std::string& name, float size) {
    m_fontName = name;
    m_fontSize = size;
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    m_placeholderFontName = name;
    m_placeholderFontSize = size;
}

// --- Editing ---

EditBox* EditBox::focused() {
    return focus().get();
}

bool EditBox::isEditing() const {
    return focus().get() == this;
}

void EditBox::openKeyboard() {
    if (isEditing())
        return;
    // The previous box is closed first, so its delegate hears the end of editing before this box's
    // delegate hears the beginning.
    closeAllKeyboards();
    focus() = Weak<EditBox>(this);
    RefPtr<EditBox> keep(this);  // a delegate may remove the box
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!isEditing())
        return;
    // Focus is dropped before the delegate is told, so isEditing() is already false in the
    // callback and a nested closeKeyboard() returns at once.
    focus().reset();
    RefPtr<EditBox> keep(this);
    if (m_delegate)
        m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::closeAllKeyboards() {
    if (EditBox* box = focused())
        box->closeKeyboard();
}

void EditBox::onExit() {
    // A box that leaves the screen stops being edited, silently: its delegate (often the parent)
    // may be on its way out itself.
    if (isEditing())
        focus().reset();
    Node::onExit();
}

// Feeds typed characters through one by one and reports text changes in batches. With "ab" in the
// box, typing "c", two backspaces, "d" and a newline gives one change to "ad", then the return,
// then the end of editing.
void EditBox::insertText(const std::string& typed) {
    RefPtr<EditBox> keep(this);
    openKeyboard();
    std::string before = m_text;
    for (char32_t cp : utf8::decode(typed)) {
        // A newline or a delegate call can end the editing; the remaining characters are then
        // dropped.
        if (!isEditing())
            break;
        if (cp == U'\n') {
            // The delegate must hear of the new text before the return. Taking a new starting
            // point afterwards keeps the last flush from reporting the same change twice.
            flushChange(before);
            before = m_text;
            if (m_delegate)
                m_delegate->editBoxReturn(this);
            closeKeyboard();
        } else if (cp == U'\b') {
            // Decoding first removes a whole code point, where cutting one byte could leave a
            // broken UTF-8 sequence.
            std::vector<char32_t> chars = utf8::decode(m_text);
            if (!chars.empty()) {
                chars.pop_back();
                m_text = utf8::encode(chars);
            }
        } else if (m_maxLength < 0 || utf8::length(m_text) < size_t(m_maxLength)) {
            // The limit counts code points, and a negative one means no limit. Characters over it
            // are skipped, yet the loop goes on, so a later backspace or newline still works.
            utf8::append(m_text, cp);
        }
    }
    flushChange(before);
}

void EditBox::flushChange(const std::string& before) {
    // Compares whole texts, so typing a letter and deleting it in the same call reports nothing.
    if (m_text != before && m_delegate)
        m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::draw(DrawList& list, const AffineTransform& world) {
    DrawItem& item = list.add("editbox", *this, world);
    if (isShowingPlaceHolder()) {
        item.setText(m_placeholder);
    } else if (m_inputFlag == InputFlag::Password) {
        m_shownMarks = getDisplayText();  // kept, since the item reads it after this call
        item.setText(m_shownMarks);
    } else {
        item.setText(m_text);
    }
    Color4 color = isShowingPlaceHolder() ? m_placeholderColor : m_fontColor;
    // Only the red, green and blue parts are passed on; the item's opacity stays the node's, as
    // add() set it.
    item.color = color.rgb();
}

}  // namespace engine
