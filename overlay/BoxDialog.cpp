// The message box.
#include "overlay/BoxDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WScale9Sprite.h"

namespace {
// Builds the parts of the message box once in init(); the setters then change pictures, texts and
// visibility on those same nodes. A setter that can change a size or a visibility ends by calling
// the layout function concerned: _sortMessenger() for the message, edit field and waiting
// animation, _sortIconAndTitle() for the top piece, _sortButton() for the buttons. Visibility is
// also the state: isEnableProcess(), isEnableEditText() and the button layout read it back from
// the nodes, so it must be set before the layout runs. A touch on a button goes through
// buttonTouched() to the callback stored for its index.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGrey(128, 128, 128);
constexpr const char* kWaitingTitleKey = "txt_loadding_title";
constexpr int kWaitingFrames = 12;
constexpr float kCaptionScale = 0.5f;

// An empty name gives a sprite without a picture. The title and the icon start that way and get
// theirs from setTitle() and setIcon().
WSprite* centredSprite(const std::string& picture) {
    WSprite* sprite = picture.empty() ? WSprite::create() : WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

engine::Label* captionLabel() {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(kCentre);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setScale(kCaptionScale);
    return label;
}
}  // namespace

BoxDialog* BoxDialog::create() {
    return engine::makeNode<BoxDialog>();
}

bool BoxDialog::init() {
    m_top = centredSprite("box_custom_top.png");
    m_body = engine::Node::create();
    m_bottom = centredSprite("box_custom_bot.png");
    // The top piece draws over the body and the body over the bottom piece. The buttons are
    // children of the bottom piece, so they share its place in this order.
    addChild(m_top, 3);
    addChild(m_body, 2);
    addChild(m_bottom, 1);

    m_title = centredSprite("");
    m_top->addChild(m_title);

    m_message = captionLabel();
    // Lines of 509.6 of the box's units, in the label's own units (it is drawn at half size).
    m_message->setMaxLineWidth(509.6f / kCaptionScale);
    m_message->setLineHeight(60);
    addChild(m_message, 2);

    m_waiting = centredSprite("img_process_1.png");
    m_waiting->setVisible(false);
    engine::Animation frames;
    for (int i = 1; i <= kWaitingFrames; ++i)
        frames.frames.push_back(TextFormat::fill("img_process_%d.png", i));
    frames.delayPerFrame = 0.1;
    // The animation runs from here on, hidden or not, at 12 frames of 0.1 s, or 1.2 s a round.
    // Starting and ending a wait therefore takes no more than a change of visibility.
    m_waiting->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    addChild(m_waiting, 2);

    m_edit = engine::EditBox::create(engine::Size(355, 42), WScale9Sprite::create("editbox_long.png"));
    m_edit->setFont("fonts/arial.ttf", 19);
    m_edit->setPlaceholderFont("fonts/arial.ttf", 19);
    m_edit->setMaxLength(25);
    m_edit->setFontColor(kWhite);
    m_edit->setPlaceHolder("Input");
    m_edit->setPlaceholderFontColor(kGrey);
    m_edit->setInputMode(engine::EditBox::InputMode::Any);
    m_edit->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_edit->setVisible(false);
    addChild(m_edit, 2);

    // All the middle pieces are made up front, and _sortMessenger() shows as many as the content
    // needs. It also reads its piece size from the first one, so this loop must come before the
    // first layout.
    for (int i = 0; i < kMaxSteps; ++i) {
        WSprite* piece = centredSprite("box_custom_mid.png");
        m_body->addChild(piece);
        m_middles.emplace_back(piece);
    }

    m_icon = centredSprite("");
    m_top->addChild(m_icon);
    _sortIconAndTitle();

    const engine::Size bottom = m_bottom->getContentSize();
    for (int i = 0; i < 3; ++i) {
        WButtonSprite* button = WButtonSprite::create(TextFormat::fill("img_btn_%d.png", i + 1), "");
        button->setAnchorPoint(kCentre);
        button->setScale(0.85f);
        button->setEffect(2, 1.0f);
        button->setVisible(false);
        button->setOnTouchFunc([this, i] { buttonTouched(i); });
        const engine::Size size = button->getContentSize();
        // A provisional place at a quarter, half and three quarters of the bottom piece.
        // _sortButton() spreads the buttons again as soon as one is given a label.
        button->setPosition((i + 1) * bottom.width / 4, -bottom.height / 2 - size.height / 2 + 15);
        engine::Label* caption = captionLabel();
        // A long caption ("Call the hotline") shrinks to stay on its button.
        caption->shrinkToFit(size.width - 16);
        caption->setPosition(size.width / 2, size.height / 2);
        button->addChild(caption);
        m_bottom->addChild(button);
        m_buttons[i] = button;
        m_buttonLabels[i] = caption;
    }
    // Comes last because it reads the message, the waiting animation, the edit field and the
    // middle pieces, which must all exist by now.
    _sortMessenger();
    return true;
}

// --- Content ---

void BoxDialog::setTitle(const std::string& text, const engine::Color3&) {
    // The two pictures may differ in width and the icon hangs on the title's left edge, so the
    // icon is placed again after the change.
    m_title->setFrame(text == kWaitingTitleKey ? "img_txt_21.png" : "img_txt_4.png");
    _sortIconAndTitle();
}

void BoxDialog::setIcon(const std::string& picture) {
    if (picture.empty())
        m_icon->clearTexture();
    else
        m_icon->setFrame(picture);
    const float height = m_icon->getContentSize().height;
    // Scales the icon to three quarters of the top piece's height: with a top piece 80 high, a
    // picture 120 high gets 0.75 * 80 / 120 = 0.5 and is drawn 60 high. An icon without height
    // keeps scale 1, which avoids a division by zero.
    m_icon->setScale(height > 0 ? 0.75f * m_top->getContentSize().height / height : 1.0f);
    _sortIconAndTitle();
}

void BoxDialog::setMessenger(const std::string& text, const engine::Color3& colour) {
    m_message->setString(text);
    m_message->setColor(colour);
    _sortMessenger();
}

// Leaves the typed text alone; setText() or reset() changes that. The layout runs again because a
// shown field adds its height to the content and moves the message up.
void BoxDialog::enableEditText(bool show, const std::string& placeholder, const engine::Color3& colour) {
    m_edit->setVisible(show);
    m_edit->setFontColor(colour);
    m_edit->setPlaceHolder(placeholder);
    _sortMessenger();
}

void BoxDialog::setText(const std::string& text) {
    m_edit->setText(text);
}

std::string BoxDialog::getText() const {
    return m_edit->getText();
}

// The mode holds until the next call; reset() does not change it.
void BoxDialog::setHideContent(bool hide) {
    m_edit->setInputFlag(hide ? engine::EditBox::InputFlag::Password : engine::EditBox::InputFlag::Sensitive);
}

bool BoxDialog::isEnableEditText() const {
    return m_edit->isVisible();
}

// reset() has to come first, since it hides the waiting animation. The second layout is needed
// because the content height is now taken from the animation instead of the empty message.
void BoxDialog::enableProcess() {
    reset();
    m_waiting->setVisible(true);
    _sortMessenger();
}

bool BoxDialog::isEnableProcess() const {
    return m_waiting->isVisible();
}

void BoxDialog::reset() {
    // Hidden before the setters below, because their layout would otherwise still measure the
    // waiting animation.
    m_waiting->setVisible(false);
    setIcon("");
    m_edit->setText("");
    // An empty text selects the general title picture, so the title piece itself stays in place.
    setTitle("", kWhite);
    setMessenger("", kWhite);
    setButtonOne("", nullptr);
    setButtonTwo("", nullptr);
    setButtonThree("", nullptr);
    enableEditText(false, "", kWhite);
}

// --- Buttons ---

void BoxDialog::setButtonOne(const std::string& label, std::function<void()> callback) {
    setButton(0, label, std::move(callback));
}

void BoxDialog::setButtonTwo(const std::string& label, std::function<void()> callback) {
    setButton(1, label, std::move(callback));
}

void BoxDialog::setButtonThree(const std::string& label, std::function<void()> callback) {
    setButton(2, label, std::move(callback));
}

// Takes 1 to 3, while the arrays and setButton() count from 0. The index is not checked.
WButtonSprite* BoxDialog::getButton(int index) const {
    return m_buttons[index - 1];
}

engine::Label* BoxDialog::getButtonLabel(int index) const {
    return m_buttonLabels[index - 1];
}

// The label alone decides whether the button shows; a button with a label and a null callback is
// visible and just clicks. The visibility is set before _sortButton(), which counts the visible
// buttons.
void BoxDialog::setButton(int index, const std::string& label, std::function<void()> callback) {
    m_buttons[index]->setVisible(!label.empty());
    m_buttonLabels[index]->setString(label);
    m_callbacks[index] = std::move(callback);
    _sortButton();
}

void BoxDialog::buttonTouched(int index) {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    // Copied first: the callback usually refills the box, which replaces the stored one.
    if (std::function<void()> callback = m_callbacks[index])
        callback();
}

// --- Layout ---

engine::Rect BoxDialog::getWorldFrame() const {
    // The bounding box is in the parent's coordinates, so its two opposite corners are converted
    // through the parent, not through the node itself.
    const auto corners = [](const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Node* parent = node->getParent();
        return std::make_pair(parent->convertToWorldSpace(box.origin),
                              parent->convertToWorldSpace(engine::Vec2(box.origin.x + box.size.width,
                                                                       box.origin.y + box.size.height)));
    };
    auto [low, high] = corners(m_top);
    // Grows the top piece's rectangle to take in the other shown parts. The middle pieces are not
    // visited, as they fill the space between the top and bottom pieces.
    for (const engine::Node* part :
         {static_cast<const engine::Node*>(m_bottom), static_cast<const engine::Node*>(m_buttons[0]),
          static_cast<const engine::Node*>(m_buttons[1]), static_cast<const engine::Node*>(m_buttons[2])}) {
        if (!part->isVisible())
            continue;
        const auto [partLow, partHigh] = corners(part);
        low = engine::Vec2(std::min(low.x, partLow.x), std::min(low.y, partLow.y));
        high = engine::Vec2(std::max(high.x, partHigh.x), std::max(high.y, partHigh.y));
    }
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Rounds up to whole steps: a height of 70 gives 69, 71 gives 139, and 0 gives -1.
int BoxDialog::_calculatorHeightBody(float h) const {
    const int steps = h > 0 ? static_cast<int>(std::ceil(h / kStep)) : 0;
    return static_cast<int>(kStep) * steps - 1;
}

// Sizes the body from its content first, then hangs everything else on it. The body is centred on
// the box's origin, so the box grows equally up and down.
void BoxDialog::_sortMessenger() {
    float content = 0;
    if (isEnableProcess())
        content = m_waiting->getContentSize().height;
    else
        content = m_message->getContentSize().height * m_message->getScaleY() + (isEnableEditText() ? 42 : 0);
    // The missing 1 in the rounded height makes this division return exactly the step count. A
    // message drawn 100 high with the 42 of the edit field is 142, which rounds to 209, and 209 /
    // 70 + 1 = 3.98 is cut to 3. Empty content gives -1 / 70 + 1 = 0.98, so no middle piece shows.
    const int steps = static_cast<int>((_calculatorHeightBody(content)) / kStep + 1);
    const engine::Size middle = m_middles.front()->getContentSize();
    m_body->setContentSize(engine::Size(middle.width, (middle.height - 2) * steps));
    const engine::Size body = m_body->getContentSize();
    for (int i = 0; i < kMaxSteps; ++i) {
        WSprite* piece = m_middles[i].get();
        // Stacks the pieces upwards around the body's centre. With pieces 72 high and two steps
        // the body is 140, so the centres lie at 35 - 70 = -35 and 105 - 70 = 35.
        piece->setPosition(middle.width / 2 - body.width / 2,
                           (middle.height - 2) * (i + 0.5f) - body.height / 2);
        piece->setVisible(i < steps);
    }
    // The message moves up by 20 to leave room for the edit field, which sits 35 above the body's
    // lower edge, the middle of the lowest step.
    m_message->setPosition(0, isEnableEditText() ? 20 : 0);
    m_top->setPosition(0, body.height / 2 + m_top->getContentSize().height / 2);
    m_bottom->setPosition(0, -body.height / 2 - m_bottom->getContentSize().height / 2);
    m_edit->setPosition(0, -body.height / 2 + 35);
}

void BoxDialog::_sortIconAndTitle() {
    const engine::Size top = m_top->getContentSize();
    m_title->setPosition(top.width / 2, top.height / 2 + 5);
    const float titleLeft =
        m_title->getPositionX() - m_title->getContentSize().width / 2 * m_title->getScaleX();
    // The icon is anchored at its centre, so a full icon width left of the title, less 5, leaves a
    // gap of half the icon's width less 5.
    m_icon->setPosition(titleLeft - m_icon->getContentSize().width * m_icon->getScaleX() + 5,
                        m_title->getPositionY());
}

void BoxDialog::_sortButton() {
    int shown = 0;
    for (WButtonSprite* button : m_buttons)
        shown += button->isVisible();
    const engine::Size bottom = m_bottom->getContentSize();
    int j = 0;
    for (WButtonSprite* button : m_buttons) {
        if (!button->isVisible())
            continue;
        ++j;
        // Splits the width into one part more than there are buttons: two buttons on a piece 300
        // wide stand at 100 and 200, a single one at 150. Hidden buttons take no place, and the
        // others keep their order.
        button->setPosition(j * bottom.width / (shown + 1),
                            -bottom.height / 2 - button->getContentSize().height / 2 + 15);
    }
}
