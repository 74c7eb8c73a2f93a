// The main lobby: the games of the hall as buttons that open their rooms, the player's balances,
// and the buttons that lead to the other lobby screens. A plain stand-in of the full lobby.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/MpMessage.h"
#include "shell/SceneType.h"

class MainScene : public StandInScreen {
    SCREEN_CALLBACK(FuncGoRoom, void(int gameId, int level))
    SCREEN_CALLBACK(FuncLoadRoomTaiXiu, void())
    SCREEN_CALLBACK(funcSettingShow, void())
    SCREEN_CALLBACK(funcTopShow, void())
    SCREEN_CALLBACK(FuncShopShow, void())
    SCREEN_CALLBACK(FuncFriendShow, void())
    SCREEN_CALLBACK(funcMailShow, void())
    SCREEN_CALLBACK(FuncLuckyShow, void())
    SCREEN_CALLBACK(FuncEventShow, void())
    SCREEN_CALLBACK(FuncMissionShow, void())
    SCREEN_CALLBACK(FuncGoToMatch, void())
    SCREEN_CALLBACK(FuncChargeShow, void(int tab))
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))

public:
    // The games shown per row of buttons.
    static constexpr int kGamesPerRow = 4;

    static MainScene* scene();
    bool init() override;

    // Stores the game ids under the setting "LG" and shows one button per game, captioned with
    // the game's name, whose press asks for the game's rooms at level 1.
    void setListGame(const std::vector<unsigned char>& gameIds);
    void setLstStateHuOfGame(std::vector<unsigned char> states);
    void reloadEventStatus() {}
    void showEffect();
    void reloadBalanceHuInGames(const std::string& text);
    // The unread-mail badge on the mail button; none when the count is 0.
    void refreshCounterUnreadMess();
    // The free and gold balances in the top bar.
    void reloadMoney();
    void showChatHistory(const std::string& history);
    void executeChatRoomNotify(const mp::protocol::MpMessage& message);
    void reloadFullnameForFacebook();
    void updateAccountListInFile() {}

    // The game buttons in order, and the balance and badge labels (tests).
    const std::vector<WButtonSprite*>& getGameButtons() const { return m_gameButtons; }
    engine::Label* getMoneyLabel() const { return m_money; }
    engine::Label* getMailBadge() const { return m_mailBadge; }
    // The lobby chat room's history and its last line.
    engine::Label* getChatHistoryLabel() const { return m_chatHistory; }
    engine::Label* getChatLineLabel() const { return m_chatLine; }

public:
    MainScene() : StandInScreen("txt_title_main_scene") {}

private:
    void addMenu();

    std::vector<WButtonSprite*> m_gameButtons;
    std::vector<unsigned char> m_stateHu;
    engine::Label* m_money = nullptr;
    engine::Label* m_mailBadge = nullptr;
    engine::Label* m_chatHistory = nullptr;
    engine::Label* m_chatLine = nullptr;
};
