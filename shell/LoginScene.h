// The login screen: sign-in with a user name and password, registration, the forgotten password
// and the social sign-ins, each handed to the hub through a callback. This is the screen's plain
// form: its title, the two sign-in fields and the login button; the rest of the screen is built on
// these callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/EditBox.h"
#include "lobby/StandInScreen.h"
#include "shell/LobbyForms.h"

class LoginScene : public StandInScreen {
public:
    using FuncLogin = std::function<void(std::string userName, std::string password)>;
    using FuncRegister = std::function<bool(StructRegisterInfo info)>;
    using FuncText = std::function<void(std::string text)>;

    // The tags of the sign-in fields.
    static constexpr int kUserNameTag = 1;
    static constexpr int kPasswordTag = 2;
    static constexpr int kMaxLength = 30;

    static LoginScene* scene();
    bool init() override;

    virtual FuncLogin getFuncLogin() { return m_funcLogin; }
    virtual void setFuncLogin(FuncLogin fn) { m_funcLogin = std::move(fn); }
    virtual Callback getFuncLoginFacebook() { return m_funcLoginFacebook; }
    virtual void setFuncLoginFacebook(Callback fn) { m_funcLoginFacebook = std::move(fn); }
    virtual Callback getFuncLoginGoogle() { return m_funcLoginGoogle; }
    virtual void setFuncLoginGoogle(Callback fn) { m_funcLoginGoogle = std::move(fn); }
    virtual FuncRegister getFuncRegister() { return m_funcRegister; }
    virtual void setFuncRegister(FuncRegister fn) { m_funcRegister = std::move(fn); }
    virtual FuncText getFuncForgetPass() { return m_funcForgetPass; }
    virtual void setFuncForgetPass(FuncText fn) { m_funcForgetPass = std::move(fn); }

    // Hands the two fields to the login callback.
    void btnLoginClicked();
    void registerSuccess();
    void autoLoginAfterRegister();
    void loginSuccess();

    engine::EditBox* getUserNameField() const { return m_userName; }
    engine::EditBox* getPasswordField() const { return m_password; }

    LoginScene() : StandInScreen("txt_title_login_scene", Back::None) {}

private:
    engine::EditBox* addField(int tag, const std::string& placeholderKey, float y);

    FuncLogin m_funcLogin;
    Callback m_funcLoginFacebook;
    Callback m_funcLoginGoogle;
    FuncRegister m_funcRegister;
    FuncText m_funcForgetPass;
    engine::EditBox* m_userName = nullptr;
    engine::EditBox* m_password = nullptr;
};
