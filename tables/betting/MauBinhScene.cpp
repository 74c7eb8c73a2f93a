// The Mau Binh table's screen (what initScene builds), its layouts, its dispatch and what it answers
// the overlay and the base.
#include "tables/betting/MauBinhScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpViews.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

constexpr int kGameId = 10;
constexpr const char* kClick = "snd_click.mp3";
constexpr int kButtonZ = 100;
constexpr int kSeatZ = 30;
// These orders stack the scene's own children: the hand box under resting cards, then seats,
// buttons and the arranged hand (114 to 128 from handDepth), with markers, badge and clock above
// it. A change to one must keep that sequence.
constexpr int kPoolZ = 10;
constexpr int kHandBoxZ = 5;
constexpr int kMarkerZ = 140;
constexpr int kBadgeZ = 150;
constexpr int kClockZ = 170;
constexpr float kButtonScale = 0.8f;
constexpr float kClockScale = 0.7f;
constexpr double kSpecialFrame = 0.5;

// The felt: the level-one felt at level 1 only, else by money kind.
constexpr TableChromeLook kMauBinhChrome{"img_table_bg_1.png",
                                         "img_table_bg_1.png",
                                         "img_table_bg_3.png",
                                         "img_table_bg_2.png",
                                         false,
                                         990,
                                         true,
                                         0,
                                         kClockZ};

}  // namespace

MauBinhScene::MauBinhScene() = default;

MauBinhScene::~MauBinhScene() = default;

bool MauBinhScene::init() {
    // When the base fails, init stops before touch and back key are registered, and the caller
    // gets false.
    if (!BaseGameScene::init())
        return false;
    registerTouch(true);
    registerKeyback();
    return true;
}

void MauBinhScene::initScene() {
    BaseGameScene::initScene();
    UserInfo::getInstance()->setGameId(kGameId);
    m_state.firstEntry = true;
    m_state.enlarged = false;
    TopLayer* top = TopLayer::getInstance();
    // The overlay is shared and knows nothing of seats, so it asks back through these callbacks,
    // which answer by user name from the table's current records.
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return isHost(); });
    top->getBoxChat()->setFuncNewMessageCallback([this](const std::string& name) { newMessageEffect(name); });
    playEffect("snd_join_table2.mp3");
    m_chrome.buildTop(*this, kMauBinhChrome, kGameId);
    m_chrome.buildTopRight();
    // The 52 cards are made once and reused for every deal. m_held keeps a reference to each,
    // while m_allCards and m_pool are plain pointers: the first stays the full list, the second
    // shrinks and grows as cards are dealt and returned.
    for (int i = 0; i < kPool; ++i) {
        MauBinhCard* card = MauBinhCard::createCard();
        m_held.emplace_back(card);
        addChild(card, kPoolZ);
        m_allCards.push_back(card);
        m_pool.push_back(card);
    }
    _resetPool();
    _makeHandParts();
    _makeButtons();
    m_chrome.buildCountdown();
    _makeBetBox();
    _makeMoneyLabels();
    _makeSeats();
    m_state.roomState = kWaiting;
    // updateGame runs once a second under a named timer, so the table's clock moves in
    // whole-second steps.
    schedule(
        kGameTimer, [this](float dt) { updateGame(dt); }, 1.0);
}

// Builds a hidden button with a centred caption; callers place and show it. The caption is added
// last, and _makeButtons relies on that to find it again as the last child.
WButtonSprite* MauBinhScene::_button(const char* picture, bool flipped, const char* key, float captionScale) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setFlippedX(flipped);
    button->setScale(kButtonScale);
    addChild(button, kButtonZ);
    // The caption is a child of the button, so it is placed in the button's unscaled size; the
    // button's own scale then carries it along.
    const engine::Size size = button->getContentSize();
    engine::Label* caption = engine::Label::createWithBMFont("font.fnt", "");
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setScale(captionScale);
    caption->setPosition(size.width / 2, size.height / 2);
    WXmlReader::getInstance()->setTextOf(caption, key);
    button->addChild(caption);
    button->setVisible(false);
    return button;
}

void MauBinhScene::_makeButtons() {
    const engine::Size& size = getVisibleSize();
    m_screen.ready = _button("btn_game_bottom1.png", false, "txt_three_tree_ready", 0.5f);
    // Half the scaled size is the centre that puts the button flush in the bottom left corner.
    // Using the unscaled size would leave a gap at both edges.
    m_screen.ready->setPosition(m_screen.ready->getContentSize().width * kButtonScale / 2,
                                m_screen.ready->getContentSize().height * kButtonScale / 2);
    m_screen.ready->setOnTouchFunc([this] { sendReadyRequest(); });
    m_screen.main = _button("btn_game_bottom.png", true, "txt_three_tree_setting_bets", 0.5f);
    // Takes the caption that _button added last, so _setMain can change its text later. The cast
    // holds only while nothing is added to the button after that caption.
    m_screen.mainCaption = static_cast<engine::Label*>(m_screen.main->getChildren().back());
    m_screen.main->setOnTouchFunc([this] { btnMainClicked(); });
    m_screen.declare = _button("btn_game_eat.png", false, "txt_maubinh_bingo", 0.5f);
    m_screen.declare->setColor(engine::Color3(255, 102, 0));
    m_screen.declare->setOnTouchFunc([this] { sendBingoRequest(); });
    m_screen.join = _button("btn_game_bottom.png", false, "txt_join_to_play", 0.45f);
    // This button drops the common 0.8 scale, so its position below uses the full size. It stands
    // in the same corner as the ready button, and the two would cover each other if shown
    // together.
    m_screen.join->setScale(1);
    m_screen.join->setPosition(m_screen.join->getContentSize().width / 2,
                               m_screen.join->getContentSize().height / 2);
    m_screen.join->setOnTouchFunc([this] { progressSitAndPlay(); });
    // Places the main and declare buttons at once, without a slide. Both must exist by now,
    // because _parkButtons reads the size of each.
    _parkButtons(false, false);

    m_screen.clock = box_parts::centred(WSprite::create("img_clock_maubinh.png"));
    m_screen.clock->setScale(kClockScale);
    // Right of the enlarged front row, where neither layout's cards reach.
    m_screen.clock->setPosition(handPoint(12, true, size.width).x + 70, handPoint(12, true, size.width).y);
    m_screen.clock->setVisible(false);
    addChild(m_screen.clock, kClockZ);
    const engine::Size clock = m_screen.clock->getContentSize();
    m_screen.clockLabel = engine::Label::createWithBMFont("font.fnt", "");
    m_screen.clockLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_screen.clockLabel->setScale(0.8f);
    m_screen.clockLabel->setColor(engine::Color3(120, 20, 10));
    m_screen.clockLabel->setPosition(clock.width / 2, clock.height / 2 - 4);
    m_screen.clockLabel->setVisible(false);
    m_screen.clock->addChild(m_screen.clockLabel);
}

// The own hand box and what stands beside its rows: markers, group labels, the special badge and
// its label; the level banner under the hand.
void MauBinhScene::_makeHandParts() {
    const engine::Size& size = getVisibleSize();
    m_screen.handBox = box_parts::centred(WSprite::create("img_mb_box_card.png"));
    m_screen.handBox->setPosition(size.width / 2 + 25, m_screen.handBox->getContentSize().height / 2);
    // The box, markers and group labels start transparent but visible, so raising their opacity is
    // enough to show them; the badge and special label below are switched by visibility instead.
    m_screen.handBox->setOpacity(0);
    addChild(m_screen.handBox, kHandBoxZ);
    for (int g = 0; g < 3; ++g) {
        m_screen.markers[g] = box_parts::centred(WSprite::create("img_mb_check2.png"));
        m_screen.markers[g]->setOpacity(0);
        addChild(m_screen.markers[g], kMarkerZ);
        m_screen.groupLabels[g] = box_parts::centred(WSprite::create("img_txt_maubinh1.png"));
        m_screen.groupLabels[g]->setOpacity(0);
        addChild(m_screen.groupLabels[g], kMarkerZ);
    }
    m_screen.badge = box_parts::centred(WSprite::create("img_btn_special_maubinh1.png"));
    m_screen.badge->setVisible(false);
    addChild(m_screen.badge, kBadgeZ);
    const engine::Size badge = m_screen.badge->getContentSize();
    // The badge picture itself stays still. A second sprite of the same picture lies on it and
    // changes frames, and since light and text are children of the badge, hiding the badge hides
    // them too.
    m_screen.badgeLight = box_parts::centred(WSprite::create("img_btn_special_maubinh1.png"));
    m_screen.badgeLight->setPosition(badge.width / 2, badge.height / 2);
    m_screen.badge->addChild(m_screen.badgeLight);
    // The frame callbacks capture this pointer rather than the scene. The action runs on the light
    // itself, so it does not outlive the sprite it changes.
    WSprite* light = m_screen.badgeLight;
    auto frame = [light](int n) {
        return engine::CallFunc::create(
            [light, n] { light->setFrame("img_btn_special_maubinh" + std::to_string(n) + ".png"); });
    };
    // Each of the three frames stands for half a second, so the light repeats every 1.5 seconds.
    m_screen.badgeLight->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {frame(1), engine::DelayTime::create(kSpecialFrame), frame(2),
         engine::DelayTime::create(kSpecialFrame), frame(3), engine::DelayTime::create(kSpecialFrame)})));
    m_screen.badgeText = box_parts::centred(WSprite::create("img_text_special_maubinh1.png"));
    m_screen.badgeText->setPosition(badge.width / 2, badge.height / 2);
    m_screen.badge->addChild(m_screen.badgeText);
    m_screen.specialLabel = box_parts::centred(WSprite::create("img_txt_maubinh12.png"));
    m_screen.specialLabel->setVisible(false);
    addChild(m_screen.specialLabel, kBadgeZ);
    reSortMyCard();
}

// Seat 0 wears the main frame; an empty seat's button invites, a player's picture asks for his
// profile.
void MauBinhScene::_makeSeats() {
    const engine::Size& size = getVisibleSize();
    for (int s = 0; s < kSeats; ++s) {
        MauBinhAvatar* avatar = MauBinhAvatar::create();
        if (s == 0)
            avatar->setMain(true);
        avatar->setPosition(seatPosition(s, avatar->getContentSize(), size));
        // A null record marks the seat as empty until a player is seated on it.
        avatar->setStructTaLaPlayer(nullptr);
        // Both callbacks keep the seat number and look the player up at the moment of the tap,
        // because the seat's occupant changes while the widget stays the same.
        avatar->setOnTouch([this, s] {
            if (!playerAt(s))
                processLoadInvite();
        });
        avatar->setOnTouchAvatar([this, s] {
            if (StructTaLaPlayer* player = playerAt(s)) {
                playEffect(kClick);
                processLoadPlayerInfo(0, player->userName, m_state.seated);
            }
        });
        addChild(avatar, kSeatZ);
        m_seats[static_cast<size_t>(s)] = avatar;
    }
}

void MauBinhScene::_makeBetBox() {
    // The box is created on the overlay and not as a child of this scene, which is why onExit has
    // to remove it.
    m_betBox = BoxBets::createOnTopLayer(2);
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { sendChangeTableInfoMessage(stake); });
}

void MauBinhScene::onExit() {
    // Leaving the scene would not take the box off the overlay by itself. The check covers an exit
    // before initScene has made the box.
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    BaseGameScene::onExit();
}

// ---- layouts ----

engine::Vec2 MauBinhScene::handPoint(int p, bool enlarged, float width) {
    // Positions 0 to 4 are the back group in the lowest row, 5 to 9 the middle group above it, and
    // 10 to 12 the front group on top.
    const int row = p / 5;
    const int column = p % 5;
    // Rows stand 95 apart and columns 70. The front row starts one column further right, which
    // centres its three cards over the five below. At width 800, position 7 is row 1, column 2: x
    // = 400 - 70 - 140 + 140 = 330, y = 57 + 95 = 152. Position 12 lands at x 400, y 247, the
    // point the clock is measured from.
    if (enlarged)
        return engine::Vec2(width / 2 - 70 - (p > 9 ? 70 : 140) + column * 70.0f, 57 + row * 95.0f);
    // The compact layout follows the same pattern with rows 40 and columns 50 apart: at width 800,
    // position 7 lies at x = 400 - 30 - 100 + 100 = 370, y = 97.
    return engine::Vec2(width / 2 - 30 - (p > 9 ? 50 : 100) + column * 50.0f, 57 + row * 40.0f);
}

// Within a row a later card lies over the one before it, and a lower row lies over the row above.
// The ranges do not meet: back 124 to 128, middle 119 to 123, front 114 to 116. All stay under the
// markers at 140.
int MauBinhScene::handDepth(int p) {
    return 124 + p % 5 - 5 * (p / 5);
}

engine::Vec2 MauBinhScene::seatPosition(int seat, const engine::Size& avatar, const engine::Size& screen) {
    // Half the widget's size keeps it fully on screen at its edge: seat 1 right, seat 2 top, and
    // the default left, which serves seat 3.
    switch (seat) {
        case 0:
            // Left of the enlarged hand and above the ready button.
            return engine::Vec2(avatar.width / 2 + 2, 115);
        case 1:
            return engine::Vec2(screen.width - avatar.width / 2, screen.height / 2 + 20);
        case 2:
            return engine::Vec2(screen.width / 2, screen.height - avatar.height / 2);
        default:
            return engine::Vec2(avatar.width / 2, screen.height / 2 + 20);
    }
}

// ---- dispatch ----

MauBinhScene::Handler MauBinhScene::routeOf(unsigned int type) const {
    // Maps packet types to handlers. To answer a new type, add its row here; a type without a row
    // gives null and executePacket drops it.
    static constexpr Route kRoutes[] = {
        {57, &MauBinhScene::executeSitAndPlay},       {256, &MauBinhScene::excuteJoinTableNotify},
        {257, &MauBinhScene::excuteLeaveTableNotify}, {258, &MauBinhScene::excuteNewHostNotify},
        {259, &MauBinhScene::excuteReadyNotify},      {260, &MauBinhScene::excuteStartGameNotify},
        {265, &MauBinhScene::excuteResultGame},       {266, &MauBinhScene::excuteChangeTableInfo},
        {272, &MauBinhScene::excuteSwapDone},         {287, &MauBinhScene::executeGetHuBalanceNotify},
    };
    for (const Route& route : kRoutes) {
        if (route.type == type)
            return route.handler;
    }
    return nullptr;
}

// The scene owns the message only until this call ends, so a handler must copy whatever it wants
// to keep. Null messages and unrouted types pass without effect.
void MauBinhScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    if (Handler handler = routeOf(message->getType()))
        (this->*handler)(*message);
}

// ---- what the overlay and the base ask ----

bool MauBinhScene::isPlaying() {
    // A player in seat 0 with state 0 sits the round out and does not count as playing. The
    // waiting and result phases do not count either, even for someone who took part.
    const StructTaLaPlayer* first = playerAt(0);
    return first && first->state != 0 && (m_state.roomState == kDealing || m_state.roomState == kArranging);
}

bool MauBinhScene::isHost() const {
    const StructTaLaPlayer* first = playerAt(0);
    // Host rights rest while cards are dealt or arranged and return with the result phase. In a
    // tournament, or for a viewer without a seat, the answer is false whatever the record says.
    return m_state.seated && !m_state.tournament && first && m_state.roomState != kDealing &&
           m_state.roomState != kArranging && first->roomMaster != 0;
}

void MauBinhScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                       int vipLevel) {
    // In a tournament the balances shown at the table are left alone, while the user's own account
    // below is still updated.
    if (!m_state.tournament) {
        // The table shows one kind of money. With gold 500 and free 2000, a money type of 1 shows
        // 500 and any other type shows 2000.
        const unsigned shown = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
        // The result entries carry their own copy of the balance, so they are updated along with
        // the seat; otherwise the two would disagree.
        for (StructPlayerResult& result : m_finalBalances) {
            if (result.userName == userName)
                result.balance = shown;
        }
        if (const int s = seatOf(userName); s >= 0) {
            playerAt(s)->balance = shown;
            // The record's level is unsigned, so a negative level is stored as 0; cast directly,
            // -1 would become 4294967295.
            playerAt(s)->vipLevel = static_cast<uint32_t>(vipLevel < 0 ? 0 : vipLevel);
            avatarAt(s)->refresh();
        }
    }
    // The account totals belong to the logged-in user, so a change for another player ends here.
    if (userName != _own())
        return;
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

engine::Vec2 MauBinhScene::getPositionByUserName(const std::string& userName) const {
    const int s = seatOf(userName);
    // A user without a seat gets a point off the screen, so whatever the caller places there stays
    // out of view.
    if (s < 0)
        return engine::Vec2(kAwayX, kAwayY);
    return avatarAt(s)->getPosition();
}

StructTaLaPlayer MauBinhScene::getInfoByUserName(std::string userName) {
    // The caller gets a copy, so changing it does not touch the table. An unknown name gives a
    // default record, not an error.
    const StructTaLaPlayer* player = _player(userName);
    return player ? *player : StructTaLaPlayer();
}

void MauBinhScene::newMessageEffect(const std::string& userName) {
    m_chrome.newMessage(userName, _player(userName) != nullptr);
}

void MauBinhScene::onKeyBack() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    // An open bet box takes the back key first; the base acts on it only when the box had nothing
    // to close.
    if (m_betBox && m_betBox->closeOnBack())
        return;
    BaseGameScene::onKeyBack();
}

// A tap on an own card while the hand is enlarged picks it or swaps it with the picked one.
bool MauBinhScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Swapping needs a seated player and the enlarged hand; otherwise the touch is not taken.
    if (!m_state.seated || !m_state.enlarged || !avatarAt(0))
        return false;
    // The cards are children of the scene and their bounding boxes are in its coordinates, so the
    // touch is converted to the same space before the test.
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    MauBinhCard* found = nullptr;
    // Neighbouring cards may overlap, so the search does not stop at the first hit: among the
    // visible cards under the finger, the one with the highest depth wins, which is the one the
    // player sees.
    for (MauBinhCard* card : avatarAt(0)->getCards()) {
        if (card->isVisible() && card->getBoundingBox().contains(at) &&
            (!found || card->getZOrder() > found->getZOrder()))
            found = card;
    }
    if (!found)
        return false;
    chooseCardSwap(found);
    return true;
}

void MauBinhScene::btnBetsClicked() {
    playEffect(kClick);
    // The click sounds even when nothing opens, as in a tournament or with the box already
    // showing.
    if (m_state.tournament || m_betBox->isVisible())
        return;
    m_betBox->setVisible(true);
    m_betBox->showBox(1, 0);
    m_betBox->refreshDisplayBetForHost();
}

void MauBinhScene::sendChangeTableInfoMessage(unsigned stake) {
    playEffect(kClick);
    // This only asks the server; the stake kept in m_state does not change here.
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(stake); });
}

void MauBinhScene::btnMainClicked() {
    // The action depends on the mode last given to _setMain, not on the caption. A new mode needs
    // its own case, since there is no default.
    switch (m_mainMode) {
        case MauBinhMain::Bets:
            btnBetsClicked();
            return;
        case MauBinhMain::Finish:
            sendSwapDone();
            return;
        case MauBinhMain::Reopen:
            reopenArranging();
            return;
    }
}

void MauBinhScene::_setMain(MauBinhMain mode, const char* key) {
    // Mode and caption change together so that the button does what it says. The starting mode,
    // Bets, matches the caption given in _makeButtons.
    m_mainMode = mode;
    WXmlReader::getInstance()->setTextOf(m_screen.mainCaption, key);
}

// The main button in the bottom right corner and the declare button beyond the right edge, or
// (offering a declaration) both in the corner side by side.
void MauBinhScene::_parkButtons(bool offer, bool slide) {
    // With a screen 800 wide and scaled widths of 160 for main and 120 for declare, an offer puts
    // declare at x 740 and main at 598, leaving a gap of 2 between them. Without an offer main is
    // at 720 and declare at 860, just past the edge.
    const engine::Size& size = getVisibleSize();
    const float mainWidth = m_screen.main->getContentSize().width * kButtonScale;
    const float declareWidth = m_screen.declare->getContentSize().width * kButtonScale;
    const float y = m_screen.main->getContentSize().height * kButtonScale / 2;
    const engine::Vec2 declareAt(offer ? size.width - declareWidth / 2 : size.width + declareWidth / 2, y);
    const engine::Vec2 mainAt(size.width - (offer ? declareWidth + 2 : 0) - mainWidth / 2, y);
    for (auto [button, at] : {std::pair{m_screen.main, mainAt}, std::pair{m_screen.declare, declareAt}}) {
        // Stops a slide still under way, which would otherwise keep pulling the button to its old
        // target. The button depth doubles as the tag for this move, and the declare button's
        // blink has a tag of its own and is not stopped.
        button->stopActionByTag(kButtonZ);
        if (!slide) {
            button->setPosition(at);
            continue;
        }
        engine::Action* move = engine::MoveTo::create(0.2, at);
        move->setTag(kButtonZ);
        button->runAction(move);
    }
}
