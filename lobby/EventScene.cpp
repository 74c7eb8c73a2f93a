// The events screen.
#include "lobby/EventScene.h"

#include <limits>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/TopItem.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
// Keeps three panels, the icons, the event list and the exchange market, in one screen and shows
// one by setting its x to 0 while the others wait at the screen's width; Back reads the same x to
// know where it is. Data is asked for through the m_Func callbacks, each optional, and comes in
// through showInfo, showExchangePackage and the setList methods, which need reloadTableView after
// them. One table serves both the event list and an event's ranking, chosen by m_showingTop. Two
// timers run beside this: the countdown started by showInfo and the repeated refresh of the
// market.
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr const char* kFont = "font.fnt";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kOrange(255, 165, 0);
const engine::Color3 kGrey(100, 100, 100);
constexpr float kLabelScale = 0.45f;
constexpr float kMoneyScale = 0.4f;
// The title pictures of the icons, the event list and the black market.
constexpr const char* kTitleIcons = "img_txt_23.png";
constexpr const char* kTitleMarket = "img_txt_24.png";
constexpr const char* kTitleList = "img_txt_25.png";
// One event's ranking says so: under the list's title it read as the list still.
constexpr const char* kTitleRanking = "img_txt_26.png";
// The table and its cells.
const engine::Size kTableSize(800, 300);
const engine::Vec2 kTableAt(20, 75);
const engine::Size kCellSize(590, 75);
// Client message: confirm an exchange offer.
constexpr int kConfirmExchange = 41;
constexpr const char* kRatePattern = "%s coins / 1 chip";

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

WButtonSprite* button(const std::string& picture) {
    WButtonSprite* made = WButtonSprite::create(picture, "");
    made->setAnchorPoint(kCentre);
    return made;
}

engine::Label* label(const std::string& shown, float scale, const engine::Vec2& anchor) {
    engine::Label* made = engine::Label::createWithBMFont(kFont, shown);
    made->setAnchorPoint(anchor);
    made->setScale(scale);
    return made;
}

void showKey(engine::Label* target, const char* key) {
    target->setString(text(key));
    target->setTextKey(key);
}

engine::Node* panel(engine::Node* parent, float x) {
    engine::Node* made = engine::Node::create();
    made->setPosition(x, 0);
    parent->addChild(made);
    return made;
}
}  // namespace

// The values stand in the class. Before C++17 a static constexpr array that is indexed at run time
// also needs this definition outside the class, or the program does not link.
constexpr uint32_t EventScene::kOfferChips[5];

EventScene* EventScene::scene() {
    return engine::makeNode<EventScene>();
}

bool EventScene::init() {
    if (!WScene::init())
        return false;
    // The frame comes first, then the panels, then their contents: _buildIcons, _buildList and
    // _buildMarket add children to panels that must already exist. The icons start in view, the
    // other two a screen's width to the right.
    _buildFrame();
    const float W = getVisibleSize().width;
    m_iconsPanel = panel(this, 0);
    m_listPanel = panel(this, W);
    m_marketPanel = panel(this, W);
    _buildIcons();
    _buildList();
    _buildMarket();
    return true;
}

void EventScene::_buildFrame() {
    const float W = getVisibleSize().width;
    const float H = getVisibleSize().height;
    WSprite* background = centred("background_shopscene.png");
    background->setPosition(W / 2, H / 2);
    addChild(background);

    m_topBar = button("img_main_top_bar.png");
    const engine::Size bar = m_topBar->getContentSize();
    m_topBar->setPosition(W / 2, H - bar.height / 2);
    addChild(m_topBar, 2);
    m_bottomBar = button("img_main_top_bar.png");
    m_bottomBar->setFlippedY(true);
    m_bottomBar->setPosition(W / 2, m_bottomBar->getContentSize().height / 2);
    addChild(m_bottomBar, 2);

    WSprite* plate = centred("img_room_top_center.png");
    plate->setPosition(bar.width / 2, bar.height / 2 + 30);
    m_topBar->addChild(plate);
    m_title = centred(kTitleIcons);
    m_title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(m_title);

    m_backButton = button("btn_main_exit.png");
    m_backButton->setPosition(m_backButton->getContentSize().width / 2, bar.height / 2 + 25);
    m_backButton->setEffect(2, 1.0f);
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    m_topBar->addChild(m_backButton);

    // The coin frame is built but kept hidden: the chip frame stands in its place.
    const engine::Vec2 frameAt(bar.width / 2 - 220, bar.height / 2 + 25);
    // Makes a frame with its number inside and hands the number's label to the member passed by
    // reference. Both frames use the same spot, so only one of them should be visible at a time.
    const auto frame = [&](const char* picture, engine::Label*& shown) {
        WSprite* made = centred(picture);
        made->setPosition(frameAt);
        m_topBar->addChild(made);
        shown = label("", kMoneyScale, kCentre);
        shown->setColor(kYellow);
        shown->setPosition(made->getContentSize().width / 2 + 10, made->getContentSize().height / 2);
        made->addChild(shown);
        return made;
    };
    m_coinFrame = frame("img_balance_gold_bg.png", m_coinLabel);
    m_coinFrame->setVisible(false);
    m_chipFrame = frame("img_balance_chip_bg.png", m_chipLabel);
    // Both labels must exist by now, since _showBalances writes to them without a check.
    _showBalances();

    m_fanpageButton = button("img_event_fanpage.png");
    m_fanpageButton->setPosition(m_bottomBar->getContentSize().width / 2, bar.height / 2 - 27);
    m_fanpageButton->setEffect(2, 1.0f);
    m_fanpageButton->setOnTouchFunc([this] { _click(); });
    m_fanpageButton->setVisible(false);
    m_bottomBar->addChild(m_fanpageButton);
}

void EventScene::_buildIcons() {
    const float H = getVisibleSize().height;
    const bool closed = UserInfo::getInstance()->getEventStatus() == kEventsClosed;
    int place = 0;
    // The place in this list sets the position, while the index picks the pictures and the action.
    // With k of 0 and 1, x comes to 236.667 and 553.334.
    for (int index : {kEventsIcon, kCheckPointIcon}) {
        const auto k = static_cast<float>(place++);
        const std::string picture = TextFormat::fill("icon_event_%d.png", index + 1);
        WButtonSprite* icon = button(picture);
        icon->setOpacity(0);
        icon->setScale(3);
        icon->setPosition((k + 1) * 266.667f - 30 + 50 * k, H / 2 + 20);
        icon->setOnTouchFunc([this, index] { IconPressed(index); });
        m_iconsPanel->addChild(icon);
        const engine::Size size = icon->getContentSize();

        // The entrance: the icon fades in and settles from large, while a copy behind it grows
        // and fades away.
        const double delay = 0.2 * k + 0.2;
        // The first icon starts at 0.2 s, the second at 0.4 s. Shrinking to half size takes 0.08 s
        // and growing back to full size 0.02 s, so the icon has settled just as its 0.1 s fade
        // ends and the copy starts.
        icon->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.1, 255)}));
        icon->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay), engine::ScaleTo::create(0.08, 0.5f),
                                      engine::ScaleTo::create(0.02, 1.0f)}));
        // The copy stays hidden until the icon has settled, and removes itself once it has faded.
        WSprite* copy = centred(picture);
        copy->setPosition(size.width / 2, size.height / 2);
        copy->setVisible(false);
        icon->addChild(copy, -1);
        copy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay + 0.1), engine::Show::create(),
             engine::Spawn::create({engine::ScaleTo::create(0.5, 1.25f), engine::FadeTo::create(0.5, 0)}),
             engine::RemoveSelf::create()}));

        WSprite* plate = centred("spr_event_iconbottom.png");
        plate->setPosition(size.width / 2, 50);
        icon->addChild(plate, -2, kPlateTag);
        std::string caption = TextFormat::fill("img_event_txt%d.png", index + 1);
        // The event status is read once, while the screen is built. With the events closed the
        // icon keeps its place but is grey, takes no touch and carries another caption.
        if (index == kEventsIcon && closed) {
            icon->enableTouch(false);
            icon->setColor(kGrey);
            caption = "img_event_txt10.png";
        }
        WSprite* words = centred(caption);
        words->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2 - 8);
        plate->addChild(words);
        m_eventIcons.push_back(icon);
    }
    // The second icon's copy starts at 0.5 s and is gone at 1.0 s; only then do the plates move
    // down, from y 50 to 3. They are found by kPlateTag, so the tag has to stay on the plate added
    // above.
    for (WButtonSprite* icon : m_eventIcons) {
        icon->getChildByTag(kPlateTag)->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0), engine::MoveBy::create(0.2, engine::Vec2(0, -47))}));
    }
}

void EventScene::_buildList() {
    const float W = getVisibleSize().width;
    const float H = getVisibleSize().height;
    m_table = engine::TableView::create(this, kTableSize);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(kTableAt);
    m_listPanel->addChild(m_table);

    m_captionLabel = label("", kLabelScale, kCentre);
    showKey(m_captionLabel, "txt_event_label_time_text_running");
    m_captionLabel->setPosition(W / 2, H - 90);
    m_listPanel->addChild(m_captionLabel);
    m_statusLabel = label("", kLabelScale, engine::Vec2(1, 0.5f));
    showKey(m_statusLabel, "txt_event_label_status_running");
    m_statusLabel->setColor(kYellow);
    m_listPanel->addChild(m_statusLabel);
    m_timeLabel = label("00:00:00", kLabelScale, engine::Vec2(0, 0.5f));
    m_timeLabel->setColor(kOrange);
    m_listPanel->addChild(m_timeLabel);
    // The three labels read as one line: the status ends where the caption begins, and the time
    // begins where it ends. The content size leaves out the scale, hence the factor: a caption 400
    // wide gives a half of 90, so on a screen 800 wide its ends lie at 310 and 490.
    const float half = m_captionLabel->getContentSize().width / 2 * kLabelScale;
    m_statusLabel->setPosition(W / 2 - half, H - 90);
    m_timeLabel->setPosition(W / 2 + half, H - 90);
}

void EventScene::_buildMarket() {
    const float W = getVisibleSize().width;
    const float H = getVisibleSize().height;
    const auto box = [&](float x, const char* key, engine::Label*& value, const std::string& first) {
        WButtonSprite* made = button("spr_event_ratebg.png");
        made->setPosition(x, H / 2 + 100);
        m_marketPanel->addChild(made);
        const engine::Size size = made->getContentSize();
        engine::Label* caption = label("", kLabelScale, kCentre);
        showKey(caption, key);
        caption->setPosition(size.width / 2, size.height / 2 + 15);
        made->addChild(caption);
        value = label(first, kLabelScale, kCentre);
        value->setColor(kYellow);
        value->setPosition(size.width / 2, size.height / 2 - 16);
        made->addChild(value);
    };
    box(W / 2 - 170, "txt_event_label_left", m_chipsLabel,
        WSupport::convertMoneyAndAddDot(UserInfo::getInstance()->getBalanceGold()));
    box(W / 2 + 170, "txt_event_label_right", m_rateLabel, "30.000 coins / 1 chip");
    // There are as many rows as kOfferChips has entries: showExchangePackage reads the offer by
    // the row's index, and a sixth row would read past the array. Their x runs from 97.943 to
    // 701.715.
    for (int i = 1; i <= 5; ++i) {
        ChacItem* row = ChacItem::create(0);
        row->setIsBlackMarket(true);
        // Shown once an answer fills it with its offer.
        row->setVisible(false);
        row->setPosition(static_cast<float>(i) * 150.943f - 53, H / 2 - 35);
        m_marketPanel->addChild(row);
        m_exchangeRows.push_back(row);
    }
}

// Only stores the list. The table keeps its old cells until it is reloaded, so reloadTableView has
// to follow, here as after setListTopHeader.
void EventScene::setListTopGame(std::vector<StructTopInfo> list) {
    note("setListTopGame(" + std::to_string(list.size()) + ")");
    m_listTopGame = std::move(list);
}

void EventScene::setListTopHeader(std::vector<StructTop_Header> list) {
    note("setListTopHeader(" + std::to_string(list.size()) + ")");
    m_listTopHeader = std::move(list);
}

void EventScene::reloadTableView() {
    note("reloadTableView()");
    m_table->reloadData();
}

void EventScene::_click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}

void EventScene::_setTitle(const char* picture) {
    m_title->setFrame(picture);
}

void EventScene::_showBalances() {
    UserInfo* user = UserInfo::getInstance();
    m_coinLabel->setString(WSupport::convertMoneyAndAddText(user->getBalanceFree()));
    m_chipLabel->setString(WSupport::convertMoneyAndAddText(user->getBalanceGold()));
}

void EventScene::IconPressed(int index) {
    _click();
    const float W = getVisibleSize().width;
    switch (index) {
        case kEventsIcon:
            m_marketPanel->setPosition(W, 0);
            m_iconsPanel->setPosition(W, 0);
            m_listPanel->setPosition(0, 0);
            _setTitle(kTitleList);
            // The events are asked for only while the list is empty; later visits redraw what is
            // there. Back clears m_showingTop before it can lead to the icons, so the table shows
            // events and not an old ranking.
            if (!m_listTopHeader.empty())
                m_table->reloadData();
            else if (m_FuncLoadTopHeader)
                m_FuncLoadTopHeader();
            break;
        case kBlackMarketIcon:
            // The panel does not move yet: showExchangePackage brings it in when the answer comes,
            // and would ignore that answer if the flag were still set from an earlier Back.
            m_marketClosed = false;
            if (m_FuncLoadBlackMarket)
                m_FuncLoadBlackMarket(true);
            break;
        case kCheckPointIcon:
            if (m_FuncCheckPoint)
                m_FuncCheckPoint();
            break;
        default:
            break;
    }
}

engine::Size EventScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return kCellSize;
}

ssize_t EventScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(m_showingTop ? m_listTopGame.size() : m_listTopHeader.size());
}

engine::TableViewCell* EventScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // The count can change between reloads, since _itemClicked sets m_showingTop without one, so
    // an index that was valid for the event list is checked against the list in use now.
    if (idx < 0 || idx >= numberOfCellsInTableView(table))
        return nullptr;
    // A reused cell still carries its last item; without the clearing, the new item would be laid
    // over it.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    const auto j = static_cast<size_t>(idx);
    TopItem* item = nullptr;
    if (m_showingTop) {
        // Rows count from 0 and ranks from 1, so row 0 is shown as rank 1.
        const StructTopInfo& row = m_listTopGame[j];
        item = TopItem::create(static_cast<int>(j) + 1, static_cast<int>(row.avatarId), row.displayName,
                               row.facebookId, static_cast<int>(row.firstValue), TopItem::kNumberRow, false,
                               true, true, false);
        // An event ranks the players by the scores they made in its game.
        if (item->getCaption())
            WXmlReader::getInstance()->setTextOf(item->getCaption(), "txt_top_score");
        // The touch handlers keep their own copy of the name or the code, since the list can be
        // replaced while the cell still stands.
        const std::string userName = row.userName;
        item->setOnTouchFunc([this, userName] { _ShowPlayerDetail(userName); });
    } else {
        const StructTop_Header& header = m_listTopHeader[j];
        item = TopItem::create(header, true);
        const int code = header.code;
        item->setOnTouchFunc([this, code] { _itemClicked(code); });
    }
    item->setAnchorPoint(kCentre);
    item->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    cell->addChild(item);
    return cell;
}

// Turns the list into the ranking of one event. The title and m_showingTop change at once, the
// cells only when the table is next reloaded. The code is kept for _ShowPlayerDetail, which passes
// it on with the player's name.
void EventScene::_itemClicked(int code) {
    _click();
    m_showingTop = true;
    _setTitle(kTitleRanking);
    if (m_FuncLoadTopGame)
        m_FuncLoadTopGame(code, 1);
    m_selectedCode = code;
}

void EventScene::_ShowPlayerDetail(const std::string& userName) {
    _click();
    if (m_FuncLoadPlayerInfo)
        m_FuncLoadPlayerInfo(1, userName, static_cast<unsigned char>(m_selectedCode));
}

// Splits the seconds into whole days and a clock. 2590607 gives 29 days, 23 hours, 36 minutes and
// 47 seconds; 86399 holds no full day and gives the clock alone. Exactly one day has a text of its
// own.
std::string EventScene::timeText(uint32_t seconds) {
    const auto days = static_cast<int>(seconds / 86400);
    const auto hours = static_cast<int>(seconds % 86400 / 3600);
    const auto minutes = static_cast<int>(seconds % 3600 / 60);
    const auto rest = static_cast<int>(seconds % 60);
    const std::string clock =
        TextFormat::fill("%s:%s:%s", TopItem::itos(hours), TopItem::itos(minutes), TopItem::itos(rest));
    // A season of weeks reads in days and hours ("29 days 23:36:47"), not as 719 hours.
    if (days == 0)
        return clock;
    return TextFormat::fill(WXmlReader::getInstance()->getNodeTextByTagName(
                                days == 1 ? "txt_event_time_day" : "txt_event_time_days"),
                            std::to_string(days), clock);
}

// Sets the time right after the caption, measured by the caption's present width, so the caption's
// text has to be set before this is called.
void EventScene::_showTime() {
    m_timeLabel->setString(timeText(m_secondsLeft));
    const float half = m_captionLabel->getContentSize().width / 2 * m_captionLabel->getScale();
    m_timeLabel->setPosition(m_captionLabel->getPositionX() + half, m_captionLabel->getPositionY());
}

void EventScene::showInfo(const std::string& link, unsigned char status, unsigned int seconds) {
    note("showInfo(" + link + "," + std::to_string(status) + "," + std::to_string(seconds) + ")");
    // This status ends here: the one label stands alone in the middle, and neither the link nor
    // the seconds are taken over. The closed status goes to UserInfo, where _buildIcons finds it
    // the next time the screen is built.
    if (status == kStatusStopped) {
        showKey(m_statusLabel, "txt_event_label_status_stopped");
        m_statusLabel->setAnchorPoint(kCentre);
        m_statusLabel->setPositionX(getVisibleSize().width / 2);
        m_captionLabel->setVisible(false);
        m_timeLabel->setVisible(false);
        UserInfo::getInstance()->setEventStatus(kEventsClosed);
        return;
    }
    m_secondsLeft = seconds;
    m_eventLink = link;
    const bool running = status == kStatusRunning;
    showKey(m_statusLabel, running ? "txt_event_label_status_running" : "txt_event_label_status_stopped");
    showKey(m_captionLabel,
            running ? "txt_event_label_time_text_running" : "txt_event_label_time_text_stopped");
    // The status ends where the caption, whose text may have changed, begins.
    const float half = m_captionLabel->getContentSize().width / 2 * m_captionLabel->getScale();
    m_statusLabel->setPositionX(m_captionLabel->getPositionX() - half);
    _showTime();
    schedule(
        "countdown", [this](float) { updateTimeRemain(); }, kTickSeconds);
}

// One tick of the countdown. From 2 seconds, the first two ticks show 1 and 0; the third finds 0,
// stops the timer and asks for fresh data. Testing before the decrement keeps the count from going
// below 0.
void EventScene::updateTimeRemain() {
    if (m_secondsLeft == 0) {
        unschedule("countdown");
        if (m_FuncReLoadWhenOverTime)
            m_FuncReLoadWhenOverTime();
        return;
    }
    --m_secondsLeft;
    _showTime();
}

void EventScene::showExchangePackage(unsigned int rate, unsigned int chips) {
    note("showExchangePackage(" + std::to_string(rate) + "," + std::to_string(chips) + ")");
    // The answer to a refresh asked for just before Back closed the panel leaves it closed.
    if (m_marketClosed)
        return;
    const float W = getVisibleSize().width;
    _setTitle(kTitleMarket);
    m_marketChips = chips;
    m_marketPanel->setPosition(0, 0);
    m_iconsPanel->setPosition(W, 0);
    m_listPanel->setPosition(W, 0);
    m_rateLabel->setString(TextFormat::fill(kRatePattern, WSupport::convertMoneyAndAddDot(rate)));
    m_chipsLabel->setString(WSupport::convertMoneyAndAddDot(chips));
    for (size_t i = 0; i < m_exchangeRows.size(); ++i) {
        ChacItem* row = m_exchangeRows[i];
        // What the chips cost, counted wide: a price past a 32-bit amount is not offered.
        const uint64_t price = static_cast<uint64_t>(kOfferChips[i]) * rate;
        // At a rate of 30000 the largest offer that still fits is 143165 chips for 4294950000
        // coins. A larger one hides its row until a later answer brings a rate low enough.
        if (price > std::numeric_limits<uint32_t>::max()) {
            row->setVisible(false);
            continue;
        }
        row->setExchangeInfo(0, static_cast<unsigned char>(i),
                             {"", static_cast<uint32_t>(price), kOfferChips[i]});
        row->setVisible(true);
    }
    // Drops the refresh still waiting from the last answer; otherwise each extra answer would
    // start one more chain of requests. This stops every action run on the scene node itself,
    // while those of its children go on.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRefreshSeconds), engine::CallFunc::create([this] {
             // The panel's place is looked at when the wait is over. Once the player has left the
             // market no request goes out, and the refreshing ends, as only an answer starts the
             // next wait.
             if (m_FuncLoadBlackMarket && m_marketPanel->getPositionX() == 0)
                 m_FuncLoadBlackMarket(false);
         })}));
}

// Shows the balances as UserInfo holds them at this moment, so they have to be updated there
// first. The market is asked for again only when the argument is not 0.
void EventScene::exchangeSuccess(unsigned int refresh) {
    note("exchangeSuccess(" + std::to_string(refresh) + ")");
    _showBalances();
    if (refresh != 0 && m_FuncLoadBlackMarket)
        m_FuncLoadBlackMarket(false);
}

void EventScene::showConfirmExchange(StructXMoney offer) {
    _click();
    const std::string shown = TextFormat::fill(text("txt_exchange_exchange_confirm_Coin"),
                                               WSupport::convertMoneyAndAddDot(offer.price),
                                               WSupport::convertMoneyAndAddDot(offer.value));
    // The dialog can outlast this call, so its callback holds the amount by value; m_FuncExchange
    // is looked up only when that callback runs.
    const uint32_t chips = offer.value;
    TopLayer::getInstance()->notificationInClient(
        kConfirmExchange, shown,
        [this, chips] {
            if (m_FuncExchange)
                m_FuncExchange(chips);
        },
        [] {});
}

void EventScene::_showIcons() {
    const float W = getVisibleSize().width;
    m_marketPanel->setPosition(W, 0);
    m_iconsPanel->setPosition(0, 0);
    m_listPanel->setPosition(W, 0);
    _setTitle(kTitleIcons);
}

void EventScene::btnBackClicked() {
    _click();
    // Back goes one step at a time: from a ranking to the event list, from the list or the market
    // to the icons, and from the icons out through m_FuncBack. The event list is redrawn from
    // m_listTopHeader, which a ranking leaves untouched, so nothing is asked for again.
    if (m_listPanel->getPositionX() == 0) {
        if (m_showingTop) {
            m_showingTop = false;
            _setTitle(kTitleList);
            m_table->reloadData();
        } else {
            _showIcons();
        }
    } else if (m_marketPanel->getPositionX() == 0) {
        m_marketClosed = true;
        _showIcons();
    } else if (m_FuncBack) {
        m_FuncBack();
    }
}

void EventScene::onKeyBack() {
    btnBackClicked();
}
