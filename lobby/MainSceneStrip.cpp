// The home screen's game strip: the order of the games and where it is kept between runs, the two
// rows of icons with their names, the jackpot overlays and amounts, and the Tai Xiu level chooser.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr const char* kOrderSetting = "LG";
constexpr const char* kClickSound = "snd_button_clicked.mp3";

// The strip: columns of two icons, the top row first.
constexpr float kColumnWidth = 142.5f;
// This is where the first column starts, not where it rests: the entrance moves an icon 50 to the
// left, so column 0 comes to rest at 76.25, which is 5 plus half a column width. A change to
// kEnterMove therefore needs the opposite change here.
constexpr float kColumnLeft = 126.25f;
// Ten lower than 250, where the top row reached under the top bar.
constexpr float kTopRowY = 240;
constexpr float kBottomRowY = 95;
constexpr float kStripHeight = 310;
constexpr float kIconScale = 0.375f;
constexpr int kIconEffect = 7;
// Each column enters this much later than the one before, sliding in from the right.
constexpr double kColumnDelay = 0.1;
constexpr double kEnterSeconds = 0.5;
const engine::Vec2 kEnterMove(-50, 0);

// The jackpot overlay on an icon, in the icon's own (unscaled) space.
const engine::Vec2 kOverlayAt(250, 250);
constexpr float kOverlayScale = 2.4f;
constexpr float kOverlayLabelY = 19;
constexpr float kBobDistance = 10;

// The chooser's two level buttons.
constexpr float kLevelWidth = 700;
constexpr double kLevelFadeSeconds = 0.15;
constexpr double kLevelSlideSeconds = 0.5;
constexpr int kUpperRoomLevel = 2;
constexpr int kLowerRoomLevel = 1;
// A tap on a game other than Tai Xiu asks for its rooms at this level.
constexpr int kGoRoomLevel = 3;

void playClick() {
    WAudioControl::getInstance()->playEffectSound(kClickSound, false, nullptr);
}

// Enters after `delay`: a slide by kEnterMove and, in parallel, a fade-in.
void runEntrance(engine::Node* node, double delay) {
    // The slide is relative and the fade starts from the present opacity, so the caller first
    // places the node 50 right of its resting place and sets its opacity to 0. A second run would
    // push the node another 50 to the left.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::MoveBy::create(kEnterSeconds, kEnterMove)}));
    node->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(kEnterSeconds)}));
}

engine::Action* forever(engine::Action* first, engine::Action* second) {
    return engine::RepeatForever::create(engine::Sequence::create({first, second}));
}

engine::ScrollView* makeStripView(float height) {
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(800, height));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceable(false);
    view->setClippingToBounds(false);
    return view;
}

// A decimal amount that fits an unsigned 32-bit number.
bool fitsAmount(const std::string& amount) {
    // Expects digits only, so isNumber must have passed first; std::stoull throws on other text.
    // The length test comes before the conversion and keeps it within 64 bits. "4294967295"
    // passes, "4294967296" fails, and an eleven-character text fails even when it merely has
    // leading zeros.
    if (amount.size() > 10)
        return false;
    return amount.empty() || std::stoull(amount) <= UINT32_MAX;
}

}  // namespace

void MainScene::_initGameStrip(engine::Node* area) {
    const engine::Size& size = getVisibleSize();
    m_gameScrollView = makeStripView(320);
    area->addChild(m_gameScrollView);
    // The chooser's view starts in the state that m_chooserState 0 stands for: scaled to 0, hidden
    // and deaf to touches. selectGaming swaps scale and touch between the two views from here on,
    // so both must exist before it runs.
    m_levelScrollView = makeStripView(kStripHeight);
    m_levelScrollView->setTouchEnabled(false);
    m_levelScrollView->setScale(0);
    m_levelScrollView->setVisible(false);
    area->addChild(m_levelScrollView);

    // Built and swaying, but nothing on this screen shows them yet.
    m_arrowLeft = WSprite::create("img_main_arrow.png");
    m_arrowRight = WSprite::create("img_main_arrow.png");
    m_arrowRight->setFlippedX(true);
    const float arrowWidth = m_arrowLeft->getContentSize().width;
    m_arrowLeft->setPosition(engine::Vec2(arrowWidth / 2 + 5, size.height / 2));
    m_arrowRight->setPosition(engine::Vec2(size.width - 5 - arrowWidth / 2, size.height / 2));
    for (WSprite* arrow : {m_arrowLeft, m_arrowRight}) {
        arrow->setAnchorPoint(kCentre);
        arrow->setVisible(false);
        const float sway = arrow == m_arrowLeft ? -20.0f : 20.0f;
        arrow->runAction(forever(engine::MoveBy::create(0.5, engine::Vec2(sway, 0)),
                                 engine::MoveBy::create(0.5, engine::Vec2(-sway, 0))));
        arrow->runAction(forever(engine::ScaleTo::create(0.5, 0.8f), engine::ScaleTo::create(0.5, 1.0f)));
        addChild(arrow);
    }

    // _addGameIcon hands this mode to each icon's setMode, so it has to be 0 before the build. The
    // -1 set afterwards is what a later preloadListGameInVector call would pass.
    m_iconMode = 0;
    preloadListGameInVector();
    m_iconMode = -1;
}

// Walks the list once, dropping 14 and 55 wherever they stand and putting them back after the
// first entry. {3, 7, 14, 55} becomes {3, 14, 55, 7} with the lottery and {3, 14, 7} without; {14,
// 3} stays as it is without the lottery. An empty list stays empty, so Tai Xiu is not added to
// nothing. Ordering a list twice gives the same result, which lets a stored, already ordered list
// pass through again.
std::vector<unsigned char> MainScene::_orderGames(const std::vector<unsigned char>& games, bool withLottery) {
    std::vector<unsigned char> order;
    const size_t count = std::min(games.size(), kMaxGames);
    for (size_t i = 0; i < count; ++i) {
        if (games[i] != kTaiXiuId && games[i] != kLotteryId)
            order.push_back(games[i]);
        if (i == 0) {
            order.push_back(kTaiXiuId);
            if (withLottery)
                order.push_back(kLotteryId);
        }
    }
    // The inserted ids can push the list over the limit again: 255 games without 14 or 55 grow to
    // 257 with the lottery, and the last two are cut.
    if (order.size() > kMaxGames)
        order.resize(kMaxGames);
    return order;
}

void MainScene::preloadListGameInVector() {
    std::vector<unsigned char> games;
    const std::string stored = engine::Settings::instance().getString(kOrderSetting, "");
    for (int id : WSupport::convertStringtoVectorInt(stored)) {
        // Only ids a byte can hold are game ids; anything else in the stored text is skipped.
        if (id >= 0 && id <= 255 && games.size() < kMaxGames)
            games.push_back(static_cast<unsigned char>(id));
    }
    if (games.empty())
        games = configuration::Config::getLstGame();
    UserInfo* user = UserInfo::getInstance();
    // The list that setListGame stores includes the lottery whatever its state, so this call
    // decides for the present build whether 55 is shown.
    games = _orderGames(games, user->getXoSoState() == 1);
    configuration::Config::fillListGameEnable(games);
    user->setLstGameId(games);

    // The two lists hold plain pointers into the container: the icons are its children and the
    // jackpot labels sit inside the icons' overlays. They are cleared together with it, or
    // showEffect and reloadBalanceHuInGames would touch removed nodes. The new icons carry no
    // overlays until showEffect runs again.
    m_gameScrollView->getContainer()->removeAllChildren();
    m_listIcon.clear();
    m_listLabelHu.clear();
    // Rounds up, so an odd last game gets a column of its own: 7 games make 4 columns and a
    // content width of 4 * 142.5 + 5 = 575.
    const size_t columns = (games.size() + 1) / 2;
    m_gameScrollView->setContentSize(engine::Size(columns * kColumnWidth + 5, kStripHeight));
    for (size_t i = 0; i < games.size(); ++i)
        _addGameIcon(i, games[i]);
}

void MainScene::_addGameIcon(size_t index, unsigned char gameId) {
    // Even indexes go to the top row and odd ones to the bottom row. Index 5 lands in column 2 at
    // the bottom: it starts at x 411.25, waits 0.2 s and slides to 361.25.
    const size_t column = index / 2;
    const double delay = column * kColumnDelay;
    IcoGame* icon = IcoGame::create(gameId);
    m_listIcon.push_back(icon);
    icon->setAnchorPoint(kCentre);
    icon->enableSwallow(false);
    icon->enableOpacity(true);
    icon->setMode(m_iconMode, false);
    icon->setEffect(kIconEffect, 1.0f);
    icon->setScale(kIconScale);
    const engine::Vec2 at(column * kColumnWidth + kColumnLeft, index % 2 == 0 ? kTopRowY : kBottomRowY);
    icon->setPosition(at);
    icon->setOpacity(0);
    if (gameId == 0)
        icon->enableTouch(false);
    m_gameScrollView->getContainer()->addChild(icon);
    runEntrance(icon, delay);
    const int id = gameId;
    icon->setOnTouchFunc([this, id] { _onGameTapped(id); });

    engine::Label* name = engine::Label::createWithBMFont("font.fnt", "");
    WXmlReader::getInstance()->setTextOf(name, TextFormat::fill("txt_game_%d_name_top", id));
    name->setAnchorPoint(kCentre);
    name->setScale(0.4f);
    // The content size is unscaled, so it is multiplied by kIconScale to find the drawn lower
    // edge; the name goes 10 below it. It starts from the same `at` with the same delay and so
    // travels with its icon.
    name->setPosition(at.x, at.y - icon->getContentSize().height * kIconScale / 2 - 10);
    name->setOpacity(0);
    m_gameScrollView->getContainer()->addChild(name);
    runEntrance(name, delay);
}

void MainScene::_onGameTapped(int gameId) {
    playClick();
    m_selectedGame = gameId;
    UserInfo* user = UserInfo::getInstance();
    if (gameId == kTaiXiuId) {
        user->setRoomLevel(kUpperRoomLevel);
        selectGaming(true);
    } else if (auto goRoom = getFuncGoRoom()) {
        // The hub may switch screens here; this screen is released only at the frame's end.
        goRoom(gameId, kGoRoomLevel);
    }
    user->setCoinType(1);
    user->setPlayType(1);
}

// The order is stored with the lottery whatever its present state, since preloadListGameInVector
// filters it at build time: {3, 7} is kept as 3, 14, 55, 7. An empty list leaves the stored order
// untouched.
void MainScene::setListGame(const std::vector<unsigned char>& gameIds) {
    if (gameIds.empty())
        return;
    engine::Settings::instance().setString(kOrderSetting,
                                           WSupport::convertVectorIntToString(_orderGames(gameIds, true)));
}

void MainScene::setLstStateHuOfGame(std::vector<unsigned char> states) {
    if (states.size() > kMaxGames)
        states.resize(kMaxGames);
    m_LstStateHuOfGame = std::move(states);
}

// Runs over the built icons and matches their types with the ids in m_LstStateHuOfGame, so both
// the strip and the states must be there first. Each call adds new overlays and appends their
// labels, so call it once for each build of the strip.
void MainScene::showEffect() {
    if (m_LstStateHuOfGame.empty())
        return;
    for (size_t k = 0; k < m_listIcon.size(); ++k) {
        IcoGame* icon = m_listIcon[k];
        const auto found = std::find(m_LstStateHuOfGame.begin(), m_LstStateHuOfGame.end(), icon->getType());
        if (found == m_LstStateHuOfGame.end())
            continue;
        const size_t j = static_cast<size_t>(found - m_LstStateHuOfGame.begin());
        const double delay = (k / 2) * kColumnDelay;

        WSprite* overlay = WSprite::create("img_iconhumainscene_replace.png");
        overlay->setAnchorPoint(kCentre);
        overlay->setOpacity(0);
        overlay->setScale(kOverlayScale);
        overlay->setPosition(kOverlayAt);
        // Above the flowers, so that the amount stays readable.
        icon->addChild(overlay, 1);
        // The place in the state list sets the pace: entry 0 takes 1.0 s each way and entry 3
        // takes 1.3 s, so the overlays bob out of step.
        const double bob = 1.0 + j * 0.1;
        overlay->runAction(forever(engine::MoveBy::create(bob, engine::Vec2(0, -kBobDistance)),
                                   engine::MoveBy::create(bob, engine::Vec2(0, kBobDistance))));
        overlay->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeIn::create(kEnterSeconds)}));

        engine::Label* amount = engine::Label::createWithBMFont("font.fnt", "0");
        amount->setAnchorPoint(kCentre);
        amount->setScale(0.4f);
        amount->setColor(kYellow);
        amount->setOpacity(0);
        // The game id in the tag is how reloadBalanceHuInGames finds the label for an amount.
        amount->setTag(icon->getType());
        amount->setPosition(overlay->getContentSize().width / 2, kOverlayLabelY);
        overlay->addChild(amount);
        amount->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeIn::create(kEnterSeconds)}));
        m_listLabelHu.push_back(amount);

        engine::ParticleSystem* flowers = engine::ParticleSystem::createFlower();
        flowers->setPicture("img_star.png");
        // Starts 25 left of the overlay's centre; with the sweep of 50 below it passes from x 225
        // to 275 and back, evenly around 250.
        flowers->setPosition(kOverlayAt.x - 25, kOverlayAt.y);
        flowers->setGravity(engine::Vec2(0, 100));
        flowers->setSpeed(5);
        flowers->setLife(0.5f);
        flowers->setLifeVar(0.5f);
        flowers->setTotalParticles(6);
        flowers->setScale(4);
        icon->addChild(flowers);
        flowers->runAction(forever(engine::MoveBy::create(1.9, engine::Vec2(50, 0)),
                                   engine::MoveBy::create(1.9, engine::Vec2(-50, 0))));
    }
}

void MainScene::reloadBalanceHuInGames(const std::string& text) {
    if (text.empty())
        return;
    std::vector<int> ids;
    std::vector<std::string> amounts;
    // All or nothing: one bad entry leaves every amount as it was.
    for (const std::string& entry : split(text, '|')) {
        // "14:200" gives two parts. "14:" gives one, as split drops the empty end, and is refused;
        // "14::9" has an empty amount, which counts as 0. Parts after the second are ignored.
        const std::vector<std::string> parts = split(entry, ':');
        if (parts.size() < 2 || !isNumber(parts[1]) || !fitsAmount(parts[1]))
            return;
        ids.push_back(WSupport::convertStringToInt(parts[0]));
        amounts.push_back(parts[1]);
    }
    // Labels whose game is not in the text keep their amount, and when an id occurs twice the
    // first entry wins.
    for (engine::Label* label : m_listLabelHu) {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == label->getTag()) {
                const auto value =
                    static_cast<unsigned int>(amounts[i].empty() ? 0 : std::stoull(amounts[i]));
                label->setString(WSupport::convertMoneyAndAddDot(value));
                break;
            }
        }
    }
}

// Empty pieces in the middle are kept: "a||b" gives "a", "" and "b", while "a|" gives just "a" and
// an empty text gives no piece.
std::vector<std::string> MainScene::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

bool MainScene::isNumber(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// --- The Tai Xiu level chooser ---

void MainScene::_showChildren(engine::ScrollView* view, bool visible) {
    for (engine::Node* child : view->getContainer()->getChildren())
        child->setVisible(visible);
}

void MainScene::selectGaming(bool open) {
    // Counts actions on the two views themselves; the level buttons' slides run on the buttons and
    // do not block the chooser.
    if (m_gameScrollView->getNumberOfRunningActions() > 0 ||
        m_levelScrollView->getNumberOfRunningActions() > 0)
        return;
    if (open) {
        if (m_chooserState == 1)
            return;
        m_chooserState = 1;
        clearAndRebuildLevel(false);
        m_levelScrollView->setScale(1);
        m_gameScrollView->setScale(0);
        m_gameScrollView->setTouchEnabled(false);
        m_levelScrollView->setTouchEnabled(true);
        m_levelScrollView->setVisible(true);
        _showChildren(m_levelScrollView, true);
        _showChildren(m_gameScrollView, false);
        return;
    }
    // When the chooser is closed already, the swap is skipped but the visibility below is still
    // set again, so closing twice ends in the same state.
    if (m_chooserState == 1) {
        m_chooserState = 0;
        m_gameScrollView->setScale(1);
        m_levelScrollView->setScale(0);
        m_gameScrollView->setTouchEnabled(true);
        m_levelScrollView->setTouchEnabled(false);
    }
    m_arrowLeft->setOpacity(0);
    m_arrowRight->setOpacity(0);
    _showChildren(m_levelScrollView, false);
    _showChildren(m_gameScrollView, true);
}

void MainScene::clearAndRebuildLevel(bool fade) {
    engine::Node* container = m_levelScrollView->getContainer();
    if (fade) {
        // Copied first: the old children stay until their fade-out ends.
        const std::vector<engine::Node*> old = container->getChildren();
        for (engine::Node* child : old)
            child->runAction(engine::Sequence::create(
                {engine::FadeOut::create(kLevelFadeSeconds), engine::RemoveSelf::create()}));
    } else {
        container->removeAllChildren();
    }
    m_arrowLeft->setOpacity(0);
    m_arrowRight->setOpacity(0);
    m_levelScrollView->setContentSize(engine::Size(kLevelWidth, kStripHeight));
    _addLevelButton("ico_level_taixiu0.png", engine::Vec2(0, 155), engine::Vec2(160, 155), fade,
                    kUpperRoomLevel);
    _addLevelButton("ico_level_taixiu1.png", engine::Vec2(800, 155), engine::Vec2(450, 155), fade,
                    kLowerRoomLevel);
}

void MainScene::_addLevelButton(const char* picture, const engine::Vec2& from, const engine::Vec2& to,
                                bool fade, int roomLevel) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->enableSwallow(false);
    button->enableOpacity(true);
    button->setEffect(kIconEffect, 1.0f);
    button->setPosition(from);
    button->setOpacity(fade ? 0 : 255);
    m_levelScrollView->getContainer()->addChild(button);
    button->stopAllActions();
    button->runAction(
        engine::Ease::create(engine::MoveTo::create(kLevelSlideSeconds, to), engine::Easing::ExponentialOut));
    if (fade)
        button->runAction(engine::FadeIn::create(kLevelFadeSeconds));
    // m_selectedGame is read at the tap, not at the build. For Tai Xiu the level is stored before
    // the rooms are loaded, so the callback can already read it. For another game the level 1
    // button asks for its rooms at kGoRoomLevel instead of its own level, and the level 2 button
    // just clicks.
    button->setOnTouchFunc([this, roomLevel] {
        playClick();
        UserInfo* user = UserInfo::getInstance();
        if (m_selectedGame == kTaiXiuId) {
            user->setRoomLevel(roomLevel);
            if (auto loadRooms = getFuncLoadRoomTaiXiu())
                loadRooms();
        } else if (roomLevel == kLowerRoomLevel) {
            if (auto goRoom = getFuncGoRoom())
                goRoom(m_selectedGame, kGoRoomLevel);
        }
    });
}
