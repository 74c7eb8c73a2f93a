// The base of every table scene: it takes the overlay over when a table is entered, polls the
// incoming queue every frame (the overlay's and the floating mini games' types to the overlay,
// the table-wide pushes to its own handlers, the rest to the table), sends the keep-alive, leaves
// the table for a new hub, and hands the overlay back to the lobby when it is destroyed.
//
// Until each game's table is drawn in full, a table shows its game's name, the players seated at
// it (from its join reply and the seat pushes), a leave button and the table's jackpot and top-up
// buttons where its game has them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "mplib/MpMessage.h"
#include "mplib/StructTaLaPlayer.h"

class IconHuInGame;

class BaseGameScene : public WScene {
public:
    using Message = mp::protocol::MpMessage;

    // The scene tag of every table (the hub's is 1).
    static constexpr int kTableTag = 2;
    // The keep-alive's period, in seconds.
    static constexpr double kKeepAliveSeconds = 10;
    // The game id of the floating mini game's tables: leaving one goes to the main screen.
    static constexpr int kMiniGameId = 50;
    // The most seats a table shows.
    static constexpr size_t kMaxSeats = 9;

    ~BaseGameScene() override;

    bool init() override;
    // Tag, overlay marks and callbacks, the global layers moved in, the poll and the keep-alive.
    void initScene();
    // The poll: at most one message a frame.
    void updateExcuteMsg(float seconds);
    // The overlay's share of the back key first; otherwise the key leaves the table.
    void onKeyBack() override;

    // Leaves at once: the hall's leave request, then a new hub on the room list of the game (the
    // main screen for a mini-game table), made the running scene.
    void progressQuitTable();
    // The settings box's table entry: the password of the table, in the overlay's input dialog.
    void showDialogChangeInfoTable(std::string text);
    // 275: the own VIP points and level, and a jackpot won at the table.
    void executeBalanceChangeNotify(const Message& message);
    // 257: another player left (the table drops the seat), or the own player was sent away.
    void executeKickBecauseNotReadyNotify(const Message& message);
    // The table's handler of every other message; it owns the message. The stand-in keeps the
    // seats of 256 and 257 up to date and drops the rest.
    virtual void executePacket(std::unique_ptr<Message> message);
    // The money of one player changed (the own one after a mini game).
    virtual void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                     int vipLevel);
    void reloadBalanceByMiniGame();

    // Whether the signed-in player hosts the table; the screen point of a player's seat ((0, 0)
    // for a name not seated).
    bool isHost() const;
    engine::Vec2 getPositionByUserName(const std::string& userName) const;
    // The seated players, in the server's seat order.
    const std::vector<StructTaLaPlayer>& getPlayers() const { return m_players; }

    // The top-up button (which plays the click sound itself): the card page of the in-game top-up box at a
    // gold table, else the exchange offers.
    static void topUpClicked();

    // The stand-in's widgets (tests).
    engine::Label* getTitleLabel() const { return m_title; }
    const std::vector<engine::Label*>& getSeatLabels() const { return m_seatLabels; }
    WButtonSprite* getLeaveButton() const { return m_leave; }
    WButtonSprite* getTopUpButton() const { return m_topUp; }
    IconHuInGame* getJackpotIcon() const { return m_jackpot; }

protected:
    // What a game's table shows of the base: its game id (for its name) and whether it has the
    // top-up button and the jackpot icon.
    struct Look {
        int gameId;
        bool topUp;
        bool jackpot;
    };
    explicit BaseGameScene(Look look);

    // The seats of a join reply or a seat push.
    void setPlayers(std::vector<StructTaLaPlayer> players);
    // A line under the seats (a table without a player list shows its count there).
    void setNote(const std::string& text);

private:
    void layOut();
    void showSeats();
    void sendKeepAlive();

    Look m_look;
    std::vector<StructTaLaPlayer> m_players;
    engine::Label* m_title = nullptr;
    engine::Label* m_note = nullptr;
    std::vector<engine::Label*> m_seatLabels;
    WButtonSprite* m_leave = nullptr;
    WButtonSprite* m_topUp = nullptr;
    IconHuInGame* m_jackpot = nullptr;
    bool m_leaving = false;
};
