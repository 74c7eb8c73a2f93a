// The Xoc Dia screen, built once by initScene: the texts, the result labels, the felt, the top
// bar, the countdown ring, the bottom buttons, the six doors, the dark layer with the dish, the
// bowl and the coins, the bet box and the overlay's callbacks.
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/XocDiaScene.h"

namespace {

constexpr int kZ = 10;
constexpr int kDishZ = 990;
constexpr int kResultLabels = 10;
constexpr int kResultZ = 990;

engine::Label* addLabel(engine::Node* parent, const std::string& shown, float scale, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", shown);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

WButtonSprite* addButton(engine::Node* parent, const char* picture, int z) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setEffect(2, 1);
    parent->addChild(button, z);
    return button;
}

// A door: its picture, its place as (W/2 + dx, y) and its decorations (the multiplier first).
struct DoorRow {
    const char* picture;
    float dx;
    float y;
    const char* scale;
    const char* decoration;
};

constexpr DoorRow kDoorRows[XocDiaScene::kDoors] = {
    {"btn_xd_bet_0.png", 170, 130, nullptr, "btn_xd_bet_bg_2.png"},
    {"btn_xd_bet_1.png", -170, 130, nullptr, "btn_xd_bet_bg_2.png"},
    {"btn_xd_bet_2.png", -60, 290, "btn_xd_bet_scale_1.png", "btn_xd_bet_bg_1.png"},
    {"btn_xd_bet_3.png", -178, 290, "btn_xd_bet_scale_1.png", "btn_xd_bet_bg_1.png"},
    {"btn_xd_bet_4.png", 178, 290, "btn_xd_bet_scale_2.png", "btn_xd_bet_bg_1.png"},
    {"btn_xd_bet_5.png", 60, 290, "btn_xd_bet_scale_2.png", "btn_xd_bet_bg_1.png"},
};

}  // namespace

void XocDiaScene::initScene() {
    QueuedTableScene::initScene();
    UserInfo::getInstance()->setGameId(13);
    _keepTexts();
    _makeResultLabels();
    _makeBackground();
    _makeTopBar();
    _makeCountdownRing();
    _makeBottomButtons();
    _makeDoors();
    _makeDish();
    _makeBetBox();
    _wireOverlay();
    schedule(
        "xocDiaTrail", [this](float) { m_hints.trail(); }, 0.1);
}

void XocDiaScene::_keepTexts() {
    m_resumeText = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_resume");
    m_readyText = WXmlReader::getInstance()->getNodeTextByTagName("txt_three_tree_ready");
}

void XocDiaScene::_makeResultLabels() {
    m_resultLabels.fill(this, kResultLabels, kResultZ);
}

// The felt is the Xoc Dia table itself at every level; the centre picture of the card tables
// stays hidden under the doors and the dish.
void XocDiaScene::_makeBackground() {
    TableChromeLook look;
    look.feltLevelOne = look.feltChips = look.feltCoins = "img_table_bg_xd.png";
    look.z = kZ;
    m_chrome.buildFelt(*this, look, 13);
    m_chrome.centre->setVisible(false);
}

// Top left the leave button, the balance panel with the stake and the top-up button; top right
// the settings and chat buttons with the chat's unread notice.
void XocDiaScene::_makeTopBar() {
    m_chrome.buildBalance();
    m_chrome.buildTopRight();
    // The Xoc Dia join reply carries no table number.
    m_chrome.tableNumber->setVisible(false);
}

void XocDiaScene::_makeCountdownRing() {
    m_ring = engine::ProgressTimer::create(WSprite::create("img_xd_processbar.png"));
    m_ring->setType(engine::ProgressTimer::Type::Radial);
    m_ring->setAnchorPoint(engine::Vec2(0, 0));
    m_ring->setPosition(145.42f, 27.35f);
    m_ring->setVisible(false);
    addChild(m_ring, kZ);
}

void XocDiaScene::_makeBottomButtons() {
    const float width = getVisibleSize().width;
    auto bottom = [&](float x, const std::string& caption) {
        WButtonSprite* button = addButton(this, "btn_game_bottom.png", kZ);
        const engine::Size size = button->getContentSize();
        button->setPosition(x < 0 ? width - size.width / 2 : size.width / 2, size.height / 2);
        engine::Label* label =
            addLabel(button, caption, 0.45f, engine::Vec2(size.width / 2, size.height / 2 + 2));
        return std::make_pair(button, label);
    };
    auto ready = bottom(1, m_readyText);
    m_ready = ready.first;
    m_readyCaption = ready.second;
    m_ready->setOnTouchFunc([this] { processReady(); });
    m_stakeButton =
        bottom(-1, WXmlReader::getInstance()->getNodeTextByTagName("txt_three_tree_setting_bets")).first;
    m_stakeButton->setVisible(false);
    m_stakeButton->setOnTouchFunc([this] {
        playEffect("snd_click.mp3");
        m_betBox->setVisible(true);
        m_betBox->showBox(ownSeatIsHost() ? 1 : 2, 0);
    });
    for (WButtonSprite*& spare : m_spareButtons) {
        spare = bottom(1, "").first;
        spare->setVisible(false);
    }
}

void XocDiaScene::_makeDoors() {
    const float width = getVisibleSize().width;
    for (int d = 0; d < kDoors; ++d) {
        const DoorRow& row = kDoorRows[d];
        XocDiaDoor& door = m_doors[static_cast<size_t>(d)];
        const engine::Vec2 at(width / 2 + row.dx, row.y);
        WSprite* decoration = box_parts::centred(WSprite::create(row.decoration));
        decoration->setPosition(at);
        addChild(decoration, kZ - 1);
        door.button = box_parts::centred(WButtonSprite::create(row.picture, ""));
        door.button->setEffect(1, 1);
        door.button->setPosition(at);
        door.button->setOnTouchFunc([this, d] { processSendBetMoneyByType(d); });
        addChild(door.button, kZ);
        const engine::Size size = door.button->getContentSize();
        if (row.scale) {
            WSprite* scale = box_parts::centred(WSprite::create(row.scale));
            scale->setPosition(size.width / 2, size.height - scale->getContentSize().height / 2 - 2);
            door.button->addChild(scale);
        }
        door.label = addLabel(door.button, "0", 0.45f, engine::Vec2(size.width / 2, size.height / 2));
    }
}

void XocDiaScene::_makeDish() {
    const engine::Size& size = getVisibleSize();
    m_dark = engine::LayerColor::create(engine::Color4(0, 0, 0, 155));
    m_dark->setOpacity(0);
    addChild(m_dark, kDishZ);
    // The dark layer takes and swallows every touch while it shows, so the host's drag reaches
    // the table and nothing behind it.
    m_darkListener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    m_darkListener->setSwallowTouches(true);
    m_darkListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return _touchOnDark(touch) && onTouchBegan(touch, event);
    };
    m_darkListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_darkListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(m_darkListener.get(), m_dark);
    m_dish = box_parts::centred(WSprite::create("img_dish.png"));
    m_dish->setPosition(size.width / 2, size.height / 2);
    addChild(m_dish, kDishZ);
    m_bowl = box_parts::centred(WSprite::create("img_bowl.png"));
    for (int i = 0; i < kCoins; ++i) {
        WSprite* coin = box_parts::centred(WSprite::create(_coinPicture(false)));
        coin->setScale(0.8f);
        coin->setPosition(WSupport::getPointInCircle(dishCentre(), 60, 60.0f - 80.0f * i));
        coin->setTag(i + 1);
        m_dish->addChild(coin);
        m_coins[static_cast<size_t>(i)] = coin;
    }
    m_bowl->setPosition(dishCentre());
    m_dish->addChild(m_bowl, 10);
    _actionBowl(false, false);
}

void XocDiaScene::_makeBetBox() {
    m_betBox = BoxBets::createOnTopLayer(3);
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { _sendChangeTableInfoMessage(stake); });
    m_betBox->setFunChangeBets([](unsigned) {});
}

void XocDiaScene::_wireOverlay() {
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return _isHost(); });
}
