// The lobby hub: the one scene that runs whenever the player is not at a table. It shows the
// current lobby screen as its child (the screen switcher), holds the overlay, notice and toast
// layers above it, polls the incoming queue every 0.1 s and dispatches each message by type to
// its handler, builds every lobby request (progress...) and handles every lobby reply
// (execute...). Lobby screens never talk to the server: the switcher wires their callbacks to the
// builders here, and the handlers feed the replies back.
//
// A singleton that lives only while the lobby is shown: a table scene replaces it, its destructor
// clears the singleton, and the next getInstance() builds a new hub on the login screen.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/LayerColor.h"
#include "kit/WScene.h"
#include "mplib/MpMessage.h"
#include "mplib/MpRoutes.h"
#include "mplib/Records.h"
#include "mplib/connection/MpRequest.h"
#include "shell/LobbyForms.h"
#include "shell/SceneType.h"

class BoxPlayerInfo;

class BaseScene : public WScene {
public:
    using Message = mp::protocol::MpMessage;
    using Handler = void (BaseScene::*)(const Message&);

    // The poll's interval, in seconds.
    static constexpr double kPollSeconds = 0.1;
    // The scene tag of the lobby, which other parts test on the running scene.
    static constexpr int kLobbyTag = 1;
    // The z-order of the shown screen, of the overlay layers and of the curtain.
    static constexpr int kScreenZ = 1;
    static constexpr int kOverlayZ = 998;
    static constexpr int kCurtainZ = 999;
    // The text of the mail screen's two arguments when the settings box writes to the operator.
    static constexpr const char* kOperatorAccount = "admin";

    // One row of the dispatch table: a message type and the handler that takes it (most only read
    // the message; the two invitation handlers keep it).
    using RouteHandler = void (*)(BaseScene& hub, std::unique_ptr<Message>& message);
    using Route = mp::Route<RouteHandler>;
    // One row of the join-reply table: a reply type and the game it joins.
    struct JoinRoute {
        unsigned int type;
        int gameId;
    };

    // The hub; the first call builds it (initScene, the poll, the back key) and hands it to the
    // engine's reference counting. The caller makes it the running scene.
    static BaseScene* getInstance();
    // The hub if one exists, else null (a hub is gone once a table scene replaced it).
    static BaseScene* existing() { return s_instance; }

    BaseScene();
    ~BaseScene() override;

    void initScene();
    // The poll: at most one message a call.
    void updateExecuteMsg(float seconds);
    void onKeyBack() override;

    // --- Screen switcher ---
    using WScene::replaceScene;
    void replaceScenes(SceneType type, int value, std::string flag1, std::string flag2);
    void replaceScene(SceneType type, int value, std::string flag);
    void jumpScene(SceneType type, int value, int unused);

    // --- Small operations ---
    void reloadBalanceForMiniGame();
    void progressJoinRoom(int roomId);
    void progressUnlockTable(int tableId, std::string password);
    void sendMail(std::string receiver, std::string second);
    void progressGoToInfoSceneForBoxInfo(std::string userName);
    static std::vector<std::string> split(const std::string& text, char delimiter);
    // The one road of the lobby requests: the configured lobby server (not forced), then the
    // manager's queue, which owns the message from then on.
    void sendRequest(Message* message, bool awaitReply);
    // A typed request in one line: the helper makes it, stamps the sign-in token, lets `fill` set
    // its fields and sends it on that road (the lobby server) or on the connection as it stands.
    enum class Via { Lobby, Current };
    template <class Request, class Fill = mp::NoFields>
    void sendTyped(bool awaitReply, Fill&& fill = {}, Via via = Via::Lobby) {
        if (via == Via::Lobby)
            connectLobby();
        mp::sendRequest<Request>(awaitReply, std::forward<Fill>(fill));
    }
    // The configured lobby server, not forced (a connection already there stays).
    void connectLobby();

    // --- Actions the handlers hand to the overlay's boxes ---
    // Reads the overlay's input box: 1 to 10 characters unlock the table, anything else toasts.
    void tablePasswordOk(int tableId);
    void hideDialogAction();
    void registrationDone();
    void kickedNoticeOk();
    // The top-up screen on its first tab (tab 0) or on tab 3.
    void joinTableTopUp(int tab);
    void acceptTableInvitation(const std::string& gameIp, const std::string& gamePort, int roomValue,
                               int gameId, int roomLevel, int tableId);
    void acceptTournamentInvitation(const std::string& gameIp, const std::string& gamePort, int tableId);
    void refuseInvitations();
    // The invitation notice's cancel: every occurrence of the inviter's name goes, so that the
    // next pending invitation follows.
    void forgetInviter(const std::string& userName);
    void noAction() {}

    // --- The sign-in road's own operations ---
    // Field validators (no state but the pending birthday that isValidDateOfBirth sets).
    static bool checkUserNameValid(const std::string& text);
    static bool isNumber(const std::string& text, bool allowPlus);
    static bool isValidEmailAddress(const std::string& text);
    bool isValidDateOfBirth(const std::string& text);
    static bool checkPasswordEasy(const std::string& text);
    static bool isCharacter(const std::string& text);
    static std::string itos(int number);
    // The update link of a sign-in reply: a web address opens as a page, anything else is
    // shown as the server's text.
    void needUpdate(const std::string& url);
    // The automatic sign-in when the application comes back, on the login screen only.
    void reLogin();
    // The social sign-in's second half: the platform's answer (empty texts: nothing happens).
    static void continueSocialSignIn(unsigned int type, const std::string& token,
                                     const std::string& accountId, const std::string& fullName,
                                     const std::string& email);
    // The saved-account slot the last sign-in appended (0: none) and the birthday the next
    // profile change sends.
    int getAppendedSlot() const { return m_appendedSlot; }
    int32_t getPendingBirthday() const { return m_pendingBirthday; }
    // Whether a profile change was sent and its answer has not come yet.
    bool hasPendingProfileChange() const { return m_pendingProfile.waiting; }

    // --- Request builders ---
    void progressLogin(std::string userName, const std::string& password);
    bool progressRegister(StructRegisterInfo info);
    void progressWithFacebook();
    void progressWithGoogle();
    void progressForgotPasswords(std::string userName);
    void progressGetListGame();
    void progressGetListRoom(int gameId, int level, bool ask);
    void progressLoadBetMoney(unsigned char playType, unsigned char coinType);
    void progressQuickplay();
    void progressJoinTable(int tableId, bool askPassword, int withType);
    void progressJoinTableForMiniGame(unsigned int gameId, unsigned int tableId);
    void progressGetListTable(int roomId);
    void progressReloadTable();
    void progressLogout();
    void progressChangePlayerInfo(std::vector<std::string> fields, bool fromProfile);
    void progressChangePass(std::string oldPassword, std::string newPassword, std::string repeated);
    void progressLoadPlayerInfo(unsigned char type, std::string userName, unsigned char gameId);
    void progressUpdateFullName(std::string name);
    void progressChangePhoneNumber(std::string phone);
    void progressOpenLink(int type);
    void progressLoadShare();
    void progressConnectAcount(std::string account);
    void progressFriendLoad(int page);
    void progressFriendAddUser(std::string userName);
    void progressFriendRemoveUser(std::string userName);
    void progressFriendFindUser(std::string text);
    void progressFriendAnswer(std::string userName, int answer);
    void progressLoadMail(int tab, int page);
    void progressDeleteMail(int mailId);
    void progressReadMail(int mailId);
    void progressSendMail(StructMail mail);
    void progressGetUnreadMess();
    void progressJoinChatRoom();
    void progressLeaveChatRoom();
    void progressSendChatRoom(std::string text);
    void progressGetTopBalance(unsigned char type);
    void progressGetTopLevel(unsigned char type);
    void progressGetTopGame(int gameId, unsigned char type);
    void progressGetTopHeader(unsigned char type);
    void progressLuckyInfo();
    void progressLuckyRoll(int type);
    void progressOpenCard();
    void progressLoadTaskDaily();
    void progressGetRewardTaskDaily(std::string taskId);
    void progressGiftCode(std::string code);
    void progressCheckPoint();
    void progressLoadBlackMarket(bool showWait);
    void progressExchangeCoinToChip(uint32_t amount);
    void progressGetDetailItem(int itemId);
    void progressBuyItem(int itemId);
    void progressLoadInventory(unsigned char type, std::string player);
    void progressUseItemRequest(uint32_t itemId);
    void progressLoadRewardVip(unsigned char type);
    void progressTakeRewardVip(unsigned char type, StructTakeReward form);
    void progressLoadListHistoryReward();
    void progressLoadListAgents();
    void progressReChac(std::string telco, std::string number, std::string serial);
    void progressLoadReChacPromotion();
    void progressGetListEtemetInfo(unsigned char kind);
    void progressGetListVisaInfo(unsigned char kind);
    void progressLoadRateChipToCoin(unsigned char type);
    void progressExchangeChipToCoin(std::string offer);
    void progressGetInfoMoneyTranfer();
    void progressTranferMoney(StructTranferMoney form);
    void progressGetResultXoso(uint32_t day);
    void progressLoadBettedXoso(unsigned char kind);
    void progressBetXoso(StructXoso bet);
    void progressLoadListTournament();
    void progressLoadTournamentDetail(uint32_t tournamentId);
    void progressRegisterTournament(uint32_t tournamentId);
    void progressLoadTablesTournament(uint32_t tournamentId);
    void progressJoinTableMatchInvite(int tableId);

    // The join request's arithmetic: the game and room level a table id names (room level 0 for a
    // table of no game), and the room level of the bet rooms for the room screen's two choices.
    static int gameIdOfTable(int tableId);
    static int roomLevelOfTable(int tableId);
    static int roomLevelOfBetRooms(unsigned char playType, unsigned char coinType);
    // The kick push 257, in the lobby and at a table: whether it names the signed-in player, with
    // its reason; and what being signed in elsewhere does before its notice (the connection
    // dropped, the overlay's marks set, every received message freed).
    static bool isOwnKick(const Message& message, uint8_t& reason);
    static void dropSignedInElsewhere();

    // --- Handlers: each reads the message, which the poll frees after it returns ---
    void executeLogin(const Message& message);
    void executeLoginWithFacebook(const Message& message);
    void executeRegister(const Message& message);
    void executeForgotPasswords(const Message& message);
    void executeChangeInfo(const Message& message);
    // The answer to the profile screen's change: stored on code 0, the server's text otherwise.
    void executeProfileChange(uint32_t code, const std::string& reason);
    void executeLoadPlayerInfo(const Message& message);
    void executeChangePass(const Message& message);
    void executeGetListGame(const Message& message);
    void executeGetListRoom(const Message& message);
    void executeGetListTable(const Message& message);
    void executeQuickplay(const Message& message);
    void executeLoadBetTables(const Message& message);
    void executeJoinBetTable(const Message& message);
    void executeGetHuBalanceNotify(const Message& message);
    void executeTableChangeInfoNotify(const Message& message);
    void executeBalanceChangeNotify(const Message& message);
    void executeKickBecauseNotReadyNotify(const Message& message);
    void executeJoinTable(const Message& message, int gameId);
    void executeGetListTopBalance(const Message& message);
    void executeGetListTopLevel(const Message& message);
    void executeGetListTopGame(const Message& message);
    void executeGetListTopHeader(const Message& message);
    void executeGetDetailItem(const Message& message);
    void executeBuyItem(const Message& message);
    void executeLoadInventory(const Message& message);
    void executeUseItem(const Message& message);
    void executeLoadRewardVip(const Message& message);
    void executeTakeReward(const Message& message);
    void executeLoadBlackMarket(const Message& message);
    void executeLoadMail(const Message& message);
    void executeSemtMail(const Message& message);
    void executeGetMessCounterNotify(const Message& message);
    void executeFriendLoad(const Message& message);
    void executeFriendAddUser(const Message& message);
    void executeFriendRemoveUser(const Message& message);
    void executeFriendFindUser(const Message& message);
    void executeJoinChatRoom(const Message& message);
    void executeChatRoomNotify(const Message& message);
    void executeLuckyRoll(const Message& message);
    void executeGetRewardGiftCode(const Message& message);
    void executeLuckyInfo(const Message& message);
    void executeOpenCard(const Message& message);
    void executeLoadTaskDaily(const Message& message);
    void executeGetRewardTaskDaily(const Message& message);
    void executeCheckPoint(const Message& message);
    void executeLoadShare(const Message& message);
    void executeConnectAccount(const Message& message);
    void executeGetVisaInfo(const Message& message);
    void executeLoadRechacPromotion(const Message& message);
    void executeGetEtemetInfo(const Message& message);
    void executeGetExchangeRate(const Message& message);
    void executeExchangeChipToCoin(const Message& message);
    void executeExchangeCoinToChip(const Message& message);
    void executeGetInfoMoneyTranfer(const Message& message);
    void executeTranferMoney(const Message& message);
    void executeLoadListHistoryReward(const Message& message);
    void executeLoadListAgents(const Message& message);
    void executeGetResultXoso(const Message& message);
    void executeLoadBettedXoso(const Message& message);
    void executeBetXoso(const Message& message);
    void executeLoadListTournament(const Message& message);
    void executeLoadTournamentDetail(const Message& message);
    void executeRegisterTournament(const Message& message);
    void executeLoadTopRound1(const Message& message);
    void executeLoadTablesTournament(const Message& message);
    void executeJoinTournament(const Message& message);
    void executeOpenLink(const Message& message);
    // The two invitation handlers take the message over: they keep it pending or free it.
    void executeInviteForPlayerNotify(std::unique_ptr<Message> message);
    void executeInviteForPlayerNotifyToTournament(std::unique_ptr<Message> message);

    // --- State, for the handlers of other parts and for tests ---
    engine::Node* getCurrentScene() const { return m_currentScene; }
    SceneType getBackScene() const { return m_backScene; }
    SceneType getInfoBackScene() const { return m_infoBackScene; }
    int getRoomGameId() const { return m_roomGameId; }
    bool isMailCheckPending() const { return m_mailCheckPending; }
    engine::LayerColor* getCurtain() const { return m_curtain; }
    size_t getPendingInvitationCount() const { return m_pendingInvitations.size(); }
    const Message* getPendingInvitation(size_t index) const;
    const std::vector<std::string>& getInviterNames() const { return m_inviterNames; }
    // The table of the last join request, which the wrong-password retry asks for again.
    int getJoiningTableId() const { return m_joiningTableId; }

    // The dispatch tables, as data.
    static const std::vector<Route>& routes();
    static const std::vector<JoinRoute>& joinRoutes();

private:
    // Hands one taken message to its handler; the poll's unique owner goes with it.
    void dispatch(std::unique_ptr<Message> message);
    // The overlay's callbacks and the first settings of the constructor.
    void wireOverlay();
    void attachLayers();
    void addCurtain();
    // Builds and tags the screen of `type`, wires it and sends its first requests.
    engine::Node* createScreen(SceneType type, int value, const std::string& flag1, const std::string& flag2);
    engine::Node* createLogin();
    engine::Node* createMain();
    engine::Node* createShop(const std::string& flag1);
    engine::Node* createRoom(int value, const std::string& flag1);
    engine::Node* createTop(const std::string& flag1);
    engine::Node* createFriend();
    engine::Node* createPlayerInfo(const std::string& flag1);
    engine::Node* createChac(const std::string& flag1);
    engine::Node* createMail(const std::string& flag1, const std::string& flag2);
    engine::Node* createLucky();
    engine::Node* createEvent();
    engine::Node* createXoso();
    engine::Node* createMatch();
    template <class Screen>
    engine::Node* createExchange(int value);
    // Back by back screen: the action of the screen's Back, or none for another back screen.
    std::function<void()> backByBackScreen(bool leaveChatRoom);
    // Keeps an invitation pending: a handed-back one first again, a fresh one last.
    void keepInvitation(std::unique_ptr<Message> message);
    void freeInvitations();
    // The table scene of the game, laid out from its join reply; null for a game without one.
    static engine::Scene* openTableScene(int gameId, const Message& reply);
    // The queue test of an invitation from `userName`: false when it was kept pending or dropped
    // because an invitation notice shows; true when it is to be shown now.
    bool showInvitationNow(std::unique_ptr<Message>& message, const std::string& userName);
    // After an invitation notice went up: the oldest pending invitation and the first name go.
    void dropAfterShown();
    // The sign-in road's steps.
    void startSignIn();
    void startSocialSignIn(bool facebook);
    void fillPlayerFromSignIn(const Message& message);
    // The table the sign-in reply names: by its kind of table (code 0), or as a plain table on
    // the current connection (code 5).
    void rejoinFromSignIn(const Message& message, uint32_t tableId, bool byTableKind);
    void openMainAfterSignIn(const std::string& fullName, const std::string& phone, bool updateAccounts);

    static BaseScene* s_instance;

    engine::Node* m_currentScene = nullptr;
    SceneType m_backScene = kSceneMain;
    SceneType m_infoBackScene = kSceneMain;
    int m_roomGameId = 0;
    bool m_mailCheckPending = true;
    engine::LayerColor* m_curtain = nullptr;
    std::deque<std::unique_ptr<Message>> m_pendingInvitations;
    std::vector<std::string> m_inviterNames;
    engine::RefPtr<BoxPlayerInfo> m_playerInfoBox;
    // Set while the poll hands a pending invitation back to its handler.
    bool m_handingBack = false;
    // "Do not show again" on a table invitation: none shows again until the player signs out.
    bool m_invitationsRefused = false;
    // The sign-in road's state: the slot the sign-in appended, the birthday of the next
    // profile change and whether this client set it (else it is the server's value).
    int m_appendedSlot = 0;
    int32_t m_pendingBirthday = 0;
    bool m_birthdaySetHere = false;
    // The profile screen's change on its way: stored in UserInfo only when the server takes it.
    struct PendingProfile {
        bool waiting = false;
        std::string fullName;
        uint8_t gender = 0;
        uint32_t birthday = 0;
        std::string phone;
        std::string email;
    };
    PendingProfile m_pendingProfile;
    int m_joiningTableId = 0;
};
