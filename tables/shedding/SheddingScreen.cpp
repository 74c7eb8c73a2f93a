// The screen of the shedding tables: what initScene builds, in its order, and the taps the
// screen answers itself.
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/SheddingScene.h"

namespace {

// Stacking order of the parts built here: waiting holder 100, deck count 200, ready countdown 450,
// chooser 500. The chooser's number has to stay above the countdown's, or the clock would cover a
// choice the player still has to make.
constexpr int kDeckCountZ = 200;
constexpr int kChooserZ = 500;
// The ready countdown at the centre stands over the cards left on the table after a result.
constexpr int kReadyClockZ = 450;
constexpr int kWaitHolderZ = 100;
constexpr int kWaitHolderTag = 100;
// Effect numbers handed to setEffect: the sit button takes the first, while the action buttons and
// the bet button take the second.
constexpr int kSmallEffect = 2;
constexpr int kActionEffect = 6;

// Returns a copy, so a text kept by _keepTexts stays as it was when the screen was built, whatever
// the reader holds later.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The anchor is the label's middle, so `at` is where the text is centred and a longer text grows
// evenly to both sides. The parent may be the table or a button; under a button, `at` counts from
// the button's own corner.
engine::Label* addLabel(engine::Node* parent, const char* font, const std::string& shown, float scale,
                        const engine::Vec2& at, int z = 0) {
    engine::Label* label = engine::Label::createWithBMFont(font, shown);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

int moneyKind() {
    return configuration::Config::getTypeMoneyForGameLevel(-1);
}

// The three pictures chosen by room level and money kind.
const char* byLevel(const char* levelOne, const char* chips, const char* coins) {
    // Room level 1 decides before the money kind is asked. At any other level kind 1 gives the
    // chips picture and every other kind the coins picture.
    if (UserInfo::getInstance()->getRoomLevel() == 1)
        return levelOne;
    return moneyKind() == 1 ? chips : coins;
}

}  // namespace

// The order of the steps matters. The kept texts come before the action buttons whose captions
// read them, the card pool before the deck count that shows its size, and the action buttons
// before the lower parts, because the pass hint takes its place from one of them.
void SheddingScene::initScene() {
    BaseGameScene::initScene();
    UserInfo* user = UserInfo::getInstance();
    // A variant with id 0 leaves the user's current game id alone. This has to happen before
    // _makeTopBar, which reads the id back from the user and passes it to the felt.
    if (m_variant.gameId != 0)
        user->setGameId(m_variant.gameId);
    _keepTexts();
    _makePools();
    _wireOverlay();
    _makeTopBar();
    _makeActionButtons();
    const engine::Size& size = getVisibleSize();
    // The starting number is the size of the pool just filled, so a variant with 52 cards starts
    // at "52". Built before _makePools it would read "0". It stands 40 units right of the screen's
    // middle and stays hidden until something shows it.
    m_screen.deckCount =
        addLabel(this, "font.fnt", std::to_string(m_cardPool.size()), m_variant.deckLabelScale,
                 engine::Vec2(size.width / 2 + 40, size.height / 2), kDeckCountZ);
    m_screen.deckCount->setColor(engine::Color3::white());
    m_screen.deckCount->setVisible(false);
    _makeBetBox();
    if (m_variant.chooserBox)
        _makeChooser();
    // The three touch hooks lead to the hand's select and drag code. The began hook also passes
    // back the bool of ccTouchBegan, so its return value must not be dropped.
    setFuncTouchBegan([this](engine::Touch* t, engine::Event* e) { return ccTouchBegan(t, e); });
    setFuncTouchMoved([this](engine::Touch* t, engine::Event* e) { ccTouchMoved(t, e); });
    setFuncTouchEnded([this](engine::Touch* t, engine::Event* e) { ccTouchEnded(t, e); });
    _makeLowerParts();
}

// The overlay asks the table for a player's seat and whether the own player hosts it.
void SheddingScene::_wireOverlay() {
    // The overlay is one shared instance, not a part of this table, and both callbacks hold the
    // bare table pointer. They may therefore run only while this table is alive.
    TopLayer* top = TopLayer::getInstance();
    top->setFuncGetPositionByName([this](const std::string& name) { return getPositionByUserName(name); });
    top->setCheckIsHost([this] { return _isHost(); });
    // A table without the badge takes no chat lines.
    if (!m_variant.chatBadge)
        top->getBoxChat()->setFuncNewMessageCallback(nullptr);
}

// The texts the Tien len and Ta La tables look up once.
void SheddingScene::_keepTexts() {
    // Three cases: Ta La keeps the whole set, another table without readyTextEachTime keeps just
    // the resume and ready texts, and one with that flag keeps nothing, so its fields stay empty
    // and must not be used for captions.
    if (m_variant.family == SheddingFamily::TaLa) {
        m_texts.eat = text("txt_gaming_eat_card");
        m_texts.sort = text("txt_gaming_sort_card");
        m_texts.put = text("txt_gaming_put_card");
        m_texts.ready = text("txt_three_tree_ready");
        m_texts.draw = text("txt_gaming_get_card");
        m_texts.layDown = text("txt_gaming_down_card");
        m_texts.send = text("txt_gaming_send_card");
        m_texts.resume = text("txt_gaming_resume");
        // Copied from the field set above, so it has to follow the ready lookup; placed before it,
        // the saved text would be empty.
        m_texts.savedReady = m_texts.ready;
    } else if (!m_variant.readyTextEachTime) {
        m_texts.resume = text("txt_gaming_resume");
        m_texts.ready = text("txt_three_tree_ready");
    }
}

void SheddingScene::_makeBetBox() {
    m_betBox = BoxBets::createOnTopLayer();
    // The box reports two different things through two callbacks: a changed bet amount and a
    // changed table stake. Each goes out as its own message, so the two must not be swapped even
    // though both take a plain unsigned number.
    m_betBox->setFunChangeBets([this](unsigned amount) { _sendChangeBetsMoneyMessage(amount); });
    m_betBox->setFunChangeTableInfo([this](unsigned stake) { _sendChangeTableInfoMessage(stake); });
}

// Ta La 8: the U chooser, closed, and the waiting holder.
void SheddingScene::_makeChooser() {
    m_screen.chooser = BoxXuongU::createBoxXuongU();
    addChild(m_screen.chooser);
    m_screen.chooser->setBasePosition(engine::Vec2(getVisibleSize().width / 2, 240));
    // The level goes out as a single byte, so the int from the box is narrowed here; values from 0
    // to 255 pass unchanged.
    m_screen.chooser->setFuncXuongU([this](int level) { _sendBinGo(static_cast<uint8_t>(level)); });
    m_screen.chooser->chooseXuong(0);
    m_screen.chooser->closeBox();
    // The box was added without a z value, so this line is what lifts it over the countdown and
    // the deck count.
    m_screen.chooser->setZOrder(kChooserZ);
    m_screen.waitHolder = box_parts::centred(WSprite::create());
    addChild(m_screen.waitHolder, kWaitHolderZ, kWaitHolderTag);
    m_screen.waitHolder->setVisible(false);
}

// Makes the card sprites up front and hidden. Dealing then takes sprites from the back of
// m_cardPool and returns them later, so the variant's cardPool has to cover the cards a game shows
// at one time.
void SheddingScene::_makePools() {
    const int z = m_variant.z;
    for (int i = 0; i < m_variant.cardPool; ++i) {
        CardItem* card = CardItem::create();
        card->setVisible(false);
        card->setScale(0.15f);
        addChild(card, 0);
        if (m_variant.family == SheddingFamily::TaLa)
            card->runAction(engine::Hide::create());
        m_cardPool.push_back(card);
    }
    // The signs are made for the variant's full number of seats, not for the count a table is
    // later laid out with, so _setMaxCounter may choose a smaller layout without making new ones.
    for (int s = 0; s < m_variant.seats; ++s) {
        WSprite* sign = box_parts::centred(WSprite::create());
        sign->setVisible(false);
        addChild(sign, z);
        m_seats[static_cast<size_t>(s)].rankSign = sign;
    }
    _makeFloatingPools();
    if (m_variant.family == SheddingFamily::TaLa) {
        m_resultGlow = box_parts::centred(engine::Sprite::create("img_result_6_0.png"));
        // Two endless actions run side by side: the turn covers 45 degrees a second, a full circle
        // in 8 seconds, while the fade takes 2 seconds in and out, so the glow pulses four times
        // in one turn.
        m_resultGlow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0, 45)));
        m_resultGlow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(1.0), engine::FadeOut::create(1.0)})));
    }
}

// The floating effect sprites and money labels the seats take and give back.
void SheddingScene::_makeFloatingPools() {
    const int z = m_variant.z;
    // nodePool is used twice, once for the sprites and once for the labels. With 10 the seats have
    // 10 sprites and 10 labels to share; when a pool runs dry, the take methods answer null.
    for (int i = 0; i < m_variant.nodePool; ++i) {
        WSprite* sprite = box_parts::centred(WSprite::create());
        sprite->setVisible(false);
        addChild(sprite, z);
        m_screen.sprites.add(sprite);
    }
    m_screen.labels.fill(this, m_variant.nodePool, z);
}

// The button becomes a child of the table, which keeps it alive; callers store the returned
// pointer without owning it. It is visible on return, so a button that should start hidden has to
// be hidden by the caller.
WButtonSprite* SheddingScene::_addButton(const std::string& picture, int effect, const engine::Vec2& at,
                                         bool flipped) {
    WButtonSprite* button = box_parts::centred(WButtonSprite::create(picture, ""));
    button->setEffect(effect, 1);
    button->setFlippedX(flipped);
    button->setPosition(at);
    addChild(button, m_variant.z, 0);
    return button;
}

// The caption is a child of the button and so hides, moves and scales with it. `offset` shifts it
// sideways from the middle: on a button 200 wide, -10 puts the text's centre at x 90.
engine::Label* SheddingScene::_addCaption(WButtonSprite* button, const std::string& shown, float offset) {
    const engine::Size size = button->getContentSize();
    return addLabel(button, "font.fnt", shown, 0.45f, engine::Vec2(size.width / 2 + offset, size.height / 2));
}

void SheddingScene::_makeTopBar() {
    // The look carries the variant's choices to the chrome and is complete before buildFelt
    // receives it. The countdown values are set here too, although the clock itself is built later
    // by _makeLowerParts.
    TableChromeLook look;
    look.z = m_variant.z;
    look.chatNotice = m_variant.chatBadge;
    look.countdownDrop = m_variant.readyClockDrop;
    look.countdownZ = kReadyClockZ;
    m_chrome.buildFelt(*this, look, UserInfo::getInstance()->getGameId());
    // Made between the felt and the balance parts, so the pile joins the node tree after the first
    // and before the second.
    _makeDrawPile();
    m_chrome.buildBalance();
    m_chrome.buildTopRight();
    // These fields are plain copies of the chrome's pointers, so both name the same nodes. The
    // copying has to come after the build calls; a part built further down would not show up in
    // m_screen.
    m_screen.background = m_chrome.background;
    m_screen.centre = m_chrome.centre;
    m_screen.exit = m_chrome.exit;
    m_screen.stakePlate = m_chrome.stakePlate;
    m_screen.addMoney = m_chrome.addMoney;
    m_screen.stakeLabel = m_chrome.stakeLabel;
    m_screen.tableNumber = m_chrome.tableNumber;
    m_screen.setting = m_chrome.setting;
    m_screen.chat = m_chrome.chat;
    m_screen.chatBadge = m_chrome.chatBadge;
    m_screen.chatCount = m_chrome.chatCount;
}

// Ta La's draw pile, by the bet level, over the felt.
void SheddingScene::_makeDrawPile() {
    if (m_variant.family != SheddingFamily::TaLa)
        return;
    m_screen.drawPile = box_parts::centred(WSprite::create("img_tala_loc.png"));
    // As the first and third picture are the same, the pile changes its look just for money kind 1
    // outside room level 1.
    m_screen.drawPile->setFrame(byLevel("img_tala_loc.png", "img_tala_loc1.png", "img_tala_loc.png"));
    m_screen.drawPile->setVisible(false);
    addChild(m_screen.drawPile);
}

namespace {

// The enum is local to this source file, so the class header cannot name it. _wireActionButton
// therefore takes the slot as an int and casts it back.
enum class Slot { Left, Sort, Right, Ready, QuickPlay };
// Where an action button stands: bottom left, bottom right, or just right of the right button.
enum class Place { BottomLeft, BottomRight, RightOfRight };
// A caption from the text table, or one of the texts the Ta La tables keep.
enum class Kept { None, Eat, Sort, Put, Ready };

// One action button as data. A slot says which field and touch handler the button gets, not where
// it stands; that is `place`. The caption comes from `key` when it is set, else from `kept`; each
// row below uses exactly one of the two.
struct ButtonRow {
    Slot slot;
    const char* picture;
    bool flipped;
    Place place;
    const char* key;
    Kept kept;
    float offset;
    bool shown;
};

// Here the left slot plays cards and the right slot passes. Left, ready and quick play share the
// bottom left corner, and sort and right share the bottom right, so what is seen depends on which
// of them is visible.
constexpr ButtonRow kSamButtons[] = {
    {Slot::Left, "btn_game_bottom.png", false, Place::BottomLeft, "txt_gaming_put_card", Kept::None, 0, true},
    {Slot::Sort, "btn_game_bottom.png", true, Place::BottomRight, "txt_gaming_sort_card", Kept::None, -10,
     true},
    {Slot::Right, "btn_game_bottom.png", true, Place::BottomRight, "txt_gaming_cancel_turn", Kept::None, 10,
     true},
    {Slot::Ready, "btn_game_bottom.png", false, Place::BottomLeft, "txt_three_tree_ready", Kept::None, -10,
     true},
    {Slot::QuickPlay, "btn_game_bottom1.png", false, Place::BottomLeft, "txt_gaming_quickup_card", Kept::None,
     -10, false},
};

// The slots are crossed against Sam: the left slot is the pass button and stands at the bottom
// right, the right slot plays cards and stands at the bottom left. The right row must come before
// the quick play row, which is placed by the right button's width.
constexpr ButtonRow kTienLenButtons[] = {
    {Slot::Left, "btn_game_bottom.png", true, Place::BottomRight, "txt_gaming_cancel_turn", Kept::None, 10,
     true},
    {Slot::Sort, "btn_game_bottom.png", true, Place::BottomRight, "txt_gaming_sort_card", Kept::None, 10,
     true},
    {Slot::Right, "btn_game_eat.png", true, Place::BottomLeft, "txt_gaming_put_card", Kept::None, 0, true},
    {Slot::QuickPlay, "btn_game_bottom.png", false, Place::RightOfRight, "txt_gaming_quickup_card",
     Kept::None, -10, false},
    {Slot::Ready, "btn_game_bottom.png", false, Place::BottomLeft, "txt_three_tree_ready", Kept::None, -10,
     true},
};

// There is no quick play row, so m_screen.quickPlay stays null at these tables. The captions come
// from the kept texts, which _keepTexts must have filled already.
constexpr ButtonRow kTaLaButtons[] = {
    {Slot::Left, "btn_game_bottom.png", false, Place::BottomLeft, nullptr, Kept::Eat, -10, true},
    {Slot::Sort, "btn_game_bottom.png", false, Place::BottomLeft, nullptr, Kept::Sort, -10, true},
    {Slot::Right, "btn_game_bottom.png", true, Place::BottomRight, nullptr, Kept::Put, 10, true},
    {Slot::Ready, "btn_game_bottom.png", false, Place::BottomLeft, nullptr, Kept::Ready, -10, true},
};

// An action button on the bottom edge: left, right, or just right of the right button.
void placeButton(WButtonSprite* button, Place place, float width, const WButtonSprite* right) {
    // With a screen 1280 wide and a button 200 wide, bottom left gives x 100 and bottom right
    // 1180. Right of a right button 240 wide gives 240 + 100 = 340, which fits only if that button
    // starts at the left edge. `right` may be null for the other two places.
    const engine::Size size = button->getContentSize();
    float x = size.width / 2;
    if (place == Place::BottomRight)
        x = width - size.width / 2;
    else if (place == Place::RightOfRight)
        x = right->getContentSize().width + size.width / 2;
    button->setPosition(x, size.height / 2);
}

std::string keptText(const SheddingTexts& texts, Kept kept) {
    switch (kept) {
        case Kept::Eat:
            return texts.eat;
        case Kept::Sort:
            return texts.sort;
        case Kept::Put:
            return texts.put;
        case Kept::Ready:
            return texts.ready;
        // A row without a kept text gets an empty caption here, and _makeActionButtons then fills
        // it by the row's key.
        case Kept::None:
            break;
    }
    return std::string();
}

}  // namespace

void SheddingScene::_makeActionButtons() {
    const bool taLa = m_variant.family == SheddingFamily::TaLa;
    const bool sam = m_variant.rules == CardRules::Sam;
    const ButtonRow* rows = taLa ? kTaLaButtons : sam ? kSamButtons : kTienLenButtons;
    // Sam's length serves the Tien len rows as well, so the two arrays must stay equally long, now
    // five rows each. A row added to or taken from one needs the same in the other.
    const size_t count = taLa ? std::size(kTaLaButtons) : std::size(kSamButtons);
    const float width = getVisibleSize().width;
    for (size_t i = 0; i < count; ++i) {
        const ButtonRow& row = rows[i];
        // The position is empty for now, because placeButton needs the size the button has once
        // its picture is set.
        WButtonSprite* button = _addButton(row.picture, kActionEffect, engine::Vec2(), row.flipped);
        // m_screen.right is null until the right row has been wired at the end of its own pass, so
        // rows before it are placed without it.
        placeButton(button, row.place, width, m_screen.right);
        button->setVisible(row.shown);
        engine::Label* caption = _addCaption(button, keptText(m_texts, row.kept), row.offset);
        if (row.key)
            WXmlReader::getInstance()->setTextOf(caption, row.key);
        _wireActionButton(static_cast<int>(row.slot), button, caption);
    }
    m_screen.bet = _addButton("btn_game_bottom.png", kActionEffect, engine::Vec2(), true);
    // The ready button's size stands in for the bet button's own; both use the same picture, so
    // the bet button lands exactly in the bottom right corner. This has to follow the loop, which
    // sets m_screen.ready.
    const engine::Size ready = m_screen.ready->getContentSize();
    m_screen.bet->setPosition(width - ready.width / 2, ready.height / 2);
    m_screen.bet->setVisible(false);
    WXmlReader::getInstance()->setTextOf(_addCaption(m_screen.bet, "", 10), "txt_three_tree_setting_bets");
    m_screen.bet->setOnTouchFunc([this] { _betClicked(); });
}

// The slot's button and caption kept on the screen, and what its touch does.
void SheddingScene::_wireActionButton(int slot, WButtonSprite* button, engine::Label* caption) {
    // A press that begins in Sam's declaration window is marked: its release may outlive it.
    auto markPress = [this] {
        // Each press writes the mark anew, so one outside the window, or at a table without a
        // declaration, clears what an earlier press left.
        m_state.pressedInWindow = m_variant.samDeclaration && m_state.ownState == OwnState::Declaring;
    };
    switch (static_cast<Slot>(slot)) {
        case Slot::Left:
            m_screen.left = button;
            m_screen.leftCaption = caption;
            button->funcPressDown = markPress;
            button->setOnTouchFunc([this] { _actionExecuteLeft(); });
            break;
        case Slot::Sort:
            m_screen.sort = button;
            m_screen.sortCaption = caption;
            button->setOnTouchFunc([this] { _actionExecuteSort(); });
            break;
        case Slot::Right:
            m_screen.right = button;
            m_screen.rightCaption = caption;
            button->funcPressDown = markPress;
            button->setOnTouchFunc([this] { _actionExecuteRight(); });
            break;
        case Slot::Ready:
            m_screen.ready = button;
            m_screen.readyCaption = caption;
            button->setOnTouchFunc([this] { processReady(); });
            break;
        case Slot::QuickPlay:
            m_screen.quickPlay = button;
            // samTienLenPlay may be called only at a Sam or Tien len table, which holds here
            // because no Ta La row uses this slot. The caption is not kept, as the screen has no
            // field for it.
            button->setOnTouchFunc([this] { samTienLenPlay().processQuickUp(); });
            break;
    }
}

void SheddingScene::_makeLowerParts() {
    m_chrome.buildCountdown();
    m_screen.readyClock = m_chrome.countdown;
    m_screen.readyNumber = m_chrome.countdownNumber;
    if (m_variant.turnCountdown)
        _makePassHint();
    if (m_variant.sitButton)
        _makeSitButton();
}

// The pass hint bouncing over the pass button and the turn countdown's number beside it.
void SheddingScene::_makePassHint() {
    // The hint belongs to the button that does not play cards, so it follows the variant's side.
    // Both buttons must already stand in their places.
    WButtonSprite* pass = m_variant.playOnLeft ? m_screen.right : m_screen.left;
    m_screen.passHint = box_parts::centred(WSprite::create("img_suggest_open_tcc.png"));
    m_screen.passHint->setScale(0.35f);
    m_screen.passHint->setRotation(210);
    // The height is scaled by the same 0.35 as the picture. With the button at y 40 and a picture
    // 200 high, the hint stands at 40 + 70 + 10 = 120.
    m_screen.passHint->setPosition(
        pass->getPositionX(), pass->getPositionY() + m_screen.passHint->getContentSize().height * 0.35f + 10);
    m_screen.passHint->setVisible(false);
    // The two moves cancel out, 25 down in 0.7 seconds and 25 up in 0.3, so the hint is back at
    // its start after each second. Unequal distances would make it drift away over time.
    m_screen.passHint->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.7, engine::Vec2(0, -25)),
                                  engine::MoveBy::create(0.3, engine::Vec2(0, 25))})));
    addChild(m_screen.passHint, m_variant.z);
    // Placed from the hint's resting position but added to the table, so the number neither
    // bounces, turns nor shrinks with the hint.
    m_screen.turnNumber =
        addLabel(this, "font_score_4.fnt", "5", 0.7f,
                 m_screen.passHint->getPosition() + engine::Vec2(40, m_variant.countdownDy), m_variant.z);
    m_screen.turnNumber->setVisible(false);
}

// Called just for variants with the sit button; at the others m_screen.sit stays null, so code
// that shows or hides it has to check first.
void SheddingScene::_makeSitButton() {
    m_screen.sit = box_parts::centred(WButtonSprite::create("btn_game_bottom.png", ""));
    m_screen.sit->setEffect(kSmallEffect, 1);
    const engine::Size sit = m_screen.sit->getContentSize();
    m_screen.sit->setPosition(sit.width / 2, sit.height / 2 - 3);
    m_screen.sit->setVisible(false);
    m_screen.sit->setOnTouchFunc([this] { progressSitAndPlay(); });
    // In front of the seats, as the other buttons of that corner: a watcher sees the own seat's
    // widget there, which would cover half of it.
    addChild(m_screen.sit, m_variant.z);
    engine::Label* caption =
        addLabel(m_screen.sit, "font.fnt", "", 0.45f, engine::Vec2(sit.width / 2 - 10, sit.height / 2 + 2));
    WXmlReader::getInstance()->setTextOf(caption, "txt_join_to_play");
}

void SheddingScene::_betClicked() {
    playEffect("snd_click.mp3");
    // In a tournament the tap makes its click but opens nothing. A variant without seat flags
    // skips this test, in line with isTournament, which is false there.
    if (m_variant.seatFlags && UserInfo::getInstance()->getIsInTournament())
        return;
    m_betBox->setVisible(true);
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Looks for the own player by user name and stops at the first match. His roomMaster value
    // picks the form of the box: 1 opens it as host and refreshes the host's bet display, anything
    // else opens the second form.
    for (const StructTaLaPlayer& player : m_order.players) {
        if (player.userName != own)
            continue;
        if (player.roomMaster == 1) {
            m_betBox->showBox(1, 0);
            m_betBox->refreshDisplayBetForHost();
        } else {
            m_betBox->showBox(2, 0);
        }
        return;
    }
}
