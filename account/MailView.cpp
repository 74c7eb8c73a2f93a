// The mail screen's row.
#include "account/MailView.h"

#include <cstdio>

#include "engine/Utf8.h"
#include "kit/WClock.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"

namespace {
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kLabelScale = 0.4f;
// The name and the title start here; the date stands centred at the row's width less this.
constexpr float kTextLeft = 100;
constexpr float kDateFromRight = 150;
constexpr float kMarkFromRight = 50;
// The name and the title end this far left of the date's centre.
constexpr float kTextRoomBeforeDate = 45;

engine::Label* label(const std::string& text, const engine::Vec2& anchor) {
    return box_parts::fontLabel(text, kLabelScale, anchor);
}

engine::Label* caption(const char* key) {
    engine::Label* made = label("", kCentre);
    WXmlReader::getInstance()->setTextOf(made, key);
    made->setColor(kYellow);
    return made;
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}
}  // namespace

MailView* MailView::createMailView(int kind) {
    auto* row = new MailView();
    // The object starts with one reference: a failed init gives it back with release, a good one
    // hands it to autorelease, so the caller has to parent the row to keep it. setInfoMaill needs
    // the labels that initMailView makes.
    if (!row->WSprite::init() || !row->init(kPicture, kPicture)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    row->setAnchorPoint(kCentre);
    row->initMailView(kind);
    return row;
}

void MailView::initMailView(int kind) {
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;

    engine::Label* first = caption(kind == kSentRow ? "txt_label_receiver_mail" : "txt_label_sender_mail");
    const engine::Size firstSize = first->getContentSize();
    // The content size is unscaled, so it is multiplied by the label scale to put the caption's
    // left edge at 0. The partner and title labels get their places in setInfoMaill, since these
    // depend on the height of their text.
    first->setPosition(firstSize.width * kLabelScale / 2, h / 2 + firstSize.height * kLabelScale / 2 + 2);
    addChild(first);
    m_partner = label("...", kLeftMiddle);
    addChild(m_partner);

    engine::Label* second = caption("txt_label_title_mail");
    const engine::Size secondSize = second->getContentSize();
    second->setPosition(secondSize.width * kLabelScale / 2, h / 2 - secondSize.height * kLabelScale / 2 - 2);
    addChild(second);
    m_title = label("...", kLeftMiddle);
    addChild(m_title);

    m_mark = WSprite::create(kUnreadMark);
    m_mark->setAnchorPoint(kCentre);
    m_mark->setPosition(w - kMarkFromRight, h / 2);
    addChild(m_mark);

    m_date = label("...", kCentre);
    m_date->setAlignment(engine::TextHAlignment::Center);
    m_date->setPosition(w - kDateFromRight, h / 2);
    addChild(m_date);
}

std::string MailView::dateText(uint32_t sentTime) {
    const std::tm at = WClock::convertIntToTime(static_cast<int>(sentTime));
    char text[64];
    // A tm_mon of 2 and a tm_year of 116 print as month 3 and year 2016. Day and month stay
    // unpadded, while hour and minute get two digits.
    std::snprintf(text, sizeof text, "%d/%d/%d \n %s:%s", at.tm_mday, at.tm_mon + 1, at.tm_year + 1900,
                  twoDigits(at.tm_hour).c_str(), twoDigits(at.tm_min).c_str());
    return text;
}

void MailView::showCut(engine::Label* label, const std::string& text, float width) {
    label->setString(text);
    const float scale = label->getScale();
    if (label->getContentSize().width * scale <= width)
        return;
    std::vector<char32_t> letters = engine::utf8::decode(text);
    while (!letters.empty()) {
        // Cuts whole code points, so a multi-byte letter is not split, and measures again after
        // each. If even the dots alone are too wide, the loop ends with "..." shown.
        letters.pop_back();
        label->setString(engine::utf8::encode(letters) + "...");
        if (label->getContentSize().width * scale <= width)
            return;
    }
}

void MailView::setInfoMaill(const StructMail& mail) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // For a row 700 wide the date's centre is at 550 and the text has to end at 505, so 405 is
    // left from x 100.
    const float room = w - kDateFromRight - kTextRoomBeforeDate - kTextLeft;
    showCut(m_partner, mail.partnerName, room);
    showCut(m_title, mail.title, room);
    m_partner->setPosition(kTextLeft, h / 2 + m_partner->getContentSize().height * kLabelScale / 2 + 2);
    m_title->setPosition(kTextLeft, h / 2 - m_title->getContentSize().height * kLabelScale / 2 - 2);
    m_date->setString(dateText(mail.sentTime));
    m_mark->setFrame(mail.readFlag != 0 ? kReadMark : kUnreadMark, true);
    // The labels may show cut text; the full record is kept here for getInfo.
    m_mail = mail;
}
