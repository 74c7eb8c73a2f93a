// The hub's rankings, events and lucky-screen traffic: the rankings and their categories for the
// rankings and events screens, the events' exchange offer, check-in and coin-to-chip exchange, and
// the lucky screen's daily tasks, wheel, free card and gift codes.
#include <string>
#include <utility>
#include <vector>

#include "account/LuckyScene.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "lobby/TopScene.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"
#include "state/UserInfo.h"

using hub_replies::codeOf;
using hub_replies::newRequest;
using hub_replies::screenAs;

namespace {

using Message = mp::protocol::MpMessage;

// These numbers are the message types handed to newRequest, one for each progress method below.
// They go out on the wire, so a change here needs the same change on the server.
constexpr unsigned int kTopBalance = 16;
constexpr unsigned int kTopLevel = 18;
constexpr unsigned int kTopGame = 20;
constexpr unsigned int kTopHeader = 22;
constexpr unsigned int kLuckyRoll = 100;
constexpr unsigned int kGiftCode = 140;
constexpr unsigned int kLuckyInfo = 154;
constexpr unsigned int kOpenCard = 156;
constexpr unsigned int kLoadTasks = 162;
constexpr unsigned int kTaskReward = 164;
constexpr unsigned int kBlackMarket = 167;
constexpr unsigned int kCheckPoint = 169;
constexpr unsigned int kCoinToChip = 171;

// The exchange refusal that means the offer changed: it is asked for again.
constexpr uint32_t kOfferChanged = 63;
// Client messages: the exchange went through; a check-in reward's text.
constexpr int kExchangeDone = 48;
constexpr int kCheckInReward = 69;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::string dotted(uint32_t amount) {
    return WSupport::convertMoneyAndAddDot(amount);
}

// A caller can't tell an absent tag from a 0 that was sent. Where the difference matters, as in
// storeBalances, the result of getUInt32 is tested instead.
uint32_t u32Or0(const Message& message, unsigned int tag) {
    uint32_t value = 0;
    message.getUInt32(tag, value);
    return value;
}

// Only the balances the reply carries change: an absent tag leaves the stored one.
void storeBalances(const Message& message) {
    UserInfo* user = UserInfo::getInstance();
    // One variable serves both reads. Each setter runs only when its own read succeeded, so a free
    // amount left over from tag 18 is not stored as the gold balance.
    uint32_t value = 0;
    if (message.getUInt32(18, value))
        user->setBalanceFree(value);
    if (message.getUInt32(80, value))
        user->setBalanceGold(value);
}

// A ranking reply's list (tag 33) and type (tag 54).
template <class Reply, class Row>
uint8_t rankingOf(const Message& message, std::vector<Row>& list) {
    const auto reply = mp::views::readAs<Reply>(message);
    // The type starts at 0, which the callers treat as a list for the rankings screen.
    uint8_t type = 0;
    reply.getLstTop(list);
    reply.getType(type);
    return type;
}

// The rankings screen's two lists of one reply: type 0 fills the one, any other the other.
template <class Reply>
void fillRanking(engine::Node* current, const Message& message,
                 void (TopScene::*ofTypeZero)(std::vector<StructTopInfo>),
                 void (TopScene::*ofOtherTypes)(std::vector<StructTopInfo>)) {
    // The screen is tested first: a reply that lands after the player has left the rankings
    // returns before acceptedAfterWaiting is even called.
    auto* top = screenAs<TopScene>(current, kSceneTop);
    if (!top || !hub_replies::acceptedAfterWaiting(message))
        return;
    std::vector<StructTopInfo> list;
    // The reply's own type chooses the setter, not the type that was asked for. Nothing about the
    // request is remembered, so two replies that arrive in the other order still reach their right
    // lists.
    const uint8_t type = rankingOf<Reply>(message, list);
    (top->*(type != 0 ? ofOtherTypes : ofTypeZero))(std::move(list));
    // The table is reloaded only once the new list has been set, so it draws the new rows.
    top->reloadTableView(2);
}

// Builds the request but does not send it: the caller passes the pointer on to sendRequest. The
// kind goes out under tag 54, the tag in which a ranking reply brings its type back.
Message* typed(unsigned int type, unsigned char kind) {
    Message* request = newRequest(type);
    request->addUInt8(54, kind);
    return request;
}

}  // namespace

// --- Rankings ---

void BaseScene::progressGetTopBalance(unsigned char type) {
    TopLayer::getInstance()->showProcess();
    sendRequest(typed(kTopBalance, type), true);
}

void BaseScene::progressGetTopLevel(unsigned char type) {
    TopLayer::getInstance()->showProcess();
    sendRequest(typed(kTopLevel, type), true);
}

void BaseScene::progressGetTopGame(int gameId, unsigned char type) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kTopGame);
    // Tag 27 holds one byte, so the game id must lie within 0 to 255. A larger one loses its high
    // bits: 300 would go out as 44.
    request->addUInt8(27, static_cast<uint8_t>(gameId));
    request->addUInt8(54, type);
    sendRequest(request, true);
}

void BaseScene::progressGetTopHeader(unsigned char type) {
    TopLayer::getInstance()->showProcess();
    sendRequest(typed(kTopHeader, type), true);
}

void BaseScene::executeGetListTopBalance(const Message& message) {
    // The order of the two setters matters. They have the same signature, so swapping them would
    // still compile and fill the lists the wrong way round: type 0 belongs to the first, the rest
    // to the second.
    fillRanking<MpLoadTopBalanceResponseMessage>(m_currentScene, message, &TopScene::set_listTopBalanceGem,
                                                 &TopScene::set_listTopBalanceNormal);
}

void BaseScene::executeGetListTopLevel(const Message& message) {
    fillRanking<MpLoadTopLevelResponseMessage>(m_currentScene, message, &TopScene::setListTopLevel,
                                               &TopScene::setListTopTime);
}

void BaseScene::executeGetListTopGame(const Message& message) {
    auto* top = screenAs<TopScene>(m_currentScene, kSceneTop);
    auto* event = screenAs<EventScene>(m_currentScene, kSceneEvent);
    // Both the rankings and the events screen take this reply. The one current screen is tested
    // against both tags, and the reply is dropped when neither matches.
    if ((!top && !event) || !hub_replies::acceptedAfterWaiting(message))
        return;
    std::vector<StructTopInfo> list;
    const uint8_t type = rankingOf<MpLoadTopGameResponseMessage>(message, list);
    // Type and screen have to agree: a nonzero type is for the events screen, 0 for the rankings.
    // A reply of type 1 that finds the rankings open passes the acceptance check but changes no
    // list.
    if (type != 0 && event) {
        event->setListTopGame(std::move(list));
        event->reloadTableView();
    } else if (type == 0 && top) {
        top->setListTopGame(std::move(list));
        top->reloadTableView(2);
    }
}

void BaseScene::executeGetListTopHeader(const Message& message) {
    auto* top = screenAs<TopScene>(m_currentScene, kSceneTop);
    auto* event = screenAs<EventScene>(m_currentScene, kSceneEvent);
    if ((!top && !event) || !hub_replies::acceptedAfterWaiting(message))
        return;
    std::vector<StructTop_Header> list;
    const uint8_t type = rankingOf<MpLoadTopHeaderResponseMessage>(message, list);
    if (type != 0 && event) {
        // The reply is read a second time because rankingOf hands back only the list and the type.
        // The time left, the status and the address are wanted by the events screen alone.
        const auto reply = mp::views::readAs<MpLoadTopHeaderResponseMessage>(message);
        uint32_t timeLeft = 0;
        uint8_t status = 0;
        std::string url;
        reply.getTimeLeft(timeLeft);
        reply.getStatus(status);
        reply.getUrl(url);
        event->showInfo(url, status, timeLeft);
        event->setListTopHeader(std::move(list));
        event->reloadTableView();
    } else if (type == 0 && top) {
        // The first code is taken before the list is moved away, since the list's content can't be
        // relied on afterwards. An empty list gives -1, and the click at the end is then left out.
        const int first = list.empty() ? -1 : list.front().code;
        top->setListTopHeader(std::move(list));
        // Sorting comes between setting the list and reloading the table, so the rows are drawn in
        // their final order. The code kept in first is still the one that led the server's order.
        if (top->getIspriority())
            top->resortListGame(true);
        // The categories are drawn by view 1, while the rankings themselves reload view 2. The
        // click comes last because it needs the categories in place.
        top->reloadTableView(1);
        if (first >= 0)
            top->_itemClicked(first, nullptr, 0);
    }
}

// --- Events: the exchange offer, check-in and the coin-to-chip exchange ---

void BaseScene::progressLoadBlackMarket(bool showWait) {
    // The offer can be reloaded without the waiting overlay: executeExchangeCoinToChip passes
    // false, because it shows the refusal's message at the same moment.
    if (showWait)
        TopLayer::getInstance()->showProcess();
    sendRequest(newRequest(kBlackMarket), true);
}

void BaseScene::progressCheckPoint() {
    TopLayer::getInstance()->showProcess();
    sendRequest(newRequest(kCheckPoint), true);
}

void BaseScene::progressExchangeCoinToChip(uint32_t amount) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kCoinToChip);
    // Tag 80 depends on the direction: here it is the amount to exchange, while in the reply
    // storeBalances reads it as the new gold balance.
    request->addUInt32(80, amount);
    sendRequest(request, true);
}

void BaseScene::executeLoadBlackMarket(const Message& message) {
    auto* event = screenAs<EventScene>(m_currentScene, kSceneEvent);
    if (!event)
        return;
    hub_replies::hideWaiting();
    // The condition both declares and tests the code, so 0, an accepted request, skips the block.
    // Refusal 62 goes through showServerCode, the others through showServerError.
    if (const uint32_t code = codeOf(message)) {
        if (code == 62)
            hub_replies::showServerCode(message);
        else
            hub_replies::showServerError(message);
        return;
    }
    event->showExchangePackage(u32Or0(message, 36), u32Or0(message, 80));
}

void BaseScene::executeCheckPoint(const Message& message) {
    auto* event = screenAs<EventScene>(m_currentScene, kSceneEvent);
    if (!event)
        return;
    hub_replies::hideWaiting();
    if (const uint32_t code = codeOf(message)) {
        if (code == 64 || code == 65)
            hub_replies::showServerCode(message);
        else
            hub_replies::showServerError(message);
        return;
    }
    // Coins are the free balance, chips the gold one, as in the task rewards.
    const uint32_t coins = u32Or0(message, 97);
    const uint32_t chips = u32Or0(message, 102);
    // The balances are stored before the mini games are told to reload theirs, so a reload that
    // reads UserInfo finds the new amounts.
    storeBalances(message);
    TopLayer* overlay = TopLayer::getInstance();
    overlay->reloadBalanceMiniGames();
    event->exchangeSuccess(0);
    // With 500 chips and 2000 coins the combined text is filled, chips first. With one of them at
    // 0 the text for the other is used, and with both at 0 the notice goes out with an empty text.
    std::string shown;
    if (chips != 0 && coins != 0)
        shown =
            TextFormat::fill(text("txt_event_checkpoint_receive_rub_and_coin"), dotted(chips), dotted(coins));
    else if (coins != 0)
        shown = TextFormat::fill(text("txt_event_checkpoint_receive_coin"), dotted(coins));
    else if (chips != 0)
        shown = TextFormat::fill(text("txt_event_checkpoint_receive_rub"), dotted(chips));
    overlay->notificationInClient(kCheckInReward, shown, nullptr, nullptr);
}

void BaseScene::executeExchangeCoinToChip(const Message& message) {
    auto* event = screenAs<EventScene>(m_currentScene, kSceneEvent);
    if (!event)
        return;
    hub_replies::hideWaiting();
    switch (codeOf(message)) {
        case 0:
            break;
        case kOfferChanged:
            // The fresh offer is requested before the refusal is shown, and the method then
            // returns with balances and screen untouched. The new offer arrives through
            // executeLoadBlackMarket.
            progressLoadBlackMarket(false);
            hub_replies::showServerCode(message);
            return;
        case 66:
        case 67:
        case 71:
            hub_replies::showServerCode(message);
            return;
        default:
            hub_replies::showServerError(message);
            return;
    }
    TopLayer* overlay = TopLayer::getInstance();
    overlay->notificationInClient(kExchangeDone, nullptr, nullptr);
    // This has to precede exchangeSuccess, whose argument is read back from UserInfo. If the reply
    // carries no tag 80, the screen gets the gold balance already stored.
    storeBalances(message);
    event->exchangeSuccess(UserInfo::getInstance()->getBalanceGold());
    overlay->reloadBalanceMiniGames();
}

// --- The lucky screen: daily tasks, the wheel, the free card and gift codes ---

void BaseScene::progressLoadTaskDaily() {
    // No waiting overlay is raised here, as the lucky screen has a spinner of its own for the
    // list.
    sendRequest(newRequest(kLoadTasks), true);
}

void BaseScene::progressGetRewardTaskDaily(std::string taskId) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kTaskReward);
    // The id travels as a number and returns to the screen through std::to_string, so it should be
    // plain decimal text. A "07" would go out as 7 and reach completeTask as "7", which is a
    // different string.
    request->addUInt32(96, static_cast<uint32_t>(WSupport::convertStringToInt(taskId)));
    sendRequest(request, true);
}

void BaseScene::progressLuckyRoll(int type) {
    sendRequest(typed(kLuckyRoll, static_cast<unsigned char>(type)), true);
    TopLayer::getInstance()->showProcess();
}

void BaseScene::progressLuckyInfo() {
    TopLayer::getInstance()->showProcess();
    sendRequest(newRequest(kLuckyInfo), true);
}

void BaseScene::progressOpenCard() {
    // This request raises no waiting overlay, and accordingly executeOpenCard hides none.
    sendRequest(newRequest(kOpenCard), true);
}

void BaseScene::progressGiftCode(std::string code) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kGiftCode);
    request->addString(101, code);
    sendRequest(request, true);
}

void BaseScene::executeLoadTaskDaily(const Message& message) {
    auto* lucky = screenAs<LuckyScene>(m_currentScene, kSceneLucky);
    if (!lucky)
        return;
    if (hub_replies::refusedShown(message)) {
        // The screen waits on its spinner for the list: a refusal ends the wait, or the screen
        // would stay frozen until the player left it through the hub.
        lucky->endTaskWait();
        return;
    }
    std::vector<StructTaskInfo> tasks;
    mp::views::readAs<MpLoadTaskInfoResponseMessage>(message).getLstTask(tasks);
    lucky->updateListTask(std::move(tasks));
}

void BaseScene::executeGetRewardTaskDaily(const Message& message) {
    auto* lucky = screenAs<LuckyScene>(m_currentScene, kSceneLucky);
    if (!lucky)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    storeBalances(message);
    const uint32_t taskId = u32Or0(message, 96);
    const uint32_t coins = u32Or0(message, 97);
    const uint32_t chips = u32Or0(message, 102);
    lucky->completeTask(std::to_string(taskId));
    std::string toast = text("txt_complete_task_reward");
    if (coins != 0)
        toast += TextFormat::fill(text("txt_complete_task_reward_coin"), dotted(coins));
    // The toast grows piece by piece. With coins and chips it reads base text, coin part, comma,
    // gold part; with chips alone the comma is left out, and with neither only the base text
    // remains.
    if (chips != 0) {
        if (coins != 0)
            toast += ",";
        toast += TextFormat::fill(text("txt_complete_task_reward_gold"), dotted(chips));
    }
    ToastLayer::getInstance()->push_back(toast);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void BaseScene::executeLuckyRoll(const Message& message) {
    auto* lucky = screenAs<LuckyScene>(m_currentScene, kSceneLucky);
    if (!lucky)
        return;
    hub_replies::hideWaiting();
    // A refusal brings no item, so the wheel is ended through stopRule. On success setItemId is
    // called instead, with the item from tag 34.
    if (codeOf(message) != 0) {
        lucky->stopRule();
        hub_replies::showServerError(message);
        return;
    }
    storeBalances(message);
    uint8_t item = 0;
    message.getUInt8(34, item);
    lucky->setItemId(item);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void BaseScene::executeLuckyInfo(const Message& message) {
    auto* lucky = screenAs<LuckyScene>(m_currentScene, kSceneLucky);
    if (!lucky)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    lucky->setFreeTurn(u32Or0(message, 86));
}

void BaseScene::executeOpenCard(const Message& message) {
    auto* lucky = screenAs<LuckyScene>(m_currentScene, kSceneLucky);
    if (!lucky)
        return;
    if (codeOf(message) != 0) {
        lucky->stopRule();
        hub_replies::showServerError(message);
        return;
    }
    uint8_t card = 0;
    message.getUInt8(54, card);
    // Tag 18 goes straight to the screen as part of the result. It is not passed to storeBalances,
    // so the free balance in UserInfo stays as it was.
    lucky->setResultOpenCard(card, u32Or0(message, 18));
}

void BaseScene::executeGetRewardGiftCode(const Message& message) {
    // There is no screen test here: the toast, the stored balances and the overlay don't depend on
    // the current scene, so the reward is reported wherever the player is by then.
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    ToastLayer::getInstance()->push_back(text("txt_gift_code"));
    storeBalances(message);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}
