// The hub's sign-in road: the sign-in, the registration and the social sign-ins, the sign-in
// reply that fills the player state, rejoins a running table or opens the main screen, the
// forgotten password, the register reply, and the full-name and phone prompts with the profile
// change they send.
#include <utility>

#include "account/PlayerInfoScene.h"
#include "engine/Log.h"
#include "engine/PlatformHost.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/FieldRules.h"
#include "shell/LoginScene.h"
#include "shell/SignInRequests.h"
#include "shell/SignInSecret.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

namespace {

// Table ids from the first up name floating mini games' tables, those from the second up plain
// game tables, and the ones below tournament tables.
constexpr uint32_t kFirstMiniGameTable = 50000000;
constexpr uint32_t kFirstGameTable = 1000000;
// The first number asks for a plain game table, the second for a tournament table. While an update
// is waiting, rejoinFromSignIn uses the first for every table.
constexpr unsigned int kRejoinRequest = 30;
constexpr unsigned int kRejoinTournamentRequest = 527;
constexpr unsigned int kForgotRequest = 6;
constexpr unsigned int kChangeInfoRequest = 8;

// The text starts empty and stays so when getString writes nothing. Callers rely on that and take
// an empty full name, phone or hotline as not given.
std::string textOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    std::string text;
    message.getString(tag, text);
    return text;
}

// The cast narrows to the type the caller names, without a range check: as uint8_t, 300 becomes
// 44. Choose a type wide enough for the field.
template <class T>
T numberOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    return static_cast<T>(message.getInt(tag));
}

// Hides the dialog only while it is in its waiting state, so that a notice or prompt the user has
// yet to answer is not closed by a late reply.
void hideWaiting() {
    if (TopLayer::getInstance()->getBoxDialog()->isEnableProcess())
        TopLayer::getInstance()->dialogHidden(-1);
}

// Gives null for no screen, another screen's tag or a failed cast, so callers need a single test
// before using the result.
LoginScene* loginScreen(engine::Node* screen) {
    return screen && screen->getTag() == kSceneLogin ? dynamic_cast<LoginScene*>(screen) : nullptr;
}

}  // namespace

// --- Validators ---

bool BaseScene::checkUserNameValid(const std::string& text) {
    return FieldRules::checkUserNameValid(text);
}
bool BaseScene::isNumber(const std::string& text, bool allowPlus) {
    return FieldRules::isNumber(text, allowPlus);
}
bool BaseScene::isValidEmailAddress(const std::string& text) {
    return FieldRules::isValidEmailAddress(text);
}
bool BaseScene::isValidDateOfBirth(const std::string& text) {
    // Unlike the other validators this one involves the hub's state: it passes m_pendingBirthday
    // to the rule, and progressChangePlayerInfo sends that member. For a typed birthday the check
    // therefore has to come before the request is built.
    return FieldRules::isValidDateOfBirth(text, FieldRules::currentLocalYear(), m_pendingBirthday);
}
bool BaseScene::checkPasswordEasy(const std::string& text) {
    return FieldRules::checkPasswordEasy(text);
}
bool BaseScene::isCharacter(const std::string& text) {
    return FieldRules::isCharacter(text);
}
std::string BaseScene::itos(int number) {
    return FieldRules::itos(number);
}

void BaseScene::needUpdate(const std::string& url) {
    // Only a web address goes to the platform's page opener; anything else is the server's text.
    if (WHelper::isWebAddress(url)) {
        WHelper::getInstance()->openFanpage(url);
        return;
    }
    TopLayer::getInstance()->notificationInClient(SignInRequests::kOwnTextCode, url, nullptr, nullptr);
}

// --- Sign-in ---

void BaseScene::startSignIn() {
    // A new sign-in keeps no earlier password: a social one has none.
    sign_in_secret::forget();
    // The game and the social ids belong to the previous account; clearing them keeps them from
    // being carried into this one.
    UserInfo* user = UserInfo::getInstance();
    user->setGameId(-1);
    user->setFacebookId("");
    user->setGoogleId("");
    // Zero stands for no appended slot. Without this reset, progressUpdateFullName could write the
    // new account's data into the slot of an earlier sign-in.
    m_appendedSlot = 0;
}

// Signs in with name and password. The earlier sign-in's state is cleared before the input is
// checked, so even a refused name or an empty password leaves the old secret and ids forgotten.
void BaseScene::progressLogin(std::string userName, const std::string& password) {
    startSignIn();
    TopLayer* top = TopLayer::getInstance();
    // At least six characters are needed: "abcde" is refused with message 2, "abcdef" goes on.
    if (userName.size() <= 5) {
        top->notificationInClient(2, nullptr, nullptr);
        return;
    }
    if (password.empty()) {
        top->notificationInClient(4, nullptr, nullptr);
        return;
    }
    if (!SignInRequests::checkSigningKey())
        return;
    top->showProcess();
    UserInfo::getInstance()->setLoginFacebook(false);
    // What is kept is the digest, while the request is built from the password as typed. This has
    // to follow startSignIn, which would otherwise wipe the value again.
    sign_in_secret::keep(WEncrypt::Md5::md5(password));
    std::unique_ptr<Message> request = SignInRequests::login(userName, password);
    MpClientManager::getInstance()->connect(configuration::Config::getHostIp(),
                                            configuration::Config::getHostPort(), true);
    // After release() the pointer no longer belongs to this function, so the request must not be
    // used or deleted here once it is sent.
    sendRequest(request.release(), true);
    // With both flags off, fillPlayerFromSignIn stores no social id from the reply, and
    // progressUpdateFullName leaves the saved account slots alone.
    UserInfo::getInstance()->setLoginFacebook(false);
    UserInfo::getInstance()->setLoginGoogle(false);
}

// Returns true only when the request has been sent. False means that a check or the signing key
// stopped it, and nothing was sent or put on wait.
bool BaseScene::progressRegister(StructRegisterInfo info) {
    TopLayer* top = TopLayer::getInstance();
    // The first failing row gives the message, so order matters. An empty password also has fewer
    // than six characters, yet it is reported as missing (4) and not as too short (3) because that
    // row comes first. Together the rows allow names of 6 to 30 characters and passwords of 6 to
    // 20.
    const struct {
        bool fails;
        int code;
    } kChecks[] = {
        {info.userName.size() <= 5, 2},
        {info.userName.size() > 30, 10},
        {!checkUserNameValid(info.userName), 23},
        {info.password.empty() || info.rePassword.empty(), 4},
        {info.password.size() <= 5, 3},
        {info.password.size() > 20, 11},
        {info.password != info.rePassword, 5},
        {WSupport::isSpecialCharacterInString(info.password, true, ""), 67},
    };
    for (const auto& check : kChecks) {
        if (check.fails) {
            top->notificationInClient(check.code, nullptr, nullptr);
            return false;
        }
    }
    if (!SignInRequests::checkSigningKey())
        return false;
    top->showProcess();
    std::unique_ptr<Message> request = SignInRequests::registration(info);
    MpClientManager::getInstance()->connect(configuration::Config::getHostIp(),
                                            configuration::Config::getHostPort(), true);
    sendRequest(request.release(), true);
    return true;
}

void BaseScene::progressWithFacebook() {
    startSocialSignIn(true);
}

void BaseScene::progressWithGoogle() {
    startSocialSignIn(false);
}

// Starts the platform's own sign-in and returns; the request to the server is sent later, by
// continueSocialSignIn, when the platform answers.
void BaseScene::startSocialSignIn(bool facebook) {
    startSignIn();
    const char* method = facebook ? "loginFacebook" : "loginGoogle";
    // The platform's own answer tells whether it offers the sign-in at all (the desktop does not).
    if (!engine::PlatformHost::instance().callStatic(WHelper::kClassPath, method, "()V", {})) {
        ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(
            facebook ? "txt_login_facebook_unavailable" : "txt_login_google_unavailable"));
        return;
    }
    WHelper* helper = WHelper::getInstance();
    // The continuations use no state of this hub: a hub made later may receive the answer.
    if (facebook) {
        helper->setFuncFacebook([](std::string token, std::string id, std::string name, std::string email) {
            continueSocialSignIn(SignInRequests::kLoginWithFacebook, token, id, name, email);
        });
    } else {
        // Google's answer brings the id before the token, Facebook's the token before the id. All
        // four values are plain strings, so a swap would compile; each lambda puts them in the
        // order continueSocialSignIn expects.
        helper->setFuncGoogle([](std::string id, std::string token, std::string name, std::string email) {
            continueSocialSignIn(SignInRequests::kLoginWithGoogle, token, id, name, email);
        });
    }
    // Exactly one of the flags is set. They are read when the server replies, to decide which
    // social id tag 93 fills.
    UserInfo::getInstance()->setLoginFacebook(facebook);
    UserInfo::getInstance()->setLoginGoogle(!facebook);
}

void BaseScene::continueSocialSignIn(unsigned int type, const std::string& token,
                                     const std::string& accountId, const std::string& fullName,
                                     const std::string& email) {
    // Without a token or an account id there is nothing to sign in with, so the attempt ends
    // quietly, before any waiting display or connection.
    if (token.empty() || accountId.empty())
        return;
    if (!SignInRequests::checkSigningKey())
        return;
    TopLayer* top = TopLayer::getInstance();
    top->resetTimeCounter();
    top->showProcess();
    // The account id stands in as user name until the sign-in reply overwrites it with the name
    // under tag 4.
    UserInfo::getInstance()->setUserName(accountId);
    std::unique_ptr<Message> request = SignInRequests::social(type, token, accountId, fullName, email);
    MpClientManager* manager = MpClientManager::getInstance();
    manager->connect(configuration::Config::getHostIp(), configuration::Config::getHostPort(), true);
    // Sent through the manager and not through sendRequest, since this function is called without
    // a hub object.
    manager->sendMessage(request.release(), true);
}

// --- The sign-in reply ---

void BaseScene::executeLoginWithFacebook(const Message& message) {
    // Both replies are handled alike; the sign-in flags in UserInfo tell the social case apart.
    executeLogin(message);
}

// Handles the reply by its code: 0 goes on to the table or the main screen, 4 offers only the
// update, 5 offers the update or going on, and the rest show the server's text. A reply that
// arrives away from the sign-in screen is ignored.
void BaseScene::executeLogin(const Message& message) {
    if (!m_currentScene || m_currentScene->getTag() != kSceneLogin)
        return;
    // Comes before the branches because both the rejoin and the main screen's prompts read the
    // player's data back from UserInfo.
    fillPlayerFromSignIn(message);
    const uint32_t code = numberOf<uint32_t>(message, 1);
    // These are copies because the dialog callbacks below capture them by value and may run after
    // the message is gone.
    const std::string text = textOf(message, 2);
    const std::string fullName = textOf(message, 15);
    const std::string phone = textOf(message, 25);
    const uint32_t tableId = numberOf<uint32_t>(message, 32);
    TopLayer* top = TopLayer::getInstance();
    if (code == 0) {
        m_mailCheckPending = true;
        if (LoginScene* login = loginScreen(m_currentScene)) {
            login->loginSuccess();
            // The slot is read after loginSuccess and kept in the hub, because
            // progressUpdateFullName needs it once the sign-in screen has been replaced.
            m_appendedSlot = login->getAppendedSlot();
        }
        // A nonzero table id means the player is still seated somewhere; the table is rejoined and
        // the main screen is not opened from here.
        if (tableId != 0) {
            rejoinFromSignIn(message, tableId, true);
            return;
        }
        // The screen is looked up afresh after loginSuccess, so the main screen opens only if the
        // sign-in screen is still the current one.
        if (loginScreen(m_currentScene))
            openMainAfterSignIn(fullName, phone, true);
        return;
    }
    if (code == 4) {
        top->notificationFromServer(
            4, [this, text] { needUpdate(text); }, nullptr, nullptr);
        return;
    }
    if (code == 5) {
        m_mailCheckPending = true;
        // A running table goes before the update dialog: it is rejoined at once and the dialog is
        // not shown.
        if (tableId != 0) {
            rejoinFromSignIn(message, tableId, false);
            return;
        }
        top->notificationFromServer(
            5, [this, text] { needUpdate(text); },
            [this, fullName, phone] {
                // Looked up when the callback runs, not captured earlier, because the current
                // screen can change while the dialog is open.
                if (LoginScene* login = loginScreen(m_currentScene)) {
                    login->loginSuccess();
                    m_appendedSlot = login->getAppendedSlot();
                }
                openMainAfterSignIn(fullName, phone, false);
            },
            nullptr);
        return;
    }
    top->notificationFromServer(static_cast<int>(code), text, nullptr, nullptr, nullptr);
}

void BaseScene::fillPlayerFromSignIn(const Message& message) {
    UserInfo* user = UserInfo::getInstance();
    std::string token;
    // The token is replaced only if the reply carries one. The text fields below are overwritten
    // in any case, with an empty text when the reply has none.
    if (message.getString(0, token))
        user->setTokenId(token);
    user->setUserName(textOf(message, 4));
    user->setLevel(numberOf<uint16_t>(message, 21));
    user->setAvatar(numberOf<uint8_t>(message, 19));
    user->setBalanceFree(numberOf<uint32_t>(message, 18));
    user->setBalanceGold(numberOf<uint32_t>(message, 80));
    user->setFullName(textOf(message, 15));
    user->setGender(numberOf<uint8_t>(message, 20));
    user->setEmail(textOf(message, 17));
    user->setPhoneNumber(textOf(message, 25));
    user->setBirthday(numberOf<uint32_t>(message, 16));
    user->setVipExp(numberOf<int>(message, 87));
    user->setVipLevel(numberOf<int>(message, 88));
    // Tag 93 holds the id of whichever service was used, so the flags set before the request
    // decide where it goes. For a password sign-in it is not stored.
    if (user->getLoginFacebook())
        user->setFacebookId(textOf(message, 93));
    else if (user->getLoginGoogle())
        user->setGoogleId(textOf(message, 93));
    user->setEventStatus(numberOf<int>(message, 103));
    user->setTypeSwapGame(numberOf<uint8_t>(message, 54));
    user->setRewardStatus(numberOf<uint8_t>(message, 108));
    user->setPurcharseStatus(numberOf<uint8_t>(message, 112));
    user->setGiftCodeStatus(numberOf<uint8_t>(message, 111));
    user->setRechacInGameStatus(numberOf<uint8_t>(message, 120));
    user->setGiftCounter(numberOf<uint32_t>(message, 86));
    user->setTournamentState(numberOf<uint8_t>(message, 164));
    user->setXsBalancePerScore(numberOf<uint32_t>(message, 174));
    user->setXoSoState(numberOf<uint8_t>(message, 180));
    const std::string hotline = textOf(message, 183);
    // An empty hotline leaves the saved one in place.
    if (!hotline.empty())
        engine::Settings::instance().setString("HOTLINE", hotline);
    // The player list is replaced by this one entry. It is filled from UserInfo, so it has to come
    // after the setters above.
    StructTaLaPlayer me;
    me.avatarId = user->getAvatar();
    me.facebookId = user->getFacebookId();
    me.fullName = user->getFullName();
    me.userName = user->getUserName();
    user->setLstPlayer({me});
}

// Stores the table's data and asks to sit down again. byTableKind is true after a plain sign-in
// (code 0) and false when an optional update is waiting (code 5).
void BaseScene::rejoinFromSignIn(const Message& message, uint32_t tableId, bool byTableKind) {
    UserInfo* user = UserInfo::getInstance();
    user->setRoomId(numberOf<int>(message, 12));
    user->setGameId(numberOf<int>(message, 27));
    user->setGameIp(textOf(message, 13));
    user->setGamePort(textOf(message, 14));
    user->setRoomLevel(numberOf<int>(message, 28));
    user->setTableID(static_cast<int>(tableId));
    MpClientManager* manager = MpClientManager::getInstance();
    if (!byTableKind) {
        // An update is waiting: the table is asked for again on the connection as it is.
        auto* request = new Message(kRejoinRequest);
        request->addString(0, user->getTokenId());
        request->addUInt32(32, tableId);
        manager->sendMessage(request, true);
        return;
    }
    // The table may be on another server, so the connection is switched to the address just stored
    // before the join request goes out.
    manager->connect(user->getGameIp(), user->getGamePort(), false);
    // The id alone picks the road: 50000123 is joined as a mini game, 1000000 to 49999999 send
    // request 30, and 999999 or less sends 527.
    if (tableId >= kFirstMiniGameTable) {
        progressJoinTableForMiniGame(50, tableId);
    } else {
        auto* request = new Message(tableId >= kFirstGameTable ? kRejoinRequest : kRejoinTournamentRequest);
        request->addString(0, user->getTokenId());
        request->addUInt32(32, tableId);
        manager->sendMessage(request, true);
    }
    if (MiniHomeIcon* icon = TopLayer::getInstance()->getMiniHomeIcon())
        icon->setVisible(true);
}

// Opens the main screen and then asks for whatever the account lacks. updateAccounts is true after
// a plain sign-in and false when the player went on past an optional update.
void BaseScene::openMainAfterSignIn(const std::string& fullName, const std::string& phone,
                                    bool updateAccounts) {
    UserInfo* user = UserInfo::getInstance();
    if (fullName.empty() || phone.empty())
        user->setHasBackToLogin(false);
    // The scene is replaced first, so that the cast below looks at the new current scene and the
    // prompts come up after the change.
    replaceScene(kSceneMain, 0, "");
    if (updateAccounts) {
        if (auto* main = dynamic_cast<MainScene*>(m_currentScene))
            main->updateAccountListInFile();
    }
    TopLayer* top = TopLayer::getInstance();
    // Tests the name in UserInfo, while the steps below test the values from the reply. After an
    // optional update the name prompt ends the function; otherwise the account still goes through
    // the phone step.
    if (user->getFullName().empty()) {
        top->insertFullName([this](std::string name) { progressUpdateFullName(std::move(name)); });
        if (!updateAccounts)
            return;
    }
    // The phone is asked for only when the reply had a name but no phone. With both missing, the
    // name prompt is already up and no second one is put over it.
    if (!phone.empty())
        hideWaiting();
    else if (!fullName.empty())
        top->insertPhoneNumber([this](std::string number) { progressChangePhoneNumber(std::move(number)); });
    else
        hideWaiting();
}

// --- Forgotten password and registration replies ---

void BaseScene::progressForgotPasswords(std::string userName) {
    // The same six-character minimum as at sign-in. No waiting display is started here, so the
    // reply has none to take down.
    if (userName.size() <= 5) {
        TopLayer::getInstance()->notificationInClient(2, nullptr, nullptr);
        return;
    }
    auto* request = new Message(kForgotRequest);
    request->addString(4, userName);
    sendRequest(request, true);
}

// Shows its result on whatever screen is current, unlike the register reply, which counts only on
// the sign-in screen.
void BaseScene::executeForgotPasswords(const Message& message) {
    const uint32_t code = numberOf<uint32_t>(message, 1);
    TopLayer* top = TopLayer::getInstance();
    if (code == 0)
        top->notificationInClient(7, nullptr, nullptr);
    else
        top->notificationFromServer(static_cast<int>(code), textOf(message, 2), nullptr, nullptr, nullptr);
}

void BaseScene::executeRegister(const Message& message) {
    if (!m_currentScene || m_currentScene->getTag() != kSceneLogin)
        return;
    const uint32_t code = numberOf<uint32_t>(message, 1);
    TopLayer* top = TopLayer::getInstance();
    // registrationDone runs from the notice's callback and not right away, so the user sees the
    // confirmation first.
    if (code == 0)
        top->notificationFromServer(
            0, [this] { registrationDone(); }, nullptr, nullptr);
    else
        top->notificationFromServer(static_cast<int>(code), textOf(message, 2), nullptr, nullptr, nullptr);
}

void BaseScene::reLogin() {
    if (LoginScene* login = loginScreen(m_currentScene))
        login->autologin();
}

// --- Full name, phone and profile ---

void BaseScene::progressChangePlayerInfo(std::vector<std::string> fields, bool fromProfile) {
    // The fields are, in order, full name, gender as a number, birthday, phone and email. Resizing
    // fills missing ones with empty texts, so the indexes below are valid. It must come before the
    // references are taken, since growing the vector can move its elements.
    fields.resize(5);
    const std::string& birthday = fields[2];
    const std::string& phone = fields[3];
    const std::string& email = fields[4];
    TopLayer* top = TopLayer::getInstance();
    // An empty birthday skips the check, and the request then carries m_pendingBirthday as it
    // already stands. progressChangePhoneNumber relies on this.
    if (!birthday.empty()) {
        if (!isValidDateOfBirth(birthday)) {
            top->notificationInClient(22, nullptr, nullptr);
            return;
        }
        // From now on progressChangePhoneNumber sends this date and no longer falls back on the
        // server's value.
        m_birthdaySetHere = true;
    }
    // Phone and email are optional: empty ones pass and are sent empty. A phone that is given
    // needs 10 to 13 characters, the range progressChangePhoneNumber also uses.
    if (!phone.empty() && (phone.size() < 10 || phone.size() > 13 || !isNumber(phone, true))) {
        top->notificationInClient(19, nullptr, nullptr);
        return;
    }
    if (!email.empty() && !isValidEmailAddress(email)) {
        top->notificationInClient(20, nullptr, nullptr);
        return;
    }
    const uint8_t gender = static_cast<uint8_t>(WSupport::convertStringToInt(fields[1]));
    UserInfo* user = UserInfo::getInstance();
    auto* request = new Message(kChangeInfoRequest);
    request->addString(0, user->getTokenId());
    request->addUInt8(20, gender);
    request->addUInt32(16, static_cast<uint32_t>(m_pendingBirthday));
    request->addString(25, phone);
    request->addString(17, email);
    sendRequest(request, false);
    if (fromProfile) {
        // The profile's values wait for the server's answer: a refused change leaves the player's
        // data as it was and the form as typed.
        m_pendingProfile = {true, fields[0], gender, static_cast<uint32_t>(m_pendingBirthday), phone, email};
        return;
    }
    // Outside the profile the values are stored at once, without waiting for the server's answer.
    user->setFullName(fields[0]);
    user->setGender(gender);
    user->setBirthday(static_cast<uint32_t>(m_pendingBirthday));
    user->setPhoneNumber(phone);
    user->setEmail(email);
}

void BaseScene::progressUpdateFullName(std::string name) {
    UserInfo* user = UserInfo::getInstance();
    TopLayer::getInstance()->showProcess();
    auto* request = new Message(kChangeInfoRequest);
    request->addString(0, user->getTokenId());
    request->addString(15, name);
    sendRequest(request, true);
    // Stored before the answer is known; executeChangeInfo empties the name again on a refusal
    // other than code 34.
    user->setFullName(name);
    if (!user->getLoginFacebook() && !user->getLoginGoogle())
        return;
    // Only the slot this sign-in appended belongs to the account now signed in; another
    // account's slot, or none at all, is left as it is.
    if (m_appendedSlot <= 0 || m_appendedSlot != engine::Settings::instance().getInt("TAG_MAX_ACC"))
        return;
    engine::Settings& settings = engine::Settings::instance();
    // The type is 2 for Facebook and 3 for Google. For slot 4 of a Google account, TAG_USER_TYPE_4
    // becomes 3 and TAG_USER_4 the email.
    settings.setInt(TextFormat::fill("TAG_USER_TYPE_%d", m_appendedSlot), user->getLoginFacebook() ? 2 : 3);
    settings.setString(TextFormat::fill("TAG_USER_%d", m_appendedSlot), user->getEmail());
}

void BaseScene::progressChangePhoneNumber(std::string phone) {
    TopLayer* top = TopLayer::getInstance();
    // A number that does not pass, such as "0912" with its four characters, brings up notice 19,
    // whose callback opens the prompt again. The user thus goes round until a number passes, and
    // nothing is stored or sent before that.
    if (phone.size() < 10 || phone.size() > 13 || !isNumber(phone, true)) {
        top->notificationInClient(
            19,
            [this] {
                TopLayer::getInstance()->insertPhoneNumber(
                    [this](std::string p) { progressChangePhoneNumber(p); });
            },
            nullptr);
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    user->setPhoneNumber(phone);
    // One profile change carries the number with the fields the account already has; a
    // change of the number alone before it would only repeat it.
    // The birthday goes back as the server gave it, unless this client set it itself: the
    // server's value is not a date this client can read back.
    if (!m_birthdaySetHere)
        m_pendingBirthday = static_cast<int32_t>(user->getBirthday());
    // The birthday is left empty on purpose: the date check is skipped and the m_pendingBirthday
    // chosen just above is sent. The false sends the answer down the ordinary branch of
    // executeChangeInfo.
    progressChangePlayerInfo(
        {user->getFullName(), TextFormat::fill("%d", user->getGender()), "", phone, user->getEmail()}, false);
}

void BaseScene::executeChangeInfo(const Message& message) {
    const uint32_t code = numberOf<uint32_t>(message, 1);
    TopLayer* top = TopLayer::getInstance();
    // The profile form, the name prompt and the phone prompt all send the same request type. The
    // waiting flag is what tells a profile change from the others, so it is tested first.
    if (m_pendingProfile.waiting) {
        executeProfileChange(code, textOf(message, 2));
        return;
    }
    auto* main = m_currentScene && m_currentScene->getTag() == kSceneMain
                     ? dynamic_cast<MainScene*>(m_currentScene)
                     : nullptr;
    if (code == 0) {
        hideWaiting();
        if (main) {
            main->reloadFullnameForFacebook();
            main->updateAccountListInFile();
        }
        return;
    }
    // For code 34 the name stays as entered and the main screen still reloads it; the notice's
    // callback only closes the dialog.
    if (code == 34) {
        if (main)
            main->reloadFullnameForFacebook();
        top->notificationFromServer(
            34, [] { TopLayer::getInstance()->dialogHidden(-1); }, nullptr, nullptr);
        return;
    }
    // Any other refusal takes back the name that progressUpdateFullName stored early, and the
    // notice's callback asks for a new one, which starts the same round again.
    UserInfo::getInstance()->setFullName("");
    top->notificationFromServer(
        static_cast<int>(code),
        [this] {
            TopLayer::getInstance()->insertFullName(
                [this](std::string name) { progressUpdateFullName(name); });
        },
        nullptr, nullptr);
}

void BaseScene::executeProfileChange(uint32_t code, const std::string& reason) {
    // The pending change is taken out and reset before anything else, so that the next answer is
    // not mistaken for a profile change. The reset is needed because moving from a struct does not
    // clear its plain bool.
    PendingProfile change = std::move(m_pendingProfile);
    m_pendingProfile = PendingProfile{};
    TopLayer* top = TopLayer::getInstance();
    if (code != 0) {
        // The profile request carries no full name: a refusal says the server's reason and
        // leaves UserInfo and the profile's form as they are.
        top->notificationFromServer(static_cast<int>(code), reason, nullptr, nullptr, nullptr);
        return;
    }
    hideWaiting();
    UserInfo* user = UserInfo::getInstance();
    user->setFullName(change.fullName);
    user->setGender(change.gender);
    user->setBirthday(change.birthday);
    user->setPhoneNumber(change.phone);
    user->setEmail(change.email);
    // The player's data is updated even if the user has left the profile meanwhile; only the call
    // to the form depends on it still being shown.
    if (m_currentScene && m_currentScene->getTag() == kScenePlayerInfo) {
        if (auto* profile = dynamic_cast<PlayerInfoScene*>(m_currentScene))
            profile->ChangeInfoSucess();
    }
}
