// The received message types that no typed view reads (their handlers read them tag by tag),
// named once so that no route names a type by its number. A type that has a view is named by the
// view's kWireType instead.
#pragma once

namespace mp::types {

// Sign-in and the lobby.
constexpr unsigned int kSocialLoginReply = 3;
constexpr unsigned int kJoinBetTableReply = 187;
constexpr unsigned int kJackpotsReply = 216;
constexpr unsigned int kFanpageLinkReply = 228;
// The lobby chat room.
constexpr unsigned int kJoinChatRoomReply = 225;
constexpr unsigned int kChatRoomNotify = 289;
// Top-up: the older top-up screen's own messages, transfers, rewards and agents.
constexpr unsigned int kChacAccountData = 238;
constexpr unsigned int kChacPinSaved = 246;
constexpr unsigned int kTransferInfoReply = 248;
constexpr unsigned int kTransferReply = 250;
constexpr unsigned int kRewardHistoryReply = 252;
constexpr unsigned int kAgentsReply = 536;
// The lottery.
constexpr unsigned int kLotteryResultReply = 255;
constexpr unsigned int kLotteryBetsReply = 513;
constexpr unsigned int kLotteryBetReply = 515;
// Tournaments and their invitation.
constexpr unsigned int kTournamentListReply = 518;
constexpr unsigned int kTournamentDetailReply = 520;
constexpr unsigned int kTournamentRegisterReply = 522;
constexpr unsigned int kTournamentFirstRoundReply = 524;
constexpr unsigned int kTournamentTablesReply = 526;
constexpr unsigned int kTournamentJoinReply = 528;
constexpr unsigned int kTournamentInviteNotify = 292;
// The floating mini games: Tai Xiu.
constexpr unsigned int kTaiXiuMiniInfo = 189;
constexpr unsigned int kTaiXiuMiniBetReply = 191;
constexpr unsigned int kTaiXiuMiniJoinReply = 197;
constexpr unsigned int kTaiXiuMiniBettingStarts = 282;
constexpr unsigned int kTaiXiuMiniCoinResult = 283;
constexpr unsigned int kTaiXiuMiniGoldResult = 284;
constexpr unsigned int kTaiXiuMiniBettingClosed = 285;
constexpr unsigned int kTaiXiuMiniOwnResult = 286;
constexpr unsigned int kTaiXiuMiniHistoryReply = 532;
// Poker and Ba Cay.
constexpr unsigned int kPokerMiniInfo = 193;
constexpr unsigned int kPokerMiniSpinReply = 195;
constexpr unsigned int kPokerMiniJoinReply = 199;
constexpr unsigned int kBaCayMiniInfo = 201;
constexpr unsigned int kBaCayMiniSpinReply = 203;
constexpr unsigned int kBaCayMiniJoinReply = 205;
// Their top winners.
constexpr unsigned int kTaiXiuMiniTopReply = 207;
constexpr unsigned int kPokerMiniTopReply = 209;
constexpr unsigned int kBaCayMiniTopReply = 211;
// The tables' jackpot winners and the server's pop-up notice.
constexpr unsigned int kJackpotWinnersReply = 214;
constexpr unsigned int kPopUpNotify = 288;
// A table's jackpot amount while a game runs.
constexpr unsigned int kJackpotBalanceNotify = 287;

}  // namespace mp::types
