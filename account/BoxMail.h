// The modal box of the mail screen, in one of two forms chosen when it is made: the read form (a
// mail's partner, title and content, with the buttons the screen sets: reply, delete, close) and
// the input form (receiver, title and content typed into edit boxes that lie hidden under the
// labels showing them, with send and close). It builds everything it shows itself on the
// overlay's dialog-box class, of which it uses only the construction; it knows nothing of the
// server: the screen fills it from a record, sets its buttons and reads the typed fields back.
#pragma once

#include <functional>
#include <string>

#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "overlay/BoxDialog.h"

class BoxMail : public BoxDialog, public engine::EditBoxDelegate {
public:
    static constexpr int kReadForm = 0;
    static constexpr int kInputForm = 1;
    // The read form's partner caption by the kind `setBoxType` is given (the screen's tab).
    static constexpr int kInboxKind = 0;
    static constexpr int kSentKind = 1;
    // The space the box's labels put into runs of letters without one, so that long words wrap.
    static constexpr int kShownRun = 13;
    static constexpr int kReturnedRun = 8;
    static constexpr double kCopySeconds = 0.5;
    static constexpr int kLineLength = 50;
    static constexpr int kContentLength = 250;
    // The names the script driver finds the input form's hidden edit boxes by.
    static constexpr const char* kReceiverBoxName = "mail_receiver";
    static constexpr const char* kTitleBoxName = "mail_title";
    static constexpr const char* kContentBoxName = "mail_content";

    static BoxMail* createBoxMailOutPut();
    static BoxMail* createBoxMailInput();

    // A button shows only with a text; a tap plays the click sound, then runs the action when
    // there is one. The shown buttons are then centred in one row.
    virtual void setButtonOne(const std::string& text, std::function<void()> action);
    virtual void setButtonTwo(const std::string& text, std::function<void()> action);
    virtual void setButtonThree(const std::string& text, std::function<void()> action);
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;
    // While shown, the box takes every touch that begins anywhere in the window.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual int getTypeBox() { return m_typeBox; }
    virtual void setTypeBox(int kind) { m_typeBox = kind; }

    void setInfo(const StructMail& mail);
    // Read form: the partner caption of the kind (inbox "From", sent "To").
    void setBoxType(int kind);
    // Input form: what is typed into the receiver box; the title and the content as the labels
    // show them, brought up to what is typed first.
    std::string getUserName() const;
    std::string getTitle();
    std::string getContent();
    // Input form: copies what is typed into the labels (every 0.5 s by itself).
    void updateText();

    // The parts, for the screen and for tests. Buttons are numbered 1 to 3.
    WButtonSprite* getButton(int index) const { return m_buttons[index - 1]; }
    engine::Label* getButtonLabel(int index) const { return m_buttonLabels[index - 1]; }
    WSprite* getBackground() const { return m_background; }
    engine::Label* getCaptionLabel() const { return m_caption; }
    engine::Label* getPartnerLabel() const { return m_partner; }
    engine::Label* getTitleLabel() const { return m_title; }
    engine::Label* getContentLabel() const { return m_content; }
    engine::EditBox* getReceiverBox() const { return m_receiverBox; }
    engine::EditBox* getTitleBox() const { return m_titleBox; }
    engine::EditBox* getContentBox() const { return m_contentBox; }
    engine::LayerColor* getDimLayer() const { return m_dim; }
    // The receiver name of the last record given to setInfo.
    const std::string& getReceiverName() const { return m_receiverName; }

    BoxMail() = default;

protected:
    ~BoxMail() override = default;

private:
    void initBox();
    void initBoxMailOutPut();
    void initBoxMailInPut();
    void setButton(int index, const std::string& text, std::function<void()> action);
    void resortButton();
    // Read form: the partner label right after its caption.
    void placePartner();
    // Read form: the content's height decides how far its plate scrolls.
    void fitContent();
    engine::EditBox* addEditBox(WSprite* frame, const std::string& name, float fontSize, int length);

    int m_typeBox = kReadForm;
    engine::LayerColor* m_dim = nullptr;
    WSprite* m_background = nullptr;
    engine::Node* m_holder = nullptr;
    engine::Label* m_caption = nullptr;
    engine::Label* m_partner = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_content = nullptr;
    engine::Label* m_contentCaption = nullptr;
    // Read form: the plate of the content, which scrolls a content longer than it.
    engine::ScrollView* m_contentView = nullptr;
    engine::EditBox* m_receiverBox = nullptr;
    engine::EditBox* m_titleBox = nullptr;
    engine::EditBox* m_contentBox = nullptr;
    WButtonSprite* m_buttons[3] = {nullptr, nullptr, nullptr};
    engine::Label* m_buttonLabels[3] = {nullptr, nullptr, nullptr};
    std::function<void()> m_actions[3];
    engine::RefPtr<engine::TouchListener> m_listener;
    std::string m_receiverName;
};
