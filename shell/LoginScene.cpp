// The login screen's plain form.
#include "shell/LoginScene.h"

#include "kit/WXmlReader.h"

namespace {
const engine::Size kFieldSize(300, 44);
const engine::Color3 kPlaceholderGrey(125, 125, 125);
}  // namespace

LoginScene* LoginScene::scene() {
    return engine::makeNode<LoginScene>();
}

bool LoginScene::init() {
    if (!StandInScreen::init())
        return false;
    m_userName = addField(kUserNameTag, "txt_login_account_hint", 300);
    m_password = addField(kPasswordTag, "txt_login_password_hint", 240);
    m_password->setInputFlag(engine::EditBox::InputFlag::Password);
    addKeyButton(this, "txt_login_btn_login", engine::Vec2(getVisibleSize().width / 2, 160),
                 [this] { btnLoginClicked(); });
    return true;
}

engine::EditBox* LoginScene::addField(int tag, const std::string& placeholderKey, float y) {
    engine::EditBox* field = engine::EditBox::create(kFieldSize, "img_edit_box.png");
    field->setTag(tag);
    field->setPosition(getVisibleSize().width / 2, y);
    field->setFont("fonts/arial.ttf", 18);
    field->setPlaceHolder(WXmlReader::getInstance()->getNodeTextByTagName(placeholderKey));
    field->setPlaceholderFontColor(kPlaceholderGrey);
    field->setMaxLength(kMaxLength);
    addChild(field);
    return field;
}

void LoginScene::btnLoginClicked() {
    call(m_funcLogin, m_userName->getText(), m_password->getText());
}

void LoginScene::registerSuccess() {
    note("registerSuccess()");
}

void LoginScene::autoLoginAfterRegister() {
    note("autoLoginAfterRegister()");
}

void LoginScene::loginSuccess() {
    note("loginSuccess()");
}
