// The jackpot popup: its two faces and the winners grid.
#include "overlay/BoxHuInGame.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>

#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"

namespace {

// Builds the jackpot popup with both faces in one node: a grid of hidden labels on a list
// background, and a rules picture at the same centre, added later so that it draws over the grid.
// showHelp() and showArchievement() switch faces by changing the tab picture and the visibility of
// the rules. The winners text is cut by split() into records and then fields, and numeric fields
// pass through readClamped() before they are formatted. These x values are the left edges of the
// grid's columns, since the labels are anchored on the left.
constexpr float kColumnX[BoxHuInGame::kColumns] = {20, 150, 280, 415.3f, 546.62f};

template <class T>
T* centred(T* node) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

}  // namespace

// Expects lo <= 0 <= hi, with hi - lo far below the int64_t limit. Held to 0..4294967295, " 42abc"
// reads as 42, "-5" as 0 and "5000000000" as 4294967295. A field without a leading number gives 0.
int64_t BoxHuInGame::readClamped(const std::string& field, int64_t lo, int64_t hi) {
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    if (i >= field.size() || !std::isdigit(static_cast<unsigned char>(field[i])))
        return 0;
    int64_t value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        value = value * 10 + (field[i] - '0');
        // With lo <= 0 <= hi, a value beyond the width of the range lies outside it with either
        // sign, so the digits left unread cannot change the result. For 32-bit bounds the value
        // peaks below 43 billion.
        if (value > hi - lo)  // far enough out to clamp; stops the growth before it can wrap
            break;
    }
    value = negative ? -value : value;
    return value < lo ? lo : value > hi ? hi : value;
}

std::string BoxHuInGame::stampText(const std::string& field) {
    // Held to 32 bits, so an overlong number becomes the nearest end of that range. A field that
    // is not a number reads as 0 and shows the start of 1970 in local time.
    const std::time_t seconds = static_cast<std::time_t>(readClamped(field, INT32_MIN, INT32_MAX));
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_mon counts from 0, hence the + 1.
    return TextFormat::fill("  %02d/%02d  -  %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_hour,
                            local.tm_min);
}

// initBox() must run before the box is handed out: until then the picture pointers are null and
// the label grid is empty, and the show functions use both without a check.
BoxHuInGame* BoxHuInGame::create() {
    BoxHuInGame* box = engine::makeNode<BoxHuInGame>();
    box->initBox();
    return box;
}

void BoxHuInGame::initBox() {
    WButtonSprite::init("box_huingame_bg.png", "box_huingame_bg.png");
    // Placed by its centre, as the overlay places its popups.
    centred(this);
    const engine::Size box = getContentSize();

    m_close = centred(WButtonSprite::create("btn_close_box-changeavatar.png", ""));
    m_close->setEffect(2, 1.0f);
    const engine::Size close = m_close->getContentSize();
    m_close->setPosition(box.width - close.width / 2 - 6, box.height - close.height / 2 - 3);
    m_close->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        // Read at the moment of the touch, so setFuncClose() may be called or changed at any time
        // after create().
        if (m_funcClose)
            m_funcClose();
    });
    addChild(m_close);

    m_tab = centred(WSprite::create("btn_archievement_huingame.png"));
    m_tab->setPosition(m_tab->getContentSize().width / 2 + 20, box.height - 86);
    addChild(m_tab);

    m_listBackground = centred(WSprite::create("img_archievement_huingame_bg.png"));
    m_listBackground->setPosition(box.width / 2, m_listBackground->getContentSize().height / 2 + 35);
    addChild(m_listBackground);

    m_rules = centred(WSprite::create("img_thele_game_9.png"));
    m_rules->setPosition(m_listBackground->getPosition());
    m_rules->setVisible(false);
    addChild(m_rules);

    m_labels.assign(kRows, std::vector<engine::Label*>(kColumns, nullptr));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            engine::Label* label = engine::Label::createWithBMFont("font.fnt", "content");
            // Falls back to a plain label when the bitmap font gives none, so the grid has no null
            // entry from a failed font.
            if (!label) {
                label = engine::Label::create();
                label->setString("content");
            }
            label->setVisible(false);
            label->setScale(0.35f);
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            // Rows go down from 268 in steps of 28, which puts the tenth at 268 - 252 = 16.
            label->setPosition(kColumnX[c], 268 - 28.0f * r);
            m_listBackground->addChild(label);
            m_labels[r][c] = label;
        }
    }
}

// The id is part of the picture's name, so a game needs a picture with its number. The sprite is
// anchored at its centre and stays centred on the list whatever the picture's size.
void BoxHuInGame::showHelp(unsigned char game) {
    m_tab->setFrame("btn_help_huingame.png");
    m_rules->setFrame(TextFormat::fill("img_thele_game_%d.png", static_cast<int>(game)));
    m_rules->setVisible(true);
}

void BoxHuInGame::showArchievement(const std::string& list) {
    m_tab->setFrame("btn_archievement_huingame.png");
    m_rules->setVisible(false);
    const std::vector<std::string> records = split(list, '!');
    // The newest record comes last in the text and fills the first row; the grid has room for
    // the newest ten and five fields each.
    for (size_t k = 0; k < records.size() && k < static_cast<size_t>(kRows); ++k) {
        // Reads the records from the back: of three, row 0 takes index 2 and row 2 takes index 0.
        const std::vector<std::string> fields = split(records[records.size() - 1 - k], '|');
        for (size_t c = 0; c < fields.size() && c < static_cast<size_t>(kColumns); ++c) {
            engine::Label* label = m_labels[k][c];
            // Column 0 is a time stamp, column 1 is shown as it came, and the rest are amounts.
            // Clamping the amounts to the unsigned 32-bit range first keeps the cast from
            // wrapping.
            if (c == 0)
                label->setString(stampText(fields[c]));
            else if (c == 1)
                label->setString(fields[c]);
            else
                label->setString(WSupport::convertMoneyAndAddDot(
                    static_cast<unsigned int>(readClamped(fields[c], 0, UINT32_MAX))));
            label->setVisible(true);
        }
    }
}

// An empty piece between two separators is kept, so later fields stay in their columns: "a||b"
// gives "a", "" and "b". An empty text gives no pieces.
std::vector<std::string> BoxHuInGame::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
