// The profile screen's stand-in.
#include "account/PlayerInfoScene.h"

#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

PlayerInfoScene* PlayerInfoScene::scene(std::string userName) {
    return engine::makeNode<PlayerInfoScene>(std::move(userName));
}

bool PlayerInfoScene::init() {
    if (!StandInScreen::init())
        return false;
    addLabel(m_userName, engine::Vec2(getVisibleSize().width / 2, kContentTop - 20));
    m_vipButton =
        addKeyButton(this, "txt_info_btn_vip", engine::Vec2(getVisibleSize().width / 2, kContentTop - 90),
                     [this] { btnVipClicked(); });
    // The way to the shop until the account box carries it.
    m_shopButton = addKeyButton(this, "txt_box_info_shop_label",
                                engine::Vec2(getVisibleSize().width / 2, kContentTop - 160), [this] {
                                    if (m_FuncForBoxInfo)
                                        m_FuncForBoxInfo();
                                });
    return true;
}

void PlayerInfoScene::setFunChangePassWord() {
    note("setFunChangePassWord()");
}

void PlayerInfoScene::ChangeInfoSucess() {
    note("ChangeInfoSucess()");
}

void PlayerInfoScene::changePassSuccess() {
    note("changePassSuccess()");
}

void PlayerInfoScene::changeAvatarSuccess() {
    note("changeAvatarSuccess()");
}

void PlayerInfoScene::showBoxChooseAvatar(std::vector<StructItem> avatars) {
    note("showBoxChooseAvatar(" + std::to_string(avatars.size()) + ")");
}

void PlayerInfoScene::showAssetNode() {
    note("showAssetNode()");
}

void PlayerInfoScene::showAssetDetail(unsigned int price, unsigned int lifetime) {
    note("showAssetDetail(" + std::to_string(price) + "," + std::to_string(lifetime) + ")");
}

void PlayerInfoScene::showInfo(StructPlayerInfo info) {
    note("showInfo(" + info.userName + ")");
    m_info = std::move(info);
}

void PlayerInfoScene::btnVipClicked() {
    TopLayer::getInstance()->showBoxVip(0, UserInfo::getInstance()->getVipLevel());
}
