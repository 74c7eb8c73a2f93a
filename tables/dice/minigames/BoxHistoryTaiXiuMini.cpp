// The Tai Xiu game detail box: its layout, the bet lists read as checked records, the rows with
// their times, the own rows in green and the columns' totals.
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WNodeCutted.h"
#include "kit/WSupport.h"
#include "overlay/BoxHuInGame.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniGameWindow.h"

namespace {

// Shows one finished game as two bet lists side by side in a single scroll view. showHistory
// empties the old rows, sets the game number, dice and blinking side, reads both texts into
// records, and then adds a row part for each record while summing the totals. addRow measures
// downwards from m_height, so the height has to be set before the first row is added. The close
// button calls the bound callback and then clears the rows.
constexpr int kTai = 0;
constexpr int kXiu = 1;
constexpr float kTotalsY = 38;
const engine::Color3 kYellow(255, 221, 0);
const engine::Color3 kGreen(40, 230, 60);
const engine::Color3 kWhite(255, 255, 255);

// Where each side's parts stand in a row: background, time, name, first and second amount, and
// the anchor of the time and name (Tai left-aligned, Xiu right-aligned).
struct SideColumns {
    float background;
    float time;
    float name;
    float first;
    float second;
    float anchor;
};
// Indexed by kTai and kXiu. The first amounts stand nearest the middle, at 268 and 345, and the
// second amounts further out, at 189 and 425.
constexpr SideColumns kColumns[2] = {{164, 25, 68, 268, 189, 0.0f}, {447, 586, 545, 345, 425, 1.0f}};

uint64_t readField(const std::string& field) {
    // The lower bound of 0 keeps the cast to unsigned from turning a negative number into a huge
    // one.
    return static_cast<uint64_t>(BoxHuInGame::readClamped(field, 0, std::numeric_limits<int64_t>::max()));
}

// The formatter takes 32 bits, so a larger amount is capped first: 5,000,000,000 goes in as
// 4,294,967,295, where a bare cast would give 705,032,704.
std::string shortMoney(uint64_t amount) {
    return WSupport::convertMoneyAndAddText(
        static_cast<unsigned int>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max())));
}

}  // namespace

std::vector<BoxHistoryTaiXiuMini::Record> BoxHistoryTaiXiuMini::readRecords(const std::string& text) {
    std::vector<Record> records;
    for (const std::string& entry : BoxHuInGame::split(text, ';')) {
        const std::vector<std::string> fields = BoxHuInGame::split(entry, ',');
        // The four fields are read by index below, so a shorter entry has to be dropped here.
        // Fields after the fourth are ignored.
        if (fields.size() < 4)
            continue;
        Record record;
        record.name = fields[0];
        record.first = readField(fields[1]);
        record.second = readField(fields[2]);
        record.seconds = readField(fields[3]);
        records.push_back(std::move(record));
    }
    return records;
}

std::string BoxHistoryTaiXiuMini::itos(int n) {
    // Sixteen characters hold the longest int, eleven with its sign, and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string BoxHistoryTaiXiuMini::timeText(uint64_t seconds) {
    // Taking off whole hours first leaves at most 3599, so the casts to int lose nothing even for
    // the largest count.
    const uint64_t withinHour = seconds % 3600;
    return itos(static_cast<int>(withinHour / 60)) + ":" + itos(static_cast<int>(withinHour % 60));
}

// The constructor leaves the child pointers null and initBox fills them, so a box has to come from
// here before showHistory can use it.
BoxHistoryTaiXiuMini* BoxHistoryTaiXiuMini::create() {
    BoxHistoryTaiXiuMini* box = engine::makeNode<BoxHistoryTaiXiuMini>();
    box->initBox();
    return box;
}

void BoxHistoryTaiXiuMini::initBox() {
    WButtonSprite::init("img_taixiumini_history_bg.png", "img_taixiumini_history_bg.png");
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size box = getContentSize();

    m_close = MiniGameWindow::centred(WButtonSprite::create("btn_close_box-changeavatar.png", ""));
    m_close->setEffect(2, 1.0f);
    m_close->setPosition(box.width - m_close->getContentSize().width / 2 - 6, 388);
    m_close->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        // Without a callback a tap only plays the sound, and the rows stay as they are.
        if (!m_funcClose)
            return;
        // The callback must leave this box alive, since its rows are cleared afterwards.
        m_funcClose();
        clearRows();
    });
    addChild(m_close, 2);

    const char* const pictures[2] = {"img_mini_tai.png", "img_mini_xiu.png"};
    const float pictureX[2] = {146, 485};
    for (int side : {kTai, kXiu}) {
        m_sides[side] = MiniGameWindow::centred(WSprite::create(pictures[side]));
        m_sides[side]->setScale(0.7f);
        m_sides[side]->setPosition(pictureX[side], 340);
        addChild(m_sides[side]);
    }

    m_gameNumber = MiniGameWindow::makeLabel("font.fnt", "#122345", 0.4f);
    m_gameNumber->setColor(kYellow);
    m_gameNumber->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_gameNumber->setPosition(17, 357);
    addChild(m_gameNumber);

    // The three dice start on face 1; showHistory changes or hides them for each game.
    for (float x : {270.0f, 305.0f, 340.0f}) {
        WSprite* die = MiniGameWindow::centred(WSprite::create("img_sicbo_mat1.png"));
        die->setPosition(x, 340);
        addChild(die);
        m_dice.push_back(die);
    }

    // The cutting rectangle has the same size as the scroll view inside it, so the two have to be
    // changed together.
    WNodeCutted* clip = WNodeCutted::create(engine::Rect(0, 0, kListWidth, kListHeight));
    clip->setPosition(0, 70);
    addChild(clip);
    m_list = engine::ScrollView::create(engine::Size(kListWidth, kListHeight));
    m_list->setDirection(engine::ScrollView::Direction::Vertical);
    m_list->setBounceable(false);
    m_list->setContentSize(engine::Size(kListWidth, kListHeight));
    clip->addChild(m_list);

    // The positions follow the order of the Total enum, which is also the index into m_totals.
    const float totalX[4] = {265, 190, 345, 425};
    for (int i = 0; i < 4; ++i) {
        m_totals[i] = MiniGameWindow::makeLabel("font.fnt", "0", 0.3f);
        m_totals[i]->setColor(kYellow);
        m_totals[i]->setPosition(totalX[i], kTotalsY);
        addChild(m_totals[i]);
    }
}

// m_rows holds plain pointers to the nodes removed here, so the vectors are emptied in the same
// step and rows() cannot hand out a removed node.
void BoxHistoryTaiXiuMini::clearRows() {
    m_list->getContainer()->removeAllChildren();
    m_rows[kTai].clear();
    m_rows[kXiu].clear();
}

BoxHistoryTaiXiuMini::RowPart BoxHistoryTaiXiuMini::addRow(int side, int index, const Record& record) {
    const SideColumns& at = kColumns[side];
    // Rows run down from the top of the content: with a height of 217 the first three are centred
    // at 206, 183 and 160. Both sides use the same index, so their parts line up.
    const float y = m_height - 11 - kRowHeight * static_cast<float>(index);
    RowPart part;
    part.background = MiniGameWindow::centred(WSprite::create(
        index % 2 == 1 ? "img_taixiumini_history_bgele1.png" : "img_taixiumini_history_bgele2.png"));
    part.background->setPosition(at.background, y);
    m_list->getContainer()->addChild(part.background);
    auto label = [&](const std::string& text, float x, float anchor) {
        engine::Label* made = MiniGameWindow::makeLabel("font.fnt", text, 0.3f);
        made->setAnchorPoint(engine::Vec2(anchor, 0.5f));
        made->setPosition(x, y);
        m_list->getContainer()->addChild(made);
        return made;
    };
    part.time = label(timeText(record.seconds), at.time, at.anchor);
    part.name = label(record.name, at.name, at.anchor);
    part.first = label(shortMoney(record.first), at.first, 0.5f);
    part.second = label(shortMoney(record.second), at.second, 0.5f);
    // The player is recognised by full name alone. An empty name is ruled out first, so that it
    // does not match a player whose own name is empty.
    const bool own = !record.name.empty() && record.name == UserInfo::getInstance()->getFullName();
    for (engine::Label* made : {part.time, part.name, part.first, part.second})
        made->setColor(own ? kGreen : kWhite);
    return part;
}

void BoxHistoryTaiXiuMini::showHistory(unsigned int gameNumber, const std::string& diceText,
                                       unsigned char winningSide, const std::string& taiText,
                                       const std::string& xiuText) {
    clearRows();
    for (WSprite* side : m_sides) {
        // Blinking works by switching visibility, so stopping it may leave the picture hidden; it
        // is shown again explicitly.
        side->stopAllActions();
        side->setVisible(true);
    }
    m_gameNumber->setString("#" + std::to_string(gameNumber));

    // A die the text does not give (or gives outside 1 to 6) is hidden.
    const std::vector<std::string> dice = BoxHuInGame::split(diceText, ';');
    for (size_t k = 0; k < m_dice.size(); ++k) {
        // The bounds are one wider than a die on both sides. A value of 9 becomes 7 and is hidden,
        // where an upper bound of 6 would show it as a six.
        const int64_t value = k < dice.size() ? BoxHuInGame::readClamped(dice[k], 0, 7) : 0;
        const bool shown = value >= 1 && value <= 6;
        m_dice[k]->setVisible(shown);
        if (shown)
            m_dice[k]->setFrame(TextFormat::fill("img_sicbo_mat%d.png", static_cast<int>(value)));
    }

    // Fifteen blinks in 5 seconds make three a second, repeated until the next showHistory stops
    // them.
    m_sides[winningSide == 1 ? kXiu : kTai]->runAction(
        engine::RepeatForever::create(engine::Blink::create(5.0, 15)));

    const std::vector<Record> lists[2] = {readRecords(taiText), readRecords(xiuText)};
    const size_t rows = std::max(lists[kTai].size(), lists[kXiu].size());
    // Nine rows of 23 fit into the 217 of the view; ten need 230 and make the list scroll. The
    // longer side decides, and the content never gets smaller than the view.
    m_height = std::max(kListHeight, kRowHeight * static_cast<float>(rows));
    m_list->setContentSize(engine::Size(kListWidth, m_height));
    // The totals add the full amounts in 64 bits and are capped only when shown, so a row whose
    // text was capped still counts in full.
    uint64_t sums[4] = {0, 0, 0, 0};
    for (int side : {kTai, kXiu}) {
        for (size_t i = 0; i < lists[side].size(); ++i) {
            const Record& record = lists[side][i];
            // Each side's vector has one part for each of its own records, so the two may differ
            // in length.
            m_rows[side].push_back(addRow(side, static_cast<int>(i), record));
            sums[side == kTai ? kTaiFirst : kXiuFirst] += record.first;
            sums[side == kTai ? kTaiSecond : kXiuSecond] += record.second;
        }
    }
    for (int i = 0; i < 4; ++i)
        m_totals[i]->setString(shortMoney(sums[i]));
    // The list opens on its first rows.
    m_list->setContentOffset(m_list->minContainerOffset());
}
