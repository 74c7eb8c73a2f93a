// The hub's share of the lobby chat room: joining and leaving it with the main screen, the history
// it sends on joining and each line said in it, for the main screen. The overlay's chat box gets
// the lines too (the poll hands them on).
#include "lobby/MainScene.h"
#include "mplib/connection/MpClientManager.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"

using hub_replies::newRequest;
using hub_replies::screenAs;

namespace {
constexpr unsigned int kSayInChatRoom = 223;
constexpr unsigned int kJoinChatRoom = 224;
constexpr unsigned int kLeaveChatRoom = 226;

// The chat room's requests skip the hub's connect step: they only make sense on the connection
// the player is signed in on.
void sendDirect(mp::protocol::MpMessage* request) {
    MpClientManager::getInstance()->sendMessage(request, false);
}
}  // namespace

void BaseScene::progressJoinChatRoom() {
    sendDirect(newRequest(kJoinChatRoom));
}

void BaseScene::progressLeaveChatRoom() {
    sendDirect(newRequest(kLeaveChatRoom));
}

void BaseScene::progressSendChatRoom(std::string text) {
    Message* request = newRequest(kSayInChatRoom);
    request->addString(64, text);
    sendDirect(request);
}

void BaseScene::executeJoinChatRoom(const Message& message) {
    if (auto* main = screenAs<MainScene>(m_currentScene, kSceneMain))
        main->showChatHistory(message.getString(64, ""));
}

void BaseScene::executeChatRoomNotify(const Message& message) {
    if (auto* main = screenAs<MainScene>(m_currentScene, kSceneMain))
        main->executeChatRoomNotify(message);
}
