// The hub's invitations: another player's invitation to a table (shown on the room screen only)
// or to a tournament table (shown on any lobby screen) becomes the overlay's invitation notice;
// those that arrive while a notice shows wait in the hub's queue, one per inviter. The handlers
// own the message they are handed: it is kept pending or freed here, and the notice's actions
// carry copies of what they need, never the message.
#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

// The code of the invitation notice on the overlay.
constexpr int kInviteNotice = 23;

// The tournament invitation's tags.
constexpr unsigned int kInviterTag = 4;
constexpr unsigned int kTableTag = 32;
constexpr unsigned int kHostTag = 13;
constexpr unsigned int kPortTag = 14;
constexpr unsigned int kSecondsTag = 47;
constexpr unsigned int kRankTag = 170;
constexpr unsigned int kGameTag = 27;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The notice's actions outlive the hub that showed it: each reaches the hub that exists when it
// runs, and does nothing where there is none.
template <class F>
std::function<void()> onHub(F f) {
    return [f] {
        if (BaseScene* hub = BaseScene::existing())
            f(hub);
    };
}

// Minutes and seconds of a time in seconds; whole hours are not shown.
std::string minutesAndSeconds(uint32_t seconds) {
    return BaseScene::itos(static_cast<int>(seconds % 3600 / 60)) + ":" +
           BaseScene::itos(static_cast<int>(seconds % 60));
}

}  // namespace

bool BaseScene::showInvitationNow(std::unique_ptr<Message>& message, const std::string& userName) {
    TopLayer* overlay = TopLayer::getInstance();
    BoxDialog* box = overlay->getBoxDialog();
    if (!((box->isVisible() || box->isEnableProcess()) && overlay->getErrorCode() == kInviteNotice))
        return true;
    if (m_handingBack) {
        // Already pending: it waits, first again, until the notice on screen closes.
        keepInvitation(std::move(message));
    } else if (std::find(m_inviterNames.begin(), m_inviterNames.end(), userName) == m_inviterNames.end()) {
        keepInvitation(std::move(message));
        m_inviterNames.push_back(userName);
    }
    return false;
}

// A notice from the queue drops its own second name (the poll took the message off the queue
// already); a fresh one drops the oldest pending invitation unseen.
void BaseScene::dropAfterShown() {
    if (!m_handingBack) {
        if (m_pendingInvitations.empty())
            return;
        m_pendingInvitations.pop_front();
    }
    if (!m_inviterNames.empty())
        m_inviterNames.erase(m_inviterNames.begin());
}

void BaseScene::executeInviteForPlayerNotify(std::unique_ptr<Message> message) {
    if (!UserInfo::getInstance()->getShowInvite()) {
        if (m_handingBack)
            keepInvitation(std::move(message));
        return;
    }
    if (!m_currentScene || m_currentScene->getTag() != kSceneRoom) {
        freeInvitations();
        return;
    }
    const auto invitation = mp::views::readAs<MpInvitePlayerNofityMessage>(*message);
    std::string userName;
    invitation.getUsername(userName);
    if (!showInvitationNow(message, userName))
        return;

    std::string fullName, gameIp, gamePort;
    uint32_t bet = 0, tableId = 0;
    invitation.getFullname(fullName);
    invitation.getBetMoney(bet);
    invitation.getTableID(tableId);
    invitation.getGameIP(gameIp);
    invitation.getGamePort(gamePort);
    const int table = static_cast<int>(tableId);
    const int gameId = table / 1000000;
    const int roomLevel = table % 1000000 / 100000;
    const int roomValue = table % 100000 / 1000 + 1;
    if (gameId == 0 || roomLevel == 0) {
        // No table to join: the invitation goes, and its name with it (the one it was queued
        // under too), so that it neither blocks the queue nor keeps its inviter out.
        if (m_handingBack) {
            auto queued = std::find(m_inviterNames.begin(), m_inviterNames.end(), userName);
            if (queued != m_inviterNames.end())
                m_inviterNames.erase(queued);
        }
        return;
    }
    m_inviterNames.push_back(userName);

    const char* key = configuration::Config::getTypeMoneyForGameLevel(roomLevel) == 1
                          ? "txt_invite_by_player_3"
                          : "txt_invite_by_player_1";
    const std::string notice = TextFormat::fill(text(key), fullName, WSupport::convertMoneyAndAddDot(bet));
    TopLayer::getInstance()->notificationFromServer(
        kInviteNotice, notice, onHub([gameIp, gamePort, roomValue, gameId, roomLevel, table](BaseScene* hub) {
            hub->acceptTableInvitation(gameIp, gamePort, roomValue, gameId, roomLevel, table);
        }),
        onHub([](BaseScene* hub) { hub->refuseInvitations(); }),
        onHub([userName](BaseScene* hub) { hub->forgetInviter(userName); }));
    dropAfterShown();
}

void BaseScene::executeInviteForPlayerNotifyToTournament(std::unique_ptr<Message> message) {
    const std::string userName = message->getString(kInviterTag, "");
    if (!showInvitationNow(message, userName))
        return;
    m_inviterNames.push_back(userName);

    const auto table = static_cast<int>(static_cast<uint32_t>(message->getInt(kTableTag)));
    const std::string gameIp = message->getString(kHostTag, "");
    const std::string gamePort = message->getString(kPortTag, "");
    const auto seconds = static_cast<uint32_t>(message->getInt(kSecondsTag));
    const auto rank = static_cast<unsigned int>(message->getInt(kRankTag));
    // The tournament's game is the player's from now on, whatever the answer.
    UserInfo::getInstance()->setGameId(static_cast<int>(message->getInt(kGameTag)));

    char key[40];
    std::snprintf(key, sizeof(key), "txt_match_invite_rank_%d", static_cast<int>(rank));
    const std::string notice = TextFormat::fill(text(key), minutesAndSeconds(seconds));
    TopLayer::getInstance()->notificationFromServer(
        kInviteNotice, notice, onHub([gameIp, gamePort, table](BaseScene* hub) {
            hub->acceptTournamentInvitation(gameIp, gamePort, table);
        }),
        onHub([](BaseScene* hub) { hub->refuseInvitations(); }),
        onHub([userName](BaseScene* hub) { hub->forgetInviter(userName); }));
    dropAfterShown();
}

void BaseScene::forgetInviter(const std::string& userName) {
    for (size_t i = m_inviterNames.size(); i-- > 0;) {
        if (m_inviterNames[i] == userName)
            m_inviterNames.erase(m_inviterNames.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
