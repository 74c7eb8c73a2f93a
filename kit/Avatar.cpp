// The player picture.
#include "kit/Avatar.h"

#include "kit/AvatarManager.h"
#include "kit/TextFormat.h"

namespace {
// The grey tint while the picture is pressed.
constexpr int kPressTint = 7;
const engine::Color3 kNameColour(255, 0, 255);
// Both pictures are centred on the avatar's origin, as the clip rectangle is.
const engine::Vec2 kCentre(0.5f, 0.5f);
}  // namespace

// The name is hidden after init() has run, because showInfor() uses the label that init() makes.
Avatar* Avatar::create() {
    Avatar* avatar = engine::makeNode<Avatar>();
    if (avatar)
        avatar->showInfor(false);
    return avatar;
}

bool Avatar::init() {
    if (!engine::Node::init())
        return false;
    const float w = m_avatarSize.width;
    const float h = m_avatarSize.height;
    // With the 91 x 69 rectangle the clip starts at (-45.5, -34.5), which puts its middle on the
    // avatar's origin.
    WNodeCutted* clip = WNodeCutted::create(engine::Rect(-w / 2, -h / 2, w, h));
    addChild(clip);

    m_avatar = WButtonSprite::create("img_avatar_0.png", "");
    m_avatar->setAnchorPoint(kCentre);
    m_avatar->setContentSize(m_avatarSize);
    m_avatar->enableTouch(false);
    m_avatar->setEffect(kPressTint, 1.0f);
    // The callback is looked up at the moment of the tap, so it may be set or replaced after
    // init(); while none is set a tap does nothing.
    m_avatar->setOnTouchFunc([this] {
        if (m_funcShowInfo)
            m_funcShowInfo();
    });
    clip->addChild(m_avatar);

    m_avatarFacebook = WSprite::create();
    m_avatarFacebook->setAnchorPoint(kCentre);
    // Order -1 keeps the downloaded picture behind the button inside the clip.
    clip->addChild(m_avatarFacebook, -1);

    m_vip = WSprite::create("ico_vip1.png");
    m_vip->setScale(0.5f);
    m_vip->setAnchorPoint(engine::Vec2(0.45f, 0));
    m_vip->setPosition(engine::Vec2(0, -h));
    m_vip->setVisible(false);
    addChild(m_vip);

    m_name = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Left, 0);
    m_name->setScale(0.6f);
    // The anchor is the label's top middle, so the text hangs down from y = -34.5 - 7 = -41.5,
    // just under the picture.
    m_name->setPosition(engine::Vec2(0, -h / 2 - 7));
    m_name->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_name->setColor(kNameColour);
    addChild(m_name);
    return true;
}

Avatar::~Avatar() {
    m_avatar = nullptr;
    m_avatarFacebook = nullptr;
    // The manager keeps raw pointers to waiting avatars and matches them by address, so its
    // entries for this one must go before the memory can be reused.
    AvatarManager::getInstance()->erase(this);
}

void Avatar::setAvatarId(int avatarNumber, std::string socialId, std::string extra) {
    AvatarManager::getInstance()->push_back(this, avatarNumber, std::move(socialId), std::move(extra));
}

void Avatar::setVipLevel(int level) {
    if (level > 0) {
        // Level 3 picks "ico_vip3.png".
        m_vip->setFrame(TextFormat::fill("ico_vip%d.png", level));
        m_vip->setVisible(true);
    } else {
        m_vip->setVisible(false);
    }
}

void Avatar::showVip(bool show) {
    m_vip->setVisible(show);
}

void Avatar::showInfor(bool show) {
    m_name->setVisible(show);
}

void Avatar::setName(const std::string& name) {
    m_name->setString(name);
}

std::string Avatar::getName() const {
    return m_name->getString();
}

void Avatar::setOpacity(uint8_t opacity) {
    m_avatar->setOpacity(opacity);
    m_avatarFacebook->setOpacity(opacity);
}

void Avatar::enableTouch(bool enabled) {
    m_avatar->enableTouch(enabled);
}

void Avatar::resetPostionNameAndVipIcon() {
    m_name->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_name->setScale(0.5f);
    // The anchor is now the middle of the left edge, so the name starts at (45.5 + 15, 34.5 - 15)
    // = (60.5, 19.5) and grows to the right.
    m_name->setPosition(engine::Vec2(m_avatarSize.width / 2 + 15, m_avatarSize.height / 2 - 15));
}

void Avatar::enableStroke() {
    // Each call adds another ring; order -1 puts it behind the clip and the name.
    WSprite* ring = WSprite::create("img_main_stroke_avatar.png");
    ring->setAnchorPoint(kCentre);
    ring->setPositionY(0);
    ring->setScale(1.1f);
    addChild(ring, -1);
}

void Avatar::setLevel(int) {}

void Avatar::setAvatarScale(float) {}
