// The hub's traffic for the lottery screen and the tournament screen: the day's lottery result,
// the player's bets and a new bet; the tournament list, a tournament's details, registration, its
// tables, the first round's results and the join of a tournament table from an invitation. Every
// request carries the sign-in token first; the replies reach their screen only while it shows,
// and their refusals are shown whatever the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "lobby/MatchScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

namespace {

constexpr unsigned int kTokenTag = 0;
constexpr unsigned int kCodeTag = 1;
constexpr unsigned int kTextTag = 2;

// Lottery requests and their tags.
constexpr unsigned int kResultRequest = 254;
constexpr unsigned int kBetsRequest = 512;
constexpr unsigned int kBetRequest = 514;
constexpr unsigned int kDayTag = 47;
constexpr unsigned int kKindTag = 54;
constexpr unsigned int kFirstNumberTag = 158;
constexpr unsigned int kStakeTag = 18;
constexpr unsigned int kResultTag = 117;
constexpr unsigned int kBetsTag = 85;
// The code of a day that has no result yet.
constexpr int kNoResultYet = 106;

// Tournament requests and their tags.
constexpr unsigned int kListRequest = 517;
constexpr unsigned int kDetailRequest = 519;
constexpr unsigned int kRegisterRequest = 521;
constexpr unsigned int kTablesRequest = 525;
constexpr unsigned int kJoinInvitedRequest = 527;
constexpr unsigned int kTournamentTag = 163;
constexpr unsigned int kTableTag = 32;
constexpr unsigned int kListTag = 162;
constexpr unsigned int kTitleTag = 164;
constexpr unsigned int kSecondsTag = 165;
constexpr unsigned int kExtraTag = 166;
constexpr unsigned int kStatusTag = 167;
constexpr unsigned int kStateTextTag = 168;
constexpr unsigned int kStateTag = 170;
constexpr unsigned int kTablesTag = 33;
// The tables reply's state that also names the first round's winners.
constexpr unsigned char kRoundOneWinners = 4;

// The client message that shows a text of the table.
constexpr int kTextMessage = 69;

// A tournament refusal the client words itself, and its key.
struct OwnText {
    int code;
    const char* key;
};
constexpr OwnText kNotExists{112, "txt_tournament_not_exists"};
const std::vector<OwnText> kRegisterTexts = {kNotExists,
                                             {113, "txt_tournament_already_register"},
                                             {114, "txt_tournament_expired"},
                                             {116, "txt_match_register_not_enough_money"}};
const std::vector<OwnText> kRoundOneTexts = {kNotExists, {115, "txt_match_round1_ended"}};
const std::vector<OwnText> kJoinTexts = {kNotExists,
                                         {115, "txt_match_round1_ended"},
                                         {119, "txt_match_not_belong_this_table"},
                                         {120, "txt_match_join_late"},
                                         {117, "txt_match_join_late"}};

using Message = mp::protocol::MpMessage;

int codeOf(const Message& reply) {
    return static_cast<int32_t>(static_cast<uint32_t>(reply.getInt(kCodeTag)));
}

std::string textOf(const Message& reply, unsigned int tag) {
    return reply.getString(tag, "");
}

void showText(const std::string& key) {
    TopLayer::getInstance()->notificationInClient(
        kTextMessage, WXmlReader::getInstance()->getNodeTextByTagName(key), nullptr, nullptr);
}

// The refusal of a reply: the client's own text where the code has one, else the server's.
void showRefusal(const Message& reply, const std::vector<OwnText>& ownTexts) {
    const int code = codeOf(reply);
    for (const OwnText& own : ownTexts) {
        if (own.code == code) {
            showText(own.key);
            return;
        }
    }
    TopLayer::getInstance()->notificationFromServer(code, textOf(reply, kTextTag), nullptr, nullptr, nullptr);
}

Message* request(unsigned int type) {
    auto* message = new Message(type);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    return message;
}

Message* tournamentRequest(unsigned int type, uint32_t tournamentId) {
    Message* message = request(type);
    message->addUInt32(kTournamentTag, tournamentId);
    return message;
}

void hideWaiting() {
    TopLayer::getInstance()->dialogHidden(-1);
}

}  // namespace

// --- Lottery ---

void BaseScene::progressGetResultXoso(uint32_t day) {
    Message* message = request(kResultRequest);
    message->addUInt32(kDayTag, day);
    sendRequest(message, true);
}

void BaseScene::progressLoadBettedXoso(unsigned char kind) {
    TopLayer::getInstance()->showProcess();
    Message* message = request(kBetsRequest);
    message->addUInt8(kKindTag, kind);
    sendRequest(message, true);
}

void BaseScene::progressBetXoso(StructXoso bet) {
    TopLayer::getInstance()->showProcess();
    Message* message = request(kBetRequest);
    // Kinds 0 and 1 bet on one number; kind n on n numbers.
    const int32_t numbers[] = {bet.number1, bet.number2, bet.number3, bet.number4};
    for (int32_t i = 0; i < 4; ++i) {
        if (i == 0 || bet.kind > i)
            message->addUInt8(kFirstNumberTag + static_cast<unsigned int>(i),
                              static_cast<uint8_t>(numbers[i]));
    }
    message->addUInt8(kKindTag, static_cast<uint8_t>(bet.kind));
    message->addUInt32(kStakeTag, bet.stake);
    sendRequest(message, true);
}

// The result request shows no waiting indicator, so its reply hides none.
void BaseScene::executeGetResultXoso(const Message& message) {
    auto* xoso = dynamic_cast<XosoScene*>(m_currentScene);
    if (!xoso || xoso->getTag() != kSceneXoso)
        return;
    const int code = codeOf(message);
    if (code == 0)
        xoso->updateResult(textOf(message, kResultTag));
    else if (code == kNoResultYet)
        xoso->failLoadResult();
}

void BaseScene::executeLoadBettedXoso(const Message& message) {
    hideWaiting();
    auto* xoso = dynamic_cast<XosoScene*>(m_currentScene);
    if (codeOf(message) == 0 && xoso && xoso->getTag() == kSceneXoso)
        xoso->updateResultLoadBetted(textOf(message, kBetsTag));
}

void BaseScene::executeBetXoso(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, {});
        return;
    }
    auto* xoso = dynamic_cast<XosoScene*>(m_currentScene);
    if (xoso && xoso->getTag() == kSceneXoso)
        xoso->succesBet();
}

// --- Tournaments ---

void BaseScene::progressLoadListTournament() {
    TopLayer::getInstance()->showProcess();
    sendRequest(request(kListRequest), true);
}

void BaseScene::progressLoadTournamentDetail(uint32_t tournamentId) {
    TopLayer::getInstance()->showProcess();
    sendRequest(tournamentRequest(kDetailRequest, tournamentId), true);
}

void BaseScene::progressRegisterTournament(uint32_t tournamentId) {
    TopLayer::getInstance()->showProcess();
    sendRequest(tournamentRequest(kRegisterRequest, tournamentId), true);
}

void BaseScene::progressLoadTablesTournament(uint32_t tournamentId) {
    TopLayer::getInstance()->showProcess();
    sendRequest(tournamentRequest(kTablesRequest, tournamentId), true);
}

// A tournament table lives on the game server the invitation named, not on the lobby's.
void BaseScene::progressJoinTableMatchInvite(int tableId) {
    UserInfo* user = UserInfo::getInstance();
    MpClientManager::getInstance()->connect(user->getGameIp(), user->getGamePort(), false);
    m_joiningTableId = tableId;
    user->setTableID(tableId);
    TopLayer::getInstance()->showProcess();
    Message* message = request(kJoinInvitedRequest);
    message->addUInt32(kTableTag, static_cast<uint32_t>(tableId));
    MpClientManager::getInstance()->sendMessage(message, true);
}

namespace {
MatchScene* matchScreen(engine::Node* screen) {
    auto* match = dynamic_cast<MatchScene*>(screen);
    return match && match->getTag() == kSceneMatch ? match : nullptr;
}
}  // namespace

void BaseScene::executeLoadListTournament(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, {});
        return;
    }
    if (MatchScene* match = matchScreen(m_currentScene))
        match->showListTournament(textOf(message, kListTag));
}

void BaseScene::executeLoadTournamentDetail(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, {kNotExists});
        return;
    }
    if (MatchScene* match = matchScreen(m_currentScene)) {
        match->showTournamentDetail(textOf(message, kTitleTag),
                                    static_cast<unsigned int>(message.getInt(kSecondsTag)),
                                    textOf(message, kStateTextTag), textOf(message, kExtraTag),
                                    static_cast<unsigned char>(message.getInt(kStatusTag)));
    }
}

void BaseScene::executeRegisterTournament(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, kRegisterTexts);
        return;
    }
    if (MatchScene* match = matchScreen(m_currentScene))
        match->registerSuccess();
}

void BaseScene::executeLoadTopRound1(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, kRoundOneTexts);
        return;
    }
    if (MatchScene* match = matchScreen(m_currentScene))
        match->showTopRound1(textOf(message, kTitleTag));
}

void BaseScene::executeLoadTablesTournament(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, {kNotExists});
        return;
    }
    const std::string title = textOf(message, kTitleTag);
    const auto state = static_cast<unsigned char>(message.getInt(kStateTag));
    const std::string tables = textOf(message, kTablesTag);
    if (title.empty()) {
        showText("txt_match_loadtables_state");
        return;
    }
    MatchScene* match = matchScreen(m_currentScene);
    if (!match)
        return;
    if (state == kRoundOneWinners)
        match->setPlayerWinRound1(tables);
    // The first piece is not shown; the second is a number, the third a text.
    const std::vector<std::string> pieces = split(tables, ',');
    unsigned int count = 0;
    std::string text;
    if (pieces.size() >= 3) {
        count = static_cast<unsigned int>(std::atoi(pieces[1].c_str()));
        text = pieces[2];
    }
    match->showTables(state, title, count, text);
}

void BaseScene::executeJoinTournament(const Message& message) {
    hideWaiting();
    if (codeOf(message) != 0) {
        showRefusal(message, kJoinTexts);
        return;
    }
    if (MatchScene* match = matchScreen(m_currentScene))
        match->showTopRound1(textOf(message, kTitleTag));
}
