// The leaderboard screen: the frame, the two tables and the choice of a category.
#include "lobby/TopScene.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"
#include "lobby/BalancePanels.h"
#include "lobby/TopItem.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr float kCaptionScale = 0.4f;

const engine::Size kCategoryCell(100, 65);
const engine::Size kRowCell(590, 75);
// The category whose place the current game takes when the screen asks for it first.
constexpr size_t kPriorityPlace = 4;

WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

WButtonSprite* button(const std::string& picture, const engine::Vec2& position) {
    WButtonSprite* made = WButtonSprite::create(picture, "");
    made->setAnchorPoint(kCentre);
    made->setPosition(position);
    return made;
}

// Hangs the text 10 units below the button's lower edge, centred on its width. The label is a
// child of the button and so moves with it; it is returned for callers that still have to fit it
// to a width.
engine::Label* caption(WButtonSprite* owner, const char* key) {
    engine::Label* label =
        engine::Label::createWithBMFont("font.fnt", WXmlReader::getInstance()->getNodeTextByTagName(key));
    label->setTextKey(key);
    label->setAnchorPoint(kCentre);
    label->setScale(kCaptionScale);
    label->setPosition(owner->getContentSize().width / 2, -10);
    owner->addChild(label);
    return label;
}

}  // namespace

TopScene* TopScene::scene() {
    return engine::makeNode<TopScene>();
}

// The kind comes first because _buildFrame loads the rows table at its end, and that load asks
// shownList, which goes by m_currentKind.
bool TopScene::init() {
    if (!WScene::init())
        return false;
    m_currentKind = kKindChip;
    _buildFrame();
    _buildHighlight();
    return true;
}

void TopScene::_buildFrame() {
    const engine::Size& size = getVisibleSize();
    const float W = size.width;
    const float H = size.height;

    WSprite* background = centred("background_shopscene.png");
    background->setPosition(engine::Vec2(W / 2, H / 2));
    addChild(background);

    WButtonSprite* bar = button("img_underlinebg_top.png", engine::Vec2(W / 2, H - 70));
    addChild(bar, 2);

    m_settingsButton = button("btn_main_setting.png", engine::Vec2(776, 46));
    m_settingsButton->setEffect(2, 1.0f);
    m_settingsButton->setOnTouchFunc([this] {
        _click();
        TopLayer::getInstance()->showBoxSetting();
    });
    caption(m_settingsButton, "txt_main_btn_setting")->shrinkToFit(kSettingsCaptionWidth);
    bar->addChild(m_settingsButton, 2);

    WSprite* plate = centred("img_room_top_center.png");
    plate->setPosition(engine::Vec2(bar->getContentSize().width / 2, 43));
    bar->addChild(plate);
    WSprite* title = centred("img_top_title.png");
    title->setPosition(engine::Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    plate->addChild(title);

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setEffect(2, 1.0f);
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    caption(m_backButton, "txt_btn_back");
    bar->addChild(m_backButton);

    // The clip holds the backdrop and its two arrows. The tables are added to the scene itself and
    // cut their content to their own view sizes.
    m_clip = WNodeCutted::create(engine::Rect(0, 0, 800, 410));
    m_clip->setPosition(0, 0);
    addChild(m_clip);
    WSprite* root = centred("background_topscene_root.png");
    root->setPosition(engine::Vec2(W / 2, H / 2));
    m_clip->addChild(root);
    WSprite* up = centred("img_main_arrow.png");
    up->setPosition(engine::Vec2(90, 25));
    up->setRotation(90);
    root->addChild(up);
    WSprite* down = centred("img_main_arrow.png");
    down->setPosition(engine::Vec2(90, 385));
    down->setRotation(-90);
    root->addChild(down);

    // A height of 315 with cells of 65 shows a little under five buttons, and 340 with rows of 75
    // shows about four and a half rows; the rest is reached by scrolling.
    m_categoryTable = _addTable(engine::Size(176, 315), engine::Vec2(0, 50), kCategoryTable);
    m_rowsTable = _addTable(engine::Size(590, 340), engine::Vec2(200, 25), kRowsTable);
    // Just the rows table is loaded here. The category table is filled through reloadTableView(1),
    // once setListTopHeader has stored its list.
    m_rowsTable->reloadData();
}

// The scene is data source and delegate of both tables, so the tag is what the callbacks tell them
// apart by. A table without the category tag is treated as the rows table.
engine::TableView* TopScene::_addTable(const engine::Size& size, const engine::Vec2& position, int tag) {
    engine::TableView* table = engine::TableView::create(this, size);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setDelegate(this);
    table->setPosition(position);
    table->setTag(tag);
    addChild(table);
    return table;
}

// Makes the dark overlay with its arrow and the yellow title once, without a parent. _highlight
// then moves this one pair from button to button, so no button has to be recoloured or rebuilt
// when the choice changes.
void TopScene::_buildHighlight() {
    m_highlight = WSprite::create("img_bg_topitem_left.png");
    m_highlight->setAnchorPoint(kCentre);
    const engine::Size& size = m_highlight->getContentSize();
    m_highlight->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    m_highlight->setOpacity(100);
    m_highlight->setColor(engine::Color3::black());
    WSprite* arrow = centred("img_main_arrow.png");
    arrow->setPosition(engine::Vec2(size.width - arrow->getContentSize().width / 2, size.height / 2));
    arrow->setOpacity(130);
    m_highlight->addChild(arrow, 5);

    m_titleLabel = engine::Label::createWithBMFont("font.fnt", "");
    m_titleLabel->setColor(kYellow);
    m_titleLabel->setAnchorPoint(kLeftMiddle);
    m_titleLabel->setScale(kCaptionScale);
    // 100 of the button's units, as the button's own title.
    m_titleLabel->setWidth(100 / kCaptionScale);
    m_titleLabel->setLineHeight(55);
    // Place, scale, line height and wrap width (100 / 0.4 = 250) match the title in TopItem's
    // button form, so the yellow copy lies exactly over it. A change to one has to be made in the
    // other as well.
    m_titleLabel->setPosition(69.25f, size.height / 2);
}

void TopScene::_click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

// Puts the overlay and the yellow title on `target` and so takes them off the button chosen
// before. It changes the looks alone; m_selectedIndex is set by _itemClicked.
void TopScene::_highlight(TopItem* target, unsigned char code) {
    // A node can have one parent at a time, so both leave the old button before they are added to
    // the new one. Cleanup::No is used because they go on being used.
    m_highlight->removeFromParent(engine::Cleanup::No);
    m_titleLabel->removeFromParent(engine::Cleanup::No);
    const engine::Size& size = target->getContentSize();
    m_highlight->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    const std::string key = TopItem::buttonTitleKey(code);
    m_titleLabel->setString(WXmlReader::getInstance()->getNodeTextByTagName(key));
    m_titleLabel->setTextKey(key);
    target->addChild(m_highlight.get());
    // Order 5 puts the yellow title above the button's own title, which TopItem adds at order 2.
    target->addChild(m_titleLabel.get(), 5);
}

// Stores the list without redrawing; the category table shows it after reloadTableView(1).
// tableCellAtIndex narrows the position to an unsigned char, so kMaxCategories must not go above
// 256.
void TopScene::setListTopHeader(std::vector<StructTop_Header> list) {
    if (list.size() > kMaxCategories) {
        engine::Log::print("TopScene: %zu categories, the first %zu shown\n", list.size(), kMaxCategories);
        list.resize(kMaxCategories);
    }
    ListTopHeader = std::move(list);
}

// Brings the current game to the fifth place by swapping it with the entry there, and the others
// keep their places. With codes 100, 102, 101, 103, 1, 2, 3 and game 3, the result is 100, 102,
// 101, 103, 3, 2, 1. Lists of four or fewer entries, and lists without the game, stay as they are.
// The selection is kept by position, so it does not follow an entry that moves.
void TopScene::resortListGame(bool flag) {
    if (!flag || ListTopHeader.size() <= kPriorityPlace)
        return;
    const int game = UserInfo::getInstance()->getGameId();
    auto found = std::find_if(ListTopHeader.begin(), ListTopHeader.end(),
                              [game](const StructTop_Header& header) { return header.code == game; });
    if (found != ListTopHeader.end())
        std::swap(*found, ListTopHeader[kPriorityPlace]);
}

// 1 reloads the categories, any other value the rows. The rows need this after their list has been
// replaced or the kind has changed, since the table does not watch either.
void TopScene::reloadTableView(unsigned char which) {
    (which == 1 ? m_categoryTable : m_rowsTable)->reloadData();
}

// The one way to choose a category, used by the buttons' taps. It records the choice, sends the
// request for the ranking and moves the highlight; the new rows appear when the rows table is
// reloaded.
void TopScene::_itemClicked(int code, TopItem* target, unsigned char index) {
    // The fixed rankings: the kind the rows show and the request, by the level or the balance
    // callback, with its type.
    struct Fixed {
        int code;
        uint8_t kind;
        bool byLevel;
        unsigned char type;
    };
    static const Fixed kFixed[] = {
        {TopItem::kChipBalance, kKindChip, false, 0},
        {TopItem::kCoinBalance, kKindCoin, false, 1},
        {TopItem::kLevel, kKindLevel, true, 0},
        {TopItem::kPlayTime, kKindTime, true, 1},
    };
    // Kept so that tableCellAtIndex can highlight the button again when scrolling or a reload
    // builds it anew.
    m_selectedIndex = index;
    // The hub's own first choice of the chip ranking is silent.
    if (code != TopItem::kChipBalance || !m_firstSelection)
        _click();
    if (code == TopItem::kChipBalance)
        m_firstSelection = false;
    const auto fixed =
        std::find_if(std::begin(kFixed), std::end(kFixed), [code](const Fixed& f) { return f.code == code; });
    if (fixed != std::end(kFixed)) {
        // Kind and game are set before the request goes out, so a callback that reloads the rows
        // at once already reads the list of the new category.
        m_currentKind = fixed->kind;
        m_currentGame = 0;
        // One callback serves two rankings, told apart by the type: play time goes to
        // m_funcLoadTopLevel with 1, coin balance to m_funcLoadTopBalance with 1. An unset
        // callback is skipped, and the choice still counts.
        const LoadByType& load = fixed->byLevel ? m_funcLoadTopLevel : m_funcLoadTopBalance;
        if (load)
            load(fixed->type);
    } else {
        // A code missing from the table is a game id: code 7 makes m_currentGame 7 and asks
        // m_funcLoadTopGame for it.
        m_currentKind = kKindGame;
        m_currentGame = code;
        if (m_funcLoadTopGame)
            m_funcLoadTopGame(code, 0);
    }
    // `target` may be null when the choice is made without a button. The highlight then appears
    // when the table builds the button at m_selectedIndex.
    if (target) {
        _highlight(target, static_cast<unsigned char>(code));
        target->runEffect();
    }
}

// Row count and row content both come through here, so they agree on the list for the current
// kind. The result is a reference to a member, and it must not be kept past a change of that list.
const std::vector<StructTopInfo>& TopScene::shownList() const {
    switch (m_currentKind) {
        case kKindChip:
            return _listTopBalanceGem;
        case kKindCoin:
            return _listTopBalanceNormal;
        case kKindLevel:
            return ListTopLevel;
        case kKindTime:
            return ListTopTime;
        default:
            return ListTopGame;
    }
}

ssize_t TopScene::numberOfCellsInTableView(engine::TableView* table) {
    if (table->getTag() == kCategoryTable)
        return static_cast<ssize_t>(ListTopHeader.size());
    return static_cast<ssize_t>(shownList().size());
}

engine::Size TopScene::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return table->getTag() == kCategoryTable ? kCategoryCell : kRowCell;
}

engine::TableViewCell* TopScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    const bool categories = table->getTag() == kCategoryTable;
    // The kind can change before the rows table is reloaded, and the table may then ask by its old
    // count: row 20 of a ranking whose list is still empty gives null here instead of a read past
    // the end.
    if (idx < 0 || idx >= numberOfCellsInTableView(table))
        return nullptr;
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // The highlight and the title live on past the button that carried them.
        for (engine::Node* kept : {static_cast<engine::Node*>(m_highlight.get()),
                                   static_cast<engine::Node*>(m_titleLabel.get())}) {
            // The button is the cell's child and the highlight the button's, so the grandparent is
            // compared. Without this step, removeAllChildren would clean up the two shared nodes
            // together with the old button.
            if (kept->getParent() && kept->getParent()->getParent() == cell)
                kept->removeFromParent(engine::Cleanup::No);
        }
        // A TopItem is built for one category or row and has no call to refill it, so the cell is
        // reused but its content is made new.
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }

    TopItem* item = nullptr;
    if (categories) {
        const unsigned char code = ListTopHeader[static_cast<size_t>(idx)].code;
        item = TopItem::create(code, false);
        const auto index = static_cast<unsigned char>(idx);
        // The lambda holds `item` as a plain pointer. It is stored in that same item, so a
        // retaining pointer would make the item keep itself alive.
        item->setOnTouchFunc([this, code, item, index] { _itemClicked(code, item, index); });
        if (static_cast<size_t>(idx) == m_selectedIndex)
            _highlight(item, code);
    } else {
        const StructTopInfo& row = shownList()[static_cast<size_t>(idx)];
        const bool money = m_currentKind == kKindChip || m_currentKind == kKindCoin;
        // Money rankings show the record's second value, and level, time and game rankings its
        // first.
        const uint32_t value = money ? row.secondValue : row.firstValue;
        // The rank is the place in the list, so index 0 gets the first medal and the list has to
        // arrive sorted from best to worst. The value is passed as an int, and TopItem turns it
        // back to unsigned.
        item = TopItem::create(static_cast<int>(idx) + 1, static_cast<int>(row.avatarId), row.displayName,
                               row.facebookId, static_cast<int>(value),
                               money ? TopItem::kMoneyRow : TopItem::kNumberRow, false,
                               m_currentKind == kKindCoin, false, m_currentKind == kKindTime);
        // A game's ranking counts the players' scores in it, not their levels.
        if (m_currentKind == kKindGame && item->getCaption())
            WXmlReader::getInstance()->setTextOf(item->getCaption(), "txt_top_score");
        // The tap keeps its own copy of the name, because `row` refers into a list that may be
        // replaced while the row is still on screen.
        const std::string userName = row.userName;
        item->setOnTouchFunc([this, userName] { _ShowPlayerDetail(userName); });
    }
    item->setAnchorPoint(kCentre);
    // The item is centred on its position, so half its size puts its lower left corner on the
    // cell's origin.
    item->setPosition(engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    cell->addChild(item);
    return cell;
}

// Passes on the game whose ranking is open, or 0 for the fixed rankings, where _itemClicked has
// reset m_currentGame.
void TopScene::_ShowPlayerDetail(const std::string& userName) {
    _click();
    if (m_funcLoadPlayerInfo)
        m_funcLoadPlayerInfo(1, userName, static_cast<unsigned char>(m_currentGame));
}

void TopScene::btnBackClicked() {
    _click();
    if (m_funcBack)
        m_funcBack();
}

// The device's back key takes the same path as the button on the screen, click sound included.
void TopScene::onKeyBack() {
    btnBackClicked();
}
