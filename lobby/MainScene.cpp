// The lobby's home screen.
#include "lobby/MainScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/ChatColour.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

namespace {
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr const char* kBadge = "notifi_mail.png";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kCaptionScale = 0.4f;
// The bottom bar's friends and mail buttons.
constexpr float kFriendsX = 70;
// The event button is centred between this x and kFriendsX: (70 + 192) / 2 = 131. Moving either
// button moves it too.
constexpr float kMailX = 192;
// Both badge builders shrink a label further when this scale would still leave it wider than the
// badge.
constexpr float kBadgeLabelScale = 0.3f;
constexpr float kBadgeScale = 0.85f;
// The shop button's frames.
constexpr int kShopFrames = 4;
constexpr float kShopFrameSeconds = 0.1f;
// The game area, and where the strip stands with the chat box closed and open.
const engine::Rect kAreaWide(0, 0, 800, 320);
// With the strip moved 200 to the right, this width ends at x = 790, so it still fits the 800 that
// the wide area covers.
const engine::Rect kAreaNarrow(0, 0, 590, 320);
const engine::Vec2 kAreaAtWide(0, 68);
const engine::Vec2 kAreaAtNarrow(200, 68);
constexpr unsigned int kJackpotRequest = 215;
constexpr unsigned int kFanpageRequest = 227;

WSprite* centredSprite(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

// The elastic curve swings past the target before it settles on `to`. showHideBoxChat compares
// resting positions exactly, so a replacement has to end on `to` itself as well.
engine::Action* elasticMove(const engine::Vec2& to) {
    return engine::Ease::create(engine::MoveTo::create(MainScene::kSlideSeconds, to),
                                engine::Easing::ElasticOut, 1.0f);
}
}  // namespace

MainScene* MainScene::scene() {
    return engine::makeNode<MainScene>();
}

// The order of steps matters here: the bars, the game area and the chat box must exist before
// anything that measures, fills or updates them. Returns false, with nothing built, when the base
// scene fails to initialise.
bool MainScene::init() {
    if (!WScene::init())
        return false;
    registerTouch(true);
    const engine::Size& size = getVisibleSize();
    if (engine::Node* mini = TopLayer::getInstance()->getMiniHomeIcon())
        mini->setVisible(true);
    WSprite* background = centredSprite("background_shopscene.png");
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    // The top bar goes first because _buildBottomBar reads its height to place the event button.
    _buildTopBar();
    _buildBottomBar();
    // The strip starts at full width because the chat box below starts closed.
    m_gameArea = WNodeCutted::create(kAreaWide);
    // On an 800 x 480 view this gives (0, 68), the same place as kAreaAtWide, to which the strip
    // returns when the chat box closes.
    m_gameArea->setPosition(size.width / 2 - 400, size.height / 2 - 172);
    addChild(m_gameArea);
    m_boxChat = BoxChatRoomscene::create();
    // With a centred anchor, x = -width / 2 puts the box's right edge on the screen's left edge.
    // That is the closed position showHideBoxChat recognises; a start at any other x, apart from
    // the open one, would make it ignore every toggle.
    m_boxChat->setAnchorPoint(kCentre);
    // 20 lower than half the height: higher, the handle's badge lay over the exit caption.
    m_boxChat->setPosition(-m_boxChat->getContentSize().width / 2, size.height / 2 - 25);
    m_boxChat->setFuncMoveCallBack([this] { showHideBoxChat(); });
    // Depth 5 keeps the chat box above both bars, which are at depth 1, when it slides in.
    addChild(m_boxChat, 5);
    // The overlay's chat is the lobby's again (a table switched it to table chat), and empty.
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    chat->resetChatBackground(true);
    chat->setIsChatInGame(false);
    chat->clearEmo();
    chat->clearChat();
    _initGameStrip(m_gameArea);
    // Asks for the jackpots at once; the timer below repeats the request every kJackpotSeconds.
    _sendToken(kJackpotRequest);
    schedule(
        "jackpots", [this](float) { _sendToken(kJackpotRequest); }, kJackpotSeconds);
    MpClientManager::getInstance()->connect(configuration::Config::getHostIp(),
                                            configuration::Config::getHostPort(), false);
    _sendToken(kFanpageRequest);
    // update() uses m_avatar without a null check, so updates are switched on after the top bar is
    // built.
    scheduleUpdate();
    return true;
}

// Children are placed in the bar's own coordinates, not the screen's. The exit button comes first
// because its height on the bar is reused by the settings button, and the leader button takes its
// own from there.
void MainScene::_buildTopBar() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    m_topBar = centredSprite("img_underlinebg_top.png");
    m_topBar->setPosition(size.width / 2, size.height - 70);
    addChild(m_topBar, 1);
    const engine::Size bar = m_topBar->getContentSize();

    // The button's own click is off because onKeyBack plays the sound itself; with true it would
    // sound twice.
    m_exitButton = _addButton(
        m_topBar, "btn_main_exit.png", engine::Vec2(50, 0), 2, "txt_main_btn_out", [this] { onKeyBack(); },
        false, 1);
    // The y depends on the picture's height, known only once the button exists. The top edge ends
    // up at y = 65: a picture 50 high is centred at 40.
    m_exitButton->setPositionY(65 - m_exitButton->getContentSize().height / 2);

    m_avatar = Avatar::create();
    m_avatar->setScale(0.7f);
    m_avatar->setPosition(110, bar.height / 2 + 37);
    m_avatar->setName(user->getFullName());
    m_avatar->setVipLevel(user->getVipLevel());
    m_avatar->setAvatarId(user->getAvatar(), user->getLoginFacebook() ? user->getFacebookId() : std::string(),
                          "");
    m_avatar->showInfor(true);
    m_avatar->enableTouch(true);
    // The user name is read when the avatar is touched, not when the bar is built, so the callback
    // gets the current one.
    m_avatar->setFuncShowInfo([this] {
        _click();
        if (m_FuncGoToInfoScene)
            m_FuncGoToInfoScene(kScenePlayerInfo, 0, UserInfo::getInstance()->getUserName());
    });
    m_topBar->addChild(m_avatar, 1);
    m_avatar->resetPostionNameAndVipIcon();

    m_levelLabel = engine::Label::createWithBMFont("font.fnt", "Level: " + std::to_string(user->getLevel()));
    // The left edge is the fixed point, so a longer level number grows to the right, away from the
    // avatar.
    m_levelLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_levelLabel->setScale(0.4f);
    m_levelLabel->setColor(engine::Color3(255, 255, 255));
    m_levelLabel->setPosition(m_avatar->getPositionX() + m_avatar->getContentSize().width / 2 - 3,
                              m_avatar->getPositionY() - 15);
    m_topBar->addChild(m_levelLabel);

    // The top-up buttons play no click of their own.
    m_balances.build(m_topBar, size.width, [this](int tab) {
        if (m_FuncChargeShow)
            m_FuncChargeShow(tab);
    });
    // Passes the current balances to m_balances, so it has to come after the build call above.
    reloadMoney();

    m_settingsButton = _addButton(
        m_topBar, "btn_main_setting.png", engine::Vec2(776, m_exitButton->getPositionY()), 2,
        "txt_main_btn_setting",
        [this] {
            if (m_funcSettingShow)
                m_funcSettingShow();
        },
        true, 2);
    // _addButton does not return the caption, so it is found as the label among the button's
    // children. It is narrowed to kSettingsCaptionWidth because this button stands close to the
    // bar's right end.
    for (engine::Node* child : m_settingsButton->getChildren())
        if (auto* caption = dynamic_cast<engine::Label*>(child))
            caption->shrinkToFit(kSettingsCaptionWidth);
    _addButton(m_topBar, "btn_main_leader.png", engine::Vec2(700, m_settingsButton->getPositionY()), 2,
               "txt_main_btn_top", [this] {
                   if (m_funcTopShow)
                       m_funcTopShow();
               });
}

void MainScene::_buildBottomBar() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    m_bottomBar = centredSprite("img_underlinebg_bottom.png");
    // Half the bar's height as the centre puts its lower edge exactly on the bottom of the screen.
    m_bottomBar->setPosition(size.width / 2, m_bottomBar->getContentSize().height / 2);
    addChild(m_bottomBar, 1);
    const float half = m_bottomBar->getContentSize().height / 2;
    const float mailY = half + 7;

    _addButton(m_bottomBar, "btn_main_friend.png", engine::Vec2(kFriendsX, mailY), 0, "txt_main_btn_friend",
               [this] {
                   if (m_FuncFriendShow)
                       m_FuncFriendShow();
               });

    // The event button lets the touch go on and takes it even while faded.
    m_eventButton = centredSprite("btn_main_event_0.png");
    m_eventButton->setTag(kEventButtonTag);
    // Midway between the friends and mail buttons: at an eighth of the width it covered the
    // friends caption.
    m_eventButton->setPosition((kFriendsX + kMailX) / 2, m_topBar->getContentSize().height / 2 - 27);
    WSprite* giftBox = centredSprite("spr_animate_giftbox.png");
    giftBox->setPosition(m_eventButton->getContentSize().width / 2,
                         m_eventButton->getContentSize().height / 2);
    m_eventButton->addChild(giftBox);
    m_eventButton->registerTouch();
    m_eventButton->enableSwallow(false);
    m_eventButton->enableOpacity(true);
    // This sprite is not made by _addButton, so the handler has to play the click itself.
    m_eventButton->setOnTouchFunc([this] {
        _click();
        if (m_FuncEventShow)
            m_FuncEventShow();
    });
    // The badge appears only for status 1, and its text is a fixed \"1\", not a count of events.
    if (user->getEventStatus() == 1) {
        const engine::Size button = m_eventButton->getContentSize();
        _addBadge(m_eventButton, kBadgeTag, 1.0f, engine::Vec2(button.width - 10, button.height - 10), "1", 0,
                  m_eventButton);
    }
    m_bottomBar->addChild(m_eventButton, 1);

    m_mailButton = _addButton(
        m_bottomBar, "btn_main_mail.png", engine::Vec2(kMailX, mailY), 2, "txt_main_btn_mail",
        [this] {
            if (m_funcMailShow)
                m_funcMailShow();
        },
        false);

    const bool reward = user->getPurcharseStatus() != 0;
    // createAnimateFrom gets this as a pattern whose %d is the frame number, so the pictures of
    // both sets must be numbered from 1 to kShopFrames.
    const std::string frames = reward ? "btn_main_thuongdoi%d.png" : "btn_main_cuahang%d.png";
    m_shopButton = _addButton(m_bottomBar, reward ? "btn_main_thuongdoi1.png" : "btn_main_cuahang1.png",
                              engine::Vec2(size.width / 2, half - 2), 2, nullptr, [this] {
                                  if (m_FuncShopShow)
                                      m_FuncShopShow();
                              });
    // One round takes 4 x 0.1 = 0.4 seconds and repeats for as long as the button runs actions. If
    // no animation comes back, the button keeps its first picture.
    if (engine::Animate* animate =
            WSupport::createAnimateFrom(frames.c_str(), 1, kShopFrames, kShopFrameSeconds, false))
        m_shopButton->runAction(engine::RepeatForever::create(animate));

    m_giftButton = _addButton(m_bottomBar, "btn_main_gift.png", engine::Vec2(611, mailY), 2,
                              "txt_main_btn_mission", [this] {
                                  if (m_FuncMissionShow)
                                      m_FuncMissionShow();
                              });
    const engine::Size gift = m_giftButton->getContentSize();
    const uint32_t counter = user->getGiftCounter();
    WSprite* badge =
        _addBadge(m_giftButton, kBadgeTag, kBadgeScale, engine::Vec2(gift.width - 10, gift.height - 5),
                  std::to_string(counter), kBadgeLabelTag, m_giftButton);
    // The badge is built even for a count of zero and then hidden. Its label is a child of the
    // button, not of the badge, so hiding the badge alone would leave a bare 0 on the button.
    if (counter == 0) {
        badge->setVisible(false);
        m_giftButton->getChildByTag(kBadgeLabelTag)->setVisible(false);
    }

    _addButton(m_bottomBar, "btn_main_fanpage.png", engine::Vec2(725, mailY), 0, "txt_main_btn_fanpage", [] {
        // The helper opens plain http and https addresses only.
        WHelper::getInstance()->openFanpageForApp(UserInfo::getInstance()->getFanpageLink());
    });
}

// Makes a button centred on `position` in the parent's coordinates and returns it so that callers
// can adjust it. `action` must hold a function, since it is called unchecked on touch. A null
// captionKey gives a button without a caption, as for the shop.
WButtonSprite* MainScene::_addButton(engine::Node* parent, const std::string& picture,
                                     const engine::Vec2& position, int effect, const char* captionKey,
                                     std::function<void()> action, bool click, int z) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->setPosition(position);
    button->setEffect(effect, 1.0f);
    // `action` is moved into the handler, which keeps it for the button's later touches; the
    // parameter must not be used after this line. The click sounds before the action runs.
    button->setOnTouchFunc([this, action = std::move(action), click] {
        if (click)
            _click();
        action();
    });
    if (captionKey)
        _setTextForButton(button, captionKey);
    parent->addChild(button, z);
    return button;
}

// The caption becomes a child of the button, so it moves with it, and _buildTopBar relies on this
// to find the settings caption. Its centre lies 10 below the button's lower edge.
void MainScene::_setTextForButton(engine::Node* button, const char* key) {
    engine::Label* label =
        engine::Label::createWithBMFont("font.fnt", WXmlReader::getInstance()->getNodeTextByTagName(key));
    label->setTextKey(key);
    label->setAnchorPoint(kCentre);
    label->setScale(kCaptionScale);
    label->setPosition(button->getContentSize().width / 2, -10);
    button->addChild(label);
}

// Adds a badge picture to `button` and its count to `labelParent`, which may be the button or the
// badge. The two tags let callers find the parts again; the badge itself is returned.
WSprite* MainScene::_addBadge(engine::Node* button, int tag, float scale, const engine::Vec2& position,
                              const std::string& count, int labelTag, engine::Node* labelParent) {
    WSprite* badge = centredSprite(kBadge);
    badge->setTag(tag);
    badge->setScale(scale);
    badge->setPosition(position);
    button->addChild(badge, 1);
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", count);
    label->setTag(labelTag);
    label->setAnchorPoint(kCentre);
    label->setColor(kYellow);
    label->setScale(kBadgeLabelScale);
    // A count too wide for the badge is shrunk to the badge's width.
    const float width = label->getContentSize().width;
    const float badgeWidth = badge->getContentSize().width;
    // Widths are compared after scaling. A label 100 wide takes 100 x 0.3 = 30; on a badge 24 wide
    // it gets the scale 24 / 100 = 0.24 and fits exactly.
    if (width * kBadgeLabelScale > badgeWidth && width > 0)
        label->setScale(badgeWidth / width);
    // A position counts from the parent's corner, so the label needs the badge's middle when it
    // sits inside the badge, and the badge's own position when both share the button.
    if (labelParent == badge)
        label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    else
        label->setPosition(position);
    // Depth 2 draws the count over the badge, which has depth 1, when both are children of the
    // button.
    labelParent->addChild(label, 2);
    return badge;
}

// Sends a request of the given type with the user's token in field 0. The token is read on each
// call, so the repeated jackpot requests carry the current one.
void MainScene::_sendToken(unsigned int type) {
    auto* message = new mp::protocol::MpMessage(type);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(message, false);
}

void MainScene::_click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

void MainScene::setMoney(int kind, unsigned int value) {
    m_balances.setMoney(kind, value);
}

// Kind 1 is the free balance and kind 2 the gold one; setMoney takes the same numbers.
void MainScene::reloadMoney() {
    note("reloadMoney()");
    setMoney(1, UserInfo::getInstance()->getBalanceFree());
    setMoney(2, UserInfo::getInstance()->getBalanceGold());
}

// Rebuilds the mail badge from the current unread counter. The old badge is removed before the
// counter is checked, so repeated calls never stack badges and a count of zero or less leaves
// none.
void MainScene::refreshCounterUnreadMess() {
    note("refreshCounterUnreadMess()");
    const int counter = UserInfo::getInstance()->getUnreadMessCounter();
    m_mailButton->removeChildByTag(kMailBadgeTag);
    if (counter <= 0)
        return;
    const engine::Size button = m_mailButton->getContentSize();
    WSprite* badge = centredSprite(kBadge);
    badge->setTag(kMailBadgeTag);
    badge->setScale(kBadgeScale);
    badge->setPosition(button.width, button.height);
    m_mailButton->addChild(badge, 1);
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", std::to_string(counter));
    label->setAnchorPoint(kCentre);
    label->setColor(kYellow);
    label->setScale(kBadgeLabelScale);
    const float width = label->getContentSize().width;
    if (width * kBadgeLabelScale > badge->getContentSize().width && width > 0)
        label->setScale(badge->getContentSize().width / width);
    label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    // The label must stay the badge's first child, because getMailBadgeCount reads the count from
    // there. As a child it also shrinks with the badge's own scale.
    badge->addChild(label);
}

// Reads the number back from the label on screen, not from the user's data, so it shows what the
// last refresh drew. Without a badge the result is empty.
std::string MainScene::getMailBadgeCount() const {
    engine::Node* badge = m_mailButton->getChildByTag(kMailBadgeTag);
    if (!badge || badge->getChildren().empty())
        return "";
    // The cast is unchecked and holds only while refreshCounterUnreadMess puts nothing but a label
    // first in the badge.
    return static_cast<engine::Label*>(badge->getChildren().front())->getString();
}

void MainScene::showChatHistory(const std::string& history) {
    note("showChatHistory(" + history + ")");
    m_boxChat->ShowHistoryChat(history);
}

// Field 4 holds the sender, 64 the text and 100 the colour, which readChatColour converts. An
// absent sender or text falls back to an empty string, and the line is still added.
void MainScene::executeChatRoomNotify(const mp::protocol::MpMessage& message) {
    const std::string sender = message.getString(4, "");
    const std::string text = message.getString(64, "");
    note("executeChatRoomNotify(" + sender + "," + text + ")");
    m_boxChat->addMessage(0, "", sender, text, readChatColour(message.getString(100, "")));
}

void MainScene::reloadFullnameForFacebook() {
    note("reloadFullnameForFacebook()");
    m_avatar->setName(UserInfo::getInstance()->getFullName());
}

// Name and level are copied to the avatar on every update, so a change in the user's data appears
// without a separate notification.
void MainScene::update(float) {
    m_avatar->setName(UserInfo::getInstance()->getFullName());
    m_avatar->setLevel(UserInfo::getInstance()->getLevel());
}

// Serves the exit button too. While m_chooserState is 1, going back only calls selectGaming(false)
// and the scene stays; otherwise m_FuncBack runs, if one is set.
void MainScene::onKeyBack() {
    if (m_chooserState == 1) {
        selectGaming(false);
        _click();
        return;
    }
    _click();
    if (m_FuncBack)
        m_FuncBack();
}

// Toggles the chat box and fits the game strip to the space left. The state is read from the box's
// x alone: for a box 200 wide, 100 means open and -100 closed. Anything else is taken as a slide
// in progress, and the call changes nothing.
void MainScene::showHideBoxChat() {
    const float half = m_boxChat->getContentSize().width / 2;
    const float x = m_boxChat->getPositionX();
    const float y = m_boxChat->getPositionY();
    // Exact float comparison works because the slide targets come from this same half width.
    // Changing the box's width while it rests would match neither case and block the toggle.
    if (x == half) {
        m_boxChat->runAction(elasticMove(engine::Vec2(-half, y)));
        m_gameArea->setRect(kAreaWide);
        // On closing, the box leaves first and the strip follows after kSlideDelay, so the strip
        // does not run into it. Opening reverses this: the strip makes room and the box waits.
        m_gameArea->runAction(
            engine::Sequence::create({engine::DelayTime::create(kSlideDelay), elasticMove(kAreaAtWide)}));
        if (m_gameScrollView)
            m_gameScrollView->setViewSize(engine::Size(kAreaWide.size.width, kAreaWide.size.height));
    } else if (x == -half) {
        m_boxChat->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kSlideDelay), elasticMove(engine::Vec2(half, y))}));
        // The visible area is cut at once, before the slide starts, and the scroll view gets the
        // same size so that its view matches what the area shows.
        m_gameArea->setRect(kAreaNarrow);
        m_gameArea->runAction(elasticMove(kAreaAtNarrow));
        if (m_gameScrollView)
            m_gameScrollView->setViewSize(engine::Size(kAreaNarrow.size.width, kAreaNarrow.size.height));
    } else {
        return;  // still moving
    }
    // Both directions put the scroll view back at the area's left edge, since its view size has
    // just changed. A call during a slide has already returned and does not reach this.
    if (m_gameScrollView)
        m_gameScrollView->setPositionX(0);
}
