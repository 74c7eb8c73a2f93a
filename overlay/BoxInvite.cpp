// The table invitation box: its rows, kept for the life of the box, and the invitation it sends.
#include "overlay/BoxInvite.h"

#include "engine/ActionCompose.h"
#include "kit/Avatar.h"
#include "kit/TableViewCustom.h"
#include "kit/TextFormat.h"
#include "kit/WButtonSprite.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpRequest.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

namespace {

// Shows a scrolling list of players who can be invited and sends the invitations. showLoading()
// empties the list and shows the animation; setData() ends the wait by filling the rows and
// reloading the table, which then asks this box for its row count and cells. A row is built once
// by makeRow() and kept at the same index in m_cells and m_items, so later lists just refill it.
// The invite button of a row leads through inviteFromRow() to the request. The three general
// buttons below the list are independent of the rows.
constexpr float kLabelScale = 0.4f;
constexpr float kAvatarScale = 0.762712f;
constexpr float kTableX = 15;
constexpr float kTableY = 87;
constexpr float kTableHeight = 305;
constexpr int kPressEffect = 2;
constexpr int kButtonLabelTag = 1;
// The tab the box opens on; another asks the server for the second list.
constexpr int kFirstTab = 2;
const engine::Color3 kYellow(255, 255, 0);

using box_parts::centred;
using box_parts::clickSound;

engine::Label* fontLabel(const std::string& content, float scale, engine::Vec2 anchor, engine::Vec2 at) {
    engine::Label* label = box_parts::fontLabel(content, scale, anchor);
    label->setPosition(at);
    return label;
}

// The content size leaves out the node's own scale, so it is multiplied in to get the width as
// drawn.
float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

}  // namespace

BoxInvite* BoxInvite::create() {
    return engine::makeNode<BoxInvite>();
}

bool BoxInvite::init() {
    initBox();
    return true;
}

void BoxInvite::initBox() {
    setFrame("img_box_invite_bg.png");
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size box = getContentSize();
    m_table = TableViewCustom::create(this, engine::Size(kRowWidth, kTableHeight));
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(kTableX, kTableY);
    addChild(m_table, 1);

    m_loading = centred(WSprite::create("img_process_1.png"));
    m_loading->setPosition(box.width / 2, box.height / 2 + 15);
    m_loading->runAction(
        engine::RepeatForever::create(WSupport::createAnimateFrom("img_process_%d.png", 1, 12, 0.1f, true)));
    addChild(m_loading, 2);

    // The front frame carries the title and the buttons; the rows and the loading animation draw
    // over it, so its middle may be solid.
    m_front = centred(WSprite::create("img_box_invite_bg1.png"));
    m_front->setPosition(box.width / 2, box.height / 2);
    addChild(m_front, 0);
    const engine::Size front = m_front->getContentSize();
    WSprite* title = centred(WSprite::create("img_txt_11.png"));
    title->setPosition(front.width / 2, front.height - 36);
    m_front->addChild(title);
    for (int i = 0; i < 3; ++i) {
        WButtonSprite* button = centred(WButtonSprite::create(TextFormat::fill("img_btn_%d.png", 6 + i), ""));
        button->setEffect(kPressEffect, 1.0f);
        button->setVisible(false);
        const engine::Size size = button->getContentSize();
        // setButton() finds this label again by its tag and casts it unchecked, so the child with
        // this tag must stay a label.
        button->addChild(
            fontLabel("", 0.5f, engine::Vec2(0.5f, 0.5f), engine::Vec2(size.width / 2, size.height / 2)), 0,
            kButtonLabelTag);
        button->setOnTouchFunc([this, i] {
            clickSound();
            // Called through a copy, because the action may itself call setButton() and replace
            // the stored function while it runs.
            if (std::function<void()> action = m_buttonActions[i])
                action();
        });
        m_front->addChild(button);
        m_buttons[i] = button;
    }
}

// The count must be 0 before the reload, which makes the table drop its rows. The built cells stay
// in m_cells for the next setData().
void BoxInvite::showLoading() {
    m_loading->setVisible(true);
    m_rowCount = 0;
    m_table->reloadData();
}

// Returns to the opening tab without asking the server for its list; changeTab() does the asking.
void BoxInvite::clear() {
    m_tab = kFirstTab;
    showLoading();
}

// --- Rows ---

BoxInvite::InviteItem& BoxInvite::getInviteItembyId(int i) {
    if (size_t(i) >= m_items.size())
        m_items.resize(size_t(i) + 1);
    return m_items[size_t(i)];
}

// Returns null for a row that has not been built, which is how makeRow() tells whether it has work
// to do.
engine::TableViewCell* BoxInvite::getCellbyId(int i) {
    if (size_t(i) >= m_cells.size())
        m_cells.resize(size_t(i) + 1);
    return m_cells[size_t(i)].get();
}

// Builds the nodes of row i without a player's data; setData() fills them in. A row that exists is
// left untouched, so calling this again is cheap and loses nothing.
void BoxInvite::makeRow(int i) {
    if (getCellbyId(i))
        return;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // The index is valid because getCellbyId() above has already grown m_cells to hold it.
    m_cells[size_t(i)] = cell;
    InviteItem& item = getInviteItembyId(i);
    WSprite* background = centred(WSprite::create("img_invite_bg.png"));
    background->setPosition(kRowWidth / 2, kRowHeight / 2);
    cell->addChild(background);
    item.avatar = Avatar::create();
    item.avatar->setScale(kAvatarScale);
    item.avatar->setPosition(47, kRowHeight / 2);
    cell->addChild(item.avatar);
    item.name = fontLabel("", 0.5f, engine::Vec2(0, 0.5f), engine::Vec2(95, 50));
    cell->addChild(item.name);
    engine::Label* levelCaption = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f), engine::Vec2(95, 22));
    // The caption needs its text before the level label is made, as that label starts 5 beyond the
    // caption's drawn width.
    WXmlReader::getInstance()->setTextOf(levelCaption, "txt_avatar_level");
    cell->addChild(levelCaption);
    item.level = fontLabel("", kLabelScale, engine::Vec2(0, 0.5f),
                           engine::Vec2(95 + scaledWidth(levelCaption) + 5, 22));
    item.level->setColor(kYellow);
    cell->addChild(item.level);
    item.moneyIcon = centred(WSprite::create("img_task_2.png"));
    item.moneyIcon->setPosition(300, kRowHeight / 2);
    cell->addChild(item.moneyIcon);
    item.money =
        fontLabel("", kLabelScale, engine::Vec2(0, 0.5f),
                  engine::Vec2(300 + item.moneyIcon->getContentSize().width / 2 + 8, kRowHeight / 2));
    item.money->setColor(kYellow);
    cell->addChild(item.money);
    item.invite = centred(WButtonSprite::create("img_btn_1.png", ""));
    const engine::Size button = item.invite->getContentSize();
    item.invite->setPosition(kRowWidth - button.width / 2 - 10, kRowHeight / 2);
    engine::Label* caption = fontLabel("", kLabelScale, engine::Vec2(0.5f, 0.5f),
                                       engine::Vec2(button.width / 2, button.height / 2));
    WXmlReader::getInstance()->setTextOf(caption, "txt_setting_invite");
    item.invite->addChild(caption);
    cell->addChild(item.invite);
}

void BoxInvite::setData(std::vector<StructPlayerForInvite> players) {
    // Only this count limits what the table shows. After a list of eight, a list of three leaves
    // rows 3 to 7 built but no longer asked for. An empty list hides the animation and shows no
    // rows.
    m_rowCount = static_cast<ssize_t>(players.size());
    m_loading->setVisible(false);
    for (size_t i = 0; i < players.size(); ++i) {
        const StructPlayerForInvite& player = players[i];
        const int row = static_cast<int>(i);
        makeRow(row);
        InviteItem& item = getInviteItembyId(row);
        item.avatar->setAvatarId(player.avatarId, player.facebookId, "");
        item.name->setString(player.fullName);
        item.level->setString(std::to_string(player.level));
        // The row may come from an earlier list in which its player was invited, and
        // inviteFromRow() hid the button then.
        item.invite->setVisible(true);
        item.moneyIcon->setFrame("img_task_2.png");
        item.money->setString(WSupport::convertMoneyAndAddDot(player.balance));
        item.userName = player.userName;
        // The name is copied into the callback because the player list is gone when the touch
        // comes. Setting the callback anew for each list also ties a reused row to its new player.
        item.invite->setOnTouchFunc(
            [this, row, userName = player.userName] { inviteFromRow(row, userName); });
    }
    // Comes after the loop so that the table picks up the new count with the rows already filled.
    m_table->reloadData();
}

// Hides the button before sending, so a player can be invited once from a row until setData()
// shows the button again.
void BoxInvite::inviteFromRow(int i, const std::string& userName) {
    clickSound();
    getInviteItembyId(i).invite->setVisible(false);
    processInvitePlayer(userName);
}

engine::Size BoxInvite::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kRowWidth, kRowHeight);
}

// Each index has its own lasting cell, so no cell is recycled from another row and a row that
// scrolls back in still has its content and button state.
engine::TableViewCell* BoxInvite::tableCellAtIndex(engine::TableView*, ssize_t idx) {
    makeRow(static_cast<int>(idx));
    return getCellbyId(static_cast<int>(idx));
}

ssize_t BoxInvite::numberOfCellsInTableView(engine::TableView*) {
    return m_rowCount;
}

// --- Requests ---

void BoxInvite::processInvitePlayer(std::string userName) {
    mp::sendRequest<MpInvitePlayerRequestMessage>(false, [&](auto& m) { m.setUsername(userName); });
}

// Reads the tab from m_tab, which must hold the new tab before the call. The list stays empty
// behind the loading animation until setData() is called.
void BoxInvite::changeTab() {
    showLoading();
    mp::sendRequest<MpLoadInviteInfoRequestMessage>(false, [this](auto& m) {
        // The request for the opening tab goes out with its type unset; any other tab sets type 1.
        if (m_tab != kFirstTab)
            m.setType(1);
    });
}

// --- The buttons ---

void BoxInvite::setButtonOne(std::string text, std::function<void()> fn) {
    setButton(1, std::move(text), std::move(fn));
}

void BoxInvite::setButtonTwo(std::string text, std::function<void()> fn) {
    setButton(2, std::move(text), std::move(fn));
}

void BoxInvite::setButtonThree(std::string text, std::function<void()> fn) {
    setButton(3, std::move(text), std::move(fn));
}

// Takes 1 to 3, unlike the arrays, which count from 0. An empty text hides the button.
void BoxInvite::setButton(int index, std::string text, std::function<void()> fn) {
    WButtonSprite* button = m_buttons[size_t(index - 1)];
    button->setVisible(!text.empty());
    static_cast<engine::Label*>(button->getChildByTag(kButtonLabelTag))->setString(text);
    // The text is moved away here, so the visibility test and the label above must use it first.
    m_buttonTexts[size_t(index - 1)] = std::move(text);
    m_buttonActions[size_t(index - 1)] = std::move(fn);
    _sortButton();
}

void BoxInvite::_sortButton() {
    std::vector<WButtonSprite*> shown;
    for (WButtonSprite* button : m_buttons) {
        if (button->isVisible())
            shown.push_back(button);
    }
    const float width = getContentSize().width;
    for (size_t j = 1; j <= shown.size(); ++j) {
        WButtonSprite* button = shown[j - 1];
        // Two shown buttons on a box 600 wide stand at 200 and 400, and one alone at 300. With
        // none shown the loop does not run.
        button->setPosition(float(j) * width / float(shown.size() + 1),
                            button->getContentSize().height / 2 + 15);
    }
}
