// The mail screen's stand-in.
#include "account/MailScene.h"

MailScene* MailScene::scene() {
    return engine::makeNode<MailScene>();
}

bool MailScene::init() {
    if (!StandInScreen::init())
        return false;
    m_boxMailNode = BoxMail::create();
    addChild(m_boxMailNode, 2);
    return true;
}

void MailScene::chooseTab(int tab, int page) {
    note("chooseTab(" + std::to_string(tab) + "," + std::to_string(page) + ")");
    m_tab = tab;
    call(m_FuncLoadMail, tab, page);
}

void MailScene::enableCreateMail(bool enabled) {
    note(std::string("enableCreateMail(") + (enabled ? "true" : "false") + ")");
    m_createMail = enabled;
}

void MailScene::showBoxMail(StructMail mail) {
    note("showBoxMail(" + mail.receiverName + "," + mail.partnerName + "," + std::to_string(mail.originFlag) +
         ")");
    m_boxMail = std::move(mail);
    m_boxMailNode->showMail(m_boxMail);
}

void MailScene::addNewMail(StructMail mail) {
    note("addNewMail(" + std::to_string(mail.mailId) + ")");
    m_mails.push_back(std::move(mail));
}

void MailScene::addStatusCount(int count) {
    note("addStatusCount(" + std::to_string(count) + ")");
}

void MailScene::hideDialog(engine::Node*, int) {
    note("hideDialog()");
    m_boxMailNode->setVisible(false);
    chooseTab(0, 0);
}
