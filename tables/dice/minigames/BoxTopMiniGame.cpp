// The mini games' top list: its layout and the two list forms.
#include "tables/dice/minigames/BoxTopMiniGame.h"

#include <algorithm>
#include <climits>

#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxHuInGame.h"
#include "tables/dice/minigames/MiniGameWindow.h"

namespace {

// Shows a server list in a fixed grid of labels that initBox makes once, hidden, and each new list
// refills. showTop and showTopTaiXiu choose the background and header, split the text at '!' into
// records, and give fill a function that turns a field into its shown text. fill clears the grid,
// splits each record at '|' and handles the first two columns itself, so that function sees only
// columns 2 to 4.
constexpr float kColumnX[BoxTopMiniGame::kColumns] = {20, 150, 280, 403.5f, 530.9f};
constexpr float kTopRowY = 335;
constexpr float kRowStep = 34;

std::string textOf(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::string amountText(const std::string& field) {
    // The formatter takes 32 bits, so the field is held to that range; a negative amount is shown
    // as 0.
    return WSupport::convertMoneyAndAddDot(
        static_cast<unsigned int>(BoxHuInGame::readClamped(field, 0, UINT32_MAX)));
}

// The result level as the Poker list shows it.
std::string pokerLevel(const std::string& field) {
    const int64_t level = BoxHuInGame::readClamped(field, INT_MIN, INT_MAX);
    // The text keys are numbered one above the levels, so level 6 reads txt_maubinh_group7. A
    // level outside 6 to 8 gets the jackpot text.
    if (level >= 6 && level <= 8)
        return textOf(TextFormat::fill("txt_maubinh_group%d", static_cast<int>(level + 1)));
    return textOf("txt_minigame_no_hu");
}

// The same for Ba Cay; a level without a text of its own shows none.
std::string baCayLevel(const std::string& field) {
    const int64_t level = BoxHuInGame::readClamped(field, INT_MIN, INT_MAX);
    if (level == 4 || level == 6)
        return textOf(TextFormat::fill("txt_minigame_bacay_rs%d", static_cast<int>(level)));
    if (level == 7)
        return textOf("txt_minigame_no_hu");
    return "";
}

}  // namespace

BoxTopMiniGame* BoxTopMiniGame::create() {
    BoxTopMiniGame* box = engine::makeNode<BoxTopMiniGame>();
    box->initBox();
    return box;
}

void BoxTopMiniGame::initBox() {
    WButtonSprite::init("spr_box_top_minigame.png", "spr_box_top_minigame.png");
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size box = getContentSize();

    m_close = MiniGameWindow::centred(WButtonSprite::create("btn_close_box-changeavatar.png", ""));
    m_close->setEffect(2, 1.0f);
    const engine::Size close = m_close->getContentSize();
    m_close->setPosition(box.width - close.width / 2 - 6, box.height - close.height / 2 - 3);
    // Closing is left to the callback; the labels keep their texts until the next list.
    m_close->setOnTouchFunc([this] {
        WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
        if (m_funcClose)
            m_funcClose();
    });
    addChild(m_close);

    m_header = WSprite::create("img_btntoprubmini.png");
    m_header->setAnchorPoint(engine::Vec2(0, 1));
    m_header->setPosition(8, box.height - 5);
    addChild(m_header);

    // getLabel indexes this grid without a check, so it has its full size from the start. Rows go
    // down from 335 in steps of 34, which puts the tenth at 29.
    m_labels.assign(kRows, std::vector<engine::Label*>(kColumns, nullptr));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            engine::Label* label = MiniGameWindow::makeLabel("font.fnt", "content", 0.4f);
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(kColumnX[c], kTopRowY - kRowStep * r);
            label->setVisible(false);
            addChild(label);
            m_labels[r][c] = label;
        }
    }
}

std::vector<std::string> BoxTopMiniGame::split(const std::string& text, char separator) {
    return BoxHuInGame::split(text, separator);
}

void BoxTopMiniGame::fill(const std::vector<std::string>& records,
                          const std::function<std::string(int, const std::string&)>& field) {
    for (const std::vector<engine::Label*>& row : m_labels) {
        for (engine::Label* label : row) {
            // A column a record leaves out shows nothing of an earlier list.
            label->setString("");
            label->setVisible(false);
        }
    }
    // The grid holds ten records of five fields; further ones are left out.
    for (size_t r = 0; r < records.size() && r < static_cast<size_t>(kRows); ++r) {
        // A record with fewer than five fields leaves the rest of its row hidden.
        const std::vector<std::string> fields = split(records[r], '|');
        for (size_t c = 0; c < fields.size() && c < static_cast<size_t>(kColumns); ++c) {
            engine::Label* label = m_labels[r][c];
            const int column = static_cast<int>(c);
            // The first column is a time stamp and the second is shown as it came; both list forms
            // share this.
            if (column == 0)
                label->setString(BoxHuInGame::stampText(fields[c]));
            else if (column == 1)
                label->setString(fields[c]);
            else
                label->setString(field(column, fields[c]));
            label->setVisible(true);
        }
    }
}

void BoxTopMiniGame::showTop(const std::string& list, unsigned char currency, unsigned char gameId) {
    // One box serves both list forms, so each sets its own background again in case the other was
    // shown last.
    setFrame("spr_box_top_minigame.png", "spr_box_top_minigame.png", true);
    // Currency 0 has its own header; any other value gets the second one.
    m_header->setFrame(currency == 0 ? "img_btntopxumini.png" : "img_btntoprubmini.png");
    std::vector<std::string> records = split(list, '!');
    // Turning the order round before fill cuts the list also decides which records are kept: of
    // twelve, the top row shows the twelfth, and the first two are left out.
    std::reverse(records.begin(), records.end());
    // Columns 2 and 3 are amounts. Column 4 is the result level, whose meaning depends on the
    // game.
    fill(records, [gameId](int column, const std::string& text) {
        if (column < 4)
            return amountText(text);
        return gameId == MINI_POKER ? pokerLevel(text) : baCayLevel(text);
    });
}

void BoxTopMiniGame::showTopTaiXiu(const std::string& list, unsigned char currency) {
    setFrame("spr_box_top_minigame_taixiu.png", "spr_box_top_minigame_taixiu.png", true);
    m_header->setFrame(currency == 0 ? "img_btntopxumini.png" : "img_btntoprubmini.png");
    // The order is kept here, so of a longer list the first ten records are shown. The last column
    // goes through unchanged.
    fill(split(list, '!'), [](int column, const std::string& text) {
        if (column == 2)
            return amountText(text);
        // The comparison is with the text, not a number: only exactly "0" is Tai, and an empty
        // field counts as Xiu.
        if (column == 3)
            return textOf(text == "0" ? "txt_taixiu_tai" : "txt_taixiu_xiu");
        return text;
    });
}
