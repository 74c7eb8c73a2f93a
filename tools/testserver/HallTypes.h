// The request types the hall answers, named once for its route tables. By the protocol's rule
// the reply to request n is n + 1 (replyTo); the few exceptions are named beside them.
#pragma once

#include <cstdint>

namespace testserver::types {

enum Request : uint32_t {
    // Sign-in and the account.
    kSignIn = 0,
    kSocialSignIn = 2,
    kRegister = 4,
    kForgotPassword = 6,
    kChangeProfile = 8,
    kChangePassword = 38,
    kShareLink = 173,
    kLinkAccount = 175,
    kPrivateLink = 182,
    kFanpageLink = 227,
    kSecondSocialSignIn = 537,
    // The lobby's lists, rooms and tables.
    kGameList = 10,
    kRoomList = 12,
    kTableList = 14,
    kJoinTable = 30,
    kKeepAlive = 32,
    kLogOut = 34,
    kLeaveTable = 42,
    kLeftLobbyLists = 94,
    kQuickPlay = 98,
    kAskToLeave = 134,
    kBetRooms = 184,
    kJoinBetRoom = 186,
    kJackpotAmounts = 215,
    // Chat.
    kTableChat = 80,
    kChatRoomLine = 223,
    kJoinChatRoom = 224,
    kLeaveChatRoom = 226,
    // A card table's plays.
    kReady = 40,
    kLayDown = 41,
    kPutCards = 43,
    kDrawCard = 44,
    kEatCard = 45,
    kChangeTableInfo = 47,
    kChangeBet = 48,
    kSendCard = 49,
    kDeclareSam = 77,
    kBetMoney = 51,
    kShowCard = 54,
    kCallU = 180,
    kTableJackpot = 212,
    kChicken = 516,
    kSettle = 78,
    // Mau Binh's arranging: two cards swapped, the hand done or reopened, a special declared.
    kSwapCards = 55,
    kSwapDone = 56,
    kDeclareSpecial = 74,
    // A dice table's plays.
    kDiceBet = 51,
    kShake = 145,
    kOpenBowl = 147,
    kCancelBets = 217,
    // Rankings, profiles, friends and events.
    kTopBalances = 16,
    kTopLevels = 18,
    kTopGame = 20,
    kTopHeader = 22,
    kProfile = 28,
    kLoadFriends = 108,
    kAddFriend = 110,
    kRemoveFriend = 112,
    kAnswerFriend = 114,
    kFindFriend = 115,
    kBlackMarket = 167,
    kCheckPoint = 169,
    kBlackMarketExchange = 171,
    // Invitations, kicks, reports and the lottery.
    kInviteList = 95,
    kInvite = 97,
    kKick = 121,
    kSocialInvite = 136,
    kSocialInviteOpen = 142,
    kReport = 151,
    kLotteryResult = 254,
    kLotteryBets = 512,
    kLotteryBet = 514,
    // The card spins: Poker and Ba Cay each a join, its fund, a spin and its top list.
    kPokerJoin = 198,
    kPokerFund = 192,
    kPokerSpin = 194,
    kBaCayJoin = 204,
    kBaCayFund = 200,
    kBaCaySpin = 202,
    kPokerTop = 208,
    kBaCayTop = 210,
    // The floating Tai Xiu: a join, the side totals, a bet, a game's details and the top list.
    kTaiXiuMiniJoin = 196,
    kTaiXiuMiniInfo = 188,
    kTaiXiuMiniBet = 190,
    kTaiXiuMiniDetail = 531,
    kTaiXiuMiniTop = 206,
    // Items thrown at a table and the table's jackpot winners.
    kThrowItem = 166,
    kJackpotWinners = 213,
    // Mail and the unread count.
    kLoadMail = 81,
    kSendMail = 83,
    kDeleteMail = 85,
    kReadMail = 86,
    kUnreadCount = 125,
    // Tasks, the wheel, the card, gift codes, items, VIP rewards and agents.
    kItemDetail = 24,
    kBuyItem = 26,
    kLuckyRoll = 100,
    kInventory = 102,
    kUseItem = 104,
    kRewardOffers = 126,
    kTakeReward = 128,
    kGiftCode = 140,
    kLuckyInfo = 154,
    kOpenCard = 156,
    kTaskList = 162,
    kTaskReward = 164,
    kRewardHistory = 251,
    kAgentList = 535,
    // Money.
    kScratchCard = 89,
    kCardPackages = 91,
    kCardBonusSteps = 138,
    kSmsPackages = 148,
    kExchangeOffers = 158,
    kExchangeChips = 160,
    kTransferInfo = 247,
    kTransferMoney = 249,
    // The older top-up screen's account information and PIN set-up, and a store's receipt.
    kTopUpAccount = 237,
    kSetUpPin = 245,
    kPurchaseReceipt = 144,
    // Tournaments.
    kTournamentList = 517,
    kTournamentDetail = 519,
    kTournamentRegister = 521,
    kTournamentFirstRound = 523,
    kTournamentTables = 525,
    kTournamentJoin = 527,
    kTournamentWatch = 529,
};

// The reply type of a request.
constexpr uint32_t replyTo(Request request) {
    return request + 1;
}

// The social sign-ins share one reply.
constexpr uint32_t kSocialSignInReply = replyTo(kSocialSignIn);

}  // namespace testserver::types
