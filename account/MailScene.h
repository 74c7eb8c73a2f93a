// The mail screen: the mailbox tabs, reading, deleting and writing mail. A stand-in with its
// title, Back and what the hub hands it.
#pragma once

#include <vector>

#include "account/BoxMail.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"

class MailScene : public StandInScreen {
    SCREEN_CALLBACK(FuncLoadMail, void(int tab, int page))
    SCREEN_CALLBACK(FuncDeleteMal, void(int mailId))
    SCREEN_CALLBACK(FuncReadMal, void(int mailId))
    SCREEN_CALLBACK(FuncSendMal, void(StructMail mail))

public:
    static MailScene* scene();
    bool init() override;

    void chooseTab(int tab, int page);
    void enableCreateMail(bool enabled);
    // The compose box, filled from the record (receiver, sender, kind).
    void showBoxMail(StructMail mail);
    void addNewMail(StructMail mail);
    void addStatusCount(int count);
    void hideDialog(engine::Node* sender, int value);

    int getTab() const { return m_tab; }
    bool isCreateMailEnabled() const { return m_createMail; }
    // The mail last put in the compose box.
    const StructMail& getBoxMail() const { return m_boxMail; }
    const std::vector<StructMail>& getMails() const { return m_mails; }
    BoxMail* getBoxMailNode() const { return m_boxMailNode; }

public:
    MailScene() : StandInScreen("txt_title_mail_scene") {}

private:
    int m_tab = 0;
    bool m_createMail = false;
    StructMail m_boxMail;
    std::vector<StructMail> m_mails;
    BoxMail* m_boxMailNode = nullptr;
};
