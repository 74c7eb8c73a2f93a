// The social invitation box.
#include "overlay/BoxInviteFacebook.h"

#include "engine/ActionCompose.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"

namespace {
constexpr const char* kCheckBox = "img_box_invite_facebook_item_check.png";
constexpr const char* kCheckMark = "img_box_invite_facebook_item_check_p.png";
constexpr float kButtonScale = 0.85f;
constexpr float kLabelScale = 0.4f;
// The width is set on the unscaled label, so at kLabelScale (0.4) a name gets about 80 points
// across on screen.
constexpr float kNameWidth = 200;

void clickSound() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

// Hands the node back so that creation and anchoring fit in one expression. The layout below
// counts on it: positions in this box are centres unless an anchor is set otherwise.
template <class T>
T* centred(T* node) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

}  // namespace

BoxInviteFacebook* BoxInviteFacebook::create() {
    return engine::makeNode<BoxInviteFacebook>();
}

// The background is centred on the node's own origin, so x runs from left to -left and y from -top
// to top, and the other pieces are placed from those edges. The closing reset needs the table, the
// loading picture and the check-all mark, so it has to stay after they are made.
bool BoxInviteFacebook::init() {
    if (!engine::Node::init())
        return false;
    WSprite* background = centred(WSprite::create("img_box_invite_facebook_bg.png"));
    addChild(background);
    m_size = background->getContentSize();
    const float top = m_size.height / 2;
    const float left = -m_size.width / 2;

    WSprite* title = centred(WSprite::create("img_txt_28.png"));
    title->setPosition(0, top - 22);
    addChild(title);

    m_checkAllBox = centred(WButtonSprite::create(kCheckBox, ""));
    m_checkAllBox->setPosition(left + 40, top - 50);
    m_checkAllBox->setOnTouchFunc([this] { checkAllClicked(); });
    addChild(m_checkAllBox);
    m_checkAllMark = centred(WSprite::create(kCheckMark));
    // A child is placed from its parent's lower left corner, not its anchor, so half the content
    // size puts the mark in the middle of the box.
    m_checkAllMark->setPosition(m_checkAllBox->getContentSize().width / 2,
                                m_checkAllBox->getContentSize().height / 2);
    m_checkAllBox->addChild(m_checkAllMark);
    m_checkAllLabel = WTextButton::createWithBMFont("font.fnt", "");
    WXmlReader::getInstance()->setTextOf(m_checkAllLabel, "txt_invite_facebook_check_all");
    m_checkAllLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_checkAllLabel->setScale(kLabelScale);
    m_checkAllLabel->setPosition(left + 65, top - 50);
    m_checkAllLabel->setOnTouchFunc([this] { checkAllClicked(); });
    addChild(m_checkAllLabel);

    // The table is 128 points shorter than the picture and starts 64 above its bottom edge, which
    // leaves 64 free at the top for the title and check-all line and 64 below for the two buttons.
    const engine::Size view(m_size.width - 20, m_size.height - 128);
    m_tableView = engine::TableView::create(this, view);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_tableView->setDelegate(this);
    m_tableView->setPosition(-view.width / 2, -m_size.height / 2 + 64);
    addChild(m_tableView);

    m_loading = centred(WSprite::create("img_process_1.png"));
    // The animation starts once and repeats for good; reset and fill just show or hide the
    // picture.
    m_loading->runAction(
        engine::RepeatForever::create(WSupport::createAnimateFrom("img_process_%d.png", 1, 12, 0.1f, false)));
    addChild(m_loading, 2);

    m_inviteButton = addButton("img_btn_1.png", "txt_setting_invite", -100, -top + 32);
    m_inviteButton->setOnTouchFunc([this] { inviteClicked(); });
    m_closeButton = addButton("img_btn_3.png", "txt_setting_close", 100, -top + 32);
    m_closeButton->setOnTouchFunc([this] { closeClicked(); });

    reset();
    return true;
}

// The caption is a child of the scaled button, so its own 0.5 is multiplied by kButtonScale and it
// appears at 0.425. Its position uses the button's unscaled content size for the same reason.
WButtonSprite* BoxInviteFacebook::addButton(const char* picture, const char* key, float x, float y) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setScale(kButtonScale);
    button->setPosition(x, y);
    engine::Label* caption = centred(engine::Label::createWithBMFont("font.fnt", ""));
    WXmlReader::getInstance()->setTextOf(caption, key);
    caption->setScale(0.5f);
    caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(caption);
    addChild(button);
    return button;
}

BoxInviteFacebook::~BoxInviteFacebook() {
    // No selection reaches a destroyed box.
    InviteFacebookManager::getInstance()->setFuncSelection(nullptr);
}

// The count goes to zero before the reload because the table asks numberOfCellsInTableView for it.
// Items and cells stay in their maps and are reused by the next selection; their old ticks are
// cleared in fill.
void BoxInviteFacebook::reset() {
    m_friendCount = 0;
    m_tableView->reloadData();
    m_loading->setVisible(true);
    m_checkAllMark->setVisible(false);
}

// A call made before init has built the table changes nothing but the visibility. The list is
// reset before the request, and the callback is set before it too, so a selection delivered during
// the request is neither lost nor wiped.
void BoxInviteFacebook::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    if (!m_tableView)
        return;
    reset();
    if (!visible)
        return;
    InviteFacebookManager* invites = InviteFacebookManager::getInstance();
    // The selection may arrive after the box is gone; the weak reference then gives null and the
    // friends are dropped.
    engine::Weak<BoxInviteFacebook> self(this);
    invites->setFuncSelection([self](std::vector<StructInviteStorage> friends) {
        if (BoxInviteFacebook* box = self.get())
            box->fill(std::move(friends));
    });
    invites->preloadRandomBySize(kSelectionSize);
}

// The row cells are made first, because the avatar, name and tick of an item are null until its
// row exists. Five friends need (5 + 1) / 2 = 3 rows, which makes slots 0 to 5, the last one
// unused. An empty selection ends as an empty table without the loading picture.
void BoxInviteFacebook::fill(std::vector<StructInviteStorage> friends) {
    m_friendCount = static_cast<int>(friends.size());
    for (int row = 0; row < (m_friendCount + 1) / 2; ++row)
        getCellbyId(row);
    // Names and ids of the player's friends are theirs: nothing of them is logged.
    for (int j = 0; j < m_friendCount; ++j) {
        FriendItem& item = getFriendItembyId(j);
        StructInviteStorage& friendData = friends[j];
        // The avatar reads the id and picture here, before the two lines below move them out of
        // the friend's record.
        if (item.avatar)
            item.avatar->setAvatarId(0, friendData.id, friendData.picture);
        item.id = std::move(friendData.id);
        item.picture = std::move(friendData.picture);
        if (item.name)
            item.name->setString(friendData.name);
        // The slot may still carry a tick from an earlier selection, and a visible tick means the
        // friend is chosen.
        if (item.check)
            item.check->setVisible(false);
    }
    m_loading->setVisible(false);
    m_tableView->reloadData();
}

// A missing index gets an empty item whose pointers are null. References stay valid while other
// items are added, because a std::map does not move its entries.
BoxInviteFacebook::FriendItem& BoxInviteFacebook::getFriendItembyId(int index) {
    return m_items[index];
}

// Each row is built once and then kept. The reference in m_cells holds the cell while the table is
// not showing it, and so keeps the raw pointers in its two items usable.
engine::TableViewCell* BoxInviteFacebook::getCellbyId(int row) {
    auto found = m_cells.find(row);
    if (found != m_cells.end())
        return found->second.get();
    engine::TableViewCell* cell = engine::TableViewCell::create();
    m_cells[row] = cell;
    // Row 3 holds friends 6 and 7, with slot centres at x = 174.5 and 524.5.
    makeSlot(cell, 2 * row, kCellWidth / 2);
    makeSlot(cell, 2 * row + 1, kCellWidth / 2 + kSlotStep);
    showSlots(row);
    return cell;
}

// The pieces hang on a slot node at the given centre, so their offsets count from the middle of
// the slot and hiding that node hides the whole friend.
void BoxInviteFacebook::makeSlot(engine::TableViewCell* cell, int index, float x) {
    FriendItem& item = getFriendItembyId(index);
    const float y = kCellHeight / 2;
    item.slot = engine::Node::create();
    item.slot->setPosition(x, y);
    cell->addChild(item.slot);

    // It lets the touch through, so the list can still be dragged from it.
    item.background = centred(WButtonSprite::create("img_box_invite_facebook_item_bg.png", ""));
    item.background->enableSwallow(false);
    item.background->setOnTouchFunc([this, index] { toggle(index); });
    item.slot->addChild(item.background);
    const float halfWidth = item.background->getContentSize().width / 2;

    item.avatar = Avatar::create();
    item.avatar->setPosition(-halfWidth + Avatar::kWidth / 2 + 5, 0);
    item.slot->addChild(item.avatar);

    item.name = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Left, kNameWidth);
    item.name->setAnchorPoint(engine::Vec2(0, 0.5f));
    item.name->setScale(kLabelScale);
    item.name->setPosition(-halfWidth + Avatar::kWidth + 15, 0);
    item.slot->addChild(item.name);

    // The tick box lies on the slot picture, whose tap toggles the tick: it takes no touch of its
    // own, or one tap would toggle twice.
    item.checkBox = centred(WSprite::create(kCheckBox));
    item.checkBox->setPosition(halfWidth - 30, 0);
    item.slot->addChild(item.checkBox);
    item.check = centred(WSprite::create(kCheckMark));
    item.check->setPosition(item.checkBox->getContentSize().width / 2,
                            item.checkBox->getContentSize().height / 2);
    // This visibility is the selection itself; no separate flag exists, and inviteClicked reads it
    // back.
    item.check->setVisible(false);
    item.checkBox->addChild(item.check);
}

// With five friends, row 2 shows slot 4 and hides slot 5.
void BoxInviteFacebook::showSlots(int row) {
    for (int index : {2 * row, 2 * row + 1}) {
        FriendItem& item = getFriendItembyId(index);
        const bool shown = index < m_friendCount;
        if (item.slot)
            item.slot->setVisible(shown);
        if (item.avatar)
            item.avatar->setVisible(shown);
    }
}

// Slots past the current count are ignored, since their items can hold a friend of an earlier
// selection. The check-all mark is left as it is.
void BoxInviteFacebook::toggle(int index) {
    FriendItem& item = getFriendItembyId(index);
    if (index >= m_friendCount || !item.check)
        return;
    clickSound();
    item.check->setVisible(!item.check->isVisible());
}

void BoxInviteFacebook::_checkAll(bool checked) {
    for (int j = 0; j < m_friendCount; ++j) {
        if (WSprite* check = getFriendItembyId(j).check)
            check->setVisible(checked);
    }
}

// Ignored while loading, when there are no friends to tick. The mark flips first and the friends
// then follow it, so ticks set one by one are overwritten: with two of five ticked and the mark
// off, a tap ticks all five.
void BoxInviteFacebook::checkAllClicked() {
    if (m_loading->isVisible())
        return;
    clickSound();
    m_checkAllMark->setVisible(!m_checkAllMark->isVisible());
    _checkAll(m_checkAllMark->isVisible());
}

// Collects the ids of the ticked friends below the count and leaves the other two fields empty.
// With nothing ticked, an empty list is still handed over and the dialog closes.
void BoxInviteFacebook::inviteClicked() {
    clickSound();
    std::vector<StructInviteStorage> chosen;
    for (int j = 0; j < m_friendCount; ++j) {
        const FriendItem& item = getFriendItembyId(j);
        if (item.check && item.check->isVisible())
            chosen.push_back(StructInviteStorage{item.id, "", ""});
    }
    InviteFacebookManager::getInstance()->inviteListFriend(std::move(chosen));
    TopLayer::getInstance()->dialogHidden(-1);
}

void BoxInviteFacebook::closeClicked() {
    clickSound();
    TopLayer::getInstance()->dialogHidden(-1);
}

engine::Size BoxInviteFacebook::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kCellWidth, kCellHeight);
}

// getCellbyId returns a kept row untouched, so the slots are matched to the current count here.
engine::TableViewCell* BoxInviteFacebook::tableCellAtIndex(engine::TableView*, ssize_t idx) {
    const int row = static_cast<int>(idx);
    engine::TableViewCell* cell = getCellbyId(row);
    // A row kept from an earlier, longer selection hides the slots it no longer fills.
    showSlots(row);
    return cell;
}

// Rounds up so that an odd last friend gets a row: 29 and 30 friends both give 15 rows, none gives
// 0.
ssize_t BoxInviteFacebook::numberOfCellsInTableView(engine::TableView*) {
    return (m_friendCount + 1) / 2;
}
