// The overlay above every scene, in the lobby and at the tables: the one message box with the
// tables of client and server message codes, the waiting indicator with its 30-second watchdog,
// the shared boxes with the backdrop that dims the screen behind them, the launcher and windows
// of the floating mini games, and the callbacks the running scene hands it.
//
// One process-wide object, made on first use; the scenes take it as a child and hand it on
// without cleanup, so its tick (every 0.1 s) and its boxes' actions go on from scene to scene.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "kit/WClock.h"
#include "mplib/MpMessage.h"
#include "mplib/MpRoutes.h"
#include "mplib/Records.h"
#include "overlay/StructPlayerInfo.h"
#include "tables/dice/minigames/MiniGameWindow.h"

namespace engine {
class Label;
}

class BaCayMini;
class BoxChat;
class BoxDialog;
class BoxHistoryTaiXiuMini;
class BoxHuInGame;
class BoxInvite;
class BoxInviteFacebook;
class BoxPlayerInfo;
class BoxRechacIngame;
class BoxReport;
class BoxSetting;
class BoxTopMiniGame;
class BoxVip;
class MiniHomeIcon;
class PokerMini;
class TaiXiuMini;
class WButtonSprite;

// The three floating mini-game windows: null until the first join answer makes each; the
// overlay holds them as children and only hides them.
extern TaiXiuMini* miniGameTaiXiu;
extern PokerMini* miniGamePoker;
extern BaCayMini* miniGameBaCay;

class TopLayer : public engine::Node {
public:
    using Callback = std::function<void()>;

    // The tick of the watchdog, the backdrop rule and the rest, in seconds.
    static constexpr double kTickSeconds = 0.1;
    // A waiting box closes by itself after this long, and after this long without a break the
    // connection is given up.
    static constexpr double kWatchdogSeconds = 30;
    // A top-up wait ends by itself after this long.
    static constexpr double kChargeSeconds = 10;
    // The action tag of the top-up wait.
    static constexpr int kChargeTag = 100;
    // The lost-connection message.
    static constexpr int kLostConnectionCode = 1;
    // The client code that is shown even when it is already on screen.
    static constexpr int kAlwaysShownCode = 72;
    // The end of the top-up wait.
    static constexpr int kChargeDoneCode = 73;
    // The scene tag of the hub.
    static constexpr int kHubSceneTag = 1;

    // The overlay; the first call makes it, initialises it and starts its tick. The test rig's
    // reset takes it down.
    static TopLayer* getInstance();
    // The overlay when it has been made, else null; never makes it.
    static TopLayer* existing();
    // The message box when it shows on the running scene, else null.
    const BoxDialog* shownDialog() const;

    // --- Callbacks and flags of the running scene ---
    virtual std::function<void(std::string, std::string, std::string)> getFuncChangePass() {
        return m_funcChangePass;
    }
    virtual void setFuncChangePass(std::function<void(std::string, std::string, std::string)> fn) {
        m_funcChangePass = std::move(fn);
    }
    virtual std::function<void(std::string)> getFunLoadInfo() { return m_funLoadInfo; }
    virtual void setFunLoadInfo(std::function<void(std::string)> fn) { m_funLoadInfo = std::move(fn); }
    virtual std::function<void(std::string)> getFuncChangeInfoTable() { return m_funcChangeInfoTable; }
    virtual void setFuncChangeInfoTable(std::function<void(std::string)> fn) {
        m_funcChangeInfoTable = std::move(fn);
    }
    virtual std::function<void(int, std::string)> getFuncUnLockTable() { return m_funcUnLockTable; }
    virtual void setFuncUnLockTable(std::function<void(int, std::string)> fn) {
        m_funcUnLockTable = std::move(fn);
    }
    virtual Callback getFuncReloadBalance() { return m_funcReloadBalance; }
    virtual void setFuncReloadBalance(Callback fn) { m_funcReloadBalance = std::move(fn); }
    virtual std::function<bool()> getCheckIsHost() { return m_checkIsHost; }
    virtual void setCheckIsHost(std::function<bool()> fn) { m_checkIsHost = std::move(fn); }
    virtual bool getIsBaseScene() { return m_isBaseScene; }
    virtual void setIsBaseScene(bool value) { m_isBaseScene = value; }
    virtual bool getIsCharging() { return m_isCharging; }
    virtual void setIsCharging(bool value) { m_isCharging = value; }

    // The OK action of the lost-connection message: back to the hub's login screen. The hub
    // installs the same action here and in the connection manager.
    void setBackToLogin(Callback fn) { m_backToLogin = std::move(fn); }

    // --- Boxes ---
    BoxDialog* getBoxDialog() const { return m_boxDialog; }
    BoxSetting* getBoxSetting() const { return m_boxSetting; }
    BoxVip* getBoxVip() const { return m_boxVip; }
    BoxInvite* getBoxInvite() const { return m_boxInvite; }
    BoxChat* getBoxChat() const { return m_boxChat; }
    BoxPlayerInfo* getBoxPlayerInfo() const { return m_boxPlayerInfo; }
    BoxRechacIngame* getBoxRechacInGame() const { return m_boxRechacInGame; }
    BoxHistoryTaiXiuMini* getBoxHistoryTaiXiuMini() const { return m_boxHistoryTaiXiuMini; }
    MiniHomeIcon* getMiniHomeIcon() const { return m_miniHomeIcon; }
    BoxReport* getBoxReport() const { return m_boxReport; }
    BoxInviteFacebook* getBoxInviteFacebook() const { return m_boxInviteFacebook; }
    // The popups made on demand: null until the first answer that needs them, and again after
    // their close.
    BoxTopMiniGame* getBoxTopMiniGame() const { return m_boxTopMiniGame; }
    BoxHuInGame* getBoxHuInGame() const { return m_boxHuInGame; }

    // The code of the message on screen; -1 when none (a real code -1 on screen also reads -1).
    int getErrorCode() const { return m_hasCode ? m_errorCode : -1; }
    void visibleBlackLayer(bool visible);
    // 0 in the lobby, 1 at a table.
    void setTypeSetting(int type);
    // The table's seat lookup, for the chat bubbles.
    void setFuncGetPositionByName(std::function<engine::Vec2(const std::string&)> fn);

    void showBoxSetting();
    void hideBoxSetting();
    void btnReportBoxSettingClicked();
    void showBoxPlayerInfo(StructPlayerInfo player, bool inLobby);
    void hideBoxPlayerInfo();
    void inviteShow();
    // Asks the server whether social invitations are open; the box opens with the answer.
    void showBoxInviteFacebook();
    void hideBoxInviteFacebook();
    // Mode 1: a new level-up notice for the level; any other mode opens the level list.
    void showBoxVip(int mode, int level);
    void showRechacInGame();

    // --- Floating mini games ---
    // The window of the game; null until its first join, and for any other id.
    static MiniGameWindow* miniGameWindow(MiniGameId id);
    bool checkMiniGameIsVisible(MiniGameId id);
    void closeMiniGame(MiniGameId id);
    void closeAllMiniGames();
    // Refreshes the balance of the first visible window (Tai Xiu, Poker, Ba Cay), only that one.
    void reloadBalanceMiniGames();

    // --- Jackpot effects, guide and the popups' close ---
    void showGuide(MiniGameId id);
    void noHuMiniGame(unsigned int amount, unsigned char currency);
    // The jackpot won at a table; and the jackpot rules of the current game, from a table's
    // jackpot icon.
    void noHuInGame(unsigned int amount);
    void showHelpHuInGame();
    // Close the top-list popup, the jackpot popup and the guide: each is removed and made anew by
    // the next call that needs it.
    void hideTopMiniGame();
    void hideBoxHu();
    void hideGuide();
    // One burst of the coin rain, and one step of the won amount's count-up; the effects schedule
    // them.
    void updateNoHu(float dt);
    void updatePoinNoHu(float dt);
    // The amount label of the running effect (null when none counts), the amount it shows, the
    // guide popup (null until shown and after its close).
    engine::Label* getJackpotLabel() const { return m_labelNoHu; }
    unsigned int getShownJackpot() const { return m_pointNoHu; }
    WButtonSprite* getGuide() const { return m_guide; }
    // The landing points of the stars of a table jackpot.
    const std::vector<engine::Vec2>& getStarPoints() const { return m_starPoints; }

    // --- The message box ---
    void dialogShow();
    // Closes the box when code is -1 or the code on screen; stops a top-up wait in any case.
    void dialogHidden(int code);
    // With 0, closes the box and every box that opens at the centre; any other n does nothing.
    void _executeQueue(int n);
    // The waiting indicator of a request.
    void showProcess();
    // The waiting indicator of a top-up, at most one at a time; ends by itself after 10 s.
    void showProcessCharge();
    // A received message has reached the incoming queue.
    void resetClient();
    void resetServer();
    // Restarts the watchdog's two clocks.
    void resetTimeCounter();
    // The overlay's share of the back key; true when it used the key.
    bool onKeyBack();
    // A page that has no address in the deployment settings: a toast names the setting that
    // gives it (and the log has a line), instead of nothing happening.
    void pageNotConfigured(const std::string& setting);
    // The box that holds the keyboard and the wheel while it shows (the message box, else the
    // first open box of the back key's list), or null; only while the overlay is on the scene.
    engine::Node* modalBox() const;
    // Text typed while the message box shows: into its edit field; Return presses its first
    // button; nothing reaches the screen behind it. False when the message box is not showing.
    bool typedIntoMessageBox(const std::string& text);

    // The message of a client code, with OK (callback one) and, where the code asks, Cancel
    // (callback two). A code already on screen is not shown again, except 72.
    void notificationInClient(int code, std::string text, Callback callbackOne, Callback callbackTwo);
    void notificationInClient(int code, Callback callbackOne, Callback callbackTwo);
    // The message of a server error code; the text is the server's, shown where the code has no
    // text of its own. A code already on screen is not shown again.
    void notificationFromServer(int code, std::string text, Callback callbackOne, Callback callbackTwo,
                                Callback callbackThree);
    void notificationFromServer(int code, Callback callbackOne, Callback callbackTwo, Callback callbackThree);

    // --- Input dialogs: the message box as a small form (the typed text goes to the caller) ---
    using TextCallback = std::function<void(std::string)>;
    // The code on screen while the full-name dialog shows: the back key leaves it open.
    static constexpr int kFullNameCode = 128;
    // The exchange confirmation's request: sent without awaiting a reply.
    static constexpr unsigned int kExchangeConfirmRequest = 239;

    void showEditTextDialog(const std::string& title, const std::string& placeholder, Callback ok,
                            Callback cancel);
    void insertPhoneNumber(TextCallback callback);
    void insertGiftCode(TextCallback callback);
    void insertFullName(TextCallback callback);
    void insertPINCode(TextCallback callback);
    void forgetPassword(TextCallback callback, Callback call);
    void insertPINConfirm(unsigned char kind, StructListXMoney offer);
    void confirmExchangeGcoinAndChip(TextCallback callback) { (void)callback; }

    // --- Packets ---
    // The overlay's and the floating mini games' messages; it ignores the rest and never keeps or
    // frees the message.
    void executePacket(const mp::protocol::MpMessage* message);
    // Its rows: each names the type, its handler and where it applies (kAtTable: a table's
    // poller hands it over too; the rest a table keeps for itself).
    using PacketHandler = void (*)(TopLayer& top, const mp::protocol::MpMessage& message);
    using PacketRoute = mp::Route<PacketHandler>;
    static const std::vector<PacketRoute>& packetRoutes();
    // Whether a table's poller hands this type to the overlay.
    static bool takesAtTable(unsigned int type);

    // The handlers of executePacket; each only reads the message.
    void executeLoadPlayerInfo(const mp::protocol::MpMessage& message);
    void executeLoadInvitePlayer(const mp::protocol::MpMessage& message);
    void executeFriendAddUser(const mp::protocol::MpMessage& message);
    void executeSendInvite(const mp::protocol::MpMessage& message);
    void executeGetEnableInviteFacebook(const mp::protocol::MpMessage& message);
    void executeGetExchangeRate(const mp::protocol::MpMessage& message);
    void executeExchangeChipToCoin(const mp::protocol::MpMessage& message);
    void executeJoinMiniGameTaiXiu(const mp::protocol::MpMessage& message);
    void executeJoinMiniGamePoker(const mp::protocol::MpMessage& message);
    void executeJoinMiniGameBaCay(const mp::protocol::MpMessage& message);
    void executeLoadTopMiniGame(const mp::protocol::MpMessage& message, bool isTaiXiu, unsigned char gameId);
    void executeArchievementHuIngame(const mp::protocol::MpMessage& message);
    void executeIgnoreKickNotify(const mp::protocol::MpMessage& message);
    void executeNoticeFromServerNotify(const mp::protocol::MpMessage& message);
    void executePopUpFromServerNotify(const mp::protocol::MpMessage& message);
    void executeLoadHistoryTaiXiuMini(const mp::protocol::MpMessage& message);
    // The report's answer; no message type leads here.
    void executeReportCheat(const mp::protocol::MpMessage& message);
    // The colour of a server notice: decimal digit groups RRRGGGBBB, each kept to its low 8 bits.
    static engine::Color3 noticeColour(uint32_t digits);

    // --- Requests of the overlay's boxes and the floating mini games ---
    void processAddFriendRequest(std::string userName);
    void processDeleteFriendRequest(std::string userName);
    void processKickPlayerRequest(std::string userName);
    void progressReportCheat(const std::string& userName, unsigned char reason);
    // The report box's close.
    void btnIgnoreBoxReportClicked();
    void progressReChacInGame(const std::string& telco, const std::string& serial, const std::string& number);
    void progressLoadRateChipToCoin(unsigned char kind);
    void progressExchangeChipToCoin(const std::string& itemCode);
    // Nothing at all for an empty list.
    void progressSendInvite(std::vector<std::string> ids);
    void progressGetEnableInviteFacebook();
    void progressJoinMiniTaiXiu();
    void progressJoinMiniPoker();
    void progressJoinMiniBaCay();
    // gameId 1 to 3; any other sends nothing.
    void progressLoadTopMiniGame(unsigned char gameId, unsigned char currency);
    void miniGameSendRequest(mp::protocol::MpMessage* message, bool awaitReply);

    // The tick.
    void update(float dt) override;
    bool init() override;

    TopLayer() = default;

protected:
    ~TopLayer() override;

private:
    engine::Vec2 centre() const { return engine::Vec2(m_size.width / 2, m_size.height / 2); }
    engine::Vec2 aboveScreen() const { return engine::Vec2(m_size.width / 2, 1.5f * m_size.height); }
    engine::Vec2 rightOfScreen() const { return engine::Vec2(m_size.width, 0); }

    void buildBoxes();
    void registerBackdropTouch();
    // Shows the box for a code, titled and with OK bound; the caller adds the rest.
    void openCodedMessage(int code, bool fromServer, Callback callbackOne);
    // Binds a message-box button: pressing it closes the box, then runs the callback.
    void bindButton(int index, const std::string& labelKey, Callback callback);
    // The message, or the error-code text when it is empty; `key` names the key it came from.
    void showMessage(std::string message, int code, const char* key);
    std::string clientSpecialRow(int code, const std::string& format, const std::string& text, Callback one,
                                 Callback two);
    std::string serverBalanceTooLow(const std::string& text, Callback one, Callback two);
    // Whether any box that keeps the backdrop is visible.
    bool anyBoxKeepsBackdrop() const;
    void closeSettingsBox();
    bool closeFirstOpenBox();
    // Whether the overlay is on the running scene now (it runs on its own until a scene takes it).
    bool onRunningScene() const;
    // The open boxes the back key closes, in the order it closes them.
    std::vector<engine::Node*> closableBoxes() const;
    void watchdog();
    // The input dialogs' common start: the box shown and emptied, the edit field with the
    // placeholder of the key, then the title and message of their keys.
    void openInputDialog(const std::string& placeholderKey, const std::string& titleKey,
                         const std::string& messageKey);
    // "Close, then callback": the box closed, no code on screen, and the callback (when set)
    // given the field's text.
    void closeThen(const TextCallback& callback);
    // The full-name dialog's OK.
    void checkFullName(const TextCallback& callback);
    // Puts the caption of the key on a message-box button (1 to 3) and binds the action as it is.
    void setButtonOfKey(int index, const std::string& labelKey, Callback action);
    // The answers' frame: the waiting box closed, then true on code 0; any other code is shown
    // with the reply's text.
    bool answerSucceeded(const mp::protocol::MpMessage& message);
    // The three join answers' one procedure.
    void joinMiniGame(MiniGameId id, const mp::protocol::MpMessage& message);
    MiniGameWindow* makeMiniGameWindow(MiniGameId id);
    void progressJoinMiniGame(MiniGameId id);
    // Shows a popup made on demand at the centre, with the backdrop, unfolding vertically.
    void unfoldPopup(engine::Node* popup);
    // The jackpot effects' common start: the rain restarted, the label counting from the target's
    // last digit after 2 s; and their common end after 10 s.
    void startJackpot(unsigned int amount, const engine::Vec2& labelAt);
    void endJackpot(engine::Node* effect, engine::Label* label, engine::Action* effectOut,
                    engine::Action* labelOut);

    std::function<void(std::string, std::string, std::string)> m_funcChangePass;
    std::function<void(std::string)> m_funLoadInfo;
    std::function<void(std::string)> m_funcChangeInfoTable;
    std::function<void(int, std::string)> m_funcUnLockTable;
    Callback m_funcReloadBalance;
    std::function<bool()> m_checkIsHost;
    bool m_isBaseScene = false;
    bool m_isCharging = false;
    Callback m_backToLogin;

    std::unique_ptr<WClock> m_requestClock;
    std::unique_ptr<WClock> m_connectionClock;
    // A coded message is on screen: a state of its own, so that a real code -1 is a code too.
    bool m_hasCode = false;
    int m_errorCode = -1;
    bool m_fromServer = false;
    bool m_clientReady = false;
    bool m_serverReady = false;

    engine::LayerColor* m_blackLayer = nullptr;
    BoxInvite* m_boxInvite = nullptr;
    BoxDialog* m_boxDialog = nullptr;
    BoxSetting* m_boxSetting = nullptr;
    BoxChat* m_boxChat = nullptr;
    BoxVip* m_boxVip = nullptr;
    BoxInviteFacebook* m_boxInviteFacebook = nullptr;
    BoxReport* m_boxReport = nullptr;
    MiniHomeIcon* m_miniHomeIcon = nullptr;
    BoxTopMiniGame* m_boxTopMiniGame = nullptr;
    BoxRechacIngame* m_boxRechacInGame = nullptr;
    BoxHistoryTaiXiuMini* m_boxHistoryTaiXiuMini = nullptr;
    BoxHuInGame* m_boxHuInGame = nullptr;
    BoxPlayerInfo* m_boxPlayerInfo = nullptr;
    WButtonSprite* m_guide = nullptr;
    // The jackpot effects: coin pictures ("hurub" when set, else "huxu"), the target and the shown
    // amount, the label that counts, and the number of the latest effect, so that an earlier
    // effect's end leaves the later one's rain and count-up running.
    bool m_currencyHuRub = false;
    unsigned int m_targetNoHu = 0;
    unsigned int m_pointNoHu = 0;
    engine::Label* m_labelNoHu = nullptr;
    unsigned int m_jackpotRun = 0;
    std::vector<engine::Vec2> m_starPoints;
    engine::Size m_size;
};
