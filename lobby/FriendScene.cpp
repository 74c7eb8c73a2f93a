// The friends screen.
#include "lobby/FriendScene.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Scale9Sprite.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BalancePanels.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"

namespace {
constexpr const char* kClick = "snd_button_clicked.mp3";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kGrey(125, 125, 125);
constexpr float kCaptionScale = 0.4f;
// The client message codes of a search text that is empty or holds other characters than
// letters, digits and the underscore.
constexpr int kEmptySearch = 40;
constexpr int kOddSearch = 23;
// The event of the player-info box when the friend was removed there.
constexpr int kFriendRemoved = BoxPlayerInfo::kFriendRemoved;
constexpr float kSpinnerFrameSeconds = 0.1f;
// The list sits below this margin; rows leave room for it at the top.
constexpr float kListTopMargin = 30;
constexpr float kListClearOfBar = 140;

// The shared click sound; handlers play it after their early checks, so an ignored tap stays
// silent.
void click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

// The position is in the parent's coordinates, and the parent keeps the label. The label is
// returned for callers that colour or shrink it later.
engine::Label* caption(engine::Node* parent, const char* key, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setAnchorPoint(kCentre);
    label->setScale(kCaptionScale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

WButtonSprite* button(const std::string& picture, const engine::Vec2& at) {
    WButtonSprite* made = WButtonSprite::create(picture, "");
    made->setAnchorPoint(kCentre);
    made->setPosition(at);
    return made;
}
}  // namespace

FriendScene* FriendScene::scene() {
    return engine::makeNode<FriendScene>();
}

// The callback given to the box captures this screen's raw pointer, so it is cleared before the
// screen goes.
FriendScene::~FriendScene() {
    // The box outlives the screen: it must no longer reach it.
    if (BoxPlayerInfo* box = m_infoBox.get())
        box->funcFriendChanged = nullptr;
}

// The order matters: the top bar must exist before the spinner is placed by its height, and the
// list before the load-more row is added to it.
bool FriendScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    const float w = size.width;
    const float h = size.height;

    m_background = centred("background_shopscene.png");
    m_background->setPosition(w / 2, h / 2);
    addChild(m_background);
    _buildTopBar(m_background);

    // The waiting spinner.
    m_spinner = WSprite::create();
    m_spinner->setAnchorPoint(kCentre);
    // The animation can come back null. The spinner then stands still, but its visibility still
    // marks the screen as waiting.
    if (engine::Animate* turn =
            WSupport::createAnimateFrom("img_process_%d.png", 1, 12, kSpinnerFrameSeconds, true))
        m_spinner->runAction(engine::RepeatForever::create(turn));
    m_spinner->setVisible(false);
    // Centres the spinner in the space to the right of the first 176 points: on a screen 800 wide,
    // (800 + 176) / 2 = 488.
    m_spinner->setPosition((w + 176) / 2, (h - m_topBar->getContentSize().height + 20) / 2);
    m_background->addChild(m_spinner, 50);

    // The list of rows. It ends under the top bar rather than 100 points below the screen's top:
    // the bar's picture reaches 115 points down and would cover the upper part of the first row.
    m_list = engine::ScrollView::create(engine::Size(w - 200, h - kListClearOfBar));
    m_list->setDirection(engine::ScrollView::Direction::Vertical);
    m_list->setBounceable(false);
    // Rows scrolled beyond the view are still drawn. The top bar, added to the screen at order 50,
    // covers those that move up under it.
    m_list->setClippingToBounds(false);
    m_list->setContentSize(engine::Size(0, 0));
    // From y 23 and with a height of h - 140, the list ends at h - 117, just under the bar's lower
    // edge at h - 115.
    m_list->setPosition(200, 23);
    m_background->addChild(m_list);

    // The search box and its button, off screen until the search tab.
    auto* field = engine::Scale9Sprite::create("editbox_small.png");
    m_searchBox = engine::EditBox::create(engine::Size(257, 42), field);
    m_searchBox->setAnchorPoint(kCentre);
    m_searchBox->setFont("fonts/arial.ttf", 18);
    m_searchBox->setPlaceholderFont("fonts/arial.ttf", 18);
    m_searchBox->setMaxLength(kSearchLength);
    m_searchBox->setPlaceHolder(WXmlReader::getInstance()->getNodeTextByTagName("txt_login_account_hint"));
    m_searchBox->setPlaceholderFontColor(kGrey);
    m_searchBox->setFontColor(engine::Color3::white());
    m_searchBox->setInputMode(engine::EditBox::InputMode::Any);
    m_searchBox->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_searchBox->setTag(1);
    m_searchBox->setDelegate(this);
    m_searchButton = button("img_btn_1.png", engine::Vec2());
    m_searchButton->setEffect(2, 1.0f);
    caption(m_searchButton, "txt_friend_search_user_btn_find",
            engine::Vec2(m_searchButton->getContentSize().width / 2,
                         m_searchButton->getContentSize().height / 2));
    m_searchButton->setOnTouchFunc([this] { _searchClicked(); });
    // The box and the button are centred as a pair with a gap of 10. With a width of 800 the
    // centre is 492; a button 100 wide puts the box at 492 - 55 = 437 and the button at 437 +
    // 128.5 + 50 + 10 = 625.5, so the pair spans 308.5 to 675.5.
    const float pairCentre = (w - 176) / 2 + 180;
    const float buttonWidth = m_searchButton->getContentSize().width;
    const float boxX = pairCentre - (buttonWidth + 10) / 2;
    // These x values are final: changeTab moves the pair in and out by its y alone.
    m_searchBox->setPosition(boxX, h + 70);
    m_searchButton->setPosition(boxX + m_searchBox->getContentSize().width / 2 + buttonWidth / 2 + 10,
                                h + 70);
    addChild(m_searchBox);
    addChild(m_searchButton);

    // The panel that says nothing was found.
    m_notFound = button("view_mail_length.png", engine::Vec2(w / 2 + 180, h / 2));
    m_notFound->setVisible(false);
    // The panel is built as a button for its picture but takes no touches.
    m_notFound->enableTouch(false);
    const engine::Size panel = m_notFound->getContentSize();
    caption(m_notFound, "txt_friend_cannot_find",
            engine::Vec2((panel.width - 180) / 2, panel.height / 2 - 15));
    addChild(m_notFound);

    // The load-more row, at the foot of the list.
    m_loadMore = button("view_mail_length.png", engine::Vec2(w / 2, 33));
    m_loadMore->setVisible(false);
    const engine::Size more = m_loadMore->getContentSize();
    caption(m_loadMore, "txt_friend_load_more", engine::Vec2((more.width - 180) / 2, more.height / 2 - 15));
    m_loadMore->setOnTouchFunc([this] { _loadMoreClicked(); });
    // As a child of the list, the row scrolls with it and is hidden with it while the screen
    // waits. Order 20 keeps it above the friend rows at 0.
    m_list->addChild(m_loadMore, 20, 0);

    _buildTabs();
    // The back key reaches the screen through the hub (onKeyBack), which the overlay may take first.
    m_infoBox = TopLayer::getInstance()->getBoxPlayerInfo();
    return true;
}

void FriendScene::_buildTopBar(WSprite* background) {
    (void)background;
    const engine::Size& size = getVisibleSize();
    m_topBar = centred("img_underlinebg_top.png");
    m_topBar->setPosition(size.width / 2, size.height - 70);
    m_topBar->registerTouch();
    addChild(m_topBar, 50);
    const engine::Size bar = m_topBar->getContentSize();

    WSprite* plate = centred("img_room_top_center.png");
    plate->setPosition(bar.width / 2, 43);
    m_topBar->addChild(plate);
    WSprite* title = centred("img_txt_1.png");
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(title);

    m_settingsButton = button("btn_main_setting.png", engine::Vec2(776, 46));
    m_settingsButton->setEffect(2, 1.0f);
    caption(m_settingsButton, "txt_main_btn_setting",
            engine::Vec2(m_settingsButton->getContentSize().width / 2, -10))
        ->shrinkToFit(kSettingsCaptionWidth);
    m_settingsButton->setOnTouchFunc([] {
        click();
        TopLayer::getInstance()->showBoxSetting();
    });
    m_topBar->addChild(m_settingsButton, 2);

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setEffect(2, 1.0f);
    caption(m_backButton, "txt_btn_back", engine::Vec2(m_backButton->getContentSize().width / 2, -10));
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    m_topBar->addChild(m_backButton);
}

// Builds the two tabs and the arrow inside one root, so the arrow can use the tabs' positions
// without conversion. The colours at the end match what _tabClicked sets for the list tab.
void FriendScene::_buildTabs() {
    const engine::Size& size = getVisibleSize();
    m_tabPanel = WNodeCutted::create(engine::Rect(0, 0, 800, 410));
    m_tabPanel->setPosition(0, 0);
    addChild(m_tabPanel, 35);
    WSprite* root = centred("background_topscene_root.png");
    root->setPosition(size.width / 2, size.height / 2);
    m_tabPanel->addChild(root);

    // The caption label goes out through the reference, because _tabClicked recolours it with each
    // change of tab.
    const auto tab = [this, root](const char* icon, const char* key, float y, engine::Label*& label) {
        WButtonSprite* made = button("img_bg_topitem_left.png", engine::Vec2());
        const engine::Size tabSize = made->getContentSize();
        made->setPosition(tabSize.width / 2, y);
        WSprite* picture = centred(icon);
        picture->setPosition(27.5f, tabSize.height / 2);
        made->addChild(picture);
        label = caption(made, key, engine::Vec2(tabSize.width / 2 + 22.5f, tabSize.height / 2));
        root->addChild(made);
        return made;
    };
    m_tabList = tab("icon_friend_1.png", "txt_friend_list_friend_title", size.height - 140, m_captionList);
    // The search tab hangs below the list tab with a gap of 5. On a screen 480 high with tabs 70
    // high, the list tab is at 340 and this one at 340 - 70 - 5 = 265.
    m_tabSearch = tab("icon_friend_2.png", "txt_friend_search_user_title",
                      m_tabList->getPositionY() - m_tabList->getContentSize().height - 5, m_captionSearch);
    m_tabSearch->setPositionX(m_tabList->getPositionX());
    m_tabList->setOnTouchFunc([this] { _tabClicked(kTabList); });
    m_tabSearch->setOnTouchFunc([this] { _tabClicked(kTabSearch); });

    m_arrow = centred("img_main_arrow.png");
    m_arrow->setPosition(_rightEdge(m_tabList), m_tabList->getPositionY());
    root->addChild(m_arrow);

    m_tabList->setColor(engine::Color3::black());
    m_captionList->setColor(kYellow);
    m_captionSearch->setColor(engine::Color3::white());
}

float FriendScene::_rightEdge(const engine::Node* node) {
    return node->getPositionX() + node->getContentSize().width * (1 - node->getAnchorPoint().x);
}

// --- Back ---

void FriendScene::onKeyBack() {
    btnBackClicked();
}

void FriendScene::btnBackClicked() {
    click();
    // Going back may tear the screen down. The local copy keeps the callback alive until it
    // returns, and nothing of the screen is touched afterwards.
    if (auto back = m_funcBack)
        back();
}

// --- Tabs ---

void FriendScene::_tabClicked(int tab) {
    if (m_spinner->isVisible() || tab == m_tab)
        return;
    click();
    _emptyRows();
    m_tab = tab;
    const bool list = tab == kTabList;
    if (list) {
        // These three resets must come before changeTab, which asks for page m_page and shows
        // load-more by m_hasMore.
        m_hasMore = false;
        // Back on the list, it shows again from its start.
        m_page = 0;
        m_shownPage = 0;
    }
    changeTab();
    m_tabList->setColor(list ? engine::Color3::black() : engine::Color3::white());
    m_tabSearch->setColor(list ? engine::Color3::white() : engine::Color3::black());
    m_captionList->setColor(list ? kYellow : engine::Color3::white());
    m_captionSearch->setColor(list ? engine::Color3::white() : kYellow);
    WButtonSprite* current = list ? m_tabList : m_tabSearch;
    // A slide still under way is stopped, or two moves would pull the arrow to different tabs.
    m_arrow->stopAllActions();
    m_arrow->runAction(
        engine::MoveTo::create(kArrowSeconds, engine::Vec2(_rightEdge(current), current->getPositionY())));
}

// Arranges the screen for m_tab, which the caller has set. The list tab asks for its page at once;
// the search tab stays empty until the player searches.
void FriendScene::changeTab() {
    const engine::Size& size = getVisibleSize();
    m_searchBox->setText("");
    m_searchBox->stopAllActions();
    m_searchButton->stopAllActions();
    // Forgetting the last search lets the same text be sent again after a change of tab.
    m_lastSearch.clear();
    if (m_tab == kTabSearch) {
        _showWaiting(false);
        // The list gives room to the search box. Its top edge is at 23 + h - 202 = h - 179, while
        // the box, 42 high and centred at h - 140, reaches down to h - 161.
        m_list->setViewSize(engine::Size(size.width - 200, size.height - 202));
        m_loadMore->setVisible(false);
        m_searchBox->setPositionY(size.height - 140);
        m_searchButton->setPositionY(size.height - 140);
    } else {
        _showWaiting(true);
        m_list->setViewSize(engine::Size(size.width - 200, size.height - kListClearOfBar));
        m_searchBox->setPositionY(size.height + 140);
        m_searchButton->setPositionY(size.height + 140);
        if (auto load = m_funcLoadFriend)
            load(m_page);
        m_loadMore->setVisible(m_hasMore);
    }
    // The rows are emptied after the load was requested, so its answer must arrive later and not
    // inside the callback, or its rows would be dropped here.
    _emptyRows();
}

// --- Search ---

void FriendScene::_searchClicked() {
    if (m_spinner->isVisible())
        return;
    click();
    const std::string text = m_searchBox->getText();
    if (text.empty()) {
        TopLayer::getInstance()->notificationInClient(kEmptySearch, nullptr, nullptr);
        return;
    }
    if (WSupport::isSpecialCharacterInString(text, true, "")) {
        TopLayer::getInstance()->notificationInClient(kOddSearch, nullptr, nullptr);
        return;
    }
    // The same text is not sent twice in a row. A change of tab, a removed row or showListAsItWas
    // clears the memory and allows it again.
    if (text == m_lastSearch)
        return;
    m_lastSearch = text;
    _showWaiting(true);
    if (auto find = m_funcFindUser)
        find(text);
}

void FriendScene::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    // The text is stored first, because the check that follows reads it back from the box.
    box->setText(text);
    _hideNotFoundWhenChanged();
}

void FriendScene::editBoxReturn(engine::EditBox*) {
    _hideNotFoundWhenChanged();
}

// The panel speaks for the last search only, so it goes as soon as the text differs. It is never
// shown from here: after "anna" becomes "annab" and then "anna" again, it stays hidden.
void FriendScene::_hideNotFoundWhenChanged() {
    if (m_searchBox->getText() != m_lastSearch)
        m_notFound->setVisible(false);
}

// --- Loading ---

void FriendScene::_loadMoreClicked() {
    if (m_spinner->isVisible())
        return;
    _showWaiting(true);
    // The page is counted before it arrives, while m_shownPage keeps the last one shown. If page 1
    // fails, showListAsItWas returns m_page to 0 and the next tap asks for 1 again.
    ++m_page;
    if (auto load = m_funcLoadFriend)
        load(m_page);
}

// Prepares the screen for a page of friends: m_tab must be the list tab, or setFriendLoad would
// drop the answer. The rows and the page number stay as they are.
void FriendScene::clear() {
    _showWaiting(true);
    m_tab = kTabList;
    m_notFound->setVisible(false);
}

// Takes the answer for page m_page: page 0 replaces the rows, a later page is added below them. An
// answer that arrives on the search tab is dropped.
void FriendScene::setFriendLoad(std::vector<StructFriend> friends) {
    if (m_tab == kTabSearch)
        return;
    if (m_page == 0)
        _emptyRows();
    m_shownPage = m_page;
    for (const StructFriend& record : friends)
        addFriendInList(record);
    _showWaiting(false);
    m_notFound->setVisible(false);
    // A full page suggests that more follow. With pages of 10, 10 records show load-more and 9
    // hide it. If the total is exactly 10, the next page comes empty and hides it then. This must
    // be set before the reload, which reserves a slot for load-more.
    m_hasMore = friends.size() >= kPageSize;
    m_loadMore->setVisible(m_hasMore);
    reloadFriendInList();
}

// Takes the answer to a search. It replaces the rows each time, since a search has no pages, and
// an empty answer shows the panel instead. It is dropped on the list tab.
void FriendScene::setFriendFind(const std::vector<StructFriend>& found) {
    if (m_tab == kTabList)
        return;
    _showWaiting(false);
    m_notFound->setVisible(found.empty());
    m_loadMore->setVisible(false);
    m_hasMore = false;
    _emptyRows();
    for (const StructFriend& record : found)
        addFriendInList(record);
    reloadFriendInList();
}

// Ends a wait that brought no answer and does nothing when the screen is not waiting. After a
// search or load-more the earlier rows are still in the list, merely hidden, so they come back.
void FriendScene::showListAsItWas() {
    if (!m_spinner->isVisible())
        return;
    // A page that never came is not counted, so load-more asks for it again.
    m_page = m_shownPage;
    // A refused search may be sent again.
    m_lastSearch.clear();
    _showWaiting(false);
    m_loadMore->setVisible(m_tab == kTabList && m_hasMore);
}

// The spinner's visibility is the waiting flag itself: the tap handlers test it to refuse a second
// request. The list shows exactly when the spinner does not.
void FriendScene::_showWaiting(bool waiting) {
    m_spinner->setVisible(waiting);
    m_list->setVisible(!waiting);
}

// --- Rows ---

FriendItem* FriendScene::rowOf(const std::string& userName) const {
    for (const engine::RefPtr<FriendItem>& row : m_rows) {
        if (row->getUserName() == userName)
            return row.get();
    }
    return nullptr;
}

// Takes the rows off the list before their references go. A row that is sliding out is no longer
// in m_rows; its own action removes it.
void FriendScene::_emptyRows() {
    for (const engine::RefPtr<FriendItem>& row : m_rows)
        row->removeFromParent();
    m_rows.clear();
}

// Adds one row but does not arrange it: it waits below the content until the caller runs
// reloadFriendInList, once for a whole batch.
void FriendScene::addFriendInList(const StructFriend& record) {
    FriendItem* row = FriendItem::create();
    // The tab goes first, because both status setters lay the row out by it.
    row->setTabNow(m_tab);
    row->setUserName(record.userName);
    row->setFullName(record.fullName);
    row->setAvatarID(record.avatarId, record.facebookId);
    row->setLevel(record.level);
    row->setGoldMoney(record.balanceGold);
    row->setFreeMoney(record.balanceFree);
    row->setStatusOnline(record.onlineStatus);
    row->setStatusFriend(record.friendStatus);
    row->funcAnswer = [this](std::string userName, int answer) {
        _callbackAddFriendAnswer(std::move(userName), answer);
    };
    row->funcShowInfo = [this](std::string userName) { _showInfomationUser(std::move(userName)); };
    m_list->addChild(row, 0, engine::Node::kNoTag);
    m_rows.emplace_back(row);
    row->setPosition(getVisibleSize().width / 2, -kRowHeight / 2);
}

// Sizes the content and stacks the rows from the top, since y grows upwards. If rows were 80 high,
// five of them plus load-more would need 480; the content becomes 450 and the first row is centred
// at 480 - 40 - 30 = 410, with its upper edge at the content's top.
void FriendScene::reloadFriendInList() {
    const size_t count = m_rows.size() + (m_hasMore ? 1 : 0);
    float height = static_cast<float>(count) * kRowHeight;
    // A short list is stretched to the view's height, so its few rows start at the top and not at
    // the bottom.
    if (height < m_list->getViewSize().height)
        height = m_list->getViewSize().height;
    m_list->setContentSize(engine::Size(m_list->getContentSize().width, height - kListTopMargin));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setPosition(getVisibleSize().width / 2,
                               height - (static_cast<float>(i) + 0.5f) * kRowHeight - kListTopMargin);
    }
}

// Slides a row out to the left and closes the gap when it has gone. An unknown name changes
// nothing, so a repeated removal is harmless.
void FriendScene::removeFriendInList(const std::string& userName) {
    auto found = m_rows.begin();
    while (found != m_rows.end() && (*found)->getUserName() != userName)
        ++found;
    if (found == m_rows.end())
        return;
    // The last result no longer matches what is shown, so the same search may be sent again.
    m_lastSearch.clear();
    m_busy = true;
    // The timer of an earlier removal is stopped, or it would clear m_busy while this row is still
    // moving.
    stopActionByTag(kBusyTag);
    engine::Action* busy = engine::Sequence::create(
        {engine::DelayTime::create(kBusySeconds), engine::CallFunc::create([this] { m_busy = false; })});
    busy->setTag(kBusyTag);
    runAction(busy);
    FriendItem* row = found->get();
    // The row itself runs the slide, and the list, still its parent, keeps it alive until the last
    // step removes it. The other rows move up only then.
    row->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kSlideSeconds, engine::Vec2(-getVisibleSize().width, 0)),
         engine::CallFunc::create([this, row] {
             row->removeFromParent();
             reloadFriendInList();
         })}));
    // The erase comes last, because it ends the iterator the row was read from. From here on the
    // row is not counted in the layout.
    m_rows.erase(found);
}

// The name is this method's own copy, so it stays valid whatever happens to the row. A declined
// row starts to leave before the answer is sent; an accepted one stays, having already changed its
// own look.
void FriendScene::_callbackAddFriendAnswer(std::string userName, int answer) {
    if (answer == 0) {
        removeFriendInList(userName);
        if (auto send = m_funcAnswer)
            send(userName, 0);
        return;
    }
    if (auto send = m_funcAnswer)
        send(userName, 1);
}

void FriendScene::_showInfomationUser(std::string userName) {
    // m_busy is set while a removed row slides out, so a tap on a moving row opens nothing.
    if (m_busy || m_spinner->isVisible())
        return;
    click();
    if (auto load = m_funcLoadPlayerInfo)
        load(1, userName, 0);
    if (BoxPlayerInfo* box = m_infoBox.get()) {
        // Each tap replaces the previous callback, so the box reports for the player opened last.
        // The name is captured by value, because the box calls back long after this method has
        // returned. Events other than a removal are ignored.
        box->funcFriendChanged = [this, userName](int event) {
            if (event == kFriendRemoved)
                removeFriendInList(userName);
        };
    }
}
