// The login screen.
#include "shell/LoginScene.h"

#include <cctype>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WTextButton.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/SavedPasswords.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kPlaceholderGrey(125, 125, 125);
const engine::Color3 kWhite(255, 255, 255);
constexpr const char* kClick = "snd_button_clicked.mp3";

// The captcha's letters in their order, each with the picture that shows it.
struct CaptchaLetter {
    const char* letter;
    const char* picture;
};
// Letter and picture must agree, since the player types what the picture shows. Letters are lower
// case because btnConfirmClicked lowers the typed text before comparing.
constexpr CaptchaLetter kCaptchaLetters[] = {
    {"a", "img_cca.png"}, {"b", "img_ccb.png"}, {"c", "img_ccc.png"}, {"f", "img_ccf.png"},
    {"g", "img_ccg.png"}, {"h", "img_cch.png"}, {"i", "img_cci.png"}, {"k", "img_cck.png"},
    {"l", "img_ccl.png"}, {"m", "img_ccm.png"}, {"n", "img_ccn.png"}, {"o", "img_cco.png"},
    {"p", "img_ccp.png"}, {"q", "img_ccq.png"}, {"r", "img_ccr.png"}, {"s", "img_ccs.png"},
    {"x", "img_ccx.png"}, {"v", "img_ccv.png"}, {"t", "img_cct.png"}, {"y", "img_ccy.png"},
    {"z", "img_ccz.png"}, {"u", "img_ccu.png"}, {"j", "img_ccj.png"}, {"w", "img_ccw.png"},
};
// Taken from the table, so a new entry joins the draw in releaseCaptcha without another change.
constexpr int kLetterCount = static_cast<int>(sizeof(kCaptchaLetters) / sizeof(kCaptchaLetters[0]));

// The panel positions: the sign-in panel on the right, the banner on the left; both leave by
// 400 points while the register controls come to the middle.
constexpr float kPanelShift = 400;
// The sign-in controls are placed relative to this centre line.
constexpr float kSignInX = 590;

// Adds the sprite to its parent and returns it, so that callers can hang icons, fields or touch
// handlers on it.
WSprite* centred(const std::string& picture, engine::Node* parent, const engine::Vec2& position, int z = 0) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// Starts with an empty text and lets the reader set it by key. The anchor decides which way the
// text grows: callers pass the left edge for "remember" and the right edge for "forget".
WTextButton* textButton(const std::string& key, engine::Node* parent, const engine::Vec2& position,
                        const engine::Vec2& anchor, std::function<void()> fn) {
    WTextButton* button = WTextButton::createWithBMFont("font.fnt", "");
    WXmlReader::getInstance()->setTextOf(button, key);
    button->setAnchorPoint(anchor);
    button->setScale(0.4f);
    button->setPosition(position);
    button->setOnTouchFunc(std::move(fn));
    parent->addChild(button);
    return button;
}

// The range starts at 0, so the remainders taken in releaseCaptcha cannot be negative and are
// valid table indexes.
int randomNumber() {
    return engine::Random::nextInt(0, 0x7fffffff);
}

}  // namespace

LoginScene* LoginScene::scene() {
    return engine::makeNode<LoginScene>();
}

// Reads through SavedPasswords because loginSuccess writes the key through it as well.
std::string LoginScene::storedPassword() {
    return SavedPasswords::read("LOGIN_PASS");
}

// A number kept in the settings wins over the configured one, which serves as the default.
std::string LoginScene::hotline() {
    return engine::Settings::instance().getString("HOTLINE", configuration::Config::getHotline());
}

// The order matters: both panels must exist before releaseCaptcha fills the letters, m_tick before
// the remembered choice is applied, and the accounts box before its rows are asked for.
bool LoginScene::init() {
    if (!WScene::init())
        return false;
    // Seeds the generator before the first captcha is drawn.
    engine::Random::seed(static_cast<uint32_t>(engine::Clock::timeOfDay().seconds));
    const engine::Size size(800, 480);
    centred("background_home.png", this, engine::Vec2(size.width / 2, size.height / 2), -1);

    WButtonSprite* hotlineButton =
        addButton(this, "img_hotlinebg.png", engine::Vec2(690, 452), "", [this] { btnHotlineClicked(); });
    m_hotlineLabel = engine::Label::createWithBMFont("font.fnt", hotline());
    m_hotlineLabel->setAnchorPoint(kCentre);
    m_hotlineLabel->setScale(0.45f);
    m_hotlineLabel->setPosition(hotlineButton->getContentSize().width / 2,
                                hotlineButton->getContentSize().height / 2);
    hotlineButton->addChild(m_hotlineLabel);

    buildSignInPanel();
    buildRegisterPanel();
    releaseCaptcha();

    const bool remember = engine::Settings::instance().getBool("LOGIN_REMEMBER", true);
    // The tick's visibility holds the remember choice while the screen is open; there is no
    // separate flag. It starts ticked when nothing is stored.
    m_tick->setVisible(remember);

    if (BoxChat* chat = TopLayer::getInstance()->getBoxChat())
        chat->setVisible(false, true);

    m_boxAccs = BoxAccsLogin::create();
    m_boxAccs->setVisible(false);
    // One screen width aside and hidden, the same state the box takes when it is closed.
    m_boxAccs->setPosition(getVisibleSize().width, 0);
    // A tapped row comes back through processLogin, which tells the three account kinds apart.
    m_boxAccs->setFuncLogin([this](std::string user, std::string password) { processLogin(user, password); });
    addChild(m_boxAccs, 3);
    engine::Settings& settings = engine::Settings::instance();
    // TAG_MAX_ACC also counts deleted slots, so a number above 0 does not prove there is something
    // to list. The loop looks for one slot with a name and opens the box then.
    const int slots = settings.getInt("TAG_MAX_ACC", 0);
    for (int slot = 1; slot <= slots; ++slot) {
        if (!settings.getString(TextFormat::fill("TAG_USER_%d", slot)).empty()) {
            m_boxAccs->setPosition(0, 0);
            m_boxAccs->setVisible(true);
            m_boxAccs->showBoxAccs();
            break;
        }
    }

    addButton(this, "img_btn_back.png", engine::Vec2(36, 444), "", [this] { btnBackClicked(); });
    // The back key comes through the hub (the overlay's boxes first), never a listener of its own.
    return true;
}

// The banner and the sign-in controls get a node of their own so that they can slide out in
// opposite directions.
void LoginScene::buildSignInPanel() {
    m_bannerPanel = engine::Node::create();
    addChild(m_bannerPanel);
    centred("img_banner_login.png", m_bannerPanel, engine::Vec2(215, 250));

    m_signInPanel = engine::Node::create();
    addChild(m_signInPanel);
    engine::Node* panel = m_signInPanel;
    engine::Settings& settings = engine::Settings::instance();
    // The tags here return in the register panel, which is how the edit handlers treat the two
    // user name fields, and the two password fields, as pairs.
    const struct {
        int tag;
        const char* icon;
        const char* hint;
        float y;
    } kFields[] = {
        {kUserNameTag, "icon_login_user.png", "txt_login_account_hint", 360},
        {kPasswordTag, "icon_login_pass.png", "txt_login_password_hint", 300},
    };
    for (const auto& field : kFields) {
        WSprite* frame = centred("img_login_singin_textbox.png", panel, engine::Vec2(kSignInX, field.y));
        const engine::Size frameSize = frame->getContentSize();
        centred(field.icon, frame, engine::Vec2(28, frameSize.height / 2));
        engine::EditBox* box = addField(frame, field.tag, kMaxLength, field.hint, "",
                                        engine::Vec2(frameSize.width / 2 + 20, frameSize.height / 2));
        // Narrower than the frame and set 20 points right of its middle, which leaves room for the
        // icon at the left. This replaces the full frame size given by addField.
        box->setContentSize(engine::Size(frameSize.width - 70, frameSize.height - 8));
        (field.tag == kUserNameTag ? m_userName : m_password) = box;
    }
    // Empty after a sign-in without the tick, because loginSuccess then clears the stored name and
    // password.
    m_userName->setText(settings.getString("LOGIN_ID"));
    // Must follow addField, which has already set the Sensitive flag on the field.
    m_password->setInputFlag(engine::EditBox::InputFlag::Password);
    m_password->setText(storedPassword());

    WSprite* rememberFrame = centred("img_rememberbg.png", panel, engine::Vec2(kSignInX - 145, 248));
    // The frame, the box in it and the text beside it share one handler, so the player need not
    // hit the small box itself.
    rememberFrame->setOnTouchFunc([this] { btnRememberPassClicked(); });
    rememberFrame->registerTouch();
    const engine::Size frameSize = rememberFrame->getContentSize();
    m_rememberButton = WButtonSprite::create("btn_checkremember.png", "");
    m_rememberButton->setAnchorPoint(kCentre);
    m_rememberButton->setPosition(frameSize.width / 2, frameSize.height / 2);
    m_rememberButton->setOnTouchFunc([this] { btnRememberPassClicked(); });
    rememberFrame->addChild(m_rememberButton);
    // A child of the button, so hiding it leaves the empty box in view.
    m_tick = centred("img_cbox_tick.png", m_rememberButton,
                     engine::Vec2(m_rememberButton->getContentSize().width / 2,
                                  m_rememberButton->getContentSize().height / 2));
    textButton("txt_login_remember", panel, engine::Vec2(kSignInX - 120, 248), engine::Vec2(0, 0.5f),
               [this] { btnRememberPassClicked(); });
    textButton("txt_login_forget", panel, engine::Vec2(kSignInX + 165, 248), engine::Vec2(1, 0.5f),
               [this] { btnForgetPassClicked(); });

    addButton(panel, "btn_login_loginscene.png", engine::Vec2(kSignInX, 190), "txt_login_login",
              [this] { btnLoginClicked(); });
    addButton(panel, "img_btn_2.png", engine::Vec2(kSignInX, 122), "txt_login_register",
              [this] { btnRegisterClicked(); });
    addButton(panel, "img_btn_loginwithgoogle.png", engine::Vec2(kSignInX - 82, 55), "", [this] {
        if (m_funcLoginGoogle)
            m_funcLoginGoogle();
    });
    addButton(panel, "btn_login_facebook.png", engine::Vec2(kSignInX + 82, 55), "", [this] {
        playEffect(kClick);
        if (m_funcLoginFacebook)
            m_funcLoginFacebook();
    });
}

// Children are laid out around x = 0, so moving this one node brings the whole panel in or out.
// Buttons at -90 and 90 therefore stand left and right of its middle.
void LoginScene::buildRegisterPanel() {
    m_registerPanel = engine::Node::create();
    m_registerPanel->setPosition(kRegisterHiddenX, 0);
    // Out of sight and out of reach until the panel comes in.
    m_registerPanel->setVisible(false);
    addChild(m_registerPanel, 1);
    engine::Node* panel = m_registerPanel;
    centred("img_login_register_title.png", panel, engine::Vec2(0, 418));
    const struct {
        int tag;
        int maxLength;
        const char* hint;
        const char* background;
        float y;
    } kFields[] = {
        {kUserNameTag, kMaxLength, "txt_login_account_hint", "img_editbox_login_long.png", 355},
        {kPasswordTag, kMaxLength, "txt_login_password_hint", "img_editbox_login_long.png", 300},
        {kRepeatTag, 20, "txt_login_register_repass_hint", "img_editbox_login_long_bot.png", 245},
    };
    // Matches kFields by position: the first row fills m_regUserName, the second m_regPassword,
    // the third m_regRepeat. A new row needs an entry in both lists and a higher loop count.
    engine::EditBox** targets[] = {&m_regUserName, &m_regPassword, &m_regRepeat};
    for (size_t i = 0; i < 3; ++i) {
        const auto& field = kFields[i];
        WSprite* frame = centred(field.background, panel, engine::Vec2(0, field.y));
        const engine::Size frameSize = frame->getContentSize();
        engine::EditBox* box = addField(frame, field.tag, field.maxLength, field.hint, "",
                                        engine::Vec2(frameSize.width / 2, frameSize.height / 2));
        box->setContentSize(engine::Size(frameSize.width - 30, frameSize.height - 8));
        *targets[i] = box;
    }
    // Set after the loop, since addField gives the fields the Sensitive flag first.
    m_regPassword->setInputFlag(engine::EditBox::InputFlag::Password);
    m_regRepeat->setInputFlag(engine::EditBox::InputFlag::Password);

    // The e-mail field is part of the panel but stays hidden: registration sends no address.
    engine::Node* mailRow = engine::Node::create();
    mailRow->setVisible(false);
    panel->addChild(mailRow);
    WSprite* mailFrame = centred("img_editbox_login_long.png", mailRow, engine::Vec2(0, 190));
    centred("icon_login_mail.png", mailFrame, engine::Vec2(28, mailFrame->getContentSize().height / 2));
    // Must exist even though its row is hidden: opening and closing the panel both clear its text
    // without a null check.
    m_regEmail = addField(
        mailFrame, kEmailTag, 50, "txt_change_info_hint_mail", "",
        engine::Vec2(mailFrame->getContentSize().width / 2 + 20, mailFrame->getContentSize().height / 2));
    m_regEmail->setInputMode(engine::EditBox::InputMode::EmailAddress);

    // The captcha takes the same height as the hidden e-mail row, so showing that row would need
    // the lower controls moved.
    buildCaptchaRow(panel, 190);
    addButton(panel, "img_btn_1.png", engine::Vec2(-90, 110), "txt_login_register_confirm",
              [this] { btnConfirmClicked(); });
    // Cancelling passes true, which puts the remembered account back in the sign-in fields.
    addButton(panel, "img_btn_3.png", engine::Vec2(90, 110), "txt_login_register_cancel",
              [this] { btnIgnoreClicked(true); });
}

void LoginScene::buildCaptchaRow(engine::Node* panel, float y) {
    WSprite* left = centred("img_editbox_login_short_left.png", panel, engine::Vec2(-95, y));
    const engine::Size leftSize = left->getContentSize();
    centred("img_boxcaptchar_bg.png", left, engine::Vec2(leftSize.width / 2, leftSize.height / 2));
    for (int i = 0; i < kCaptchaLength; ++i) {
        // Splits the width into one more part than there are letters, which keeps the gaps equal.
        // With a width of 200, four letters would stand at 40, 80, 120 and 160.
        WSprite* letter =
            centred("img_ccs.png", left,
                    engine::Vec2(leftSize.width * (i + 1) / (kCaptchaLength + 1), leftSize.height / 2), 1);
        letter->setTag(i);
        // The order in this list is the reading order from left to right, and releaseCaptcha
        // builds the answer in that order.
        m_captchaLetters.push_back(letter);
    }
    WSprite* right = centred("img_editbox_login_short_right.png", panel, engine::Vec2(95, y));
    const engine::Size rightSize = right->getContentSize();
    // The field takes no more characters than the captcha shows.
    m_captcha = addField(right, kCaptchaTag, kCaptchaLength, "txt_login_enter_captcha", "",
                         engine::Vec2(rightSize.width / 2, rightSize.height / 2));
    m_captcha->setContentSize(engine::Size(rightSize.width - 20, rightSize.height - 8));
    m_captcha->setInputMode(engine::EditBox::InputMode::SingleLine);
    WButtonSprite* refresh =
        addButton(panel, "img_recaptcha.png", engine::Vec2(205, y), "", [this] { releaseCaptcha(); });
    refresh->setScale(0.7f);
}

// Makes a field with the common look and attaches it to its parent. Callers shrink it and change
// its flag or input mode afterwards.
engine::EditBox* LoginScene::addField(engine::Node* parent, int tag, int maxLength,
                                      const std::string& placeholderKey, const std::string& background,
                                      const engine::Vec2& position) {
    // An empty background name passes a null picture, as the field then lies on a frame sprite
    // that is already drawn.
    engine::EditBox* field = background.empty()
                                 ? engine::EditBox::create(parent->getContentSize(), nullptr)
                                 : engine::EditBox::create(parent->getContentSize(), background);
    // The edit handlers below tell fields apart by this tag alone.
    field->setTag(tag);
    field->setPosition(position);
    field->setFont("fonts/arial.ttf", 18);
    field->setPlaceholderFont("fonts/arial.ttf", 18);
    field->setFontColor(kWhite);
    field->setPlaceHolder(WXmlReader::getInstance()->getNodeTextByTagName(placeholderKey));
    field->setPlaceholderFontColor(kPlaceholderGrey);
    field->setMaxLength(maxLength);
    field->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    // Text changes and the return key of the field arrive in this scene's editBoxTextChanged and
    // editBoxReturn.
    field->setDelegate(this);
    parent->addChild(field);
    return field;
}

// A picture that already carries its words or sign is passed with an empty text key and gets no
// label.
WButtonSprite* LoginScene::addButton(engine::Node* parent, const std::string& picture,
                                     const engine::Vec2& position, const std::string& textKey, Callback fn) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->setPosition(position);
    button->setOnTouchFunc(std::move(fn));
    if (!textKey.empty()) {
        _setTextForButton(button, WXmlReader::getInstance()->getNodeTextByTagName(textKey));
        // Relies on _setTextForButton having just added its label as the last child. Another child
        // added in between would make this cast wrong.
        static_cast<engine::Label*>(button->getChildren().back())->setTextKey(textKey);
    }
    parent->addChild(button);
    return button;
}

// Adds a label without removing older children, unlike the method of similar name in the accounts
// box, so it is meant for one call per button.
void LoginScene::_setTextForButton(engine::Node* node, const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", text);
    label->setAnchorPoint(kCentre);
    label->setScale(0.4f);
    label->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
    node->addChild(label);
}

// --- Panels ---

bool LoginScene::isRegisterPanelShowing() const {
    // An exact comparison: while the panel is still sliding it does not count as showing.
    return m_registerPanel->getPositionX() == kRegisterShownX;
}

bool LoginScene::isRememberTicked() const {
    return m_tick->isVisible();
}

// Guards the slides. Register, cancel, sign-in and confirm test the flag and ignore taps until the
// delay is over; the remaining buttons do not.
void LoginScene::lockControls() {
    m_controlsEnabled = false;
    scheduleOnce(
        "unlock controls", [this](float) { m_controlsEnabled = true; }, kChangeSeconds);
}

void LoginScene::btnRegisterClicked() {
    if (!m_controlsEnabled)
        return;
    playEffect(kClick);
    // Starts the form empty, including what editBoxTextChanged copied from the sign-in fields.
    for (engine::EditBox* field : {m_regUserName, m_regPassword, m_regRepeat, m_regEmail, m_captcha})
        field->setText("");
    releaseCaptcha();
    lockControls();
    // A relative move, so running it twice would push a panel 400 points too far. The lock taken
    // above keeps a second tap out.
    const auto slide = [](float dx) {
        return engine::Ease::create(engine::MoveBy::create(0.3, engine::Vec2(dx, 0)),
                                    engine::Easing::ElasticOut);
    };
    // Moves the controls from 590 to 990, past the right edge of the 800-point layout.
    m_signInPanel->runAction(slide(kPanelShift));
    m_bannerPanel->runAction(slide(-kPanelShift));
    // Must be visible before it moves, because it was hidden when built and is hidden again after
    // closing.
    m_registerPanel->setVisible(true);
    m_registerPanel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kChangeSeconds),
         engine::MoveTo::create(0.2, engine::Vec2(kRegisterShownX, m_registerPanel->getPositionY()))}));
}

// Mirrors btnRegisterClicked: the register panel leaves first, and the other two wait before they
// return. While the controls are locked it does nothing, whoever calls it.
void LoginScene::btnIgnoreClicked(bool restoreSaved) {
    if (!m_controlsEnabled)
        return;
    playEffect(kClick);
    // After a registration this is skipped, so the new account's name and password stay in the
    // sign-in fields.
    if (restoreSaved) {
        const bool ticked = isRememberTicked();
        m_userName->setText(ticked ? engine::Settings::instance().getString("LOGIN_ID") : "");
        m_password->setText(ticked ? storedPassword() : "");
    }
    // The register panel's name and password are left alone here, since autoLoginAfterRegister
    // still reads them.
    m_regRepeat->setText("");
    m_regEmail->setText("");
    lockControls();
    const auto slideBack = [](float dx) {
        return engine::Sequence::create(
            {engine::DelayTime::create(kChangeSeconds),
             engine::Ease::create(engine::MoveBy::create(0.3, engine::Vec2(dx, 0)),
                                  engine::Easing::ElasticOut)});
    };
    m_signInPanel->runAction(slideBack(-kPanelShift));
    m_bannerPanel->runAction(slideBack(kPanelShift));
    // Hiding comes as the last step of the sequence, so the panel stays in view while it slides
    // away.
    m_registerPanel->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.3, engine::Vec2(kRegisterHiddenX, m_registerPanel->getPositionY())),
         engine::Hide::create()}));
}

// --- Buttons ---

bool LoginScene::ensureNetwork() {
    // Without a network it opens the connection prompt and returns false. Callers then give up,
    // and the player has to start the action again.
    if (WHelper::getInstance()->isNetwork())
        return true;
    WHelper::getInstance()->open3G();
    return false;
}

// Also run by the return key in the password field. The lock is tested first, so a tap during a
// slide does not raise the network prompt.
void LoginScene::btnLoginClicked() {
    if (!m_controlsEnabled || !ensureNetwork())
        return;
    playEffect(kClick);
    if (m_funcLogin)
        m_funcLogin(m_userName->getText(), m_password->getText());
}

// Checks run from cheap to final: a name, a typed captcha, the right captcha. Neither the form of
// the name nor the equality of the two passwords is tested here; the callback gets both passwords.
void LoginScene::btnConfirmClicked() {
    if (!m_controlsEnabled)
        return;
    playEffect(kClick);
    if (m_regUserName->getText().empty())
        return;
    // The captcha is checked here, before anything is sent.
    std::string typed = m_captcha->getText();
    // Lets "ABK" match the answer "abk". The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Nothing was guessed, so the same letters stay on screen.
    if (typed.empty()) {
        TopLayer::getInstance()->notificationInClient(102, nullptr, nullptr);
        return;
    }
    // A wrong answer costs the captcha: the field is emptied and new letters are drawn before the
    // message appears.
    if (typed != m_captchaAnswer) {
        m_captcha->setText("");
        releaseCaptcha();
        TopLayer::getInstance()->notificationInClient(103, nullptr, nullptr);
        return;
    }
    // The last member, the e-mail, goes out empty.
    if (m_funcRegister)
        m_funcRegister({m_regUserName->getText(), m_regPassword->getText(), m_regRepeat->getText(), ""});
}

void LoginScene::btnRememberPassClicked() {
    playEffect(kClick);
    // Changes the picture alone. The choice reaches the settings in loginSuccess, so a tick
    // without a sign-in is not kept.
    m_tick->setVisible(!m_tick->isVisible());
}

// The dialog asks for the text and hands it to the callback; nothing is checked here.
void LoginScene::btnForgetPassClicked() {
    playEffect(kClick);
    // The dialog's second button (a hotline call) has nothing to do here.
    TopLayer::getInstance()->forgetPassword(
        [this](std::string text) {
            if (m_funcForgetPass)
                m_funcForgetPass(std::move(text));
        },
        [] {});
}

void LoginScene::btnHotlineClicked() {
    playEffect(kClick);
    // Read once and copied into the callback, which runs after this method has returned, so the
    // number called is the number shown.
    const std::string number = hotline();
    TopLayer* top = TopLayer::getInstance();
    // The notice has to open first: the calls after it replace the message in the dialog it has
    // just filled.
    top->notificationInClient(
        258,
        [number] {
            // A desktop cannot call: its platform puts the number on the clipboard instead.
            if (WHelper::getInstance()->callToHotline(number))
                ToastLayer::getInstance()->push_back(TextFormat::fill(
                    WXmlReader::getInstance()->getNodeTextByTagName("txt_hotline_copied"), number));
        },
        nullptr);
    // The question names the number it is about.
    top->getBoxDialog()->setMessenger(
        TextFormat::fill(WXmlReader::getInstance()->getNodeTextByTagName("txt_call_hotline_number"), number),
        engine::Color3(255, 255, 255));
    top->getBoxDialog()->getMessageLabel()->setTextKey("txt_call_hotline_number");
}

void LoginScene::btnBackClicked() {
    playEffect(kClick);
    // The game ends in the confirm callback; declining has no action of its own.
    TopLayer::getInstance()->notificationInClient(
        257, [] { engine::Stage::instance().end(); }, nullptr);
}

void LoginScene::onKeyBack() {
    // What is on top closes by its own road; only the bare screen asks whether to close the game.
    if (isRegisterPanelShowing()) {
        // The same as the cancel button, including its lock: a key press during the lock is
        // ignored.
        btnIgnoreClicked(true);
    } else if (m_boxAccs && m_boxAccs->isVisibleWithAncestors()) {
        // Asks about the ancestors too, so a box inside a hidden parent does not take the key.
        m_boxAccs->btnCloseClicked();
    } else {
        btnBackClicked();
    }
}

// --- Edit fields ---

void LoginScene::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    // Copies the text to the field of the same tag in the other panel, so a name typed before
    // opening or after a registration is at hand on both sides. Repeat, captcha and e-mail have no
    // counterpart and are left alone.
    if (box->getTag() == kUserNameTag) {
        m_userName->setText(text);
        m_regUserName->setText(text);
    } else if (box->getTag() == kPasswordTag) {
        m_password->setText(text);
        m_regPassword->setText(text);
    }
}

// Leads the player through the form by the return key. Since both panels use the same tags, the
// visible panel decides where the name and password fields lead.
void LoginScene::editBoxReturn(engine::EditBox* box) {
    switch (box->getTag()) {
        case kUserNameTag:
            (isRegisterPanelShowing() ? m_regPassword : m_password)->openKeyboard();
            break;
        case kPasswordTag:
            if (isRegisterPanelShowing())
                m_regRepeat->openKeyboard();
            else
                btnLoginClicked();
            break;
        case kRepeatTag:
        case kCaptchaTag:
        case kEmailTag:
            // These fields belong to the register panel, so return submits it, with the checks of
            // the confirm button.
            btnConfirmClicked();
            break;
        default:
            break;
    }
}

// --- Captcha ---

void LoginScene::releaseCaptcha() {
    // Cleared first, as the loop appends; leftover letters would make the answer longer than the
    // picture.
    m_captchaAnswer.clear();
    for (WSprite* sprite : m_captchaLetters) {
        // With 24 letters, a draw of 26 gives index 2, the letter "c" with img_ccc.png.
        const CaptchaLetter& letter = kCaptchaLetters[randomNumber() % kLetterCount];
        sprite->setFrame(letter.picture);
        // Tilts by -50 to 49 degrees: a draw of 130 gives 30 - 50 = -20.
        sprite->setRotation(static_cast<float>(randomNumber() % 100 - 50));
        m_captchaAnswer += letter.letter;
    }
}

// --- Sign-in ---

void LoginScene::processLogin(std::string userName, std::string password) {
    if (userName.empty() && password.empty()) {
        if (m_funcLoginFacebook)
            m_funcLoginFacebook();
    } else if (userName == "x" && password == "x") {
        if (m_funcLoginGoogle)
            m_funcLoginGoogle();
    } else {
        if (m_funcLogin)
            m_funcLogin(userName, password);
        // loginSuccess stores the account from these two fields, so they must show the one picked
        // in the box and not what stood there before.
        m_userName->setText(userName);
        m_password->setText(password);
    }
}

// Signs in without a tap. A Facebook session goes first and skips the name and network checks,
// which apply to the stored name and password.
void LoginScene::autologin() {
    if (UserInfo::getInstance()->getLoginFacebook()) {
        playEffect(kClick);
        if (m_funcLoginFacebook)
            m_funcLoginFacebook();
        return;
    }
    if (m_userName->getText().empty() || !ensureNetwork())
        return;
    playEffect(kClick);
    if (m_funcLogin)
        m_funcLogin(m_userName->getText(), m_password->getText());
}

// Uses the account just registered, still held by the register fields. They are copied over first,
// because loginSuccess saves from the sign-in fields.
void LoginScene::autoLoginAfterRegister() {
    if (m_regUserName->getText().empty() || !ensureNetwork())
        return;
    m_userName->setText(m_regUserName->getText());
    m_password->setText(m_regPassword->getText());
    playEffect(kClick);
    if (m_funcLogin)
        m_funcLogin(m_regUserName->getText(), m_regPassword->getText());
}

// Closes the panel without restoring the remembered account, which would overwrite the new one.
void LoginScene::registerSuccess() {
    btnIgnoreClicked(false);
}

// Saves in two parts: first the remembered account, then, if it is not listed yet, a new slot for
// the accounts box. The early returns below skip the second part alone.
void LoginScene::loginSuccess() {
    engine::Settings& settings = engine::Settings::instance();
    UserInfo* user = UserInfo::getInstance();
    const bool ticked = isRememberTicked();
    // Without the tick, empty texts replace what an earlier sign-in left behind.
    settings.setString("LOGIN_ID", ticked ? m_userName->getText() : "");
    SavedPasswords::write("LOGIN_PASS", ticked ? m_password->getText() : "");
    settings.setBool("LOGIN_REMEMBER", ticked);

    // 0 means that this sign-in added no slot; it is reset here because several paths below return
    // early.
    m_appendedSlot = 0;
    const int slots = settings.getInt("TAG_MAX_ACC", 0);
    for (int slot = 1; slot <= slots; ++slot) {
        const std::string name = settings.getString(TextFormat::fill("TAG_USER_%d", slot));
        const int kind = settings.getInt(TextFormat::fill("TAG_USER_TYPE_%d", slot), BoxAccsLogin::kOwn);
        // Own accounts are matched by user name and social ones by e-mail, so equal texts of
        // different sorts are not mixed up. Deleted slots have kind 0 and match neither test.
        if (kind == BoxAccsLogin::kOwn && name == user->getUserName())
            return;
        // The empty e-mail is ruled out first, since it would equal the name of an empty slot.
        if ((kind == BoxAccsLogin::kFacebook || kind == BoxAccsLogin::kGoogle) && !user->getEmail().empty() &&
            user->getEmail() == name)
            return;
    }
    if (!ticked)
        return;
    // The name stored here must be the same one the scan above compares, or the account would be
    // added again at the next sign-in.
    const bool social = user->getLoginFacebook() || user->getLoginGoogle();
    const std::string name = social ? user->getEmail() : user->getUserName();
    // A social account without an e-mail address has no name to list it by: an empty slot
    // would only be skipped by the box.
    if (name.empty())
        return;
    // New accounts go to the end and emptied slots are not reused: with a count of 3 and slot 2
    // deleted, the next one is slot 4.
    const int slot = slots + 1;
    settings.setInt("TAG_MAX_ACC", slot);
    settings.setString(TextFormat::fill("TAG_USER_%d", slot), name);
    // The social kinds store no password, as a tap on their row starts the provider's sign-in
    // instead.
    int kind = BoxAccsLogin::kOwn;
    if (user->getLoginFacebook())
        kind = BoxAccsLogin::kFacebook;
    else if (user->getLoginGoogle())
        kind = BoxAccsLogin::kGoogle;
    else
        SavedPasswords::write(TextFormat::fill("TAG_PASS_%d", slot), m_password->getText());
    settings.setInt(TextFormat::fill("TAG_USER_TYPE_%d", slot), kind);
    // Set once the slot's name and kind are stored, so a number other than 0 refers to a filled
    // slot.
    m_appendedSlot = slot;
}
