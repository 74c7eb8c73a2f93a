// The hub's friends traffic: the friend list, friend requests and their answers, removing a
// friend and searching for players, for the friends screen.
#include <utility>
#include <vector>

#include "kit/WXmlReader.h"
#include "lobby/FriendScene.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"

using hub_replies::codeOf;
using hub_replies::newRequest;
using hub_replies::screenAs;

namespace {
constexpr unsigned int kLoadFriends = 108;
constexpr unsigned int kAddFriend = 110;
constexpr unsigned int kRemoveFriend = 112;
constexpr unsigned int kAnswerFriend = 114;
constexpr unsigned int kFindFriend = 115;
// The friend list the screen asks for: the player's friends.
constexpr uint8_t kFriendsList = 0;

// The key is looked up in the XML texts first, so callers pass a text's tag name and not the words
// to show.
void toast(const char* key) {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(key));
}
}  // namespace

// Nothing is sent unless the friend screen is showing, since executeFriendLoad would drop the
// reply without it.
void BaseScene::progressFriendLoad(int page) {
    auto* friends = screenAs<FriendScene>(m_currentScene, kSceneFriend);
    if (!friends)
        return;
    // The list is emptied for whichever page is asked for, before the request goes out, so old
    // rows do not stand while the answer is on its way.
    friends->clear();
    Message* request = newRequest(kLoadFriends);
    request->addUInt8(54, kFriendsList);
    // The page travels unsigned: a page of -1 would go out as 4294967295, so callers must pass
    // zero or more.
    request->addUInt32(70, static_cast<uint32_t>(page));
    sendRequest(request, true);
}

// The waiting indicator put up here is taken down by executeFriendAddUser, which does so before it
// looks at the code.
void BaseScene::progressFriendAddUser(std::string userName) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kAddFriend);
    request->addString(4, userName);
    sendRequest(request, true);
}

// No waiting indicator is shown here, and executeFriendRemoveUser accordingly hides none.
void BaseScene::progressFriendRemoveUser(std::string userName) {
    Message* request = newRequest(kRemoveFriend);
    request->addString(4, userName);
    sendRequest(request, false);
}

void BaseScene::progressFriendFindUser(std::string text) {
    Message* request = newRequest(kFindFriend);
    request->addString(4, text);
    sendRequest(request, true);
}

void BaseScene::progressFriendAnswer(std::string userName, int answer) {
    Message* request = newRequest(kAnswerFriend);
    request->addString(4, userName);
    // The answer is cut to one byte, so only 0 to 255 arrive unchanged; 256 would be sent as 0.
    request->addUInt8(54, static_cast<uint8_t>(answer));
    sendRequest(request, false);
}

// The screen check comes first: a reply that lands after the player has left is dropped whole, its
// error unsaid and the waiting indicator untouched.
void BaseScene::executeFriendLoad(const Message& message) {
    auto* friends = screenAs<FriendScene>(m_currentScene, kSceneFriend);
    if (!friends)
        return;
    hub_replies::hideWaiting();
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        // The screen waits for this answer: it must not stay frozen behind the notice.
        friends->showListAsItWas();
        return;
    }
    std::vector<StructFriend> list;
    mp::views::readAs<MpLoadFriendResponseMessage>(message).getLstFriend(list);
    friends->setFriendLoad(std::move(list));
}

void BaseScene::executeFriendAddUser(const Message& message) {
    hub_replies::hideWaiting();
    if (codeOf(message) != 0) {
        hub_replies::showServerCode(message);
        return;
    }
    toast("txt_add_friend_request");
}

// Success is only announced by a toast, whatever screen is showing; the friend list is neither
// changed nor asked for again here.
void BaseScene::executeFriendRemoveUser(const Message& message) {
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    toast("txt_delete_friend_request");
}

void BaseScene::executeFriendFindUser(const Message& message) {
    auto* friends = screenAs<FriendScene>(m_currentScene, kSceneFriend);
    if (!friends)
        return;
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        friends->showListAsItWas();
        return;
    }
    // The vector starts empty and is handed on even when nothing was read into it, so an accepted
    // search still reaches the screen.
    std::vector<StructFriend> found;
    mp::views::readAs<MpFindFriendResponseMessage>(message).getLstFriend(found);
    friends->setFriendFind(found);
}
