// The mail box in its read and input forms.
#include "account/BoxMail.h"

#include <algorithm>

#include "engine/Scale9Sprite.h"
#include "engine/Stage.h"
#include "kit/TouchBinding.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"

namespace {
// Builds one modal box in a read form or an input form. Each factory makes the shared parts with
// initBox (dim layer, background, three hidden buttons), then lays its form out on that
// background. In the read form setInfo fills the labels, and placePartner and fitContent lay them
// out again for the new text. In the input form the typed text lives in hidden edit boxes and is
// copied one way into the visible labels, by a timer, on return and before the getters read a
// label. A form leaves the other form's pointers null, and several methods test them to tell which
// parts exist.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Vec2 kTopLeft(0, 1);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kPlaceholder(125, 125, 125);
constexpr float kLabelScale = 0.4f;
constexpr float kButtonLabelScale = 0.5f;
constexpr float kPlateStretch = 2.6f;
// The first plate or field stands this far above the box's centre.
constexpr float kFirstRowY = 115;
constexpr float kButtonGap = 5;
constexpr float kButtonFoot = 13;
// What a label keeps clear of its plate's right edge.
constexpr float kRightMargin = 8;

engine::Label* label(const std::string& text, const engine::Vec2& anchor) {
    return box_parts::fontLabel(text, kLabelScale, anchor);
}

// The text is set before the caller places the caption, because the layouts measure its width and
// height.
engine::Label* caption(const char* key, const engine::Vec2& anchor) {
    engine::Label* made = label("", anchor);
    WXmlReader::getInstance()->setTextOf(made, key);
    made->setColor(kYellow);
    return made;
}

WSprite* centred(const std::string& picture) {
    return box_parts::centred(WSprite::create(picture));
}

// The content size leaves the node's scale out, so a label 300 wide at scale 0.4 takes up 120 of
// its parent. Rows are laid out with this drawn size.
float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

float scaledHeight(const engine::Node* node) {
    return node->getContentSize().height * node->getScaleY();
}
}  // namespace

// initBox has to come first: the form's own init reads the background's size and hangs its holder
// on it.
BoxMail* BoxMail::createBoxMailOutPut() {
    BoxMail* box = engine::makeNode<BoxMail>();
    box->initBox();
    box->initBoxMailOutPut();
    return box;
}

BoxMail* BoxMail::createBoxMailInput() {
    BoxMail* box = engine::makeNode<BoxMail>();
    box->initBox();
    box->initBoxMailInPut();
    return box;
}

void BoxMail::initBox() {
    const engine::Size window = engine::Stage::instance().getVisibleSize();
    m_dim = engine::LayerColor::create(engine::Color4(0, 0, 0, 155), window.width, window.height);
    // The box's origin stands in the middle of the window, so the dim layer is moved back by half
    // a window to start at the window's corner.
    m_dim->setPosition(-window.width / 2, -window.height / 2);
    addChild(m_dim, -1);
    m_listener = touchbinding::oneByOne(this, true);

    m_background = centred("box_show_mail.png");
    // The draw order is dim layer at -1, edit boxes at 0 and background at 5, which keeps typed
    // fields hidden behind the picture but above the dimming.
    addChild(m_background, 5);
    setPosition(window.width / 2, window.height / 2);
    for (int i = 0; i < 3; ++i) {
        WButtonSprite* button = WButtonSprite::create("img_btn_" + std::to_string(i + 6) + ".png", "");
        button->setAnchorPoint(kCentre);
        // A button stays hidden until setButton gives it a text.
        button->setVisible(false);
        button->setPositionY(button->getContentSize().height / 2 + kButtonFoot);
        // The action is looked up by index at the tap, not when the button is made, so whatever
        // setButton stored last is what runs.
        button->setOnTouchFunc([this, i] {
            box_parts::clickSound();
            if (m_actions[i]) {
                // The action may replace the box: it runs from a copy.
                const std::function<void()> action = m_actions[i];
                action();
            }
        });
        m_background->addChild(button);
        engine::Label* text = box_parts::fontLabel("", kButtonLabelScale, kCentre);
        text->setPosition(box_parts::centreOf(button));
        button->addChild(text);
        m_buttons[i] = button;
        m_buttonLabels[i] = text;
    }
}

void BoxMail::initBoxMailOutPut() {
    const engine::Size box = m_background->getContentSize();
    m_holder = engine::Node::create();
    // The holder sits at the middle of the background, so the forms below place their parts from
    // the centre, with y growing upwards.
    m_holder->setPosition(box.width / 2, box.height / 2);
    m_background->addChild(m_holder);

    WSprite* heading = centred("title_read_mail.png");
    // Half the box's height is its top edge here. With a box 400 high and a heading 40 high, y is
    // 200 - 20 - 20 = 160 and the heading's top lies 20 under the edge.
    heading->setPosition(10, box.height / 2 - 20 - heading->getContentSize().height / 2);
    m_holder->addChild(heading);

    WSprite* first = centred("view_mail_short.png");
    first->setPosition(0, kFirstRowY);
    m_holder->addChild(first);
    WSprite* second = WSprite::create("view_mail_short.png");
    // The plate hangs from its top edge, so the stretch lengthens it downwards only and leaves the
    // gap to the first plate alone.
    second->setAnchorPoint(engine::Vec2(0.5f, 1));
    second->setScaleY(kPlateStretch);
    const float secondTop = first->getPositionY1() - 10;
    second->setPosition(0, secondTop);
    m_holder->addChild(second);

    const engine::Size plate = first->getContentSize();
    m_caption = caption("txt_label_sender_mail", kLeftMiddle);
    // The two captions mirror each other, 4 above and 4 below the plate's middle line. This one is
    // anchored at its left edge, so it stays in place when setBoxType changes its words.
    m_caption->setPosition(3, plate.height / 2 + 4 + scaledHeight(m_caption) / 2);
    first->addChild(m_caption);
    engine::Label* titleCaption = caption("txt_label_title_mail", kCentre);
    titleCaption->setPosition(scaledWidth(titleCaption) / 2 + 4,
                              plate.height / 2 - 4 - scaledHeight(titleCaption) / 2);
    first->addChild(titleCaption);

    // The content's plate scrolls a content taller than it; the caption stands at its head and
    // covers the caption's words that the content label begins with, so that it reads yellow.
    const float plateWidth = second->getContentSize().width;
    const float plateHeight = scaledHeight(second);
    // The view is a child of the holder, not of the plate, because the plate's vertical stretch
    // would distort the text. It is 4 shorter than the plate and starts 2 above its foot: for a
    // plate 260 high it covers 2 to 258.
    m_contentView = engine::ScrollView::create(engine::Size(plateWidth, plateHeight - 4));
    m_contentView->setDirection(engine::ScrollView::Direction::Vertical);
    m_contentView->setBounceable(false);
    m_contentView->setPosition(-plateWidth / 2, secondTop - plateHeight + 2);
    m_holder->addChild(m_contentView);
    m_contentCaption = caption("txt_label_content_mail", kTopLeft);
    m_contentView->getContainer()->addChild(m_contentCaption, 1);
    m_content = label("", kTopLeft);
    // The lines fill the plate: the width is in the label's own units.
    m_content->setMaxLineWidth((plateWidth - 20) / kLabelScale);
    m_contentView->getContainer()->addChild(m_content);

    m_partner = label("", kLeftMiddle);
    first->addChild(m_partner);
    placePartner();
    m_title = label("", kLeftMiddle);
    m_title->setPosition(titleCaption->getPositionX() + scaledWidth(titleCaption) / 2 + 10,
                         titleCaption->getPositionY());
    // The room runs from the label's left edge to the margin: on a plate 500 wide, a title
    // starting at 100 may be 392 wide.
    m_title->shrinkToFit(plate.width - m_title->getPositionX() - kRightMargin);
    first->addChild(m_title);
    fitContent();
    m_typeBox = kReadForm;
}

void BoxMail::initBoxMailInPut() {
    m_typeBox = kInputForm;
    const engine::Size box = m_background->getContentSize();
    m_holder = engine::Node::create();
    m_holder->setPosition(box.width / 2, box.height / 2);
    m_background->addChild(m_holder);

    WSprite* heading = centred("title_send_mail.png");
    heading->setPosition(10, box.height / 2 - 20 - heading->getContentSize().height / 2);
    m_holder->addChild(heading);

    // A field with its caption and the label that shows what is typed there.
    const auto line = [this](const char* picture, float y, const char* key, engine::Label*& shown) {
        WSprite* frame = centred(picture);
        frame->setPosition(0, y);
        m_holder->addChild(frame);
        const engine::Size size = frame->getContentSize();
        engine::Label* name = caption(key, kCentre);
        name->setPosition(scaledWidth(name) / 2 + 8, size.height / 2);
        frame->addChild(name);
        shown = label("", kLeftMiddle);
        // The caption covers 8 to 8 plus its width, so the typed text begins 4 after it.
        shown->setPosition(scaledWidth(name) + 12, name->getPositionY());
        shown->shrinkToFit(size.width - shown->getPositionX() - kRightMargin);
        frame->addChild(shown);
        return frame;
    };
    WSprite* first = line("editbox_mail_small.png", kFirstRowY, "txt_label_receiver_mail", m_partner);
    // Leaves 3 between the fields: with a field 60 high the second centre is 115 - 60 - 3 = 52,
    // its top is 82 and the first field's foot is 85.
    const float secondY = first->getPositionY() - first->getContentSize().height - 3;
    WSprite* second = line("editbox_mail_small.png", secondY, "txt_label_title_mail", m_title);
    WSprite* third = centred("editbox_mail_big.png");
    const float fieldHeight = second->getContentSize().height;
    // The big field has another height, so half of each height is taken to keep the same gap of 3.
    third->setPosition(0, secondY - 3 - fieldHeight / 2 - third->getContentSize().height / 2);
    m_holder->addChild(third);
    const engine::Size big = third->getContentSize();
    m_content = label("", kTopLeft);
    m_content->setPosition(8, big.height - 8);
    // The lines fill the field: the width is in the label's own units.
    m_content->setMaxLineWidth((big.width - 16) / kLabelScale);
    third->addChild(m_content);

    m_receiverBox = addEditBox(first, kReceiverBoxName, 1, kLineLength);
    m_titleBox = addEditBox(second, kTitleBoxName, 1, kLineLength);
    m_contentBox = addEditBox(third, kContentBoxName, 18, kContentLength);
    // Needs all three edit boxes, which is why it comes last. The labels trail the typing by about
    // half a second at most.
    schedule(
        "mail-copy-typed", [this](float) { updateText(); }, kCopySeconds);
}

engine::EditBox* BoxMail::addEditBox(WSprite* frame, const std::string& name, float fontSize, int length) {
    engine::EditBox* box = engine::EditBox::create(frame->getContentSize(),
                                                   engine::Scale9Sprite::create(frame->getimageNameNow()));
    box->setAnchorPoint(kCentre);
    // The frame's position counts from the holder, and the edit box's from this node. Both origins
    // fall on the middle of the background, so the same numbers fit; moving only one of them would
    // pull field and picture apart.
    box->setPosition(frame->getPosition());
    box->setFont("fonts/arial.ttf", fontSize);
    box->setPlaceholderFont("fonts/arial.ttf", fontSize);
    box->setFontColor(engine::Color3(0, 0, 0));
    box->setPlaceholderFontColor(kPlaceholder);
    box->setInputMode(engine::EditBox::InputMode::Any);
    box->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    box->setMaxLength(length);
    box->setDelegate(this);
    box->setName(name);
    // Below the box's picture: the labels on it show what is typed.
    addChild(box, 0);
    return box;
}

void BoxMail::setButtonOne(const std::string& text, std::function<void()> action) {
    setButton(0, text, std::move(action));
}

void BoxMail::setButtonTwo(const std::string& text, std::function<void()> action) {
    setButton(1, text, std::move(action));
}

void BoxMail::setButtonThree(const std::string& text, std::function<void()> action) {
    setButton(2, text, std::move(action));
}

// An empty text hides the button and an empty action leaves only the click sound. The row is laid
// out again on each call, since the number of shown buttons decides where each one stands.
void BoxMail::setButton(int index, const std::string& text, std::function<void()> action) {
    m_buttons[index]->setVisible(!text.empty());
    m_buttonLabels[index]->setString(text);
    m_actions[index] = std::move(action);
    resortButton();
}

void BoxMail::resortButton() {
    int shown = 0;
    for (const WButtonSprite* button : m_buttons)
        shown += button->isVisible() ? 1 : 0;
    const float width = m_buttons[0]->getContentSize().width;
    // The row's width is reckoned from the first button, so centring relies on the pictures being
    // equally wide. Two buttons of 100 take 205: x starts 102.5 left of the middle, and the
    // centres land 52.5 to either side of it.
    float x = m_background->getContentSize().width / 2 - (shown * width + (shown - 1) * kButtonGap) / 2;
    for (WButtonSprite* button : m_buttons) {
        if (!button->isVisible())
            continue;
        const float own = button->getContentSize().width;
        button->setPositionX(x + own / 2);
        x += own + kButtonGap;
    }
}

void BoxMail::setInfo(const StructMail& mail) {
    const std::string content = WSupport::addSpaceInStdString(mail.content, kShownRun);
    m_partner->setString(mail.partnerName);
    if (m_typeBox == kInputForm) {
        // updateText copies the edit boxes over the labels, so a receiver and title put only into
        // the labels would be lost at the next copy.
        m_receiverBox->setText(mail.partnerName);
        m_titleBox->setText(mail.title);
    } else {
        placePartner();
    }
    m_title->setString(mail.title);
    m_content->setString(content);
    if (m_typeBox == kReadForm) {
        // The caption's words go in front of the content to keep room for the yellow caption drawn
        // over them. fitContent must follow, as it measures the finished text.
        m_content->setString(WXmlReader::getInstance()->getNodeTextByTagName("txt_label_content_mail") +
                             "  " + content);
        fitContent();
    }
    m_receiverName = mail.receiverName;
}

// Changes only the caption, not the form in m_typeBox. Other kinds are ignored, and so is a call
// on the input form, which has no m_caption.
void BoxMail::setBoxType(int kind) {
    if (!m_caption || (kind != kInboxKind && kind != kSentKind))
        return;
    WXmlReader::getInstance()->setTextOf(
        m_caption, kind == kInboxKind ? "txt_label_sender_mail" : "txt_label_receiver_mail");
    // The new caption may be wider or narrower, so the name after it has to move.
    placePartner();
}

void BoxMail::placePartner() {
    if (!m_caption || !m_partner)
        return;
    // With the caption at 3 and drawn 120 wide, the name starts at 133; on a plate 500 wide it
    // then has 500 - 133 - 8 = 359 of room.
    m_partner->setPosition(m_caption->getPositionX() + scaledWidth(m_caption) + 10,
                           m_caption->getPositionY());
    m_partner->shrinkToFit(m_caption->getParent()->getContentSize().width - m_partner->getPositionX() -
                           kRightMargin);
}

void BoxMail::fitContent() {
    if (!m_contentView)
        return;
    const engine::Size view = m_contentView->getViewSize();
    // The 14 is 7 of space above and 7 below the text. In a view 200 high, a text of 300 makes the
    // content 314 high; a text of 50 keeps it at 200, so nothing scrolls.
    const float height = std::max(view.height, scaledHeight(m_content) + 14);
    m_contentView->setContentSize(engine::Size(view.width, height));
    m_contentCaption->setPosition(10, height - 7);
    m_content->setPosition(10, height - 7);
    // The head of the content shows first.
    m_contentView->setContentOffset(engine::Vec2(0, view.height - height), false);
}

// Reads the edit box directly, so it needs no copy first. The read form has no such box and gives
// an empty string.
std::string BoxMail::getUserName() const {
    return m_receiverBox ? m_receiverBox->getText() : std::string();
}

std::string BoxMail::getTitle() {
    updateText();
    return m_title->getString();
}

// In the input form the copy puts the text as typed into the label, without the spaces
// editBoxReturn adds. In the read form updateText does nothing, and the result begins with the
// caption's words.
std::string BoxMail::getContent() {
    updateText();
    return m_content->getString();
}

void BoxMail::updateText() {
    if (m_typeBox != kInputForm || !m_receiverBox)
        return;
    m_title->setString(m_titleBox->getText());
    m_content->setString(m_contentBox->getText());
    m_partner->setString(m_receiverBox->getText());
}

// Nothing is done for each key; the scheduled updateText picks the changes up.
void BoxMail::editBoxTextChanged(engine::EditBox*, const std::string&) {}

// Shows the finished text at once instead of at the next copy. The field is told by its pointer,
// as all three share this delegate.
void BoxMail::editBoxReturn(engine::EditBox* box) {
    if (box == m_titleBox)
        m_title->setString(box->getText());
    else if (box == m_receiverBox)
        m_partner->setString(box->getText());
    else if (box == m_contentBox)
        m_content->setString(WSupport::addSpaceInStdString(box->getText(), kReturnedRun));
}

bool BoxMail::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

void BoxMail::onTouchMoved(engine::Touch*, engine::Event*) {}

void BoxMail::onTouchEnded(engine::Touch*, engine::Event*) {}
