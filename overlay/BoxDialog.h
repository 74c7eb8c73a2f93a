// The program's one general modal box: a title picture, a wrapped message, an optional one-line
// edit field, an optional waiting animation and up to three buttons, on a frame that grows in
// steps of 70 points with its content (a middle piece 72 high overlaps its neighbours by 2).
// The overlay owns one and fills it for every message, input dialog and wait; the box never
// hides itself: its buttons' callbacks do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BoxDialog : public engine::Node {
public:
    // The frame shows at most this many middle pieces.
    static constexpr int kMaxSteps = 10;
    // Each step of content height adds this much to the frame.
    static constexpr float kStep = 70;

    static BoxDialog* create();
    bool init() override;

    virtual int getEffectType() { return m_effectType; }
    virtual void setEffectType(int type) { m_effectType = type; }
    virtual int& getBoxType() { return m_boxType; }

    // The waiting title picture for the key "txt_loadding_title", the general one for any other
    // text; the text and the colour are not shown.
    void setTitle(const std::string& text, const engine::Color3& colour);
    void setIcon(const std::string& picture);
    void setMessenger(const std::string& text, const engine::Color3& colour);
    void enableEditText(bool show, const std::string& placeholder, const engine::Color3& colour);
    void setText(const std::string& text);
    std::string getText() const;
    // True: the field hides what is typed (a password).
    void setHideContent(bool hide);
    bool isEnableEditText() const;
    // Empties the box and shows the waiting animation.
    void enableProcess();
    bool isEnableProcess() const;
    // A button shows exactly when its label is not empty; a touch plays the click sound and then
    // runs the callback when there is one.
    void setButtonOne(const std::string& label, std::function<void()> callback);
    void setButtonTwo(const std::string& label, std::function<void()> callback);
    void setButtonThree(const std::string& label, std::function<void()> callback);
    // Empties the box: no title, message, icon, edit text or buttons; not waiting.
    void reset();

    // The parts, for the overlay and for tests. Buttons are numbered 1 to 3.
    WButtonSprite* getButton(int index) const;
    engine::Label* getButtonLabel(int index) const;
    engine::Label* getMessageLabel() const { return m_message; }
    WSprite* getTitle() const { return m_title; }
    WSprite* getIcon() const { return m_icon; }
    WSprite* getTopPiece() const { return m_top; }
    WSprite* getBottomPiece() const { return m_bottom; }
    engine::Node* getBody() const { return m_body; }
    WSprite* getMiddlePiece(int index) const { return m_middles.at(index).get(); }
    WSprite* getWaiting() const { return m_waiting; }
    engine::EditBox* getEditField() const { return m_edit; }
    // The box on screen, in world units: from the top of its title piece down to the lowest of
    // its shown buttons (they hang below the bottom piece).
    engine::Rect getWorldFrame() const;

    BoxDialog() = default;

protected:
    ~BoxDialog() override = default;

    // Lays out the frame around the content: the step count, the middle pieces, the message, the
    // edit field and the top and bottom pieces.
    void _sortMessenger();
    // 70 m - 1 for the m steps that hold a content of height h.
    int _calculatorHeightBody(float h) const;
    void _sortIconAndTitle();
    // Spreads the visible buttons evenly over the bottom piece.
    void _sortButton();

private:
    void setButton(int index, const std::string& label, std::function<void()> callback);
    void buttonTouched(int index);

    WButtonSprite* m_buttons[3] = {nullptr, nullptr, nullptr};
    std::function<void()> m_callbacks[3];
    WSprite* m_top = nullptr;
    WSprite* m_bottom = nullptr;
    engine::Node* m_body = nullptr;
    WSprite* m_icon = nullptr;
    WSprite* m_waiting = nullptr;
    engine::Label* m_message = nullptr;
    WSprite* m_title = nullptr;
    engine::EditBox* m_edit = nullptr;
    engine::Label* m_buttonLabels[3] = {nullptr, nullptr, nullptr};
    std::vector<engine::RefPtr<WSprite>> m_middles;
    int m_effectType = 0;
    int m_boxType = 0;
};
