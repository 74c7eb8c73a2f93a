// The Tai Xiu table's screen: the board and its areas, the chrome, the bottom bar, the coin row,
// the roll's nodes and the history panel; the balance and the back key.
#include "tables/dice/TaiXiuScene.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/HistoryItem.h"

namespace {

// The anchor that centred and addLabel give their nodes, so positions below name a node's middle
// unless another anchor is set.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
// The top line (result box, player and total boxes) and the bottom bar's line.
constexpr float kTopY = 450;
constexpr float kBottomY = 30;
// The history button's line, which the coin row takes too.
constexpr float kHistoryY = 52;

// Where each type's buttons stand on the board picture (anchor (0, 0), or (0, 1) for types 2 and
// 3, whose y is their top edge).
engine::Vec2 areaPlace(int type, int position) {
    // The places are in the board picture's own coordinates, because buildBoard adds the areas as
    // children of the board.
    switch (type) {
        case kSicboSmallBig:
            return position == 0 ? engine::Vec2(22, 280) : engine::Vec2(666, 280);
        case kSicboAnyTriple:
            return engine::Vec2(355, 280);
        case kSicboTotal:
            // Fourteen totals in one row: position 0 stands at x 29 and position 13 at 720.6.
            return engine::Vec2(53.2f * position + 29, 210);
        case kSicboPair:
            return engine::Vec2(47.5f * position + 45, 122);
        case kSicboFace:
            return engine::Vec2(54.5f * position + 238, 71);
        case kSicboDouble:
        // Doubles and triples each fill two columns of three, positions 0 to 2 on the left and 3
        // to 5 on the right, running downwards. Double position 4 gives x 572 and y 418 - 46.8 =
        // 371.2.
        case kSicboTriple: {
            const bool left = position < 3;
            const float x = type == kSicboDouble ? (left ? 136 : 572) : (left ? 230 : 447);
            return engine::Vec2(x, 418 - 46.8f * (position % 3));
        }
        default:
            return engine::Vec2();
    }
}

// Returns the node with its own type, so a create call can be wrapped and assigned in one line.
template <class N>
N* centred(N* node) {
    node->setAnchorPoint(kCentre);
    return node;
}

// The label starts empty and is anchored at its middle, so text set later grows evenly to both
// sides of the given point.
engine::Label* addLabel(engine::Node* parent, const std::string& font, float scale, const engine::Vec2& at,
                        int z = 0) {
    engine::Label* label = engine::Label::createWithBMFont(font, "");
    label->setAnchorPoint(kCentre);
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

void click() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

}  // namespace

TaiXiuScene* TaiXiuScene::scene() {
    return engine::makeNode<TaiXiuScene>();
}

TaiXiuScene::~TaiXiuScene() {
    // The pooled chips are the scene's children; the lists only name them.
    m_chipPool.clear();
    m_chipsOnTable.clear();
}

bool TaiXiuScene::init() {
    if (!BaseGameScene::init())
        return false;
    registerTouch(false);
    registerKeyback();
    return true;
}

// The order of the build steps matters. buildChrome makes the label that setDisplay takes,
// buildBottom makes the history button that buildHistory measures from, and the balance can be
// shown only once its label exists.
void TaiXiuScene::initScene() {
    BaseGameScene::initScene();
    // A money type of 1 selects the gold kind and any other value gives 0. This is settled before
    // building, since the coin icon, the balance box and the coin pictures differ between the
    // rooms.
    m_moneyKind = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? kGoldKind : 0;
    m_coinIcon = isGoldRoom() ? "img_task_2.png" : "img_task_1.png";
    m_countdown.setOnTick([this](int left) { countdownTick(left); });
    buildBoard();
    buildChrome();
    m_countdown.setDisplay(m_countdownLabel, m_countdownLabel);
    buildBottom();
    buildHistory();
    buildRoll();
    buildCoins();
    showBalance(ownBalance());
}

void TaiXiuScene::buildBoard() {
    const engine::Size& size = getVisibleSize();
    m_board = centred(WSprite::create("bg_taixiu_down.png"));
    m_board->setPosition(size.width / 2, size.height / 2);
    addChild(m_board);
    WSprite* up = WSprite::create("bg_taixiu_up.png");
    up->setAnchorPoint(engine::Vec2());
    m_board->addChild(up, 2);
    // Buttons are appended in position order to the list at type - 1, which is what lets area()
    // find one by type and position. They lie at z 1, under the upper board picture at z 2.
    for (int type = taixiu::kFirstType; type <= taixiu::kLastType; ++type) {
        std::vector<BtnBetTaiXiu*>& list = m_areas[static_cast<size_t>(type - 1)];
        for (int position = 0; position < taixiu::buttonCount(type); ++position) {
            // The button is given its wire index and not its position: the sixth pair button gets
            // 23. The largest index is 56, so the cast to uint8_t loses nothing.
            BtnBetTaiXiu* area = BtnBetTaiXiu::create(static_cast<uint8_t>(type),
                                                      static_cast<uint8_t>(taixiu::indexAt(type, position)),
                                                      taixiu::maxIndex(type));
            // Only doubles and triples hang from their top edge, matching the y that areaPlace
            // returns for them.
            const bool topAnchored = type == kSicboDouble || type == kSicboTriple;
            area->setAnchorPoint(engine::Vec2(0, topAnchored ? 1 : 0));
            area->setPosition(areaPlace(type, position));
            area->enableSwallow(true);
            // The pointer is captured by value, so each button passes itself to the shared handler
            // and not the last one built.
            area->setOnTouchFunc([this, area] { btnBetClicked(area); });
            m_board->addChild(area, 1);
            list.push_back(area);
        }
    }
}

void TaiXiuScene::buildChrome() {
    const engine::Size& size = getVisibleSize();
    m_exitButton = centred(WButtonSprite::create("img_btn_exit.png", ""));
    m_exitButton->setPosition(m_exitButton->getContentSize().width / 2 + 3, kTopY);
    m_exitButton->setOnTouchFunc([this] { btnExitClicked(); });
    addChild(m_exitButton, 10);

    TableChromeLook look;
    look.z = 10;
    m_chrome.attach(*this, look);
    m_chrome.buildTopRight();
    m_chrome.chatBadge->setOpacity(170);

    // The result box at the top centre, with the countdown in its middle and the dice on its line.
    m_resultBox = centred(WSprite::create("img_taixiu_boxresult.png"));
    m_resultBox->setPosition(size.width / 2, kTopY);
    addChild(m_resultBox, 5);
    // The countdown belongs to the scene and not to the box, so it takes the box's scene position
    // and needs z 6 to show above the box at z 5.
    m_countdownLabel = addLabel(this, "font_score_2.fnt", 0.8f, m_resultBox->getPosition(), 6);
    m_countdownLabel->setColor(kYellow);
    m_countdownLabel->setVisible(false);
    // The three result dice stand 35 apart and stay hidden until a result is shown.
    const float diceX[3] = {365, 400, 435};
    for (size_t i = 0; i < m_resultDice.size(); ++i) {
        m_resultDice[i] = centred(WSprite::create("img_sicbo_mat1.png"));
        m_resultDice[i]->setPosition(diceX[i], kTopY);
        m_resultDice[i]->setVisible(false);
        addChild(m_resultDice[i], 6);
    }
    // The player count and the table's total, either side of the centre.
    const auto topBox = [&](float x, const char* caption) {
        WSprite* box = centred(WSprite::create("img_taixiu_box_top.png"));
        box->setPosition(x, kTopY);
        addChild(box, 5);
        const engine::Size boxSize = box->getContentSize();
        WSprite* title = centred(WSprite::create(caption));
        title->setPosition(title->getContentSize().width / 2 + 6, boxSize.height / 2);
        box->addChild(title);
        // The middle of the space between the title's right edge and the box's right edge. A title
        // 60 wide in a box 150 wide puts the number at (60 + 6 + 150) / 2 = 108.
        const float labelX = (title->getContentSize().width + 6 + boxSize.width) / 2;
        engine::Label* label = addLabel(box, "font.fnt", 0.45f, engine::Vec2(labelX, boxSize.height / 2));
        label->setColor(kYellow);
        label->setString("0");
        return label;
    };
    m_playerLabel = topBox(size.width / 2 - 170, "img_lb_playerno.png");
    m_tableTotalLabel = topBox(size.width / 2 + 170, "img_lb_tongcuoc.png");
}

void TaiXiuScene::buildBottom() {
    const engine::Size& size = getVisibleSize();
    m_balanceBox =
        centred(WSprite::create(isGoldRoom() ? "img_balance_chip_bg.png" : "img_balance_xu_bg.png"));
    const engine::Size balance = m_balanceBox->getContentSize();
    m_balanceBox->setPosition(size.width - balance.width / 2 - 10, kBottomY);
    addChild(m_balanceBox, 10);
    m_balanceLabel =
        addLabel(m_balanceBox, "font.fnt", 0.425f, engine::Vec2(balance.width / 2 + 14, balance.height / 2));
    m_balanceLabel->setColor(kYellow);
    // A hidden marker: its position is what counts, and the floating change label below starts
    // from it. It ends up 20 left of the screen's right edge, as the box keeps a margin of 10 and
    // the marker sits 10 inside the box.
    m_chipOrigin = centred(WSprite::create(m_coinIcon));
    m_chipOrigin->setPosition(m_balanceBox->getPositionX() + balance.width / 2 - 10, kBottomY);
    m_chipOrigin->setVisible(false);
    addChild(m_chipOrigin, 10);

    m_historyButton = centred(WButtonSprite::create("btn_history.png", ""));
    m_historyButton->setPosition(m_historyButton->getContentSize().width / 2 + 4, kHistoryY);
    // The tag is the panel's open flag, 0 for closed and 1 for open. The back key, the exit button
    // and the history button all read it.
    m_historyButton->setTag(0);
    m_historyButton->setOnTouchFunc([this] { btnHistoryClicked(); });
    addChild(m_historyButton, 10);

    // The own total and the won amount, each a box with the coin and its caption.
    const auto amountBox = [&](float x, const char* caption) {
        WSprite* box = centred(WSprite::create("spr_taixiu_boxbet.png"));
        box->setPosition(x, kBottomY);
        addChild(box, 10);
        const engine::Size boxSize = box->getContentSize();
        WSprite* coin = centred(WSprite::create(m_coinIcon));
        coin->setScale(0.7f);
        coin->setPosition(16, boxSize.height / 2);
        box->addChild(coin);
        WSprite* title = centred(WSprite::create(caption));
        title->setPosition(32 + title->getContentSize().width / 2, boxSize.height / 2);
        box->addChild(title);
        // The coin takes the first 32 units and the caption follows. A caption 70 wide in a box
        // 180 wide centres the amount at (32 + 70 + 180) / 2 = 141.
        const float labelX = (32 + title->getContentSize().width + boxSize.width) / 2;
        engine::Label* label = addLabel(box, "font.fnt", 0.45f, engine::Vec2(labelX, boxSize.height / 2));
        label->setColor(kYellow);
        label->setString("0");
        return label;
    };
    m_ownTotalLabel = amountBox(160, "img_lb_tongcuocban.png");
    m_wonLabel = amountBox(500, "img_lb_thuve.png");

    m_cancelButton = centred(WButtonSprite::create("img_btn_3.png", ""));
    m_cancelButton->setScale(0.9f);
    m_cancelButton->setPosition(330, kBottomY);
    m_cancelButton->setVisible(false);
    // The press only plays the click and sends the request; neither the bets nor the labels are
    // changed here.
    m_cancelButton->setOnTouchFunc([this] {
        click();
        sendCancelBetRequest();
    });
    const engine::Size cancel = m_cancelButton->getContentSize();
    engine::Label* caption =
        addLabel(m_cancelButton, "font.fnt", 0.45f, engine::Vec2(cancel.width / 2, cancel.height / 2));
    WXmlReader::getInstance()->setTextOf(caption, "txt_taixiu_cancel_bet");
    addChild(m_cancelButton, 10);

    // The floating win or loss, over the own chip origin.
    m_changeLabel = addLabel(this, "font_score_1.fnt", 0.7f, m_chipOrigin->getPosition(), kCoinZ);
    m_changeLabel->setVisible(false);
}

void TaiXiuScene::buildHistory() {
    m_historyPanel = WSprite::create("img_taixiu_history.png");
    m_historyPanel->setAnchorPoint(engine::Vec2());
    // The panel's lower left corner lines up with the button's left edge and sits 4 above its top,
    // so buildBottom must have run. A button 40 high puts it at 52 + 20 + 4 = 76.
    m_historyPanel->setPosition(
        m_historyButton->getPositionX() - m_historyButton->getContentSize().width / 2,
        m_historyButton->getPositionY() + m_historyButton->getContentSize().height / 2 + 4);
    m_historyPanel->setVisible(false);
    // Above the chips on the board.
    addChild(m_historyPanel, 60);
    // The scene supplies the rows itself and is also the view's delegate. The rows are refreshed
    // by btnHistoryClicked each time the panel opens.
    m_historyView = engine::TableView::create(this, engine::Size(220, 335));
    m_historyView->setDirection(engine::ScrollView::Direction::Vertical);
    m_historyView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_historyView->setDelegate(this);
    m_historyView->setPosition(5, 5);
    m_historyPanel->addChild(m_historyView);
}

void TaiXiuScene::buildRoll() {
    const engine::Size& size = getVisibleSize();
    m_dim = engine::LayerColor::create(engine::Color4(0, 0, 0, 180), size.width, size.height);
    // The layer starts both hidden and parked to the side, so showing it means moving it back as
    // well as making it visible.
    m_dim->setPosition(kDimParkedX, 0);
    m_dim->setVisible(false);
    addChild(m_dim, kDimZ);
    // While it shows it takes every touch that the coins and its close button leave.
    m_dimListener = engine::TouchListener::create();
    m_dimListener->setSwallowTouches(true);
    // A hidden layer answers false and claims no touch, so the board stays usable while the coin
    // row is closed.
    m_dimListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return m_dim->isVisible(); };
    engine::Stage::instance().input().addListener(m_dimListener.get(), m_dim);
    m_closeButton = centred(WButtonSprite::create("btn_bet_cancel.png", ""));
    // The last coin stands at 50 * 8 + 165 = 565, so the close button at 625 is 60 to its right.
    // It is a child of the layer, so it lines up with the coins only while the layer is at x 0.
    m_closeButton->setPosition(8 * 50 + 225, kHistoryY);
    m_closeButton->setVisible(false);
    m_closeButton->enableTouch(false);
    m_closeButton->setOnTouchFunc([this] { btnCancelClicked(); });
    m_dim->addChild(m_closeButton);

    m_bowl = centred(WSprite::create("btn_result_big.png"));
    m_bowl->setScale(0.34f);
    m_bowl->setPosition(size.width / 2, kTopY);
    m_bowl->setVisible(false);
    addChild(m_bowl, kBowlZ);
    for (size_t i = 0; i < m_rollingDice.size(); ++i) {
        WSprite* die = centred(WSprite::create("icon_sicbo_1.png"));
        die->setScale(0.8f);
        die->setRotation(static_cast<float>(engine::Random::nextInt(0, 359)));
        // The dice wait at x 300, 400 and 500, well above the top line at 450.
        die->setPosition(100.0f * (i + 1) + 200, 600);
        engine::Animation turn;
        // Each die starts one picture later than the one before and so has a shorter cycle: six,
        // five and four frames, or 0.9, 0.75 and 0.6 seconds. This keeps the three from changing
        // in step.
        for (int frame = static_cast<int>(i) + 1; frame <= 6; ++frame)
            turn.frames.push_back("icon_sicbo_" + std::to_string(frame) + ".png");
        turn.delayPerFrame = 0.15;
        die->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));
        // Runs beside the picture change as a second endless action, one full turn every half
        // second.
        die->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5, 360)));
        addChild(die, kBowlZ);
        m_rollingDice[i] = die;
    }
}

void TaiXiuScene::buildCoins() {
    // n counts from 1 like the coin numbers of coinValue, so coin n is at m_coins[n - 1].
    for (int n = 1; n <= kCoins; ++n) {
        WButtonSprite* coin = centred(WButtonSprite::create(coinPicture(n), ""));
        // Coins stand 50 apart, from x 215 for the first to 565 for the eighth.
        coin->setPosition(50.0f * n + 165, kHistoryY - coin->getContentSize().height / 2);
        // A closed coin has scale 0, is hidden and takes no touch. Opening the row has to undo all
        // three, or the coin stays unseen or dead.
        coin->setScale(0);
        coin->setVisible(false);
        coin->enableTouch(false);
        coin->setOnTouchFunc([this, n] { btnCoinClicked(n); });
        // The chips on the board show the same pictures: scripts find a coin by its name.
        coin->setName("taixiu_coin_" + std::to_string(n));
        addChild(coin, kCoinZ);
        m_coins.push_back(coin);
    }
}

std::string TaiXiuScene::coinPicture(int n) const {
    return (isGoldRoom() ? "btn_bet_rub_" : "btn_bet_xu_") + std::to_string(n) + ".png";
}

uint32_t TaiXiuScene::ownBalance() const {
    UserInfo* user = UserInfo::getInstance();
    return isGoldRoom() ? user->getBalanceGold() : user->getBalanceFree();
}

// Writes the same balance that ownBalance reads and then refreshes the label, so the two can't
// drift apart. The other money kind is left as it was.
void TaiXiuScene::setOwnBalance(uint32_t balance) {
    UserInfo* user = UserInfo::getInstance();
    if (isGoldRoom())
        user->setBalanceGold(balance);
    else
        user->setBalanceFree(balance);
    showBalance(balance);
}

// The other balance methods here go through this one, so the label keeps one number format.
void TaiXiuScene::showBalance(uint32_t balance) {
    m_balanceLabel->setString(WSupport::convertMoneyAndAddDot(balance));
}

// Both balances and the VIP level are stored whatever the room, but the label shows only the
// room's own kind. The string argument is unused.
void TaiXiuScene::updateChangeBalance(std::string, unsigned int gold, unsigned int free, int vipLevel) {
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    // Comes after the new values are stored, so anything it reads from UserInfo is already up to
    // date.
    TopLayer::getInstance()->reloadBalanceMiniGames();
    showBalance(isGoldRoom() ? gold : free);
}

// Gives nullptr for a type outside 1 to 7 or a position without a button, so callers must test the
// result. Before buildBoard has run the lists are empty and every lookup gives nullptr.
BtnBetTaiXiu* TaiXiuScene::area(int type, int position) const {
    if (type < taixiu::kFirstType || type > taixiu::kLastType)
        return nullptr;
    const std::vector<BtnBetTaiXiu*>& list = m_areas[static_cast<size_t>(type - 1)];
    return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<size_t>(position)]
                                                                     : nullptr;
}

// Each press undoes one thing, in a fixed order: an overlay, then the coin row, then the history
// panel. Only when none of them takes the key is the player asked about leaving.
void TaiXiuScene::onKeyBack() {
    if (overlayKeyBack())
        return;
    if (m_coinRowOpen) {
        btnCancelClicked();
        return;
    }
    if (m_historyButton->getTag() == 1) {
        closeHistory();
        return;
    }
    processAskQuitGame();
}

// Follows the same order as the back key but without the overlay step. The click is played here
// only on the way to the leave question, not when the history is closed.
void TaiXiuScene::btnExitClicked() {
    if (m_coinRowOpen) {
        btnCancelClicked();
        return;
    }
    if (m_historyButton->getTag() == 1) {
        closeHistory();
        return;
    }
    click();
    processAskQuitGame();
}

// The button works as a switch, and the click sounds both ways.
void TaiXiuScene::btnHistoryClicked() {
    click();
    if (m_historyButton->getTag() == 1) {
        closeHistory();
        return;
    }
    // Rolls may have been added since the panel was last open, so the rows are rebuilt before it
    // is shown.
    m_historyView->reloadData();
    m_historyButton->setTag(1);
    m_historyPanel->setVisible(true);
}

// The tag and the visibility must change together; with a stale tag the next back key would go to
// a panel that is already closed.
void TaiXiuScene::closeHistory() {
    m_historyButton->setTag(0);
    m_historyPanel->setVisible(false);
}

void TaiXiuScene::newMessageEffect(const std::string& userName) {
    // No seats: only the own lines count nothing.
    m_chrome.newMessage(userName, false);
}

// ---- the history's table view ----

engine::Size TaiXiuScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kRowWidth, kRowHeight);
}

ssize_t TaiXiuScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(m_history.size());
}

engine::TableViewCell* TaiXiuScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // This check must come before the row is read, because the deque's operator[] does no bounds
    // check of its own.
    if (idx < 0 || idx >= numberOfCellsInTableView(table))
        return nullptr;
    // A reused cell still holds its former row, which has to be removed or the new one would be
    // drawn over it. With no cell to reuse, a new one is made.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    HistoryItem* row = HistoryItem::create();
    // The history is newest first and the view fills from the top, so index 0 is the latest roll
    // in the top row.
    row->setValues(m_history.rolls()[static_cast<size_t>(idx)]);
    row->setPosition(5, 1);
    cell->addChild(row);
    return cell;
}
