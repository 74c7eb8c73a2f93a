// The lottery screen's result panel: a day's prizes and date, paging from day to day with the
// results already seen kept in the settings, the placed bets of a tab, and the history page.
// Every text from the server is read with bounds: a record that does not read is skipped.
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WClock.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

namespace {
// Fills the result panel and the bet lists from text and moves the panel from day to day.
// m_dayShown ties the steps together: nextPageXoso changes it, then either shows the stored text
// for that day or asks through the callback, and updateResult or failLoadResult ends the wait.
// updateResult dates and stores what it gets under m_dayShown, so the day has to be set before a
// result arrives. Bet lists are parsed record by record and handed to createBetObject.
constexpr const char* kFont = "font.fnt";
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Vec2 kCentre(0.5f, 0.5f);
constexpr float kSpinSeconds = 1.5f;
// The tag lets the spin be stopped by name, without holding on to the action.
constexpr int kSpinTag = 7;
// The day buttons and the date stand this far below the panel's top edge.
constexpr float kDateBelowTop = 58;
// The statement server's page, and its code of the lottery bets.
constexpr const char* kStatementPath = "/statement";
constexpr const char* kLotteryStatement = "2";

// The key is the prefix followed by the day's seconds, so 86400 gives "xoso_86400". Forty
// characters hold the longest 64-bit number with room to spare. Reading and writing have to use
// the same midnight, or a stored day is not found.
std::string storedKey(int64_t day) {
    char key[40];
    std::snprintf(key, sizeof(key), XosoScene::kStoredResult, static_cast<long long>(day));
    return key;
}

bool sameDay(const std::tm& a, const std::tm& b) {
    return a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}

// midnightOf, sameDay and the date label all convert through here, so they agree on where a day
// begins.
std::tm calendarOf(int64_t seconds) {
    return WClock::convertIntToTime(static_cast<int>(seconds));
}

// A query value as its bytes, every one outside the unreserved set written as %XX.
std::string percentEncoded(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: a signed one above 0x7F would shift to a negative index
    // into kHex. A "+" is 0x2B and becomes "%2B".
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// A field of one or more digits, at most `most`.
bool readField(const std::string& field, uint64_t most, uint64_t& value) {
    if (!XosoScene::readAmount(field, value))
        return false;
    return value <= most;
}
}  // namespace

int64_t XosoScene::_now() {
    return engine::Clock::timeOfDay().seconds;
}

// Takes the time of day off the second: at 10:20:30 that is 36000 + 1200 + 30 = 37230 seconds.
int64_t XosoScene::midnightOf(int64_t seconds) {
    const std::tm day = calendarOf(seconds);
    return seconds - (day.tm_hour * 3600 + day.tm_min * 60 + day.tm_sec);
}

void XosoScene::_buildResultPanel() {
    m_resultPanel = WSprite::create("img_box_result_xoso.png");
    m_resultPanel->setAnchorPoint(engine::Vec2(1, 0));
    m_resultPanel->setPosition(795, 10);
    addChild(m_resultPanel, 1);
    const engine::Size panel = m_resultPanel->getContentSize();
    for (int i = 0; i < kPrizes; ++i) {
        engine::Label* prize = engine::Label::createWithBMFont(kFont, "123");
        prize->setScale(0.4f);
        prize->setAnchorPoint(kCentre);
        // LIST_POS counts y down from the top while the panel's own y grows upwards, hence the
        // subtraction.
        prize->setPosition(LIST_POS[i].x, panel.height - LIST_POS[i].y);
        m_resultPanel->addChild(prize, 1);
        m_prizeLabels[static_cast<size_t>(i)] = prize;
    }
    m_dateLabel = engine::Label::createWithBMFont(kFont, "01/01/2016");
    m_dateLabel->setScale(0.5f);
    m_dateLabel->setAnchorPoint(kCentre);
    m_dateLabel->setPosition(panel.width / 2, panel.height - kDateBelowTop);
    m_resultPanel->addChild(m_dateLabel, 1);

    const int steps[2] = {-1, 1};
    for (size_t i = 0; i < 2; ++i) {
        WButtonSprite* day = WButtonSprite::create("img_btn_next_date.png", "");
        day->setEffect(2, 1.0f);
        day->setAnchorPoint(kCentre);
        const float half = day->getContentSize().width / 2;
        day->setPosition(i == 0 ? half + 12 : panel.width - half - 12, panel.height - kDateBelowTop);
        if (i == 0)
            day->setFlippedX(true);  // its press effect scales it, which would undo a mirroring scale
        // The step is copied into the handler, as the steps array is gone once the panel is built.
        day->setOnTouchFunc([this, step = steps[i]] { nextPageXoso(step); });
        m_resultPanel->addChild(day, 2);
        m_dayButtons[i] = day;
        WSprite* spinner = WSprite::create("img_small_loading.png");
        spinner->setAnchorPoint(kCentre);
        spinner->setPosition(day->getPosition());
        spinner->setVisible(false);
        m_resultPanel->addChild(spinner, 2);
        m_spinners[i] = spinner;
    }
}

void XosoScene::_showDayButtons(bool shown) {
    for (WButtonSprite* day : m_dayButtons)
        day->setVisible(shown);
}

void XosoScene::_stopSpinners() {
    for (WSprite* spinner : m_spinners) {
        spinner->stopActionByTag(kSpinTag);
        spinner->setVisible(false);
    }
}

// Serves both a fresh reply and a stored text from nextPageXoso, and in either case ends the
// waiting state first.
void XosoScene::updateResult(std::string result) {
    _showDayButtons(true);
    _stopSpinners();
    engine::Settings& settings = engine::Settings::instance();
    const std::string key = storedKey(m_dayShown);
    // The first text kept for a day stays; a later one is shown but does not replace it. Showing a
    // stored day therefore writes nothing.
    if (settings.getString(key).empty())
        settings.setString(key, result);
    const std::tm day = calendarOf(m_dayShown);
    // The calendar counts months from 0 and years from 1900: month 0 of year 116 shows as 01/2016.
    m_dateLabel->setString(
        TextFormat::fill("%02d/%02d/%02d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900));
    // Records end with ";": what follows the last one is no record. Records past the labels
    // are left out.
    size_t start = 0;
    for (int j = 0; j < kPrizes; ++j) {
        const size_t end = result.find(';', start);
        if (end == std::string::npos)
            break;
        const std::string record = result.substr(start, end - start);
        start = end + 1;
        engine::Label* prize = m_prizeLabels[static_cast<size_t>(j)];
        prize->setString(record);
        const size_t letters = prize->getStringLength();
        // The last two characters are yellow: in "12345" these are the 4 and the 5. Adding 2 to i,
        // not taking 2 from the unsigned length, keeps records of one or no characters from
        // wrapping.
        for (size_t i = 0; i < letters; ++i)
            prize->setLetterColor(i, i + 2 >= letters ? kYellow : kWhite);
    }
}

void XosoScene::failLoadResult() {
    _stopSpinners();
    // When today has no result, the day before is asked for instead. That day is no longer today,
    // so if it fails too, the buttons come back and no further request is made.
    if (sameDay(calendarOf(m_dayShown), calendarOf(_now()))) {
        m_dayShown -= kDaySeconds;
        if (m_funcGetResult)
            m_funcGetResult(static_cast<int>(m_dayShown));
        return;
    }
    _showDayButtons(true);
}

void XosoScene::nextPageXoso(int step) {
    m_dayShown += static_cast<int64_t>(step) * kDaySeconds;
    const std::string stored = engine::Settings::instance().getString(storedKey(m_dayShown));
    // A stored day is shown at once, without a request. Since an absent key and an empty text look
    // alike here, an empty result is asked for again.
    if (!stored.empty()) {
        updateResult(stored);
        return;
    }
    // With the buttons hidden, the day cannot be paged on while the request is out, so the reply
    // still belongs to m_dayShown.
    _showDayButtons(false);
    WSprite* spinner = m_spinners[step < 0 ? 0 : 1];
    spinner->setVisible(true);
    // An earlier spin is stopped first, so two rotations do not add up on the same sprite.
    spinner->stopActionByTag(kSpinTag);
    engine::Action* turn = engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360));
    turn->setTag(kSpinTag);
    spinner->runAction(turn);
    if (m_funcGetResult)
        m_funcGetResult(static_cast<int>(m_dayShown));
}

// --- Placed bets ---

std::vector<StructXoso> XosoScene::readBets(const std::string& text, int tab) {
    // For "07,23,1000;" the fields are 07, 23 and 1000, which give number1 7, number2 23, count 2
    // and stake 1000. The kind comes from the tab argument, not from the text.
    std::vector<StructXoso> bets;
    size_t start = 0;
    while (start < text.size()) {
        // A last record without its ";" is still read here, unlike in updateResult. Empty records,
        // as between two semicolons, are passed over without a log line.
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string record = text.substr(start, end - start);
        start = end + 1;
        if (record.empty())
            continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            const size_t comma = record.find(',', from);
            fields.push_back(
                record.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        // One to four numbers, then the money.
        bool read = fields.size() >= 2 && fields.size() <= kNumberBoxes + 1;
        StructXoso bet;
        int32_t* numbers[] = {&bet.number1, &bet.number2, &bet.number3, &bet.number4};
        for (size_t i = 0; read && i + 1 < fields.size(); ++i) {
            uint64_t number = 0;
            // Each number has to be 0 to 99. The first bad field ends the loop, and what was
            // written to the bet by then is dropped with it.
            read = readField(fields[i], 99, number);
            *numbers[i] = static_cast<int32_t>(number);
        }
        uint64_t money = 0;
        // The limit makes the later cast to 32 bits exact. A stake of 0 is refused as well.
        read = read && readField(fields.back(), UINT32_MAX, money) && money > 0;
        if (!read) {
            engine::Log::print("[xoso] a placed bet \"%s\" does not read; skipped\n", record.c_str());
            continue;
        }
        // All fields but the last are numbers, and with at least two fields the count is 1 or
        // more, so the slot does not pass for an empty one.
        bet.count = static_cast<int32_t>(fields.size() - 1);
        bet.stake = static_cast<uint32_t>(money);
        bet.kind = tab;
        bets.push_back(bet);
    }
    return bets;
}

void XosoScene::updateResultLoadBetted(std::string text) {
    // Bets fill the tab's empty rows from the left in the order of the text, and the list grows
    // only past those.
    for (const StructXoso& bet : readBets(text, m_tab))
        createBetObject(bet, m_tab);
}

// --- History ---

std::string XosoScene::historyAddress(const std::string& fullName) {
    // Base64 holds "+", "/" and "=", which a query would read otherwise ("+" as a blank).
    return configuration::Config::getStatementScheme() + "://" + configuration::Config::getStatementHost() +
           ":" + std::to_string(configuration::Config::getStatementPort()) + kStatementPath +
           "?id=" + percentEncoded(WEncrypt::Base64::base64_encode(fullName)) +
           "&act=" + percentEncoded(WEncrypt::Base64::base64_encode(kLotteryStatement));
}

// The name and the bet code travel as Base64 and are then percent-encoded: the code "2" becomes
// "Mg==" and goes out as "Mg%3D%3D".
void XosoScene::openHistory() {
    WHelper::getInstance()->openFanpage(historyAddress(UserInfo::getInstance()->getFullName()));
}
