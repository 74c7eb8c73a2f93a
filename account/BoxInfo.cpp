// The account box.
#include "account/BoxInfo.h"

#include "engine/Stage.h"
#include "kit/TouchBinding.h"
#include "kit/WScale9Sprite.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::clickSound;
using box_parts::text;
// Builds a dimmed layer holding one box with two pages that share a title, an accept button and
// the same spot on screen. The owner passes the avatars to showAvatars, which the table turns into
// rows of cells. A tap there changes only m_chosenAvatar and moves the single marker sprite, and
// nothing is reported until Accept. On the password page Accept hands over the three texts as
// typed. Closing or ignoring hides the box rather than destroying it, so the choice and the built
// nodes stay for the next showing.
const engine::Color3 kWhite(255, 255, 255);
constexpr float kButtonScale = 0.8f;
constexpr float kCaptionScale = 0.45f;
constexpr float kFieldWidth = 348;
constexpr float kFieldHeight = 42;
constexpr float kCellStep = 112;
const engine::Vec2 kPageAt(10, 10);
const char* const kFieldCaptions[3] = {"txt_setting_old_pass", "txt_setting_new_pass",
                                       "txt_setting_confirm_pass"};
}  // namespace

BoxInfo* BoxInfo::create() {
    return engine::makeNode<BoxInfo>();
}

// The table and the fields call this box through plain pointers, so these are cut before the box
// goes. The checks matter when init returned early and initBox never ran.
BoxInfo::~BoxInfo() {
    if (m_table)
        m_table->setDataSource(nullptr);
    for (engine::EditBox* field : m_fields) {
        if (field)
            field->setDelegate(nullptr);
    }
}

bool BoxInfo::init() {
    if (!engine::LayerColor::init())
        return false;
    setColor4(engine::Color4(0, 0, 0, 200));
    setContentSize(engine::Size(800, 480));
    // Must be set before initBox, whose last steps call changeNode, and that parks the unused page
    // at this width.
    m_sizePhone = engine::Stage::instance().getVisibleSize();
    // The choice starts at the avatar in use, so the marker lands on it and an Accept without a
    // tap reports nothing.
    m_chosenAvatar = UserInfo::getInstance()->getAvatar();
    initBox();
    return true;
}

// With a null key the button gets no caption, as for the close button. Otherwise setTextForButton
// must run first: it puts a Label under tag 1, and the cast on the next line relies on that.
WButtonSprite* BoxInfo::addButton(const char* picture, float scale, const engine::Vec2& at, const char* key) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setScale(scale);
    button->setEffect(2, 1.0f);
    button->setPosition(at);
    if (key) {
        setTextForButton(button, text(key));
        WXmlReader::getInstance()->setTextOf(static_cast<engine::Label*>(button->getChildByTag(1)), key);
    }
    m_box->addChild(button);
    return button;
}

void BoxInfo::initBox() {
    m_box = centred(WSprite::create("img_box.png"));
    m_box->setPosition(400, 240);
    addChild(m_box);
    const engine::Size box = m_box->getContentSize();

    m_title = centred(WSprite::create("img_change_avatar_title.png"));
    m_title->setPosition(box.width / 2, box.height - 35);
    m_box->addChild(m_title);

    m_avatarPage = engine::Node::create();
    m_avatarPage->setPosition(kPageAt);
    m_box->addChild(m_avatarPage);
    m_passwordPage = engine::Node::create();
    m_passwordPage->setPosition(kPageAt);
    m_box->addChild(m_passwordPage);

    // This sprite is made just to measure the picture, because the button's place in the corner
    // depends on its size.
    const engine::Size close = WSprite::create("btn_close_box-changeavatar.png")->getContentSize();
    m_closeButton = addButton(
        "btn_close_box-changeavatar.png", 1.0f,
        engine::Vec2(box.width - close.width / 2 - 10, box.height - close.height / 2 - 10), nullptr);
    m_closeButton->setOnTouchFunc([this] { btnCloseClicked(); });
    m_shopButton = addButton("img_btn_2.png", kButtonScale, engine::Vec2(box.width / 2 + 100, 40),
                             "txt_box_info_shop_label");
    m_shopButton->setOnTouchFunc([this] { btnShopClicked(); });
    m_acceptButton =
        addButton("img_btn_1.png", kButtonScale, engine::Vec2(box.width / 2 - 100, 40), "txt_setting_accept");
    m_acceptButton->setOnTouchFunc([this] { btnAcceptClicked(); });
    // Takes the same place as the shop button. changeNode shows one of the two at a time, while
    // Accept stays on both pages.
    m_ignoreButton =
        addButton("img_btn_3.png", kButtonScale,
                  engine::Vec2(box.width / 2 + 100, m_acceptButton->getPositionY()), "txt_setting_ignore");
    m_ignoreButton->setOnTouchFunc([this] { btnIgnoreClicked(); });

    m_table = engine::TableView::create(this, engine::Size(kRowWidth, 300));
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(-30, 75);
    m_avatarPage->addChild(m_table);
    // The list is still empty here, so there are no rows and tableCellAtIndex is not called. That
    // matters because it uses m_marker, which is created further down.
    m_table->reloadData();

    m_marker = centred(WSprite::create("img_shop_avatar_bg.png"));
    m_marker->setPosition(3, 0);

    // The fields' right edge lies 70 inside the box. Their centres are 42 + 20 = 62 apart, so they
    // sit 150, 212 and 274 below the top.
    const float x = box.width - kFieldWidth / 2 - 70;
    float y = box.height - 150;
    for (int i = 0; i < 3; ++i) {
        engine::EditBox* field = engine::EditBox::create(engine::Size(kFieldWidth, kFieldHeight),
                                                         WScale9Sprite::create("editbox_long.png"));
        field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Tags 1 to 3 match the Field enum, while m_fields counts from 0.
        field->setTag(i + 1);
        field->setFont("fonts/arial.ttf", 18);
        field->setFontColor(kWhite);
        field->setInputFlag(engine::EditBox::InputFlag::Password);
        field->setInputMode(engine::EditBox::InputMode::Any);
        field->setMaxLength(20);
        field->setDelegate(this);
        field->setPosition(x, y);
        m_passwordPage->addChild(field);
        m_fields[i] = field;
        engine::Label* caption =
            box_parts::fontLabel(text(kFieldCaptions[i]), kCaptionScale, engine::Vec2(1, 0.5f));
        // The caption is anchored at its right end, so captions of different length all stop 20
        // short of the field.
        caption->setPosition(x - kFieldWidth / 2 - 20, y);
        m_passwordPage->addChild(caption);
        y -= kFieldHeight + 20;
    }

    // Comes after all the building, since it uses the title, both pages and three of the buttons.
    changeNode(kAvatarPage);
    touchbinding::oneByOne(this, true);
}

// Old children go first, so a second call replaces the caption instead of stacking another on top.
void BoxInfo::setTextForButton(engine::Node* node, const std::string& caption) {
    node->removeAllChildren();
    engine::Label* label = box_parts::fontLabel(caption, kCaptionScale, engine::Vec2(0.5f, 0.5f));
    label->setPosition(box_parts::centreOf(node));
    node->addChild(label, 0, 1);
}

void BoxInfo::changeNode(int page) {
    m_currentPage = page == kAvatarPage ? kAvatarPage : kPasswordPage;
    const bool avatars = m_currentPage == kAvatarPage;
    m_title->setFrame(avatars ? "img_change_avatar_title.png" : "img_change_pass_title.png");
    engine::Node* shown = avatars ? m_avatarPage : m_passwordPage;
    engine::Node* parked = avatars ? m_passwordPage : m_avatarPage;
    shown->setPosition(kPageAt);
    shown->setVisible(true);
    // The hidden page is also moved a full view width to the right, out of the way of the shown
    // one.
    parked->setPosition(m_sizePhone.width, kPageAt.y);
    parked->setVisible(false);
    m_closeButton->setVisible(avatars);
    m_shopButton->setVisible(avatars);
    m_ignoreButton->setVisible(!avatars);
}

// --- The avatar grid ---

void BoxInfo::showAvatars(std::vector<StructItem> avatars) {
    // The added entry means the list is never empty after this call, even when nothing is owned.
    // btnAcceptClicked uses that to tell whether a list has been given.
    avatars.push_back(StructItem{});
    m_avatars = std::move(avatars);
    m_table->reloadData();
}

engine::Size BoxInfo::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kRowWidth, kRowHeight);
}

// Divides rounding up: 4 entries give (4 + 3) / 4 = 1 row, 5 give 2, and none give 0.
ssize_t BoxInfo::numberOfCellsInTableView(engine::TableView*) {
    // Every owned avatar gets its place, however many there are.
    return static_cast<ssize_t>((m_avatars.size() + kAvatarsPerRow - 1) / kAvatarsPerRow);
}

engine::TableViewCell* BoxInfo::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // The marker may sit on an avatar of the reused cell. It is taken off before that avatar
        // is dropped, so it can be hung on another one later.
        if (m_marker->getParent() && m_marker->getParent()->getParent() == cell)
            m_marker->removeFromParent();
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }
    const std::string& facebookId = UserInfo::getInstance()->getFacebookId();
    for (size_t k = 0; k < kAvatarsPerRow; ++k) {
        // Row 1, place 2 is entry 1 * 4 + 2 = 6. The last row may be short, and the loop then
        // stops early.
        const size_t index = static_cast<size_t>(idx) * kAvatarsPerRow + k;
        if (index >= m_avatars.size())
            break;
        const uint32_t id = m_avatars[index].itemId;
        Avatar* avatar = Avatar::create();
        avatar->setAvatarId(static_cast<int>(id), id == 0 ? facebookId : "", "");
        avatar->getAvatar()->enableSwallow(false);
        avatar->enableTouch(true);
        // The tag carries the avatar's id, which scrollViewItemClicked reads back.
        avatar->setTag(static_cast<int>(id));
        avatar->setPosition((static_cast<float>(k) + 0.45f) * kCellStep + Avatar::kWidth / 2 + 15, 70);
        avatar->setFuncShowInfo([this, avatar] { scrollViewItemClicked(avatar); });
        cell->addChild(avatar);
        // Rows are rebuilt as they scroll into view, so the marker is hung again here whenever the
        // chosen avatar's row is made. It leaves its old parent first, because a node can have
        // just one.
        if (id == m_chosenAvatar) {
            m_marker->removeFromParent();
            m_marker->setPosition(0, 0);
            avatar->addChild(m_marker.get(), -1);
        }
    }
    return cell;
}

void BoxInfo::scrollViewItemClicked(Avatar* avatar) {
    clickSound();
    m_chosenAvatar = static_cast<uint8_t>(avatar->getTag());
    m_marker->removeFromParent();
    m_marker->setPosition(0, 0);
    avatar->addChild(m_marker.get(), -1);
}

std::vector<Avatar*> BoxInfo::shownAvatars() const {
    std::vector<Avatar*> found;
    for (ssize_t row : m_table->getShownIndexes()) {
        for (engine::Node* child : m_table->cellAtIndex(row)->getChildren()) {
            if (auto* avatar = dynamic_cast<Avatar*>(child))
                found.push_back(avatar);
        }
    }
    return found;
}

// --- The fields ---

void BoxInfo::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    // The text is kept in the field itself, which is where btnAcceptClicked reads it.
    box->setText(typed);
}

void BoxInfo::editBoxReturn(engine::EditBox* box) {
    // Return on the last field opens nothing and does not submit; that takes the accept button.
    if (box == m_fields[0])
        m_fields[1]->openKeyboard();
    else if (box == m_fields[1])
        m_fields[2]->openKeyboard();
}

void BoxInfo::emptyFields() {
    for (engine::EditBox* field : m_fields)
        field->setText("");
}

// --- Buttons ---

void BoxInfo::park() {
    // Whoever shows the box again has to undo both steps, the visibility and the position.
    setVisible(false);
    setPosition(m_sizePhone.width, 0);
}

void BoxInfo::btnAcceptClicked() {
    if (!isVisible())
        return;
    clickSound();
    if (m_currentPage == kPasswordPage) {
        // The callback runs before the fields are emptied, since it takes its texts from them.
        // They are emptied even when no callback is set, and the box stays open.
        if (m_funcChangePass)
            m_funcChangePass(m_fields[0]->getText(), m_fields[1]->getText(), m_fields[2]->getText());
        emptyFields();
        return;
    }
    // Reports a choice only if a list was given and the choice differs from the avatar in use. The
    // box closes either way.
    if (!m_avatars.empty() && m_chosenAvatar != UserInfo::getInstance()->getAvatar() && m_funUseItem)
        m_funUseItem(m_chosenAvatar);
    park();
}

void BoxInfo::btnIgnoreClicked() {
    if (!isVisible())
        return;
    clickSound();
    emptyFields();
    park();
}

void BoxInfo::btnCloseClicked() {
    if (!isVisible())
        return;
    clickSound();
    park();
}

void BoxInfo::btnShopClicked() {
    if (!isVisible())
        return;
    // The box stays as it is; hiding it is left to the callback.
    if (m_funGoToShop)
        m_funGoToShop();
}

bool BoxInfo::onTouchBegan(engine::Touch*, engine::Event*) {
    // Returning false while hidden leaves the touch to whatever lies below.
    return isVisible();
}
