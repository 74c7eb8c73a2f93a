// The hub's profile and account traffic: a player's profile for the profile screen or the
// player-info box, the password change, the share link and the connect-account reward of the
// lucky screen, and the private top-up link of the older top-up screen.
#include <utility>
#include <vector>

#include "account/ChacScene.h"
#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

namespace {

// The password's length limits, in bytes: more than the first, less than the second.
constexpr size_t kPasswordTooShort = 5;
constexpr size_t kPasswordTooLong = 21;
// What the share box is shown with after an account was linked: the linked state, and the
// percent value that leaves its shown progress as it is.
constexpr int kShareLinked = 1;
constexpr unsigned char kShareProgressKept = 101;

void hideWaiting() {
    if (TopLayer::getInstance()->getBoxDialog()->isEnableProcess())
        TopLayer::getInstance()->dialogHidden(-1);
}

template <class Screen>
Screen* shown(engine::Node* screen, SceneType type) {
    return screen && screen->getTag() == type ? dynamic_cast<Screen*>(screen) : nullptr;
}

}  // namespace

// --- A player's profile ---

void BaseScene::progressLoadPlayerInfo(unsigned char type, std::string userName, unsigned char gameId) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadInfoRequestMessage>(true, [&](auto& m) {
        m.setUsername(userName);
        m.setType(type);
        m.setGameId(type == 1 ? gameId : 0);
    });
}

void BaseScene::executeLoadPlayerInfo(const Message& message) {
    hideWaiting();
    const auto reply = mp::views::readAs<MpLoadInfoResponseMessage>(message);
    if (const uint32_t code = reply.getErrorCode()) {
        TopLayer::getInstance()->notificationFromServer(static_cast<int>(code), reply.getErrorDesciption(),
                                                        nullptr, nullptr, nullptr);
        return;
    }
    StructPlayerInfo info;
    reply.getAvatarID(info.avatarId);
    reply.getFullName(info.fullName);
    reply.getUserName(info.userName);
    reply.getGender(info.gender);
    reply.getBirthday(info.birthday);
    reply.getBalance(info.balance);
    reply.getGoldBalance(info.goldBalance);
    uint16_t level = 0;
    if (reply.getLevel(level))
        info.level = level;
    reply.getWinCounter(info.winCounter);
    reply.getLoseCounter(info.loseCounter);
    reply.getIsInorceKick(info.isInorceKick);
    reply.getIsFriend(info.isFriend);
    reply.getVipLevel(info.vipLevel);
    reply.getTimePlay(info.timePlayed);
    reply.getBigeestMoneyWin(info.biggestWin);
    // The own contact details are the ones this client keeps, whatever the reply says.
    UserInfo* user = UserInfo::getInstance();
    if (info.userName == user->getUserName()) {
        info.phoneNumber = user->getPhoneNumber();
        info.email = user->getEmail();
        info.facebookId = user->getFacebookId();
    } else {
        reply.getPhoneNumber(info.phoneNumber);
        reply.getEmail(info.email);
        reply.getFacebookId(info.facebookId);
    }
    uint8_t where = 0;
    reply.getType(where);
    auto* profile = shown<PlayerInfoScene>(m_currentScene, kScenePlayerInfo);
    if (where == 0) {
        if (profile)
            profile->showInfo(std::move(info));
    } else if (where == 1) {
        if (!m_currentScene || m_currentScene->getTag() != kScenePlayerInfo)
            TopLayer::getInstance()->showBoxPlayerInfo(std::move(info), true);
    }
}

// --- The password ---

void BaseScene::progressChangePass(std::string oldPassword, std::string newPassword, std::string repeated) {
    TopLayer* top = TopLayer::getInstance();
    // The waiting indicator first: a failed check takes its place in the one message box.
    top->showProcess();
    const struct {
        bool fails;
        int code;
    } kChecks[] = {
        {newPassword.size() <= kPasswordTooShort, 14},
        {newPassword.size() >= kPasswordTooLong, 15},
        {newPassword == oldPassword, 24},
        {newPassword != repeated, 13},
        {WSupport::isSpecialCharacterInString(newPassword, true, ""), 67},
    };
    for (const auto& check : kChecks) {
        if (check.fails) {
            top->notificationInClient(check.code, nullptr, nullptr);
            return;
        }
    }
    sendTyped<MpChangePassRequestMessage>(true, [&](auto& m) {
        m.setOldPass(WEncrypt::Md5::md5(oldPassword));
        m.setNewPass(WEncrypt::Md5::md5(newPassword));
    });
}

void BaseScene::executeChangePass(const Message& message) {
    hideWaiting();
    TopLayer* top = TopLayer::getInstance();
    // Whatever the server's reason, the player hears that the password was not taken.
    if (mp::views::readAs<MpChangePassResponseMessage>(message).getErrorCode() != 0) {
        top->notificationFromServer(20, nullptr, nullptr, nullptr);
        return;
    }
    top->notificationInClient(25, nullptr, nullptr);
    if (auto* profile = shown<PlayerInfoScene>(m_currentScene, kScenePlayerInfo))
        profile->changePassSuccess();
    else
        top->hideBoxSetting();
}

// --- Sharing and the connect-account reward ---

void BaseScene::progressConnectAcount(std::string account) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpConnectAccountShareRequestMessage>(true, [&](auto& m) { m.setFullname(account); });
}

void BaseScene::executeConnectAccount(const Message& message) {
    hideWaiting();
    const auto reply = mp::views::readAs<MpConnectAccountShareResponseMessage>(message);
    const uint32_t code = reply.getErrorCode();
    uint32_t reward = 0;
    uint32_t balance = 0;
    reply.getChangeBalance(reward);
    reply.getBalance(balance);
    TopLayer* top = TopLayer::getInstance();
    if (reward != 0) {
        UserInfo::getInstance()->setBalanceFree(balance);
        ToastLayer::getInstance()->push_back(
            WXmlReader::getInstance()->getNodeTextByTagName("txt_reward_connect_acc"));
    } else if (code != 0) {
        // Codes 70 and 75 are the server's own reasons; any other refusal is said as well, so
        // that the share box never claims a link the server did not make.
        top->notificationFromServer(static_cast<int>(code), reply.getErrorDesciption(), nullptr, nullptr,
                                    nullptr);
    }
    top->reloadBalanceMiniGames();
    if (code != 0)
        return;
    if (auto* lucky = shown<LuckyScene>(m_currentScene, kSceneLucky))
        lucky->showBoxShare(kShareLinked, "", kShareProgressKept);
}

void BaseScene::progressLoadShare() {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadShareLinkRequestMessage>(true);
}

void BaseScene::executeLoadShare(const Message& message) {
    const auto reply = mp::views::readAs<MpLoadShareLinkResponseMessage>(message);
    uint8_t kind = 0;
    std::string link;
    uint8_t progress = 0;
    reply.getType(kind);
    reply.getLinkShare(link);
    message.getUInt8(21, progress);
    replaceScene(kSceneLucky, 0, "");
    if (auto* lucky = shown<LuckyScene>(m_currentScene, kSceneLucky))
        lucky->showBoxShare(kind, link, progress);
    hideWaiting();
}

// --- The private top-up link ---

void BaseScene::progressOpenLink(int type) {
    sendTyped<MpProcessGetLinkPrivateRequestMessage>(false, [&](auto& m) {
        m.setType(static_cast<uint8_t>(type));
        m.setTelco(WHelper::getInstance()->getTelco());
    });
}

void BaseScene::executeOpenLink(const Message& message) {
    auto* chac = shown<ChacScene>(m_currentScene, kSceneChac);
    if (!chac)
        return;
    const auto reply = mp::views::readAs<MpProcessGetLinkPrivateResponseMessage>(message);
    std::vector<std::string> tabs;
    if (reply.getVectorString(tabs))
        chac->setTabString(std::move(tabs));
    std::string url;
    if (reply.getUrl(url) && !url.empty())
        WHelper::getInstance()->openPopup(url);
}
