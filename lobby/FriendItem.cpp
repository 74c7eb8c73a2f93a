// The friends screen's row.
#include "lobby/FriendItem.h"

#include "engine/ActionInterval.h"
#include "kit/Avatar.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"

namespace {
constexpr const char* kClick = "snd_button_clicked.mp3";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kLabelScale = 0.4f;
constexpr float kAvatarScale = 45.0f / 59.0f;
constexpr float kButtonScale = 0.7f;
// Where the money boxes stand on the list tab and on the search tab.
constexpr float kBoxOneX = 380;
constexpr float kBoxTwoX = 460;
// On the search tab the hidden second box stands closer to the first one, at 420 instead of 460.
constexpr float kBoxTwoSearchX = 420;

// Makes a label without a parent: the caller positions it and adds it. The anchor decides how it
// grows: a name or an amount hangs on its left middle and grows to the right, a button caption
// stays centred.
engine::Label* label(const std::string& text, const engine::Vec2& anchor) {
    engine::Label* made = engine::Label::createWithBMFont("font.fnt", text);
    made->setAnchorPoint(anchor);
    made->setScale(kLabelScale);
    return made;
}

WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}
}  // namespace

FriendItem* FriendItem::create() {
    return engine::makeNode<FriendItem>();
}

bool FriendItem::init() {
    if (!WSprite::init())
        return false;
    // The background comes first, because the row takes its size from this picture and the height
    // read below centres the children.
    setFrame("img_lucky_item_bg.png", true);
    setAnchorPoint(kCentre);
    enableOpacity(true);
    registerTouch();
    enableSwallow(false);
    // The name is read at the moment of the tap, so the user name may be set after init.
    setOnTouchFunc([this] {
        if (funcShowInfo)
            funcShowInfo(m_userName);
    });
    const float h = getContentSize().height;

    m_avatar = Avatar::create();
    m_avatar->setPosition(40, h / 2);
    m_avatar->setScale(kAvatarScale);
    addChild(m_avatar);

    m_name = label("", kLeftMiddle);
    m_name->setPosition(90, h - 15);
    addChild(m_name);
    engine::Label* levelCaption = label("", kLeftMiddle);
    WXmlReader::getInstance()->setTextOf(levelCaption, "txt_avatar_level");
    levelCaption->setPosition(90, 15);
    addChild(levelCaption);
    m_levelValue = label("0", kLeftMiddle);
    m_levelValue->setColor(kYellow);
    // The caption's content size is unscaled, so its width is multiplied by its scale. A caption
    // 100 wide at 0.4 takes 40 points, which puts the number at 90 + 40 + 5 = 135. The caption's
    // text must be set before this line.
    m_levelValue->setPosition(90 + levelCaption->getContentSize().width * levelCaption->getScale() + 5, 15);
    addChild(m_levelValue);

    // Builds a box with its amount inside and returns the box. The label goes out through the
    // reference, so one call fills both members. The label's height comes from the box, since it
    // is the box's child.
    const auto moneyBox = [this, h](const char* picture, float x, engine::Label*& amount) {
        WSprite* box = centred(picture);
        box->setPosition(x, h / 2);
        amount = label("0", kLeftMiddle);
        amount->setColor(kYellow);
        amount->setPosition(45, box->getContentSize().height / 2);
        box->addChild(amount);
        addChild(box);
        return box;
    };
    m_moneyBox1 = moneyBox("img_friend_moneybg_1.png", kBoxOneX, m_moneyLabel1);
    // The coin balance is kept but never shown.
    m_moneyBox2 = moneyBox("img_friend_moneybg_2.png", kBoxTwoX, m_moneyLabel2);
    m_moneyBox2->setVisible(false);
    m_moneyLabel2->setVisible(false);

    m_marker = centred(kOfflinePicture);
    m_marker->setPosition(570, h / 2);
    addChild(m_marker);

    // The buttons start hidden and without a touch handler; _layout shows them and binds their
    // handlers when the row is a waiting request. The accept button shares its x with the first
    // money box, so the two must not show together.
    const auto answerButton = [this, h](const char* picture, float x, const char* captionKey) {
        WButtonSprite* button = WButtonSprite::create(picture, "");
        button->setAnchorPoint(kCentre);
        button->setPosition(x, h / 2);
        button->setScale(kButtonScale);
        button->setEffect(7, 1.0f);
        button->setVisible(false);
        engine::Label* caption = label("", kCentre);
        WXmlReader::getInstance()->setTextOf(caption, captionKey);
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption);
        addChild(button);
        return button;
    };
    m_accept = answerButton("img_btn_1.png", kBoxOneX, "txt_friend_add_friend_ok");
    m_decline = answerButton("img_btn_3.png", 520, "txt_friend_add_friend_cancel");
    return true;
}

void FriendItem::setFullName(const std::string& fullName) {
    m_name->setString(fullName);
}

void FriendItem::setAvatarID(int avatarId, std::string socialId) {
    m_avatar->setAvatarId(avatarId, std::move(socialId), "");
}

void FriendItem::setLevel(int level) {
    m_levelValue->setString(std::to_string(level));
}

void FriendItem::setGoldMoney(uint32_t amount) {
    m_moneyLabel1->setString(WSupport::convertMoneyAndAddText(amount));
}

void FriendItem::setFreeMoney(uint32_t amount) {
    m_moneyLabel2->setString(WSupport::convertMoneyAndAddText(amount));
}

// Each of the two status setters lays out the whole row again, so their order does not matter. If
// the online state comes first on the list tab, the friend state is still 0 and the buttons show
// until setStatusFriend(1) replaces them.
void FriendItem::setStatusOnline(uint8_t online) {
    m_online = online;
    _layout();
}

void FriendItem::setStatusFriend(uint8_t state) {
    m_friendState = state;
    _layout();
}

// A state of 1 is online; any other value gives the offline picture.
void FriendItem::_showMarker() {
    m_marker->setFrame(m_online == 1 ? kOnlinePicture : kOfflinePicture, true);
}

// Chooses between the request look and the normal look from the tab and the friend state. The
// slides are stopped first, because a running move would overwrite the positions set here.
void FriendItem::_layout() {
    const float h = getContentSize().height;
    m_moneyBox1->stopAllActions();
    m_moneyBox2->stopAllActions();
    // The friend state counts on the list tab alone: a search result with state 0 gets the normal
    // look.
    if (m_tabNow == kTabList && m_friendState != 1) {
        // A request that waits for an answer.
        m_moneyBox1->setVisible(false);
        m_marker->setVisible(false);
        m_accept->setVisible(true);
        m_decline->setVisible(true);
        // The boxes are parked beyond the row's right edge, where the slide in _accept starts. In
        // a row 600 wide they wait at 800 and then travel to 380 and 460.
        m_moneyBox1->setPosition(getContentSize().width + 200, h / 2);
        m_moneyBox2->setPosition(getContentSize().width + 200, h / 2);
        m_accept->setOnTouchFunc([this] { _accept(); });
        m_decline->setOnTouchFunc([this] { _decline(); });
        return;
    }
    _showMarker();
    m_moneyBox1->setVisible(true);
    m_marker->setVisible(true);
    m_accept->setVisible(false);
    m_decline->setVisible(false);
    m_moneyBox1->setPosition(kBoxOneX, h / 2);
    m_moneyBox2->setPosition(m_tabNow == kTabList ? kBoxTwoX : kBoxTwoSearchX, h / 2);
}

// Gives the row its normal look at once, without waiting for the server, and then tells the owner.
void FriendItem::_accept() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    const float h = getContentSize().height;
    m_accept->setVisible(false);
    m_decline->setVisible(false);
    m_marker->setVisible(true);
    m_moneyBox1->setVisible(true);
    m_moneyBox1->stopAllActions();
    m_moneyBox2->stopAllActions();
    m_moneyBox1->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(kBoxOneX, h / 2)));
    m_moneyBox2->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(kBoxTwoX, h / 2)));
    _showMarker();
    // The callback is copied before the call, so it stays alive even if the owner replaces it
    // meanwhile.
    if (auto answer = funcAnswer)
        answer(m_userName, 1);
}

// Blanks the row down to picture, name and level. The owner then slides the row out, so nothing is
// laid out anew here.
void FriendItem::_decline() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    m_accept->setVisible(false);
    m_decline->setVisible(false);
    m_marker->setVisible(false);
    m_moneyBox1->setVisible(false);
    m_moneyBox2->setVisible(false);
    m_marker->setFrame(kOfflinePicture, true);
    if (auto answer = funcAnswer)
        answer(m_userName, 0);
}
