// The login screen (lobby screen 0): sign-in with a user name and password or a social account,
// the registration panel with its captcha, the forgotten password, the hotline, and the box of
// the accounts saved on this device. It never talks to the server: the hub gives it five
// callbacks bound to its request builders and calls loginSuccess() after a sign-in. It owns the
// stored keys of the remembered credentials and of the saved accounts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "shell/BoxAccsLogin.h"
#include "shell/LobbyForms.h"

class LoginScene : public WScene, public engine::EditBoxDelegate {
public:
    using Callback = std::function<void()>;
    using FuncLogin = std::function<void(std::string userName, std::string password)>;
    using FuncRegister = std::function<bool(StructRegisterInfo info)>;
    using FuncText = std::function<void(std::string text)>;

    // The tags of the edit fields; the sign-in and register panels share 1 and 2.
    static constexpr int kUserNameTag = 1;
    static constexpr int kPasswordTag = 2;
    static constexpr int kRepeatTag = 3;
    static constexpr int kCaptchaTag = 4;
    static constexpr int kEmailTag = 5;
    static constexpr int kMaxLength = 30;
    // Where the register-only controls stand: in the middle while registering, off screen else.
    static constexpr float kRegisterShownX = 400;
    static constexpr float kRegisterHiddenX = 800;
    // The panel change locks the buttons this long.
    static constexpr double kChangeSeconds = 0.4;
    static constexpr int kCaptchaLength = 4;

    static LoginScene* scene();
    bool init() override;

    // Edit-field events, by the field's tag.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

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

    // The back key (through the hub, after the overlay's boxes): the register panel goes back to
    // the sign-in panel, the saved-accounts box closes; on the bare screen the Back button's
    // question is asked.
    void onKeyBack() override;

    void btnLoginClicked();
    void btnRegisterClicked();
    void btnConfirmClicked();
    void btnIgnoreClicked(bool restoreSaved);
    void btnRememberPassClicked();
    void btnForgetPassClicked();
    void btnHotlineClicked();
    void btnBackClicked();
    // An account picked in the saved-accounts box: two empty texts stand for Facebook, "x" and
    // "x" for Google.
    void processLogin(std::string userName, std::string password);
    void autologin();
    void autoLoginAfterRegister();
    void registerSuccess();
    // Stores the remembered credentials and appends a new saved account.
    void loginSuccess();
    void releaseCaptcha();
    void _setTextForButton(engine::Node* node, const std::string& text);

    // --- State, for the hub and tests ---
    bool isRegisterPanelShowing() const;
    bool areControlsEnabled() const { return m_controlsEnabled; }
    bool isRememberTicked() const;
    const std::string& getCaptchaAnswer() const { return m_captchaAnswer; }
    // The slot that the last loginSuccess() appended; 0 when it appended none.
    int getAppendedSlot() const { return m_appendedSlot; }
    engine::EditBox* getUserNameField() const { return m_userName; }
    engine::EditBox* getPasswordField() const { return m_password; }
    engine::EditBox* getRegisterUserNameField() const { return m_regUserName; }
    engine::EditBox* getRegisterPasswordField() const { return m_regPassword; }
    engine::EditBox* getRepeatPasswordField() const { return m_regRepeat; }
    engine::EditBox* getEmailField() const { return m_regEmail; }
    engine::EditBox* getCaptchaField() const { return m_captcha; }
    BoxAccsLogin* getBoxAccs() const { return m_boxAccs; }
    engine::Node* getRegisterPanel() const { return m_registerPanel; }

    // The password texts that the sign-in fields show from the stored settings.
    static std::string storedPassword();

    // The hotline that the screen shows and dials: the stored one, else the configured one.
    static std::string hotline();

    LoginScene() = default;

private:
    void buildSignInPanel();
    void buildRegisterPanel();
    void buildCaptchaRow(engine::Node* panel, float y);
    engine::EditBox* addField(engine::Node* parent, int tag, int maxLength, const std::string& placeholderKey,
                              const std::string& background, const engine::Vec2& position);
    WButtonSprite* addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                             const std::string& textKey, Callback fn);
    // Locks the buttons for the length of a panel change.
    void lockControls();
    // Whether a network is there; without one the platform's mobile-data settings open.
    bool ensureNetwork();

    FuncLogin m_funcLogin;
    Callback m_funcLoginFacebook;
    Callback m_funcLoginGoogle;
    FuncRegister m_funcRegister;
    FuncText m_funcForgetPass;

    bool m_controlsEnabled = true;
    int m_appendedSlot = 0;
    std::string m_captchaAnswer;

    engine::Node* m_signInPanel = nullptr;
    engine::Node* m_bannerPanel = nullptr;
    engine::Node* m_registerPanel = nullptr;
    engine::EditBox* m_userName = nullptr;
    engine::EditBox* m_password = nullptr;
    engine::EditBox* m_regUserName = nullptr;
    engine::EditBox* m_regPassword = nullptr;
    engine::EditBox* m_regRepeat = nullptr;
    engine::EditBox* m_regEmail = nullptr;
    engine::EditBox* m_captcha = nullptr;
    WButtonSprite* m_rememberButton = nullptr;
    WSprite* m_tick = nullptr;
    std::vector<WSprite*> m_captchaLetters;
    engine::Label* m_hotlineLabel = nullptr;
    BoxAccsLogin* m_boxAccs = nullptr;
};
