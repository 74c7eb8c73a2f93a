// The bet rooms of one game: a grid of rooms four a row, each with its bet, filtered by money kind
// and, for the games that have the choice, by player count; quick play; and the top bar of
// avatar, level and balances. The screen sends nothing itself: every request goes through a
// callback that the hub binds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClippingRect.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/BalancePanels.h"
#include "mplib/Records.h"
#include "shell/SceneType.h"

class RoomScene : public WScene {
public:
    using Callback = std::function<void()>;
    using LoadBetRoom = std::function<void(unsigned char playerCount, unsigned char moneyKind)>;
    using GoToInfoScene = std::function<void(SceneType type, int value, std::string text)>;
    using IntCallback = std::function<void(int)>;

    static constexpr int kRoomsPerRow = 4;
    static constexpr float kRowHeight = 90;
    static constexpr float kGridWidth = 640;
    static constexpr float kGridMinHeight = 300;
    // The room area's place, and its x for the games without the player-count choice.
    static constexpr float kAreaX = 35;
    static constexpr float kAreaY = 20;
    static constexpr float kAreaXWithoutCount = 80;
    // The entrance of a row: its delay per row, the move up and the fade.
    static constexpr double kRowDelay = 0.1;
    static constexpr double kMoveSeconds = 0.2;
    static constexpr float kMoveUp = 40;
    static constexpr double kFadeSeconds = 0.5;
    // Money kinds and player counts, as UserInfo keeps them.
    static constexpr uint8_t kChip = 1;
    static constexpr uint8_t kCoin = 2;
    static constexpr uint8_t kFourPlayers = 1;
    static constexpr uint8_t kTwoPlayers = 2;

    static RoomScene* scene();
    bool init() override;

    virtual Callback getFuncBack() const { return m_funcBack; }
    virtual void setFuncBack(Callback fn) { m_funcBack = std::move(fn); }
    virtual LoadBetRoom getFuncLoadBetRoom() const { return m_funcLoadBetRoom; }
    virtual void setFuncLoadBetRoom(LoadBetRoom fn) { m_funcLoadBetRoom = std::move(fn); }
    virtual Callback getFuncQuickplay() const { return m_funcQuickplay; }
    virtual void setFuncQuickplay(Callback fn) { m_funcQuickplay = std::move(fn); }
    virtual GoToInfoScene getFuncGoToInfoScene() const { return m_funcGoToInfoScene; }
    virtual void setFuncGoToInfoScene(GoToInfoScene fn) { m_funcGoToInfoScene = std::move(fn); }
    virtual IntCallback getFuncJoinTable() const { return m_funcJoinTable; }
    virtual void setFuncJoinTable(IntCallback fn) { m_funcJoinTable = std::move(fn); }
    virtual IntCallback getFuncChargeShow() const { return m_funcChargeShow; }
    virtual void setFuncChargeShow(IntCallback fn) { m_funcChargeShow = std::move(fn); }

    // The grid of the rooms of a list answer; unlocks the filters and shows the filter of the
    // list (the pair UserInfo holds).
    void loadTables(std::vector<StructRoomBet> rooms);
    // The list asked for was refused: the filters unlock and go back to the list shown, which
    // stays, so that a tap asks again.
    void loadTablesRefused();
    // Kind 1 on the coin label, any other kind on the chip label, in the short money form.
    void setMoney(int kind, int value);
    // Back without the click sound.
    void onKeyBack() override;
    void btnPlayFourClicked();
    void btnPlayTwoClicked();
    void btnChipClicked();
    void btnCoinClicked();

    // What the screen shows (tests and the snapshot).
    uint8_t isReady() const { return m_ready; }
    uint8_t getMoneyKind() const { return m_moneyKind; }
    uint8_t getPlayerCount() const { return m_playerCount; }
    const std::vector<WButtonSprite*>& getRoomButtons() const { return m_roomButtons; }
    engine::ScrollView* getRoomView() const { return m_roomView; }
    engine::ClippingRect* getRoomArea() const { return m_roomArea; }
    WButtonSprite* getChipButton() const { return m_chipButton; }
    WButtonSprite* getCoinButton() const { return m_coinButton; }
    WButtonSprite* getFourButton() const { return m_fourButton; }
    WButtonSprite* getTwoButton() const { return m_twoButton; }
    WButtonSprite* getQuickplayButton() const { return m_quickplayButton; }
    WButtonSprite* getExitButton() const { return m_exitButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    WSprite* getTopBar() const { return m_topBar; }
    WSprite* getFilterBar() const { return m_filterBar; }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getCoinLabel() const { return m_balances.coinLabel; }
    engine::Label* getChipLabel() const { return m_balances.chipLabel; }

    RoomScene() = default;

private:
    void _buildTopBar();
    void _buildFilterBar();
    void _buildRoomArea();
    WButtonSprite* _addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                              int effect, Callback action, int z = 0);
    // The filter step: locks the filters, asks for the list of the screen's pair and stores the
    // pair in UserInfo.
    void progressLoadTable();
    void _showFilters();
    void _click();

    Callback m_funcBack;
    LoadBetRoom m_funcLoadBetRoom;
    Callback m_funcQuickplay;
    GoToInfoScene m_funcGoToInfoScene;
    IntCallback m_funcJoinTable;
    IntCallback m_funcChargeShow;

    uint8_t m_ready = 1;
    uint8_t m_moneyKind = kChip;
    uint8_t m_playerCount = kFourPlayers;
    // The pair of the list on show, which the filter pictures show.
    uint8_t m_shownMoneyKind = kChip;
    uint8_t m_shownPlayerCount = kFourPlayers;

    WSprite* m_topBar = nullptr;
    WSprite* m_filterBar = nullptr;
    Avatar* m_avatar = nullptr;
    BalancePanels m_balances;
    WButtonSprite* m_exitButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    WButtonSprite* m_chipButton = nullptr;
    WButtonSprite* m_coinButton = nullptr;
    WButtonSprite* m_quickplayButton = nullptr;
    WButtonSprite* m_fourButton = nullptr;
    WButtonSprite* m_twoButton = nullptr;
    engine::ClippingRect* m_roomArea = nullptr;
    engine::ScrollView* m_roomView = nullptr;
    std::vector<WButtonSprite*> m_roomButtons;
    // The list the grid was built from: a tap joins the room of its own record.
    std::vector<StructRoomBet> m_rooms;
};
