// The hub's poll and its dispatch table: one message a tick, handed by type to its handler, and
// the types no handler takes to the overlay.
#include <algorithm>

#include "account/ChacScene.h"
#include "mplib/connection/MpManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"

namespace {
constexpr unsigned int kInviteTable = 97;
constexpr unsigned int kInviteTournament = 292;
constexpr unsigned int kChatRoomNotify = 289;
constexpr unsigned int kChacAccountData = 238;
constexpr unsigned int kChacPinSaved = 246;
constexpr unsigned int kFanpageLink = 228;
constexpr unsigned int kFanpageTag = 122;
}  // namespace

const std::vector<BaseScene::Route>& BaseScene::routes() {
    static const std::vector<Route> table = {
        // Sign-in.
        {1, &BaseScene::executeLogin},
        {3, &BaseScene::executeLoginWithFacebook},
        {5, &BaseScene::executeRegister},
        {7, &BaseScene::executeForgotPasswords},
        // Profile and account.
        {9, &BaseScene::executeChangeInfo},
        {29, &BaseScene::executeLoadPlayerInfo},
        {39, &BaseScene::executeChangePass},
        // Lobby lists and rooms.
        {11, &BaseScene::executeGetListGame},
        {13, &BaseScene::executeGetListRoom},
        {15, &BaseScene::executeGetListTable},
        {99, &BaseScene::executeQuickplay},
        {185, &BaseScene::executeLoadBetTables},
        {187, &BaseScene::executeJoinBetTable},
        {216, &BaseScene::executeGetHuBalanceNotify},
        {266, &BaseScene::executeTableChangeInfoNotify},
        {275, &BaseScene::executeBalanceChangeNotify},
        {257, &BaseScene::executeKickBecauseNotReadyNotify},
        // Rankings.
        {17, &BaseScene::executeGetListTopBalance},
        {19, &BaseScene::executeGetListTopLevel},
        {21, &BaseScene::executeGetListTopGame},
        {23, &BaseScene::executeGetListTopHeader},
        // Shop and items.
        {25, &BaseScene::executeGetDetailItem},
        {27, &BaseScene::executeBuyItem},
        {103, &BaseScene::executeLoadInventory},
        {105, &BaseScene::executeUseItem},
        {127, &BaseScene::executeLoadRewardVip},
        {129, &BaseScene::executeTakeReward},
        {168, &BaseScene::executeLoadBlackMarket},
        // Mail.
        {82, &BaseScene::executeLoadMail},
        {84, &BaseScene::executeSemtMail},
        {278, &BaseScene::executeGetMessCounterNotify},
        // Friends and chat (289 also goes to the overlay, see dispatch()).
        {109, &BaseScene::executeFriendLoad},
        {111, &BaseScene::executeFriendAddUser},
        {113, &BaseScene::executeFriendRemoveUser},
        {116, &BaseScene::executeFriendFindUser},
        {225, &BaseScene::executeJoinChatRoom},
        {kChatRoomNotify, &BaseScene::executeChatRoomNotify},
        // Lucky draw, tasks, events.
        {101, &BaseScene::executeLuckyRoll},
        {141, &BaseScene::executeGetRewardGiftCode},
        {155, &BaseScene::executeLuckyInfo},
        {157, &BaseScene::executeOpenCard},
        {163, &BaseScene::executeLoadTaskDaily},
        {165, &BaseScene::executeGetRewardTaskDaily},
        {170, &BaseScene::executeCheckPoint},
        {174, &BaseScene::executeLoadShare},
        {176, &BaseScene::executeConnectAccount},
        // Top-up, exchange, transfer.
        {92, &BaseScene::executeGetVisaInfo},
        {139, &BaseScene::executeLoadRechacPromotion},
        {149, &BaseScene::executeGetEtemetInfo},
        {159, &BaseScene::executeGetExchangeRate},
        {161, &BaseScene::executeExchangeChipToCoin},
        {172, &BaseScene::executeExchangeCoinToChip},
        {248, &BaseScene::executeGetInfoMoneyTranfer},
        {250, &BaseScene::executeTranferMoney},
        {252, &BaseScene::executeLoadListHistoryReward},
        {536, &BaseScene::executeLoadListAgents},
        // Lottery and tournaments.
        {255, &BaseScene::executeGetResultXoso},
        {513, &BaseScene::executeLoadBettedXoso},
        {515, &BaseScene::executeBetXoso},
        {518, &BaseScene::executeLoadListTournament},
        {520, &BaseScene::executeLoadTournamentDetail},
        {522, &BaseScene::executeRegisterTournament},
        {524, &BaseScene::executeLoadTopRound1},
        {526, &BaseScene::executeLoadTablesTournament},
        {528, &BaseScene::executeJoinTournament},
        // Links.
        {183, &BaseScene::executeOpenLink},
    };
    return table;
}

// The join reply column of the game catalogue.
const std::vector<BaseScene::JoinRoute>& BaseScene::joinRoutes() {
    static const std::vector<JoinRoute> table = [] {
        std::vector<JoinRoute> rows;
        for (const games::GameInfo& game : games::kGames) {
            if (game.joinReply != 0)
                rows.push_back({game.joinReply, game.id});
        }
        return rows;
    }();
    return table;
}

void BaseScene::updateExecuteMsg(float) {
    std::unique_ptr<Message> message = MpManager::getInstance()->takeMessenger();
    if (message) {
        dispatch(std::move(message));
        return;
    }
    if (m_pendingInvitations.empty())
        return;
    // The first pending invitation goes back to the handler of its own type, which keeps it
    // pending or frees it.
    std::unique_ptr<Message> invitation = std::move(m_pendingInvitations.front());
    m_pendingInvitations.pop_front();
    m_handingBack = true;
    if (invitation->getType() == kInviteTournament)
        executeInviteForPlayerNotifyToTournament(std::move(invitation));
    else
        executeInviteForPlayerNotify(std::move(invitation));
    m_handingBack = false;
}

// The message is freed when this returns, unless an invitation handler took it over. A handler
// may replace the running scene: the engine applies that at the next frame, so the hub and its
// screen outlive this call.
void BaseScene::dispatch(std::unique_ptr<Message> message) {
    const unsigned int type = message->getType();
    switch (type) {
        case kInviteTable:
            executeInviteForPlayerNotify(std::move(message));
            return;
        case kInviteTournament:
            executeInviteForPlayerNotifyToTournament(std::move(message));
            return;
        case kChacAccountData:
        case kChacPinSaved:
            // The older top-up screen's own messages; dropped on any other screen.
            if (m_currentScene && m_currentScene->getTag() == kSceneChac)
                static_cast<ChacScene*>(m_currentScene)->executePacket(message.get());
            return;
        case kFanpageLink:
            UserInfo::getInstance()->setFanpageLink(message->getString(kFanpageTag, ""));
            return;
        default:
            break;
    }
    const auto& table = routes();
    auto route = std::find_if(table.begin(), table.end(), [type](const Route& r) { return r.type == type; });
    if (route != table.end()) {
        (this->*route->handler)(*message);
        // The lobby chat line also reaches the overlay's chat box.
        if (type == kChatRoomNotify)
            TopLayer::getInstance()->executePacket(message.get());
        return;
    }
    const auto& joins = joinRoutes();
    auto join =
        std::find_if(joins.begin(), joins.end(), [type](const JoinRoute& r) { return r.type == type; });
    if (join != joins.end()) {
        executeJoinTable(*message, join->gameId);
        return;
    }
    TopLayer::getInstance()->executePacket(message.get());
}

void BaseScene::keepInvitation(std::unique_ptr<Message> message) {
    if (m_handingBack)
        m_pendingInvitations.push_front(std::move(message));
    else
        m_pendingInvitations.push_back(std::move(message));
}

const BaseScene::Message* BaseScene::getPendingInvitation(size_t index) const {
    return index < m_pendingInvitations.size() ? m_pendingInvitations[index].get() : nullptr;
}
