// The share box.
#include "account/BoxShareGame.h"

#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WHelper.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"

namespace {
using box_parts::centred;
using box_parts::text;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kYellow(255, 255, 0);
// The field's own placeholder (under the picture) and the hint on the picture: light enough to
// read on the dark field.
const engine::Color3 kPlaceholder(125, 125, 125);
const engine::Color3 kHint(190, 190, 190);
constexpr float kRowScale = 0.4f;
constexpr float kButtonCaptionScale = 0.5f;
constexpr float kShareY = 49;

// The button's own text stays empty and the words come from a child label filled by key, so the
// caption has its own scale of 0.5 and sits at the button's centre.
WButtonSprite* captioned(const char* picture, const char* key) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setEffect(2, 1.0f);
    engine::Label* caption = box_parts::fontLabel("", kButtonCaptionScale, engine::Vec2(0.5f, 0.5f));
    WXmlReader::getInstance()->setTextOf(caption, key);
    caption->setPosition(box_parts::centreOf(button));
    button->addChild(caption);
    return button;
}

// The content size is the size before scaling, so it is multiplied by the node's own scale: a
// label 300 wide at scale 0.4 takes up 120 in the row.
float shownWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

// The first bytes of a link, never ending inside a character.
std::string headOf(const std::string& link, size_t bytes) {
    // The cut never passes the end of the link, so a link shorter than the limit comes back whole.
    size_t end = std::min(bytes, link.size());
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut steps back until the
    // first byte left out starts one. With a limit of 50 and a two-byte character at bytes 49 and
    // 50, the end moves to 49 and that character is dropped whole. At the link's full length there
    // is nothing to split and the loop does not run.
    while (end > 0 && end < link.size() && (static_cast<unsigned char>(link[end]) & 0xC0) == 0x80)
        --end;
    return link.substr(0, end);
}
}  // namespace

// Boxes are to be made here: the constructor leaves the piece pointers null, and showBox and
// closeBox use them without a check, so initBox has to run first.
BoxShareGame* BoxShareGame::createBox() {
    auto* box = new BoxShareGame();
    box->autorelease();
    box->initBox();
    return box;
}

void BoxShareGame::initBox() {
    // Kept in a member because fitShareRow centres the share row on the same width at each
    // showBox.
    m_size = engine::Stage::instance().getVisibleSize();
    const float w = m_size.width;
    const float h = m_size.height;

    WSprite* background = centred(WSprite::create("background_shopscene.png"));
    background->setPosition(w / 2, h / 2);
    addChild(background, 1);

    WButtonSprite* bar = centred(WButtonSprite::create("headerbar_background.png", ""));
    const engine::Size barSize = bar->getContentSize();
    bar->setPosition(w / 2, h - barSize.height / 2);
    addChild(bar, 1);
    WSprite* plate = centred(WSprite::create("img_room_top_center.png"));
    plate->setPosition(barSize.width / 2, barSize.height / 2 + 3);
    bar->addChild(plate, 1);
    WSprite* title = centred(WSprite::create("img_share_game_title.png"));
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2 + 5);
    plate->addChild(title);

    m_close = centred(WButtonSprite::create("btn_main_exit.png", ""));
    m_close->setPosition(m_close->getContentSize().width / 2, bar->getPositionY());
    // The button only tells the owner; the box stays on the screen until closeBox is called.
    m_close->setOnTouchFunc([this] {
        if (funcClose)
            funcClose();
    });
    addChild(m_close, 1);

    WSprite* content = centred(WSprite::create("img_content_share_game.png"));
    content->setPosition(w / 2, content->getContentSize().height / 2 + 3);
    addChild(content, 1);

    // This sprite is made just to measure the picture, so that the field, which has no picture of
    // its own, is as large as the one laid over it.
    const engine::Size field = WSprite::create("editbox_long.png")->getContentSize();
    m_editBox = engine::EditBox::create(field, nullptr);
    m_editBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_editBox->setPosition(334, 373);
    m_editBox->setFont("fonts/arial.ttf", 18);
    m_editBox->setPlaceholderFont("fonts/arial.ttf", 18);
    m_editBox->setMaxLength(kAccountLength);
    m_editBox->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_editBox->setInputMode(engine::EditBox::InputMode::Any);
    m_editBox->setFontColor(kWhite);
    m_editBox->setPlaceHolder(text("txt_login_account_hint"));
    m_editBox->setPlaceholderFontColor(kPlaceholder);
    m_editBox->setDelegate(this);
    m_editBox->setName(kAccountBoxName);
    // Order 0 puts the field beneath the background and the picture, both at order 1, so what the
    // player reads is the label on the picture; editBoxReturn has to copy the typed text there.
    addChild(m_editBox, 0, 1);

    // The picture covers the field's own text: the label on it shows the hint or what was typed.
    m_editPicture = centred(WSprite::create("editbox_long.png"));
    m_editPicture->setPosition(m_editBox->getPosition());
    addChild(m_editPicture, 1);
    m_editLabel = box_parts::fontLabel("", 0.5f, engine::Vec2(0.5f, 0.5f));
    m_editLabel->setColor(kHint);
    WXmlReader::getInstance()->setTextOf(m_editLabel, "txt_insert_share_acc");
    m_editLabel->setPosition(box_parts::centreOf(m_editPicture));
    m_editPicture->addChild(m_editLabel);

    m_ok = captioned("img_btn_1.png", "txt_dialog_ok");
    // With anchors in the middle, the button's centre lies half the field, a gap of 20 and half
    // the button to the right of the field's centre.
    m_ok->setPosition(m_editBox->getPositionX() + field.width / 2 + 20 + m_ok->getContentSize().width / 2,
                      m_editBox->getPositionY());
    m_ok->setOnTouchFunc([this] {
        box_parts::clickSound();
        // The text is taken from the field and not from the label, which holds the hint while
        // nothing is typed. With an empty field the button clicks and does nothing more.
        const std::string typed = m_editBox->getText();
        if (!typed.empty() && m_funcOk)
            m_funcOk(typed);
    });
    addChild(m_ok, 1);

    m_rewardNote = box_parts::fontLabel(TextFormat::fill("(%s)", text("txt_reward_share_game")), kRowScale,
                                        engine::Vec2(0.5f, 0.5f));
    m_rewardNote->setPosition(w / 2, m_editPicture->getPositionY() - 45);
    m_rewardNote->setVisible(false);
    addChild(m_rewardNote, 1);

    m_share = captioned("img_btn_7.png", "txt_share");
    // The x given here, like that of the caption and the link below, is provisional: fitShareRow
    // works out all three at each showBox. The height kShareY stays.
    m_share->setPosition(628, kShareY);
    m_share->setOnTouchFunc([this] { shareLink(); });
    addChild(m_share, 1);

    m_shareCaption = box_parts::fontLabel("", kRowScale, engine::Vec2(0, 0.5f));
    WXmlReader::getInstance()->setTextOf(m_shareCaption, "txt_share_link");
    m_shareCaption->setPosition(164, kShareY);
    addChild(m_shareCaption, 1);
    m_linkLabel = box_parts::fontLabel("", kRowScale, engine::Vec2(0, 0.5f));
    m_linkLabel->setPosition(m_shareCaption->getPositionX() + shownWidth(m_shareCaption), kShareY);
    addChild(m_linkLabel, 1);

    m_linkedLabel = box_parts::fontLabel("", 0.5f, engine::Vec2(0.5f, 0.5f));
    WXmlReader::getInstance()->setTextOf(m_linkedLabel, "txt_account_connect_already");
    m_linkedLabel->setColor(kYellow);
    m_linkedLabel->setPosition(w / 2, 360);
    addChild(m_linkedLabel, 1);

    touchbinding::oneByOne(this, true);
}

// The label is found by its tag and not kept in a member; showBox takes a null answer as the sign
// that it still has to create it.
engine::Label* BoxShareGame::getPercentLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kPercentTag));
}

void BoxShareGame::shareLink() {
    box_parts::clickSound();
    // The stored link is sent, not the label's text, which fitShareRow may have cut down to its
    // head and three dots.
    if (!WHelper::getInstance()->shareFacebook(m_link))
        ToastLayer::getInstance()->push_back(text("txt_platform_not_available"));
}

// The link is read when the button is touched, not when the callback is set, so a link that
// arrives later through showBox is the one handed over. An empty callback leaves the button with
// just its click sound.
void BoxShareGame::setOntouchShareLink(TextCallback fn) {
    m_share->setOnTouchFunc([this, fn = std::move(fn)] {
        box_parts::clickSound();
        if (fn)
            fn(m_link);
    });
}

// Each answer can be fed in separately, as two values mean no change: an empty link keeps the
// stored one and kPercentKept keeps the percent. So a call with state 1, an empty link and 101
// only swaps the entry row for the linked label and lays the share row out again.
void BoxShareGame::showBox(int state, const std::string& link, uint8_t percent) {
    setVisible(true);
    m_share->setVisible(true);
    m_editBox->setVisible(true);
    m_ok->setVisible(true);
    m_linkedLabel->setVisible(false);
    if (!link.empty()) {
        m_link = link;
        m_linkLabel->setString(link);
    }
    // This has to follow the new link text, because the row is laid out from the label's measured
    // width.
    fitShareRow();
    if (state > 0)
        m_rewardNote->setVisible(false);
    if (state == kLinked) {
        m_editBox->setVisible(false);
        m_editPicture->setVisible(false);
        m_ok->setVisible(false);
        m_linkedLabel->setVisible(true);
    }
    engine::Label* percentLabel = getPercentLabel();
    // Created on the first call and found by its tag on later ones, so repeated calls do not stack
    // labels on each other.
    if (!percentLabel) {
        percentLabel = engine::Label::createWithBMFont("font.fnt", "");
        percentLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(percentLabel, 1, kPercentTag);
    }
    percentLabel->setPosition(723, 189);
    percentLabel->setScale(kRowScale);
    percentLabel->setColor(kYellow);
    if (percent != kPercentKept)
        percentLabel->setString(TextFormat::fill("%d%%", static_cast<int>(percent)));
    m_editLabel->setColor(kHint);
    WXmlReader::getInstance()->setTextOf(m_editLabel, "txt_insert_share_acc");
}

// Centres caption, link, a gap of 5 and the button as one group. On a width of 800 with a caption
// of 100, a link of 300 and a button of 120, the total is 525: the caption starts at 137.5, the
// link at 237.5, and the button's centre is at 602.5, which leaves 137.5 free on the right too.
void BoxShareGame::fitShareRow() {
    const float buttonWidth = m_share->getContentSize().width;
    // A lambda and not a stored number, since shortening the link below changes the sum before it
    // is used for centring.
    const auto total = [&] { return shownWidth(m_shareCaption) + shownWidth(m_linkLabel) + 5 + buttonWidth; };
    // The row may come within 5 of each side. The head is cut from the stored link, which itself
    // stays whole for sharing.
    if (total() > m_size.width - 10)
        m_linkLabel->setString(headOf(m_link, kShownLink) + "...");
    const float captionX = m_size.width / 2 - total() / 2;
    m_shareCaption->setPositionX(captionX);
    m_linkLabel->setPositionX(captionX + shownWidth(m_shareCaption));
    // Caption and link are anchored at their left ends but the button in its middle, hence the
    // extra half width.
    m_share->setPositionX(m_linkLabel->getPositionX() + shownWidth(m_linkLabel) + 5 + buttonWidth / 2);
    m_linkLabel->setColor(kYellow);
}

// The stored link, the percent and the callbacks survive closing, so a later showBox with an empty
// link still has one to share.
void BoxShareGame::closeBox() {
    setVisible(false);
    m_editBox->setVisible(false);
    m_ok->setVisible(false);
    m_share->setVisible(false);
}

// Brings the label over the field in line with the field's text once typing ends: the typed name
// in white, or the grey hint again if the field was left empty.
void BoxShareGame::editBoxReturn(engine::EditBox* box) {
    if (box->getText().empty()) {
        m_editLabel->setColor(kHint);
        WXmlReader::getInstance()->setTextOf(m_editLabel, "txt_insert_share_acc");
        return;
    }
    m_editPicture->setVisible(true);
    m_editLabel->setString(box->getText());
    m_editLabel->setColor(kWhite);
}
