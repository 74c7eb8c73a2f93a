// The overlay's share of the received messages: the answers to its own requests, the server's
// notices and pop-ups, the chat lines, and everything of the three floating mini games. The
// poller that hands a message here owns it; nothing here keeps or frees it.
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpTypes.h"
#include "mplib/MpViews.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxSetting.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

namespace {

// Tags of the messages that have no typed view.
constexpr unsigned int kCurrencyTag = 54;
// This tag carries the top winners, the jackpot winners and also the pop-up notice's text.
constexpr unsigned int kListTag = 64;
constexpr unsigned int kSideOneTag = 127;
constexpr unsigned int kSideTwoTag = 128;
constexpr unsigned int kDiceTag = 117;
constexpr unsigned int kTurnTag = 27;
constexpr unsigned int kWinningSideTag = 48;
// Zero means success. numberOf starts from 0, so a reply without this tag is meant to count as a
// success too.
constexpr unsigned int kErrorTag = 1;
constexpr unsigned int kErrorTextTag = 2;

// The exchange offers' refusal, whatever code the reply carries.
constexpr int kExchangeRefusedCode = 22;
// The pop-up notice: its text, or the error-code text when it is empty.
constexpr int kPopUpCode = 82;
// The turn-detail answer for a turn the server does not know, and the message it shows.
constexpr uint32_t kUnknownTurnCode = 123;
constexpr int kUnknownTurnMessage = 69;
// The exchange done.
constexpr int kExchangeDoneMessage = 48;

// Popups made on demand stand above the boxes; the mini-game windows below them.
constexpr int kPopupZ = 18;
constexpr int kMiniGameZ = 15;
// The mini-game windows wait, and close to, this height above the screen.
constexpr float kMiniGameParkY = 1000;
// The turn-detail box waits this far below the centre.
constexpr float kHistoryParkDrop = 600;

const engine::Color3 kWhite(255, 255, 255);

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The getter's result is ignored and the value starts at 0, so callers can't tell an absent tag
// from one that carries 0. Use the getter directly where that difference matters.
uint8_t byteOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    uint8_t value = 0;
    message.getUInt8(tag, value);
    return value;
}

uint32_t numberOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    uint32_t value = 0;
    message.getUInt32(tag, value);
    return value;
}

std::string stringOf(const mp::protocol::MpMessage& message, unsigned int tag) {
    return message.getString(tag, "");
}

// A window's message while it is open; dropped otherwise.
void forwardToWindow(MiniGameId id, const mp::protocol::MpMessage* message) {
    // A window once made is kept for later joins, so a filled slot doesn't mean that the game is
    // open; visibility has to be checked as well.
    MiniGameWindow* window = TopLayer::miniGameWindow(id);
    if (window && window->isVisible())
        window->executePacket(message);
}

// Makes a popup on first use: hidden, folded to nothing at `at`, above the boxes, with its close.
template <class Popup>
void makeOnDemand(Popup*& popup, engine::Node* parent, const engine::Vec2& at, std::function<void()> close) {
    // An existing popup is left as it is, including the close it was first given; the `close`
    // passed now is simply dropped.
    if (popup)
        return;
    popup = Popup::create();
    // The popup stays invisible at scale 0 so that the caller can fill it first; unfoldPopup then
    // shows it and grows it from nothing.
    popup->setVisible(false);
    popup->setScale(0);
    popup->setPosition(at);
    parent->addChild(popup, kPopupZ);
    popup->setFuncClose(std::move(close));
}

}  // namespace

// The overlay's rows. 137, 143, 288 and 289 answer the lobby's boxes and chat: at a table those
// types are the table's.
const std::vector<TopLayer::PacketRoute>& TopLayer::packetRoutes() {
    using namespace mp::types;
    using M = const mp::protocol::MpMessage&;
    // The table is built at the first call and shared from then on, so the handlers capture
    // nothing and receive the overlay as `t`. Both executePacket and takesAtTable read it, so a
    // new message needs just one row here. A row marked kInLobby is for the lobby alone.
    static const std::vector<PacketRoute> rows = {
        // Answers to the overlay's own boxes.
        {MpLoadInfoResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeLoadPlayerInfo(m); }},
        {MpLoadInviteInfoResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeLoadInvitePlayer(m); }},
        {MpAddFriendResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeFriendAddUser(m); }},
        {MpInviteFriendsFacebookResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeSendInvite(m); },
         mp::kInLobby},
        {MpGetEnableInviteFacebookResponse::kWireType,
         [](TopLayer& t, M m) { t.executeGetEnableInviteFacebook(m); }, mp::kInLobby},
        {MpLoadXMoneyResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeGetExchangeRate(m); }},
        {MpDoXMoneyResponseMessage::kWireType, [](TopLayer& t, M m) { t.executeExchangeChipToCoin(m); }},
        // Chat lines.
        {MpChatRequestMessage::kWireType, [](TopLayer& t, M m) { t.m_boxChat->excuteChatNotify(m); }},
        {kChatRoomNotify, [](TopLayer& t, M m) { t.m_boxChat->excuteChatRoomNotify(m); }, mp::kInLobby},
        // The floating mini games: their windows' own messages, the joins and the top winners.
        {kTaiXiuMiniInfo, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniBetReply, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniBettingStarts, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniCoinResult, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniGoldResult, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniBettingClosed, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kTaiXiuMiniOwnResult, [](TopLayer&, M m) { forwardToWindow(MINI_TAI_XIU, &m); }},
        {kPokerMiniInfo, [](TopLayer&, M m) { forwardToWindow(MINI_POKER, &m); }},
        {kPokerMiniSpinReply, [](TopLayer&, M m) { forwardToWindow(MINI_POKER, &m); }},
        {kBaCayMiniInfo, [](TopLayer&, M m) { forwardToWindow(MINI_BA_CAY, &m); }},
        {kBaCayMiniSpinReply, [](TopLayer&, M m) { forwardToWindow(MINI_BA_CAY, &m); }},
        {kTaiXiuMiniJoinReply, [](TopLayer& t, M m) { t.executeJoinMiniGameTaiXiu(m); }},
        {kPokerMiniJoinReply, [](TopLayer& t, M m) { t.executeJoinMiniGamePoker(m); }},
        {kBaCayMiniJoinReply, [](TopLayer& t, M m) { t.executeJoinMiniGameBaCay(m); }},
        {kTaiXiuMiniTopReply, [](TopLayer& t, M m) { t.executeLoadTopMiniGame(m, true, 2); }},
        {kPokerMiniTopReply, [](TopLayer& t, M m) { t.executeLoadTopMiniGame(m, false, 2); }},
        {kBaCayMiniTopReply, [](TopLayer& t, M m) { t.executeLoadTopMiniGame(m, false, 3); }},
        {kTaiXiuMiniHistoryReply, [](TopLayer& t, M m) { t.executeLoadHistoryTaiXiuMini(m); }},
        // Jackpots and the server's notices.
        {kJackpotWinnersReply, [](TopLayer& t, M m) { t.executeArchievementHuIngame(m); }},
        {MpInorgeKickNotifyMessage::kWireType, [](TopLayer& t, M m) { t.executeIgnoreKickNotify(m); }},
        {MpNoticeFromServerNotifyMessage::kWireType,
         [](TopLayer& t, M m) { t.executeNoticeFromServerNotify(m); }},
        {kPopUpNotify, [](TopLayer& t, M m) { t.executePopUpFromServerNotify(m); }, mp::kInLobby},
    };
    return rows;
}

bool TopLayer::takesAtTable(unsigned int type) {
    // This answers from the type alone, before there is any message to handle.
    return mp::findRoute(packetRoutes(), type, mp::kAtTable) != nullptr;
}

void TopLayer::executePacket(const mp::protocol::MpMessage* message) {
    if (!message)
        return;
    // The type alone (never the content) traces what the pollers hand over.
    engine::Log::print("TopLayer::executePacket %u\n", message->getType());
    // The search is given the type but not the place, unlike in takesAtTable. The handlers take
    // the message by reference, which is why null is turned away above.
    if (const PacketRoute* route = mp::findRoute(packetRoutes(), message->getType()))
        route->handler(*this, *message);
    else
        mp::logUnhandled("TopLayer", message->getType());
}

bool TopLayer::answerSucceeded(const mp::protocol::MpMessage& message) {
    // This runs before the code is read, so it happens for successes and failures alike, and
    // callers needn't repeat it.
    dialogHidden(-1);
    const auto reply = MpResponseMessage::Reader(message);
    const uint32_t code = reply.getErrorCode();
    if (code == 0)
        return true;
    // The failure is reported here with the server's code and text, so a caller that gets false
    // has nothing left to do but return.
    notificationFromServer(static_cast<int>(code), reply.getErrorDesciption(), nullptr, nullptr, nullptr);
    return false;
}

void TopLayer::executeLoadPlayerInfo(const mp::protocol::MpMessage& message) {
    if (!answerSucceeded(message))
        return;
    const auto reply = mp::views::readAs<MpLoadInfoResponseMessage>(message);
    // The getters' results are ignored below: a field that the reply lacks is not treated as an
    // error, and the box still opens.
    StructPlayerInfo info;
    reply.getAvatarID(info.avatarId);
    reply.getFullName(info.fullName);
    reply.getUserName(info.userName);
    reply.getGender(info.gender);
    reply.getBirthday(info.birthday);
    reply.getPhoneNumber(info.phoneNumber);
    reply.getBalance(info.balance);
    reply.getGoldBalance(info.goldBalance);
    // The getter fills a 16-bit variable by reference, so the level passes through a local before
    // it goes into the struct.
    uint16_t level = 0;
    reply.getLevel(level);
    info.level = level;
    reply.getWinCounter(info.winCounter);
    reply.getLoseCounter(info.loseCounter);
    reply.getEmail(info.email);
    reply.getIsInorceKick(info.isInorceKick);
    reply.getIsFriend(info.isFriend);
    reply.getVipLevel(info.vipLevel);
    reply.getFacebookId(info.facebookId);
    uint8_t type = 0;
    reply.getType(type);
    // Just type 1 sets the flag; an absent type stays 0 and clears it. `info` is moved from here
    // and must not be read afterwards.
    showBoxPlayerInfo(std::move(info), type == 1);
}

void TopLayer::executeLoadInvitePlayer(const mp::protocol::MpMessage& message) {
    std::vector<StructPlayerForInvite> players;
    mp::views::readAs<MpLoadInviteInfoResponseMessage>(message).getLstPlayer(players);
    // A reply without players passes an empty list on, so the box has to accept one.
    m_boxInvite->setData(std::move(players));
}

void TopLayer::executeFriendAddUser(const mp::protocol::MpMessage& message) {
    // A failure has already been shown by answerSucceeded, so it needs no branch here.
    if (answerSucceeded(message))
        ToastLayer::getInstance()->push_back(textOf("txt_add_friend_request"));
}

// Only the tags the reply carries change the player's balance.
void TopLayer::executeSendInvite(const mp::protocol::MpMessage& message) {
    if (!answerSucceeded(message))
        return;
    const auto reply = mp::views::readAs<MpInviteFriendsFacebookResponseMessage>(message);
    uint32_t balance = 0;
    uint32_t reward = 0;
    uint32_t invited = 0;
    uint32_t most = 0;
    // The flag tells a balance of 0 that was sent from one that was not: the first is stored, the
    // second leaves the player's balance alone.
    const bool hasBalance = reply.getCurrentBalance(balance);
    reply.getChangeBalance(reward);
    reply.getCounterPlayerInvited(invited);
    reply.getCounterPlayerMax(most);
    // A reward of 500 with 3 of 10 friends invited shows the success text with those numbers. No
    // reward at 10 of 10 shows that the limit is reached, and no reward at 3 of 10 shows nothing.
    if (reward != 0)
        ToastLayer::getInstance()->push_back(
            TextFormat::fill(textOf("txt_invite_facebook_invite_success"), invited, most, reward));
    else if (invited == most)
        ToastLayer::getInstance()->push_back(textOf("txt_invite_facebook_invite_max"));
    if (hasBalance)
        UserInfo::getInstance()->setBalanceFree(balance);
    // This comes after the store, so that mini games which reload their balance find the new
    // value.
    reloadBalanceMiniGames();
}

void TopLayer::executeGetEnableInviteFacebook(const mp::protocol::MpMessage& message) {
    if (!answerSucceeded(message))
        return;
    // The zero error code is itself the permission; no other field of the reply is read.
    m_boxInviteFacebook->setPosition(centre());
    visibleBlackLayer(true);
    m_boxInviteFacebook->setVisible(true);
}

void TopLayer::executeGetExchangeRate(const mp::protocol::MpMessage& message) {
    // answerSucceeded is not used here because it would show the reply's own code in place of the
    // fixed one. That is why dialogHidden is called by hand on both paths.
    if (numberOf(message, kErrorTag) != 0) {
        dialogHidden(-1);
        notificationFromServer(kExchangeRefusedCode, std::string(), nullptr, nullptr, nullptr);
        return;
    }
    std::vector<StructXMoney> offers;
    mp::views::readAs<MpLoadXMoneyResponseMessage>(message).getListXMoney(offers);
    // The box is switched to its exchange part and given the offers before it is shown, so it
    // opens already filled.
    m_boxRechacInGame->showNodeRechargeXu();
    m_boxRechacInGame->setListExchangeRubToCoin(std::move(offers));
    m_boxRechacInGame->showExchangeItems();
    showRechacInGame();
    dialogHidden(-1);
}

void TopLayer::executeExchangeChipToCoin(const mp::protocol::MpMessage& message) {
    if (!answerSucceeded(message))
        return;
    notificationInClient(kExchangeDoneMessage, nullptr, nullptr);
    const auto reply = mp::views::readAs<MpDoXMoneyResponseMessage>(message);
    UserInfo* user = UserInfo::getInstance();
    // One variable serves both balances. Each setter runs just when its own getter succeeded, so a
    // missing gold balance can't be stored with the free balance's number.
    uint32_t value = 0;
    if (reply.getBalance(value))
        user->setBalanceFree(value);
    if (reply.getGoldBalance(value))
        user->setBalanceGold(value);
    reloadBalanceMiniGames();
}

void TopLayer::executeJoinMiniGameTaiXiu(const mp::protocol::MpMessage& message) {
    joinMiniGame(MINI_TAI_XIU, message);
}

void TopLayer::executeJoinMiniGamePoker(const mp::protocol::MpMessage& message) {
    joinMiniGame(MINI_POKER, message);
}

void TopLayer::executeJoinMiniGameBaCay(const mp::protocol::MpMessage& message) {
    joinMiniGame(MINI_BA_CAY, message);
}

// Made once, with its callbacks; later joins only show and move it.
MiniGameWindow* TopLayer::makeMiniGameWindow(MiniGameId id) {
    MiniGameWindow* window = nullptr;
    if (id == MINI_TAI_XIU) {
        // The overlay's slot is filled together with the local, so later joins can find the
        // window.
        window = miniGameTaiXiu = TaiXiuMini::create();
    } else {
        // The spin type is kept in its own local because the jackpot callback is set through it,
        // and Tai Xiu gets none. Any id other than MINI_TAI_XIU and MINI_POKER takes the Ba Cay
        // branch.
        MiniGameSpinWindow* spin = nullptr;
        if (id == MINI_POKER)
            spin = miniGamePoker = PokerMini::create();
        else
            spin = miniGameBaCay = BaCayMini::create();
        spin->setFuncNoHu(
            [this](uint32_t amount, unsigned char currency) { noHuMiniGame(amount, currency); });
        window = spin;
    }
    window->setPosition(m_size.width / 2, kMiniGameParkY);
    addChild(window, kMiniGameZ);
    window->setFuncLoadMoneyCallback([this] {
        // The callback is read when the window asks for it, not when the window is made, so one
        // set later still works and an empty one is skipped. The local copy keeps it alive if the
        // member is replaced during the call.
        if (Callback reload = m_funcReloadBalance)
            reload();
    });
    // The callbacks use the id captured here and ignore the byte that the window passes, so each
    // stays tied to the game it was made for.
    window->setFuncClose([this, id](unsigned char) { closeMiniGame(id); });
    window->setFuncShowGuide([this, id](unsigned char) { showGuide(id); });
    window->setFuncLoadTop(
        [this, id](unsigned char, unsigned char currency) { progressLoadTopMiniGame(id, currency); });
    return window;
}

void TopLayer::joinMiniGame(MiniGameId id, const mp::protocol::MpMessage& message) {
    // The other games are closed first, so that two windows don't compete for the middle of the
    // screen.
    for (MiniGameId other : {MINI_TAI_XIU, MINI_POKER, MINI_BA_CAY}) {
        if (other != id && checkMiniGameIsVisible(other))
            closeMiniGame(other);
    }
    MiniGameWindow* window = miniGameWindow(id);
    if (!window) {
        window = makeMiniGameWindow(id);
    } else {
        window->setVisible(true);
        // The window goes back above the screen, wherever it was last, so a repeated join slides
        // in just like the first one.
        window->setPosition(m_size.width / 2, kMiniGameParkY);
    }
    // A closing movement may still be under way from a moment ago; left running, it would pull the
    // window away again.
    window->stopAllActions();
    window->setZOrder(kMiniGameZ);
    window->setScale(1.0f);
    // Tai Xiu stands 50 points above the centre; the card spins at it.
    const float above = id == MINI_TAI_XIU ? 50 : 0;
    // On an overlay 480 high Tai Xiu comes to rest at 240 + 50 = 290 and the card spins at 240.
    // The slide slows down towards its end.
    window->runAction(engine::Ease::create(
        engine::MoveTo::create(0.8, engine::Vec2(m_size.width / 2, m_size.height / 2 + above)),
        engine::Easing::QuarticOut));
    // The window reads its opening state from the same reply that opened it, so this must follow
    // its creation.
    window->executeJoinGame(message);
    m_miniHomeIcon->joinGameSuccess(id);
    dialogHidden(-1);
}

void TopLayer::unfoldPopup(engine::Node* popup) {
    // A popup still folding away from its close is taken back.
    popup->stopAllActions();
    // Every popup opens in the centre, whatever position it was given when it was made.
    popup->setPosition(centre());
    popup->setVisible(true);
    visibleBlackLayer(true);
    // This mirrors foldAway: first a flat line of full width, then full height. It starts from the
    // current scale, so a new popup grows from 0 and one caught while folding turns back from
    // where it is.
    popup->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2, 1.0f, 0.01f), engine::DelayTime::create(0.1),
                                  engine::ScaleTo::create(0.2, 1.0f, 1.0f)}));
}

void TopLayer::executeLoadTopMiniGame(const mp::protocol::MpMessage& message, bool isTaiXiu,
                                      unsigned char gameId) {
    dialogHidden(-1);
    // The order is make, fill, unfold: the popup must exist before it gets the list, and it should
    // have the list before it becomes visible.
    makeOnDemand(m_boxTopMiniGame, this, centre(), [this] { hideTopMiniGame(); });
    const unsigned char currency = byteOf(message, kCurrencyTag);
    const std::string list = stringOf(message, kListTag);
    // The game id matters for the card spins alone, 2 for Poker and 3 for Ba Cay; the 2 in Tai
    // Xiu's row isn't used.
    if (isTaiXiu)
        m_boxTopMiniGame->showTopTaiXiu(list, currency);
    else
        m_boxTopMiniGame->showTop(list, currency, gameId);
    unfoldPopup(m_boxTopMiniGame);
}

void TopLayer::executeArchievementHuIngame(const mp::protocol::MpMessage& message) {
    dialogHidden(-1);
    // The winners and the jackpot help share this one popup, so whichever is asked for last
    // replaces what it shows.
    makeOnDemand(m_boxHuInGame, this, centre(), [this] { hideBoxHu(); });
    m_boxHuInGame->showArchievement(stringOf(message, kListTag));
    unfoldPopup(m_boxHuInGame);
}

void TopLayer::showHelpHuInGame() {
    makeOnDemand(m_boxHuInGame, this, centre(), [this] { hideBoxHu(); });
    // The game id is read at each call, so a popup kept from an earlier table still gets the
    // current game's help.
    m_boxHuInGame->showHelp(static_cast<unsigned char>(UserInfo::getInstance()->getGameId()));
    unfoldPopup(m_boxHuInGame);
}

// The user name is an argument of the format, never a format itself.
void TopLayer::executeIgnoreKickNotify(const mp::protocol::MpMessage& message) {
    std::string userName;
    // A message without a name leaves the string empty, and the toast is still shown.
    mp::views::readAs<MpInorgeKickNotifyMessage>(message).getUsername(userName);
    ToastLayer::getInstance()->push_back(TextFormat::fill(textOf("txt_ignore_kick"), userName));
}

engine::Color3 TopLayer::noticeColour(uint32_t digits) {
    // The colour is written as nine decimal digits, three for each part: 255128000 gives 255, 128
    // and 0, and 64000 gives 0, 64 and 0. A part above 255 wraps in the cast, so 300 becomes 44.
    return engine::Color3(static_cast<uint8_t>(digits / 1000000),
                          static_cast<uint8_t>(digits % 1000000 / 1000), static_cast<uint8_t>(digits % 1000));
}

void TopLayer::executeNoticeFromServerNotify(const mp::protocol::MpMessage& message) {
    const auto notice = mp::views::readAs<MpNoticeFromServerNotifyMessage>(message);
    std::string content;
    notice.getContent(content);
    uint32_t digits = 0;
    // White stands in when no colour was sent; a colour sent as 0 is a real value and gives three
    // zeros.
    const engine::Color3 colour = notice.getColor(digits) ? noticeColour(digits) : kWhite;
    NotificationLayer::getInstance()->push_back(content, colour);
}

void TopLayer::executePopUpFromServerNotify(const mp::protocol::MpMessage& message) {
    notificationFromServer(kPopUpCode, stringOf(message, kListTag), nullptr, nullptr, nullptr);
}

void TopLayer::executeLoadHistoryTaiXiuMini(const mp::protocol::MpMessage& message) {
    dialogHidden(-1);
    const uint32_t code = numberOf(message, kErrorTag);
    // This code is tested before the general one because it has a text of the client's own; the
    // branch below would show the server's text.
    if (code == kUnknownTurnCode) {
        notificationInClient(kUnknownTurnMessage, textOf("txt_taixiumini_not_have_this_id"), nullptr,
                             nullptr);
        return;
    }
    if (code != 0) {
        notificationFromServer(static_cast<int>(code), stringOf(message, kErrorTextTag), nullptr, nullptr,
                               nullptr);
        return;
    }
    // The box waits at this point, slides up from it and returns to it when closed.
    const engine::Vec2 parked(m_size.width / 2, m_size.height / 2 + kHistoryParkDrop);
    if (!m_boxHistoryTaiXiuMini) {
        m_boxHistoryTaiXiuMini = BoxHistoryTaiXiuMini::create();
        m_boxHistoryTaiXiuMini->setVisible(false);
        m_boxHistoryTaiXiuMini->setPosition(parked);
        addChild(m_boxHistoryTaiXiuMini, kPopupZ);
        BoxHistoryTaiXiuMini* box = m_boxHistoryTaiXiuMini;
        // The callback belongs to the box, so it can hold the box's plain pointer. Closing hides
        // the box after the slide but doesn't remove it, so the next answer reuses it.
        box->setFuncClose([box, parked] {
            box->runAction(engine::Sequence::create(
                {engine::Ease::create(engine::MoveTo::create(0.2, parked), engine::Easing::QuadraticOut),
                 engine::Hide::create()}));
        });
    }
    // A close still sliding would otherwise go on and hide the box just after it is shown again.
    m_boxHistoryTaiXiuMini->stopAllActions();
    m_boxHistoryTaiXiuMini->setVisible(true);
    visibleBlackLayer(true);
    // Tags missing from the reply arrive here as 0 or as empty strings, so showHistory must cope
    // with both.
    m_boxHistoryTaiXiuMini->showHistory(numberOf(message, kTurnTag), stringOf(message, kDiceTag),
                                        byteOf(message, kWinningSideTag), stringOf(message, kSideOneTag),
                                        stringOf(message, kSideTwoTag));
    // The slide starts from wherever the box is, whether parked below or caught halfway through a
    // close.
    m_boxHistoryTaiXiuMini->runAction(
        engine::Ease::create(engine::MoveTo::create(0.5, centre()), engine::Easing::ElasticInOut));
}

void TopLayer::executeReportCheat(const mp::protocol::MpMessage&) {
    // Nothing in the reply is read: whatever it says, the settings box comes up.
    dialogHidden(-1);
    m_boxSetting->setPosition(engine::Vec2());
    m_boxSetting->setVisible(true);
}
