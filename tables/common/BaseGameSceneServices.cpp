// What every table offers besides its game: invitations, players' profiles, the table password,
// the tournament notices, the game information and the shared result board.
#include <string>
#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/common/ResultBoard.h"

namespace {

// Both tags are read by executeInviteToTournamentNotify, the seconds as a 32-bit number and the
// rank as an 8-bit one; the width of the getter has to match the tag.
constexpr unsigned int kTournamentSecondsTag = 47;
constexpr unsigned int kTournamentRankTag = 170;
constexpr int kNoticeWithText = 57;
constexpr int kTournamentNotice = 69;
// The two refusals of a tournament join that get a text of the client's own. Any other code except
// 0 is shown with the server's description.
constexpr uint32_t kTournamentTableGone = 118;
constexpr uint32_t kNotOfThisTournamentTable = 119;
// A table id is built as game * 1000000 + level * 100000 + number, and processShowInfoGame takes
// it apart with these two. The id 5203045 is game 5, level 2, number 3045.
constexpr int kTablesPerGame = 1000000;
constexpr int kTablesPerLevel = 100000;
// The board stands in the table's middle below the top seats, which stay readable over it, as
// does Sam's centre sign at a top seat.
constexpr float kResultBoardScale = 0.6f;
constexpr float kResultBoardDrop = 40;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void toast(const std::string& key) {
    ToastLayer::getInstance()->push_back(text(key));
}

// "%02d": at least two digits.
std::string twoDigits(unsigned int value) {
    return TextFormat::fill("%02u", value);
}

// The password goes to the game server as it is; nothing of the table is needed.
void sendTablePassword(const std::string& password) {
    BaseGameScene::sendRequest<MpChangeTableInfoRequestMessage>(
        [&](auto& change) { change.setPassword(password); });
}

// Runs after a password was sent and also when the dialog is cancelled, so both ways end in the
// settings box that showDialogChangeInfoTable hid. The dialog is closed before the box is shown
// again.
void backToSettings() {
    TopLayer::getInstance()->dialogHidden(-1);
    TopLayer::getInstance()->showBoxSetting();
}

}  // namespace

// Lets one invitation through and then refuses further ones, with a toast, until
// kInviteWaitSeconds have passed. The click sound plays in either case.
void BaseGameScene::processLoadInvite() {
    playEffect("snd_button_clicked.mp3");
    if (!inviteAllowed) {
        toast("txt_invite_intime_30_seconds");
        return;
    }
    sendRequest<MpInvitePlayerRequestMessage>();
    // Queued, not yet answered: the text says it was sent.
    toast("txt_invite_success");
    // The flag falls once the request is queued, and an action of the scene raises it again. With
    // an invitation at second 0, a tap at second 10 only shows the toast and does not restart the
    // wait; a tap at second 31 sends again.
    inviteAllowed = false;
    runAction(engine::Sequence::create({engine::DelayTime::create(kInviteWaitSeconds),
                                        engine::CallFunc::create([this] { inviteAllowed = true; })}));
}

// Either opens the throw layer at another player's seat or asks the server for a profile. Throw
// mode on the own name falls through to the profile, as nobody throws at himself. During a running
// game the own profile is not asked for, and that early return leaves rememberedName as it was.
void BaseGameScene::processLoadPlayerInfo(unsigned char, std::string userName, bool throwMode) {
    UserInfo* user = UserInfo::getInstance();
    const bool own = userName == user->getUserName();
    if (throwMode && !own) {
        if (layerThrowItem)
            layerThrowItem->showAtPosition(getPositionByUserName(userName));
    } else {
        if (own && isPlaying())
            return;
        sendRequest<MpLoadInfoRequestMessage>(
            [&](auto& ask) {
                ask.setUsername(userName);
                ask.setGameId(static_cast<uint8_t>(user->getGameId()));
            },
            true);
    }
    // The throw layer's item and information callbacks read this name later, so it is stored in
    // throw mode too. The move comes last because both branches above still use userName.
    rememberedName = std::move(userName);
}

void BaseGameScene::showDialogChangeInfoTable(std::string current) {
    TopLayer* top = TopLayer::getInstance();
    top->hideBoxSetting();
    // The dialog belongs to the overlay, which outlives the table: its buttons keep nothing of it.
    top->showEditTextDialog(
        text("txt_title_setting_table"), text("txt_login_password_hint"),
        [] {
            // The text is read when the button is tapped. The limit counts bytes, not characters:
            // 10 bytes pass, 11 are refused, and letters that take several bytes in UTF-8 reach it
            // sooner. A refusal returns before anything is sent and before the settings come back.
            const std::string password = TopLayer::getInstance()->getBoxDialog()->getText();
            if (password.size() > kMaxTablePassword) {
                toast("txt_login_password_table_error");
                return;
            }
            sendTablePassword(password);
            backToSettings();
        },
        backToSettings);
    // A password is not shown on screen as it is typed.
    top->getBoxDialog()->setHideContent(true);
    top->getBoxDialog()->setText(current);
}

// Shares the send with the dialog's confirm button. The length limit is checked in that button's
// callback, not here.
void BaseGameScene::processChangeInfoTable(std::string password) {
    sendTablePassword(password);
}

// Turns the push into a notice with a countdown. Both numbers start at 0, so a field that is not
// filled in gives "00:00:00" or the text key of rank 0. A null message is ignored.
void BaseGameScene::executeInviteToTournamentNotify(const Message* message) {
    if (!message)
        return;
    uint32_t seconds = 0;
    uint8_t rank = 0;
    message->getUInt32(kTournamentSecondsTag, seconds);
    message->getUInt8(kTournamentRankTag, rank);
    // 3725 seconds give 1 hour, (3725 - 3600) / 60 = 2 minutes and 3725 % 60 = 5 seconds, hence
    // "01:02:05". Hours are not folded into days: 90000 seconds read "25:00:00".
    const uint32_t hours = seconds / 3600;
    const uint32_t minutes = (seconds - hours * 3600) / 60;
    const uint32_t rest = seconds % 60;
    const std::string startsIn =
        TextFormat::fill("%s:%s:%s", twoDigits(hours), twoDigits(minutes), twoDigits(rest));
    // Filled in two passes: the inner one makes the text key from the rank, the outer one puts the
    // time into the text found under it, which therefore needs a place for one string.
    const std::string notice =
        TextFormat::fill(text(TextFormat::fill("txt_match_invite_rank_%d", rank)), startsIn);
    TopLayer::getInstance()->notificationInClient(kTournamentNotice, notice, nullptr, nullptr);
}

// The open dialog is closed whatever the answer is. Success only sets the tournament flag in
// UserInfo; each refusal leaves the flag alone and shows a notice.
void BaseGameScene::executeJoinTableTournament(const Message& message) {
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    const MpResponseMessage::Reader reply(message);
    const uint32_t code = reply.getErrorCode();
    if (code == 0)
        UserInfo::getInstance()->setIsInTournament(true);
    else if (code == kTournamentTableGone)
        top->notificationInClient(kNoticeWithText, text("txt_match_table_not_exist"), nullptr, nullptr);
    else if (code == kNotOfThisTournamentTable)
        top->notificationInClient(kNoticeWithText, text("txt_match_not_belong_this_table"), nullptr, nullptr);
    else
        top->notificationFromServer(static_cast<int>(code), reply.getErrorDesciption(), nullptr, nullptr,
                                    nullptr);
}

// The board is built at the first result and kept as a child of the scene, so later results refill
// the same one. Player records are looked up through the virtual getInfoByUserName, which lets
// each table answer from its own seats.
void BaseGameScene::showBoxResult(std::vector<StructTaLaPlayer> players,
                                  std::vector<StructPlayerResult> money) {
    if (!resultBoard) {
        ResultBoard* board = ResultBoard::create();
        board->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size& size = getVisibleSize();
        // On a visible size of 1280 x 720 the board's centre lands at (640, 320).
        board->setPosition(engine::Vec2(size.width / 2, size.height / 2 - kResultBoardDrop));
        board->setScale(kResultBoardScale);
        addChild(board, ResultBoard::kZOrder);
        resultBoard = board;
    }
    getBoxResult()->showResult(
        players, [this](const std::string& userName) { return getInfoByUserName(userName); }, money);
}

ResultBoard* BaseGameScene::getBoxResult() const {
    // The only board this scene ever stores.
    return static_cast<ResultBoard*>(resultBoard);
}

void BaseGameScene::processShowInfoGame(unsigned int betMoney) {
    const int tableId = UserInfo::getInstance()->getTableID();
    const int gameId = tableId / kTablesPerGame;
    // Ids below 1000000 name no game and show nothing. The return also keeps the modulo below from
    // dividing by zero.
    if (gameId <= 0)
        return;
    // For 5203045: the remainder 203045 / 100000 gives level 2, and 5203045 - 5000000 - 200000
    // leaves number 3045. Area and table count from 1, so it is shown as area 4, table 46.
    const int level = (tableId % (gameId * kTablesPerGame)) / kTablesPerLevel;
    const int number = tableId - gameId * kTablesPerGame - level * kTablesPerLevel;
    const int area = number / 1000 + 1;
    const int table = number % 1000 + 1;
    const std::string title =
        text("txt_game_room_title") + " " + text(TextFormat::fill("txt_game_%d_name", gameId));
    // Indexed by level - 1. Level 5 shares the text of level 2, and a level outside 1 to 5 leaves
    // its place in the notice blank.
    static const char* const kLevelKeys[] = {"txt_game_room_level_0", "txt_game_room_level_1",
                                             "txt_game_room_level_2", "txt_game_room_level_3",
                                             "txt_game_room_level_1"};
    const std::string levelText = level >= 1 && level <= 5 ? text(kLevelKeys[level - 1]) : std::string();
    // The money type only picks the text. Both texts are filled with the same five values, so
    // their places must keep the same order: title, level, area, table, bet.
    const char* key = configuration::Config::getTypeMoneyForGameLevel(level) == 1 ? "txt_game_show_info_3"
                                                                                  : "txt_game_show_info_1";
    const std::string notice =
        TextFormat::fill(text(key), title, levelText, area, table, WSupport::convertMoneyAndAddDot(betMoney));
    TopLayer::getInstance()->notificationInClient(kNoticeWithText, notice, nullptr, nullptr);
}
