// The hub's road from the lobby to a table: the game list, the rooms and bet rooms of a game,
// quick play, the join request with its password retry, the floating mini game's table, the
// pushes that reach the lobby (jackpots, kicks, table changes) and the log-out.
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/SignInSecret.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

constexpr uint32_t kTableIdTag = 32;
constexpr uint32_t kTypeTag = 54;
constexpr uint32_t kTokenTag = 0;
// Join reply: whether the floating mini games stay open, and the tournament flag.
constexpr uint32_t kKeepMiniGamesTag = 2166;
constexpr uint32_t kTournamentTag = 105;

// Server codes of the join reply the hub answers itself.
constexpr uint32_t kWrongTablePassword = 32;
constexpr uint32_t kMatchTableGone = 118;
constexpr uint32_t kMatchNotYourTable = 119;
// Client codes: the join refusals of a tournament table, the quick-play failure, the log-out
// question, the kicks and the out-of-money notice.
constexpr int kMatchJoinCode = 57;
constexpr int kQuickplayFailed = 24;
constexpr int kKickedIdle = 145;
constexpr int kSignedInElsewhere = 144;
constexpr int kOutOfMoneyCode = 610;
constexpr uint8_t kReasonIdle = 3;
constexpr uint8_t kReasonSignedInElsewhere = 4;

// The floating mini game's tables, one per money kind.
constexpr uint32_t kMiniGameTableFree = 50000000;
// Both ids decode to game 50 and level 0 in roomLevelOfTable, so the money kind can't be read from
// the level digit. progressJoinTableForMiniGame compares whole ids instead.
constexpr uint32_t kMiniGameTableGold = 50000001;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// A code of 0 means the request was accepted. The reply handlers below test this before they use
// the other fields, with the exception of executeGetListRoom, which takes the server address
// first.
uint32_t errorOf(const mp::protocol::MpMessage& message) {
    return MpResponseMessage::Reader(message).getErrorCode();
}

std::string errorTextOf(const mp::protocol::MpMessage& message) {
    return MpResponseMessage::Reader(message).getErrorDesciption();
}

void showServerError(const mp::protocol::MpMessage& message) {
    TopLayer::getInstance()->notificationFromServer(static_cast<int>(errorOf(message)), errorTextOf(message),
                                                    nullptr, nullptr, nullptr);
}

// The top-up screen's tab for the money kind of the current room level: the card tab for gold.
// The action outlives the hub that shows it; it does nothing once the hub is gone.
std::function<void()> topUpAction() {
    // The tab is settled when the action is built, not when the player presses the button, so a
    // later change of room level does not alter it. Money kind 1 gives tab 0, any other kind tab
    // 3.
    const int tab = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? 0 : 3;
    return [tab] {
        if (BaseScene* hub = BaseScene::existing())
            hub->joinTableTopUp(tab);
    };
}

}  // namespace

// Maps the two filters of the bet rooms to a room level. Play type 1 gives level 2 for coin type 2
// and level 3 otherwise; the other play types give level 5 for coin type 2 and level 1 otherwise.
int BaseScene::roomLevelOfBetRooms(unsigned char playType, unsigned char coinType) {
    if (playType == 1)
        return coinType == 2 ? 2 : 3;
    return coinType == 2 ? 5 : 1;
}

// A table id holds its game in the digits above the millions: 12345678 belongs to game 12. An id
// below 1000000 gives 0, which the callers take as no game.
int BaseScene::gameIdOfTable(int tableId) {
    return tableId / 1000000;
}

int BaseScene::roomLevelOfTable(int tableId) {
    const int gameId = gameIdOfTable(tableId);
    // The level is the hundred-thousands digit. For 12345678 the game is 12, the remainder after
    // 12000000 is 345678, and dividing by 100000 leaves 3. Game 0 is answered first because it
    // would make the divisor of the remainder zero.
    return gameId == 0 ? 0 : (tableId % (gameId * 1000000)) / 100000;
}

// --- Requests ---

void BaseScene::progressGetListGame() {
    TopLayer* top = TopLayer::getInstance();
    // Only a box in its waiting state is closed, so a message the player has yet to read stays
    // open.
    if (top->getBoxDialog()->isEnableProcess())
        top->dialogHidden(-1);
    sendTyped<MpGetListGameRequestMessage>(false);
}

void BaseScene::progressGetListRoom(int gameId, int level, bool ask) {
    UserInfo* user = UserInfo::getInstance();
    const auto fill = [gameId, level](MpLoadRoomRequestMessage& m) {
        m.setGameID(static_cast<uint8_t>(gameId));
        m.setGameLevel(static_cast<uint8_t>(level));
    };
    // The game is stored on both paths, because later requests such as progressLoadBetMoney take
    // it from UserInfo and not from a parameter.
    user->setGameId(gameId);
    // Without ask the rooms are requested with no waiting overlay of their own and the mini game's
    // table is joined at once. The table id 0 lets the callee choose by money kind. The room level
    // is not stored on this path, so that choice rests on the level already set.
    if (!ask) {
        sendTyped<MpLoadRoomRequestMessage>(false, fill);
        progressJoinTableForMiniGame(50, 0);
        return;
    }
    user->setRoomLevel(level);
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadRoomRequestMessage>(true, fill);
}

void BaseScene::progressLoadBetMoney(unsigned char playType, unsigned char coinType) {
    TopLayer::getInstance()->showProcess();
    UserInfo* user = UserInfo::getInstance();
    auto* message = new Message(184);
    message->addString(kTokenTag, user->getTokenId());
    // The game comes from UserInfo, so progressGetListRoom or progressJoinTable must have set it
    // before the bet rooms are asked for.
    message->addUInt8(27, static_cast<uint8_t>(user->getGameId()));
    message->addUInt8(28, static_cast<uint8_t>(roomLevelOfBetRooms(playType, coinType)));
    sendRequest(message, true);
}

void BaseScene::progressQuickplay() {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpQuickPlayRequestMessage>(true);
}

void BaseScene::progressJoinTable(int tableId, bool askPassword, int withType) {
    UserInfo* user = UserInfo::getInstance();
    // The address is the one stored by executeGetListRoom or executeLoadBetTables, so one of those
    // replies has to come before a join.
    MpClientManager::getInstance()->connect(user->getGameIp(), user->getGamePort(), false);
    // Kept for the password retry: executeJoinTable opens the password dialog for this table when
    // the server refuses the join.
    m_joiningTableId = tableId;
    const int gameId = gameIdOfTable(tableId);
    // An id below 1000000 names no game, so the stored game and level are kept. Otherwise both
    // follow the table: 12345678 sets game 12 and level 3.
    if (gameId != 0) {
        user->setRoomLevel(roomLevelOfTable(tableId));
        user->setGameId(gameId);
    }
    user->setTableID(tableId);
    TopLayer* top = TopLayer::getInstance();
    // With askPassword no join is sent here. The dialog's confirm action carries on in
    // tablePasswordOk; it holds only the table id and looks the hub up when pressed, since the hub
    // may be gone by then.
    if (askPassword) {
        const std::string hint = text("txt_login_password_hint");
        top->showEditTextDialog(
            hint, hint,
            [tableId] {
                if (BaseScene* hub = BaseScene::existing())
                    hub->tablePasswordOk(tableId);
            },
            [] { TopLayer::getInstance()->dialogHidden(-1); });
        // A password is not shown on screen as it is typed.
        top->getBoxDialog()->setHideContent(true);
        return;
    }
    top->showProcess();
    auto* message = new Message(30);
    // withType works as a flag: any nonzero value adds type 1. Quick play passes 1, while bet
    // rooms and the password retry pass 0 and send no type.
    if (withType != 0)
        message->addUInt8(kTypeTag, 1);
    message->addString(kTokenTag, user->getTokenId());
    message->addUInt32(kTableIdTag, static_cast<uint32_t>(tableId));
    MpClientManager::getInstance()->sendMessage(message, true);
}

void BaseScene::progressJoinTableForMiniGame(unsigned int, unsigned int tableId) {
    // The mini games' tables live on the lobby server.
    connectLobby();
    TopLayer::getInstance()->showProcess();
    // A table id of 0 means the choice is made here, from the money kind of the current room
    // level, which stays as it is. An explicit id works the other way round and sets the level to
    // match: 1 for the gold table, 5 for any other.
    if (tableId == 0) {
        tableId = configuration::Config::getTypeMoneyForGameLevel(-1) != 0 ? kMiniGameTableGold
                                                                           : kMiniGameTableFree;
    } else {
        UserInfo::getInstance()->setRoomLevel(tableId == kMiniGameTableGold ? 1 : 5);
    }
    // The join goes out over the current connection, which is why connectLobby has to run first.
    sendTyped<MpJoinTableRequestMessage>(
        true,
        [tableId](MpJoinTableRequestMessage& m) {
            m.setType(1);
            m.setTableID(tableId);
        },
        Via::Current);
}

void BaseScene::progressGetListTable(int roomId) {
    TopLayer::getInstance()->showProcess();
    // The room id is captured by reference, which is valid only while this call lasts: the
    // callback must not be kept and run later.
    sendTyped<MpLoadTableRequestMessage>(
        true, [&](auto& m) { m.setRoomID(static_cast<uint32_t>(roomId)); }, Via::Current);
}

void BaseScene::progressReloadTable() {
    // The refresh shows no waiting overlay and takes the room from UserInfo, so it repeats the
    // request for whichever room is stored there.
    sendTyped<MpLoadTableRequestMessage>(
        false, [&](auto& m) { m.setRoomID(static_cast<uint32_t>(UserInfo::getInstance()->getRoomId())); },
        Via::Current);
}

void BaseScene::progressLogout() {
    UserInfo* user = UserInfo::getInstance();
    // The request has to go out first: further down the token is emptied and the connection
    // closed, and after that the server could no longer be told.
    sendTyped<MpLogOutRequestMessage>(false);
    user->setTokenId("");
    sign_in_secret::forget();
    WHelper::getInstance()->clearFacebook();
    WHelper::getInstance()->clearGoogle();
    MpClientManager::getInstance()->close();
    TopLayer::getInstance()->closeAllMiniGames();
    user->setHasBackToLogin(true);
}

// --- Replies and pushes ---

void BaseScene::executeGetListGame(const Message& message) {
    // The tag test also guards the cast to MainScene below, which is not checked at run time. A
    // reply that comes once the main screen is gone is dropped.
    if (!m_currentScene || m_currentScene->getTag() != kSceneMain)
        return;
    if (errorOf(message) != 0) {
        showServerError(message);
        return;
    }
    const auto reply = mp::views::readAs<MpGetListGameResponseMessage>(message);
    std::vector<unsigned char> games;
    std::vector<unsigned char> states;
    reply.getVectorGames(games);
    reply.getVectorState(states);
    auto* main = static_cast<MainScene*>(m_currentScene);
    main->setLstStateHuOfGame(states);
    uint8_t eventOpen = 0;
    // Events count as open only if the field is present and equals 1, so a reply without it closes
    // them. The flag is set before reloadEventStatus so that the screen can show the new state.
    UserInfo::getInstance()->setEventOpen(reply.getEventOpen(eventOpen) && eventOpen == 1);
    main->setListGame(games);
    main->reloadEventStatus();
    main->showEffect();
}

void BaseScene::executeGetListRoom(const Message& message) {
    if (!m_currentScene || m_currentScene->getTag() != kSceneRoom)
        return;
    TopLayer* top = TopLayer::getInstance();
    // Only a visible box in its waiting state is closed. Another box, such as the password
    // question, is left to the player.
    if (top->getBoxDialog()->isVisible() && top->getBoxDialog()->isEnableProcess())
        top->dialogHidden(-1);
    const auto reply = mp::views::readAs<MpLoadRoomResponseMessage>(message);
    std::string ip;
    std::string port;
    reply.getGameIP(ip);
    reply.getGamePort(port);
    UserInfo* user = UserInfo::getInstance();
    // The address is stored as well as connected to, because progressJoinTable takes it from
    // UserInfo when it connects.
    user->setGameIp(ip);
    user->setGamePort(port);
    MpClientManager::getInstance()->connect(ip, port, false);
    if (errorOf(message) != 0)
        showServerError(message);
}

void BaseScene::executeGetListTable(const Message&) {
    // The lobby shows no table list: the reply to the table base's refresh is dropped.
}

void BaseScene::executeLoadBetTables(const Message& message) {
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    // The rooms are handed over only if the room screen is still showing; the test also guards
    // both casts to RoomScene. The out-of-money notice further down does not depend on it.
    const bool roomShows = m_currentScene && m_currentScene->getTag() == kSceneRoom;
    if (errorOf(message) != 0) {
        showServerError(message);
        // The filters locked by the refused request open again, or they would stay locked.
        if (roomShows)
            static_cast<RoomScene*>(m_currentScene)->loadTablesRefused();
        return;
    }
    if (roomShows) {
        const auto reply = mp::views::readAs<MpProcessLoadRoomBetResponseMessage>(message);
        std::string ip;
        std::string port;
        reply.getGameIP(ip);
        reply.getGamePort(port);
        UserInfo::getInstance()->setGameIp(ip);
        UserInfo::getInstance()->setGamePort(port);
        std::vector<StructRoomBet> rooms;
        reply.getListRoom(rooms);
        static_cast<RoomScene*>(m_currentScene)->loadTables(rooms);
    }
    UserInfo* user = UserInfo::getInstance();
    // The flag is cleared before the notice is shown, so the notice comes once per kick. A refused
    // reply returns earlier and leaves the flag set for the next accepted one.
    if (user->getIsKickByOutMoney()) {
        user->setIsKickByOutMoney(false);
        top->notificationInClient(kOutOfMoneyCode, "", topUpAction(), nullptr);
    }
}

void BaseScene::executeJoinBetTable(const Message& message) {
    if (errorOf(message) != 0) {
        showServerError(message);
        return;
    }
    uint32_t tableId = 0;
    message.getUInt32(kTableIdTag, tableId);
    // The reply only names the table; the join itself starts here. No password is asked for at
    // first: the question comes only if the server answers with kWrongTablePassword.
    progressJoinTable(static_cast<int>(tableId), false, 0);
}

void BaseScene::executeQuickplay(const Message& message) {
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    if (errorOf(message) != 0) {
        // Every refusal of quick play is reported under the one fixed code, whatever code the
        // reply carried.
        top->notificationFromServer(kQuickplayFailed, nullptr, nullptr, nullptr);
        return;
    }
    uint32_t tableId = 0;
    mp::views::readAs<MpQuickPlayResponseMessage>(message).getTableID(tableId);
    progressJoinTable(static_cast<int>(tableId), false, 1);
}

void BaseScene::executeGetHuBalanceNotify(const Message& message) {
    if (!m_currentScene || m_currentScene->getTag() != kSceneMain)
        return;
    static_cast<MainScene*>(m_currentScene)->reloadBalanceHuInGames(message.getString(18, ""));
}

void BaseScene::executeTableChangeInfoNotify(const Message&) {
    // Table changes matter only at a table.
}

// The push carries a player's name, and only a match with the signed-in user makes it this
// client's own kick. The reason is filled in either way; it is reset to 0 first, a value that
// matches neither of the reasons handled below.
bool BaseScene::isOwnKick(const Message& message, uint8_t& reason) {
    const auto push = mp::views::readAs<MpLeaveTableNotifyMessage>(message);
    std::string name;
    reason = 0;
    push.getUsername(name);
    push.getReason(reason);
    return name == UserInfo::getInstance()->getUserName();
}

void BaseScene::dropSignedInElsewhere() {
    MpClientManager::getInstance()->disconnect(false);
    TopLayer::getInstance()->resetClient();
    TopLayer::getInstance()->resetServer();
    MpManager::getInstance()->clear();
}

void BaseScene::executeKickBecauseNotReadyNotify(const Message& message) {
    uint8_t reason = 0;
    if (!isOwnKick(message, reason))
        return;
    TopLayer* top = TopLayer::getInstance();
    // The action captures nothing and fetches the hub when it runs, so it can outlive the hub that
    // put up the notice.
    auto toLogin = [] { BaseScene::getInstance()->replaceScene(kSceneLogin, 0, ""); };
    if (reason == kReasonIdle) {
        top->notificationInClient(kKickedIdle, toLogin, nullptr);
    } else if (reason == kReasonSignedInElsewhere) {
        // The connection and the overlay are reset before the notice is put up, so the reset can't
        // affect the notice itself. Reasons other than these two show nothing.
        dropSignedInElsewhere();
        top->notificationInClient(kSignedInElsewhere, toLogin, nullptr);
    }
}

void BaseScene::executeJoinTable(const Message& message, int gameId) {
    if (!m_currentScene)
        return;
    const int screen = m_currentScene->getTag();
    // A join is accepted only on the four screens that lead to a table. On any other, the reply is
    // ignored, refusals included.
    if (screen != kSceneRoom && screen != kSceneLogin && screen != kSceneMain && screen != kSceneMatch)
        return;
    TopLayer* top = TopLayer::getInstance();
    const uint32_t code = errorOf(message);
    if (code == 0) {
        top->resetClient();
        top->resetServer();
        uint8_t keepMiniGames = 0;
        // The mini games stay open only if the tag is present and nonzero; a reply without it
        // closes them.
        if (!message.getUInt8(kKeepMiniGamesTag, keepMiniGames) || keepMiniGames == 0)
            top->closeAllMiniGames();
        uint8_t tournament = 0;
        message.getUInt8(kTournamentTag, tournament);
        // The tournament flag is stored before the table scene is created, so a scene that reads
        // it while being built sees the state of this table. Without the tag the flag becomes
        // false.
        UserInfo::getInstance()->setIsInTournament(tournament == 1);
        // The scene may come back null, in which case the player stays on the current screen.
        if (engine::Scene* table = openTableScene(gameId, message))
            replaceScene(table);
        return;
    }
    switch (code) {
        case kWrongTablePassword:
            // The retry uses the table remembered by the last progressJoinTable and reopens the
            // password dialog; the join is not sent again until the player confirms.
            progressJoinTable(m_joiningTableId, true, 0);
            ToastLayer::getInstance()->push_back(text("txt_jointable_invalid_password"));
            break;
        case kMatchTableGone:
            top->notificationInClient(kMatchJoinCode, text("txt_match_table_not_exist"), nullptr, nullptr);
            break;
        case kMatchNotYourTable:
            top->notificationInClient(kMatchJoinCode, text("txt_match_not_belong_this_table"), nullptr,
                                      nullptr);
            break;
        default: {
            // The remaining refusals show the server's own text and carry the top-up action, whose
            // tab follows the money kind of the level that progressJoinTable stored for this
            // table.
            top->notificationFromServer(static_cast<int>(code), errorTextOf(message), topUpAction(), nullptr,
                                        nullptr);
            break;
        }
    }
}
