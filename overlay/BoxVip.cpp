// The VIP level list, its level detail and the level-up notice.
#include "overlay/BoxVip.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"

namespace {
// Draws one of three boxes with the same class: the scrolling list of all levels, the detail of
// one level, or a notice naming a level. Which one an object becomes depends on the building
// method called after creation: initBox, initBoxVip or initBoxNotice, and the matching show method
// relies on the pieces made there. List and detail share one mechanism: m_rows and m_rowSizes grow
// in step, onReload stacks the rows in m_container, and the table view scrolls that container as
// its single cell. Pressing a row's button in the list opens a second BoxVip as a child, and hide
// closes that child first.
const engine::Color3 kYellow(255, 255, 0);
const engine::Color4 kDim(0, 0, 0, 155);
constexpr float kIconScale = 0.65f;
// The icon's anchor sits this far into the row (the scaled half of its width).
constexpr float kIconX = kIconScale * 61;
constexpr float kButtonScale = 0.85f;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Pictures and labels are placed by their centre unless an anchor is given.
template <class T>
T* centred(T* node) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

engine::Label* fontLabel(const std::string& content, float scale) {
    engine::Label* label = centred(engine::Label::createWithBMFont("font.fnt", content));
    label->setScale(scale);
    return label;
}

engine::Vec2 centreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}
}  // namespace

BoxVip* BoxVip::createBoxVip() {
    BoxVip* box = engine::makeNode<BoxVip>();
    box->initBox();
    return box;
}

// Builds nothing, because the kind of box is chosen only afterwards by the building method that is
// called.
bool BoxVip::init() {
    return engine::Node::init();
}

// --- The three boxes ---

void BoxVip::initBox() {
    m_windowSize = engine::Stage::instance().getVisibleSize();
    const engine::Size& window = m_windowSize;
    WSprite* background = centred(WSprite::create("background_shopscene.png"));
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background);
    listenToTouches();
    // The list is 20 narrower than the window and starts at x = 10, which leaves a margin of 10 on
    // both sides.
    m_viewSize = engine::Size(window.width - 20, kListHeight);
    m_tableView = engine::TableView::create(this, m_viewSize);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setDelegate(this);
    m_tableView->setPosition(10, 5);
    addChild(m_tableView);

    WButtonSprite* bar = centred(WButtonSprite::create("img_underlinebg_top.png", ""));
    bar->setPosition(window.width / 2, window.height - 70);
    addChild(bar);
    m_backButton = centred(WButtonSprite::create("btn_main_exit.png", ""));
    m_backButton->setPosition(60, 45);
    m_backButton->setOnTouchFunc([this] { hide(); });
    engine::Label* caption = fontLabel("", 0.4f);
    WXmlReader::getInstance()->setTextOf(caption, "txt_btn_back");
    caption->setPosition(m_backButton->getContentSize().width / 2, -10);
    m_backButton->addChild(caption);
    bar->addChild(m_backButton);
    WSprite* centre = centred(WSprite::create("img_room_top_center.png"));
    centre->setPosition(bar->getContentSize().width / 2, 43);
    bar->addChild(centre);
    WSprite* title = centred(WSprite::create("img_vip_detail_title.png"));
    title->setPosition(centreOf(centre));
    centre->addChild(title);
    // The way to the older top-up screen, at the bar's right end: the owner's top-up callback.
    m_topUpButton =
        addCaptionedButton("txt_vip_top_up", engine::Vec2(window.width - 90, bar->getPositionY()), [this] {
            // The callback is looked up at the moment of the press, so it may be set or changed
            // after the box is built; while it is unset the button does nothing.
            if (m_funcTopUp)
                m_funcTopUp();
        });
}

// Here the box itself is moved to the window's centre, so its children are placed around (0, 0)
// and not in window coordinates as in the list and the notice.
void BoxVip::initBoxVip() {
    const engine::Size window = engine::Stage::instance().getVisibleSize();
    WSprite* frame = centred(WSprite::create("box_vip_detail.png"));
    frame->setPosition(0, 10);
    addChild(frame);
    // Level 1 pictures only stand in for the title and the icon until showBoxDetail sets those of
    // the real level.
    m_levelTitle = centred(WSprite::create(TextFormat::fill("title_vip%d.png", 1)));
    m_levelTitle->setPosition(
        frame->getContentSize().width / 2,
        frame->getContentSize().height - 20 - m_levelTitle->getContentSize().height / 2);
    frame->addChild(m_levelTitle);
    setPosition(window.width / 2, window.height / 2);
    addDimLayer();
    listenToTouches();
    addLevelIcon(engine::Vec2(0, 100));
    m_rewardPanel = centred(WSprite::create("box_reward_vip.png"));
    const engine::Size panel = m_rewardPanel->getContentSize();
    // The panel's top edge is kept at y = 20 whatever its height, and the list and button below
    // follow from it. For a panel 200 high the centre is at -80, the list's lower edge at -180 and
    // the close button at -205.
    m_rewardPanel->setPosition(0, 20 - panel.height / 2);
    addChild(m_rewardPanel);
    m_viewSize = engine::Size(panel.width - 20, panel.height);
    m_tableView = engine::TableView::create(this, m_viewSize);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setDelegate(this);
    m_tableView->setPosition(-m_viewSize.width / 2, 20 - panel.height);
    addChild(m_tableView);
    addCaptionedButton("txt_setting_close", engine::Vec2(0, 20 - panel.height - 25),
                       [this] { removeFromParent(); });
}

// This box stays at the origin and places its pieces in window coordinates.
void BoxVip::initBoxNotice() {
    m_windowSize = engine::Stage::instance().getVisibleSize();
    const engine::Vec2 centre(m_windowSize.width / 2, m_windowSize.height / 2);
    WSprite* frame = centred(WSprite::create("box_vip_notice.png"));
    frame->setPosition(centre);
    addChild(frame);
    WSprite* title = centred(WSprite::create("title_vip_notice.png"));
    title->setPosition(frame->getContentSize().width / 2,
                       frame->getContentSize().height - 10 - title->getContentSize().height / 2);
    frame->addChild(title);
    addLevelIcon(centre + engine::Vec2(0, 40));
    addDimLayer();
    // Undoes the half-window shift made by addDimLayer, which is meant for a box standing at the
    // window's centre.
    m_dimLayer->setPosition(0, 0);
    listenToTouches();
    // Shows the text pattern as it is; showBoxNoticeVip fills in the level.
    m_noticeLabel = fontLabel(text("txt_up_level_vip"), 0.5f);
    m_noticeLabel->setColor(kYellow);
    m_noticeLabel->setPosition(centre + engine::Vec2(0, -50));
    addChild(m_noticeLabel, 1);
    addCaptionedButton("txt_setting_close", centre + engine::Vec2(0, -110), [this] { removeFromParent(); });
}

void BoxVip::listenToTouches() {
    touchbinding::oneByOne(this, true);
}

void BoxVip::addDimLayer() {
    const engine::Size window = engine::Stage::instance().getVisibleSize();
    m_dimLayer = engine::LayerColor::create(kDim, window.width, window.height);
    // The box sits at the window's centre; its dim layer covers the whole window.
    m_dimLayer->setPosition(-window.width / 2, -window.height / 2);
    // A negative order puts the layer behind the box's other children.
    addChild(m_dimLayer, -1);
}

WSprite* BoxVip::addLevelIcon(const engine::Vec2& position) {
    m_levelIcon = centred(WSprite::create(TextFormat::fill("ico_vip%d.png", 1)));
    m_levelIcon->setPosition(position);
    addChild(m_levelIcon, 1);
    m_levelBanner = centred(WSprite::create("ico_vip_baner.png"));
    // The banner is a child of the icon, so it moves along with it, and its order of -1 draws it
    // behind the icon's picture.
    m_levelIcon->addChild(m_levelBanner, -1);
    placeBanner();
    return m_levelIcon;
}

// The banner is placed from the icon's size, so this has to run again after each change of the
// icon's picture. An icon of 120 by 100 puts it at (60, 40).
void BoxVip::placeBanner() {
    const engine::Size icon = m_levelIcon->getContentSize();
    m_levelBanner->setPosition(icon.width / 2, icon.height / 2 - 10);
}

WButtonSprite* BoxVip::addCaptionedButton(const std::string& key, const engine::Vec2& position,
                                          std::function<void()> press) {
    WButtonSprite* button = centred(WButtonSprite::create("img_btn_3.png", ""));
    button->setScale(kButtonScale);
    button->setPosition(position);
    button->setOnTouchFunc(std::move(press));
    engine::Label* caption = fontLabel("", 0.5f);
    WXmlReader::getInstance()->setTextOf(caption, key);
    caption->setPosition(centreOf(button));
    button->addChild(caption);
    addChild(button, 2);
    return button;
}

// --- The list ---

void BoxVip::showBoxVip(int, int) {
    setVisible(true);
    runAction(engine::Show::create());
    // Brings the box back from the place outside the window where hide left it.
    setPosition(engine::Vec2());
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        (*it)->removeFromParent();
    // Both lists must be emptied before rows are added: addNewVipDetail takes the level from the
    // number of rows, so leftovers would shift every level.
    m_rows.clear();
    m_rowSizes.clear();
    m_pendingRows = 0;
    for (int level = 1; level <= VipLevelTable::kTopLevel; ++level)
        addNewVipDetail(VipLevelTable::at(level));
    // The first level not reached near the middle when it can be; the top when none is reached,
    // the bottom when all are.
    const float h = m_rowSizes.front().height + kRowGap;
    const float rows = static_cast<float>(VipLevelTable::kTopLevel);
    // Offset 0 shows the bottom of the list and kListHeight - rows * h its top, with unreached
    // rows counted from the bottom. Take a list 400 high and ten rows of 100: seven unreached give
    // 200 - 700 = -500, which stands; ten give -800, raised to -600; none give 200, lowered to 0.
    float y = kListHeight / 2 - h * static_cast<float>(m_pendingRows);
    y = std::max(y, kListHeight - rows * h);
    y = std::min(y, 0.0f);
    m_tableView->setContentOffset(engine::Vec2(0, y), false);
}

// The argument is not used: the level is the number of rows so far plus one. Rows must therefore
// be added in ascending order to a cleared list.
void BoxVip::addNewVipDetail(StructDetailVip) {
    ensureContainer();
    const int level = static_cast<int>(m_rows.size()) + 1;
    const StructDetailVip& detail = VipLevelTable::at(level);
    WSprite* row = centred(WSprite::create("layer_vip_detail1.png"));
    // The anchor is the middle of the top edge, because onReload sets the y of a row's top.
    row->setAnchorPoint(engine::Vec2(0.5f, 1));
    row->setPositionX(row->getContentSize().width / 2);
    m_container->addChild(row);
    const engine::Size size = row->getContentSize();

    WButtonSprite* button = centred(WButtonSprite::create("img_btn_3.png", ""));
    button->setScale(kButtonScale);
    // Keeps the scaled button's right edge 25 from the row's: with a row 1000 wide and a button of
    // 200, scaled to 170, the centre is at 890.
    button->setPosition(size.width - 25 - button->getContentSize().width * kButtonScale / 2, size.height / 2);
    button->setEffect(7, 1.0f);
    // Swallowing is switched off because the button lies in a scrolling list, where a touch on it
    // may also be the start of a drag.
    button->enableSwallow(false);
    button->setTag(kDetailButtonTag);
    engine::Label* caption = fontLabel("", 0.5f);
    WXmlReader::getInstance()->setTextOf(caption, "txt_vip_view");
    caption->shrinkToFit(button->getContentSize().width - 10);
    caption->setPosition(centreOf(button));
    button->addChild(caption);
    button->setOnTouchFunc([this, level] {
        BoxVip* detailBox = engine::makeNode<BoxVip>();
        // The tag is how hide finds an open detail.
        detailBox->setTag(kDetailTag);
        // The pieces must be built before showBoxDetail, which changes the icon, title and panel
        // made here.
        detailBox->initBoxVip();
        addChild(detailBox, 3);
        detailBox->showBoxDetail(level);
    });
    row->addChild(button);

    const auto points = static_cast<uint32_t>(UserInfo::getInstance()->getVipExp());
    const auto needed = static_cast<uint32_t>(detail.pointsNeeded);
    // The points become a float before the multiplication, so 50,000,000 * 100 cannot overflow 32
    // bits; 30,000 of 40,000 gives 75. Should the needed points be 0, the quotient is meaningless,
    // but the test below then takes the reached branch, which does not use it.
    const float progress = static_cast<float>(points) * 100 / static_cast<float>(needed);
    // Whether the level is reached is counted in whole points: in single precision a player a
    // point or so short of a high level would read as 100 per cent.
    if (points < needed)
        addRowInProgress(row, level, progress, detail);
    else
        addRowReached(row, level);
    // Row and size are added together, since onReload reads both lists with the same index, and it
    // may run only once both are in.
    m_rows.push_back(row);
    m_rowSizes.push_back(size);
    onReload();
}

void BoxVip::addRowInProgress(WSprite* row, int level, float progress, const StructDetailVip& detail) {
    // Counted for showBoxVip, which uses the number to choose the scroll position.
    ++m_pendingRows;
    const engine::Size size = row->getContentSize();
    addRowIconAndTitle(row, TextFormat::fill("ico_vip_disable%d.png", level), level);
    WSprite* frame = centred(WSprite::create("stroke_vip_bar.png"));
    frame->setPosition(m_windowSize.width / 2, size.height / 2 + 3);
    row->addChild(frame);
    // The members for the bar and its two labels are overwritten by each such row, so after a full
    // build they refer to the last unreached level.
    m_progressBar = centred(engine::ProgressTimer::create(WSprite::create("vip_bar.png")));
    m_progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x = 0 with a change rate of (1, 0) makes the bar grow from its left end in width
    // only.
    m_progressBar->setMidpoint(engine::Vec2(0, 0));
    m_progressBar->setBarChangeRate(engine::Vec2(1, 0));
    m_progressBar->setPercentage(progress);
    m_progressBar->setPosition(centreOf(frame));
    frame->addChild(m_progressBar);
    m_pointsLabel = fontLabel(
        WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(UserInfo::getInstance()->getVipExp())) +
            " / " + WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(detail.pointsNeeded)),
        0.4f);
    m_pointsLabel->setColor(kYellow);
    m_pointsLabel->setPosition(frame->getPosition());
    // The label is a child of the row, not of the frame, hence the frame's position as its own;
    // order 1 keeps it above the bar.
    row->addChild(m_pointsLabel, 1);
    m_progressLabel = fontLabel("", 0.4f);
    WXmlReader::getInstance()->setTextOf(m_progressLabel, "txt_processing");
    m_progressLabel->setColor(kYellow);
    m_progressLabel->setPosition(m_windowSize.width / 2, size.height / 2 - 30);
    row->addChild(m_progressLabel);
}

// A reached level gets a completion picture in place of the bar and does not count as pending.
void BoxVip::addRowReached(WSprite* row, int level) {
    const engine::Size size = row->getContentSize();
    addRowIconAndTitle(row, TextFormat::fill("ico_vip%d.png", level), level);
    WSprite* done = centred(WSprite::create("img_complete_vip.png"));
    done->setPosition(m_windowSize.width / 2, size.height / 2);
    row->addChild(done);
}

void BoxVip::addRowIconAndTitle(WSprite* row, const std::string& icon, int level) {
    WSprite* picture = WSprite::create(icon);
    picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture->setScale(kIconScale);
    picture->setPosition(kIconX, 5);
    row->addChild(picture);
    WSprite* title = centred(WSprite::create(TextFormat::fill("title_vip%d.png", level)));
    // Half the title's width is added so that titles of any width start 90 from the row's left
    // edge.
    title->setPosition(title->getContentSize().width / 2 + 90, row->getContentSize().height / 2);
    row->addChild(title);
}

// Stacks the rows from the bottom up, last row first, so the first one ends on top. With three
// rows of 100 and a gap of 10, the tops are at 100, 210 and 320 and the total is 330, the height
// tableCellSizeForIndex reports. The loop tests before it decrements, so an empty list is passed
// over.
void BoxVip::onReload() {
    float a = 0;
    for (size_t i = m_rows.size(); i-- > 0;) {
        const float height = m_rowSizes[i].height;
        m_rows[i]->setPositionY(a + height);
        a += height + kRowGap;
    }
    // The notice has no table view, so the pointer may be null.
    if (m_tableView)
        m_tableView->reloadData();
}

// --- The detail and the notice ---

void BoxVip::showBoxDetail(int level) {
    if (level < 1 || level > VipLevelTable::kTopLevel)
        return;
    m_levelIcon->setFrame(TextFormat::fill("ico_vip%d.png", level));
    placeBanner();
    m_levelTitle->setFrame(TextFormat::fill("title_vip%d.png", level));
    m_rewardPanel->removeAllChildren();
    const StructDetailVip& detail = VipLevelTable::at(level);
    // The top level has two fixed lines; every other level shows its coin bonus and the limit
    // line.
    if (level == VipLevelTable::kTopLevel) {
        addDetailLine(text("txt_bonus_vip_unlimit"));
        addDetailLine(text("txt_bonus_vip_turn_lucky"));
        return;
    }
    addDetailLine(TextFormat::fill(text("txt_bonus_vip_coin"),
                                   WSupport::convertMoneyAndAddDot(static_cast<uint32_t>(detail.coinBonus))));
    addDetailLine(text("txt_bonus_vip_limit"));
}

void BoxVip::addDetailLine(const std::string& content) {
    ensureContainer();
    const float panelWidth = m_rewardPanel->getContentSize().width;
    engine::Node* line = engine::Node::create();
    engine::Label* label = fontLabel(content, 0.45f);
    // Anchored at its top left corner, so the text hangs down from the line's y, which onReload
    // sets to the top of the row.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(55, 0);
    label->setMaxLineWidth(panelWidth - 25);
    line->addChild(label);
    WSprite* bullet = centred(WSprite::create("icon_pressed_chargescene.png"));
    bullet->setPosition(bullet->getContentSize().width / 2 + 15, 4 - bullet->getContentSize().height / 2);
    line->addChild(bullet);
    line->setContentSize(label->getContentSize());
    m_container->addChild(line);
    m_rows.push_back(line);
    // The label's size is unscaled, so it is multiplied by the same 0.45 as the font, and 10 is
    // added as spacing: a label 40 high takes 18 + 10 = 28.
    m_rowSizes.push_back(
        engine::Size(label->getContentSize().width * 0.45f, label->getContentSize().height * 0.45f + 10));
    onReload();
}

void BoxVip::showBoxNoticeVip(int level) {
    // The pattern is read afresh each time, because the label may already hold the text of an
    // earlier level.
    m_noticeLabel->setString(TextFormat::fill(text("txt_up_level_vip"), level));
    m_levelIcon->setFrame(TextFormat::fill("ico_vip%d.png", level));
    placeBanner();
    setVisible(true);
}

void BoxVip::hide() {
    // With a detail open, only the detail is closed and the list stays; the next call hides the
    // list.
    if (engine::Node* detail = getChildByTag(kDetailTag)) {
        detail->removeFromParent();
        return;
    }
    setVisible(false);
    runAction(engine::Hide::create());
    const engine::Size window = engine::Stage::instance().getVisibleSize();
    // The hidden box is also moved a full window away; showBoxVip sets the position back.
    setPosition(-window.width, -window.height);
}

// --- The table view ---

engine::Size BoxVip::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    float height = 0;
    for (const engine::Size& size : m_rowSizes)
        height += size.height;
    height += kRowGap * static_cast<float>(m_rowSizes.size());
    // A window size of 0 gives a width of 0 instead of -20; initBoxVip does not set m_windowSize.
    return engine::Size(std::max(0.0f, m_windowSize.width - 20), height);
}

engine::TableViewCell* BoxVip::tableCellAtIndex(engine::TableView* table, ssize_t) {
    // The only cell ever handed out is m_cell, so a queued one still carries the container with
    // its rows and goes back as it is. Emptying it would lose them.
    if (engine::TableViewCell* queued = table->dequeueCell())
        return queued;
    ensureContainer();
    return m_cell;
}

ssize_t BoxVip::numberOfCellsInTableView(engine::TableView*) {
    return 1;
}

// Made on first need, because either the first added row or the table view's request for its cell
// may come first.
void BoxVip::ensureContainer() {
    if (m_container)
        return;
    m_cell = engine::TableViewCell::create();
    m_container = engine::Node::create();
    m_cell->addChild(m_container);
}

// A visible box claims the touch; a hidden one lets it go by.
bool BoxVip::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}
