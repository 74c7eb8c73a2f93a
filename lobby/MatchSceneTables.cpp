// The tournament screen's tables views: the bracket of the last rounds, the grid of any other
// round, the tap on a table that is still being played, and the first round's ranking panel.
#include <algorithm>
#include <cmath>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "lobby/MatchScene.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
constexpr unsigned int kTopRound1 = 523;
constexpr unsigned int kJoinTable = 527;
constexpr unsigned int kWatchTable = 529;
constexpr unsigned char kRankingRound = 4;
constexpr size_t kGridColumns = 3;
// The 122 stands for a table's height and 1.1 for the spacing, giving 134.2 per row. _fillGrid
// places tables by their real height times 1.1, so both must agree or the content height no longer
// fits the rows.
constexpr float kGridRow = 122 * 1.1f;
constexpr float kRankingHeight = 351;
constexpr float kRankingWidth = 300;
constexpr float kRankingStep = 30;
constexpr size_t kRankingColumns = 3;
// One x for each ranking column; the first is the left edge of its text, the others are centres.
const float kColumnX[kRankingColumns] = {10, 188, 260};
const engine::Color3 kOrange(255, 165, 0);

// One record of the tables answer: "number;names;unused;state[;table id]".
StructTableTournamentInfo readTable(const std::string& entry) {
    // For example "5;Ann,Bob;x;1;77" gives number 5, name1 "Ann", name2 "Bob", empty name3 and
    // name4, state 1 and tableId 77. Short records are accepted because _piece yields an empty
    // text for what is absent.
    const std::vector<std::string> parts = MatchScene::split(entry, ';');
    const std::vector<std::string> names = MatchScene::split(MatchScene::_piece(parts, 1), ',');
    StructTableTournamentInfo record;
    record.number = WSupport::convertStringToInt(MatchScene::_piece(parts, 0));
    record.name1 = MatchScene::_piece(names, 0);
    record.name2 = MatchScene::_piece(names, 1);
    record.name3 = MatchScene::_piece(names, 2);
    record.name4 = MatchScene::_piece(names, 3);
    record.state = static_cast<unsigned char>(WSupport::convertStringToInt(MatchScene::_piece(parts, 3)));
    // The id is read only from a record of exactly five parts; otherwise tableId keeps its
    // default. A part without leading digits reads as 0.
    if (parts.size() == 5)
        record.tableId = static_cast<uint32_t>(std::strtoul(parts[4].c_str(), nullptr, 10));
    return record;
}
}  // namespace

std::vector<TableMatch*> MatchScene::getGridTables() const {
    std::vector<TableMatch*> tables;
    for (engine::Node* child : m_grid->getContainer()->getChildren()) {
        // The cast passes over children of other types, so the container may hold more than
        // tables.
        if (auto* table = dynamic_cast<TableMatch*>(child))
            tables.push_back(table);
    }
    return tables;
}

void MatchScene::showTables(unsigned char round, std::string text, unsigned int avatarId,
                            std::string socialId) {
    // Hidden first for every round; _fillGrid shows it again for the ranking round alone.
    m_round1Panel->setVisible(false);
    m_idle = false;
    m_winnerAvatarId = avatarId;
    m_winnerSocialId = socialId;
    m_tables.clear();
    for (const std::string& entry : split(text, '/'))
        m_tables.push_back(readTable(entry));
    // The slots below start with the latest round, while the text ends with it. For round 8,
    // "A/B/C" becomes C, B, A: C goes to the final, B to the first semi and A to the second.
    std::reverse(m_tables.begin(), m_tables.end());
    const bool bracket = round == 6 || round == 7 || round == 8 || round == 10;
    if (bracket) {
        // Every table of the bracket without a record shows "?" and takes no tap; records past
        // the bracket's seven tables are left out.
        std::vector<TableMatch*> slots;  // in the order the records fill them
        // The round sets how many slots there are: seven for 8 and 10, six for 7 and the four
        // quarters alone for 6.
        if (round == 8 || round == 10)
            slots = {m_finalTable, m_semiTables[0], m_semiTables[1]};
        else if (round == 7)
            slots = {m_semiTables[0], m_semiTables[1]};
        slots.insert(slots.end(), m_quarterTables.begin(), m_quarterTables.end());
        // All tables are emptied before any is filled, so a shorter answer leaves no names from
        // the previous one.
        for (TableMatch* table : m_quarterTables)
            table->showEmpty();
        for (TableMatch* table : m_semiTables)
            table->showEmpty();
        m_finalTable->showEmpty();
        for (size_t k = 0; k < slots.size() && k < m_tables.size(); ++k)
            _showInBracket(slots[k], k);
        // In these rounds slot 0 is the final, so record 0 is the final's record. The emptiness
        // test must come before the access to it.
        if ((round == 8 || round == 10) && !m_tables.empty() && m_tables[0].state == 1) {
            m_finalTable->resetIconForFinalTable();
            m_winnerAvatar->setAvatarId(static_cast<int>(avatarId), socialId, "");
        }
    } else {
        _fillGrid(round);
    }
    m_listPanel->runAction(_slide(engine::Vec2(-kDesignWidth, 0)));
    (bracket ? m_bracketPanel : m_roundPanel)->runAction(_slide(engine::Vec2(0, 0)));
    scheduleOnce(
        "idle", [this](float) { m_idle = true; }, kIdleSeconds);
}

void MatchScene::_showInBracket(TableMatch* table, size_t index) {
    // The index among the bracket's tables of its kind: the final 0, the semis 0 and 1, the
    // quarters 0 to 3.
    size_t shown = 0;
    // The final is in neither list, so its search fails twice and shown stays 0. In round 8,
    // record 3 lands on the first quarter table and is shown as 0; record 2 is the second semi and
    // is shown as 1.
    for (const std::vector<TableMatch*>* kind : {&m_quarterTables, &m_semiTables}) {
        auto at = std::find(kind->begin(), kind->end(), table);
        if (at != kind->end())
            shown = static_cast<size_t>(at - kind->begin());
    }
    table->loadTableInfo(static_cast<unsigned char>(shown), m_tables[index], 1, "");
}

void MatchScene::_fillGrid(unsigned char round) {
    engine::Node* content = m_grid->getContainer();
    content->removeAllChildren();
    const size_t n = m_tables.size();
    // Rounds up: 7 tables give (7 + 2) / 3 = 3 rows, and no tables give 0 rows and a content
    // height of 0.
    const size_t rows = (n + kGridColumns - 1) / kGridColumns;
    const float height = static_cast<float>(rows) * kGridRow;
    const bool ranking = round == kRankingRound;
    for (size_t index = 0; index < n; ++index) {
        const size_t g = index / kGridColumns;
        const size_t c = index % kGridColumns;
        TableMatch* table = TableMatch::create();
        table->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const float tableHeight = table->getContentSize().height;
        // The columns are centred at x = 148, 398.8 and 649.6. Since y grows upwards, rows are
        // counted down from the top: with 7 tables of height 122 the content is 402.6 high and the
        // rows sit at 341.6, 207.4 and 73.2.
        table->setPosition((static_cast<float>(c) * 2.2f + 2) * 114 - 80,
                           height - tableHeight / 2 - static_cast<float>(g) * tableHeight * 1.1f);
        content->addChild(table);
        table->loadTableInfo(static_cast<unsigned char>(index), m_tables[index], ranking ? 4 : 1,
                             ranking ? m_playerWinRound1 : std::string());
        // The lambda keeps a bare pointer to the scene, so the tables must not outlive it.
        table->setFuncJoinTableToViewMatch(
            [this](uint32_t tableId, bool join) { progressJoinTableToViewMatch(tableId, join); });
    }
    m_grid->setContentSize(engine::Size(kDesignWidth, height));
    if (ranking) {
        m_round1Panel->setVisible(true);
        // Parks the panel just outside the right edge, which _slideRound1Panel reads as closed, so
        // the next slide brings it in.
        m_round1Panel->setPosition(getVisibleSize().width + m_round1Panel->getContentSize().width / 2, 5);
    }
}

void MatchScene::_sendTableRequest(unsigned int type, uint32_t value, bool tableRequest) {
    TopLayer::getInstance()->showProcess();
    auto* message = new mp::protocol::MpMessage(type);
    if (tableRequest)
        message->addUInt8(54, 1);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    // The value travels in field 32 for a table id and in field 163 for a tournament id.
    message->addUInt32(tableRequest ? 32 : 163, value);
    MpClientManager::getInstance()->sendMessage(message, false);
}

void MatchScene::progressJoinTableToViewMatch(uint32_t tableId, bool join) {
    _sendTableRequest(join ? kJoinTable : kWatchTable, tableId, true);
}

void MatchScene::loadTopRound1(uint32_t) {
    // The flag changes only when the answer arrives, so after a request that brought none, a
    // further tap asks again. The panel does not move here on the first tap; showTopRound1 slides
    // it once the rows are ready.
    if (!m_round1Loaded) {
        _sendTableRequest(kTopRound1, m_tournamentId, false);
        return;
    }
    _slideRound1Panel();
}

void MatchScene::_slideRound1Panel() {
    const float width = getVisibleSize().width;
    const float half = m_round1Panel->getContentSize().width / 2;
    // With a visible width of 800 and a panel 300 wide, the closed centre is 950 and the open one
    // 650, so comparing with 800 tells them apart.
    const bool goesIn = m_round1Panel->getPositionX() > width;
    // A tap during the slide would judge the direction from a position in between, so touch stays
    // off until the closing callback.
    m_round1Handle->enableTouch(false);
    const engine::Vec2 to(goesIn ? width - half : width + half, m_round1Panel->getPositionY());
    // Stopping a running slide also drops its closing callback; the new sequence ends with its
    // own, which turns the handle's touch on again.
    m_round1Panel->stopAllActions();
    m_round1Panel->runAction(engine::Sequence::create(
        {engine::Ease::create(engine::MoveTo::create(kSlideSeconds, to), engine::Easing::QuarticInOut),
         engine::CallFunc::create([this, goesIn] {
             m_round1Handle->enableTouch(true);
             m_round1Handle->setFrame(goesIn ? "img_btntop_match2.png" : "img_btntop_match.png", "", true);
         })}));
}

void MatchScene::showTopRound1(std::string text) {
    m_round1Loaded = true;
    engine::Node* content = m_round1List->getContainer();
    content->removeAllChildren();
    const std::vector<std::string> rows = split(text, ';');
    // Never lower than 351, so a short list still starts at the top: 11 rows need 330 and get 351,
    // 12 rows get 360.
    const float height = std::max(kRankingHeight, kRankingStep * static_cast<float>(rows.size()));
    const std::string& own = UserInfo::getInstance()->getFullName();
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = split(rows[i], ',');
        const float y = (height - 15) - kRankingStep * static_cast<float>(i);
        // The test for an empty own name keeps a row without a name from being marked as the
        // player's.
        const bool mine = !own.empty() && MatchScene::_piece(fields, 0) == own;
        std::vector<engine::Label*> labels;
        // Fields past the three columns are left out.
        for (size_t j = 0; j < fields.size() && j < kRankingColumns; ++j) {
            engine::Label* field = engine::Label::createWithBMFont("font.fnt", fields[j]);
            field->setScale(0.4f);
            field->setAnchorPoint(j == 0 ? engine::Vec2(0, 0.5f) : engine::Vec2(0.5f, 0.5f));
            field->setPosition(kColumnX[j], y);
            labels.push_back(field);
        }
        // The place comes from the row's position in the text, counted from 1, so the rows must
        // arrive already ranked.
        engine::Label* place =
            engine::Label::createWithBMFont("font.fnt", TextFormat::fill("%d", static_cast<int>(i + 1)));
        place->setScale(0.4f);
        place->setAnchorPoint(engine::Vec2(0, 0.5f));
        place->setPosition(260, y);
        labels.push_back(place);
        // The labels were collected first so that the colour covers the player's whole row, place
        // included.
        for (engine::Label* shown : labels) {
            if (mine)
                shown->setColor(kOrange);
            content->addChild(shown);
        }
        engine::Sprite* line = engine::Sprite::create("img_underline_top_match.png");
        // Half a row step below the text, which puts the line on the border between two rows.
        line->setPosition(150, y - 15);
        content->addChild(line);
    }
    m_round1List->setContentSize(engine::Size(kRankingWidth, height));
    _slideRound1Panel();
}
