// The settings box of the lobby and the tables: sound and vibration switches, the rules of the
// games, and the entry that depends on the place. The overlay builds it once and keeps it; until
// it is drawn it records what it is told.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxSetting : public engine::Node, public StandInJournal {
public:
    using ChangePass = std::function<void(std::string, std::string, std::string)>;

    static BoxSetting* create();

    // 0 in the lobby, 1 at a table.
    void setType(int type) { m_type = type; }
    int getType() const { return m_type; }
    // Shows a page: 0 main, 1 rules, 2 password.
    void changeNode(int page);
    int getPage() const { return m_page; }
    // On a sub-page: back to the main page; on the main page: the close callback.
    void btnCloseClicked();

    std::function<void()> getfuncReport() const { return m_funcReport; }
    void setfuncReport(std::function<void()> fn) { m_funcReport = std::move(fn); }
    ChangePass getfuncChangePass() const { return m_funcChangePass; }
    void setfuncChangePass(ChangePass fn) { m_funcChangePass = std::move(fn); }
    std::function<void()> getfuncBtnClose() const { return m_funcBtnClose; }
    void setfuncBtnClose(std::function<void()> fn) { m_funcBtnClose = std::move(fn); }
    // The mail button: the mail screen with a new mail to the operator (set by the hub).
    std::function<void()> getfuncSendMail() const { return m_funcSendMail; }
    void setfuncSendMail(std::function<void()> fn) { m_funcSendMail = std::move(fn); }
    // The password page's button at a table; the hub gives an action that does nothing.
    std::function<void()> getFuncOnChangePassClickedInGame() const { return m_funcOnChangePassClickedInGame; }
    void setFuncOnChangePassClickedInGame(std::function<void()> fn) {
        m_funcOnChangePassClickedInGame = std::move(fn);
    }
    std::function<bool()> getCheckIsHost() const { return m_checkIsHost; }
    void setCheckIsHost(std::function<bool()> fn) { m_checkIsHost = std::move(fn); }

    BoxSetting() = default;

private:
    std::function<void()> m_funcReport;
    ChangePass m_funcChangePass;
    std::function<void()> m_funcBtnClose;
    std::function<bool()> m_checkIsHost;
    std::function<void()> m_funcSendMail;
    std::function<void()> m_funcOnChangePassClickedInGame;
    int m_type = 0;
    int m_page = 0;
};
