// The gifts screen: its frame, the menu, the boxes and what the hub hands it.
#include "account/LuckyScene.h"

#include <cstdio>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "lobby/BalancePanels.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kPressed(128, 128, 128);
constexpr double kTint = 0.1;
constexpr float kSpinnerFrameSeconds = 0.1f;
// The top bar's picture reaches down to here: the task list ends below it, so that no row lies
// under the bar.
constexpr float kBarFoot = 365;
constexpr float kListHeight = 380;
constexpr float kListY = 5;
// Both tables are indexed by Item, so their entries must keep the order of that enum: the third
// entries, icon 4 and txt_lucky_item_4, belong to kTaskItem.
const int kIconNumbers[LuckyScene::kItems] = {1, 3, 4, 5};
const char* const kItemKeys[LuckyScene::kItems] = {"txt_lucky_item_1", "txt_lucky_item_3", "txt_lucky_item_4",
                                                   "txt_lucky_item_5"};

WButtonSprite* button(const std::string& picture, const engine::Vec2& at) {
    WButtonSprite* made = centred(WButtonSprite::create(picture, ""));
    made->setPosition(at);
    return made;
}

// Returns the label after adding it to the parent, so that a caller can still change its anchor or
// shrink it.
engine::Label* caption(engine::Node* parent, const char* key, const engine::Vec2& at) {
    engine::Label* label = box_parts::fontLabel("", LuckyScene::kCaptionScale, kCentre);
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}
}  // namespace

LuckyScene* LuckyScene::scene() {
    return engine::makeNode<LuckyScene>();
}

// The table was given this screen as its data source, so the link is cut before the screen's
// members go. m_table is still null if init() stopped before making it.
LuckyScene::~LuckyScene() {
    if (m_table)
        m_table->setDataSource(nullptr);
}

bool LuckyScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    const float w = size.width;
    const float h = size.height;

    WSprite* background = centred(WSprite::create("background_shopscene.png"));
    background->setPosition(w / 2, h / 2);
    addChild(background);
    // The menu node has to exist before buildMenu(), which adds the items to it. The orders used
    // below stack the screen: menu 1, task list 3, top bar 20, spinner 50, then the card box and
    // the share box.
    m_menu = engine::Node::create();
    addChild(m_menu, 1);
    buildTopBar();
    buildMenu();

    m_boxLucky = BoxLucky::create();
    m_boxLucky->setVisible(false, false);
    // The hub's callback is looked up when a card is opened, not here, so the hub may bind it
    // after init(). While it is unbound, opening a card sends nothing.
    m_boxLucky->funcOpenCard = [this] {
        if (m_FuncStartOpenCard)
            m_FuncStartOpenCard();
    };
    m_boxLucky->setFuncCallBack([this] { refreshBadge(); });
    addChild(m_boxLucky, kCardBoxOrder);

    // The cell size, the cell and its content are set before the table is made, because the table
    // gets them from this screen through the data source methods.
    m_cellSize = engine::Size(w - 20, kListHeight);
    m_cell = engine::TableViewCell::create();
    m_content = engine::Node::create();
    const float rowWidth = engine::Sprite::create("view_mail_length.png")->getContentSize().width;
    // The rows stand in the middle of the list.
    m_content->setPosition((m_cellSize.width - rowWidth) / 2, 0);
    m_cell->addChild(m_content.get());
    // The smaller height wins: 365 - 5 = 360 is less than 380, so the list is 360 high and,
    // starting at 5, ends at 365, the foot of the bar.
    m_table = engine::TableView::create(
        this, engine::Size(m_cellSize.width, std::min(kListHeight, kBarFoot - kListY)));
    m_table->setDelegate(this);
    m_table->setPosition(10, kListY);
    m_table->setVisible(false);
    addChild(m_table, 3);

    m_boxShare = BoxShareGame::createBox();
    addChild(m_boxShare, kShareBoxOrder);
    m_boxShare->closeBox();
    // Set after closeBox(), so that this first close cannot reach onKeyBack(). From then on,
    // closing the share box counts as one press of back.
    m_boxShare->funcClose = [this] { onKeyBack(); };

    // The spinner's visibility is also the screen's waiting state: openTasks() sets it,
    // updateListTask() and endTaskWait() clear it, and btnBackClicked() tests it. That works even
    // when no animation could be made and the sprite does not turn.
    m_spinner = centred(WSprite::create());
    if (engine::Action* turn =
            WSupport::createAnimateFrom("img_process_%d.png", 1, 12, kSpinnerFrameSeconds, true))
        m_spinner->runAction(engine::RepeatForever::create(turn));
    m_spinner->setPosition(w / 2, h / 2 - 30);
    m_spinner->setVisible(false);
    addChild(m_spinner, 50);
    return true;
}

void LuckyScene::buildTopBar() {
    const engine::Size& size = getVisibleSize();
    WSprite* bar = centred(WSprite::create("img_underlinebg_top.png"));
    bar->setPosition(size.width / 2, size.height - 70);
    bar->registerTouch();
    addChild(bar, 20);
    const engine::Size barSize = bar->getContentSize();

    WSprite* plate = centred(WSprite::create("img_room_top_center.png"));
    plate->setPosition(barSize.width / 2, 43);
    bar->addChild(plate);
    WSprite* title = centred(WSprite::create("img_txt_2.png"));
    title->setPosition(box_parts::centreOf(plate));
    plate->addChild(title);

    WButtonSprite* settings = button("btn_main_setting.png", engine::Vec2(776, 46));
    settings->setEffect(2, 1.0f);
    caption(settings, "txt_main_btn_setting", engine::Vec2(settings->getContentSize().width / 2, -10))
        ->shrinkToFit(kSettingsCaptionWidth);
    settings->setOnTouchFunc([] {
        box_parts::clickSound();
        TopLayer::getInstance()->showBoxSetting();
    });
    bar->addChild(settings, 2);

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setEffect(2, 1.0f);
    caption(m_backButton, "txt_btn_back", engine::Vec2(m_backButton->getContentSize().width / 2, -10));
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    bar->addChild(m_backButton);
}

void LuckyScene::buildMenu() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    for (int i = 0; i < kItems; ++i) {
        // The status is read once, while the menu is built. A skipped entry leaves its slot in
        // m_items null, so each loop over the items has to test for null. As the last item it
        // leaves no gap in the column.
        if (i == kGiftCodeItem && user->getGiftCodeStatus() == 0)
            continue;
        WButtonSprite* item = centred(WButtonSprite::create("img_lucky_item_bg.png", ""));
        const float itemHeight = item->getContentSize().height;
        // Items stand one below the other, 10 apart, starting 100 below the top edge. With an item
        // 90 high the step is 100, so the centres lie 150, 250, 350 and 450 below the top.
        item->setPosition(size.width / 2, size.height - (i + 0.5f) * (itemHeight + 10) - 100);
        m_menu->addChild(item);
        m_items[i] = item;

        char icon[32];
        std::snprintf(icon, sizeof icon, "icon_lucky_%d.png", kIconNumbers[i]);
        WSprite* picture = centred(WSprite::create(icon));
        picture->setPosition(40, itemHeight / 2);
        item->addChild(picture);
        engine::Label* label = caption(item, kItemKeys[i], engine::Vec2(110, itemHeight / 2));
        // The caption is made centred; with the anchor at its left edge, 110 becomes the point
        // where the text starts, whatever its length.
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The picture and the label are children of the item that holds these handlers, so the
        // captured pointers are good for as long as the item keeps them. Both are tinted because
        // each is a node of its own.
        item->funcPressDown = [picture, label] {
            picture->runAction(engine::TintTo::create(kTint, kPressed));
            label->runAction(engine::TintTo::create(kTint, kPressed));
        };
        item->funcPressUp = [picture, label] {
            picture->runAction(engine::TintTo::create(kTint, kWhite));
            label->runAction(engine::TintTo::create(kTint, kWhite));
        };

        if (i == kCardItem) {
            // The card box does not exist yet while the menu is built; the handler reads
            // m_boxLucky at the touch, by which time init() has filled it.
            item->setOnTouchFunc([this] {
                box_parts::clickSound();
                m_boxLucky->setVisible(true, true);
            });
            m_badge = centred(WSprite::create("notifi_mail.png"));
            // The content width is the unscaled one, so it is multiplied by the caption's scale. A
            // caption 200 wide ends at 110 + 200 * 0.4 = 190, and the badge's centre goes to 220.
            m_badge->setPosition(label->getPositionX() + label->getContentSize().width * kCaptionScale + 30,
                                 itemHeight / 2);
            item->addChild(m_badge, 1, kBadgeTag);
            const uint32_t counter = user->getGiftCounter();
            m_badgeLabel = box_parts::fontLabel(std::to_string(counter), kBadgeScale, kCentre);
            m_badgeLabel->setColor(kYellow);
            m_badgeLabel->setPosition(box_parts::centreOf(m_badge));
            const float badgeWidth = m_badge->getContentSize().width;
            const float labelWidth = m_badgeLabel->getContentSize().width;
            // A number wider than the badge is scaled down to the badge's width. With a badge of
            // 30 and a text of 120, 120 * 0.3 = 36 is too wide, so the scale becomes 30 / 120 =
            // 0.25.
            if (labelWidth * kBadgeScale > badgeWidth)
                m_badgeLabel->setScale(badgeWidth / labelWidth);
            m_badge->addChild(m_badgeLabel, 0, kBadgeTag);
            // The badge is made even for a counter of 0 and just hidden, so refreshBadge() can
            // show it later without a null test.
            m_badge->setVisible(counter != 0);
        } else if (i == kInviteItem) {
            item->setOnTouchFunc([this] {
                box_parts::clickSound();
                openInvitation();
            });
        } else if (i == kTaskItem) {
            item->setOnTouchFunc([this] {
                box_parts::clickSound();
                openTasks();
            });
        } else {
            item->setOnTouchFunc([this] {
                box_parts::clickSound();
                TopLayer::getInstance()->insertGiftCode([this](std::string code) {
                    if (m_FuncGiftCode)
                        m_FuncGiftCode(std::move(code));
                });
            });
        }
    }
}

void LuckyScene::setFuncConnectAcount(std::function<void(std::string)> fn) {
    // Copied before the move: the getter returns this copy, and after the move fn may no longer
    // hold the function.
    m_funcConnectAcount = fn;
    m_boxShare->setOntouch(std::move(fn));
}

void LuckyScene::refreshBadge() {
    const uint32_t counter = UserInfo::getInstance()->getGiftCounter();
    m_badge->setVisible(counter != 0);
    // At 0 the old text stays in the hidden label; it is replaced before the badge is next shown
    // with a number.
    if (counter != 0)
        m_badgeLabel->setString(WSupport::convertMoneyAndAddDot(counter));
}

void LuckyScene::openInvitation() {
    TopLayer::getInstance()->showBoxInviteFacebook();
    // The platform's answer outlives the screen: the handler reaches only the overlay.
    WHelper::getInstance()->funcLoginSocial = [](std::string token, std::string userId, std::string,
                                                 std::string) {
        // A missing token or user id counts as a failed login and closes the invitation box. With
        // both present, this handler leaves the box as it is.
        if (token.empty() || userId.empty())
            TopLayer::getInstance()->hideBoxInviteFacebook();
    };
}

// Starts the wait for the task list: spinner on, the menu node and each item off. The wait ends in
// updateListTask() when the tasks come, or in endTaskWait() when the request is refused. The state
// is set before the hub is called, so an answer given within that call finds the wait already
// running.
void LuckyScene::openTasks() {
    m_spinner->setVisible(true);
    m_menu->setVisible(false);
    for (WButtonSprite* item : m_items) {
        if (item)
            item->setVisible(false);
    }
    if (m_FuncLoadTask)
        m_FuncLoadTask();
}

void LuckyScene::showMenu() {
    m_menu->setVisible(true);
    for (WButtonSprite* item : m_items) {
        if (item)
            item->setVisible(true);
    }
}

void LuckyScene::endTaskWait() {
    note("endTaskWait()");
    // The call is recorded even when nothing is waiting, but then the list or menu on show is left
    // alone.
    if (!m_spinner->isVisible())
        return;
    m_spinner->setVisible(false);
    showMenu();
    clearData();
    m_table->setVisible(false);
}

void LuckyScene::onKeyBack() {
    btnBackClicked();
}

// One press undoes one layer, tested in a fixed order: the card box, then the task list, then the
// screen itself through the hub. With the card box open over the menu, the first press closes the
// box and the second calls m_FuncBack.
void LuckyScene::btnBackClicked() {
    box_parts::clickSound();
    // This test has to come before the one on the menu, which is hidden during the wait too.
    // Without it, back would bring up the menu while the task request is still running.
    if (m_spinner->isVisible())
        return;
    if (m_boxLucky->isVisible()) {
        m_boxLucky->setVisible(false, true);
        return;
    }
    if (!m_menu->isVisible()) {
        showMenu();
        clearData();
        m_table->setVisible(false);
        return;
    }
    if (m_FuncBack)
        m_FuncBack();
}

// --- What the hub hands on to the boxes ---

void LuckyScene::setResultOpenCard(const unsigned char& item, const unsigned int& amount) {
    // std::to_string takes the unsigned char as an int, so item 5 is recorded as "5" and not as a
    // character.
    note("setResultOpenCard(" + std::to_string(item) + "," + std::to_string(amount) + ")");
    m_boxLucky->setItemIdResult(item, amount);
}

void LuckyScene::setFreeTurn(unsigned int turns) {
    note("setFreeTurn(" + std::to_string(turns) + ")");
    m_boxLucky->setFreeTurn(static_cast<int>(turns));
}

void LuckyScene::stopRule() {
    note("stopRule()");
    m_boxLucky->stopRule();
}

void LuckyScene::showBoxShare(int state, std::string link, unsigned char percent) {
    note("showBoxShare(" + std::to_string(state) + "," + link + "," + std::to_string(percent) + ")");
    m_boxShare->showBox(state, link, percent);
}

void LuckyScene::showBoxShare() {
    // The box is opened empty before the link is asked for, so that an answer given within
    // m_FuncLoadShare() is not overwritten by the empty state. Unlike the other overload, this one
    // leaves no record.
    m_boxShare->showBox(0, "", 0);
    if (m_FuncLoadShare)
        m_FuncLoadShare();
}
