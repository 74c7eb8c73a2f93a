// One row of the mail screen's inbox or sent list: who the mail is from (or to), its title, the
// date and time it was sent and a mark that says whether it was read. The row keeps the whole
// record, so that the screen can open the mail from it and show it again once it is read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class MailView : public WButtonSprite {
public:
    // The row's picture and the two read marks.
    static constexpr const char* kPicture = "view_mail_length.png";
    static constexpr const char* kUnreadMark = "status_mail0.png";
    static constexpr const char* kReadMark = "status_mail1.png";
    // The kind of a row of the sent list; any other kind is an inbox row.
    static constexpr int kSentRow = 1;

    static MailView* createMailView(int kind);
    void initMailView(int kind);
    // Shows the record and keeps it.
    void setInfoMaill(const StructMail& mail);
    StructMail getInfo() const { return m_mail; }

    // The date as the row shows it, on two lines: "5/3/2016 \n 09:07" (the server's time shifted
    // by the set time zone).
    static std::string dateText(uint32_t sentTime);

    engine::Label* getPartnerLabel() const { return m_partner; }
    engine::Label* getTitleLabel() const { return m_title; }
    engine::Label* getDateLabel() const { return m_date; }
    WSprite* getReadMark() const { return m_mark; }

    MailView() = default;

protected:
    ~MailView() override = default;

private:
    // Shows the text in the label, cut with "..." where it would reach past `width` (in the
    // row's units), so that a long name or title never runs into the date.
    static void showCut(engine::Label* label, const std::string& text, float width);

    engine::Label* m_partner = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_date = nullptr;
    WSprite* m_mark = nullptr;
    StructMail m_mail;
};
