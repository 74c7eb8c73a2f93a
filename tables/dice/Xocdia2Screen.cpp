// The door-selling table's screen: the felt with the board at the bottom, the six doors on the
// board with their money and sell labels and badges, the game number under the balance panel,
// the ready countdown's badge, the ring on the dish and the stage picture over the dish's small
// place.
#include "engine/ProgressTimer.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"
#include "tables/dice/Xocdia2Scene.h"

namespace {

constexpr int kZ = 10;
constexpr int kBoardZ = 50;
constexpr int kDoorAmountZ = kBoardZ + 10;
constexpr int kStageZ = 991;
constexpr float kLabelScale = 0.45f;
// The ring's picture is drawn for a dish this wide.
constexpr float kRingWidth = 135;
// The badges stand this far in from the board's side edges, the sell labels under them.
constexpr float kBadgeInset = 36;
constexpr float kSellGap = 10;
constexpr float kSellInset = 2;
constexpr float kMoneyRise = 15;
// A seat above this share of the screen's height stands along the top edge.
constexpr float kTopSeatShare = 0.7f;
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kGreen(0, 255, 0);

// A door on the board: its place in the board's frame, its column, its badge's height and its
// pictures (plain and bought).
struct BoardDoor {
    Xocdia2BetType type;
    float x;
    float y;
    bool left;
    float badgeY;
    const char* picture;
    const char* bought;
};

constexpr BoardDoor kBoardDoors[XocDiaScene::kDoors] = {
    {Xocdia2BetType::Even, 128.5f, 291.5f, true, 301.5f, "img_xocdia_center_bg_1.png",
     "img_xocdia_center_bg_1_0.png"},
    {Xocdia2BetType::Odd, 385.5f, 291.5f, false, 301.5f, "img_xocdia_center_bg_1.png",
     "img_xocdia_center_bg_1_0.png"},
    {Xocdia2BetType::FourWhite, 385.5f, 172, false, 183.5f, "img_xocdia_center_bg_2.png",
     "img_xocdia_center_bg_2_0.png"},
    {Xocdia2BetType::FourBlack, 385.5f, 56.5f, false, 64.5f, "img_xocdia_center_bg_3.png",
     "img_xocdia_center_bg_3_0.png"},
    {Xocdia2BetType::ThreeWhite, 128.5f, 172, true, 183.5f, "img_xocdia_center_bg_2.png",
     "img_xocdia_center_bg_2_0.png"},
    {Xocdia2BetType::ThreeBlack, 128.5f, 56.5f, true, 64.5f, "img_xocdia_center_bg_3.png",
     "img_xocdia_center_bg_3_0.png"},
};

engine::Label* boardLabel(engine::Node* parent, const engine::Color3& colour, const engine::Vec2& anchor,
                          const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "0");
    label->setAnchorPoint(anchor);
    label->setScale(kLabelScale);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

void Xocdia2Scene::initScene() {
    m_doorAmountZ = kDoorAmountZ;
    XocDiaScene::initScene();
    UserInfo::getInstance()->setGameId(21);
}

// The shop's backdrop as the felt, the countdown's badge under the centre.
void Xocdia2Scene::_makeBackground() {
    TableChromeLook look;
    look.feltLevelOne = look.feltChips = look.feltCoins = "background_shopscene.png";
    look.z = kZ;
    look.countdownDrop = 200;
    look.countdownZ = 100;
    // The centre picture stays hidden under the board, as the plain table's does.
    m_chrome.buildFelt(*this, look, 13);
    m_chrome.centre->setVisible(false);
    m_chrome.buildCountdown();
}

// The top bar as the plain table's, with the game number under the balance panel.
void Xocdia2Scene::_makeTopBar() {
    XocDiaScene::_makeTopBar();
    m_chrome.tableNumber->setString("#123");
    m_chrome.tableNumber->setVisible(true);
}

void Xocdia2Scene::_makeDoors() {
    const engine::Size& screen = getVisibleSize();
    m_board = box_parts::centred(WSprite::create("bg_xocdia_centerup.png"));
    const engine::Size board = m_board->getContentSize();
    m_board->setPosition(screen.width / 2, board.height / 2);
    addChild(m_board, kBoardZ);
    for (int d = 0; d < kDoors; ++d) {
        const BoardDoor& row = kBoardDoors[d];
        XocDiaDoor& door = m_doors[static_cast<size_t>(d)];
        Xocdia2DoorParts& parts = m_doorParts[static_cast<size_t>(d)];
        parts.type = row.type;
        parts.picture = row.picture;
        parts.bought = row.bought;
        door.button = box_parts::centred(WButtonSprite::create(row.picture, ""));
        door.button->setEffect(1, 1);
        door.button->setPosition(row.x, row.y);
        const int type = static_cast<int>(row.type);
        door.button->setOnTouchFunc([this, type] { processSendBetMoneyByType(type); });
        m_board->addChild(door.button, 1);
        const engine::Size size = door.button->getContentSize();
        door.label = boardLabel(m_board, kYellow, engine::Vec2(0.5f, 0.5f),
                                engine::Vec2(row.x, row.y - size.height / 2 + kMoneyRise));
        parts.badge = box_parts::centred(WSprite::create(kSellBadge));
        const float badgeX = row.left ? kBadgeInset : board.width - kBadgeInset;
        parts.badge->setPosition(badgeX, row.badgeY);
        m_board->addChild(parts.badge, 3);
        const engine::Size badge = parts.badge->getContentSize();
        const float sellY = row.badgeY - badge.height / 2 - kSellGap;
        parts.sellLabel = row.left ? boardLabel(m_board, kGreen, engine::Vec2(0, 0.5f),
                                                engine::Vec2(badgeX - badge.width / 2 + kSellInset, sellY))
                                   : boardLabel(m_board, kGreen, engine::Vec2(1, 0.5f),
                                                engine::Vec2(badgeX + badge.width / 2 - kSellInset, sellY));
    }
    _clearDoorMarks();
    _enableDoors(false);
}

// The plain table's dish, then the ring on it and the stage picture over its small place.
void Xocdia2Scene::_makeDish() {
    XocDiaScene::_makeDish();
    m_ringPicture = "img_xocdia_bowl_bg_2.png";
    m_ring = engine::ProgressTimer::create(WSprite::create(m_ringPicture));
    m_ring->setType(engine::ProgressTimer::Type::Radial);
    m_ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_ring->setPosition(dishCentre());
    m_ring->setScale(m_dish->getContentSize().width / kRingWidth);
    m_ring->setPercentage(100);
    m_ring->setVisible(false);
    m_dish->addChild(m_ring, 11);
    m_stage = box_parts::centred(WSprite::create("img_xocdia_stage1.png"));
    m_stage->setPosition(_dishDownPlace());
    m_stage->setScale(0.7f);
    m_stage->setVisible(false);
    addChild(m_stage, kStageZ);
}

engine::Vec2 Xocdia2Scene::_doorAmountStart(int door) const {
    const engine::Label* label = m_doors[static_cast<size_t>(door)].label;
    return convertToNodeSpace(label->getParent()->convertToWorldSpace(label->getPosition()));
}

engine::Vec2 Xocdia2Scene::_resultPlace(const XocDiaAvatar& avatar, float width, float height) const {
    engine::Vec2 at = XocDiaScene::_resultPlace(avatar, width, height);
    if (avatar.getPositionY() > kTopSeatShare * getVisibleSize().height)
        at.y -= avatar.getContentSize().height / 4;
    return at;
}
