// The hub's mail traffic: the mailbox pages, deleting, reading and sending mail for the mail
// screen, and the unread-mail counter of the main screen.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "account/MailScene.h"
#include "lobby/MainScene.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"
#include "state/UserInfo.h"

using hub_replies::codeOf;
using hub_replies::newRequest;
using hub_replies::screenAs;

namespace {
constexpr unsigned int kLoadMail = 81;
constexpr unsigned int kSendMail = 83;
constexpr unsigned int kDeleteMail = 85;
constexpr unsigned int kReadMail = 86;
constexpr unsigned int kUnreadCount = 125;
// A full page: more mails may follow it.
constexpr size_t kMailsPerPage = 10;
// The mail screen's sent tab.
constexpr int kSentTab = 1;
}  // namespace

void BaseScene::progressLoadMail(int tab, int page) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kLoadMail);
    request->addUInt32(70, static_cast<uint32_t>(page));
    request->addUInt8(54, static_cast<uint8_t>(tab));
    sendRequest(request, true);
}

void BaseScene::progressDeleteMail(int mailId) {
    Message* request = newRequest(kDeleteMail);
    request->addUInt32(73, static_cast<uint32_t>(mailId));
    sendRequest(request, false);
}

void BaseScene::progressReadMail(int mailId) {
    Message* request = newRequest(kReadMail);
    request->addUInt32(73, static_cast<uint32_t>(mailId));
    sendRequest(request, false);
}

void BaseScene::progressSendMail(StructMail mail) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kSendMail);
    request->addString(66, mail.title);
    request->addString(15, mail.partnerName);
    request->addString(4, mail.receiverName);
    request->addString(64, mail.content);
    sendRequest(request, false);
}

void BaseScene::progressGetUnreadMess() {
    sendRequest(newRequest(kUnreadCount), false);
}

void BaseScene::executeLoadMail(const Message& message) {
    auto* mailScreen = screenAs<MailScene>(m_currentScene, kSceneMail);
    if (!mailScreen)
        return;
    hub_replies::hideWaiting();
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    std::vector<StructMail> mails;
    mp::views::readAs<MpLoadMailResponseMessage>(message).getLstMail(mails);
    // Newest first; mails of one date keep the order they came in, so that the list looks the
    // same on every reload.
    std::stable_sort(mails.begin(), mails.end(),
                     [](const StructMail& a, const StructMail& b) { return a.sentTime > b.sentTime; });
    const size_t count = mails.size();
    for (StructMail& mail : mails)
        mailScreen->addNewMail(std::move(mail));
    mailScreen->addStatusCount(count == kMailsPerPage ? 1 : 0);
}

void BaseScene::executeSemtMail(const Message& message) {
    hub_replies::hideWaiting();
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    if (auto* mailScreen = screenAs<MailScene>(m_currentScene, kSceneMail)) {
        mailScreen->chooseTab(kSentTab, 0);
        mailScreen->hideDialog(mailScreen->getBoxMailNode(), -1);
    }
}

void BaseScene::executeGetMessCounterNotify(const Message& message) {
    UserInfo* user = UserInfo::getInstance();
    // The stored count is an int: a larger count, or one more than the largest, stays at the most.
    constexpr int kMostUnread = std::numeric_limits<int>::max();
    uint32_t counter = 0;
    if (mp::views::readAs<MpGetUnreadCounterNotifyMessage>(message).getCounter(counter))
        user->setUnreadMessCounter(counter > uint32_t{kMostUnread} ? kMostUnread : static_cast<int>(counter));
    else if (user->getUnreadMessCounter() < kMostUnread)
        user->setUnreadMessCounter(user->getUnreadMessCounter() + 1);
    if (auto* main = screenAs<MainScene>(m_currentScene, kSceneMain))
        main->refreshCounterUnreadMess();
}
