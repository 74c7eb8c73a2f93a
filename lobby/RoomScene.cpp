// The room and bet-level screen.
#include "lobby/RoomScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {
// Lays out the room screen once, in init, and then changes it only as taps and answers come in. A
// filter tap changes the wanted money kind or player count, locks the filters through m_ready and
// asks for a list through a callback. The answer comes back as loadTables, which rebuilds the
// grid, or as loadTablesRefused, which puts the old pair back; both unlock the filters. The wanted
// pair and the pair on show are kept apart, so that the pictures change with the list and not with
// the tap.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kCaptionScale = 0.4f;
constexpr float kBetScale = 0.4f;
// The rooms' columns step by this share of the room picture's width.
constexpr float kColumnStep = 1.2f;
constexpr float kColumnShift = 55;
constexpr float kRowTop = 110;
constexpr float kBetX = 85;

WSprite* centredSprite(const std::string& picture) {
    return box_parts::centred(WSprite::create(picture));
}

// A caption 10 units below the button's middle.
engine::Label* addCaption(engine::Node* button, const char* key) {
    engine::Label* label = box_parts::fontLabel(box_parts::text(key), kCaptionScale, kCentre);
    label->setTextKey(key);
    // A child's position counts from the button's lower left corner, so y = -10 puts the caption's
    // middle just under the bottom edge, not in the middle of the button.
    label->setPosition(button->getContentSize().width / 2, -10);
    button->addChild(label);
    return label;
}

// A room's entrance: after its row's delay it rises and fades in.
void enter(engine::Node* node, int row, bool rise) {
    const double delay = row * RoomScene::kRowDelay;
    // The node must be invisible before its delay starts, or the lower rows would stand in place
    // and then vanish.
    node->setOpacity(0);
    if (rise)
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Ease::create(
                 engine::MoveBy::create(RoomScene::kMoveSeconds, engine::Vec2(0, RoomScene::kMoveUp)),
                 engine::Easing::QuadraticInOut)}));
    // The fade is an action of its own beside the rise, so both start after the same delay but
    // last differently. Row 2 waits 0.2 s, has risen by 0.4 s and is fully shown at 0.7 s.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::FadeIn::create(RoomScene::kFadeSeconds)}));
}
}  // namespace

RoomScene* RoomScene::scene() {
    return engine::makeNode<RoomScene>();
}

bool RoomScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    WSprite* background = centredSprite("background_shopscene.png");
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    WSprite* bottom = centredSprite("img_shorecha_bgbot.png");
    bottom->setPosition(size.width / 2, bottom->getContentSize().height / 2 - 40);
    background->addChild(bottom);
    _buildTopBar();
    // The filter bar comes before the room area, because _buildRoomArea may hide the player-count
    // buttons that are made here.
    _buildFilterBar();
    _buildRoomArea();
    return true;
}

void RoomScene::_buildTopBar() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    m_topBar = centredSprite("img_underlinebg_top.png");
    m_topBar->setPosition(size.width / 2, size.height - 70);
    // The bar takes the touches on it, so that nothing below it does.
    m_topBar->registerTouch();
    // Order 20 keeps the bar in front of the filter bar (1) and of the room area and player-count
    // buttons (0).
    addChild(m_topBar, 20);

    m_avatar = Avatar::create();
    m_avatar->setScale(0.7f);
    m_avatar->setPosition(110, 38);
    m_avatar->setName(user->getFullName());
    m_avatar->setVipLevel(user->getVipLevel());
    m_avatar->setAvatarId(user->getAvatar(), user->getFacebookId(), "");
    m_avatar->showInfor(true);
    m_avatar->enableTouch(true);
    m_avatar->setFuncShowInfo([this] { _click(); });
    m_topBar->addChild(m_avatar, 1);
    m_avatar->resetPostionNameAndVipIcon();

    engine::Label* level =
        engine::Label::createWithBMFont("font.fnt", "Level: " + std::to_string(user->getLevel()));
    // Anchored at its left edge, the text grows to the right when the level gains a digit and
    // never runs back over the avatar.
    level->setAnchorPoint(engine::Vec2(0, 0.5f));
    level->setScale(0.4f);
    level->setColor(engine::Color3(255, 255, 255));
    level->setPosition(m_avatar->getPositionX() + m_avatar->getContentSize().width / 2 - 3,
                       m_avatar->getPositionY() - 15);
    m_topBar->addChild(level);

    m_balances.build(m_topBar, size.width, [this](int tab) {
        _click();
        if (m_funcChargeShow)
            m_funcChargeShow(tab);
    });
    // setMoney writes through m_balances, so it can run only after the build call above.
    setMoney(1, static_cast<int>(user->getBalanceFree()));
    setMoney(2, static_cast<int>(user->getBalanceGold()));

    // The settings box opens straight from here, while leaving, quick play and joining go through
    // callbacks that are tested before the call.
    m_settingsButton = _addButton(
        m_topBar, "btn_main_setting.png", engine::Vec2(776, 46), 2,
        [] { TopLayer::getInstance()->showBoxSetting(); }, 2);
    addCaption(m_settingsButton, "txt_main_btn_setting")->shrinkToFit(kSettingsCaptionWidth);
    m_exitButton = _addButton(m_topBar, "btn_main_exit.png", engine::Vec2(50, 35), 2, [this] {
        if (m_funcBack)
            m_funcBack();
    });
    addCaption(m_exitButton, "txt_btn_back");
}

void RoomScene::_buildFilterBar() {
    const engine::Size& size = getVisibleSize();
    m_filterBar = centredSprite("img_underlinebg_top.png");
    m_filterBar->setPosition(size.width / 2, 320);
    // The room area reaches under the bar's buttons: they stand in front of it, so that they
    // take their taps.
    addChild(m_filterBar, 1);
    const float barWidth = m_filterBar->getContentSize().width;

    // The longest int takes 11 characters, so the name needs at most 9 + 11 + 4 and the
    // terminator, 25 of the 32 bytes.
    char titlePicture[32];
    std::snprintf(titlePicture, sizeof titlePicture, "txt_game_%d.png", UserInfo::getInstance()->getGameId());
    WSprite* title = WSprite::create(titlePicture);
    title->setAnchorPoint(engine::Vec2(0, 0.5f));
    title->setPosition(50, 30);
    m_filterBar->addChild(title);

    // These buttons start at an empty position because their place depends on their own width,
    // which is known only once the picture is loaded. The chip button's right edge ends 20 units
    // left of the bar's middle and the coin button's left edge starts 20 units right of it, a gap
    // of 40.
    m_chipButton =
        _addButton(m_filterBar, "btn_tablegold_room_1.png", engine::Vec2(), 0, [this] { btnChipClicked(); });
    m_chipButton->setPosition(barWidth / 2 - m_chipButton->getContentSize().width / 2 - 20, 40);
    m_coinButton =
        _addButton(m_filterBar, "btn_tablexu_room_0.png", engine::Vec2(), 0, [this] { btnCoinClicked(); });
    const float coinWidth = m_coinButton->getContentSize().width;
    m_coinButton->setPosition(barWidth / 2 + coinWidth / 2 + 20, 40);
    // Quick play is not made by _addButton, so its press runs the callback without _click.
    m_quickplayButton = WButtonSprite::create("btn_main_quickplay.png", "");
    m_quickplayButton->setAnchorPoint(kCentre);
    m_quickplayButton->setEffect(2, 1.0f);
    m_quickplayButton->setPosition(barWidth - coinWidth / 2 - 10, title->getPositionY());
    m_quickplayButton->setOnTouchFunc([this] {
        if (m_funcQuickplay)
            m_funcQuickplay();
    });
    m_filterBar->addChild(m_quickplayButton);

    m_fourButton =
        _addButton(this, "btn_playfour_1.png", engine::Vec2(), 0, [this] { btnPlayFourClicked(); });
    // _addButton sets a centre anchor, so the right-edge anchor has to be set after it; the button
    // then ends flush with the screen's right side. Its top edge is at y = 270, and the two-player
    // button sits one button height lower: with a height of 60 the middles are at 240 and 180.
    m_fourButton->setAnchorPoint(engine::Vec2(1, 0.5f));
    const float fourHeight = m_fourButton->getContentSize().height;
    m_fourButton->setPosition(size.width, 270 - fourHeight / 2);
    m_twoButton = _addButton(this, "btn_playtwo_0.png", engine::Vec2(), 0, [this] { btnPlayTwoClicked(); });
    m_twoButton->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_twoButton->setPosition(size.width, m_fourButton->getPositionY() - fourHeight);
}

void RoomScene::_buildRoomArea() {
    // The clip node also keeps the touches outside it from the rooms scrolled out of it.
    m_roomArea = engine::ClippingRect::create(engine::Rect(0, 0, kGridWidth, kGridMinHeight));
    m_roomArea->setPosition(kAreaX, kAreaY);
    addChild(m_roomArea);
    m_roomView = engine::ScrollView::create(engine::Size(kGridWidth, kGridMinHeight));
    m_roomView->setDirection(engine::ScrollView::Direction::Vertical);
    m_roomView->setBounceable(false);
    // The view has the same size as the clip node around it, which already does the cutting.
    m_roomView->setClippingToBounds(false);
    m_roomView->setTouchEnabled(true);
    m_roomArea->addChild(m_roomView);
    // Only some games let the player choose the player count.
    if (!configuration::Config::getInfomationForGameIdAndLevel(UserInfo::getInstance()->getGameId(), -1)
             .second) {
        // Opacity 0 alone would leave the buttons open to taps, so touch goes off as well. They
        // stay in the tree because _showFilters still sets their pictures.
        for (WButtonSprite* button : {m_fourButton, m_twoButton}) {
            button->setOpacity(0);
            button->enableTouch(false);
        }
        m_roomArea->setPositionX(kAreaXWithoutCount);
    }
}

// The action is called without a test, so it must not be empty; a callback that may be unset is
// tested inside the action, as the exit button does.
WButtonSprite* RoomScene::_addButton(engine::Node* parent, const std::string& picture,
                                     const engine::Vec2& position, int effect, Callback action, int z) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->setPosition(position);
    button->setEffect(effect, 1.0f);
    button->setOnTouchFunc([this, action = std::move(action)] {
        _click();
        action();
    });
    parent->addChild(button, z);
    return button;
}

void RoomScene::_click() {
    box_parts::clickSound();
}

void RoomScene::onKeyBack() {
    if (m_funcBack)
        m_funcBack();
}

void RoomScene::progressLoadTable() {
    if (m_ready == 0)
        return;
    // The lock closes before the request goes out, and only loadTables or loadTablesRefused opens
    // it again.
    m_ready = 0;
    if (m_funcLoadBetRoom)
        m_funcLoadBetRoom(m_playerCount, m_moneyKind);
    // loadTables reads the pair back from UserInfo, so the answer has to arrive after these two
    // lines have run, not from within the callback.
    UserInfo::getInstance()->setPlayType(m_playerCount);
    UserInfo::getInstance()->setCoinType(m_moneyKind);
}

void RoomScene::btnChipClicked() {
    // The lock is tested here too, although progressLoadTable tests it: otherwise a tap during the
    // wait would change m_moneyKind without a request for it. A tap on the current kind asks for
    // nothing.
    if (m_ready == 0 || m_moneyKind == kChip)
        return;
    m_moneyKind = kChip;
    progressLoadTable();
}

// With the chip list for four players on show, a tap here sets m_moneyKind to 2 and asks for the
// pair (1, 2), player count first; m_shownMoneyKind stays 1 until the list arrives.
void RoomScene::btnCoinClicked() {
    if (m_ready == 0 || m_moneyKind == kCoin)
        return;
    m_moneyKind = kCoin;
    progressLoadTable();
}

// Changes only the player count, so the request keeps the money kind chosen before.
void RoomScene::btnPlayFourClicked() {
    if (m_ready == 0 || m_playerCount == kFourPlayers)
        return;
    m_playerCount = kFourPlayers;
    progressLoadTable();
}

void RoomScene::btnPlayTwoClicked() {
    if (m_ready == 0 || m_playerCount == kTwoPlayers)
        return;
    m_playerCount = kTwoPlayers;
    progressLoadTable();
}

void RoomScene::loadTables(std::vector<StructRoomBet> rooms) {
    // m_roomButtons holds bare pointers to the container's children, so both are emptied together.
    m_roomView->getContainer()->removeAllChildren();
    m_roomButtons.clear();
    // The list answers the pair UserInfo holds (the hub's first request stores it too): the
    // filters compare the next tap against the filter the pictures show.
    UserInfo* user = UserInfo::getInstance();
    m_moneyKind = m_shownMoneyKind = user->getCoinType();
    m_playerCount = m_shownPlayerCount = user->getPlayType();
    m_rooms = std::move(rooms);
    // Rounds up to whole rows. 12 rooms make 3 rows, 270 units, raised to the minimum of 300, so
    // nothing scrolls; 13 rooms make 4 rows and 360 units, 60 more than the view shows. An empty
    // list gives 0 rows and the minimum height.
    const size_t rows = (m_rooms.size() + kRoomsPerRow - 1) / kRoomsPerRow;
    const float height = std::max(kGridMinHeight, static_cast<float>(rows) * kRowHeight);
    const char* picture = m_moneyKind == kCoin ? "img_roomxu.png" : "img_roomgold.png";
    for (size_t i = 0; i < m_rooms.size(); ++i) {
        const int row = static_cast<int>(i / kRoomsPerRow);
        const int column = static_cast<int>(i % kRoomsPerRow);
        WButtonSprite* room = WButtonSprite::create(picture, "");
        room->setAnchorPoint(kCentre);
        room->setEffect(2, 1.0f);
        const float width = room->getContentSize().width;
        // This is the place before the entrance; enter then lifts the button by 40. In a grid 300
        // high, row 0 starts at 190 and rests at 230, and row 1 rests at 140. Across, a picture
        // 100 wide gives middles at 65, 185, 305 and 425.
        room->setPosition((column + 1) * width * kColumnStep - kColumnShift,
                          height - row * kRowHeight - kRowTop);
        // The index is enough, because m_rooms and the buttons are replaced together; the range
        // test makes a tap without a record do nothing.
        room->setOnTouchFunc([this, i] {
            if (m_funcJoinTable && i < m_rooms.size())
                m_funcJoinTable(static_cast<int>(m_rooms[i].roomId));
        });
        m_roomView->addChild(room, 0, room->getTag());
        enter(room, row, true);
        engine::Label* bet = engine::Label::createWithBMFont(
            "font.fnt", WSupport::convertMoneyAndAddDot(m_rooms[i].betAmount));
        bet->setAnchorPoint(kCentre);
        bet->setScale(kBetScale);
        bet->setColor(kYellow);
        bet->setPosition(kBetX, room->getContentSize().height / 2);
        room->addChild(bet);
        // The bet is a child of the button and rises with it, so it only fades; a rise of its own
        // would move it twice.
        enter(bet, row, false);
        m_roomButtons.push_back(room);
    }
    m_roomView->setContentSize(engine::Size(kGridWidth, height));
    m_ready = 1;
    _showFilters();
}

// progressLoadTable has already stored the refused pair in UserInfo, so that is put back as well.
// The pictures need no update, since they still show the old pair.
void RoomScene::loadTablesRefused() {
    m_moneyKind = m_shownMoneyKind;
    m_playerCount = m_shownPlayerCount;
    UserInfo::getInstance()->setCoinType(m_moneyKind);
    UserInfo::getInstance()->setPlayType(m_playerCount);
    m_ready = 1;
}

// Reads the pair on show, not the wanted one. Any count but four lights the two-player button, and
// any kind but chip lights the coin button.
void RoomScene::_showFilters() {
    const bool four = m_shownPlayerCount == kFourPlayers;
    const bool chip = m_shownMoneyKind == kChip;
    const auto show = [](WButtonSprite* button, const char* picture) {
        button->setFrame(picture, picture, true);
    };
    show(m_fourButton, four ? "btn_playfour_1.png" : "btn_playfour_0.png");
    show(m_twoButton, four ? "btn_playtwo_0.png" : "btn_playtwo_1.png");
    show(m_chipButton, chip ? "btn_tablegold_room_1.png" : "btn_tablegold_room_0.png");
    show(m_coinButton, chip ? "btn_tablexu_room_0.png" : "btn_tablexu_room_1.png");
}

void RoomScene::setMoney(int kind, int value) {
    m_balances.setMoney(kind, static_cast<unsigned int>(value));
}
