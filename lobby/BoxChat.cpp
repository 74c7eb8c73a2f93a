// The shared chat box, recording what it is told.
#include "lobby/BoxChat.h"

#include <string>

#include "mplib/MpViews.h"

BoxChat* BoxChat::create() {
    return engine::makeNode<BoxChat>();
}

void BoxChat::setVisible(bool visible, bool animated) {
    note(std::string("setVisible(") + (visible ? "true" : "false") + "," + (animated ? "true" : "false") +
         ")");
    engine::Node::setVisible(visible);
}

void BoxChat::clearEmo() {
    note("clearEmo");
}

void BoxChat::clearChat() {
    note("clearChat");
}

void BoxChat::excuteChatNotify(const mp::protocol::MpMessage& message) {
    note("excuteChatNotify(" + std::to_string(message.getType()) + ")");
    if (!m_newMessageCallback)
        return;
    std::string sender;
    mp::views::readAs<MpChatRequestMessage>(message).getUsername(sender);
    m_newMessageCallback(sender);
}

void BoxChat::excuteChatRoomNotify(const mp::protocol::MpMessage& message) {
    note("excuteChatRoomNotify(" + std::to_string(message.getType()) + ")");
}

void BoxChat::setIsChatInGame(bool inGame) {
    m_isChatInGame = inGame;
    note(std::string("setIsChatInGame(") + (inGame ? "true" : "false") + ")");
}

void BoxChat::resetChatBackground(bool lobby) {
    note(std::string("resetChatBackground(") + (lobby ? "true" : "false") + ")");
}

void BoxChat::refreshQuickChat() {
    note("refreshQuickChat");
}
