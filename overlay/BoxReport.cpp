// The report box: six player slots, two reasons, and the checks before the choice is handed over.
#include "overlay/BoxReport.h"

#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Utf8.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::clickSound;
using box_parts::text;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kYellow(255, 255, 0);
// Two rows of three columns give the six slots, filled row by row: slots 0 to 2 at height 315,
// slots 3 to 5 at 235. showBox indexes the slots up to kSlots without a bounds test, so rows times
// columns must not fall below it.
constexpr float kSlotRows[] = {315, 235};
constexpr float kSlotColumns[] = {90, 320, 550};
constexpr float kAvatarScale = 0.6f;
constexpr float kLabelScale = 0.4f;
constexpr int kPlaceholderAvatars = 5;

engine::Label* fontLabel(const std::string& content) {
    engine::Label* label = centred(engine::Label::createWithBMFont("font.fnt", content));
    label->setScale(kLabelScale);
    return label;
}

// Most callers use the result without a null test, so the tagged children made in initBox,
// addReason and addBottomButton have to stay in place.
engine::Node* child(const engine::Node* node, int tag) {
    return node->getChildByTag(tag);
}
}  // namespace

BoxReport* BoxReport::create() {
    return engine::makeNode<BoxReport>();
}

bool BoxReport::init() {
    if (!engine::LayerColor::init())
        return false;
    m_windowSize = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, 200));
    setContentSize(m_windowSize);
    // Comes after m_windowSize is set, because the background is centred with it.
    initBox();
    return true;
}

// The cut counts UTF-8 characters, so it never splits an accented letter. A name shorter than
// kCutFrom stays whole; one of exactly kCutFrom characters already loses its last and gains the
// dots.
std::string BoxReport::cutUserName(const std::string& name) {
    if (engine::utf8::length(name) < kCutFrom)
        return name;
    return engine::utf8::prefix(name, kCutFrom - 1) + "...";
}

// Slots and reasons are children of the box itself and lie above the background through their
// order of 1; the two bottom buttons are children of the background and are placed in its
// coordinates. The avatar, name and checkbox lists grow together, so one index means the same slot
// in all three.
void BoxReport::initBox() {
    m_background = centred(WSprite::create("img_background_report.png"));
    m_background->setPosition(m_windowSize.width / 2, m_windowSize.height / 2);
    addChild(m_background);

    for (float y : kSlotRows) {
        for (float x : kSlotColumns) {
            Avatar* avatar = Avatar::create();
            // A random picture stands in until showBox gives the slot a player's avatar. Every
            // slot starts hidden.
            avatar->getAvatar()->setFrame(
                TextFormat::fill("img_avatar_%d.png", engine::Random::nextInt(0, kPlaceholderAvatars - 1)));
            avatar->setScale(kAvatarScale);
            avatar->setPosition(x, y);
            avatar->setVisible(false);
            addChild(avatar, 1);
            m_avatars.push_back(avatar);

            engine::Label* name = engine::Label::createWithBMFont("font.fnt", "Pemrol");
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setScale(kLabelScale);
            // Left-anchored, so names of any length start at the same place beside the avatar: 91
            // * 0.6 - 15 = 39.6 to the right of its centre, or 129.6 in the first column.
            name->setPosition(x + 91 * kAvatarScale - 15, y);
            name->setVisible(false);
            addChild(name, 1);
            m_names.push_back(name);

            WButtonSprite* box = centred(WButtonSprite::create("img_cbox_bg.png", ""));
            box->setPosition(x + 150, y);
            // The tag is the checkbox's state, 0 off and 1 on. btnCheckboxClicked flips it and
            // btnReportClicked reads it; the tick only shows it.
            box->setTag(0);
            box->setVisible(false);
            WSprite* tick = centred(WSprite::create("img_cbox_tick.png"));
            tick->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
            tick->setVisible(false);
            box->addChild(tick, 1, kCheckTickTag);
            // The raw pointers are captured by value. Both nodes are children of this box, and the
            // name goes along because its colour follows the tick.
            box->setOnTouchFunc([this, box, name] { btnCheckboxClicked(box, name); });
            addChild(box, 1);
            m_checkBoxes.push_back(box);
        }
    }

    m_firstReason = addReason(200, "txt_boxreport_baodanhcap");
    m_secondReason = addReason(600, "txt_boxreport_baophagame");

    m_reportButton = addBottomButton("img_btn_2.png", "txt_boxreport_report", -70);
    m_reportButton->setOnTouchFunc([this] { btnReportClicked(); });
    m_closeButton = addBottomButton("img_btn_1.png", "txt_setting_close", 70);
    m_closeButton->setOnTouchFunc([this] { btnIgnoreClicked(); });

    touchbinding::oneByOne(this, true);
}

// Builds a reason that can be ticked. Unlike the checkboxes it keeps its state in the visibility
// of the tick, which ticked reads.
WButtonSprite* BoxReport::addReason(float x, const std::string& key) {
    WButtonSprite* button = centred(WButtonSprite::create("img_boxreport_bao.png", ""));
    button->setPosition(x, 135);
    const engine::Size size = button->getContentSize();
    engine::Label* label = fontLabel(text(key));
    // Moved 20 to the left of the centre, which leaves room for the tick at the right edge.
    label->setPosition(size.width / 2 - 20, size.height / 2);
    button->addChild(label, 1, kLabelTag);
    WSprite* tick = centred(WSprite::create("img_cbox_tick.png"));
    tick->setPosition(size.width - tick->getContentSize().width / 2, size.height / 2);
    tick->setVisible(false);
    button->addChild(tick, 1, kReasonTickTag);
    button->setOnTouchFunc([this, button] { btnBaoClicked(button); });
    addChild(button, 1);
    return button;
}

WButtonSprite* BoxReport::addBottomButton(const std::string& picture, const std::string& key, float dx) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setEffect(2, 1.0f);
    const engine::Size size = button->getContentSize();
    // A negative height puts the button below the background's lower edge. One 60 high is centred
    // at -35, which leaves a gap of 5.
    button->setPosition(m_background->getContentSize().width / 2 + dx, -size.height / 2 - 5);
    engine::Label* label = fontLabel(text(key));
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label, 1, kLabelTag);
    m_background->addChild(button);
    m_buttons.push_back(button);
    return button;
}

// Leaves the box with a close button alone, in another picture. The caption is set only if the
// button still has a label under its tag. showBox doesn't touch either button, so this outlasts
// the next showing.
void BoxReport::hideButton() {
    m_reportButton->setVisible(false);
    m_closeButton->setFrame("img_btn_3.png", "", true);
    if (auto* label = dynamic_cast<engine::Label*>(child(m_closeButton, kLabelTag)))
        label->setString(text("txt_setting_close"));
}

// First puts every slot and both reasons back to their blank state, then fills one slot per
// player, so nothing ticked earlier carries over. Slots without a player stay hidden, and players
// beyond kSlots are left out. The box's own visibility is left to the caller.
void BoxReport::showBox(std::vector<StructTaLaPlayer> players) {
    m_players = std::move(players);
    for (int i = 0; i < kSlots; ++i) {
        WButtonSprite* box = m_checkBoxes[static_cast<size_t>(i)];
        // Undoes the unregisterTouch below: the slot that held the viewer last time may hold
        // somebody else now.
        box->registerTouch();
        box->setVisible(false);
        box->setTag(0);
        child(box, kCheckTickTag)->setVisible(false);
        box->setOpacity(255);
        engine::Label* name = m_names[static_cast<size_t>(i)];
        name->setOpacity(255);
        name->setVisible(false);
        name->setColor(kWhite);
        Avatar* avatar = m_avatars[static_cast<size_t>(i)];
        avatar->setOpacity(255);
        avatar->setVisible(false);
    }
    for (WButtonSprite* reason : {m_firstReason, m_secondReason}) {
        child(reason, kLabelTag)->setColor(kWhite);
        child(reason, kReasonTickTag)->setVisible(false);
    }
    const std::string self = UserInfo::getInstance()->getUserName();
    for (size_t i = 0; i < m_players.size() && i < static_cast<size_t>(kSlots); ++i) {
        const StructTaLaPlayer& player = m_players[i];
        Avatar* avatar = m_avatars[i];
        avatar->setAvatarId(player.avatarId, player.facebookId, "");
        engine::Label* name = m_names[i];
        // The label shows the shortened full name, while the comparison with the viewer and the
        // report both use the user name.
        name->setString(cutUserName(player.fullName));
        WButtonSprite* box = m_checkBoxes[i];
        avatar->setVisible(true);
        name->setVisible(true);
        box->setVisible(true);
        if (player.userName == self) {
            // Nobody reports themselves.
            box->setOpacity(kDimmed);
            name->setOpacity(kDimmed);
            avatar->setOpacity(kDimmed);
            // Without touches the tag keeps the 0 from the reset above, so btnReportClicked passes
            // over this slot.
            box->unregisterTouch();
        }
    }
}

// Tag, tick and name colour change together. From tag 0 a tap gives tag 1, a visible tick and a
// yellow name; the next tap reverses all three.
void BoxReport::btnCheckboxClicked(WButtonSprite* checkBox, engine::Label* label) {
    const bool on = checkBox->getTag() == 0;
    checkBox->setTag(on ? 1 : 0);
    child(checkBox, kCheckTickTag)->setVisible(on);
    label->setColor(on ? kYellow : kWhite);
}

// Each reason toggles by itself and leaves the other alone, so both can be ticked at once.
void BoxReport::btnBaoClicked(WButtonSprite* button) {
    const bool on = !ticked(button);
    child(button, kReasonTickTag)->setVisible(on);
    child(button, kLabelTag)->setColor(on ? kYellow : kWhite);
}

bool BoxReport::ticked(const WButtonSprite* reason) {
    return child(reason, kReasonTickTag)->isVisible();
}

void BoxReport::btnReportClicked() {
    clickSound();
    std::string names;
    // Slot i still belongs to m_players[i], as showBox laid them out. Each name is followed by a
    // semicolon, the last one too: ticking "an" and "binh" gives "an;binh;".
    for (size_t i = 0; i < m_players.size() && i < static_cast<size_t>(kSlots); ++i) {
        if (m_checkBoxes[i]->getTag() == 1)
            names += m_players[i].userName + ";";
    }
    // The player check comes before the reason check, so with nothing chosen the player is asked
    // for names first. Both refusals keep the ticks.
    if (names.empty()) {
        ToastLayer::getInstance()->push_back(text("txt_boxreport_choose_player"));
        return;
    }
    const bool first = ticked(m_firstReason);
    const bool second = ticked(m_secondReason);
    if (!first && !second) {
        ToastLayer::getInstance()->push_back(text("txt_boxreport_choose_type"));
        return;
    }
    // 0 is the first reason alone, 1 the second alone and 2 both; neither was turned away above.
    const int reason = first && second ? 2 : (first ? 0 : 1);
    // Calls a copy, so the callback may replace m_funcReport while it runs. The box doesn't hide
    // itself afterwards, and its ticks stay until the next showBox.
    if (std::function<void(std::string, int)> fn = m_funcReport)
        fn(names, reason);
}

// The box doesn't close itself: it calls a copy of m_funcClose, and without one the button only
// makes its sound.
void BoxReport::btnIgnoreClicked() {
    clickSound();
    if (std::function<void()> fn = m_funcClose)
        fn();
}

// A hidden box declines the touch, which leaves it to other listeners.
bool BoxReport::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}
