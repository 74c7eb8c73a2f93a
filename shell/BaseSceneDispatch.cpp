// The hub's poll and its dispatch table: one message a tick, handed by type to its handler, and
// the types no handler takes to the overlay.
#include "account/ChacScene.h"
#include "mplib/MpTypes.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"

namespace {

// Field tag of the link in the fan page reply, read by keepFanpageLink below.
constexpr unsigned int kFanpageTag = 122;

using Message = BaseScene::Message;

// Row handlers: one that only reads the message, one that takes it over.
template <void (BaseScene::*Handler)(const Message&)>
void reads(BaseScene& hub, std::unique_ptr<Message>& message) {
    (hub.*Handler)(*message);
}
// The handler is a template argument, so each row gets a plain function of its own that fits
// RouteHandler and needs no captured state. The move empties the caller's pointer: once a row of
// this kind has run, dispatch() holds null and must not read the message again.
template <void (BaseScene::*Handler)(std::unique_ptr<Message>)>
void keeps(BaseScene& hub, std::unique_ptr<Message>& message) {
    (hub.*Handler)(std::move(message));
}

// Lends the message to the screen for the length of the call; dispatch() still owns it and frees
// it afterwards, so the screen gets a bare pointer.
void toChacScene(BaseScene& hub, std::unique_ptr<Message>& message) {
    engine::Node* screen = hub.getCurrentScene();
    // The null test comes first because the hub starts without a screen. The tag is the only proof
    // of the screen's class before the static_cast, so no other kind of screen may carry
    // kSceneChac.
    if (screen && screen->getTag() == kSceneChac)
        static_cast<ChacScene*>(screen)->executePacket(message.get());
}

// The link goes to UserInfo and not to a screen, so the reply is used whichever screen is shown;
// the hub argument is there only to fit the row's signature.
void keepFanpageLink(BaseScene&, std::unique_ptr<Message>& message) {
    UserInfo::getInstance()->setFanpageLink(message->getString(kFanpageTag, ""));
}

}  // namespace

// dispatch() looks here first, so a type with a row reaches neither the join replies nor, the chat
// room line apart, the overlay. The lookup yields a single row, so a type listed twice would still
// run only one handler.
const std::vector<BaseScene::Route>& BaseScene::routes() {
    using namespace mp::types;
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // the row pointers found in it stay valid.
    static const std::vector<Route> table = {
        // Invitations: their handlers keep the message while a notice shows.
        {MpInvitePlayerNofityMessage::kWireType, keeps<&BaseScene::executeInviteForPlayerNotify>},
        {kTournamentInviteNotify, keeps<&BaseScene::executeInviteForPlayerNotifyToTournament>},
        // The older top-up screen's own messages; dropped on any other screen.
        {kChacAccountData, &toChacScene},
        {kChacPinSaved, &toChacScene},
        // Sign-in.
        {MpLoginResponseMessage::kWireType, reads<&BaseScene::executeLogin>},
        {kSocialLoginReply, reads<&BaseScene::executeLoginWithFacebook>},
        {MpRegisterResponseMessage::kWireType, reads<&BaseScene::executeRegister>},
        {MpForgotResponseMessage::kWireType, reads<&BaseScene::executeForgotPasswords>},
        // Profile and account.
        {MpChangeInfoResponseMessage::kWireType, reads<&BaseScene::executeChangeInfo>},
        {MpLoadInfoResponseMessage::kWireType, reads<&BaseScene::executeLoadPlayerInfo>},
        {MpChangePassResponseMessage::kWireType, reads<&BaseScene::executeChangePass>},
        // Lobby lists and rooms.
        {MpGetListGameResponseMessage::kWireType, reads<&BaseScene::executeGetListGame>},
        {MpLoadRoomResponseMessage::kWireType, reads<&BaseScene::executeGetListRoom>},
        {MpLoadTableResponseMessage::kWireType, reads<&BaseScene::executeGetListTable>},
        {MpQuickPlayResponseMessage::kWireType, reads<&BaseScene::executeQuickplay>},
        {MpProcessLoadRoomBetResponseMessage::kWireType, reads<&BaseScene::executeLoadBetTables>},
        {kJoinBetTableReply, reads<&BaseScene::executeJoinBetTable>},
        {kJackpotsReply, reads<&BaseScene::executeGetHuBalanceNotify>},
        {MpChangeTableInfoNotifyMessage::kWireType, reads<&BaseScene::executeTableChangeInfoNotify>},
        {MpBalanceChangeNotifyMessage::kWireType, reads<&BaseScene::executeBalanceChangeNotify>},
        {MpLeaveTableNotifyMessage::kWireType, reads<&BaseScene::executeKickBecauseNotReadyNotify>},
        // Rankings.
        {MpLoadTopBalanceResponseMessage::kWireType, reads<&BaseScene::executeGetListTopBalance>},
        {MpLoadTopLevelResponseMessage::kWireType, reads<&BaseScene::executeGetListTopLevel>},
        {MpLoadTopGameResponseMessage::kWireType, reads<&BaseScene::executeGetListTopGame>},
        {MpLoadTopHeaderResponseMessage::kWireType, reads<&BaseScene::executeGetListTopHeader>},
        // Shop and items.
        {MpLoadItemDetailResponseMessage::kWireType, reads<&BaseScene::executeGetDetailItem>},
        {MpBuyItemResponseMessage::kWireType, reads<&BaseScene::executeBuyItem>},
        {MpLoadInventoryResponseMessage::kWireType, reads<&BaseScene::executeLoadInventory>},
        {MpUseItemResponseMessage::kWireType, reads<&BaseScene::executeUseItem>},
        {MpLoadRewardVipResponseMessage::kWireType, reads<&BaseScene::executeLoadRewardVip>},
        {MpTakeRewardVipResponseMessage::kWireType, reads<&BaseScene::executeTakeReward>},
        {MpLoadBlackMarketResponseMessage::kWireType, reads<&BaseScene::executeLoadBlackMarket>},
        // Mail.
        {MpLoadMailResponseMessage::kWireType, reads<&BaseScene::executeLoadMail>},
        {MpSendMailResponseMessage::kWireType, reads<&BaseScene::executeSemtMail>},
        {MpGetUnreadCounterNotifyMessage::kWireType, reads<&BaseScene::executeGetMessCounterNotify>},
        // Friends and chat (the chat room line also goes to the overlay, see dispatch()).
        {MpLoadFriendResponseMessage::kWireType, reads<&BaseScene::executeFriendLoad>},
        {MpAddFriendResponseMessage::kWireType, reads<&BaseScene::executeFriendAddUser>},
        {MpRemoveFriendResponseMessage::kWireType, reads<&BaseScene::executeFriendRemoveUser>},
        {MpFindFriendResponseMessage::kWireType, reads<&BaseScene::executeFriendFindUser>},
        {kJoinChatRoomReply, reads<&BaseScene::executeJoinChatRoom>},
        {kChatRoomNotify, reads<&BaseScene::executeChatRoomNotify>},
        // Lucky draw, tasks, events.
        {MpLuckyRollResponseMessage::kWireType, reads<&BaseScene::executeLuckyRoll>},
        {MpGiftCodeResponseMessage::kWireType, reads<&BaseScene::executeGetRewardGiftCode>},
        {MpGetFreeCardTurnResponseMessage::kWireType, reads<&BaseScene::executeLuckyInfo>},
        {MpOpenCardResponseMessage::kWireType, reads<&BaseScene::executeOpenCard>},
        {MpLoadTaskInfoResponseMessage::kWireType, reads<&BaseScene::executeLoadTaskDaily>},
        {MpGetTaskRewardResponseMessage::kWireType, reads<&BaseScene::executeGetRewardTaskDaily>},
        {MpEventCheckPointResponseMessage::kWireType, reads<&BaseScene::executeCheckPoint>},
        {MpLoadShareLinkResponseMessage::kWireType, reads<&BaseScene::executeLoadShare>},
        {MpConnectAccountShareResponseMessage::kWireType, reads<&BaseScene::executeConnectAccount>},
        // Top-up, exchange, transfer.
        {MpLoadVISAInfoResponseMessage::kWireType, reads<&BaseScene::executeGetVisaInfo>},
        {MpGetRechacPromotionResponseMessage::kWireType, reads<&BaseScene::executeLoadRechacPromotion>},
        {MpLoadEtemetInfoResponseMessage_21::kWireType, reads<&BaseScene::executeGetEtemetInfo>},
        {MpLoadXMoneyResponseMessage::kWireType, reads<&BaseScene::executeGetExchangeRate>},
        {MpDoXMoneyResponseMessage::kWireType, reads<&BaseScene::executeExchangeChipToCoin>},
        {MpProcessBlackMarketDoXResponseMessage::kWireType, reads<&BaseScene::executeExchangeCoinToChip>},
        {kTransferInfoReply, reads<&BaseScene::executeGetInfoMoneyTranfer>},
        {kTransferReply, reads<&BaseScene::executeTranferMoney>},
        {kRewardHistoryReply, reads<&BaseScene::executeLoadListHistoryReward>},
        {kAgentsReply, reads<&BaseScene::executeLoadListAgents>},
        // Lottery and tournaments.
        {kLotteryResultReply, reads<&BaseScene::executeGetResultXoso>},
        {kLotteryBetsReply, reads<&BaseScene::executeLoadBettedXoso>},
        {kLotteryBetReply, reads<&BaseScene::executeBetXoso>},
        {kTournamentListReply, reads<&BaseScene::executeLoadListTournament>},
        {kTournamentDetailReply, reads<&BaseScene::executeLoadTournamentDetail>},
        {kTournamentRegisterReply, reads<&BaseScene::executeRegisterTournament>},
        {kTournamentFirstRoundReply, reads<&BaseScene::executeLoadTopRound1>},
        {kTournamentTablesReply, reads<&BaseScene::executeLoadTablesTournament>},
        {kTournamentJoinReply, reads<&BaseScene::executeJoinTournament>},
        // Links.
        {MpProcessGetLinkPrivateResponseMessage::kWireType, reads<&BaseScene::executeOpenLink>},
        {kFanpageLinkReply, &keepFanpageLink},
    };
    return table;
}

// The join reply column of the game catalogue.
const std::vector<BaseScene::JoinRoute>& BaseScene::joinRoutes() {
    // The lambda runs once, on the first call. The rows are derived from the catalogue, so a
    // game's join reply is changed there and not here.
    static const std::vector<JoinRoute> table = [] {
        std::vector<JoinRoute> rows;
        for (const games::GameInfo& game : games::kGames) {
            // A joinReply of 0 marks a game without a join reply; without this test it would get a
            // row for message type 0.
            if (game.joinReply != 0)
                rows.push_back({game.joinReply, game.id});
        }
        return rows;
    }();
    return table;
}

// New messages go before pending invitations, which get a turn only on a tick that finds the queue
// empty. With 10 messages waiting and a tick every 0.1 s, a pending invitation waits about one
// second. The elapsed time is ignored.
void BaseScene::updateExecuteMsg(float) {
    // Ownership passes to this call; null means nothing has arrived.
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
    // The emptied slot must go before the handler runs, since the handler may put the invitation
    // back in front. From [A, B], popping first leaves [B] and keeping A gives [A, B] again;
    // popping afterwards would remove A and leave the empty slot.
    m_pendingInvitations.pop_front();
    // Tells keepInvitation that this one already had its turn, so it returns to the front and not
    // behind later arrivals.
    m_handingBack = true;
    // Both kinds share one queue in order of arrival, so the type is read before the move gives
    // the message away.
    if (invitation->getType() == mp::types::kTournamentInviteNotify)
        executeInviteForPlayerNotifyToTournament(std::move(invitation));
    else
        executeInviteForPlayerNotify(std::move(invitation));
    // Must be reached on every path: if the flag stayed set, fresh invitations would jump ahead of
    // older ones.
    m_handingBack = false;
}

// The message is freed when this returns, unless an invitation handler took it over. A handler
// may replace the running scene: the engine applies that at the next frame, so the hub and its
// screen outlive this call.
void BaseScene::dispatch(std::unique_ptr<Message> message) {
    // Copied up front because a handler that takes the message leaves the pointer null, and the
    // type is compared again after the handler ran.
    const unsigned int type = message->getType();
    if (const Route* route = mp::findRoute(routes(), type)) {
        // The pointer is passed by reference so that a row can take the message. The chat room
        // type's row only reads it, which is why the message is still there for the overlay below.
        route->handler(*this, message);
        // The lobby chat line also reaches the overlay's chat box.
        if (type == mp::types::kChatRoomNotify)
            TopLayer::getInstance()->executePacket(message.get());
        return;
    }
    // Join replies have no row in routes(); one call covers them all and names the game. A result
    // of 0 means that the type is no join reply, so 0 cannot serve as a game's id.
    if (const int gameId = games::gameOfJoinReply(type)) {
        executeJoinTable(*message, gameId);
        return;
    }
    // The rest is the overlay's, which logs what nobody takes.
    TopLayer::getInstance()->executePacket(message.get());
}

// Keeps the queue in order of arrival across retries. With [B, C] pending, A handed back gives [A,
// B, C], and a fresh D then gives [A, B, C, D].
void BaseScene::keepInvitation(std::unique_ptr<Message> message) {
    if (m_handingBack)
        m_pendingInvitations.push_front(std::move(message));
    else
        m_pendingInvitations.push_back(std::move(message));
}

// Index 0 is the invitation the poll hands back next; an index past the end gives null. The queue
// keeps ownership, so the pointer is good only until that invitation leaves it, which a later poll
// can cause.
const BaseScene::Message* BaseScene::getPendingInvitation(size_t index) const {
    return index < m_pendingInvitations.size() ? m_pendingInvitations[index].get() : nullptr;
}
