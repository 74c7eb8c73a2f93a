// The profile screen.
#include "account/PlayerInfoScene.h"

#include "account/ShopItem.h"
#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WScale9Sprite.h"
#include "kit/WSupport.h"
#include "lobby/BalancePanels.h"
#include "overlay/BoxParts.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
using box_parts::centreOf;
using box_parts::clickSound;
using box_parts::text;
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kHintTint(204, 204, 204);
constexpr float kLabelScale = 0.45f;
// Set on a button's caption by _setTextForButton, so that dim can find it among the button's
// children.
constexpr int kCaptionTag = 1;
constexpr int kItemBoxOrder = 2;
constexpr int kAccountBoxOrder = 100;
constexpr float kRowWidth = 350;
constexpr float kRowHeight = 45;
constexpr float kValueX = 103;
constexpr float kEditWidth = 245;
constexpr float kEditHeight = 40;
constexpr float kCellScale = 0.75f;
constexpr float kCellY = 100;
const char* const kRowCaptions[PlayerInfoScene::kRows] = {
    "txt_playerinfo_gender", "txt_playerinfo_dateofbirth", "txt_playerinfo_phone", "txt_playerinfo_mail"};

engine::Label* label(const std::string& content, float scale,
                     const engine::Vec2& anchor = engine::Vec2(0, 0.5f)) {
    return box_parts::fontLabel(content, scale, anchor);
}

// A label whose text comes from the key, marked with it (the script driver finds it so).
engine::Label* keyed(const std::string& key, float scale,
                     const engine::Vec2& anchor = engine::Vec2(0, 0.5f)) {
    engine::Label* made = box_parts::fontLabel("", scale, anchor);
    WXmlReader::getInstance()->setTextOf(made, key);
    return made;
}

WButtonSprite* button(const std::string& picture, const engine::Vec2& at) {
    WButtonSprite* made = centred(WButtonSprite::create(picture, ""));
    made->setPosition(at);
    return made;
}

// The owner's buttons on another player's profile: no touch, dimmed with their captions.
void dim(WButtonSprite* owner) {
    owner->enableTouch(false);
    owner->setOpacity(PlayerInfoScene::kDimmed);
    // The caption is dimmed by itself, as the button's own opacity is not relied on to reach its
    // children. The edit button has no caption, so the lookup gives null there.
    if (engine::Node* caption = owner->getChildByTag(kCaptionTag))
        caption->setOpacity(PlayerInfoScene::kDimmed);
}

std::string hotline() {
    // A HOTLINE value in the settings wins over the configuration, which serves as the fallback.
    // It is read at the time of the tap, so a later change is picked up.
    return engine::Settings::instance().getString("HOTLINE", configuration::Config::getHotline());
}
}  // namespace

PlayerInfoScene* PlayerInfoScene::scene(std::string userName) {
    return engine::makeNode<PlayerInfoScene>(std::move(userName));
}

PlayerInfoScene::~PlayerInfoScene() {
    // The grid is a child node and can be torn down by the base class after this object's own part
    // is gone; without this it would hold a data source that no longer exists. The pointer is null
    // when init stopped early.
    if (m_grid)
        m_grid->setDataSource(nullptr);
}

void PlayerInfoScene::_setTextForButton(engine::Node* node, const std::string& key, float scale) {
    engine::Label* made = keyed(key, scale, engine::Vec2(0.5f, 0.5f));
    made->setPosition(centreOf(node));
    node->addChild(made, 0, kCaptionTag);
}

bool PlayerInfoScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    WSprite* background = centred(WSprite::create("background_shopscene.png"));
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    m_boxItem = BoxItem::create(0);
    m_boxItem->setVisible(false);
    m_boxItem->setPosition(size.width, 0);
    m_boxItem->hideButton();
    addChild(m_boxItem, kItemBoxOrder);

    m_boxInfo = BoxInfo::create();
    m_boxInfo->setPosition(800, 0);
    m_boxInfo->setSizePhone(size);
    m_boxInfo->changeNode(BoxInfo::kPasswordPage);
    m_boxInfo->setVisible(false);
    // The callback is looked up when the box calls, not now, so the hub can bind it after init.
    m_boxInfo->setFunGoToShop([this] {
        if (m_FuncForBoxInfo)
            m_FuncForBoxInfo();
    });
    addChild(m_boxInfo, kAccountBoxOrder);

    // The bar stands behind the panels: the gender row's edit button and ticks reach into it.
    buildTopBar();
    // The order matters: buildInfoPanel puts its rows into a node that buildPanels makes, and
    // takes the update button's x from the chip plate that buildHeader makes.
    buildPanels();
    buildHeader();
    buildInfoPanel();
    buildStatistics();
    return true;
}

void PlayerInfoScene::buildPanels() {
    const engine::Size& size = getVisibleSize();
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = engine::Node::create();
        // Panel i belongs to tab i + 1. The first starts in view and the others wait a screen's
        // width to the right; chooseTab swaps them by x alone.
        m_panels[i]->setPosition(i == 0 ? 0 : size.width, 0);
        // Above the statistics bar: the item grid's rows reach down over it.
        addChild(m_panels[i], 1);
    }
    m_itemsLayer = engine::LayerColor::create(engine::Color4(0, 0, 0, 100), 500, 240);
    m_itemsLayer->setPosition(200, 75);
    m_panels[kItemsTab - 1]->addChild(m_itemsLayer);
    m_grid = engine::TableView::create(this, engine::Size(kGridWidth, 220));
    m_grid->setDirection(engine::ScrollView::Direction::Vertical);
    m_grid->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_grid->setDelegate(this);
    m_grid->setPosition(20, 10);
    m_itemsLayer->addChild(m_grid);
    m_grid->reloadData();
    m_scrollHint = centred(WSprite::create("img_main_arrow.png"));
    m_scrollHint->setPosition(470, 50);
    m_scrollHint->setRotation(90);
    m_scrollHint->setColor(kHintTint);
    m_scrollHint->setVisible(false);
    // Down 20 in half a second, back up 20 in a fifth: the two moves cancel out, so the arrow bobs
    // without drifting however long it repeats.
    m_scrollHint->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.5, engine::Vec2(0, -20)),
                                  engine::MoveBy::create(0.2, engine::Vec2(0, 20))})));
    m_itemsLayer->addChild(m_scrollHint);

    engine::LayerColor* achievements = engine::LayerColor::create(engine::Color4(0, 0, 0, 100), 500, 50);
    achievements->setPosition(200, 250);
    m_panels[kAchievementsTab - 1]->addChild(achievements);
    engine::Label* none = keyed("txt_playerinfo_text_not_have", 0.4f, engine::Vec2(0.5f, 0.5f));
    none->setColor(kYellow);
    none->setPosition(centreOf(achievements));
    achievements->addChild(none);

    // The tabs, right to left from the screen's top right corner.
    float right = 0;
    for (int i = 2; i >= 0; --i) {
        WButtonSprite* tab = centred(WButtonSprite::create(i == 0 ? kTabPressed : kTabNormal, ""));
        const engine::Size own = tab->getContentSize();
        // The first one placed, i = 2, reaches 30 past the edge, and each further tab leaves a gap
        // of 2 to the one on its right. On a screen 800 wide with tabs 150 wide the centres are
        // 755, 603 and 451.
        const float x = i == 2 ? size.width - own.width / 2 + 30 : right - 2 - own.width / 2;
        tab->setPosition(x, size.height - own.height / 2);
        right = x - own.width / 2;
        const int which = i + 1;
        tab->setOnTouchFunc([this, which] { chooseTab(which); });
        // The last tab reaches past the screen's edge: its caption stands in the part shown.
        engine::Label* caption =
            keyed(TextFormat::fill("txt_playerinfo_tab_%d", which), 0.4f, engine::Vec2(0.5f, 0.5f));
        caption->setPosition(i == 2 ? (own.width - 30) / 2 : own.width / 2, own.height / 2);
        caption->shrinkToFit(i == 2 ? own.width - 40 : own.width - 10);
        tab->addChild(caption);
        addChild(tab, 3);
        m_tabs[i] = tab;
    }
}

void PlayerInfoScene::buildTopBar() {
    const engine::Size& size = getVisibleSize();
    WButtonSprite* bar = button("img_underlinebg_top.png", engine::Vec2(size.width / 2, size.height - 70));
    addChild(bar);
    const engine::Size barSize = bar->getContentSize();

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setOnTouchFunc([this] { btnBackClicked(); });
    engine::Label* back = keyed("txt_btn_back", 0.4f, engine::Vec2(0.5f, 0.5f));
    back->setPosition(m_backButton->getContentSize().width / 2, -10);
    m_backButton->addChild(back);
    bar->addChild(m_backButton);

    m_settingsButton = button("btn_main_setting.png", engine::Vec2(776, 46));
    m_settingsButton->setEffect(2, 1.0f);
    engine::Label* settings = keyed("txt_main_btn_setting", 0.4f, engine::Vec2(0.5f, 0.5f));
    settings->setPosition(m_settingsButton->getContentSize().width / 2, -10);
    settings->shrinkToFit(kSettingsCaptionWidth);
    m_settingsButton->addChild(settings);
    m_settingsButton->setOnTouchFunc([] {
        clickSound();
        TopLayer::getInstance()->showBoxSetting();
    });
    bar->addChild(m_settingsButton, 2);

    WSprite* plate = centred(WSprite::create("img_room_top_center.png"));
    plate->setPosition(barSize.width / 2, 43);
    bar->addChild(plate);
    WSprite* title = centred(WSprite::create("img_playerinfo_title.png"));
    title->setPosition(centreOf(plate));
    plate->addChild(title);
}

void PlayerInfoScene::buildHeader() {
    const engine::Size& size = getVisibleSize();
    UserInfo* user = UserInfo::getInstance();
    WSprite* frame = centred(WSprite::create("img_avatar_bg.png"));
    frame->setPosition(70, 325);
    addChild(frame);
    const engine::Size own = frame->getContentSize();
    m_avatar = Avatar::create();
    m_avatar->setScale(1.2f);
    m_avatar->setPosition(centreOf(frame));
    m_avatar->setAvatarId(user->getAvatar(), user->getFacebookId(), "");
    m_avatar->showVip(false);
    frame->addChild(m_avatar);
    m_nameLabel = label("", kLabelScale);
    m_nameLabel->setPosition(10, -12);
    frame->addChild(m_nameLabel);
    engine::Label* level = keyed("txt_avatar_level", kLabelScale);
    level->setPosition(10, -36);
    frame->addChild(level);
    m_levelLabel = label("", kLabelScale);
    m_levelLabel->setColor(kYellow);
    // The number follows its caption. The content size is unscaled, so a caption 100 wide at scale
    // 0.45 ends at 10 + 45, and the number starts 5 further, at 60.
    m_levelLabel->setPosition(10 + level->getContentSize().width * kLabelScale + 5, -36);
    frame->addChild(m_levelLabel);

    m_vipIcon = WSprite::create("ico_vip1.png");
    m_vipIcon->setAnchorPoint(engine::Vec2(0.5f, 0));
    m_vipIcon->setScale(0.8f);
    // Sets the icon's left edge on the frame's right edge, with their feet level. With a frame 120
    // wide and an icon 50 wide the centre is 70 + 60 + 20 = 150.
    m_vipIcon->setPosition(
        frame->getPositionX() + own.width / 2 + m_vipIcon->getContentSize().width * 0.8f / 2,
        frame->getPositionY() - own.height / 2);
    addChild(m_vipIcon);
    m_vipLabel = label("VIP 1", 0.5f, engine::Vec2(0.5f, 0.5f));
    m_vipLabel->setColor(kYellow);
    m_vipLabel->setPosition(m_vipIcon->getContentSize().width / 2, -15);
    m_vipIcon->addChild(m_vipLabel);

    // The shared look of the three buttons that showInfo dims on another player's profile, along
    // with the edit button. The caption goes through _setTextForButton for the tag that dim needs.
    const auto ownerButton = [this](const char* key, const engine::Vec2& at, std::function<void()> fn) {
        WButtonSprite* made = button("img_btn_1.png", at);
        made->setScale(0.85f);
        made->setEffect(2, 1.0f);
        _setTextForButton(made, key, 0.5f);
        made->setOnTouchFunc(std::move(fn));
        addChild(made, 1);
        return made;
    };
    m_changeAvatarButton = ownerButton("txt_player_info_change_avatar", engine::Vec2(150, 45),
                                       [this] { btnChangeAvatarClicked(); });
    m_vipButton =
        ownerButton("txt_player_info_change_vip_detail", engine::Vec2(650, 45), [this] { btnVipClicked(); });
    m_changePassButton = ownerButton("txt_setting_changepass", engine::Vec2(size.width / 2, 45),
                                     [this] { btnChangePassClicked(); });
    // A player signed in through a social or search-provider account has no password of ours.
    m_changePassButton->setVisible(user->getFacebookId().empty() && user->getGoogleId().empty());

    WSprite* coinPlate = centred(WSprite::create("img_balance_xu_bg.png"));
    coinPlate->setPosition(size.width - 100, 325);
    addChild(coinPlate);
    m_chipPlate = centred(WSprite::create("img_balance_chip_bg.png"));
    m_chipPlate->setPosition(size.width - 100, 325 + 45);
    addChild(m_chipPlate);
    engine::Label** labels[2] = {&m_coinLabel, &m_chipLabel};
    WSprite* plates[2] = {coinPlate, m_chipPlate};
    for (int i = 0; i < 2; ++i) {
        engine::Label* made = label(WSupport::convertMoneyAndAddText(0), 0.4f, engine::Vec2(0.5f, 0.5f));
        made->setColor(kYellow);
        made->setPosition(plates[i]->getContentSize().width / 2 + 10, plates[i]->getContentSize().height / 2);
        plates[i]->addChild(made);
        *labels[i] = made;
    }
}

void PlayerInfoScene::buildInfoPanel() {
    engine::Node* panel = m_panels[kInfoTab - 1];
    const char* const hints[kBoxes] = {"txt_change_info_hint_birthday", "txt_change_info_hint_phone",
                                       "txt_change_info_hint_mail"};
    // Indexed by box, like the hints and modes. Ten characters hold a birthday in the form
    // birthdayText writes, such as 05/03/1990.
    const int lengths[kBoxes] = {10, 13, 26};
    const engine::EditBox::InputMode modes[kBoxes] = {engine::EditBox::InputMode::Any,
                                                      engine::EditBox::InputMode::PhoneNumber,
                                                      engine::EditBox::InputMode::Any};
    for (int i = 0; i < kRows; ++i) {
        engine::LayerColor* row =
            engine::LayerColor::create(engine::Color4(0, 0, 0, 140), kRowWidth, kRowHeight);
        // The rows stand at 350, 300, 250 and 200, top to bottom; at 45 high they leave 5 between
        // them.
        row->setPosition(240, 400 - 50 * (i + 1));
        panel->addChild(row);
        engine::Label* caption = keyed(kRowCaptions[i], kLabelScale);
        caption->setPosition(10, kRowHeight / 2);
        row->addChild(caption);
        m_values[i] = label("", kLabelScale);
        m_values[i]->setColor(kYellow);
        m_values[i]->setPosition(kValueX, kRowHeight / 2);
        row->addChild(m_values[i]);
        if (i == kGender) {
            float x = kValueX;
            // Index 0 is male and 1 female, here and wherever the boxes, ticks and words are used.
            // Box and words share one action, so a tap on either chooses.
            for (int g = 0; g < 2; ++g) {
                WSprite* box = WSprite::create("img_cbox_bg.png");
                box->setAnchorPoint(engine::Vec2(0, 0.5f));
                box->setPosition(x, kRowHeight / 2);
                box->setVisible(false);
                const bool male = g == 0;
                box->setOnTouchFunc([this, male] { chooseGender(male); });
                box->registerTouch();
                row->addChild(box);
                WSprite* tick = centred(WSprite::create("img_cbox_tick.png"));
                tick->setPosition(centreOf(box));
                // The tick is a child of the box: it disappears with the box outside edit mode,
                // yet its own visible flag still holds the choice that btnUpdateClicked reads.
                tick->setVisible(false);
                box->addChild(tick);
                const float textX = x + box->getContentSize().width + 10;
                WButtonSprite* words = WButtonSprite::create("", "");
                engine::Label* name = keyed(male ? "txt_change_info_male" : "txt_change_info_female", 0.5f);
                // The button has no picture to take a size from, so it gets the label's, scaled by
                // the same 0.5 the label has; otherwise there would be no area to touch.
                words->setContentSize(
                    engine::Size(name->getContentSize().width * 0.5f, name->getContentSize().height * 0.5f));
                words->setAnchorPoint(engine::Vec2(0, 0.5f));
                name->setPosition(0, words->getContentSize().height / 2);
                words->addChild(name);
                words->setPosition(textX, kRowHeight / 2);
                words->setVisible(false);
                words->setOnTouchFunc([this, male] { chooseGender(male); });
                row->addChild(words);
                m_checkBoxes[g] = box;
                m_ticks[g] = tick;
                m_genderTexts[g] = words;
                // A box 30 wide at 103 puts its words at 143 and the second box at 228.
                x = textX + 85;
            }
            m_editButton = button("img_btn_edit.png", engine::Vec2());
            // The left edge lands at 350 - 42 = 308 whatever the picture's width, and what is
            // wider than 42 reaches past the row's end.
            m_editButton->setPosition(kRowWidth + m_editButton->getContentSize().width / 2 - 42,
                                      kRowHeight / 2);
            m_editButton->setEffect(2, 1.0f);
            m_editButton->setOnTouchFunc([this] { btnEditClicked(); });
            row->addChild(m_editButton);
            continue;
        }
        // The gender row has no edit box, so box b belongs to row b + 1. The box lies at the same
        // place as the value label, and edit mode decides which of the two shows.
        const int b = i - 1;
        engine::EditBox* box = engine::EditBox::create(engine::Size(kEditWidth, kEditHeight),
                                                       WScale9Sprite::create("editbox_long.png"));
        box->setAnchorPoint(engine::Vec2(0, 0.5f));
        box->setPosition(kValueX, kRowHeight / 2);
        box->setFont("fonts/arial.ttf", 18);
        box->setPlaceholderFont("fonts/arial.ttf", 18);
        box->setFontColor(kWhite);
        box->setInputFlag(engine::EditBox::InputFlag::Sensitive);
        box->setPlaceHolder(text(hints[b]));
        box->setMaxLength(lengths[b]);
        box->setInputMode(modes[b]);
        box->setVisible(false);
        row->addChild(box);
        m_boxes[b] = box;
    }
    // Needs the boxes made above. A phone number or mail that UserInfo already holds gets its lock
    // at once; ChangeInfoSucess calls this again for those added later.
    lockStored();

    m_updateButton = button("img_btn_2.png", engine::Vec2(m_chipPlate->getPositionX(), 225));
    m_updateButton->setEffect(2, 1.0f);
    m_updateButton->setVisible(false);
    _setTextForButton(m_updateButton, "txt_playerinfo_update", kLabelScale);
    m_updateButton->setOnTouchFunc([this] { btnUpdateClicked(); });
    panel->addChild(m_updateButton);
}

void PlayerInfoScene::buildStatistics() {
    const engine::Size& size = getVisibleSize();
    WSprite* bar = centred(WSprite::create("img_playerinfo_navBg.png"));
    bar->setPosition(size.width / 2, 135);
    addChild(bar);
    for (int j = 1; j <= kStatistics; ++j) {
        WSprite* icon = centred(WSprite::create(TextFormat::fill("img_playerinfo_new_%d.png", j)));
        icon->setPosition(195.0f * j - 155, bar->getContentSize().height / 2);
        bar->addChild(icon);
        const engine::Size own = icon->getContentSize();
        engine::Label* caption = keyed(TextFormat::fill("txt_playerinfo_new_info_%d", j), kLabelScale);
        caption->setPosition(own.width + 5, own.height / 2 + 15);
        icon->addChild(caption);
        engine::Label* value = label("0", kLabelScale);
        value->setColor(kYellow);
        value->setPosition(own.width + 5, own.height / 2 - 15);
        icon->addChild(value);
        m_statistics[j - 1] = value;
    }
}

// --- Showing a profile ---

bool PlayerInfoScene::isOwnProfile() const {
    return !m_profileUserName.empty() && m_profileUserName == UserInfo::getInstance()->getUserName();
}

bool PlayerInfoScene::isEditing() const {
    // The update button's visibility serves as the edit-mode flag, so code that shows or hides it
    // also changes what btnBackClicked does.
    return m_updateButton->isVisible();
}

std::string PlayerInfoScene::birthdayText(uint32_t encoded) {
    if (encoded == 0)
        return "";
    // The number is 372 * year + 31 * month + day, with month from 1 to 12 and day from 1 to 31. 5
    // March 1990 is 740280 + 93 + 5 = 740378: dividing by 372 gives 1990 and leaves 98, which is
    // month 3 and day 5.
    auto year = static_cast<uint16_t>(encoded / 372);
    auto month = static_cast<uint8_t>((encoded - 372u * year) / 31);
    // December adds a full 372, so the division runs one year ahead. 5 December 1990 is 740657 and
    // first gives 1991, month 0; this makes it month 12 of 1990.
    if (month == 0) {
        month = 12;
        year = static_cast<uint16_t>(year - 1);
    }
    const uint32_t rest = (encoded - 372u * year) % 31;
    unsigned day = rest;
    // Day 31 fills a whole month step and leaves no rest. 31 March 1990 is 740404, which first
    // gives month 4 and rest 0, so the month goes back to 3. 31 December first comes out as month
    // 1 of the next year, so the year goes back too.
    if (rest == 0) {
        month = static_cast<uint8_t>(month - 1);
        day = 31;
        if (month == 0) {
            month = 12;
            year = static_cast<uint16_t>(year - 1);
        }
    }
    return TextFormat::fill("%02u/%02u/%u", day, static_cast<unsigned>(month), static_cast<unsigned>(year));
}

std::string PlayerInfoScene::playTimeText(uint32_t seconds) {
    return TextFormat::fill("%u h", seconds / 3600);
}

void PlayerInfoScene::showInfo(StructPlayerInfo info) {
    note("showInfo(" + info.userName + ")");
    m_info = std::move(info);
    m_profileUserName = m_info.userName;
    if (!isOwnProfile()) {
        for (WButtonSprite* owner : {m_editButton, m_changeAvatarButton, m_changePassButton, m_vipButton})
            dim(owner);
    }
    m_avatar->getAvatarFacebook()->setimageNameNow("");
    m_avatar->setAvatarId(m_info.avatarId, m_info.facebookId, "");
    m_nameLabel->setString(m_info.fullName);
    m_levelLabel->setString(TextFormat::fill("%d", static_cast<int>(m_info.level)));
    m_coinLabel->setString(WSupport::convertMoneyAndAddText(m_info.balance));
    m_chipLabel->setString(WSupport::convertMoneyAndAddText(m_info.goldBalance));
    showGender(m_info.gender, true);
    const std::string birthday = birthdayText(m_info.birthday);
    m_values[kBirthday]->setString(birthday);
    // Birthday, phone and mail each go into a label and an edit box, so that entering edit mode
    // just has to swap which one is visible.
    m_boxes[kBirthdayBox]->setText(birthday);
    m_values[kPhone]->setString(m_info.phoneNumber);
    m_boxes[kPhoneBox]->setText(m_info.phoneNumber);
    m_values[kEmail]->setString(m_info.email);
    m_boxes[kEmailBox]->setText(m_info.email);
    m_statistics[kPlayTime]->setString(playTimeText(m_info.timePlayed));
    m_statistics[kGames]->setString(BoxPlayerInfo::gamesText(m_info.winCounter, m_info.loseCounter));
    m_statistics[kWinRate]->setString(BoxPlayerInfo::winRateText(m_info.winCounter, m_info.loseCounter));
    m_statistics[kBiggestWin]->setString(WSupport::convertMoneyAndAddText(m_info.biggestWin));
    if (m_info.vipLevel == 0) {
        // The VIP label is a child of the icon, so it is hidden with it and level 0 shows no text.
        m_vipIcon->setVisible(false);
    } else {
        m_vipIcon->setVisible(true);
        m_vipIcon->setFrame(TextFormat::fill("ico_vip%d.png", static_cast<int>(m_info.vipLevel)));
        m_vipLabel->setPosition(m_vipIcon->getContentSize().width / 2, -15);
    }
    m_vipLabel->setString(TextFormat::fill("VIP %d", static_cast<int>(m_info.vipLevel)));
}

void PlayerInfoScene::showGender(uint8_t gender, bool ticks) {
    // 1 is male and every other value counts as female. With ticks false the player's choice in
    // the check boxes stays untouched.
    const bool male = gender == 1;
    m_values[kGender]->setString(text(male ? "txt_change_info_male" : "txt_change_info_female"));
    if (ticks) {
        m_ticks[0]->setVisible(male);
        m_ticks[1]->setVisible(!male);
    }
}

// --- Tabs ---

void PlayerInfoScene::chooseTab(int tab) {
    clickSound();
    // The bounds keep the choice to the three tabs that have a panel. Tapping the current tab just
    // clicks, so it does not load the items again.
    if (tab == m_currentTab || tab < kInfoTab || tab > kAchievementsTab)
        return;
    m_currentTab = static_cast<uint8_t>(tab);
    const float w = getVisibleSize().width;
    for (int i = 0; i < 3; ++i) {
        m_tabs[i]->setFrame(i + 1 == tab ? kTabPressed : kTabNormal, "", true);
        m_panels[i]->setPositionX(i + 1 == tab ? 0 : w);
    }
    if (tab != kItemsTab)
        return;
    // Items already held are shown at once. With none, the hub is asked, and setListAsset and
    // showAssetNode take the answer; while the list stays empty, each switch to this tab asks
    // again.
    if (!m_assets.empty()) {
        m_grid->reloadData();
        showScrollHint();
    } else if (m_FuncLoadInventory) {
        m_FuncLoadInventory(kItemList, m_profileUserName);
    }
}

// --- Edit mode ---

void PlayerInfoScene::btnEditClicked() {
    clickSound();
    m_editButton->setVisible(false);
    m_updateButton->setVisible(true);
    // The ticks are not touched: as children of the check boxes they appear with them, showing the
    // last choice.
    for (int g = 0; g < 2; ++g) {
        m_checkBoxes[g]->setVisible(true);
        m_genderTexts[g]->setVisible(true);
    }
    for (engine::EditBox* box : m_boxes)
        box->setVisible(true);
    for (engine::Label* value : m_values)
        value->setVisible(false);
    UserInfo* user = UserInfo::getInstance();
    // A stored phone number or mail cannot be typed over, and a tap on its lock tells the player
    // so. An empty one stays open to be filled in.
    m_boxes[kPhoneBox]->setEnabled(user->getPhoneNumber().empty());
    m_boxes[kEmailBox]->setEnabled(user->getEmail().empty());
}

void PlayerInfoScene::chooseGender(bool male) {
    m_ticks[0]->setVisible(male);
    m_ticks[1]->setVisible(!male);
}

void PlayerInfoScene::btnUpdateClicked() {
    clickSound();
    // The order is what m_FuncChangePlayerInfo gets: full name, gender, birthday, phone, mail.
    // Gender is 1 for male, as showGender reads it, and the name is passed on from UserInfo
    // because this screen has no field for it. Edit mode stays on until ChangeInfoSucess.
    std::vector<std::string> fields = {
        UserInfo::getInstance()->getFullName(), TextFormat::fill("%d", m_ticks[0]->isVisible() ? 1 : 0),
        m_boxes[kBirthdayBox]->getText(), m_boxes[kPhoneBox]->getText(), m_boxes[kEmailBox]->getText()};
    if (m_FuncChangePlayerInfo)
        m_FuncChangePlayerInfo(std::move(fields), true);
}

void PlayerInfoScene::ChangeInfoSucess() {
    note("ChangeInfoSucess()");
    // The labels are filled from UserInfo, not from the boxes, so the new data has to be stored
    // there before this is called.
    UserInfo* user = UserInfo::getInstance();
    m_editButton->setVisible(true);
    showGender(user->getGender(), false);
    m_values[kBirthday]->setString(birthdayText(user->getBirthday()));
    m_values[kPhone]->setString(user->getPhoneNumber());
    m_values[kEmail]->setString(user->getEmail());
    for (engine::EditBox* box : m_boxes)
        box->setVisible(false);
    for (engine::Label* value : m_values)
        value->setVisible(true);
    for (int g = 0; g < 2; ++g) {
        m_checkBoxes[g]->setVisible(false);
        m_genderTexts[g]->setVisible(false);
    }
    m_updateButton->setVisible(false);
    lockStored();
}

void PlayerInfoScene::leaveEditMode() {
    m_editButton->setVisible(true);
    m_updateButton->setVisible(false);
    for (int g = 0; g < 2; ++g) {
        m_checkBoxes[g]->setVisible(false);
        m_genderTexts[g]->setVisible(false);
        m_ticks[g]->setVisible(false);
    }
    // Puts the ticks back to the stored gender. The other labels need no such care: typing did not
    // change them, so showing them again is enough.
    showGender(UserInfo::getInstance()->getGender(), true);
    for (engine::EditBox* box : m_boxes) {
        box->setVisible(false);
        box->setText("");
    }
    for (engine::Label* value : m_values)
        value->setVisible(true);
}

void PlayerInfoScene::lockStored() {
    UserInfo* user = UserInfo::getInstance();
    const bool stored[kBoxes] = {false, !user->getPhoneNumber().empty(), !user->getEmail().empty()};
    // Starts at the phone, as the birthday gets no lock. m_locks keeps a box from getting a second
    // one, so the method can be called again after an update: a mail saved later adds its own lock
    // and leaves the phone's alone.
    for (int b = kPhoneBox; b < kBoxes; ++b) {
        if (!stored[b] || m_locks[b])
            continue;
        engine::EditBox* box = m_boxes[b];
        WButtonSprite* lock = button("editbox_long.png", centreOf(box));
        // Opacity 1 of 255 makes the lock all but invisible while it stays a shown node that can
        // take the tap; order -1 puts it behind the box.
        lock->setOpacity(1);
        lock->enableOpacity(true);
        const Box which = static_cast<Box>(b);
        lock->setOnTouchFunc([this, which] { lockedTapped(which); });
        box->addChild(lock, -1);
        m_locks[b] = lock;
    }
}

void PlayerInfoScene::lockedTapped(Box box) {
    // btnEditClicked sets whether the box is enabled. When the player can type in it there is
    // nothing to explain, so the tap does nothing here.
    if (m_boxes[box]->isEnabled())
        return;
    TopLayer::getInstance()->notificationInClient(
        kLockedNotice, TextFormat::fill(text("txt_playerinfo_change_popup"), hotline()), nullptr, nullptr);
}

// --- The account box ---

void PlayerInfoScene::setFunChangePassWord() {
    note("setFunChangePassWord()");
    m_boxInfo->setfuncChangePass(m_FuncChangePass);
    m_boxInfo->setFunUseItem(m_FuncUseItem);
}

void PlayerInfoScene::btnChangePassClicked() {
    clickSound();
    m_boxInfo->setPosition(0, 0);
    // The same box serves the avatar choice, so the page is set anew before it shows; otherwise
    // the avatars could still be in it.
    m_boxInfo->changeNode(BoxInfo::kPasswordPage);
    m_boxInfo->setVisible(true);
}

void PlayerInfoScene::changePassSuccess() {
    note("changePassSuccess()");
    m_boxInfo->setPosition(getVisibleSize().width, 0);
    m_boxInfo->setVisible(false);
}

void PlayerInfoScene::btnVipClicked() {
    clickSound();
    TopLayer::getInstance()->showBoxVip(0, UserInfo::getInstance()->getVipLevel());
}

// --- Back ---

void PlayerInfoScene::btnBackClicked() {
    clickSound();
    // One step at a time: an open account box closes first, then edit mode ends with its changes
    // dropped, and with neither the hub is told to go back.
    if (m_boxInfo->isVisible()) {
        m_boxInfo->setVisible(false);
        m_boxInfo->setPositionX(getVisibleSize().width);
    } else if (isEditing()) {
        leaveEditMode();
    } else if (m_FuncBack) {
        m_FuncBack();
    }
}

void PlayerInfoScene::onKeyBack() {
    btnBackClicked();
}

// --- Owned items ---

void PlayerInfoScene::setListAsset(std::vector<StructItem> assets) {
    // Just stores the items. The number of rows and the grid follow in showAssetNode, so that has
    // to be called next.
    m_assets = std::move(assets);
}

void PlayerInfoScene::showScrollHint() {
    m_scrollHint->setVisible(m_assets.size() > kItemsPerRow);
}

void PlayerInfoScene::showAssetNode() {
    note("showAssetNode()");
    m_currentTab = kItemsTab;
    // Rounds up, so a last row that is partly filled still counts: at 4 per row, 9 items would
    // give (9 + 3) / 4 = 3 rows, and no items give 0.
    m_assetRows = (m_assets.size() + kItemsPerRow - 1) / kItemsPerRow;
    m_grid->reloadData();
    showScrollHint();
}

engine::Size PlayerInfoScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(kGridWidth, kGridRowHeight);
}

ssize_t PlayerInfoScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(m_assetRows);
}

engine::TableViewCell* PlayerInfoScene::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // A reused cell still holds the cards of the row it showed before, so it is emptied before the
    // new ones go in.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    // Upper rows draw above lower ones: a name plate hangs below its card.
    cell->setZOrder(100000 - static_cast<int>(idx));
    for (int i = 0; i < kItemsPerRow; ++i) {
        const size_t index = static_cast<size_t>(idx) * kItemsPerRow + static_cast<size_t>(i);
        if (index >= m_assets.size())
            break;
        ShopItem* item = ShopItem::create(static_cast<int>(m_assets[index].itemId));
        // Scaled to the row: the card and the name plate hanging below it both show.
        item->setScale(kCellScale);
        item->setPosition(125.0f * static_cast<float>(i + 1) - 20, kCellY);
        const auto tapped = static_cast<unsigned int>(index);
        // The card captures an index rather than the item. assetClicked checks it again, as the
        // list may have been replaced by a shorter one since the cell was built.
        item->setOnTouchFunc([this, tapped] { assetClicked(tapped); });
        cell->addChild(item);
    }
    return cell;
}

void PlayerInfoScene::assetClicked(unsigned int index) {
    clickSound();
    if (index >= m_assets.size())
        return;
    // Stored first, because showAssetDetail reads the item from m_selectedItem. On another
    // player's profile the tap gets no further than this.
    m_selectedItem = m_assets[index].itemId;
    if (isOwnProfile())
        showAssetDetail(0, m_assets[index].duration);
}

void PlayerInfoScene::showAssetDetail(unsigned int price, unsigned int duration) {
    note("showAssetDetail(" + std::to_string(price) + "," + std::to_string(duration) + ")");
    m_boxItem->showBox(static_cast<int>(m_selectedItem), static_cast<int>(price), static_cast<int>(duration),
                       false);
    m_boxItem->setPosition(0, 0);
    m_boxItem->setVisible(true);
    // Hidden again after showBox, so the box opens without its button whatever showBox does to it.
    m_boxItem->hideButton();
}

// --- The avatar change ---

void PlayerInfoScene::btnChangeAvatarClicked() {
    clickSound();
    // Avatars already held are reused: the first tap asks for them and showBoxChooseAvatar opens
    // the panel with the answer, while later taps open it right away. An empty answer still opens
    // the panel, but the next tap asks again.
    if (!m_avatars.empty())
        openAvatarPanel();
    else if (m_FuncLoadInventory)
        m_FuncLoadInventory(kAvatarList, m_profileUserName);
}

void PlayerInfoScene::showBoxChooseAvatar(std::vector<StructItem> avatars) {
    note("showBoxChooseAvatar(" + std::to_string(avatars.size()) + ")");
    m_avatars = std::move(avatars);
    openAvatarPanel();
}

void PlayerInfoScene::openAvatarPanel() {
    m_boxInfo->setPosition(0, 0);
    m_boxInfo->changeNode(BoxInfo::kAvatarPage);
    m_boxInfo->setVisible(true);
    m_boxInfo->showAvatars(m_avatars);
}

void PlayerInfoScene::changeAvatarSuccess() {
    note("changeAvatarSuccess()");
    UserInfo* user = UserInfo::getInstance();
    // The id is the one chosen in the account box, and it goes to UserInfo first because the
    // avatar shown on this screen is then read from there.
    user->setAvatar(m_boxInfo->getChosenAvatar());
    m_avatar->setAvatarId(user->getAvatar(), user->getFacebookId(), "");
}
