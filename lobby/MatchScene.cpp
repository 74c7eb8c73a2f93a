// The tournament screen. Every text the hall sends is read with bounds checks: a missing field
// reads as empty or 0, and fields, pieces and records beyond what the screen shows are left out.
#include "lobby/MatchScene.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr const char* kFont = "font.fnt";
constexpr const char* kRow = "img_match_scrollbg.png";
constexpr const char* kChosenRow = "img_match_scrollbg2.png";
constexpr const char* kHandleIn = "img_btntop_match2.png";
constexpr const char* kHandleOut = "img_btntop_match.png";
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kOrange(255, 165, 0);
const engine::Color3 kRed(255, 0, 0);
const engine::Color3 kGreen(0, 255, 0);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Vec2 kCentre(0.5f, 0.5f);
// The list's rows, the players' and the ranking's lines, and the grid's tables.
constexpr float kListWidth = 195;
constexpr float kListHeight = 375;
// Comes to 57.75, so six rows fit in the 375 high list and the seventh makes it scroll.
constexpr float kRowStep = 55 * 1.05f;
constexpr float kPlayersWidth = 143;
constexpr float kPlayersHeight = 255;
constexpr float kPlayerStep = 30 * 1.01f;
// Eight names take 8 * 30.3 = 242.4 of the 255 high list; the ninth no longer fits, so from here
// on the arrow shows that there is more below.
constexpr size_t kMoreNamesFrom = 9;
constexpr float kGridHeight = 400;
constexpr size_t kDetailLabels = 6;
constexpr size_t kExtraLabels = 3;
// The detail's fields.
constexpr size_t kSecondsField = 6;
constexpr size_t kStateField = 7;
// The keep-alive, which wants no answer.
constexpr unsigned int kKeepAlive = 32;
constexpr int kNoTournaments = 69;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

int number(const std::vector<std::string>& pieces, size_t index) {
    return WSupport::convertStringToInt(MatchScene::_piece(pieces, index));
}

engine::Label* label(const std::string& shown, float scale) {
    engine::Label* made = engine::Label::createWithBMFont(kFont, shown);
    made->setScale(scale);
    return made;
}

WButtonSprite* button(const std::string& picture) {
    WButtonSprite* made = WButtonSprite::create(picture, "");
    made->setEffect(2, 1.0f);
    return made;
}

// A vertical scroll view inside a clip of its size.
engine::ScrollView* clippedList(engine::Node* parent, const engine::Vec2& at, float width, float height,
                                bool bounce) {
    WNodeCutted* clip = WNodeCutted::create(engine::Rect(0, 0, width, height));
    clip->setPosition(at);
    parent->addChild(clip);
    engine::ScrollView* list = engine::ScrollView::create(engine::Size(width, height));
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setBounceable(bounce);
    clip->addChild(list);
    return list;
}

// The panels' x doubles as the screen's state: 0 is shown, kDesignWidth is parked on the right and
// -kDesignWidth on the left. Positions are floats, hence the half-unit tolerance; in mid-slide a
// panel matches none of the three.
bool atX(const engine::Node* node, float x) {
    return std::fabs(node->getPositionX() - x) < 0.5f;
}
}  // namespace

MatchScene* MatchScene::scene() {
    return engine::makeNode<MatchScene>();
}

// Keeps empty pieces in the middle and drops an empty last one: "a,,b" gives three pieces, "a,b,"
// two and an empty text none. A record whose last field is empty is therefore one field shorter.
std::vector<std::string> MatchScene::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, separator))
        pieces.push_back(item);
    return pieces;
}

// Returns a reference, either into `pieces` or to a static empty string, so the result must not
// outlive the vector it came from.
const std::string& MatchScene::_piece(const std::vector<std::string>& pieces, size_t index) {
    static const std::string kNone;
    return index < pieces.size() ? pieces[index] : kNone;
}

std::string MatchScene::itos(int value) {
    return TextFormat::fill("%02d", value);
}

bool MatchScene::init() {
    if (!WScene::init())
        return false;
    // The hub hands the back key on to the screen it shows.
    const engine::Size& size = getVisibleSize();
    WSprite* background = WSprite::create("background_shopscene.png");
    background->setAnchorPoint(kCentre);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    // The three panels must exist before the builders below, which add to them. The list starts at
    // 0 and the round and bracket panels one design width to the right; later moves change their
    // x, and btnBackClicked and updateTimeRemain read it to see what is shown.
    m_listPanel = engine::Node::create();
    m_roundPanel = engine::Node::create();
    m_roundPanel->setPosition(kDesignWidth, 0);
    m_bracketPanel = engine::Node::create();
    m_bracketPanel->setPosition(kDesignWidth, 0);
    background->addChild(m_listPanel);
    background->addChild(m_roundPanel);
    background->addChild(m_bracketPanel);
    _buildListPanel();
    _buildTablesViews();
    _buildRound1Panel();
    _buildHeader();
    // The keep-alive: first after 10 s, then every 10 s while the screen lives.
    schedule(
        "keep-alive",
        [](float) {
            auto* message = new mp::protocol::MpMessage(kKeepAlive);
            message->addString(0, UserInfo::getInstance()->getTokenId());
            MpClientManager::getInstance()->sendMessage(message, false);
        },
        kKeepAliveSeconds);
    return true;
}

void MatchScene::_buildHeader() {
    const engine::Size& size = getVisibleSize();
    WSprite* header = WSprite::create("headerbar_background.png");
    header->setAnchorPoint(kCentre);
    const engine::Size bar = header->getContentSize();
    header->setPosition(size.width / 2, size.height - bar.height / 2);
    addChild(header, 5);
    WSprite* centre = WSprite::create("img_room_top_center.png");
    centre->setAnchorPoint(kCentre);
    centre->setPosition(bar.width / 2, bar.height / 2 + 3);
    header->addChild(centre);
    WSprite* title = WSprite::create("img_txt_match_title.png");
    title->setAnchorPoint(kCentre);
    title->setPosition(centre->getContentSize().width / 2, centre->getContentSize().height / 2 + 5);
    centre->addChild(title);

    WButtonSprite* back = button("btn_main_exit.png");
    back->setAnchorPoint(kCentre);
    back->setPosition(back->getContentSize().width / 2, bar.height / 2);
    back->setOnTouchFunc([this] { btnBackClicked(); });
    header->addChild(back);

    // Both frames get the same position, so just one of them may be visible. The label comes back
    // through the reference parameter, which lets the caller keep it, as m_chipLabel is kept for
    // reloadMoney.
    const auto frame = [&](const char* picture, engine::Label*& shown) {
        WSprite* made = WSprite::create(picture);
        made->setAnchorPoint(kCentre);
        made->setPosition(bar.width / 2 - 220, bar.height / 2);
        shown = label("0", 0.4f);
        shown->setColor(kYellow);
        shown->setAnchorPoint(kCentre);
        shown->setPosition(made->getContentSize().width / 2 + 10, made->getContentSize().height / 2);
        made->addChild(shown);
        header->addChild(made);
        return made;
    };
    engine::Label* goldLabel = nullptr;
    frame("img_balance_gold_bg.png", goldLabel)->setVisible(false);
    frame("img_balance_chip_bg.png", m_chipLabel);
    reloadMoney();

    m_rulesButton = button("img_btn_7.png");
    m_rulesButton->setAnchorPoint(kCentre);
    m_rulesButton->setPosition(700, back->getPositionY());
    _setTextForButton(m_rulesButton, text("txt_match_rule"));
    m_rulesButton->setOnTouchFunc([] {
        WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
        // Read at the tap, so a configuration that arrives after the screen was built still
        // counts. Without a site the player gets a notice and no page is opened.
        const std::string site = configuration::Config::getTournamentRulesSite();
        if (site.empty()) {
            TopLayer::getInstance()->pageNotConfigured("tournament_rules_site");
            return;
        }
        WHelper::getInstance()->openFanpage(site + "/rule/");
    });
    header->addChild(m_rulesButton);
}

void MatchScene::_buildListPanel() {
    WSprite* frame = WSprite::create("img_match_bg.png");
    frame->setAnchorPoint(engine::Vec2(0, 0));
    m_listPanel->addChild(frame);
    m_list = clippedList(frame, engine::Vec2(0, 0), kListWidth, kListHeight, true);

    // showTournamentDetail addresses these labels by index, so the order matters: 0 to 2 take
    // fields 1 to 3, with field 2 turned into the game's name, 3 takes the number of players, and
    // 4 and 5 take the two coin amounts.
    const engine::Vec2 detailAt[kDetailLabels] = {{255, 319}, {255, 262}, {435, 226},
                                                  {392, 208}, {329, 136}, {329, 119}};
    for (const engine::Vec2& at : detailAt) {
        engine::Label* made = label("", 0.4f);
        made->setAnchorPoint(kLeftMiddle);
        made->setColor(kOrange);
        made->setPosition(at);
        frame->addChild(made);
        m_detailLabels.push_back(made);
    }
    const engine::Vec2 extraAt[kExtraLabels] = {{550, 310}, {550, 259}, {550, 207}};
    for (const engine::Vec2& at : extraAt) {
        engine::Label* made = label("", 0.37f);
        made->setAnchorPoint(engine::Vec2(0, 0));
        made->setColor(kOrange);
        made->setPosition(at);
        frame->addChild(made);
        m_extraLabels.push_back(made);
    }
    m_countLabel = label("0", 0.45f);
    m_countLabel->setColor(kYellow);
    m_countLabel->setPosition(760, 361);
    m_amountLabel = label("", 0.5f);
    m_amountLabel->setPosition(287, 30);
    m_valueLabel = label("", 0.6f);
    m_valueLabel->setColor(kRed);
    m_valueLabel->setPosition(508, 30);
    m_captionLabel = label(text("txt_tournament_register_term"), 0.5f);
    m_captionLabel->setColor(kYellow);
    m_captionLabel->setPosition(508, 60);
    for (engine::Label* made : {m_countLabel, m_amountLabel, m_valueLabel, m_captionLabel}) {
        made->setAnchorPoint(kCentre);
        frame->addChild(made);
    }
    m_detailButton = button("img_btn_1.png");
    m_detailButton->setAnchorPoint(kCentre);
    m_detailButton->setPosition(700, 40);
    m_detailButton->setVisible(false);
    _setTextForButton(m_detailButton, text("txt_boc_player_info_chi_tiet"));
    m_detailButton->setOnTouchFunc([this] { _detailButtonTapped(); });
    frame->addChild(m_detailButton);

    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4(0, 0, 0, 100), kPlayersWidth, kPlayersHeight);
    shade->setPosition(650, 87);
    frame->addChild(shade);
    m_playersList = clippedList(frame, engine::Vec2(650, 87), kPlayersWidth, kPlayersHeight, true);
    m_moreArrow = engine::Sprite::create("img_main_arrow.png");
    m_moreArrow->setAnchorPoint(kCentre);
    m_moreArrow->setOpacity(190);
    m_moreArrow->setRotation(90);
    m_moreArrow->setPosition(128, 30);
    m_moreArrow->setVisible(false);
    m_moreArrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.4, engine::Vec2(0, -10)),
                                  engine::MoveBy::create(0.2, engine::Vec2(0, 10))})));
    // Added to the clip, which is the list's parent, and not to the list's content, so it stays in
    // place while the names scroll; depth 1 keeps it above them.
    m_playersList->getParent()->addChild(m_moreArrow, 1);
}

void MatchScene::_buildTablesViews() {
    m_grid = clippedList(m_roundPanel, engine::Vec2(0, 0), kDesignWidth, kGridHeight, false);
    WSprite* bracket = WSprite::create("img_bg_tuket.png");
    bracket->setAnchorPoint(engine::Vec2(0, 0));
    m_bracketPanel->addChild(bracket);
    const auto table = [this, bracket](int depth) {
        TableMatch* made = TableMatch::create();
        made->setAnchorPoint(kCentre);
        made->setFuncJoinTableToViewMatch(
            [this](uint32_t tableId, bool join) { progressJoinTableToViewMatch(tableId, join); });
        bracket->addChild(made, depth);
        return made;
    };
    for (int i = 0; i < 4; ++i) {
        TableMatch* quarter = table(2);
        const engine::Size s = quarter->getContentSize();
        // Centres are 1.05 widths apart after a left margin of 10: with a table 100 wide they
        // would fall at x 60, 165, 270 and 375.
        quarter->setPosition(s.width / 2 + static_cast<float>(i) * s.width * 1.05f + 10, s.height / 2 + 5);
        m_quarterTables.push_back(quarter);
    }
    for (int i = 0; i < 2; ++i) {
        TableMatch* semi = table(1);
        semi->setPosition(i == 0 ? 200 : 600, 205);
        semi->createMatchForTable(2, static_cast<unsigned char>(i));
        m_semiTables.push_back(semi);
    }
    m_finalTable = table(0);
    m_finalTable->setPosition(400, 315);
    m_finalTable->createMatchForTable(1, 0);
    const engine::Size f = m_finalTable->getContentSize();
    m_winnerFrame = WSprite::create("img_avawiner_match.png");
    m_winnerFrame->setAnchorPoint(kCentre);
    m_winnerFrame->setPosition(f.width / 2, f.height + 5);
    m_finalTable->addChild(m_winnerFrame);
    m_winnerAvatar = Avatar::create();
    m_winnerAvatar->setScale(0.52f);
    m_winnerAvatar->setPosition(m_winnerFrame->getContentSize().width / 2,
                                m_winnerFrame->getContentSize().height / 2);
    m_winnerAvatar->setAvatarId(100, "", "");
    m_winnerFrame->addChild(m_winnerAvatar);
}

void MatchScene::_buildRound1Panel() {
    const engine::Size& size = getVisibleSize();
    m_round1Panel = WButtonSprite::create("img_top_round1_match.png", "");
    m_round1Panel->setAnchorPoint(engine::Vec2(0.5f, 0));
    // With the anchor in the middle, this puts the left edge exactly at the screen's right edge,
    // so the panel is parked just outside.
    m_round1Panel->setPosition(size.width + m_round1Panel->getContentSize().width / 2, 5);
    m_round1Panel->setVisible(false);
    addChild(m_round1Panel, 10);
    m_round1Handle = button(kHandleIn);
    m_round1Handle->setAnchorPoint(kCentre);
    // Half a width left of the panel's edge, so the whole handle sticks out and can be tapped once
    // the panel is made visible, even while the panel itself is parked outside the screen.
    m_round1Handle->setPosition(-m_round1Handle->getContentSize().width / 2,
                                376 - m_round1Handle->getContentSize().height / 2);
    m_round1Handle->setOnTouchFunc([this] { loadTopRound1(1); });
    m_round1Panel->addChild(m_round1Handle);
    m_round1Panel->addChild(engine::LayerColor::create(engine::Color4(0, 0, 0, 255), 300, 351), -1);
    m_round1List = clippedList(m_round1Panel, engine::Vec2(0, 0), 300, 351, false);
}

void MatchScene::_setTextForButton(engine::Node* node, const std::string& shown) {
    // Takes away everything on the node, so a new caption replaces the former one; a badge or icon
    // put on the same button would go as well.
    node->removeAllChildren();
    engine::Label* caption = label(shown, 0.4f);
    caption->setAnchorPoint(kCentre);
    caption->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
    node->addChild(caption);
}

void MatchScene::reloadMoney() {
    if (m_chipLabel)
        m_chipLabel->setString(WSupport::convertMoneyAndAddText(UserInfo::getInstance()->getBalanceGold()));
}

// --- The list ---

void MatchScene::showListTournament(std::string listText) {
    // A new list replaces the rows of the one before.
    m_tournaments.clear();
    // The pointers belong to nodes of the container, so both are emptied together.
    // loadTournamentDetail walks m_listButtons and would otherwise reach removed rows.
    m_listButtons.clear();
    m_list->getContainer()->removeAllChildren();
    for (const std::string& entry : split(listText, ';')) {
        const std::vector<std::string> fields = split(entry, ',');
        // Drops incomplete records, and so makes fields[1] below a valid access. "12,Cup," is
        // dropped too, because split leaves out the empty last field.
        if (fields.size() < 3)
            continue;
        m_tournaments.push_back(StructTournamentItem{number(fields, 0), fields[1], number(fields, 2)});
    }
    if (m_tournaments.empty())
        TopLayer::getInstance()->notificationInClient(kNoTournaments, text("txt_match_not_have"), nullptr,
                                                      nullptr);
    // Shows the last record first: "12,Cup,1;9,Open,0" puts 9 on top. This comes before the rows
    // are built, so a row's index matches its place in both m_tournaments and m_listButtons.
    std::reverse(m_tournaments.begin(), m_tournaments.end());
    // At least as high as the view, so that a short list hangs from the top instead of lying at
    // the bottom. Ten rows give 577.5, with the first row at y 550 and the last at 30.25.
    const float height = std::max(kListHeight, static_cast<float>(m_tournaments.size()) * kRowStep);
    for (size_t o = 0; o < m_tournaments.size(); ++o) {
        const StructTournamentItem& item = m_tournaments[o];
        WButtonSprite* row = WButtonSprite::create(kRow, "");
        row->setAnchorPoint(kCentre);
        row->setPosition(98.6f, height - 27.5f - static_cast<float>(o) * kRowStep);
        row->enableSwallow(false);
        const engine::Size rowSize = row->getContentSize();
        engine::Label* name = label(item.name, 0.4f);
        name->setTag(1);
        name->setAnchorPoint(kLeftMiddle);
        name->setPosition(5, rowSize.height / 2 + 15);
        row->addChild(name);
        WSprite* icon =
            WSprite::create(item.state == 1 ? "img_match_state_opening.png" : "img_match_state_closed.png");
        icon->setTag(2);
        icon->setAnchorPoint(kCentre);
        icon->setPosition(rowSize.width / 2, icon->getContentSize().height / 2 + 5);
        row->addChild(icon);
        const auto index = static_cast<unsigned char>(o);
        // The handler captures copies, as the item it was made from goes when the next list
        // arrives.
        const auto id = static_cast<uint32_t>(item.id);
        row->setOnTouchFunc([this, index, id] { loadTournamentDetail(index, id); });
        m_list->getContainer()->addChild(row);
        m_listButtons.push_back(row);
    }
    m_list->setContentSize(engine::Size(kListWidth, height));
    if (!m_tournaments.empty())
        loadTournamentDetail(0, static_cast<uint32_t>(m_tournaments[0].id));
}

// Marks the row and asks for its detail, which is shown by showTournamentDetail. Besides a tap on
// a row, a new list, a finished countdown and a successful registration come through here, the
// last two with the stored index and id, so the marked row does not change.
void MatchScene::loadTournamentDetail(unsigned char index, uint32_t id) {
    m_selectedIndex = index;
    m_tournamentId = id;
    for (size_t i = 0; i < m_listButtons.size(); ++i) {
        const bool chosen = i == index;
        m_listButtons[i]->setFrame(chosen ? kChosenRow : kRow, "", true);
        if (engine::Node* name = m_listButtons[i]->getChildByTag(1))
            name->setColor(chosen ? kYellow : kWhite);
    }
    if (m_funcLoadTournamentDetail)
        m_funcLoadTournamentDetail(id);
    m_round1Loaded = false;
}

// --- The detail ---

void MatchScene::showTournamentDetail(std::string info, unsigned int amount, std::string extra,
                                      std::string players, unsigned char registered) {
    m_detailButton->setVisible(true);
    // Stopped before the new values are read, or the old countdown would go on ticking on a
    // tournament whose state needs none.
    unschedule("countdown");
    m_valueLabel->setScale(0.5f);
    m_round1Panel->setVisible(false);
    for (engine::Label* shown : m_extraLabels)
        shown->setVisible(false);
    for (engine::Label* shown : m_detailLabels)
        shown->setVisible(false);

    const std::vector<std::string> names = split(players, ',');
    m_moreArrow->setVisible(names.size() >= kMoreNamesFrom);
    const std::vector<std::string> fields = split(info, ',');
    // Field 0 is the id, so the first three labels are shifted by one. "41,Cup,14,A,5000,200,90,3"
    // gives "Cup", the name of game 14 and "A"; the fourth label shows the number of players
    // instead of a field, the next two show the amounts 5000 and 200, then 90 seconds and state 3
    // follow. Stopping at kSecondsField also keeps j within the six labels. A short text leaves
    // the remaining labels hidden.
    for (size_t j = 0; j < fields.size() && j != kSecondsField; ++j) {
        if (j < 3) {
            m_detailLabels[j]->setString(_piece(fields, j + 1));
        } else if (j == 3) {
            const std::string count = TextFormat::fill("%d", static_cast<int>(names.size()));
            m_detailLabels[j]->setString(count);
            m_countLabel->setString(count);
        } else {
            m_detailLabels[j]->setString(fields[j]);
        }
        m_detailLabels[j]->setVisible(true);
    }
    // Takes the id from the answer, so later requests and button taps refer to the tournament that
    // is shown.
    m_tournamentId = static_cast<uint32_t>(number(fields, 0));
    m_waitingForStart = true;
    const std::string gameKey = TextFormat::fill("txt_game_%d_name", number(fields, 2));
    m_detailLabels[1]->setString(text(gameKey));
    m_detailLabels[4]->setString(
        WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(number(fields, 4))) + " coins");
    m_detailLabels[5]->setString(
        WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(number(fields, 5))) + " coins");
    // Looks at the last field whatever its number. It must be settled before _applyState, whose
    // default case chooses the caption by it.
    if (!fields.empty() && fields.back() == "1")
        m_waitingForStart = false;
    // A negative time becomes 0; turned into an unsigned number as it is, -1 would count down from
    // 4294967295.
    m_secondsLeft = static_cast<uint32_t>(std::max(0, number(fields, kSecondsField)));
    const auto state = static_cast<unsigned char>(number(fields, kStateField));
    m_amountLabel->setString(WSupport::convertMoneyAndAddDot(amount) + " coins");
    _applyState(state, registered);
    _fillPlayers(names);

    const std::vector<std::string> pieces = split(extra, ',');
    // An empty text shows three blank labels, while one with fewer than three pieces leaves the
    // remaining ones hidden.
    if (pieces.empty()) {
        for (engine::Label* shown : m_extraLabels) {
            shown->setString("");
            shown->setVisible(true);
        }
    }
    // Pieces past the three labels are left out.
    for (size_t k = 0; k < pieces.size() && k < m_extraLabels.size(); ++k) {
        m_extraLabels[k]->setString(pieces[k]);
        m_extraLabels[k]->setVisible(true);
    }
}

void MatchScene::_applyState(unsigned char state, unsigned char registered) {
    // Sets the caption, the value, the button and what a tap on it does in one go, so that they
    // belong together. A null value leaves m_valueLabel alone because the countdown writes it; a
    // null button key hides the button.
    const auto show = [this](const char* caption, const char* value, const char* buttonKey,
                             ButtonAction action) {
        m_captionLabel->setString(text(caption));
        if (value)
            m_valueLabel->setString(text(value));
        if (buttonKey) {
            m_detailButton->setVisible(true);
            _setTextForButton(m_detailButton, text(buttonKey));
        } else {
            m_detailButton->setVisible(false);
        }
        m_buttonAction = action;
    };
    const char* details = "txt_boc_player_info_chi_tiet";
    switch (state) {
        case 0:
            show("txt_tournament_state", "txt_tournament_ended_by_GM", nullptr, ButtonAction::None);
            return;
        case 1:
            show("txt_tournament_state", "txt_tournament_ended_by_Not_enought_player", nullptr,
                 ButtonAction::None);
            return;
        case 2:
            show("txt_tournament_state", "txt_tournament_not_start", details, ButtonAction::Tables);
            return;
        // The one state in which `registered` counts: 0 offers the registration, 1 the tables. Any
        // other value also goes without a countdown, as showTournamentDetail has stopped the
        // former one.
        case 3:
            if (registered == 0)
                show("txt_tournament_register_term", nullptr, "txt_login_register", ButtonAction::Register);
            else if (registered == 1)
                show("txt_tournament_wait_tornament_start", nullptr, details, ButtonAction::Tables);
            else
                return;  // the caption, the value and the button stay as they are
            _startCountdown();
            return;
        case 10:
            show("txt_tournament_state", "txt_tournament_ended", details, ButtonAction::Tables);
            return;
        default:
            show(m_waitingForStart ? "txt_tournament_wait_tornament_start"
                                   : "txt_tournament_wait_tornament_end",
                 nullptr, details, ButtonAction::Tables);
            _startCountdown();
            return;
    }
}

void MatchScene::_detailButtonTapped() {
    if (!m_idle)
        return;
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    if (m_buttonAction == ButtonAction::Tables && m_funcLoadTablesTournament)
        m_funcLoadTablesTournament(m_tournamentId);
    else if (m_buttonAction == ButtonAction::Register && m_funcRegisterTournament)
        m_funcRegisterTournament(m_tournamentId);
}

void MatchScene::_startCountdown() {
    // The larger scale is for the clock; showTournamentDetail sets 0.5 again for the states that
    // show a text.
    m_valueLabel->setScale(0.6f);
    // A countdown that arrives at 0 asks again after one tick, not at once: a tournament held at
    // 0 would otherwise be asked for as fast as the hall answers.
    if (m_secondsLeft != 0)
        updateTimeRemain(0);
    else
        _showCountdownValue();
    // With 2 seconds left, 1 is shown at once, 0 after the first tick, and the second tick asks
    // for the detail again.
    schedule(
        "countdown", [this](float dt) { updateTimeRemain(dt); }, 1.0);
}

void MatchScene::_showCountdownValue() {
    const uint32_t t = m_secondsLeft;
    // 90061 seconds are 1 day and a rest of 3661, shown as "01", the text of txt_boxitem_date and
    // "01:01:01". Under a day the clock stands alone.
    const int days = static_cast<int>(t / 86400);
    const int rest = static_cast<int>(t % 86400);
    const std::string clock =
        TextFormat::fill("%s:%s:%s", itos(rest / 3600), itos(rest % 3600 / 60), itos(rest % 60));
    if (days != 0)
        m_valueLabel->setString(TextFormat::fill("%s %s, %s", itos(days), text("txt_boxitem_date"), clock));
    else
        m_valueLabel->setString(clock);
}

void MatchScene::updateTimeRemain(float) {
    // Takes one second off per call and ignores the elapsed time it is given, which is why
    // _startCountdown can call it with 0 for the first step.
    if (m_secondsLeft != 0) {
        --m_secondsLeft;
        _showCountdownValue();
        return;
    }
    // Stopped before asking, so the request goes out once; showTournamentDetail starts a new
    // countdown through _applyState if the state calls for one.
    unschedule("countdown");
    loadTournamentDetail(m_selectedIndex, m_tournamentId);
    // If the list is away or sliding, it comes back at once. Running slides are stopped first, as
    // they would go on moving the panels after they were placed. A stopped slide does not reach
    // its later steps, so m_idle is set here.
    if (!atX(m_listPanel, 0)) {
        for (engine::Node* panel : {m_listPanel, m_roundPanel, m_bracketPanel})
            panel->stopAllActions();
        m_listPanel->setPosition(0, 0);
        m_roundPanel->setPosition(kDesignWidth, 0);
        m_bracketPanel->setPosition(kDesignWidth, 0);
        m_idle = true;
    }
}

void MatchScene::_fillPlayers(const std::vector<std::string>& names) {
    engine::Node* content = m_playersList->getContainer();
    content->removeAllChildren();
    // Nine names give floor(272.7) = 272, the first at y 257 and the last at 14.6; up to eight
    // keep the view's 255 and hang from the top.
    const float height = std::max(kPlayersHeight, std::floor(static_cast<float>(names.size()) * kPlayerStep));
    const std::string& own = UserInfo::getInstance()->getFullName();
    for (size_t j = 0; j < names.size(); ++j) {
        engine::Label* name = label(names[j], 0.37f);
        // Without the test for an empty own name, an empty piece in the list would match it and
        // count as the player.
        name->setColor(!own.empty() && names[j] == own ? kGreen : kOrange);
        name->setAnchorPoint(kLeftMiddle);
        name->setPosition(10, (height - 15) - static_cast<float>(j) * kPlayerStep);
        content->addChild(name);
    }
    m_playersList->setContentSize(engine::Size(kPlayersWidth, height));
}

void MatchScene::registerSuccess() {
    // Asks again instead of changing the button here, since the caption and the button follow from
    // the `registered` value in the answer.
    loadTournamentDetail(m_selectedIndex, m_tournamentId);
    ToastLayer::getInstance()->push_back(text("txt_tournament_register_success"));
}

// --- Back ---

engine::Action* MatchScene::_slide(const engine::Vec2& to) {
    // Makes a new action per call, because a running action belongs to one node and two panels
    // slide at the same time.
    return engine::Ease::create(engine::MoveTo::create(kSlideSeconds, to), engine::Easing::QuadraticInOut);
}

void MatchScene::onKeyBack() {
    btnBackClicked();
}

void MatchScene::btnBackClicked() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    // The list's place decides what going back means: on the left a table view is open and is
    // closed, at 0 the screen is left. In mid-slide neither test holds and the tap just clicks, so
    // slides are not stacked.
    if (atX(m_listPanel, -kDesignWidth)) {
        m_round1Panel->setVisible(false);
        // The view that stands at 0 goes back to the right while the list comes in; the other one
        // stays parked.
        for (engine::Node* panel : {m_roundPanel, m_bracketPanel}) {
            if (atX(panel, 0)) {
                m_listPanel->runAction(_slide(engine::Vec2(0, 0)));
                panel->runAction(_slide(engine::Vec2(kDesignWidth, 0)));
                break;
            }
        }
        // Asks for the detail again, as the tournament's state may have moved on while the tables
        // were open.
        if (m_funcLoadTournamentDetail)
            m_funcLoadTournamentDetail(m_tournamentId);
    } else if (atX(m_listPanel, 0) && m_funcBack) {
        m_funcBack();
    }
}
