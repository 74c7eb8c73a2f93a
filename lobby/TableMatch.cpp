// The tournament table item.
#include "lobby/TableMatch.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"

namespace {
// Shows one tournament table as a title and four rows of name, place and mark. init creates the
// rows in three parallel vectors, and the other methods only rewrite them by row index, so init
// has to succeed first. loadTableInfo picks between a table still playing, which takes taps, and
// one with results, which does not. resetIconForFinalTable writes over the places and marks, so it
// belongs after the load.
constexpr const char* kPicture = "img_table_match.png";
constexpr const char* kPlaying = "img_table_match_playing.png";
constexpr const char* kWin = "img_table_match_win.png";
constexpr const char* kLose = "img_table_match_lose.png";
constexpr float kTextScale = 0.35f;
// Top row first, 23 units apart; row i of each vector stands at kRowY[i].
constexpr float kRowY[TableMatch::kRows] = {86, 63, 40, 17};
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kOrange(255, 165, 0);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kMagenta(255, 0, 255);

engine::Label* label(const std::string& text) {
    engine::Label* made = engine::Label::createWithBMFont("font.fnt", text);
    made->setScale(kTextScale);
    return made;
}
}  // namespace

TableMatch* TableMatch::create() {
    return engine::makeNode<TableMatch>();
}

std::string TableMatch::_titleText(int number) const {
    return WXmlReader::getInstance()->getNodeTextByTagName("txt_table_macth_id") +
           TextFormat::fill("%d", number);
}

bool TableMatch::init() {
    if (!WSprite::init())
        return false;
    setFrame(kPicture);
    const engine::Size size = getContentSize();
    m_title = label(_titleText(1));
    m_title->setColor(kYellow);
    m_title->setPosition(size.width / 2, 110);
    addChild(m_title);
    for (float y : kRowY) {
        engine::Label* name = label("?");
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(10, y);
        addChild(name);
        engine::Label* place = label("?");
        place->setPosition(141, y);
        addChild(place);
        WSprite* mark = WSprite::create(kLose);
        mark->setPosition(size.width - 18, y);
        addChild(mark);
        m_lstName.push_back(name);
        m_lstOder.push_back(place);
        m_lstStatusImg.push_back(mark);
    }
    registerTouch();
    // A touch on the table also goes on to what lies beneath it.
    enableSwallow(false);
    // Until loadTableInfo sets a handler for a running table, a tap reports table 0 and false.
    setOnTouchFunc([this] {
        if (m_funcJoinTableToViewMatch)
            m_funcJoinTableToViewMatch(0, false);
    });
    m_takesTaps = true;
    return true;
}

// Keeps the flag and the real touch state in step, so later changes should go through here.
void TableMatch::_setTaps(bool on) {
    m_takesTaps = on;
    enableTouch(on);
}

void TableMatch::showEmpty() {
    // A handler from an earlier load stays set, but with taps off it cannot run.
    _setTaps(false);
    m_tableId = 0;
    for (int i = 0; i < kRows; ++i) {
        m_lstName[i]->setString("?");
        m_lstName[i]->setColor(kWhite);
        m_lstOder[i]->setString("?");
        m_lstStatusImg[i]->setFrame(kLose);
    }
}

void TableMatch::loadTableInfo(unsigned char index, StructTableTournamentInfo record, unsigned char mode,
                               std::string winners) {
    m_tableId = record.tableId;
    // The index counts from 0 and the title from 1. The sum is an int, so index 255 gives 256 and
    // does not wrap.
    m_title->setString(_titleText(index + 1));
    // Taps are off for every load, and only the playing branch at the end turns them on again.
    _setTaps(false);
    const std::string names[kRows] = {record.name1, record.name2, record.name3, record.name4};
    const std::string& own = UserInfo::getInstance()->getFullName();
    bool mine = false;
    for (int i = 0; i < kRows; ++i) {
        m_lstName[i]->setString(names[i]);
        // Ends the blinking that resetIconForFinalTable starts. It may stop while the name is
        // hidden, hence the setVisible after it.
        m_lstName[i]->stopAllActions();
        m_lstName[i]->setVisible(true);
        m_lstName[i]->setColor(kWhite);
        // Without the test for an empty own name, a player with no name would match every empty
        // seat and the table would count as theirs.
        if (!own.empty() && names[i] == own) {
            m_lstName[i]->setColor(kOrange);
            mine = true;
        }
    }
    // Any state but 0 means results. Outside mode 4 the rows are taken as already in order of
    // place: rows 0 and 1 get the win mark, rows 2 and 3 the lose mark.
    if (record.state != 0) {
        setFrame(kPicture);
        for (int e = 0; e < kRows; ++e) {
            m_lstOder[e]->setString(TextFormat::fill("%d", e + 1));
            // Here the marks come from the winners text and the place numbers are blanked. An
            // empty name is ruled out first, because find reports an empty string as found at 0.
            if (mode == 4) {
                // The winners text names the players who went through, without a stated
                // separator: a name inside it counts.
                const bool won = !names[e].empty() && winners.find(names[e]) != std::string::npos;
                m_lstStatusImg[e]->setFrame(won ? kWin : kLose);
                m_lstOder[e]->setString("");
            } else {
                m_lstStatusImg[e]->setFrame(e < 2 ? kWin : kLose);
            }
        }
        return;
    }
    for (int i = 0; i < kRows; ++i) {
        m_lstOder[i]->setString("?");
        m_lstStatusImg[i]->setFrame(kLose);
    }
    setFrame(kPlaying);
    _setTaps(true);
    // The id and the own-table flag are copied into the handler, since both locals are gone when
    // the tap comes.
    const uint32_t tableId = record.tableId;
    setOnTouchFunc([this, tableId, mine] {
        if (m_funcJoinTableToViewMatch)
            m_funcJoinTableToViewMatch(tableId, mine);
    });
}

// Adds two new pictures on each call, so it is meant to run once per table. Kind 1 leaves the
// title alone; other kinds set it from the index.
void TableMatch::createMatchForTable(unsigned char kind, unsigned char index) {
    const char* picture = kind == 1 ? "img_noi_chungket.png" : "img_noi_banket.png";
    const engine::Size size = getContentSize();
    WSprite* left = WSprite::create(picture);
    WSprite* right = WSprite::create(picture);
    const float c = left->getContentSize().width;
    if (kind == 1) {
        // With c = 100 the left picture's middle is at -48, so it reaches 2 units into the table,
        // while the right one starts exactly at the table's edge. The other kinds overlap by 10 on
        // both sides.
        left->setPosition(-c / 2 + 2, size.height / 2 - 30);
        right->setPosition(size.width + c / 2, size.height / 2 - 30);
    } else {
        left->setPosition(-c / 2 + 10, 14);
        right->setPosition(size.width + c / 2 - 10, 14);
        m_title->setString(_titleText(index + 1));
    }
    right->setFlippedX(true);
    // Order -1 draws the pictures behind the table, which hides the overlap.
    addChild(left, -1);
    addChild(right, -1);
}

void TableMatch::resetIconForFinalTable() {
    for (int i = 0; i < kRows; ++i) {
        // The scale goes back to full first, so that only the three icon rows end up at 0.4.
        m_lstStatusImg[i]->setScale(1.0f);
        m_lstOder[i]->setString(TextFormat::fill("%d", i + 1));
        if (i < 3) {
            m_lstStatusImg[i]->setFrame(TextFormat::fill("icon_top%d.png", i + 1));
            m_lstStatusImg[i]->setScale(0.4f);
        } else {
            m_lstStatusImg[i]->setFrame(kLose);
        }
    }
    // Replaces the orange that loadTableInfo gives the player's own name. The name blinks twice a
    // second until the next load stops it.
    m_lstName[0]->setColor(kMagenta);
    m_lstName[0]->runAction(engine::RepeatForever::create(engine::Blink::create(1.0, 2)));
}
