// The lobby's home screen: a top bar with the player's avatar, level and balances, a bottom bar
// with the ways to the other lobby screens, the game area between them and the lobby chat box that
// slides in from the left. It asks the server for the jackpot amounts every 5 seconds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/BalancePanels.h"
#include "lobby/BoxChatRoomscene.h"
#include "lobby/IcoGame.h"
#include "lobby/StandInScreen.h"
#include "mplib/MpMessage.h"
#include "overlay/StandInJournal.h"
#include "shell/SceneType.h"

class MainScene : public WScene, public StandInJournal {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncGoRoom, void(int gameId, int level))
    SCREEN_CALLBACK(FuncLoadRoomTaiXiu, void())
    SCREEN_CALLBACK(funcSettingShow, void())
    SCREEN_CALLBACK(funcTopShow, void())
    SCREEN_CALLBACK(funcMailShow, void())
    SCREEN_CALLBACK(FuncShopShow, void())
    SCREEN_CALLBACK(FuncFriendShow, void())
    SCREEN_CALLBACK(FuncChargeShow, void(int tab))
    SCREEN_CALLBACK(FuncLuckyShow, void())
    SCREEN_CALLBACK(FuncEventShow, void())
    SCREEN_CALLBACK(FuncMissionShow, void())
    SCREEN_CALLBACK(FuncGoToMatch, void())
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))

public:
    // The jackpot request's period.
    static constexpr double kJackpotSeconds = 5.0;
    // Tags of the badges on the bar buttons and of the gift counter's label.
    static constexpr int kBadgeTag = 1;
    static constexpr int kBadgeLabelTag = 2;
    static constexpr int kMailBadgeTag = 10;
    static constexpr int kEventButtonTag = 999;
    // The slide of the chat box.
    static constexpr double kSlideSeconds = 1.4;
    static constexpr double kSlideDelay = 0.05;

    static MainScene* scene();
    bool init() override;

    void reloadEventStatus() {}
    // Puts the counter on the mail button's badge; none when the counter is 0 or less.
    void refreshCounterUnreadMess();
    // Shows UserInfo's coin and chip balances.
    void reloadMoney();
    // Shows `value` in the short form (K, M, B): kind 1 on the coin label, else on the chip one.
    void setMoney(int kind, unsigned int value);
    void showChatHistory(const std::string& history);
    void executeChatRoomNotify(const mp::protocol::MpMessage& message);
    void reloadFullnameForFacebook();
    void updateAccountListInFile() {}
    void update(float seconds) override;
    // Closes the Tai Xiu chooser when it is open, else asks to log out.
    void onKeyBack() override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return false; }
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}
    // The chat box's handle: slides the box in when it is closed, out when it is open, and does
    // nothing while it moves.
    void showHideBoxChat();

    // The parts of the bars and the chat box (tests and the snapshot).
    WSprite* getTopBar() const { return m_topBar; }
    WSprite* getBottomBar() const { return m_bottomBar; }
    WButtonSprite* getExitButton() const { return m_exitButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getLevelLabel() const { return m_levelLabel; }
    engine::Label* getCoinLabel() const { return m_balances.coinLabel; }
    engine::Label* getChipLabel() const { return m_balances.chipLabel; }
    WButtonSprite* getMailButton() const { return m_mailButton; }
    WButtonSprite* getShopButton() const { return m_shopButton; }
    WButtonSprite* getGiftButton() const { return m_giftButton; }
    WSprite* getEventButton() const { return m_eventButton; }
    WNodeCutted* getGameArea() const { return m_gameArea; }
    BoxChatRoomscene* getBoxChat() const { return m_boxChat; }
    // The count on the mail badge; empty without a badge.
    std::string getMailBadgeCount() const;

    MainScene() = default;

private:
    void _buildTopBar();
    void _buildBottomBar();
    WButtonSprite* _addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                              int effect, const char* captionKey, std::function<void()> action,
                              bool click = true, int z = 0);
    void _setTextForButton(engine::Node* button, const char* key);
    // Puts a "notifi_mail.png" badge with a yellow count on `button`; the count is shrunk to the
    // badge's width.
    static WSprite* _addBadge(engine::Node* button, int tag, float scale, const engine::Vec2& position,
                              const std::string& count, int labelTag, engine::Node* labelParent);
    void _sendToken(unsigned int type);
    void _click();

    WSprite* m_topBar = nullptr;
    WSprite* m_bottomBar = nullptr;
    WButtonSprite* m_exitButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    Avatar* m_avatar = nullptr;
    engine::Label* m_levelLabel = nullptr;
    BalancePanels m_balances;
    WButtonSprite* m_mailButton = nullptr;
    WButtonSprite* m_shopButton = nullptr;
    WButtonSprite* m_giftButton = nullptr;
    WSprite* m_eventButton = nullptr;
    WNodeCutted* m_gameArea = nullptr;
    BoxChatRoomscene* m_boxChat = nullptr;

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
