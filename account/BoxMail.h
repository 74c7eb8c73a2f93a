// The mail box of the mail screen: a mail to read or to write, filled from its record. Built on
// the overlay's message box without the message box's own pieces. A stand-in that shows the
// receiver and the title and keeps the record.
#pragma once

#include "engine/Label.h"
#include "mplib/Records.h"
#include "overlay/BoxDialog.h"

class BoxMail : public BoxDialog {
public:
    static BoxMail* create();
    // The node's own set-up and the box's two lines.
    bool init() override;

    // Fills the box from the record and shows it.
    void showMail(const StructMail& mail);
    const StructMail& getMail() const { return m_mail; }

    BoxMail() = default;

private:
    StructMail m_mail;
    engine::Label* m_receiver = nullptr;
    engine::Label* m_title = nullptr;
};
