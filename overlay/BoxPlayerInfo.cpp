// The player-info box: the profile it is handed, and action buttons set from the record, the
// place it opens in and the viewer's part at the table.
#include "overlay/BoxPlayerInfo.h"

#include "engine/Input.h"
#include "engine/Stage.h"
#include "kit/Avatar.h"
#include "kit/TextFormat.h"
#include "kit/WButtonSprite.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

namespace {

using box_parts::centred;
using box_parts::clickSound;
using box_parts::fontLabel;

const engine::Color3 kYellow(255, 255, 0);
constexpr float kLabelScale = 0.4f;
constexpr float kButtonScale = 0.8f;
constexpr float kButtonTextScale = 0.45f;
// setTextForButton puts this tag on the caption and buttonLabel finds it again by it.
constexpr int kButtonTextTag = 1;
// The press effect of the action buttons (a short bounce).
constexpr int kPressEffect = 2;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// A caption from the text table, left anchored, with its yellow value 5 points to its right.
engine::Label* captionWithValue(engine::Node* parent, const char* key, engine::Vec2 at,
                                engine::Label** caption = nullptr) {
    engine::Label* label = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f));
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setPosition(at);
    parent->addChild(label);
    engine::Label* value = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f));
    value->setColor(kYellow);
    // The content size is unscaled, so it is multiplied by the label scale: a caption 100 wide at
    // x = 10 puts the value at 10 + 40 + 5 = 55. This is worked out once, after the caption has
    // its text, and a later change of the caption does not move the value.
    value->setPosition(at.x + label->getContentSize().width * kLabelScale + 5, at.y);
    parent->addChild(value);
    if (caption)
        *caption = label;
    return value;
}

// Holds for a node anchored at its centre and not scaled, as the picture panel is.
float rightEdge(const engine::Node* node) {
    return node->getPositionX() + node->getContentSize().width / 2;
}

}  // namespace

BoxPlayerInfo* BoxPlayerInfo::create() {
    return engine::makeNode<BoxPlayerInfo>();
}

// The window size is stored before anything else because setVisible uses its width to park the
// hidden box off screen. The layer itself is the dark veil, black at 150 of 255 over the visible
// area.
bool BoxPlayerInfo::init() {
    m_windowSize = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, 150));
    setContentSize(m_windowSize);
    initBox();
    return true;
}

void BoxPlayerInfo::initBox() {
    m_background = centred(WSprite::create("background_bets_box.png"));
    m_background->setPosition(400, 240);
    addChild(m_background);
    const engine::Size box = m_background->getContentSize();
    WSprite* title = centred(WSprite::create("img_txt_4.png"));
    title->setPosition(box.width / 2, box.height - 10 - title->getContentSize().height / 2);
    m_background->addChild(title);
    buildPicturePanel(m_background);
    buildButtons(m_background);

    // While the box shows, nothing behind it takes a touch; its own buttons lie in front.
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // Visibility is checked at each touch, ancestors included, so the listener can stay registered
    // while the box is hidden and lets touches through then.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisibleWithAncestors(); };
    engine::Stage::instance().input().addListener(listener, this);
}

void BoxPlayerInfo::buildPicturePanel(WSprite* background) {
    const engine::Size box = background->getContentSize();
    WSprite* panel = centred(WSprite::create("img_rewarditem_bg_ver.png"));
    const engine::Size size = panel->getContentSize();
    // Puts the panel's left edge 30 points inside the box.
    panel->setPosition(size.width / 2 + 30, box.height / 2 - 20);
    background->addChild(panel);
    m_avatar = Avatar::create();
    m_avatar->setPosition(size.width / 2, size.height / 2);
    panel->addChild(m_avatar);
    m_labelName = fontLabel("", kLabelScale, engine::Vec2(0.5f, 0.5f));
    m_labelName->setPosition(size.width / 2, size.height - 20);
    panel->addChild(m_labelName);
    engine::Label* levelCaption = fontLabel("Level:", kLabelScale, engine::Vec2(0.5f, 0.5f));
    levelCaption->setPosition(size.width / 2 - 10, 20);
    panel->addChild(levelCaption);
    m_labelLevel = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f));
    m_labelLevel->setColor(kYellow);
    // The caption is anchored at its centre, so half its scaled width leads to its right end, and
    // the value starts 5 points after that.
    m_labelLevel->setPosition(
        levelCaption->getPositionX() + levelCaption->getContentSize().width * kLabelScale / 2 + 5, 20);
    panel->addChild(m_labelLevel);

    // Mail: built hidden, and hideElements keeps it so; its fade and touch still follow the place.
    m_buttonMail = centred(WButtonSprite::create("status_mail0.png", ""));
    m_buttonMail->setPosition(rightEdge(panel) + 66, box.height / 2 - 78);
    m_buttonMail->setVisible(false);
    m_buttonMail->setOnTouchFunc([this] { sendMail(); });
    const engine::Size mail = m_buttonMail->getContentSize();
    m_labelMail = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f));
    WXmlReader::getInstance()->setTextOf(m_labelMail, "txt_box_playernfo_mail");
    m_labelMail->setColor(kYellow);
    // The text lies to the right of the envelope picture, outside its bounds. As a child of the
    // button it is hidden and faded together with it.
    m_labelMail->setPosition(mail.width + 10, mail.height / 2);
    m_buttonMail->addChild(m_labelMail);
    background->addChild(m_buttonMail, 10);

    // Each entry names the member that receives the label made in the loop, so another plate needs
    // just one more entry here.
    const struct {
        const char* picture;
        float dy;
        engine::Label** value;
    } kPlates[] = {{"img_balance_xu_bg.png", 7, &m_labelXu}, {"img_balance_chip_bg.png", 50, &m_labelChip}};
    for (const auto& plate : kPlates) {
        WSprite* sprite = centred(WSprite::create(plate.picture));
        const engine::Size plateSize = sprite->getContentSize();
        // The panel's right edge plus a full plate width less 30 gives the centre: a plate 200
        // wide starts 70 points right of the panel.
        sprite->setPosition(rightEdge(panel) + plateSize.width - 30, panel->getPositionY() + plate.dy);
        background->addChild(sprite);
        *plate.value = fontLabel("", kLabelScale, engine::Vec2(0.5f, 0.5f));
        (*plate.value)->setColor(kYellow);
        (*plate.value)->setPosition(plateSize.width / 2 + 10, plateSize.height / 2);
        sprite->addChild(*plate.value);
    }
    buildStatistics(background, panel->getPositionY());
}

// Mirrors the picture panel: the right edge lies 30 points inside the box, at the same height as
// that panel.
void BoxPlayerInfo::buildStatistics(WSprite* background, float panelY) {
    WSprite* panel = centred(WSprite::create("img_blacklayer_boxplayerinfo.png"));
    panel->setPosition(background->getContentSize().width - panel->getContentSize().width / 2 - 30, panelY);
    background->addChild(panel);
    m_labelGames = captionWithValue(panel, "txt_box_playernfo_sum", engine::Vec2(10, 132));
    m_labelWinRate = captionWithValue(panel, "txt_box_playernfo_lose", engine::Vec2(10, 82));
    m_labelRank = captionWithValue(panel, "txt_top_rank", engine::Vec2(10, 32), &m_captionRank);
    // The rank line stays hidden, caption and value alike, though showPlayerInfo goes on filling
    // the value.
    m_captionRank->setVisible(false);
    m_labelRank->setVisible(false);
}

// The factors -1, 0 and 1 place the buttons left, middle and right. The step uses the unscaled
// width: for a button 150 wide the centres are 170 apart, and at scale 0.8 a gap of 50 shows
// between them. With a height of 60 the centre is at 24 + 8 = 32, so the lower edge is 8 above the
// bottom of the box.
void BoxPlayerInfo::buildButtons(WSprite* background) {
    const float middle = background->getContentSize().width / 2;
    const struct {
        const char* picture;
        float dx;
        WButtonSprite** button;
    } kButtons[] = {{"img_btn_1.png", -1, &m_buttonFirst},
                    {"img_btn_3.png", 0, &m_buttonSecond},
                    {"img_btn_3.png", 1, &m_buttonClose}};
    for (const auto& made : kButtons) {
        WButtonSprite* button = centred(WButtonSprite::create(made.picture, ""));
        const engine::Size size = button->getContentSize();
        button->setScale(kButtonScale);
        button->setEffect(kPressEffect, 1.0f);
        // Inside the box, along its bottom edge: hung below it, they lay over the screen's own bar.
        button->setPosition(middle + made.dx * (size.width + 20), (size.height * kButtonScale) / 2 + 8);
        background->addChild(button);
        *made.button = button;
    }
    // The handler reads the action at the moment of the tap, so setAction can change what the
    // button does without setting a new handler.
    m_buttonFirst->setOnTouchFunc([this] { runAction(m_firstAction); });
    m_buttonSecond->setOnTouchFunc([this] { runAction(m_secondAction); });
    setTextForButton(m_buttonClose, text("txt_setting_close"));
    // The key goes on the label, so it must follow setTextForButton, which makes a new one.
    buttonLabel(m_buttonClose)->setTextKey("txt_setting_close");
    m_buttonClose->setOnTouchFunc([this] { closeBox(); });
}

// Replaces the caption by removing every child of the button, so nothing else put on it survives.
// The new label starts without the old one's text key and opacity; setAction restores both. Long
// texts are shrunk to leave 8 points free on either side.
void BoxPlayerInfo::setTextForButton(WButtonSprite* button, const std::string& content) {
    button->removeAllChildren();
    engine::Label* label = fontLabel(content, kButtonTextScale, engine::Vec2(0.5f, 0.5f));
    const engine::Size size = button->getContentSize();
    label->shrinkToFit(size.width - 16);
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label, 0, kButtonTextTag);
}

// Gives null for a null button and for one that has no caption yet.
engine::Label* BoxPlayerInfo::buttonLabel(const WButtonSprite* button) {
    return button ? dynamic_cast<engine::Label*>(button->getChildByTag(kButtonTextTag)) : nullptr;
}

// The sum is taken in 64 bits, as two 32-bit counters can overflow 32. From 1000 games on, the
// last three digits are written apart: 1234567 becomes the formatted 1234 followed by ".567". The
// padding keeps zeros, so 1005 ends in ".005".
std::string BoxPlayerInfo::gamesText(uint32_t wins, uint32_t losses) {
    const uint64_t games = uint64_t(wins) + losses;
    if (games < 1000)
        return WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(games));
    // Two 32-bit counters sum to less than 10^10: the thousands fit the 32-bit formatter.
    return WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(games / 1000)) +
           TextFormat::fill(".%03u", static_cast<unsigned int>(games % 1000));
}

// A player without games gets "0%" instead of a division by zero. Two wins and one loss give
// 66.67, shown as "67%".
std::string BoxPlayerInfo::winRateText(uint32_t wins, uint32_t losses) {
    const uint64_t games = uint64_t(wins) + losses;
    const float rate = games == 0 ? 0.0f : float(wins) / float(games) * 100.0f;
    return TextFormat::fill("%.0f%%", rate);
}

// --- Filling ---

void BoxPlayerInfo::showPlayerInfo(StructPlayerInfo player, bool inLobby, int hostState) {
    // The record is moved in, so everything below reads m_player and no longer the parameter. The
    // method may run again for another player: each call sets the texts, actions and enabled
    // states anew.
    m_player = std::move(player);
    m_userName = m_player.userName;
    // A picture downloaded for the previous player is never taken for this one's.
    m_avatar->getAvatarFacebook()->setimageNameNow("");
    m_avatar->setAvatarId(m_player.avatarId, m_player.facebookId, "");
    m_labelName->setString(m_player.fullName);
    m_labelLevel->setString(std::to_string(m_player.level));
    m_labelGames->setString(gamesText(m_player.winCounter, m_player.loseCounter));
    m_labelWinRate->setString(winRateText(m_player.winCounter, m_player.loseCounter));
    m_labelRank->setString(std::to_string(m_player.vipLevel));
    m_labelXu->setString(WSupport::convertMoneyAndAddText(m_player.balance));
    m_labelChip->setString(WSupport::convertMoneyAndAddText(m_player.goldBalance));
    // Undoes what an earlier player may have disabled. It has to come before setAction, which
    // copies the button's current opacity to the new caption.
    enableButton(m_buttonFirst, true, 255);
    enableButton(m_buttonSecond, true, 255);

    if (!inLobby) {
        enableButton(m_buttonMail, false, kMailAtTableOpacity);
        setAction(m_buttonFirst, Action::AddFriend, "txt_boc_player_info_them_ban");
        // Any value but 0 blocks adding, so both 1 and 2, which the lobby offers to remove under
        // different captions, disable the button here.
        if (m_player.isFriend != 0)
            enableButton(m_buttonFirst, false, kDisabledOpacity);
        // The second button serves both places, so its picture is set on every call; the lobby
        // branch puts the other one back.
        m_buttonSecond->setFrame("img_btn_3.png", "", true);
        setAction(m_buttonSecond, Action::Kick, "txt_boc_player_info_kick");
        // Kicking needs both a host state other than 0 and a player whose isInorceKick is not 1.
        if (m_player.isInorceKick == 1 || hostState == 0)
            enableButton(m_buttonSecond, false, kDisabledOpacity);
    } else {
        enableButton(m_buttonMail, true, 255);
        setAction(m_buttonFirst, Action::Details, "txt_boc_player_info_chi_tiet");
        m_buttonSecond->setFrame("img_btn_1.png", "", true);
        if (m_player.isFriend == 1)
            setAction(m_buttonSecond, Action::RemoveFriend, "txt_boc_player_info_xoa_ban");
        else if (m_player.isFriend == 2)
            setAction(m_buttonSecond, Action::RemoveFriend, "txt_boc_player_info_huy_ket_ban");
        else
            setAction(m_buttonSecond, Action::AddFriend, "txt_boc_player_info_them_ban");
    }

    UserInfo* user = UserInfo::getInstance();
    // Comes last so that it overrides the states chosen above. For the viewer's own profile or in
    // a tournament the second button is off in both places, while the first stays on in the lobby,
    // where it just opens the details.
    if (m_userName == user->getUserName() || user->getIsInTournament()) {
        enableButton(m_buttonSecond, false, kDisabledOpacity);
        if (!inLobby)
            enableButton(m_buttonFirst, false, kDisabledOpacity);
    }
}

// The faded opacity counts only when disabling; enabling gives 255 whatever is passed. The
// children are set one by one so that the caption fades with its button, which means the caption
// must exist before this call.
void BoxPlayerInfo::enableButton(WButtonSprite* button, bool enabled, uint8_t fadedOpacity) {
    const uint8_t opacity = enabled ? 255 : fadedOpacity;
    button->enableTouch(enabled);
    button->setOpacity(opacity);
    for (engine::Node* child : button->getChildren())
        child->setOpacity(opacity);
}

// Meant for the first and second buttons: any other button would overwrite the second one's
// action.
void BoxPlayerInfo::setAction(WButtonSprite* button, Action action, const char* textKey) {
    (button == m_buttonFirst ? m_firstAction : m_secondAction) = action;
    const uint8_t opacity = button->getOpacity();
    setTextForButton(button, text(textKey));
    buttonLabel(button)->setTextKey(textKey);
    buttonLabel(button)->setOpacity(opacity);
}

// --- Actions ---

void BoxPlayerInfo::runAction(Action action) {
    clickSound();
    // Details leaves the box open and needs no user name check. The function is copied before the
    // call, so it stays valid even if the callback sets another one.
    if (action == Action::Details) {
        if (UserAction open = m_goToInfoScene)
            open(m_userName);
        return;
    }
    if (action == Action::None)
        return;
    // The box leaves the screen before anything is sent.
    setVisible(false);
    // Without a user name the box has closed, but no request goes out and no friend change is
    // reported.
    if (m_userName.empty())
        return;
    // Copied because a callback may show another player in this box, which would change m_userName
    // during the call.
    const std::string userName = m_userName;
    // None and Details have returned above, so what remains after the two friend actions is Kick.
    const UserAction request = action == Action::AddFriend      ? m_addFriend
                               : action == Action::RemoveFriend ? m_deleteFriend
                                                                : m_kickPlayer;
    if (request)
        request(userName);
    if (action == Action::Kick)
        return;
    // The listener is told in the same call, right after the request, not when an answer arrives.
    // It runs even when no request function is set.
    if (std::function<void(int)> changed = funcFriendChanged)
        changed(action == Action::AddFriend ? kFriendAdded : kFriendRemoved);
}

// The box stays open, and the callback gets both the user name and the full name.
void BoxPlayerInfo::sendMail() {
    clickSound();
    if (auto send = m_sendMail)
        send(m_userName, m_player.fullName);
}

// --- Showing and hiding ---

void BoxPlayerInfo::setVisible(bool visible) {
    engine::LayerColor::setVisible(visible);
    // A hidden box is also moved one screen width to the right, and showing it brings it back to
    // the origin.
    setPosition(visible ? engine::Vec2() : engine::Vec2(m_windowSize.width, 0));
    // The buttons are null until initBox has run, so an earlier call stops here.
    if (!m_buttonFirst)
        return;
    for (WButtonSprite* button : {m_buttonFirst, m_buttonSecond, m_buttonClose})
        button->setVisible(visible);
}

// Despite the name, true shows the three action buttons and false hides them. The box keeps its
// own visibility and place, and the mail button is hidden either way.
void BoxPlayerInfo::hideElements(bool visible) {
    for (WButtonSprite* button : {m_buttonFirst, m_buttonSecond, m_buttonClose})
        button->setVisible(visible);
    m_buttonMail->setVisible(false);
}

// Closing runs no callback; the record and the actions stay as they were until the next
// showPlayerInfo.
void BoxPlayerInfo::closeBox() {
    clickSound();
    setPosition(engine::Vec2(m_windowSize.width, 0));
    setVisible(false);
}
