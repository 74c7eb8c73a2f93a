// The settings box: its three pages, the switches kept in the stored settings, and the rules list.
#include "overlay/BoxSetting.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WScale9Sprite.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::centreOf;
using box_parts::clickSound;
using box_parts::text;
// Builds a framed box with three pages in one place and shows one page at a time. init reads the
// stored switches, then initBox creates the pieces once; after that changeNode decides which page,
// title picture and bottom buttons are seen. A press flips a switch and stores it at once, moves
// between pages, opens a game's rules or runs a callback set by the owner, and an unset callback
// is skipped. The box is also the data source and delegate of its own rules list and the delegate
// of its password fields. A new type reaches the main page only at the next changeNode(kPageMain).
const char kKeyMusic[] = "KEY_MUSIC";
const char kKeySound[] = "KEY_SOUND";
const char kKeyVibrate[] = "KEY_VIBRATE";
constexpr float kCaptionScale = 0.45f;
constexpr float kRuleIconScale = 0.6f;
const engine::Color3 kWhite(255, 255, 255);

// Pressed entries and rows dim instead of changing their frame.
WButtonSprite* dimmingButton(const std::string& picture) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setEffect(1, 1.0f);
    return button;
}
}  // namespace

BoxSetting* BoxSetting::create() {
    return engine::makeNode<BoxSetting>();
}

// The switches are read before initBox because it draws them through showSwitches. A key that has
// never been stored counts as on.
bool BoxSetting::init() {
    if (!engine::Node::init())
        return false;
    const engine::Settings& settings = engine::Settings::instance();
    m_music = settings.getBool(kKeyMusic, true);
    m_sound = settings.getBool(kKeySound, true);
    m_vibrate = settings.getBool(kKeyVibrate, true);
    initBox();
    return true;
}

// A null button, a button without a child of that tag and a tagged child that is not a label all
// end in the empty string, since the cast then gives null.
std::string BoxSetting::captionOf(const engine::Node* button) {
    const auto* label =
        dynamic_cast<const engine::Label*>(button ? button->getChildByTag(kCaptionTag) : nullptr);
    return label ? label->getString() : std::string();
}

// The label is made on the first call and reused later, so a button never gets a second caption.
// Its place is set only once: the anchor is the centre, so a longer or shorter text stays centred.
void BoxSetting::setCaption(engine::Node* button, const std::string& key) {
    auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(kCaptionTag));
    if (!label) {
        label = centred(engine::Label::createWithBMFont("font.fnt", ""));
        label->setScale(kCaptionScale);
        label->setPosition(centreOf(button));
        button->addChild(label, 1, kCaptionTag);
    }
    label->setString(text(key));
}

WButtonSprite* BoxSetting::addCaptionedButton(engine::Node* parent, const std::string& picture,
                                              const std::string& key) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    setCaption(button, key);
    parent->addChild(button, 2);
    return button;
}

// Needs m_pages filled and m_entries and m_entryIcons already sized, because it writes to them by
// index. The order of the calls is also the order from top to bottom, as each button is appended
// to both layout lists.
WButtonSprite* BoxSetting::addEntry(int entry, const std::string& icon, std::function<void()> press) {
    WButtonSprite* button = dimmingButton("img_bgsettingitem.png");
    button->setOnTouchFunc(std::move(press));
    WSprite* picture = centred(WSprite::create(icon));
    // The picture is placed by its centre, so half its width is added to keep its left edge 10
    // from the button's edge: a picture 40 wide gets x = 30.
    picture->setPosition(10 + picture->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(picture);
    m_pages[kPageMain]->addChild(button);
    m_entries[static_cast<size_t>(entry)] = button;
    m_entryIcons[static_cast<size_t>(entry)] = picture;
    m_lobbyEntries.push_back(button);
    m_tableEntries.push_back(button);
    return button;
}

// The order matters: the pages must exist before addEntry and the list and fields that go on them,
// and changeNode comes last because it touches the title, the buttons and the entries.
void BoxSetting::initBox() {
    m_frame = centred(WSprite::create("img_box.png"));
    addChild(m_frame);
    const engine::Size frame = m_frame->getContentSize();
    m_title = centred(WSprite::create("img_txt_6.png"));
    m_title->setPosition(frame.width / 2, frame.height - 30);
    m_frame->addChild(m_title, 3);

    m_cornerClose = centred(WButtonSprite::create("btn_main_exit.png", ""));
    m_cornerClose->setEffect(2, 1.0f);
    m_cornerClose->setPosition(frame.width - 20, frame.height - 20);
    m_cornerClose->setOnTouchFunc([this] { btnCloseClicked(); });
    m_frame->addChild(m_cornerClose, 3);

    // Pages are pushed in the order of the Page values, so a page's number is also its index in
    // m_pages.
    for (int page = 0; page < 3; ++page) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(frame.width - 20, frame.height - 20));
        m_frame->addChild(node, 1);
        m_pages.push_back(node);
    }

    m_closeButton = addCaptionedButton(m_frame, "img_btn_3.png", "txt_setting_close");
    m_closeButton->setScale(0.8f);
    m_closeButton->setPosition(frame.width / 2, 45);
    m_closeButton->setOnTouchFunc([this] { btnCloseClicked(); });
    m_acceptButton = addCaptionedButton(m_frame, "img_btn_1.png", "txt_setting_accept");
    m_acceptButton->setPosition(frame.width / 2 - 90, 45);
    m_acceptButton->setOnTouchFunc([this] { btnAcceptClicked(); });
    m_ignoreButton = addCaptionedButton(m_frame, "img_btn_2.png", "txt_setting_ignore");
    m_ignoreButton->setPosition(frame.width / 2 + 90, 45);
    m_ignoreButton->setOnTouchFunc([this] { btnIgnoreClicked(); });

    // Sized up front because addEntry stores by entry number instead of appending.
    m_entries.assign(4, nullptr);
    m_entryIcons.assign(4, nullptr);
    setCaption(addEntry(kEntryRules, "icon_rule.png", [this] { btnRuleClicked(); }), "txt_setting_rules");
    addEntry(kEntryVibrate, "icon_vibrateon.png", [this] { btnVibrateClicked(); });
    addEntry(kEntrySound, "icon_soundon.png", [this] { btnSoundClicked(); });
    addEntry(kEntryFourth, "icon_notice_boxsetting.png", [this] { btnChangePassClicked(); });
    // The two switch entries were created with the "on" pictures and no caption; this call gives
    // them the captions and pictures of the stored state.
    showSwitches();

    // A view 300 high shows four rows of 75 at a time.
    m_rulesList = engine::TableView::create(this, engine::Size(kRowWidth, 300));
    m_rulesList->setDirection(engine::ScrollView::Direction::Vertical);
    m_rulesList->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_rulesList->setDelegate(this);
    m_rulesList->setPosition(10, 77);
    m_pages[kPageRules]->addChild(m_rulesList);

    const char* captions[] = {"txt_setting_old_pass", "txt_setting_new_pass", "txt_setting_confirm_pass"};
    for (int i = 0; i < 3; ++i) {
        engine::EditBox* field =
            engine::EditBox::create(engine::Size(348, 42), WScale9Sprite::create("editbox_long.png"));
        // Tags run from 1 to 3 while m_fields counts from 0, which is why getPasswordField
        // subtracts one.
        field->setTag(i + 1);
        field->setFont("fonts/arial.ttf", 18);
        field->setMaxLength(20);
        field->setFontColor(kWhite);
        field->setInputMode(engine::EditBox::InputMode::Any);
        field->setInputFlag(engine::EditBox::InputFlag::Password);
        field->setDelegate(this);
        // 174 and 21 are half of the field's 348 by 42, so the field is centred 80 to the right of
        // the page's middle, and each further field sits 70 lower.
        field->setPosition((frame.width - 20) / 2 + 80 - 174, frame.height - 130 - 70 * i - 21);
        m_pages[kPagePassword]->addChild(field);
        engine::Label* caption = engine::Label::createWithBMFont("font.fnt", text(captions[i]));
        // Anchored at its right end, so captions of different lengths all end 10 to the left of
        // their field.
        caption->setAnchorPoint(engine::Vec2(1, 0.5f));
        caption->setScale(kCaptionScale);
        caption->setPosition(field->getPosition().x - 10, field->getPosition().y + 21);
        m_pages[kPagePassword]->addChild(caption);
        m_fields.push_back(field);
    }
    changeNode(kPageMain);
}

// --- Pages ---

void BoxSetting::layOutEntries(const std::vector<WButtonSprite*>& entries) {
    const engine::Size frame = m_frame->getContentSize();
    for (size_t i = 0; i < entries.size(); ++i) {
        const float h = entries[i]->getContentSize().height + 10;
        // The 10 taken off x makes up for the page itself standing at (10, 10), so the entries end
        // up on the frame's middle line.
        entries[i]->setPosition(frame.width / 2 - 10, frame.height - 110 - static_cast<float>(i) * h);
    }
}

void BoxSetting::changeNode(int page) {
    // This check comes before any state is changed, so at a table the page shown, m_page and
    // m_subPage stay as they were.
    if (page == kPageRules && m_type != 0) {
        openRuleOf(UserInfo::getInstance()->getGameId());
        return;
    }
    // A number outside 0 to 2 is ignored and the current page stays.
    if (page < kPageMain || page > kPagePassword)
        return;
    m_page = page;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(static_cast<int>(i) == page);
        m_pages[i]->setPosition(10, 10);
    }
    WButtonSprite* fourth = m_entries[kEntryFourth];
    switch (page) {
        case kPageMain:
            // m_subPage tells btnCloseClicked whether to go back to this page or to run the close
            // callback.
            m_subPage = false;
            m_cornerClose->setVisible(false);
            m_acceptButton->setVisible(false);
            m_ignoreButton->setVisible(false);
            m_closeButton->setVisible(true);
            m_title->setFrame("img_txt_6.png");
            // All entries are shown again first, because an earlier visit at a table may have
            // hidden the fourth one.
            for (WButtonSprite* entry : m_entries)
                entry->setVisible(true);
            if (m_type == 0) {
                layOutEntries(m_lobbyEntries);
                // The fourth entry is one button with two faces: only its caption and picture
                // change here, while its action is whatever the owner last stored in
                // m_funcForBtnPass.
                setCaption(fourth, "txt_dialog_title");
                m_entryIcons[kEntryFourth]->setFrame("icon_notice_boxsetting.png");
            } else {
                layOutEntries(m_tableEntries);
                setCaption(fourth, "txt_setting_changepass_in_game");
                m_entryIcons[kEntryFourth]->setFrame("icon_changepass.png");
                // Only a player the table's host test accepts may change the table's password.
                fourth->setVisible(m_checkIsHost && m_checkIsHost());
            }
            break;
        case kPageRules:
            m_subPage = true;
            m_cornerClose->setVisible(true);
            m_acceptButton->setVisible(false);
            m_ignoreButton->setVisible(false);
            m_closeButton->setVisible(true);
            m_title->setFrame("img_txt_9.png");
            break;
        // Only the password page can get here, as other numbers were turned away above. Accept and
        // ignore take the place of the single close button.
        default:
            m_subPage = true;
            m_title->setFrame("img_txt_8.png");
            m_cornerClose->setVisible(true);
            m_acceptButton->setVisible(true);
            m_ignoreButton->setVisible(true);
            m_closeButton->setVisible(false);
            break;
    }
}

// --- Switches ---

void BoxSetting::showSwitches() {
    m_entryIcons[kEntryVibrate]->setFrame(m_vibrate ? "icon_vibrateon.png" : "icon_vibrateoff.png");
    setCaption(m_entries[kEntryVibrate], m_vibrate ? "txt_setting_vibrateoff" : "txt_setting_vibrateon");
    m_entryIcons[kEntrySound]->setFrame(m_music ? "icon_soundon.png" : "icon_soundoff.png");
    setCaption(m_entries[kEntrySound], m_music ? "txt_setting_soundoff" : "txt_setting_soundon");
}

// One switch governs both music and effects: the new value is written under both keys and both
// volumes go to 1 or 0 together.
void BoxSetting::btnSoundClicked() {
    clickSound();
    m_music = !m_music;
    engine::Settings& settings = engine::Settings::instance();
    settings.setBool(kKeyMusic, m_music);
    settings.setBool(kKeySound, m_music);
    showSwitches();
    const float volume = m_music ? 1.0f : 0.0f;
    WAudioControl::getInstance()->setVolumeBackground(volume);
    WAudioControl::getInstance()->setVolumeEffect(volume);
}

void BoxSetting::btnVibrateClicked() {
    clickSound();
    m_vibrate = !m_vibrate;
    engine::Settings::instance().setBool(kKeyVibrate, m_vibrate);
    showSwitches();
}

// --- Buttons ---

void BoxSetting::btnRuleClicked() {
    clickSound();
    // The rows are rebuilt from the current list of games before the page is shown. At a table the
    // list is not used, since changeNode then opens the current game's rules instead.
    if (m_type == 0)
        m_rulesList->reloadData();
    changeNode(kPageRules);
}

void BoxSetting::btnChangePassClicked() {
    clickSound();
    // The callback is copied into a local before the call, so it can replace the stored one while
    // it runs without destroying the function being executed. The other callbacks below are run
    // the same way.
    if (std::function<void()> fn = m_funcForBtnPass)
        fn();
}

void BoxSetting::clearFields() {
    for (engine::EditBox* field : m_fields)
        field->setText("");
}

void BoxSetting::btnAcceptClicked() {
    clickSound();
    // A press that reaches a hidden box does nothing and leaves the typed text alone.
    if (!isVisible())
        return;
    if (ChangePass fn = m_funcChangePass)
        fn(m_fields[0]->getText(), m_fields[1]->getText(), m_fields[2]->getText());
    clearFields();
}

void BoxSetting::btnIgnoreClicked() {
    clickSound();
    if (!isVisible())
        return;
    clearFields();
    changeNode(kPageMain);
}

void BoxSetting::btnCloseClicked() {
    clickSound();
    // Closing goes back one level at a time: from the rules or password page to the main page, and
    // only from there out of the box.
    if (m_subPage) {
        changeNode(kPageMain);
        return;
    }
    if (std::function<void()> fn = m_funcBtnClose)
        fn();
}

// In the lobby this leads to the rules page; the report callback runs only for a table.
void BoxSetting::btnReportClicked() {
    clickSound();
    if (m_type == 0) {
        changeNode(kPageRules);
        return;
    }
    if (std::function<void()> fn = m_funcReport)
        fn();
}

void BoxSetting::btnMailClicked() {
    if (std::function<void()> fn = m_funcSendMail)
        fn();
}

void BoxSetting::scrollViewItemClicked(int index) {
    clickSound();
    if (std::function<void(int)> fn = m_funcScrollViewItemClicked)
        fn(index);
}

void BoxSetting::editBoxReturn(engine::EditBox* box) {
    // Return moves on to the next field; the last one just ends editing.
    if (box == m_fields[0])
        m_fields[1]->openKeyboard();
    else if (box == m_fields[1])
        m_fields[2]->openKeyboard();
}

// --- The rules list ---

void BoxSetting::openRuleOf(int gameId) {
    if (gameId == kLotteryGameId) {
        const std::string page = configuration::Config::getLotteryRulesPage();
        if (page.empty()) {
            TopLayer::getInstance()->pageNotConfigured("lottery_rules_page");
            return;
        }
        WHelper::getInstance()->openFanpage(page);
        return;
    }
    WHelper::getInstance()->openRule(gameId);
}

engine::Size BoxSetting::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kRowWidth, kRowHeight);
}

ssize_t BoxSetting::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(UserInfo::getInstance()->getLstGameId().size());
}

engine::TableViewCell* BoxSetting::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still holds the row of its former game. It is emptied first, as addRow only
    // adds and the rows would otherwise pile up.
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    const std::vector<unsigned char> games = UserInfo::getInstance()->getLstGameId();
    // An index outside the list yields game 0 instead of reading past the end: with three games,
    // index 3 gives 0.
    const int gameId =
        idx >= 0 && static_cast<size_t>(idx) < games.size() ? games[static_cast<size_t>(idx)] : 0;
    addRow(cell, gameId);
    return cell;
}

// Builds a fresh row for each use of a cell. The press handler keeps the game's id by value, so a
// cell reused for another game gets a handler with the new id.
void BoxSetting::addRow(engine::TableViewCell* cell, int gameId) {
    WButtonSprite* row = dimmingButton("img_bgruleitem.png");
    row->setPosition(kRowWidth / 2, kRowHeight / 2);
    auto* label = centred(engine::Label::createWithBMFont(
        "font.fnt",
        text("txt_setting_title_rule") + " " + text(TextFormat::fill("txt_game_%d_name", gameId))));
    label->setScale(kCaptionScale);
    label->setPosition(centreOf(row));
    row->addChild(label, 1, kCaptionTag);
    WSprite* icon = WSprite::create(TextFormat::fill("img_gamesicon_%d.png", gameId));
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setScale(kRuleIconScale);
    icon->setPosition(10, row->getContentSize().height / 2);
    row->addChild(icon);
    engine::TableView* list = m_rulesList;
    row->setOnTouchFunc([this, row, list, gameId] {
        // A row scrolled out of the list's view cannot be pressed.
        const engine::Vec2 local = list->convertToNodeSpace(row->getBeginPoint());
        const engine::Size view = list->getViewSize();
        if (!isVisible() || local.x < 0 || local.y < 0 || local.x > view.width || local.y > view.height)
            return;
        clickSound();
        openRuleOf(gameId);
    });
    cell->addChild(row);
}
