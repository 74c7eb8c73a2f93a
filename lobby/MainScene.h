// The main lobby: the strip of the hall's games that open their rooms, the player's balances,
// and the buttons that lead to the other lobby screens. A plain stand-in of the full lobby.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "lobby/IcoGame.h"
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
    static MainScene* scene();
    bool init() override;

    void reloadEventStatus() {}
    // The unread-mail badge on the mail button; none when the count is 0.
    void refreshCounterUnreadMess();
    // The free and gold balances in the top bar.
    void reloadMoney();
    void showChatHistory(const std::string& history);
    void executeChatRoomNotify(const mp::protocol::MpMessage& message);
    void reloadFullnameForFacebook();
    void updateAccountListInFile() {}

    // The balance and badge labels (tests).
    engine::Label* getMoneyLabel() const { return m_money; }
    engine::Label* getMailBadge() const { return m_mailBadge; }
    // The lobby chat room's history and its last line.
    engine::Label* getChatHistoryLabel() const { return m_chatHistory; }
    engine::Label* getChatLineLabel() const { return m_chatLine; }

public:
    MainScene() : StandInScreen("txt_title_main_scene") {}

private:
    void addMenu();

    engine::Label* m_money = nullptr;
    engine::Label* m_mailBadge = nullptr;
    engine::Label* m_chatHistory = nullptr;
    engine::Label* m_chatLine = nullptr;

    // --- The game strip, its jackpots and the Tai Xiu level chooser (MainSceneStrip.cpp) ---
public:
    // A list of games holds at most this many ids; longer ones are cut, never wrapped.
    static constexpr size_t kMaxGames = 255;
    static constexpr int kTaiXiuId = 14;
    static constexpr int kLotteryId = 55;

    // Makes the strip's two scroll views in the game area and the two arrows on the screen, then
    // builds the strip with icon mode 0; called once while the screen is built.
    void _initGameStrip(engine::Node* area);
    // Builds the strip from the stored order "LG", or the configuration's games when none is
    // stored.
    void preloadListGameInVector();
    // Stores the server's order under "LG" for the next build; the strip on screen stays.
    void setListGame(const std::vector<unsigned char>& gameIds);
    virtual std::vector<unsigned char> getLstStateHuOfGame() const { return m_LstStateHuOfGame; }
    virtual void setLstStateHuOfGame(std::vector<unsigned char> states);
    // Puts a jackpot overlay on the icon of every jackpot game.
    void showEffect();
    // Writes "id:amount|..." into the jackpot labels; a text with any bad entry changes nothing.
    void reloadBalanceHuInGames(const std::string& text);
    // Opens or closes the Tai Xiu level chooser; nothing while either view runs an action.
    void selectGaming(bool open);
    void clearAndRebuildLevel(bool fade);
    // The pieces between separators; an empty last piece is dropped.
    static std::vector<std::string> split(const std::string& text, char separator);
    // Every character a digit (an empty text too).
    static bool isNumber(const std::string& text);

    const std::vector<IcoGame*>& getListIcon() const { return m_listIcon; }
    const std::vector<engine::Label*>& getListLabelHu() const { return m_listLabelHu; }
    engine::ScrollView* getGameScrollView() const { return m_gameScrollView; }
    engine::ScrollView* getLevelScrollView() const { return m_levelScrollView; }
    // 0 closed, 1 open.
    int getChooserState() const { return m_chooserState; }
    int getSelectedGame() const { return m_selectedGame; }

private:
    // The strip order: Tai Xiu (and the lottery when it is open) right after the first game, every
    // other 14 and 55 dropped, at most kMaxGames ids.
    static std::vector<unsigned char> _orderGames(const std::vector<unsigned char>& games, bool withLottery);
    void _addGameIcon(size_t index, unsigned char gameId);
    void _onGameTapped(int gameId);
    void _addLevelButton(const char* picture, const engine::Vec2& from, const engine::Vec2& to, bool fade,
                         int roomLevel);
    void _showChildren(engine::ScrollView* view, bool visible);

    engine::ScrollView* m_gameScrollView = nullptr;
    engine::ScrollView* m_levelScrollView = nullptr;
    WSprite* m_arrowLeft = nullptr;
    WSprite* m_arrowRight = nullptr;
    std::vector<IcoGame*> m_listIcon;
    std::vector<engine::Label*> m_listLabelHu;
    std::vector<unsigned char> m_LstStateHuOfGame;
    int m_iconMode = 0;
    int m_chooserState = 0;
    int m_selectedGame = 0;
};
