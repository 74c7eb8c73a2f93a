// The Tom Cua Ca screen, built once by initScene: the felt and the top bar, the six doors with
// their bars, totals and lights, the six seats, the multiplier bar, the time ring, the bottom
// buttons, the dark layer with the dish, the bowl and the dice, the auto-ready box, the result
// labels and the overlay's callbacks.
#include "engine/Stage.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/TomCuaCaScene.h"

namespace {

// Builds the table's nodes once and wires their touches to the class's send and choose methods.
// initScene makes the nodes first, then the overlay's callbacks, and starts the acceleration and
// the 0.1 s update last, so that both find the screen complete. Parts that belong to one phase of
// the game start hidden. The doors, seats and multipliers sit at kZ; the bottom buttons, the dark
// layer and the dish sit above them at kChromeZ. The scene's children are kept as plain pointers,
// while the bet box on the top layer is held by a RefPtr.
constexpr int kZ = 10;
constexpr int kChromeZ = 990;
constexpr int kDoorGapX = 25;
constexpr int kDoorGapY = 15;
constexpr float kMultiplierStep = 56;
constexpr float kBottomScale = 0.8f;

engine::Label* addLabel(engine::Node* parent, const std::string& shown, float scale, const engine::Vec2& at,
                        const char* font = "font.fnt") {
    engine::Label* label = engine::Label::createWithBMFont(font, shown);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

}  // namespace

void TomCuaCaScene::initScene() {
    BaseGameScene::initScene();
    UserInfo::getInstance()->setGameId(2);
    _makeTopBar();
    _makeDoors();
    _makeSeats();
    _makeMultipliers();
    _makeBottom();
    _makeDish();
    _makeAutoReady();
    _makeResultLabels();
    _wireOverlay();
    registerAcceleration();
    schedule(
        "tomCuaCaUpdate", [this](float dt) { updateGame(dt); }, 0.1);
}

void TomCuaCaScene::_makeTopBar() {
    TableChromeLook look;
    look.feltLevelOne = look.feltChips = look.feltCoins = "img_table_bg_tcc_2.png";
    look.z = kChromeZ;
    m_chrome.buildFelt(*this, look, 2);
    m_chrome.centre->setVisible(false);
    m_chrome.buildBalance();
    m_chrome.buildTopRight();
    // Zero holds the place until executeJoinTable sets the match number.
    m_chrome.setTableNumber(0);
}

void TomCuaCaScene::_makeDoors() {
    for (int d = 0; d < kDoors; ++d) {
        TomCuaCaDoor& door = m_doors[static_cast<size_t>(d)];
        const std::string face = picture("btn_tcc_choose%d.png", d + 1);
        door.button = WButtonSprite::create(face, "");
        door.button->setEffect(1, 1);
        const engine::Size size = door.button->getContentSize();
        // Three columns and two rows, with the column as remainder and the row as quotient. Door 4
        // is column 1, row 1, so with a 150 by 120 picture it stands at x 420 and y 285.
        door.button->setPosition((d % 3) * (size.width + kDoorGapX) + 245,
                                 (d / 3) * (size.height + kDoorGapY) + 150);
        door.button->setOnTouchFunc([this, d] { sendBetMoney(d); });
        addChild(door.button, kZ);
        door.barBack = box_parts::centred(WSprite::create("img_blank_bet_money_tcc.png"));
        door.barBack->setPosition(size.width / 2, 9);
        door.button->addChild(door.barBack, 0, kBarBackTag);
        door.bar = engine::ProgressTimer::create(WSprite::create("img_process_bet_money_tcc.png"));
        door.bar->setType(engine::ProgressTimer::Type::Bar);
        // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left edge in width
        // only, so 50 percent fills the left half.
        door.bar->setMidpoint(engine::Vec2(0, 0.5f));
        door.bar->setBarChangeRate(engine::Vec2(1, 0));
        door.bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        door.bar->setPosition(door.barBack->getPosition());
        door.bar->setPercentage(0);
        door.button->addChild(door.bar, 1, kBarTag);
        door.label = addLabel(door.button, "0", 0.5f, engine::Vec2(size.width / 2, 25));
        door.label->setTag(kTotalTag);
        door.label->setColor(kOnDoor);
        door.light = StrokeBar::createTuGiacStrokeWithFileName(MauBinhAvatar::kLight, 4, size, 2);
        door.light->setPosition(size.width / 2, size.height / 2);
        door.button->addChild(door.light, 11, kLightTag);
        _showDoorParts(d, false);
        door.light->setVisible(false);
    }
}

void TomCuaCaScene::_makeSeats() {
    for (int s = 0; s < kSeats; ++s) {
        MauBinhAvatar* seat = MauBinhAvatar::create();
        seat->setPosition(seatPoint(s));
        // Seat 0 is the own player's, which is why executeJoinTable puts the own record first in
        // the list it seats.
        seat->setMain(s == 0);
        seat->setStructTaLaPlayer(nullptr);
        // Invitations open only between games; a tap during shaking, betting or opening is
        // ignored.
        seat->setOnTouch([this] {
            if (m_state == TomCuaCaState::Waiting || m_state == TomCuaCaState::Settled)
                processLoadInvite();
        });
        // The record is looked up at the tap, not captured, since the player on a seat changes; an
        // empty seat does nothing.
        seat->setOnTouchAvatar([this, s] {
            StructTaLaPlayer* record = recordAt(s);
            if (!record)
                return;
            playEffect("snd_click.mp3");
            processLoadPlayerInfo(0, record->userName, true);
        });
        addChild(seat, kZ);
        m_seats[static_cast<size_t>(s)] = seat;
    }
}

void TomCuaCaScene::_makeMultipliers() {
    m_multiplierBar = box_parts::centred(WSprite::create("box_bet_tcc.png"));
    m_multiplierBar->setPosition(m_multiplierBar->getContentSize().width / 2 + 155, 40);
    m_multiplierBar->setVisible(false);
    addChild(m_multiplierBar, kZ);
    for (int i = 0; i < kMultipliers; ++i) {
        // Button 0 alone starts with the other picture, matching m_multiplier, which starts at 0.
        WButtonSprite* button =
            box_parts::centred(WButtonSprite::create(i == 0 ? "btn_bet_tcc2.png" : "btn_bet_tcc1.png", ""));
        const engine::Size size = button->getContentSize();
        // Left edges run from 165 in steps of 56, so button 2 starts at 277 whatever its width;
        // the bar behind them starts at 155.
        button->setPosition(165 + size.width / 2 + kMultiplierStep * i, 40);
        WSprite* factor = box_parts::centred(WSprite::create(picture("img_lbl_tcc_bet%d.png", i + 1)));
        factor->setPosition(size.width / 2, size.height / 2);
        button->addChild(factor);
        button->setOnTouchFunc([this, i] { chooseBetIndex(i); });
        button->setVisible(false);
        addChild(button, kZ);
        m_multiplierButtons[static_cast<size_t>(i)] = button;
    }
    m_ring = engine::ProgressTimer::create(WSprite::create("process_time_tcc.png"));
    m_ring->setType(engine::ProgressTimer::Type::Radial);
    m_ring->setAnchorPoint(engine::Vec2(0, 0));
    m_ring->setPosition(153, 70);
    m_ring->setVisible(false);
    addChild(m_ring, kZ);
}

void TomCuaCaScene::_makeBottom() {
    const float width = getVisibleSize().width;
    m_ready = box_parts::centred(WButtonSprite::create("btn_game_bottom1.png", ""));
    m_ready->setScale(kBottomScale);
    m_ready->setEffect(2, 1);
    const engine::Size size = m_ready->getContentSize();
    // Half the scaled size puts the button flush in the lower left corner: a picture 200 wide at
    // scale 0.8 is centred at x 80. The caption is a child and scales along, so it is placed by
    // the unscaled size.
    m_ready->setPosition(size.width * kBottomScale / 2, size.height * kBottomScale / 2);
    m_readyCaption = addLabel(m_ready, text("txt_three_tree_ready"), 0.5f,
                              engine::Vec2(size.width / 2, size.height / 2 + 2));
    m_ready->setOnTouchFunc([this] { sendReadyRequest(); });
    m_ready->setVisible(false);
    addChild(m_ready, kChromeZ);
    m_stakeButton = box_parts::centred(WButtonSprite::create("btn_game_bottom.png", ""));
    m_stakeButton->setScale(kBottomScale);
    m_stakeButton->setFlippedX(true);
    // This uses the ready button's size, so the two pictures need the same dimensions to mirror
    // each other.
    m_stakeButton->setPosition(width - size.width * kBottomScale / 2, size.height * kBottomScale / 2);
    addLabel(m_stakeButton, text("txt_three_tree_setting_bets"), 0.5f,
             engine::Vec2(size.width / 2, size.height / 2 + 2));
    // The bet box is made later, by _wireOverlay; the handler reads m_betBox only when tapped, so
    // it must not be captured by value here.
    m_stakeButton->setOnTouchFunc([this] {
        playEffect("snd_click.mp3");
        m_betBox->setVisible(true);
        m_betBox->showBox(1, 0);
        m_betBox->refreshDisplayBetForHost();
    });
    m_stakeButton->setVisible(false);
    addChild(m_stakeButton, kChromeZ);
}

void TomCuaCaScene::_makeDish() {
    m_dark = engine::LayerColor::create(engine::Color4(0, 0, 0, 155));
    m_dark->setVisible(false);
    addChild(m_dark, kChromeZ);
    // While it shows, the dark layer takes every touch (swallowed): the host's drag reaches the
    // table and nothing behind it does.
    m_darkListener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    m_darkListener->setSwallowTouches(true);
    // A touch is claimed only when _touchOnDark agrees. While it does not, onTouchBegan is not
    // called, no drag starts, and the touch is left to the nodes behind.
    m_darkListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return _touchOnDark() && onTouchBegan(touch, event);
    };
    m_darkListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_darkListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(m_darkListener.get(), m_dark);
    m_dish = box_parts::centred(WSprite::create("img_dish.png"));
    addChild(m_dish, kChromeZ);
    for (int i = 0; i < kDice; ++i) {
        WSprite* die = box_parts::centred(WSprite::create("img_dice1.png"));
        die->setScale(0.8f);
        // The dice lie on a circle of radius 60, 120 degrees apart: at 60, -60 and -180. Like the
        // bowl they are children of the dish, so they follow when it moves and scales.
        die->setPosition(WSupport::getPointInCircle(dishCentre(), 60, 60.0f - 120.0f * i));
        m_dish->addChild(die, 0, i + 1);
        m_dishDice[static_cast<size_t>(i)] = die;
    }
    m_bowl = box_parts::centred(WSprite::create("img_bowl.png"));
    m_bowl->setPosition(dishCentre());
    // A z of 1 keeps the bowl over the dice, which are at 0; tag 10 stays clear of their tags 1 to
    // 3.
    m_dish->addChild(m_bowl, 1, 10);
    const engine::Size& screen = getVisibleSize();
    // The resting place is the lower right corner at a fifth of the full size; scaleBowl brings
    // the dish to the centre and back.
    m_dish->setPosition(screen.width - 80, 40);
    m_dish->setScale(0.2f);
    m_dish->setVisible(false);
}

void TomCuaCaScene::_makeAutoReady() {
    const engine::Size& screen = getVisibleSize();
    m_autoReadyBox = box_parts::centred(WSprite::create("img_autoready_ingame.png"));
    m_autoReadyBox->setPosition(screen.width / 2, screen.height / 2 - 200);
    m_autoReadyBox->setVisible(false);
    addChild(m_autoReadyBox, 100);
    m_autoReadyLabel =
        addLabel(m_autoReadyBox, std::to_string(kAutoReadySeconds), 0.55f, engine::Vec2(198, 22));
    m_autoReadyLabel->setColor(engine::Color3(255, 255, 0));
    m_autoReady.setDisplay(m_autoReadyLabel, m_autoReadyBox);
    // Running out sends the same request as a tap on the ready button.
    m_autoReady.setOnEnd([this] { sendReadyRequest(); });
}

void TomCuaCaScene::_makeResultLabels() {
    for (int s = 0; s < kSeats; ++s) {
        // The address of the array tells the two kinds apart and picks font and colour, so each
        // seat gets one win and one loss label.
        for (auto* labels : {&m_winLabels, &m_lossLabels}) {
            const char* font = labels == &m_winLabels ? "font_score_1.fnt" : "font_score_2.fnt";
            engine::Label* label = engine::Label::createWithBMFont(font, "");
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Both score fonts draw white: a win reads yellow, a loss light red.
            label->setColor(labels == &m_winLabels ? engine::Color3(255, 230, 90)
                                                   : engine::Color3(255, 150, 140));
            label->setVisible(false);
            // A dark plate behind the amount keeps it legible over the seat's picture and marks.
            WSprite* plate = box_parts::centred(WSprite::create(kMoneyPlate));
            plate->setOpacity(200);
            // At z -1 the plate draws behind the amount, and its tag lets it be found again from
            // the label.
            label->addChild(plate, -1, kMoneyPlateTag);
            addChild(label, kZ);
            (*labels)[static_cast<size_t>(s)] = label;
        }
    }
}

void TomCuaCaScene::_wireOverlay() {
    m_betBox = BoxBets::createOnTopLayer();
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { sendChangeTableInfoMessage(stake); });
    // Bets go out through the door buttons and sendBetMoney, so the box's own bet callback does
    // nothing here.
    m_betBox->setFunChangeBets([](unsigned) {});
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    // The overlay is given isHost, not ownIsHost, so it hears yes only while the table is waiting
    // or settled.
    top->setCheckIsHost([this] { return isHost(); });
}
