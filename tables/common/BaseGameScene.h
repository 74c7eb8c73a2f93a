// The base of every table scene: it takes the overlay over when a table is entered, polls the
// incoming queue every frame (the overlay's and the floating mini games' types to the overlay,
// the table-wide pushes to its own handlers, the rest to the table), sends the keep-alive, leaves
// the table for a new hub, and hands the overlay back to the lobby when it is destroyed. It draws
// nothing of its own: a table not drawn in full yet takes its look from TableStandInLook.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/WScene.h"
#include "mplib/MpMessage.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/connection/MpRequest.h"

class IconHuInGame;
class LayerThrowItem;
class ResultBoard;

class BaseGameScene : public WScene {
public:
    using Message = mp::protocol::MpMessage;

    // The scene tag of every table (the hub's is 1).
    static constexpr int kTableTag = 2;
    // The keep-alive's period, in seconds.
    static constexpr double kKeepAliveSeconds = 10;
    // The game id of the floating mini game's tables: leaving one goes to the main screen.
    static constexpr int kMiniGameId = 50;
    // The depths of the global layers (overlay, notices, toasts) and of the throw-item layer.
    static constexpr int kLayersZ = 998;
    static constexpr int kThrowLayerZ = 997;

    ~BaseGameScene() override;

    // The engine's init, then the table's initScene: every table comes in through here.
    bool init() override;
    // Tag, overlay marks and callbacks, the global layers moved in, the poll and the keep-alive.
    // A table that builds more replaces it and calls this one first.
    virtual void initScene();
    // The poll: at most one message a frame.
    void updateExcuteMsg(float seconds);
    // The overlay's share of the back key first; otherwise the key asks to leave the table.
    void onKeyBack() override;
    // The back key handed to the overlay; whether it did something with it.
    bool overlayKeyBack();
    // The leave button: the click, then the leave request.
    virtual void btnBackClick();
    // Asks the hall whether the player may leave (134), under the waiting indicator.
    void processAskQuitGame();
    // 135: leave (code 0), stay with a toast (43), pay a penalty to leave (44), or the server's
    // refusal.
    void executeAskQuitGameResponse(const Message& message);

    // Leaves at once: the hall's leave request, then a new hub on the room list of the game (the
    // main screen for a mini-game table), made the running scene.
    void progressQuitTable();
    // A number in decimal, at least two digits ("05", "123").
    static std::string itos(int value);
    // The settings box's table entry: the password of the table, in the overlay's input dialog.
    void showDialogChangeInfoTable(std::string text);
    // 275: the own VIP points and level, and a jackpot won at the table.
    void executeBalanceChangeNotify(const Message& message);
    // 257: another player left (the message goes on to the table's executePacket, which takes it
    // over), or the own player was sent away.
    void executeKickBecauseNotReadyNotify(std::unique_ptr<Message>& message);
    // The table's handler of every other message; it owns the message. This one drops it.
    virtual void executePacket(std::unique_ptr<Message> message);
    // Whether the own player takes part in a running game; a player's record ({} when not
    // seated).
    virtual bool isPlaying();
    virtual StructTaLaPlayer getInfoByUserName(std::string userName);
    // How many players the table lists (seated and watching; 0 until its join reply is handled).
    virtual size_t listedPlayers() const { return 0; }
    // The money of one player changed (the own one after a mini game).
    virtual void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                     int vipLevel);
    void reloadBalanceByMiniGame();

    // Whether the signed-in player hosts the table (the overlay's host test; false here); the
    // screen point of a player's seat ((0, 0) here).
    virtual bool isHost() const;
    virtual engine::Vec2 getPositionByUserName(const std::string& userName) const;

    // A typed request in one line: made, stamped with the sign-in token, filled by `fill` and
    // queued on the connection as it stands (the game server's), which owns it from then on.
    template <class Request, class Fill = mp::NoFields>
    static void sendRequest(Fill&& fill = {}, bool awaitReply = false) {
        mp::sendRequest<Request>(awaitReply, std::forward<Fill>(fill));
    }

    // The top-up button (which plays the click sound itself): the card page of the in-game top-up box at a
    // gold table, else the exchange offers.
    static void topUpClicked();

    // ---- table-wide services ----
    // The handlers and actions the poll and the throw-item layer reach; the stand-in bodies do
    // nothing until the services are built.
    void executeInviteToTournamentNotify(const Message* message);
    void executeJoinTableTournament(const Message& message);
    // The result board: a row per player of `players` with his cards left and, when `money`
    // holds his record, the money he won or lost.
    void showBoxResult(std::vector<StructTaLaPlayer> players, std::vector<StructPlayerResult> money = {});
    void processLoadPlayerInfo(unsigned char kind, std::string userName, bool throwMode);
    // ---- end of the table-wide services ----

    const std::string& getRememberedName() const { return rememberedName; }
    engine::Node* getResultBoard() const { return resultBoard; }
    bool getInviteAllowed() const { return inviteAllowed; }

    // ---- thrown items (BaseGameSceneThrow.cpp) ----
    // The thrown-item message, both ways: tag 4 names the thrower, tag 113 the target.
    static constexpr unsigned int kThrowItem = 166;
    static constexpr unsigned int kThrowTargetTag = 113;
    // Builds the throw-item layer at kThrowLayerZ and stores it in layerThrowItem, hidden and
    // closed: its items throw at the remembered player, its information button asks for that
    // player's profile.
    void createLayerThrowItem();
    void closeLayerThrowItem();
    // An item of the layer: thrown at the remembered player.
    void throwItem(int item);
    // Sends the throw of an item at a player.
    void processThrowItem(int item, std::string target);
    // 166: a throw seen by the table (the own ones too) flies from the thrower's seat to the
    // target's.
    void executeThrowItem(const Message& message);
    LayerThrowItem* getLayerThrowItem() const { return layerThrowItem; }
    // ---- end of thrown items ----

    // ---- the jackpot ----
    // The jackpot amount's tag in a join reply and in the hall's answer to the poll.
    static constexpr int kJackpotTag = 53;
    // The poll's period, in seconds.
    static constexpr double kJackpotPollSeconds = 10;
    // The table's jackpot icon (a child the table placed) shows the join reply's amount; from
    // then on the hall is asked for the amount every kJackpotPollSeconds.
    void showJackpot(IconHuInGame* icon, unsigned int amount);
    // The jackpot poll (212, the token only; the hall answers with 287).
    void progressGetHuBalance(float);
    // 287: the amount (tag 53, 0 when absent) on the jackpot icon, when the table shows one.
    void executeGetHuBalanceNotify(const Message& message);
    // The jackpot icon, null while the table shows none.
    IconHuInGame* jackpotIcon() const { return m_jackpotIcon; }
    // ---- end of the jackpot ----

    // The chat box's new-line signal, for every chat line shown at the table: each table shows
    // its own badge or count. This one does nothing.
    virtual void newMessageEffect(const std::string& userName);

    // --- Table-wide services: invitations, the table password, the game information and the
    // result board (BaseGameSceneServices.cpp) ---
    // The most bytes a table password has.
    static constexpr size_t kMaxTablePassword = 10;
    // How long after an invitation the next one may go, in seconds.
    static constexpr double kInviteWaitSeconds = 30;
    // The table's invite button.
    void processLoadInvite();
    // The new password of the table (an empty one opens it).
    void processChangeInfoTable(std::string password);
    // The result board, null until first shown.
    ResultBoard* getBoxResult() const;
    // The game information notice: game, level, table number and the bet.
    void processShowInfoGame(unsigned int betMoney);

protected:
    BaseGameScene();

    // The item-throwing layer, a child at kThrowLayerZ (null until initScene).
    LayerThrowItem* layerThrowItem = nullptr;
    // The player whose information was last asked for or who was last chosen as a throw target.
    std::string rememberedName;
    // The shared result board, a child of the scene; null until first shown.
    engine::Node* resultBoard = nullptr;
    // False for a while after an invitation.
    bool inviteAllowed = true;

private:
    // The poll's first dispatch of one received message, which it owns.
    void dispatch(std::unique_ptr<Message> message);
    // Where the own player lands after a removal, by the push's reason.
    void executeOwnRemoval(uint8_t reason);
    void sendKeepAlive();

    bool m_leaving = false;
    IconHuInGame* m_jackpotIcon = nullptr;
};
