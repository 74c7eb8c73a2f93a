// The requests the overlay builds for its boxes and for the floating mini games. Each carries
// the sign-in token; what the player typed (card serial and number) goes into the message only,
// never into a log line. Answers come back through executePacket.
#include <string>
#include <utility>
#include <vector>

#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpRequest.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

namespace {

constexpr unsigned int kTokenTag = 0;
constexpr unsigned int kCurrencyTag = 54;
constexpr unsigned int kBetLevelTag = 18;
// A mini game's currency before its window exists: gold.
constexpr unsigned char kGold = 1;
// Shown as soon as a report or a card top-up is sent, before any answer.
constexpr int kReportSentMessage = 65;
constexpr int kTopUpSentMessage = 36;

std::string token() {
    return UserInfo::getInstance()->getTokenId();
}

}  // namespace

void TopLayer::processAddFriendRequest(std::string userName) {
    mp::sendRequest<MpAddFriendRequestMessage>(
        false, [&](MpAddFriendRequestMessage& r) { r.setUsername(userName); });
}

void TopLayer::processDeleteFriendRequest(std::string userName) {
    mp::sendRequest<MpRemoveFriendRequestMessage>(
        false, [&](MpRemoveFriendRequestMessage& r) { r.setUsername(userName); });
}

void TopLayer::processKickPlayerRequest(std::string userName) {
    mp::sendRequest<MpKickRequestMessage>(false, [&](MpKickRequestMessage& r) { r.setUsername(userName); });
}

void TopLayer::progressReportCheat(const std::string& userName, unsigned char reason) {
    m_boxSetting->setVisible(false);
    m_boxSetting->setPosition(rightOfScreen());
    m_boxReport->setPosition(rightOfScreen());
    m_boxReport->setVisible(false);
    mp::sendRequest<MpReportRequestMessage>(false, [&](MpReportRequestMessage& r) {
        r.setUsername(userName);
        r.setType(reason);
    });
    notificationInClient(kReportSentMessage, nullptr, nullptr);
}

void TopLayer::btnIgnoreBoxReportClicked() {
    visibleBlackLayer(true);
    m_boxReport->setPosition(rightOfScreen());
    m_boxReport->setVisible(false);
    // At a table the settings box comes back; in the lobby the next tick takes the backdrop.
    if (m_boxSetting->getType() != 0) {
        m_boxSetting->setPosition(centre());
        m_boxSetting->setVisible(true);
    }
}

void TopLayer::progressReChacInGame(const std::string& telco, const std::string& serial,
                                    const std::string& number) {
    notificationInClient(kTopUpSentMessage, nullptr, nullptr);
    mp::sendRequest<MpRechacCardRequestMessage>(false, [&](MpRechacCardRequestMessage& r) {
        r.setNumber(number);
        r.setSerrial(serial);
        r.setTelco(telco);
    });
    m_boxRechacInGame->setVisible(false);
    m_boxRechacInGame->setPosition(rightOfScreen());
}

void TopLayer::progressLoadRateChipToCoin(unsigned char kind) {
    showProcess();
    mp::sendRequest<MpLoadXMoneyRequestMessage>(false,
                                                [&](MpLoadXMoneyRequestMessage& r) { r.setType(kind); });
}

void TopLayer::progressExchangeChipToCoin(const std::string& itemCode) {
    showProcess();
    mp::sendRequest<MpDoXMoneyRequestMessage>(false,
                                              [&](MpDoXMoneyRequestMessage& r) { r.setItemCode(itemCode); });
}

void TopLayer::progressSendInvite(std::vector<std::string> ids) {
    if (ids.empty())
        return;
    showProcess();
    mp::sendRequest<MpInviteFriendsFacebookRequestMessage>(
        true, [&](MpInviteFriendsFacebookRequestMessage& r) { r.setLstFriends(ids); });
}

void TopLayer::progressGetEnableInviteFacebook() {
    showProcess();
    mp::sendRequest<MpGetEnableInviteFacebookRequest>(true, [](MpGetEnableInviteFacebookRequest&) {});
}

void TopLayer::showBoxInviteFacebook() {
    progressGetEnableInviteFacebook();
}

void TopLayer::progressJoinMiniTaiXiu() {
    progressJoinMiniGame(MINI_TAI_XIU);
}

void TopLayer::progressJoinMiniPoker() {
    progressJoinMiniGame(MINI_POKER);
}

void TopLayer::progressJoinMiniBaCay() {
    progressJoinMiniGame(MINI_BA_CAY);
}

// The window's currency and, for the two spin games, its bet level; gold and the first level
// before the window exists.
void TopLayer::progressJoinMiniGame(MiniGameId id) {
    showProcess();
    static const unsigned int kJoinTypes[] = {0, 196, 198, 204};
    auto* message = new mp::protocol::MpMessage(kJoinTypes[id]);
    MiniGameWindow* window = miniGameWindow(id);
    message->addUInt8(kCurrencyTag, window ? window->getCurrentGameType() : kGold);
    if (id != MINI_TAI_XIU) {
        auto* spin = static_cast<MiniGameSpinWindow*>(window);
        message->addUInt8(kBetLevelTag, spin ? spin->getCurrentBetBalance() : 0);
    }
    message->addString(kTokenTag, token());
    miniGameSendRequest(message, true);
}

void TopLayer::progressLoadTopMiniGame(unsigned char gameId, unsigned char currency) {
    showProcess();
    static const unsigned int kTopTypes[] = {0, 206, 208, 210};
    if (gameId < MINI_TAI_XIU || gameId > MINI_BA_CAY) {
        dialogHidden(-1);
        return;
    }
    auto* message = new mp::protocol::MpMessage(kTopTypes[gameId]);
    message->addUInt8(kCurrencyTag, currency);
    message->addString(kTokenTag, token());
    miniGameSendRequest(message, true);
}

void TopLayer::miniGameSendRequest(mp::protocol::MpMessage* message, bool awaitReply) {
    MpClientManager::getInstance()->sendMessage(message, awaitReply);
}
