// The Xoc Dia screen, built once by initScene: the texts, the result labels, the felt, the top
// bar, the countdown ring, the bottom buttons, the six doors, the dark layer with the dish, the
// bowl and the coins, the bet box and the overlay's callbacks.
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/XocDiaScene.h"

namespace {

const engine::Color3 kYellow(255, 255, 0);
constexpr int kZ = 10;
constexpr int kDishZ = 990;
constexpr int kBetBoxZ = 5;
constexpr int kResultLabels = 10;
constexpr int kResultZ = 990;

void click() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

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
        "xocDiaTrail", [this](float dt) { _trail(dt); }, 0.1);
}

void XocDiaScene::_keepTexts() {
    m_resumeText = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_resume");
    m_readyText = WXmlReader::getInstance()->getNodeTextByTagName("txt_three_tree_ready");
}

void XocDiaScene::_makeResultLabels() {
    m_resultLabels.fill(this, kResultLabels, kResultZ);
}

void XocDiaScene::_makeBackground() {
    const engine::Size& size = getVisibleSize();
    m_background = box_parts::centred(WSprite::create("img_table_bg_1.png"));
    m_background->setPosition(size.width / 2, size.height / 2);
    addChild(m_background);
    WSprite* frame = box_parts::centred(WSprite::create("img_table_bg_xd.png"));
    const engine::Size bg = m_background->getContentSize();
    frame->setPosition(bg.width / 2, bg.height / 2);
    m_background->addChild(frame);
}

// Top left the leave button, the balance panel with the stake and the top-up button; top right
// the settings and chat buttons.
void XocDiaScene::_makeTopBar() {
    const engine::Size& size = getVisibleSize();
    m_exit = addButton(this, "img_btn_exit.png", kZ);
    const engine::Size exit = m_exit->getContentSize();
    m_exit->setPosition(exit.width / 2 + 3, size.height - exit.height / 2 - 3);
    m_exit->setOnTouchFunc([this] {
        click();
        processAskQuitGame();
    });
    m_stakePlate = box_parts::centred(WSprite::create(configuration::Config::getTypeMoneyForGameLevel(-1) == 1
                                                          ? "img_balance_chip_bg.png"
                                                          : "img_balance_xu_bg.png"));
    const engine::Size plate = m_stakePlate->getContentSize();
    m_stakePlate->setPosition(m_exit->getPositionX() + exit.width / 2 + plate.width / 2,
                              m_exit->getPositionY());
    addChild(m_stakePlate, kZ);
    m_stakeLabel = addLabel(m_stakePlate, "0", 0.425f, engine::Vec2(plate.width - 8, plate.height / 2));
    m_stakeLabel->setColor(kYellow);
    m_stakeLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_addMoney = addButton(this, "btn_add_balance.png", kZ);
    m_addMoney->setPosition(
        m_stakePlate->getPositionX() + plate.width / 2 + m_addMoney->getContentSize().width / 2 + 7,
        m_stakePlate->getPositionY());
    m_addMoney->setOnTouchFunc([] {
        click();
        BaseGameScene::topUpClicked();
    });
    m_setting = addButton(this, "img_btn_setting.png", kZ);
    const engine::Size setting = m_setting->getContentSize();
    m_setting->setPosition(size.width - setting.width / 2 - 3, size.height - setting.height / 2 - 3);
    m_setting->setOnTouchFunc([] {
        click();
        TopLayer::getInstance()->showBoxSetting();
    });
    m_chat = addButton(this, "img_btn_chat.png", kZ);
    m_chat->setPosition(
        m_setting->getPositionX() - setting.width / 2 - m_chat->getContentSize().width / 2 + 4,
        m_setting->getPositionY());
    m_chat->setOnTouchFunc([] {
        click();
        BoxChat* chat = TopLayer::getInstance()->getBoxChat();
        chat->setVisible(!chat->isVisible(), true);
    });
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
        WSprite* coin = box_parts::centred(WSprite::create("img_xd_coin_black.png"));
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
    m_betBox = BoxBets::create();
    m_betBox->setVisible(false);
    m_betBox->setPosition(0, 0);
    m_betBox->setBoxIdByGame(3);
    TopLayer::getInstance()->addChild(m_betBox.get(), kBetBoxZ);
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { _sendChangeTableInfoMessage(stake); });
    m_betBox->setFunChangeBets([](unsigned) {});
}

void XocDiaScene::_wireOverlay() {
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return _isHost(); });
}
