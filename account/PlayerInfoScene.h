// A player's profile: the player's details, items and assets, and for the signed-in player the
// profile and password changes and the VIP levels. A stand-in with its title, Back and what the
// hub hands it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StructPlayerInfo.h"

class PlayerInfoScene : public StandInScreen {
    SCREEN_CALLBACK(FuncChangePlayerInfo, void(std::vector<std::string> fields, bool fromProfile))
    SCREEN_CALLBACK(FuncChangePass,
                    void(std::string oldPassword, std::string newPassword, std::string repeated))
    SCREEN_CALLBACK(FuncLoadInventory, void(unsigned char type, std::string player))
    SCREEN_CALLBACK(FuncUseItem, void(unsigned char itemId))
    SCREEN_CALLBACK(FuncItemClicked, void(uint32_t itemId))
    SCREEN_CALLBACK(FuncForBoxInfo, void())

public:
    static PlayerInfoScene* scene(std::string userName);
    bool init() override;

    // Shows a player's profile.
    void showInfo(StructPlayerInfo info);
    // Hands the screen's change-password and related callbacks to its information box.
    void setFunChangePassWord();
    void ChangeInfoSucess();
    void changePassSuccess();
    void changeAvatarSuccess();
    void showBoxChooseAvatar(std::vector<StructItem> avatars);
    void setListAsset(std::vector<StructItem> assets) { m_assets = std::move(assets); }
    void showAssetNode();
    void showAssetDetail(unsigned int price, unsigned int lifetime);

    const std::string& getUserName() const { return m_userName; }
    const StructPlayerInfo& getInfo() const { return m_info; }
    WButtonSprite* getVipButton() const { return m_vipButton; }
    WButtonSprite* getShopButton() const { return m_shopButton; }

    explicit PlayerInfoScene(std::string userName)
        : StandInScreen("txt_title_player_info_scene"), m_userName(std::move(userName)) {}

private:
    // The VIP button: the level list of the signed-in player's level.
    void btnVipClicked();

    std::string m_userName;
    StructPlayerInfo m_info;
    std::vector<StructItem> m_assets;
    WButtonSprite* m_vipButton = nullptr;
    WButtonSprite* m_shopButton = nullptr;
};
